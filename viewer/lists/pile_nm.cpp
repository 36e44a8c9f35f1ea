// The axial-force / moment interaction diagram of the piles (-901), drawn on the print page:
// for X and then Y, the distinct pile conditions of the pile section results (K_PSAN) in a
// table, and a diagram per condition with the capacity curve of its section, the range of
// its axial forces under its largest design moment and a labelled grid, four diagrams a page.
// The curves come from the section routines of the numerics by pile kind: PHC and HC piles
// by their tension, compression and balance points, steel pipes by their two stress limits,
// SC piles by the hollow section, cast-in-place piles by the bar ring and PRC piles by the
// circular section with the bar tables of their master entry.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/afile/pmas.h"
#include "common/numerics/pile.h"
#include "common/numerics/pile_circ.h"
#include "common/numerics/pile_hollow.h"
#include "common/numerics/pile_ring.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/limits.h"
#include "common/recfile/records/pile.h"
#include "platform/plat_text.h"
#include "viewer/core/read.h"
#include "viewer/figures/fig_ctx.h"
#include "viewer/lists/found_list.h"
#include "viewer/lists/pile_draw.h"
#include "viewer/lists/pile_nm.h"
#include "viewer/print/figure.h"
#include "viewer/print/prnjob.h"

namespace {

// ---- The conditions ------------------------------------------------------------------------

pile_nm_cond cond_of(const k_psan_rec& r, int32_t rec, int d) {
  // Reads the first section of the pile (index 0) for direction d, 0 for X and 1 for Y. Where a
  // quantity is kept at places 0 and 3, the larger one counts.
  pile_nm_cond c;
  c.D = r.D[0];
  c.t = r.t[0];
  c.ts = r.ts[0];
  c.head = std::max(r.head_m[d][0], r.head_m[d][3]);
  c.nmin = r.Nkmin[d][0];
  c.nmax = r.NL[0] + r.wf[0] + std::max(r.Nk[d][0], r.Nk[d][3]);
  // The larger of the two bar areas, the same value cast_curve takes as its steel area, so piles
  // with equal keys and diameters share that input of the curve.
  c.cast_key = std::max(r.ag[0][0], r.ag[1][0]);
  c.maxm = std::max(r.lm_m[d][0], r.lm_m[d][3]);
  c.design = std::max(c.head, c.maxm);
  // The record's index is kept because the curve is later computed from this record.
  c.first = rec;
  // Turned from a number counted from 1 into a record index; a number of 0 becomes -1, which
  // condition_table tests before reading.
  c.sui = static_cast<int16_t>(r.sui_no - 1);
  c.kind = r.kind[0];
  c.cls = r.cls2[0];
  return c;
}

// Compares the kind, the diameter and then the one or two values that tell sections of that kind
// apart. Forces and moments are left out, as they are merged and not compared.
bool same_condition(const pile_nm_cond& a, const pile_nm_cond& b) {
  if (a.kind != b.kind || std::fabs(a.D - b.D) >= 0.0001f) return false;
  switch (a.kind) {
    case PK_PHC_DRIVEN: case PK_PHC_BORED: case PK_PRC: case PK_NODE: return a.cls == b.cls;
    // Thicknesses and bar areas are compared exactly, unlike the diameter, so the smallest
    // difference makes a condition of its own.
    case PK_STEEL_PIPE: return a.t == b.t;
    case PK_SC: return a.t == b.t && a.ts == b.ts;
    case PK_CAST: return a.cast_key == b.cast_key;
    default: return true;
  }
}

// Whether b goes before a under the ordering that the largest kind present chooses.
bool before(const pile_nm_cond& b, const pile_nm_cond& a, int order) {
  // The tolerance serves to decide when the next key may speak; the diameters themselves are
  // compared exactly.
  const bool same_d = std::fabs(a.D - b.D) < 0.0001f;
  switch (order) {
    case PK_STEEL_PIPE: return b.D < a.D || (same_d && b.t < a.t);
    case PK_SC: return b.D < a.D || (same_d && (b.t < a.t || (b.t == a.t && b.ts < a.ts)));
    case PK_CAST: return b.D < a.D;
    case PK_TB: return false;
    default: return b.cls < a.cls || (b.cls == a.cls && b.D < a.D);
  }
}

}  // namespace

