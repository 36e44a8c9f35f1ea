// Strip foundation contact pressure: per lattice level the wall columns on foundation beams
// as load points (plain column loads), the direct footings of their foundation-list entries,
// the level's centre of load and footing-area centroid, and the linear pressure
// σ = ΣW/ΣA + Mx/ΣIy·x' + My/ΣIx·y' at every load point and, averaged, under every footing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/model/model.h"
#include "common/numerics/geom.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/numerics/frame/frame_work.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/sqar.h"
#include "engine/control/calc_io.h"
#include "engine/control/calc_start.h"
#include "engine/foundation/beta.h"
#include "engine/foundation/found.h"
#include "engine/foundation/found_walk.h"
#include "engine/foundation/zcmft.h"

namespace {

// Both tables grow across all levels, so an index into them is at the same time the record number
// written to KW_BTBN and KW_BTSN at the end of the run. A level is the range from its start count
// up to the current one.
struct strip_tables {
  kw_btb_rec* pts = nullptr;
  int32_t npts = 0, cap = 0;
  kw_btsn_rec* foot = nullptr;
  int32_t nfoot = 0;
};

// A value that is not finite is stored as 0, so a NaN or infinity does not enter the result
// records or the sums built from them.
float fl(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }
// A zero divisor gives 0 instead of an infinity; a level whose footing area or inertia is 0
// therefore still gets a defined pressure.
double over(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// The load point of column-load record r (the first the walk found), or nullptr.
const kw_btb_rec* load_point(const strip_tables& t, int32_t r) {
  // A column number of 0 in the foundation list arrives here as -1 and matches no point.
  if (r < 0) return nullptr;
  for (int32_t i = 0; i < t.npts; ++i)
    if (t.pts[i].load_rec == r) return &t.pts[i];
  return nullptr;
}

// Must run for every edge of a level before footings, which looks its column loads up among the
// points gathered here.
void load_points(strip_tables& t, kw_betan_rec& lv, int x, int y, int z) {
  found_edge_points(x, y, z, WF_KW_KJC, t.pts, t.npts, t.cap, lv);
}

// The footings of the members of edge (x, y, z); -1 when a footing of zero size ends the edge.
int footings(strip_tables& t, kw_betan_rec& lv, int32_t f0, int x, int y, int z) {
  elm_rec* e = found_edge_element(x, y, z);
  if (!e) return 0;
  const int n = std::min<int>(e->N, ELM_MEMBERS);
  for (int k = 0; k < n; ++k) {
    const elm_atm& m = e->atm[k];
    // ov_f78 is the 1-based foundation-list number, 0 for none. The capacity test keeps the
    // footing table within its allocation.
    if (!found_column(m.P) || m.ov_f78 == 0 || t.nfoot >= t.cap) continue;
    kslist_rec ks{};
    if (m.ov_f78 < 1 || calc_read(WF_KSLIST, m.ov_f78 - 1, 1, &ks) != 1) {
      comp_logf("strip footing at (%d, %d, %d) member %d: foundation list %d has no record\n",
                x, y, z, k + 1, m.ov_f78);
      continue;
    }
    if (ks.found_kind != 1) continue;
    ftftin_rec ft{};
    if (ks.ftftin < 1 || calc_read(WF_FTFTIN, ks.ftftin - 1, 1, &ft) != 1) {
      comp_logf("strip footing at (%d, %d, %d) member %d: footing list %d has no record\n", x,
                y, z, k + 1, ks.ftftin);
      continue;
    }
    // The level record lists its footings in an array of this fixed size, which nuno_kiso_calc
    // fills from the count without a further check.
    if (t.nfoot - f0 >= KW_BETAN_FOOTINGS) {
      comp_logf("strip footings of level %d: more than %d, the footing at (%d, %d) member %d "
                "is left out\n", z, KW_BETAN_FOOTINGS, x, y, k + 1);
      continue;
    }
    const bool along_x = edge_along_x(x, y);
    // a is the size laid along the member and b the one across it, so the list's two sizes swap
    // roles with the direction of the edge.
    const double a = along_x ? ft.size_x : ft.size_y, b = along_x ? ft.size_y : ft.size_x;
    kw_btsn_rec& f = t.foot[t.nfoot];
    f = kw_btsn_rec{};
    f.ksl = m.ov_f78;
    // Sizes in metres become millimetres rounded to whole centimetres: 1.236 gives 124 and then
    // 1240. A size below 0.005 m gives 0 and ends the edge before any sum of the level has
    // changed; the slot is not counted, so the next footing reuses it.
    f.a = static_cast<int32_t>(a * 100.0 + 0.5) * 10;
    f.b = static_cast<int32_t>(b * 100.0 + 0.5) * 10;
    if (f.a == 0 || f.b == 0) return -1;
    f.x = static_cast<int16_t>(x), f.y = static_cast<int16_t>(y), f.z = static_cast<int16_t>(z);
    f.kind = 2;
    f.member = static_cast<uint8_t>(k);
    // The footing rectangle along the member from its end point B.
    sqar_rec sq{};
    // Item k of the element's WL_SQAR record belongs to the same member as atm[k].
    const idseg_rec* cell = model_cell(g_model, x, y, z);
    if (!cell || calc_read(WF_WL_SQAR, cell->element, 1, &sq) != 1) sq = sqar_rec{};
    const int32_t* A = sq.item[k].p[2];
    const int32_t* B = sq.item[k].p[3];
    const double th = std::atan2(static_cast<double>(A[1]) - B[1], static_cast<double>(A[0]) - B[0]);
    // Distance in mm from end B towards A, the direction of th; KSLIST_MIDDLE stands for half the
    // member length. With B at 0, A at 6000 along X and a = 2, the middle is 3000 and the footing
    // runs from 2000 to 4000.
    double d = ks.pile_pos;
    if (ks.pile_pos == KSLIST_MIDDLE) d = std::hypot((A[0] - B[0]) / 2.0, (A[1] - B[1]) / 2.0);
    auto at = [&](double s) {
      return std::pair<int32_t, int32_t>(static_cast<int32_t>(std::trunc(B[0] + s * std::cos(th))),
                                         static_cast<int32_t>(std::trunc(B[1] + s * std::sin(th))));
    };
    // 500 times a size in metres is half of it in millimetres.
    const auto p1 = at(d - 500.0 * a), p2 = at(d + 500.0 * a);
    const iseg_rec seg{p1.first, p1.second, 0, p2.first, p2.second, 0};
    iseg_rec plus{}, minus{};
    iseg_offset(seg, static_cast<int32_t>(500.0 * b), plus);
    iseg_offset(seg, static_cast<int32_t>(-500.0 * b), minus);
    const double corners[8] = {double(minus.x1), double(minus.y1), double(minus.x2), double(minus.y2),
                               double(plus.x2),  double(plus.y2),  double(plus.x1),  double(plus.y1)};
    double c[2];
    polygon_centroid(4, corners, c);
    f.Xc = static_cast<int32_t>(std::trunc(c[0]));
    f.Yc = static_cast<int32_t>(std::trunc(c[1]));
    f.A = fl(a * b);
    // Depth times unit weight is held as an integer in thousandths: 1.5 times 20 gives 30000, and
    // over an area of 3 the weight Wf is 90.
    f.w = static_cast<int32_t>(static_cast<double>(ft.df) * ft.gamma * 1000.0 + 0.5);
    f.Wf = fl(f.w * static_cast<double>(f.A) / 1000.0);
    lv.W += f.Wf, lv.A += f.A;
    f.AX = fl(f.A * static_cast<double>(f.Xc) / 1000.0);
    f.AY = fl(f.A * static_cast<double>(f.Yc) / 1000.0);
    f.WX = fl(f.Wf * static_cast<double>(f.Xc) / 1000.0);
    f.WY = fl(f.Wf * static_cast<double>(f.Yc) / 1000.0);
    lv.WX += f.WX, lv.WY += f.WY;
    const int refs = std::clamp<int>(ks.count, 0, KSLIST_COLUMNS);
    f.nref = static_cast<int16_t>(refs);
    double Nf = 0.0;
    for (int i = 0; i < refs; ++i) {
      // List columns count from 1, load records from 0. Each found column gives its percentage of
      // its load: 400 at 50 % and 200 at 100 % make 400, to which the footing's own weight is
      // added.
      f.ref[i] = static_cast<int16_t>(ks.column[i] - 1);
      if (const kw_btb_rec* p = load_point(t, f.ref[i]))
        Nf += p->N * static_cast<double>(ks.percent[i]) / 100.0;
    }
    f.Nf = fl(Nf + f.Wf);
    f.active = 1;
    ++t.nfoot;
  }
  return 0;
}

// Needs the level's W, A, WX and WY complete; c0 and f0 are its first load point and footing. The
// centroid must be known before the inertias, and these before the pressures.
void level_solve(strip_tables& t, kw_betan_rec& lv, int32_t c0, int32_t f0) {
  lv.AX = lv.AY = 0.0f;
  for (int32_t i = f0; i < t.nfoot; ++i)
    if (t.foot[i].active) lv.AX += t.foot[i].AX, lv.AY += t.foot[i].AY;
  lv.xW = fl(over(lv.WX, lv.W)), lv.yW = fl(over(lv.WY, lv.W));
  lv.xA = fl(over(lv.AX, lv.A)), lv.yA = fl(over(lv.AY, lv.A));
  lv.ex = lv.xW - lv.xA, lv.ey = lv.yW - lv.yA;
  lv.sigma0 = fl(over(lv.W, lv.A));
  lv.Ix = lv.Iy = 0.0f;
  for (int32_t i = f0; i < t.nfoot; ++i) {
    kw_btsn_rec& f = t.foot[i];
    if (!f.active) continue;
    const double L1 = f.a / 1000.0, L2 = f.b / 1000.0;
    const double dx = lv.xA - f.Xc / 1000.0, dy = lv.yA - f.Yc / 1000.0;
    // Own inertia plus area times the squared distance to the level's centroid: L1 = 2, L2 = 1.5
    // and dy = 1 give 0.5625 + 3 = 3.5625.
    f.Ix = fl(L1 * L2 * L2 * L2 / 12.0 + L1 * L2 * dy * dy);
    f.Iy = fl(L2 * L1 * L1 * L1 / 12.0 + L1 * L2 * dx * dx);
    lv.Ix += f.Ix, lv.Iy += f.Iy;
  }
  lv.Ip = lv.Ix + lv.Iy;
  lv.i = fl(lv.A > 0.0f && lv.Ip > 0.0f ? std::sqrt(lv.Ip / lv.A) : 0.0);
  const double k = lv.i > 0.0f ? std::sqrt(12.0 / lv.i) : 0.0;
  lv.ex_i = fl(over(lv.ex, k)), lv.ey_i = fl(over(lv.ey, k));
  lv.Mx = lv.W * lv.ex, lv.My = lv.W * lv.ey;
  for (int32_t i = c0; i < t.npts; ++i) {
    kw_btb_rec& p = t.pts[i];
    if (!p.active) continue;
    p.dX = fl(p.X / 1000.0 - lv.xA);
    p.dY = fl(p.Y / 1000.0 - lv.yA);
    // With sigma0 = 100, Mx/Iy = 20 and no My, a point 2 m from the centroid in X gets 140.
    p.pressure = fl(over(lv.Mx, lv.Iy) * p.dX + lv.sigma0 + over(lv.My, lv.Ix) * p.dY);
  }
  for (int32_t i = f0; i < t.nfoot; ++i) {
    kw_btsn_rec& f = t.foot[i];
    if (!f.active) continue;
    double sum = 0.0;
    int n = 0;
    // A plain mean, not weighted by the list's percentages; references without an active load
    // point are left out, and with none the pressure is 0.
    for (int r = 0; r < std::clamp<int>(f.nref, 0, KW_BTSN_LOADS); ++r)
      if (const kw_btb_rec* p = load_point(t, f.ref[r]); p && p->active) sum += p->pressure, ++n;
    f.pressure = fl(n > 0 ? sum / n : 0.0);
  }
}

}  // namespace

// The result files are cleared first, so a return of -1 leaves them empty. That also happens when
// KW_KJC holds no record, because no point table is then allocated.
int nuno_kiso_calc() {
  wfc_clear(WF_KW_BTBN);
  wfc_clear(WF_KW_BTSN);
  wfc_clear(WF_KW_BETAN);
  strip_tables t;
  t.cap = std::max(wfc_rcnt(WF_KW_KJC), 0);
  t.pts = t.cap > 0 ? static_cast<kw_btb_rec*>(seam_alloc(sizeof(kw_btb_rec) * t.cap)) : nullptr;
  if (!t.pts) {
    comp_log("beta malloc error\n");
    return -1;
  }
  t.foot = static_cast<kw_btsn_rec*>(seam_alloc(sizeof(kw_btsn_rec) * t.cap));
  if (!t.foot) {
    comp_log("seta malloc error\n");
    mem_free(t.pts);
    return -1;
  }
  std::memset(t.pts, 0, sizeof(kw_btb_rec) * t.cap);
  std::memset(t.foot, 0, sizeof(kw_btsn_rec) * t.cap);
  const grid_lattice g = model_grid(g_model);
  int32_t rec = 0;
  for (int z = 0; z < g.nz; ++z) {
    const int32_t c0 = t.npts, f0 = t.nfoot;
    kw_betan_rec lv{};
    // Edges have one odd and one even coordinate, so each direction takes its own pair of loops.
    for (int y = 1; y < g.ny2 - 1; y += 2)
      for (int x = 2; x < g.nx2 - 1; x += 2) load_points(t, lv, x, y, z);
    for (int x = 1; x < g.nx2 - 1; x += 2)
      for (int y = 2; y < g.ny2 - 1; y += 2) load_points(t, lv, x, y, z);
    // A return of -1 ends only that edge; the walk goes on with the next one.
    for (int y = 1; y < g.ny2 - 1; y += 2)
      for (int x = 2; x < g.nx2 - 1; x += 2) footings(t, lv, f0, x, y, z);
    for (int x = 1; x < g.nx2 - 1; x += 2)
      for (int y = 2; y < g.ny2 - 1; y += 2) footings(t, lv, f0, x, y, z);
    // A level without footings gets no KW_BETAN record, so record numbers can differ from levels
    // and lv.level carries the level.
    if (t.nfoot == f0) continue;
    lv.nfoot = static_cast<int16_t>(t.nfoot - f0);
    for (int32_t i = 0; i < lv.nfoot; ++i) lv.foot[i] = static_cast<int16_t>(f0 + i);
    level_solve(t, lv, c0, f0);
    lv.level = static_cast<int16_t>(z);
    calc_write(WF_KW_BETAN, rec++, 1, &lv);
  }
  // Written only now because level_solve fills in the pressures after the points and footings are
  // gathered.
  if (t.npts > 0) calc_write(WF_KW_BTBN, 0, t.npts, t.pts);
  if (t.nfoot > 0) calc_write(WF_KW_BTSN, 0, t.nfoot, t.foot);
  mem_free(t.pts);
  mem_free(t.foot);
  return 0;
}
