// The storey blocks in memory: packing into the roof data set's records and back, the edit
// history, appends at the capacities.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/memload/yaned.h"
#include "roof/items/roof_hist.h"
#include "roof/items/roof_items.h"
#include "tests/support/roof_data.h"

namespace {

// Builds storey blocks by hand and runs them through packing, adding and removing items, the load
// owner search and the history, with no project or editor. Blocks owns one value-initialised image
// per storey on the heap, so each test starts empty. The pack tests go from blocks to a string of
// records and back. The history tests record states whose strut count tells which snapshot came
// back, since back and forward overwrite the array they are given.
struct Blocks {
  std::unique_ptr<yane_image[]> b = std::make_unique<yane_image[]>(ROOF_STOREYS);
  yane_image& operator[](int i) { return b[i]; }
  yane_image* data() { return b.get(); }
};

TEST(RoofPack, RecordCountsFollowTheItems) {
  Blocks b;
  std::string rec;
  // Empty storeys still pack to one leading record, so every count below is that one plus the item
  // records.
  EXPECT_EQ(yaned_pack(b.data(), rec), 1);
  for (int i = 0; i < 65; ++i) kobu_test::roof_point(b[3].points[b[3].point_count++].pos, i, 2 * i, 0);
  // A record takes 64 points, so 65 points need two: 1 + 2 = 3.
  ASSERT_EQ(yaned_pack(b.data(), rec), 3);
  // The second point record of storey 4 holds point 65 alone.
  const auto* r = reinterpret_cast<const yaned_rec*>(rec.data());
  // The record numbers storeys from 1, so block 3 is written as 4.
  EXPECT_EQ(r[2].head.floor, 4);
  EXPECT_EQ(r[2].head.kind, YK_POINT);
  yane_point p;
  std::memcpy(&p, r[2].payload, sizeof p);
  EXPECT_EQ(p.pos[0], 64);
  // Everything after the single 32-byte point must be zero, with nothing left over from the full
  // record before it.
  const std::string rest(reinterpret_cast<const char*>(r[2].payload) + 32, YANED_PAYLOAD - 32);
  EXPECT_EQ(rest, std::string(rest.size(), '\0'));
}

TEST(RoofPack, UnpackGivesEveryByteBack) {
  Blocks a, b;
  kobu_test::gable_roof(a[2], 0, 0, 3640, 2730, 2700, 4000);
  kobu_test::gable_roof(a[9], 100, 100, 910, 910, 0, 500);
  a[9].polys[0].free_mark = 1;  // a deleted slot keeps its place
  std::string rec;
  const int n = yaned_pack(a.data(), rec);
  ASSERT_GT(n, 1);
  // b starts dirty within its counts: the unpack clears it first.
  kobu_test::gable_roof(b[5], 1, 1, 2, 2, 0, 1);
  EXPECT_EQ(yaned_unpack_mem(rec.data(), n, b.data()), n);
  for (int s = 0; s < ROOF_STOREYS; ++s)
    EXPECT_EQ(std::memcmp(&a[s], &b[s], sizeof(yane_image)), 0) << "storey " << s;
}

TEST(RoofItems, AppendsStopAtTheCapacities) {
  Blocks b;
  yane_image& y = b[0];
  for (int i = 0; i < YANE_MAX_BEAMS; ++i) ASSERT_EQ(roof_add_beam(y), i);
  // A full storey answers -1 and keeps its count, so a caller must test the index before using it.
  EXPECT_EQ(roof_add_beam(y), -1);
  EXPECT_EQ(y.beam_count, YANE_MAX_BEAMS);
  yane_plane& p = y.planes[roof_add_plane(y)];
  for (int i = 0; i < YANE_PLANE_VERTICES; ++i) ASSERT_TRUE(roof_plane_push(p, {double(i), 0, 0}));
  EXPECT_FALSE(roof_plane_push(p, {1, 1, 1}));
  EXPECT_EQ(p.n, YANE_PLANE_VERTICES);
  for (int i = 0; i < YANE_MAX_POINTS; ++i) ASSERT_GE(roof_add_point(y), 0);
  EXPECT_EQ(roof_add_point(y), -1);
}

TEST(RoofItems, DeletedPolygonSlotsAreReusedAndRemovalsStayDense) {
  Blocks b;
  yane_image& y = b[0];
  for (int i = 0; i < 5; ++i) y.polys[roof_add_poly(y)].n = static_cast<int16_t>(i + 3);
  roof_delete_poly(y, 1);
  // Owners refer to polygons by number, so a deletion leaves a hole instead of shifting the rest.
  // The next add fills slot 1 and the count stays 5.
  EXPECT_EQ(roof_add_poly(y), 1);
  EXPECT_EQ(y.poly_count, 5);
  EXPECT_FALSE(poly_deleted(y.polys[1]));
  for (int i = 0; i < 3; ++i) y.struts[roof_add_strut(y)].pos[0] = i;
  roof_remove_strut(y, 0);
  EXPECT_EQ(y.strut_count, 2);
  // Struts do close up: 0, 1, 2 becomes 1, 2, and the vacated third slot is zeroed.
  EXPECT_EQ(y.struts[0].pos[0], 1);
  const yane_strut zero{};
  EXPECT_EQ(std::memcmp(&y.struts[2], &zero, sizeof zero), 0);
}

TEST(RoofItems, LoadOwnerSearchesBeamsThenStrutsThenLines) {
  Blocks b;
  yane_image& y = b[0];
  load_ids(y.lines[roof_add_line(y)])[3] = 4;
  load_ids(y.beams[roof_add_beam(y)])[0] = 2;
  // Polygon 4 stands in the line and in the last slot of the second beam; the beam wins although
  // the line was added first.
  load_ids(y.beams[roof_add_beam(y)])[19] = 4;
  EXPECT_EQ(load_owner_find(y, 4).kind, XFER_BEAM);
  EXPECT_EQ(load_owner_find(y, 4).index, 1);
  EXPECT_EQ(load_owner_find(y, 3).kind, XFER_NONE);
  // 0 marks an unused slot, so it must not match, or the first empty slot would count as an owner.
  EXPECT_EQ(load_owner_find(y, 0).kind, XFER_NONE);
}

// Snapshot k: storey 0 holds k struts.
void state(Blocks& b, int k) {
  // Cleared first, so that the storey holds exactly k struts whatever the previous state left.
  yane_image_clear(b[0]);
  for (int i = 0; i < k; ++i) b[0].struts[roof_add_strut(b[0])].pos[0] = i;
}

TEST(RoofHistory, FortySnapshotsStepBackTwentyNineTimes) {
  Blocks b;
  roof_history h;
  for (int k = 0; k < 40; ++k) {
    state(b, k + 1);
    h.record(b.data());
  }
  ASSERT_EQ(h.count(), 40);
  int steps = 0;
  roof_history::buttons r;
  do {
    r = h.back(b.data());
    // The limit of 100 ends the loop should the back flag never drop to 0.
    ++steps;
  } while (r.back != 0 && steps < 100);
  // Thirty snapshots are kept, 10 to 39; from 39 that leaves 29 steps back.
  EXPECT_EQ(steps, 29);
  // Snapshot 10 (numbered from 0) held 11 struts.
  EXPECT_EQ(b[0].strut_count, 11);
  EXPECT_EQ(h.pos(), 11);
  // Forward all the way: the latest state, "進む" hidden at the end.
  do r = h.forward(b.data());
  while (r.forward != 0);
  EXPECT_EQ(b[0].strut_count, 40);
}

TEST(RoofHistory, AnUnchangedSnapshotNeverOverwritesTheOldestKept) {
  Blocks b;
  roof_history h;
  for (int k = 0; k < 35; ++k) {
    state(b, k + 1);
    h.record(b.data());
  }
  // Two actions that change nothing: still 35 snapshots, the oldest kept is snapshot 5.
  h.record(b.data());
  h.record(b.data());
  EXPECT_EQ(h.count(), 35);
  Blocks c;
  ASSERT_EQ(h.restore(5, c.data()), 5);
  EXPECT_EQ(c[0].strut_count, 6);
  // From snapshot 34 back to 5, which holds 5 + 1 = 6 struts.
  for (int i = 0; i < 29; ++i) h.back(b.data());
  EXPECT_EQ(b[0].strut_count, 6);
}

TEST(RoofHistory, BackIsHiddenAtTheFirstSnapshot) {
  Blocks b;
  roof_history h;
  state(b, 1);
  h.record(b.data());
  state(b, 2);
  h.record(b.data());
  roof_history::buttons r = h.back(b.data());
  EXPECT_EQ(r.back, 0);
  EXPECT_EQ(r.forward, 1);
  EXPECT_EQ(b[0].strut_count, 1);
  r = h.forward(b.data());
  EXPECT_EQ(r.forward, 0);
  EXPECT_EQ(b[0].strut_count, 2);
  Blocks c;
  // A snapshot number that was never recorded is refused with -1.
  EXPECT_EQ(h.restore(7, c.data()), -1);
}

}  // namespace