// Gathers the distinct conditions of one direction, sorts and numbers them. Piles of one condition
// may have different forces, so the result holds the envelope of all of them, while the section
// data stay those of the first record found.
std::vector<pile_nm_cond> pile_nm_conditions(const std::vector<k_psan_rec>& recs, int d) {
  std::vector<pile_nm_cond> out;
  // Each row is a pass over the records, with driven and bored PHC piles sharing one. A kind in
  // none of the rows never gets into the result.
  const int groups[6][2] = {{PK_PHC_DRIVEN, PK_PHC_BORED}, {PK_STEEL_PIPE, PK_STEEL_PIPE}, {PK_SC, PK_SC},
                            {PK_CAST, PK_CAST}, {PK_PRC, PK_PRC}, {PK_NODE, PK_NODE}};
  for (const auto& g : groups)
    for (size_t r = 0; r < recs.size(); ++r) {
      const int kind = recs[r].kind[0];
      if (kind != g[0] && kind != g[1]) continue;
      const pile_nm_cond c = cond_of(recs[r], static_cast<int32_t>(r), d);
      auto it = std::find_if(out.begin(), out.end(), [&](const pile_nm_cond& o) { return same_condition(o, c); });
      if (it == out.end()) {
        out.push_back(c);
        continue;
      }
      // Widens the range of the condition: one pile with 100 to 500 and another with 50 to 300
      // give 50 to 500. The moments keep their largest value in the same way.
      it->nmin = std::min(it->nmin, c.nmin);
      it->nmax = std::max(it->nmax, c.nmax);
      it->head = std::max(it->head, c.head);
      it->maxm = std::max(it->maxm, c.maxm);
      it->design = std::max(it->design, c.design);
    }
  // By kind, then within a kind by the ordering of the largest kind present (kept as the
  // design tables have it: with cast-in-place piles present, PHC piles go by diameter only).
  for (size_t i = 0; i < out.size(); ++i)
    for (size_t j = i + 1; j < out.size(); ++j)
      if (out[j].kind < out[i].kind) std::swap(out[i], out[j]);
  // After the sort by kind the last entry has the largest kind, so this must be read before the
  // second sort and not before the first.
  const int order = out.empty() ? 0 : out.back().kind;
  for (size_t i = 0; i < out.size(); ++i)
    for (size_t j = i + 1; j < out.size(); ++j)
      if (out[j].kind == out[i].kind && before(out[j], out[i], order)) std::swap(out[i], out[j]);
  // Numbered after sorting, so table and diagrams run 1, 2, 3 in print order, starting again for
  // the other direction.
  for (size_t i = 0; i < out.size(); ++i) out[i].number = static_cast<int16_t>(i + 1);
  return out;
}

// ---- The curves ----------------------------------------------------------------------------

pile_nm_plot phc_curve(const k_psan_rec& p) {
  // Lengths go from mm to cm and stresses from N/mm2 to N/cm2 (times 100), so forces come out in N
  // and moments in N·cm. Dividing by 1000 and 100000 gives kN and kN·m, the units of each curve
  // here.
  pile_nm_plot c;
  const double r = p.D[0] / 10.0 / 2.0, st = p.fb[0] * 100.0, sc = p.fc[0] * 100.0;
  const double se = p.sigma_e[0] * 100.0, A = p.Ae[0], I = p.Ie[0];
  double lim[2] = {0, 0}, Mb = 0, Nb = 0;
  phc_axial_limits(r, st, sc, A, I, se, 0, lim);
  phc_balance_point(r, st, sc, A, I, se, Mb, Nb);
  // The outline is a triangle: the two axial limits without moment, joined at the balance point.
  c.pts = {{lim[0] / 1000, 0}, {Nb / 1000, Mb / 100000}, {lim[1] / 1000, 0}};
  c.na = lim[0] / 1000;
  c.nb = lim[1] / 1000;
  c.mm = Mb / 100000;
  c.start = c.na;
  return c;
}

pile_nm_plot pipe_curve(const k_psan_rec& p) {
  pile_nm_plot c;
  const double D = p.D[0] / 10.0, t = p.t[0] / 10.0;
  const double corr[2] = {p.corr[0][0] / 10.0, p.corr[0][1] / 10.0};
  // Distance from the axis to the outer fibre after taking off the first corr value.
  const double y = D / 2 - corr[0];
  double A = 0, I = 0;
  // There is no break, so the last of the three entries with an area is used, together with its
  // own moment of inertia.
  for (int i = 0; i < 3; ++i)
    if (p.Ae[i] > 0.00001f) {
      A = p.Ae[i];
      I = p.Ie[i];
    }
  // Without a usable area or inertia both are worked out from diameter, thickness and corr. The
  // negated test also catches values that are not numbers.
  if (!(A > 0.00001) || !(I > 0.00001)) {
    double gross = 0, gross_i = 0;
    pipe_section_props(D, t, corr, gross, A, gross_i, I);
  }
  const double s1 = p.fsc[0] * 100.0, s2 = p.ft[0] * 100.0;
  double Mc = 0, Mt = 0, ac[2] = {0, 0}, at[2] = {0, 0};
  pipe_capacity2(s1, s1, A, I, y, Mc, ac);
  pipe_capacity1(s2, A, I, y, Mt, at);
  // The two routines return their ends in opposite order: the lower end is ac[1] for the first
  // curve but at[0] for the second.
  const double nc1 = ac[1] / 1000, nc2 = ac[0] / 1000, nt1 = at[0] / 1000, nt2 = at[1] / 1000;
  c.pts = {{nc1, 0}, {0, Mc / 100000}, {nc2, 0}};
  c.second = {{nt1, 0}, {0, Mt / 100000}, {nt2, 0}};
  // The scale is taken over both curves, so neither leaves the grid on its account.
  c.na = std::min(nc1, nt1);
  c.nb = std::max(nc2, nt2);
  c.mm = std::max(Mc, Mt) / 100000;
  c.start = c.na;
  return c;
}

// The section of an SC pile in kgf and cm.
hollow_section sc_section(const k_psan_rec& p) {
  // The lengths are turned into cm except c_mm, which stays in mm.
  hollow_section s;
  s.D = p.D[0] / 10.0;
  s.tw = p.t[0] / 10.0;
  s.ts = p.ts[0] / 10.0;
  s.Ec = p.Ec * 1000 / KOBU_TF_CM2;
  s.Es = p.Es * 1000 / KOBU_TF_CM2;
  s.fc = p.fc[0] / KOBU_KGF_CM2;
  s.fsc = p.fsc[0] / KOBU_KGF_CM2;
  s.fst = p.ft[0] / KOBU_KGF_CM2;
  s.c_mm = p.corr[0][0];
  return s;
}

