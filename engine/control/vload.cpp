/*
 * Puts the own weight of walls, beams and cantilevers into the girder and column load records of
 * one selected file pair. kj_calc drives it: it picks the pair, holds the wall list in memory,
 * stores densities and moduli in the records, adds the weights, hands over wall parts and ends
 * with KJSET. The density pass must come before the weight pass, which reads the gammas back from
 * the records. The shared state g_vl carries the file pair, the wall list and a cache of finish
 * weights between these steps. KJ_OWN_DONE in a record stops a repeated run from adding its weight
 * twice.
 */
#include "engine/control/vload.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/numerics/beamform.h"
#include "common/progress/progress.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "platform/plat_text.h"

namespace {

vload_state g_vl;

// The output is zeroed before the range check, so a caller that ignores the result still works
// with a zero record when the index is out of range. List numbers are 1-based in the records, so
// "none" (0) arrives here as -1 and takes that path.
template <class T>
bool get_one(int n, int32_t r, T& out) {
  std::memset(&out, 0, sizeof out);
  if (r < 0 || r >= wfc_rcnt(n)) return false;
  return calc_read(n, r, 1, &out) == 1;
}

template <class T>
bool get_rec(int file, int count_kind, int32_t r, T& rec) {
  std::memset(&rec, 0, sizeof rec);
  // Two limits apply: the member count of the tables and the rows really in the file. An index
  // must be below both.
  const int32_t cap = calc_tables().kicnt.count[count_kind];
  if (r < 0 || r >= cap || r >= wfc_rcnt(file)) {
    comp_logf("load record %d of file %d not held\n", r, file);
    return false;
  }
  return calc_read(file, r, 1, &rec) == 1;
}

// The floats of bytes [from, to) of a record are finite.
bool finite_range(const void* rec, size_t from, size_t to) {
  // Steps through whole 4-byte words. memcpy reads each one as a float without relying on
  // alignment or on the type of the field.
  for (size_t o = from; o + 4 <= to; o += 4) {
    float v;
    std::memcpy(&v, static_cast<const char*>(rec) + o, 4);
    if (!std::isfinite(v)) return false;
  }
  return true;
}
// The load values of a record (label, flag words and junction numbers left out).
bool finite_words(const kw_kjg_rec& r) {
  // The ranges follow the field order of the record, so moving a field changes what is checked.
  // Integer fields must stay outside them: a 32-bit -1, for example, has the bit pattern of a NaN
  // and would block the write.
  return finite_range(&r, offsetof(kw_kjg_rec, own), offsetof(kw_kjg_rec, B)) &&
         finite_range(&r, offsetof(kw_kjg_rec, DFL_own), offsetof(kw_kjg_rec, end_moment)) &&
         finite_range(&r, offsetof(kw_kjg_rec, comp16), sizeof r);
}
bool finite_words(const kw_kjc_rec& r) {
  return finite_range(&r, offsetof(kw_kjc_rec, own_weight), offsetof(kw_kjc_rec, B)) &&
         finite_range(&r, offsetof(kw_kjc_rec, above_own), sizeof r);
}

template <class T>
bool put_rec(int file, int count_kind, int32_t r, const T& rec) {
  const int32_t cap = calc_tables().kicnt.count[count_kind];
  if (r < 0 || r >= cap || r >= wfc_rcnt(file)) return false;
  // One bad load refuses the whole record, so the file keeps the row it had before.
  if (!finite_words(rec)) {
    comp_logf("load record %d of file %d: a load is not a number, record not written\n", r, file);
    return false;
  }
  // calc_write reports success as 0, while calc_read returns the number of rows read.
  return calc_write(file, r, 1, &rec) == 0;
}

// The visible edge cells of every level with their elements, member by member.
template <class F>
void member_walk(F&& f) {
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2, nz = model_grid(g_model).nz;
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny2; ++y)
      for (int x = 0; x < nx2; ++x) {
        const idseg_rec* c = model_cell(g_model, x, y, z);
        if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
        elm_rec* e = ELMS(x, y, z);
        if (!e) continue;
        // Caps the stored member count at ELM_MEMBERS, so an oversized N cannot carry the loop
        // past that limit.
        const int n = std::min<int>(e->N, ELM_MEMBERS);
        for (int k = 0; k < n; ++k) f(x, y, z, *e, k);
      }
}

