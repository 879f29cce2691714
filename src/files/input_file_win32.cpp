#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "files/file_status_win32.h"
#include "files/host_files_win32.h"

namespace corvenda {
namespace {

// Every read names its offset, so that ReadAt needs no seek and leaves
// where Read goes on as it was.
class HostInputFile final : public InputFile {
 public:
  HostInputFile(UniqueHandle file, std::uint64_t size) : file_(std::move(file)), size_(size) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = ReadOnce(at_, buffer, size);
    at_ += count;
    return count;
  }

  void Rewind() override { at_ = 0; }

  std::uint64_t Size() override { return size_; }

  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const std::size_t count = ReadOnce(offset + done, buffer + done, size - done);
      if (count == 0) break;
      done += count;
    }
    return done;
  }

 private:
  // One ReadFile at `offset`: up to `size` bytes, 0 at the end of the file.
  std::size_t ReadOnce(std::uint64_t offset, char* buffer, std::size_t size) {
    // No file reaches so far, and the offsets above are the system's marks.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return 0;
    const DWORD wanted =
        static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD count = 0;
    if (!ReadFile(file_.get(), buffer, wanted, &count, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) return 0;
      FailWithLastError();
    }
    return count;
  }

  UniqueHandle file_;
  std::uint64_t size_;
  std::uint64_t at_ = 0;
};

}  // namespace

UniqueHandle OpenExisting(const std::wstring& path, DWORD access) {
  UniqueHandle file(CreateFileW(path.c_str(), access, kDenyNone, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) FailWithLastError();
  return file;
}

std::unique_ptr<InputFile> OpenHostInput(const std::wstring& path, FileStamp* loaded) {
  UniqueHandle file = OpenExisting(path, GENERIC_READ);
  const BY_HANDLE_FILE_INFORMATION information = RegularFileInformation(file.get());
  const FileStamp stamp = StampOf(information);
  if (loaded) *loaded = stamp;
  return std::make_unique<HostInputFile>(std::move(file), stamp.size);
}

}  // namespace corvenda