pile_nm_plot sc_curve(const k_psan_rec& p) {
  pile_nm_plot c;
  const hollow_section s = sc_section(p);
  struct range {
    double upto;
    int first, last, step;
  };
  // The sweep range by diameter in cm, with forces in units of 1000 kgf. A diameter of 50 passes
  // the rows for 37 and 45 and takes the one for 55: -600 to 900 in steps of 100, 16 forces.
  static const range kRanges[] = {{37, -300, 400, 25},    {45, -400, 600, 20},    {55, -600, 900, 100},
                                  {65, -700, 1100, 100},  {75, -1000, 1500, 100}, {1e30, -1500, 2000, 100}};
  const range* r = &kRanges[5];
  for (const range& x : kRanges)
    if (s.D <= x.upto) {
      r = &x;
      break;
    }
  bool first_negative = true;
  for (int n = r->first; n <= r->last; n += r->step) {
    const double N = n * 1000.0;
    double M = 0;
    // A force for which the section has no solution is skipped, and the sweep goes on, since
    // forces further along may have one.
    if (pile_hollow_mcap(s, N, M) == -1) continue;
    // When the first force solved is negative, a point without moment is put at the same force, so
    // that the outline starts on the axis.
    if (n < 0 && first_negative) c.pts.push_back({N / 1000 * KOBU_GRAVITY, 0});
    first_negative = false;
    // From kgf to tf and from kgf·cm to tf·m, then by gravity to kN and kN·m.
    c.pts.push_back({N / 1000 * KOBU_GRAVITY, M / 100000 * KOBU_GRAVITY});
  }
  std::sort(c.pts.begin(), c.pts.end(), [](const fig_point& a, const fig_point& b) { return a.x < b.x; });
  if (c.pts.empty()) return c;
  // The curve closes on the axis at the section's own ends, the pure tension and the pure
  // compression of its N-M curve (the sweep's step would leave them up to a step short);
  // a section whose curve finds no point keeps the ends of the sweep. The curve takes 1 mm
  // of corrosion a face: sweep points beyond its ends are dropped, so that the outline
  // never turns back on itself.
  pile_nm_rec ends;
  pile_nm_curve(s, 0.0, ends);
  if (ends.count > 0) {
    const double lo = ends.pt[0][0] * KOBU_GRAVITY, hi = ends.pt[ends.count - 1][0] * KOBU_GRAVITY;
    std::vector<fig_point> inside{{lo, 0}};
    // The first and the last point are left out because the section's own ends take their place.
    for (size_t i = 1; i + 1 < c.pts.size(); ++i)
      if (c.pts[i].x > lo && c.pts[i].x < hi) inside.push_back(c.pts[i]);
    inside.push_back({hi, 0});
    c.pts = std::move(inside);
  }
  // Both ends are put on the axis here for sections that kept the ends of the sweep.
  c.pts.front().y = 0;
  c.pts.back().y = 0;
  for (const fig_point& q : c.pts) c.mm = std::max(c.mm, q.y);
  c.na = c.pts.front().x;
  c.nb = c.pts.back().x;
  c.start = c.na;
  char label[16];
  std::snprintf(label, sizeof label, "ts=%4.1f", static_cast<double>(p.ts[0]));
  c.label = label;
  c.label_at = {91, 67};
  return c;
}

pile_nm_plot cast_curve(const k_psan_rec& p) {
  pile_nm_plot c;
  c.cast = true;
  const double D = p.D[0] / 10.0, Ac = KOBU_PI_9 * (D / 2) * (D / 2);
  // The bars count with the larger area of the two sets, matching cast_key.
  const double As = std::max(p.ag[0][0], p.ag[1][0]), fc = p.fcS * 100.0, fs = p.ftS[0] * 100.0;
  // One hundredth of the axial force that bars and concrete carry together, so the spacing of the
  // points follows the size of the section.
  const double dt = p.dt, step = (As * fs + Ac * fc + 15 * fc * As) / 100;
  constexpr size_t kPoints = 200;
  // With a step of 0 the force would never move, and the loop would fill up with equal points.
  if (step > 0) {
    // The first pass goes from 0 downwards and the second from one step upwards, so the point at 0
    // is taken once. The limit of 200 points covers both passes together.
    for (int dir = 0; dir < 2 && c.pts.size() < kPoints; ++dir)
      for (double N = dir == 0 ? 0 : step; c.pts.size() < kPoints; N += dir == 0 ? -step : step) {
        double M = 0;
        pile_ring_ma(D, dt, 15, fc, fs, N, As, M);
        c.pts.push_back({N / 1000, M / 100000});
        // Tested after the point is stored, so the point without moment stays as the end of the
        // curve on that side.
        if (M < 0.00001) break;
      }
  }
  std::sort(c.pts.begin(), c.pts.end(), [](const fig_point& a, const fig_point& b) { return a.x < b.x; });
  int ends = 0;  // the first two points without a moment are the ends of the scale
  for (const fig_point& q : c.pts) {
    c.mm = std::max(c.mm, q.y);
    if (std::fabs(q.y) >= 0.00001 || ends >= 2) continue;
    (ends++ == 0 ? c.na : c.nb) = q.x;
  }
  c.start = c.na;
  char label[16];
  std::snprintf(label, sizeof label, "pg=%4.2f %%", Ac > 0 ? 100 * As / Ac : 0.0);
  // Closes the gap before the percent sign: "pg=0.85 %" has its blank at index 7 and becomes
  // "pg=0.85%". A ratio of 10 or more loses its second decimal instead, 12.34 becoming "pg=12.3%".
  label[7] = '%';
  label[8] = 0;
  c.label = label;
  c.label_at = {92.5, 67};
  return c;
}

