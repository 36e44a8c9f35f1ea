// The form host on the X display under a private Xvfb: the demo form program driven by the X
// server's input (xdotool) records the same events as its headless run on the run script, and
// its main form shows the same pixels as the headless snapshot.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/plat_png.h"
#include "toolkit/raster.h"
#include "tests/support/job_spawn.h"
#include "tests/support/temp_root.h"

// Last: Xlib's macros would clash with names of the headers above.
#include "tests/support/x11_grab.h"

namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

bool on_path(const std::string& prog) {
  std::stringstream ss(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(ss, dir, ':');)
    if (!dir.empty() && access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
  return false;
}

int finish(pid_t p, std::chrono::milliseconds limit) { return kobu_test::wait_job(p, limit); }

bool eventually(const std::function<bool()>& f, std::chrono::milliseconds limit = 8000ms) {
  const auto end = steady::now() + limit;
  while (steady::now() < end) {
    if (f()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return f();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);) out.push_back(l);
  return out;
}

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed: the display tests need it";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb_ = kobu_test::start_job(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0", "1024x768x24"}, {},
        "/dev/null");
    close(fds[1]);
    std::string num;
    const auto end = steady::now() + 10s;
    while (steady::now() < end && num.find('\n') == std::string::npos) {
      struct pollfd p {
        fds[0], POLLIN, 0
      };
      char c;
      if (poll(&p, 1, 100) > 0 && read(fds[0], &c, 1) == 1) num += c;
    }
    close(fds[0]);
    ASSERT_NE(num.find('\n'), std::string::npos) << "Xvfb did not start";
    display_ = ":" + num.substr(0, num.find('\n'));
    dpy_ = XOpenDisplay(display_.c_str());
    ASSERT_TRUE(dpy_) << "cannot open " << display_;
  }
  void TearDown() override {
    if (program_ > 0) finish(program_, 0ms);
    if (dpy_) XCloseDisplay(dpy_);
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      finish(xvfb_, 3000ms);
    }
  }

  void xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> a = {"xdotool"};
    a.insert(a.end(), args.begin(), args.end());
    ASSERT_EQ(finish(kobu_test::start_job(a, {"DISPLAY=" + display_}, "/dev/null"), 5000ms), 0) << "xdotool " << args[0];
  }
  // A viewable top-level window of that title; 0 when none shows in time.
  Window window(const std::string& utf8_title) {
    Window found = 0;
    eventually([&] { return (found = kobu_test::x11_window_titled(dpy_, utf8_title)) != 0; });
    return found;
  }

  kobu_test::TempRoot root_;
  pid_t xvfb_ = -1, program_ = -1;
  std::string display_;
  Display* dpy_ = nullptr;
};

