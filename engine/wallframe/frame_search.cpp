// Searches on the WT_ELM records of one frame line (file order: level by level, each level
// in position order): the pier above or below an element, the beams beside it or below it,
// and whether a beam is deep. Index 0 means "not found", so element 0 is never reported.
// Also the non-bearing walls along a beam's span and the waist wall standing on a beam.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/input.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/axial.h"
#include "engine/control/tables.h"
#include "engine/wallframe/frame_lines.h"

namespace {

constexpr int32_t kPierTol = 450;    // piers match strictly closer than this
constexpr int32_t kBeamTol = 5;      // beams match this close or closer
constexpr int32_t kDeepBeam = 599;   // a beam deeper than the floor by more than this is deep
constexpr int16_t kNoDepth = 32000;  // the height of no non-bearing wall found
enum { FOUND_LEFT = WT_FOUND_LEFT, FOUND_RIGHT = WT_FOUND_RIGHT };

int32_t dist(int32_t a, int32_t b) { return std::abs(a - b); }

// The records a search looks at, in file order: every record of the line (no list), or one
// level's piers or beams of a line index. A search stops at limit, where the unindexed scan
// would have stopped at the first record of a later level.
struct cands {
  const int* list = nullptr;
  int count = 0;
  int limit = 0;
  int at(int k) const { return list ? list[k] : k; }
};
cands all_of(int n) { return {nullptr, n, n}; }

int upper_pier(const wt_elm_rec* a, const wt_elm_rec& x, cands c_, int all_levels, bool overlap) {
  const rcnt_rec& k = g_model.rcnt;
  const int top = k.above + k.basement;
  for (int j = 0; j < c_.count; ++j) {
    const int i = c_.at(j);
    const wt_elm_rec& c = a[i];
    if (c.kind != WT_PIER || c.level != x.level + 1) continue;
    if (!all_levels && c.level > top) continue;
    const bool match = overlap ? (x.wza[WZ_LU][0] < c.wza[WZ_LD][0] && c.wza[WZ_LD][0] < x.wza[WZ_RU][0]) ||
                                     (x.wza[WZ_LU][0] < c.wza[WZ_RD][0] && c.wza[WZ_RD][0] < x.wza[WZ_RU][0])
                               : dist(x.cl_start[0], c.cl_end[0]) < kPierTol;
    if (match) return i;
  }
  return 0;
}

int lower_pier(const wt_elm_rec* a, const wt_elm_rec& x, cands c_) {
  for (int j = 0; j < c_.count; ++j) {
    const int i = c_.at(j);
    const wt_elm_rec& c = a[i];
    if (c.kind == WT_PIER && c.level + 1 == x.level && dist(x.cl_start[0], c.cl_end[0]) < kPierTol) return i;
  }
  return 0;
}

bool left_beam_of(const wt_elm_rec& x, const wt_elm_rec& c) {
  return dist(x.cl_end[0], c.cl_end[0] + c.end_right) <= kBeamTol;
}
bool right_beam_of(const wt_elm_rec& x, const wt_elm_rec& c) {
  return dist(x.cl_start[0], c.cl_start[0] - c.end_left) <= kBeamTol;
}

int side_beams(const wt_elm_rec* a, const wt_elm_rec& x, cands c_, int* left, int* right) {
  int bits = 0;
  for (int j = 0; j < c_.count; ++j) {
    const int i = c_.at(j);
    if (i >= c_.limit) break;
    const wt_elm_rec& c = a[i];
    if (c.level > x.level) break;
    if (c.kind != WT_BEAM || c.level != x.level) continue;
    if (!(bits & FOUND_LEFT) && c.index + 1 == x.index && left_beam_of(x, c)) {
      *left = i;
      bits |= FOUND_LEFT;
    }
    if (!(bits & FOUND_RIGHT) && c.index == x.index + 1 && right_beam_of(x, c)) {
      *right = i;
      bits |= FOUND_RIGHT;
    }
  }
  return bits;
}

// The lower-beam searches after the pier below and its side beams: the beams of the level
// below.
int lower_beams(const wt_elm_rec* a, const wt_elm_rec& x, cands c_, int bits, int* left, int* right,
                bool by_corners) {
  for (int j = 0; j < c_.count; ++j) {
    const int i = c_.at(j);
    if (i >= c_.limit) break;
    const wt_elm_rec& c = a[i];
    if (c.level >= x.level) break;
    if (c.kind != WT_BEAM || c.level != x.level - 1) continue;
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
  return e < 0 || e >= n ? 0 : upper_pier(a, a[e], all_of(n), all_levels, false);
}

int wt_upper_pier_overlap(const wt_elm_rec* a, int n, int e, int all_levels) {
  return e < 0 || e >= n ? 0 : upper_pier(a, a[e], all_of(n), all_levels, true);
}

int wt_lower_pier_find(const wt_elm_rec* a, int n, int e) {
  return e < 0 || e >= n ? 0 : lower_pier(a, a[e], all_of(n));
}

int wt_side_beam_find(const wt_elm_rec* a, int n, int e, int* left, int* right) {
  *left = *right = 0;
  return e < 0 || e >= n ? 0 : side_beams(a, a[e], all_of(n), left, right);
}

int wt_lower_beam_find2(const wt_elm_rec* a, int n, int e, int* left, int* right) {
  *left = *right = 0;
  if (e < 0 || e >= n) return 0;
  const int b = wt_lower_pier_find(a, n, e);
  const int bits = b != 0 ? wt_side_beam_find(a, n, b, left, right) : 0;
  return lower_beams(a, a[e], all_of(n), bits, left, right, true);
}

int wt_lower_beam_find(const wt_elm_rec* a, int n, int e, int* left, int* right) {
  *left = *right = 0;
  if (e < 0 || e >= n) return 0;
  const int b = wt_lower_pier_find(a, n, e);
  const int bits = b != 0 ? wt_side_beam_find(a, n, b, left, right) : 0;
  return lower_beams(a, a[e], all_of(n), bits, left, right, false);
}

wt_line_index::wt_line_index(const wt_elm_rec* a, int n) : a_(a), n_(n > 0 ? n : 0) {
  // A counting sort of the piers and beams by level keeps each level's file order.
  int first[kLevels + 1];
  std::fill(std::begin(first), std::end(first), n_);
  std::fill(std::begin(start_[0]), std::end(start_[0]), 0);
  std::fill(std::begin(start_[1]), std::end(start_[1]), 0);
  auto group = [](const wt_elm_rec& c) { return c.kind == WT_PIER ? 0 : c.kind == WT_BEAM ? 1 : -1; };
  for (int i = 0; i < n_; ++i) {
    const wt_elm_rec& c = a_[i];
    first[c.level] = std::min(first[c.level], i);
    if (const int g = group(c); g >= 0) ++start_[g][c.level + 1];
  }
  for (int g = 0; g < 2; ++g)
    for (int s = 0; s < kLevels; ++s) start_[g][s + 1] += start_[g][s];
  order_[0].resize(static_cast<size_t>(start_[0][kLevels]));
  order_[1].resize(static_cast<size_t>(start_[1][kLevels]));
  int fill[2][kLevels];
  for (int g = 0; g < 2; ++g) std::copy(start_[g], start_[g] + kLevels, fill[g]);
  for (int i = 0; i < n_; ++i)
    if (const int g = group(a_[i]); g >= 0) order_[g][static_cast<size_t>(fill[g][a_[i].level]++)] = i;
  // from_[s]: the first record of level s or above.
  from_[kLevels] = n_;
  for (int s = kLevels - 1; s >= 0; --s) from_[s] = std::min(first[s], from_[s + 1]);
}

namespace {

// Group g (0 piers, 1 beams) of level s of an index as candidates up to limit.
cands level_of(const std::vector<int>& order, const int* start, int s, int limit) {
  if (s < 0 || s >= wt_line_index::kLevels) return {};
  return {order.data() + start[s], start[s + 1] - start[s], limit};
}

}  // namespace

int wt_line_index::upper_pier(int e, int all_levels, bool overlap) const {
  if (e < 0 || e >= n_) return 0;
  return ::upper_pier(a_, a_[e], level_of(order_[0], start_[0], a_[e].level + 1, n_), all_levels, overlap);
}

int wt_line_index::lower_pier(int e) const {
  if (e < 0 || e >= n_) return 0;
  return ::lower_pier(a_, a_[e], level_of(order_[0], start_[0], a_[e].level - 1, n_));
}

int wt_line_index::side_beams(int e, int* left, int* right) const {
  *left = *right = 0;
  if (e < 0 || e >= n_) return 0;
  const int s = a_[e].level;
  return ::side_beams(a_, a_[e], level_of(order_[1], start_[1], s, from_[s + 1]), left, right);
}

int wt_line_index::lower_beams(int e, int* left, int* right, bool by_corners) const {
  *left = *right = 0;
  if (e < 0 || e >= n_) return 0;
  const int b = lower_pier(e);
  const int bits = b != 0 ? side_beams(b, left, right) : 0;
  const int s = a_[e].level;
  return ::lower_beams(a_, a_[e], level_of(order_[1], start_[1], s - 1, from_[s]), bits, left, right,
                       by_corners);
}

int wt_deep_beam_chk(const wt_elm_rec& e) {
  if (e.kind != WT_BEAM || e.joints <= 0) return 0;
  std::vector<wtjt_rec> jt(static_cast<size_t>(e.joints));
  if (calc_read(WF_WTJT, e.joint_first, e.joints, jt.data()) != e.joints) return 0;
  const std::vector<wkai_rec> wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  const int floors = g_model.rcnt.nz;
  for (const wtjt_rec& j : jt) {
    const elm_rec* el = ELMS(j.x, j.y, j.level);
    if (!el || j.sub < 0 || j.sub >= ELM_MEMBERS) continue;
    const elm_atm& m = el->atm[j.sub];
    if (!(m.P & (ATM_WALL_BEAM | ATM_HANGING_WALL))) continue;
    const int32_t d = static_cast<int32_t>(m.OT[1]) + m.ZA[1][1];
    const int row = floors - j.level;
    if (row < 0 || row >= static_cast<int>(wkai.size())) continue;
    const wkai_rec& w = wkai[static_cast<size_t>(row)];
    if (d - (w.height - w.wall_height) > kDeepBeam) return 1;
  }
  return 0;
}

int32_t wf_beam_length(int rec) {
  const calc_tables_state& t = calc_tables();
  return t.gl && rec >= 0 && rec < t.beams ? t.gl[rec].L[0] : 0;
}

int zakkabe_in_span(int fx, int fy, int z, int tx, int ty, int first, double lo, double hi,
                    uint32_t mask, int g, int16_t out[3]) {
  int16_t res[3] = {0, kNoDepth, 0};
  bool found = false, accept = true, first_elm = true, done = false;
  g = g == 0 ? 0 : 1;
  for (int y = std::min(fy, ty); y <= std::max(fy, ty) && !done; ++y)
    for (int x = std::min(fx, tx); x <= std::max(fx, tx) && !done; ++x) {
      const idseg_rec* c = model_cell(g_model, x, y, z);
      if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
      const elm_rec* e = ELMS(x, y, z);
      if (!e) continue;
      const int32_t r = e->MP;
      const int n = e->N < ELM_MEMBERS ? e->N : int{ELM_MEMBERS};
      for (int m = first_elm ? std::max(first, 0) : 0; m < n && !done; ++m) {
        const elm_atm& a = e->atm[m];
        if (!(static_cast<float>(r + a.MP) + a.OT[0] > lo && r + a.MP < hi)) continue;
        const uint32_t k = a.P & (mask | ATM_WALL_COLUMN);
        if (k == ATM_WALL_COLUMN) continue;
        if (k == mask && (k == ATM_WAIST_WALL || k == ATM_HANGING_WALL)) {
          const double w = r + a.MP, A = w + a.ZA[g][0];
          if ((lo >= w && A >= lo) || (hi >= w && A >= hi) || (w >= lo && hi >= A) || (lo >= w && A >= hi))
            accept = true;
          if (accept && a.ZA[g][1] < res[1]) {
            std::memcpy(res, a.ZA[g], sizeof res);
            found = true;
          }
          if (A >= hi) done = true;
          accept = false;
        } else {
          found = false;
          done = true;
        }
      }
      first_elm = false;
    }
  if (!found) res[0] = res[1] = res[2] = 0;
  std::memcpy(out, res, sizeof res);
  return found ? 1 : 0;
}

int waist_wall_depth(const wtjt_rec& jt, double* height) {
  *height = 0;
  const elm_rec* e = ELMS(jt.x, jt.y, jt.level);
  if (!e || jt.sub < 0 || jt.sub >= ELM_MEMBERS) return 0;
  const elm_atm& a = e->atm[jt.sub];
  if (a.P & (ATM_GIRDER | ATM_FOUNDATION)) return 0;
  const double lo = a.MP + e->MP, hi = lo + wf_beam_length(a.GL_REC);
  if (jt.level >= model_grid(g_model).nz - 1) return 0;
  int16_t ends[8] = {};
  beam_span_ends(jt.x, jt.y, jt.level, jt.sub, ends);
  int16_t w[3];
  if (zakkabe_in_span(jt.x, jt.y, jt.level + 1, ends[4], ends[5], 0, lo, hi, ATM_WAIST_WALL, 0, w))
    *height = w[1] / 1000.0;
  return 0;
}