// W_SEG record of edge cell (x, y, z); nullptr when it has none.
const wseg_rec* edge_rec(int x, int y, int z) { return model_edge(g_model, x, y, z); }

// 0-based list entry of slot s of the edge's W_SEG record (-1 none).
int edge_entry(int x, int y, int z, int s) {
  // Slots hold 1-based numbers: 5 gives entry 4, and an empty slot (0) gives -1, the same as an
  // edge without a record.
  const wseg_rec* w = edge_rec(x, y, z);
  return w ? w->slot[s] - 1 : -1;
}

// Storey number of level z (the storey table's number field), 0 without a table.
int16_t storey_of(int z) {
  const calc_tables_state& t = calc_tables();
  return t.stor && z >= 0 && z < t.storeys ? t.stor[z].group : 0;
}

// Rows of one work file read whole into a block of the allocation seam.
template <class T>
struct rows {
  calc_block<T> block;
  size_t n = 0;
  size_t size() const { return n; }
  const T& operator[](size_t i) const { return block.p[i]; }
  // False (error 8000 and `fail` in the run log) when the block cannot be had. A file of
  // another record size counts as empty.
  bool read(int file, const char* fail) {
    const int32_t c = wfc_rcnt(file);
    // An empty file or a foreign record size still returns true, with n left at 0. Callers
    // therefore have to check size() before they rely on the rows.
    if (c <= 0 || wfc_recsize(file) != static_cast<int32_t>(sizeof(T))) return true;
    if (!block.take(static_cast<size_t>(c), 8000, fail)) return false;
    // A short read leaves c zero rows instead of a partly filled block. Their material code 0 then
    // matches no master row.
    if (calc_read(file, 0, c, block.p) != c) std::memset(static_cast<void*>(block.p), 0, sizeof(T) * c);
    n = static_cast<size_t>(c);
    return true;
  }
};

// Concrete master rows and the storey material rows, read once per CONS.
struct materials {
  rows<mconc_rec> con;
  rows<ki_wl_rec> kwl;
  rows<so_gs_rec> kgs;
  const mconc_rec* code(int c) const {
    // Codes are 1-based. Code 0 or one past the last row gives nullptr, which gamma, e and g turn
    // into 0.
    return c >= 1 && c <= static_cast<int>(con.size()) ? &con[static_cast<size_t>(c - 1)] : nullptr;
  }
  float gamma(int c) const { return code(c) ? code(c)->gamma : 0.0f; }
  float e(int c) const { return code(c) ? code(c)->e : 0.0f; }
  float g(int c) const { return code(c) ? code(c)->g : 0.0f; }
  // Rows run from the top storey down; level 0 shares the wall row of level 1.
  int wall_code(int z) const {
    // With 5 rows, level 4 reads row 0 and level 1 reads row 3. Level 0 is raised to 1 and also
    // reads row 3.
    const int i = static_cast<int>(kwl.size()) - 1 - std::max(z, 1);
    return i >= 0 && i < static_cast<int>(kwl.size()) ? kwl[static_cast<size_t>(i)].wall_conc : 0;
  }
  const so_gs_rec* beam_row(int z) const {
    // Counts from the last row: with 5 rows, level 0 reads row 4 and level 4 reads row 0. Unlike
    // the wall rows, level 0 has a row of its own.
    const int i = static_cast<int>(kgs.size()) - 1 - z;
    return i >= 0 && i < static_cast<int>(kgs.size()) ? &kgs[static_cast<size_t>(i)] : nullptr;
  }
};

bool section_of(const kw_kjg_rec& r) {
  return std::fabs(r.depth) >= 0.00001f && std::fabs(r.width) >= 0.00001f;
}

// Adds a beam-formula result into case block row (C, Q, M, deflection).
void add_block(kw_kjg_rec& r, int row, const beam_end_rec& b, float* defl) {
  // Index 0 is the start end and 1 the far end, with the signs the beam formula returns. Results
  // are added, so several load cases can pile up in one row.
  r.C[row][0] += static_cast<float>(b.m_start);
  r.C[row][1] += static_cast<float>(b.m_far);
  r.Q[row][0] += static_cast<float>(b.v_start);
  r.Q[row][1] += static_cast<float>(b.v_far);
  r.M[row] += static_cast<float>(b.m_mid);
  *defl += static_cast<float>(b.defl_num);
}
void add_item(kjg_item_blk& t, const beam_end_rec& b) {
  t.C[0] += static_cast<float>(b.m_start);
  t.C[1] += static_cast<float>(b.m_far);
  t.Q[0] += static_cast<float>(b.v_start);
  t.Q[1] += static_cast<float>(b.v_far);
  t.M += static_cast<float>(b.m_mid);
}

