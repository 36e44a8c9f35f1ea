// The wall-frame builder's driver and the wall atoms of a frame line: the case files, the
// module state of a call, the two direction passes and, per frame line, the member filter,
// the count and fill passes, the elevation geometry of each atom and the atom sort.
#include "engine/lateral/wallframe.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "common/numerics/geom.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/axial.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/walldiv.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/lateral/lat_util.h"

namespace {

// Builds the wall atoms of each frame line and hands them to the steps that merge, link and write
// them. wall_frame_build puts the case, its files and the input tables into the shared state wf(),
// then runs wall_atoms_build for both directions. That calls frame_line per line, which counts the
// members, allocates, fills the atoms through atom_fill and atom_geometry, and sorts them. The
// atoms live in wf().fl until the next line starts, and the arrays of the call until it returns.
constexpr uint32_t kCantilevers = ATM_CANT_START | ATM_CANT_END;
// One of these bits drops a pier in member_class at once, even when the member is also a beam.
constexpr uint32_t kSkipPier = ATM_NON_BEARING | ATM_WALL_ON_FLOOR | ATM_FOUNDATION;

// The -1 lets a caller report and return in one statement.
int fail(int16_t code, const char* text) {
  err_regist(code, -1, -1, -1);
  comp_log(text);
  return -1;
}

// Resets the whole level, not just its atoms, so han, tau and alpha are lost as well and must be
// set again afterwards. The memory is released without running destructors, so wf_atom must not
// own anything.
void levels_free() {
  for (wf_level& l : wf().fl) {
    if (l.atoms) mem_free(l.atoms);
    l = wf_level{};
  }
}

// The arrays of one call, freed on every way out of it.
void call_free() {
  // senai is not released here; it stays until the next capacity case assigns it or wf_reset
  // rebuilds the state.
  levels_free();
  if (wf().kjcnt) mem_free(wf().kjcnt);
  wf().kjcnt = nullptr;
  wf().kjcnt_n = 0;
  wf().kouzou.clear();
  wf().han_i.clear();
  wf().spn_nezi.clear();
}
// Copying is deleted so that one guard frees once. The destructor works on the shared wf(), so a
// nested wall_frame_build would free the arrays of the outer call.
struct call_arrays {
  call_arrays() = default;
  call_arrays(const call_arrays&) = delete;
  call_arrays& operator=(const call_arrays&) = delete;
  ~call_arrays() { call_free(); }
};

// Copies the bytes because a float at an arbitrary offset of a raw record may not be aligned. The
// caller must keep at + 4 within the record.
float read_float(const unsigned char* rec, size_t at) {
  float v;
  std::memcpy(&v, rec + at, sizeof v);
  return v;
}

// Cell (pos along the line) of the frame line of the pass.
int cell_x(int dir, int line, int pos) { return dir == 0 ? pos : line; }
int cell_y(int dir, int line, int pos) { return dir == 0 ? line : pos; }

bool dir_edge(int dir, int x, int y) {
  return dir == 0 ? x_edge_cell(x, y) : y_edge_cell(x, y);
}

// The cell is taken: an edge of the pass's direction that is not hidden.
const idseg_rec* taken_cell(int dir, int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN) || !dir_edge(dir, x, y)) return nullptr;
  return c;
}

// The atom class of member m of lattice storey i, 0 when the member is not taken.
int member_class(const elm_atm& a, int i) {
  const uint32_t p = a.P;
  int cls = 0;
  if (p & ATM_WALL_COLUMN) {
    if (p & kSkipPier) return 0;
    cls = 1;
  }
  if (p & ATM_WALL_BEAM) cls |= 2;
  if (p & ATM_GIRDER) cls |= 4;
  if (p & ATM_FOUNDATION) cls |= 0x1000;
  if ((p & kCantilevers) || cls == 0) return 0;
  const calc_tables_state& t = calc_tables();
  const bool last = i >= t.storeys - 1 || i >= model_grid(g_model).nz - 1;
  // Where a storey spans several levels, its beams are taken from the highest one. With levels 2
  // and 3 in one storey, a girder on level 2 gives 0 and one on level 3 is taken, while piers
  // count on both. The test of last also keeps i + 1 inside the table.
  if (last || t.stor[i + 1].group != t.stor[i].group || !(cls & 6) || (cls & 0x1000)) return cls;
  return 0;
}

// Turns a lattice level into the storey number that indexes fl and kjcnt; several levels can give
// the same number.
int level_of(int i) { return calc_tables().stor[i].group; }

// Limits the stored count to the array size, so a larger one cannot lead past atm; items does the
// same for opn.
int members(const elm_rec& e) { return e.N < ELM_MEMBERS ? e.N : int{ELM_MEMBERS}; }
int items(const elm_rec& e) { return e.FLG < ELM_OPENINGS ? e.FLG : int{ELM_OPENINGS}; }

