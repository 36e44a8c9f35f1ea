// Test support of the roof program's display tests: a private Xvfb, the program's windows found
// by their titles, clicks and drags through xdotool, and the pixels of a window once they
// settle on the expected ones. Include it after every header of the suite (Xlib's macros).
#pragma once
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/plat_surface.h"
#include "tests/support/job_spawn.h"
#include "tests/support/x11_grab.h"

namespace roof_test {

using namespace std::chrono_literals;

inline bool on_path(const std::string& prog) {
  std::stringstream ss(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(ss, dir, ':');)
    if (!dir.empty() && access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
  return false;
}

inline bool eventually(const std::function<bool()>& f, std::chrono::milliseconds limit = 8000ms) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (f()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return f();
}

struct x_display {
  pid_t xvfb = -1, program = -1;
  std::string name;  // ":N"
  Display* dpy = nullptr;

  // Why the display tests cannot run here ("" when they can).
  static std::string missing_tools() {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!on_path(tool)) return std::string(tool) + " is not installed: the display tests need it";
    return "";
  }
  // Starts Xvfb; "" or why it did not start.
  std::string start() {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    xvfb = kobu_test::start_job(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0", "1024x768x24"}, {},
        "/dev/null");
    close(fds[1]);
    std::string num;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end && num.find('\n') == std::string::npos) {
      pollfd p{fds[0], POLLIN, 0};
      char c;
      if (poll(&p, 1, 100) > 0 && read(fds[0], &c, 1) == 1) num += c;
    }
    close(fds[0]);
    if (num.find('\n') == std::string::npos) return "Xvfb did not start";
    name = ":" + num.substr(0, num.find('\n'));
    dpy = XOpenDisplay(name.c_str());
    return dpy ? "" : "cannot open " + name;
  }
  void stop() {
    if (program > 0) {
      kill(program, SIGTERM);
      kobu_test::wait_job(program, 3000ms);
      program = -1;
    }
    if (dpy) XCloseDisplay(dpy);
    dpy = nullptr;
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      kobu_test::wait_job(xvfb, 3000ms);
      xvfb = -1;
    }
  }
  // xdotool with the arguments on this display: its exit code.
  int xdo(const std::vector<std::string>& args) {
    std::vector<std::string> a = {"xdotool"};
    a.insert(a.end(), args.begin(), args.end());
    return kobu_test::wait_job(kobu_test::start_job(a, {"DISPLAY=" + name}, "/dev/null"), 5000ms);
  }
  int click(Window win, int x, int y) {
    return xdo({"mousemove", "--window", std::to_string(win), std::to_string(x), std::to_string(y), "click", "1"});
  }
  // A left-button drag from (ax, ay) over its middle to (bx, by), client pixels of win.
  int drag(Window win, int ax, int ay, int bx, int by) {
    const std::string w = std::to_string(win);
    int rc = xdo({"mousemove", "--window", w, std::to_string(ax), std::to_string(ay), "mousedown", "1"});
    if (rc == 0) rc = xdo({"mousemove", "--window", w, std::to_string((ax + bx) / 2), std::to_string((ay + by) / 2)});
    if (rc == 0) rc = xdo({"mousemove", "--window", w, std::to_string(bx), std::to_string(by), "mouseup", "1"});
    return rc;
  }
  // The window manager's close box of win.
  void close_box(Window win) {
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    XSendEvent(dpy, win, False, 0, &ev);
    XSync(dpy, False);
  }
  Window window(const std::string& title) {
    Window found = 0;
    eventually([&] { return (found = kobu_test::x11_window_titled(dpy, title)) != 0; });
    return found;
  }
  // The window's pixels once they equal want (or the last ones after a while); how many differ.
  size_t settle_on(Window w, const plat_surface& want, plat_surface& got) {
    size_t diff = SIZE_MAX;
    eventually([&] {
      got = kobu_test::x11_grab(dpy, w);
      if (got.width != want.width || got.height != want.height) return false;
      diff = 0;
      for (size_t i = 0; i < got.px.size(); ++i) diff += (got.px[i] & 0xFFFFFF) != (want.px[i] & 0xFFFFFF);
      return diff == 0;
    }, 4000ms);
    return diff;
  }
};

}  // namespace roof_test
