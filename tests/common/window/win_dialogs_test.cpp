#include "common/window/win_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "toolkit/dialog.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "tests/support/snapshot.h"
#include "tests/support/temp_root.h"

namespace {

struct failed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WinDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    plat_set_fail_handler([](const std::string& m) { throw failed(m); });
  }
  void TearDown() override { plat_set_fail_handler(nullptr); }
  void script(const std::string& s) { ASSERT_TRUE(plat_script_load_text(s)); }
  kobu_test::TempRoot root_;
};

TEST_F(WinDialogs, BuiltInTemplatesLoad) {
  win_dialogs_load();
  const dlg_template* t = dlg_find_template("101");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->caption, sj("漢字入力"));
  EXPECT_EQ(t->w, 269);
  EXPECT_EQ(t->h, 27);
  ASSERT_EQ(t->controls.size(), 1u);
  EXPECT_EQ(t->controls[0].id, 1000);
  EXPECT_EQ(t->controls[0].x, 10);
  EXPECT_EQ(t->controls[0].w, 250);
  EXPECT_TRUE(dlg_find_template("FILEOPEN"));
}

// Every text a template gives a static, group, button, check box or radio button fits its
// control in the dialog's font: no label is cut.
TEST_F(WinDialogs, EveryTemplateLabelFitsItsControl) {
  win_dialogs_load();
  std::vector<std::string> names = dlg_template_names();
  ASSERT_GE(names.size(), 20u);
  int measured = 0;
  for (const std::string& name : names) {
    const dlg_template& t = *dlg_find_template(name);
    dlg_box box(t, nullptr, nullptr);
    ras_font f = box.font();
    for (const dlg_control_tpl& c : t.controls) {
      if (c.text.empty()) continue;
      ras_rect r = box.control_rect(c, 0, 0);
      int room = r.right - r.left, lines = 1, widest = 0;
      for (size_t start = 0;;) {
        size_t nl = c.text.find('\n', start);
        widest = std::max(widest, ras_text_width(f, std::string_view(c.text).substr(
                                                        start, nl == std::string::npos ? nl : nl - start)));
        if (nl == std::string::npos) break;
        ++lines;
        start = nl + 1;
      }
      bool push = c.cls == DLG_BUTTON || (c.style & DLG_S_PUSHLIKE);
      switch (c.cls) {
        case DLG_STATIC: break;
        case DLG_GROUP: room -= 10; break;
        case DLG_BUTTON: case DLG_CHECK: case DLG_RADIO:
          room -= push ? 4 : 13 + 4;
          break;
        default: continue;
      }
      ++measured;
      EXPECT_LE(widest, room) << "dialog " << name << " control " << c.id << " \""
                              << plat_cp932_to_utf8(c.text) << "\"";
      if (c.cls == DLG_STATIC) {
        EXPECT_LE(lines * f.height, r.bottom - r.top + 2)
            << "dialog " << name << " control " << c.id << " \"" << plat_cp932_to_utf8(c.text) << "\"";
      }
    }
  }
  EXPECT_GT(measured, 300);
}

// Proportional faces named by the templates are drawn in the proportional substitutes; the
// dialog units follow the font's average width as the platform takes it.
TEST_F(WinDialogs, TemplateFacesMapToTheirSubstitutes) {
  EXPECT_EQ(ras_face_for(sj("ＭＳ Ｐゴシック")), RAS_PGOTHIC);
  EXPECT_EQ(ras_face_for(sj("ＭＳ ゴシック")), RAS_GOTHIC);
  EXPECT_EQ(ras_face_for(sj("ＭＳ Ｐ明朝")), RAS_PMINCHO);
  EXPECT_EQ(ras_face_for(sj("標準明朝")), RAS_MINCHO);
  EXPECT_EQ(ras_face_for("System"), RAS_GOTHIC);
  win_dialogs_load();
  // 9 points: 12 pixels high; the palette buttons of dialog 112, 17.3 units apart for 30-pixel
  // swatches, give 7 pixels for four units across.
  dlg_box b(*dlg_find_template("112"), nullptr, nullptr);
  EXPECT_EQ(b.base_x(), 7);
  EXPECT_EQ(b.base_y(), 12);
  // Narrow characters take less than wide ones in the proportional face, not in the fixed one.
  ras_font p{RAS_PGOTHIC, 6, 12}, fx{RAS_GOTHIC, 6, 12};
  EXPECT_LT(ras_text_width(p, "iiii"), ras_text_width(p, "MMMM"));
  EXPECT_EQ(ras_text_width(fx, "iiii"), ras_text_width(fx, "MMMM"));
  EXPECT_EQ(ras_text_width(fx, sj("漢A")), 18);
}