// The next edge along the line from pos in steps of 2 (step -2 or 2), over hidden cells; -1
// when it would lie below 3 or at or beyond the lattice size less 3.
int next_edge(int dir, int line, int pos, int z, int step) {
  const int size = dir == 0 ? model_grid(g_model).nx2 : model_grid(g_model).ny2;
  for (int p = pos + step;; p += step) {
    // With a size of 13, a step of 2 from position 6 reaches 8, but from 8 it gives -1 because 10
    // is not below 13 - 3.
    if (step < 0 ? p < 3 : p >= size - 3) return -1;
    const idseg_rec* c = model_cell(g_model, cell_x(dir, line, p), cell_y(dir, line, p), z);
    if (!c) return -1;
    if (!(c->flags & CELL_HIDDEN)) return p;
  }
}

// Copies the two corners with the larger u, ep[1] and ep[2], whichever end of the pier the opening
// is on.
void side_from(wf_opening_side& s, const elm_opn& o) {
  s.present = 1;
  s.rd[0] = static_cast<uint16_t>(o.ep[1].u);
  s.rd[1] = static_cast<uint16_t>(o.ep[1].v);
  s.ru[0] = static_cast<uint16_t>(o.ep[2].u);
  s.ru[1] = static_cast<uint16_t>(o.ep[2].v);
}

// The openings at the two ends of pier m of element e (cell at pos on storey z).
void pier_sides(wf_atom& a, const elm_rec& e, int m, const elm_opn* opn, int n, int pos, int z) {
  const elm_atm& mb = e.atm[m];
  for (int k = 0; k < n; ++k) {
    // An opening that ends where the pier starts goes to side 0, and one that starts where the
    // pier ends goes to side 1. For a pier from 900 to 1800 these are openings with ep[1].u = 900
    // and ep[0].u = 1800. If several match, the last one stays.
    if (mb.MP == static_cast<uint16_t>(opn[k].ep[1].u)) side_from(a.side[0], opn[k]);
    if (mb.EP == static_cast<uint16_t>(opn[k].ep[0].u)) side_from(a.side[1], opn[k]);
  }
  const int dir = wf().dir, line = wf().line_pos;
  // An outer pier with no opening of its own on that side may still border one in the next
  // element. The search looks at the facing end member there, which must be an opening, and finds
  // its entry by the shared coordinate.
  if (!a.side[0].present && m == 0) {
    const int p = next_edge(dir, line, pos, z, -2);
    const elm_rec* b = p < 0 ? nullptr : ELMS(cell_x(dir, line, p), cell_y(dir, line, p), z);
    if (b && members(*b) > 0 && (b->atm[members(*b) - 1].P & ATM_OPENING)) {
      const elm_atm& lm = b->atm[members(*b) - 1];
      for (int k = 0; k < items(*b); ++k)
        if (static_cast<uint16_t>(b->opn[k].ep[1].u) == lm.EP) side_from(a.side[0], b->opn[k]);
    }
  }
  if (!a.side[1].present && m == members(e) - 1) {
    const int p = next_edge(dir, line, pos, z, 2);
    const elm_rec* b = p < 0 ? nullptr : ELMS(cell_x(dir, line, p), cell_y(dir, line, p), z);
    if (b && members(*b) > 0 && (b->atm[0].P & ATM_OPENING)) {
      for (int k = 0; k < items(*b); ++k)
        if (static_cast<uint16_t>(b->opn[k].ep[0].u) == b->atm[0].MP) side_from(a.side[1], b->opn[k]);
    }
  }
}

// Despite the name u, atom_geometry uses this value as a height.
double elm_base(const elm_rec& e) { return e.PT[4].u; }

// A slot outside the table has no drop, so callers need not test the range.
int32_t drop_of(int slot, int dir) {
  if (slot < 0 || slot >= static_cast<int>(wf().kouzou.size())) return 0;
  const wkouzsn_rec& r = wf().kouzou[static_cast<size_t>(slot)];
  return dir == 0 ? r.drop1 : r.drop2;
}

