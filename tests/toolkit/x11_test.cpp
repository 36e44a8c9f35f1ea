// The X11 display under a private Xvfb: programs driven with real X events (xdotool), their
// windows read back with XGetImage and compared with the headless render of the same state.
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
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/window/win_slot.h"
#include "toolkit/dialog.h"
#include "platform/plat_clip.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_process.h"
#include "platform/plat_text.h"
#include "toolkit/plat_x11.h"
#include "toolkit/raster.h"
#include "tests/support/job_spawn.h"
#include "tests/support/temp_root.h"

// Last: Xlib's macros (None, Status ...) would clash with names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/x11_grab.h"

namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

bool on_path(const char* prog) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string dir;
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
  return false;
}

// Start a program with extra environment entries; its output goes to log (or nowhere).
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& log = "/dev/null", int keep_fd = -1) {
  pid_t p = fork();
  if (p == 0) {
    for (const auto& e : env) putenv(strdup(e.c_str()));
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    for (int f = 3; f < 256; ++f)
      if (f != keep_fd) close(f);
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execvp(a[0], a.data());
    _exit(127);
  }
  return p;
}

// Wait for a child; -1 when it did not end in time (it is killed then).
int wait_exit(pid_t p, std::chrono::milliseconds limit) { return kobu_test::wait_job(p, limit); }

bool eventually(const std::function<bool()>& f, std::chrono::milliseconds limit = 5000ms) {
  auto end = steady::now() + limit;
  while (steady::now() < end) {
    if (f()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return f();
}

std::string read_file(const std::string& p) { return kobu_test::TempRoot::read_file(p); }

plat_surface crop(const plat_surface& s, int x, int y, int w, int h) {
  plat_surface c;
  c.resize(w, h);
  for (int r = 0; r < h; ++r)
    for (int k = 0; k < w; ++k)
      c.px[static_cast<size_t>(r * w + k)] = s.px[static_cast<size_t>((y + r) * s.width + x + k)];
  return c;
}

size_t differing(const plat_surface& a, const plat_surface& b) {
  if (a.width != b.width || a.height != b.height) return static_cast<size_t>(-1);
  size_t n = 0;
  for (size_t i = 0; i < a.px.size(); ++i) n += (a.px[i] & 0xFFFFFF) != (b.px[i] & 0xFFFFFF);
  return n;
}

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed: the display tests need it";
    if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: the display tests need it";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Xvfb picks a free display number and writes it to the pipe.
    xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
                   "1024x768x24"},
                  {}, "/dev/null", fds[1]);
    close(fds[1]);
    std::string num;
    auto end = steady::now() + 10s;
    while (steady::now() < end && num.find('\n') == std::string::npos) {
      struct pollfd p {
        fds[0], POLLIN, 0
      };
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(fds[0], &c, 1) != 1) break;
      num += c;
    }
    close(fds[0]);
    ASSERT_NE(num.find('\n'), std::string::npos) << "Xvfb did not start";
    display_ = ":" + num.substr(0, num.find('\n'));
    dpy_ = XOpenDisplay(display_.c_str());
    ASSERT_TRUE(dpy_) << "cannot open " << display_;
    out_ = root_.host() + "/demo.out";
    log_ = root_.host() + "/demo.log";
  }

  void TearDown() override {
    for (pid_t p : programs_) {
      kill(p, SIGKILL);
      waitpid(p, nullptr, 0);
    }
    plat_x11_close();
    dlg_reset();
    win_reset();
    if (dpy_) XCloseDisplay(dpy_);
    if (xvfb_ > 0 && !xvfb_gone_) {
      kill(xvfb_, SIGTERM);
      if (wait_exit(xvfb_, 3000ms) < 0) ADD_FAILURE() << "Xvfb did not stop";
    }
  }

  void kill_xvfb() {
    XCloseDisplay(dpy_);  // this process's own connection goes first
    dpy_ = nullptr;
    kill(xvfb_, SIGKILL);
    waitpid(xvfb_, nullptr, 0);
    xvfb_gone_ = true;
  }

  std::vector<std::string> env(bool desktop) {
    std::vector<std::string> e = {"KOBU_ROOT=" + root_.host(), "KOBU_X11_DEMO_OUT=" + out_,
                                  "KOBU_DEADLINE=30"};
    if (desktop) {
      e.push_back("DISPLAY=" + display_);
      e.push_back("KOBU_DISPLAY=x11");
    } else {
      e.push_back("KOBU_DISPLAY=");
    }
    return e;
  }

  pid_t demo(const std::string& mode, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> e = env(true);
    e.insert(e.end(), extra.begin(), extra.end());
    pid_t p = spawn({KOBU_X11_DEMO, mode}, e, log_);
    programs_.push_back(p);
    return p;
  }

  int finish(pid_t p, std::chrono::milliseconds limit = 5000ms) {
    int rc = wait_exit(p, limit);
    std::erase(programs_, p);
    return rc;
  }

  // The same program headless, its run script given.
  void headless(const std::string& mode, const std::string& script) {
    std::string sp = root_.host() + "/run.script";
    kobu_test::TempRoot::write_file(sp, script);
    std::vector<std::string> e = env(false);
    e.push_back("KOBU_SCRIPT=" + sp);
    e.push_back("KOBU_X11_DEMO_OUT=" + root_.host() + "/headless.out");
    ASSERT_EQ(wait_exit(spawn({KOBU_X11_DEMO, mode}, e, log_), 10000ms), 0) << read_file(log_);
  }

  void xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> a = {"xdotool"};
    a.insert(a.end(), args.begin(), args.end());
    ASSERT_EQ(wait_exit(spawn(a, {"DISPLAY=" + display_}), 5000ms), 0) << "xdotool " << args[0];
  }

  // Gives the characters key codes of their own before xdotool types them. Without this
  // xdotool maps each character onto one spare key code and maps it back at once, and a
  // program that looks the key up after the change back finds no symbol (a lost character
  // on a busy machine).
  void keymap_add(const std::string& utf8) {
    int lo = 0, hi = 0, per = 0;
    XDisplayKeycodes(dpy_, &lo, &hi);
    KeySym* map = XGetKeyboardMapping(dpy_, static_cast<KeyCode>(lo), hi - lo + 1, &per);
    ASSERT_TRUE(map);
    int kc = hi;
    for (size_t i = 0; i < utf8.size();) {
      // One UTF-8 sequence to its code point; Unicode keysyms are 0x1000000 + code point.
      unsigned char c = static_cast<unsigned char>(utf8[i]);
      int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
      for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      i += static_cast<size_t>(n);
      while (kc >= lo) {
        bool empty = true;
        for (int j = 0; j < per; ++j)
          if (map[(kc - lo) * per + j] != NoSymbol) empty = false;
        if (empty) break;
        --kc;
      }
      ASSERT_GE(kc, lo) << "no spare key code";
      std::vector<KeySym> syms(static_cast<size_t>(per), NoSymbol);
      syms[0] = syms[1 % per] = 0x1000000 | cp;
      XChangeKeyboardMapping(dpy_, kc, per, syms.data(), 1);
      --kc;
    }
    XFree(map);
    XSync(dpy_, False);
  }

  bool has_line(const std::string& line, const std::string& file = "") {
    std::stringstream ss(read_file(file.empty() ? out_ : file));
    std::string l;
    while (std::getline(ss, l))
      if (l == line) return true;
    return false;
  }
  std::string line_starting(const std::string& prefix, const std::string& file) {
    std::stringstream ss(read_file(file));
    std::string l;
    while (std::getline(ss, l))
      if (l.rfind(prefix, 0) == 0) return l;
    return {};
  }

  std::string title(Window w) { return kobu_test::x11_title(dpy_, w); }

  // A viewable top-level window of that title (UTF-8); 0 when none appears in time.
  Window window(const std::string& utf8_title) {
    Window found = 0;
    eventually([&] { return (found = kobu_test::x11_window_titled(dpy_, utf8_title)) != 0; });
    return found;
  }

  plat_surface grab(Window w) { return kobu_test::x11_grab(dpy_, w); }

  // The window's pixels become the expected ones in time.
  ::testing::AssertionResult shows(Window w, const plat_surface& want) {
    size_t diff = 0;
    if (eventually([&] { return (diff = differing(grab(w), want)) == 0; }, 3000ms))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff << " pixels differ from the headless render";
  }

  plat_surface png(const std::string& path) {
    plat_surface s;
    EXPECT_TRUE(ras_load_png(path, s)) << path;
    return s;
  }

  kobu_test::TempRoot root_;
  pid_t xvfb_ = -1;
  bool xvfb_gone_ = false;
  std::string display_;
  Display* dpy_ = nullptr;
  std::string out_, log_;
  std::vector<pid_t> programs_;
};

