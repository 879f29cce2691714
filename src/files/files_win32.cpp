#include "files/files.h"

#include <optional>

#include "files/file_status_win32.h"
#include "files/host_files_win32.h"
#include "files/host_path_win32.h"

namespace corvenda {
namespace {

class HostFileSystem final : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const Text& name) override {
    last_read_.reset();
    FileStamp stamp;
    std::unique_ptr<InputFile> file = OpenHostInput(HostPathOf(name), &stamp);
    last_read_ = LastRead{name, stamp};
    return file;
  }
  std::unique_ptr<StoredFile> OpenForStoring(const Text& name) override {
    return OpenHostStore(HostPathOf(name), LoadedStamp(name));
  }
  void CheckStorable(const Text& name) override {
    CheckHostStore(HostPathOf(name), LoadedStamp(name));
  }

 private:
  // The file last opened for reading, under the name it was opened by.
  struct LastRead {
    Text name;
    FileStamp stamp;
  };
  std::optional<FileStamp> LoadedStamp(const Text& name) const {
    if (last_read_ && last_read_->name == name) return last_read_->stamp;
    return std::nullopt;
  }
  std::optional<LastRead> last_read_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<HostFileSystem>();
}

}  // namespace corvenda