// Corners, angles and drops of atom a of member m of the element of (x, y, z).
void atom_geometry(int x, int y, int z, int m, wf_atom& a, int dir) {
  const elm_rec* ep = ELMS(x, y, z);
  if (!ep) return;
  const elm_rec& e = *ep;
  const elm_atm& mb = e.atm[m];
  const double s = mb.MP, en = mb.EP, H = mb.OT[1];
  double plan = 0, lean = 90;
  // Angles are taken from the nodes one level down, and on level 0 from that level itself. If the
  // cell is not a usable edge, the values 0 and 90 set above remain.
  node_angles(x, y, z > 0 ? z - 1 : 0, &plan, &lean);
  a.e.plan_angle = plan;
  a.e.lean_angle = lean;
  const double A = pt_angle_deg(e.PT[3].u, e.PT[3].v, e.PT[2].u, e.PT[2].v);
  a.top_angle = A;
  // A member that is both pier and beam is handled as a beam below.
  const bool pier = (a.flags & ATM_WALL_COLUMN) && !(a.flags & (ATM_WALL_BEAM | ATM_GIRDER));
  double T = 0, B = 0;
  if (pier) {
    T = B = elm_base(e);
  } else if (z < model_grid(g_model).nz - 1) {
    // A beam takes the base of the element above as its reference height. The top level has no
    // such element, so its node heights are used instead.
    const elm_rec* up = ELMS(x, y, z + 1);
    T = B = up ? elm_base(*up) : 0;
  } else {
    const int nx = dir == 0 ? x - 1 : x, ny = dir == 0 ? y : y - 1;
    const pseg_rec* top = model_node(g_model, nx, ny, z);
    const pseg_rec* bot = z > 0 ? model_node(g_model, nx, ny, z - 1) : nullptr;
    T = top ? top->z : 0;
    B = bot ? bot->z : 0;
  }
  const double sl = std::sin(deg_to_rad(lean));
  // Stretches the storey height to its length along a leaning wall: T = 6000, B = 3000 and a lean
  // of 60 degrees give 3000 / 0.866 = 3464, so T becomes 6464. It changes nothing where T equals
  // B, as for piers and for beams below the top level.
  if (std::fabs(sl) > 1e-9) T = std::trunc((T - B) / sl) + B;
  const double t = std::tan(deg_to_rad(A)), c = std::cos(deg_to_rad(A));
  // dS and dE are the rise of the sloping top edge at the member's start and end, and dW is the
  // beam depth measured vertically. A slope of 0.1 with s = 1000, en = 2000 and H = 300 gives 100,
  // 200 and 301.
  const int32_t dS = round_int(t * s), dE = round_int(t * en);
  const int32_t dW = std::fabs(c) > 1e-9 ? round_int(H / c) : round_int(H);
  const int32_t dM = round_int(t * ((mb.EP - mb.MP) / 2));
  // The foot of a pier stands on the level below and takes that level's drop, or 0 on level 0; a
  // beam uses its own level's drop for both edges.
  const int32_t top = drop_of(z, dir), bottom = pier ? (z > 0 ? drop_of(z - 1, dir) : 0) : drop_of(z, dir);
  a.e.drop_top = top;
  a.e.drop_bottom = bottom;
  const int32_t Ti = static_cast<int32_t>(T);
  int32_t(&w)[4][2] = a.e.wza;
  if (pier) {
    w[WZ_LD][1] = w[WZ_RD][1] = Ti - bottom;
    // H holds at the middle of the pier, so the slope lowers one upper corner and raises the other
    // by dM. A pier 1000 wide under a slope of 0.1 gets -50 and +50.
    w[WZ_LU][1] = static_cast<int32_t>(std::trunc(T + H - dM)) - top;
    w[WZ_RU][1] = static_cast<int32_t>(std::trunc(T + H + dM)) - top;
  } else {
    w[WZ_LD][1] = Ti + dS - dW - bottom;
    w[WZ_RD][1] = Ti + dE - dW - bottom;
    w[WZ_LU][1] = Ti + dS - top;
    w[WZ_RU][1] = Ti + dE - top;
  }
  // d1 and d2 are the offsets between lower and upper corners at the two ends of the element. The
  // lower edge reaches out to them at the first and last member only. With KX = 1000, d1 = 50, d2
  // = 30 and one member from 0 to 900, the lower edge runs from 1000 to 1980 and the upper from
  // 1050 to 1950.
  const int32_t P0 = e.KX, d1 = std::abs(e.PT[0].u - e.PT[3].u), d2 = std::abs(e.PT[1].u - e.PT[2].u);
  const bool first = m == 0, lastm = m == members(e) - 1;
  w[WZ_LD][0] = P0 + mb.MP + (first ? 0 : d1);
  w[WZ_LU][0] = P0 + mb.MP + d1;
  w[WZ_RD][0] = P0 + mb.EP + d1 + (lastm ? d2 : 0);
  w[WZ_RU][0] = P0 + mb.EP + d1;
}

