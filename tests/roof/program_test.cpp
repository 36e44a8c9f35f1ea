// The whole roof program in process on run scripts: its start on a project with roof data,
// the storey switch, zoom and snapping, undo, the data check with its printout, the monitor,
// and the close with and without saving; the roof data the engine's reader takes back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/recfile/records/masters.h"
#include "platform/plat_script.h"
#include "roof/forms/roof_forms.h"
#include "roof/loadarea/split.h"
#include "tests/roof/roof_fixture.h"
#include "tests/support/snapshot.h"

namespace {

using roof_test::stopped;
using roof_test::u8;

class RoofProgram : public roof_test::RoofProject {
 protected:
  // The program on the script; the reason it stopped, empty when it ended by itself.
  std::string run(const std::string& script) {
    std::string err;
    EXPECT_TRUE(plat_script_load_text(script, &err)) << err;
    std::string why;
    try {
      roof_make_forms(fh::application());
      fh::application().run();
    } catch (const stopped& s) {
      why = s.why;
    }
    return why;
  }
  // The roof data as saved, read back by the engine's reader.
  static std::vector<yane_image> saved() {
    std::vector<yane_image> back(YANE_FLOORS);
    EXPECT_GT(yaned_read_floors(YANE_FLOORS, back.data()), 1);
    return back;
  }
  static std::vector<std::string> recorded(const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& l : plat_recorded())
      if (l.rfind(kind + " ", 0) == 0) out.push_back(l.substr(kind.size() + 1));
    return out;
  }
};

TEST_F(RoofProgram, EditsUndoneAndSavedLeaveTheRoofDataAsItWas) {
  const std::string before = yaned_bytes();
  const std::string why = run(
      "choose ListBox1 index 1\n"
      "choose ListBox1 index 0\n"
      "updown UpDown1 up\n"
      "click Button10\n"
      // A click that changes nothing: the first snapshot is the roof as loaded.
      "click Image1 400 1700\n"
      "click Panel13\n"
      "click Button3\n"
      "box 選択 屋根のデータファイルを削除します。よろしいですか？ yes\n"
      "click Image1 400 1700\n"
      "click Button12\n"
      "move Image1 155 1899\n"
            "close TForm1\n");
  EXPECT_EQ(why, "");
  EXPECT_EQ(same_bytes(yaned_bytes(), before), "");
  // The read-out shows the grid node the cursor snaps to, with its grid-line names.
  ASSERT_NE(roof_main_editor(), nullptr);
  const std::string status = u8(roof_main_editor()->status);
  EXPECT_NE(status.find("(  1820.0,     0.0 )"), std::string::npos) << status;
  EXPECT_NE(status.find(","), 0u) << status;
  const std::vector<yane_image> back = saved();
  EXPECT_EQ(std::memcmp(&back[2], &blocks_[2], sizeof(yane_image)), 0);
}

TEST_F(RoofProgram, UnsavedExitLeavesTheFileAndAnsweringNoGoesOn) {
  const std::string before = yaned_bytes();
  const std::string why = run(
      "click Panel13\n"
      "click Button3\n"
      "answer yes\n"
      "click Button2\n"
      "answer no\n"
      "click Button2\n"
      "box 選択 データを保存せずに終了します。よろしいですか？ yes\n");
  EXPECT_EQ(why, "");
  EXPECT_TRUE(yaned_bytes().empty());  // deleted, and left without saving
  (void)before;
}

TEST_F(RoofProgram, TheCheckPrintsItsLines) {
  const std::string pdf = root_.host("C:\\DATA\\CHECK.PDF");
  const std::string why = run(
      "click Panel13\n"
      "click Button11\n"
      "modal 屋根配置入力データのチェック結果 印刷\n"
      "printdlg ok C:\\DATA\\CHECK.PDF\n"
      "modal 屋根配置入力データのチェック結果 終了\n"
      "close TForm1\n");
  EXPECT_EQ(why, "");
  const std::vector<std::string> p = recorded("print");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].rfind("Tessal チェックメッセージ | ", 0), 0u) << p[0];
  roof_editor* e = roof_main_editor();
  ASSERT_NE(e, nullptr);
  // The fixture's roof: two planes matched by allocated loads, so only the reference rows.
  ASSERT_EQ(e->check_lines.size(), 3u);
  EXPECT_EQ(u8(e->check_lines.back()), "メッセージはありません");
  EXPECT_FALSE(kobu_test::TempRoot::read_file(pdf).empty());
}

