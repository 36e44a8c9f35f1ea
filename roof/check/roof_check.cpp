/*
 * Runs a fixed series of data tests over the roof items of each storey block and returns the
 * findings as text lines. One test is applied to all storeys before the next begins, so lines come
 * grouped by test and then by storey. Each test measures an item with the geometry routines here,
 * many of which ignore z, and hands a message row with the item's numbers to the writer. The
 * writer appends to one shared result and raises its count, and that count decides the closing
 * line, which therefore has to come last.
 */
#include "roof/check/roof_check.h"

#include <cmath>
#include <cstdio>

#include "common/numerics/poly.h"
#include "common/numerics/segrel.h"
#include "platform/plat_text.h"
#include "roof/items/roof_items.h"
#include "roof/loadarea/split.h"

namespace {

// The 42 texts, UTF-8 here; each is 51 bytes in CP932.
const char* const kMessages[ROOF_CHECK_MESSAGES] = {
    "(屋根)    平面性チェック 不明なエラー        (警告)",
    "(屋根)    平面性チェック 点状のデータ        (警告)",
    "(屋根)    平面性チェック 線状のデータ        (警告)",
    "(屋根)    平面性チェック 平面でないデータ    (警告)",
    "(荷重)    平面性チェック 不明なエラー        (警告)",
    "(荷重)    平面性チェック 点状のデータ        (警告)",
    "(荷重)    平面性チェック 線状のデータ        (警告)",
    "(荷重)    平面性チェック 平面でないデータ    (警告)",
    "(屋根)    面積チェック   面積０です          (警告)",
    "(屋根)    面積チェック   面積が不正          (不正)",
    "(屋根)    面積チェック   面積(XY平面)０です  (警告)",
    "(屋根)    面積チェック   面積(XY平面)が不正  (不正)",
    "(荷重)    面積チェック   面積０です          (警告)",
    "(荷重)    面積チェック   面積が不正          (不正)",
    "(荷重)    面積チェック   面積(XY平面)０です  (警告)",
    "(荷重)    面積チェック   面積(XY平面)が不正  (不正)",
    "(荷重)    割当チェック   割当先が無い        (確認)",
    "(屋根梁)  長さチェック   長さ０です          (警告)",
    "(屋根梁)  長さチェック   長さが不正          (不正)",
    "(屋根梁)  長さチェック   長さ(XY平面)０です  (警告)",
    "(屋根梁)  長さチェック   長さ(XY平面)が不正  (不正)",
    "(支持線)  長さチェック   長さ０です          (警告)",
    "(支持線)  長さチェック   長さが不正          (不正)",
    "(支持線)  長さチェック   長さ(XY平面)０です  (警告)",
    "(支持線)  長さチェック   長さ(XY平面)が不正  (不正)",
    "(小屋束)  重なりチェック 同一点に他データ    (不正)",
    "(小屋束)  重なりチェック 距離算出不正        (不正)",
    "(屋根)    多角形チェック 辺が交わる(XY平面)  (不正)",
    "(荷重)    多角形チェック 辺が交わる(XY平面)  (不正)",
    "(屋根)    重なりチェック 重なりあり(XY平面)  (確認)",
    "(荷重)    重なりチェック 重なりあり(XY平面)  (確認)",
    "(荷重)    屋根と重ならない荷重(XY平面)       (確認)",
    "(荷重)    屋根をはみ出る荷重(XY平面)         (確認)",
    "(荷重)    屋根をまたぐ荷重(XY平面)           (確認)",
    "(屋根梁)  重なりチェック 重なりあり(XY平面)  (確認)",
    "(支持線)  重なりチェック 重なりあり(XY平面)  (確認)",
    "(屋根梁)  交わりチェック 屋根梁と交わる      (確認)",
    "(屋根梁)  交わりチェック 支持線と交わる      (確認)",
    "(荷重)    屋根の面積(㎡)と異なる(XY平面)     (確認)",
    "(荷重)    屋根の面積(㎡)と異なる(3D座標)     (確認)",
    "(荷重)    屋根と荷重の面積(㎡)(XY平面)    　 (参考)",
    "(荷重)    屋根と荷重の面積(㎡)(3D座標)     　(参考)"};

struct writer {
  roof_check_result& r;
  std::string (*name)(int);

