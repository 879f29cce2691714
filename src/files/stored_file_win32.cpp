#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/source_location.h"
#include "files/file_status_win32.h"
#include "files/host_files_win32.h"
#include "files/host_path_win32.h"
#include "files/temp_name.h"
#include "host/host_error.h"
#include "host/unique_handle_win32.h"

namespace corvenda {
namespace {

constexpr int kTempAttempts = 100;
// The attributes a stored listing keeps; a new file is always archive.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// The pauses between tries to replace a listing held open elsewhere.
constexpr std::chrono::milliseconds kFirstPause{10};
constexpr std::chrono::milliseconds kLongestPause{250};

// The path up to and including its last separator or drive colon ("" for
// none), and the rest.
struct Location {
  std::wstring directory;
  std::wstring entry;
};

Location Split(const std::wstring& path) {
  const std::size_t end = path.find_last_of(L"\\/:");
  if (end == std::wstring::npos) return {L"", path};
  return {path.substr(0, end + 1), path.substr(end + 1)};
}

// The error of the first failing write, or 0; `written` counts every byte
// that reached the file, a failing write's partial share included.
DWORD WriteAll(HANDLE file, std::string_view bytes, std::uint64_t& written) {
  constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
  while (!bytes.empty()) {
    DWORD count = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), kLargestWrite)),
                  &count, nullptr);
    written += count;
    bytes.remove_prefix(count);
    if (!ok) return GetLastError();
    if (count == 0) return ERROR_WRITE_FAULT;
  }
  return 0;
}

// The errors of replacing a listing that another program holds open or is
// deleting, which go once that program lets go of it.
bool HeldElsewhere(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_DELETE_PENDING;
}

// Waits, at growing intervals, for another program to let go of a listing.
class Patience {
 public:
  explicit Patience(std::chrono::milliseconds wait)
      : deadline_(std::chrono::steady_clock::now() + wait) {}

  // Pauses before the next try; false once the time is up.
  bool Pause() {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    Sleep(static_cast<DWORD>(std::min(pause_, left).count()));
    pause_ = std::min(pause_ * 2, kLongestPause);
    return true;
  }

 private:
  std::chrono::steady_clock::time_point deadline_;
  std::chrono::milliseconds pause_ = kFirstPause;
};

// The full name in the system's own form ("\??\C:\...", "\??\UNC\..."),
// which a rename by handle takes on every version of Windows.
std::wstring SystemPathOf(const std::wstring& path) {
  const std::wstring full = FullPathOf(path);
  if (full.starts_with(L"\\\\?\\")) return L"\\??\\" + full.substr(4);
  if (full.starts_with(L"\\\\")) return L"\\??\\UNC\\" + full.substr(2);
  return L"\\??\\" + full;
}

// A request to rename a file by its handle to `target`, replacing what is
// there.
class RenameRequest {
 public:
  explicit RenameRequest(const std::wstring& target)
      : bytes_(offsetof(FILE_RENAME_INFO, FileName) + (target.size() + 1) * sizeof(wchar_t)),
        request_((bytes_ + sizeof(FILE_RENAME_INFO) - 1) / sizeof(FILE_RENAME_INFO)) {
    request_[0].ReplaceIfExists = TRUE;
    request_[0].RootDirectory = nullptr;
    request_[0].FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(reinterpret_cast<char*>(request_.data()) + offsetof(FILE_RENAME_INFO, FileName),
                target.c_str(), (target.size() + 1) * sizeof(wchar_t));
  }

  // False with the last error set when the rename failed.
  bool Apply(HANDLE file) {
    return SetFileInformationByHandle(file, FileRenameInfo, request_.data(),
                                      static_cast<DWORD>(bytes_)) != 0;
  }

 private:
  std::size_t bytes_;
  std::vector<FILE_RENAME_INFO> request_;  // whole elements, for the alignment
};

// The new content beside the listing; it takes the listing's place only on
// Commit, so until then the old content stays whole.
class ReplacingStore final : public StoredFile {
 public:
  // `before` is the listing's stamp when storing began, nothing for a new
  // file.
  ReplacingStore(std::wstring listing, std::optional<FileStamp> before, std::wstring temp,
                 UniqueHandle file, std::chrono::milliseconds held_wait)
      : listing_(std::move(listing)),
        before_(before),
        temp_(std::move(temp)),
        file_(std::move(file)),
        held_wait_(held_wait) {}
  ~ReplacingStore() override { Discard(); }
  ReplacingStore(const ReplacingStore&) = delete;
  ReplacingStore& operator=(const ReplacingStore&) = delete;

