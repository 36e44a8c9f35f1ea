// Checks that close the stress stage: the allowable shear of every two-by-four wall against its
// demand and of every storey against its seismic and wind shear (warnings 73 and 74), and the
// frame toughness of every storey, its walls' capacity against 1.5 times the storey shear
// (warnings 26 and 27). Only plain wall piers whose joint cell holds a listed wall take part.
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "engine/control/calc_start.h"
#include "common/progress/warn.h"
#include "engine/lateral/wallframe.h"
#include "engine/lateral/wf_stress.h"

namespace {

constexpr int32_t kLowStorey = 500;  // mm: storeys this low or lower are not checked
constexpr double kToughness = 1.5;
enum : int16_t { WARN_WALL_NG_X = 73, WARN_WALL_NG_Y = 74, WARN_TOUGH_NG_X = 26, WARN_TOUGH_NG_Y = 27 };

// A pier with its first joint record, whose cell coordinates and level jinsei_check uses to look
// up the wall's faces.
struct plain_pier {
  wt_elm_rec e;
  wtjt_rec jt;
};

// The plain piers of storey s of the element tables, in table order.
std::vector<std::vector<plain_pier>> plain_piers(int storeys, bool& ok) {
  // Storey s is used directly as the index, so there is one slot more than storeys and slot 0
  // stays empty.
  std::vector<std::vector<plain_pier>> by(static_cast<size_t>(storeys + 1));
  const wt_rows rows;
  ok = rows.ok;
  for (int r = 0; ok && r < rows.n; ++r) {
    // A row whose elements cannot be loaded is passed over; only a failure to get the row table
    // itself clears ok.
    const wt_row_elms el(rows.p[r], wte_log::none);
    if (!el.ok) continue;
    for (int k = 0; k < el.n; ++k) {
      const wt_elm_rec& e = el.p[k];
      // The level range test also protects the index into by further down.
      if (e.kind != WT_PIER || e.level < 1 || e.level > storeys) continue;
      wtjt_rec j{};
      if (e.joints <= 0 || calc_read(WF_WTJT, e.joint_first, 1, &j) != 1) continue;
      const idseg_rec* c = model_cell(g_model, j.x, j.y, j.level);
      if (!c || !(c->flags & EDGE_WALL)) continue;
      by[static_cast<size_t>(e.level)].push_back({e, j});
    }
  }
  return by;
}

int storeys_of_model() {
  const rcnt_rec& r = g_model.rcnt;
  return r.above + r.basement + r.penthouse;
}

// WKAI row of storey s (lattice storeys - s); false when the file lacks it.
bool storey_row(const std::vector<wkai_rec>& wkai, int s, wkai_rec& out) {
  // The rows run from the top of the lattice downwards: with nz = 5, storey 5 is row 0 and storey
  // 1 is row 4.
  const int r = g_model.rcnt.nz - s;
  if (r < 0 || r >= static_cast<int>(wkai.size())) return false;
  out = wkai[static_cast<size_t>(r)];
  return true;
}

float storey_qi(int dir, int s) {
  kw_jis_rec j{};
  // The records alternate by direction within a storey, so storey 3 in direction 1 is record 1 + 2
  // * 3 = 7.
  calc_read(WF_KW_JIS, dir + 2 * s, 1, &j);
  return j.qi;
}

// Shear capacity of one face of a pier, before the caller divides by 1000. An unused face, or a
// face number outside the 1-based seino table, contributes 0.
double face_capacity(const plain_pier& p, int f, const wlist_rec& wl, const wkhan_rec& kh,
                     const std::vector<wk_seino_rec>& seino) {
  if (wl.face_unused[f] != 0) return 0;
  const int n = wl.face[f];
  if (n < 1 || n > static_cast<int>(seino.size())) return 0;
  const wk_seino_rec& s = seino[static_cast<size_t>(n - 1)];
  double P = 0;
  // The tabulated strength belongs to a specimen of s.width and is scaled to 910 mm: a width of
  // 455 doubles it. A zero width gives 0 instead of a division by zero.
  if (kh.method != 0) P = s.width > 0 ? s.derived[5] * 910.0 / s.width : 0;  // strength per width
  else P = kh.q_unit * s.multiplier * 0.91;
  if (p.e.reduced) P *= p.e.opening_reduction;
  // A length of 1820 counts as two 910 mm units, so with material 0 the result is P * 2 * 1.5 = 3
  // P.
  return P * (p.e.length / 910.0) * (s.material == 0 || s.material == 2 ? 1.5 : 1.2);
}

}  // namespace

