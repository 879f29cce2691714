#include "files/files.h"

#include "files/file_status_win32.h"
#include "files/host_files_win32.h"
#include "files/host_path_win32.h"
#include "files/last_read.h"

namespace corvenda {
namespace {

// Nothing is read ahead here: a handle open for reading would hold up the
// replace of that listing when an area before names it too, which waits
// for readers to go and then refuses the listing.
class HostFileSystem final : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const Text& name) override {
    last_read_.Forget();
    FileStamp stamp;
    std::unique_ptr<InputFile> file = OpenHostInput(HostPathOf(name), &stamp);
    last_read_.Remember(name, stamp);
    return file;
  }
  std::unique_ptr<StoredFile> OpenForStoring(const Text& name) override {
    return OpenHostStore(HostPathOf(name), last_read_.StampFor(name));
  }
  void CheckStorable(const Text& name) override {
    CheckHostStore(HostPathOf(name), last_read_.StampFor(name));
  }

 private:
  LastRead<FileStamp> last_read_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<HostFileSystem>();
}

}  // namespace corvenda
