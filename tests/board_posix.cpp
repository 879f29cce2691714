// Boards and runs of the program on a POSIX host.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "board.h"

namespace corvenda::testing {
namespace fs = std::filesystem;
namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

fs::path Board::MakeRoot() {
  std::string pattern = (fs::temp_directory_path() / "corvenda-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string Board::DriveRoot() const {
  return "c:";
}

std::vector<std::string> Board::DriveEnvironment() const {
  return {"CORVENDA_DRIVE_C=" + root_.string()};
}

RunResult Board::Run(const std::vector<std::string>& args,
                     const std::vector<std::string>& environment) const {
  const fs::path out_path = root_.parent_path() / (root_.filename().string() + ".out");
  const fs::path err_path = root_.parent_path() / (root_.filename().string() + ".err");
  pid_t child = fork();
  if (child == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(root_.c_str()) != 0) _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv{const_cast<char*>(CORVENDA_EXE)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(CORVENDA_EXE, argv.data());
    _exit(126);
  }
  int status = 0;
  waitpid(child, &status, 0);
  RunResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = Slurp(out_path);
  result.err = Slurp(err_path);
  fs::remove(out_path);
  fs::remove(err_path);
  return result;
}

}  // namespace corvenda::testing