// Adds an end pair into the four total pairs (long-term and seismic, accumulated and storey).
void add_totals(kw_kjg_rec& r, float a, float b) {
  for (float* p : {r.N_T, r.N_K, r.N_JT, r.N_JK}) {
    p[0] += a;
    p[1] += b;
  }
}

// The end pairs of the own weight and of the small-beam weight into the totals; done bit.
void own_totals(kw_kjg_rec& r) {
  // Adds the whole current own and B_D pairs, not just the latest share. It must run once per
  // record, after the end pairs are complete, or earlier shares count twice.
  add_totals(r, r.own[0], r.own[1]);
  add_totals(r, r.B_D[0], r.B_D[1]);
  r.B |= KJ_OWN_DONE;
}

// Line load of a beam's own weight (kN/m) for wk_gmd and wk_gmdcg, from its record's
// section; false (logged with text) for zero dimensions of an ordinary beam.
bool beam_line_load(const elm_atm& m, kw_kjg_rec& r, int entry, int kind, const char* text,
                    double& q) {
  // Starts from zero, so a GL_REC outside the table gives zero dimensions and an ordinary beam
  // ends in the error branch below.
  gl_elm_rec g{};
  const calc_tables_state& t = calc_tables();
  if (t.gl && m.GL_REC >= 0 && m.GL_REC < t.beams) g = t.gl[m.GL_REC];
  const double L = g.L[0] / 1000.0, D = g.L[1] / 1000.0, B = g.L[2] / 1000.0;
  // Stored before the zero check, so even a rejected beam leaves its dimensions in the record.
  r.span = static_cast<float>(L);
  r.depth = static_cast<float>(D);
  r.width = static_cast<float>(B);
  const bool lumber = (m.P & ATM_TWO_BY_FOUR) != 0;
  if (!lumber && (L == 0 || D == 0 || B == 0)) {
    comp_logf(text, static_cast<long>(m.GL_REC), L, D, B);
    return false;
  }
  double w, gamma;
  int16_t d = 0;
  // Kind 0 is a wall beam, weighed from the wall list. Other kinds use the girder list, which also
  // returns the slab thickness d to take off the depth.
  if (kind == 0) {
    w = wlist_area_weight(entry, nullptr);
    gamma = r.gamma_wall;
    if (lumber) w += wlist_item_weight(entry);
  } else {
    w = glist_finish_weight(entry, L, D, B, &d);
    gamma = r.gamma_beam;
  }
  if (lumber) gamma = 0;
  // Concrete and finish per side area times the depth below the slab. With gamma 24, B 0.3, w 0.5,
  // D 0.6 and d 150 this is (7.2 + 0.5) * 0.45 = 3.465.
  q = (gamma * B + w) * (D - d / 1000.0);
  // For a lumber beam outside the wall list, the line weight from the girder list and its size
  // record replaces q entirely.
  if (lumber && kind != 0) {
    glist_rec gl;
    wk_sunpo_rec su;
    get_one(WF_GLIST, entry, gl);
    get_one(WF_WK_SUNPO, gl.sunpo - 1, su);
    q = glist_lumber_line_weight(gl, su);
  }
  return true;
}

// Root shear of a cantilever on end e of the own-weight, long-term and seismic blocks, its
// root moment on their mid-span moments.
void add_root(kw_kjg_rec& r, int e, const cant_end_rec& c) {
  const float v = static_cast<float>(c.v_root), mo = static_cast<float>(c.m_root);
  // The root shear goes into own even for a small beam, whereas wk_gmd puts a small beam's end
  // loads into B_D.
  r.own[e] += v;
  r.Q[0][e] += v;
  r.item[0].Q[e] += v;
  r.item[2].Q[e] += v;
  r.M[0] += mo;
  r.item[0].M += mo;
  r.item[2].M += mo;
}

// Root moment and shear of a cantilever of length l under load q.
cant_end_rec cant_load(double q, double l) {
  beam_case_rec in{};
  in.load_q = q;
  in.cant_len = l;
  cant_end_rec out{};
  cant_udl(in, out);
  return out;
}

}  // namespace

vload_state& vload() { return g_vl; }

