// Merging of the wall atoms of a frame line: piers stacked within one output level, atoms
// continuing along the line, the opening heights beside the piers and the narrow piers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/lateral/wallframe.h"

namespace {

// Atoms closer than this join along the line; piers this narrow (or narrower than 0.3 x the
// opening beside them) are narrow; two-by-four piers below the second limit.
constexpr int32_t kJoinGap = 10;
constexpr int32_t kNarrow = 450, kNarrow2x4 = 600;
// An opening height of 2000 gives a limit of 600, so a 500 mm pier beside it is narrow although it
// exceeds 450.
constexpr double kOpeningShare = 0.3;
constexpr int kWarnNarrow = 37;

bool is_beam(const wf_atom& a) { return (a.flags & (ATM_WALL_BEAM | ATM_GIRDER)) != 0; }
int32_t& X(wf_atom& a, int c) { return a.e.wza[c][0]; }
int32_t& Y(wf_atom& a, int c) { return a.e.wza[c][1]; }

// Corners c1 and c2 of a and b sorted by x into pts (4 pairs).
void four_points(wf_atom& a, wf_atom& b, int c1, int c2, int32_t pts[4][2]) {
  const int32_t* src[4] = {a.e.wza[c1], a.e.wza[c2], b.e.wza[c1], b.e.wza[c2]};
  for (int k = 0; k < 4; ++k) pts[k][0] = src[k][0], pts[k][1] = src[k][1];
}

// Moves b's opening sides and end additions into a when b is merged. A side a already has is kept,
// and b only fills an absent one.
void take_sides(wf_atom& a, const wf_atom& b) {
  a.sp |= b.sp;
  for (int s = 0; s < 2; ++s)
    if (!a.side[s].present && b.side[s].present) a.side[s] = b.side[s];
  a.end_add += b.end_add;
}

// Truncates toward zero, so angles of 0.9 and -0.9 both count as 0.
int trunc_deg(double a) { return static_cast<int>(a); }

// Step 3 of the join of beam j after atom i across a cell boundary: 1 when allowed.
bool beam_join_allowed(const wf_atom& i, const wf_atom& j) {
  const int dir = wf().dir;
  // The last joint of i meets the first joint of j. This relies on set_wtjt appending joints in
  // the order of the merges.
  const wtjt_rec& li = i.jt[i.jt_n > 0 ? i.jt_n - 1 : 0];
  const wtjt_rec& fj = j.jt[0];
  if ((dir == 0 ? li.x : li.y) == (dir == 0 ? fj.x : fj.y)) return true;
  const elm_rec* A = ELMS(li.x, li.y, li.level);
  const elm_rec* B = ELMS(fj.x, fj.y, fj.level);
  if (!A || !B || li.sub < 0 || li.sub >= ELM_MEMBERS || fj.sub < 0 || fj.sub >= ELM_MEMBERS) return false;
  const elm_atm& am = A->atm[li.sub];
  const elm_atm& bm = B->atm[fj.sub];
  // When either of these support bits is set, both members must carry the same nonzero ov_f86.
  if ((A->support_mask & 0x30) && (bm.ov_f86 == 0 || bm.ov_f86 != am.ov_f86)) return false;
  uint32_t conn_flags[2] = {};
  int nconn = 0;
  static constexpr uint16_t kBit[2] = {0x10, 0x20};
  static constexpr int kSlot[2] = {9, 8};
  for (int k = 0; k < 2; ++k) {
    if (!(A->link_mask & kBit[k])) continue;
    const elm_cell& c = A->link[kSlot[k]];
    const idseg_rec* cc = model_cell(g_model, c.x, c.y, li.level);
    const elm_rec* ce = cc && cc->kind == CELL_EDGE ? ELMS(c.x, c.y, li.level) : nullptr;
    int m = 0;
    // The joint_mask bit tells which end of the framing element meets this cell: its last member
    // when set, otherwise its first.
    if (ce && (A->joint_mask & kBit[k])) {
      const int n = ce->N < ELM_MEMBERS ? ce->N : int{ELM_MEMBERS};
      m = n > 0 ? n - 1 : 0;
    }
    if (cc && (cc->flags & EDGE_WALL)) {
      wlist_rec wl;
      if (wf_wall_list(c.x, c.y, li.level, wl) >= 0 && wl.kind == 2) return false;
    }
    conn_flags[nconn] = ce ? ce->atm[m].P : 0;
    ++nconn;
  }
  int mode = 0;
  // Mode selects the node test below: 0 skips it, 1 refuses a node reserved for the other
  // direction, and 2 also refuses a node without any flags. Two small beams, or a single one, give
  // mode 0; mode 2 needs openings on both framing sides but none in the member itself.
  if (nconn == 2) {
    const bool small = (conn_flags[0] & ATM_SMALL_BEAM) && (conn_flags[1] & ATM_SMALL_BEAM);
    if (!small)
      mode = !(am.P & ATM_OPENING) && (conn_flags[0] & ATM_OPENING) && (conn_flags[1] & ATM_OPENING) ? 2 : 1;
  } else if (nconn == 1) {
    mode = (conn_flags[0] & ATM_SMALL_BEAM) ? 0 : 1;
  }
  if (mode != 0) {
    // The node is the next cell along the line after i's last joint.
    const int nx = dir == 0 ? li.x + 1 : li.x, ny = dir == 0 ? li.y : li.y + 1;
    const idseg_rec* node = model_cell(g_model, nx, ny, li.level);
    const uint32_t f = node ? node->flags : 0;
    if (f & (dir == 0 ? NODE_Y_ONLY : NODE_X_ONLY)) return false;
    if (mode == 2 && f == 0) return false;
  }
  return am.LST == bm.LST;
}

// Tests everything except position, which atom_line_join checks by corner distances. Beams go
// through the additional cell boundary test, piers through the comparison of their wall
// specification.
bool join_allowed(const wf_atom& i, const wf_atom& j) {
  if ((wf_is_pier(i) && is_beam(j)) || (is_beam(i) && wf_is_pier(j))) return false;
  // Angles are truncated before the comparison: 10.0 and 12.9 differ by 2 and pass, 10.9 and 13.0
  // differ by 3 and do not.
  if (std::abs(trunc_deg(i.e.plan_angle) - trunc_deg(j.e.plan_angle)) > 2) return false;
  if (i.thick != j.thick) return false;
  if (wf_is_pier(j)) {
    const bool ai = (i.flags & ATM_AXIAL_WALL) != 0, aj = (j.flags & ATM_AXIAL_WALL) != 0;
    if (ai != aj) return false;
    if (ai) {
      wlist_rec w1, w2;
      if (wf_wall_list(i.jt[0].x, i.jt[0].y, i.jt[0].level, w1) !=
          wf_wall_list(j.jt[0].x, j.jt[0].y, j.jt[0].level, w2))
        return false;
    }
    if (wf().han2.head.method == 0) {
      if (i.e.rating != j.e.rating) return false;
    } else {
      // Faces are compared as an unordered pair, so a wall with faces 3 and 7 matches one with 7
      // and 3.
      auto lo = [](const int16_t f[2]) { return f[0] < f[1] ? f[0] : f[1]; };
      auto hi = [](const int16_t f[2]) { return f[0] < f[1] ? f[1] : f[0]; };
      if (lo(i.e.face_spec) != lo(j.e.face_spec) || hi(i.e.face_spec) != hi(j.e.face_spec)) return false;
    }
  } else if (is_beam(j) && !beam_join_allowed(i, j)) {
    return false;
  }
  return true;
}

}  // namespace

