// The seven steps of the data check: list references, support of walls, floor regions,
// single and per-storey records, overlaps, special loads and inclinations.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/numerics/poly.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/sqar.h"
#include "common/recfile/records/storey.h"
#include "input/check/check_internal.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

using namespace check_detail;

namespace {

constexpr double kDeg = 180.0 / KOBU_PI;  // degrees per radian

// A file whose record size differs from T counts as empty, so the loops over it do not read
// records of another layout.
template <class T>
int32_t records_of(int file) {
  return wfc_recsize(file) == static_cast<int32_t>(sizeof(T)) ? wfc_rcnt(file) : 0;
}

bool along_x(const check_cell& c) { return edge_along_x(c.x, c.y); }
// Light findings on a wall's multiplier and on opening sizes are placed one level below the edge
// that holds the reference.
check_cell lower(const check_cell& c) { return {c.x, c.y, c.z - 1}; }

// ---- Step 1 -----------------------------------------------------------------------------
struct member_row {
  int list;
  uint8_t kinds;
  int slot;            // W_SEG slot, P_SEG int16 slot, -1 none
  // Flag bits of which the cell must carry at least one before its slot is looked at; 0 sets no
  // condition.
  uint32_t need;
  // 0 checks the list number in the slot. 1 follows beams: cantilever beams at nodes, the slot on
  // edges, small beams in panels. 2 follows floors: cantilever floors on edges, the bays of a
  // panel.
  int mode;
  // Finding for a missing entry behind the slot. The cantilever and panel branches use fixed codes
  // of their own instead.
  int code;
  int number_kind;
};
// One row is one sweep over the model, so the row order decides the order of the findings. A list
// whose number can stand in several slots has a row for each slot.
const member_row kRows[] = {
    {L_WLIST, CELL_EDGE, WS_WALL, EDGE_WALL, 0, 1, CHECK_NUM_WLIST},
    {L_GLIST, CELL_NODE | CELL_EDGE | CELL_PANEL, WS_BEAM, EDGE_BEAM, 1, 9, CHECK_NUM_GLIST},
    {L_SLIST, CELL_EDGE | CELL_PANEL, -1, 0, 2, 7, CHECK_NUM_SLIST},
    {L_KLIST, CELL_EDGE, WS_OPENING, EDGE_OPENING, 0, 3, CHECK_NUM_KLIST},
    {L_TLIST, CELL_EDGE, WS_LOAD0, EDGE_LOAD0, 0, 15, CHECK_NUM_TLIST},
    {L_TLIST, CELL_EDGE, WS_LOAD0 + 1, EDGE_LOAD1, 0, 16, CHECK_NUM_TLIST},
    {L_TLIST, CELL_EDGE, WS_LOAD0 + 2, EDGE_LOAD2, 0, 18, CHECK_NUM_TLIST},
    {L_TLIST, CELL_EDGE, WS_LOAD0 + 3, EDGE_LOAD3, 0, 20, CHECK_NUM_TLIST},
    {L_CTLST, CELL_NODE, 0, NODE_CANT_LOAD1, 0, 21, CHECK_NUM_CTLST},
    {L_CTLST, CELL_NODE, 1, NODE_CANT_LOAD2, 0, 22, CHECK_NUM_CTLST},
    {L_SLKL, CELL_EDGE, WS_SLKL, 0, 0, 27, CHECK_NUM_SLKL},
};

// Checks one row of the table against its list. Light findings are recorded but add 0 to the
// result, since add() returns 1 only for a heavy one. The method matters to the wall row alone.
int member_row_check(const member_row& row, const list_table& t, int16_t wkhan_method) {
  int sum = 0;
  for_cells(0, levels() - 1, row.kinds, [&](idseg_rec& s, check_cell c) {
    const bool need = row.need == 0 || (s.flags & row.need);
    if (s.kind == CELL_NODE) {
      if (merged(s)) return;
      const pseg_rec* p = node_at(c.x, c.y, c.z);
      if (!p) return;
      if (row.mode == 1) {
        if (!(s.flags & NODE_CANT_BEAM)) return;
        // The two cantilever blocks report under separate codes: 12 and 14 for a missing entry, 65
        // and 66 for an entry of type 2. A block with number 0 holds no beam.
        for (int i = 0; i < 2; ++i) {
          const int32_t e = p->cant[i].glist;
          if (e == 0) continue;
          if (!t.exists(e))
            sum += add(12 + 2 * i, &c, CHECK_HEAVY, e - 1, 0, CHECK_NUM_GLIST);
          else if (t.i16(e, 10) == 2)
            sum += add(65 + i, &c, CHECK_HEAVY, e - 1, 0, CHECK_NUM_GLIST);
        }
      } else if (row.mode == 0 && need && row.slot >= 0 && row.slot < 2) {
        const int32_t e = p->cant_load[row.slot];
        if (e != 0 && !t.exists(e)) sum += add(row.code, &c, CHECK_HEAVY, e - 1, 0, row.number_kind);
      }
    } else if (s.kind == CELL_EDGE) {
      if (hidden(s)) return;
      const wseg_rec* w = edge_at(c.x, c.y, c.z);
      if (!w) return;
      if (row.mode == 2) {
        if (!(s.flags & EDGE_CANT_FLOOR)) return;
        // The two cantilever floors of an edge give codes 8 and 10.
        for (int i = 0; i < 2; ++i) {
          const int32_t e = w->cant[i].slist;
          if (e != 0 && !t.exists(e)) sum += add(8 + 2 * i, &c, CHECK_HEAVY, e - 1, 0, CHECK_NUM_SLIST);
        }
        return;
      }
      // Walls are checked from level 1 up, as in step_transfer, so the cell one level below used
      // for the light finding exists.
      if (row.list == L_WLIST && c.z == 0) return;
      if (!need || row.slot < 0) return;
      // A slot packs two numbers: the list entry in the low 16 bits and, for load slots, a run
      // length in the high 16. A slot of 0x00020005 refers to entry 5.
      const int32_t e = low16(w->slot[row.slot]);
      if (e == 0) return;
      if (!t.exists(e)) {
        sum += add(row.code, &c, CHECK_HEAVY, e - 1, 0, row.number_kind);
        return;
      }
      if (row.list == L_WLIST && wkhan_method == 0) {
        float mult, conc;
        // List entries are raw bytes with no promised alignment, so the floats are copied out
        // rather than read through a cast pointer.
        std::memcpy(&mult, t.at(e) + offsetof(wlist_rec, multiplier), sizeof mult);
        std::memcpy(&conc, t.at(e) + offsetof(wlist_rec, conc_thick), sizeof conc);
        const check_cell b = lower(c);
        // A concrete wall bears by its section, not by a multiplier: only timber bearing walls
        // need one.
        if (t.i16(e, 10) == 1 && mult < 0.01f && !(conc > 0.0f))
          sum += add(2, &b, CHECK_LIGHT, e - 1, 0, CHECK_NUM_WLIST);
      } else if (row.list == L_KLIST) {
        int16_t n = t.i16(e, 10);
        // The entry has room here for five openings of 44 bytes each, so the count from the file
        // is capped; the fifth is read at bytes 196 and 198. A zero or negative count runs no
        // round.
        if (n > 5) n = 5;
        const check_cell b = lower(c);
        for (int k = 0; k < n; ++k) {
          int16_t a, h;
          std::memcpy(&a, t.at(e) + 20 + 44 * k, 2);
          std::memcpy(&h, t.at(e) + 22 + 44 * k, 2);
          // Zero when either size is zero. One operand is widened first so that the product is
          // formed in 32 bits. Each such opening gives its own finding.
          if (static_cast<int32_t>(a) * h == 0) sum += add(5, &b, CHECK_LIGHT, e - 1, 0, CHECK_NUM_KLIST);
        }
      }
    } else if (s.kind == CELL_PANEL) {
      const sseg_rec* p = panel_at(c.x, c.y, c.z);
      if (!p) return;
      int n = p->beams;
      // The count comes from the model and is held to 0 .. SSEG_MAX_BEAMS before it indexes the
      // panel's arrays.
      if (n < 0) n = 0;
      if (n > SSEG_MAX_BEAMS) n = SSEG_MAX_BEAMS;
      if (row.mode == 1 && (s.flags & PANEL_SMALL_BEAMS)) {
        for (int k = 0; k < n; ++k) {
          const int32_t e = p->beam_glist[k];
          // Independent of the entry test below, so one small beam can give both code 13 and code
          // 11.
          if (p->pitch[k] == 0) sum += add(13, &c, CHECK_HEAVY, e - 1, 0, CHECK_NUM_SMALL_BEAM);
          // A small beam without a beam entry has no section: missing.
          if (!t.exists(e))
            sum += add(11, &c, CHECK_HEAVY, e - 1, 0, CHECK_NUM_SMALL_BEAM);
          else if (t.i16(e, 10) != 3 && t.i16(e, 10) != 4)
            sum += add(85, &c, CHECK_LIGHT, e - 1, 0, CHECK_NUM_SMALL_BEAM);
        }
      } else if (row.mode == 2 && (s.flags & PANEL_FLOOR)) {
        // Runs to n inclusive, because n small beams divide a panel into n + 1 bays: two beams
        // give slist[0] to slist[2].
        for (int k = 0; k <= n; ++k) {
          const int32_t e = p->slist[k];
          // 0: no floor in that bay (a bay's floor can be erased).
          if (e != 0 && !t.exists(e)) sum += add(7, &c, CHECK_HEAVY, e - 1, 0, CHECK_NUM_SLIST);
        }
      }
    }
  });
  return sum;
}

// ---- Step 3 -----------------------------------------------------------------------------
constexpr int kPolyMax = 128;

// Walks the outline of the floor region from panel c to the far panel (fx, fy), collecting a point
// per visible edge and reporting edges that have neither wall nor beam. Returns the heavy
// findings.
int shape_check(const check_cell& c, int32_t fx, int32_t fy, bool& no_memory) {
  const int32_t z = c.z, x0 = c.x - 1, y0 = c.y - 1, x1 = fx + 1, y1 = fy + 1;
  double* poly = polygon_buffer();
  if (!poly) {
    // Only raises the flag; step_floors turns it into one heavy finding however many regions are
    // affected.
    no_memory = true;
    return 0;
  }
  int sum = 0, n = 0;
  bool overflow = false;
  auto point = [&](int32_t nx, int32_t ny) {
    if (overflow) return;
    // The buffer is full at 128 points. Code 63 is reported once, later points are dropped, and
    // the area test is left out because the outline is incomplete; the edges are still tested for
    // a wall or beam.
    if (n >= kPolyMax) {
      overflow = true;
      sum += add(63, &c, CHECK_HEAVY, 0, 0, CHECK_NUM_NONE);
      return;
    }
    const pseg_rec* p = node_at(nx, ny, z);
    poly[2 * n] = p ? p->x : 0;
    poly[2 * n + 1] = p ? p->y : 0;
    ++n;
  };
  auto edge = [&](int32_t ex, int32_t ey, int32_t nx, int32_t ny) {
    const idseg_rec* s = cell_at(ex, ey, z);
    // A hidden edge needs no support and adds no point, so the outline runs straight on to the end
    // of the next visible edge.
    if (!s || hidden(*s)) return;
    point(nx, ny);
    if (!(s->flags & (EDGE_WALL | EDGE_BEAM))) sum += add(61, &c, CHECK_HEAVY, 0, 0, CHECK_NUM_NONE);
  };
  // The walk goes once round and ends on its starting node. For c = (2,2) and a far panel (4,2)
  // the corners are (1,1) and (5,3), and the points are (1,1), (3,1), (5,1), (5,3), (3,3), (1,3),
  // (1,1).
  point(x0, y0);
  for (int32_t i = c.x; i <= x1; i += 2) edge(i, y0, i + 1, y0);
  for (int32_t j = c.y; j <= y1; j += 2) edge(x1, j, x1, j + 1);
  for (int32_t i = fx; i >= c.x; i -= 2) edge(i, y1, i - 1, y1);
  for (int32_t j = fy; j >= c.y; j -= 2) edge(x0, j, x0, j - 1);
  if (!overflow) {
    std::vector<pt2d> pts(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) pts[static_cast<size_t>(k)] = {poly[2 * k], poly[2 * k + 1]};
    // An outline that encloses no positive area is a light finding, so it does not enter sum.
    if (poly_area_2d(n, pts.data()) <= 0) add(54, &c, CHECK_LIGHT, 0, 0, CHECK_NUM_NONE);
  }
  return sum;
}

// Looks for walls and beams inside a region of several panels. The range from c to (fx, fy) leaves
// out the outline: for panels (2,2) to (4,2) the one inner edge is (3,2). It stops at the first
// offending edge, so a region gives at most one code 62.
int inner_check(const check_cell& c, int32_t fx, int32_t fy) {
  for (int32_t y = c.y; y <= fy; ++y)
    for (int32_t x = c.x; x <= fx; ++x) {
      const idseg_rec* s = cell_at(x, y, c.z);
      if (!s || s->kind != CELL_EDGE || hidden(*s)) continue;
      const bool wall = s->flags & EDGE_WALL, beam = s->flags & EDGE_BEAM;
      if (!wall && !beam) continue;
      const wseg_rec* w = edge_at(x, y, c.z);
      if (!w) continue;
      // A wall of type 3, or a beam of type 6 in the next test, is allowed inside a floor; either
      // one lets the edge pass.
      if (wall && wall_type(low16(w->slot[WS_WALL])) == 3) continue;
      if (beam && beam_type(low16(w->slot[WS_BEAM])) == 6) continue;
      return add(62, &c, CHECK_HEAVY, 0, 0, CHECK_NUM_NONE);
    }
  return 0;
}

// ---- Step 4 -----------------------------------------------------------------------------
// A concrete number of a per-storey record: missing (code) or its strength out of range.
int concrete_check(int32_t m, int code, const list_table& mconc) {
  // A number below 1 is treated like a missing entry. The finding has no place, only the number.
  if (m < 1 || !mconc.exists(m)) return add(code, nullptr, CHECK_HEAVY, m - 1, 0, CHECK_NUM_MCONC);
  float fc;
  std::memcpy(&fc, mconc.at(m) + offsetof(mconc_rec, fc), sizeof fc);
  // Strength outside 1800 to 2700 raises warning 5 and no finding; both limits themselves pass.
  if (fc < 1800 || fc > 2700) check_warn_set(5, 0);
  return 0;
}

// A storey that takes wind (penthouse and above-ground storeys taller than 500 mm, WIND
// record r for storey table row r + 1) with every wind-receiving area 0 while the design wind
// speed is set: its wind load would be computed on nothing. A missing record reads as zeros,
// as the engine reads it.
int wind_area_check(const wkibo_rec& kibo) {
  jis_k_rec j;
  // Without a design wind speed, or without its record, there is nothing to test.
  if (wfc_get(WF_JIS_K, 0, j) != WFC_GET_OK || j.v0 <= 0) return 0;
  const int32_t storeys = kibo.storeys + kibo.penthouses;
  const int32_t rows = records_of<wkai_rec>(WF_WKAI);
  const int32_t winds = records_of<wind_rec>(WF_WIND);
  int sum = 0;
  // Row 0 of the storey table is skipped. With 3 storeys and 1 penthouse, r runs from 0 to 3 and
  // reads rows 1 to 4; the second condition stops early when the table is shorter.
  for (int32_t r = 0; r < storeys && r + 1 < rows; ++r) {
    wkai_rec k;
    if (wfc_get(WF_WKAI, r + 1, k) != WFC_GET_OK || k.height <= 500) continue;
    wind_rec w{};
    if (r < winds) wfc_get(WF_WIND, r, w);
    // One nonzero area in either direction, lower or upper, is enough for the storey to pass.
    if (w.area_lower[0] != 0 || w.area_lower[1] != 0 || w.area_upper[0] != 0 || w.area_upper[1] != 0) continue;
    const std::string name = plat_trim(std::string(k.storey, strnlen(k.storey, sizeof k.storey)));
    sum += add_storey(58, CHECK_LIGHT, r, name.c_str());
  }
  return sum;
}

// ---- Step 7 -----------------------------------------------------------------------------
struct angle_pass {
  // Gathers the angles of one kind of inclination: take() reports each as it comes, and finish()
  // raises the warning once with the largest, so it has to be called after the last take().
  double largest = 0;
  bool over = false;
  void take(double a, const check_cell& c, int over_code, int code) {
    // Angles below one degree are ignored: 0.9 truncates to 0 and gives nothing, 1.2 gives a
    // finding.
    if (std::trunc(a) == 0) return;
    if (a > largest) largest = a;
    if (a > 15) over = true;
    // Exactly 15 degrees still gets the milder code; over_code starts above it. The angle is
    // stored as the finding's value.
    add(a > 15 ? over_code : code, &c, CHECK_LIGHT, 0, a, CHECK_NUM_ANGLE);
  }
  void finish(int warning) const {
    if (over) check_warn_set(warning, largest);
  }
};

// Returns false when either end node is missing; a and b may then be null and must not be read.
bool edge_ends(const check_cell& c, const pseg_rec*& a, const pseg_rec*& b) {
  const edge_node_recs n = model_edge_nodes(g_model, c.x, c.y, c.z);
  a = n.start;
  b = n.end;
  return a && b;
}

}  // namespace

