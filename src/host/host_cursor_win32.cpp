#include <windows.h>

#include "host/cursor_size.h"
#include "host/host_cursor.h"

namespace corvenda {
namespace {

// The cursor of the console that standard output shows, given as the share
// of the cell it fills.
class ConsoleCursor final : public HostCursor {
 public:
  ConsoleCursor(HANDLE console, CONSOLE_CURSOR_INFO found) : console_(console), found_(found) {}
  ~ConsoleCursor() override { SetConsoleCursorInfo(console_, &found_); }
  ConsoleCursor(const ConsoleCursor&) = delete;
  ConsoleCursor& operator=(const ConsoleCursor&) = delete;

  std::optional<CursorShape> Shape() override {
    CONSOLE_CURSOR_INFO info{};
    if (!GetConsoleCursorInfo(console_, &info)) return std::nullopt;
    return CursorShapeOfPercent(static_cast<int>(info.dwSize), info.bVisible != FALSE);
  }

  void SetShape(CursorShape shape) override {
    CONSOLE_CURSOR_INFO info{};
    if (!GetConsoleCursorInfo(console_, &info)) return;
    // A hidden cursor keeps its size for when it shows again.
    if (shape.visible) info.dwSize = static_cast<DWORD>(CursorPercent(shape));
    info.bVisible = shape.visible ? TRUE : FALSE;
    SetConsoleCursorInfo(console_, &info);
  }

 private:
  HANDLE console_;
  CONSOLE_CURSOR_INFO found_;
};

}  // namespace

std::unique_ptr<HostCursor> MakeHostCursor() {
  const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_CURSOR_INFO found{};
  if (console != nullptr && console != INVALID_HANDLE_VALUE &&
      GetConsoleCursorInfo(console, &found)) {
    return std::make_unique<ConsoleCursor>(console, found);
  }
  return std::make_unique<NoHostCursor>();
}

}  // namespace corvenda
