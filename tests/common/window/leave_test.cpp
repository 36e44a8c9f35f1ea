// Every dialog of the installation can be left: by its confirming button where it has one,
// by its cancelling button, by Esc and by its close box. A dialog left waiting ends the run
// (the script runs out), which the fixture turns into a failure naming dialog and way. A
// template that the table below does not open fails the test, so a new dialog gets its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/window/dlg_draw.h"
#include "common/window/dlg_import.h"
#include "common/window/dlg_project.h"
#include "common/window/dlg_siyo.h"
#include "common/window/dlg_transfer.h"
#include "common/window/dlg_wind.h"
#include "engine/control/dialog.h"
#include "engine/control/driver.h"
#include "toolkit/dialog.h"
#include "tests/common/window/dlg_fixture.h"

namespace {

struct way {
  const char* name;
  std::string line;  // the script line that leaves; empty: the dialog has no such way
};

struct dialog_row {
  const char* name;
  std::function<void()> open;
  std::string ok, cancel;  // the script lines of its two buttons ("" when it has none)
};

class Leave : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    wkibo_rec head{};
    head.storeys = 2, head.xspans = 1, head.yspans = 1;
    ASSERT_GE(wfc_writ(WF_WKIBO, 0, 1, &head), 0);
    wfc_closeall();
    put("C:\\x.txt", "x");
  }
  // Opens the dialog on the script; "" when it was left and nothing of the script is left.
  std::string leave(const dialog_row& d, const std::string& line) {
    script(line);
    try {
      d.open();
    } catch (const std::exception& e) {
      return e.what();
    }
    if (plat_script_peek()) return "the script was not used up";
    return "";
  }
};

TEST_F(Leave, EveryDialogIsLeftByEachWay) {
  char name[33] = "ABC", up[3] = "2", base[3] = "0", pent[3] = "0", xs[4] = "1", ys[4] = "1";
  char* const init[INIT_DATA_FIELDS] = {name, up, base, pent, xs, ys};
  char text[40] = "", folder[256] = "C:\\";
  char r0[8] = "", r1[8] = "", r2[8] = "", r3[8] = "";
  char* roof[4] = {r0, r1, r2, r3};
  int32_t flags = 0;
  int16_t colours[32] = {};
  wind_add_rec wind[2]{};
  klist2x4_rec opening{};
  const std::string p = "dlg_press ";
  const std::vector<dialog_row> rows = {
      {"101", [&] { kanji_input(0, 32, text); }, "dlg_key 101 enter\n", ""},
      {"111", [&] { draw_setting_dlg(&flags); }, p + "111 1\n", p + "111 2\n"},
      {"112", [&] { color_select_dlg(colours); }, p + "112 1\n", p + "112 2\n"},
      {"120", [&] { init_data_dlg(0, init); }, p + "120 1\n", p + "120 1094\n"},
      {"121", [&] { kishu_dlg(0, text); }, p + "121 1\n", p + "121 2\n"},
      {"124", [] { list_copy_dlg(); }, "", p + "124 2\n"},
      {"125", [] { master_copy_dlg(); }, "", p + "125 2\n"},
      {"126", [] { master_select_dlg(); }, p + "126 1\n", p + "126 2\n"},
      {"129", [&] { wind_add_dlg(wind, 1, 1); }, p + "129 1\n", p + "129 2\n"},
      // The opening entry stores what it shows however it is left: its buttons are hidden.
      {"130", [&] { opening_list_dlg(0, &opening); }, "", ""},
      {"133", [&] { yane_dlg(roof); }, p + "133 1\n", p + "133 2\n"},
      // The import dialogs' first button imports and stays: 終了 leaves.
      {"134", [] { dxf_dlg(); }, "", p + "134 2\n"},
      {"135", [] { ftd_dlg(); }, "", p + "135 2\n"},
      {"COMPUTATION", [] { calc_dlg_open(); }, p + "COMPUTATION 1\n", p + "COMPUTATION 2\n"},
      {"FILEOPEN", [&] { file_open_dlg(0, "All(*.*)|*.*||", folder, "x.txt"); },
       "dlg_type FILEOPEN 1152 \"x.txt\"\n" + p + "FILEOPEN 1\n", p + "FILEOPEN 2\n"},
      {"OUTDLG", [] { spec_check_dlg(0, nullptr); }, p + "OUTDLG 1013\n", p + "OUTDLG 1014\n"},
  };
  std::set<std::string> opened;
  for (const dialog_row& d : rows) {
    const way ways[] = {{"OK", d.ok},
                        {"Cancel", d.cancel},
                        {"Esc", "dlg_key " + std::string(d.name) + " esc\n"},
                        {"the close box", "dlg_close " + std::string(d.name) + "\n"}};
    for (const way& w : ways) {
      if (w.line.empty()) continue;
      EXPECT_EQ(leave(d, w.line), "") << "dialog " << d.name << " left by " << w.name;
    }
    opened.insert(d.name);
  }
  // Every template of the installation has its row; the checklist's pages are part of it.
  for (const std::string& t : dlg_template_names()) {
    const dlg_template* tpl = dlg_find_template(t);
    if (tpl && tpl->child) continue;
    EXPECT_TRUE(opened.count(t)) << "dialog " << t << " has no row in this test";
  }
}

}  // namespace
