#include "platform/host_cursor.h"

namespace corvenda {
namespace {

// A terminal's cursor shape is the terminal's business: the program leaves
// it alone.
class NoHostCursor final : public HostCursor {
 public:
  std::optional<CursorShape> Shape() override { return std::nullopt; }
  void SetShape(CursorShape) override {}
};

}  // namespace

std::unique_ptr<HostCursor> MakeHostCursor() {
  return std::make_unique<NoHostCursor>();
}

}  // namespace corvenda
