#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/source_location.h"
#include "files/file_status_win32.h"
#include "files/host_files_win32.h"
#include "host/host_error.h"
#include "host/unique_handle_win32.h"

namespace corvenda {
namespace {

// Keeps a temporary name within the host's limit for one entry.
constexpr std::size_t kMaxNameInTemp = 128;
constexpr int kTempAttempts = 100;
// The attributes a stored listing keeps; a new file is always archive.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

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

bool CutAt(HANDLE file, std::uint64_t length) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(length);
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// The new content beside the listing; it takes the listing's place only on
// Commit, so until then the old content stays whole.
class ReplacingStore final : public StoredFile {
 public:
  ReplacingStore(std::wstring listing, std::wstring temp, UniqueHandle file)
      : listing_(std::move(listing)), temp_(std::move(temp)), file_(std::move(file)) {}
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
    if (!file_.Close()) Abandon(GetLastError());
    if (MoveFileExW(temp_.c_str(), listing_.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      temp_.clear();
      return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) Abandon(error);
    // Another program holds the listing open, which keeps it from being
    // replaced: its content is rewritten in place instead, as on DOS.
    CopyIntoListing();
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

  void CopyIntoListing() {
    UniqueHandle source(CreateFileW(temp_.c_str(), GENERIC_READ, kDenyNone, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!source.valid()) Abandon(GetLastError());
    UniqueHandle target(CreateFileW(listing_.c_str(), GENERIC_WRITE, kDenyNone, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target.valid()) Abandon(GetLastError());
    std::uint64_t written = 0;
    std::string block(std::size_t{1} << 16, '\0');
    for (;;) {
      DWORD count = 0;
      if (!ReadFile(source.get(), block.data(), static_cast<DWORD>(block.size()), &count,
                    nullptr)) {
        const DWORD error = GetLastError();
        CutAt(target.get(), written);
        Abandon(error);
      }
      if (count == 0) break;
      if (const DWORD error =
              WriteAll(target.get(), std::string_view(block.data(), count), written)) {
        CutAt(target.get(), written);
        Abandon(error);
      }
    }
    if (!CutAt(target.get(), written) || !FlushFileBuffers(target.get())) Abandon(GetLastError());
    if (!target.Close()) Abandon(GetLastError());
    source.Close();
    Discard();
  }

  void Discard() {
    if (temp_.empty()) return;
    file_.Close();
    DeleteFileW(temp_.c_str());
    temp_.clear();
  }

  [[noreturn]] void Abandon(DWORD error, const SourceLocation& where = SourceLocation::current()) {
    Discard();
    FailWithHostError(static_cast<int>(error), where);
  }

  std::wstring listing_;
  std::wstring temp_;  // empty once committed or discarded
  UniqueHandle file_;
};

// The listing's own bytes, overwritten from the start.
class InPlaceStore final : public StoredFile {
 public:
  explicit InPlaceStore(UniqueHandle file) : file_(std::move(file)) {}
  ~InPlaceStore() override { Finish(); }
  InPlaceStore(const InPlaceStore&) = delete;
  InPlaceStore& operator=(const InPlaceStore&) = delete;

  void Write(std::string_view bytes) override {
    CheckOpen();
    begun_ = true;
    if (const DWORD error = WriteAll(file_.get(), bytes, written_)) {
      Finish();
      FailWithHostError(static_cast<int>(error));
    }
  }

  void Commit() override {
    CheckOpen();
    if (!CutAt(file_.get(), written_) || !FlushFileBuffers(file_.get())) {
      const int error = LastError();
      Finish();
      FailWithHostError(error);
    }
    if (!file_.Close()) FailWithLastError();
  }

 private:
  void CheckOpen() const {
    if (!file_.valid()) Fail(FailureKind::kIllegalFunctionCall);
  }

  // Cuts away what is left of the old content once the new content has
  // begun, as DOS cuts a file at its first write.
  void Finish() {
    if (!file_.valid()) return;
    if (begun_) CutAt(file_.get(), written_);  // the failure that led here is what counts
    file_.Close();
  }

  UniqueHandle file_;
  std::uint64_t written_ = 0;
  bool begun_ = false;  // a write, even of nothing, cuts the old content
};

// Six letters and digits, different for every call of every process.
std::wstring TempSuffix() {
  static std::uint64_t calls = 0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  std::uint64_t bits = static_cast<std::uint64_t>(now.QuadPart) ^
                       (std::uint64_t{GetCurrentProcessId()} << 32) ^
                       (++calls * 0x9E3779B97F4A7C15u);
  // SplitMix64's finaliser spreads every input bit over the result.
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
  bits ^= bits >> 31;
  static constexpr wchar_t kDigits[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::wstring suffix;
  for (int i = 0; i < 6; ++i, bits /= 36) suffix += kDigits[bits % 36];
  return suffix;
}

struct TempFile {
  std::wstring name;
  UniqueHandle file;
  DWORD error = 0;
};

TempFile CreateTemp(const std::wstring& listing, DWORD attributes) {
  const Location at = Split(listing);
  TempFile temp;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp.name =
        at.directory + L"." + at.entry.substr(0, kMaxNameInTemp) + L".corvenda-" + TempSuffix();
    temp.file = UniqueHandle(CreateFileW(temp.name.c_str(), GENERIC_WRITE | DELETE, kDenyNone,
                                         nullptr, CREATE_NEW, attributes, nullptr));
    if (temp.file.valid()) return temp;
    temp.error = GetLastError();
    if (temp.error != ERROR_FILE_EXISTS && temp.error != ERROR_ALREADY_EXISTS) break;
  }
  return temp;
}

std::unique_ptr<StoredFile> StoreInPlace(const std::wstring& listing) {
  UniqueHandle file = OpenExisting(listing, GENERIC_WRITE);
  RegularFileInformation(file.get());
  return std::make_unique<InPlaceStore>(std::move(file));
}

std::unique_ptr<StoredFile> StoreNewFile(const std::wstring& path) {
  TempFile temp = CreateTemp(path, FILE_ATTRIBUTE_ARCHIVE);
  if (!temp.file.valid()) FailWithHostError(static_cast<int>(temp.error));
  return std::make_unique<ReplacingStore>(path, std::move(temp.name), std::move(temp.file));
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

DWORD AttributesOf(const std::wstring& path) {
  return GetFileAttributesW(path.c_str());
}

}  // namespace

namespace {

// An existing listing as storing finds it, once it is known that it may be
// written.
struct ExistingListing {
  std::wstring path;  // links resolved
  DWORD attributes = 0;
  UniqueHandle file;  // open for writing
  BY_HANDLE_FILE_INFORMATION information{};
};

// Nothing for a listing that does not exist.
std::optional<ExistingListing> CheckExisting(const std::wstring& path) {
  ExistingListing listing{path, AttributesOf(path), {}, {}};
  if (listing.attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
    FailWithHostError(static_cast<int>(error));
  }
  if (listing.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    listing.path = FinalPath(listing.path);
    listing.attributes = AttributesOf(listing.path);
    if (listing.attributes == INVALID_FILE_ATTRIBUTES) FailWithLastError();
  }
  if (listing.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
    Fail(FailureKind::kPathFileAccessError);
  }
  listing.file = OpenExisting(listing.path, GENERIC_WRITE);
  listing.information = RegularFileInformation(listing.file.get());
  return listing;
}

}  // namespace

void CheckHostStore(const std::wstring& path) { CheckExisting(path); }

std::unique_ptr<StoredFile> OpenHostStore(const std::wstring& path) {
  std::optional<ExistingListing> existing = CheckExisting(path);
  if (!existing) return StoreNewFile(path);
  const std::wstring& listing = existing->path;
  const DWORD attributes = existing->attributes;
  // Only to see that the listing may be written, and what it is: another
  // program that opens it meanwhile may need it to be shared for deletion,
  // which a handle of this program's would not grant.
  UniqueHandle file = std::move(existing->file);
  const BY_HANDLE_FILE_INFORMATION& information = existing->information;
  // Replacing would leave the other names with the old listing.
  if (information.nNumberOfLinks > 1) return std::make_unique<InPlaceStore>(std::move(file));
  file.Close();
  TempFile temp = CreateTemp(listing, (attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE);
  if (!temp.file.valid()) {
    if (temp.error == ERROR_ACCESS_DENIED) return StoreInPlace(listing);
    FailWithHostError(static_cast<int>(temp.error));
  }
  auto store =
      std::make_unique<ReplacingStore>(listing, std::move(temp.name), std::move(temp.file));
  store->TakeCreationTimeOf(information);
  return store;
}

}  // namespace corvenda
