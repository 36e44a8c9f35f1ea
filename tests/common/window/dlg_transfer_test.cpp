#include "common/window/dlg_transfer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/records/masters.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "common/window/win_slot.h"
#include "tests/common/recfile/fixture.h"
#include "tests/common/window/win_double.h"
#include "tests/support/snapshot.h"

namespace {

std::vector<std::string> g_copies;  // "source > target" of each copy asked for
std::string g_fail_on;              // leaf of a source whose copy reports failure

// Copies what exists and reports failure only for g_fail_on.
int copy_hook(const char* src, const char* dst) {
  g_copies.push_back(std::string(src) + " > " + dst);
  if (!g_fail_on.empty() && plat_path_leaf(src) == g_fail_on) return 1;
  if (plat_exists(src)) wfc_plain_copy(src, dst);
  return 0;
}

std::vector<std::string> leaves() {
  std::vector<std::string> out;
  for (const auto& c : g_copies) out.push_back(plat_path_leaf(c.substr(0, c.find(" > "))));
  return out;
}

// WKIBO.DAT image: header and record 0 with the name bytes as given (31 at most).
std::string wkibo_file(const std::string& name_bytes, int32_t recsize = 76, uint32_t count = 1) {
  unsigned char r[sizeof(wkibo_rec)] = {};
  std::memcpy(r, name_bytes.data(), std::min<size_t>(name_bytes.size(), 31));
  r[40] = 7;  // a non-zero byte after the name field
  return header("WKIBO", recsize, count) + std::string(reinterpret_cast<const char*>(r), sizeof r);
}

class Transfer : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    wfc_hooks h{};
    h.lz_file_copy = copy_hook;
    wfc_set_hooks(h);
    g_copies.clear();
    g_fail_on.clear();
    plat_script_reset();
  }
  void script(const std::string& s) { ASSERT_TRUE(plat_script_load_text(s)); }
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& r : plat_recorded())
      if (r.rfind("mbox ", 0) == 0) out.push_back(r.substr(5));
    return out;
  }
  void project(int n, const char* name_utf8) {
    char dir[32];
    std::snprintf(dir, sizeof dir, "C:\\DATA\\zd%03d", n);
    put(std::string(dir) + "\\WKIBO.DAT", wkibo_file(sj(name_utf8)));
  }
  void master_set(int m, const std::string& file) {
    put("C:\\KOBU\\zmast\\m" + std::to_string(m) + "\\WKIBO.DAT", file);
  }
  // Script line that writes the dialog's picture where check_snapshot finds it.
  std::string snap(const char* dlg) { return std::string("dlg_snapshot ") + dlg + " " + png(dlg) + "\n"; }
  std::string png(const char* dlg) { return root.host() + "/" + dlg + ".png"; }
  void check_snapshot(const char* dlg) {
    plat_surface img;
    ASSERT_TRUE(ras_load_png(png(dlg), img));
    EXPECT_TRUE(kobu_test::snapshot_check(img, std::string("tests/common/window/snapshots/") + dlg + ".png"));
  }
};

TEST_F(Transfer, NameIsBoundedByItsFieldAndKeepsWholeCharacters) {
  const std::string a30(30, 'A');
  struct {
    std::string file;
    bool readable;
    std::string name;
  } cases[] = {
      {wkibo_file(sj("現場Ａ")), true, sj("現場Ａ")},
      {wkibo_file(a30 + "Z"), true, a30},  // field full, byte 30 not 0
      {wkibo_file(std::string(29, 'B') + "\x82\xA0"), true, std::string(29, 'B')},
      {wkibo_file("X", 80), false, ""},             // wrong record size
      {wkibo_file("X", 76, 0), true, "X"},  // count not yet written (project still open)
      {wkibo_file("X").substr(0, 100), false, ""},  // short
      {"", false, ""},
  };
  for (const auto& c : cases) {
    put("C:\\DATA\\zd002\\WKIBO.DAT", c.file);
    std::string name = "old";
    bool readable = !c.readable;
    EXPECT_TRUE(wkibo_name_read("C:\\DATA\\zd002\\WKIBO.DAT", name, &readable));
    EXPECT_EQ(readable, c.readable) << c.name;
    EXPECT_EQ(name, c.name);
  }
  std::string name = "old";
  EXPECT_FALSE(wkibo_name_read("C:\\DATA\\zd077\\WKIBO.DAT", name));
  EXPECT_EQ(name, "");
}