// Fills atom a from member m of the element of cell (x, y, i); 0 or -1 on a read failure.
int atom_fill(wf_atom& a, int x, int y, int i, int m, int pos, const elm_opn* opn, int nopn) {
  elm_rec* ep = ELMS(x, y, i);
  if (!ep) return 0;
  const elm_rec& e = *ep;
  const elm_atm& mb = e.atm[m];
  // Must be set before atom_geometry, which decides between pier and beam from a.flags.
  a.flags = mb.P;
  const int cls = member_class(mb, i);
  unsigned char kjc[KW_KJC_SIZE] = {}, kjg[KW_KJG_SIZE] = {};
  // The load record is read for members that are piers and nothing else; one with a beam bit takes
  // the girder loads below.
  if (cls == 1) {
    if (mb.FRD < 0 || calc_read(wf().load_c, mb.FRD, 1, kjc, sizeof kjc) != 1) {
      err_regist(20001, -1, -1, -1);
      comp_logf("<<< Error >>> WFC_READ( F_KW_KJC, REC[%3d] )\n", mb.FRD);
      comp_logf("              REC=ELMS(%d,%d,%d)->elm[%d].frd=%d\n", x, y, i, m, mb.FRD);
      return -1;
    }
    pier_sides(a, e, m, opn, nopn, pos, i);
  }
  a.load_rec = mb.FRD;
  if (cls & 6) {
    a.gl_rec = mb.GL_REC;
    const calc_tables_state& t = calc_tables();
    // The girder list, when its index is valid, overrides the member's own load record; otherwise
    // FRD from above stays in use.
    if (t.gl && mb.GL_REC >= 0 && mb.GL_REC < t.beams) a.load_rec = t.gl[mb.GL_REC].FRD;
    if (a.load_rec < 0 || calc_read(wf().load_g, a.load_rec, 1, kjg, sizeof kjg) != 1) {
      err_regist(20001, -1, -1, -1);
      comp_logf("<<< Error >>> WFC_READ( F_KW_KJG, REC[%3d] )\n", a.load_rec);
      return -1;
    }
    if (wf().kind == 1) gost_beam_section(x, y, i, m, &a.gost);
  }
  a.len = mb.OT[0];
  a.height = mb.OT[1];
  a.thick = mb.OT[2];
  // Added to end_add rather than to len, and a lone member collects both ends.
  if (m == 0) a.end_add += e.WSID[0];
  if (m == members(e) - 1) a.end_add += e.WSID[1];
  a.sp = i > 0 && (mb.P & ATM_FOUNDATION) ? 1 : 0;
  a.hirg = mb.ov_f68;
  a.e.extra_len = mb.ov_f108;
  a.walk = static_cast<int16_t>(pos);
  if (cls == 1) {
    a.e.n_long = read_float(kjc, KJC_LONG);
    a.e.n_snow = read_float(kjc, KJC_SNOW);
    a.e.n_seismic = read_float(kjc, KJC_SEISMIC);
  }
  a.jt[0] = wtjt_rec{};
  a.jt[0].x = static_cast<int16_t>(x);
  a.jt[0].y = static_cast<int16_t>(y);
  a.jt[0].level = static_cast<int16_t>(i);
  a.jt[0].sub = static_cast<int16_t>(m);
  a.jt_n = 1;
  const idseg_rec* c = model_cell(g_model, x, y, i);
  if (c && (c->flags & EDGE_WALL)) {
    wlist_rec wl;
    wf_wall_list(x, y, i, wl);
    a.e.rating = wl.multiplier;
    // A face marked as unused leaves its face_spec as it was.
    if (wl.face_unused[0] == 0) a.e.face_spec[0] = wl.face[0];
    if (wl.face_unused[1] == 0) a.e.face_spec[1] = wl.face[1];
  }
  atom_geometry(x, y, i, m, a, wf().dir);
  return 0;
}

// The level values of the line (HAN, TAU and the KW_NEZI value).
void level_values(int dir) {
  const calc_tables_state& t = calc_tables();
  const int nz = t.storeys < model_grid(g_model).nz ? t.storeys : model_grid(g_model).nz;
  const int per = wf().xspans + wf().yspans + 2;
  for (int i = 0; i < nz; ++i) {
    const int z = level_of(i);
    if (z < 0 || z >= LINE_LEVELS) continue;
    wf_level& l = wf().fl[z];
    l.han = z < static_cast<int>(wf().han_i.size()) ? wf().han_i[static_cast<size_t>(z)].ratio[dir] : 0.0f;
    if (wf().kind != 1 || z == 0) continue;
    // spn_nezi is stored in reverse storey order. With 4 levels, storey 1 reads slot 3 and storey
    // 3 reads slot 1.
    const int b = wf().levels - z;
    if (b < 0 || b >= static_cast<int>(wf().spn_nezi.size()) || wf().line_counter >= per) continue;
    const kw_nezi_rec& r = wf().spn_nezi[static_cast<size_t>(b)][static_cast<size_t>(wf().line_counter)];
    l.tau = (wf().load_case == FRAME_WIND || wf().load_case == FRAME_WIND_2) ? r.w_tau : r.tau;
    std::memcpy(&l.alpha, &r.alpha, sizeof l.alpha);  // the bits, not interpreted
  }
}

// Count (fill false) or fill pass over the lattice storeys of the line.
int line_walk(int dir, int line, bool fill) {
  const calc_tables_state& t = calc_tables();
  const int nz = t.storeys < model_grid(g_model).nz ? t.storeys : model_grid(g_model).nz;
  const int size = dir == 0 ? model_grid(g_model).nx2 : model_grid(g_model).ny2;
  for (int i = 0; i < nz; ++i) {
    const int z = level_of(i);
    if (z < 0 || z >= wf().levels) continue;
    wf_level& l = wf().fl[z];
    for (int pos = 0; pos < size; ++pos) {
      const int x = cell_x(dir, line, pos), y = cell_y(dir, line, pos);
      if (!taken_cell(dir, x, y, i)) continue;
      elm_rec* e = ELMS(x, y, i);
      if (!e) continue;
      elm_opn merged[ELM_OPENINGS] = {};
      int nm = 0;
      // Grouped openings are merged once per element, since its members share the result; the
      // count pass does not need them.
      if (fill) nm = opening_group_merge(x, y, i, items(*e), e->opn, merged);
      for (int m = 0; m < members(*e); ++m) {
        if (member_class(e->atm[m], i) == 0) continue;
        if (!fill) {
          // Stops at the largest int16_t, so a huge count cannot turn negative.
          if (wf().kjcnt[z] < INT16_MAX) ++wf().kjcnt[z];
          continue;
        }
        // The fill pass writes no more atoms than the count pass reserved.
        if (l.count >= wf().kjcnt[z]) continue;
        if (atom_fill(l.atoms[l.count], x, y, i, m, pos, merged, nm) != 0) return -1;
        ++l.count;
      }
    }
  }
  return 0;
}