  // Callers pass counted as false for lines that only inform, so a run that finds nothing else
  // still ends with the no-message closing text.
  void put(int row, const std::string& tail, bool counted = true) {
    r.lines.push_back(std::string(roof_check_message(row)) + tail);
    if (counted) ++r.count;
  }
  // Block 1 named 2F gives " [2F]階(1)": the number is the zero-based block index. The name is
  // joined outside the buffer, so a long one is not cut, and a null name function leaves the
  // brackets empty.
  std::string where(int f) const {
    const std::string n = name ? name(f) : std::string();
    char buf[64];
    std::snprintf(buf, sizeof buf, "]%s(%d)", sj("階"), f);
    return " [" + n + buf;
  }
  void single(int row, int f, int item) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %s[%d]", sj("ﾃﾞｰﾀNo"), item);
    put(row, where(f) + buf);
  }
  void pair(int row, int f, int a, int b) {
    char buf[80];
    std::snprintf(buf, sizeof buf, " %s[%d][%d]", sj("ﾃﾞｰﾀNo"), a, b);
    put(row, where(f) + buf);
  }
  // Areas arrive in mm² and are printed in m²: 12,500,000 becomes 12.50.
  void totals(int row, int f, double load, double roof, bool counted) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " %s[%.2f]%s[%.2f]", sj("荷"), load * 0.000001, sj("屋"), roof * 0.000001);
    put(row, where(f) + buf, counted);
  }
  // The zero test of a measured value: the invalid row at -0.0001 or below, the zero row
  // below 0.0001, nothing above.
  void zero_test(double v, int zero_row, int invalid_row, int f, int item) {
    if (v >= 0.0001) return;
    single(v <= -0.0001 ? invalid_row : zero_row, f, item);
  }
};

void areas(int n, const pt3d* v, double& true_area, double& plan_area) {
  poly_true_area(n, v, true_area, plan_area);
}

double plan_dist(const pt3d& a, const pt3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Test 10 and 11: crossing edges of an outline, one line per crossing pair.
void outline_crossings(writer& w, int row, int f, int item, int n, const pt3d* v) {
  // Edge j may be the closing edge from v[n-1] to v[0], and j starts above i, so each pair of
  // edges is tested once. Example: (0,0), (1000,1000), (1000,0), (0,1000) has edges 0 and 2
  // crossing at (500,500), about 707 mm from all four ends, which gives one line.
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const pt3d &a1 = v[i], &a2 = v[i + 1], &b1 = v[j], &b2 = v[(j + 1) % n];
      pt2d x;
      if (line_cross({a1.x, a1.y}, {a2.x, a2.y}, {b1.x, b1.y}, {b2.x, b2.y}, x) != 0) continue;
      const pt3d p{x.x, x.y, 0};
      // Neighbouring edges meet at their shared vertex; asking for more than 1 mm to each of the
      // four ends drops those meetings.
      if (plan_dist(p, a1) > 1.0 && plan_dist(p, a2) > 1.0 && plan_dist(p, b1) > 1.0 &&
          plan_dist(p, b2) > 1.0)
        w.single(row, f, item);
    }
}