// The bars of a PRC pile by its master's bar table, class and diameter (cm): the first set's
// diameter and area, the second set's diameter and area.
struct prc_bars {
  double d1 = 0, a1 = 0, d2 = 0, a2 = 0;
};
// Returns false and leaves out untouched when the class or the diameter has no row.
bool prc_bar_row(int table, int cls, double D, prc_bars& out) {
  struct row {
    double D, d1, a1;
    double d2[6], a2[6];
  };
  // Sizes that a row does not list are 0 through the aggregate initialisation.
  static const row kTable1[] = {
      {30, 0.9, 3.84, {1.3, 1.6, 1.9, 2.2}, {7.6, 11.9, 17.2, 23.2}},
      {35, 0.9, 4.48, {1.3, 1.6, 1.9, 2.2}, {8.9, 13.9, 20.1, 27.1}},
      {40, 0.9, 6.4, {1.3, 1.6, 1.9, 2.2}, {12.7, 19.9, 28.7, 38.7}},
      {45, 1.0, 5.5, {1.3, 1.6, 1.9, 2.2, 2.5}, {8.9, 13.9, 20.1, 27.1, 35.5}},
      {50, 1.0, 7.07, {1.3, 1.6, 1.9, 2.2, 2.5, 2.9}, {11.4, 17.9, 25.8, 34.8, 45.6, 57.8}},
      {60, 1.0, 9.42, {1.3, 1.6, 1.9, 2.2, 2.5, 2.9}, {15.2, 23.8, 34.4, 46.5, 60.8, 77.1}},
  };
  static const row kTable2[] = {
      {30, 0.9, 3.84, {1.3, 1.6, 1.9, 2.2}, {7.6, 11.92, 17.19, 23.23}},
      {35, 0.9, 4.48, {1.3, 1.6, 1.9, 2.2}, {8.87, 13.9, 20.06, 27.1}},
      {40, 0.9, 5.12, {1.3, 1.6, 1.9, 2.2}, {10.14, 15.89, 22.92, 30.97}},
      {45, 1.07, 6.3, {1.6, 1.9, 2.2, 2.5}, {13.9, 20.06, 27.1, 35.47}},
      {50, 1.07, 8.1, {1.6, 1.9, 2.2, 2.5}, {17.87, 25.79, 34.84, 45.6}},
      {60, 1.07, 10.8, {1.6, 1.9, 2.2, 2.5}, {23.83, 34.38, 46.45, 60.8}},
      {70, 1.26, 13.75, {1.3, 1.6, 1.9, 2.2, 2.5, 2.9}, {13.94, 21.85, 31.52, 42.58, 55.74, 70.66}},
      {80, 1.26, 17.5, {1.3, 1.6, 1.9, 2.2, 2.5, 2.9}, {17.74, 27.8, 40.11, 54.19, 70.94, 89.94}},
      {90, 1.26, 21.25, {1.3, 1.6, 1.9, 2.2, 2.5, 2.9}, {21.54, 33.76, 48.71, 65.81, 86.14, 109.21}},
      {100, 1.26, 25, {1.3, 1.6, 1.9, 2.2, 2.5, 2.9}, {25.34, 39.72, 57.3, 77.42, 101.34, 128.48}},
  };
  const row* rows = table == 1 ? kTable1 : kTable2;
  const size_t n = table == 1 ? std::size(kTable1) : std::size(kTable2);
  // A class outside the table's rows has no bars (the row index class + 6 pos stays within
  // the row of its diameter).
  if (cls < 0 || cls > 5) return false;
  for (size_t i = 0; i < n; ++i) {
    // An exact comparison is enough because D is the value in mm over 10: 450 gives exactly 45,
    // and 455 gives 45.5, which has no row.
    if (rows[i].D != D) continue;
    out = {rows[i].d1, rows[i].a1, rows[i].d2[cls], rows[i].a2[cls]};
    return true;
  }
  return false;
}

