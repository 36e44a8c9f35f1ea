// Element-grid helpers, the transfer primitives and the sending of loads along beams and
// walls of one level (axial.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/numerics/beamform.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/model.h"
#include "engine/control/axial.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "platform/plat_text.h"

namespace {

// Shared by the functions below: g is the girder work record and c the column work record, next to
// the chosen files and the access counts. girder_point_add takes its source load from g, so a call
// that reads another girder record into g changes what is sent next.
axial_state g_axial;

int record_io(int file, int32_t rec, void* buf, size_t size, bool write, const char* name) {
  const int32_t n = wfc_rcnt(file);
  // The range is checked against the present record count, so a write cannot append to the file. A
  // failed read leaves zeros in the buffer, which lets callers that ignore the result go on with a
  // load of nothing.
  if (rec < 0 || rec >= n) {
    if (!write) std::memset(buf, 0, size);
    comp_logf("%s record %d out of range (%d)\n", name, rec, n);
    return -1;
  }
  if (write) {
    ++g_axial.writes;
    return calc_write(file, rec, 1, buf, size);
  }
  ++g_axial.reads;
  // calc_read gives the number of records read; it is turned into the 0 or -1 that the write path
  // also gives.
  return calc_read(file, rec, 1, buf, size) == 1 ? 0 : -1;
}

// Whole millimetres of a length read from a record: truncated, 0 for a value that is not a
// number or does not fit.
int32_t mm_trunc(double v) {
  // The comparison is negated because a comparison with NaN is false, so NaN takes this exit too.
  // The limit of 2.0e9 lies below the largest 32-bit integer, 2147483647, and keeps the cast
  // defined.
  if (!(std::fabs(v) < 2.0e9)) return 0;
  return static_cast<int32_t>(v);
}

// Lattice step along the grid line of edge (x, y).
void line_step(int x, int y, int& dx, int& dy) {
  // Edge cells and nodes alternate along a grid line, so the next edge is two cells away.
  dx = edge_along_x(x, y) ? 2 : 0;
  dy = edge_along_x(x, y) ? 0 : 2;
}

int along(int x, int y) { return edge_along_x(x, y) ? x : y; }
int along_limit(int x, int y) { return edge_along_x(x, y) ? model_grid(g_model).nx2 : model_grid(g_model).ny2; }

// Overlap ratio of column [s, e] with the loaded part [lo, hi] and the overlap's start and
// length; false when they do not overlap or the column has no length.
bool overlap(double lo, double hi, double s, double e, double& ratio, double& from,
             double& len) {
  // Lengths are in the unit of the arguments, and ratio is the overlap over the column length. For
  // a column 0 to 4000 and a loaded part 1000 to 5000 the third case applies: ratio 3000 / 4000 =
  // 0.75, from 1000, len 3000. A column that only touches the loaded part, such as 1000 to 2000
  // against 0 to 1000, gives false.
  if (e - s <= 0) return false;
  if (lo <= s && e <= hi) {
    ratio = 1.0, from = s, len = e - s;
  } else if (s <= lo && hi <= e) {
    ratio = (hi - lo) / (e - s), from = lo, len = hi - lo;
  } else if (s <= lo && lo < e && e <= hi) {
    ratio = (e - lo) / (e - s), from = lo, len = e - lo;
  } else if (lo <= s && s < hi && hi < e) {
    ratio = (hi - s) / (e - s), from = s, len = hi - s;
  } else {
    return false;
  }
  return true;
}

// Calls fn(element, member, cx, cy) for every wall column of the cells of the grid line of
// (x, y) on level z (hidden cells passed).
template <class Fn>
void line_columns(int x, int y, int z, Fn fn) {
  const bool xe = edge_along_x(x, y);
  const int limit = along_limit(x, y);
  // The walk covers the line from end to end and does not stop at cells without an element; the
  // callers pick out the columns they need by overlap.
  for (int t = 0; t <= limit - 1; t += 2) {
    const int cx = xe ? t : x, cy = xe ? y : t;
    elm_rec* e = axial_elm(cx, cy, z);
    if (!e) continue;
    for (int k = 0; k < elm_members(*e); ++k)
      if (is_column(e->atm[k].P)) fn(*e, k);
  }
}

// Load and span positions are in metres. With the default load of 1 the result is a set of factors
// that girder_point_add scales by each load component.
beam_end_rec unit_point(double a, double span, double p = 1.0) {
  beam_case_rec in{};
  in.load_p = p;
  in.span_len = span;
  in.load_start = a;
  beam_end_rec r{};
  beam_point_load(in, r);
  return r;
}

// r0-r5 of the transfer Parts: m_far, m_start, v_far, v_start, m_mid, defl_num.
struct r6 {
  double r[6];
};
r6 results(const beam_end_rec& b) { return {{b.m_far, b.m_start, b.v_far, b.v_start, b.m_mid, b.defl_num}}; }

}  // namespace

axial_state& axial() { return g_axial; }
// Puts the whole state back to its initial values: file choice, spread angle and access counts as
// well as the two work records.
void axial_reset() { g_axial = axial_state{}; }