// Test 14 and 15: overlapping members on one line, each shortened by 3 mm at both ends.
bool members_overlap(const pt3d& a1, const pt3d& a2, const pt3d& b1, const pt3d& b2) {
  pt2d s1{a1.x, a1.y}, s2{a2.x, a2.y}, t1{b1.x, b1.y}, t2{b2.x, b2.y};
  pt2d A1 = s1, A2 = s2, B1 = t1, B2 = t2;
  // Pulling the ends in keeps members that only meet end to end from counting as overlapping. A
  // from x = 0 to 1000 and B from 1000 to 2000 become 3 to 997 and 1003 to 1997, leaving a 6 mm
  // gap. A member shorter than 6 mm would turn round, so the callers skip those first.
  pt_along(s1, s2, 3.0, A1);
  pt_along(s2, s1, 3.0, A2);
  pt_along(t1, t2, 3.0, B1);
  pt_along(t2, t1, 3.0, B2);
  const seg3d_rec sa{A1.x, A1.y, 0, A2.x, A2.y, 0}, sb{B1.x, B1.y, 0, B2.x, B2.y, 0};
  const int r = seg3d_relation(sa, sb);
  if (r == 1 || r == 2 || r == 5) return true;
  if (r != 3) return false;
  // For relation 3 the extents decide: an end of B's extent has to lie within A's in x and also in
  // y. The 0.5 mm of play is needed for members parallel to an axis, whose extent in the other
  // direction has no width.
  const double axlo = std::fmin(A1.x, A2.x), axhi = std::fmax(A1.x, A2.x);
  const double aylo = std::fmin(A1.y, A2.y), ayhi = std::fmax(A1.y, A2.y);
  const double bxlo = std::fmin(B1.x, B2.x), bxhi = std::fmax(B1.x, B2.x);
  const double bylo = std::fmin(B1.y, B2.y), byhi = std::fmax(B1.y, B2.y);
  auto within = [](double v, double lo, double hi) { return lo - 0.5 < v && v < hi + 0.5; };
  return (within(bxlo, axlo, axhi) || within(bxhi, axlo, axhi)) &&
         (within(bylo, aylo, ayhi) || within(byhi, aylo, ayhi));
}

}  // namespace

const char* roof_check_message(int row) {
  if (row < 1 || row > ROOF_CHECK_MESSAGES) return "";
  return sj(kMessages[row - 1]);
}

int poly_planarity(int n, const pt3d* v) {
  // Looks for the first vertex more than 1 mm from v[0], to fix a direction. Without one the
  // outline is point-like, which includes n of 0 or 1; with n = 0 no vertex is read.
  int k = 1;
  double d = 0;
  for (; k < n; ++k) {
    pt3_dist(v[0], v[k], d);
    if (d > 1.0) break;
  }
  if (k >= n) return -1;
  const pt3d p0 = v[0], p1 = v[k];
  // Looks for a third vertex off the line through p0 and p1, taking relation 0 as not on one line.
  // A two-vertex outline longer than 1 mm ends here with -2, as no plane can be laid through it.
  int j = k + 1;
  for (; j < n; ++j) {
    const seg3d_rec a{p0.x, p0.y, p0.z, p1.x, p1.y, p1.z}, b{p1.x, p1.y, p1.z, v[j].x, v[j].y, v[j].z};
    if (seg3d_relation(a, b) == 0) break;
  }
  if (j >= n) return -2;
  const pt3d tri[3] = {p0, p1, v[j]};
  // All vertices are measured against the plane of the three just found. With three corners at z =
  // 0 and a fourth at z = 60 the distance is 60 mm, above the 50 mm allowed, so the result is 1.
  for (int q = 0; q < n; ++q) {
    pt3d f{};
    plane3_foot(tri, v[q], f);
    pt3_dist(v[q], f, d);
    if (d > 50.0) return 1;
  }
  return 0;
}

void seg_lengths(const pt3d& a, const pt3d& b, double& true_len, double& plan_len) {
  const double dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y), dz = std::fabs(a.z - b.z);
  true_len = std::sqrt(dx * dx + dy * dy + dz * dz);
  plan_len = std::sqrt(dx * dx + dy * dy);
}

