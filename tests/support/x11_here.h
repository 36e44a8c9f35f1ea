// Test support: the test's own process on a private Xvfb display, for pictures of the dialogs
// and sheets a test opens itself as the desktop shows them. While the test runs a dialog's
// modal loop, a watcher process waits for the dialog's window, keeps its pixels as a PNG and
// then presses a key there. Include it after every header of the suite (Xlib's macros would
// clash with their names); the test links X11.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/plat_png.h"
#include "toolkit/plat_x11.h"
#include "tests/support/job_spawn.h"
#include "tests/support/x11_grab.h"

namespace kobu_test {

class x11_here {
 public:
  // Starts Xvfb and makes this process use it: "" then, else why not (the caller skips).
  std::string open() {
    if (spawn_job({"sh", "-c", "command -v Xvfb && command -v xdotool"}, {}, "/dev/null") != 0)
      return "Xvfb and xdotool are needed for pictures of the desktop";
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    server_ = fork();
    if (server_ == 0) {
      for (int f = 3; f < 256; ++f)
        if (f != fds[1]) ::close(f);
      execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(fds[1]).c_str(), "-nolisten", "tcp",
             "-screen", "0", "1024x768x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(fds[1]);
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd p{fds[0], POLLIN, 0};
      char c = 0;
      if (poll(&p, 1, 100) > 0 && read(fds[0], &c, 1) == 1) number += c;
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) return "Xvfb did not start";
    display_ = ":" + number.substr(0, number.find('\n'));
    std::string why;
    if (!plat_x11_open(display_.c_str(), &why)) return why;
    dpy_ = XOpenDisplay(display_.c_str());
    return dpy_ ? "" : "cannot open " + display_;
  }
  ~x11_here() {
    plat_x11_close();
    if (dpy_) XCloseDisplay(dpy_);
    if (server_ > 0) {
      kill(server_, SIGTERM);
      wait_job(server_, std::chrono::seconds(3));
    }
  }
  Display* dpy() const { return dpy_; }
  // The display's name (":5"), for programs started on it.
  const std::string& display() const { return display_; }

  // The watcher: waits up to ten seconds for a viewable window of that title (UTF-8) whose
  // pixels stay the same for a quarter of a second, writes them (or the whole screen's) to
  // png (a host path), then presses the key (an xdotool key name) at the focus. Its exit code
  // (done below) is 0 then; 1 no such window, 2 the picture not written, 3 the key not pressed.
  pid_t shoot(const std::string& title, const std::string& png, const std::string& key,
              bool whole_screen = false) {
    const pid_t p = fork();
    if (p != 0) return p;
    Display* d = XOpenDisplay(display_.c_str());
    if (!d) _exit(1);
    plat_surface last;
    int same = 0;
    for (int tries = 0; tries < 200 && same < 5; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const Window w = x11_window_titled(d, title);
      if (!w) continue;
      plat_surface now = x11_grab(d, whole_screen ? DefaultRootWindow(d) : w);
      same = !now.px.empty() && now.width == last.width && now.height == last.height && now.px == last.px
                 ? same + 1
                 : 0;
      last = std::move(now);
    }
    if (same < 5) _exit(1);
    if (!plat_save_png(last, png)) _exit(2);
    XCloseDisplay(d);
    setenv("DISPLAY", display_.c_str(), 1);
    execlp("xdotool", "xdotool", "key", "--delay", "80", key.c_str(), static_cast<char*>(nullptr));
    _exit(3);
  }
  static int done(pid_t watcher) { return wait_job(watcher, std::chrono::seconds(15)); }

 private:
  pid_t server_ = -1;
  std::string display_;
  Display* dpy_ = nullptr;
};

}  // namespace kobu_test
