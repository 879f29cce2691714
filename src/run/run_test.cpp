// The run driven against an in-memory disk and screen: what the screen shows
// and what a failure inside the report does.
#include "run/program.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "files/files.h"
#include "files/memory_input_testing.h"
#include "host/keyboard.h"
#include "host/output_stream.h"
#include "host/output_stream_testing.h"
#include "host/stop_request.h"
#include "pc/pc_screen.h"
#include "pc/screen_testing.h"

namespace corvenda {
namespace {

// Bytes gather in content_ and reach the shared map only at Commit, which replaces the file's
// whole content; a store dropped before that leaves the file as it was. It refers to the map, so
// it must not outlive the MemoryFiles that made it.
class MemoryStore final : public StoredFile {
 public:
  MemoryStore(std::map<std::string, std::string>& files, std::string name)
      : files_(files), name_(std::move(name)) {}
  void Write(std::string_view bytes) override { content_.append(bytes); }
  void Commit() override { files_[name_] = content_; }

 private:
  std::map<std::string, std::string>& files_;
  std::string name_;
  std::string content_;
};

// Files by their exact DOS name.
class MemoryFiles final : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const Text& name) override {
    auto file = files.find(std::string(name.Bytes()));
    // A name absent from the map fails as a missing file; operator[] would add an empty one
    // instead.
    if (file == files.end()) Fail(FailureKind::kFileNotFound);
    return std::make_unique<MemoryInput>(file->second);
  }
  std::unique_ptr<StoredFile> OpenForStoring(const Text& name) override {
    // The hook runs before the store exists, so a test can make something happen while an area is
    // in hand, ahead of its Commit.
    if (on_storing) on_storing();
    return std::make_unique<MemoryStore>(files, std::string(name.Bytes()));
  }
  void CheckStorable(const Text&) override {
    if (on_storing) on_storing();
  }
  std::string PatchName(const Text& name) override { return std::string(name.Bytes()); }
  // No run of these tests reads a directory.
  std::vector<DirectoryEntry> ReadDirectory(const Text&, EntryFacts) override {
    Fail(FailureKind::kPathNotFound);
  }
  std::unique_ptr<InputFile> OpenEntry(const Text&, std::string_view) override {
    Fail(FailureKind::kFileNotFound);
  }
  void ReadEntryFacts(const Text&, DirectoryEntry&) override { Fail(FailureKind::kFileNotFound); }

  std::map<std::string, std::string> files;
  std::function<void()> on_storing;
};

class FakeKeyboard final : public Keyboard {
 public:
  bool ConsoleIsInteractive() override { return interactive; }
  // Returns at once and only counts, so a run on an interactive console cannot hang the test.
  void WaitForKey() override { ++waits; }

  bool interactive = false;
  int waits = 0;
};

// A screen whose console runs out of memory at the first byte `trigger`.
class FailingScreen final : public PcScreen {
 public:
  FailingScreen(ConsoleSink& sink, BreakControl& breaks) : PcScreen(sink, breaks) {}
  void ConsoleOutput(std::uint8_t byte) override {
    if (byte == trigger) {
      // Cleared before Fail throws, so the failure strikes once and later output, the fatal notice
      // included, gets through even if it holds the same byte.
      trigger = 0;
      Fail(FailureKind::kOutOfStringSpace);
    }
    PcScreen::ConsoleOutput(byte);
  }
  std::uint8_t trigger = 0;
};

class RunTest : public ::testing::Test {
 protected:
  int Run(std::string_view tail) { return RunOn(files, tail); }
  int RunOn(MemoryFiles& disk, std::string_view tail) {
    // Lives for one call, so what a run writes here is lost; the screen, keyboard, stop request
    // and report are the fixture's and can be looked at afterwards.
    MemoryOutputStream errors;
    Host host{disk, screen, keyboard, stop, report, errors, error_screen};
    return RunProgram(tail, host);
  }

  MemoryFiles files;
  MemorySink sink;
  // Stands before the screens because members are built in the order declared, and both screens
  // take it.
  MemoryBreakControl breaks;
  FailingScreen screen{sink, breaks};
  MemorySink error_sink;
  PcScreen error_screen{error_sink, breaks};
  FakeKeyboard keyboard;
  MemoryStopRequest stop;
  MemoryOutputStream report;
};

const std::string kOpening =
    "\r\n\x1b[32mCorVenda v1.00\xE1 by the CorVenda developers\r\n\x1bTrimming files listings ";

