// The roof program on the X display under a private Xvfb, on the fixture project (named
// Desktop, so that the test command runs it alone and again on a miss): its main
// form with the roof of the top storey and the monitor, clicked through the X server, show
// the pixels of the headless pictures kept beside the program test. The screens are kept
// where KOBU_TEST_SCREENSHOT_DIR names (to be looked at).
#include <gtest/gtest.h>

#include <string>

#include "platform/plat_png.h"
#include "toolkit/raster.h"
#include "platform/plat_script.h"
#include "roof/forms/roof_forms.h"
#include "tests/roof/roof_fixture.h"

// Last: Xlib's macros would clash with names of the headers above.
#include "tests/roof/x_display.h"

namespace {

class Desktop : public roof_test::RoofProject {
 protected:
  void SetUp() override {
    if (const std::string why = roof_test::x_display::missing_tools(); !why.empty()) GTEST_SKIP() << why;
    RoofProject::SetUp();
    ASSERT_EQ(x_.start(), "");
    display_ = x_.name;
    dpy_ = x_.dpy;
  }
  void TearDown() override {
    x_.program = program_;
    x_.stop();
    RoofProject::TearDown();
  }
  void click(Window win, int x, int y) { ASSERT_EQ(x_.click(win, x, y), 0); }
  Window window(const std::string& title) { return x_.window(title); }
  // The window's pixels once they equal the kept picture (or the last ones after a while);
  // how many differ.
  size_t settle(Window w, const std::string& kept, plat_surface& got) {
    plat_surface want;
    if (!ras_load_png(kobu_test::source_dir() + "/" + kept, want)) return SIZE_MAX;
    return x_.settle_on(w, want, got);
  }
  size_t settle_on(Window w, const plat_surface& want, plat_surface& got) { return x_.settle_on(w, want, got); }
  void keep(const plat_surface& s, const char* name) {
    if (const char* dir = std::getenv("KOBU_TEST_SCREENSHOT_DIR")) {
      EXPECT_TRUE(plat_save_png(s, std::string(dir) + "/" + name));
    }
  }

  roof_test::x_display x_;
  pid_t program_ = -1;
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
  ASSERT_EQ(x_.drag(main, from.x, from.y, to.x, to.y), 0);
  const Window dialog = window("屋根一括");
  ASSERT_TRUE(dialog) << kobu_test::TempRoot::read_file(log);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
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