TEST_F(Desktop, SlotWindowShowsTheHeadlessPixelsAndTakesMouseAndKeys) {
  // Headless: a click at client (50, 60), i.e. drawing y 200 - 60 - 1.
  std::string first = root_.host() + "/first.png", want = root_.host() + "/slot.png";
  headless("slot",
           "snapshot 0 " + first + "\nclick left 0 50 139\nsnapshot 0 " + want + "\nkey q\n");

  pid_t p = demo("slot");
  Window w = window("x11 demo");
  ASSERT_TRUE(w) << read_file(log_);
  XWindowAttributes wa;
  ASSERT_TRUE(XGetWindowAttributes(dpy_, w, &wa));
  EXPECT_EQ(wa.width, 320);
  EXPECT_EQ(wa.height, 200);
  EXPECT_TRUE(shows(w, png(first)));
  xdotool({"mousemove", "--window", std::to_string(w), "50", "60", "click", "1"});
  ASSERT_TRUE(eventually([&] { return has_line("click 50 139"); })) << read_file(out_);
  EXPECT_TRUE(shows(w, png(want)));
  // Two quick clicks are a double click.
  xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_TRUE(eventually([&] { return has_line("dblclick"); })) << read_file(out_);
  // Keys of the key table, and text as CP932 bytes, lead byte first.
  xdotool({"key", "Return", "Left", "Delete"});
  keymap_add("木");
  xdotool({"type", "--delay", "40", "a木"});
  xdotool({"key", "q"});
  EXPECT_EQ(finish(p), 0) << read_file(log_);
  EXPECT_TRUE(has_line("end"));
  std::string keys;
  std::stringstream ss(read_file(out_));
  for (std::string l; std::getline(ss, l);)
    if (l.rfind("key ", 0) == 0) keys += l.substr(4) + " ";
  EXPECT_EQ(keys, "0D F0 19 61 96 D8 ");
}

TEST_F(Desktop, ModalDialogTakesTypedJapaneseText) {
  std::string want = root_.host() + "/101.png";
  headless("kanji",
           "dlg_type 101 1000 木造住宅\ndlg_snapshot 101 " + want + "\ndlg_key 101 enter\n");
  std::string typed = line_starting("kanji ", root_.host() + "/headless.out");
  ASSERT_EQ(typed, "kanji 96D891A28F5A91EE");  // CP932 of the four characters, lead bytes first

  pid_t p = demo("kanji");
  Window d = window("漢字入力");
  ASSERT_TRUE(d) << read_file(log_);
  Window owner = 0;
  EXPECT_TRUE(XGetTransientForHint(dpy_, d, &owner));
  EXPECT_EQ(owner, window("x11 kanji"));
  keymap_add("木造住宅");
  xdotool({"type", "--delay", "40", "木造住宅"});
  // The window shows the dialog's client area; the caption is the window manager's.
  plat_surface full = png(want);
  EXPECT_TRUE(shows(d, crop(full, 1, 24, full.width - 2, full.height - 25)));
  xdotool({"key", "Return"});
  EXPECT_EQ(finish(p), 0) << read_file(log_);
  EXPECT_TRUE(has_line(typed)) << read_file(out_);
}

