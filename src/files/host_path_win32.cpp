#include "files/host_path_win32.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/failure.h"
#include "files/dos_name.h"
#include "host/cp437_win32.h"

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
  std::string_view base = component.substr(0, component.find_first_of(".:"));
  base = base.substr(0, base.find_last_not_of(' ') + 1);
  return std::any_of(kDevices.begin(), kDevices.end(),
                     [&](std::string_view device) { return SameIgnoringAsciiCase(base, device); });
}

}  // namespace

std::wstring HostPathOf(const Text& name) {
  const std::string_view bytes = name.Bytes();
  const DosName dos = ParseDosName(bytes);
  if (InDeviceNamespace(bytes)) Fail(FailureKind::kBadFileName);
  if (!dos.components.empty() && NamesDevice(dos.components.back())) {
    Fail(FailureKind::kPathFileAccessError);
  }
  return WideFromCp437(bytes);
}

}  // namespace corvenda
