// Opening files on Windows, by the wide names that HostPathOf gives.
//
// Every file is opened deny none (FILE_SHARE_READ, FILE_SHARE_WRITE and
// FILE_SHARE_DELETE): other programs may read, write, rename and delete a
// file while the program has it open, as under the DOS sharing mode deny
// none.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "files/files.h"
#include "host/unique_handle_win32.h"

namespace corvenda {

inline constexpr DWORD kDenyNone = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens an existing file with `access`; fails with the host's error.
UniqueHandle OpenExisting(const std::wstring& path, DWORD access);

std::unique_ptr<InputFile> OpenHostInput(const std::wstring& path);

// Refuses, before anything is written, a file that is not regular, has the
// read-only attribute, or may not be written.
//
// The new content goes to a file created beside the listing, named
// ".<name>.corvenda-XXXXXX", flushed to the disk, and Commit moves it over
// the listing (MoveFileExW, replacing it, write-through), so a full disk or
// a device error while storing leaves the old listing whole. The new file
// takes the listing's attributes (hidden, system, archive) and creation
// time; its security is that of a new file in the directory.
//
// Rewritten in place instead, from the start, and cut to the length
// written: a listing whose directory refuses a new file while the listing
// itself may be written, and one with several hard links. In place, once
// anything has been written, the old content is gone even without Commit,
// as it always was on DOS. A listing that another program holds open cannot
// be replaced; on Commit its content is rewritten in place from the new
// file, which then goes.
std::unique_ptr<StoredFile> OpenHostStore(const std::wstring& path);

// What OpenHostStore refuses before it writes, checked without writing.
void CheckHostStore(const std::wstring& path);

}  // namespace corvenda
