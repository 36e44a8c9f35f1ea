// The CAD imports on the X11 display under a private Xvfb, as the designer sees them: the
// DXF import dialog with its log list filled by an import of sample 6's ground storey, and
// the closing box of a refused ftd import of sample 6's house-plan file, each kept as a
// picture.
#include <string>

#include "common/window/win_dialogs.h"
#include "input/edit/cad.h"
#include "toolkit/dialog.h"
#include "platform/plat_file.h"
#include "toolkit/raster.h"
#include "tests/input/edit/cad_fixture.h"
#include "tests/support/snapshot.h"

#include "tests/support/x11_here.h"

namespace {

class CadDesktop : public CadImport {
 protected:
  void SetUp() override {
    CadImport::SetUp();
    kobu_test::building b = grid({910}, {910}, 2);
    b.masters = true;
    load(b);
  }
};

TEST_F(CadDesktop, TheDxfDialogListsWhatTheImportLogged) {
  kobu_test::x11_here x;
  if (const std::string why = x.open(); !why.empty()) GTEST_SKIP() << why;
  const std::string path = "C:\\DATA\\sample6-1F.dxf";
  ASSERT_TRUE(plat_file_replace(path, sample_file("sample6-1F.dxf")));
  const std::string png = root.host() + "/dxf134.png";
  const pid_t watcher = x.shoot("DXFファイルからデータの取込み", png, "Escape");
  win_dialogs_load();
  // The dialog as the designer leaves it for the import: the ground storey's file, grid
  // marks from layer 0, walls from layer 1; its import hook then fills the log list.
  dlg_modal("134", [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      for (int combo : {1014, 1015})
        for (char d = '0'; d <= '9'; ++d) b.add_item(combo, std::string(1, d));
      b.set_sel(1014, 0);
      b.set_sel(1015, 1);
      b.set_check(1016, 1);
      b.set_check(1022, 1);
      b.set_text(1000, path);
      dxf_import_set set{};
      set.storey[0] = 1;
      set.kind[0] = set.kind[1] = 1;
      set.layer[0] = 1;
      set.layer[1] = 2;
      std::snprintf(set.path[0], sizeof set.path[0], "%s", path.c_str());
      dxf_import(&set);
      return true;
    }
    if (m != DLG_COMMAND) return false;
    if (id == DLG_IDCANCEL || id == DLG_IDOK) b.end(0);
    return true;
  });
  ASSERT_EQ(kobu_test::x11_here::done(watcher), 0);
  EXPECT_EQ(walls_on(1), 10);
  plat_surface shot;
  ASSERT_TRUE(ras_load_png(png, shot));
  EXPECT_TRUE(kobu_test::snapshot_check(shot, "tests/input/edit/snapshots/dxf134_x11.png"));
}

// The file's two storeys into a project of one: the import refuses and its closing box says
// why, naming both counts; the project keeps its grid and gets no wall.
TEST_F(CadDesktop, TheFtdImportEndsWithItsBoxOfWhatItRefused) {
  load(grid({910}, {910}, 1));
  kobu_test::x11_here x;
  if (const std::string why = x.open(); !why.empty()) GTEST_SKIP() << why;
  const std::string path = "C:\\DATA\\sample6.ftd";
  ASSERT_TRUE(plat_file_replace(path, sample_file("sample6.ftd")));
  const std::string png = root.host() + "/ftd_end.png";
  const pid_t watcher = x.shoot("！！！", png, "Return");
  const ftd_import_set set = ftd_defaults();
  ftd_import(path.c_str(), &set);
  ASSERT_EQ(kobu_test::x11_here::done(watcher), 0);
  save_and_reload();
  EXPECT_EQ(spans(WF_WSPX), (std::vector<int32_t>{0, 910}));
  EXPECT_EQ(walls_on(1), 0);
  plat_surface shot;
  ASSERT_TRUE(ras_load_png(png, shot));
  EXPECT_TRUE(kobu_test::snapshot_check(shot, "tests/input/edit/snapshots/ftd_refused_x11.png"));
}

}  // namespace