TEST_F(Desktop, LaunchHandshakeBetweenTwoProgramsOnTheDisplay) {
  kobu_test::TempRoot::write_file(root_.host("C:\\WINDOWS\\KOBU_3.INI"), "C:\\KOBU\r\n");
  std::filesystem::create_directories(root_.host("C:\\KOBU"));
  std::filesystem::create_symlink(KOBU_X11_DEMO, root_.host("C:\\KOBU") + "/kobuview");
  std::string want = root_.host() + "/launcher.png";
  headless("slot", "snapshot 0 " + want + "\nkey q\n");  // the same drawing, untouched
  pid_t p = demo("launch");
  Window launcher = window("x11 launcher");
  ASSERT_TRUE(launcher) << read_file(log_);
  Window child = window("x11 child");
  ASSERT_TRUE(child) << read_file(log_);
  EXPECT_TRUE(shows(child, png(want))) << "child";
  // Covered and uncovered while it waits, the launcher's window is painted again.
  XSetWindowAttributes a;
  a.override_redirect = True;
  a.background_pixel = 0;
  Window cover = XCreateWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1024, 768, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(dpy_, cover);
  XSync(dpy_, False);
  XDestroyWindow(dpy_, cover);
  XSync(dpy_, False);
  EXPECT_TRUE(shows(launcher, png(want)));
  xdotool({"mousemove", "--window", std::to_string(child), "10", "10", "click", "1"});
  EXPECT_TRUE(eventually([&] { return has_line("exec_wait 0"); })) << read_file(out_);
  EXPECT_EQ(finish(p), 0) << read_file(log_);
}

TEST_F(Desktop, LostDisplayEndsTheProgramThroughItsEndPath) {
  pid_t p = demo("slot");
  ASSERT_TRUE(window("x11 demo")) << read_file(log_);
  kill_xvfb();
  EXPECT_EQ(finish(p), 3) << read_file(log_);
  EXPECT_TRUE(has_line("destroyed")) << read_file(out_);
  EXPECT_FALSE(has_line("end"));
  ASSERT_TRUE(plat_clip_open());
  std::string text;
  EXPECT_TRUE(plat_clip_get_text(text));
  EXPECT_EQ(text.substr(0, 6), "ENDSIM");
  EXPECT_EQ(plat_clip_text_owner(), static_cast<long>(p));
  plat_clip_close();
  EXPECT_NE(read_file(log_).find("connection to the X display was lost"), std::string::npos);
}

TEST_F(Desktop, EditsTakeTheCaretKeysAtTheInsertionPoint) {
  pid_t p = demo("kanji");
  Window d = window("漢字入力");
  ASSERT_TRUE(d) << read_file(log_);
  xdotool({"type", "--delay", "40", "abcd"});
  xdotool({"key", "--delay", "40", "Home", "Delete", "End", "Left", "BackSpace"});
  xdotool({"type", "--delay", "40", "X"});
  xdotool({"key", "Return"});
  EXPECT_EQ(finish(p), 0) << read_file(log_);
  EXPECT_TRUE(has_line("kanji 625864")) << read_file(out_);  // "bXd"
}

// The input method server ends (killed) while a dialog takes text, and comes back: keys go on
// arriving without it, and through it again once it is there.
TEST_F(Desktop, TheProgramOutlivesItsInputMethodServer) {
  if (!on_path("uim-xim")) GTEST_SKIP() << "uim-xim is not installed: no input method server";
  // The server serves the Japanese locale only: one made for this test where the system has
  // just C.UTF-8.
  if (!on_path("localedef")) GTEST_SKIP() << "localedef is not installed: no Japanese locale";
  std::string locales = root_.host() + "/locale";
  std::filesystem::create_directories(locales);
  ASSERT_EQ(wait_exit(spawn({"localedef", "-i", "ja_JP", "-f", "UTF-8", locales + "/ja_JP.UTF-8"},
                            {}, root_.host() + "/localedef.log"),
                      60000ms),
            0)
      << read_file(root_.host() + "/localedef.log");
  const std::vector<std::string> locale_env = {"LOCPATH=" + locales, "LC_ALL=ja_JP.UTF-8"};
  Atom server = XInternAtom(dpy_, "@server=uim", False);
  std::vector<std::string> im_env = {"DISPLAY=" + display_};
  im_env.insert(im_env.end(), locale_env.begin(), locale_env.end());
  auto start_im = [&] {
    pid_t im = spawn({"uim-xim"}, im_env, root_.host() + "/uim.log");
    programs_.push_back(im);
    EXPECT_TRUE(eventually([&] { return XGetSelectionOwner(dpy_, server) != None; }))
        << "uim-xim did not start: " << read_file(root_.host() + "/uim.log");
    return im;
  };
  pid_t im = start_im();
  std::vector<std::string> demo_env = locale_env;
  demo_env.push_back("XMODIFIERS=@im=uim");
  pid_t p = demo("kanji", demo_env);
  Window d = window("漢字入力");
  ASSERT_TRUE(d) << read_file(log_);
  std::this_thread::sleep_for(300ms);
  xdotool({"type", "--delay", "60", "ab"});
  std::this_thread::sleep_for(300ms);
  kill(im, SIGKILL);
  waitpid(im, nullptr, 0);
  std::erase(programs_, im);
  ASSERT_TRUE(eventually([&] { return XGetSelectionOwner(dpy_, server) == None; }));
  xdotool({"type", "--delay", "60", "cd"});
  EXPECT_TRUE(eventually([&] { return read_file(log_).find("input method ended") != std::string::npos; }))
      << read_file(log_);
  start_im();
  EXPECT_TRUE(eventually([&] { return read_file(log_).find("input method is connected") != std::string::npos; }))
      << read_file(log_);
  std::this_thread::sleep_for(300ms);
  xdotool({"type", "--delay", "60", "ef"});
  xdotool({"key", "Return"});
  EXPECT_EQ(finish(p), 0) << read_file(log_);
  EXPECT_TRUE(has_line("kanji 616263646566")) << read_file(out_) << read_file(log_);
}

// In this process: the backend opened on the private display.
class DesktopHere : public Desktop {
 protected:
  void SetUp() override {
    Desktop::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string why;
    ASSERT_TRUE(plat_x11_open(display_.c_str(), &why)) << why;
    win_reset();
  }
  void focus_round();
  // Let the backend take what arrived (it stays queued).
  void settle() {
    plat_msg m;
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(40ms);
      plat_peek_message(m, false);
    }
  }
};

intptr_t plain_proc(plat_hwnd w, unsigned msg, uintptr_t wp, intptr_t lp) {
  return plat_def_window_proc(w, msg, wp, lp);
}