// The second call decides the result: atoms end up in ascending position of their lower left
// corner along the line.
void level_sort(wf_level& l) {
  if (l.count < 2) return;
  atom_sort(0, l.count - 1, l.atoms, 0, 1);
  atom_sort(0, l.count - 1, l.atoms, 0, 0);
}

// Moves the live atoms of every level to its front; the count becomes their number.
void level_compact() {
  // Keeps the order of the atoms that remain. Positions in the array shift, so an index taken
  // before this call no longer fits.
  for (int z = 0; z < wf().levels; ++z) {
    wf_level& l = wf().fl[z];
    int n = 0;
    for (int k = 0; k < l.count; ++k)
      if (!l.atoms[k].deleted) {
        if (n != k) l.atoms[n] = l.atoms[k];
        ++n;
      }
    l.count = static_cast<int16_t>(n);
  }
}

int32_t key_of(const wf_atom& a, int key) { return a.e.wza[WZ_LD][key == 0 ? 0 : 1]; }

// The order matters: the count sizes the arrays for the fill, and the merging steps get sorted
// atoms. Deleted ones are removed before the second sort, so that linking and writing see the
// final order.
int frame_line(int dir, int line) {
  wf().line_pos = line;
  levels_free();
  // The counts of the line before must go, or the count pass would add to them.
  std::fill(wf().kjcnt, wf().kjcnt + wf().kjcnt_n, int16_t{0});
  level_values(dir);
  line_walk(dir, line, false);
  for (int z = 0; z < wf().levels; ++z) {
    const int16_t n = wf().kjcnt[z];
    // A storey without members keeps a null array and a count of 0, which the later loops pass
    // over.
    if (n <= 0) continue;
    void* p = seam_alloc(static_cast<size_t>(n) * sizeof(wf_atom));
    if (!p) return fail(20000, "wk_atm Malloc Error\n");
    wf().fl[z].atoms = new (p) wf_atom[static_cast<size_t>(n)];
  }
  if (line_walk(dir, line, true) != 0) return -1;
  for (int z = 0; z < wf().levels; ++z) level_sort(wf().fl[z]);
  pier_stack_merge();
  atom_line_join();
  opening_height_set();
  narrow_wall_check();
  level_compact();
  for (int z = 0; z < wf().levels; ++z) level_sort(wf().fl[z]);
  load_paths_link(dir, line);
  if (wt_table_write(dir, line) != 0) return -1;
  return wf().kind == 1 ? member_forces_write(dir) : 0;
}

}  // namespace


// The arrays are freed first because rebuilding the state would lose their pointers. The bound
// post function goes too, so wf_post_bind has to be called after this.
void wf_reset() {
  call_free();
  wf_state& s = wf();
  s.~wf_state();
  new (&s) wf_state();
}

void wf_post_bind(wf_post_fn fn) { wf().post = fn; }

wf_files wf_case_files(int16_t load_case, int16_t variant, int16_t storey, wf_files prev) {
  static constexpr int kLoad[3][2] = {{WF_KW_KJG, WF_KW_KJC}, {WF_KW_KJGB, WF_KW_KJCB},
                                      {WF_KW_KJGJ, WF_KW_KJCJ}};
  // Wall forces, girder forces of every case under variant 0; the seismic and wind cases of B, J.
  static constexpr int kOut0[FRAME_CASES][2] = {{WF_KW_FOW, WF_KW_FOG},     {WF_KW_WFOW, WF_KW_WFOG},
                                               {WF_KW_HFOW, WF_KW_HFOG},   {WF_KW_FOW2, WF_KW_FOG2},
                                               {WF_KW_WFOW2, WF_KW_WFOG2}};
  static constexpr int kOutB[2][2] = {{WF_KW_FOWB, WF_KW_FOGB}, {WF_KW_WFOWB, WF_KW_WFOGB}};
  static constexpr int kOutJ[2][2] = {{WF_KW_FOWJ, WF_KW_FOGJ}, {WF_KW_WFOWJ, WF_KW_WFOGJ}};
  // Variants other than 0 and 1 share the third set of files.
  const int v = variant == 0 ? 0 : variant == 1 ? 1 : 2;
  // Starts from the files of the last call, so an unknown load case under variant 0 keeps its
  // output files.
  wf_files f = prev;
  f.load_g = kLoad[v][0];
  f.load_c = kLoad[v][1];
  if (v == 0) {
    if (load_case >= 0 && load_case < FRAME_CASES) f.wall = kOut0[load_case][0], f.girder = kOut0[load_case][1];
  } else if (load_case == FRAME_SEISMIC || load_case == FRAME_WIND) {
    // The load case is used directly as the row, which needs FRAME_SEISMIC and FRAME_WIND to be 0
    // and 1.
    const int(&t)[2][2] = v == 1 ? kOutB : kOutJ;
    f.wall = t[load_case][0];
    f.girder = t[load_case][1];
  } else {
    f.wall = WF_KW_HFOW;
    f.girder = WF_KW_HFOG;
  }
  // Applies to every variant, after the choice above. Storey 0 or one above 9 keeps the file
  // already chosen.
  if (load_case == FRAME_CAPACITY && storey >= 1 && storey <= 9) {
    f.wall = kw_hfow_level_file(storey);
    f.girder = kw_hfog_level_file(storey);
  }
  return f;
}

