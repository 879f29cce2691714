// The terminal sequences that show cells, move the cursor and scroll, sent
// to a console sink. It keeps track of what the terminal was last told (the
// cursor position, the colours, the cursor shape), so that it sends only
// changes. Coordinates are 0-based terminal rows and columns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/console_sink.h"
#include "pc/pc_services.h"
#include "pc/screen_geometry.h"

namespace corvenda {

class TerminalWriter {
 public:
  TerminalWriter(ConsoleSink& out, ScreenSize size, bool utf8);

  const ScreenSize& size() const { return size_; }

  void MoveTo(ScreenPoint position);
  // Shows the cell at the cursor; the cursor moves on by one.
  void Put(Cell cell);
  // Moves the terminal's rows `top` to `bottom` up by `rows`. Over the whole
  // terminal this is a real scroll, which keeps the rows that leave the top
  // in the terminal's scrollback. The rows scrolled in are blank, in `fill`
  // where the terminal fills them in the current colours.
  void ScrollUp(int top, int bottom, int rows, std::uint8_t fill);
  void ShowCursor(CursorShape shape);
  // The terminal's own colours, no scroll region, and its default cursor,
  // shown where the cursor is.
  void Restore();
  void Flush();
  std::optional<FailureKind> WriteFailure() const { return out_.WriteFailure(); }

 private:
  void Send(std::string_view bytes) { out_.Write(bytes); }
  void SetAttribute(std::uint8_t attribute);
  void LineFeeds(int count);

  ConsoleSink& out_;
  ScreenSize size_;
  bool utf8_;
  std::string glyph_;
  // Unknown until the writer sets them; after a character in the last
  // column the cursor is unknown too, since terminals differ in where they
  // keep it then.
  std::optional<ScreenPoint> cursor_;
  std::optional<std::uint8_t> attribute_;
  std::optional<CursorShape> shape_;
};

}  // namespace corvenda