TEST_F(DesktopHere, ClipboardTextAndSavedAreasAreOfferedAsXClipboard) {
  const uint32_t px[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  ASSERT_TRUE(plat_clip_open());
  plat_clip_empty();
  plat_clip_set_text(sj("木造 2x4"));
  plat_clip_set_bitmap(3, 2, px);
  plat_clip_close();
  settle();
  Atom clip = XInternAtom(dpy_, "CLIPBOARD", False);
  Atom prop = XInternAtom(dpy_, "KOBU_TEST", False);
  ASSERT_NE(XGetSelectionOwner(dpy_, clip), static_cast<Window>(None));
  Window me = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
  // What another client gets for a target (the backend answers while this process pumps).
  auto paste = [&](const char* target) {
    XConvertSelection(dpy_, clip, XInternAtom(dpy_, target, False), prop, me, CurrentTime);
    XFlush(dpy_);
    XEvent ev;
    std::string got;
    EXPECT_TRUE(eventually([&] {
      plat_msg m;
      plat_peek_message(m, false);
      return XCheckTypedWindowEvent(dpy_, me, SelectionNotify, &ev) == True;
    })) << target;
    if (ev.xselection.property != prop) return std::string("(refused)");
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, me, prop, 0, 1 << 20, True, AnyPropertyType, &type, &format, &n,
                           &after, &data) == Success &&
        data) {
      got.assign(reinterpret_cast<char*>(data), n);
      XFree(data);
    }
    return got;
  };
  EXPECT_EQ(paste("UTF8_STRING"), "木造 2x4");
  EXPECT_EQ(paste("STRING"), "?? 2x4");  // Latin-1: the kanji have no form there
  std::string png_path = root_.host() + "/pasted.png";
  kobu_test::TempRoot::write_file(png_path, paste("image/png"));
  plat_surface pasted = png(png_path);
  ASSERT_EQ(pasted.width, 3);
  ASSERT_EQ(pasted.height, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pasted.px[static_cast<size_t>(i)] & 0xFFFFFF, px[i]) << i;
  EXPECT_EQ(paste("TEXT_OF_NO_KIND"), "(refused)");

  // Another process changing the shared clipboard ends the offer.
  pid_t p = fork();
  if (p == 0) {
    plat_clip_open();
    plat_clip_empty();
    plat_clip_set_text("other");
    plat_clip_close();
    _exit(0);
  }
  ASSERT_EQ(wait_exit(p, 5000ms), 0);
  settle();
  EXPECT_EQ(XGetSelectionOwner(dpy_, clip), static_cast<Window>(None));
}

// Messages the backend queued for the windows (repaints left out).
std::vector<plat_msg> taken(std::function<void()> settle) {
  settle();
  std::vector<plat_msg> out;
  plat_msg m;
  while (plat_peek_message(m, true))
    if (m.message != PLAT_WM_PAINT) out.push_back(m);
  return out;
}

TEST_F(DesktopHere, MouseCaptureWheelResizeAndCloseBecomeMessages) {
  plat_register_class("plain", 0, plain_proc);
  plat_hwnd a = plat_create_window("plain", "A", PLAT_WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                   100 + PLAT_CAPTION_HEIGHT, 0);
  plat_hwnd b =
      plat_create_window("plain", "B", PLAT_WS_CAPTION, 300, 0, 200, 100 + PLAT_CAPTION_HEIGHT, 0);
  plat_show_window(a, PLAT_SW_SHOW);
  plat_show_window(b, PLAT_SW_SHOW);
  auto pump = [this] { settle(); };
  taken(pump);
  Window xa = plat_x11_window_id(a), xb = plat_x11_window_id(b);

  // The wheel, then a click on B while A holds the capture: A gets it, in its own coordinates.
  xdotool({"mousemove", "--window", std::to_string(xb), "20", "30", "click", "5"});
  std::vector<plat_msg> got = taken(pump);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().message, PLAT_WM_MOUSEWHEEL);
  EXPECT_EQ(static_cast<int16_t>(plat_hi_word(static_cast<intptr_t>(got.back().wparam))), -120);
  plat_set_capture(a);
  xdotool({"click", "1"});
  got = taken(pump);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].hwnd, a);
  EXPECT_EQ(got[0].message, PLAT_WM_LBUTTONDOWN);
  EXPECT_EQ(plat_lo_word(got[0].lparam), 320);  // B's x 300 + 20
  EXPECT_EQ(plat_hi_word(got[0].lparam), 30);
  EXPECT_EQ(got[1].message, PLAT_WM_LBUTTONUP);
  plat_release_capture();

  // Sized by the window manager: the surface follows and the program hears of it.
  XResizeWindow(dpy_, xa, 260, 150);
  XSync(dpy_, False);
  got = taken(pump);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().message, PLAT_WM_SIZE);
  EXPECT_EQ(plat_lo_word(got.back().lparam), 260);
  EXPECT_EQ(plat_hi_word(got.back().lparam), 150);
  EXPECT_EQ(plat_window_surface(a)->width, 260);
  EXPECT_EQ(plat_window_surface(a)->height, 150);

  // The window manager's close box.
  XEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xb;
  ev.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
  XSendEvent(dpy_, xb, False, 0, &ev);
  XSync(dpy_, False);
  got = taken(pump);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, b);
  EXPECT_EQ(got[0].message, PLAT_WM_CLOSE);
}

// The configured viewer starts with the file's host path; a CP932 text file is shown right:
// the viewer is handed a UTF-8 copy, the file stays CP932.
TEST_F(DesktopHere, TextViewerStartsWhenConfiguredAndGetsAUtf8Copy) {
  std::filesystem::create_directories(root_.host("C:\\KOBU"));
  auto view = [&](const std::string& viewer, const char* file) {
    setenv("KOBU_DISPLAY", "x11", 1);
    setenv("KOBU_TEXT_VIEWER", viewer.c_str(), 1);
    long pid = 0;
    EXPECT_GE(plat_exec(std::string("notepad ") + file, "C:\\KOBU", &pid), 32);
    unsetenv("KOBU_TEXT_VIEWER");
    unsetenv("KOBU_DISPLAY");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_exit(static_cast<pid_t>(pid), 5000ms), 0);
  };
  view("/usr/bin/touch", "C:\\KOBU\\SEEN.TXT");  // no file yet: the path as it is
  EXPECT_TRUE(std::filesystem::exists(root_.host("C:\\KOBU\\SEEN.TXT")));

  const std::string cp932 = sj("壁量確認\r\nＯＫ\r\n");
  kobu_test::TempRoot::write_file(root_.host("C:\\KOBU\\CHECK.TXT"), cp932);
  const std::string viewer = root_.host() + "/viewer.sh", seen = root_.host() + "/seen.txt";
  kobu_test::TempRoot::write_file(viewer, "#!/bin/sh\ncp \"$1\" '" + seen + "'\necho \"$1\" >> '" +
                                              seen + ".name'\n");
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  view(viewer, "C:\\KOBU\\CHECK.TXT");
  EXPECT_EQ(read_file(seen), "壁量確認\r\nＯＫ\r\n");
  EXPECT_NE(read_file(seen + ".name").find("/CHECK.TXT"), std::string::npos);
  EXPECT_EQ(read_file(root_.host("C:\\KOBU\\CHECK.TXT")), cp932);
}