void axial_set_files(int mode) {
  static const int16_t files[4][2] = {{WF_KW_KJG, WF_KW_KJC}, {WF_KW_KJG2, WF_KW_KJC2},
                                      {WF_KW_KJGB, WF_KW_KJCB}, {WF_KW_KJGJ, WF_KW_KJCJ}};
  // An unknown mode falls back to the plain set. The girder and column files are switched
  // together, so that kjg_ and kjc_ calls stay within one set until the next call; kjc_read_file
  // takes its own file number instead.
  if (mode < 0 || mode > 3) mode = 0;
  g_axial.girder_file = files[mode][0];
  g_axial.column_file = files[mode][1];
}

int kjg_read(int32_t rec, kw_kjg_rec& out) {
  return record_io(g_axial.girder_file, rec, &out, sizeof out, false, "KW_KJG");
}
int kjg_write(int32_t rec, const kw_kjg_rec& in) {
  // The cast is needed because record_io has one buffer parameter for both directions; with write
  // true the buffer is just handed to calc_write.
  return record_io(g_axial.girder_file, rec, const_cast<kw_kjg_rec*>(&in), sizeof in, true, "KW_KJG");
}
int kjc_read(int32_t rec, kw_kjc_rec& out) { return kjc_read_file(g_axial.column_file, rec, out); }
int kjc_write(int32_t rec, const kw_kjc_rec& in) {
  return record_io(g_axial.column_file, rec, const_cast<kw_kjc_rec*>(&in), sizeof in, true, "KW_KJC");
}
int kjc_read_file(int file, int32_t rec, kw_kjc_rec& out) {
  return record_io(file, rec, &out, sizeof out, false, "KW_KJC");
}

int32_t kjg_state(const kw_kjg_rec& r) { return rec_get<int32_t>(&r, sizeof r, KJG_STATE); }
void kjg_state_or(kw_kjg_rec& r, int32_t bits) {
  // Bits are added and none is cleared. The change is in memory until the caller writes the record
  // with kjg_write.
  rec_put<int32_t>(&r, sizeof r, KJG_STATE, kjg_state(r) | bits);
}
int16_t kjg_junction(const kw_kjg_rec& r, int end) {
  return rec_get<int16_t>(&r, sizeof r, end ? KJG_JUNCTION1 : KJG_JUNCTION0);
}
void kjg_junction_set(kw_kjg_rec& r, int end, int16_t number) {
  rec_put<int16_t>(&r, sizeof r, end ? KJG_JUNCTION1 : KJG_JUNCTION0, number);
}

// ---- element-grid helpers ----------------------------------------------------------------

bool axial_hidden(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  // A cell outside the model counts as not hidden, so a walk along a line does not skip it but
  // ends there when axial_elm finds no element.
  return c && (c->flags & CELL_HIDDEN);
}

elm_rec* axial_elm(int x, int y, int z, bool skip_hidden) {
  // The pointer leads into the loaded element table and is not a copy: it becomes invalid when
  // elms_load or elms_free releases that table. The index stored in the cell is checked against
  // the number of records held.
  const idseg_rec* c = model_cell(g_model, x, y, z);
  const calc_tables_state& t = calc_tables();
  if (!c || c->kind != CELL_EDGE || (skip_hidden && (c->flags & CELL_HIDDEN)) || !t.elm ||
      c->element < 0 || c->element >= t.elements)
    return nullptr;
  return &t.elm[c->element];
}

// The count comes from a file record, while the member array has a fixed size; the limit keeps
// loops inside it.
int elm_members(const elm_rec& e) { return std::min<int>(e.N, ELM_MEMBERS); }

// Position along the grid line in millimetres: the member's own offset is counted from the start
// of its element.
double member_start(const elm_rec& e, int k) { return static_cast<double>(e.MP) + e.atm[k].MP; }

// Follows the beam from member k outwards on both sides, through adjoining beam members, until a
// wall column is met. Bit 1 of the result stands for a column at end 0, bit 2 for one at end 1.
// Each half of ends receives x, y, z and member of the last beam or column reached; ends may be
// null.
int beam_span_ends(int x, int y, int z, int k, int16_t ends[8]) {
  int result = 0;
  const elm_rec* e0 = axial_elm(x, y, z, false);
  if (!e0 || k < 0 || k >= elm_members(*e0)) return 0;
  const int n0 = elm_members(*e0);
  int dx, dy;
  line_step(x, y, dx, dy);
  for (int side = 0; side < 2; ++side) {
    int16_t last[4] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z),
                       static_cast<int16_t>(k)};
    bool found = false;
    auto look = [&](const elm_rec& e, int cx, int cy, int j) -> int {  // 1 go on, 0 stop, 2 found
      const uint32_t p = e.atm[j].P;
      if (is_beam(p)) {
        last[0] = static_cast<int16_t>(cx), last[1] = static_cast<int16_t>(cy), last[3] = static_cast<int16_t>(j);
        return 1;
      }
      if (is_column(p)) {
        last[0] = static_cast<int16_t>(cx), last[1] = static_cast<int16_t>(cy), last[3] = static_cast<int16_t>(j);
        return 2;
      }
      return 0;
    };
    // Inside the element.
    if (side == 0) {
      for (int j = k - 1; j >= 0; --j) {
        const int r = look(*e0, x, y, j);
        if (r == 2) found = true;
        if (r != 1) break;
      }
    } else {
      for (int j = k + 1; j < n0; ++j) {
        const int r = look(*e0, x, y, j);
        if (r == 2) found = true;
        if (r != 1) break;
      }
    }
    // Neighbours on that side.
    if (!found) {
      const int sgn = side == 0 ? -1 : 1;
      const int limit = along_limit(x, y);
      for (int s = 1;; ++s) {
        const int cx = x + sgn * s * dx, cy = y + sgn * s * dy;
        const int t = along(cx, cy);
        if (side == 0 ? t < 0 : t >= limit) break;
        // A hidden cell is stepped over and does not interrupt the beam, whereas a cell without
        // element or members ends it.
        if (axial_hidden(cx, cy, z)) continue;
        const elm_rec* e = axial_elm(cx, cy, z);
        if (!e || elm_members(*e) == 0) break;
        const int n = elm_members(*e);
        int r = 1;
        // Members are visited nearest first: towards end 0 that is from the last member of the
        // neighbour down to the first.
        for (int i = 0; i < n && r == 1; ++i) r = look(*e, cx, cy, side == 0 ? n - 1 - i : i);
        if (r == 2) found = true;
        if (r != 1) break;
      }
    }
    if (found) result |= side == 0 ? 1 : 2;
    if (ends) std::copy(last, last + 4, ends + 4 * side);
  }
  return result;
}

