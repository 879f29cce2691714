// The DOS break setting: whether the break keys may interrupt the run.
#pragma once

#include <memory>

namespace corvenda {

class BreakControl {
 public:
  virtual ~BreakControl() = default;
  virtual bool Checking() const = 0;
  virtual void SetChecking(bool on) = 0;
};

// A setting that only remembers itself.
class MemoryBreakControl final : public BreakControl {
 public:
  explicit MemoryBreakControl(bool on = true) : on_(on) {}
  bool Checking() const override { return on_; }
  void SetChecking(bool on) override { on_ = on; }

 private:
  bool on_;
};

// The host's break keys. Checking starts on: the keys do what they did when
// the program was started. Switched off, the keys that interrupt, quit or
// suspend a program do nothing; switched on again, they do what they did.
std::unique_ptr<BreakControl> MakeHostBreakControl();

}  // namespace corvenda