namespace check_detail {

int step_members() {
  wkhan_rec han;
  wfc_get(WF_WKHAN, 0, han);
  int sum = 0;
  for (const member_row& row : kRows) {
    const list_table* t = list_of(row.list);
    // The step ends at the first list that cannot be loaded. The findings so far are returned with
    // one added, so an incomplete step cannot pass.
    if (!t) {
      error_abort("buf malloc error");
      return sum + 1;
    }
    sum += member_row_check(row, *t, han.method);
  }
  return sum;
}

// Reports walls with nothing under them to carry their load. Each test below that returns is one
// way for a wall to be accepted.
int step_transfer() {
  int sum = 0;
  // Stops at level 1 because each wall is compared with the cell at z - 1.
  for (int32_t z = levels() - 1; z >= 1; --z)
    for_cells(z, z, CELL_EDGE, [&](idseg_rec& s, check_cell c) {
      if (hidden(s) || !(s.flags & EDGE_WALL)) return;
      const wseg_rec* w = edge_at(c.x, c.y, c.z);
      if (!w) return;
      const int32_t e = low16(w->slot[WS_WALL]);
      const int16_t type = wall_type(e);
      // Walls of types 2 and 3 need no support. A wall whose entry is missing has type 0 and goes
      // on to the tests below.
      if (type == 2 || type == 3) return;
      const idseg_rec* below = cell_at(c.x, c.y, z - 1);
      const uint32_t bf = below ? below->flags : 0;
      if (bf & EDGE_BEAM) return;
      if ((s.flags & EDGE_BEAM) && beam_type(low16(w->slot[WS_BEAM])) == 6) return;
      // A wall below carries this one unless it is of type 3. A type 1 wall over an edge that has
      // only a type 3 wall and no beam is therefore reported with code 60.
      if (bf & EDGE_WALL) {
        const wseg_rec* bw = below ? edge_at(c.x, c.y, z - 1) : nullptr;
        if (!bw || wall_type(low16(bw->slot[WS_WALL])) != 3) return;
      }
      sum += add(60, &c, CHECK_LIGHT, e - 1, 0, CHECK_NUM_WLIST);
    });
  return sum;
}

int step_floors() {
  int sum = 0;
  bool no_memory = false;
  const rcnt_rec& r = g_model.rcnt;
  for_cells(0, levels() - 1, CELL_PANEL, [&](idseg_rec& s, check_cell c) {
    if (!(s.flags & (PANEL_FLOOR | PANEL_SMALL_BEAMS))) return;
    const sseg_rec* p = panel_at(c.x, c.y, c.z);
    if (!p) return;
    // The panel that starts a region stores the region's far corner; for a single panel it is the
    // panel itself.
    const int32_t fx = p->far_x, fy = p->far_y;
    // The far corner must be a panel of the region's lattice at or beyond the origin.
    if (fx < c.x || fy < c.y || fx > r.nx2 - 3 || fy > r.ny2 - 3 ||
        grid_lattice::kind_at(fx, fy) != CELL_PANEL)
      return;
    sum += shape_check(c, fx, fy, no_memory);
    // A single panel has no edges inside, so only larger regions are searched.
    if (fx != c.x || fy != c.y) sum += inner_check(c, fx, fy);
  });
  return sum + (no_memory ? 1 : 0);
}

int step_input() {
  int sum = 0;
  const list_table* mconc = list_of(L_MCONC);
  // The concrete numbers cannot be judged without this list, so the whole step is given up and
  // counted as one heavy finding.
  if (!mconc) return 1;
  for (int32_t i = 0, n = records_of<ki_wl_rec>(WF_KI_WL); i < n; ++i) {
    ki_wl_rec k;
    if (wfc_get(WF_KI_WL, i, k) == WFC_GET_OK) sum += concrete_check(k.wall_conc, 31, *mconc);
  }
  for (int32_t i = 0, n = records_of<so_gs_rec>(WF_SO_GS); i < n; ++i) {
    so_gs_rec k;
    if (wfc_get(WF_SO_GS, i, k) != WFC_GET_OK) continue;
    // Beam and slab concrete share code 32, so one record can add two findings that differ only in
    // their number.
    sum += concrete_check(k.beam_conc, 32, *mconc);
    sum += concrete_check(k.slab_conc, 32, *mconc);
  }
  const int32_t rows = records_of<wkai_rec>(WF_WKAI);
  wkai_rec low;
  if (rows >= 2 && wfc_get(WF_WKAI, rows - 2, low) == WFC_GET_OK && low.kind != 0) {
    // With 6 rows, records 4 and 3 of WKOUZSN are tested. With 2 rows the second index is -1,
    // which the test on i skips. A zero in either drop is enough for the finding.
    for (int32_t i : {rows - 2, rows - 3}) {
      wkouzsn_rec d;
      if (i >= 0 && wfc_get(WF_WKOUZSN, i, d) == WFC_GET_OK && (d.drop1 == 0 || d.drop2 == 0))
        sum += add(55, nullptr, CHECK_LIGHT, i, 0, CHECK_NUM_NONE);
    }
  }
  ghan_rec g;
  // The limit lies slightly above 1.2 so that a stored 1.2 passes in spite of float rounding.
  if (wfc_get(WF_GHAN, 0, g) == WFC_GET_OK && (g.pw_max[0] > 1.20009f || g.pw_max[1] > 1.20009f))
    sum += add(37, nullptr, CHECK_LIGHT, 0, 0, CHECK_NUM_NONE);
  // Starts as zeros because wind_area_check takes it at the end whether or not the read succeeds.
  wkibo_rec kibo{};
  webase_rec base;
  if (wfc_get(WF_WKIBO, 0, kibo) == WFC_GET_OK && wfc_get(WF_WEBASE, 0, base) == WFC_GET_OK &&
      (kibo.storeys != base.storeys || kibo.basements != base.basements ||
       kibo.penthouses != base.penthouses)) {
    sum += add(56, nullptr, CHECK_LIGHT, 0, 0, CHECK_NUM_NONE);
    check_warn_set(0, 0);
  }
  wkai_rec bottom;
  if (wfc_get(WF_WKAI, levels() - 1, bottom) == WFC_GET_OK && bottom.kind == 1) {
    jis_k_rec j;
    wfc_get(WF_JIS_K, 0, j);
    // Sets one of the two warnings, never both, depending on the storey mode.
    check_warn_set(j.storey_mode == 1 ? 6 : 7, 0);
  }
  for (int32_t i = 0, n = records_of<s_s_rec>(WF_S_S); i < n; ++i) {
    s_s_rec a;
    // A single record that is not computed is enough for warning 1; further ones set the same flag
    // again.
    if (wfc_get(WF_S_S, i, a) == WFC_GET_OK && a.computed == 0) check_warn_set(1, 0);
  }
  sum += wind_area_check(kibo);
  return sum;
}

// Foundation-beam data on the piece of a foundation beam that stands under a wall, where a
// foundation list entry is placed too: the next model generation makes that piece a girder,
// and a girder takes no foundation list entry, so the footing would be lost without a word.
// One heavy finding per such piece, at its edge, with the foundation-beam data's number.
int ground_beam_on_footing_check() {
  int sum = 0;
  const int32_t n = records_of<sqar_rec>(WF_WL_SQAR);
  for (int32_t i = 0; i < n; ++i) {
    sqar_rec r;
    if (wfc_get(WF_WL_SQAR, i, r) != WFC_GET_OK) continue;
    // The count comes from the file and is held within the item array before it is used as a loop
    // limit.
    const int count = std::clamp<int>(r.count, 0, static_cast<int>(SQAR_ITEMS));
    for (int k = 0; k < count; ++k) {
      const sqar_item& it = r.item[k];
      const uint8_t under_wall = SQAR_WALL_COLUMN | SQAR_FOUNDATION;
      // Both bits must be set, hence the comparison with the whole mask instead of a test for
      // nonzero.
      if ((it.kind & under_wall) != under_wall || it.f78 <= 0 || it.f86 <= 0) continue;
      const check_cell c{it.x, it.y, it.z};
      sum += add(77, &c, CHECK_HEAVY, it.f86 - 1, 0, CHECK_NUM_GROUND_BEAM);
    }
  }
  return sum;
}

int step_overlaps() {
  const rcnt_rec& r = g_model.rcnt;
  // These are the heavy findings of the step. The cantilever overlaps found below are light and
  // are left out of sum.
  int sum = ground_beam_on_footing_check();
  for_cells(0, levels() - 1, CELL_NODE | CELL_EDGE, [&](idseg_rec& s, check_cell c) {
    if (s.kind == CELL_NODE) {
      if (merged(s) || !(s.flags & NODE_CANT_BEAM)) return;
      const pseg_rec* p = node_at(c.x, c.y, c.z);
      if (!p) return;
      for (int i = 0; i < 2; ++i) {
        const cant_beam_blk& b = p->cant[i];
        // The direction indexes the two tables below, so values outside 0-3 are skipped. 0 to 3
        // mean +x, +y, -x and -y.
        if (b.glist == 0 || b.dir < 0 || b.dir > 3) continue;
        static const int kDx[] = {1, 0, -1, 0}, kDy[] = {0, 1, 0, -1};
        int32_t x = c.x + kDx[b.dir], y = c.y + kDy[b.dir];
        const idseg_rec* n = cell_at(x, y, c.z);
        if (!n) continue;
        // When the adjoining edge is hidden, the next edge in the same direction is tested. From a
        // node at x = 3 with direction 0 that is x = 6 instead of x = 4.
        if (hidden(*n)) {
          x = c.x + 3 * kDx[b.dir];
          y = c.y + 3 * kDy[b.dir];
        }
        // A root offset moves the tested cell one step toward the offset, x before y, and widens
        // the mask. A beam at node (3,3) with direction 0 and a positive root_y tests (4,4)
        // instead of (4,3).
        const uint32_t mask = b.root_x != 0 || b.root_y != 0 ? 0x7 : 0x5;
        if (b.root_x != 0)
          x += b.root_x > 0 ? 1 : -1;
        else if (b.root_y != 0)
          y += b.root_y > 0 ? 1 : -1;
        const idseg_rec* t = cell_at(x, y, c.z);
        if (t && (t->flags & mask)) add(35 + i, &c, CHECK_LIGHT, b.glist - 1, 0, CHECK_NUM_GLIST);
      }
      return;
    }
    if (hidden(s) || !(s.flags & EDGE_CANT_FLOOR)) return;
    const wseg_rec* w = edge_at(c.x, c.y, c.z);
    if (!w) return;
    const bool ax = along_x(c);
    for (int i = 0; i < 2; ++i) {
      const cant_floor_blk& f = w->cant[i];
      if (f.slist == 0) continue;
      const pseg_rec* end = model_edge_nodes(g_model, c.x, c.y, c.z).start;
      // A cantilever floor is left out when the edge's start node has a cantilever beam in the
      // same block, or when the floor has a start value of its own.
      if ((end && end->cant[i].glist != 0) || f.start != 0) continue;
      int32_t px = c.x, py = c.y;
      // Finds the panel on the floor's side. Side 0 is x - 1 for an edge along Y but y + 1 for an
      // edge along X: edge (4,3) with side 0 looks at panel (4,4). An edge on the lattice's border
      // with no panel on that side is skipped.
      if (!ax) {
        if (f.side == 0 && c.x == 1) continue;
        if (f.side != 0 && c.x == r.nx2 - 2) continue;
        px += f.side == 0 ? -1 : 1;
      } else {
        if (f.side == 0 && c.y == r.ny2 - 2) continue;
        if (f.side != 0 && c.y == 1) continue;
        py += f.side == 0 ? 1 : -1;
      }
      if (flags_at(px, py, c.z) & (PANEL_FLOOR | PANEL_SMALL_BEAMS | PANEL_FLOOR_MEMBER))
        add(33 + i, &c, CHECK_LIGHT, f.slist - 1, 0, CHECK_NUM_SLIST);
    }
  });
  return sum;
}

// The findings of this step are light, so the result is 0 unless the list's memory could not be
// had.
int step_special_loads() {
  const list_table* ct = list_of(L_CTLST);
  if (!ct) return 1;
  const rcnt_rec& r = g_model.rcnt;
  for_cells(0, levels() - 1, CELL_NODE | CELL_EDGE, [&](idseg_rec& s, check_cell c) {
    if (s.kind == CELL_NODE) {
      if (merged(s)) return;
      const pseg_rec* p = node_at(c.x, c.y, c.z);
      if (!p) return;
      for (int i = 0; i < 2; ++i) {
        // The shift relies on the flag of the second load being the bit after that of the first;
        // the four edge load flags below are used the same way.
        if (!(s.flags & (NODE_CANT_LOAD1 << i))) continue;
        const int32_t e = p->cant_load[i];
        // A load at a node without the matching cantilever beam gives 23 or 24. With a beam, a
        // load of kind 1 placed beyond its length gives 25 or 26; a distance equal to the length
        // passes. A missing list entry is left to step_members.
        if (p->cant[i].glist == 0) {
          add(23 + i, &c, CHECK_LIGHT, e - 1, 0, CHECK_NUM_CTLST);
        } else if (ct->exists(e)) {
          ctlst_rec l;
          std::memcpy(&l, ct->at(e), sizeof l);
          if (l.kind == 1 && l.distance > p->cant[i].length)
            add(25 + i, &c, CHECK_LIGHT, e - 1, 0, CHECK_NUM_CTLST);
        }
      }
      return;
    }
    if (hidden(s)) return;
    const wseg_rec* w = edge_at(c.x, c.y, c.z);
    if (!w) return;
    for (int i = 0; i < 4; ++i) {
      if (!(s.flags & (EDGE_LOAD0 << i))) continue;
      const int32_t t = low16(w->slot[WS_LOAD0 + i]);
      if (!(s.flags & (EDGE_WALL | EDGE_BEAM))) {
        add(80 + i, &c, CHECK_LIGHT, t - 1, 0, CHECK_NUM_TLIST);
        // With no wall or beam on the first edge, the extension is not followed and the load gives
        // this one finding.
        continue;
      }
      // Number of further edges the load covers after its own. A slot of 0x00020005 on an edge
      // along X at x = 4 also tests x = 6 and x = 8 for entry 5.
      const int32_t runs = high16(w->slot[WS_LOAD0 + i]);
      check_cell n = c;
      // The extension along the edge's direction, ending at the lattice's inner edge.
      for (int32_t k = 0; k < runs; ++k) {
        if (along_x(c)) n.x += 2; else n.y += 2;
        if (n.x > r.nx2 - 2 || n.y > r.ny2 - 2) break;
        const idseg_rec* e = cell_at(n.x, n.y, n.z);
        // A hidden edge ends the extension, so the edges after it are not tested.
        if (!e || hidden(*e)) break;
        // Reported at the edge that lacks the wall or beam, not at the one that holds the load, so
        // one load can give several findings.
        if (!(e->flags & (EDGE_WALL | EDGE_BEAM))) add(70 + i, &n, CHECK_LIGHT, t - 1, 0, CHECK_NUM_TLIST);
      }
    }
  });
  return 0;
}

// Measures three inclinations: nodes out of plumb, sloping edges and edges turned in plan. The
// findings are light, so the result is 0; angles above 15 degrees also reach KW_WARN through
// finish().
int step_shape() {
  const rcnt_rec& r = g_model.rcnt;
  if (!g_model.idseg) return 0;
  angle_pass setback;
  for (int32_t y = 1; y <= r.ny2 - 2; ++y)
    for (int32_t x = 1; x <= r.nx2 - 2; ++x)
      for (int32_t z = 0; z <= levels() - 2; ++z) {
        const idseg_rec* s = cell_at(x, y, z);
        if (!s || s->kind != CELL_NODE) continue;
        const pseg_rec* a = node_at(x, y, z);
        const pseg_rec* b = node_at(x, y, z + 1);
        if (!a || !b) continue;
        const double dx = double(b->x) - a->x, dy = double(b->y) - a->y, dz = double(b->z) - a->z;
        // Two nodes exactly above one another have no inclination to report.
        if (dx == 0 && dy == 0) continue;
        const double h = std::sqrt(dx * dx + dy * dy);
        if (h == 0) continue;
        // Deviation from the vertical. With dz = 3000, an offset of 300 gives 84.3 - 90, or 5.7
        // degrees and code 40; an offset of 900 gives 16.7 degrees and code 38.
        setback.take(std::fabs(std::atan2(dz, h) * kDeg - 90), check_cell{x, y, z}, 38, 40);
      }
  setback.finish(4);
  angle_pass slope, plan;
  // Two sweeps over the same edges, so that the slope findings are stored together before the plan
  // findings.
  for (int pass = 0; pass < 2; ++pass) {
    for_cells(0, levels() - 1, CELL_EDGE, [&](idseg_rec& s, check_cell c) {
      if (hidden(s) || !(s.flags & (EDGE_WALL | EDGE_BEAM))) return;
      const pseg_rec *a, *b;
      if (!edge_ends(c, a, b)) return;
      const double dx = double(b->x) - a->x, dy = double(b->y) - a->y, dz = double(b->z) - a->z;
      if (pass == 0) {
        const double h = std::sqrt(dx * dx + dy * dy);
        // A level edge has no slope, and one without horizontal length has no slope angle to
        // judge.
        if (dz == 0 || h == 0) return;
        double angle = std::atan2(dz, h) * kDeg;
        while (angle > 90) angle -= 90;
        slope.take(std::fabs(angle), c, 46, 48);
      } else {
        const bool ax = along_x(c);
        // An edge along X is straight in plan when its ends share y, one along Y when they share
        // x.
        if (ax ? dy == 0 : dx == 0) return;
        double angle = std::atan2(dy, dx) * kDeg;
        // Turns the angle so that it is measured from the edge's own axis. An edge along Y with dx
        // = 400 and dy = 4000 gives 84.3 - 90, or 5.7 degrees and code 45.
        if (!ax) angle -= 90;
        plan.take(std::fabs(angle), c, 42, 45);
      }
    });
  }
  // Called after both sweeps so that each warning carries the largest angle of the whole model.
  slope.finish(3);
  plan.finish(2);
  return 0;
}

}  // namespace check_detail