TEST_F(WinDialogs, KanjiInputKeepsNBytesAndOnlyOkReads) {
  char buf[16];
  struct {
    const char* script;
    int n;
    const char* start;
    const char* want;
    int left = 0;  // 1: left without OK
  } cases[] = {
      {"dlg_type 101 1000 \"漢字入\"\ndlg_key 101 enter\n", 4, "", "漢字"},  // 6 bytes -> 4
      {"dlg_type 101 1000 \"漢字入\"\ndlg_command 101 1\n", 3, "", "漢"},    // no half character
      {"dlg_type 101 1000 \"ABCDEF\"\ndlg_key 101 enter\n", 4, "", "ABCD"},
      // Left without OK (the close box, a right click, Esc): the text stays as it was.
      {"dlg_type 101 1000 \"新しい\"\ndlg_close 101\n", 10, "元", "元", 1},
      {"dlg_type 101 1000 \"新しい\"\ndlg_rclick 101\n", 10, "元", "元", 1},
      {"dlg_type 101 1000 \"AB\"\ndlg_key 101 esc\n", 10, "x", "x", 1},
      // The edit shows the text handed in; OK with it unchanged keeps it.
      {"dlg_key 101 enter\n", 10, "既存", "既存"},
      // OK on an emptied edit empties the buffer: empty means empty.
      {"dlg_type 101 1000 \"\"\ndlg_key 101 enter\n", 10, "元", ""},
  };
  for (const auto& c : cases) {
    script(c.script);
    std::strcpy(buf, sj(c.start));
    EXPECT_EQ(kanji_input(0, c.n, buf), c.left) << c.script;
    EXPECT_EQ(plat_cp932_to_utf8(buf), c.want) << c.script;
    EXPECT_FALSE(plat_script_peek()) << c.script;
  }
}

TEST_F(WinDialogs, KanjiInputLeftWaitingEndsTheRunNamingTheDialog) {
  script("dlg_type 101 1000 \"AB\"\n");
  char buf[8] = "";
  try {
    kanji_input(0, 4, buf);
    ADD_FAILURE();
  } catch (const failed& e) {
    EXPECT_NE(std::string(e.what()).find("dialog 101 \"漢字入力\""), std::string::npos) << e.what();
  }
}

TEST_F(WinDialogs, SnapshotOfDialog101ShowsTheText) {
  std::string png = root_.host() + "/d101.png";
  script("dlg_type 101 1000 \"木造住宅の構造計算\"\ndlg_snapshot 101 \"" + png + "\"\ndlg_key 101 enter\n");
  char buf[64] = "";
  kanji_input(0, 60, buf);
  plat_surface img;
  ASSERT_TRUE(ras_load_png(png, img));
  EXPECT_EQ(img.width, 269 * 2 + 2);    // System font: 8 x 16 cells, 2 pixels per unit
  EXPECT_EQ(img.height, 27 * 2 + 24 + 1);
  // The edit (white) holds dark text pixels: 9 full-width characters, 144 pixels.
  int dark = 0;
  for (int y = 24 + 16; y < 24 + 40; ++y)
    for (int x = 1 + 24; x < 1 + 24 + 144; ++x) dark += img.row(y)[x] == 0;
  EXPECT_GT(dark, 300);
  EXPECT_EQ(plat_recorded().back(), "snapshot " + png);
}

TEST_F(WinDialogs, FilterTextSplitsAtItsLastCharacter) {
  auto f = file_filter_split("Ftd Files(*.ftd)|*.ftd|Fx Files(*.fx)|*.fx||");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], (std::pair<std::string, std::string>{"Ftd Files(*.ftd)", "*.ftd"}));
  EXPECT_EQ(f[1], (std::pair<std::string, std::string>{"Fx Files(*.fx)", "*.fx"}));
  // A blank as the separator; a description without a pattern offers nothing.
  EXPECT_EQ(file_filter_split("A *.a B *.b  ").size(), 2u);
  EXPECT_TRUE(file_filter_split(sj("DXFﾌｧｲﾙ(*.DXF) ")).empty());
  EXPECT_TRUE(file_filter_split("").empty());
  // The second byte of a double-byte character is no separator: "表" is 0x95 0x7C ('|').
  auto k = file_filter_split(sj("表|*.x||"));
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0].first, sj("表"));
}

