#include <cstddef>
#include <new>
#include <string>
#include <string_view>

#include "host/keyboard.h"
#include "run/run.h"

namespace corvenda {
namespace {

Text Red(const char* bytes) { return texts::kEsc + Text("[31m") + Text(bytes); }

// The limit is the run's own (--max-lines); without one the line names
// none.
std::string Advice(RunStage run_stage, int max_lines) {
  switch (run_stage) {
    case RunStage::kControlFile:
      return "Check for existance in current path and correct format";
    case RunStage::kListing:
      return "Check for correct path in FLSEARCH.CTL";
    case RunStage::kLines:
      if (max_lines == 0) return "It might be over the entries processing limit";
      return "It might be over the " + std::to_string(max_lines) + " entries processing limit";
    default:
      return "Cannot write processed output back to this area";
  }
}

Text AdviceLine(RunStage run_stage, int max_lines) {
  return Red(Advice(run_stage, max_lines).c_str()) + texts::kCrLf;
}

// The fatal notice is put together here, since memory may be what ran out.
class NoticeLine {
 public:
  // The notice of `failure` between `before` and `after`.
  NoticeLine(std::string_view before, const Failure& failure, std::string_view after) {
    Add(before);
    Add(FailureText(failure.kind()));
    Add(" in line No line number in module CORVENDA at address ");
    AddCodePosition(failure.position());
    Add(after);
  }
  std::string_view view() const { return std::string_view(bytes_, size_); }

 private:
  void Add(std::string_view bytes) {
    for (const char byte : bytes) {
      if (size_ < sizeof bytes_) bytes_[size_++] = byte;
    }
  }
  // Four hexadecimal digits, a colon, four more.
  void AddCodePosition(std::uint32_t position) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 28; shift >= 0; shift -= 4) {
      Add(std::string_view(&kDigits[position >> shift & 0xFu], 1));
      if (shift == 16) Add(":");
    }
  }

  char bytes_[128];
  std::size_t size_ = 0;
};

}  // namespace

int Run::ProblemStatus() const { return options_.stores() ? kExitFailure : kExitTrouble; }

// The report is drawn where the screen is: standard output's, or standard
// error's terminal when standard output takes the change report alone;
// standard error that is no terminal gets plain lines.
int Run::ReportProblem(FailureKind kind) {
  reporting_ = true;
  try {
    // The change report so far comes before the problem report, whatever
    // output they share.
    FlushChangeReport();
    if (!DiagnosticsToStandardError()) {
      if (options_.quiet) PrepareScreen();
    } else if (host_.errors.ShowsScreen() && !console_) {
      DrawOnStandardError();
    } else {
      DiagnoseProblem(kind);
      return ProblemStatus();
    }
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

void Run::Diagnose(std::string_view words) {
  const bool colour = ChangeReport::ColourOn(ColourChoiceOfRun(), host_.errors.ShowsScreen());
  std::string line = colour ? "\x1b[31mcorvenda: " : "corvenda: ";
  line += words;
  line += colour ? "\x1b[0m\n" : "\n";
  host_.errors.Write(line);
  host_.errors.Flush();
}

// A problem of the start-up (a number that cannot be held) has no lines of
// its own on the screen, which shows the usage screen for it: here its kind
// says what it is.
void Run::DiagnoseProblem(FailureKind kind) {
  switch (run_stage_) {
    case RunStage::kStartUp:
      Diagnose("Problem: " + std::string(FailureText(kind)));
      return;
    case RunStage::kControlFile:
      Diagnose("Problem: FLSEARCH.CTL");
      break;
    default:
      Diagnose("Problem: " + std::string(area_path_.UpperAscii().Bytes()) + "\\FILES.BBS");
      break;
  }
  Diagnose(Advice(run_stage_, options_.max_lines));
}

void Run::ShowReportLines() {
  const Text lf_cr("\n\r");
  console().ShowText(lf_cr);
  console().ShowText(lf_cr);
  if (run_stage_ != RunStage::kStartUp) {
    if (run_stage_ == RunStage::kControlFile) {
      console().ShowText(Red("Problem: FLSEARCH.CTL") + texts::kCrLf);
    } else {
      // In pieces: an area path near the length limit makes a listing name
      // too long for one text, and the report must still name it.
      console().ShowText(Red("Problem: "));
      console().ShowText(area_path_.UpperAscii());
      console().ShowText(Text("\\FILES.BBS") + texts::kCrLf);
    }
    console().WriteString(AdviceLine(run_stage_, options_.max_lines), console().column,
                          console().row);
  }
  console().PlaceCursor(console().row, console().column, std::nullopt, std::nullopt, std::nullopt);
  console().WriteString(texts::kEsc + Text("[0m"), console().column, console().row);
}

// Written straight to the console, not through the window: the window
// writer may be what failed. Nothing on the way takes memory, and a failure
// on the way ends the notice, not the program, so the terminal is still put
// back as it was found. The cursor stays after the notice, where the
// shell's prompt then follows it.
void Run::FatalNotice(const Failure& failure) noexcept {
  if (DiagnosticsToStandardError() && !on_error_screen_) {
    const NoticeLine plain("corvenda: ", failure, "\n");
    try {
      host_.errors.Write(plain.view());
      host_.errors.Flush();
    } catch (...) {
      // Nothing is left to tell it with.
    }
    return;
  }
  const NoticeLine notice("\r\n", failure, "\r\n");
  try {
    console().WriteDirect(notice.view());
    if (host_.keyboard.ConsoleIsInteractive()) {
      console().WriteDirect("\r\nHit any key to return to system");
      host_.keyboard.WaitForKey();
      console().WriteDirect("\r\n");
    }
    console().KeepCursor();
  } catch (...) {
    // Nothing is left to tell it with.
  }
}

}  // namespace corvenda
