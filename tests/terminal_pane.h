// A shell in a real terminal for the end-to-end tests: a tmux server of its
// own (a private socket in a temporary directory) with one pane of a given
// size, running an interactive bash that a test types into and whose screen
// it reads back.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corvenda::testing {

class TerminalPane {
 public:
  // Whether tmux and bash can be run here.
  static bool Available();

  // The shell starts in `directory` with `locale` for LANG and LC_ALL, the
  // prompt "$ " and these variables: CV, the corvenda executable, and D, the
  // pane's own temporary directory. Returns once the first prompt is shown.
  TerminalPane(int columns, int rows, const std::string& locale,
               const std::filesystem::path& directory);
  ~TerminalPane();
  TerminalPane(const TerminalPane&) = delete;
  TerminalPane& operator=(const TerminalPane&) = delete;

  // Files in the pane's directory ($D in the shell).
  const std::filesystem::path& dir() const { return dir_; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  bool HasFile(const std::string& name) const;
  std::string ReadFile(const std::string& name) const;

  // Types the line as a person would and presses Enter.
  void Type(const std::string& line);
  // Presses keys by their tmux names, such as "C-c".
  void Press(const std::string& keys);
  // Every byte that the terminal receives from now on is copied to `file`.
  void CopyOutputTo(const std::filesystem::path& file);

  // The screen's rows as text, trailing blanks removed; with `colours`, with
  // the SGR sequences that tmux gives for each row's colours.
  std::vector<std::string> Rows(bool colours = false);
  // The rows that scrolled off the top, then the screen.
  std::vector<std::string> Transcript();
  // A tmux format for the pane, such as "#{cursor_x}".
  std::string Format(const std::string& format);
  // tmux's paste buffers, one line each; programs in the pane may set them.
  std::string PasteBuffers();

 private:
  std::string Tmux(const std::vector<std::string>& arguments);

  std::filesystem::path dir_;
  std::string socket_;
};

// The foreground colour of each character of each row of a capture with
// colours (Rows(true)), as its SGR number: 30-37 and 90-97, or 39 for the
// terminal's default. The colours carry on from one row to the next.
std::vector<std::vector<int>> Foregrounds(const std::vector<std::string>& coloured_rows);

// Waits until `done` holds, checking every few milliseconds for up to a
// generous limit; gives false if it never did.
bool WaitUntil(const std::function<bool()>& done);

}  // namespace corvenda::testing