TEST_F(Transfer, ScanFindsEveryProjectWhoseHeaderOpens) {
  project(1, "現在");
  project(300, "最後");
  put("C:\\DATA\\zd005\\WKIBO.DAT", "short");
  static uint8_t flags[PROJECT_LAST];
  static char names[PROJECT_LAST][PROJECT_NAME_SLOT];
  std::memset(flags, 9, sizeof flags);
  EXPECT_EQ(project_name_scan(flags, names), 3);
  EXPECT_EQ(flags[0], 1);
  EXPECT_STREQ(names[0], sj("現在"));
  EXPECT_EQ(flags[4], 1);
  EXPECT_STREQ(names[4], "");
  EXPECT_EQ(flags[299], 1);
  EXPECT_STREQ(names[299], sj("最後"));
  EXPECT_EQ(std::count(flags, flags + PROJECT_LAST, 0), 297);
}

TEST_F(Transfer, ListTransferFromTheCurrentProjectSaysSoAndCopiesNothing) {
  project(1, "現在");
  project(3, "現場Ａ");
  script("dlg_choose 124 1096 \"[  1]  現在\"\ndlg_press 124 1099\ndlg_press 124 1\nanswer ok\n");
  EXPECT_EQ(list_copy_dlg(), 0);
  EXPECT_TRUE(g_copies.empty());
  EXPECT_EQ(boxes(), std::vector<std::string>{"！！！ | 同じ物件です"});
  EXPECT_FALSE(plat_script_peek());
}

TEST_F(Transfer, ListTransferCopiesTheTickedEntriesInOrder) {
  project(1, "現在");
  project(3, "現場Ａ");
  put("C:\\DATA\\zd009\\WKIBO.DAT", wkibo_file("X", 80));  // offered without a name
  script("dlg_choose 124 1096 \"[  9]  \"\n"
         "dlg_choose 124 1096 \"[  3]  現場Ａ\"\n"
         "dlg_tick 124 1040\n"       // 杭支持力
         "dlg_tick 124 1018\n"       // 梁
         "dlg_tick 124 1016\n"       // 壁
         "dlg_tick 124 1048\n"       // 金物, then off again
         "dlg_tick 124 1048 off\n" +
         snap("124") + "dlg_press 124 1\n");
  list_copy_dlg();
  EXPECT_EQ(g_copies, (std::vector<std::string>{
                          "C:\\DATA\\zd003\\WLIST.DAT > C:\\DATA\\zd001\\WLIST.DAT",
                          "C:\\DATA\\zd003\\GLIST.DAT > C:\\DATA\\zd001\\GLIST.DAT",
                          "C:\\DATA\\zd003\\FTPMAS.DAT > C:\\DATA\\zd001\\FTPMAS.DAT",
                          "C:\\DATA\\zd003\\FTPMAS2.DAT > C:\\DATA\\zd001\\FTPMAS2.DAT"}));
  EXPECT_TRUE(boxes().empty());
  check_snapshot("124");

  // All lists and all masters: 14 + 15 files and the second pile master.
  g_copies.clear();
  script("dlg_choose 124 1096 1\ndlg_press 124 1099\ndlg_press 124 1123\ndlg_press 124 1\n");
  list_copy_dlg();
  EXPECT_EQ(leaves(), (std::vector<std::string>{
                          "WLIST.DAT", "KLIST2X4.DAT", "GLIST.DAT", "SLIST.DAT", "TLIST.DAT",
                          "SLKL.DAT", "ALOD.DAT", "CTLST.DAT", "WKLIST.DAT", "WK_DODAI.DAT",
                          "WK_2JIZAI.DAT", "WK_TRUSS.DAT", "OHAN_INP.DAT", "BOX_INP.DAT",
                          "MCONC.DAT", "MTETSU.DAT", "MLOAD.DAT", "MLWLL.DAT", "MLGIR.DAT",
                          "MHIWLL.DAT", "FTPMAS.DAT", "FTPMAS2.DAT", "MSLBDL.DAT",
                          "WK_KYODO.DAT", "WK_KDKEI.DAT", "WK_KGTAI.DAT", "WK_MENSEN.DAT",
                          "WK_SUNPO.DAT", "WK_SEINO.DAT", "WK_KANA.DAT"}));

  // Select-all then clear-all of the lists, cancel, and the ticks of an earlier opening:
  // none of them copies anything.
  g_copies.clear();
  script("dlg_choose 124 1096 1\ndlg_press 124 1099\ndlg_press 124 1100\ndlg_press 124 1\n"
         "dlg_tick 124 1016\ndlg_press 124 2\n"
         "dlg_choose 124 1096 1\ndlg_press 124 1\n");
  list_copy_dlg();
  list_copy_dlg();
  list_copy_dlg();
  EXPECT_TRUE(g_copies.empty());
}

