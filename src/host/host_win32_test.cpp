// The Windows console: the sinks, the console as a terminal, the cursor,
// the break keys and the key wait. Where standard output is a file or a
// pipe the bytes are checked exactly; the console itself is tried only
// where the tests run in one (a terminal, or Wine in a terminal), and
// skipped elsewhere.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/console_sink_win32.h"
#include "host/cursor_size.h"
#include "host/host_cursor.h"
#include "host/host_terminal_win32.h"
#include "host/keyboard.h"
#include "pc/break_control.h"

namespace corvenda {
namespace {

// An anonymous pipe with both ends in the test process: a sink gets the write end, and what it
// lets through waits in the pipe until Drain collects it.
class Pipe {
 public:
  // Nothing reads while a test writes, so a write that overfilled the pipe would block for good.
  // The 1 MiB asked for is far above the 5120 bytes of the largest test here.
  Pipe() { EXPECT_TRUE(CreatePipe(&reader_, &writer_, nullptr, 1 << 20)); }
  ~Pipe() {
    CloseHandle(reader_);
    CloseHandle(writer_);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  HANDLE writer() const { return writer_; }
  // Everything in the pipe so far.
  std::string Drain() {
    std::string out;
    DWORD available = 0;
    // The peek returns at once, with a count of 0 when the pipe is empty. A plain ReadFile would
    // wait then, because the write end is still open.
    while (PeekNamedPipe(reader_, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      std::string block(available, '\0');
      DWORD got = 0;
      if (!ReadFile(reader_, block.data(), available, &got, nullptr)) break;
      out.append(block, 0, got);
    }
    return out;
  }

 private:
  HANDLE reader_ = nullptr;
  HANDLE writer_ = nullptr;
};

// The 20 rounds of 256 values make 5120 bytes, NUL, CR, LF and ESC among them, written one at a
// time. There is no Flush: the sink's scope ends before the drain, so the bytes it still holds
// must go out when it is destroyed.
TEST(FileSinkTest, PassesEveryByteUnchanged) {
  Pipe pipe;
  std::string sent;
  for (int round = 0; round < 20; ++round) {
    for (int byte = 0; byte < 256; ++byte) sent += static_cast<char>(byte);
  }
  {
    auto sink = MakeHandleSink(pipe.writer());
    for (const char byte : sent) sink->Write(std::string_view(&byte, 1));
  }
  EXPECT_EQ(pipe.Drain(), sent) << "no line end translated, no byte re-encoded";
}

TEST(FileSinkTest, HoldsSmallWritesUntilFlushed) {
  Pipe pipe;
  auto sink = MakeHandleSink(pipe.writer());
  sink->Write("a\n");
  sink->Write("\x1b[0m");
  // Neither the line feed nor the escape sequence may push the held bytes out; only the Flush
  // below does.
  EXPECT_EQ(pipe.Drain(), "");
  sink->Flush();
  EXPECT_EQ(pipe.Drain(), "a\n\x1b[0m");
}

TEST(ConsoleTerminalTest, IsNoneOnAPipe) {
  Pipe pipe;
  // GetConsoleMode fails on a pipe, so the opening stops before it changes a mode or writes a
  // byte.
  EXPECT_EQ(OpenConsoleTerminal(pipe.writer()), nullptr);
  EXPECT_EQ(pipe.Drain(), "");
}

// A window scrolled down a tall buffer; the cursor counts from its corner
// and is kept inside it.
TEST(ConsoleTerminalTest, TakesTheWindowNotTheBuffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  info.dwSize = COORD{200, 9001};
  info.srWindow = SMALL_RECT{10, 100, 129, 129};
  info.dwCursorPosition = COORD{15, 110};
  // Both edges of srWindow are inclusive: 129 - 100 + 1 = 30 rows and 129 - 10 + 1 = 120 columns.
  // COORD gives X first, ScreenSize and ScreenPoint the row first.
  EXPECT_EQ(WindowSize(info), (ScreenSize{30, 120}));
  // Row 110 - 100 = 10, column 15 - 10 = 5.
  EXPECT_EQ(CursorInWindow(info), (ScreenPoint{10, 5}));
  info.dwCursorPosition = COORD{150, 140};
  // Row 140 - 100 = 40 is cut to 29, and column 150 - 10 = 140 to 119.
  EXPECT_EQ(CursorInWindow(info), (ScreenPoint{29, 119}));
  info.dwCursorPosition = COORD{0, 3};
  // Both differences are negative, -97 and -10, and are raised to 0.
  EXPECT_EQ(CursorInWindow(info), (ScreenPoint{0, 0}));
}

// Standard input and output are the console for as long as this lives.
class WindowsConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    // CONOUT$ names the console's screen buffer even where standard output is redirected. Read
    // access is needed as well, since the tests read cells back.
    out_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
    in_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (out_ == INVALID_HANDLE_VALUE || in_ == INVALID_HANDLE_VALUE ||
        !GetConsoleMode(out_, &mode)) {
      // A skip here keeps the test's body from running, but TearDown still runs.
      GTEST_SKIP() << "no console here: run the tests in a terminal to try it";
    }
    saved_out_ = GetStdHandle(STD_OUTPUT_HANDLE);
    saved_in_ = GetStdHandle(STD_INPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, out_);
    SetStdHandle(STD_INPUT_HANDLE, in_);
  }
  void TearDown() override {
    // After a skip the saved handles are still null, and a handle that failed to open is
    // INVALID_HANDLE_VALUE, so the checks leave alone what SetUp did not get.
    if (saved_out_ != nullptr) SetStdHandle(STD_OUTPUT_HANDLE, saved_out_);
    if (saved_in_ != nullptr) SetStdHandle(STD_INPUT_HANDLE, saved_in_);
    if (out_ != INVALID_HANDLE_VALUE) CloseHandle(out_);
    if (in_ != INVALID_HANDLE_VALUE) CloseHandle(in_);
  }

