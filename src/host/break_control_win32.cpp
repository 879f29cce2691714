#include <windows.h>

#include "pc/break_control.h"

namespace corvenda {
namespace {

// Ctrl-C and Ctrl-Break are taken and do nothing; closing the console,
// logging off and shutting down still end the program as usual.
BOOL WINAPI IgnoreBreakKeys(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

class HostBreakControl final : public BreakControl {
 public:
  HostBreakControl() = default;
  ~HostBreakControl() override { SetChecking(true); }
  HostBreakControl(const HostBreakControl&) = delete;
  HostBreakControl& operator=(const HostBreakControl&) = delete;

  bool Checking() const override { return on_; }

  void SetChecking(bool on) override {
    if (on == on_) return;
    // Handlers run newest first, so this one is asked before any other.
    SetConsoleCtrlHandler(IgnoreBreakKeys, on ? FALSE : TRUE);
    on_ = on;
  }

 private:
  bool on_ = true;
};

}  // namespace

std::unique_ptr<BreakControl> MakeHostBreakControl() {
  return std::make_unique<HostBreakControl>();
}

}  // namespace corvenda