TEST_F(RunTest, ScreenShowsTheRunOnOneRow) {
  files.files["FLSEARCH.CTL"] = "A\r\nB\r\nC\r\n";
  for (const char* area : {"A", "B", "C"}) files.files[std::string(area) + "\\FILES.BBS"] = "x\r\n";
  // Rows count from 0 here and from 1 in the dump: row 4 is the dump's blank row 5, the opening
  // line end leads to its row 6, and the run ends on its row 8.
  screen.page().cursor = {4, 0};
  EXPECT_EQ(Run("5"), kExitSuccess);
  // Each row's text is followed by its attributes with their cell counts, which add up to 80: row
  // 7 has 24 + 3 + 5 + 48, the 3 being one o for each area.
  EXPECT_EQ(Dump(screen.page(), 5, 8),
            " 5||07*80\n"
            " 6|CorVenda v1.00\\xE1 by the CorVenda developers|02*42 07*38\n"
            " 7|Trimming files listings ooo Done|02*24 01*3 04*5 07*48\n"
            " 8||07*80\n");
  EXPECT_EQ(screen.page().cursor, (CursorPosition{7, 0}));
  EXPECT_EQ(screen.page().shape, (CursorShape{6, 7, true})) << "the shape found at start";
  EXPECT_TRUE(breaks.Checking()) << "break checking back on";
}

TEST_F(RunTest, AStopRequestEndsTheRunAfterTheAreaInProgress) {
  files.files["FLSEARCH.CTL"] = "A\r\nB\r\n";
  for (const char* area : {"A", "B"}) files.files[std::string(area) + "\\FILES.BBS"] = "x";
  files.on_storing = [&] { stop.Request(15); };
  EXPECT_EQ(Run(""), kExitStoppedBase + 15);
  // Two dots, one for each area, then two columns back and a single o, since only A was done.
  EXPECT_EQ(sink.bytes(), kOpening + "..\x1b[2D\x1b[34mo\x1b[0m\r\n");
  // The listings have no line end on disk, so the one added here shows that A was stored, and its
  // absence below that B was not.
  EXPECT_EQ(files.files["A\\FILES.BBS"], "x\r\n") << "the area in progress is stored";
  EXPECT_EQ(files.files["B\\FILES.BBS"], "x") << "the next area is not begun";
  EXPECT_TRUE(breaks.Checking());
}

TEST_F(RunTest, FailureInsideTheReportGivesTheFatalNotice) {
  // No FLSEARCH.CTL: the report's first line is "Problem: FLSEARCH.CTL",
  // and the console fails at its first byte.
  screen.trigger = 'P';
  EXPECT_EQ(Run(""), kExitFailure);
  const std::string prefix = kOpening + "\n\r\n\r\x1b[31m" +
                             "\r\nOut of string space in line No line number in module CORVENDA"
                             " at address ";
  ASSERT_EQ(sink.bytes().substr(0, prefix.size()), prefix);
  const std::string position = sink.bytes().substr(prefix.size());
  // The address takes 9 characters, four on each side of the colon, and the line end makes 11; the
  // eight around the colon are not compared.
  EXPECT_EQ(position.size(), 11u);
  EXPECT_EQ(position[4], ':');
  EXPECT_EQ(position.substr(9), "\r\n") << "no usage screen follows";
  EXPECT_EQ(keyboard.waits, 0) << "not interactive: no key wait";
}

TEST_F(RunTest, FatalNoticeWaitsForAKeyOnTheConsole) {
  screen.trigger = 'P';
  keyboard.interactive = true;
  EXPECT_EQ(Run(""), kExitFailure);
  EXPECT_EQ(keyboard.waits, 1);
  const std::string& out = sink.bytes();
  const std::string ending = "CORVENDA at address ";
  const std::string wait = "\r\n\r\nHit any key to return to system\r\n";
  ASSERT_NE(out.find(ending), std::string::npos);
  EXPECT_EQ(out.substr(out.find(ending) + ending.size() + 9), wait);
  const CursorPosition end = screen.page().cursor;
  EXPECT_EQ(end.column, 0);
  EXPECT_EQ(screen.page().Read(end.row - 1, 0).character, 'H') << "the cursor stays after the notice";
}

TEST_F(RunTest, FailureBeforeTheWindowIsSetStaysInItsFirst24Rows) {
  screen.page().cursor = {23, 0};
  // Row 24 counted from 0 is row 25. Output that starts on row 23 has to scroll, and a scroll of
  // the whole page would move the L.
  screen.page().Write(24, 0, Cell{'L', 0x07});
  EXPECT_EQ(Run("1E39"), kExitFailure);
  EXPECT_EQ(screen.page().Read(24, 0).character, 'L') << "row 25 is outside the window";
  EXPECT_EQ(screen.page().cursor.row, 23);
}

}  // namespace
}  // namespace corvenda
