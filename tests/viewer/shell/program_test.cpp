// The viewer program started headless by a launcher: its run script's actions, the job dump,
// a refused model, a missing settings file and a project with damaged files.
#include <cstdlib>
#include <filesystem>

#include "common/window/win_launch.h"
#include "platform/plat_path.h"
#include "toolkit/raster.h"
#include "platform/plat_ini.h"
#include "tests/viewer/shell/shell_test.h"

namespace {

using kobu_test::building;

class Program : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    std::filesystem::path dst = root.host("C:\\KOBU") + "/kobuview";
    std::filesystem::create_directories(dst.parent_path());
    std::filesystem::create_symlink(KOBU_TEST_KOBUVIEW, dst);
    record_ = root.host() + "/record.txt";
    setenv("KOBU_RECORD", record_.c_str(), 1);
    b.above = 2;
    b.xspans = {910, 1820};
    make(b);
  }
  void TearDown() override {
    unsetenv("KOBU_RECORD");
    unsetenv("KOBU_SCRIPT_KOBUVIEW");
    Shell::TearDown();
  }
  // Runs kobuview on project 1 with the script; the launcher's result.
  int run(const std::string& script) {
    const std::string sc = root.host() + "/view.txt";
    kobu_test::TempRoot::write_file(sc, script);
    setenv("KOBU_SCRIPT_KOBUVIEW", sc.c_str(), 1);
    return exec_wait_exit("C:\\KOBU\\kobuview.exe 1");
  }
  std::string record() {
    std::error_code ec;
    return std::filesystem::exists(record_, ec) ? kobu_test::TempRoot::read_file(record_) : "";
  }
  std::string dump_path() { return root.host() + "/dump.txt"; }
  building b;
  std::string record_;
};

TEST_F(Program, AScriptOpensPrintsDumpsAndQuits) {
  put1(WF_CCPM, ccpm_with(0x3, "03/15/08", "10:20:30"));
  // Nothing it was asked to print is offered: the run ends non-zero and says so.
  ASSERT_EQ(run("open 30\nopen 71\nprint tab 30 71\ndump " + dump_path() + "\nclose 0\n"), -1)
      << record() << viewlog();
  const std::string rec = record();
  EXPECT_NE(rec.find("failed kobuview: nothing selected to print"), std::string::npos) << rec;
  EXPECT_NE(rec.find("item 30 not offered: not built (template D-1.WS)"),
            std::string::npos) << rec;
  EXPECT_NE(rec.find("item 71 not offered: stage not completed"), std::string::npos) << rec;
  EXPECT_NE(rec.find("nothing selected to print"), std::string::npos) << rec;
  const std::string d = kobu_test::TempRoot::read_file(dump_path());
  EXPECT_NE(d.find("project 1\r\n"), std::string::npos) << d;
  EXPECT_NE(d.find("date-time \"08/03/15 10:20\"\r\n"), std::string::npos);
  EXPECT_NE(d.find("stage word 0x0003, last item 70"), std::string::npos);
  EXPECT_NE(d.find("origin rows 7\r\n  origin 0: 0 0 0\r\n"), std::string::npos);
  EXPECT_NE(d.find("  origin 6: 0 0 0\r\n"), std::string::npos);
  EXPECT_NE(d.find("item  71 code -306 stage not completed | " + s("壁･梁･開口 軸組図")), std::string::npos);
  // Only the standard drawings, which need no stage.
  EXPECT_NE(d.find("items offered 1 of 281"), std::string::npos) << d;
  const std::string log = viewlog();
  EXPECT_NE(log.find("Execute Compulate Number(1)"), std::string::npos) << log;
  EXPECT_NE(log.find("OUTLST[280]:"), std::string::npos);
}

// The start writes Error.dat and the settings OUT0_MEMO; the selection verbs act on the output
// selection, and a print with nothing offered ticked prints nothing.
TEST_F(Program, ErrorReportSettingsAndSelectionVerbs) {
  put("C:\\DATA\\zd001\\CERR.DAT", s("2001 壁\tA\n"));
  // The submission set ticks the standard drawings, the one item offered before any stage;
  // with its tick cleared nothing offered is ticked.
  ASSERT_EQ(run("select 30\nselect submission 3\nselect none\nselect date off\nselect margin 2\n"
                "print submission\nclose 0\n"), -1) << record();
  EXPECT_EQ(file("C:\\DATA\\zd001\\Error.dat"),
            s("\r\n------------- 計算処理 -------------\r\n●壁自動\r\n2001 壁\tA\r\n"));
  const std::string rec = record();
  EXPECT_NE(rec.find("item 30 not offered"), std::string::npos) << rec;
  EXPECT_NE(rec.find("nothing selected to print"), std::string::npos) << rec;
  ASSERT_EQ(wfc_project_set(1), 0);
  EXPECT_EQ(wfc_rcnt(WF_OUT0_MEMO), 1);
  EXPECT_EQ(wfc_rcnt(WF_OUT_MEMO), 0);  // nothing printed: the selection is not saved
  wfc_closeall();
  // A setting out of its range stops the run.
  EXPECT_EQ(run("select margin 6\nclose 0\n"), -1);  // the run stopped
}

