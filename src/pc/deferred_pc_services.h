// PC services that are made only when the run first asks for one. A run
// that shows nothing (--quiet, all well) then never makes them, so the
// terminal it was started from is left alone: no query of its cursor, no
// change of its modes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "pc/pc_services.h"

namespace corvenda {

class DeferredPcServices final : public PcServices {
 public:
  using Make = std::function<std::unique_ptr<PcServices>()>;
  explicit DeferredPcServices(Make make) : make_(std::move(make)) {}

  bool made() const { return services_ != nullptr; }

  VideoState ReadVideoState() override { return Services().ReadVideoState(); }
  void SetStandardTextMode() override { Services().SetStandardTextMode(); }
  CursorPosition ReadCursorPosition() override { return Services().ReadCursorPosition(); }
  void SetCursorPosition(CursorPosition position) override { Services().SetCursorPosition(position); }
  CursorShape ReadCursorShape() override { return Services().ReadCursorShape(); }
  void SetCursorShape(CursorShape shape) override { Services().SetCursorShape(shape); }
  Cell ReadCell() override { return Services().ReadCell(); }
  void WriteCell(Cell cell) override { Services().WriteCell(cell); }
  void Teletype(std::uint8_t character) override { Services().Teletype(character); }
  void ScrollUp(std::uint8_t rows, std::uint8_t fill, ScreenRect rect) override {
    Services().ScrollUp(rows, fill, rect);
  }
  void ConsoleOutput(std::uint8_t byte) override { Services().ConsoleOutput(byte); }
  bool BreakChecking() override { return Services().BreakChecking(); }
  void SetBreakChecking(bool on) override { Services().SetBreakChecking(on); }
  // Nothing was shown before the services are made: nothing to send.
  void FlushConsoleOutput() override {
    if (services_) services_->FlushConsoleOutput();
  }
  std::optional<FailureKind> FinishConsoleOutput() override {
    return services_ ? services_->FinishConsoleOutput() : std::nullopt;
  }

 private:
  PcServices& Services() {
    if (!services_) services_ = make_();
    return *services_;
  }

  Make make_;
  std::unique_ptr<PcServices> services_;
};

}  // namespace corvenda
