// The input program on the X11 display under a private Xvfb, driven with real X key events
// (xdotool): title, project list (shown as the headless render and kept as a snapshot),
// opening project 1 and ending with the save question.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/recfile/recfile.h"
#include "toolkit/raster.h"
#include "tests/support/building.h"
#include "tests/support/snapshot.h"
#include "tests/support/temp_root.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/x11_grab.h"

namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

bool program_on_path(const char* name) {
  std::stringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string d; std::getline(dirs, d, ':');)
    if (!d.empty() && access((d + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

// Start argv with the environment entries added; output to log.
pid_t start(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            const std::string& log, int keep = -1) {
  const pid_t p = fork();
  if (p != 0) return p;
  for (const auto& e : extra) putenv(strdup(e.c_str()));
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd >= 0) dup2(fd, 1), dup2(fd, 2);
  for (int f = 3; f < 256; ++f)
    if (f != keep) close(f);
  std::vector<char*> a;
  for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  execvp(a[0], a.data());
  _exit(127);
}

// Exit code, or -1 (killed) when the child did not end within the limit.
int reap(pid_t p, std::chrono::milliseconds limit) {
  int st = 0;
  for (auto end = steady::now() + limit; steady::now() < end; std::this_thread::sleep_for(10ms))
    if (waitpid(p, &st, WNOHANG) == p) return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  kill(p, SIGKILL);
  waitpid(p, &st, 0);
  return -1;
}

class X11Session : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* p : {"Xvfb", "xdotool"})
      if (!program_on_path(p)) GTEST_SKIP() << p << " is not installed: the display session needs it";
    ASSERT_EQ(kobu_test::install_layout(), "");
    ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
    wfc_bukno(1);
    wfc_closeall();
    std::filesystem::create_symlink(KOBU_TEST_KOBU, root.host("C:\\KOBU") + "/KOBU");
    log = root.host() + "/kobu.log";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb = start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
                  "1024x768x24"},
                 {}, "/dev/null", fds[1]);
    close(fds[1]);
    std::string num;
    for (auto end = steady::now() + 10s; steady::now() < end && num.find('\n') == std::string::npos;) {
      pollfd pf{fds[0], POLLIN, 0};
      char c;
      if (poll(&pf, 1, 100) > 0 && read(fds[0], &c, 1) == 1) num += c;
    }
    close(fds[0]);
    ASSERT_NE(num.find('\n'), std::string::npos) << "Xvfb did not start";
    display = ":" + num.substr(0, num.find('\n'));
    dpy = XOpenDisplay(display.c_str());
    ASSERT_TRUE(dpy);
  }
  void TearDown() override {
    if (kobu > 0) reap(kobu, 100ms);
    if (dpy) XCloseDisplay(dpy);
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      reap(xvfb, 3000ms);
    }
  }
  std::vector<std::string> env(bool x11) {
    std::vector<std::string> e = {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=60"};
    e.push_back(x11 ? "KOBU_DISPLAY=x11" : "KOBU_DISPLAY=");
    if (x11) e.push_back("DISPLAY=" + display);
    return e;
  }
  // xdotool on the display: wait for a visible window named by the pattern, focus it, keys.
  // focus false: the window takes the focus itself when mapped (message boxes).
  int keys_to(const std::string& name_pattern, const std::string& keys, bool focus = true) {
    const std::string find = "xdotool search --sync --onlyvisible --name '" + name_pattern + "'";
    const pid_t p = start({"sh", "-c",
                           focus ? find + " windowfocus --sync key --delay 80 " + keys
                                 : find + " >/dev/null && sleep 0.2 && xdotool key --delay 80 " + keys},
                          {"DISPLAY=" + display}, root.host() + "/xdotool.log");
    return reap(p, 10000ms);
  }
  // First viewable top-level window whose UTF-8 name is `name`; 0 when none in time.
  Window find(const std::string& name, std::chrono::milliseconds limit = 10s) {
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False), net = XInternAtom(dpy, "_NET_WM_NAME", False);
    for (auto end = steady::now() + limit; steady::now() < end; std::this_thread::sleep_for(20ms)) {
      Window r, parent, *kids = nullptr;
      unsigned n = 0;
      Window hit = 0;
      if (XQueryTree(dpy, DefaultRootWindow(dpy), &r, &parent, &kids, &n)) {
        for (unsigned i = 0; i < n && !hit; ++i) {
          XWindowAttributes wa;
          Atom type;
          int format;
          unsigned long len, after;
          unsigned char* data = nullptr;
          if (!XGetWindowAttributes(dpy, kids[i], &wa) || wa.map_state != IsViewable) continue;
          if (XGetWindowProperty(dpy, kids[i], net, 0, 256, False, utf8, &type, &format, &len,
                                 &after, &data) == Success && data) {
            if (std::string(reinterpret_cast<char*>(data), len) == name) hit = kids[i];
            XFree(data);
          }
        }
        if (kids) XFree(kids);
      }
      if (hit) return hit;
    }
    return 0;
  }
  plat_surface grab(Window w) { return kobu_test::x11_grab(dpy, w); }


  kobu_test::TempRoot root;
  std::string display, log;
  Display* dpy = nullptr;
  pid_t xvfb = -1, kobu = -1;
};