TEST_F(DesktopHere, FlashSetsTheUrgencyHintAndCaptionKindsMapOntoHints) {
  plat_register_class("plain", 0, plain_proc);
  plat_hwnd w = plat_create_window("plain", sj("構造"), PLAT_WS_CAPTION, 10, 10, 200,
                                   100 + PLAT_CAPTION_HEIGHT, 0);
  plat_hwnd popup = plat_create_window("plain", "popup", PLAT_WS_POPUP, 50, 50, 80, 40, w);
  plat_show_window(w, PLAT_SW_SHOW);
  plat_show_window(popup, PLAT_SW_SHOW);
  settle();
  Window xw = plat_x11_window_id(w), xp = plat_x11_window_id(popup);
  ASSERT_TRUE(xw && xp);
  EXPECT_EQ(title(xw), "構造");
  XWindowAttributes wa;
  ASSERT_TRUE(XGetWindowAttributes(dpy_, xw, &wa));
  EXPECT_EQ(wa.width, 200);
  EXPECT_EQ(wa.height, 100);  // the client area: the caption is the window manager's
  XSizeHints sh;
  long supplied;
  ASSERT_TRUE(XGetWMNormalHints(dpy_, xw, &sh, &supplied));
  EXPECT_EQ(sh.min_width, 200);  // no sizing frame: fixed size
  EXPECT_EQ(sh.max_height, 100);
  Window owner = 0;
  EXPECT_TRUE(XGetTransientForHint(dpy_, xp, &owner));
  EXPECT_EQ(owner, xw);

  plat_flash_window(w, false);
  settle();
  XWMHints* h = XGetWMHints(dpy_, xw);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->flags & XUrgencyHint);
  XFree(h);

  plat_destroy_window(w);  // owned windows go too
  settle();
  EXPECT_FALSE(XGetWindowAttributes(dpy_, xp, &wa) && wa.map_state == IsViewable);
}

TEST_F(DesktopHere, MessageBoxAnswersFromTheKeyboard) {
  struct Case {
    unsigned type;
    const char* key;
    int want;
  } cases[] = {
      {PLAT_MB_OKCANCEL, "Escape", PLAT_IDCANCEL},
      {PLAT_MB_YESNO, "Return", PLAT_IDYES},
      {PLAT_MB_YESNO, "Escape Tab space", PLAT_IDNO},  // no Cancel button: Escape does nothing
      {PLAT_MB_YESNO, "Tab Return", PLAT_IDNO},        // Enter presses the focused button
      {PLAT_MB_YESNOCANCEL, "Tab Tab Return", PLAT_IDCANCEL},
      {PLAT_MB_OK, "Escape", PLAT_IDOK},
  };
  for (const Case& c : cases) {
    // Wait for the box, then type at the focus (the box takes it when mapped).
    std::string keys = c.key;
    pid_t x = spawn({"sh", "-c",
                     "xdotool search --sync --onlyvisible --name '^Check$' >/dev/null && "
                     "sleep 0.2 && xdotool key --delay 60 " +
                         keys},
                    {"DISPLAY=" + display_}, root_.host() + "/xdotool.log");
    int r = plat_message_box("text\nof two lines", "Check", c.type);
    EXPECT_EQ(wait_exit(x, 5000ms), 0) << read_file(root_.host() + "/xdotool.log");
    EXPECT_EQ(r, c.want) << c.key;
  }
}

TEST_F(DesktopHere, ModelessDialogIsAWindowOfItsOwnThatTakesClicks) {
  ASSERT_TRUE(dlg_register_template_text(
      "dialog XTEST\ncaption \"Modeless\"\nfont \"System\" 10\nrect -1 -1 120 60\n"
      "check 10 \"Tick\" 8 8 60 12 auto\nbutton 1 \"OK\" 8 30 40 14 default\n",
      nullptr));
  int clicks = 0;
  dlg_box* b = dlg_modeless("XTEST", [&](dlg_box&, dlg_msg m, int id, int) {
    if (m == DLG_COMMAND && id == 10) ++clicks;
    return true;
  });
  ASSERT_TRUE(b);
  settle();
  Window w = window("Modeless");
  ASSERT_TRUE(w);
  // The check box lies at pixels 16..136 x 16..40 (a unit is two pixels in the system font).
  xdotool({"mousemove", "--window", std::to_string(w), "30", "28", "click", "1"});
  settle();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->check(10), 1);
  plat_surface full = b->render();
  EXPECT_TRUE(shows(w, crop(full, 1, 24, full.width - 2, full.height - 25)));
  dlg_destroy(b);
  settle();
  XWindowAttributes wa;
  EXPECT_FALSE(XGetWindowAttributes(dpy_, w, &wa));
}