pile_nm_plot prc_curve(const k_psan_rec& p) {
  pile_nm_plot c;
  // The work record of pile_circ_mcap, in kgf and cm; the sweeps below set the force in it and
  // read the moment back.
  pile_sec_rec s;
  const double D = p.D[0] / 10.0, t = p.t[0] / 10.0;
  s[PS_D] = D;
  s[PS_T] = t;
  s[PS_AE] = p.Ae[0];
  s[PS_I] = p.Ie[0];
  s[PS_EC] = p.Ec * 1000 / KOBU_TF_CM2;
  s[PS_FC] = p.fcS / KOBU_KGF_CM2;
  s[PS_ES] = p.Es * 1000 / KOBU_TF_CM2;
  ftpil_rec list{};
  // The chain runs from the pile's list entry to a master, and there to a group and an item, all
  // numbered from 1.
  const bool have_list = p.list_no > 0 && view_read(WF_FTPIL, p.list_no - 1, list) == 0;
  const int m = list.master, type = list.group[0], e = list.entry[0];
  // All numbers are checked before they index the master's arrays. When one is out of range the
  // curve is still computed, but without the bar and prestress values set in this block.
  if (have_list && m > 0 && type >= 1 && type <= PMAS_GROUPS && e >= 1 && e <= PMAS_ITEMS &&
      view_alloc_probe(sizeof(pmas_rec))) {
    const auto g = std::make_unique<pmas_rec>();
    // A failed read leaves a cleared master, so the values taken from it are 0 and not leftovers.
    if (view_read(WF_SISIN_MAST, m - 1, *g) < 0) std::memset(g.get(), 0, sizeof(pmas_rec));
    const pmas_item& it = g->groups[type - 1].items[e - 1];
    s[PS_EC_T] = it.f[PMAS_E_DEMOULD] * 1000 / KOBU_TF_CM2;
    s[PS_EP] = it.f[PMAS_E_PC] * 1000 / KOBU_TF_CM2;
    s[PS_FT] = -it.f[PMAS_STEEL_FY] / KOBU_KGF_CM2;
    const int k = p.dia_no[0];
    if (k >= 1 && k <= PMAS_SIZE_COLUMNS) s[PS_SPI] = it.size(k - 1, PMAS_INIT_TENSION) / KOBU_GRAVITY;
    // A company of 0 uses the first bar table; numbers other than 1 and 2 have no table and set no
    // bars.
    const int table = it.company == 0 ? 1 : it.company;
    prc_bars b;
    if ((table == 1 || table == 2) && prc_bar_row(table, p.cls2[0], D, b)) {
      // The first set lies at the middle of the wall, and the second is moved in so that the outer
      // edges of both lie on one circle. With D = 60, t = 9, d1 = 1.07 and d2 = 1.6, r1 is 25.5
      // and r2 25.235, and both edges are at 26.035.
      const double r1 = (D - t) / 2, r2 = r1 - (b.d2 - b.d1) / 2;
      s[PS_AP] = b.a1;
      s[PS_RP] = r1;
      s[PS_AS] = b.a2;
      s[PS_RS] = r2;
    }
  }
  // Four sweeps of 10000 kgf: from 0 and from 2000 down, from 10000 and from 1000 up.
  struct sweep {
    double from, step;
    bool keep_last;
  };
  // The second and fourth sweeps fall between the forces of the other two (2000, -8000 and 1000,
  // 11000), which makes the points denser. They also keep the point where the moment runs out,
  // which ends the curve on each side.
  const sweep sweeps[4] = {{0, -10000, false}, {2000, -10000, true}, {10000, 10000, false}, {1000, 10000, true}};
  constexpr size_t kPoints = 500;
  for (int w = 0; w < 4 && c.pts.size() < kPoints; ++w)
    for (double N = sweeps[w].from; c.pts.size() < kPoints; N += sweeps[w].step) {
      s[PS_N] = N;
      const int rc = pile_circ_mcap(s);
      // In the third sweep a failed solve ends the sweep; in the others the moment alone decides.
      if (w == 2 && rc == -1) break;
      const double M = s[PS_M];
      if (M < 0.00001) {
        if (sweeps[w].keep_last) c.pts.push_back({N / 1000 * KOBU_GRAVITY, M / 100000 * KOBU_GRAVITY});
        break;
      }
      c.pts.push_back({N / 1000 * KOBU_GRAVITY, M / 100000 * KOBU_GRAVITY});
    }
  // The sweeps run in both directions and interleave, so the points must be put in order of force
  // before they can be joined and their ends read.
  std::sort(c.pts.begin(), c.pts.end(), [](const fig_point& a, const fig_point& b) { return a.x < b.x; });
  if (c.pts.empty()) return c;
  c.na = c.pts.front().x;
  c.nb = c.pts.back().x;
  for (const fig_point& q : c.pts) c.mm = std::max(c.mm, q.y);
  c.start = c.na;
  return c;
}

// Picks the routine by the kind of the first section. A kind without a routine gives an empty
// plot, which table and diagram must accept.
pile_nm_plot pile_nm_curve_of(const k_psan_rec& p) {
  switch (p.kind[0]) {
    case PK_PHC_DRIVEN: case PK_PHC_BORED: case PK_NODE: return phc_curve(p);
    case PK_STEEL_PIPE: return pipe_curve(p);
    case PK_SC: return sc_curve(p);
    case PK_CAST: return cast_curve(p);
    case PK_PRC: return prc_curve(p);
    default: return {};
  }
}

// ---- The scale -------------------------------------------------------------------------------

namespace {

// |x| raised to the next multiple of 10 (an exact multiple gains 10).
double raised(double x) { return std::floor(std::fabs(x) / 10 + 1) * 10; }

// The first value of the series 100, 200, 250, 500, 750 times 10^n that is not below v.
double series_at_least(double v) {
  // A v of 130 gives 200, and 760 passes all five and gives 1000 in the next round. Values below
  // 100 give 100.
  const double base[5] = {100, 200, 250, 500, 750};
  for (double p = 1; p < 1e30; p *= 10)
    for (double b : base)
      if (b * p >= v) return b * p;
  return 1e30;
}

}  // namespace