int kabe_ng_check() {
  const int n = storeys_of_model();
  bool ok = true;
  const auto piers = plain_piers(n, ok);
  if (!ok) return -1;
  const std::vector<wkai_rec> wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  our_k_rec ok_rec{};
  calc_read(WF_OUR_K, 0, 1, &ok_rec);
  wkhan2_rec h2{};
  calc_wkhan2_read(h2);
  int ng[2] = {0, 0};
  std::vector<wkai_rec> row(static_cast<size_t>(n + 1));
  // All rows are fetched before any check, so a missing one ends the routine with -1 before a
  // warning has been set.
  for (int s = n; s >= 1; --s)
    if (!storey_row(wkai, s, row[static_cast<size_t>(s)])) return -1;
  // Kind 1 is left out at every storey here, while jinsei_check leaves it out at storey 1 only.
  auto examined = [&](int s) {
    return row[static_cast<size_t>(s)].kind != 1 && row[static_cast<size_t>(s)].height > kLowStorey;
  };
  // The check of single piers runs only with torsion set and shear_set 0; the storey totals below
  // are compared in either case.
  if (ok_rec.torsion != 0 && h2.shear_set == 0) {
    for (int s = n; s >= 1; --s) {
      if (!examined(s)) continue;
      for (const plain_pier& p : piers[static_cast<size_t>(s)]) {
        kw_fow_rec a{}, b{};
        calc_read(WF_KW_FOW, p.e.force_rec, 1, &a);
        calc_read(WF_KW_WFOW, p.e.force_rec, 1, &b);
        const double demand = a.Q_top[2] > b.Q_top[2] ? a.Q_top[2] : b.Q_top[2];
        if (p.e.qa / 1000.0 < demand) ++ng[p.e.dir ? 1 : 0];
      }
    }
  }
  // Flat tables indexed 2 * s + direction: storey 3 uses entries 6 and 7.
  std::vector<double> cap(static_cast<size_t>(2 * (n + 1)), 0.0), qi(cap.size(), 0.0);
  std::vector<int> count(cap.size(), 0);
  for (int s = n; s >= 1; --s) {
    if (!examined(s)) continue;
    for (const plain_pier& p : piers[static_cast<size_t>(s)]) {
      const size_t i = static_cast<size_t>(2 * s + (p.e.dir ? 1 : 0));
      cap[i] += p.e.qa / 1000.0;
      ++count[i];
      qi[i] = storey_qi(p.e.dir ? 1 : 0, s);
    }
  }
  // Wind force accumulates from the top storey down, so the loop must run downwards. Each storey
  // is compared with the sum of its own force and those above it; storeys at or below the height
  // limit add nothing.
  double wind[2] = {0, 0};
  for (int s = n; s >= 1; --s) {
    if (row[static_cast<size_t>(s)].height > kLowStorey) {
      kw_wind_rec w{};
      calc_read(WF_KW_WIND, n - s, 1, &w);
      wind[0] += w.force[0];
      wind[1] += w.force[1];
    }
    const size_t i = static_cast<size_t>(2 * s);
    // Storeys without counted piers are skipped only after their wind has been added, since the
    // storeys below still carry it. With piers in one direction only, the other direction is
    // compared with capacity 0.
    if (count[i] + count[i + 1] == 0) continue;
    for (int d = 0; d < 2; ++d)
      if (cap[i + d] < qi[i + d] || cap[i + d] < wind[d]) ++ng[d];
  }
  // The count mixes failing piers from the first check with failing storeys from the second.
  if (ng[0] > 0) warn_set(WARN_WALL_NG_X, ng[0]);
  if (ng[1] > 0) warn_set(WARN_WALL_NG_Y, ng[1]);
  return 0;
}

int jinsei_check() {
  const int n = storeys_of_model();
  bool ok = true;
  const auto piers = plain_piers(n, ok);
  if (!ok) return 0;
  const std::vector<wkai_rec> wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  const std::vector<wk_seino_rec> seino = wfc_read_all<wk_seino_rec>(WF_WK_SEINO);
  wkhan_rec kh{};
  calc_read(WF_WKHAN, 0, 1, &kh);
  int ng[2] = {0, 0};
  for (int s = n; s >= 1; --s) {
    wkai_rec row{};
    // Unlike kabe_ng_check, a storey without a row is skipped and the others are still checked.
    if (!storey_row(wkai, s, row) || (s == 1 && row.kind == 1) || row.height <= kLowStorey) continue;
    double cap[2] = {0, 0};
    bool any[2] = {false, false};
    for (const plain_pier& p : piers[static_cast<size_t>(s)]) {
      wlist_rec wl;
      wf_wall_list(p.jt.x, p.jt.y, p.jt.level, wl);
      const double c = face_capacity(p, 0, wl, kh, seino) + face_capacity(p, 1, wl, kh, seino);
      cap[p.e.dir ? 1 : 0] += c / 1000.0;
      any[p.e.dir ? 1 : 0] = true;
    }
    // A direction without piers is not judged. With a storey shear of 20 the walls must reach 1.5
    // * 20 = 30.
    for (int d = 0; d < 2; ++d)
      if (any[d] && cap[d] < kToughness * storey_qi(d, s)) ++ng[d];
  }
  if (ng[0] > 0) warn_set(WARN_TOUGH_NG_X, ng[0]);
  if (ng[1] > 0) warn_set(WARN_TOUGH_NG_Y, ng[1]);
  return 0;
}