TEST_F(DesktopHere, ClicksReachTabsAndTheControlsOfShownPages) {
  ASSERT_TRUE(dlg_register_template_text(
      "dialog XPARENT\ncaption \"Pages\"\nfont \"System\" 10\nrect -1 -1 150 100\n"
      "tab 50 \"\" 4 4 140 80\n",
      nullptr));
  ASSERT_TRUE(
      dlg_register_template_text("dialog XPAGE\nchild\nfont \"System\" 10\nrect 0 0 120 50\n"
                                 "check 60 \"Page tick\" 4 4 80 12 auto\n",
                                 nullptr));
  // A unit is two pixels: tab headers at y 8..30, "One" at x 8..44, "Two" from 44; the page
  // at (16, 40) holds its check box at 24..184 x 48..72.
  pid_t x = spawn({"sh", "-c",
                   "W=$(xdotool search --sync --onlyvisible --name '^Pages$' | head -n 1) && "
                   "sleep 0.2 && xdotool mousemove --window $W 60 15 click 1 && "
                   "xdotool mousemove --window $W 40 52 click 1 && sleep 0.2 && "
                   "xdotool key Return"},
                  {"DISPLAY=" + display_}, root_.host() + "/xdotool.log");
  std::vector<std::string> heard;
  dlg_box* page = nullptr;
  int r = dlg_modal("XPARENT", [&](dlg_box& b, dlg_msg m, int id, int code) {
    if (m == DLG_INIT) {
      b.add_item(50, "One");
      b.add_item(50, "Two");
      b.set_sel(50, 0);
      page = dlg_modeless(
          "XPAGE",
          [&](dlg_box&, dlg_msg pm, int pid, int) {
            if (pm == DLG_COMMAND) heard.push_back("page " + std::to_string(pid));
            return true;
          },
          &b);
      page->place(16, 40);
      return true;
    }
    if (m != DLG_COMMAND) return false;
    heard.push_back("parent " + std::to_string(id) + " " + std::to_string(code));
    if (id == DLG_IDOK) b.end(7);
    return true;
  });
  EXPECT_EQ(wait_exit(x, 5000ms), 0) << read_file(root_.host() + "/xdotool.log");
  EXPECT_EQ(r, 7);
  EXPECT_EQ(heard, (std::vector<std::string>{"parent 50 " + std::to_string(DLG_TAB_SELCHANGE),
                                             "page 60", "parent 1 0"}));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->check(60), 1);
  dlg_destroy(page);
}

// Answering a message box with the mouse gives the keyboard focus back to the dialog it was
// asked over, and closing the dialog gives it back to the program's window: without a window
// manager (nothing else would), then with one when it is installed.
TEST_F(DesktopHere, FocusGoesBackToTheOwnerAfterBoxesAndDialogs) {
  focus_round();
  if (!on_path("openbox")) return;
  programs_.push_back(spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + display_}));
  std::this_thread::sleep_for(500ms);
  focus_round();
}

void DesktopHere::focus_round() {
  SCOPED_TRACE(programs_.empty() ? "without a window manager" : "with a window manager");
  plat_register_class("plain", 0, plain_proc);
  plat_hwnd w = plat_create_window("plain", "Owner window", PLAT_WS_CAPTION, 10, 10, 300,
                                   200 + PLAT_CAPTION_HEIGHT, 0);
  plat_show_window(w, PLAT_SW_SHOW);
  plat_set_focus(w);
  settle();
  Window xw = plat_x11_window_id(w);
  auto focus = [&] {
    Window f = 0;
    int rev = 0;
    XGetInputFocus(dpy_, &f, &rev);
    return f;
  };
  ASSERT_TRUE(eventually([&] { return focus() == xw; }));
  ASSERT_TRUE(dlg_register_template_text(
      "dialog XOWN\ncaption \"Owner\"\nfont \"System\" 10\nrect -1 -1 120 60\n"
      "button 100 \"Ask\" 8 8 40 14\nbutton 1 \"OK\" 8 30 40 14 default\n",
      nullptr));
  // System font: "Ask" at 16..96 x 16..44; in the box of "Sure?" (100 units wide) いいえ
  // lies at 106..182 x 48..72.
  pid_t x = spawn({"sh", "-c",
                   "W=$(xdotool search --sync --onlyvisible --name '^Owner$' | head -n 1) && "
                   "sleep 0.3 && xdotool mousemove --window $W 40 30 click 1 && "
                   "B=$(xdotool search --sync --onlyvisible --name '^Ask$' | head -n 1) && "
                   "sleep 0.3 && xdotool mousemove --window $B 140 60 click 1 && "
                   "sleep 0.5 && xdotool key --delay 80 Tab Return"},
                  {"DISPLAY=" + display_}, root_.host() + "/xdotool.log");
  int answer = 0;
  std::string dialog_focus;
  int r = dlg_modal("XOWN", [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m != DLG_COMMAND) return false;
    if (id == 100) {
      answer = plat_message_box("Sure?", "Ask", PLAT_MB_YESNO);
      eventually([&] { return (dialog_focus = title(focus())) == "Owner"; });
    } else if (id == DLG_IDOK) {
      b.end(1);
    }
    return true;
  });
  EXPECT_EQ(wait_exit(x, 10000ms), 0) << read_file(root_.host() + "/xdotool.log");
  EXPECT_EQ(answer, PLAT_IDNO);
  EXPECT_EQ(r, 1);  // Tab and Return reached the dialog: it had the focus
  EXPECT_EQ(dialog_focus, "Owner");
  EXPECT_TRUE(eventually([&] { return focus() == xw; })) << "focus on " << focus();
  plat_destroy_window(w);
  settle();
}

// A drop list drops on a click and scrolls with the wheel; a click on a row takes it, F4 drops
// it again and Enter takes the highlighted row.
TEST_F(DesktopHere, DropListsDropScrollAndTakeClicksAndKeys) {
  ASSERT_TRUE(dlg_register_template_text(
      "dialog XDROP\ncaption \"Drops\"\nfont \"System\" 10\nrect -1 -1 120 120\n"
      "droplist 10 \"\" 8 8 60 12 notify\nbutton 1 \"OK\" 8 100 40 14 default\n",
      nullptr));
  // The list drops below the control at y 40: rows of 16 pixels from y 42, eight shown.
  pid_t x = spawn({"sh", "-c",
                   "W=$(xdotool search --sync --onlyvisible --name '^Drops$' | head -n 1) && "
                   "sleep 0.3 && xdotool mousemove --window $W 40 28 click 1 && sleep 0.2 && "
                   "xdotool mousemove --window $W 40 100 click 5 && sleep 0.2 && "
                   "xdotool mousemove --window $W 40 66 click 1 && sleep 0.2 && "
                   "xdotool key --delay 80 F4 Down Return && sleep 0.2 && xdotool key Return"},
                  {"DISPLAY=" + display_}, root_.host() + "/xdotool.log");
  std::vector<int> chosen;
  int r = dlg_modal("XDROP", [&](dlg_box& b, dlg_msg m, int id, int code) {
    if (m == DLG_INIT) {
      for (int i = 0; i < 20; ++i) b.add_item(10, "entry " + std::to_string(i));
      b.set_sel(10, 0);
      return true;
    }
    if (m != DLG_COMMAND) return false;
    if (id == 10 && code == DLG_SELCHANGE) chosen.push_back(b.sel(10));
    if (id == DLG_IDOK) b.end(1);
    return true;
  });
  EXPECT_EQ(wait_exit(x, 10000ms), 0) << read_file(root_.host() + "/xdotool.log");
  EXPECT_EQ(r, 1);
  // The wheel scrolled three rows: the second row shown is entry 4; then one down is 5.
  EXPECT_EQ(chosen, (std::vector<int>{4, 5}));
}

