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
                             "key Esc\nanswer yes\n";
  ASSERT_EQ(run(script), 0) << record;
  EXPECT_NE(record.find("通りが違います"), std::string::npos) << record;
  saved();
  EXPECT_EQ(g_model.at(2, 1, 2).flags & 0xf0, EDGE_LOAD0);
  EXPECT_EQ(g_model.wseg[g_model.at(2, 1, 2).index].slot[3], 2 * 65536 + 1);
  for (int x : {4, 6}) EXPECT_EQ(g_model.wseg[g_model.at(x, 1, 2).index].slot[3], 0);
  for (int y : {3, 4, 5}) EXPECT_EQ(g_model.at(1, y, 2).flags & 0xf0, 0u);
}

}  // namespace
