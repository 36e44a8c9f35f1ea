// The walks of the calculation chapters over the two-by-four wall piers: the storey loop
// from the top with its skip rule, the wall pier walk over WT_CTL and WT_ELM, the wall faces
// of a pier from its first joint's lattice cell, and the pier factor of that cell's element.
// Every number taken from a file is bounded by the file it names before it is read; a record
// that cannot be used gives no line and a run-log line (result_list::skip).
#pragma once
#include <cstdint>
#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallframe.h"
#include "viewer/lists/calc_list.h"

// The total storey count N of the chapters: storeys 1 (the lowest) to N.
int32_t calc_storeys();
// Row of WKAI of storey s (levels are held top first).
int32_t calc_wkai_row(int32_t s);
// Whether storey s is left out of the pier chapters: a concrete wall storey, or one of 500 mm
// or less. 1 left out, 0 not, -1 when its WKAI row cannot be read.
int calc_storey_skipped(int32_t s);
// The 柱階 name of storey s.
std::string calc_storey_name(int32_t s);

struct calc_pier {
  int32_t group = 0;   // WT_CTL record
  int32_t rec = 0;     // WT_ELM record
  wt_elm_rec e{};
  wtjt_rec joint{};    // its first joint
  bool joint_ok = false;
};

// Calls fn(pier) for every wall pier of storey s in the order of the groups of WT_CTL and
// their elements; with `group` not negative, for the piers of that group only. A group or
// an element that cannot be read or lies outside its file is logged and passed over.
template <class Fn>
void calc_pier_walk(result_list& rl, int32_t s, Fn fn, int32_t group = -1);

// The wall faces of a pier: its wall list entry (slot 0 of its first joint's edge record)
// and faces A and B (all zero when the entry leaves them unused). ok is false, and the pier
// has no line in the items that need faces, when the cell has no wall faces (logged only
// when a record is missing, not for a cell without faces).
struct calc_faces {
  bool ok = false;
  wlist_rec w{};
  wk_seino_rec a{}, b{};
};
calc_faces calc_pier_faces(result_list& rl, const calc_pier& p);
// The pier factor c of the member of the first joint in its cell's element; 1.0 when it is
// below 0.000001 in magnitude or cannot be had.
double calc_pier_factor(const calc_pier& p);
// v / d, 0 when d is 0 (a length or width of 0 gives 0, never an infinity).
double calc_per(double v, double d);

// ---- Template implementation ------------------------------------------------------------
namespace calc_detail {
bool pier_read(result_list& rl, int32_t s, int32_t rec, calc_pier& p);
bool group_read(result_list& rl, int32_t g, wt_ctl_rec& c);
}  // namespace calc_detail

template <class Fn>
void calc_pier_walk(result_list& rl, int32_t s, Fn fn, int32_t group) {
  const int32_t groups = wfc_rcnt(WF_WT_CTL);
  for (int32_t g = group < 0 ? 0 : group; g < groups && (group < 0 || g == group); ++g) {
    wt_ctl_rec c{};
    if (!calc_detail::group_read(rl, g, c)) continue;
    const int32_t count = static_cast<int32_t>(c.piers) + c.others;
    for (int32_t i = 0; i < count; ++i) {
      calc_pier p;
      p.group = g;
      if (calc_detail::pier_read(rl, s, c.first + i, p)) fn(p);
    }
  }
}
