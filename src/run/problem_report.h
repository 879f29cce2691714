// The report of a problem that ends a run. The stage the run was at says
// which file the problem concerns and what to check; the same words are
// drawn in red on the screen, ahead of the usage screen, or given as
// diagnostics, as the output plan says. A failure while the report is shown
// gives the fatal notice instead.
#pragma once

#include "base/failure.h"
#include "base/text.h"
#include "host/keyboard.h"
#include "run/output_plan.h"
#include "run/run_stage.h"

namespace corvenda {

struct Problem {
  RunStage stage;
  // The area being worked on, for the stages of a listing.
  const Text& area_path;
  // The run's line limit (--max-lines), which the advice names.
  int max_lines;
  FailureKind kind;
};

class ProblemReport {
 public:
  ProblemReport(OutputPlan& plan, Keyboard& keyboard) : plan_(plan), keyboard_(keyboard) {}

  // Shows the report where the plan puts it. True when it was drawn on the
  // screen, where the usage screen then follows it.
  bool Show(const Problem& problem);
  // Written straight to the console, or as a diagnostic; takes no memory.
  void FatalNotice(const Failure& failure) noexcept;

 private:
  void Draw(const Problem& problem);
  void Diagnose(const Problem& problem);

  OutputPlan& plan_;
  Keyboard& keyboard_;
};

}  // namespace corvenda