TEST_F(Transfer, AFailedListCopyStopsWithTheEntryName) {
  project(1, "現在");
  project(2, "元");
  struct {
    const char* fail_on;
    std::vector<std::string> tried;
    const char* message;
  } cases[] = {
      {"KLIST2X4.DAT", {"WLIST.DAT", "KLIST2X4.DAT"}, "！！！ | 転送失敗[KLIST2X4.dat]\n"},
      {"FTPMAS2.DAT", {"WLIST.DAT", "KLIST2X4.DAT", "FTPMAS.DAT", "FTPMAS2.DAT"},
       "！！！ | 転送失敗[FTPMAS.dat]\n"},
  };
  for (const auto& c : cases) {
    g_copies.clear();
    g_fail_on = c.fail_on;
    plat_script_reset();
    script("dlg_choose 124 1096 \"[  2]  元\"\ndlg_tick 124 1016\ndlg_tick 124 1017\n"
           "dlg_tick 124 1040\ndlg_tick 124 1041\ndlg_press 124 1\nanswer ok\n");
    list_copy_dlg();
    EXPECT_EQ(leaves(), c.tried);
    EXPECT_EQ(boxes(), std::vector<std::string>{c.message});
    EXPECT_FALSE(plat_script_peek());
  }
}

TEST_F(Transfer, ListTransferWithoutProjectsCopiesNothing) {
  script("dlg_press 124 1099\ndlg_press 124 1\n");
  list_copy_dlg();
  EXPECT_TRUE(g_copies.empty());
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Transfer, OpenStreamsOfTheCurrentProjectDoNotOverwriteTheCopiedFile) {
  project(1, "現在");
  project(3, "元");
  // Project 1 holds WLIST open with one record; project 3's WLIST has two.
  wlist_rec w = wlist_default_wall();
  ASSERT_GE(wfc_writ(50, 0, 1, &w), 0);
  std::string two = header("WLIST", sizeof w, 2, 40, 400) +
                    std::string(reinterpret_cast<const char*>(&w), sizeof w) +
                    std::string(reinterpret_cast<const char*>(&w), sizeof w);
  put("C:\\DATA\\zd003\\WLIST.DAT", two);
  script("dlg_choose 124 1096 \"[  3]  元\"\ndlg_tick 124 1016\ndlg_press 124 1\n");
  list_copy_dlg();
  wfc_closeall();
  EXPECT_EQ(file("C:\\DATA\\zd001\\WLIST.DAT"), two);
  EXPECT_EQ(wfc_rcnt(50), 2);
}