beam_end_rec vload_part_load(double q, double width, double span, double start, double len) {
  beam_case_rec in{};
  in.load_q = q;
  in.width1 = width;
  in.span_len = span;
  in.load_start = start;
  in.load_len = len;
  beam_end_rec out{};
  // With a zero or negative span the formula is skipped and the result stays zero. Lumber beams
  // can arrive here with span 0, since beam_line_load exempts them from its zero check.
  if (span > 0) beam_part_udl(in, out);
  return out;
}

void vload_reset() {
  // The density table is freed first, because the assignment below overwrites the only pointer
  // this state has to it.
  calc_free(g_vl.wall_gamma);
  g_vl = vload_state{};
}

// Type 2, for example, selects 99 for girders and 100 for columns. A type outside 0 to 3 returns
// -1 and leaves the earlier selection in force.
int kj_set_select(int16_t type) {
  static const int16_t files[4][2] = {{122, 123}, {170, 171}, {99, 100}, {119, 120}};
  if (type < 0 || type > 3) return -1;
  g_vl.girder_file = files[type][0];
  g_vl.column_file = files[type][1];
  return 0;
}
int kj_girder_file() { return g_vl.girder_file; }
int kj_column_file() { return g_vl.column_file; }

void kjc_add_load(kw_kjc_rec& r, float v) {
  r.N_K += v;
  r.N_T += v;
  r.N_JK += v;
  r.N_JT += v;
}

bool kjg_get(int32_t r, kw_kjg_rec& rec) { return get_rec(g_vl.girder_file, KICNT_GIRDERS, r, rec); }
bool kjg_put(int32_t r, const kw_kjg_rec& rec) { return put_rec(g_vl.girder_file, KICNT_GIRDERS, r, rec); }
bool kjc_get(int32_t r, kw_kjc_rec& rec) { return get_rec(g_vl.column_file, KICNT_COLUMNS, r, rec); }
bool kjc_put(int32_t r, const kw_kjc_rec& rec) { return put_rec(g_vl.column_file, KICNT_COLUMNS, r, rec); }

bool wlist_get(int32_t entry, wlist_rec& w) {
  // Serves entries from memory while kj_calc holds the list, otherwise from the file. Either way
  // an out-of-range entry gives a zeroed record and false.
  if (!g_vl.wlist_held) return get_one(WF_WLIST, entry, w);
  std::memset(&w, 0, sizeof w);
  if (entry < 0 || entry >= static_cast<int32_t>(g_vl.wlist.size())) return false;
  w = g_vl.wlist[static_cast<size_t>(entry)];
  return true;
}

float wlist_area_weight(int entry, bool* concrete) {
  // Set before the early return, so the caller's flag has a definite value on the error path too.
  if (concrete) *concrete = false;
  if (entry < 0) {
    err_regist(8006, static_cast<int16_t>(entry + 1), -1, -1);
    comp_logf("WLIST rec(%ld) error\n", static_cast<long>(entry));
    return 0.0f;
  }
  wlist_rec w;
  wlist_get(entry, w);
  if (concrete) *concrete = std::fabs(w.conc_thick) >= 1e-7f;
  // Three layers of 120 give 3 * 120 / 1000 = 0.36.
  return static_cast<float>(w.layers * static_cast<double>(w.layer_weight) / 1000.0);
}

double wlist_item_weight(int entry) {
  wlist_rec w;
  if (entry < 0 || !wlist_get(entry, w)) return 0.0;
  double sum = 0.0;
  const int n = std::clamp<int>(w.finish_count, 0, 10);
  for (int k = 0; k < n; ++k) {
    mslbdl_rec d;
    if (!get_one(WF_MSLBDL, w.finish[k] - 1, d)) continue;
    double v = d.value * 0.001;
    // An item not given per area is scaled by its quantity: value 200 with quantity 500 adds 0.2 *
    // 0.5 = 0.1. A per-area item of 200 adds 0.2 whatever its quantity.
    if (d.per_area == 0) v *= w.finish_qty[k] * 0.001;
    sum += v;
  }
  return sum;
}

