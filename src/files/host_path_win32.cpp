/*
 * Checks a DOS name before Windows sees it and converts it to a wide path, and turns such a path
 * into the name for a diff's header. HostPathOf works on the text alone and leaves it to later
 * calls to find out whether the file exists. PatchNameOf does ask the disk, component by
 * component, to get the spelling that the directories list.
 */
#include "files/host_path_win32.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "base/failure.h"
#include "files/dos_name.h"
#include "host/cp437_win32.h"
#include "host/unique_handle_win32.h"

namespace corvenda {
namespace {

bool IsSeparator(char byte) {
  return byte == '\\' || byte == '/';
}

bool InDeviceNamespace(std::string_view name) {
  return name.size() >= 4 && IsSeparator(name[0]) && IsSeparator(name[1]) && name[2] == '.' &&
         IsSeparator(name[3]);
}

// Windows takes these as devices in any directory and with any extension.
bool NamesDevice(std::string_view component) {
  static constexpr std::array<std::string_view, 24> kDevices = {
      "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3",   "COM4",
      "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2",   "LPT3",
      "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};
  // Cuts at the first dot or colon and then drops spaces, so "NUL .TXT" is compared as "NUL".
  const std::string_view base =
      WithoutTrailingSpaces(component.substr(0, component.find_first_of(".:")));
  return std::any_of(kDevices.begin(), kDevices.end(),
                     [&](std::string_view device) { return SameIgnoringAsciiCase(base, device); });
}

}  // namespace

std::wstring HostPathOf(const Text& name) {
  const std::string_view bytes = name.Bytes();
  const DosName dos = ParseDosName(bytes);
  // This comes before the device check, so \\.\NUL is a bad file name and not an access error.
  if (InDeviceNamespace(bytes)) Fail(FailureKind::kBadFileName);
  if (!dos.components.empty() && NamesDevice(dos.components.back())) {
    Fail(FailureKind::kPathFileAccessError);
  }
  // The parsed form served only for the checks; the name is converted as it was written.
  return WideFromCp437(bytes);
}

namespace {

std::wstring CurrentDirectory() {
  // Asked with no buffer, Windows returns the size with the closing null; the second call returns
  // the length without it, which trims the string. Trailing backslashes then go, so that "C:\"
  // becomes "C:" and the comparison in PatchNameOf also works at a root.
  std::wstring current(GetCurrentDirectoryW(0, nullptr), L'\0');
  current.resize(GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data()));
  while (current.ends_with(L'\\')) current.pop_back();
  return current;
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::wstring FullPathOf(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (size == 0) FailWithLastError();
    // On success the result is the length without the null, so it is below the buffer size.
    // Otherwise it is the size needed, and the loop repeats with that much room.
    const bool fits = size < full.size();
    full.resize(size);
    if (fits) return full;
  }
}

std::string PatchNameOf(const std::wstring& path) {
  const std::wstring full = FullPathOf(path);
  // The root ("C:\" or "\\server\share\") as it is; each component after it
  // as the directory lists it.
  std::size_t at = full.find(L'\\', full.starts_with(L"\\\\") ? full.find(L'\\', 2) + 1 : 0);
  // For C:\AREA\F the backslash is at 2, so the root is the first 3 characters; without one after
  // the root, the whole path is root.
  at = at == std::wstring::npos ? full.size() : at + 1;
  std::wstring real = full.substr(0, at);
  while (at < full.size()) {
    const std::size_t end = std::min(full.find(L'\\', at), full.size());
    std::wstring component = full.substr(at, end - at);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((real + component).c_str(), &found);
    // A component that is not on disk, such as a file yet to be created, keeps the spelling it was
    // given.
    if (search != INVALID_HANDLE_VALUE) {
      component = found.cFileName;
      FindClose(search);
    }
    real += component;
    if (end < full.size()) real += L'\\';
    at = end + 1;
  }
  const std::wstring current = CurrentDirectory();
  // With C:\BBS as current directory, C:\BBS\AREA\F loses 7 characters and becomes AREA\F.
  // C:\BBSX\F has no backslash at index 6 and stays absolute.
  if (real.size() > current.size() + 1 && real[current.size()] == L'\\' &&
      SameIgnoringCase(std::wstring_view(real).substr(0, current.size()), current)) {
    real.erase(0, current.size() + 1);
  }
  std::replace(real.begin(), real.end(), L'\\', L'/');
  return Cp437FromWide(real, '?');
}

}  // namespace corvenda
