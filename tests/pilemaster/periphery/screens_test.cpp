// The shell's routines for screens the program does not show: the input sheet menus, the view's
// scale and transforms by hand, the configuration sheet taking a size by the keyboard, the
// settings' range, the guide window's two sizes, the title bar's texts, the work memory and
// KSCTL.DAT read back; and the backup of the shape-recognition data sets and its restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "pilemaster/periphery/pm_screens.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/shell/pm_shell.h"
#include "tests/pilemaster/af_folder.h"
#include "tests/pilemaster/pm_harness.h"

namespace {

class Screens : public pm_test::Program {
 protected:
  void TearDown() override {
    pm_view_reset();
    pm_test::Program::TearDown();
  }
};

TEST_F(Screens, SheetMenusAndTheView) {
  ASSERT_EQ(pm_sheet_table_init(), 0);
  const auto& pile = pm_sheet_table(0);
  const auto& direct = pm_sheet_table(1);
  ASSERT_EQ(pile.size() + direct.size(), 46u);
  EXPECT_EQ(pm_test::u8(pile.front().name), "杭基礎代表データ");
  EXPECT_EQ(pile.back().group, 6);
  EXPECT_EQ(pm_test::u8(direct.back().name), "モーメント図画面出力指定");
  EXPECT_EQ(direct.back().group, 7);
  EXPECT_EQ(std::strlen(direct[8].name), 27u) << "杭自重リスト with its blanks and (OP) fills the name";

  // A model of 10 x 5 m on the area of zoom 3: 0.7 x the smaller of 1872 / 10000 and 1440 /
  // 5000, centred.
  pm_view_area(3);
  pm_view_state& v = pm_view();
  EXPECT_EQ(v.area_w, 1872);
  EXPECT_EQ(v.area_h, 1440);
  v.extent[0] = 10000, v.extent[1] = 5000;
  ASSERT_EQ(pm_view_fit(), 0);
  EXPECT_DOUBLE_EQ(v.scale, 0.7 * 0.1872);
  EXPECT_NEAR(v.off_x, (1872 - 10000 * 0.13104) / 2, 1e-9);
  EXPECT_NEAR(v.off_y, (1440 - 5000 * 0.13104) / 2, 1e-9);
  int sx = 0, sy = 0;
  pm_world_to_screen(10000, 5000, sx, sy);
  EXPECT_EQ(sx, 1591);  // 280.8 + 1310.4
  EXPECT_EQ(sy, 392);   // 1440 - (392.4 + 655.2)
  double x = 0, y = 0;
  pm_screen_to_world(sx, sy, x, y);
  EXPECT_NEAR(x, 10000, 1 / 0.13104);
  EXPECT_NEAR(y, 5000, 1 / 0.13104);
  v.extent[1] = 0;
  EXPECT_EQ(pm_view_fit(), -1);
  // Scrolling by 25 x (zoom - 1) within the area; no scrolling at zoom 1.
  pm_view_scroll(3, 100);
  EXPECT_EQ(v.origin_x, 150);
  EXPECT_EQ(v.origin_y, 1440 - 480);
  pm_view_scroll(-10, 0);
  EXPECT_EQ(v.origin_x, 0);
  pm_view_area(1);
  pm_view_scroll(1, 1);
  EXPECT_EQ(v.origin_x, 0);
  EXPECT_STREQ(pm_font_by_zoom(1), "8x16");
  EXPECT_STREQ(pm_font_by_zoom(2), "sub");
  EXPECT_STREQ(pm_font_by_zoom(3), "vgb-31");

  // A setting takes 20 to 99; kind 0 gives the rows their first value.
  v.rows.assign(2, std::vector<uint8_t>(4, 0));
  pm_setting_field f{"25", "%4d"};
  EXPECT_EQ(pm_setting_edit(0, f), 0);
  EXPECT_STREQ(f.text, "  25");
  EXPECT_EQ(v.rows[1][0] | (v.rows[1][1] << 8), 25);
  for (const char* bad : {"19", "100", "x"}) {
    pm_setting_field g{};
    std::snprintf(g.text, sizeof g.text, "%s", bad);
    g.format = "%d";
    pm_setting_edit(5, g);
    EXPECT_STREQ(g.text, "0") << bad;
  }
  pm_setting_field h{"50", "%d"};
  EXPECT_EQ(pm_setting_edit(13, h), -1);
  EXPECT_EQ(pm_rows_free(), 0);
  EXPECT_TRUE(v.rows.empty());
}

// On the screen: the configuration sheet takes the redraw size X by the keyboard (two lines down,
// "2" typed over the field, Enter) and ends on Esc, the view fitted to it; the guide window's
// two sizes; the title bar's texts; the work memory; KSCTL.DAT as it was written.
TEST_F(Screens, ConfigurationSheetGuideTitleAndControlFile) {
  double scale = 0;
  int guide_h = 0, guide_y = 0, back_y = 0;
  std::string word, line;
  int ksctl = 0, missing = 0;
  bool worked = false;
  const std::string why = inside("key Down\nkey Down\nkey 2\nkey Enter\nkey Escape\n", [&] {
    af_bset(0);
    pm_screen_open();
    pm_view_area(3);
    pm_config_screen();
    scale = pm_view().scale;
    int x = 0, w = 0;
    pm_guide_size(1);
    tw_geometry(pm_shell().win.guide, &x, &guide_y, &w, &guide_h);
    pm_guide_size(0);
    tw_geometry(pm_shell().win.guide, &x, &back_y, &w, &guide_h);
    EXPECT_EQ(pm_window_clear(99), -1);
    EXPECT_EQ(pm_tab_relief(7, 1), -1);
    EXPECT_EQ(pm_tab_relief(1, 1), 0);
    pm_title_screen();
    word = pm_title_word();
    line = pm_title_project_line();
    uint8_t block[1024];
    std::memset(block, 7, sizeof block);
    missing = ksctl_read(block);
    worked = pm_work_alloc() == 0 && pm_shell().work != nullptr;
    pm_screen_close();
    std::memset(block, 7, sizeof block);
    ksctl = ksctl_read(block);
    EXPECT_EQ(std::count(block, block + 1024, 0), 1024);
  });
  EXPECT_EQ(why, "");
  EXPECT_EQ(pm_view().extent[0], 2000.0) << "2 m kept in mm";
  EXPECT_DOUBLE_EQ(scale, 0.7 * std::min(1872 / 2000.0, 1440 / 10000.0));
  EXPECT_EQ(guide_y, 520);
  EXPECT_EQ(guide_h, 200);
  EXPECT_EQ(back_y, 520);
  EXPECT_EQ(word, "Vorel-Oru-");
  EXPECT_NE(line.find(plat_utf8_to_cp932("物件 No.  0 Name:")), std::string::npos) << pm_test::u8(line);
  EXPECT_EQ(missing, -1);
  EXPECT_EQ(ksctl, 0) << "the control file the close wrote";
  EXPECT_TRUE(worked);
}

class Backup : public pm_test::AfFolder {
 protected:
  // The af layer closes its files at every 13th open and then opens by its own paths: the test
  // starts right after such a sweep, so that its files stay where it made them.
  // The backup replaces each file: it is made anew in the af folder of the current folder,
  // which the test makes in its root.
  void SetUp() override {
    pm_test::AfFolder::SetUp();
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(root_.host());
    std::filesystem::create_directories("ad001");
    for (int i = 0; i < 14 && af_open_count() != 1; ++i) make(399, 0);
  }
  void TearDown() override {
    af_close_every();
    std::filesystem::current_path(cwd_);
  }
  std::filesystem::path cwd_;
  static std::vector<unsigned char> records(int file) {
    const int32_t n = af_rcnt(file);
    std::vector<unsigned char> out(static_cast<size_t>(n > 0 ? n : 0) * static_cast<size_t>(af_recsize(file)));
    if (n > 0) af_readn(file, 0, out.data(), n);
    return out;
  }
};

// The backup holds the data sets' records; a restore brings them back over later changes, and
// without backups says so and changes nothing.
TEST_F(Backup, ShapeDataSetsBackedUpAndRestored) {
  make(300, 3);
  make(301, 2);
  make(302, 1);
  for (int b : {331, 332, 333}) make(b, 0);
  EXPECT_EQ(printed([] { pm_backup_restore(1); }), plat_utf8_to_cp932("形状認識データバックアップファイルがありません。\n"));
  EXPECT_EQ(records(300).size(), 3u * static_cast<size_t>(af_recsize(300)));
  const std::vector<unsigned char> before[3] = {records(300), records(301), records(302)};
  ASSERT_EQ(pm_backup_restore(0), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(records(331 + i), before[i]) << i;
  make(300, 5);
  ASSERT_EQ(pm_backup_restore(1), 0);
  EXPECT_EQ(records(300), before[0]) << "the three records of the backup again";
}

}  // namespace