TEST_F(RoofProgram, TheMonitorStepsItsScaleAndHidesOnClose) {
  std::string script = "click Panel24\n";
  for (int i = 0; i < 8; ++i) script += "click TMoni.Button2\nstate TMoni.Edit1\n";
  script += "clock 600\nclose TMoni\nstate TForm1.Panel24\nclose TForm1\n";
  const std::string why = run(script);
  EXPECT_EQ(why, "");
  const std::vector<std::string> st = recorded("state");
  ASSERT_EQ(st.size(), 9u);
  const char* want[8] = {"75", "50", "25", "20", "15", "10", "5", "100"};
  for (int i = 0; i < 8; ++i) EXPECT_NE(st[i].find("\"" + std::string(want[i]) + "\""), std::string::npos) << st[i];
  moni_state* m = roof_monitor();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->pending);
  EXPECT_FLOAT_EQ(m->scale[0], 0.03f);
}

TEST_F(RoofProgram, TheMonitorsBoxesAndTabs) {
  const std::string why = run(
      "click Panel24\n"
      "type TMoni.Edit1 0\n"
      "state TMoni.Edit1\n"
      "click TMoni.Button14\n"
      "state TMoni.Edit6\n"
      "choose TMoni.TabControl1 index 3\n"
      "state TMoni.Edit1\n"
      "click TMoni.Button3\n"
      "choose TMoni.TabControl1 index 0\n"
      "state TMoni.Edit1\n"
      "state TMoni.Edit2\n"
      "close TForm1\n");
  EXPECT_EQ(why, "");
  const std::vector<std::string> st = recorded("state");
  ASSERT_EQ(st.size(), 5u);
  EXPECT_NE(st[0].find("\"100\""), std::string::npos) << st[0];  // 0 is no scale: 100
  EXPECT_NE(st[1].find("\"120\""), std::string::npos) << st[1];  // the box's 100 plus 20
  EXPECT_NE(st[2].find("\"100\""), std::string::npos) << st[2];  // the plan's own scale
  EXPECT_NE(st[3].find("\"100\""), std::string::npos) << st[3];  // the 3-D tab kept its own
  EXPECT_NE(st[4].find("\"15\""), std::string::npos) << st[4];
  moni_state* m = roof_monitor();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->scale[MONI_PLAN], static_cast<float>(3.0 / 125));
  EXPECT_EQ(m->off_y[0], 120);
}

}  // namespace

