// The window-system stand-in: headless script input, the queue, the windows, and a child that
// ends while its starter waits in the queue.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "platform/plat_clip.h"
#include "platform/plat_path.h"
#include "platform/plat_png.h"
#include "platform/plat_process.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "tests/support/script_failure.h"
#include "tests/support/temp_root.h"

using kobu_test::TempRoot;

namespace {

// Runs the window layer inside the test process: script text becomes queued messages that the
// fixture drains and the tests compare, while windows, classes, display bindings and child
// processes are checked through direct calls. The layer's state is global, so the tests that
// create windows begin with a reset and unbind any resolver or display they set. g_slot0 is shared
// by the fixture, the resolver and the reset test; the resolver reads it at each call, so a newly
// assigned handle needs no new binding.
plat_hwnd g_slot0 = 0;
plat_hwnd slot0_only(int slot) { return slot == 0 ? g_slot0 : 0; }
intptr_t plain_proc(plat_hwnd w, unsigned m, uintptr_t wp, intptr_t lp) {
  return plat_def_window_proc(w, m, wp, lp);
}

// A 200 x 100 client area at screen (10, 20) with a caption, as slot 0.
class Headless : public ::testing::Test {
 protected:
  // The order matters: the reset forgets classes, so the class is registered after it, and the
  // window needs the class. The height of 124 is the 24 pixel caption plus 100 rows of client
  // area.
  void SetUp() override {
    kobu_test::throw_on_script_failure();
    plat_window_reset();
    plat_register_class("c", 0, plain_proc);
    g_slot0 = plat_create_window("c", "t", PLAT_WS_CAPTION, 10, 20, 200, 124, 0);
    plat_show_window(g_slot0, PLAT_SW_SHOWNORMAL);
    plat_set_slot_resolver(slot0_only);
    plat_msg m;
    // Drains what creating and showing the window queued, so that a test counts only the messages
    // it causes itself.
    while (plat_peek_message(m, true)) {
    }
  }
  // The resolver has to be unbound by hand because a reset keeps it. The window itself stays until
  // the next reset.
  void TearDown() override {
    plat_set_fail_handler(nullptr);
    plat_set_slot_resolver(nullptr);
  }
  // Every message the script's actions give.
  std::vector<plat_msg> run(const std::string& script) {
    EXPECT_TRUE(plat_script_load_text(script));
    std::vector<plat_msg> out;
    plat_msg m;
    // Emptying the queue after each feed keeps the messages in the order of the script's actions.
    while (plat_script_peek()) {
      plat_headless_feed("test");
      while (plat_peek_message(m, true)) out.push_back(m);
    }
    return out;
  }
  // Returns the text of the failure a script ends in. Only an exception leaves the loop, so the
  // script must fail, and it must do so in plat_get_message: a throw while loading would be
  // outside the try.
  std::string failure(const std::string& script) {
    plat_script_load_text(script);
    try {
      plat_msg m;
      for (;;) plat_get_message(m, "the test's wait");
    } catch (const kobu_test::ScriptFailure& e) {
      return e.what();
    }
  }
  TempRoot root;
};

}  // namespace

TEST_F(Headless, MouseActionsArriveAtTheDeviceRowOfTheDrawingPoint) {
  auto ms = run("click left 0 10 0\nmove 0 5 99\nwheel backward 0 1 1\n");
  ASSERT_EQ(ms.size(), 4u);
  EXPECT_EQ(ms[0].message, PLAT_WM_LBUTTONDOWN);
  EXPECT_EQ(ms[1].message, PLAT_WM_LBUTTONUP);
  // Script y counts up from the bottom and message y down from the top: row = 100 - 1 - y, so 0
  // gives 99 and 99 gives 0.
  EXPECT_EQ(ms[0].lparam, plat_make_lparam(10, 99));  // y 0 is the bottom row of 100
  EXPECT_EQ(ms[2].lparam, plat_make_lparam(5, 0));
  EXPECT_EQ(ms[3].message, PLAT_WM_MOUSEWHEEL);
  // The wheel delta is the high word of wparam; without the cast to a signed 16-bit value a
  // backward turn would read as a large positive number.
  EXPECT_LT(static_cast<int16_t>(plat_hi_word(static_cast<intptr_t>(ms[3].wparam))), 0);
  int x, y;
  plat_cursor_pos(&x, &y);
  // The cursor is in screen coordinates: the window's origin, plus the caption vertically, plus
  // the client point (1, 98) of the wheel action.
  EXPECT_EQ(x, 10 + 1);
  EXPECT_EQ(y, 20 + 24 + 98);
  EXPECT_EQ(plat_get_focus(), g_slot0);  // a press activates the window
}

