// The subfloor sheathing check: for every floor level and frame line, the shear the floor
// sheathing passes between the line's share of the storey above and of the storey below,
// reduced by the user's rate and spread over the sheathed length, against the allowable
// shear per metre of the nailed boards.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "engine/column/anchor.h"
#include "engine/column/anchor_io.h"
#include "engine/column/anchor_state.h"
#include "engine/control/elms.h"

namespace {

// Reduction rates (%) at or below this count as none.
constexpr double kNoReduction = 0.01;

// A direction has one more line than it has spans, so the two directions add 2 to the span counts.
int lines_of(const anchor_state& st) { return st.xspans + st.yspans + 2; }
// Line j of a level: direction and number t from 1 (X-direction lines first).
void line_id(const anchor_state& st, int j, int& d, int& t) {
  d = j <= st.yspans ? 0 : 1;
  t = d == 0 ? j + 1 : j - st.yspans;
}

// Sheathed length of line t of direction d on level i, mm.
double sheathed_length(int d, int t, int i) {
  // Edge cells of line t lie at lattice coordinate 2t - 1 across the line and at even coordinates
  // along it, hence the step of 2.
  const grid_lattice g = model_grid(g_model);
  double sum = 0;
  const int along = d == 0 ? g.nx2 : g.ny2;
  for (int u = 2; u < along - 1; u += 2) {
    const int x = d == 0 ? u : 2 * t - 1, y = d == 0 ? 2 * t - 1 : u;
    const elm_rec* e = anchor_elm(x, y, i);
    if (!e || e->N == 0) continue;
    // One sheathed panel on either side of the edge is enough for its length to count.
    auto sheathed = [&](int px, int py) {
      const idseg_rec* c = model_cell(g_model, px, py, i);
      return c && (c->flags & (PANEL_SHEATHING | PANEL_SHEATHING_MEMBER)) != 0;
    };
    const bool side = d == 0 ? sheathed(x, y - 1) || sheathed(x, y + 1)
                             : sheathed(x - 1, y) || sheathed(x + 1, y);
    if (!side || (e->atm[0].P & ATM_WALL_ON_FLOOR)) continue;
    // The lowest level needs more: the edge must be a foundation member whose beam slot leads to a
    // WF_GLIST row with a nonzero sill. Otherwise its length is left out.
    if (i == 0) {
      const wseg_rec* w = model_edge(g_model, x, y, i);
      glist_rec gl{};
      if ((e->atm[0].P & ATM_FOUNDATION) == 0 || !w || !anchor_row(WF_GLIST, w->slot[WS_BEAM], gl) ||
          gl.sill == 0)
        continue;
    }
    sum += e->PT[1].u;  // the element's length
  }
  return sum;
}

}  // namespace