TEST_F(WinDialogs, OpenFileDialogListsFilteredFilesAndTakesTheScriptsPath) {
  std::filesystem::create_directories(root_.host() + "/c/cad/sub");
  for (const char* n : {"a.ftd", "B.FTD", "c.fx", "d.txt"})
    kobu_test::TempRoot::write_file(root_.host() + "/c/cad/" + n, "x");
  std::vector<std::string> files, types;
  win_dialogs_load();
  char folder[256];
  // Chosen in the dialog itself: the second filter, then the file list entry.
  script("dlg_choose FILEOPEN 1136 1\ndlg_choose FILEOPEN 1120 0\ndlg_press FILEOPEN 1\n");
  std::strcpy(folder, "C:\\cad");
  EXPECT_EQ(file_open_dlg(0, "Ftd Files(*.ftd)|*.ftd|Fx Files(*.fx)|*.fx||", folder, "*.ftd"), 1);
  EXPECT_STREQ(folder, "C:\\cad\\c.fx");
  // The first filter offers the ftd files whatever their case.
  std::string png = root_.host() + "/open.png";
  script("dlg_snapshot FILEOPEN \"" + png + "\"\ndlg_choose FILEOPEN 1120 \"B.FTD\"\ndlg_press FILEOPEN 1\n");
  std::strcpy(folder, "C:\\cad");
  EXPECT_EQ(file_open_dlg(0, "Ftd Files(*.ftd)|*.ftd|Fx Files(*.fx)|*.fx||", folder, "*.ftd"), 1);
  EXPECT_STREQ(folder, "C:\\cad\\B.FTD");
  // Headless "file" action, and cancel leaving the folder unchanged.
  script("file \"D:\\plans\\house.ftd\"\n");
  EXPECT_EQ(file_open_dlg(0, "Ftd Files(*.ftd)|*.ftd||", folder, "*.ftd"), 1);
  EXPECT_STREQ(folder, "D:\\plans\\house.ftd");
  script("file cancel\n");
  EXPECT_EQ(file_open_dlg(0, "Ftd Files(*.ftd)|*.ftd||", folder, "*.ftd"), 0);
  EXPECT_STREQ(folder, "D:\\plans\\house.ftd");
  // A filter text without a pattern (the input program's own) still offers all files.
  script("dlg_choose FILEOPEN 1136 \"すべてのファイル (*.*)\"\ndlg_choose FILEOPEN 1120 \"d.txt\"\n"
         "dlg_press FILEOPEN 1\n");
  std::strcpy(folder, "C:\\cad");
  EXPECT_EQ(file_open_dlg(0, sj("DXFﾌｧｲﾙ(*.DXF) "), folder, "*.dxf"), 1);
  EXPECT_STREQ(folder, "C:\\cad\\d.txt");
  // A path that does not fit the caller's buffer is refused.
  char small[8] = "x";
  script("file \"C:\\a\\long\\path.ftd\"\n");
  EXPECT_EQ(file_open_dlg(0, "F|*.ftd||", small, "", sizeof small), 0);
  EXPECT_STREQ(small, "x");
}

