// Stage 5: the shear reinforcement of the walls of wall-type concrete storeys: required
// ratio ps per storey row and direction with the wall kinds and their largest bar spacing
// (KW_YOKO), the vertical bars of the short wall piers (KW_TATE), both trimmed at the end to
// the wall-type concrete storeys.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallqty.h"
#include "engine/control/tables.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/storey_index.h"
#include "platform/plat_text.h"

namespace {

constexpr int kStage = 5;
constexpr int32_t kShortPierMm = 2000;  // longer piers get no vertical-bar record
// In percent, like pso and ps; the formulas divide by 100 where they use them.
constexpr float kPsMin = 0.15f;

struct ps_run {
  webase_rec base{};
  std::vector<int> row_of_level;  // storey row of each level (-1 none)
  int top = -1;                   // highest non-penthouse level
};

// 1 when the lowest storey of the input's storey table is of wall-type concrete, 0 when it
// is not, -1 (the stage stopped) when the table has no row for it.
int lowest_is_concrete() {
  // The callers return at once on 0 as well as on -1, so a lowest storey of another kind ends the
  // stage as a success with its output file already cleared.
  webase_rec b{};
  calc_read(WF_WEBASE, 0, 1, &b);
  const int32_t row = wkai_lowest_row(b.storeys, b.basements, b.penthouses);
  if (row < 0 || wfc_rcnt(WF_WKAI) <= row) {
    char t[80];
    std::snprintf(t, sizeof t, "WKAI Count Error(%d<=%d)", wfc_rcnt(WF_WKAI), row);
    return lateral_fail(kStage, t);
  }
  wkai_rec k{};
  calc_read(WF_WKAI, row, 1, &k);
  return k.kind != 0 ? 1 : 0;
}

// Rows of the levels from the highest non-penthouse level down to level 1.
void rows_of_levels(ps_run& p) {
  // Levels that follow each other with the same group share a row, and rows count from 0 at the
  // top. Groups 5, 5, 4 from the top down give rows 0, 0, 1. Level 0 and the penthouse levels keep
  // -1.
  calc_read(WF_WEBASE, 0, 1, &p.base);
  const int levels = model_grid(g_model).nz;
  const kw_stor_rec* st = calc_tables().stor;
  p.row_of_level.assign(static_cast<size_t>(std::max(levels, 0)), -1);
  int row = -1, prev = -1;
  for (int z = levels - 1; z >= 1; --z) {
    if (st[z].kind == 2) continue;
    if (p.top < 0) p.top = z;
    if (st[z].group != prev) ++row;
    prev = st[z].group;
    p.row_of_level[static_cast<size_t>(z)] = row;
  }
}

// MLWLL record of master number n (1-based); false when the number names none.
bool master_of(int n, mlwll_rec& m) {
  // Zeroed first, so a caller never sees the fields of an earlier master when the number names
  // none.
  m = mlwll_rec{};
  if (n <= 0 || n > wfc_rcnt(WF_MLWLL)) return false;
  return calc_read(WF_MLWLL, n - 1, 1, &m) == 1;
}

int member_master(const elm_atm& m, int x, int y, int z) {
  // A number set on the member itself wins over the one placed on its wall edge; 0 means that
  // neither has one.
  if (m.ov_f84 != 0) return m.ov_f84;
  const wseg_rec* w = model_edge(g_model, x, y, z);
  return w ? w->slot[WS_MLWLL] : 0;
}

// Bar area of a kind's bar pair: the mean (single layer) or the sum (double layers) of the
// diameters given; 0 when none is given.
double pair_area(int type, const int16_t d[2]) {
  // Sizes 13 and 16 give (1.27 + 1.99) / 2 = 1.63 for type 1 and 3.26 for the others. With only 13
  // given the results are 1.27 and 2.54, the one size standing for both layers.
  const int given = (d[0] != 0) + (d[1] != 0);
  if (given == 0) return 0.0;
  const double a = (d[0] ? ps_bar_area(d[0]) : 0.0) + (d[1] ? ps_bar_area(d[1]) : 0.0);
  if (type == 1) return given == 2 ? a / 2 : a;
  return given == 2 ? a : 2 * a;
}

void yoko_row(kw_yoko_rec& y, const kw_2iaw_rec& q, int r, const ps_run& p, int32_t height_mm) {
  // Rows 0 to a - 1 lie above ground, counted from the top; rows from a on are basement rows.
  const int a = p.base.storeys;
  const bool basement = r >= a;
  // Kinds by thickness, ascending; the whole kind moves.
  for (int d = 0; d < 2; ++d) {
    // The kinds of both directions are interleaved: kind i of direction d sits at 2 * i + d. The
    // insertion sort therefore swaps only within one direction. The caller's list of master
    // numbers is not reordered, which is fine because it is used only before this runs.
    const int n = std::clamp<int>(y.kinds[d], 0, YOKO_KINDS);
    for (int i = 1; i < n; ++i)
      for (int j = i; j > 0 && y.t[2 * j + d] < y.t[2 * (j - 1) + d]; --j) {
        std::swap(y.t[2 * j + d], y.t[2 * (j - 1) + d]);
        std::swap(y.type[2 * j + d], y.type[2 * (j - 1) + d]);
        std::swap(y.kei1[2 * j + d], y.kei1[2 * (j - 1) + d]);
        std::swap(y.kei2[2 * j + d], y.kei2[2 * (j - 1) + d]);
        std::swap(y.pich[2 * j + d], y.pich[2 * (j - 1) + d]);
      }
  }
  double div = 18.0, min = 180.0;
  if (!basement) {
    if (a == 1) div = 25.0, min = 120.0;
    else div = 22.0, min = (a == 2 || r == 0) ? 150.0 : 180.0;
  }
  // The larger of a fixed minimum and the storey height over a divisor, both in mm. A basement
  // height of 3600 gives 3600 / 18 = 200, above the minimum of 180. In a one-storey building 2800
  // / 25 = 112 gives way to 120. The clamp keeps the value within int16_t.
  y.to = static_cast<int16_t>(std::max(min, std::trunc(std::clamp(height_mm / div, 0.0, 30000.0))));
  std::memcpy(y.name, q.label, sizeof y.name);
  // The label may fill the whole field, and the trace prints the name as a string.
  y.name[sizeof y.name - 1] = 0;
  double pso = 0.25;
  // From the top down, five storeys get 0.2, 0.2, 0.25, 0.25, 0.25 and two storeys get 0.15, 0.2.
  // Basement rows keep 0.25.
  if (!basement) pso = a < 3 ? (r == 0 ? 0.15 : 0.2) : (r < 2 ? 0.2 : 0.25);
  for (int d = 0; d < 2; ++d) {
    const float nlw = q.required[IAW_NLW + d];
    // Truncated and clamped before the cast, because converting an out-of-range float to int16_t
    // is undefined.
    y.lwo[d] = static_cast<int16_t>(std::isfinite(nlw) ? std::clamp(std::trunc(nlw), -30000.0f, 30000.0f) : 0.0f);
    const double si = q.floor_area;
    const double lw = std::fabs(si) > 0.0 ? q.wall_total[d] / si : 0.0;
    double ps = pso;
    bool raised = false;
    // More wall than required lowers the ratio in proportion, but not below kPsMin. With lwo 120,
    // lw 150 and pso 0.25, ps becomes 0.2. With lwo 60 it would be 0.1, so it is set to 0.15 and
    // marked as raised.
    if (y.lwo[d] < lw) {
      ps = y.lwo[d] * pso / lw;
      if (ps < kPsMin) ps = kPsMin, raised = true;
    }
    // Every slot gets the ratios, even those without a wall kind, since ps_pier_bars reads slot 0
    // of its direction whether or not a kind was recorded.
    for (int k = 0; k < YOKO_KINDS; ++k) {
      const int e = 2 * k + d;
      y.lw[e] = static_cast<float>(lw);
      y.pso[e] = static_cast<float>(pso);
      y.ps[e] = static_cast<float>(ps);
      y.raised[e] = raised ? 1 : 0;
    }
    double x = 0.0;
    for (int k = 0; k < std::clamp<int>(y.kinds[d], 0, YOKO_KINDS); ++k) {
      const int e = 2 * k + d;
      if (y.type[e] >= 1 && y.type[e] <= 3) {
        const int16_t dia[2] = {y.kei1[e], y.kei2[e]};
        const double ar = pair_area(y.type[e], dia);
        if (y.t[e] > 0.0f && ar > 0.0) {
          // Bar area in cm2 over the area needed per cm of wall gives the largest spacing in cm.
          // An area of 1.27 with ps 0.25 and t 15 gives 1.27 / 0.0375 = 33.9.
          x = ar / (ps / 100.0 * y.t[e]);
        } else {
          trace_msgf("(%c) wall kind %d: no thickness or no bars\n", d == 0 ? 'X' : 'Y', k + 1);
          x = 0.0;
        }
      }
      y.x[e] = static_cast<float>(x);
      // The pitch is in mm and x in cm, hence the factor 10: a pitch of 300 passes against x =
      // 33.9. A zero x fails whatever the pitch.
      y.han[e] = y.x[e] > 0.0f && y.pich[e] <= 10.0f * y.x[e] ? 1 : 0;
    }
  }
}

void yoko_trace(const mem_array<kw_yoko_rec>& rows) {
  trace_msg("========= KW_YOKO =========\n");
  for (size_t r = 0; r < rows.size(); ++r) {
    const kw_yoko_rec& y = rows[r];
    trace_msgf("(%d) name[%.10s] Lwo[%d] Lw[%f,%f] pso[%f] ps[%f,%f] to[%d]\n", static_cast<int>(r),
               y.name, y.lwo[0], y.lw[0], y.lw[1], y.pso[0], y.ps[0], y.ps[1], y.to);
    trace_msgf("     max[%d,%d] t(%f,%f,%f,%f,%f)(%f,%f,%f,%f,%f)\n", y.kinds[0], y.kinds[1], y.t[0],
               y.t[2], y.t[4], y.t[6], y.t[8], y.t[1], y.t[3], y.t[5], y.t[7], y.t[9]);
  }
}

}  // namespace