TEST_F(Desktop, FormDemoTakesTheServersInputAsTheHeadlessRunTakesItsScript) {
  const std::string dir = root_.host();
  const std::string want_png = dir + "/headless.png", log = dir + "/headless.log", x_log = dir + "/x11.log";
  // The headless run: the script's acts at the points the X run clicks (client pixels of the
  // main form: the tool panel is 36 high, the picture below it).
  const std::string script = dir + "/run.script", headless_rec = dir + "/headless.rec";
  kobu_test::TempRoot::write_file(
      script, std::string("click Picture 50 60 ctrl\ntype ScaleEdit 250\nmodal 設定 OK\ncheck TimerCheck on\nclock 2000\n"
                 "type NameEdit ab\nkey f1 shift\npopup Picture 消去\nclick Picture 30 40\n"
                 "click AboutButton\nbox 情報 ok\nsnapshot MainForm ") +
          want_png + "\nclick QuitButton\n");
  ASSERT_EQ(kobu_test::spawn_job({KOBU_FORM_DEMO}, {"KOBU_SCRIPT=" + script, "KOBU_RECORD=" + headless_rec}, log), 0)
      << kobu_test::TempRoot::read_file(log);

  // The X run, each act sent once the one before it shows in the record.
  const std::string rec = dir + "/x11.rec";
  program_ = kobu_test::start_job({KOBU_FORM_DEMO}, {"KOBU_DISPLAY=x11", "DISPLAY=" + display_, "KOBU_RECORD=" + rec},
                                  x_log);
  const Window main = window("フォームデモ");
  ASSERT_TRUE(main) << kobu_test::TempRoot::read_file(x_log);
  const std::string w = std::to_string(main);
  auto recorded = [&](const std::string& line) {
    return eventually([&] {
      for (const std::string& l : lines_of(kobu_test::TempRoot::read_file(rec)))
        if (l == line) return true;
      return false;
    });
  };
  auto click = [&](Window win, int x, int y, const char* button = "1") {
    xdotool({"mousemove", "--window", std::to_string(win), std::to_string(x), std::to_string(y), "click", button});
  };
  xdotool({"mousemove", "--window", w, "50", "96", "keydown", "ctrl", "click", "1", "keyup", "ctrl"});
  const Window settings = window("設定");
  ASSERT_TRUE(settings) << kobu_test::TempRoot::read_file(rec);
  std::this_thread::sleep_for(200ms);
  xdotool({"type", "--delay", "40", "250"});
  click(settings, 109, 68);  // OK
  ASSERT_TRUE(recorded("demo settings 1 scale 250")) << kobu_test::TempRoot::read_file(rec);
  click(main, 82, 18);  // the timer's check box
  ASSERT_TRUE(recorded("demo timer off")) << kobu_test::TempRoot::read_file(rec);
  click(main, 170, 18);  // into the name
  xdotool({"type", "--delay", "40", "ab"});
  ASSERT_TRUE(recorded("demo change ab")) << kobu_test::TempRoot::read_file(rec);
  xdotool({"key", "shift+F1"});
  ASSERT_TRUE(recorded("demo help shift"));
  click(main, 200, 159, "3");  // the picture's middle: its menu opens there
  ASSERT_TRUE(recorded("popup PictureMenu"));
  click(main, 220, 170);  // its first item
  ASSERT_TRUE(recorded("demo clear")) << kobu_test::TempRoot::read_file(rec);
  click(main, 30, 76);
  click(main, 36, 18);  // 情報
  const Window box = window("情報");
  ASSERT_TRUE(box);
  std::this_thread::sleep_for(200ms);  // the box takes the focus once mapped
  xdotool({"key", "Return"});
  ASSERT_TRUE(recorded("demo about 1"));

  // The main form shows what the headless run saved.
  plat_surface want;
  ASSERT_TRUE(ras_load_png(want_png, want));
  size_t diff = 0;
  plat_surface got;
  const bool same = eventually([&] {
    got = kobu_test::x11_grab(dpy_, main);
    if (got.width != want.width || got.height != want.height) return false;
    diff = 0;
    for (size_t i = 0; i < got.px.size(); ++i) diff += (got.px[i] & 0xFFFFFF) != (want.px[i] & 0xFFFFFF);
    return diff == 0;
  }, 3000ms);
  // The screen as the X server shows it, kept where the caller asks (to be looked at).
  if (const char* keep = std::getenv("KOBU_TEST_SCREENSHOT")) {
    EXPECT_TRUE(plat_save_png(got, keep));
  }
  EXPECT_TRUE(same) << diff << " pixels differ";
  click(main, 362, 18);  // 終了
  EXPECT_EQ(finish(program_, 5000ms), 0) << kobu_test::TempRoot::read_file(x_log);
  program_ = -1;

  // The same events in the same order; the headless run alone saves a snapshot.
  std::vector<std::string> headless;
  for (const std::string& l : lines_of(kobu_test::TempRoot::read_file(headless_rec)))
    if (l.rfind("snapshot ", 0) != 0) headless.push_back(l);
  EXPECT_EQ(lines_of(kobu_test::TempRoot::read_file(rec)), headless);
}

}  // namespace