double elm_angle(int x, int y, int z) {
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  const pseg_rec *a = nullptr, *b = nullptr;
  // The outermost cells have no node on one side, so their direction comes from the element record
  // instead, which holds hundredths of a degree.
  if (edge_along_x(x, y) && x != 0 && x != nx2 - 1) {
    a = model_node(g_model, x - 1, y, z), b = model_node(g_model, x + 1, y, z);
  } else if (!edge_along_x(x, y) && y != 0 && y != ny2 - 1) {
    a = model_node(g_model, x, y - 1, z), b = model_node(g_model, x, y + 1, z);
  }
  if (a && b) {
    double d = std::atan2(static_cast<double>(b->y) - a->y, static_cast<double>(b->x) - a->x) *
               57.29577951308232;
    // atan2 can give -180 and 180 for the same direction; keeping 180 alone makes the angle
    // unique.
    if (d <= -180.0) d += 360.0;
    return d;
  }
  const elm_rec* e = axial_elm(x, y, z, false);
  return e ? e->R / 100.0 : 0.0;
}

int16_t link_member(int k, int x, int y, int z, int nx, int ny) {
  // Slots 0 to 6 belong to end 0 and 7 to 13 to end 1, so slot 8 tests ELM_LINK_BIT[1][1]. A set
  // joint bit means the link meets the neighbour at its last member, otherwise at member 0.
  if (k < 0 || k > 13) return 0;
  const elm_rec* e = axial_elm(x, y, z, false);
  if (!e || !(e->joint_mask & ELM_LINK_BIT[k / 7][k % 7])) return 0;
  const elm_rec* n = axial_elm(nx, ny, z, false);
  return n && n->N > 0 ? static_cast<int16_t>(elm_members(*n) - 1) : 0;
}

int beam_end_supports(int x, int y, int z, int m) {
  const elm_rec* e = axial_elm(x, y, z, false);
  if (!e || m < 0 || m >= elm_members(*e)) return 0;
  const int n = elm_members(*e);
  int s = 0;
  // Inside the element the adjoining member decides; for the outermost member there is none, and
  // the support mask of the element's end is used. Bit 1 is end 0 and bit 2 is end 1, as in
  // beam_span_ends.
  if (m == 0 ? (e->support_mask & ELM_LINK_END0) != 0 : m - 1 < n && is_column(e->atm[m - 1].P)) s |= 1;
  if (m >= n - 1 ? (e->support_mask & ELM_LINK_END1) != 0 : is_column(e->atm[m + 1].P)) s |= 2;
  return s;
}

int beam_beyond_support(int x, int y, int z, int a, int side) {
  const elm_rec* e = axial_elm(x, y, z, false);
  if (!e || a < 0 || a >= elm_members(*e)) return 0;
  int dx, dy;
  line_step(x, y, dx, dy);
  const int limit = along_limit(x, y);
  if (side == 0) {
    // Within the element just the member next to the beam counts.
    if (a > 0) return is_girder(e->atm[a - 1].P) ? 1 : 0;
    for (int s = 1;; ++s) {
      const int cx = x - s * dx, cy = y - s * dy;
      if (along(cx, cy) < 0) return 0;
      if (axial_hidden(cx, cy, z)) continue;
      const elm_rec* n = axial_elm(cx, cy, z);
      if (!n || elm_members(*n) == 0) return 0;
      // A neighbour whose nearest member is not a girder does not end the walk: the search goes on
      // past walls until a girder, an element without members or the border of the grid is
      // reached.
      if (is_girder(n->atm[elm_members(*n) - 1].P)) return 1;
    }
  }
  // The member that ends the beam at end 1.
  int cx = x, cy = y, m = -1;
  // A beam can run over several members and elements, so the member marked as its last piece is
  // looked for first; what lies beyond the support is judged from there, not from member a.
  for (int j = a; j < elm_members(*e); ++j)
    if (e->atm[j].P & ATM_BEAM_LAST) {
      m = j;
      break;
    }
  const elm_rec* cur = e;
  for (int s = 1; m < 0; ++s) {
    cx = x + s * dx, cy = y + s * dy;
    if (along(cx, cy) >= limit) return 0;
    if (axial_hidden(cx, cy, z)) continue;
    cur = axial_elm(cx, cy, z);
    if (!cur || elm_members(*cur) == 0) return 0;
    for (int j = 0; j < elm_members(*cur); ++j)
      if (cur->atm[j].P & ATM_BEAM_LAST) {
        m = j;
        break;
      }
  }
  if (m < elm_members(*cur) - 1) return is_girder(cur->atm[m + 1].P) ? 1 : 0;
  for (int s = 1;; ++s) {
    const int nx = cx + s * dx, ny = cy + s * dy;
    if (along(nx, ny) >= limit) return 0;
    if (axial_hidden(nx, ny, z)) continue;
    const elm_rec* n = axial_elm(nx, ny, z);
    if (!n || elm_members(*n) == 0) {
      if (edge_along_x(x, y)) return 0;
      continue;
    }
    if (is_girder(n->atm[0].P)) return 1;
  }
}

