// Test support: runs a program of an installation as a child process with the given extra
// environment (the caller's KOBU_* and DISPLAY variables left out), its output into a file.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace kobu_test {

// The child's exit code, 128 + signal when it was killed, -1 when it could not be started.
inline int spawn_job(std::vector<std::string> args, const std::vector<std::string>& extra_env,
                     const std::string& out) {
  std::vector<std::string> env = extra_env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "KOBU_", 5) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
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
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kobu_test