TEST_F(Headless, DoubleClickGivesTheFullSequence) {
  auto ms = run("dblclick right 0 1 1\n");
  // The second press arrives as DBLCLK in place of another BUTTONDOWN.
  std::vector<unsigned> want = {PLAT_WM_RBUTTONDOWN, PLAT_WM_RBUTTONUP, PLAT_WM_RBUTTONDBLCLK,
                                PLAT_WM_RBUTTONUP};
  ASSERT_EQ(ms.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(ms[i].message, want[i]);
}

TEST_F(Headless, TypedTextArrivesAsCp932Bytes) {
  // The type action names no slot and no click has activated the window, so the focus is set
  // first.
  plat_set_focus(g_slot0);
  auto ms = run("type \"a漢\"\n");
  ASSERT_EQ(ms.size(), 3u);
  EXPECT_EQ(ms[0].wparam, 'a');
  EXPECT_EQ(ms[1].wparam, 0x8Au);  // 漢 is 8A BF in CP932, lead byte first
  EXPECT_EQ(ms[2].wparam, 0xBFu);
  for (auto& m : ms) EXPECT_EQ(m.message, PLAT_WM_CHAR);
}

TEST_F(Headless, KeyDownTranslatesToCharacters) {
  plat_set_focus(g_slot0);
  auto ms = run("keydown A\nkeydown Left\nkey Esc\ncommand 0 7 2\nresize 0 50 40\n");
  // Seven are one for each keydown, two for Esc (down and up), one for the command, and size and
  // paint for the resize.
  ASSERT_EQ(ms.size(), 7u);  // the resize also repaints
  plat_msg m;
  EXPECT_TRUE(plat_translate_message(ms[0]));
  // The translated character is a new message in the queue, so it has to be fetched; A without
  // Shift gives a lower-case letter.
  ASSERT_TRUE(plat_peek_message(m, true));
  EXPECT_EQ(m.message, PLAT_WM_CHAR);
  EXPECT_EQ(m.wparam, 'a');
  EXPECT_FALSE(plat_translate_message(ms[1]));
  EXPECT_EQ(ms[2].wparam, PLAT_VK_ESCAPE);
  EXPECT_EQ(ms[3].message, PLAT_WM_KEYUP);
  // Id 7 is in the low word and code 2 in the high word: 0x20007.
  EXPECT_EQ(ms[4].wparam, (2u << 16) | 7u);
  EXPECT_EQ(ms[5].message, PLAT_WM_SIZE);
  EXPECT_EQ(ms[6].message, PLAT_WM_PAINT);
  int w, h;
  plat_client_rect(g_slot0, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 40);
  EXPECT_EQ(plat_window_surface(g_slot0)->height, 40);
}

TEST_F(Headless, BadScriptLinesStopTheRunWithTheLineNumber) {
  // Comment and blank lines count towards the line number. The last two scripts have no bad line:
  // they run out without giving a message, so the failure names the wait instead.
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {"move 0 1 1\nclick middle 0 1 2\n", "line 2"},
      {"# comment\n\nkey Foo\n", "line 3"},
      {"move 0 x 3\n", "line 1"},
      {"move 0 1\n", "line 1"},
      {"click left 4 1 1\n", "slot 4"},
      {"answer ok\n", "the test's wait"},
      {"", "the test's wait"},
  };
  for (const Case& c : cases) {
    std::string msg = failure(c.script);
    EXPECT_NE(msg.find(c.says), std::string::npos) << c.script << " -> " << msg;
  }
}

TEST_F(Headless, PaintComesAfterPostedMessagesAndOnlyForInvalidWindows) {
  // Invalidated before the post, yet the paint is fetched second; it is also given once only, as
  // the third peek finds nothing.
  plat_invalidate(g_slot0);
  plat_post_message(g_slot0, PLAT_WM_COMMAND, 1, 0);
  plat_msg m;
  ASSERT_TRUE(plat_peek_message(m, true));
  EXPECT_EQ(m.message, PLAT_WM_COMMAND);
  ASSERT_TRUE(plat_peek_message(m, true));
  EXPECT_EQ(m.message, PLAT_WM_PAINT);
  EXPECT_FALSE(plat_peek_message(m, true));
  plat_post_quit_message(4);
  // Quit makes the call return false but still fills in the message, whose wparam is the exit
  // code.
  EXPECT_FALSE(plat_get_message(m, "quit"));
  EXPECT_EQ(m.wparam, 4u);
}