// Returns 0 when done or switched off and -1 when a share record cannot be read. The output file
// is cleared before the switch is tested, so a disabled check leaves no old results behind.
int yukashita_check() {
  anchor_state& st = anchor_state_of();
  wfc_clear(WF_KW_SPN2X4);
  if (!st.yuka) return 0;
  const grid_lattice g = model_grid(g_model);
  const int nl = g.nz, S = st.yuka_levels - 1, nlines = lines_of(st);
  // Line shares of the storeys: storey i above level i, below level i + 1.
  for (int i = 0; i < S; ++i)
    for (int j = 0; j < nlines; ++j) {
      const int32_t rec = i * nlines + j;
      yuka_line& ln = st.yuka[i].lines[j];
      ln = yuka_line{};
      if (rec >= wfc_rcnt(WF_KW_NEZI) || calc_read(WF_KW_NEZI, rec, 1, &ln.above) != 1) {
        comp_logf("<<< Error >>> WFC_READ( F_KW_NEZI, REC[%3d] )\n", rec);
        return -1;
      }
    }
  // The top level has no storey above it, so its above shares stay zero. The next loop then copies
  // each storey's shares up as the below shares of the level over it.
  for (int j = 0; j < nlines; ++j) st.yuka[S].lines[j] = yuka_line{};
  for (int i = 1; i <= S; ++i)
    for (int j = 0; j < nlines; ++j) st.yuka[i].lines[j].below = st.yuka[i - 1].lines[j].above;
  // Values over 2 fall back to 0. On the top level, option 2 keeps each line's own share from
  // below, and option 1 takes the length from st.han.
  const int option = st.han.dims <= 2 ? st.han.dims : 0;

  // The outer lines of each direction: the first and the last with an outer wall on the top
  // level.
  int outer[2][2] = {{0, 0}, {0, 0}};
  // Within a direction t rises with j, so the first hit fixes the first outer line and later hits
  // move the last one. If none is found both stay 0, which no line number matches.
  for (int j = 0; j < nlines; ++j) {
    int d, t;
    line_id(st, j, d, t);
    const int along = d == 0 ? g.nx2 : g.ny2;
    for (int u = 2; u < along - 1; u += 2) {
      const wseg_rec* w = d == 0 ? model_edge(g_model, u, 2 * t - 1, nl - 1)
                                 : model_edge(g_model, 2 * t - 1, u, nl - 1);
      if (w && w->outer) {
        if (!outer[d][0]) outer[d][0] = t;
        outer[d][1] = t;
        break;
      }
    }
  }

  for (int i = 0; i <= S; ++i) {
    yuka_level& lv = st.yuka[i];
    wkai_rec kai{};
    // These master records run from the top down: with nl = 3, level 0 reads record 2.
    anchor_rec(WF_WKAI, nl - i - 1, kai);
    std::memcpy(lv.beam_level, kai.beam_level, sizeof lv.beam_level);
    so_gs_rec gs{};
    anchor_rec(WF_SO_GS, nl - i - 1, gs);
    wk_kgtai_rec nail{};
    lv.kgtai = 0;
    if (gs.floor_nail > 0 && anchor_row(WF_WK_KGTAI, gs.floor_nail, nail)) lv.kgtai = gs.floor_nail;
    std::memcpy(lv.nail, nail.name, sizeof lv.nail);
    lv.q1 = std::isfinite(nail.shear) ? nail.shear : 0.0;
    lv.pitch = gs.nail_pitch != 0 ? gs.nail_pitch : 150;
    for (int d = 0; d < 2; ++d) {
      lv.board[d] = gs.board[d];
      lv.nails[d] = 0;
      // Rounds up to whole pitches: a 910 board at pitch 150 gives 6 with 10 left over, so 7
      // nails.
      if (lv.board[d] > 0 && lv.pitch > 0)
        lv.nails[d] = static_cast<int16_t>(lv.board[d] / lv.pitch + (lv.board[d] % lv.pitch ? 1 : 0));
      else if (kai.kind != 1)
        comp_logf("yukashita_check: level %d has no board length (%d) or pitch (%d); qa = 0\n", i,
                  lv.board[d], lv.pitch);
      lv.qa[d] = sheathing_qa(lv.board[d], lv.pitch, lv.q1);
    }
    // Summed before any line is worked out, because on the top level each outer line takes half of
    // its direction's total.
    double total[2][2] = {{0, 0}, {0, 0}};  // [direction][seismic, wind] below, N
    for (int j = 0; j < nlines; ++j) {
      int d, t;
      line_id(st, j, d, t);
      total[d][0] += lv.lines[j].below.share * 1000.0;
      total[d][1] += lv.lines[j].below.w_share * 1000.0;
    }
    for (int j = 0; j < nlines; ++j) {
      int d, t;
      line_id(st, j, d, t);
      yuka_line& ln = lv.lines[j];
      ln.dir = static_cast<uint8_t>(d);
      wspn_rec sp{};
      anchor_rec(d == 0 ? WF_WSPY : WF_WSPX, t - 1, sp);
      anchor_name5(ln.name, sp.name, sizeof sp.name);
      double len = sheathed_length(d, t, i);
      const wseg2_rec* w2 = d == 0 ? model_edge2(g_model, 2, 2 * t - 1, i)
                                   : model_edge2(g_model, 2 * t - 1, 2, i);
      ln.length_given = ln.reduction_given = 0;
      ln.r = 0;
      // A length entered for the line replaces the measured one. Both are in mm here and become
      // metres below.
      if (w2 && w2->line_length != 0) len = w2->line_length, ln.length_given = 1;
      if (w2 && std::isfinite(w2->reduction) && w2->reduction > kNoReduction)
        ln.r = w2->reduction / 100.0, ln.reduction_given = 1;
      ln.length = len / 1000.0;
      // Overrides both the measured and the entered length, and is used without the division by
      // 1000.
      if (option == 1 && i == S) ln.length = d == 0 ? st.han.lx : st.han.ly;
      if (!std::isfinite(ln.length)) ln.length = 0;
      const bool outer_line = t == outer[d][0] || t == outer[d][1];
      for (int c = 0; c < 2; ++c) {
        double* v = c == 0 ? ln.seismic : ln.wind;
        const double above = (c == 0 ? ln.above.share : ln.above.w_share) * 1000.0;
        double below = (c == 0 ? ln.below.share : ln.below.w_share) * 1000.0;
        // The top level's load from below goes to the outer lines only: a total of 40000 N puts
        // 20000 N on each of two outer lines and 0 on those between.
        if (i == S && option != 2) below = outer_line ? total[d][c] / 2 : 0.0;
        v[0] = std::isfinite(above) ? above : 0.0;
        v[1] = std::isfinite(below) ? below : 0.0;
        // Shares of 3.0 above and 5.0 below give 3000 and 5000 N. With r = 0.2 the transfer is
        // 2000 * 0.8 = 1600 N, and over 4 m that is 400 N/m.
        v[2] = std::fabs(v[1] - v[0]) * (1.0 - ln.r);
        v[3] = ln.length != 0 ? v[2] / ln.length : 0.0;
        if (!std::isfinite(v[3])) v[3] = 0;
      }
    }
    // The lines with the largest transfers, per direction and case.
    for (int d = 0; d < 2; ++d) {
      lv.max_seismic[d] = lv.max_wind[d] = -1;
      double ms = 0, mw = 0;
      for (int j = 0; j < nlines; ++j) {
        const yuka_line& ln = lv.lines[j];
        if (ln.dir != d) continue;
        // The direction's first line is the starting choice, so an index exists even when all
        // transfers are 0. The strict comparisons keep the lower line on a tie.
        if (lv.max_seismic[d] < 0) lv.max_seismic[d] = lv.max_wind[d] = j;
        if (std::fabs(ln.seismic[2]) > ms) ms = std::fabs(ln.seismic[2]), lv.max_seismic[d] = j;
        if (std::fabs(ln.wind[2]) > mw) mw = std::fabs(ln.wind[2]), lv.max_wind[d] = j;
      }
    }
  }

  int32_t next = 0;
  for (int i = S; i >= 0; --i) {
    const yuka_level& lv = st.yuka[i];
    wkai_rec kai{};
    anchor_rec(WF_WKAI, nl - i - 1, kai);
    if (kai.kind == 1) continue;
    for (int j = 0; j < nlines; ++j) {
      const yuka_line& ln = lv.lines[j];
      // Lines with nothing to pass in either case get no record. That includes lines of zero
      // length, whose shear per metre was set to 0.
      if (ln.seismic[3] == 0 && ln.wind[3] == 0) continue;
      const int d = ln.dir;
      kw_spn2x4_rec o{};
      anchor_name5(o.storey, lv.beam_level, sizeof lv.beam_level);
      std::memcpy(o.line, ln.name, sizeof o.line);
      o.max_seismic = lv.max_seismic[d] == j ? 1 : 0;
      o.max_wind = lv.max_wind[d] == j ? 1 : 0;
      std::memcpy(o.nail, lv.nail, sizeof o.nail);
      o.length_given = ln.length_given;
      o.reduction_given = ln.reduction_given;
      o.pitch = lv.pitch;
      o.board = lv.board[d];
      o.nails = lv.nails[d];
      o.kgtai = lv.kgtai;
      for (int k = 0; k < 4; ++k) o.seismic[k] = anchor_f(ln.seismic[k]), o.wind[k] = anchor_f(ln.wind[k]);
      o.length = anchor_f(ln.length);
      o.q1 = anchor_f(lv.q1);
      o.qa = anchor_f(lv.qa[d]);
      o.r = anchor_f(ln.r);
      for (int c = 0; c < 2; ++c) {
        const double q = c == 0 ? ln.seismic[3] : ln.wind[3];
        // Equality already counts as failing. The counter takes each case separately, so one line
        // can add 2, and it stops at INT16_MAX instead of wrapping.
        if (lv.qa[d] <= q) {
          (c == 0 ? o.ng_seismic : o.ng_wind) = 1;
          if (q > 0 && st.ng[d] < INT16_MAX) ++st.ng[d];
        }
      }
      // The record number moves on only after a successful write, so the output has no gaps.
      if (calc_write(WF_KW_SPN2X4, next, 1, &o) == 0) ++next;
    }
  }
  return 0;
}