// Appends the joints of atom b to those of atom a on the same level. If they do not fit in
// LINE_JOINTS, a's list is left unchanged and -1 is returned.
int set_wtjt(int level, int a, int b) {
  wf_atom& A = wf().fl[level].atoms[a];
  const wf_atom& B = wf().fl[level].atoms[b];
  if (A.jt_n + B.jt_n > LINE_JOINTS) {
    trace_msgf("set_wtjt: joints over %d (%d + %d)\n", LINE_JOINTS, A.jt_n, B.jt_n);
    return -1;
  }
  std::memcpy(&A.jt[A.jt_n], B.jt, static_cast<size_t>(B.jt_n) * sizeof(wtjt_rec));
  A.jt_n = static_cast<int16_t>(A.jt_n + B.jt_n);
  return 0;
}

// Returns 1 when two live piers of a level overlap along the line at different heights. Both piers
// must have the same truncated lean angle.
int pier_stack_test(int level, int ia, int ib) {
  wf_atom& a = wf().fl[level].atoms[ia];
  wf_atom& b = wf().fl[level].atoms[ib];
  if (a.deleted || b.deleted || !wf_is_pier(a) || !wf_is_pier(b)) return 0;
  if (trunc_deg(a.e.lean_angle) != trunc_deg(b.e.lean_angle)) return 0;
  const int32_t aL = X(a, WZ_LD), aR = X(a, WZ_RD), bL = X(b, WZ_LD), bR = X(b, WZ_RD);
  // Piers that only touch do not overlap: 0 to 910 and 910 to 1820 fail every one of these
  // conditions.
  const bool overlap = (bL <= aL && aR <= bR) || (aL < bL && bL < aR) || (aL < bR && bR < aR) ||
                       (aL <= bL && bR <= aR) || (bL < aL && aL < bR) || (bL < aR && aR < bR);
  if (!overlap) return 0;
  // Piers sharing a foot or head height are not treated as stacked.
  if (Y(a, WZ_RD) == Y(b, WZ_LD) || Y(a, WZ_RU) == Y(b, WZ_LU)) return 0;
  return 1;
}