TEST_F(Headless, SnapshotWritesThePixelsOfTheSlot) {
  plat_surface* s = plat_window_surface(g_slot0);
  // The surface is shrunk directly, apart from the window's client size, so that the picture has
  // just six pixels to check.
  s->resize(3, 2, 0x000000);
  s->row(0)[0] = 0x00FF0000;
  s->row(1)[2] = 0x0000FF80;
  std::string png = root.host() + "/shot.png";
  EXPECT_TRUE(plat_script_load_text("snapshot slot 0 \"" + png + "\"\nmove 0 0 0\n"));
  plat_headless_feed("test");
  cairo_surface_t* img = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(img), 3);
  ASSERT_EQ(cairo_image_surface_get_height(img), 2);
  const unsigned char* d = cairo_image_surface_get_data(img);
  int stride = cairo_image_surface_get_stride(img);
  // Cairo's rows are stride bytes apart, which need not equal width * 4; the mask drops the top
  // byte, which holds no colour.
  auto px = [&](int x, int y) {
    return *reinterpret_cast<const uint32_t*>(d + y * stride + x * 4) & 0xFFFFFF;
  };
  EXPECT_EQ(px(0, 0), 0xFF0000u);
  EXPECT_EQ(px(2, 1), 0x00FF80u);
  EXPECT_EQ(px(1, 0), 0x000000u);
  cairo_surface_destroy(img);
  EXPECT_FALSE(plat_save_png(plat_surface{}, png));
}

TEST(Windows, ClassesKeepTheirFirstRegistrationAndOwnedWindowsGoFirst) {
  plat_window_reset();
  // Static because a lambda that converts to a plain function pointer cannot capture; cleared
  // since it outlives one run of the test.
  static std::vector<plat_hwnd> destroyed;
  destroyed.clear();
  plat_wndproc rec = [](plat_hwnd w, unsigned m, uintptr_t, intptr_t) -> intptr_t {
    if (m == PLAT_WM_DESTROY) destroyed.push_back(w);
    return 0;
  };
  EXPECT_TRUE(plat_register_class("k", 101, rec));
  EXPECT_FALSE(plat_register_class("k", 7, plain_proc));
  int icon;
  plat_wndproc p;
  ASSERT_TRUE(plat_class_info("k", &icon, &p));
  EXPECT_EQ(icon, 101);
  EXPECT_EQ(p, rec);
  EXPECT_EQ(plat_create_window("unknown", "", 0, 0, 0, 1, 1, 0), 0);
  plat_hwnd a = plat_create_window("k", "", 0, 0, 0, 10, 10, 0);
  plat_hwnd b = plat_create_window("k", "b", 0, 0, 0, 10, 10, a);
  EXPECT_EQ(plat_find_window("k", ""), a);
  EXPECT_EQ(plat_find_window("k", "b"), 0);  // owned windows are not top-level
  plat_destroy_window(a);
  // Destroying the owner a also destroys b, and b hears of it first.
  EXPECT_EQ(destroyed, (std::vector<plat_hwnd>{b, a}));
  EXPECT_FALSE(plat_is_window(b));
}

// A reset forgets windows, classes and messages; the slot resolver and the display stay bound
// (the display backend sets its binding once, when it opens).
TEST(Windows, AResetForgetsTheWindowsAndKeepsTheBindings) {
  plat_window_reset();
  static std::vector<plat_hwnd> shown;
  shown.clear();
  plat_display d{};
  d.created = [](plat_hwnd w) { shown.push_back(w); };
  plat_set_display(&d);
  plat_set_slot_resolver(slot0_only);
  ASSERT_TRUE(plat_register_class("r", 0, plain_proc));
  g_slot0 = plat_create_window("r", "", 0, 0, 0, 10, 10, 0);
  plat_post_message(g_slot0, PLAT_WM_COMMAND, 0, 0);
  plat_window_reset();
  plat_msg m;
  EXPECT_FALSE(plat_peek_message(m, true));
  EXPECT_FALSE(plat_is_window(g_slot0));
  EXPECT_EQ(plat_create_window("r", "", 0, 0, 0, 10, 10, 0), 0);  // the class went too
  EXPECT_EQ(plat_display_backend(), &d);
  // The handle is dead by now; getting it back shows that the resolver is still bound, not that
  // the window lives.
  EXPECT_EQ(plat_slot_window(0), g_slot0);
  ASSERT_TRUE(plat_register_class("r", 0, plain_proc));
  const plat_hwnd again = plat_create_window("r", "", 0, 0, 0, 10, 10, 0);
  // The second entry proves the display binding outlived the reset; the failed creation in between
  // added none.
  EXPECT_EQ(shown, (std::vector<plat_hwnd>{g_slot0, again}));
  // The layer holds a pointer to the local d, so it must be unbound before d goes out of scope.
  plat_set_display(nullptr);
  plat_set_slot_resolver(nullptr);
  plat_window_reset();
}

