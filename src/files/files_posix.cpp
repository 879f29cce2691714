#include "files/files.h"

#include "files/file_status_posix.h"
#include "files/host_files_posix.h"
#include "files/host_path_posix.h"
#include "files/last_read.h"

namespace corvenda {
namespace {

class HostFileSystem final : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const Text& name) override {
    last_read_.Forget();
    FileStamp stamp;
    std::unique_ptr<InputFile> file = OpenHostInput(FindHostPath(name), &stamp);
    last_read_.Remember(name, stamp);
    return file;
  }
  std::unique_ptr<StoredFile> OpenForStoring(const Text& name) override {
    return OpenHostStore(FindHostPath(name), last_read_.StampFor(name));
  }
  void CheckStorable(const Text& name) override {
    CheckHostStore(FindHostPath(name), last_read_.StampFor(name));
  }
 private:
  LastRead<FileStamp> last_read_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<HostFileSystem>();
}

}  // namespace corvenda
