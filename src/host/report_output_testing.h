// For tests: a report output in memory.
#pragma once

#include <string>
#include <string_view>

#include "host/report_output.h"

namespace corvenda {

// For tests: a file, or a screen when `screen` is set.
class MemoryReportOutput final : public ReportOutput {
 public:
  bool ShowsScreen() override { return screen; }
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  void Flush() override {}

  const std::string& bytes() const { return bytes_; }
  bool screen = false;

 private:
  std::string bytes_;
};

}  // namespace corvenda
