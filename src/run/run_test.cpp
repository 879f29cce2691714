// The run driven against an in-memory disk and screen: what the screen shows
// and what a failure inside the report does.
#include "run/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "files/files.h"
#include "host/keyboard.h"
#include "host/processors.h"
#include "host/report_output.h"
#include "host/stop_request.h"
#include "pc/pc_screen.h"
#include "pc/screen_testing.h"

namespace corvenda {
namespace {

// Counts the bytes it hands out in `handed_out`.
class MemoryInput final : public InputFile {
 public:
  MemoryInput(std::string bytes, int* handed_out) : bytes_(std::move(bytes)), handed_out_(handed_out) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t count = std::min(size, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, count);
    at_ += count;
    *handed_out_ += static_cast<int>(count);
    return count;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  int* handed_out_;
};

class MemoryStore final : public StoredFile {
 public:
  MemoryStore(std::map<std::string, std::string>& files, std::mutex& lock, std::string name)
      : files_(files), lock_(lock), name_(std::move(name)) {}
  void Write(std::string_view bytes) override { content_.append(bytes); }
  void Commit() override {
    std::lock_guard hold(lock_);
    files_[name_] = content_;
  }

 private:
  std::map<std::string, std::string>& files_;
  std::mutex& lock_;
  std::string name_;
  std::string content_;
};

// Files by their exact DOS name. With `reads_ahead` they are read ahead as
// well: the state of a file is the number of times Change changed it.
class MemoryFiles final : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const Text& name) override {
    const std::string key(name.Bytes());
    if (on_reading) on_reading(key);
    std::lock_guard hold(lock_);
    auto file = files.find(key);
    if (file == files.end()) Fail(FailureKind::kFileNotFound);
    last_read_ = {key, changes_[key]};
    return std::make_unique<MemoryInput>(file->second, &read_at_turn[key]);
  }
  std::unique_ptr<StoredFile> OpenForStoring(const Text& name) override {
    if (on_storing) on_storing();
    std::lock_guard hold(lock_);
    ++changes_[std::string(name.Bytes())];
    return std::make_unique<MemoryStore>(files, lock_, std::string(name.Bytes()));
  }
  void CheckStorable(const Text&) override {
    if (on_storing) on_storing();
  }

  bool ReadsAhead() const override { return reads_ahead; }
  std::unique_ptr<FileSnapshot> ReadAhead(const Text& name, std::size_t, std::string& bytes) const override {
    const std::string key(name.Bytes());
    std::lock_guard hold(lock_);
    auto file = files.find(key);
    if (file == files.end()) return nullptr;
    bytes = file->second;
    read_ahead_.push_back(key);
    read_ahead_done_.notify_all();
    return std::make_unique<State>(name, changes_[key]);
  }
  bool Matches(const FileSnapshot& snapshot) const override {
    std::lock_guard hold(lock_);
    return last_read_ == std::pair(std::string(snapshot.name().Bytes()),
                                   static_cast<const State&>(snapshot).changes);
  }

  // Another program's change of a file.
  void Change(const std::string& name, std::string content) {
    std::lock_guard hold(lock_);
    files[name] = std::move(content);
    ++changes_[name];
  }
  // Waits until a thread has begun to read the file ahead.
  bool WaitUntilReadAhead(const std::string& name) {
    std::unique_lock hold(lock_);
    return read_ahead_done_.wait_for(hold, std::chrono::seconds(10), [&] {
      return std::find(read_ahead_.begin(), read_ahead_.end(), name) != read_ahead_.end();
    });
  }

  std::map<std::string, std::string> files;
  std::function<void()> on_storing;
  std::function<void(const std::string&)> on_reading;
  bool reads_ahead = false;
  // The bytes each file gave to the readers it was opened for.
  std::map<std::string, int> read_at_turn;

 private:
  struct State final : FileSnapshot {
    State(const Text& name, int count) : FileSnapshot(name), changes(count) {}
    int changes;
  };

  mutable std::mutex lock_;
  mutable std::condition_variable read_ahead_done_;
  mutable std::vector<std::string> read_ahead_;
  mutable std::map<std::string, int> changes_;
  std::pair<std::string, int> last_read_;
};

class FakeKeyboard final : public Keyboard {
 public:
  bool ConsoleIsInteractive() override { return interactive; }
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
    Host host{disk, screen, keyboard, stop, report};
    return RunProgram(tail, host);
  }

  MemoryFiles files;
  MemorySink sink;
  MemoryBreakControl breaks;
  FailingScreen screen{sink, breaks};
  FakeKeyboard keyboard;
  MemoryStopRequest stop;
  MemoryReportOutput report;
};

const std::string kOpening =
    "\r\n\x1b[32mCorVenda v1.00\xE1 by the CorVenda developers\r\n\x1bTrimming files listings ";