float glist_finish_weight(int entry, double /*L*/, double D, double B, int16_t* slab) {
  if (slab) *slab = 0;
  if (entry < 0) {
    err_regist(8007, static_cast<int16_t>(entry + 1), -1, -1);
    comp_logf("GLIST rec(%ld) error\n", static_cast<long>(entry));
    return 0.0f;
  }
  // The finish weight depends on the section, so a slot holds one entry at one section.
  for (glist_slot& s : g_vl.glist)
    if (s.use > 0 && s.entry == entry && s.depth == D && s.width == B) {
      // The exact comparison of doubles works when callers derive the section from the same whole
      // numbers by the same division by 1000. The use count decides which slot is given up later.
      ++s.use;
      if (slab) *slab = s.slab;
      return s.value;
    }
  glist_rec g;
  get_one(WF_GLIST, entry, g);
  const double f = D - g.slab_thick / 1000.0, wf = g.finish_load / 1000.0;
  double v = 0.0;
  // Spreads the finish over the depth below the slab, because callers multiply by that depth
  // again. Load 0.5 on girth 1.2 with f 0.45 gives 1.333, and 1.333 * 0.45 returns 0.6. A beam
  // with almost no depth below the slab gets 0, which avoids dividing by zero.
  if (f >= 0.0001) v = wf * glist_finish_girth(g.finish_shape, D, B, g.slab_thick / 1000.0) / f;
  glist_slot* slot = nullptr;
  for (glist_slot& s : g_vl.glist)
    if (s.use == 0) {
      slot = &s;
      break;
    }
  if (!slot) {
    // With no free slot, the least used one is replaced, the first of them on a tie. The new entry
    // starts again at one use.
    slot = &g_vl.glist[0];
    for (glist_slot& s : g_vl.glist)
      if (s.use < slot->use) slot = &s;
  }
  *slot = glist_slot{1, entry, D, B, static_cast<float>(v), g.slab_thick};
  if (slab) *slab = g.slab_thick;
  return slot->value;
}

int wall_col_weight(int x, int y, int z, const elm_atm& m, kw_kjc_rec& r, int entry) {
  const double L = m.OT[0] / 1000.0, H = m.OT[1] / 1000.0;
  // Lumber walls get thickness 0, which removes the concrete term and leaves only the area weight
  // w.
  const double t = (m.P & ATM_TWO_BY_FOUR) ? 0.0 : m.OT[2] / 1000.0;
  r.L = static_cast<float>(L);
  r.H = static_cast<float>(H);
  r.f112 = static_cast<float>(t);
  double gamma, w, d = 0.0;
  if (m.P & ATM_FOUNDATION) {
    gamma = r.gamma_beam;
    w = glist_finish_weight(entry, L, H, t, nullptr);
    glist_rec g;
    get_one(WF_GLIST, m.LST - 1, g);
    d = g.slab_thick / 1000.0;
  } else {
    gamma = r.gamma_wall;
    w = wlist_area_weight(entry, nullptr) + wlist_item_weight(entry);
  }
  double hb = 0.0, extra = 0.0;
  if (m.P & ATM_BEAM_ON_COLUMN) {
    const double a = m.ST[0] / 1000.0, b = m.ST[1] / 1000.0;
    // Only the width by which the beam exceeds the wall counts, since the wall term already covers
    // the rest: beam 400 on wall 150 gives 0.25. A narrower beam gives 0.
    const double e = std::max(0.0, (m.ST[2] - m.OT[2]) / 1000.0);
    const double wb = glist_finish_weight(m.STLST - 1, a, b, e, nullptr);
    glist_rec g;
    get_one(WF_GLIST, m.STLST - 1, g);
    // The wall finish stops below the beam, whose own finish is in wb, so hb shortens only the
    // finish term of the weight.
    hb = g.depth / 1000.0;
    extra = (e * r.gamma_beam + wb) * a * b;
    // A lumber beam over the column weighs as its lumber, not as the storey's beam concrete.
    wk_sunpo_rec su;
    if (glist_lumber(g) && get_one(WF_WK_SUNPO, g.sunpo - 1, su)) extra = glist_lumber_line_weight(g, su) * a + wb * a * b;
  }
  // With H 3, L 2, t 0.2, gamma 24, w 1 and no slab or beam, this is 28.8 + 6 = 34.8.
  double weight = (H - d) * L * t * gamma + (H - hb - d) * L * w + extra;
  if (m.P & ATM_OPENING) {
    const elm_rec* e = ELMS(x, y, z);
    const int n = e ? std::min<int>(e->FLG, ELM_OPENINGS) : 0;
    for (int k = 0; k < n; ++k) {
      const elm_opn& o = e->opn[k];
      // The openings are listed for the whole cell. Only those whose first end point equals this
      // member's MP are deducted here.
      if (static_cast<uint16_t>(o.ep[0].u) != static_cast<uint32_t>(m.MP)) continue;
      klist2x4_rec kl;
      if (!get_one(WF_KLIST2X4, o.klist - 1, kl) || o.klist_item < 1 || o.klist_item > 5) continue;
      const klist_opening& row = kl.opening[o.klist_item - 1];
      // An opening of 1800 by 2000 takes off 3.6 times w.
      weight -= row.width / 1000.0 * (row.height / 1000.0) * w;
    }
  }
  const float own = static_cast<float>(weight);
  r.own_weight += own;
  kjc_add_load(r, own);
  r.B |= KJ_OWN_DONE;
  return 0;
}

