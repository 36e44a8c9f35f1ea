// Per-member settings: WL_SQAR applied onto the element table and stored back. On a building
// with settings on wall columns, wall beams and a girder, apply then store gives the file
// back byte for byte; the members get only the settings of their kind, zeros overwrite
// nothing either way, a value a stage sets reaches its item, an empty file still clears the
// members, and a buffer that cannot be had is reported.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/recfile/records/sqar.h"
#include "engine/column/anchor.h"
#include "common/memload/kj.h"
#include "tests/engine/control/engine_test.h"

namespace {

class MemberSettings : public EngineTest {
 protected:
  Building b;
  std::vector<sqar_rec> sq;
  kobu_test::cell wall = kobu_test::x_edge(0, 0, 0), girder = kobu_test::y_edge(0, 0, 1);

  void SetUp() override {
    EngineTest::SetUp();
    b.sx = 1, b.sy = 1, b.nz = 2;
    b.lay();
    elm_rec& w = b.element(wall.x, wall.y, wall.z);
    w.N = 2;
    w.atm[0].P = ATM_WALL_COLUMN;
    w.atm[1].P = ATM_WALL_BEAM;
    elm_rec& g = b.element(girder.x, girder.y, girder.z);
    g.N = 1;
    g.atm[0].P = ATM_GIRDER;
    sq.assign(b.elm.size(), sqar_rec{});
  }
  void TearDown() override {
    seam_alloc_bind(nullptr);
    EngineTest::TearDown();
  }
  sqar_item& item(kobu_test::cell c, int m) {
    sqar_rec& r = sq[static_cast<size_t>(b.cell(c.x, c.y, c.z).element)];
    r.count = static_cast<int16_t>(b.element(c.x, c.y, c.z).N);
    sqar_item& it = r.item[m];
    it.x = static_cast<uint8_t>(c.x), it.y = static_cast<uint8_t>(c.y);
    it.z = static_cast<uint8_t>(c.z), it.m = static_cast<uint8_t>(m);
    return it;
  }
  void settings() {
    sqar_item& col = item(wall, 0);
    col.f65 = 1, col.f68 = 0.45f, col.f72 = 1, col.f73 = 2, col.f78 = 3, col.f82 = 4;
    col.f84 = 5, col.f100 = 0.7f, col.f108 = 455;
    col.f66 = 9;  // a beam setting on a column: not applied
    col.p[0][0] = 1234, col.kind = SQAR_WALL_COLUMN;  // display data, carried as it is
    sqar_item& wb = item(wall, 1);
    wb.f66 = 6, wb.f76 = 7, wb.f86 = 8, wb.f65 = 1;
    wb.f108 = 300;  // a wall length on a beam: not applied
    wb.f74 = 2;     // written back only
    sqar_item& gi = item(girder, 0);
    gi.f66 = 11, gi.f76 = 12;
  }
  void load() {
    save(b);
    Building::put(WF_WL_SQAR, sq);
    wfc_closeall();
    ASSERT_EQ(calc_model_load(), 0) << runlog();
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
  }
  elm_atm& member(kobu_test::cell c, int m) { return ELMS(c.x, c.y, c.z)->atm[m]; }
};

TEST_F(MemberSettings, ApplyThenStoreRoundTripsTheFileAndMembersTakeTheirKindsSettings) {
  settings();
  load();
  const std::string before = records("WL_SQAR");
  ASSERT_EQ(before.size(), sq.size() * sizeof(sqar_rec));
  ASSERT_EQ(wl_sqar_apply(), 0);
  const elm_atm& c = member(wall, 0);
  EXPECT_EQ(c.ov_f65, 1);
  EXPECT_FLOAT_EQ(c.ov_f68, 0.45f);
  EXPECT_EQ(c.ov_f72, 1);
  EXPECT_EQ(c.ov_f73, 2);
  EXPECT_EQ(c.ov_f78, 3);
  EXPECT_EQ(c.ov_f82, 4);
  EXPECT_EQ(c.ov_f84, 5);
  EXPECT_FLOAT_EQ(c.gotei, 0.7f);
  EXPECT_EQ(c.ov_f108, 455);
  EXPECT_EQ(c.ov_f66, 0);
  const elm_atm& w = member(wall, 1);
  EXPECT_EQ(w.ov_f66, 6);
  EXPECT_EQ(w.ov_f76, 7);
  EXPECT_EQ(w.ov_f86, 8);
  EXPECT_EQ(w.ov_f108, 0);
  EXPECT_EQ(w.ov_f74, 0);
  EXPECT_EQ(member(girder, 0).ov_f66, 11);
  EXPECT_EQ(member(girder, 0).ov_f76, 12);
  ASSERT_EQ(wl_sqar_store(), 0);
  EXPECT_EQ(records("WL_SQAR"), before);
}

TEST_F(MemberSettings, StageValuesReachTheItemsAndZerosOverwriteNothing) {
  settings();
  load();
  ASSERT_EQ(wl_sqar_apply(), 0);
  member(wall, 0).ov_f84 = 21;     // a stage's value
  member(wall, 0).ov_f82 = 0;      // a member value of 0 leaves the item's 4
  member(wall, 1).ov_f74 = 3;      // the byte at 296 goes to item 74
  member(girder, 0).gotei = 0.5f;  // no kind test on the way back
  ASSERT_EQ(wl_sqar_store(), 0);
  const auto r = read<sqar_rec>("WL_SQAR");
  ASSERT_EQ(r.size(), sq.size());
  const sqar_item& c = r[static_cast<size_t>(b.cell(wall.x, wall.y, wall.z).element)].item[0];
  EXPECT_EQ(c.f84, 21);
  EXPECT_EQ(c.f82, 4);
  const sqar_item& wb = r[static_cast<size_t>(b.cell(wall.x, wall.y, wall.z).element)].item[1];
  EXPECT_EQ(wb.f74, 3);
  const sqar_item& g = r[static_cast<size_t>(b.cell(girder.x, girder.y, girder.z).element)].item[0];
  EXPECT_FLOAT_EQ(g.f100, 0.5f);
  // A second item naming the same member with zeros overwrites nothing.
  sqar_rec& extra = sq[0];
  extra.count = 1;
  extra.item[0] = sqar_item{};
  extra.item[0].x = static_cast<uint8_t>(wall.x), extra.item[0].y = static_cast<uint8_t>(wall.y);
  ASSERT_EQ(calc_write(WF_WL_SQAR, 0, 1, &extra), 0);
  ASSERT_EQ(wl_sqar_apply(), 0);
  EXPECT_EQ(member(wall, 0).ov_f84, 21);
}

TEST_F(MemberSettings, EmptyFileClearsMembersAndStoresNothing) {
  load();
  Building::put(WF_WL_SQAR, std::vector<sqar_rec>{});
  member(wall, 0).ov_f84 = 5;
  member(wall, 0).ov_f108 = 900;
  member(girder, 0).ov_f66 = 3;
  ASSERT_EQ(wl_sqar_apply(), 0);
  EXPECT_EQ(member(wall, 0).ov_f84, 0);
  EXPECT_EQ(member(wall, 0).ov_f108, 0);
  EXPECT_EQ(member(girder, 0).ov_f66, 0);
  member(wall, 0).ov_f84 = 5;
  ASSERT_EQ(wl_sqar_store(), 0);
  EXPECT_EQ(wfc_rcnt(WF_WL_SQAR), 0);
}

TEST_F(MemberSettings, ItemsOutsideTheModelAreSkippedAndAFailedBufferIsReported) {
  settings();
  sqar_item& bad = item(girder, 0);
  bad.x = 200;  // off the lattice
  sq[static_cast<size_t>(b.cell(girder.x, girder.y, girder.z).element)].count = 99;  // > 22
  load();
  ASSERT_EQ(wl_sqar_apply(), 0);
  EXPECT_EQ(member(girder, 0).ov_f66, 0);
  EXPECT_EQ(member(wall, 0).ov_f84, 5);
  const std::string before = records("WL_SQAR");
  seam_alloc_bind(failing_alloc);
  g_fail_at = 0;
  EXPECT_EQ(wl_sqar_store(), -1);
  EXPECT_EQ(g_fail_at, -1);
  EXPECT_EQ(records("WL_SQAR"), before);
  g_fail_at = 0;
  EXPECT_EQ(wl_sqar_apply(), -1);
  seam_alloc_bind(nullptr);
  // A file shorter than the element table: the elements beyond it are left out of the store,
  // which writes the records the file has.
  sq.resize(1);
  Building::put(WF_WL_SQAR, sq);
  ASSERT_EQ(wl_sqar_store(), 0);
  EXPECT_EQ(wfc_rcnt(WF_WL_SQAR), 1);
  EXPECT_TRUE(logged("have no WL_SQAR record"));
  EXPECT_EQ(member(wall, 0).ov_f84, 0);  // cleared before the buffer was asked for
}

}  // namespace