int seg_cross_xy(const pt3d& a1, const pt3d& a2, const pt3d& b1, const pt3d& b2) {
  pt2d x;
  // A nonzero return of line_cross counts as no crossing. The end test below accepts exactly 1 mm,
  // while outline_crossings needs more than that.
  if (line_cross({a1.x, a1.y}, {a2.x, a2.y}, {b1.x, b1.y}, {b2.x, b2.y}, x) != 0) return 0;
  const pt3d p{x.x, x.y, 0};
  return plan_dist(p, a1) >= 1.0 && plan_dist(p, a2) >= 1.0 && plan_dist(p, b1) >= 1.0 &&
                 plan_dist(p, b2) >= 1.0
             ? 1
             : 0;
}

int poly_relation_xy(int na, const pt3d* a, int nb, const pt3d* b) {
  // Counts sample points of one outline against the other: nine per edge, at both ends and at
  // every eighth between, so a vertex is counted once for each edge it belongs to. Results 2 and 3
  // of pt_in_poly are taken as on the border.
  auto sample = [](int n, const pt3d* v, int m, const pt3d* w, int& n_in, int& n_on) {
    std::vector<pt2d> poly(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) poly[static_cast<size_t>(i)] = {w[i].x, w[i].y};
    n_in = n_on = 0;
    for (int i = 0; i < n; ++i) {
      const pt3d &p = v[i], &q = v[(i + 1) % n];
      for (int k = 0; k <= 8; ++k) {
        const pt2d s{p.x + k / 8.0 * (q.x - p.x), p.y + k / 8.0 * (q.y - p.y)};
        const int r = pt_in_poly(m, poly.data(), s);
        if (r == 1) ++n_in;
        else if (r == 2 || r == 3) ++n_on;
      }
    }
  };
  int n_in = 0, n_on = 0;
  sample(na, a, nb, b, n_in, n_on);
  // The order of the tests matters. A four-sided A has 36 samples: all on B's border mean the same
  // outline, all inside or on it mean A inside B, and some inside mean overlap. Only then are the
  // roles swapped, which finds a B lying wholly inside A. Outlines that share just an edge have no
  // sample inside either way and give 0.
  int t = 9 * na;
  if (n_on >= t) return 4;
  if (n_on + n_in >= t) return 2;
  if (n_in > 0) return 1;
  sample(nb, b, na, a, n_in, n_on);
  t = 9 * nb;
  if (n_on >= t) return 4;
  if (n_on + n_in >= t) return 3;
  if (n_in > 0) return 1;
  return 0;
}

