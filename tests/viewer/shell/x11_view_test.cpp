// The viewer on the X11 display under a private Xvfb: item 32, the wall plan, the floor plan
// and the wall, beam and opening elevation opened by the run script in their windows inside
// the frame (sample 3's two elevations and sample 4's pile elevation after the main job entered and
// calculated them), shown on the display as the headless run
// renders them, and kept as reference pictures; the splash and the about box likewise.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "toolkit/dialog.h"
#include "platform/plat_ini.h"
#include "toolkit/raster.h"
#include "tests/support/job_spawn.h"
#include "tests/support/snapshot.h"
#include "tests/viewer/shell/shell_test.h"
#include "viewer/shell/splash.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/suite_install.h"
#include "tests/support/x11_grab.h"
#include "tests/support/x11_here.h"

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

// A child process with the environment entries added, its output into a log file.
pid_t launch(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& log, int inherit = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : env) putenv(strdup(e.c_str()));
  if (const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600); fd >= 0) {
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
  }
  for (int fd = 3; fd < 256; ++fd)
    if (fd != inherit) close(fd);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// The child's exit status once it ended, or -1 after killing it when the time ran out.
int finish(pid_t pid, std::chrono::milliseconds within) {
  int status = 0;
  const auto until = clock_type::now() + within;
  do {
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(10ms);
  } while (clock_type::now() < until);
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

class X11Session : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    for (const char* tool : {"Xvfb", "xdotool"})
      if (system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << tool << " is not installed: the display session needs it";
    kobu_test::building b;
    b.above = 2;
    make(b);
    wfc_closeall();
    std::filesystem::copy_file(std::string(KOBU_TEST_WSDIR) + "/D-3.WS", root.host("C:\\KOBU\\wsdir\\D-3.WS"));
    // Both runs open the frame at the same place and size.
    const std::string ini = "C:\\WINDOWS\\KOBU_3.INI";
    for (const auto& [key, value] : {std::pair{"w_outp_x", "20"}, {"w_outp_y", "20"},
                                     {"w_outp_w", "560"}, {"w_outp_h", "360"}})
      ASSERT_TRUE(plat_profile_write_string("WINDOW", key, value, ini));
    log_ = root.host() + "/kobuview.log";
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    server_ = launch({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-nolisten", "tcp", "-screen",
                      "0", "1024x768x24"},
                     {}, "/dev/null", pipe_fds[1]);
    close(pipe_fds[1]);
    std::string number;
    const auto until = clock_type::now() + 10s;
    while (number.find('\n') == std::string::npos && clock_type::now() < until) {
      pollfd p{pipe_fds[0], POLLIN, 0};
      char c = 0;
      if (poll(&p, 1, 100) > 0 && read(pipe_fds[0], &c, 1) == 1) number += c;
    }
    close(pipe_fds[0]);
    ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
    display_ = ":" + number.substr(0, number.find('\n'));
    dpy_ = XOpenDisplay(display_.c_str());
    ASSERT_TRUE(dpy_);
  }
  void TearDown() override {
    if (viewer_ > 0) {
      kill(viewer_, SIGTERM);
      finish(viewer_, 3000ms);
    }
    if (dpy_) XCloseDisplay(dpy_);
    if (server_ > 0) {
      kill(server_, SIGTERM);
      finish(server_, 3000ms);
    }
    Shell::TearDown();
  }
  // kobuview on project 1 with the run script, on the display or headless.
  pid_t viewer(const std::string& script, bool on_display) {
    const std::string path = root.host() + (on_display ? "/x11.script" : "/headless.script");
    kobu_test::TempRoot::write_file(path, script);
    std::vector<std::string> env = {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=60", "KOBU_SCRIPT=" + path,
                                    on_display ? "KOBU_DISPLAY=x11" : "KOBU_DISPLAY="};
    if (on_display) env.push_back("DISPLAY=" + display_);
    return launch({KOBU_TEST_KOBUVIEW, "1"}, env, log_);
  }
  // The viewable top-level window whose UTF-8 title is `title` (0 when none appears in time).
  Window top_level(const std::string& title) {
    const Atom name = XInternAtom(dpy_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
    for (const auto until = clock_type::now() + 10s; clock_type::now() < until;
         std::this_thread::sleep_for(25ms)) {
      Window root_w = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root_w, &parent, &children, &count)) continue;
      Window found = 0;
      for (unsigned k = 0; k < count && !found; ++k) {
        XWindowAttributes attr;
        if (!XGetWindowAttributes(dpy_, children[k], &attr) || attr.map_state != IsViewable) continue;
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, rest = 0;
        unsigned char* text = nullptr;
        if (XGetWindowProperty(dpy_, children[k], name, 0, 256, False, utf8, &type, &format, &n, &rest,
                               &text) == Success && text) {
          if (title == reinterpret_cast<const char*>(text)) found = children[k];
          XFree(text);
        }
      }
      if (children) XFree(children);
      if (found) return found;
    }
    return 0;
  }

  void shows_as_headless(int item, const std::string& kept);
  // The suite installed into the root and the shipped sample n entered and calculated by its
  // main job, as the first project of the data folder.
  void sample(int n) {
    const std::string inst = root.host() + "/c/KOBU";
    std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
    ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
    ASSERT_EQ(kobu_test::spawn_job({inst + "/kobujob", inst + "/samples/sample" + std::to_string(n) + ".txt"},
                                   {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=240"}, root.host() + "/job.txt"),
              0)
        << kobu_test::TempRoot::read_file(root.host() + "/job.txt");
  }

  std::string display_, log_;
  Display* dpy_ = nullptr;
  pid_t server_ = -1, viewer_ = -1;
};

// Opens the item by the run script headless (its snapshot of the frame) and then on the
// display: the frame window shows the same pixels, kept as the reference picture.
void X11Session::shows_as_headless(int item, const std::string& kept) {
  if (viewer_ > 0) {
    // The viewer of an earlier item on the display ends first.
    kill(viewer_, SIGTERM);
    finish(viewer_, 3000ms);
    viewer_ = -1;
  }
  const std::string want_png = root.host() + "/item" + std::to_string(item) + ".png";
  const std::string open = "open " + std::to_string(item) + "\n";
  ASSERT_EQ(finish(viewer(open + "snapshot 0 \"" + want_png + "\"\nclose 0\n", false), 20000ms), 0)
      << kobu_test::TempRoot::read_file(log_);
  plat_surface want;
  ASSERT_TRUE(ras_load_png(want_png, want));
  ASSERT_EQ(want.width, 560);
  ASSERT_EQ(want.height, 360);

  viewer_ = viewer(open, true);
  // The output selection opens first on a display: Esc cancels it, then the script opens the
  // item. (A dialog takes the focus itself when it is mapped.)
  const pid_t key = launch({"sh", "-c", "xdotool search --sync --onlyvisible --name '^出力選択' >/dev/null && sleep 0.3 && "
                                        "xdotool key Escape"},
                           {"DISPLAY=" + display_}, log_);
  ASSERT_EQ(finish(key, 10000ms), 0) << kobu_test::TempRoot::read_file(log_);
  const Window frame_window = top_level(VIEW_FRAME_TITLE);
  ASSERT_TRUE(frame_window) << kobu_test::TempRoot::read_file(log_);
  plat_surface shown;
  for (const auto until = clock_type::now() + 5s; clock_type::now() < until;
       std::this_thread::sleep_for(50ms)) {
    shown = kobu_test::x11_grab(dpy_, frame_window);
    if (shown.width == want.width && shown.height == want.height && shown.px == want.px) break;
  }
  EXPECT_EQ(shown.width, 560);
  EXPECT_EQ(shown.height, 360);
  EXPECT_TRUE(shown.px == want.px) << "the display shows the headless render";
  EXPECT_TRUE(kobu_test::snapshot_check(shown, kept));
}

TEST_F(X11Session, AnItemWindowInsideTheFrameOnTheDisplay) {
  shows_as_headless(32, "tests/viewer/shell/snapshots/item32_x11.png");
}

// The wall plan of a building with walls on both floors in its figure window.
TEST_F(X11Session, TheWallPlanInItsFigureWindowOnTheDisplay) {
  kobu_test::building b;
  b.above = 2;
  b.xspans = {910, 1820, 910};
  b.yspans = {1820, 2730};
  for (int z = 1; z <= 2; ++z)
    b.wall(kobu_test::x_edge(0, 0, z), 1).wall(kobu_test::x_edge(1, 0, z), 1).wall(kobu_test::y_edge(0, 0, z), 1)
        .wall(kobu_test::y_edge(3, 1, z), 1);
  b.list(WF_WLIST, kobu_test::named_record<wlist_rec>("W-OUT"));
  make(b);
  wfc_closeall();
  shows_as_headless(63, "tests/viewer/figures/snapshots/wall_plan_x11.png");
}

// The wall, beam and opening elevation of a two-storey building with a window and a door in
// its first lower wall and a beam under its second upper wall, in its figure window.
TEST_F(X11Session, TheElevationInItsFigureWindowOnTheDisplay) {
  kobu_test::building b;
  b.above = 2;
  b.xspans = {3640, 2730};
  b.yspans = {1820};
  for (int z = 1; z <= 2; ++z) b.wall(kobu_test::x_edge(0, 0, z), 1).wall(kobu_test::x_edge(1, 0, z), 1);
  b.opening(kobu_test::x_edge(0, 0, 1), 1).beam(kobu_test::x_edge(1, 0, 2), 1);
  b.list(WF_WLIST, kobu_test::named_record<wlist_rec>("W-OUT"));
  glist_rec g = kobu_test::named_record<glist_rec>("G1");
  g.depth = 300;
  b.list(WF_GLIST, g);
  klist2x4_rec k = kobu_test::named_record<klist2x4_rec>("K1");
  k.count = 2;
  k.opening[0].x = 455, k.opening[0].sill = 900, k.opening[0].width = 910, k.opening[0].height = 1200;
  k.opening[1].x = 1820, k.opening[1].width = 910, k.opening[1].height = 2000;
  b.list(WF_KLIST2X4, k);
  make(b);
  // The frame elevations are offered once the model stands (the axial step done).
  std::vector<ccpm_rec> c = wfc_read_all<ccpm_rec>(WF_CCPM);
  ASSERT_EQ(c.size(), 1u);
  c[0].done |= CCPM_LOADS | CCPM_AXIAL;
  ASSERT_GE(wfc_writ(WF_CCPM, 0, 1, c.data()), 0);
  wfc_closeall();
  shows_as_headless(71, "tests/viewer/figures/snapshots/elevation_x11.png");
}

// Sample 3 entered and calculated by the installed main job: its wall, beam and opening
// elevation and its stress wall and frame elevation in their figure windows.
TEST_F(X11Session, SampleThreesElevationsInTheirFigureWindowsOnTheDisplay) {
  ASSERT_NO_FATAL_FAILURE(sample(3));
  shows_as_headless(71, "tests/viewer/figures/snapshots/sample3_elevation_x11.png");
  shows_as_headless(154, "tests/viewer/figures/snapshots/sample3_stress_frame_x11.png");
}

// Sample 4 on its piles: the pile elevation in its figure window.
TEST_F(X11Session, SampleFoursPileElevationInItsFigureWindowOnTheDisplay) {
  ASSERT_NO_FATAL_FAILURE(sample(4));
  shows_as_headless(224, "tests/viewer/figures/snapshots/sample4_pile_elevation_x11.png");
}

// The splash half way through the items and the about box, as this process shows them on
// the display, kept as pictures; the about box left by Esc there.
class DesktopHere : public Shell {};

TEST_F(DesktopHere, TheSplashAndTheAboutBoxOnTheDisplay) {
  kobu_test::x11_here x;
  if (const std::string why = x.open(); !why.empty()) GTEST_SKIP() << why;
  splash_open(VIEW_ITEMS);
  for (int i = 1; i <= 140; ++i) {
    splash_count(i);
    splash_step();
  }
  plat_surface shown;
  int widest = 0;  // the bar's filled columns: 198 * 140 / 281 = 98.6
  for (const auto until = clock_type::now() + 5s; widest != 98 && clock_type::now() < until;
       std::this_thread::sleep_for(50ms)) {
    // The display shows what is drawn when the program polls, as the preparation does.
    plat_display_backend()->poll();
    const Window w = kobu_test::x11_window_titled(x.dpy(), "");
    if (!w) continue;
    shown = kobu_test::x11_grab(x.dpy(), w);
    widest = 0;
    for (int y = 0; y < shown.height; ++y) {
      int n = 0;
      for (int k = 0; k < shown.width; ++k) n += shown.px[static_cast<size_t>(y * shown.width + k)] == 0x000080u;
      widest = std::max(widest, n);
    }
  }
  EXPECT_EQ(widest, 98);
  EXPECT_TRUE(kobu_test::snapshot_check(shown, "tests/viewer/shell/snapshots/splash_x11.png"));
  splash_close();

  const std::string png = root.host() + "/about.png";
  const pid_t watcher = x.shoot(plat_cp932_to_utf8(sj("バージョン情報")), png, "Escape");
  EXPECT_EQ(about_dialog(), DLG_IDCANCEL);
  ASSERT_EQ(kobu_test::x11_here::done(watcher), 0);
  plat_surface about;
  ASSERT_TRUE(ras_load_png(png, about));
  EXPECT_TRUE(kobu_test::snapshot_check(about, "tests/viewer/shell/snapshots/about_x11.png"));
}

// The floor plan of a two-storey building with named floors in its figure window (the window
// opens on the ground floor, level 0).
TEST_F(X11Session, TheFloorPlanInItsFigureWindowOnTheDisplay) {
  kobu_test::building b;
  b.above = 2;
  b.xspans = {1820, 2730};
  b.yspans = {1820};
  for (int z = 0; z <= 1; ++z)
    b.wall(kobu_test::x_edge(0, 0, z), 1).wall(kobu_test::x_edge(1, 0, z), 1).wall(kobu_test::y_edge(0, 0, z), 1)
        .wall(kobu_test::y_edge(2, 0, z), 1)
        .floor(kobu_test::panel(0, 0, z), 1)
        .floor(kobu_test::panel(1, 0, z), 2);
  b.list(WF_WLIST, kobu_test::named_record<wlist_rec>("W-OUT"));
  slist_rec f = kobu_test::named_record<slist_rec>("FL-LIVING");
  b.list(WF_SLIST, f);
  f = kobu_test::named_record<slist_rec>("FL-BATH");
  f.span_dir = 1;
  b.list(WF_SLIST, f);
  make(b);
  wfc_closeall();
  shows_as_headless(64, "tests/viewer/figures/snapshots/floor_plan_x11.png");
}

}  // namespace
