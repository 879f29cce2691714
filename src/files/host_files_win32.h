// Opening files on Windows, by the wide names that HostPathOf gives.
//
// Every file is opened deny none (FILE_SHARE_READ, FILE_SHARE_WRITE and
// FILE_SHARE_DELETE): other programs may read, write, rename and delete a
// file while the program has it open, as under the DOS sharing mode deny
// none. The one exception is the program's own temporary file (below).
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_status_win32.h"
#include "files/files.h"
#include "host/unique_handle_win32.h"

namespace corvenda {

inline constexpr DWORD kDenyNone = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// How long a store waits, in all, for another program to let go of a
// listing it holds open.
inline constexpr std::chrono::milliseconds kHeldWait{2000};

// Opens an existing file with `access`; fails with the host's error.
UniqueHandle OpenExisting(const std::wstring& path, DWORD access);

// `loaded`, when given, receives the stamp of the file that was opened.
std::unique_ptr<InputFile> OpenHostInput(const std::wstring& path, FileStamp* loaded = nullptr);

// The entries of a directory by its wide path (FileSystem::ReadDirectory),
// in the directory's order, as FindFirstFileExW tells them; an entry that
// is a reparse point, a symbolic link to a file among them, is looked at
// where it leads.
std::vector<DirectoryEntry> ReadHostDirectory(const std::wstring& path);

// The file of an entry of the directory that `directory` names
// (FileSystem::OpenEntry).
std::unique_ptr<InputFile> OpenHostEntry(const Text& directory, std::string_view entry);

// The size, time and kind of that entry as it is now, a link followed
// (FileSystem::ReadEntryFacts).
void ReadHostEntryFacts(const Text& directory, DirectoryEntry& entry);

// Refuses, before anything is written, a file that is not regular, has the
// read-only attribute, or may not be written.
//
// The new content goes to a file created beside the listing, named
// ".<name>.corvenda-XXXXXX" and shared for reading only, flushed to the
// disk, and Commit renames it over the listing in one step, so a full disk, a device error or the end of the
// program at any moment leaves the listing whole: old or new, never part of
// either. The new file takes the listing's attributes (hidden, system,
// archive) and creation time; its security is that of a new file in the
// directory. Before creating it, the store removes the files of that name
// that killed runs left, those it can open for deletion. A listing reached
// through a link has the link's target replaced. A listing with several hard links is replaced under the name it
// was reached by; its other names keep the old listing, whole.
//
// A directory that refuses a new file refuses the listing too: rewriting
// it in place is the one way its content could be torn, and it stays as it
// was.
//
// A listing that another program holds open, or is deleting, cannot be
// replaced. Commit then tries again, at growing intervals, for `held_wait`
// in all, and gives up with kPermissionDenied, the listing as it was; so
// does this opening for a listing that the other program does not even
// share for writing. Only a rewrite in place could store it while it is
// open, and that is never done.
//
// `loaded` is the stamp the listing had when it was loaded, if it was.
// A listing that another program has changed, replaced or removed since
// then is refused with kPermissionDenied, and so is one that changes
// between this opening and Commit: the other program's work stands.
std::unique_ptr<StoredFile> OpenHostStore(const std::wstring& path,
                                          const std::optional<FileStamp>& loaded,
                                          std::chrono::milliseconds held_wait = kHeldWait);

// What OpenHostStore refuses before it writes, checked without writing:
// all but a directory that would refuse the new file, which only trying
// to create one would tell.
void CheckHostStore(const std::wstring& path, const std::optional<FileStamp>& loaded);

}  // namespace corvenda
