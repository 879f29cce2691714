/*
 * Binds the HostFileSystem template to the POSIX host: MakeHostFileSystem instantiates it with
 * PosixFiles, whose static functions hold no state and pass their arguments straight on to the
 * host functions. Find turns a name into the HostPath that opening, storing, patch names and
 * directory reads take. The two entry functions take the directory's Text instead.
 */
#include "files/files.h"

#include <sys/stat.h>

#include "files/host_file_system.h"
#include "files/host_files_posix.h"
#include "files/host_path_posix.h"

namespace corvenda {
namespace {

struct PosixFiles {
  using Path = HostPath;
  using Status = OpenedStatus;
  using Session = StoreSession;

  static HostPath Find(const Text& name) { return FindHostPath(name); }
  static std::unique_ptr<InputFile> OpenInput(const HostPath& path, OpenedStatus* status) {
    return OpenHostInput(path, status);
  }
  static std::unique_ptr<StoredFile> OpenStore(const HostPath& path, const OpenedStatus* loaded,
                                               StoreSession& session) {
    return OpenHostStore(path, loaded, session);
  }
  static void CheckStore(const HostPath& path, const OpenedStatus* loaded) {
    CheckHostStore(path, loaded);
  }
  static std::string PatchName(const HostPath& path) { return PatchNameOf(path); }
  static std::vector<DirectoryEntry> ReadDirectory(const HostPath& path, EntryFacts facts) {
    return ReadHostDirectory(path, facts);
  }
  // The entry's name goes on as given, without passing through Find, since callers hand in the
  // exact name ReadDirectory gave.
  static std::unique_ptr<InputFile> OpenEntry(const Text& directory, std::string_view entry) {
    return OpenHostEntry(directory, entry);
  }
  static void ReadEntryFacts(const Text& directory, DirectoryEntry& entry) {
    ReadHostEntryFacts(directory, entry);
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakeHostFileSystem() {
  return std::make_unique<HostFileSystem<PosixFiles>>();
}

}  // namespace corvenda
