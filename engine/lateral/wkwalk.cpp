// Stage 3 after the wall frame of the wall-quantity case: the provided wall length and wall
// area of the wall-type concrete storeys against the required wall quantity and wall-area
// ratio, per storey row and direction (KW_2IAW), and the counts of the failing storeys
// (warnings 22 and 23).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "engine/control/axial.h"
#include "engine/control/tables.h"
#include "engine/control/vload.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/storey_index.h"

namespace {

constexpr int kStage = 3;
constexpr int32_t kLowStoreyMm = 500;  // storeys this high or lower are not checked
enum { W_NG_X = 22, W_NG_Y = 23 };

// Requirements of one storey row.
struct kd_row {
  double hh = 0.0;     // sum of the level heights, m
  double t0 = 0.0;     // minimum wall thickness, m
  double nlw = 0.0;    // standard wall quantity, cm/m2
  double ai = 0.0, twi = 0.0;
  double fc = 0.0;     // concrete strength, N/mm2; 0 when not defined
};

struct wkw_run {
  mem_array<kw_2iaw_rec> iaw;
  mem_array<kd_row> kd;
  mem_array<kw_stor_rec> stor;  // the storey table, basement levels with the height below
  std::vector<int> zid;           // storey number of each row
  webase_rec base{};
  double z = 1.0;
  bool split = false;
  int ng[2] = {0, 0};
};

// Strength of MCONC record `number` (1-based), N/mm2; 0 when the number is 0, outside the
// file or names a free record.
double concrete_strength(int number, bool* defined) {
  if (defined) *defined = false;
  if (number <= 0 || number > wfc_rcnt(WF_MCONC)) return 0.0;
  mconc_rec m{};
  if (calc_read(WF_MCONC, number - 1, 1, &m) != 1 || m.name[0] == 0 || !std::isfinite(m.fc)) return 0.0;
  if (defined) *defined = true;
  return m.fc / 100.0;
}

void thickness_table(wkw_run& w) {
  const int a = w.base.storeys;
  for (size_t r = 0; r < w.kd.size(); ++r) {
    kd_row& k = w.kd[r];
    double div = 22.0, min = 0.18;
    if (static_cast<int>(r) >= a) {
      div = 18.0, min = 0.18, k.nlw = 20.0;
    } else {
      if (a == 1) div = 25.0, min = 0.12;
      else if (r == 0 || a == 2) min = 0.15;
      k.nlw = r >= 3 ? 15.0 : 12.0;
    }
    k.t0 = std::max(k.hh / div, min);
  }
}

int wkw_setup(wkw_run& w) {
  kw_jist_rec jt{};
  w.z = calc_read(WF_KW_JIST, 0, 1, &jt) == 1 ? jt.value[JIST_Z] : 1.0;
  wfc_clear(WF_KW_2IAW);
  calc_read(WF_WEBASE, 0, 1, &w.base);
  const calc_tables_state& tb = calc_tables();
  const int levels = model_grid(g_model).nz;
  char t[120];
  if (!tb.stor || tb.storeys < levels) {
    std::snprintf(t, sizeof t, "KW_STOR Count Error(%d<%d)", tb.storeys, levels);
    return lateral_fail(kStage, t);
  }
  if (!std::isfinite(w.z)) return lateral_fail(kStage, "KW_JIST: Z is not a number");
  const int rows = w.base.storeys + w.base.basements;
  if (rows < 0 || rows > MAX_STOREYS + 1) return lateral_fail(kStage, "WEBASE: storey count out of range");
  if (rows > 0 && wfc_rcnt(WF_WKAI) <= wkai_row_of(w.base.penthouses, rows - 1)) {
    std::snprintf(t, sizeof t, "WKAI Count Error(%d)", wfc_rcnt(WF_WKAI));
    return lateral_fail(kStage, t);
  }
  if (!w.iaw.alloc(static_cast<size_t>(rows))) return lateral_nomem("iaw iimalloc error\n");
  if (!w.kd.alloc(static_cast<size_t>(rows))) return lateral_nomem("kd iimalloc error\n");
  if (!w.stor.alloc(static_cast<size_t>(levels))) return lateral_nomem("stor2 iimalloc error\n");
  std::memcpy(w.stor.data(), tb.stor, sizeof(kw_stor_rec) * static_cast<size_t>(levels));
  for (int z = 1; z <= w.base.basements && z < levels; ++z) w.stor[z].h = tb.stor[z - 1].h;
  for (const kw_stor_rec& e : w.stor)
    if (!std::isfinite(e.h) || !std::isfinite(e.si) || !std::isfinite(e.csi))
      return lateral_fail(kStage, "KW_STOR: a value is not a number");
  // Rows from the top: a new row at each non-penthouse level with another storey number.
  int prev = -1;
  for (int z = levels - 1; z >= 0 && static_cast<int>(w.zid.size()) < rows; --z) {
    if (w.stor[z].kind == 2) continue;
    if (w.stor[z].group != prev) w.zid.push_back(w.stor[z].group);
    prev = w.stor[z].group;
  }
  int pent_levels = 0;
  for (int z = 0; z < levels; ++z) pent_levels += w.stor[z].kind == 2;
  w.split = levels - pent_levels != rows + 1;
  w.zid.resize(static_cast<size_t>(rows), -1);

  for (int r = 0; r < rows; ++r) {
    kw_2iaw_rec& q = w.iaw[static_cast<size_t>(r)];
    kd_row& k = w.kd[static_cast<size_t>(r)];
    q.storey = static_cast<int16_t>(w.zid[static_cast<size_t>(r)]);
    bool named = false;
    for (int z = levels - 1; z >= 0; --z) {
      const kw_stor_rec& e = w.stor[z];
      if (e.group != q.storey || e.kind == 2) continue;
      if (!named) std::memcpy(q.label, e.name2, std::min(strnlen(e.name2, sizeof e.name2), sizeof q.label - 1));
      named = true;
      // A level tops the storey: the storey's own floor is the level below it, with that
      // floor's cantilever floors (balconies).
      if (z > 0) q.floor_area += w.stor[z - 1].si + w.stor[z - 1].csi / 2;
      k.hh += e.h;
      ki_wl_rec kw{};
      calc_read(WF_KI_WL, level_rec_top_first(levels, z), 1, &kw);
      k.fc = concrete_strength(kw.wall_conc, nullptr);
    }
    for (int32_t i = 0, n = std::max(wfc_rcnt(WF_KW_JIS), 0); i < n; ++i) {
      kw_jis_rec j{};
      if (calc_read(WF_KW_JIS, i, 1, &j) != 1) break;
      if (j.storey != q.storey) continue;
      if (!std::isfinite(j.ai) || !std::isfinite(j.twi))
        return lateral_fail(kStage, "KW_JIS: a value is not a number");
      k.ai = j.ai, k.twi = j.twi;
      break;
    }
  }
  thickness_table(w);
  return 0;
}

// Direction factor of a wall at plan angle a (degrees) measured from its direction's axis;
// false when the wall turns more than 45 degrees away from it.
bool direction_factor(double a, double* v) {
  if (a > 45.0 || a < -45.0) return false;
  const double c = std::cos(a * KOBU_PI / 180.0);
  *v = (a >= -1.0 && a <= 1.0) ? 1.0 : c * c;
  return true;
}

bool floor_beside(int x, int y, int z, int dir) {
  for (int s = -1; s <= 1; s += 2) {
    const idseg_rec* p = dir == 0 ? model_cell(g_model, x, y + s, z) : model_cell(g_model, x + s, y, z);
    if (p && (p->flags & (PANEL_FLOOR | PANEL_SMALL_BEAMS | PANEL_FLOOR_MEMBER))) return true;
  }
  return false;
}

// Wall sums of one storey from its highest level: lengths (cm), areas (cm2) and the
// thickness-length sums per direction; false when a pier's length or thickness is not a
// number.
bool wkw_wall_scan(const wkw_run& w, int top, double len[2], double area[2], double tl[2]) {
  bool ok = true;
  std::vector<int> lv{top};
  if (w.split)
    for (int z = top - 1; z >= 0 && w.stor[z].group == w.stor[top].group; --z) lv.push_back(z);
  wall_edge_cells([&](int x, int y, int d) {
    for (int z : lv) {
      const idseg_rec* c = model_cell(g_model, x, y, z);
      if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
      const elm_rec* e = ELMS(x, y, z);
      if (!e || e->N == 0) continue;
      if (w.split && !floor_beside(x, y, z, d)) {
        trace_msg("KIKI SKIP YUKANASI !!=========================\n");
        continue;
      }
      // Lines along Y are measured from the Y axis.
      double v = 0.0;
      if (!direction_factor(elm_angle(x, y, z) - 90.0 * d, &v)) continue;
      const int n = std::min<int>(e->N, ELM_MEMBERS);
      double edge = 0.0, t = 0.0;
      bool first = false, last = false, any = false;
      for (int k = 0; k < n; ++k) {
        const elm_atm& m = e->atm[k];
        if (!(m.P & ATM_STRESS_WALL) || !(m.P & ATM_WALL_COLUMN)) continue;
        kw_kjc_rec r;
        if (!kjc_get(m.FRD, r)) continue;
        if (!std::isfinite(r.L) || !std::isfinite(r.f112)) {
          ok = false;
          continue;
        }
        const double L = r.L * 100.0;
        t = r.f112 * 100.0;
        len[d] += v * L;
        area[d] += v * L * t;
        edge += v * L;
        any = true;
        first = first || k == 0;
        last = k == n - 1;
      }
      if (any) {
        const double ext[2] = {first ? v * e->WSID[0] / 10.0 : 0.0, last ? v * e->WSID[1] / 10.0 : 0.0};
        for (double a : ext) {
          len[d] += a;
          edge += a;
          area[d] += a * t;
        }
      }
      tl[d] += t * edge;
      break;  // the first level that passes is the only one used
    }
  });
  return ok;
}

uint8_t wkw_required(const wkw_run& w, int d, int r, const double len[2], const double tl[2], double* out) {
  const kd_row& k = w.kd[static_cast<size_t>(r)];
  const double nlw = k.nlw;
  double e = 1.0;
  uint8_t code = 0;
  if (tl[d] > 0.0) {
    e = k.t0 * 100.0 * len[d] / tl[d];
    if (e != 1.0) code |= IAW_THICKNESS;
  }
  if (w.z < 0.9999 || w.z > 1.0001) {
    e *= w.z;
    code |= IAW_ZONE;
  }
  if (k.fc > 18.0) {
    e *= std::sqrt(18.0 / k.fc);
    code |= IAW_CONCRETE;
  }
  double req = e * nlw;
  if (req < nlw - 5.0) {
    req = nlw - 5.0;
    code |= IAW_LOWER_BOUND;
  }
  *out = req;
  return code;
}

int wkw_main(wkw_run& w) {
  const int levels = model_grid(g_model).nz;
  for (size_t r = 0; r < w.iaw.size(); ++r) {
    kw_2iaw_rec& q = w.iaw[r];
    const kd_row& k = w.kd[r];
    wkai_rec kai{};
    calc_read(WF_WKAI, wkai_row_of(w.base.penthouses, static_cast<int32_t>(r)), 1, &kai);
    if (kai.height <= kLowStoreyMm || kai.kind != 1) continue;
    int top = -1;
    for (int z = levels - 1; z >= 0 && top < 0; --z)
      if (w.stor[z].group == q.storey && w.stor[z].kind != 2) top = z;
    if (top < 0) continue;
    double len[2] = {0, 0}, area[2] = {0, 0}, tl[2] = {0, 0};
    if (!wkw_wall_scan(w, top, len, area, tl)) return -2;
    for (int d = 0; d < 2; ++d) {
      q.wall_total[d] = static_cast<float>(len[d]);
      q.quantity[d] = static_cast<float>(area[d]);
    }
    ki_wl_rec kw{};
    if (calc_read(WF_KI_WL, static_cast<int32_t>(r), 1, &kw) < 0) return -1;
    bool defined = false;
    const double fc = concrete_strength(kw.wall_conc, &defined);
    if (!defined) continue;
    const double fr = fc + 0.000001;
    const int f = fr < 1e6 ? static_cast<int>(fr) : 1000000;
    const double beta = concrete_factor(f);
    const double si = q.floor_area;
    q.required[IAW_NLW] = q.required[IAW_NLW + 1] = static_cast<float>(k.nlw);
    q.required[IAW_WI] = static_cast<float>(k.twi);
    q.required[IAW_AI] = static_cast<float>(k.ai);
    q.required[IAW_NIAW] =
        std::fabs(si) > 0.0001 ? static_cast<float>(w.z * k.ai * k.twi * beta * 10.0 / (si * 2.5)) : 0.0f;
    q.judgement = 0;
    if (si > 0.01) {
      for (int d = 0; d < 2; ++d) {
        double req = 0.0;
        q.mark[d] = wkw_required(w, d, static_cast<int>(r), len, tl, &req);
        q.marked[d] = static_cast<float>(req);
        if (q.wall_total[d] / si >= q.marked[d]) q.judgement |= d == 0 ? IAW_LX_OK : IAW_LY_OK;
        else ++w.ng[d];
        if (q.quantity[d] / si >= q.required[IAW_NIAW]) q.judgement |= d == 0 ? IAW_AX_OK : IAW_AY_OK;
      }
    } else {
      q.judgement = IAW_LX_OK | IAW_LY_OK | IAW_AX_OK | IAW_AY_OK;
      q.marked[0] = q.required[IAW_NLW];
      q.marked[1] = q.required[IAW_NLW + 1];
      for (int d = 0; d < 2; ++d)
        if (q.wall_total[d] < 0.001f) {
          q.judgement &= static_cast<int16_t>(~(d == 0 ? IAW_LX_OK : IAW_LY_OK));
          ++w.ng[d];
        }
    }
  }
  return 0;
}

int wkw_term(wkw_run& w) {
  comp_logf("SKIP=[%d] jZ=[%f]\n", w.split ? 1 : 0, w.z);
  bool finite = true;
  for (size_t r = 0; r < w.iaw.size(); ++r) {
    const kw_2iaw_rec& q = w.iaw[r];
    const kd_row& k = w.kd[r];
    const double si = q.floor_area;
    auto per = [&](double v) { return std::fabs(si) > 0.0001 ? v / si : 0.0; };
    comp_logf("[%.10s]zid(%d)H[%d] Si[%f]\n", q.label, q.storey, q.judgement, si);
    comp_logf("KDKD HH[%f] T0[%f]\n", k.hh, k.t0);
    comp_logf("     (iaw)X[%f]Y[%f] (A)X[%f]Y[%f]\n", per(q.quantity[0]), per(q.quantity[1]),
              static_cast<double>(q.quantity[0]), static_cast<double>(q.quantity[1]));
    comp_logf("     (ilw)X[%f]Y[%f]KX[%f]KY[%f]\n", per(q.wall_total[0]), per(q.wall_total[1]),
              static_cast<double>(q.marked[0]), static_cast<double>(q.marked[1]));
    comp_logf("      (L) X[%f]Y[%f]KX[%f]KY[%f]\n", static_cast<double>(q.wall_total[0]),
              static_cast<double>(q.wall_total[1]), static_cast<double>(q.marked[0]),
              static_cast<double>(q.marked[1]));
    comp_logf("      Wi[%f] Ai[%f] Niaw[%f] Nlw[0]=[%f] Nlw[1]=[%f]\n",
              static_cast<double>(q.required[IAW_WI]), static_cast<double>(q.required[IAW_AI]),
              static_cast<double>(q.required[IAW_NIAW]), static_cast<double>(q.required[IAW_NLW]),
              static_cast<double>(q.required[IAW_NLW + 1]));
    finite = finite && floats_finite(q, offsetof(kw_2iaw_rec, floor_area), sizeof q);
  }
  if (!finite) return lateral_fail(kStage, "KW_2IAW: a result is not a number");
  if (!w.iaw.empty() && calc_write(WF_KW_2IAW, 0, static_cast<int32_t>(w.iaw.size()), w.iaw.data()) != 0)
    return lateral_fail(kStage, "KW_2IAW Write Error");
  return 0;
}

}  // namespace

double concrete_factor(int f) {
  if (f < 18) return 1.0;
  if (f <= 36) return std::sqrt(18.0 / f);
  return std::sqrt(0.5);
}

int WKWALK() {
  kj_set_select(0);
  trace_msg("START---WKWALK\n");
  wkw_run w;
  if (wkw_setup(w) != 0) return -1;
  trace_msg("START---WKWMAINLP\n");
  const int rc = wkw_main(w);
  if (rc == -2) return lateral_fail(kStage, "KW_KJC: a wall length or thickness is not a number");
  if (rc != 0) comp_log("WKWMAINLP: KI_WL or MCONC cannot be read\n");
  trace_msg("START---WKWTERM\n");
  if (wkw_term(w) != 0) return -1;
  for (int d = 0; d < 2; ++d)
    if (w.ng[d] > 0) warn_set(static_cast<int16_t>(d == 0 ? W_NG_X : W_NG_Y), w.ng[d]);
  trace_msg("END---WKWALK\n");
  return 0;
}
