// Test support: roof data for the ten storey blocks of a project, made as the roof program
// would make it, and written through the roof data writer.
//
//   std::vector<yane_image> blocks(YANE_FLOORS);
//   kobu_test::gable_roof(blocks[1], 0, 0, 3640, 2730, 2700, 4000);  // storey 1
//   ASSERT_EQ(kobu_test::write_roof(blocks.data()), "");
//
// The gable roof over the rectangle (x0, y0)-(x1, y1) has its ridge along X at mid-depth: two
// roof planes (south, north), one load polygon on each matching the plane, a support line
// along each eave carrying its plane's polygon, a ridge beam with two struts under its ends,
// and four registered points at the corners. Bytes the roof program keeps for others (the
// engine's strut totals, reserved words) are filled, so a round trip shows they survive.
#pragma once
#include <cstring>
#include <string>

#include "common/memload/yaned.h"
#include "common/recfile/records/yaned.h"

namespace kobu_test {

inline void roof_point(double v[3], double x, double y, double z) {
  v[0] = x;
  v[1] = y;
  v[2] = z;
}

inline void gable_roof(yane_image& y, double x0, double y0, double x1, double y1, double eaves, double ridge) {
  const double ym = (y0 + y1) / 2;
  const double planes[2][4][3] = {{{x0, y0, eaves}, {x1, y0, eaves}, {x1, ym, ridge}, {x0, ym, ridge}},
                                  {{x0, ym, ridge}, {x1, ym, ridge}, {x1, y1, eaves}, {x0, y1, eaves}}};
  for (int k = 0; k < 2; ++k) {
    yane_plane& p = y.planes[y.plane_count++];
    for (int i = 0; i < 4; ++i) roof_point(p.v[i], planes[k][i][0], planes[k][i][1], planes[k][i][2]);
    p.n = 4;
    p.slist = 1;
    p.res_1540[0] = static_cast<uint8_t>(0xA0 + k);
    yane_poly& q = y.polys[y.poly_count++];
    for (int i = 0; i < 4; ++i) roof_point(q.v[i], planes[k][i][0], planes[k][i][1], planes[k][i][2]);
    q.n = 4;
    q.slist = 1;
    q.target = 3;
    yane_line& l = y.lines[y.line_count++];
    const double ye = k == 0 ? y0 : y1;
    roof_point(l.p1, x0, ye, eaves);
    roof_point(l.p2, x1, ye, eaves);
    l.alloc[1] = static_cast<int16_t>(y.poly_count);
  }
  yane_beam& b = y.beams[y.beam_count++];
  roof_point(b.p1, x0, ym, ridge);
  roof_point(b.p2, x1, ym, ridge);
  b.glist = 1;
  b.support_level = 1;
  for (double x : {x0, x1}) {
    yane_strut& s = y.struts[y.strut_count++];
    roof_point(s.pos, x, ym, ridge);
    s.total[0] = 1.5f;
    s.total[2] = 0.25f;
  }
  const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (const auto& c : corners) roof_point(y.points[y.point_count++].pos, c[0], c[1], eaves);
  y.plane_word = 7;
  y.set2[0] = 11;
  y.set5[3] = 0x5A;
  const double height = eaves;
  std::memcpy(y.set1, &height, sizeof height);
}

// The blocks as the project's roof data set; "" or the reason.
inline std::string write_roof(const yane_image* blocks) {
  yaned_set_pause(0);
  return yaned_write(blocks) < 0 ? "the roof data set could not be written" : "";
}

}  // namespace kobu_test
