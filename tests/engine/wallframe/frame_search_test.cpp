// The searches on a frame line's records through the index of the line give what the scans
// of the whole line give, for every element of lines whose records repeat positions, share
// places in a level, run out of level order (as a damaged file may) or name the last level.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/model/model.h"
#include "engine/wallframe/frame_lines.h"

namespace {

// A line of n records drawn from small sets, so that most searches find something.
std::vector<wt_elm_rec> line_of(int n, uint32_t seed, bool level_order) {
  std::vector<wt_elm_rec> a(static_cast<size_t>(n));
  uint32_t s = seed;
  auto next = [&](uint32_t m) {
    s = s * 1103515245u + 12345u;
    return (s >> 16) % m;
  };
  for (int i = 0; i < n; ++i) {
    wt_elm_rec& e = a[static_cast<size_t>(i)];
    const uint32_t k = next(10);
    e.kind = k < 5 ? WT_PIER : k < 8 ? WT_BEAM : k < 9 ? WT_NARROW_PIER : 7;
    e.level = static_cast<uint8_t>(level_order ? i * 5 / n : next(5));
    if (i == n - 1) e.level = 255;
    e.index = static_cast<uint8_t>(next(8));
    e.cl_start[0] = static_cast<int32_t>(next(12)) * 300;
    e.cl_end[0] = static_cast<int32_t>(next(12)) * 300 + static_cast<int32_t>(next(3));
    e.end_left = static_cast<int32_t>(next(3)) * 300;
    e.end_right = static_cast<int32_t>(next(3)) * 300;
    for (auto& c : e.wza) c[0] = static_cast<int32_t>(next(12)) * 300 + static_cast<int32_t>(next(2)) * 4;
  }
  return a;
}

struct Case {
  int n;
  uint32_t seed;
  bool level_order;
  int top;  // above-ground and basement storeys of the model
};

TEST(FrameSearch, TheIndexFindsWhatTheScanFinds) {
  const Case cases[] = {{1, 1, true, 0}, {40, 7, true, 2}, {300, 11, true, 3}, {300, 13, false, 1},
                        {500, 17, false, 4}, {64, 19, true, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << " seed " << c.seed);
    g_model.rcnt.above = c.top;
    g_model.rcnt.basement = 0;
    const std::vector<wt_elm_rec> a = line_of(c.n, c.seed, c.level_order);
    const wt_line_index ix(a.data(), c.n);
    int found = 0;
    for (int e = -1; e <= c.n; ++e) {
      SCOPED_TRACE(testing::Message() << "element " << e);
      for (int all = 0; all < 2; ++all) {
        EXPECT_EQ(ix.upper_pier(e, all, false), wt_upper_pier_find(a.data(), c.n, e, all));
        EXPECT_EQ(ix.upper_pier(e, all, true), wt_upper_pier_overlap(a.data(), c.n, e, all));
      }
      EXPECT_EQ(ix.lower_pier(e), wt_lower_pier_find(a.data(), c.n, e));
      int l0 = -1, r0 = -1, l1 = -2, r1 = -2;
      const int bits = wt_side_beam_find(a.data(), c.n, e, &l0, &r0);
      EXPECT_EQ(ix.side_beams(e, &l1, &r1), bits);
      EXPECT_EQ(l1, l0);
      EXPECT_EQ(r1, r0);
      found += bits != 0;
      for (int corners = 0; corners < 2; ++corners) {
        l0 = r0 = -1, l1 = r1 = -2;
        const int lb = corners ? wt_lower_beam_find2(a.data(), c.n, e, &l0, &r0)
                               : wt_lower_beam_find(a.data(), c.n, e, &l0, &r0);
        EXPECT_EQ(ix.lower_beams(e, &l1, &r1, corners != 0), lb);
        EXPECT_EQ(l1, l0);
        EXPECT_EQ(r1, r0);
      }
    }
    if (c.n >= 300) {
      EXPECT_GT(found, 0) << "the line's beams are found beside some elements";
    }
  }
  g_model.rcnt = rcnt_rec{};
}

}  // namespace