// The open-file dialog stays within the root: it starts in a folder of a drive (the drive's
// top when none is given), ".." climbs to the drive's top and no further, a typed folder is
// opened and only an existing file is handed back.
TEST_F(WinDialogs, OpenFileDialogMovesWithinTheRootAndReturnsOnlyExistingFiles) {
  std::filesystem::create_directories(root_.host() + "/c/cad/sub");
  std::filesystem::create_directories(root_.host() + "/c/other");
  kobu_test::TempRoot::write_file(root_.host() + "/c/cad/a.ftd", "x");
  kobu_test::TempRoot::write_file(root_.host() + "/c/cad/sub/s.ftd", "x");
  win_dialogs_load();
  const char* filter = "Ftd Files(*.ftd)|*.ftd||";
  char folder[256];
  struct {
    const char* start;
    const char* acts;
    const char* want;  // nullptr: cancelled
  } cases[] = {
      // No folder given: the current drive's top, its folders listed.
      {"", "dlg_choose FILEOPEN 1121 \"cad\"\ndlg_choose FILEOPEN 1120 \"a.ftd\"\ndlg_press FILEOPEN 1\n",
       "C:\\cad\\a.ftd"},
      // Up twice from C:\cad\sub reaches C:\, where there is no ".." to choose.
      {"C:\\cad\\sub", "dlg_choose FILEOPEN 1121 \"..\"\ndlg_choose FILEOPEN 1121 \"..\"\n"
                       "dlg_choose FILEOPEN 1121 \"other\"\ndlg_choose FILEOPEN 1121 \"..\"\n"
                       "dlg_choose FILEOPEN 1121 \"cad\"\ndlg_choose FILEOPEN 1120 0\ndlg_press FILEOPEN 1\n",
       "C:\\cad\\a.ftd"},
      // A folder that is not there opens the nearest one above it; a relative one is on C:.
      {"C:\\cad\\gone\\deeper", "dlg_choose FILEOPEN 1120 0\ndlg_press FILEOPEN 1\n", "C:\\cad\\a.ftd"},
      {"cad\\sub", "dlg_choose FILEOPEN 1120 0\ndlg_press FILEOPEN 1\n", "C:\\cad\\sub\\s.ftd"},
      // A typed folder is opened, not returned; a typed name within it is.
      {"", "dlg_type FILEOPEN 1152 \"C:\\cad\"\ndlg_press FILEOPEN 1\ndlg_type FILEOPEN 1152 \"sub\"\n"
           "dlg_press FILEOPEN 1\ndlg_type FILEOPEN 1152 \"s.ftd\"\ndlg_press FILEOPEN 1\n",
       "C:\\cad\\sub\\s.ftd"},
      // A missing file is named in a message; the dialog stays open.
      {"C:\\cad", "dlg_type FILEOPEN 1152 \"none.ftd\"\ndlg_press FILEOPEN 1\nanswer ok\n"
                  "dlg_press FILEOPEN 2\n",
       nullptr},
      // A typed pattern filters the list: only the text files remain.
      {"C:\\cad", "dlg_type FILEOPEN 1152 \"*.txt\"\ndlg_press FILEOPEN 1\ndlg_choose FILEOPEN 1120 0\n"
                  "dlg_press FILEOPEN 1\n",
       "C:\\cad\\notes.txt"},
  };
  kobu_test::TempRoot::write_file(root_.host() + "/c/cad/notes.txt", "x");
  for (const auto& c : cases) {
    script(c.acts);
    std::strcpy(folder, c.start);
    int r = file_open_dlg(0, filter, folder, "", sizeof folder);
    EXPECT_EQ(r, c.want ? 1 : 0) << c.acts;
    if (c.want) {
      EXPECT_STREQ(folder, c.want) << c.acts;
    }
    EXPECT_FALSE(plat_script_peek()) << c.acts;
  }
  EXPECT_NE(std::find(plat_recorded().begin(), plat_recorded().end(),
                      "mbox ファイルを開く | C:\\cad\\none.ftd\nファイルが見つかりません。\nファイル名を確認してください。"),
            plat_recorded().end());
  // At the drive's top ".." is no entry.
  script("dlg_choose FILEOPEN 1121 \"..\"\n");
  std::strcpy(folder, "C:\\");
  try {
    file_open_dlg(0, filter, folder, "", sizeof folder);
    ADD_FAILURE() << "\"..\" offered at the top of the drive";
  } catch (const failed& e) {
    EXPECT_NE(std::string(e.what()).find("names no entry"), std::string::npos) << e.what();
  }
  // The dialog as it shows C:\cad.
  std::string png = root_.host() + "/fileopen.png";
  script("dlg_snapshot FILEOPEN \"" + png + "\"\ndlg_press FILEOPEN 2\n");
  std::strcpy(folder, "C:\\cad");
  file_open_dlg(0, filter, folder, "*.ftd", sizeof folder);
  plat_surface img;
  ASSERT_TRUE(ras_load_png(png, img));
  EXPECT_TRUE(kobu_test::snapshot_check(img, "tests/common/window/snapshots/FILEOPEN.png"));
}

}  // namespace