  DWORD Mode() const {
    DWORD mode = 0;
    GetConsoleMode(out_, &mode);
    return mode;
  }
  // Counted from the corner of the whole buffer, not of the window as CursorInWindow does, so it
  // can be passed straight to the calls that read cells.
  COORD CursorAt() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out_, &info);
    return info.dwCursorPosition;
  }
  // The characters and attributes of `count` cells from the row's start.
  std::wstring Characters(SHORT row, DWORD count) const {
    std::wstring text(count, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(out_, text.data(), count, COORD{0, row}, &read);
    text.resize(read);
    return text;
  }
  WORD AttributeAt(SHORT row, SHORT column) const {
    WORD attribute = 0;
    DWORD read = 0;
    ReadConsoleOutputAttribute(out_, &attribute, 1, COORD{column, row}, &read);
    return attribute;
  }

  HANDLE out_ = INVALID_HANDLE_VALUE;
  HANDLE in_ = INVALID_HANDLE_VALUE;
  HANDLE saved_out_ = nullptr;
  HANDLE saved_in_ = nullptr;
};

TEST_F(WindowsConsoleTest, TheConsoleSinkShowsCharactersAndLeavesTheMode) {
  const DWORD before = Mode();
  auto sink = MakeStandardOutputSink();
  // The leading CR and LF start a fresh row, so the text begins in column 0. No line feed follows
  // it, so the cursor's row is still the text's row afterwards.
  sink->Write("\r\nv1.00\xE1 \x1bTrimming \xB0\xDB");
  sink->Flush();
  const SHORT row = CursorAt().Y;
  EXPECT_EQ(Characters(row, 18), L"v1.00\u00DF Trimming \u2591\u2588")
      << "code page 437 shown as its characters, a lone ESC left out";
  EXPECT_EQ(Mode(), before);
}

TEST_F(WindowsConsoleTest, TheConsoleSinkActsOnTheSequencesItself) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out_, &info);
  const WORD normal = info.wAttributes;
  // "Trim ..." fills columns 0 to 7 and leaves the cursor in column 8. Moving back 3 gives column
  // 5, where a blue o and then a bright red X replace two of the dots. The sink is a temporary,
  // gone at the end of the statement, so it must have passed everything on by then.
  MakeHandleSink(out_)->Write("\r\n\x1bTrim ...\x1b[3D\x1b[34mo\x1b[31;1mX\x1b[0m\r\n");
  // The closing line feed has moved the cursor one row below the text.
  const SHORT row = static_cast<SHORT>(CursorAt().Y - 1);
  EXPECT_EQ(Characters(row, 8), L"Trim oX.");
  EXPECT_EQ(AttributeAt(row, 5), FOREGROUND_BLUE);
  EXPECT_EQ(AttributeAt(row, 6), FOREGROUND_RED | FOREGROUND_INTENSITY);
  EXPECT_EQ(AttributeAt(row, 7), normal);
  SetConsoleTextAttribute(out_, normal);
}

