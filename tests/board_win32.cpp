// Boards and runs of the program on Windows.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "board.h"
#include "host/cp437_win32.h"

namespace corvenda::testing {
namespace fs = std::filesystem;
namespace {

std::string Slurp(const fs::path& path) {
  // A file that is not there gives an iterator already at its end, and so an empty text.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One argument as the C runtime's parsing of a command line gives it back.
std::wstring Quoted(const std::wstring& argument) {
  // Backslashes alone need no quoting. An empty argument does, or it would vanish from the command
  // line.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t character : argument) {
    // Backslashes are held back and counted, since how many to write depends on what follows. One
    // before a quote becomes three and the quote: two for itself, one to escape the quote.
    if (character == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes double only before a quote, which itself is escaped.
    quoted.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += character;
  }
  // Doubled, or the last one would escape the closing quote: `a b\` becomes `"a b\\"`.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

std::wstring NameOf(const std::wstring& entry) {
  // The search starts at 1 because Windows keeps entries such as `=C:=C:\dir`, whose name itself
  // begins with an equals sign. An entry without a later one is all name.
  return entry.substr(0, entry.find(L'=', 1));
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  // Windows environment names ignore case, so an extra PATH must match an inherited Path.
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// This process's environment with the entries given, as CreateProcessW
// takes it: each entry ended by a NUL, and one more NUL at the end.
std::wstring EnvironmentBlock(const std::vector<std::string>& extra) {
  std::vector<std::wstring> entries;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    // An empty string marks the end of the block; each step passes one entry and its NUL.
    for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
      entries.emplace_back(entry);
    }
    FreeEnvironmentStringsW(block);
  }
  for (const std::string& entry : extra) {
    const std::wstring wide = WideFromCp437(entry);
    // Removes the old entry first, so that a name stands in the block once. Among the extras, too,
    // the last one of a name wins.
    std::erase_if(entries,
                  [&](const std::wstring& old) { return SameName(NameOf(old), NameOf(wide)); });
    entries.push_back(wide);
  }
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  return block + L'\0';
}

HANDLE Inheritable(const fs::path& path, DWORD access, DWORD disposition) {
  // The TRUE makes the handle inheritable, without which the child could not use it as a standard
  // stream.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

fs::path Board::MakeRoot() {
  // The process id keeps test processes running side by side apart, the counter the boards within
  // one process.
  static std::atomic<unsigned> boards{0};
  const fs::path temp = fs::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const fs::path root = temp / ("corvenda-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(boards++));
    // False means that the directory already exists, perhaps left by an earlier process with the
    // same id; the next number is tried then.
    if (fs::create_directory(root)) return root;
  }
  throw std::runtime_error("no board directory could be made");
}

std::string Board::DriveRoot() const {
  // `C:\Temp\Board` becomes `c:\temp\board`. Only A to Z are lowered, other bytes stay, and
  // closing backslashes go.
  std::string root = fs::absolute(root_).make_preferred().string();
  std::transform(root.begin(), root.end(), root.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  while (!root.empty() && root.back() == '\\') root.pop_back();
  return root;
}

std::vector<std::string> Board::DriveEnvironment() const {
  return {};
}

RunResult Board::Run(const std::vector<std::string>& args,
                     const std::vector<std::string>& environment) const {
  // The files lie beside the board and not in it, so the run does not find them among its own.
  // They are named by the board, so runs on one board must follow one another.
  const fs::path out_path = root_.parent_path() / (root_.filename().string() + ".out");
  const fs::path err_path = root_.parent_path() / (root_.filename().string() + ".err");
  RunResult result;
  {
    const HANDLE in = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = Inheritable(out_path, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = Inheritable(err_path, GENERIC_WRITE, CREATE_ALWAYS);
    const std::wstring program = fs::path(CORVENDA_EXE).make_preferred().wstring();
    // The command line repeats the program as its first argument; CreateProcessW gets the path
    // separately and need not search for it.
    std::wstring command_line = Quoted(program);
    for (const std::string& arg : args) command_line += L" " + Quoted(WideFromCp437(arg));
    std::wstring block = EnvironmentBlock(environment);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the three handles below are ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW is reached only when all three files opened. It may write into the command
    // line, which is why that string is not const.
    const bool started =
        in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT, block.data(), root_.c_str(), &startup, &process);
    // The child has its own copies by now, so these are closed whether or not it started.
    for (const HANDLE handle : {in, out, err}) {
      if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    if (!started) {
      result.status = 126;
    } else {
      WaitForSingleObject(process.hProcess, INFINITE);
      DWORD status = 0;
      GetExitCodeProcess(process.hProcess, &status);
      // A crash's code has its top bit set and comes out negative: 0xC0000005 gives -1073741819.
      result.status = static_cast<int>(status);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  }
  // Read only after the process has ended, when its output is complete.
  result.out = Slurp(out_path);
  result.err = Slurp(err_path);
  fs::remove(out_path);
  fs::remove(err_path);
  return result;
}

}  // namespace corvenda::testing