// The seismic case under variant 0 also clears the wind files and those of the other variants, so
// it has to come before them. Likewise the capacity case with storey 0 clears the files of storeys
// 1 to 9.
std::vector<int> wf_case_clears(int16_t load_case, int16_t variant, int16_t storey) {
  std::vector<int> c;
  if (load_case == FRAME_SEISMIC && variant == 0)
    c = {WF_WT_CTL,   WF_WT_ELM,   WF_KW_FOG,   WF_KW_FOW,   WF_KW_WFOG,  WF_KW_WFOW,  WF_WTJT,
         WF_KW_FOGB,  WF_KW_FOWB,  WF_KW_WFOGB, WF_KW_WFOWB, WF_KW_FOGJ,  WF_KW_FOWJ,  WF_KW_WFOGJ,
         WF_KW_WFOWJ, WF_KW_GOSTC, WF_KW_GOSTG, WF_CKW_PCW,  WF_CKW_PCG,  WF_CKW_TR,   WF_CKW_KAI};
  if (load_case == FRAME_CAPACITY && storey == 0) {
    c = {WF_KW_HFOG, WF_KW_HFOW};
    // Needs the file numbers from WF_KW_HFOG1 to WF_KW_HFOW9 to be consecutive and to hold no
    // other file.
    for (int n = WF_KW_HFOG1; n <= WF_KW_HFOW9; ++n) c.push_back(n);
  }
  if (load_case == FRAME_SEISMIC_2) c = {WF_KW_FOG2, WF_KW_FOW2};
  if (load_case == FRAME_WIND_2) c = {WF_KW_WFOG2, WF_KW_WFOW2};
  return c;
}