pile_nm_scale pile_nm_scale_of(const pile_nm_plot& c) {
  pile_nm_scale s;
  // The grid is 11 steps wide and 7 high. Ends of -1200 and 4300 are raised to 1210 and 4310,
  // which with the margin of 20 makes 5540, or 503.6 a step, so nstep becomes 750. Cast piles
  // divide by 10 and so keep about a step free.
  const double v = (raised(c.na) + raised(c.nb) + 20) / (c.cast ? 10 : 11), u = c.mm / 7;
  s.nstep = series_at_least(v);
  double m = 100;
  for (double p = 1; p < 1e30; p *= 10) {
    bool found = false;
    // The same series a tenth as large, so a step can be 10, 20, 25, 50 or 75. A largest moment of
    // 300 needs 42.9 a row and gets 50, and the grid then reaches 350.
    for (double b : {100.0, 200.0, 250.0, 500.0, 750.0})
      if (b * p / 10 >= u) {
        m = b * p;
        found = true;
        break;
      }
    if (found) break;
  }
  s.mstep = m / 10;
  // Finds the first grid line strictly left of the curve's start: with steps of 750 and a start of
  // -1200, k is 2 and the grid begins at -1500. A start exactly on a line moves one step further.
  // The limit on k ends the search for a start out of all proportion.
  int k = 1;
  while (!(-k * s.nstep < c.start) && k < 1000000) ++k;
  for (int i = 0; i < 16; ++i) {
    s.n[i] = -k * s.nstep + i * s.nstep;
    // The tolerance takes up rounding in the sum; the index found is where the diagram puts N = 0,
    // in the example above 2.
    if (std::fabs(s.n[i]) < 0.0001) s.zero = i;
  }
  for (int i = 0; i < 11; ++i) s.m[i] = i * s.mstep;
  return s;
}

// ---- Drawing ---------------------------------------------------------------------------------

namespace {

const char* kind_name(int k) {
  switch (k) {
    case PK_PHC_DRIVEN: case PK_PHC_BORED: return "PHC ";
    case PK_STEEL_PIPE: return " S  ";
    case PK_SC: return " SC ";
    case PK_CAST: return sj("場所");
    case PK_PRC: return "PRC ";
    case PK_NODE: return " HC ";
    default: return "    ";
  }
}
const char* class_name(int kind, int c) {
  static const char* const kPhc[7] = {"   ", "A種", "B種", "C種", "D種", "E種", "F種"};
  static const char* const kPrc[7] = {"   ", "1種", "2種", "3種", "4種", "5種", "6種"};
  // Class 0 is blank in both tables, and a number outside them prints blank too.
  if (c < 0 || c > 6) return "   ";
  return sj(kind == PK_PRC ? kPrc[c] : kPhc[c]);
}

// Offsets from column 5; the last equals the length of the horizontal rules, so the frame closes
// at the right.
constexpr int kTableCols[13] = {0, 6, 14, 22, 30, 38, 44, 52, 62, 72, 84, 92, 104};

void condition_table(const std::vector<pile_nm_cond>& conds, const std::vector<pile_nm_plot>& curves, int d) {
  // The second direction starts on a page of its own unless the current one is still empty.
  if (d == 1 && page_last_row() > 1) pd_break();
  int R = page_last_row();
  if (d == 0) {
    pd_say(1, R + 2, "       ●  Ｎ－Ｍ相関図");
    pd_say(1, R + 4, "       ＜　Ｘ方向　＞");
  } else {
    pd_say(1, R + 2, "       ＜　Ｙ方向　＞");
  }
  const int r0 = page_last_row() + 2;
  pd_hrule(5, r0, 104);
  pd_hrule(11, r0 + 2, 32);
  pd_hrule(57, r0 + 2, 52);
  pd_say(5, r0 + 1, " Ｎｏ.            杭     頭             N-M   杭長              杭     頭                  Max位置");
  pd_say(5, r0 + 3, "        杭種類  杭種別   杭径   厚さ    No.   (m)       Nmin     Nmax         M        Lm       Mmax");
  for (int i = 0; i < 13; ++i) {
    // These rules stand under a heading that spans several columns, so they start below it.
    const bool lower = i == 2 || i == 3 || i == 4 || i == 8 || i == 9 || i == 11;
    pd_vrule(5 + kTableCols[i], lower ? r0 + 3 : r0 + 1, lower ? 2 : 4);
  }
  pd_hrule(5, r0 + 4, 104);
  for (size_t i = 0; i < conds.size(); ++i) {
    const pile_nm_cond& c = conds[i];
    const int row = page_last_row() + 1;
    fts_sui_rec s{};
    // The pile length and the depth of the largest moment come from this record; without it they
    // print as 0 and the line is kept.
    if (c.sui < 0 || view_read(WF_FTS_SUI, c.sui, s) < 0) s = fts_sui_rec{};
    const float depth = s.lm[d][0];
    char buf[200];
    const double tail[6] = {s.L, c.nmin, c.nmax, c.head, depth, c.maxm};
    // The three layouts differ in whether class and thickness are printed, and fill the gaps with
    // blanks so that the second number starts at place 38 in each. A width changed in one must be
    // changed in all.
    switch (c.kind) {
      case PK_STEEL_PIPE: case PK_SC:
        std::snprintf(buf, sizeof buf, "%3d   %6s          %6.1f  %6.1f  %3d  %6.1f  %8.1f  %8.1f  %10.2f  %6.1f  %10.2f",
                      c.number, kind_name(c.kind), static_cast<double>(c.D), static_cast<double>(c.kind == PK_STEEL_PIPE ? c.t : c.ts),
                      c.number, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5]);
        break;
      case PK_CAST:
        std::snprintf(buf, sizeof buf, "%3d   %6s          %6.1f          %3d  %6.1f  %8.1f  %8.1f  %10.2f  %6.1f  %10.2f",
                      c.number, kind_name(c.kind), static_cast<double>(c.D), c.number, tail[0], tail[1], tail[2],
                      tail[3], tail[4], tail[5]);
        break;
      default:
        std::snprintf(buf, sizeof buf, "%3d   %6s  %6s  %6.1f          %3d  %6.1f  %8.1f  %8.1f  %10.2f  %6.1f  %10.2f",
                      c.number, kind_name(c.kind), class_name(c.kind, c.cls), static_cast<double>(c.D), c.number,
                      tail[0], tail[1], tail[2], tail[3], tail[4], tail[5]);
        break;
    }
    pd_text(6, row, buf);
    // The rules beside the line as the bearing table draws them beside its rows, so that the
    // lines follow one another.
    for (int col : kTableCols) pd_vrule(5 + col, row - 1, 1);
    // A section whose capacity solves all failed has no curve: the table says so.
    if (curves[i].pts.empty()) pd_say(111, row, "曲線なし");
  }
  pd_hrule(5, page_last_row() + 1, 104);
}