// ---- transfer primitives -----------------------------------------------------------------

int girder_point_add(int side, int32_t L, int32_t c, kw_kjg_rec& R) {
  // L and c are millimetres, the source is g_axial.g, and R receives the sums. The caller has to
  // load g beforehand and pass a different record as R, since g is read again for each field while
  // R is changed. side 0 or 1 sends that end, 2 both.
  if (L <= 0) return 0;
  const r6 t = results(unit_point(c / 1000.0, L / 1000.0));
  const double* r = t.r;
  const kw_kjg_rec& G = g_axial.g;
  auto six = [&](double v, const int (&at)[6], bool abs5) {
    // Reorders the factors to the order of the field lists: shear at start and far end, moment at
    // start and far end, middle moment, deflection value. With abs5 the last one is scaled by the
    // absolute load.
    const double k[6] = {r[3], r[2], r[1], r[0], r[4], r[5]};
    for (int i = 0; i < 6; ++i)
      gadd(R, at[i], static_cast<float>(k[i] * (i == 5 && abs5 ? std::fabs(v) : v)));
  };
  for (int s = 0; s < 2; ++s) {
    if (side != 2 && side != s) continue;
    // The values of the two ends are neighbouring 4-byte floats, so end 1 of field 264 is at 268.
    auto v = [&](int f) { return static_cast<double>(gf(G, f + 4 * s)); };
    for (const kj_xfer_comp& x : KJ_XFER) {
      const double val = v(x.girder);
      // The start shear is entered with its sign reversed and the far shear as it is, the same
      // convention wall_on_beam uses for the shears it adds.
      gadd(R, x.girder, static_cast<float>(-r[3] * val));
      gadd(R, x.girder + 4, static_cast<float>(r[2] * val));
    }
    six(v(264), {264, 268, 256, 260, 272, 396}, true);
    six(v(304), {304, 308, 296, 300, 312, 404}, false);
    six(std::fabs(v(284)), {284, 288, 276, 280, 292, 400}, false);
    six(std::fabs(v(264)), {192, 196, 144, 148, 236, 376}, false);
    six(v(16), {192, 196, 144, 148, 236, 376}, false);
  }
  return 0;
}

namespace {

int column_end(int side, double d, bool copy_cut, kw_kjc_rec& Q, const kw_kjg_rec& G) {
  for (int s = 0; s < 2; ++s) {
    if (side != 2 && side != s) continue;
    for (int i = 0; i < KJ_XFER_COMPONENTS; ++i) {
      const float v = static_cast<float>(gf(G, KJ_XFER[i].girder + 4 * s) / d);
      // One component is kept in several column fields at once; each of them receives the same
      // amount.
      if (i == KJ_XFER_EXTRA)
        for (int16_t f : KJC_COMP11_FIELDS) cadd(Q, f, v);
      else
        cadd(Q, KJ_XFER[i].column, v);
    }
    if (copy_cut) {
      // The cut length is copied as raw bits and replaces the old value, where the loads are
      // added. End 0 of a beam rests on the column to its left, so its cut lengthens that column
      // to the right, and end 1 the other way round. column_from_above reads these extensions.
      const uint32_t bits = rec_get<uint32_t>(&G, sizeof G, s == 0 ? KJG_CUT0 : KJG_CUT1);
      rec_put<uint32_t>(&Q, sizeof Q, s == 0 ? KJC_EXT_RIGHT : KJC_EXT_LEFT, bits);
    }
  }
  return 0;
}

}  // namespace

int column_end_add(int side, int n, kw_kjc_rec& Q, const kw_kjg_rec& G) {
  // n of 0 means the undivided load together with the cut length; a positive n divides the load by
  // n and leaves the column's extensions alone.
  return column_end(side, n == 0 ? 1.0 : n, n == 0, Q, G);
}

int column_end_share(int side, int n, kw_kjc_rec& Q, const kw_kjg_rec& G, double len,
                     double total) {
  if (!(len > 0) || !(total > 0)) return 0;
  // The divisor gives the column the part len / total of the load, divided again by n. With len
  // 900, total 2700 and n 2 it is 3 * 2 = 6, so a value of 12 adds 2.
  return column_end(side, (total / len) * (n == 0 ? 1 : n), n == 0, Q, G);
}

// ---- load sending ------------------------------------------------------------------------

