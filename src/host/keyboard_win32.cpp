#include <windows.h>

#include "host/keyboard.h"

namespace corvenda {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Shift, Ctrl, Alt, the Windows keys and the lock keys alone are no key
// press: they give the DOS keyboard no character either.
bool IsModifier(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

class ConsoleKeyboard final : public Keyboard {
 public:
  bool ConsoleIsInteractive() override {
    return IsConsole(GetStdHandle(STD_INPUT_HANDLE)) && IsConsole(GetStdHandle(STD_OUTPUT_HANDLE));
  }

  void WaitForKey() override {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    if (!GetConsoleMode(input, &saved)) return;
    // Ctrl-C is a key like any other here, and nothing is echoed.
    SetConsoleMode(input, saved & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                      ENABLE_ECHO_INPUT));
    // The pause lets a key still bouncing from the failed run arrive, so
    // the discard below takes it too.
    Sleep(250);
    FlushConsoleInputBuffer(input);
    for (;;) {
      INPUT_RECORD record{};
      DWORD read = 0;
      if (!ReadConsoleInputW(input, &record, 1, &read)) break;
      if (read == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
          !IsModifier(record.Event.KeyEvent.wVirtualKeyCode)) {
        break;
      }
    }
    SetConsoleMode(input, saved);
  }
};

}  // namespace

std::unique_ptr<Keyboard> MakeHostKeyboard() {
  return std::make_unique<ConsoleKeyboard>();
}

}  // namespace corvenda