void fig_text_at(double x, double y, int points, const std::string& cp932) {
  pd_font(points);
  pd_fig_text({x, y}, cp932);
}

void grid_lines(fig_point o, const pile_nm_scale& s) {
  for (int i = 0; i < 12; ++i) {
    pd_style(i == 0 || i == 11 || i == s.zero ? 2 : 1);
    const fig_point l[2] = {{o.x + 10 * i, o.y}, {o.x + 10 * i, o.y + 70}};
    pd_lines(2, l);
  }
  for (int i = 0; i < 8; ++i) {
    pd_style(i == 0 || i == 7 ? 2 : 1);
    const fig_point l[2] = {{o.x, o.y + 10 * i}, {o.x + 110, o.y + 10 * i}};
    pd_lines(2, l);
  }
}

std::string pile_label(const pile_nm_cond& c) {
  // The label is put together at fixed byte places. For a PHC pile "PHC-" takes 0 to 3, the class
  // 4 to 6, the diameter 9 to 12 and the two bytes of φ 13 and 14, which gives the default end of
  // 15.
  std::string b(20, ' ');
  char num[16];
  const auto put = [&](size_t at, const std::string& t) {
    if (at + t.size() <= b.size()) b.replace(at, t.size(), t);
  };
  const std::string phi = sj("φ");
  size_t end = 15;
  switch (c.kind) {
    case PK_PHC_DRIVEN: case PK_PHC_BORED: case PK_PRC: case PK_NODE:
      put(0, c.kind == PK_NODE ? "HC-" : c.kind == PK_PRC ? "PRC-" : "PHC-");
      put(c.kind == PK_NODE ? 3 : 4, class_name(c.kind, c.cls));
      std::snprintf(num, sizeof num, "%4.0f", static_cast<double>(c.D));
      put(9, num + phi);
      break;
    case PK_STEEL_PIPE: case PK_SC:
      put(0, c.kind == PK_STEEL_PIPE ? "S" : "SC");
      std::snprintf(num, sizeof num, "%5.1f", static_cast<double>(c.D));
      put(c.kind == PK_STEEL_PIPE ? 3 : 4, num + phi);
      end = c.kind == PK_STEEL_PIPE ? 10 : 11;
      break;
    case PK_CAST:
      put(0, sj("場所打ち"));
      std::snprintf(num, sizeof num, "%4.0f", static_cast<double>(c.D));
      put(9, num + phi);
      end = 17;
      break;
    default: break;
  }
  return b.substr(0, end);
}

