// The main job leaves no process behind: run under this test process as a subreaper (every
// orphaned descendant of the job becomes a child of the test), once the job has ended there is
// nothing left to reap and no process names the test as its parent, neither a zombie nor one
// still running.
#include <dirent.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/sample_job.h"

namespace {

// Processes of /proc whose parent is this process, as "pid state command".
std::vector<std::string> children_in_proc() {
  std::vector<std::string> found;
  DIR* d = opendir("/proc");
  if (!d) return {"/proc cannot be listed"};
  const pid_t self = getpid();
  while (const dirent* e = readdir(d)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(in, line)) continue;  // ended meanwhile
    // pid (comm) state ppid ...: the command may hold spaces and parentheses.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    long ppid = 0;
    rest >> state >> ppid;
    if (ppid != self) continue;
    // clang's sanitizer runtime symbolizes a program's suppressed leaks at its end with a helper
    // process of its own, which the job's program may leave to this process to reap.
    if (line.find("(llvm-symbolizer)") != std::string::npos) {
      waitpid(static_cast<pid_t>(std::stol(e->d_name)), nullptr, 0);  // it ends with its program's pipe
      continue;
    }
    found.push_back(line.substr(0, close + 1) + " " + state);
  }
  closedir(d);
  return found;
}

// What waitpid(-1, WNOHANG) finds: "" when this process has no child at all (ECHILD).
std::string reap_any() {
  int status = 0;
  const pid_t p = waitpid(-1, &status, WNOHANG);
  if (p < 0 && errno == ECHILD) return "";
  if (p == 0) return "a child is still running";
  if (p > 0) return "a child had ended without being waited for (pid " + std::to_string(p) + ")";
  return std::string("waitpid failed: ") + std::strerror(errno);
}

TEST(JobChildren, NoProcessOfTheMainJobOutlivesIt) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0);
  ASSERT_EQ(reap_any(), "") << "the test had a child before the job";
  kobu_test::TempRoot root;
  std::string job;
  // The job got through the stress stage: its programs ran as processes of their own.
  ASSERT_NO_FATAL_FAILURE(kobu_test::run_sample_job(root, 1, &job));
  const std::vector<std::string> left = children_in_proc();
  std::string listed;
  for (const std::string& l : left) listed += l + "\n";
  EXPECT_TRUE(left.empty()) << "left after the job:\n" << listed << job;
  EXPECT_EQ(reap_any(), "") << listed;
  calc_start_reset();
  wfc_closeall();
}

}  // namespace
