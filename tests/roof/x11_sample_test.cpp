// The roof program on the X display under a private Xvfb, on sample 3 as the main job
// calculated it: a hipped roof of slope 4/10 dragged over the house through the X server and
// confirmed in its dialog shows the pixels of the same drag on a run script, and the roof data it saves at
// the close box are the bytes the run script saved. Named Desktop, so that the test command
// runs it alone and again on a miss. The screens are kept where KOBU_TEST_SCREENSHOT_DIR names
// (to be looked at).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "common/recfile/recfile.h"
#include "toolkit/forms/form.h"
#include "platform/plat_png.h"
#include "platform/plat_script.h"
#include "toolkit/plat_window.h"
#include "toolkit/raster.h"
#include "roof/forms/roof_forms.h"
#include "roof/items/roof_store.h"
#include "tests/roof/roof_fixture.h"
#include "tests/support/sample_job.h"
#include "tests/support/temp_root.h"

// Last: Xlib's macros would clash with names of the headers above.
#include "tests/roof/x_display.h"

namespace {

using kobu_test::TempRoot;

using roof_test::stopped;

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = roof_test::x_display::missing_tools(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_NO_FATAL_FAILURE(kobu_test::run_sample_job(root_, 3));
    char dir[160];
    wfc_project_dir(1, dir, sizeof dir);
    yaned_ = root_.host(std::string(dir) + "\\YANED.DAT");
    wfc_closeall();
    ASSERT_EQ(x_.start(), "");
  }
  void TearDown() override {
    x_.stop();
    roof_test::reset_run();
  }
  void keep(const plat_surface& s, const char* name) {
    if (const char* dir = std::getenv("KOBU_TEST_SCREENSHOT_DIR")) {
      EXPECT_TRUE(plat_save_png(s, std::string(dir) + "/" + name));
    }
  }

  TempRoot root_;
  std::string yaned_;  // host path of the project's roof data
  roof_test::x_display x_;
};

TEST_F(Desktop, ARoofOfSample3EnteredThroughTheXServer) {
  const std::string loaded = TempRoot::read_file(yaned_);
  // Headless first, in this process: the drag over the house from its corner node (0, 0) to
  // (10010, 7280) on the run script, and where the plan's pixels lie on the form.
  const std::string want_png = root_.host() + "/headless.png";
  std::string err;
  ASSERT_TRUE(plat_script_load_text("press Image1 100 1900\nmove Image1 250 1791\nrelease Image1 400 1682\n"
                                    "click Tykeijo.CheckBox2\ntype Tykeijo.Edit1 4\n"
                                    "modal 屋根一括 決定\nsnapshot TForm1 " + want_png + "\nclose TForm1\n", &err))
      << err;
  plat_set_fail_handler([](const std::string& m) { throw stopped{m}; });
  fh::point from{}, to{}, ok{}, by_slope{}, slope_end{};
  try {
    roof_make_forms(fh::application());
    auto* image = dynamic_cast<fh::control*>(fh::application().main_form()->find_component("Image1"));
    ASSERT_TRUE(image);
    from = image->to_form({100, 1900});
    to = image->to_form({400, 1682});
    auto* button = dynamic_cast<fh::control*>(fh::application().find_form("Tykeijo")->find_component("Button1"));
    ASSERT_TRUE(button);
    ok = button->to_form({40, 13});
    fh::form* dialog = fh::application().find_form("Tykeijo");
    by_slope = dynamic_cast<fh::control*>(dialog->find_component("CheckBox2"))->to_form({6, 8});
    slope_end = dynamic_cast<fh::control*>(dialog->find_component("Edit1"))->to_form({46, 10});
    fh::application().run();
  } catch (const stopped& s) {
    FAIL() << s.why;
  }
  fh::app_reset();
  roof_reset();
  plat_script_reset();
  wfc_closeall();
  const std::string saved = TempRoot::read_file(yaned_);
  ASSERT_NE(saved, loaded);
  TempRoot::write_file(yaned_, loaded);

  const std::string log = root_.host() + "/x11.log";
  x_.program = kobu_test::start_job({root_.host() + "/c/KOBU/yane"},
                                    {"KOBU_DISPLAY=x11", "DISPLAY=" + x_.name, "KOBU_ROOT=" + root_.host()}, log);
  const Window main = x_.window("屋根配置入力");
  ASSERT_TRUE(main) << TempRoot::read_file(log);
  ASSERT_EQ(x_.drag(main, from.x, from.y, to.x, to.y), 0);
  const Window dialog = x_.window("屋根一括");
  ASSERT_TRUE(dialog) << TempRoot::read_file(log);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // 勾配で入力, then the slope 4 typed over the box's 0 (the caret at its end).
  ASSERT_EQ(x_.click(dialog, by_slope.x, by_slope.y), 0);
  ASSERT_EQ(x_.click(dialog, slope_end.x, slope_end.y), 0);
  ASSERT_EQ(x_.xdo({"key", "--window", std::to_string(dialog), "End", "BackSpace", "4"}), 0);
  ASSERT_EQ(x_.click(dialog, ok.x, ok.y), 0);
  plat_surface want, got;
  ASSERT_TRUE(ras_load_png(want_png, want));
  const size_t diff = x_.settle_on(main, want, got);
  keep(got, "roof-sample3-x11.png");
  // The status line shows where the pointer last was: the X run moved it, the script did too.
  EXPECT_LT(diff, got.px.size() / 100);
  // The monitor of the new roof (the panel "3D"), kept to be looked at.
  ASSERT_EQ(x_.click(main, 177, 26), 0);
  const Window moni = x_.window("モニタ");
  ASSERT_TRUE(moni) << TempRoot::read_file(log);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  keep(kobu_test::x11_grab(x_.dpy, moni), "roof-sample3-monitor-x11.png");
  // The close box saves the roof data and ends the program.
  x_.close_box(main);
  EXPECT_EQ(kobu_test::wait_job(x_.program, std::chrono::milliseconds(8000)), 0) << TempRoot::read_file(log);
  x_.program = -1;
  EXPECT_TRUE(TempRoot::read_file(yaned_) == saved) << "the roof data differ from the run script's";
}

}  // namespace
