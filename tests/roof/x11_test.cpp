// The roof program on the X display under a private Xvfb, on the fixture project (named
// Desktop, so that the test command runs it alone and again on a miss): its main
// form with the roof of the top storey and the monitor, clicked through the X server, show
// the pixels of the headless pictures kept beside the program test. The screens are kept
// where KOBU_TEST_SCREENSHOT_DIR names (to be looked at).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/plat_png.h"
#include "platform/raster.h"
#include "platform/plat_script.h"
#include "roof/forms/roof_forms.h"
#include "tests/roof/roof_fixture.h"
#include "tests/support/job_spawn.h"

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

bool eventually(const std::function<bool()>& f, std::chrono::milliseconds limit = 8000ms) {
  const auto end = steady::now() + limit;
  while (steady::now() < end) {
    if (f()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return f();
}

class Desktop : public roof_test::RoofProject {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed: the display tests need it";
    RoofProject::SetUp();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb_ = kobu_test::start_job(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0", "1024x768x24"}, {},
        "/dev/null");
    close(fds[1]);
    std::string num;
    const auto end = steady::now() + 10s;
    while (steady::now() < end && num.find('\n') == std::string::npos) {
      pollfd p{fds[0], POLLIN, 0};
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
    if (program_ > 0) {
      kill(program_, SIGTERM);
      kobu_test::wait_job(program_, 3000ms);
    }
    if (dpy_) XCloseDisplay(dpy_);
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      kobu_test::wait_job(xvfb_, 3000ms);
    }
    RoofProject::TearDown();
  }
  void click(Window win, int x, int y) {
    ASSERT_EQ(kobu_test::wait_job(kobu_test::start_job({"xdotool", "mousemove", "--window", std::to_string(win),
                                                        std::to_string(x), std::to_string(y), "click", "1"},
                                                       {"DISPLAY=" + display_}, "/dev/null"),
                                  5000ms),
              0);
  }
  Window window(const std::string& title) {
    Window found = 0;
    eventually([&] { return (found = kobu_test::x11_window_titled(dpy_, title)) != 0; });
    return found;
  }
  // The window's pixels once they equal the kept picture (or the last ones after a while);
  // how many differ.
  size_t settle(Window w, const std::string& kept, plat_surface& got) {
    plat_surface want;
    if (!ras_load_png(kobu_test::source_dir() + "/" + kept, want)) return SIZE_MAX;
    return settle_on(w, want, got);
  }
  size_t settle_on(Window w, const plat_surface& want, plat_surface& got) {
    size_t diff = SIZE_MAX;
    eventually([&] {
      got = kobu_test::x11_grab(dpy_, w);
      if (got.width != want.width || got.height != want.height) return false;
      diff = 0;
      for (size_t i = 0; i < got.px.size(); ++i) diff += (got.px[i] & 0xFFFFFF) != (want.px[i] & 0xFFFFFF);
      return diff == 0;
    }, 4000ms);
    return diff;
  }
  void keep(const plat_surface& s, const char* name) {
    if (const char* dir = std::getenv("KOBU_TEST_SCREENSHOT_DIR")) {
      EXPECT_TRUE(plat_save_png(s, std::string(dir) + "/" + name));
    }
  }

  pid_t xvfb_ = -1, program_ = -1;
  std::string display_;
  Display* dpy_ = nullptr;
};

TEST_F(Desktop, ThePlanAndTheMonitorShowAsHeadless) {
  const std::string log = root_.host() + "/x11.log";
  program_ = kobu_test::start_job({KOBU_TEST_YANE}, {"KOBU_DISPLAY=x11", "DISPLAY=" + display_, "KOBU_ROOT=" + root_.host()},
                                  log);
  const Window main = window("屋根配置入力");
  ASSERT_TRUE(main) << kobu_test::TempRoot::read_file(log);
  // The toggles "リスト" and "通り名", then the panel "3D" (client pixels of the main form).
  click(main, 65, 366);
  click(main, 185, 366);
  plat_surface got;
  EXPECT_EQ(settle(main, "tests/roof/snapshots/main.png", got), 0u);
  keep(got, "roof-x11.png");
  // The monitor opens over the main form.
  click(main, 177, 26);
  const Window moni = window("モニタ");
  ASSERT_TRUE(moni) << kobu_test::TempRoot::read_file(log);
  EXPECT_EQ(settle(moni, "tests/roof/snapshots/monitor.png", got), 0u);
  keep(got, "roof-monitor-x11.png");
}

// A hipped roof dragged over the empty roof level through the X server, confirmed in its
// dialog: the main form shows what the same drag on the run script draws headless.
TEST_F(Desktop, ARoofEnteredThroughTheXServer) {
  plat_remove("C:\\DATA\\zd001\\YANED.DAT");
  // Headless first: the same gesture on the run script, and where the plan's pixels lie on the
  // form.
  const std::string want_png = root_.host() + "/headless.png";
  std::string err;
  ASSERT_TRUE(plat_script_load_text("press Image1 100 1899\nmove Image1 150 1850\nrelease Image1 209 1791\n"
                                    "modal 屋根一括 決定\nsnapshot TForm1 " + want_png + "\nclose TForm1\n", &err))
      << err;
  fh::point from{}, to{}, ok{};
  try {
    roof_make_forms(fh::application());
    auto* image = dynamic_cast<fh::control*>(fh::application().main_form()->find_component("Image1"));
    ASSERT_TRUE(image);
    from = image->to_form({100, 1899});
    to = image->to_form({209, 1791});
    auto* button = dynamic_cast<fh::control*>(fh::application().find_form("Tykeijo")->find_component("Button1"));
    ASSERT_TRUE(button);
    ok = button->to_form({40, 13});
    fh::application().run();
  } catch (const roof_test::stopped& s) {
    FAIL() << s.why;
  }
  fh::app_reset();
  roof_reset();
  plat_script_reset();
  plat_remove("C:\\DATA\\zd001\\YANED.DAT");

  const std::string log = root_.host() + "/x11.log";
  program_ = kobu_test::start_job({KOBU_TEST_YANE}, {"KOBU_DISPLAY=x11", "DISPLAY=" + display_, "KOBU_ROOT=" + root_.host()},
                                  log);
  const Window main = window("屋根配置入力");
  ASSERT_TRUE(main) << kobu_test::TempRoot::read_file(log);
  auto xdo = [&](const std::vector<std::string>& args) {
    std::vector<std::string> a = {"xdotool"};
    a.insert(a.end(), args.begin(), args.end());
    ASSERT_EQ(kobu_test::wait_job(kobu_test::start_job(a, {"DISPLAY=" + display_}, "/dev/null"), 5000ms), 0);
  };
  const std::string w = std::to_string(main);
  xdo({"mousemove", "--window", w, std::to_string(from.x), std::to_string(from.y), "mousedown", "1"});
  xdo({"mousemove", "--window", w, std::to_string((from.x + to.x) / 2), std::to_string((from.y + to.y) / 2)});
  xdo({"mousemove", "--window", w, std::to_string(to.x), std::to_string(to.y), "mouseup", "1"});
  const Window dialog = window("屋根一括");
  ASSERT_TRUE(dialog) << kobu_test::TempRoot::read_file(log);
  std::this_thread::sleep_for(200ms);
  click(dialog, ok.x, ok.y);
  plat_surface got;
  // The headless picture was saved by the script's snapshot (a host path, not a kept file).
  plat_surface want;
  ASSERT_TRUE(ras_load_png(want_png, want));
  const size_t diff = settle_on(main, want, got);
  keep(got, "roof-mouse-x11.png");
  // The status line shows where the pointer last was: the X run moved it, the script did too.
  EXPECT_LT(diff, got.px.size() / 100);
}

}  // namespace
