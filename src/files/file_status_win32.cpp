#include "files/file_status_win32.h"

#include "base/failure.h"
#include "host/unique_handle_win32.h"

namespace corvenda {

BY_HANDLE_FILE_INFORMATION RegularFileInformation(HANDLE file) {
  if (GetFileType(file) != FILE_TYPE_DISK) Fail(FailureKind::kPathFileAccessError);
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) FailWithLastError();
  if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    Fail(FailureKind::kPathFileAccessError);
  }
  return information;
}

}  // namespace corvenda