TEST_F(RunTest, ScreenShowsTheRunOnOneRow) {
  files.files["FLSEARCH.CTL"] = "A\r\nB\r\nC\r\n";
  for (const char* area : {"A", "B", "C"}) files.files[std::string(area) + "\\FILES.BBS"] = "x\r\n";
  screen.page().cursor = {4, 0};
  EXPECT_EQ(Run("5"), kExitSuccess);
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
  EXPECT_EQ(sink.bytes(), kOpening + "..\x1b[2D\x1b[34mo\x1b[0m\r\n");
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
  screen.page().Write(24, 0, Cell{'L', 0x07});
  EXPECT_EQ(Run("1E39"), kExitFailure);
  EXPECT_EQ(screen.page().Read(24, 0).character, 'L') << "row 25 is outside the window";
  EXPECT_EQ(screen.page().cursor.row, 23);
}

// A board of five areas whose listings each read ahead while the run is at
// the areas before them: plain ones that stay and that change, and one
// that is not plain.
void FillBoard(MemoryFiles& disk) {
  const std::string settled = "A.ZIP        Words that fill the first row of the listing"
                              "                                         up to the rest\r\n";
  const std::string fresh = "B.ZIP        Words that fill the first row of the listing up to the"
                            " rest of it\r\n";
  disk.files["FLSEARCH.CTL"] = "A\r\nB one\r\n\r\nC\r\nD two\r\nE\r\nB again\r\n";
  disk.files["A\\FILES.BBS"] = settled + fresh;
  disk.files["B\\FILES.BBS"] = fresh + "short\r\n";
  disk.files["C\\FILES.BBS"] = settled + settled;
  disk.files["D\\FILES.BBS"] = fresh + std::string("nul\0 and Ctrl-Z\r\n\x1a");
  disk.files["E\\FILES.BBS"] = settled;
}

bool SeveralProcessors() { return UsableProcessors() >= 3; }

// Each listing after the first is read ahead before its turn (its turn
// waits for that), and the run ends as a run that reads each at its turn:
// the same listings, report and exit status, in every mode. C and E stay
// (with indent 3 they change, and --check only counts them), so they are
// taken as they were told ahead. B is named twice: its second turn reads
// what the first stored.
TEST_F(RunTest, ListingsReadAheadGiveWhatReadingThemAtTheirTurnGives) {
  if (!SeveralProcessors()) GTEST_SKIP() << "fewer than 3 processors: nothing is read ahead";
  for (const char* tail : {"5", "--check 5", "--check 3", "--diff 5", "--all-rows 5"}) {
    SCOPED_TRACE(tail);
    MemoryFiles at_turn;
    FillBoard(at_turn);
    MemoryReportOutput report_at_turn;
    Host host_at_turn{at_turn, screen, keyboard, stop, report_at_turn};
    const int status = RunProgram(tail, host_at_turn);

    MemoryFiles ahead;
    FillBoard(ahead);
    ahead.reads_ahead = true;
    ahead.on_reading = [&](const std::string& name) {
      if (name == "C\\FILES.BBS" || name == "E\\FILES.BBS") {
        EXPECT_TRUE(ahead.WaitUntilReadAhead(name)) << name;
      }
    };
    MemoryReportOutput report_ahead;
    Host host_ahead{ahead, screen, keyboard, stop, report_ahead};
    EXPECT_EQ(RunProgram(tail, host_ahead), status);
    EXPECT_EQ(ahead.files, at_turn.files);
    EXPECT_EQ(report_ahead.bytes(), report_at_turn.bytes());
    EXPECT_EQ(ahead.read_at_turn["C\\FILES.BBS"], 0) << "taken as it was read ahead";
    EXPECT_EQ(ahead.read_at_turn["E\\FILES.BBS"], 0);
    EXPECT_GT(ahead.read_at_turn["A\\FILES.BBS"], 0) << "the first listing is read at once";
  }
}

// Another program changes a listing after it was read ahead and before its
// turn: the run reads it again, and works on what the other program made.
TEST_F(RunTest, AListingChangedAfterItWasReadAheadIsReadAgainAtItsTurn) {
  if (!SeveralProcessors()) GTEST_SKIP() << "fewer than 3 processors: nothing is read ahead";
  const std::string changed = "C.ZIP        Another program wrote this line, which is long enough"
                              " to be cut\r\n";
  files.reads_ahead = true;
  FillBoard(files);
  files.on_reading = [&](const std::string& name) {
    if (name != "C\\FILES.BBS") return;
    EXPECT_TRUE(files.WaitUntilReadAhead(name));
    files.Change(name, changed);
  };
  EXPECT_EQ(Run("5"), kExitSuccess);
  EXPECT_EQ(files.read_at_turn["C\\FILES.BBS"], static_cast<int>(changed.size()));

  MemoryFiles expected;
  FillBoard(expected);
  expected.files["C\\FILES.BBS"] = changed;
  EXPECT_EQ(RunOn(expected, "5"), kExitSuccess);
  EXPECT_EQ(files.files, expected.files);
}

}  // namespace
}  // namespace corvenda