namespace {

// A gable roof dragged over storey 2F, support lines, a roof beam split at one of them and a
// strut, all by the mouse; the last action undone.
TEST_F(RoofProgram, ARoofEnteredByTheMouse) {
  const std::string why = run(
      "choose ListBox1 index 1\n"
      "press Image1 100 1899\n"
      "move Image1 150 1850\n"
      "release Image1 209 1791\n"
      "choose Tykeijo.RadioGroup1 index 1\n"
      "type Tykeijo.ComboBox2 1600\n"
      "modal 屋根一括 決定\n"
      "click Panel20\n"
      "click Image1 100 1899\n"
      "click Image1 209 1899\n"
      "click Image1 155 1899\n"
      "click Image1 155 1791\n"
      "click Panel21\n"
      "click Image1 100 1845\n"
      "click Image1 209 1845\n"
      "box 選択 屋根梁を支持線・小屋束で分割配置しますか? yes\n"
      "click Panel22\n"
      "click Image1 209 1845\n"
      "click Button12\n"
      "close TForm1\n");
  EXPECT_EQ(why, "");
  const std::vector<yane_image> back = saved();
  const yane_image& y = back[1];
  ASSERT_EQ(y.plane_count, 2);
  EXPECT_EQ(y.planes[0].n, 4);
  EXPECT_NEAR(y.planes[0].v[0][2], 2700 + 1600, 1e-6);  // the ridge over the eaves at 2700
  ASSERT_EQ(y.line_count, 2);
  EXPECT_EQ(y.lines[0].p1[0], 3640);  // stored from the second point to the first
  ASSERT_EQ(y.beam_count, 2);
  EXPECT_EQ(y.beams[0].p2[0], 1820);
  EXPECT_NEAR(y.beams[0].p1[2], 4300, 1e-6);  // lifted onto the roof at the ridge
  EXPECT_EQ(y.strut_count, 0);  // placed, then undone
}

// A ridge split of the fixture's first plane by two ridge points, a load polygon dragged for a
// picked support line, and a distance read out.
TEST_F(RoofProgram, RidgeLinesLoadPolygonsAndDistances) {
  const std::string why = run(
      "click Panel16\n"
      "click Image1 127 1873\n"
      "modal 棟線の入力 選択/解除\n"
      "modal 棟線の入力 選択/解除\n"
      "modal 棟線の入力 次の点を入力\n"
      "click Image1 182 1873\n"
      "modal 棟線の入力 選択/解除\n"
      "modal 棟線の入力 選択/解除\n"
      "modal 棟線の入力 データ作成完了\n"
      "click Panel25\n"
      "click Image1 155 1899\n"
      "click Image1 155 1899 right\n"
      "press Image1 127 1873\n"
      "move Image1 150 1860\n"
      "release Image1 182 1846\n"
      "modal 荷重割付多角形の作成 データ作成\n"
      "click Panel12\n"
      "click Panel32\n"
      "click Image1 100 1899\n"
      "click Image1 100 1845\n"
      "box 確認 \"距離(XY面)=1820.00(mm) 角度=90.000(度)です\" ok\n"
      "close TForm1\n");
  EXPECT_EQ(why, "");
  const std::vector<yane_image> back = saved();
  const yane_image& y = back[2];
  ASSERT_EQ(y.plane_count, 5);  // the north plane, then the four of the split
  EXPECT_EQ(y.planes[1].n, 4);
  EXPECT_EQ(y.planes[1].v[0][0], 910);
  ASSERT_EQ(y.poly_count, 3);
  EXPECT_EQ(y.polys[2].target, XFER_LINE);
  EXPECT_EQ(load_owner_find(y, 3).kind, XFER_LINE);
  EXPECT_EQ(load_owner_find(y, 3).index, 0);
  // On the split planes, whose ridge points took the input height 5400 of the storey.
  EXPECT_NEAR(y.polys[2].v[0][2], 5400, 1e-6);
  EXPECT_NEAR(y.polys[2].v[3][2], 5400 + 1600 * (1820 - 1820) / 1820.0 + 1600, 1e-6);
}

// The editing and coordinate tools by the mouse on the fixture's roof: a plane picked and
// deleted, the load polygons in a window deleted, the heights in a window raised, registered
// points by division and by crossing, and those in a window removed.
TEST_F(RoofProgram, TheEditAndCoordinateToolsByTheMouse) {
  const std::string why = run(
      "click Panel11\n"
      "click Panel15\n"
      "click Image1 155 1818\n"
      "click Image1 155 1818 right\n"
      "box 選択 選択中の屋根を削除しますか？ yes\n"
      "click Panel27\n"
      "press Image1 90 1910\n"
      "move Image1 150 1850\n"
      "release Image1 220 1780\n"
      "click Image1 150 1850 right\n"
      "box 選択 選択中の荷重割を削除しますか？ yes\n"
      "click Panel12\n"
      "click Panel14\n"
      "type Edit3 100\n"
      "press Image1 90 1910\n"
      "move Image1 150 1850\n"
      "release Image1 220 1780\n"
      "click Panel33\n"
      "type Edit9 4\n"
      "click Image1 100 1900\n"
      "click Image1 209 1900\n"
      "click Panel34\n"
      "click Image1 100 1845\n"
      "click Image1 209 1845\n"
      "click Panel33\n"
      "press Image1 145 1910\n"
      "move Image1 170 1900\n"
      "release Image1 190 1890\n"
      "click Image1 150 1850 right\n"
      "box 選択 選択中の入力補助点を削除しますか？ yes\n"
      "close TForm1\n");
  EXPECT_EQ(why, "");
  const std::vector<yane_image> back = saved();
  const yane_image& y = back[2];
  const yane_image& was = blocks_[2];
  ASSERT_EQ(y.plane_count, was.plane_count - 1);
  // The south plane stays, 100 higher.
  EXPECT_NEAR(y.planes[0].v[0][2], was.planes[0].v[0][2] + 100, 1e-6);
  ASSERT_EQ(y.poly_count, was.poly_count);  // the slots stay, deleted
  for (int i = 0; i < y.poly_count; ++i) EXPECT_EQ(y.polys[i].free_mark, 1) << i;
  // Of the quarters of the eaves (at z 0) the first stays, the two in the window went; the
  // crossing of the middle line with grid line X2 follows, at the storey's input height.
  const int p0 = was.point_count;
  ASSERT_EQ(y.point_count, p0 + 2);
  const double want[2][3] = {{910, 0, 0}, {1820, 1820, 5400}};
  for (int k = 0; k < 2; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(y.points[p0 + k].pos[c], want[k][c]) << k << " " << c;
}

// The floor-list and re-allocation tools and the move of points in a window, by the mouse: the
// planes and polygons in a window given floor list 2, the south polygon handed from its eave's
// support line to the ridge beam, and the west end of the ridge moved 100 mm along X.
TEST_F(RoofProgram, TheFloorListReallocationAndMoveToolsByTheMouse) {
  // Two floor lists in the project, for the option page's list.
  wfc_project_set(1);
  slist_rec lists[2]{};
  std::memcpy(lists[0].name, "FLOOR", 5);
  std::memcpy(lists[1].name, "ROOF", 4);
  ASSERT_GE(wfc_writ(WF_SLIST, 0, 2, lists), 0);
  wfc_closeall();
  const std::string why = run(
      "click Panel11\n"
      "click Panel17\n"
      "choose ComboBox9 index 1\n"
      "press Image1 90 1910\n"
      "move Image1 150 1850\n"
      "release Image1 220 1780\n"
      "click Image1 150 1850 right\n"
      "box 選択 選択中の屋根に床リストを設定しますか？ yes\n"
      "click Panel29\n"
      "choose ComboBox9 index 1\n"
      "press Image1 90 1910\n"
      "move Image1 150 1850\n"
      "release Image1 220 1780\n"
      "click Image1 150 1850 right\n"
      "box 選択 選択中の荷重に床リストを設定しますか？ yes\n"
      "click Panel28\n"
      "click Image1 155 1845\n"
      "click Image1 155 1845 right\n"
      "click Image1 155 1873\n"
      "click Image1 155 1873 right\n"
      "box 選択 選択中の荷重割を再割り当てしますか？ yes\n"
      "click Panel12\n"
      "click Panel18\n"
      "type Edit4 100\n"
      "press Image1 90 1855\n"
      "move Image1 100 1845\n"
      "release Image1 110 1835\n"
      "close TForm1\n");
  EXPECT_EQ(why, "");
  const std::vector<yane_image> back = saved();
  const yane_image& y = back[2];
  for (int i = 0; i < y.plane_count; ++i) EXPECT_EQ(y.planes[i].slist, 2) << i;
  for (int i = 0; i < y.poly_count; ++i) EXPECT_EQ(y.polys[i].slist, 2) << i;
  EXPECT_EQ(load_owner_find(y, 1).kind, XFER_BEAM);
  EXPECT_EQ(load_owner_find(y, 2).kind, XFER_LINE);
  EXPECT_EQ(y.beams[0].p1[0], 100);
  EXPECT_EQ(y.beams[0].p2[0], 3640);
  EXPECT_EQ(y.struts[0].pos[0], 100);
}

// The test button of the roof-beam loads, shown by two double clicks on the read-out, writes
// the three values of each end of the ridge beam.
TEST_F(RoofProgram, TheBeamLoadTestButton) {
  const std::string why = run(
      "dblclick Panel7\n"
      "dblclick Panel7\n"
      "drawlog on\n"
      "click Button5\n"
      "drawlog off\n"
      "close TForm1\n");
  EXPECT_EQ(why, "");
  size_t values = 0;
  for (const std::string& l : fh::draw_log()) values += l.find("Image1 text") == 0;
  EXPECT_EQ(values, 6u);  // one beam: two ends, three values each
}

// The automatic load areas replace the fixture's load polygons by the members' shares, which
// cover the roof planes.
TEST_F(RoofProgram, AutomaticLoadAreasCoverTheRoof) {
  const std::string why = run(
      "click Panel13\n"
      "click Button15\n"
      "modal 荷重割自動作成時の条件設定 作成実行\n"
      "close TForm1\n");
  EXPECT_EQ(why, "");
  const std::vector<yane_image> back = saved();
  const yane_image& y = back[2];
  ASSERT_GT(y.poly_count, 2);
  double planes = 0, polys = 0;
  for (int i = 0; i < y.plane_count; ++i) {
    double t = 0, a = 0;
    poly_true_area(y.planes[i].n, reinterpret_cast<const pt3d*>(y.planes[i].v), t, a);
    planes += a;
  }
  for (int i = 0; i < y.poly_count; ++i) {
    double t = 0, a = 0;
    poly_true_area(y.polys[i].n, reinterpret_cast<const pt3d*>(y.polys[i].v), t, a);
    polys += a;
    EXPECT_NE(load_owner_find(y, i + 1).kind, XFER_NONE) << i;
  }
  EXPECT_NEAR(polys, planes, planes * 1e-4);
}

// The main form with the fixture's roof on its top storey, the tool panels of each group,
// and the monitor, as drawn headless (kept beside the test).
TEST_F(RoofProgram, FormsAsDrawn) {
  const std::string shot = root_.host() + "/main.png";
  const std::string why = run(
      "click Panel6\n"
      "click Panel30\n"
      "snapshot TForm1 " + shot + "\n"
      "click Panel24\n"
      "clock 600\n"
      "close TForm1\n");
  EXPECT_EQ(why, "");
  fh::form* moni = fh::application().find_form("TMoni");
  ASSERT_TRUE(moni);
  plat_surface main;
  ASSERT_TRUE(ras_load_png(shot, main));
  EXPECT_TRUE(kobu_test::snapshot_check(main, "tests/roof/snapshots/main.png"));
  EXPECT_TRUE(kobu_test::snapshot_check(moni->snapshot(), "tests/roof/snapshots/monitor.png"));
}

}  // namespace