// A window the user (or the window manager) moves keeps its new place in the window layer,
// whose rectangle the programs save as their layout: without a window manager, then with one.
// Windows are placed on the display's screen, whatever its size.
TEST_F(DesktopHere, TheScreenSizeIsTheDisplays) {
  unsetenv("KOBU_SCREEN");
  int w = 0, h = 0;
  plat_screen_size(&w, &h);
  EXPECT_EQ(w, DisplayWidth(dpy_, DefaultScreen(dpy_)));
  EXPECT_EQ(h, DisplayHeight(dpy_, DefaultScreen(dpy_)));
}

TEST_F(DesktopHere, MovedWindowKeepsItsNewPosition) {
  plat_register_class("plain", 0, plain_proc);
  plat_hwnd w = plat_create_window("plain", "Moved", PLAT_WS_CAPTION, 10, 10, 200,
                                   100 + PLAT_CAPTION_HEIGHT, 0);
  plat_show_window(w, PLAT_SW_SHOW);
  settle();
  Window xw = plat_x11_window_id(w);
  ASSERT_TRUE(xw);
  auto at = [&](int want_x, int want_y) {
    int x = -1, y = -1, ww = 0, hh = 0;
    bool ok = eventually([&] {
      settle();
      plat_window_rect(w, &x, &y, &ww, &hh);
      return x == want_x && y == want_y;
    });
    EXPECT_EQ(ww, 200);
    EXPECT_EQ(hh, 100 + PLAT_CAPTION_HEIGHT);
    return ok ? ::testing::AssertionSuccess()
              : ::testing::AssertionFailure() << "at " << x << "," << y;
  };
  XMoveWindow(dpy_, xw, 123, 77);
  XSync(dpy_, False);
  EXPECT_TRUE(at(123, 77));
  if (!on_path("openbox")) return;
  programs_.push_back(spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + display_}));
  // Managed: the frame goes where the window is asked to go (its north-west corner).
  ASSERT_TRUE(eventually([&] {
    Window r, parent, *kids = nullptr;
    unsigned n = 0;
    XQueryTree(dpy_, xw, &r, &parent, &kids, &n);
    if (kids) XFree(kids);
    return parent != DefaultRootWindow(dpy_);
  })) << "openbox did not take the window";
  XMoveWindow(dpy_, xw, 301, 222);
  XSync(dpy_, False);
  EXPECT_TRUE(at(301, 222));
}

// Atoms of a window property (empty when it has none).
std::vector<Atom> atoms_of(Display* d, Window w, const char* prop) {
  Atom type;
  int format;
  unsigned long n = 0, after;
  unsigned char* data = nullptr;
  std::vector<Atom> out;
  if (XGetWindowProperty(d, w, XInternAtom(d, prop, False), 0, 32, False, XA_ATOM, &type, &format,
                         &n, &after, &data) == Success &&
      data) {
    for (unsigned long i = 0; i < n; ++i) out.push_back(reinterpret_cast<Atom*>(data)[i]);
    XFree(data);
  }
  return out;
}

