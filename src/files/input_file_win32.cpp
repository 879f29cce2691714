/*
 * Opens an existing Windows file and hands out its bytes in order. OpenHostInput takes the status
 * and the stamp from the same handle the reader then owns, so they describe the file being read.
 */
#include <windows.h>

#include <algorithm>
#include <limits>

#include "files/file_status_win32.h"
#include "files/host_files_win32.h"

namespace corvenda {
namespace {

class HostInputFile final : public InputFile {
 public:
  explicit HostInputFile(UniqueHandle file) : file_(std::move(file)) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    // ReadFile counts in a DWORD: a larger request is cut to 4294967295 bytes and gets a short
    // count.
    const DWORD wanted =
        static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
    DWORD count = 0;
    if (!ReadFile(file_.get(), buffer, wanted, &count, nullptr)) {
      // An end reported as an error becomes the same 0 as a successful read of no bytes.
      if (GetLastError() == ERROR_HANDLE_EOF) return 0;
      FailWithLastError();
    }
    return count;
  }

  void Rewind() override {
    if (!SetFilePointerEx(file_.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) FailWithLastError();
  }

 private:
  UniqueHandle file_;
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
  if (loaded) *loaded = StampOf(information);
  return std::make_unique<HostInputFile>(std::move(file));
}

}  // namespace corvenda