TEST_F(X11Session, TitleListAndSaveQuestionOnTheDisplay) {
  // The headless render of the same list page.
  const std::string script = root.host() + "/list.script", want = root.host() + "/list.png";
  kobu_test::TempRoot::write_file(script, "key Enter\nsnapshot 0 \"" + want + "\"\nkey Esc\n");
  std::vector<std::string> e = env(false);
  e.push_back("KOBU_SCRIPT=" + script);
  ASSERT_EQ(reap(start({KOBU_TEST_KOBU}, e, log), 20000ms), 0) << kobu_test::TempRoot::read_file(log);
  plat_surface ref;
  ASSERT_TRUE(ras_load_png(want, ref));

  kobu = start({KOBU_TEST_KOBU}, env(true), log);
  ASSERT_EQ(keys_to("^Lumira3$", "Return"), 0) << kobu_test::TempRoot::read_file(log);
  const Window list = find("Select Data");
  ASSERT_TRUE(list) << kobu_test::TempRoot::read_file(log);
  plat_surface shown;
  for (auto end = steady::now() + 5s; steady::now() < end; std::this_thread::sleep_for(50ms)) {
    shown = grab(list);
    if (shown.width == ref.width && shown.height == ref.height && shown.px == ref.px) break;
  }
  EXPECT_EQ(shown.width, 616);
  EXPECT_EQ(shown.height, 528);
  EXPECT_TRUE(shown.px == ref.px) << "the display shows the headless render";
  EXPECT_TRUE(kobu_test::snapshot_check(shown, "tests/input/app/snapshots/list_x11.png"));
  // Open project 1, end the run with Esc and answer the question with Return (Yes).
  ASSERT_EQ(keys_to("^Select Data$", "Return"), 0);
  // The views poll the queue while they draw and drop what is not a click (as the drawing
  // loops of the program do), so an Escape sent while the opening views still draw is lost on
  // a slow machine: it is sent again until the question shows.
  bool asked = false;
  for (int attempt = 0; attempt < 4 && !asked; ++attempt) {
    ASSERT_EQ(keys_to("^Zoom Window$|^Lumira", "Escape"), 0);
    asked = find("！！！", 5s) != 0;
  }
  ASSERT_TRUE(asked) << kobu_test::TempRoot::read_file(log);
  ASSERT_EQ(keys_to("^！！！$", "Return", false), 0) << kobu_test::TempRoot::read_file(root.host() + "/xdotool.log") << kobu_test::TempRoot::read_file(log);
  EXPECT_EQ(reap(kobu, 10000ms), 0) << kobu_test::TempRoot::read_file(log);
  kobu = -1;
  EXPECT_NE(kobu_test::TempRoot::read_file(root.host("C:\\WINDOWS\\KOBU_3.INI")).find("[WINDOW]"),
            std::string::npos);
}

}  // namespace
