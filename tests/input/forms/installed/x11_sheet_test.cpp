// The output-scale sheet on the X11 display under a private Xvfb: its text dialog over the
// sheet as the screen shows it, kept as a picture, and Esc pressed there leaves the sheet.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/recfile/records/project.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/forms/forms.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "tests/input/shell/shell_fixture.h"
#include "tests/support/building.h"
#include "tests/support/snapshot.h"

#include "tests/support/x11_here.h"

namespace {

namespace fs = std::filesystem;

class DesktopHere : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    gr_init();
    plat_mkdir("C:\\KOBU\\wsr");
    for (const auto& e : fs::directory_iterator(fs::path(KOBU_FORMS_INSTALL) / "wsr")) {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      put("C:\\KOBU\\wsr\\" + e.path().filename().string(), s.str());
    }
    ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
    ASSERT_EQ(project_load(), LOAD_OK);
  }
};

TEST_F(DesktopHere, TheOutputScaleSheetIsLeftByEscInItsTextDialog) {
  kobu_test::x11_here x;
  if (const std::string why = x.open(); !why.empty()) GTEST_SKIP() << why;
  const std::string png = root.host() + "/webase2.png";
  const pid_t watcher = x.shoot(plat_cp932_to_utf8(sj("漢字入力")), png, "Escape", true);
  webase2_rec w{};
  EXPECT_EQ(sheet_form(1, "webase2", &w, sizeof w), 0);
  ASSERT_EQ(kobu_test::x11_here::done(watcher), 0);
  plat_surface screen;
  ASSERT_TRUE(ras_load_png(png, screen));
  EXPECT_TRUE(kobu_test::snapshot_check(screen, "tests/input/forms/installed/snapshots/webase2_x11.png"));
}

}  // namespace