  void Write(std::string_view bytes) override {
    CheckOpen();
    std::uint64_t written = 0;
    if (const DWORD error = WriteAll(file_.get(), bytes, written)) Abandon(error);
  }

  void Commit() override {
    CheckOpen();
    if (!FlushFileBuffers(file_.get())) Abandon(GetLastError());
    ReplaceListing();
    temp_.clear();
    // The rename down to the disk too, as far as flushing the file takes
    // it; the content already is, and the new name stands either way.
    FlushFileBuffers(file_.get());
    file_.Close();
  }

  void TakeCreationTimeOf(const BY_HANDLE_FILE_INFORMATION& listing) {
    if (!SetFileTime(file_.get(), &listing.ftCreationTime, nullptr, nullptr)) {
      Abandon(GetLastError());
    }
  }

 private:
  void CheckOpen() const {
    if (temp_.empty() || !file_.valid()) Fail(FailureKind::kIllegalFunctionCall);
  }

  // Renames the new file, still open, over the listing once the listing is
  // free, looking each time whether another program changed it meanwhile.
  void ReplaceListing() {
    RenameRequest rename(SystemPathOf(listing_));
    Patience patience(held_wait_);
    for (;;) {
      std::optional<FileStamp> now;
      DWORD error = CurrentStamp(listing_, now);
      if (error == 0) {
        // Another program's change since storing began is not overwritten.
        if (now != before_) Refuse();
        if (rename.Apply(file_.get())) return;
        error = GetLastError();
      }
      if (!HeldElsewhere(error)) Abandon(error);
      if (!patience.Pause()) Refuse();
    }
  }

  void Discard() {
    if (temp_.empty()) return;
    FILE_DISPOSITION_INFO gone{TRUE};
    const bool deleted =
        SetFileInformationByHandle(file_.get(), FileDispositionInfo, &gone, sizeof gone) != 0;
    file_.Close();
    if (!deleted) DeleteFileW(temp_.c_str());
    temp_.clear();
  }

  [[noreturn]] void Refuse(const SourceLocation& where = SourceLocation::current()) {
    Discard();
    Fail(FailureKind::kPermissionDenied, where);
  }

  [[noreturn]] void Abandon(DWORD error, const SourceLocation& where = SourceLocation::current()) {
    Discard();
    FailWithHostError(static_cast<int>(error), where);
  }

  std::wstring listing_;
  std::optional<FileStamp> before_;
  std::wstring temp_;  // empty once committed or discarded
  UniqueHandle file_;
  std::chrono::milliseconds held_wait_;
};

// What the temporary files of a listing are called, up to their suffix.
std::wstring TempPrefix(const Location& at) {
  return L"." + at.entry.substr(0, kMaxNameInTemp) + L".corvenda-";
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Removes a file of the temporary name beside the listing if it is a
// regular file (never a link) that no writer holds open: a writer shares
// its file with nobody who would delete it, so this opening fails while the
// writer lives. The handle then is the file that goes.
void RemoveIfLeftOver(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, kDenyNone, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid()) return;
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file.get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file.get(), &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return;
  }
  FILE_DISPOSITION_INFO gone{TRUE};
  SetFileInformationByHandle(file.get(), FileDispositionInfo, &gone, sizeof gone);
}

