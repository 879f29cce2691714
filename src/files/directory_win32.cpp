#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "files/host_files_win32.h"
#include "files/host_path_win32.h"
#include "host/cp437_win32.h"
#include "host/host_error.h"
#include "host/unique_handle_win32.h"

namespace corvenda {
namespace {

std::uint64_t Join(DWORD high, DWORD low) {
  return (std::uint64_t{high} << 32) | low;
}

// In the time zone's rules for that date, as localtime_r takes them on
// POSIX (FileTimeToLocalFileTime would take today's daylight saving).
LocalTime LocalTimeOf(const FILETIME& time) {
  SYSTEMTIME universal{}, local{};
  if (!FileTimeToSystemTime(&time, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return {};
  }
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (valid()) FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::wstring Joined(const std::wstring& directory, const std::wstring& entry) {
  if (directory.empty() || directory.ends_with(L'\\') || directory.ends_with(L'/') ||
      (directory.size() == 2 && directory[1] == L':')) {
    return directory + entry;
  }
  return directory + L'\\' + entry;
}

// A reparse point's own size and time are the link's; what it leads to
// is what a board serving it reads. Nothing when it leads nowhere.
bool FollowReparsePoint(const std::wstring& path, DirectoryEntry& entry) {
  UniqueHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kDenyNone, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file.get(), &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  entry.size = Join(information.nFileSizeHigh, information.nFileSizeLow);
  entry.modified = LocalTimeOf(information.ftLastWriteTime);
  return true;
}

bool IsEntryName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const unsigned char byte : name) {
    if (byte < 0x20 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(byte)) !=
                           std::string_view::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<DirectoryEntry> ReadHostDirectory(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  // The basic information leaves the short aliases out.
  FindHandle search(FindFirstFileExW(Joined(path, L"*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  std::vector<DirectoryEntry> entries;
  if (!search.valid()) {
    const DWORD error = GetLastError();
    // What is no directory, or none at all, fails in its own ways on each
    // version of the host; an empty root matches nothing, not even ".".
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      Fail(FailureKind::kPathNotFound);
    }
    if (error == ERROR_FILE_NOT_FOUND) return entries;
    FailWithHostError(static_cast<int>(error));
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    DirectoryEntry entry;
    entry.name = Cp437FromWide(name, '?', &entry.name_in_cp437);
    entry.name_in_cp437 = !entry.name_in_cp437;
    const DWORD attributes = found.dwFileAttributes;
    entry.hidden = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    entry.regular = !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
    entry.size = Join(found.nFileSizeHigh, found.nFileSizeLow);
    entry.modified = LocalTimeOf(found.ftLastWriteTime);
    if (entry.regular && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      entry.regular = FollowReparsePoint(Joined(path, std::wstring(name)), entry);
    }
    if (!entry.regular) entry.size = 0;
    entries.push_back(std::move(entry));
  } while (FindNextFileW(search.get(), &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) FailWithLastError();
  return entries;
}

namespace {

// The wide path of the entry of that name in the directory.
std::wstring EntryPath(const Text& directory, std::string_view entry) {
  if (!IsEntryName(entry)) Fail(FailureKind::kBadFileName);
  std::string name(directory.Bytes());
  if (!name.empty() && !name.ends_with('\\') && !name.ends_with('/') &&
      !(name.size() == 2 && name[1] == ':')) {
    name += '\\';
  }
  name += entry;
  return HostPathOf(Text(name));
}

}  // namespace

std::unique_ptr<InputFile> OpenHostEntry(const Text& directory, std::string_view entry) {
  return OpenHostInput(EntryPath(directory, entry));
}

// Opened for its attributes alone, a link followed, as FollowReparsePoint
// looks at what a link leads to.
void ReadHostEntryFacts(const Text& directory, DirectoryEntry& entry) {
  UniqueHandle file(CreateFileW(EntryPath(directory, entry.name).c_str(), FILE_READ_ATTRIBUTES, kDenyNone,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) FailWithLastError();
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file.get(), &information)) FailWithLastError();
  entry.regular = GetFileType(file.get()) == FILE_TYPE_DISK &&
                  !(information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
  entry.size = entry.regular ? Join(information.nFileSizeHigh, information.nFileSizeLow) : 0;
  entry.modified = LocalTimeOf(information.ftLastWriteTime);
}

}  // namespace corvenda