int wall_frame_build(int16_t kind, int16_t load_case, int16_t variant, int16_t storey) {
  wf_state& s = wf();
  s.kind = kind;
  s.load_case = load_case;
  s.variant = variant;
  s.storey = storey;
  const wf_files f = wf_case_files(load_case, variant, storey, {s.out_w, s.out_g, s.load_g, s.load_c});
  s.out_w = f.wall;
  s.out_g = f.girder;
  s.load_g = f.load_g;
  s.load_c = f.load_c;
  const calc_tables_state& t = calc_tables();
  const int lattice = t.storeys < model_grid(g_model).nz ? t.storeys : model_grid(g_model).nz;
  s.lattice = lattice;
  s.levels = lattice > 0 && t.stor ? t.stor[lattice - 1].group + 1 : 0;
  // fl has a fixed number of levels, so a taller building is refused before the first use.
  if (s.levels < 0 || s.levels > LINE_LEVELS) {
    comp_logf("Wall Frame Levels Error(%d)\n", s.levels);
    return fail(20000, "kjcnt Malloc Error\n");
  }
  if (load_case == FRAME_CAPACITY && storey != 0) {
    const int n = g_model.rcnt.above + g_model.rcnt.basement + g_model.rcnt.penthouse;
    s.senai.assign(static_cast<size_t>(n > 0 ? n + 1 : 1), kw_senai_rec{});
    calc_read(WF_KW_SENAI, 0, static_cast<int32_t>(s.senai.size()), s.senai.data());
  }
  // kjcnt: one count per level, with room for 2 x levels + 1 of them.
  s.kjcnt_n = 2 * s.levels + 1;
  s.kjcnt = static_cast<int16_t*>(seam_alloc(static_cast<size_t>(s.kjcnt_n) * sizeof(int16_t)));
  if (!s.kjcnt) return fail(20000, "kjcnt Malloc Error\n");
  // Created right after the allocation, so the returns below release kjcnt and the tables.
  const call_arrays guard;
  wkibo_rec kibo{};
  if (calc_read(WF_WKIBO, 0, 1, &kibo) != 1) {
    err_regist(20001, -1, -1, -1);
    comp_logf("<<< Error >>> WFC_READ( F_WKIBO, REC[%3d] )\n", 0);
    return -1;
  }
  s.xspans = kibo.xspans;
  s.yspans = kibo.yspans;
  const int per = s.xspans + s.yspans + 2;
  s.spn_nezi.clear();
  if (kind == 1 && s.levels > 0) {
    if (per <= 0 || static_cast<int64_t>(per) * s.levels > LINE_NEZI_READS)
      return fail(20000, "spn_nezi Malloc Error\n");
    s.spn_nezi.assign(static_cast<size_t>(s.levels), std::vector<kw_nezi_rec>(static_cast<size_t>(per)));
    int32_t rec = 0;
    // Reads the records in file order into the highest slots first. With 4 single-level storeys,
    // the first row of lines goes to slot 3, where level_values looks for storey 1.
    for (int j = s.levels - 1; j >= 1; --j) {
      const int z = j < lattice ? t.stor[j].group : j;
      for (int l = 0; l < per; ++l, ++rec) {
        kw_nezi_rec r{};
        if (calc_read(WF_KW_NEZI, rec, 1, &r) != 1) {
          err_regist(20001, -1, -1, -1);
          comp_logf("<<< Error >>> WFC_READ( F_KW_NEZI, REC[%3d] )\n", rec);
          return -1;
        }
        if (z >= 0 && z < s.levels) s.spn_nezi[static_cast<size_t>(z)][static_cast<size_t>(l)] = r;
      }
    }
  }
  s.kouzou.assign(static_cast<size_t>(lattice), wkouzsn_rec{});
  for (int i = 0; i < lattice; ++i) {
    // The file starts with the top level and kouzou with the lowest: with 5 levels, slot 0 takes
    // record 4.
    const int32_t rec = lattice - 1 - i;
    if (calc_read(WF_WKOUZSN, rec, 1, &s.kouzou[static_cast<size_t>(i)]) != 1) {
      err_regist(20001, -1, -1, -1);
      comp_logf("<<< Error >>> WFC_READ( F_WKOUZSN, REC[%3d] )\n", rec);
      return -1;
    }
  }
  s.han_i.assign(static_cast<size_t>(lattice), han_i_rec{});
  // Slot 0 keeps its default value. With 5 levels, slot 4 takes record 1 and slot 1 takes record
  // 4.
  for (int j = 1; j < lattice; ++j) {
    const int32_t rec = lattice - j;
    if (calc_read(WF_HAN_I, rec, 1, &s.han_i[static_cast<size_t>(j)]) != 1) {
      err_regist(20001, -1, -1, -1);
      comp_logf("<<< Error >>> WFC_READ( F_HAN_I, REC[%3d] )\n", rec);
      return -1;
    }
  }
  // Placed after the reads, so a failed read returns before the case's files are emptied.
  for (int n : wf_case_clears(load_case, variant, storey)) wfc_clear(n);
  s.line_counter = s.elm_next = s.wtjt_next = s.pier_no = s.beam_no = 0;
  s.narrow_warn = 0;
  s.seino_done = false;
  s.han2 = lateral_wkhan2();
  s.pass_failed = false;
  // The second direction runs even when the first has failed; the failure is remembered for the
  // return value.
  if (wall_atoms_build(0) != 0) s.pass_failed = true;
  if (wall_atoms_build(1) != 0) s.pass_failed = true;
  // Runs before the guard frees the arrays, so the bound function can still use them.
  if (kind == 1 && s.post) s.post(load_case, variant, storey);
  // A pass that stopped leaves the case's tables and force files incomplete: the stage stops.
  return s.pass_failed ? -1 : 0;
}

int wall_atoms_build(int dir) {
  wf().dir = dir;
  const int lines = dir == 0 ? model_grid(g_model).ny2 : model_grid(g_model).nx2;
  // Frame lines lie on odd coordinates. The first failing line ends the pass.
  for (int line = 1; line < lines; line += 2) {
    if (frame_line(dir, line) != 0) {
      levels_free();
      return -1;
    }
  }
  levels_free();
  return 0;
}

// For a y edge the coordinates are swapped, so the plan angle is measured from the y axis. The
// lean comes from the start node and the one above it. Missing nodes leave 0 and 90, and a cell
// that is no edge returns -1 without touching the outputs.
int node_angles(int x, int y, int z, double* plan, double* lean) {
  const bool xe = x_edge_cell(x, y) && y > 0;
  const bool ye = y_edge_cell(x, y) && x > 0;
  if (!xe && !ye) return -1;
  const int ax = xe ? x - 1 : x, ay = xe ? y : y - 1, bx = xe ? x + 1 : x, by = xe ? y : y + 1;
  const pseg_rec* a = model_node(g_model, ax, ay, z);
  const pseg_rec* b = model_node(g_model, bx, by, z);
  const pseg_rec* up = model_node(g_model, ax, ay, z + 1);
  *plan = 0;
  *lean = 90;
  if (a && b)
    *plan = xe ? seg_angle({double(a->x), double(a->y), double(b->x), double(b->y)})
               : seg_angle({double(a->y), double(a->x), double(b->y), double(b->x)});
  if (a && up) {
    const double v = xe ? seg_angle({double(a->y), double(a->z), double(up->y), double(up->z)})
                        : seg_angle({double(a->x), double(a->z), double(up->x), double(up->z)});
    if (v >= 0) *lean = v;
  }
  return 0;
}

