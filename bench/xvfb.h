// Benchmarks on the X11 display: a private Xvfb on a free display number.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

// Starts Xvfb with one screen of the size ("1024x768x24"); its pid and display name, or -1.
inline pid_t bench_start_xvfb(std::string& display, const char* screen = "1024x768x24") {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t p = fork();
  if (p == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen,
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string num;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       std::chrono::steady_clock::now() < end && num.find('\n') == std::string::npos;) {
    pollfd pf{fds[0], POLLIN, 0};
    char c;
    if (poll(&pf, 1, 100) > 0) {
      if (read(fds[0], &c, 1) != 1) break;
      num += c;
    }
  }
  close(fds[0]);
  if (num.find('\n') == std::string::npos) {
    kill(p, SIGKILL);
    waitpid(p, nullptr, 0);
    return -1;
  }
  display = ":" + num.substr(0, num.find('\n'));
  return p;
}
