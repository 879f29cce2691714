/*
 * Fits the Windows file calls to the static interface that HostFileSystem expects of its host, and
 * hands out the result as a FileSystem. The template remembers the path and stamp of a loaded file
 * and passes both back here when that name is stored.
 */
#include "files/files.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_status_win32.h"
#include "files/host_file_system.h"
#include "files/host_files_win32.h"
#include "files/host_path_win32.h"

namespace corvenda {
namespace {

// Null, for a listing that was not loaded, becomes an empty optional, the form the Windows store
// calls take.
std::optional<FileStamp> StampOrNothing(const FileStamp* loaded) {
  if (loaded) return *loaded;
  return std::nullopt;
}

struct Win32Files {
  using Path = std::wstring;
  using Status = FileStamp;
  // Each store looks for itself: there is nothing to learn once a run.
  struct Session {};

  static std::wstring Find(const Text& name) { return HostPathOf(name); }
  static std::unique_ptr<InputFile> OpenInput(const std::wstring& path, FileStamp* stamp) {
    return OpenHostInput(path, stamp);
  }
  // The wait for a listing held open elsewhere stays at its default, kHeldWait, 2000 ms in all.
  static std::unique_ptr<StoredFile> OpenStore(const std::wstring& path, const FileStamp* loaded,
                                               Session&) {
    return OpenHostStore(path, StampOrNothing(loaded));
  }
  static void CheckStore(const std::wstring& path, const FileStamp* loaded) {
    CheckHostStore(path, StampOrNothing(loaded));
  }
  static std::string PatchName(const std::wstring& path) { return PatchNameOf(path); }
  // The directory's read tells the sizes and times anyway.
  static std::vector<DirectoryEntry> ReadDirectory(const std::wstring& path, EntryFacts) {
    return ReadHostDirectory(path);
  }
  // Takes the directory's DOS name as given; unlike ReadDirectory, no Find comes before it.
  static std::unique_ptr<InputFile> OpenEntry(const Text& directory, std::string_view entry) {
    return OpenHostEntry(directory, entry);
  }
  static void ReadEntryFacts(const Text& directory, DirectoryEntry& entry) {
    ReadHostEntryFacts(directory, entry);
  }
};

}  // namespace

// Each call makes an object with its own memory of what was loaded, so load and store a listing
// through the same one, or the store has no stamp to compare.
std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<HostFileSystem<Win32Files>>();
}

}  // namespace corvenda