// Returns an angle from -90 up to, but not including, 270. A line falling by 5 degrees comes out
// as 355 after the first step and -5 after the second, so a gentle fall stays a small negative
// number.
double pt_angle_deg(double x1, double y1, double x2, double y2) {
  double a = std::atan2(y2 - y1, x2 - x1) * 57.29577951308232;
  if (a < 0) a += 360;
  if (a >= 270) a -= 360;
  return a;
}

int32_t pt_dist_round(const int32_t a[2], const int32_t b[2]) {
  // Converted to double before subtracting, so distant points cannot overflow an int32_t.
  const double dx = static_cast<double>(a[0]) - b[0], dy = static_cast<double>(a[1]) - b[1];
  return round_int(std::sqrt(dx * dx + dy * dy));
}

namespace {

// Sorts first to last, both included, and needs first <= last. The pivot is a copy of the key
// because swaps move its element. Equal keys may change places, and an order other than 0 sorts
// downwards.
template <class T, class Key>
void mid_quicksort(int first, int last, T* v, int order, Key key) {
  const auto pivot = key(v[(first + last) / 2]);
  int i = first, j = last;
  while (i <= j) {
    if (order == 0) {
      while (key(v[i]) < pivot) ++i;
      while (key(v[j]) > pivot) --j;
    } else {
      while (key(v[i]) > pivot) ++i;
      while (key(v[j]) < pivot) --j;
    }
    if (i <= j) {
      if (i != j) std::swap(v[i], v[j]);
      ++i;
      --j;
    }
  }
  if (first < j) mid_quicksort(first, j, v, order, key);
  if (i < last) mid_quicksort(i, last, v, order, key);
}

}  // namespace

// The early return covers empty ranges, where the pivot index could lie outside the array.
void atom_sort(int first, int last, wf_atom* atoms, int order, int key) {
  if (first >= last) return;
  mid_quicksort(first, last, atoms, order, [key](const wf_atom& a) { return key_of(a, key); });
}

void point_sort(int first, int last, int32_t (*pts)[2], int order, int key) {
  if (first >= last) return;
  // Gives a coordinate pair a type that can be swapped as a unit; it must stay the same size as
  // int32_t[2].
  struct pt {
    int32_t v[2];
  };
  mid_quicksort(first, last, reinterpret_cast<pt*>(pts), order, [key](const pt& p) { return p.v[key]; });
}

// Widens each opening by the other members of its group and returns the number written, at most
// ELM_OPENINGS. The input entries are left as they are.
int opening_group_merge(int x, int y, int z, int n, const elm_opn* in, elm_opn* out) {
  const elm_rec* e = ELMS(x, y, z);
  if (!e) return 0;
  int cnt = 0;
  const int dir = wf().dir;
  for (int k = 0; k < n && k < ELM_OPENINGS; ++k) {
    elm_opn o{};
    // The bytes after the first 18 stay zero in the copy.
    std::memcpy(&o, &in[k], 18);
    if (in[k].group != 0) {
      hftbl_rec h{};
      // An index outside the table leaves h empty, so the opening passes through unmerged.
      if (in[k].hftbl >= 0 && in[k].hftbl < wfc_rcnt(WF_HFTBL)) calc_read(WF_HFTBL, in[k].hftbl, 1, &h);
      const int members_n = h.n < HFTBL_PANELS ? h.n : int{HFTBL_PANELS};
      for (int g = 0; g < members_n; ++g) {
        const int gx = h.cell[g][0], gy = h.cell[g][1], gz = h.cell[g][2], gi = h.entry[g];
        // The group also lists the opening itself, which is skipped.
        if (gx == x && gy == y && gz == z && gi == k) continue;
        const idseg_rec* c = model_cell(g_model, gx, gy, gz);
        if (!c || c->kind != CELL_EDGE || gi < 0 || gi >= ELM_OPENINGS) continue;
        const elm_rec* ge = ELMS(gx, gy, gz);
        if (!ge) continue;
        const elm_opn& m = ge->opn[gi];
        const int here = dir == 0 ? x : y, there = dir == 0 ? gx : gy;
        if (there == here) {
          // Within the same cell position the widths are united: 200 to 800 and 700 to 1500 give
          // 200 to 1500.
          o.ep[0].u = o.ep[3].u = std::min(o.ep[0].u, m.ep[0].u);
          o.ep[1].u = o.ep[2].u = std::max(o.ep[1].u, m.ep[1].u);
        } else if (there > here) {
          // A member further along the line means the opening runs on past this element, so it is
          // stretched to the element's end; one further back stretches it to the start.
          o.ep[1].u = o.ep[2].u = static_cast<int16_t>(e->PT[1].u);
          o.group = m.group;
        } else {
          o.ep[0].u = o.ep[3].u = static_cast<int16_t>(e->PT[0].u);
          o.group = m.group;
        }
        // Heights are united within one level; a member on another level leaves them unchanged.
        if (gz == z) {
          o.ep[0].v = o.ep[1].v = std::min(o.ep[0].v, m.ep[0].v);
          o.ep[2].v = o.ep[3].v = std::max(o.ep[2].v, m.ep[2].v);
        }
      }
    }
    out[cnt++] = o;
  }
  return cnt;
}