// The temporary files of earlier stores of this listing that their runs
// left behind, killed while storing. Letter case does not matter in the
// names, as it does not to the system.
void RemoveLeftovers(const Location& at) {
  const std::wstring prefix = TempPrefix(at);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW((at.directory + prefix + L"*").c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring_view name = found.cFileName;
    if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
        name.size() > prefix.size() && SameIgnoringCase(name.substr(0, prefix.size()), prefix) &&
        IsTempSuffix(name.substr(prefix.size()))) {
      RemoveIfLeftOver(at.directory + std::wstring(name));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

struct TempFile {
  std::wstring name;
  UniqueHandle file;
  DWORD error = 0;
};

// Created exclusively, beside the listing, once the leftovers there are
// gone; shared for reading only, which keeps other runs from taking it for
// a leftover while it is open.
TempFile CreateTemp(const std::wstring& listing, DWORD attributes) {
  const Location at = Split(listing);
  RemoveLeftovers(at);
  TempFile temp;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    const std::string suffix = TempSuffix();
    temp.name = at.directory + TempPrefix(at) + std::wstring(suffix.begin(), suffix.end());
    temp.file = UniqueHandle(CreateFileW(temp.name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                         nullptr, CREATE_NEW, attributes, nullptr));
    if (temp.file.valid()) return temp;
    temp.error = GetLastError();
    if (temp.error != ERROR_FILE_EXISTS && temp.error != ERROR_ALREADY_EXISTS) break;
  }
  return temp;
}

// The file that a link leads to, whose content is what gets replaced.
std::wstring FinalPath(const std::wstring& path) {
  UniqueHandle file = OpenExisting(path, 0);
  std::wstring final_path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetFinalPathNameByHandleW(
        file.get(), final_path.data(), static_cast<DWORD>(final_path.size()), FILE_NAME_NORMALIZED);
    if (size == 0) FailWithLastError();
    if (size < final_path.size()) {
      final_path.resize(size);
      return final_path;
    }
    final_path.resize(size);
  }
}

// The listing open for writing, once another program that holds it open
// without sharing it for writing lets go of it, within `wait`.
UniqueHandle OpenForWriting(const std::wstring& listing, std::chrono::milliseconds wait) {
  Patience patience(wait);
  for (;;) {
    UniqueHandle file(CreateFileW(listing.c_str(), GENERIC_WRITE, kDenyNone, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) return file;
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_DELETE_PENDING) {
      FailWithHostError(static_cast<int>(error));
    }
    if (!patience.Pause()) Fail(FailureKind::kPermissionDenied);
  }
}

DWORD AttributesOf(const std::wstring& path) {
  return GetFileAttributesW(path.c_str());
}

}  // namespace

namespace {

// An existing listing as storing finds it, once it is known that it may be
// replaced.
struct ExistingListing {
  std::wstring path;  // links resolved
  DWORD attributes = 0;
  BY_HANDLE_FILE_INFORMATION information{};
};

// Nothing for a listing that does not exist.
std::optional<ExistingListing> CheckExisting(const std::wstring& path,
                                             const std::optional<FileStamp>& loaded,
                                             std::chrono::milliseconds held_wait) {
  ExistingListing listing{path, AttributesOf(path), {}};
  if (listing.attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) FailWithHostError(static_cast<int>(error));
    if (loaded) Fail(FailureKind::kPermissionDenied);  // removed since it was loaded
    return std::nullopt;
  }
  if (listing.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    listing.path = FinalPath(listing.path);
    listing.attributes = AttributesOf(listing.path);
    if (listing.attributes == INVALID_FILE_ATTRIBUTES) FailWithLastError();
  }
  if (listing.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
    Fail(FailureKind::kPathFileAccessError);
  }
  // Open only to see that the listing may be written and what it is: a
  // handle of this program's own would keep it from being replaced.
  UniqueHandle file = OpenForWriting(listing.path, held_wait);
  listing.information = RegularFileInformation(file.get());
  file.Close();
  if (loaded && StampOf(listing.information) != *loaded) Fail(FailureKind::kPermissionDenied);
  return listing;
}

}  // namespace

void CheckHostStore(const std::wstring& path, const std::optional<FileStamp>& loaded) {
  CheckExisting(path, loaded, kHeldWait);
}

std::unique_ptr<StoredFile> OpenHostStore(const std::wstring& path,
                                          const std::optional<FileStamp>& loaded,
                                          std::chrono::milliseconds held_wait) {
  const std::optional<ExistingListing> existing = CheckExisting(path, loaded, held_wait);
  if (!existing) {
    TempFile temp = CreateTemp(path, FILE_ATTRIBUTE_ARCHIVE);
    if (!temp.file.valid()) FailWithHostError(static_cast<int>(temp.error));
    return std::make_unique<ReplacingStore>(path, std::nullopt, std::move(temp.name),
                                            std::move(temp.file), held_wait);
  }
  const std::wstring& listing = existing->path;
  TempFile temp =
      CreateTemp(listing, (existing->attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE);
  if (!temp.file.valid()) FailWithHostError(static_cast<int>(temp.error));
  auto store = std::make_unique<ReplacingStore>(listing, StampOf(existing->information),
                                                std::move(temp.name), std::move(temp.file),
                                                held_wait);
  store->TakeCreationTimeOf(existing->information);
  return store;
}

}  // namespace corvenda