int wall_on_beam(int x, int y, int z, int k) {
  elm_rec* e = axial_elm(x, y, z);
  if (!e || k < 0 || k >= elm_members(*e)) return 0;
  const elm_atm& a = e->atm[k];
  snows_rec snow{};
  calc_read(WF_SNOWS, 0, 1, &snow);
  kw_kjg_rec& G = g_axial.g;
  kjg_read(a.FRD, G);
  // The sent bits make the transfer happen once per beam. beam_send_to_walls sets the same bits,
  // so this function has to run on a beam before that one, or the walls above would be left out.
  if (kjg_state(G) & (KJG_SENT_WALL0 | KJG_SENT_WALL1)) return 0;
  int bits = beam_span_ends(x, y, z, k, nullptr);
  // An end where another girder continues beyond the support gets no cut.
  if (beam_beyond_support(x, y, z, k, 0) == 1) bits &= ~1;
  if (beam_beyond_support(x, y, z, k, 1) == 1) bits &= ~2;
  double d = 0;
  int32_t dmm = 0;
  if (bits) {
    const double th = g_axial.spread_deg / 57.29577951308232;
    // The load spreads through the beam depth at the given angle, so the part next to a support
    // that passes straight into the column is depth / tan(angle). A depth of 0.6 m at 45 degrees
    // gives 0.6 m, 600 in dmm.
    d = gf(G, KJG_DEPTH) * std::cos(th) / std::sin(th);
    dmm = mm_trunc(std::round(d * 1000.0));
  }
  const float L = gf(G, KJG_SPAN);
  int32_t cL = 0, cR = 0;
  bool place = true;
  // A cantilever can have a cut at its supported end alone. If it is no longer than the cut, the
  // cut becomes the whole length and no wall load is placed on it.
  if (a.P & ATM_CANT_START) {
    if (bits & 1) {
      cL = dmm;
      gset(G, KJG_CUT0, static_cast<float>(d));
      if (L <= d) gset(G, KJG_CUT0, L), place = false;
    }
  } else if (a.P & ATM_CANT_END) {
    if (bits & 2) {
      cR = dmm;
      gset(G, KJG_CUT1, static_cast<float>(d));
      if (L <= d) gset(G, KJG_CUT1, L), place = false;
    }
  } else {
    if (bits & 1) cL = dmm, gset(G, KJG_CUT0, static_cast<float>(d));
    if (bits & 2) cR = dmm, gset(G, KJG_CUT1, static_cast<float>(d));
    // The cuts cover the whole beam, so the columns take everything. With L 1.0 m and 600 mm at
    // both ends, 1200 >= 1000 and each cut is set to 0.5 m; with one supported end that end takes
    // the full length.
    if (cL + cR >= mm_trunc(L * 1000.0f)) {
      place = false;
      const float h = (bits & 3) == 3 ? L / 2 : (bits & 1) ? L : 0.0f;
      gset(G, KJG_CUT0, h);
      gset(G, KJG_CUT1, (bits & 3) == 3 ? L / 2 : (bits & 2) ? L : 0.0f);
    }
  }
  if (place && L > 0) {
    const double start = member_start(*e, k);
    // The loaded part in line coordinates, in millimetres. A beam starting at 2000 with L 3.0 m
    // and cuts of 600 is loaded from 2600 to 4400.
    const double GS = start + cL, GE = start + mm_trunc(std::round(L * 1000.0)) - cR;
    const bool heavy_snow = snow.kind == SNOW_MULTI;
    line_columns(x, y, z + 1, [&](const elm_rec& ue, int j) {
      const double CS = member_start(ue, j), CE = CS + ue.atm[j].OT[0];
      double ratio, from, len;
      if (!overlap(GS, GE, CS, CE, ratio, from, len)) return;
      kw_kjc_rec U{};
      kjc_read(ue.atm[j].FRD, U);
      // The share of the upper column acts as a point load in the middle of the overlap, in metres
      // from the beam start. An overlap from 2600 with length 900 on a beam starting at 2000 gives
      // 1.05.
      const double at = (len / 2 + from - start) / 1000.0;
      const r6 t1 = results(unit_point(at, L, cf(U, KJC_LONG) * ratio));
      const r6 t2 = results(unit_point(at, L, cf(U, KJC_SEISMIC) * ratio));
      const r6 t3 = results(unit_point(at, L, cf(U, KJC_SNOW) * ratio));
      const r6 t4 = results(unit_point(at, L, cf(U, KJC_SNOW) * snow.f_long * ratio));
      const r6 t5 = results(unit_point(at, L, cf(U, KJC_OWN) * ratio));
      auto add = [&](int off, double v) { gadd(G, off, static_cast<float>(v)); };
      const double* T1 = t1.r;
      add(176, T1[1]), add(180, T1[0]), add(224, T1[3]), add(228, T1[2]), add(252, T1[4]);
      add(392, T1[5]), add(396, T1[5]);
      // For this snow kind the f_long part of the snow load is taken out of the fields just
      // filled; field 396 is not reduced.
      if (heavy_snow) {
        const double* T4 = t4.r;
        add(176, -T4[1]), add(180, -T4[0]), add(224, -T4[3]), add(228, -T4[2]);
        add(252, -T4[4]), add(392, -T4[5]);
      }
      const double* T3 = t3.r;
      add(284, T3[3]), add(288, T3[2]), add(276, T3[1]), add(280, T3[0]), add(292, T3[4]);
      add(400, T3[5]);
      const double* T2 = t2.r;
      const double* T5 = t5.r;
      // A cantilever has one support, so the two shears that the other branch stores apart are
      // summed into the field of the supported end.
      if (a.P & (ATM_CANT_START | ATM_CANT_END)) {
        const int o = (a.P & ATM_CANT_START) ? 0 : 4;
        add(88 + o, T1[2] - T1[3]), add(104 + o, T2[2] - T2[3]);
        add(120 + o, T3[2] - T3[3]), add(416 + o, T5[2] - T5[3]);
      } else {
        add(88, -T1[3]), add(92, T1[2]), add(104, -T2[3]), add(108, T2[2]);
        add(120, -T3[3]), add(124, T3[2]), add(416, -T5[3]), add(420, T5[2]);
      }
    });
  }
  // Both bits are set even when no column stood above, so that the beam counts as handled.
  kjg_state_or(G, KJG_SENT_WALL0 | KJG_SENT_WALL1);
  kjg_write(a.FRD, G);
  return 1;
}