roof_check_result roof_check(const yane_image* blocks, int storeys, std::string (*name)(int)) {
  roof_check_result r;
  writer w{r, name};
  const int floors = storeys < 0 ? 0 : (storeys > ROOF_STOREYS ? ROOF_STOREYS : storeys);
  auto each = [&](auto&& fn) {
    for (int f = 0; f < floors; ++f) fn(blocks[f], f);
  };
  // Deleted load polygons keep their slot. The tests skip them without closing the gap, so an item
  // number in a line is the slot index plus one.
  auto live = [](const yane_image& y, int i) { return !poly_deleted(y.polys[i]); };
  // 1, 2: planarity.
  auto planarity_row = [](int p, int base) { return p == -1 ? base + 1 : p == -2 ? base + 2 : p == 1 ? base + 3 : base; };
  // The row is the base plus 1, 2 or 3 for the results -1, -2 and 1. Roof planes use base 1, so a
  // bent plane gives row 4; load polygons use base 5, giving row 8.
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_planes(y); ++i) {
      const int p = poly_planarity(plane_vertices(y.planes[i]), vertices(y.planes[i]));
      if (p != 0) w.single(planarity_row(p, 1), f, i + 1);
    }
  });
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_polys(y); ++i) {
      if (!live(y, i)) continue;
      const int p = poly_planarity(poly_vertices(y.polys[i]), vertices(y.polys[i]));
      if (p != 0) w.single(planarity_row(p, 5), f, i + 1);
    }
  });
  // 3, 4: areas.
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_planes(y); ++i) {
      double t = 0, p = 0;
      areas(plane_vertices(y.planes[i]), vertices(y.planes[i]), t, p);
      w.zero_test(t, 9, 10, f, i + 1);
      w.zero_test(p, 11, 12, f, i + 1);
    }
  });
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_polys(y); ++i) {
      if (!live(y, i)) continue;
      double t = 0, p = 0;
      areas(poly_vertices(y.polys[i]), vertices(y.polys[i]), t, p);
      w.zero_test(t, 13, 14, f, i + 1);
      w.zero_test(p, 15, 16, f, i + 1);
    }
  });
  // 5: storey totals.
  each([&](const yane_image& y, int f) {
    double r3 = 0, rp = 0, l3 = 0, lp = 0;
    for (int i = 0; i < n_planes(y); ++i) {
      double t = 0, p = 0;
      areas(plane_vertices(y.planes[i]), vertices(y.planes[i]), t, p);
      r3 += t;
      rp += p;
    }
    int live_polys = 0;
    for (int i = 0; i < n_polys(y); ++i) {
      if (!live(y, i)) continue;
      ++live_polys;
      double t = 0, p = 0;
      areas(poly_vertices(y.polys[i]), vertices(y.polys[i]), t, p);
      l3 += t;
      lp += p;
    }
    if (n_planes(y) == 0 && live_polys == 0) return;
    // The allowance of 10000 mm² is 0.01 m². A load of 20,000,000 against a roof of 20,020,000
    // differs by 20,000 and is reported.
    if (std::fabs(lp - rp) > 10000) w.totals(39, f, lp, rp, true);
    if (std::fabs(l3 - r3) > 10000) w.totals(40, f, l3, r3, true);
    if (lp > 0.001 || rp > 0.001) w.totals(41, f, lp, rp, false);
    if (l3 > 0.001 || r3 > 0.001) w.totals(42, f, l3, r3, false);
  });
  // 6: allocation.
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_polys(y); ++i)
      if (live(y, i) && load_owner_find(y, i + 1).kind == XFER_NONE) w.single(17, f, i + 1);
  });
  // 7, 8: lengths.
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_beams(y); ++i) {
      double t = 0, p = 0;
      seg_lengths(as_pt(y.beams[i].p1), as_pt(y.beams[i].p2), t, p);
      w.zero_test(t, 18, 19, f, i + 1);
      w.zero_test(p, 20, 21, f, i + 1);
    }
  });
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_lines(y); ++i) {
      double t = 0, p = 0;
      seg_lengths(as_pt(y.lines[i].p1), as_pt(y.lines[i].p2), t, p);
      w.zero_test(p, 24, 25, f, i + 1);
    }
  });
  // 9: struts at one point.
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_struts(y); ++i)
      for (int j = i + 1; j < n_struts(y); ++j) {
        double t = 0, p = 0;
        seg_lengths(as_pt(y.struts[i].pos), as_pt(y.struts[j].pos), t, p);
        // One line is written per pair, naming the later strut: three struts at one point give
        // lines for 2, 3 and 3. Height is ignored, so struts directly above one another are
        // reported too.
        if (p < 0.0001) w.single(p <= -0.0001 ? 27 : 26, f, j + 1);
      }
  });
  // 10, 11: outline crossings.
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_planes(y); ++i)
      outline_crossings(w, 28, f, i + 1, plane_vertices(y.planes[i]), vertices(y.planes[i]));
  });
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_polys(y); ++i)
      if (live(y, i)) outline_crossings(w, 29, f, i + 1, poly_vertices(y.polys[i]), vertices(y.polys[i]));
  });
  auto beam_len = [](const yane_beam& b) { return std::hypot(b.p1[0] - b.p2[0], b.p1[1] - b.p2[1]); };
  // 12, 13: roof beams crossing beams and support lines.
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_beams(y); ++i) {
      if (beam_len(y.beams[i]) < 6.0) continue;
      for (int j = i + 1; j < n_beams(y); ++j)
        if (seg_cross_xy(as_pt(y.beams[i].p1), as_pt(y.beams[i].p2), as_pt(y.beams[j].p1), as_pt(y.beams[j].p2)))
          w.pair(37, f, i + 1, j + 1);
    }
  });
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_beams(y); ++i) {
      if (beam_len(y.beams[i]) < 6.0) continue;
      for (int j = 0; j < n_lines(y); ++j)
        if (seg_cross_xy(as_pt(y.beams[i].p1), as_pt(y.beams[i].p2), as_pt(y.lines[j].p1), as_pt(y.lines[j].p2)))
          w.pair(38, f, i + 1, j + 1);
    }
  });
  // 14, 15: overlaps of members on one line.
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_beams(y); ++i)
      for (int j = i + 1; j < n_beams(y); ++j)
        if (beam_len(y.beams[i]) >= 6.0 && beam_len(y.beams[j]) >= 6.0 &&
            members_overlap(as_pt(y.beams[i].p1), as_pt(y.beams[i].p2), as_pt(y.beams[j].p1), as_pt(y.beams[j].p2)))
          w.pair(35, f, i + 1, j + 1);
  });
  auto line_len = [](const yane_line& l) { return std::hypot(l.p1[0] - l.p2[0], l.p1[1] - l.p2[1]); };
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_lines(y); ++i)
      for (int j = i + 1; j < n_lines(y); ++j)
        if (line_len(y.lines[i]) >= 6.0 && line_len(y.lines[j]) >= 6.0 &&
            members_overlap(as_pt(y.lines[i].p1), as_pt(y.lines[i].p2), as_pt(y.lines[j].p1), as_pt(y.lines[j].p2)))
          w.pair(36, f, i + 1, j + 1);
  });
  // 16, 17: overlapping polygons.
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_planes(y); ++i)
      for (int j = i + 1; j < n_planes(y); ++j)
        if (poly_relation_xy(plane_vertices(y.planes[i]), vertices(y.planes[i]), plane_vertices(y.planes[j]),
                             vertices(y.planes[j])) != 0)
          w.pair(30, f, i + 1, j + 1);
  });
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_polys(y); ++i)
      for (int j = i + 1; j < n_polys(y); ++j)
        if (live(y, i) && live(y, j) &&
            poly_relation_xy(poly_vertices(y.polys[i]), vertices(y.polys[i]), poly_vertices(y.polys[j]),
                             vertices(y.polys[j])) != 0)
          w.pair(31, f, i + 1, j + 1);
  });
  // 18: loads against roofs.
  each([&](const yane_image& y, int f) {
    for (int i = 0; i < n_polys(y); ++i) {
      if (!live(y, i)) continue;
      // Counts the roof planes by their relation to this load. No contact with a plane gives row
      // 32, exactly one plane partly overlapped or enclosed gives row 33, and several give row 34.
      // A load lying inside one plane and apart from the others gets no line.
      int c[5] = {};
      for (int k = 0; k < n_planes(y); ++k) {
        const int rel = poly_relation_xy(poly_vertices(y.polys[i]), vertices(y.polys[i]),
                                         plane_vertices(y.planes[k]), vertices(y.planes[k]));
        if (rel >= 0 && rel <= 4) ++c[rel];
      }
      if (c[1] == 0 && c[2] == 0 && c[3] == 0 && c[4] == 0) w.single(32, f, i + 1);
      else if (c[3] == 1 || c[1] == 1) w.single(33, f, i + 1);
      else if (c[3] > 0 || c[1] > 0) w.single(34, f, i + 1);
    }
  });
  char closing[64];
  if (r.count > 0) std::snprintf(closing, sizeof closing, sj(" %d個のメッセージがあります"), r.count);
  else std::snprintf(closing, sizeof closing, "%s", sj("メッセージはありません"));
  r.lines.push_back(closing);
  return r;
}
