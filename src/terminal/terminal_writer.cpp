#include "terminal/terminal_writer.h"

#include "terminal/cp437.h"
#include "terminal/sequence.h"
#include "terminal/terminal_colours.h"

namespace corvenda {
namespace {

Sequence CursorTo(int row, int column) {
  return Sequence("\x1b[").AddNumber(row + 1).Add(';').AddNumber(column + 1).Add('H');
}

// DECSCUSR: a blinking block, or a blinking underline for a cursor that
// covers only the lowest scan lines of the cell, as the PC's 6-7 and 7-7 do.
std::string_view ShapeSequence(CursorShape shape) {
  const bool underline = shape.first >= 5 && shape.first <= shape.last;
  return underline ? "\x1b[3 q" : "\x1b[1 q";
}

}  // namespace

TerminalWriter::TerminalWriter(ConsoleSink& out, ScreenSize size, bool utf8)
    : out_(out), size_(size), utf8_(utf8) {
  // Held from here on, so that showing a cell takes no memory.
  glyph_.reserve(4);
}

void TerminalWriter::MoveTo(ScreenPoint position) {
  if (cursor_ == position) return;
  Send(CursorTo(position.row, position.column).view());
  cursor_ = position;
}

void TerminalWriter::Put(Cell cell) {
  SetAttribute(cell.attribute);
  glyph_.clear();
  AppendGlyph(glyph_, cell.character, utf8_);
  Send(glyph_);
  if (!cursor_) return;
  // A terminal may give a character outside ASCII another width than one
  // cell, or none at all when it cannot show it; the next character is then
  // placed afresh.
  const bool ascii = glyph_.size() == 1 && static_cast<unsigned char>(glyph_[0]) < 0x80;
  if (ascii && cursor_->column + 1 < size_.columns) {
    ++cursor_->column;
  } else {
    cursor_.reset();
  }
}

void TerminalWriter::ScrollUp(int top, int bottom, int rows, std::uint8_t fill) {
  SetAttribute(fill);
  if (top == 0 && bottom == size_.rows - 1) {
    MoveTo(ScreenPoint{bottom, 0});
    LineFeeds(rows);
    return;
  }
  // A scroll region (DECSTBM) limits the line feeds' scroll to these rows.
  // Setting and resetting it homes the cursor.
  Send(Sequence("\x1b[").AddNumber(top + 1).Add(';').AddNumber(bottom + 1).Add('r').view());
  Send(CursorTo(bottom, 0).view());
  LineFeeds(rows);
  Send("\x1b[r");
  cursor_.reset();
}

void TerminalWriter::LineFeeds(int count) {
  for (int i = 0; i < count; ++i) Send("\n");
}

void TerminalWriter::SetAttribute(std::uint8_t attribute) {
  if (attribute_ == attribute) return;
  Send(SgrFor(attribute).view());
  attribute_ = attribute;
}

void TerminalWriter::ShowCursor(CursorShape shape) {
  if (shape_ == shape) return;
  if (shape.visible) {
    Send("\x1b[?25h");
    Send(ShapeSequence(shape));
  } else {
    Send("\x1b[?25l");
  }
  shape_ = shape;
}

void TerminalWriter::Restore() {
  // Resetting the scroll region homes the cursor; it goes back after.
  const std::optional<ScreenPoint> cursor = cursor_;
  Send("\x1b[0m\x1b[r\x1b[0 q\x1b[?25h");
  attribute_.reset();
  shape_.reset();
  cursor_.reset();
  if (cursor) MoveTo(*cursor);
}

void TerminalWriter::Flush() {
  out_.Flush();
}

}  // namespace corvenda
