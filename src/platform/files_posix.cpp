/*
 * Joins the path search to the opening of files: each request passes its name through FindHostPath
 * and hands the result to the opener for reading or for storing.
 */
#include "platform/files.h"

#include "platform/host_files.h"
#include "platform/host_path.h"

namespace corvenda {
namespace {

class HostFileSystem final : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const Text& name) override {
    return OpenHostInput(FindHostPath(name));
  }
  std::unique_ptr<StoredFile> OpenForStoring(const Text& name) override {
    return OpenHostStore(FindHostPath(name));
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<HostFileSystem>();
}

}  // namespace corvenda
