// The roof data unpacking and the roof images that follow the storeys.
#include <cstring>
#include <vector>

#include "tests/input/edit/edit_fixture.h"

namespace {

class Roof : public Edit {
 protected:
  std::vector<yane_image> images{YANE_FLOORS};
  // Floor f gets `beams` roof beams at height h and `points` registered points.
  void fill(int f, int beams, double h, int points = 0) {
    yane_image& im = images[static_cast<size_t>(f)];
    im.beam_count = beams;
    im.beam_word = 100 + f;
    for (int i = 0; i < beams; ++i) {
      im.beams[i].p1[0] = i;
      im.beams[i].p1[2] = h;
      im.beams[i].p2[2] = h;
    }
    im.point_count = points;
    for (int i = 0; i < points; ++i) im.points[i].pos[0] = i;
    im.set2[0] = f + 1;
  }
  std::vector<yane_image> unpack_all() {
    std::vector<yane_image> out(YANE_FLOORS);
    yaned_unpack(-1, out.data());
    return out;
  }
};

TEST_F(Roof, UnpackingOneFloorOrAll) {
  load(grid({910}, {910}));
  fill(0, 2, 2700);
  fill(3, 3, 5400, 100);
  ASSERT_GT(yaned_write(images.data()), 0);
  std::vector<yane_image> one(1);
  EXPECT_EQ(yaned_unpack(3, one.data()), 1 + 2 + 3 + 2);
  EXPECT_EQ(one[0].beam_count, 3);
  EXPECT_EQ(one[0].beam_word, 103);
  EXPECT_EQ(one[0].beams[2].p1[0], 2.0);
  EXPECT_EQ(one[0].point_count, 100);
  EXPECT_EQ(one[0].points[99].pos[0], 99.0);  // the second item of 64 fills points 64-127
  const auto all = unpack_all();
  EXPECT_EQ(all[0].beam_count, 2);
  EXPECT_EQ(all[3].beam_count, 3);
  EXPECT_EQ(all[1].beam_count, 0);
  EXPECT_EQ(all[3].set2[0], 4);
  // Fresh images cleared by their counts come out byte for byte as images cleared whole.
  yane_images held(YANE_FLOORS);
  EXPECT_EQ(yaned_unpack_held(held.data()), 1 + 2 + 3 + 2);
  for (size_t f = 0; f < YANE_FLOORS; ++f)
    EXPECT_EQ(std::memcmp(&held[f], &all[f], sizeof(yane_image)), 0) << "floor " << f;
  // One floor into an image that held a larger one: nothing of the larger one is left.
  yane_images reused(1);
  EXPECT_EQ(yaned_unpack_held(reused.data(), 3), 1 + 2 + 3 + 2);
  EXPECT_EQ(std::memcmp(&reused[0], &all[3], sizeof(yane_image)), 0);
  EXPECT_EQ(yaned_unpack_held(reused.data(), 0), 1 + 2 + 3 + 2);
  EXPECT_EQ(std::memcmp(&reused[0], &all[0], sizeof(yane_image)), 0);
}

TEST_F(Roof, OnlyTheHeaderGivesHeaderValuesAndNoItems) {
  load(grid({910}, {910}));
  images[5].set2[0] = 77;
  ASSERT_EQ(yaned_write(images.data()), 1);
  const auto all = unpack_all();
  EXPECT_EQ(all[5].set2[0], 77);
  EXPECT_EQ(all[5].beam_count, 0);
  wfc_clear(WF_YANED);
  std::vector<yane_image> one(1);
  EXPECT_EQ(yaned_unpack(0, one.data()), 0);
}

TEST_F(Roof, HeaderCountsAreClampedToTheItemsPresent) {
  load(grid({910}, {910}));
  fill(2, 2, 100, 70);
  std::string recs;
  const int32_t n = yaned_pack(images.data(), recs);
  ASSERT_EQ(n, 1 + 2 + 2);
  auto* r0 = reinterpret_cast<yaned_rec0*>(recs.data());
  r0->floor[2].beams = 40000;   // beyond the array
  r0->floor[2].points = 129;    // beyond the two chunks present
  r0->floor[2].planes = 3;      // no planes present
  ASSERT_EQ(ml_file_replace(WF_YANED, recs.data(), n), 0);
  const auto all = unpack_all();
  EXPECT_EQ(all[2].beam_count, 2);
  EXPECT_EQ(all[2].point_count, 128);
  EXPECT_EQ(all[2].plane_count, 0);
  EXPECT_GT(yaned_write(all.data()), 0);  // the writer accepts what was unpacked
}

TEST_F(Roof, ImagesShiftWithTheStoreys) {
  for (int f = 0; f < YANE_FLOORS; ++f) fill(f, 1, f);
  EXPECT_EQ(roof_images_shift(images.data(), 3, 3, 0), -4);
  EXPECT_EQ(roof_images_shift(images.data(), 10, -1, 0), -1);
  EXPECT_EQ(roof_images_shift(images.data(), 2, 10, 0), -3);
  ASSERT_EQ(roof_images_shift(images.data(), 2, -2, 0), 0);
  EXPECT_EQ(images[2].beam_count, 0);
  EXPECT_EQ(images[3].beams[0].p1[2], 2.0);
  EXPECT_EQ(images[9].beams[0].p1[2], 8.0);
  ASSERT_EQ(roof_images_shift(images.data(), 2, -1, 6), 0);
  EXPECT_EQ(images[2].beams[0].p1[2], 2.0);
  EXPECT_EQ(images[5].beams[0].p1[2], 5.0);
  EXPECT_EQ(images[6].beam_count, 0);
  ASSERT_EQ(roof_images_shift(images.data(), 7, 1, 2500), 0);
  EXPECT_EQ(images[7].beams[0].p1[2], 2501.0);
  EXPECT_EQ(images[7].beams[0].p2[2], 2501.0);
}

TEST_F(Roof, AStoreyEditMovesTheRoofData) {
  load(grid({910}, {910}, 2));
  fill(1, 1, 11);
  fill(2, 2, 22);
  ASSERT_GT(yaned_write(images.data()), 0);
  ASSERT_EQ(grid_storey_add(1, 1000, 0), 1);
  auto all = unpack_all();
  EXPECT_EQ(all[1].beam_count, 0);
  EXPECT_EQ(all[2].beams[0].p1[2], 11.0);
  EXPECT_EQ(all[3].beam_count, 2);
  ASSERT_EQ(grid_storey_delete(2), 1);
  all = unpack_all();
  EXPECT_EQ(all[1].beam_count, 0);
  EXPECT_EQ(all[2].beam_count, 2);
  EXPECT_EQ(all[3].beam_count, 0);
}

}  // namespace