// The screen is the display's: windows placed beyond 1024 x 768 on a larger screen are not
// pulled back. KOBU_SCREEN names another size; headless the screen is 1024 x 768.
TEST(Windows, TheScreenSizeIsTheDisplaysUnlessTheEnvironmentNamesOne) {
  plat_display d{};
  d.screen = [](int* w, int* h) { *w = 1280, *h = 1024; };
  const plat_display no_screen{};
  // A display without a screen callback falls back to 1024 x 768. "800" lacks a height, so it is
  // ignored and the display's 1280 x 1024 stands.
  struct {
    const plat_display* display;
    const char* env;
    int w, h;
  } cases[] = {{nullptr, nullptr, 1024, 768},    {&d, nullptr, 1280, 1024},
               {&no_screen, nullptr, 1024, 768}, {&d, "800x600", 800, 600},
               {&d, "800", 1280, 1024},          {nullptr, "1600x1200", 1600, 1200}};
  for (const auto& c : cases) {
    plat_set_display(c.display);
    if (c.env)
      setenv("KOBU_SCREEN", c.env, 1);
    else
      unsetenv("KOBU_SCREEN");
    int w = 0, h = 0;
    plat_screen_size(&w, &h);
    EXPECT_EQ(w, c.w) << (c.env ? c.env : "-");
    EXPECT_EQ(h, c.h) << (c.env ? c.env : "-");
  }
  unsetenv("KOBU_SCREEN");
  plat_set_display(nullptr);
}

// A program that ends while its starter waits for input with nothing else happening is
// reaped at once, not left a zombie until the next input arrives.
TEST(Process, AChildEndingWhileTheStarterWaitsForInputIsReapedThen) {
  TempRoot root;
  // The short sleep lets the child end during the wait. The command below says kobuplan.EXE, while
  // the host file has no extension.
  TempRoot::write_file(root.host("C:\\KOBU\\kobuplan"), "#!/bin/sh\nsleep 0.1\n");
  chmod(root.host("C:\\KOBU\\kobuplan").c_str(), 0755);
  plat_window_reset();
  ASSERT_TRUE(plat_register_class("w", 0, plain_proc));
  static plat_hwnd window;
  static long child;
  static int waits;
  static bool gone;
  window = plat_create_window("w", "", 0, 0, 0, 10, 10, 0);
  waits = 0;
  gone = false;
  plat_display d{};
  // The user does nothing for up to 5 s; the wait ends once the child is no process at all.
  d.wait = [](const char*) {
    usleep(20000);
    // A zombie keeps its /proc entry, so the entry vanishes only when the child has been reaped.
    gone = access(("/proc/" + std::to_string(child)).c_str(), F_OK) != 0;
    // The posted message is what ends plat_get_message. After 250 waits of 20 ms it is posted
    // anyway, so a child never reaped fails the test rather than hanging it.
    if (gone || ++waits > 250) plat_post_message(window, PLAT_WM_COMMAND, 0, 0);
  };
  // The child's id must be stored before the wait callback runs, since the callback builds the
  // /proc path from it.
  ASSERT_EQ(plat_exec("C:\\KOBU\\kobuplan.EXE 1", "C:\\KOBU", &child), PLAT_EXEC_OK);
  plat_set_display(&d);
  plat_msg m;
  EXPECT_TRUE(plat_get_message(m, "test"));
  plat_set_display(nullptr);
  EXPECT_TRUE(gone) << "the ended child is still a zombie after " << waits << " waits";
  int status = -1;
  EXPECT_TRUE(plat_child_poll(child, &status));  // its status is kept for who waits for it
  EXPECT_TRUE(plat_status_ok(status));
  plat_window_reset();
}