TEST_F(WindowsConsoleTest, TheTerminalIsTheWindowInItsModeUntilItEnds) {
  const DWORD before = Mode();
  CONSOLE_SCREEN_BUFFER_INFO found{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out_, &found));
  auto terminal = OpenConsoleTerminal(out_);
  if (!terminal) GTEST_SKIP() << "this console has no virtual-terminal processing";
  EXPECT_EQ(terminal->size(), WindowSize(found));
  EXPECT_EQ(terminal->cursor(), CursorInWindow(found));
  EXPECT_TRUE(terminal->utf8());
  const DWORD running = Mode();
  EXPECT_TRUE(running & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  EXPECT_TRUE(running & ENABLE_PROCESSED_OUTPUT);
  EXPECT_FALSE(running & ENABLE_WRAP_AT_EOL_OUTPUT) << "the last column does not scroll";

  // C3 9F is the UTF-8 form of U+00DF, E2 96 91 of U+2591 and E2 96 88 of U+2588, so 9 characters
  // are expected from 14 bytes.
  terminal->output().Write("\r\nv1.00\xC3\x9F \xE2\x96\x91");
  terminal->output().Write("\xE2\x96\x88");
  terminal->output().Flush();
  EXPECT_EQ(Characters(CursorAt().Y, 9), L"v1.00\u00DF \u2591\u2588") << "UTF-8 shown as such";
  // As the colours of the last character drawn would leave them.
  SetConsoleTextAttribute(out_, FOREGROUND_RED | BACKGROUND_BLUE);
  // The destructor puts back the colours and the mode, so both are compared only after this.
  terminal.reset();
  EXPECT_EQ(Mode(), before);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  GetConsoleScreenBufferInfo(out_, &after);
  EXPECT_EQ(after.wAttributes, found.wAttributes);
}

// Where the probe shows as characters it leaves no trace, in the middle of
// a row and in its last column; where it acts it leaves none either.
TEST_F(WindowsConsoleTest, TheSequenceProbeLeavesTheConsoleAsItWas) {
  const DWORD before = Mode();
  // The first pass has terminal processing off, so the probe must show as characters. The second
  // has it on, where either answer is accepted, since a console may take the mode and still show
  // the sequences.
  for (const bool terminal : {false, true}) {
    const DWORD mode = terminal
                           ? before | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING
                           : before & ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    if (!SetConsoleMode(out_, mode)) continue;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(out_, &info));
    MakeHandleSink(out_)->Write("\r\nabcdef");
    const SHORT row = CursorAt().Y;
    DWORD done = 0;
    // Fills the last cell without moving the cursor, so the row is not wrapped by preparing it.
    FillConsoleOutputCharacterW(out_, L'z', 1, COORD{static_cast<SHORT>(info.dwSize.X - 1), row},
                                &done);
    const auto next_row = static_cast<SHORT>(row + 1);
    const std::wstring below = Characters(next_row, 8);
    // The probe has 4 characters. From column 2 it would cover c to f on a wide enough row; in the
    // last column just one cell is left, which is the case where wrapping would spill onto the
    // next row.
    for (const SHORT column : {SHORT{2}, static_cast<SHORT>(info.dwSize.X - 1)}) {
      SetConsoleCursorPosition(out_, COORD{column, row});
      const bool acts = ConsoleActsOnSequences(out_);
      if (!terminal) {
        EXPECT_FALSE(acts) << "ESC shown as a character";
      }
      EXPECT_EQ(Characters(row, 6), L"abcdef") << terminal << " " << column;
      std::wstring last(1, L'\0');
      DWORD read = 0;
      ReadConsoleOutputCharacterW(out_, last.data(), 1, COORD{column, row}, &read);
      if (column > 2) {
        EXPECT_EQ(last, L"z") << terminal;
      }
      EXPECT_EQ(Characters(next_row, 8), below) << "nothing wrapped onto the next row";
      EXPECT_EQ(CursorAt().X, column);
      EXPECT_EQ(CursorAt().Y, row);
      EXPECT_EQ(Mode(), mode);
    }
  }
  SetConsoleMode(out_, before);
}

