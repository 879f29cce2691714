#include "host/stop_request.h"

namespace corvenda {
namespace {

// Windows asks a console program to end only by closing its console, logging
// off or shutting down, and ends the program soon after the control handler
// returns, whatever it was doing; an area in progress could not be finished
// in that time anyway. The store of each listing is atomic there too, so
// nothing is torn; the run is simply never asked to stop at a clean point.
class NoStopRequest final : public StopRequest {
 public:
  int Signal() const override { return 0; }
};

}  // namespace

std::unique_ptr<StopRequest> MakeHostStopRequest() { return std::make_unique<NoStopRequest>(); }

}  // namespace corvenda