int pier_stack_merge() {
  wf_state& s = wf();
  for (int z = 0; z < s.levels; ++z) {
    wf_level& l = s.fl[z];
    for (int ia = 0; ia < l.count; ++ia) {
      wf_atom& a = l.atoms[ia];
      if (a.deleted || !wf_is_pier(a)) continue;
      // Atom a changes with each merge, so later candidates are tested against the merged pier,
      // not the original one.
      for (int ib = ia + 1; ib < l.count; ++ib) {
        if (pier_stack_test(z, ia, ib) != 1) continue;
        wf_atom& b = l.atoms[ib];
        a.thick = b.thick;
        a.e.thick = b.thick;
        int32_t p[4][2];
        four_points(a, b, WZ_LD, WZ_RD, p);
        point_sort(0, 3, p, 0, 0);
        // The two middle x values are the common width: piers at 0 to 910 and 455 to 1365 become
        // 455 to 910.
        X(a, WZ_LD) = p[1][0];
        X(a, WZ_RD) = p[2][0];
        // This second sort reorders the points by height, so the x values must be taken before it.
        // The merged pier then reaches from the lowest foot to the highest head.
        point_sort(0, 3, p, 0, 1);
        Y(a, WZ_LD) = Y(a, WZ_RD) = p[0][1];
        four_points(a, b, WZ_LU, WZ_RU, p);
        point_sort(0, 3, p, 0, 0);
        X(a, WZ_LU) = p[1][0];
        X(a, WZ_RU) = p[2][0];
        point_sort(0, 3, p, 0, 1);
        Y(a, WZ_LU) = Y(a, WZ_RU) = p[3][1];
        take_sides(a, b);
        // Merged atoms stay in the array and are only marked, so the indices of the others remain
        // valid; later passes skip them.
        b.deleted = 1;
        set_wtjt(z, ia, ib);
      }
    }
  }
  return 0;
}

int atom_line_join() {
  wf_state& s = wf();
  for (int z = 0; z < s.levels; ++z) {
    wf_level& l = s.fl[z];
    for (int ii = 0; ii < l.count; ++ii) {
      wf_atom& i = l.atoms[ii];
      if (i.deleted) continue;
      // After a join, i ends at j's right corners, so one forward pass can gather a whole run of
      // atoms. The search looks only at higher indices and matches i's right end with j's left
      // end.
      for (int jj = ii + 1; jj < l.count; ++jj) {
        wf_atom& j = l.atoms[jj];
        if (j.deleted || !join_allowed(i, j)) continue;
        int count = pt_dist_round(i.e.wza[WZ_RU], j.e.wza[WZ_LU]) < kJoinGap ? 1 : 0;
        // Wall beams over openings need to meet only at their upper corners; other atoms must meet
        // at both the upper and the lower ones.
        const bool open_beams = (i.flags & j.flags & ATM_OPENING) && (i.flags & j.flags & ATM_WALL_BEAM);
        if (pt_dist_round(i.e.wza[WZ_RD], j.e.wza[WZ_LD]) < kJoinGap || open_beams) ++count;
        if (count != 2) continue;
        if (std::abs(trunc_deg(i.top_angle) - trunc_deg(j.top_angle)) > 2) i.e.slope_change = 1;
        i.thick = j.thick;
        i.e.thick = j.thick;
        int32_t p[4][2];
        four_points(i, j, WZ_LD, WZ_RD, p);
        point_sort(0, 3, p, 0, 0);
        // The outermost points are copied whole, x and y together, so a sloping edge keeps its end
        // heights. This differs from pier_stack_merge, which levels them.
        std::memcpy(i.e.wza[WZ_LD], p[0], sizeof p[0]);
        std::memcpy(i.e.wza[WZ_RD], p[3], sizeof p[3]);
        four_points(i, j, WZ_LU, WZ_RU, p);
        point_sort(0, 3, p, 0, 0);
        std::memcpy(i.e.wza[WZ_LU], p[0], sizeof p[0]);
        std::memcpy(i.e.wza[WZ_RU], p[3], sizeof p[3]);
        // Axial loads are added only across different walks; within the same walk i keeps the
        // loads it has.
        if (i.walk != j.walk) {
          i.e.n_long += j.e.n_long;
          i.e.n_snow += j.e.n_snow;
          i.e.n_seismic += j.e.n_seismic;
        }
        take_sides(i, j);
        j.deleted = 1;
        set_wtjt(z, ii, jj);
        // beam_vertical_forces adds up the beam's own record and these extra ones, so a record
        // listed twice would be counted twice. Once LINE_EXTRA_LOADS is reached, further records
        // are not added.
        if (is_beam(i) && is_beam(j) && j.load_rec != i.load_rec) {
          bool listed = false;
          for (int k = 0; k < i.extra_n; ++k) listed = listed || i.extra_loads[k] == j.load_rec;
          if (!listed && i.extra_n < LINE_EXTRA_LOADS) i.extra_loads[i.extra_n++] = j.load_rec;
        }
      }
    }
  }
  return 0;
}

