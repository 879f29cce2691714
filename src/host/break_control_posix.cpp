/*
 * Switches the terminal's break signals off by ignoring them, and on again by restoring the
 * dispositions saved at the switch to off. The destructor takes the same path, so an object
 * destroyed while off still puts them back.
 */
#include <signal.h>

#include <array>

#include "pc/break_control.h"

namespace corvenda {
namespace {

// Ctrl-C, Ctrl-\ and Ctrl-Z: the keys a terminal turns into signals that
// stop or pause a program.
constexpr std::array<int, 3> kBreakSignals = {SIGINT, SIGQUIT, SIGTSTP};

class HostBreakControl final : public BreakControl {
 public:
  HostBreakControl() = default;
  ~HostBreakControl() override { SetChecking(true); }
  HostBreakControl(const HostBreakControl&) = delete;
  HostBreakControl& operator=(const HostBreakControl&) = delete;

  bool Checking() const override { return on_; }

  void SetChecking(bool on) override {
    // Without this, a second switch to off would save SIG_IGN over the dispositions to be
    // restored.
    if (on == on_) return;
    if (on) {
      for (std::size_t i = 0; i < kBreakSignals.size(); ++i) {
        sigaction(kBreakSignals[i], &saved_[i], nullptr);
      }
    } else {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      for (std::size_t i = 0; i < kBreakSignals.size(); ++i) {
        sigaction(kBreakSignals[i], &ignore, &saved_[i]);
      }
    }
    on_ = on;
  }

 private:
  bool on_ = true;
  // Entry i belongs to kBreakSignals[i] and is meaningful only while on_ is false.
  std::array<struct sigaction, kBreakSignals.size()> saved_{};
};

}  // namespace

std::unique_ptr<BreakControl> MakeHostBreakControl() {
  return std::make_unique<HostBreakControl>();
}

}  // namespace corvenda
