#include "files/files.h"

#include "files/host_files_win32.h"
#include "files/host_path_win32.h"

namespace corvenda {
namespace {

class HostFileSystem final : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const Text& name) override {
    return OpenHostInput(HostPathOf(name));
  }
  std::unique_ptr<StoredFile> OpenForStoring(const Text& name) override {
    return OpenHostStore(HostPathOf(name));
  }
  void CheckStorable(const Text& name) override { CheckHostStore(HostPathOf(name)); }
};

}  // namespace

std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<HostFileSystem>();
}

}  // namespace corvenda