// Unlisted diameters, 10 among them, get 0.71. That includes 0, so callers test for a missing size
// before they call.
double ps_bar_area(int d) {
  switch (d) {
    case 6: return 0.32;
    case 13: return 1.27;
    case 16: return 1.99;
    case 19: return 2.87;
    case 22: return 3.87;
    case 25: return 5.07;
    case 29: return 6.42;
    case 32: return 7.94;
    case 35: return 9.57;
    case 38: return 11.4;
    case 41: return 13.4;
    case 51: return 20.27;
    default: return 0.71;
  }
}

int ps_yoko_calc() {
  // Cleared before any check, so a stage that stops early leaves no rows of a former run for
  // ps_tate_calc to read.
  wfc_clear(WF_KW_YOKO);
  comp_log(sj("横方向せん断補強筋\n"));
  const int rc = lowest_is_concrete();
  if (rc <= 0) return rc;
  ps_run p;
  rows_of_levels(p);
  const int rows = p.base.storeys + p.base.basements;
  // The upper bound comes before the allocations, so a damaged storey count cannot size the
  // arrays.
  if (rows <= 0 || rows > MAX_STOREYS + 1) return lateral_fail(kStage, "WEBASE: storey count out of range");
  mem_array<kw_yoko_rec> yoko;
  mem_array<kw_2iaw_rec> iaw;
  if (!yoko.alloc(static_cast<size_t>(rows))) return lateral_nomem("===== (YOKO) Malloc Error! =====\n");
  if (!iaw.alloc(static_cast<size_t>(rows))) return lateral_nomem("===== (2IAW) Malloc Error! =====\n");
  calc_read(WF_KW_2IAW, 0, rows, iaw.data());
  for (const kw_2iaw_rec& q : iaw)
    if (!floats_finite(q, offsetof(kw_2iaw_rec, floor_area), sizeof q))
      return lateral_fail(kStage, "KW_2IAW: a value is not a number");

  // Wall kinds of each row and direction: one per master number and thickness.
  const kw_stor_rec* st = calc_tables().stor;
  // Runs parallel to the kind slots of all rows, with index 2 * kind + direction inside a row. It
  // is needed because KW_YOKO does not receive the master number, which is half of what tells two
  // kinds apart.
  std::vector<int> kind_master(static_cast<size_t>(rows) * YOKO_KINDS * 2, 0);
  for (int z = p.top; z >= 1; --z) {
    const int r = p.row_of_level[static_cast<size_t>(z)];
    if (r < 0 || r >= rows) continue;
    kw_yoko_rec& y = yoko[static_cast<size_t>(r)];
    int* masters = &kind_master[static_cast<size_t>(r) * YOKO_KINDS * 2];
    wall_edges_of_level(z, [&](const wall_edge& w) {
      if (!(w.cell->flags & EDGE_WALL) || !w.elm) return;
      const int n = std::min<int>(w.elm->N, ELM_MEMBERS);
      for (int k = 0; k < n; ++k) {
        const elm_atm& m = w.elm->atm[k];
        if (!(m.P & ATM_STRESS_WALL)) continue;
        const int no = member_master(m, w.x, w.y, z);
        mlwll_rec ml;
        if (no == 0 || !master_of(no, ml)) {
          trace_msg(sj(w.dir == 0 ? "(Ｘ)壁標準配筋マスター未配置の壁あり\n"
                                  : "(Ｙ)壁標準配筋マスター未配置の壁あり\n"));
          continue;
        }
        // From mm to cm. A value that is not finite becomes 0, which yoko_row later traces as a
        // wall without thickness.
        const float t = std::isfinite(m.OT[2]) ? m.OT[2] / 10.0f : 0.0f;
        const int d = w.dir;
        bool known = false;
        // Exact comparison of floats works here because equal stored thicknesses go through the
        // same division. Master 3 at 150 mm and at 180 mm makes two kinds; a second wall of master
        // 3 at 150 mm adds none.
        for (int i = 0; i < y.kinds[d] && !known; ++i)
          known = masters[2 * i + d] == no && y.t[2 * i + d] == t;
        // Once a direction has YOKO_KINDS kinds, further ones are not recorded; this bound keeps
        // the writes below inside the row's arrays.
        if (known || y.kinds[d] >= YOKO_KINDS) continue;
        const int e = 2 * y.kinds[d] + d;
        masters[e] = no;
        y.t[e] = t;
        y.type[e] = ml.layout;
        y.kei1[e] = ml.h_size[0];
        y.kei2[e] = ml.h_size[1];
        y.pich[e] = ml.h_pitch;
        ++y.kinds[d];
      }
    });
  }
  for (int r = 0; r < rows; ++r) {
    // Storey height: the highest level of the row, the level below it for basement rows.
    int hz = -1;
    // The scan runs downwards, so the first match is the highest level of the row. It is at least
    // 1, so the step down for basement rows cannot go below level 0.
    for (int z = p.top; z >= 1 && hz < 0; --z)
      if (p.row_of_level[static_cast<size_t>(z)] == r) hz = z;
    if (hz > 0 && r >= p.base.storeys) --hz;
    // From m to mm, as yoko_row expects; a row without a level gets height 0 and so the fixed
    // minimum.
    const double h = hz >= 0 && std::isfinite(st[hz].h) ? st[hz].h * 1000.0 : 0.0;
    yoko_row(yoko[static_cast<size_t>(r)], iaw[static_cast<size_t>(r)], r, p, static_cast<int32_t>(h));
  }
  yoko_trace(yoko);
  // Checked before the write, so a bad result leaves the file empty rather than partly valid.
  for (const kw_yoko_rec& y : yoko)
    if (!floats_finite(y, offsetof(kw_yoko_rec, lw), offsetof(kw_yoko_rec, type)))
      return lateral_fail(kStage, "KW_YOKO: a result is not a number");
  if (calc_write(WF_KW_YOKO, 0, rows, yoko.data()) != 0) return lateral_fail(kStage, "KW_YOKO Write Error");
  return 0;
}

