// The wall-frame tables as the stages after the stress stage read them: the frame-line rows of
// WT_CTL and each row's WT_ELM records (held through the allocation seam), the searches on
// one frame line's records (the pier above or below an element, the beams beside or below
// it, whether a beam is deep), the waist wall standing on a beam and the non-bearing walls
// along it, the wall list record of a wall edge, and the rule that a non-finite value is
// stored as 0. The lateral stage builds the tables; the beam and column stages and the
// concrete beam design read them through this header only.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallframe.h"
#include "engine/control/calc_io.h"

// A float for a record: non-finite values become 0.
inline float wf_fin(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }
// Record rec (0-based) of a list file into out; false (out zero) when the file lacks it.
template <class T>
bool wf_list_rec(int file, int rec, T& out) {
  out = T{};
  if (rec < 0 || rec >= wfc_rcnt(file)) return false;
  return calc_read(file, rec, 1, &out) == 1;
}
// The wall list record of the wall on edge (x, y, z); its 0-based entry, -1 (wl zero) none.
int wf_wall_list(int x, int y, int z, wlist_rec& wl);

// All WT_CTL rows, held through the allocation seam (seam_alloc, as the builder's atoms); ok
// false when they cannot be held.
struct wt_rows {
  wt_ctl_rec* p = nullptr;
  int n = 0;
  bool ok = false;
  wt_rows();
  ~wt_rows();
  wt_rows(const wt_rows&) = delete;
  wt_rows& operator=(const wt_rows&) = delete;
};
// The run-log line of a row whose elements cannot be held: each step has its own.
enum class wte_log { plain, count, count_2x4, none };

// The WT_ELM records of one row; ok false (with "wte malloc error\n" in the run log) when they
// cannot be held or the row names records the file lacks.
struct wt_row_elms {
  wt_elm_rec* p = nullptr;
  int n = 0;
  int32_t first = 0;
  bool ok = false;
  explicit wt_row_elms(const wt_ctl_rec& row, wte_log log = wte_log::plain);
  ~wt_row_elms();
  wt_row_elms(const wt_row_elms&) = delete;
  wt_row_elms& operator=(const wt_row_elms&) = delete;
  // The record a neighbour field of element i names (wt_neighbour); nullptr none.
  const wt_elm_rec* neighbour(int i, int16_t nb) const;
  int save() const;
};

// The record that neighbour field nb (bytes 108, 110) of record i of one frame line's WT_ELM
// records a[0, n) names: the wall frame numbers the neighbours within their level, nb > 0
// index nb - 1 of i's level, nb < 0 index -nb - 1 of the level above; nullptr for 0 or none.
const wt_elm_rec* wt_neighbour(const wt_elm_rec* a, int n, int i, int16_t nb);

// Searches on a frame line's WT_ELM records (file order: level by level, each level in
// position order); the pier searches give 0 when nothing is found (so element 0 is never
// reported). The beam searches give the found sides as bits (WT_FOUND_LEFT, WT_FOUND_RIGHT)
// and the indexes through left and right, which may be 0: a caller tests the bits, never an
// index.
enum { WT_FOUND_LEFT = 1, WT_FOUND_RIGHT = 2 };
int wt_upper_pier_find(const wt_elm_rec* a, int n, int e, int all_levels);
int wt_upper_pier_overlap(const wt_elm_rec* a, int n, int e, int all_levels);
int wt_lower_pier_find(const wt_elm_rec* a, int n, int e);
int wt_side_beam_find(const wt_elm_rec* a, int n, int e, int* left, int* right);
int wt_lower_beam_find2(const wt_elm_rec* a, int n, int e, int* left, int* right);
int wt_lower_beam_find(const wt_elm_rec* a, int n, int e, int* left, int* right);
int wt_deep_beam_chk(const wt_elm_rec& e);

// The same searches on an index of one frame line's records, built once per line in linear
// time: the piers and the beams of each level in file order and the first record of each
// level, so that a search looks at one level's piers or beams only. Its results are those of
// the searches above. The records must keep their kind, level, place and positions while it
// is used.
class wt_line_index {
 public:
  static constexpr int kLevels = 256;  // the levels an element's byte can name
  wt_line_index(const wt_elm_rec* a, int n);
  int upper_pier(int e, int all_levels, bool overlap) const;  // wt_upper_pier_find / _overlap
  int lower_pier(int e) const;                                 // wt_lower_pier_find
  int side_beams(int e, int* left, int* right) const;          // wt_side_beam_find
  // wt_lower_beam_find2 (by_corners) and wt_lower_beam_find.
  int lower_beams(int e, int* left, int* right, bool by_corners) const;

 private:
  const wt_elm_rec* a_;
  int n_;
  std::vector<int> order_[2];     // records of the piers, of the beams, level by level
  int start_[2][kLevels + 1];     // where each level starts in order_
  int from_[kLevels + 1];         // the first record of each level or above (n none)
};

// The non-bearing wall (mask: waist or hanging wall) along the span [lo, hi] of the edges from
// (fx, fy) to (tx, ty) on level z, from member first of the first element: 1 and its length,
// height and thickness in out (the lowest one), 0 (out zero) when none covers the span.
int zakkabe_in_span(int fx, int fy, int z, int tx, int ty, int first, double lo, double hi,
                    uint32_t mask, int g, int16_t out[3]);
// The length (mm) of GL_ELM beam record rec, 0 for none.
int32_t wf_beam_length(int rec);
// The height (m) of the waist wall standing on the beam of joint jt; 0 without one.
int waist_wall_depth(const wtjt_rec& jt, double* height);