int wk_gmd(const elm_atm& m, kw_kjg_rec& r, int entry, int kind) {
  double q = 0;
  if (!beam_line_load(m, r, entry, kind, "wk_gmd glrec(%ld) BZ zero (%f)(%f)(%f)\n", q)) return -1;
  const double L = r.span;
  const beam_end_rec b = vload_part_load(q, 1.0, L, 0.0, L);
  // The target depends on the beam type, but own_totals adds both pairs, so either way the weight
  // reaches the totals.
  float* end = (m.P & ATM_SMALL_BEAM) ? r.B_D : r.own;
  // The start shear is negated for the end loads, while add_block and add_item keep the formula's
  // sign.
  end[0] += static_cast<float>(-b.v_start);
  end[1] += static_cast<float>(b.v_far);
  add_block(r, 0, b, &r.DFL_own);
  add_item(r.item[0], b);
  add_item(r.item[2], b);
  // add_item carries no deflection, so the deflection belonging to the two item blocks is added
  // here.
  r.DFL[5] += static_cast<float>(b.defl_num);
  r.DFL[7] += static_cast<float>(b.defl_num);
  own_totals(r);
  return 0;
}

int wk_gmdcg(const elm_atm& m, kw_kjg_rec& r, int entry, int kind) {
  double q = 0;
  if (!beam_line_load(m, r, entry, kind, "wk_gmdcg glrec(%ld) Bz Zero(%f)(%f)(%f)\n", q))
    return -1;
  const cant_end_rec c = cant_load(q, r.span);
  // The root is at index 0 when ATM_CANT_START is set, otherwise at index 1.
  const int e = (m.P & ATM_CANT_START) ? 0 : 1;
  add_root(r, e, c);
  own_totals(r);
  return 0;
}

int wk_cgmd(const elm_atm& m) {
  int result = 0;
  const int items = std::clamp<int>(m.cga_count, 0, ATM_CGA_ITEMS);
  for (int j = 0; j < items; ++j) {
    const elm_cga& it = m.CGA[j];
    kw_kjg_rec r;
    if (!kjg_get(it.FRD, r)) continue;
    // A second run leaves an item's own weight as the first run made it.
    if (r.B & KJ_OWN_DONE) continue;
    const double L = it.OT[0] / 1000.0, D = it.OT[1] / 1000.0, B = it.OT[2] / 1000.0;
    r.span = static_cast<float>(L);
    r.depth = static_cast<float>(D);
    r.width = static_cast<float>(B);
    if (L == 0 || D == 0 || B == 0) {
      comp_logf("wk_cgmd cga[%d] Bz Zero(%f)(%f)(%f)\n", j, L, D, B);
      // One bad item makes the result -1, but the remaining items are still worked out. The bad
      // one is not written, so its done bit stays clear in the file.
      result = -1;
      continue;
    }
    int16_t d = 0;
    const double w = glist_finish_weight(it.LST - 1, L, D, B, &d);
    // For these items gamma_wall holds the density of the beam concrete, which vload_cons stored
    // there.
    const double q = (B * r.gamma_wall + w) * (D - d / 1000.0);
    const cant_end_rec c = cant_load(q, L);
    const int e = (it.NS == 2 || it.NS == 3) ? 1 : 0;
    add_root(r, e, c);
    add_totals(r, r.own[0], r.own[1]);
    r.B |= KJ_OWN_DONE;
    kjg_put(it.FRD, r);
  }
  return result;
}