int column_from_above(int x, int y, int z, int k) {
  elm_rec* e = axial_elm(x, y, z);
  if (!e || k < 0 || k >= elm_members(*e)) return 0;
  const elm_atm& a = e->atm[k];
  kw_kjc_rec& Q = g_axial.c;
  if (kjc_read(a.FRD, Q) != 0) return 0;
  const double start = member_start(*e, k);
  // The extensions, stored in metres, are the cuts of the beams resting on this column; they must
  // have been sent before this call, and the storey above must be complete. A column from 1000 to
  // 2000 with 0.6 m to the right reaches to 2600 and takes 600 / 1500 = 0.4 of an upper column
  // from 2000 to 3500. wall_on_beam places the rest on the beam.
  const double lo = start - cf(Q, KJC_EXT_LEFT) * 1000.0;
  const double hi = start + a.OT[0] + cf(Q, KJC_EXT_RIGHT) * 1000.0;
  line_columns(x, y, z + 1, [&](const elm_rec& ue, int j) {
    if (ue.atm[j].P & ATM_WALL_ON_FLOOR) return;
    const double s = member_start(ue, j), en = s + ue.atm[j].OT[0];
    double ratio, from, len;
    if (!overlap(lo, hi, s, en, ratio, from, len)) return;
    kw_kjc_rec U{};
    kjc_read(ue.atm[j].FRD, U);
    cadd(Q, KJC_LONG, static_cast<float>(cf(U, KJC_LONG) * ratio));
    cadd(Q, KJC_SEISMIC, static_cast<float>(cf(U, KJC_SEISMIC) * ratio));
    cadd(Q, KJC_SNOW, static_cast<float>(cf(U, KJC_SNOW) * ratio));
    cadd(Q, KJC_OWN_ABOVE, static_cast<float>(cf(U, KJC_OWN) * ratio));
  });
  // No mark records the transfer: a second call would add the loads from above again.
  kjc_write(a.FRD, Q);
  return 0;
}

int member_items_sum(int x, int y, int z, int k) {
  elm_rec* e = axial_elm(x, y, z);
  if (!e || k < 0 || k >= elm_members(*e)) return 0;
  const elm_atm& a = e->atm[k];
  const uint32_t kind = a.P & ATM_KIND_MASK;
  const bool beam = kind == ATM_WALL_BEAM || kind == ATM_GIRDER || kind == ATM_SMALL_BEAM;
  const bool column = kind == ATM_WALL_COLUMN;
  // The member's own record is held locally because g_axial.g is overwritten by each item in the
  // loop.
  kw_kjg_rec R{};
  kw_kjc_rec Q{};
  if (beam) kjg_read(a.FRD, R);
  if (column) kjc_read(a.FRD, Q);
  const int items = std::clamp<int>(a.cga_count, 0, ATM_CGA_ITEMS);
  for (int i = 0; i < items; ++i) {
    kjg_read(a.CGA[i].FRD, g_axial.g);
    // On a beam the item is a point load at its offset plus the member's position within the beam;
    // on a wall column it is added in full.
    if (beam)
      girder_point_add(2, mm_trunc(gf(R, KJG_SPAN) * 1000.0f), a.CGA[i].OFF + a.GL_MP, R);
    else if (column)
      column_end_add(2, 0, Q, g_axial.g);
  }
  if (beam) kjg_write(a.FRD, R);
  if (column) kjc_write(a.FRD, Q);
  return 0;
}

int beam_end_to_girder(int round, int x, int y, int z, int k) {
  elm_rec* e = axial_elm(x, y, z);
  if (!e || k < 0 || k >= elm_members(*e)) return 0;
  const uint32_t p = e->atm[k].P;
  const int s = beam_end_supports(x, y, z, k);
  // In round 0 a member with columns at both ends has nothing to pass to another beam.
  if (round == 0 && s == 3) return 0;
  kw_kjg_rec& G = g_axial.g;
  // beam_end_to_link sends what is in g_axial.g, so the beam's record has to be there first.
  kjg_read(e->atm[k].FRD, G);
  bool set = false;
  // End 0 is sent from the member that holds the first piece of the beam, and not for a cantilever
  // supported at the other end. An end on a column is left for beam_send_to_walls. The mark is set
  // after a successful delivery, so a failed end may be tried again.
  if (!(p & ATM_CANT_END) && !(kjg_state(G) & KJG_SENT_BEAM0) &&
      (p & (ATM_BEAM_FIRST | ATM_CANT_START)) && !(s & 1) && beam_end_to_link(0, x, y, z, k) == 1) {
    kjg_state_or(G, KJG_SENT_BEAM0);
    set = true;
  }
  if (!(p & ATM_CANT_START) && !(kjg_state(G) & KJG_SENT_BEAM1) &&
      (p & (ATM_BEAM_LAST | ATM_CANT_END)) && !(s & 2) && beam_end_to_link(1, x, y, z, k) == 1) {
    kjg_state_or(G, KJG_SENT_BEAM1);
    set = true;
  }
  if (set) kjg_write(e->atm[k].FRD, G);
  return 0;
}

