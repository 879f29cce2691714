// The host console's own cursor, where the host lets the program shape it,
// so that the shapes the program sets show on the real console too.
#pragma once

#include <memory>
#include <optional>

#include "pc/pc_services.h"

namespace corvenda {

class HostCursor {
 public:
  virtual ~HostCursor() = default;
  // The shape the host's cursor has now; nothing where it has none that the
  // program may shape.
  virtual std::optional<CursorShape> Shape() = 0;
  virtual void SetShape(CursorShape shape) = 0;
};

// A host whose cursor the program may not shape (a terminal, whose cursor is
// drawn by the renderer, or output that is no console at all).
class NoHostCursor final : public HostCursor {
 public:
  std::optional<CursorShape> Shape() override { return std::nullopt; }
  void SetShape(CursorShape) override {}
};

// Puts the cursor back as it found it when it is destroyed.
std::unique_ptr<HostCursor> MakeHostCursor();

}  // namespace corvenda