// Gives each pier the height range common to the openings beside it. A pier without openings keeps
// its previous values.
int opening_height_set() {
  wf_state& s = wf();
  for (int z = 0; z < s.levels; ++z) {
    wf_level& l = s.fl[z];
    for (int k = 0; k < l.count; ++k) {
      wf_atom& a = l.atoms[k];
      if (a.deleted || !wf_is_pier(a)) continue;
      const wf_opening_side &L = a.side[0], &R = a.side[1];
      if (!L.present && !R.present) continue;
      // The sill is the higher of the two and the head the lower: openings from 900 to 2000 and
      // from 0 to 2100 give sill 900 and height 1100.
      const int32_t sill = L.present && R.present ? std::max(L.rd[1], R.rd[1]) : L.present ? L.rd[1] : R.rd[1];
      int32_t h = 0;
      if (L.present && R.present) h = std::min(L.ru[1], R.ru[1]) - sill;
      else if (L.present) h = L.ru[1] - L.rd[1];
      else h = R.ru[1] - R.rd[1];
      a.e.opening_h = static_cast<int16_t>(h);
      a.e.sill_h = static_cast<int16_t>(sill);
      // narrow_wall_check takes its opening limit from kh, so this routine has to run before it.
      a.kh = a.e.opening_h;
    }
  }
  return 0;
}

int narrow_wall_check() {
  wf_state& s = wf();
  for (int z = 0; z < s.levels; ++z) {
    wf_level& l = s.fl[z];
    for (int k = 0; k < l.count; ++k) {
      wf_atom& a = l.atoms[k];
      if (a.deleted || is_beam(a)) continue;
      // Foot and head widths are measured separately because the pier's sides may not be parallel;
      // either one falling short is enough to make it narrow.
      const int32_t len1 = X(a, WZ_RD) - X(a, WZ_LD) + a.end_add;
      const int32_t len2 = X(a, WZ_RU) - X(a, WZ_LU) + a.end_add;
      const double t = kOpeningShare * a.kh;
      const bool two_by_four = (a.flags & ATM_TWO_BY_FOUR) != 0;
      // Reports piers that reach 450 at the foot or head but fall below the opening share, a case
      // the fixed limit alone could miss.
      if (!two_by_four && (len1 >= kNarrow || len2 >= kNarrow) && (len1 < t || len2 < t)) {
        // Counted over the whole build, so that the warning gives every such pier.
        ++s.narrow_warn;
        warn_set(kWarnNarrow, s.narrow_warn);
        comp_log("HOSO <<<  W >= 450  &&  W <  h/3 >>>\n");
        comp_logf("        FL_ATM[%2d].WK_ATM[%2d]->KH=%4d:LEN1=%4d:LEN2=%4d\n", z, k, a.kh, len1, len2);
        comp_logf("        wza[L_D].x=%5d:y=%5d: wza[R_D].x=%5d:y=%5d\n", X(a, WZ_LD), Y(a, WZ_LD),
                  X(a, WZ_RD), Y(a, WZ_RD));
        comp_logf("        wza[R_U].x=%5d:y=%5d: wza[L_U].x=%5d:y=%5d\n", X(a, WZ_RU), Y(a, WZ_RU),
                  X(a, WZ_LU), Y(a, WZ_LU));
      }
      bool narrow;
      // Two-by-four piers ignore the opening share, and their axial walls are narrow at any width.
      if (two_by_four)
        narrow = len1 < kNarrow2x4 || len2 < kNarrow2x4 || (a.flags & ATM_AXIAL_WALL);
      else
        narrow = len1 < kNarrow || len2 < kNarrow || len1 < t || len2 < t;
      // pier_forces gives a pier with this bit no horizontal shear or moments. The bit is or-ed in
      // so that other bits of the field survive.
      if (narrow) a.narrow |= 1;
    }
  }
  return 0;
}