namespace {

// The vertical bars of one short wall pier into out; 0, or -1 when the pier is longer than
// the short-pier limit or has no thickness or no vertical bars.
int ps_pier_bars(const wk_elm_rec& we, const mlwll_rec& ml, int number, const kw_yoko_rec& row,
                 const char* line, kw_tate_rec& out, int dir) {
  // The caller has already counted the pier, so a pier turned away here still uses up its number
  // on the line.
  if (we.l > kShortPierMm) return -1;
  out = kw_tate_rec{};
  out.dir = static_cast<uint8_t>(dir);
  // A line name that fills the field has no terminator; a shorter one is followed by the zeros set
  // above.
  std::memcpy(out.line, line, strnlen(line, sizeof out.line));
  out.number = static_cast<int16_t>(number);
  // ps_tate_calc compares this copy with the names of the kept rows, so both must come from the
  // same KW_YOKO record.
  std::memcpy(out.storey, row.name, sizeof out.storey);
  out.d[0] = ml.v_size[0];
  out.d[1] = ml.v_size[1];
  out.t = we.t / 10.0f;
  out.l = static_cast<float>(we.l / 10.0);
  const double ps = row.ps[dir];
  // Required bar area in cm2: a pier 150 mm thick and 1000 mm long with ps 0.25 needs 15 * 100 *
  // 0.25 / 100 = 3.75.
  out.area = static_cast<float>(out.t * static_cast<double>(out.l) * ps / 100.0);
  const int given = (ml.v_size[0] != 0) + (ml.v_size[1] != 0);
  if (out.t <= 0.0f || given == 0 || !std::isfinite(out.area)) {
    trace_msgf("wall %d on %.8s: no thickness or no vertical bars\n", number, line);
    return -1;
  }
  const double u = ((ml.v_size[0] ? ps_bar_area(ml.v_size[0]) : 0.0) +
                    (ml.v_size[1] ? ps_bar_area(ml.v_size[1]) : 0.0)) / given;
  // Adding 0.999 before truncating rounds up: 3.75 / 1.27 = 2.95 gives 3 bars. The cap keeps the
  // count within int16_t.
  const double bars = std::trunc(std::min(out.area / u + 0.999, 30000.0));
  int n = static_cast<int>(bars);
  // More than one layer needs an even count, so 3 bars become 4.
  if (ml.layout > 1 && n % 2 == 1) ++n;
  out.bars = static_cast<int16_t>(n);
  return 0;
}

// WKAI storey rows of wall-type concrete storeys: from the first to the last whose kind is
// not 0.
int concrete_rows() {
  const int32_t n = std::max(wfc_rcnt(WF_WKAI), 0);
  std::vector<wkai_rec> k(static_cast<size_t>(n));
  if (n > 0) calc_read(WF_WKAI, 0, n, k.data());
  int first = -1, last = -1;
  // The first and last rows of the table are left out. Rows of kind 0 between two concrete ones
  // still count: with kinds set at rows 2 and 4 only, the result is 3.
  for (int32_t i = 1; i + 1 < n; ++i)
    if (k[static_cast<size_t>(i)].kind != 0) {
      if (first < 0) first = i;
      last = i;
    }
  return first < 0 ? 0 : last - first + 1;
}

}  // namespace

