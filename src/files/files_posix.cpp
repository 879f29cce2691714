#include "files/files.h"

#include "files/host_files_posix.h"
#include "files/host_path_posix.h"
#include "files/last_read.h"

namespace corvenda {
namespace {

class HostFileSystem final : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const Text& name) override {
    last_read_.Forget();
    LoadedFile loaded{FindHostPath(name), {}};
    std::unique_ptr<InputFile> file = OpenHostInput(loaded.path, &loaded.status);
    last_read_.Remember(name, loaded);
    return file;
  }
  // A listing loaded under the same name is not looked for again: what its
  // name led to and what it was then are known.
  std::unique_ptr<StoredFile> OpenForStoring(const Text& name) override {
    if (const LoadedFile* loaded = last_read_.Find(name)) {
      return OpenHostStore(loaded->path, &loaded->status, session_);
    }
    return OpenHostStore(FindHostPath(name), nullptr, session_);
  }
  void CheckStorable(const Text& name) override {
    if (const LoadedFile* loaded = last_read_.Find(name)) {
      return CheckHostStore(loaded->path, &loaded->status);
    }
    CheckHostStore(FindHostPath(name), nullptr);
  }

 private:
  LastRead<LoadedFile> last_read_;
  StoreSession session_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<HostFileSystem>();
}

}  // namespace corvenda
