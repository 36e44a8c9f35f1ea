// The bound screens in the input program itself: a headless session that opens, through the
// menu, the storey table, a named list with the record sheet of a new entry, a one-record
// sheet form and the drawing settings dialog, and finds each edit in the project's files.
#include <fstream>
#include <sstream>

#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/storey.h"
#include "tests/input/app/session_fixture.h"

namespace {


class BindSession : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    // The test forms as the installation's CP932 form files.
    for (const char* dir : {"wsr", "wvr"}) {
      fs::create_directories(root.host(std::string("C:\\KOBU\\") + dir));
      for (const auto& e : fs::directory_iterator(fs::path(KOBU_FORMS_DATA) / dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        kobu_test::TempRoot::write_file(
            root.host(std::string("C:\\KOBU\\") + dir + "\\" + e.path().filename().string()),
            plat_utf8_to_cp932(s.str()));
      }
    }
  }
};

TEST_F(BindSession, TheMenuOpensTheTableListSheetAndDialogScreens) {
  wfc_project_set(1);
  const int32_t concretes = wfc_rcnt(WF_MCONC);
  ASSERT_GE(concretes, 0);
  ASSERT_LT(concretes, 40);
  wfc_closeall();
  // The list cell of the first entry after the stored ones.
  const int col = concretes / 8, row = concretes % 8;
  const std::string cell = std::to_string(8 + col * 128 + 20) + " " + std::to_string((8 - row) * 16 + 4);
  ASSERT_EQ(run("key Enter\nkey Enter\n"       // title, then project 1
                "menu 1 1\n"                   // 一般入力 / 階高: the storey table
                "key Down\nkey Enter\nkey Enter\ntype 3000\nkey Enter\nkey Esc\n"
                "menu 8 0\n"                   // 構造材料 / ｺﾝｸﾘｰﾄ材料: the list MCONC
                "click left 4 " + cell + "\n"  // an empty entry
                "click left 4 120 160\n"       // 入力: its record sheet
                "focus 5\ntype C24\nkey Enter\ntype 24\nkey Esc\n"
                "menu 1 4\n"                   // 積雪考慮: the SNOWS sheet
                "focus 5\ntype SN\nkey Enter\ntype 45\nkey Enter\nkey Esc\n"
                "menu 10 5\n"                  // 部材描画設定: dialog 111
                "dlg_tick 111 1017 off\ndlg_press 111 1\n"
                "key Esc\nanswer yes\n"),      // end of the run, saved
            0)
      << record;
  wfc_project_set(1);
  wkai_rec kai[3];  // RF, 1F, FS of the one-storey building
  ASSERT_EQ(wfc_rcnt(WF_WKAI), 3);
  ASSERT_GE(wfc_read(WF_WKAI, 0, 3, kai, sizeof kai), 0);
  EXPECT_EQ(kai[1].height, 3000);
  mconc_rec m{};
  ASSERT_EQ(wfc_rcnt(WF_MCONC), concretes + 1);
  ASSERT_GE(wfc_read(WF_MCONC, concretes, 1, &m, sizeof m), 0);
  EXPECT_EQ(std::string(m.name, 3), "C24");
  EXPECT_FLOAT_EQ(m.fc, 2400);
  uint8_t snow[56] = {};
  ASSERT_GE(wfc_rcnt(WF_SNOWS), 1);
  ASSERT_GE(wfc_read(WF_SNOWS, 0, 1, snow, sizeof snow), 0);
  int16_t depth = 0;
  std::memcpy(&depth, snow + 6, 2);
  EXPECT_EQ(depth, 45);
  draw_rec d{};
  ASSERT_GE(wfc_read(WF_DRAW, 0, 1, &d, sizeof d), 0);
  EXPECT_EQ(d.flags & 0x2, 0) << "wall drawing switched off";
  EXPECT_EQ(d.flags & 0x1, 0x1);
  wfc_closeall();
}

}  // namespace
