// The editing commands in the input program itself, driven by run scripts: what a designer
// places or changes by picks, drags and answers in the view is found in the saved model.
#include <fstream>
#include <sstream>

#include "common/model/model.h"
#include "common/recfile/records/model.h"
#include "tests/input/app/session_fixture.h"

namespace {

using kobu_test::building;

building frame() {
  building b;
  b.above = 2;
  b.xspans = {1820, 910, 1820};
  b.yspans = {1820, 1820};
  b.heights = {2900, 2800};
  wlist_rec w = kobu_test::named_record<wlist_rec>("W120");
  w.kind = 1;
  b.list(WF_WLIST, w);
  b.list(WF_SLIST, kobu_test::named_record<slist_rec>("F1"));
  b.list(WF_GLIST, kobu_test::named_record<glist_rec>("G1"));
  b.list(WF_TLIST, kobu_test::named_record<tlist_rec>("T1"));
  for (int i = 0; i < 3; ++i) b.wall(kobu_test::x_edge(i, 0, 2), 1);
  return b;
}

class EditSession : public Session {
 protected:
  void SetUp() override {
    ASSERT_EQ(kobu_test::install_layout(), "");
    building b = frame();
    b.masters = true;
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    wfc_bukno(1);
    wfc_closeall();
    fs::create_symlink(KOBU_TEST_KOBU, root.host("C:\\KOBU") + "/KOBU");
    // The installation's parameter forms, CP932 as installed.
    const fs::path src = fs::path(KOBU_FORMS_SOURCE) / "wvr";
    fs::create_directories(root.host("C:\\KOBU\\wvr"));
    for (const auto& e : fs::directory_iterator(src)) {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      kobu_test::TempRoot::write_file(root.host("C:\\KOBU\\wvr\\" + e.path().filename().string()),
                                      plat_utf8_to_cp932(s.str()));
    }
  }
  void TearDown() override { model_release(g_model); }
  // The saved model of project 1.
  void saved() {
    model_release(g_model);
    wfc_project_set(1);
    wkibo_rec kibo{};
    const char* no_memory = nullptr;
    ASSERT_EQ(model_load(g_model, kibo, &no_memory), "");
    wfc_closeall();
  }
};

// Plan of level 2 (shown first), field rows of the forms counted from the top of slot 4.
constexpr const char* kOpen = "key Enter\nkey Enter\n";

TEST_F(EditSession, CantileverFloorAndBeamPlacedFromTheirForms) {
  const std::string script = std::string(kOpen) +
                             "menu 3 1\n"              // 片持 床: form cs.wv
                             "click left 4 20 120\n"   // ずれ(mm), row 3
                             "type 300\nkey Enter\n"
                             "node 1 1 press\nnode 3 1 release\n"  // the first wall of the row
                             "menu 3 0\n"              // 片持 梁: form cg.wv, 910 mm
                             "click left 4 84 72\n"    // 方向 ↑, row 6
                             "node 3 1\n"
                             "key Esc\nanswer yes\n";
  ASSERT_EQ(run(script), 0) << record;
  saved();
  const idseg_rec& e = g_model.at(2, 1, 2);
  ASSERT_TRUE(e.flags & EDGE_CANT_FLOOR) << record;
  const cant_floor_blk& f = g_model.wseg[e.index].cant[0];
  EXPECT_EQ(f.slist, 1);
  EXPECT_EQ(f.start, 300);
  EXPECT_EQ(f.length, 1520);  // 1820 - 300
  EXPECT_GT(f.depth, 0);
  EXPECT_FALSE(g_model.at(4, 1, 2).flags & EDGE_CANT_FLOOR);
  EXPECT_FALSE(g_model.at(2, 1, 1).flags & EDGE_CANT_FLOOR);  // level 1 was not selected
  const idseg_rec& n = g_model.at(3, 1, 2);
  ASSERT_TRUE(n.flags & NODE_CANT_BEAM);
  const cant_beam_blk& b = g_model.pseg[n.index].cant[0];
  EXPECT_EQ(b.glist, 1);
  EXPECT_EQ(b.dir, 1);
  EXPECT_EQ(b.length, 910);
  EXPECT_EQ(b.tip_dx, 0);
  EXPECT_EQ(b.tip_dy, 910);
}

TEST_F(EditSession, SpecialLoadDraggedAlongALineAndAcrossLines) {
  const std::string script = std::string(kOpen) +
                             "menu 2 6\n"  // 特 殊0 with entry 1
                             "node 1 1 press\nmove 0 300 300\nnode 7 1 release\n"
                             "node 1 3 press\nnode 3 5 release\n"  // not one line
                             "answer ok\n"
                             "node 1 5 press\nnode 5 5 release\n"  // two runs on row 5,
                             "node 3 5 press\nnode 7 5 release\n"
                             "node 2 5 right\n"                     // the first one erased
                             "key Esc\nanswer yes\n";
  ASSERT_EQ(run(script), 0) << record;
  EXPECT_NE(record.find("通りが違います"), std::string::npos) << record;
  saved();
  EXPECT_EQ(g_model.at(2, 1, 2).flags & 0xf0, EDGE_LOAD0);
  EXPECT_EQ(g_model.wseg[g_model.at(2, 1, 2).index].slot[3], 2 * 65536 + 1);
  for (int x : {4, 6}) EXPECT_EQ(g_model.wseg[g_model.at(x, 1, 2).index].slot[3], 0);
  for (int y : {3, 4, 5}) EXPECT_EQ(g_model.at(1, y, 2).flags & 0xf0, 0u);
  EXPECT_EQ(g_model.at(2, 5, 2).flags & 0xf0, 0u);
  EXPECT_EQ(g_model.wseg[g_model.at(2, 5, 2).index].slot[3], 0);
  EXPECT_EQ(g_model.at(4, 5, 2).flags & 0xf0, EDGE_LOAD0);
  EXPECT_EQ(g_model.wseg[g_model.at(4, 5, 2).index].slot[3], 65536 + 1);
}

// Positions of the nodes of the saved model's level z.
int32_t node_x(int x, int y, int z) { return g_model.pseg[g_model.at(x, y, z).index].x; }
int32_t node_y(int x, int y, int z) { return g_model.pseg[g_model.at(x, y, z).index].y; }

TEST_F(EditSession, GridLinesAddedDeletedAndASpanDivided) {
  // Y lines at 0, 1820, 3640; X lines at 0, 1820, 2730, 4550.
  const std::string script = std::string(kOpen) +
                             "menu 12 0\n"      // 階通追加削除
                             "node 4 1\n"       // add beside the Y line of row 1
                             "type 500\nkey Enter\n"
                             "answer yes\nanswer yes\n"  // on its upper side
                             "node 4 3 right\n" // delete the new line: the span above it
                             "answer yes\nanswer yes\n"
                             "menu 12 2\n"      // スパン分割 between X lines 0 and 1
                             "node 1 1 press\nnode 3 1 release\n"
                             "type 455\nkey Enter\n"
                             "menu 10 1\nanswer ok\n"  // データ最適化
                             "key Esc\nanswer yes\n";
  ASSERT_EQ(run(script), 0) << record;
  EXPECT_NE(record.find("最適化終了しました。"), std::string::npos) << record;
  saved();
  const rcnt_rec& r = g_model.rcnt;
  ASSERT_EQ(r.nx, 5);
  ASSERT_EQ(r.ny, 3);
  // The lines after the added one moved by 500 and stayed when it was deleted again.
  for (int z = 0; z < 3; ++z) {
    EXPECT_EQ(node_y(1, 3, z), 2320) << z;
    EXPECT_EQ(node_y(1, 5, z), 4140) << z;
    // The division moved no node; the new line's nodes stand at 455.
    EXPECT_EQ(node_x(3, 1, z), 455) << z;
    EXPECT_EQ(node_x(5, 3, z), 1820) << z;
    EXPECT_EQ(node_x(9, 5, z), 4550) << z;
  }
  // Optimised: the record counts are the lattice's again.
  EXPECT_EQ(r.pseg_count, 5 * 3 * 3);
  EXPECT_EQ(r.wseg_count, (5 * 2 + 3 * 4) * 3);
  EXPECT_EQ(r.sseg_count, 4 * 2 * 3);
}

TEST_F(EditSession, NodesMergedMovedStraightenedRotatedAndRestored) {
  // Level 2 of the plan; nodes at x 0, 1820, 2730, 4550 and y 0, 1820, 3640.
  const std::string script = std::string(kOpen) +
                             "menu 11 1\n"               // 同一節点: (3, 3) into (5, 3)
                             "node 3 3\nnode 5 3\nkey Esc\n"
                             "menu 11 0\n"               // 節点移動: (7, 1) up by 910
                             "node 7 1\ntype 0\nkey Enter\ntype 910\nkey Enter\n"
                             "menu 11 4\n"               // 座標直線化 from (1, 1) to (7, 1)
                             "node 1 1 press\nnode 7 1 release\nanswer yes\n"
                             "menu 11 5\n"               // 通角度補正 of (3, 5) about (1, 5)
                             "node 1 5 press\nnode 3 5 release\ntype 90\nkey Enter\n"
                             "menu 11 3\n"               // 階通り復旧 of the X line x = 7
                             "node 7 2\n"
                             "key Esc\nanswer yes\n";
  ASSERT_EQ(run(script), 0) << record;
  saved();
  for (int z = 0; z < 3; ++z) {
    EXPECT_TRUE(g_model.at(3, 3, z).flags & NODE_MERGED_XP) << z;
    EXPECT_EQ(g_model.at(3, 3, z).index, g_model.at(5, 3, z).index) << z;
  }
  // On the segment from (0, 0) to (4550, 910): 1820 * 910 / 4550 and 2730 * 910 / 4550.
  EXPECT_EQ(node_y(3, 1, 2), 364);
  EXPECT_EQ(node_y(5, 1, 2), 546);
  EXPECT_EQ(node_y(3, 1, 1), 0);  // a level not selected
  // Turned by 90 degrees about (0, 3640): (1820, 3640) goes to (0, 5460).
  EXPECT_EQ(node_x(3, 5, 2), 0);
  EXPECT_EQ(node_y(3, 5, 2), 5460);
  EXPECT_EQ(node_x(1, 5, 2), 0);
  EXPECT_EQ(node_y(1, 5, 2), 3640);
  // The X line x = 7 back on the grid.
  EXPECT_EQ(node_x(7, 1, 2), 4550);
  EXPECT_EQ(node_y(7, 1, 2), 0);
}

TEST_F(EditSession, AStoreyCopiedOntoAnotherInTheAxisView) {
  // The walls of the bottom row stand on level 2 only; the X axis view of Y line 0.
  const std::string script = std::string(kOpen) +
                             "click left 2 40 160\n"   // 軸図Ｘ方向
                             "menu 12 1\n"             // 階 複 写
                             "node 2 2 press\nmove 0 200 100\nnode 2 0 release\n"
                             "answer yes\n"            // 2→1 へコピーしますか？
                             "key Esc\nanswer yes\n";
  ASSERT_EQ(run(script), 0) << record;
  saved();
  for (int x : {2, 4, 6}) {
    EXPECT_TRUE(g_model.at(x, 1, 1).flags & EDGE_WALL) << x;
    EXPECT_EQ(g_model.wseg[g_model.at(x, 1, 1).index].slot[WS_WALL], 1) << x;
    EXPECT_TRUE(g_model.at(x, 1, 2).flags & EDGE_WALL) << x;
  }
  EXPECT_FALSE(g_model.at(2, 1, 0).flags & EDGE_WALL);
}

TEST_F(EditSession, StoreysAddedAndDeletedInTheAxisView) {
  // Levels at 0, 2900 and 5700.
  const std::string script = std::string(kOpen) +
                             "click left 2 40 160\n"   // 軸図Ｘ方向
                             "menu 12 0\n"             // 階通追加削除
                             "node 2 1\n"              // add above level 1
                             "type 2500\nkey Enter\n"
                             "answer yes\nanswer yes\n"  // 地上階として追加
                             "click left 2 40 160\n"   // the view fitted to four levels
                             "node 2 3 right\n"        // delete the storey below level 3
                             "answer yes\n"
                             "key Esc\nanswer yes\n";
  ASSERT_EQ(run(script), 0) << record;
  saved();
  ASSERT_EQ(g_model.rcnt.nz, 3);
  for (int x : {1, 7}) {
    EXPECT_EQ(g_model.pseg[g_model.at(x, 1, 1).index].z, 2900) << x;
    EXPECT_EQ(g_model.pseg[g_model.at(x, 1, 2).index].z, 5400) << x;  // the new storey's top
  }
}

}  // namespace
