#include "host/host_cursor.h"

namespace corvenda {

// A terminal's cursor is drawn by the renderer; output that is no terminal
// has no cursor to shape.
std::unique_ptr<HostCursor> MakeHostCursor() { return std::make_unique<NoHostCursor>(); }

}  // namespace corvenda