int ps_tate_calc() {
  wfc_clear(WF_KW_TATE);
  comp_log(sj("縦方向せん断補強筋\n"));
  const int rc = lowest_is_concrete();
  if (rc <= 0) return rc;
  ps_run p;
  rows_of_levels(p);
  // The rows come from ps_yoko_calc, which has to run first; with none, the level loop below stops
  // at its first storey.
  const int32_t nyoko = std::max(wfc_rcnt(WF_KW_YOKO), 0);
  mem_array<kw_yoko_rec> yoko;
  if (!yoko.alloc(static_cast<size_t>(nyoko))) return lateral_nomem("===== (YOKO) Malloc Error! =====\n");
  if (nyoko > 0) calc_read(WF_KW_YOKO, 0, nyoko, yoko.data());
  const int32_t nxs = std::max(wfc_rcnt(WF_WSPX), 0), nys = std::max(wfc_rcnt(WF_WSPY), 0);
  mem_array<wspn_rec> xs, ys;
  if (!xs.alloc(static_cast<size_t>(nxs))) return lateral_nomem("===== (XSPN) Malloc Error! =====\n");
  if (!ys.alloc(static_cast<size_t>(nys))) return lateral_nomem("===== (YSPN) Malloc Error! =====\n");
  if (nxs > 0) calc_read(WF_WSPX, 0, nxs, xs.data());
  if (nys > 0) calc_read(WF_WSPY, 0, nys, ys.data());
  const int32_t nwk = std::max(wfc_rcnt(WF_WK_ELM), 0);

  const kw_stor_rec* st = calc_tables().stor;
  std::vector<kw_tate_rec> tate;
  // Neighbouring members can belong to one pier. Remembering the last pier index counts such a run
  // once, but only while its members follow each other in the walk.
  int32_t last_elm = -1;
  int row = -1;
  for (int z = p.top; z >= 1; --z) {
    // Each storey is handled once, at its lowest level, so row advances by one per storey and
    // matches the KW_YOKO rows from the top.
    if (st[z - 1].group == st[z].group) continue;  // not the lowest level of its storey
    ++row;
    if (row >= nyoko) break;
    const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
    for (int d = 0; d < 2; ++d) {
      const int lines = d == 0 ? ny2 : nx2, along = d == 0 ? nx2 : ny2;
      for (int l = 1; l <= lines - 2; l += 2) {
        // Piers are numbered from 1 again on each line of each storey.
        int number = 0;
        const size_t li = static_cast<size_t>((l - 1) / 2);
        const char* line = d == 0 ? (li < ys.size() ? ys[li].name : "") : (li < xs.size() ? xs[li].name : "");
        // Eight characters at most and a zero, so the name is terminated even when the span record
        // fills its field.
        char name[9] = {};
        std::memcpy(name, line, strnlen(line, 8));
        for (int u = 2; u <= along - 3; u += 2) {
          const int x = d == 0 ? u : l, y = d == 0 ? l : u;
          const idseg_rec* c = model_cell(g_model, x, y, z);
          if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN) || !(c->flags & EDGE_WALL)) continue;
          const elm_rec* e = ELMS(x, y, z);
          if (!e) continue;
          for (int k = 0; k < std::min<int>(e->N, ELM_MEMBERS); ++k) {
            const elm_atm& m = e->atm[k];
            if (!(m.P & ATM_STRESS_WALL) || m.wk_elm == last_elm) continue;
            ++number;
            last_elm = m.wk_elm;
            if (m.wk_elm < 0 || m.wk_elm >= nwk) continue;
            wk_elm_rec we{};
            if (calc_read(WF_WK_ELM, m.wk_elm, 1, &we) != 1) continue;
            mlwll_rec ml;
            if (!master_of(member_master(m, x, y, z), ml)) continue;
            kw_tate_rec out;
            if (ps_pier_bars(we, ml, number, yoko[static_cast<size_t>(row)], name, out, d) == 0)
              tate.push_back(out);
          }
        }
      }
    }
  }
  // Only the wall-type concrete storeys are kept.
  const int keep = std::min<int>(concrete_rows(), nyoko);
  // Rows run from the top down, so the rows dropped are the upper ones.
  std::vector<kw_yoko_rec> kept(yoko.end() - keep, yoko.end());  // the last `keep` rows
  std::vector<kw_tate_rec> tk;
  for (const kw_tate_rec& t : tate)
    for (const kw_yoko_rec& y : kept)
      if (std::memcmp(t.storey, y.name, sizeof t.storey) == 0) {
        tk.push_back(t);
        // One match is enough; going on could add the same pier twice if two kept rows had the
        // same name.
        break;
      }
  // Done before KW_YOKO is cleared, so a failure here leaves its untrimmed rows in place.
  for (const kw_tate_rec& t : tk)
    if (!floats_finite(t, offsetof(kw_tate_rec, t), offsetof(kw_tate_rec, bars)))
      return lateral_fail(kStage, "KW_TATE: a result is not a number");
  // Cleared because the trimmed table can be shorter than the one in the file.
  wfc_clear(WF_KW_YOKO);
  if (!kept.empty() && calc_write(WF_KW_YOKO, 0, static_cast<int32_t>(kept.size()), kept.data()) != 0)
    return lateral_fail(kStage, "KW_YOKO Write Error");
  // With no pier kept the write is skipped, and KW_TATE stays as cleared at the start.
  if (!tk.empty() && calc_write(WF_KW_TATE, 0, static_cast<int32_t>(tk.size()), tk.data()) != 0)
    return lateral_fail(kStage, "KW_TATE Write Error");
  return 0;
}