TEST_F(WindowsConsoleTest, TheCursorTakesTheScreensShapeAndIsPutBack) {
  CONSOLE_CURSOR_INFO before{};
  ASSERT_TRUE(GetConsoleCursorInfo(out_, &before));
  {
    auto cursor = MakeHostCursor();
    // Before any change, the reported shape must follow from the size and visibility the console
    // had.
    EXPECT_EQ(cursor->Shape(),
              CursorShapeOfPercent(static_cast<int>(before.dwSize), before.bVisible != FALSE));
    CONSOLE_CURSOR_INFO now{};
    cursor->SetShape(CursorShape{0, 7, true});
    GetConsoleCursorInfo(out_, &now);
    EXPECT_EQ(now.dwSize, 100u);
    EXPECT_TRUE(now.bVisible);
    cursor->SetShape(CursorShape{7, 7, true});
    GetConsoleCursorInfo(out_, &now);
    EXPECT_EQ(now.dwSize, 13u);
    cursor->SetShape(kHiddenCursor);
    GetConsoleCursorInfo(out_, &now);
    // Hiding changes visibility alone; the size stays at the last one set.
    EXPECT_EQ(now.dwSize, 13u);
    EXPECT_FALSE(now.bVisible);
  }
  CONSOLE_CURSOR_INFO after{};
  GetConsoleCursorInfo(out_, &after);
  EXPECT_EQ(after.dwSize, before.dwSize);
  EXPECT_EQ(after.bVisible, before.bVisible);
}

TEST_F(WindowsConsoleTest, TheKeyWaitNeedsTheConsoleOnBothSides) {
  auto keyboard = MakeHostKeyboard();
  EXPECT_TRUE(keyboard->ConsoleIsInteractive());
  Pipe pipe;
  // The same keyboard object must notice the change, because ConsoleIsInteractive fetches the
  // standard handles anew on each call.
  SetStdHandle(STD_OUTPUT_HANDLE, pipe.writer());
  EXPECT_FALSE(keyboard->ConsoleIsInteractive());
}

// Which console events reached the handler of the test, and the thread that
// delivered the last of them.
struct Seen {
  // Windows runs console handlers on a thread of its own, newest first. FALSE passes the event on
  // to the older handlers, and the event object is set last, once the fields the test reads are
  // written.
  static BOOL WINAPI Handler(DWORD event) {
    events += event == CTRL_C_EVENT ? "C" : event == CTRL_BREAK_EVENT ? "B" : "?";
    thread = GetCurrentThreadId();
    SetEvent(delivered);
    return FALSE;
  }
  // Waits until the event has gone through every handler.
  static void AwaitDelivery() {
    ASSERT_EQ(WaitForSingleObject(delivered, INFINITE), WAIT_OBJECT_0);
    // The signal comes while older handlers may still have to run, so the wait goes on until the
    // delivering thread ends. If it cannot be opened, there is nothing more to wait on.
    if (HANDLE handler_thread = OpenThread(SYNCHRONIZE, FALSE, thread)) {
      WaitForSingleObject(handler_thread, INFINITE);
      CloseHandle(handler_thread);
    }
  }
  // Static because a console handler is a plain function that gets no pointer to an object.
  static inline std::string events;
  static inline DWORD thread = 0;
  // Resets itself, so each delivery releases one wait.
  static inline HANDLE delivered = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};

// TRUE ends the chain, so the default handler, which would end the process, is not reached.
BOOL WINAPI KeepRunning(DWORD) {
  return TRUE;
}

TEST_F(WindowsConsoleTest, BreakKeysDoNothingWhileCheckingIsOff) {
  // The oldest handler keeps the test alive should a key get through.
  ASSERT_TRUE(SetConsoleCtrlHandler(KeepRunning, TRUE));
  {
    auto breaks = MakeHostBreakControl();
    breaks->SetChecking(false);
    EXPECT_FALSE(breaks->Checking());
    // Registered after the break control was made and switched off, so this handler is called
    // ahead of those registered earlier and records the event whatever they do with it.
    ASSERT_TRUE(SetConsoleCtrlHandler(Seen::Handler, TRUE));
    // Group 0 sends the event to every process that shares the console, not to the test alone.
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    Seen::AwaitDelivery();
    ASSERT_TRUE(SetConsoleCtrlHandler(Seen::Handler, FALSE));
    breaks->SetChecking(true);
    EXPECT_TRUE(breaks->Checking());
  }
  EXPECT_EQ(Seen::events, "C");
  // Removed last, after the break control is gone, so the fallback covers its whole life.
  SetConsoleCtrlHandler(KeepRunning, FALSE);
}

}  // namespace
}  // namespace corvenda