void diagram(fig_point o, const pile_nm_cond& c, const pile_nm_plot& curve, const pile_nm_scale& s) {
  grid_lines(o, s);
  char buf[32];
  pd_font(7);
  for (int i = 0; i < 12; ++i) {
    // The axes are labelled in units of 10 kN, hence the division by 10 here and for the moments.
    std::snprintf(buf, sizeof buf, "%4.0f", s.n[i] / 10);
    pd_fig_text({o.x + 10 * i - 3, o.y - 3}, buf);
  }
  for (int i = 0; i < 8; ++i) {
    // One format serves the whole axis, chosen by its first step, so the labels do not mix
    // decimals and whole numbers.
    std::snprintf(buf, sizeof buf, s.m[1] / 10 > 999 ? "%6.0f" : "%6.1f", s.m[i] / 10);
    pd_fig_text({o.x - 10, o.y + 10 * i + 1}, buf);
  }
  fig_text_at(o.x + 100, o.y - 8, 8, "N(*10kN)");
  std::snprintf(buf, sizeof buf, " %d", c.number);
  fig_text_at(o.x - 6, o.y + 80, 10, buf);
  fig_text_at(o.x - 6, o.y + 75, 8, sj("M(*10kN・m)"));
  fig_text_at(o.x + 75, o.y + 76, 10, pile_label(c));
  if (c.kind == PK_STEEL_PIPE) {
    // The two samples use the styles of the outlines drawn below, 2 for curve.pts and 4 for
    // curve.second.
    pd_style(2);
    const fig_point a[2] = {{o.x + 42, o.y - 11}, {o.x + 48, o.y - 11}};
    pd_lines(2, a);
    fig_text_at(o.x + 50, o.y - 9, 7, sj(":圧縮＋曲げ        :引張＋曲げ"));
    pd_style(4);
    const fig_point b[2] = {{o.x + 72, o.y - 11}, {o.x + 78, o.y - 11}};
    pd_lines(2, b);
  }
  // One step is 10 mm on paper, measured from the line at N = 0. With nstep 750 and zero 2, a
  // force of 1500 lies 20 + 20 = 40 mm right of the frame's edge.
  const auto map = [&](const fig_point& q) {
    return fig_point{q.x / s.nstep * 10 + o.x + 10 * s.zero, q.y / s.mstep * 10 + o.y};
  };
  // The design region: the condition's axial forces under its design moment.
  double m = c.design, lift = 0;
  // A design moment above the grid is held at its top and raised by 1 mm, so the region shows past
  // the frame that the value is larger. With steps of 50, a moment of 420 is drawn at 350 plus 1
  // mm.
  if (m > 7 * s.mstep) {
    m = 7 * s.mstep;
    lift = 1;
  }
  const double y = map({0, m}).y + lift;
  const double xa = map({c.nmin, 0}).x + 0.3, xb = map({c.nmax, 0}).x - 0.3;
  const fig_point region[4] = {{xa, y}, {xb, y}, {xb, o.y}, {xa, o.y}};
  pd_fill(4, 1);
  pd_polygon(4, region);
  const auto outline = [&](const std::vector<fig_point>& pts, int style) {
    // A curve without points leaves the grid and the design region standing alone.
    if (pts.size() < 2) return;
    std::vector<fig_point> q;
    for (const fig_point& p : pts) q.push_back(map(p));
    pd_style(style);
    pd_lines(static_cast<int>(q.size()), q.data());
  };
  outline(curve.pts, 2);
  if (c.kind == PK_STEEL_PIPE) outline(curve.second, 4);
  if (!curve.label.empty()) fig_text_at(o.x + curve.label_at.x, o.y + curve.label_at.y, 8, curve.label);
  // Drawn a second time so that the grid lies over the filled region.
  grid_lines(o, s);
}

void diagrams(const std::vector<pile_nm_cond>& conds, const std::vector<pile_nm_plot>& curves) {
  // Lower left corners of the frames in mm, two above and two below.
  static const fig_point kSlots[4] = {{10, 110}, {140, 110}, {10, 20}, {140, 20}};
  int slot = 1;
  // A table that ends by row 26 leaves the lower half of its page free, so the first two diagrams
  // go there.
  if (page_last_row() <= 26) {
    slot = 3;
  } else {
    pd_break();
    pd_text(1, 3, "  ");
  }
  for (size_t i = 0; i < conds.size(); ++i) {
    const pile_nm_cond& c = conds[i];
    if (slot > 4) {
      pd_break();
      pd_text(1, 3, "  ");
      slot = 1;
    }
    const pile_nm_plot& curve = curves[i];
    if (curve.pts.empty()) comp_logf("pile N-M diagram: condition %d (kind %d) has no curve\n", c.number, c.kind);
    diagram(kSlots[slot - 1], c, curve, pile_nm_scale_of(curve));
    // A blank on the last row makes the page count as used to its foot once a lower diagram stands
    // there, as figures are not placed by rows.
    if (slot >= 3) pd_text(0, page_rows() - 1, " ");
    ++slot;
  }
}

}  // namespace

// Returns -1 without records or memory. With page false it stops after that check and returns 0,
// so a caller can ask whether there is anything to draw.
int draw_pile_nm(bool page, int16_t item, int printed) {
  const int32_t n = std::max(wfc_rcnt(WF_K_PSAN), 0);
  if (n == 0) return -1;
  if (!view_alloc_probe(2 * static_cast<size_t>(n) * sizeof(k_psan_rec))) {
    comp_logf("pile N-M diagram: no memory for its %d records\n", n);
    return -1;
  }
  if (!page) return 0;
  std::vector<k_psan_rec> recs(static_cast<size_t>(n));
  // An unreadable record is replaced by a blank one and not removed, because the position in the
  // vector must stay equal to the record number that a condition keeps in first.
  for (int32_t r = 0; r < n; ++r)
    if (view_read(WF_K_PSAN, r, recs[static_cast<size_t>(r)]) < 0) recs[static_cast<size_t>(r)] = k_psan_rec{};
  for (const k_psan_rec& p : recs)
    if (p.kind[0] > PILE_KINDS) comp_logf("pile N-M diagram: a pile of kind %d is left out\n", p.kind[0]);
  if (printed)
    pd_break();
  else
    pd_heading();
  // Taken after the break or heading, so the number is that of the page on which the diagrams
  // begin.
  if (item >= 0 && item < VIEW_PAGE_TABLE) view().job.page_table[static_cast<size_t>(item)] = page_number();
  figs().scr.s = 10;
  for (int d = 0; d < 2; ++d) {
    const std::vector<pile_nm_cond> conds = pile_nm_conditions(recs, d);
    std::vector<pile_nm_plot> curves;
    // Built in the order of conds; table and diagrams pair the two vectors by index.
    for (const pile_nm_cond& c : conds) curves.push_back(pile_nm_curve_of(recs[static_cast<size_t>(c.first)]));
    condition_table(conds, curves, d);
    diagrams(conds, curves);
  }
  return 0;
}