// The frame's rectangle is written to [WINDOW] when it closes and opens there again.
TEST_F(Program, TheFrameRectangleIsKeptAcrossRuns) {
  const std::string ini = "C:\\WINDOWS\\KOBU_3.INI";
  ASSERT_EQ(run("close 0\n"), 0) << record();
  const frame_rect first = view_frame_rect();
  EXPECT_EQ(first.x, 100);
  EXPECT_EQ(first.y, 100);
  EXPECT_EQ(first.w, 800);
  EXPECT_EQ(first.h, 600);
  EXPECT_NE(plat_profile_get_int("WINDOW", "w_outp_w", -1, ini), -1);
  ASSERT_TRUE(plat_profile_write_string("WINDOW", "w_outp_x", "40", ini));
  ASSERT_EQ(run("resize 0 640 480\nclose 0\n"), 0) << record();
  const frame_rect second = view_frame_rect();
  EXPECT_EQ(second.x, 40);
  EXPECT_EQ(second.y, 100);
  EXPECT_EQ(second.w, 640);
  EXPECT_EQ(second.h, 480);
  // Opened again unchanged, it keeps its size: no growth by the frame.
  ASSERT_EQ(run("close 0\n"), 0) << record();
  const frame_rect third = view_frame_rect();
  EXPECT_EQ(third.w, 640);
  EXPECT_EQ(third.h, 480);
  EXPECT_EQ(wsdir_init(), 1);  // line 1 still names the installation
}

// The installed template of an item into the installation's template folder.
void install_template(const char* name) {
  std::filesystem::copy_file(std::string(KOBU_TEST_WSDIR) + "/" + name,
                             plat_host_path(std::string("C:\\KOBU\\wsdir\\") + name),
                             std::filesystem::copy_options::overwrite_existing);
}

// The last "window" line of a record before the n-th one: "ITEM v POS/MAX h POS/MAX font H".
std::vector<std::string> window_lines(const std::string& rec) {
  std::vector<std::string> out;
  const std::string key = "kobuview window ";
  for (size_t at = rec.find(key); at != std::string::npos; at = rec.find(key, at + 1))
    out.push_back(rec.substr(at + key.size(), rec.find('\n', at) - at - key.size()));
  return out;
}

// Item 32 (階データ, one page laid out once) in a window: the font commands keep its
// vertical position and clamp it to the new maxima; the window closes with the frame.
TEST_F(Program, AnItemWindowKeepsItsPlaceAcrossFontSizes) {
  install_template("D-3.WS");
  const std::string png = root.host() + "/item32.png";
  // Frame client 400 x 200: the menu and status bars leave 160 pixels, the window 120 (3/4),
  // its client 120 - 2 x 2 - 18 - 16 = 82 pixels high, 300 - 4 - 16 = 280 wide.
  ASSERT_EQ(run("resize 0 400 200\nopen 32\nwindow\ncommand 0 40033\nscroll vertical thumb 3\n"
                "window\ncommand 0 40037\nwindow\nscroll vertical bottom\nwindow\ncommand 0 40033\n"
                "window\nsnapshot 0 \"" + png + "\"\nclose 0\n"), 0) << record() << viewlog();
  const std::vector<std::string> w = window_lines(record());
  ASSERT_EQ(w.size(), 5u) << record();
  // The page: row 0 empty, 6 page lines (rows 1-6), then the rows of the storeys: 3 levels
  // (beam levels 0-2) of one row each and the closing rule: 11 rows. Width: the 47-column rule.
  // 12 P: 82 / 16 = 5 rows shown, 6 to scroll; (47 x 8 - 280) / 8 + 2.999 = 14.999 -> 14.
  EXPECT_EQ(w[0], "32 v 0/6 h 0/14 font -16");
  // 8 P (6 x 11): 82 / 11 = 7 rows, 4 to scroll; the thumb puts it at 3; (282 - 280) / 6 +
  // 2.999 -> 3 columns.
  EXPECT_EQ(w[1], "32 v 3/4 h 0/3 font -11");
  // 18 P (12 x 24): 3 rows shown, 8 to scroll; the position stays; (564 - 280) / 12 + 2.999.
  EXPECT_EQ(w[2], "32 v 3/8 h 0/26 font -24");
  EXPECT_EQ(w[3], "32 v 8/8 h 0/26 font -24");
  // Back to 8 P: clamped to the new maximum.
  EXPECT_EQ(w[4], "32 v 4/4 h 0/3 font -11");
  plat_surface shot;
  ASSERT_TRUE(ras_load_png(png, shot));
  EXPECT_EQ(shot.width, 400);
  EXPECT_EQ(shot.height, 200);
  // The font height is kept for the next start.
  ASSERT_EQ(wfc_project_set(1), 0);
  out0_memo_rec m{};
  ASSERT_GT(wfc_read(WF_OUT0_MEMO, 0, 1, &m, sizeof m), 0);
  wfc_closeall();
  EXPECT_EQ(m.font_height, -11);
}