int vload_cons() {
  materials mt;
  if (!mt.con.read(WF_MCONC, "con iimalloc error\n") || !mt.kwl.read(WF_KI_WL, "kwl iimalloc error\n") ||
      !mt.kgs.read(WF_SO_GS, "kgs iimalloc error\n"))
    return -1;
  const int nz = model_grid(g_model).nz;
  // Every level needs its rows of both storey material files.
  if (static_cast<int>(mt.kgs.size()) < nz || static_cast<int>(mt.kwl.size()) < std::max(nz, 2)) {
    progress_line(sj(mt.kgs.size() < static_cast<size_t>(nz) ? "SO_GS 無し\n" : "KI_WL 無し\n"));
    return -1;
  }
  // The new table is allocated before the old one is freed, so a failed allocation leaves the
  // previous table and level count usable.
  float* table = static_cast<float*>(
      calc_alloc(static_cast<size_t>(std::max(nz, 1)) * sizeof(float), 8000, "kwl iimalloc error\n"));
  if (!table) return -1;
  calc_free(g_vl.wall_gamma);
  g_vl.wall_gamma = table;
  g_vl.levels = nz;
  for (int z = 0; z < nz; ++z) table[z] = mt.gamma(mt.wall_code(z));

  member_walk([&](int x, int y, int z, elm_rec& e, int k) {
    (void)x, (void)y;
    const elm_atm& m = e.atm[k];
    const uint32_t kind = m.P & ATM_KIND_MASK;
    const so_gs_rec* row = mt.beam_row(z);
    const int first = row ? row->beam_conc : 0, second = row ? row->slab_conc : 0;
    // Level 0 walls take the beam concrete of their storey, and higher levels take the wall row.
    const int wall = z == 0 ? first : mt.wall_code(z);
    if (kind == ATM_WALL_COLUMN) {
      kw_kjc_rec r;
      if (kjc_get(m.FRD, r)) {
        r.gamma_wall = mt.gamma(wall);
        r.gamma_slab = mt.gamma(second);
        r.gamma_beam = mt.gamma(first);
        r.mat[0] = mt.e(wall);
        r.mat[1] = mt.g(wall);
        kjc_put(m.FRD, r);
      }
    } else if (kind == ATM_WALL_BEAM || kind == ATM_GIRDER || kind == ATM_SMALL_BEAM) {
      kw_kjg_rec r;
      if (kjg_get(m.FRD, r)) {
        r.gamma_wall = mt.gamma(wall);
        r.gamma_slab = mt.gamma(second);
        r.gamma_beam = mt.gamma(first);
        const int mc = kind == ATM_WALL_BEAM ? mt.wall_code(z) : first;
        r.mat[0] = mt.e(mc);
        r.mat[1] = mt.g(mc);
        // Judged from the dimensions already in the record. vload_mind sets it again once it has
        // stored the real section.
        r.end_moment = section_of(r) ? 1 : 0;
        kjg_put(m.FRD, r);
      }
    }
    const int items = std::clamp<int>(m.cga_count, 0, ATM_CGA_ITEMS);
    for (int j = 0; j < items; ++j) {
      kw_kjg_rec r;
      if (!kjg_get(m.CGA[j].FRD, r)) continue;
      r.gamma_wall = mt.gamma(first);
      kjg_put(m.CGA[j].FRD, r);
    }
  });
  ml_slist_refresh();
  return 0;
}

int vload_mind() {
  member_walk([&](int x, int y, int z, elm_rec& e, int k) {
    const elm_atm& m = e.atm[k];
    const uint32_t kind = m.P & ATM_KIND_MASK;
    const int16_t s = storey_of(z);
    if (kind == ATM_WALL_COLUMN) {
      kw_kjc_rec r;
      if (kjc_get(m.FRD, r) && !(r.B & KJ_OWN_DONE)) {
        // Foundation members are weighed from the girder list, so their entry comes from the beam
        // slot of the edge.
        const int entry = edge_entry(x, y, z, (m.P & ATM_FOUNDATION) ? WS_BEAM : WS_WALL);
        wall_col_weight(x, y, z, m, r, entry);
        r.head.level = s;
        kjc_put(m.FRD, r);
      }
    } else if (kind == ATM_WALL_BEAM || kind == ATM_GIRDER || kind == ATM_SMALL_BEAM) {
      kw_kjg_rec r;
      if (kjg_get(m.FRD, r) && !(r.B & KJ_OWN_DONE)) {
        const int wk = kind == ATM_WALL_BEAM ? 0 : 2;
        int res;
        // Cantilevers take their list entry from the member itself, other beams from the slot of
        // the edge.
        if (m.P & (ATM_CANT_START | ATM_CANT_END))
          res = wk_gmdcg(m, r, m.LST - 1, wk);
        else
          res = wk_gmd(m, r, edge_entry(x, y, z, wk == 0 ? WS_WALL : WS_BEAM), wk);
        // A beam that failed is also written, with its level and dimensions. Its done bit is still
        // clear, so a later run tries it again.
        r.head.level = s;
        r.end_moment = section_of(r) ? 1 : 0;
        kjg_put(m.FRD, r);
        if (res != 0) comp_logf("Locate (%d)(%d)(%d).(%d)\n", x, y, z, k);
      }
    }
    // Attached cantilever items are handled for every member kind, even when the member's own
    // weight was done before, since each item has its own done bit.
    if (m.cga_count > 0 && wk_cgmd(m) != 0) comp_logf("Locate (%d)(%d)(%d).(%d)\n", x, y, z, k);
  });
  return 0;
}

