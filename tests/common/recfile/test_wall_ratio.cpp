// The wall quantity coefficients of the wall-ratio method by storeys, position, roof weight
// and snow depth, and the storeys the check covers, over records held in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "common/recfile/wall_ratio.h"

namespace {

TEST(WallRatio, CoefficientsByStoreysRoofAndSnow) {
  struct row {
    int n, k, heavy;
    int16_t snow_kind, depth;
    float want;
  } rows[] = {
      {2, 1, 0, 0, 0, 0.29f},   {2, 2, 0, 0, 0, 0.15f},   {1, 1, 0, 0, 0, 0.11f},   {1, 1, 1, 0, 0, 0.15f},
      {3, 1, 1, 0, 0, 0.50f},   {3, 3, 0, 0, 0, 0.18f},   {3, 2, 1, 1, 150, 0.39f},  // short-term snow only
      {1, 1, 0, 2, 150, 0.32f}, {1, 1, 1, 2, 150, 0.32f}, {1, 1, 0, 2, 100, 0.25f}, {1, 1, 0, 2, 99, 0.25f},
      {2, 2, 0, 2, 200, 0.51f}, {2, 2, 0, 2, 260, 0.51f}, {2, 1, 0, 2, 101, 0.4314f},
      {4, 1, 0, 0, 0, 0.0f},    {2, 3, 0, 0, 0, 0.0f},  // no value in the table
  };
  for (const row& r : rows) {
    snows_rec s{};
    s.kind = r.snow_kind;
    s.depth = r.depth;
    float out = -1.0f;
    EXPECT_EQ(wall_qty_coef(r.n, r.k, r.heavy, s, out), 0);
    EXPECT_NEAR(out, r.want, 1e-5) << r.n << " " << r.k << " " << r.heavy << " " << r.depth;
  }
  float out = 7.0f;
  EXPECT_EQ(wall_qty_coef(2, 0, 0, snows_rec{}, out), 0);
  EXPECT_EQ(out, 7.0f);  // position 0 leaves it
}

// WKAI rows of a building held here (row 0 the roof row, row N - s + 1 storey s).
std::vector<wkai_rec> g_kai;
int read_kai(int n, int32_t r, void* buf, size_t size) {
  std::memset(buf, 0, size);
  if (n != WF_WKAI || r < 0 || r >= static_cast<int32_t>(g_kai.size()) || size != sizeof(wkai_rec)) return -1;
  std::memcpy(buf, &g_kai[static_cast<size_t>(r)], size);
  return 0;
}
int32_t count_kai(int n) { return n == WF_WKAI ? static_cast<int32_t>(g_kai.size()) : 0; }

// Up to three two-by-four storeys above ground are covered: a concrete storey under three
// two-by-four storeys is dropped and the others listed from the top; four two-by-four
// storeys give none; penthouse storeys and low storeys are not listed.
TEST(WallRatio, StoreysTheMethodCovers) {
  const wall_qty_files f{read_kai, count_kai};
  auto rows = [](std::vector<std::pair<uint8_t, int32_t>> kinds) {
    g_kai.assign(kinds.size() + 1, wkai_rec{});
    for (size_t i = 0; i < kinds.size(); ++i) g_kai[i + 1].kind = kinds[i].first, g_kai[i + 1].height = kinds[i].second;
  };
  wkibo_rec k{};
  k.storeys = 4;
  rows({{0, 2800}, {0, 2800}, {0, 2800}, {1, 3000}});
  EXPECT_EQ(wall_qty_storeys(f, 4, k), (std::vector<int32_t>{4, 3, 2}));
  rows({{0, 2800}, {0, 2800}, {0, 2800}, {0, 2800}});
  EXPECT_TRUE(wall_qty_storeys(f, 4, k).empty());
  k.storeys = 2, k.penthouses = 1;
  rows({{0, 2400}, {0, 2800}, {0, 500}});
  EXPECT_EQ(wall_qty_storeys(f, 3, k), (std::vector<int32_t>{2}));
}

}  // namespace