// The menu's 出力選択: the dialog ticks item 32 for the printer and the run prints it; the
// viewer says where the document went and which offered item it left out.
TEST_F(Program, TheOutputSelectionFromTheMenuPrints) {
  install_template("D-3.WS");
  ASSERT_EQ(run("command 0 40042\ndlg_tick OUTDLG 1006\ndlg_tick DAT1 1052\ndlg_press OUTDLG 1013\nanswer ok\n"
                "close 0\n"), 0)
      << record() << viewlog();
  const std::string pdf = root.host("C:\\DATA\\zd001\\PRINT001.PDF");
  EXPECT_NE(record().find("kobuview printed C:\\DATA\\zd001\\PRINT001.PDF"), std::string::npos) << record();
  // The other offered item, the standard drawings, is named as left out of the document.
  EXPECT_NE(record().find("kobuview not printed item 16 標準図: not ticked\n"), std::string::npos) << record();
  EXPECT_EQ(record().find("not printed item 32 "), std::string::npos) << record();
  EXPECT_NE(record().find("mbox Lumira3 OUTPUT | 計算書をＰＤＦファイルに出力しました。\n\nC:\\DATA\\zd001\\PRINT001.PDF\n" + pdf),
            std::string::npos) << record();
  EXPECT_TRUE(std::filesystem::exists(pdf));
}

TEST_F(Program, ARefusedModelIsNamedByItsCode) {
  wfc_clear(WF_PSEG);
  wfc_closeall();
  ASSERT_EQ(run("answer ok\n"), -1) << record();
  EXPECT_NE(record().find("mbox notice | M_INIT error (-8)"), std::string::npos) << record();
  EXPECT_NE(record().find("failed kobuview: M_INIT error (-8): P_SEG"), std::string::npos) << record();
  EXPECT_NE(viewlog().find("P_SEG Undefined"), std::string::npos);
}

// A project header file without a record: the box and the last line name the file and why.
TEST_F(Program, AnEmptyProjectHeaderIsNamedWithItsFile) {
  wfc_clear(WF_WKIBO);
  wfc_closeall();
  ASSERT_EQ(run("answer ok\n"), -1) << record();
  EXPECT_NE(record().find("mbox notice | M_INIT error (-1)\nWKIBO.DAT: no record"), std::string::npos) << record();
  EXPECT_NE(record().find("failed kobuview: M_INIT error (-1): 規模データエラー (WKIBO.DAT: no record)"),
            std::string::npos)
      << record();
}

TEST_F(Program, WithoutTheSettingsFileTheViewerEndsAtOnce) {
  plat_remove("C:\\WINDOWS\\KOBU_3.INI");
  ASSERT_EQ(run(""), -1);
  // No box: only the reason, on its last line and in the record.
  EXPECT_EQ(record(), "failed kobuview: C:\\WINDOWS\\KOBU_3.INI: cannot be read (No such file or directory)\n");
}

// Files the start-up reads damaged or missing: the viewer starts, offers what it can and
// names what it could not read.
TEST_F(Program, DamagedAndMissingFilesDoNotStopTheStart) {
  put1(WF_CCPM, ccpm_with(0x1fff, "03/15/08", "10:20:30"));
  wfc_clear(WF_SIYO);
  wfc_clear(WF_KW_EDMS);
  wfc_closeall();
  put("C:\\DATA\\zd001\\SIYO.DAT", header("SIYO", 100, 1) + std::string(100, '\1'));
  put("C:\\DATA\\zd001\\KW_WARN.DAT", header("KW_WARN", 660, 5) + std::string(10, '\7'));
  put("C:\\DATA\\zd001\\KW_EDMS.DAT", std::string(7, 'x'));
  ASSERT_EQ(run("dump " + dump_path() + "\nclose 0\n"), 0) << record() << viewlog();
  const std::string d = kobu_test::TempRoot::read_file(dump_path());
  // Only the cover page, which needs no list, and the standard drawings, which need no stage.
  EXPECT_NE(d.find("items offered 2 of 281"), std::string::npos) << d;
  EXPECT_NE(d.find("item  90 code   -1 offered"), std::string::npos) << d;
  EXPECT_NE(d.find("warning total 0\r\n"), std::string::npos) << d;
  const std::string log = viewlog();
  // Each damaged file is named once by the store and once by the viewer.
  for (const char* f : {"SIYO", "KW_WARN", "KW_EDMS"}) {
    const std::string refused = std::string("(1) ") + f + " is refused: no record 0\r\n";
    ASSERT_NE(log.find(refused), std::string::npos) << f << "\n" << log;
    EXPECT_EQ(log.find(refused, log.find(refused) + 1), std::string::npos) << f;
    const std::string header = std::string("(1) ") + f + " File Header Error";
    EXPECT_EQ(log.find(header, log.find(header) + 1), std::string::npos) << f;
  }
}

}  // namespace
