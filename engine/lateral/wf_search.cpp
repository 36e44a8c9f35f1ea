// Searches on the WT_ELM records of one frame line (file order: level by level, each level
// in position order): the pier above or below an element, the beams beside it or below it,
// and whether a beam is deep. Index 0 means "not found", so element 0 is never reported.
#include <cstdlib>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/input.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/lateral/wallframe.h"

namespace {

constexpr int32_t kPierTol = 450;    // piers match strictly closer than this
constexpr int32_t kBeamTol = 5;      // beams match this close or closer
constexpr int32_t kDeepBeam = 599;   // a beam deeper than the floor by more than this is deep
enum { FOUND_LEFT = WT_FOUND_LEFT, FOUND_RIGHT = WT_FOUND_RIGHT };

int32_t dist(int32_t a, int32_t b) { return std::abs(a - b); }

// Returns the first match in file order on the storey directly above e, so the lowest index wins
// when several piers qualify. With overlap the candidate's bottom corners are tested against the
// top edge of e; without it, the bottom centre of e is compared with the top centre of the
// candidate.
int upper_pier(const wt_elm_rec* a, int n, int e, int all_levels, bool overlap) {
  if (e < 0 || e >= n) return 0;
  const rcnt_rec& k = g_model.rcnt;
  const int top = k.above + k.basement;
  const wt_elm_rec& x = a[e];
  for (int i = 0; i < n; ++i) {
    const wt_elm_rec& c = a[i];
    if (c.kind != WT_PIER || c.storey != x.storey + 1) continue;
    // With all_levels zero the search ends at storey above + basement: with 3 storeys above and 1
    // of basement, an element on storey 4 gets no pier from storey 5.
    if (!all_levels && c.storey > top) continue;
    // One bottom corner strictly inside the top edge is enough. Over a top edge from 1000 to 3000,
    // a pier from 2500 to 4000 matches through its left corner, while a corner exactly at 3000
    // does not count.
    const bool match = overlap ? (x.wza[WZ_LU][0] < c.wza[WZ_LD][0] && c.wza[WZ_LD][0] < x.wza[WZ_RU][0]) ||
                                     (x.wza[WZ_LU][0] < c.wza[WZ_RD][0] && c.wza[WZ_RD][0] < x.wza[WZ_RU][0])
                               : dist(x.cl_start[0], c.cl_end[0]) < kPierTol;
    if (match) return i;
  }
  return 0;
}

bool left_beam_of(const wt_elm_rec& x, const wt_elm_rec& c) {
  // wf_link_fields sets end_right to the distance from the beam's right top corner to the middle
  // of its linked pier, so the sum gives that pier's centre: a beam ending at 2000 with end_right
  // 500 fits a pier centred at 2500.
  return dist(x.cl_end[0], c.cl_end[0] + c.end_right) <= kBeamTol;
}
bool right_beam_of(const wt_elm_rec& x, const wt_elm_rec& c) {
  return dist(x.cl_start[0], c.cl_start[0] - c.end_left) <= kBeamTol;
}

// The lower-beam searches: from the pier below, then the beams of the level below.
int lower_beams(const wt_elm_rec* a, int n, int e, int* left, int* right, bool by_corners) {
  *left = *right = 0;
  if (e < 0 || e >= n) return 0;
  int bits = 0;
  // The beams beside the pier below take precedence; the scan that follows fills just the sides
  // whose bit is still clear.
  const int b = wt_lower_pier_find(a, n, e);
  if (b != 0) bits = wt_side_beam_find(a, n, b, left, right);
  const wt_elm_rec& x = a[e];
  for (int i = 0; i < n; ++i) {
    const wt_elm_rec& c = a[i];
    // Stopping here relies on the file order by level; in an unsorted table the beams further on
    // would be missed.
    if (c.storey >= x.storey) break;
    if (c.kind != WT_BEAM || c.storey != x.storey - 1) continue;
    const bool l = by_corners ? dist(x.wza[WZ_LD][0], c.wza[WZ_RD][0]) <= kBeamTol : left_beam_of(x, c);
    const bool r = by_corners ? dist(x.wza[WZ_RD][0], c.wza[WZ_LD][0]) <= kBeamTol : right_beam_of(x, c);
    if (!(bits & FOUND_LEFT) && l) {
      *left = i;
      bits |= FOUND_LEFT;
    }
    if (!(bits & FOUND_RIGHT) && r) {
      *right = i;
      bits |= FOUND_RIGHT;
    }
  }
  return bits;
}

}  // namespace