int beam_end_to_link(int side, int x, int y, int z, int k) {
  const elm_rec* e = axial_elm(x, y, z, false);
  if (!e) return 0;
  struct row {
    uint16_t test;
    int slot;
    int b;  // 0 length when x even, 1 when x odd, 2 always
  };
  static const row rows[2][6] = {
      {{0x0002, 1, 0}, {0x0001, 2, 1}, {0x0300, 4, 1}, {0x0C00, 6, 1}, {0x0500, 3, 2}, {0x0A00, 4, 2}},
      {{0x0020, 8, 0}, {0x0010, 9, 1}, {0x3000, 11, 1}, {0xC000, 13, 1}, {0x5000, 12, 2}, {0xA000, 13, 2}}};
  const row* hit = nullptr;
  // The rows are in order of preference: the first one whose test bits are all set in the link
  // mask wins. A two-bit test such as 0x0300 needs both links.
  for (const row& r : rows[side ? 1 : 0])
    if ((e->link_mask & r.test) == r.test) {
      hit = &r;
      break;
    }
  const elm_rec* n = nullptr;
  int m = 0, nx = 0, ny = 0;
  const calc_tables_state& t = calc_tables();
  if (hit) {
    nx = e->link[hit->slot].x, ny = e->link[hit->slot].y;
    n = axial_elm(nx, ny, z, false);
    m = link_member(hit->slot, x, y, z, nx, ny);
  }
  // The target must be a member with a beam-element record, since the span is taken from there.
  // Returning 0 keeps the caller from marking the end as sent.
  if (!n || m >= elm_members(*n) || n->atm[m].GL_REC < 0 || n->atm[m].GL_REC >= t.beams) {
    err_regist(9001, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    if (side == 0) comp_logf("LEFT DAME (%d,%d,%d)\n", x, y, z);
    return 0;
  }
  const elm_atm& ma = n->atm[m];
  const int32_t len = mm_trunc(ma.OT[0]);
  const bool odd = y_edge_cell(nx, ny);
  // Distance from the start of the receiving member to the joint: either its start or its full
  // length, by the row and the direction of the target. With b 1, length 1800 and GL_MP 900 the
  // load sits at 2700 on a beam along y and at 900 on one along x.
  const int32_t b = hit->b == 2 ? len : (hit->b == 1) == odd ? len : 0;
  kw_kjg_rec R{};
  kjg_read(ma.FRD, R);
  // The span is that of the whole receiving beam, so the position has to include the member's
  // place in it, GL_MP.
  girder_point_add(side, t.gl[ma.GL_REC].L[0], b + ma.GL_MP, R);
  kjg_write(ma.FRD, R);
  return 1;
}

int beam_send_to_walls(int x, int y, int z, int k) {
  elm_rec* e = axial_elm(x, y, z);
  if (!e || k < 0 || k >= elm_members(*e)) return 0;
  const uint32_t p = e->atm[k].P;
  kw_kjg_rec& G = g_axial.g;
  kjg_read(e->atm[k].FRD, G);
  bool sent = false;
  // Tests the SENT_BEAM bits, so an end already given to another beam by beam_end_to_girder is not
  // sent twice. The SENT_WALL bits cannot serve here because wall_on_beam has set them before; one
  // call per beam is therefore required.
  if (!(kjg_state(G) & KJG_SENT_BEAM0) && !(p & ATM_CANT_END) &&
      (p & (ATM_BEAM_FIRST | ATM_CANT_START)) && send_left(x, y, z, k, G) == 1) {
    kjg_state_or(G, KJG_SENT_WALL0);
    sent = true;
  }
  if (!(kjg_state(G) & KJG_SENT_BEAM1) && !(p & ATM_CANT_START) &&
      (p & (ATM_BEAM_LAST | ATM_CANT_END)) && send_right(x, y, z, k, G) == 1) {
    kjg_state_or(G, KJG_SENT_WALL1);
    sent = true;
  }
  if (sent) kjg_write(e->atm[k].FRD, G);
  return 0;
}

namespace {

int send_side(int side, int x, int y, int z, int k, const kw_kjg_rec& G) {
  const elm_rec* e = axial_elm(x, y, z, false);
  if (!e || k < 0 || k >= elm_members(*e)) return 0;
  const int n = elm_members(*e);
  bool any = false;
  if (side == 0)
    for (int j = 0; j < k && j < n; ++j) any = any || is_column(e->atm[j].P);
  else
    for (int j = k + 1; j < n; ++j) any = any || is_column(e->atm[j].P);
  // Without a column on that side the beam ends at the element's border, and its support is found
  // through the links of the element.
  if (!any) return send_via_links(side, x, y, z, k, G);
  const int next = side == 0 ? k - 1 : k + 1;
  // The column must adjoin the beam directly. The load then goes undivided to the run of columns
  // leading away from the beam, and the cut length goes with it.
  if (next >= 0 && next < n && is_column(e->atm[next].P))
    return column_run_share(x, y, z, next, G, side, 0, false) == 0 ? 1 : 0;
  err_regist(9001, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
  comp_logf(side == 0 ? sj("左への伝達重量を伝達出来ない(%d)(%d)(%d)\n")
                      : sj("右への伝達重量を伝達出来ない(%d)(%d)(%d)\n"),
            x, y, z);
  return 0;
}

}  // namespace

int send_left(int x, int y, int z, int k, const kw_kjg_rec& G) { return send_side(0, x, y, z, k, G); }
int send_right(int x, int y, int z, int k, const kw_kjg_rec& G) { return send_side(1, x, y, z, k, G); }

int send_via_links(int side, int x, int y, int z, int k, const kw_kjg_rec& G) {
  (void)k;
  const elm_rec* e = axial_elm(x, y, z, false);
  if (!e) return 0;
  const double a0 = elm_angle(x, y, z);
  struct cand {
    int x, y;
    int16_t m;
    double angle;
  };
  std::vector<cand> c;
  for (int j = 0; j < 7; ++j) {
    const int slot = 7 * side + j;
    const uint16_t bit = ELM_LINK_BIT[side][j];
    // A link counts when it exists and is also marked as a support.
    if (!(e->link_mask & bit) || !(e->support_mask & bit)) continue;
    const int nx = e->link[slot].x, ny = e->link[slot].y;
    c.push_back({nx, ny, link_member(slot, x, y, z, nx, ny), elm_angle(nx, ny, z)});
  }
  if (c.empty()) return 0;
  // Angles may differ by half a degree. Differences of two angles are not reduced to one turn,
  // hence the several targets: a beam at -90 and a wall at 180 differ by 270 and are
  // perpendicular.
  auto near = [](double d, std::initializer_list<double> to) {
    for (double t : to)
      if (std::fabs(d - t) <= 0.5) return true;
    return false;
  };
  // A wall continuing in the beam's direction takes the whole load, and the first one found is
  // used.
  for (const cand& n : c)
    if (near(n.angle - a0, {0.0, 180.0, -180.0}))
      return column_run_share(n.x, n.y, z, n.m, G, side, 0, false) == 0 ? 1 : 0;
  std::vector<cand> perp;
  for (const cand& n : c)
    if (near(n.angle - a0, {90.0, -90.0, 270.0, -270.0})) perp.push_back(n);
  // Perpendicular walls come next, and walls at other angles serve only when there are none. Each
  // chosen wall gets an equal part, and its run is followed both ways because the beam may meet it
  // anywhere along its length.
  const std::vector<cand>& use = perp.empty() ? c : perp;
  int delivered = 0;
  for (const cand& n : use)
    if (column_run_share(n.x, n.y, z, n.m, G, side, static_cast<int>(use.size()), true) == 0)
      delivered = 1;
  return delivered;
}

int column_run_share(int x, int y, int z, int m, const kw_kjg_rec& G, int side, int n, bool both) {
  const elm_rec* e0 = axial_elm(x, y, z, false);
  if (!e0 || m < 0 || m >= elm_members(*e0) || !is_column(e0->atm[m].P)) {
    err_regist(9001, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    comp_logf("column run: no wall column (%d,%d,%d) member %d\n", x, y, z, m);
    return -1;
  }
  struct col {
    int32_t rec;
    double len;
  };
  // The run is collected completely before anything is written, because each share depends on the
  // total length.
  std::vector<col> run{{e0->atm[m].FRD, e0->atm[m].OT[0]}};
  int dx, dy;
  line_step(x, y, dx, dy);
  const int limit = along_limit(x, y);
  for (int dir = 0; dir < 2; ++dir) {
    // Without both, the run extends only away from the beam: to lower positions for side 0, to
    // higher ones for side 1.
    if (!(both || side == dir)) continue;
    const int sgn = dir == 0 ? -1 : 1;
    bool stop = false;
    auto take = [&](const elm_rec& e, int j) {
      // The first member that is not a wall column ends the run in this direction.
      if (!is_column(e.atm[j].P)) return false;
      run.push_back({e.atm[j].FRD, e.atm[j].OT[0]});
      return true;
    };
    const int n0 = elm_members(*e0);
    for (int j = m + sgn; j >= 0 && j < n0 && !stop; j += sgn) stop = !take(*e0, j);
    for (int s = 1; !stop; ++s) {
      const int cx = x + sgn * s * dx, cy = y + sgn * s * dy;
      const int t = along(cx, cy);
      // The outermost cells of the line are not entered.
      if (dir == 0 ? t <= 1 : t >= limit - 2) break;
      if (axial_hidden(cx, cy, z)) continue;
      const elm_rec* e = axial_elm(cx, cy, z);
      if (!e || elm_members(*e) == 0) break;
      const int ne = elm_members(*e);
      for (int i = 0; i < ne && !stop; ++i) stop = !take(*e, dir == 0 ? ne - 1 - i : i);
    }
  }
  double total = 0;
  for (const col& c : run) total += c.len;
  // Without length there is nothing to divide by; the caller learns from -1 that the load was not
  // delivered.
  if (!(total > 0)) {
    comp_logf("column run: no length (%d,%d,%d)\n", x, y, z);
    return -1;
  }
  for (const col& c : run) {
    kw_kjc_rec Q{};
    if (kjc_read(c.rec, Q) != 0) continue;
    // The shares add up to the load divided by n, or to the full load for n 0. Lengths of 900, 900
    // and 1800 give a quarter, a quarter and a half. Q is local, so G may be the shared girder
    // record and stays unchanged.
    column_end_share(side, n, Q, G, c.len, total);
    kjc_write(c.rec, Q);
  }
  return 0;
}
