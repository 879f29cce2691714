// For POSIX tests of what permission bits refuse: a check run as an
// ordinary user, which root is not (the host refuses root nothing for them).
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "files/scratch_dir_testing.h"

namespace corvenda {

inline constexpr uid_t kNobody = 65534;

// Runs `check` as an ordinary user, in a child process when the tests run
// as root: only then does the host refuse anything for permission bits.
// `check` gives a description of what went wrong, or nothing.
inline void AsOrdinaryUser(const ScratchDir& dir, const std::function<std::string()>& check) {
  if (geteuid() != 0) {
    EXPECT_EQ(check(), "");
    return;
  }
  ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    std::string outcome = "skip";
    if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0) {
      outcome = check();
    }
    ssize_t ignored = write(report[1], outcome.data(), outcome.size());
    static_cast<void>(ignored);
    _exit(0);
  }
  close(report[1]);
  std::string outcome;
  char buffer[256];
  for (ssize_t count; (count = read(report[0], buffer, sizeof buffer)) > 0;) {
    outcome.append(buffer, static_cast<std::size_t>(count));
  }
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  if (outcome == "skip") GTEST_SKIP() << "cannot switch to an ordinary user";
  EXPECT_EQ(outcome, "");
}

inline std::string Expect(bool holds, const std::string& what) {
  return holds ? "" : what + "; ";
}

}  // namespace corvenda
