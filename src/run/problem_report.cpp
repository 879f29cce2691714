#include "run/problem_report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "listing/control_file.h"
#include "run/texts.h"

namespace corvenda {
namespace {

Text Red(std::string_view bytes) { return texts::kEsc + Text("[31m") + Text(bytes); }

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
    case RunStage::kStartUp:
    case RunStage::kStoring: break;
  }
  return "Cannot write processed output back to this area";
}

// What the report says of a problem past the start-up, wherever it goes:
// "Problem: " and the file it concerns, then the advice. A listing is named
// in two pieces, its area in capitals and the listing's file name: an area
// path near the length limit makes the whole name too long for one text,
// and the report must still name it.
struct ReportWords {
  Text file;
  std::optional<Text> listing;
  std::string advice;
};

ReportWords WordsOf(const Problem& problem) {
  ReportWords words;
  if (problem.stage == RunStage::kControlFile) {
    words.file = kControlFileName;
  } else {
    words.file = problem.area_path.UpperAscii();
    words.listing = kListingFileName;
  }
  words.advice = Advice(problem.stage, problem.max_lines);
  return words;
}

constexpr char kProblem[] = "Problem: ";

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

bool ProblemReport::Show(const Problem& problem) {
  if (!plan_.ProblemOnScreen()) {
    Diagnose(problem);
    return false;
  }
  Draw(problem);
  return true;
}

// A problem of the start-up (a number that cannot be held) has no lines of
// its own on the screen, which shows the usage screen for it: here its kind
// says what it is.
void ProblemReport::Diagnose(const Problem& problem) {
  if (problem.stage == RunStage::kStartUp) {
    plan_.Diagnose(kProblem + std::string(FailureText(problem.kind)));
    return;
  }
  const ReportWords words = WordsOf(problem);
  std::string named = kProblem + std::string(words.file.Bytes());
  if (words.listing) named += words.listing->Bytes();
  plan_.Diagnose(named);
  plan_.Diagnose(words.advice);
  // A listing over the line limit: how to raise it.
  if (problem.stage == RunStage::kLines && problem.kind == FailureKind::kSubscriptOutOfRange &&
      problem.max_lines != 0) {
    plan_.Diagnose("--max-lines=N raises the limit; --max-lines=0 lifts it");
  }
}

void ProblemReport::Draw(const Problem& problem) {
  Console& console = plan_.console();
  const Text lf_cr("\n\r");
  console.ShowText(lf_cr);
  console.ShowText(lf_cr);
  if (problem.stage != RunStage::kStartUp) {
    const ReportWords words = WordsOf(problem);
    if (!words.listing) {
      console.ShowText(Red(kProblem) + words.file + texts::kCrLf);
    } else {
      console.ShowText(Red(kProblem));
      console.ShowText(words.file);
      console.ShowText(*words.listing + texts::kCrLf);
    }
    console.WriteString(Red(words.advice) + texts::kCrLf, console.column, console.row);
  }
  console.PlaceCursor(console.row, console.column, std::nullopt, std::nullopt, std::nullopt);
  console.WriteString(texts::kEsc + Text("[0m"), console.column, console.row);
}

// Written straight to the console, not through the window: the window
// writer may be what failed. Nothing on the way takes memory, and a failure
// on the way ends the notice, not the program, so the terminal is still put
// back as it was found. The cursor stays after the notice, where the
// shell's prompt then follows it.
void ProblemReport::FatalNotice(const Failure& failure) noexcept {
  if (plan_.NoticeAsDiagnostic()) {
    const NoticeLine plain("corvenda: ", failure, "\n");
    plan_.DiagnoseDirect(plain.view());
    return;
  }
  const NoticeLine notice("\r\n", failure, "\r\n");
  try {
    Console& console = plan_.console();
    console.WriteDirect(notice.view());
    if (keyboard_.ConsoleIsInteractive()) {
      console.WriteDirect("\r\nHit any key to return to system");
      keyboard_.WaitForKey();
      console.WriteDirect("\r\n");
    }
    console.KeepCursor();
  } catch (...) {
    // Nothing is left to tell it with.
  }
}

}  // namespace corvenda
