#include <cstdio>
#include <new>

#include "host/keyboard.h"
#include "run/run.h"

namespace corvenda {
namespace {

Text Red(const char* bytes) { return texts::kEsc + Text("[31m") + Text(bytes); }

Text AdviceLine(int run_stage) {
  switch (run_stage) {
    case 1: return Red("Check for existance in current path and correct format") + texts::kCrLf;
    case 2: return Red("Check for correct path in FLSEARCH.CTL") + texts::kCrLf;
    case 3: return Red("It might be over the 1000 entries processing limit") + texts::kCrLf;
    default: return Red("Cannot write processed output back to this area") + texts::kCrLf;
  }
}

Text CodePositionText(std::uint32_t position) {
  char digits[10];
  std::snprintf(digits, sizeof digits, "%04X:%04X", position >> 16, position & 0xFFFFu);
  return Text(digits);
}

}  // namespace

int Run::ProblemStatus() const { return options_.stores() ? kExitFailure : kExitTrouble; }

int Run::ReportProblem() {
  reporting_ = true;
  try {
    // The findings so far come before the report, whatever output they share.
    if (findings_) findings_->Flush();
    ShowReportLines();
    ShowUsage();
    Finish();
  } catch (const Failure& failure) {
    FatalNotice(failure);
  } catch (const std::bad_alloc&) {
    FatalNotice(Failure(FailureKind::kOutOfStringSpace, 0));
  }
  return ProblemStatus();
}

void Run::ShowReportLines() {
  const Text lf_cr("\n\r");
  console_.ShowText(lf_cr);
  console_.ShowText(lf_cr);
  if (run_stage_ >= 1 && run_stage_ <= 4) {
    if (run_stage_ == 1) {
      console_.ShowText(Red("Problem: FLSEARCH.CTL") + texts::kCrLf);
    } else {
      // In pieces: an area path near the length limit makes a listing name
      // too long for one text, and the report must still name it.
      console_.ShowText(Red("Problem: "));
      console_.ShowText(area_path_.UpperAscii());
      console_.ShowText(Text("\\FILES.BBS") + texts::kCrLf);
    }
    console_.WriteString(AdviceLine(run_stage_), console_.column, console_.row);
  }
  console_.PlaceCursor(console_.row, console_.column, std::nullopt, std::nullopt, std::nullopt);
  console_.WriteString(texts::kEsc + Text("[0m"), console_.column, console_.row);
}

// Written straight to the console, not through the window: the window
// writer may be what failed.
void Run::FatalNotice(const Failure& failure) {
  Text notice = texts::kCrLf + Text(FailureText(failure.kind())) + Text(" in ") + Text("line ") +
                Text("No line number in ") + Text("module ") + Text("CORVENDA") +
                Text(" at address ") + CodePositionText(failure.position()) + texts::kCrLf;
  console_.WriteDirect(notice);
  if (host_.keyboard.ConsoleIsInteractive()) {
    console_.WriteDirect(texts::kCrLf + Text("Hit any key to return to system"));
    host_.keyboard.WaitForKey();
    console_.WriteDirect(texts::kCrLf);
  }
}

}  // namespace corvenda