int wt_upper_pier_find(const wt_elm_rec* a, int n, int e, int all_levels) {
  return upper_pier(a, n, e, all_levels, false);
}

int wt_upper_pier_overlap(const wt_elm_rec* a, int n, int e, int all_levels) {
  return upper_pier(a, n, e, all_levels, true);
}

int wt_lower_pier_find(const wt_elm_rec* a, int n, int e) {
  if (e < 0 || e >= n) return 0;
  const wt_elm_rec& x = a[e];
  for (int i = 0; i < n; ++i) {
    const wt_elm_rec& c = a[i];
    if (c.kind == WT_PIER && c.storey + 1 == x.storey && dist(x.cl_start[0], c.cl_end[0]) < kPierTol) return i;
  }
  return 0;
}

int wt_side_beam_find(const wt_elm_rec* a, int n, int e, int* left, int* right) {
  *left = *right = 0;
  if (e < 0 || e >= n) return 0;
  const wt_elm_rec& x = a[e];
  int bits = 0;
  for (int i = 0; i < n; ++i) {
    const wt_elm_rec& c = a[i];
    if (c.storey > x.storey) break;
    if (c.kind != WT_BEAM || c.storey != x.storey) continue;
    // Order and geometry must both agree: the left beam sits one place before the element within
    // its level, the right beam one place after it.
    if (!(bits & FOUND_LEFT) && c.index + 1 == x.index && left_beam_of(x, c)) {
      *left = i;
      bits |= FOUND_LEFT;
    }
    if (!(bits & FOUND_RIGHT) && c.index == x.index + 1 && right_beam_of(x, c)) {
      *right = i;
      bits |= FOUND_RIGHT;
    }
  }
  // Callers such as kabe_tanbu_calc test these bits to learn which side was found, because the
  // index of a side without a beam stays 0.
  return bits;
}

int wt_lower_beam_find2(const wt_elm_rec* a, int n, int e, int* left, int* right) {
  return lower_beams(a, n, e, left, right, true);
}

int wt_lower_beam_find(const wt_elm_rec* a, int n, int e, int* left, int* right) {
  return lower_beams(a, n, e, left, right, false);
}

int wt_deep_beam_chk(const wt_elm_rec& e) {
  if (e.kind != WT_BEAM || e.joints <= 0) return 0;
  std::vector<wtjt_rec> jt(static_cast<size_t>(e.joints));
  // A short read counts as not deep, so no decision is made on half-filled joints.
  if (calc_read(WF_WTJT, e.joint_first, e.joints, jt.data()) != e.joints) return 0;
  const std::vector<wkai_rec> wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  const int floors = g_model.rcnt.nz;
  for (const wtjt_rec& j : jt) {
    const elm_rec* el = ELMS(j.x, j.y, j.level);
    if (!el || j.sub < 0 || j.sub >= ELM_MEMBERS) continue;
    const elm_atm& m = el->atm[j.sub];
    if (!(m.P & (ATM_WALL_BEAM | ATM_HANGING_WALL))) continue;
    const int32_t d = static_cast<int32_t>(m.OT[1]) + m.ZA[1][1];
    // WKAI rows run from the top down: with 10 floors, level 10 is row 0 and level 8 is row 2.
    const int row = floors - j.level;
    if (row < 0 || row >= static_cast<int>(wkai.size())) continue;
    const wkai_rec& w = wkai[static_cast<size_t>(row)];
    // The first joint over the limit decides for the whole beam. With height 3000 and wall height
    // 2700 the floor takes 300, so a depth of 900 leaves 600 and is deep, while 899 leaves 599 and
    // is not.
    if (d - (w.height - w.wall_height) > kDeepBeam) return 1;
  }
  return 0;
}
