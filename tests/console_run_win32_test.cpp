// End-to-end: corvenda.exe run in the console of the tests, where they have
// one (in a terminal, or Wine in a terminal), and what the console shows.
// A console that acts on terminal sequences shows the renderer's screen and
// one that does not shows the console bytes as ANSI.SYS would; both show
// the same rows, and only ever as text.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board.h"

namespace corvenda::testing {
namespace {

using Rows = std::vector<std::string>;

const std::string kBanner = "CorVenda v1.00\u00DF by the CorVenda developers";
const std::string kHeading = "Trimming files listings ";
const std::string kLong =
    "LONG.ZIP     a description that runs on well past the sixtieth column of the line";

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::string bytes(text.size() * 3, '\0');
  const int converted = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(),
                                            static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(std::max(converted, 0)));
  return bytes;
}

Rows Join(Rows first, const Rows& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class WindowsConsoleRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    out_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, OPEN_EXISTING, 0, nullptr);
    in_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inherit, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (out_ == INVALID_HANDLE_VALUE || in_ == INVALID_HANDLE_VALUE ||
        !GetConsoleMode(out_, &mode) || !GetConsoleScreenBufferInfo(out_, &info)) {
      GTEST_SKIP() << "no console here: run the tests in a terminal to try it";
    }
    // A blank buffer, and the cursor at the window's top.
    window_ = info.srWindow;
    attributes_ = info.wAttributes;
    const auto cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD done = 0;
    FillConsoleOutputCharacterW(out_, L' ', cells, COORD{0, 0}, &done);
    FillConsoleOutputAttribute(out_, attributes_, cells, COORD{0, 0}, &done);
    SetConsoleCursorPosition(out_, COORD{window_.Left, window_.Top});
  }
  void TearDown() override {
    if (out_ != INVALID_HANDLE_VALUE) CloseHandle(out_);
    if (in_ != INVALID_HANDLE_VALUE) CloseHandle(in_);
  }

  // Runs corvenda in the board's root with the console as its standard
  // input and output; gives the exit status.
  int Run() {
    const std::wstring program = std::filesystem::path(CORVENDA_EXE).make_preferred().wstring();
    std::wstring command_line = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_;
    startup.hStdOutput = out_;
    startup.hStdError = out_;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        board_.root().c_str(), &startup, &process)) {
      return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
  }

  // The window's rows from its top, in UTF-8, without their trailing blanks;
  // the blank rows after the last that holds text are left out.
  Rows Shown() const {
    Rows rows;
    std::size_t last = 0;
    for (SHORT row = window_.Top; row <= window_.Bottom; ++row) {
      const std::wstring text = Characters(row);
      rows.push_back(Utf8(text.substr(0, text.find_last_not_of(L' ') + 1)));
      if (!rows.back().empty()) last = rows.size();
    }
    rows.resize(last);
    return rows;
  }
  std::wstring Characters(SHORT row) const {
    const auto width = static_cast<DWORD>(window_.Right - window_.Left + 1);
    std::wstring text(width, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(out_, text.data(), width, COORD{window_.Left, row}, &read);
    text.resize(read);
    return text;
  }
  WORD AttributeAt(int row, int column) const {
    WORD attribute = 0;
    DWORD read = 0;
    ReadConsoleOutputAttribute(
        out_, &attribute, 1,
        COORD{static_cast<SHORT>(window_.Left + column), static_cast<SHORT>(window_.Top + row)},
        &read);
    return attribute;
  }
  DWORD Mode() const {
    DWORD mode = 0;
    GetConsoleMode(out_, &mode);
    return mode;
  }
  COORD Cursor() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out_, &info);
    return COORD{static_cast<SHORT>(info.dwCursorPosition.X - window_.Left),
                 static_cast<SHORT>(info.dwCursorPosition.Y - window_.Top)};
  }

  Board board_;
  HANDLE out_ = INVALID_HANDLE_VALUE;
  HANDLE in_ = INVALID_HANDLE_VALUE;
  SMALL_RECT window_{};
  WORD attributes_ = 0;
};

TEST_F(WindowsConsoleRunTest, ACompletedRunInItsColours) {
  board_.WriteOneArea("A1", kLong + "\r\n", "A1 area\r\n");
  const DWORD mode = Mode();
  ASSERT_EQ(Run(), 0);

  EXPECT_EQ(Shown(), (Rows{"", kBanner, kHeading + "o Done"}));
  EXPECT_EQ(AttributeAt(1, 0), FOREGROUND_GREEN);
  EXPECT_EQ(AttributeAt(2, 0), FOREGROUND_GREEN);
  EXPECT_EQ(AttributeAt(2, 24), FOREGROUND_BLUE);
  EXPECT_EQ(AttributeAt(2, 26), FOREGROUND_RED);
  const COORD cursor = Cursor();
  EXPECT_EQ(cursor.X, 0);
  EXPECT_EQ(cursor.Y, 3);
  EXPECT_EQ(Mode(), mode);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out_, &info);
  EXPECT_EQ(info.wAttributes, attributes_);
}

// The area path holds a title change and a clipboard write, then bytes that
// a PC shows as pictures, one of them CSI in an 8-bit terminal.
TEST_F(WindowsConsoleRunTest, TheControlFilesTextIsShownAsText) {
  board_.Write("FLSEARCH.CTL",
               "A1 x\r\n\x1b]0;pwned\x07\x1b]52;c;cHduZWQ=\x07\x9b\xc9\xcd\xbb y\r\n");
  board_.Write("A1/FILES.BBS", kLong + "\r\n");
  std::wstring title(1024, L'\0');
  title.resize(GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size())));
  ASSERT_EQ(Run(), 1);

  const Rows report = {"",
                       kBanner,
                       kHeading + "o.",
                       "",
                       "Problem: ]0;PWNED]52;C;CHDUZWQ=\u00A2\u2554\u2550\u2557\\FILES.BBS",
                       "Check for correct path in FLSEARCH.CTL"};
  EXPECT_EQ(Shown(), Join(report, UsageRows()));
  EXPECT_EQ(AttributeAt(4, 0), FOREGROUND_RED);
  for (SHORT row = window_.Top; row <= window_.Bottom; ++row) {
    EXPECT_EQ(Characters(row).find(L'\x1b'), std::wstring::npos) << "no ESC in row " << row;
  }
  std::wstring now(1024, L'\0');
  now.resize(GetConsoleTitleW(now.data(), static_cast<DWORD>(now.size())));
  EXPECT_EQ(now, title);
}

}  // namespace
}  // namespace corvenda::testing