int vload_wh() {
  member_walk([&](int x, int y, int z, elm_rec& e, int k) {
    if (e.atm[k].P & (ATM_WAIST_WALL | ATM_HANGING_WALL | ATM_OPENING)) wall_part_handover(x, y, z, k);
  });
  return 0;
}

namespace {

// The wall list held for the calculation of one set: read whole when its record size is the
// layout's and the read succeeds (otherwise each entry is read from the file, as outside it).
struct wlist_hold {
  wlist_hold() {
    vload_state& v = g_vl;
    v.wlist.clear();
    const int32_t n = wfc_rcnt(WF_WLIST);
    if (n > 0 && wfc_recsize(WF_WLIST) == static_cast<int32_t>(sizeof(wlist_rec))) {
      v.wlist.resize(static_cast<size_t>(n));
      // A short read counts as not held. The rows are then dropped and wlist_get goes back to the
      // file.
      v.wlist_held = calc_read(WF_WLIST, 0, n, v.wlist.data()) == n;
    } else {
      v.wlist_held = n <= 0;  // an empty list holds no entry either way
    }
    if (!v.wlist_held) v.wlist.clear();
  }
  // Ends the hold on every way out of kj_calc, so later calls read the file again rather than an
  // old copy.
  ~wlist_hold() {
    g_vl.wlist_held = false;
    g_vl.wlist.clear();
  }
  // A copy would end the hold for everyone when it is destroyed.
  wlist_hold(const wlist_hold&) = delete;
  wlist_hold& operator=(const wlist_hold&) = delete;
};

}  // namespace

int kj_calc(int16_t type) {
  if (kj_set_select(type) != 0) return -1;
  // Lives until kj_calc returns, so the list is still held while KJSET runs.
  const wlist_hold held;
  if (type == 1) {
    // The 2 set is rebuilt from zero by its own calculation.
    wfc_clear(WF_KW_KJG2);
    wfc_clear(WF_KW_KJC2);
    const kicnt_rec& k = calc_tables().kicnt;
    // Counts beyond the files' capacities stop the calculation; a failed initialisation is
    // logged and the calculation goes on over what the set holds.
    if (!load_counts_fit(k.count[KICNT_COLUMNS], k.count[KICNT_GIRDERS])) return -1;
    auto zeroed = [](int file, int32_t n, size_t size, const char* fail) {
      if (n <= 0) return;
      const calc_block<char> z(static_cast<size_t>(n) * size, 7000, fail);
      if (z.p) calc_write(file, 0, n, z.p, size);
    };
    // The zero rows must be written before CONS, because get_rec refuses an index beyond the
    // file's row count. They also clear the done bits, so every weight is worked out afresh.
    zeroed(WF_KW_KJG2, k.count[KICNT_GIRDERS], sizeof(kw_kjg_rec), "ge malloc error\n");
    zeroed(WF_KW_KJC2, k.count[KICNT_COLUMNS], sizeof(kw_kjc_rec), "ce malloc error\n");
  }
  comp_log("CONS\n");
  // A failure stops here, since the weights of MIND would otherwise be built on densities that
  // were never stored.
  if (vload_cons() != 0) return -1;
  comp_log("MIND\n");
  vload_mind();
  comp_log("WH\n");
  vload_wh();
  comp_log("HWH\n");
  comp_log("KJSET\n");
  memload_set_model({ELMS});
  if (KJSET(type) != 0) return -1;
  comp_log("ENENEN\n");
  return 0;
}
