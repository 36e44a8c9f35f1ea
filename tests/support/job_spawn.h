// Test support: runs a program of an installation as a child process with the given extra
// environment (the caller's KOBU_* and DISPLAY variables left out, but for KOBU_NO_SYNC), its
// output into a file.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kobu_test {

// Starts a program without waiting for it: its process id, -1 when it could not be started.
// A program named without a slash is looked for on PATH.
inline pid_t start_job(std::vector<std::string> args, const std::vector<std::string>& extra_env,
                       const std::string& out) {
  std::vector<std::string> env = extra_env;
  for (char** e = environ; *e; ++e)
    if ((std::strncmp(*e, "KOBU_", 5) != 0 || std::strncmp(*e, "KOBU_NO_SYNC=", 13) == 0) &&
        std::strncmp(*e, "DISPLAY=", 8) != 0)
      env.push_back(*e);
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// Waits up to limit for a child started by start_job: its exit code, 128 + signal when it was
// killed; -1 when it did not end in time (it is killed then).
inline int wait_job(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// The child's exit code, 128 + signal when it was killed, -1 when it could not be started.
inline int spawn_job(std::vector<std::string> args, const std::vector<std::string>& extra_env,
                     const std::string& out) {
  const pid_t pid = start_job(std::move(args), extra_env, out);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kobu_test