// Window types tell the window manager which windows are dialogs and tool windows (no
// minimize or maximize box) and whose they are.
TEST_F(DesktopHere, DialogsAndToolWindowsDeclareTheirTypeAndOwner) {
  plat_register_class("plain", 0, plain_proc);
  plat_hwnd main = plat_create_window("plain", "Main", PLAT_WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                      200 + PLAT_CAPTION_HEIGHT, 0);
  plat_hwnd tool = plat_create_window("plain", "Tool", PLAT_WS_CAPTION, 320, 0, 100,
                                      100 + PLAT_CAPTION_HEIGHT, main);
  plat_show_window(main, PLAT_SW_SHOW);
  plat_show_window(tool, PLAT_SW_SHOW);
  settle();
  Window xm = plat_x11_window_id(main), xt = plat_x11_window_id(tool);
  auto type_of = [&](Window w) {
    std::vector<Atom> t = atoms_of(dpy_, w, "_NET_WM_WINDOW_TYPE");
    if (t.size() != 1) return std::string("(" + std::to_string(t.size()) + " types)");
    char* name = XGetAtomName(dpy_, t[0]);
    std::string out = name ? name : "";
    if (name) XFree(name);
    return out;
  };
  auto owner_of = [&](Window w) {
    Window o = 0;
    return XGetTransientForHint(dpy_, w, &o) ? o : Window(0);
  };
  // Motif functions: move and close only (no minimize 8, no maximize 16).
  auto functions = [&](Window w) {
    Atom m = XInternAtom(dpy_, "_MOTIF_WM_HINTS", False), type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    long f = -1;
    if (XGetWindowProperty(dpy_, w, m, 0, 5, False, m, &type, &format, &n, &after, &data) ==
            Success &&
        data) {
      const long* h = reinterpret_cast<const long*>(data);
      if (n == 5 && (h[0] & 1)) f = h[1];
      XFree(data);
    }
    return f;
  };
  EXPECT_EQ(type_of(xm), "_NET_WM_WINDOW_TYPE_NORMAL");
  EXPECT_EQ(functions(xm), -1);
  EXPECT_EQ(type_of(xt), "_NET_WM_WINDOW_TYPE_UTILITY");
  EXPECT_EQ(owner_of(xt), xm);
  EXPECT_EQ(functions(xt), 4 | 32);

  ASSERT_TRUE(dlg_register_template_text(
      "dialog XTYPES\ncaption \"Typed\"\nfont \"System\" 10\nrect -1 -1 120 60\n"
      "button 1 \"OK\" 8 30 40 14 default\n",
      nullptr));
  dlg_box* modeless = dlg_modeless("XTYPES", [](dlg_box&, dlg_msg, int, int) { return true; });
  ASSERT_TRUE(modeless);
  settle();
  Window xd = window("Typed");
  ASSERT_TRUE(xd);
  EXPECT_EQ(type_of(xd), "_NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_EQ(owner_of(xd), xm);  // no window has the focus: the program's first window
  dlg_destroy(modeless);
  settle();
  // A modal one, looked at while it runs (Return ends it).
  pid_t x = spawn({"sh", "-c",
                   "xdotool search --sync --onlyvisible --name '^Typed$' >/dev/null && "
                   "sleep 0.3 && xdotool key Return"},
                  {"DISPLAY=" + display_}, root_.host() + "/xdotool.log");
  std::string modal_type, modal_state;
  Window modal_owner = 0;
  long modal_functions = 0;
  plat_set_focus(tool);
  dlg_modal("XTYPES", [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m != DLG_COMMAND || id != DLG_IDOK) return false;
    Window xw = window("Typed");
    modal_type = type_of(xw);
    modal_owner = owner_of(xw);
    modal_functions = functions(xw);
    std::vector<Atom> st = atoms_of(dpy_, xw, "_NET_WM_STATE");
    if (st.size() == 1) {
      char* name = XGetAtomName(dpy_, st[0]);
      modal_state = name ? name : "";
      if (name) XFree(name);
    }
    b.end(1);
    return true;
  });
  EXPECT_EQ(wait_exit(x, 10000ms), 0) << read_file(root_.host() + "/xdotool.log");
  EXPECT_EQ(modal_type, "_NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_EQ(modal_state, "_NET_WM_STATE_MODAL");
  EXPECT_EQ(modal_owner, xt);  // the window that had the focus
  EXPECT_EQ(modal_functions, 4 | 32);
}

// What a dialog covered is shown again as soon as it closes, before the program next waits
// (it may work for a while first).
TEST_F(DesktopHere, WindowsUnderAClosedDialogAreShownAtOnce) {
  plat_register_class("plain", 0, plain_proc);
  plat_hwnd w = plat_create_window("plain", "Under", PLAT_WS_CAPTION, 0, 0, 400,
                                   300 + PLAT_CAPTION_HEIGHT, 0);
  plat_show_window(w, PLAT_SW_SHOW);
  plat_set_focus(w);
  plat_surface& s = *plat_window_surface(w);
  for (size_t i = 0; i < s.px.size(); ++i) s.px[i] = i % 7 ? 0x336699 : 0xCC9900;
  settle();
  const Window xw = plat_x11_window_id(w);
  ASSERT_TRUE(shows(xw, s));
  ASSERT_TRUE(dlg_register_template_text(
      "dialog XOVER\ncaption \"Over\"\nfont \"System\" 10\nrect -1 -1 120 60\n"
      "button 1 \"OK\" 8 30 40 14 default\n",
      nullptr));
  pid_t x = spawn({"sh", "-c",
                   "xdotool search --sync --onlyvisible --name '^Over$' >/dev/null && "
                   "sleep 0.3 && xdotool key Return"},
                  {"DISPLAY=" + display_}, root_.host() + "/xdotool.log");
  dlg_modal("XOVER", [](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_COMMAND && id == DLG_IDOK) b.end(1);
    return m == DLG_COMMAND;
  });
  EXPECT_EQ(wait_exit(x, 10000ms), 0) << read_file(root_.host() + "/xdotool.log");
  EXPECT_TRUE(shows(xw, s));  // no pump in between
  plat_destroy_window(w);
}

// Keys of the desktop select in edits as on the original platform: Ctrl+A, Tab into an
// edit, Shift with the caret keys; typing replaces the selection.
TEST_F(DesktopHere, EditsSelectWithTabShiftAndCtrlA) {
  ASSERT_TRUE(dlg_register_template_text(
      "dialog XSEL\ncaption \"Select\"\nfont \"System\" 10\nrect -1 -1 120 70\n"
      "edit 1000 \"\" 8 8 60 12\nedit 1001 \"\" 8 24 60 12\n"
      "button 1 \"OK\" 8 50 40 14 default\n",
      nullptr));
  pid_t x = spawn({"sh", "-c",
                   "xdotool search --sync --onlyvisible --name '^Select$' >/dev/null && "
                   "sleep 0.3 && xdotool key --delay 60 ctrl+a 8 Tab 2 5 shift+Left 7 Home "
                   "shift+Right 4 End 1 Return"},
                  {"DISPLAY=" + display_}, root_.host() + "/xdotool.log");
  std::string first, second;
  dlg_modal("XSEL", [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      b.set_text(1000, "0");
      b.set_text(1001, "0");
      b.set_focus(1000);
      return true;
    }
    if (m != DLG_COMMAND || id != DLG_IDOK) return false;
    first = b.text(1000);
    second = b.text(1001);
    b.end(1);
    return true;
  });
  EXPECT_EQ(wait_exit(x, 10000ms), 0) << read_file(root_.host() + "/xdotool.log");
  EXPECT_EQ(first, "8");     // Ctrl+A selected "0", 8 replaced it
  EXPECT_EQ(second, "471");  // Tab selected "0": 25, then 27, then 47, then 471
}

TEST(DesktopChoice, AskedForButUnusableFailsClearly) {
  struct Case {
    const char* display;
    const char* kobu_display;
    const char* message;
  } cases[] = {
      {":65000", "x11", "KOBU_DISPLAY=x11: cannot open the X display \":65000\""},
      {"", "x11", "KOBU_DISPLAY=x11: cannot open the X display \"\" (DISPLAY not set)"},
      {":0", "wayland", "KOBU_DISPLAY=wayland names no display backend"},
  };
  for (const Case& c : cases) {
    kobu_test::TempRoot root;
    std::string log = root.host() + "/log";
    pid_t p = spawn({KOBU_X11_DEMO, "slot"},
                    {"KOBU_ROOT=" + root.host(), std::string("KOBU_DISPLAY=") + c.kobu_display,
                     std::string("DISPLAY=") + c.display},
                    log);
    EXPECT_EQ(wait_exit(p, 5000ms), 3) << c.kobu_display;
    EXPECT_NE(read_file(log).find(c.message), std::string::npos) << read_file(log);
  }
}

}  // namespace