TEST_F(Transfer, MasterTransferOfAllCopiesSixteenFilesIntoTheChosenSet) {
  master_set(1, wkibo_file(sj("標準１")));
  master_set(2, "short");
  master_set(4, wkibo_file("X", 80));
  script("dlg_choose 125 1096 \" 1 | 標準１\"\n"
         "dlg_choose 125 1096 \"標準マスター[2]\"\n"
         "dlg_choose 125 1096 \"標準マスター[4]\"\n"
         "dlg_choose 125 1096 \"標準マスター[5]\"\n"
         "dlg_choose 125 1096 \"標準マスター[3]\"\n"
         "dlg_press 125 1099\n" + snap("125") + "dlg_press 125 1\nanswer yes\n");
  EXPECT_EQ(master_copy_dlg(), 0);
  EXPECT_EQ(leaves(), (std::vector<std::string>{
                          "MCONC.DAT", "MTETSU.DAT", "MLOAD.DAT", "MLWLL.DAT", "MLGIR.DAT",
                          "MHIWLL.DAT", "MSLBDL.DAT", "WK_KYODO.DAT", "WK_KDKEI.DAT",
                          "WK_KGTAI.DAT", "WK_MENSEN.DAT", "WK_SUNPO.DAT", "WK_SEINO.DAT",
                          "WK_KANA.DAT", "WLIST.DAT", "SLIST.DAT"}));
  EXPECT_EQ(g_copies[0], "C:\\DATA\\zd001\\MCONC.DAT > C:\\KOBU\\zmast\\m3\\MCONC.DAT");
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "！！！ | この物件のマスターを標準マスターにしていいですか？"});
  check_snapshot("125");
}

TEST_F(Transfer, MasterTransferStopsOnNoCancelAndFailure) {
  struct {
    const char* script;
    const char* fail_on;
    std::vector<std::string> tried;
    size_t boxes;
  } cases[] = {
      {"dlg_press 125 1099\ndlg_press 125 1\nanswer no\n", "", {}, 1},
      {"dlg_press 125 1099\ndlg_press 125 2\n", "", {}, 0},
      // The ticks of the opening before (all, then cancelled) do not carry over.
      {"dlg_tick 125 1031\ndlg_press 125 1\nanswer yes\n", "", {"WLIST.DAT"}, 1},
      {"dlg_press 125 1099\ndlg_press 125 1100\ndlg_tick 125 1032\ndlg_press 125 1\nanswer yes\n",
       "", {"SLIST.DAT"}, 1},
      {"dlg_tick 125 1016\ndlg_tick 125 1017\ndlg_tick 125 1018\ndlg_press 125 1\nanswer yes\n"
       "answer ok\n",
       "MTETSU.DAT", {"MCONC.DAT", "MTETSU.DAT"}, 2},
  };
  for (const auto& c : cases) {
    g_copies.clear();
    g_fail_on = c.fail_on;
    plat_script_reset();
    script(c.script);
    master_copy_dlg();
    EXPECT_EQ(leaves(), c.tried) << c.script;
    EXPECT_EQ(boxes().size(), c.boxes) << c.script;
    EXPECT_FALSE(plat_script_peek());
  }
  EXPECT_EQ(boxes().back(), "！！！ | 転送失敗[MTETSU.dat]\n");
}

TEST_F(Transfer, TransferDialogsGiveTheFocusBackToTheFirstSlot) {
  win_double::reset();
  win_double::open(0, 200, 100);
  win_double::open(3, 200, 100);
  ASSERT_EQ(plat_get_focus(), win_slots[3].window);
  script("dlg_press 125 2\n");
  master_copy_dlg();
  EXPECT_EQ(plat_get_focus(), win_slots[0].window);
  plat_set_focus(win_slots[3].window);
  script("dlg_press 124 2\n");
  list_copy_dlg();
  EXPECT_EQ(plat_get_focus(), win_slots[0].window);
  win_double::reset();
}

TEST_F(Transfer, MasterChoiceGivesTheSetOrMinusOne) {
  master_set(2, wkibo_file(sj("二番")));
  struct {
    const char* script;
    int want;
  } cases[] = {
      {"dlg_press 126 1\n", 1},
      {"dlg_choose 126 1128 \" 2 | 二番\"\ndlg_press 126 1\n", 2},
      {"dlg_choose 126 1128 \"標準マスター[5]\"\ndlg_key 126 enter\n", 5},
      {"dlg_choose 126 1128 4\ndlg_press 126 2\n", -1},
      {"dlg_close 126\n", -1},
  };
  for (const auto& c : cases) {
    script(c.script);
    EXPECT_EQ(master_select_dlg(), c.want) << c.script;
  }
  script(snap("126") + "dlg_press 126 2\n");
  master_select_dlg();
  check_snapshot("126");
}

}  // namespace
