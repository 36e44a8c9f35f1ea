// The member check lists of the two-by-four members (lintels and beams, studs, top plates,
// subfloor sheathing, tie rods, columns): out_member_list, the builder of the dispatcher's
// LIST_MEMBER family. It runs on the result-list frame (result_list.h): a case per output
// code, bound with result_case_bind by the member group's unit; a code without a case gets
// no line. The builder always returns 0.
//
// What the cases share: the job values read afresh for every item (the snow setting SNOWS
// record 0, the design options WKHAN2 record 0, the capacity flag of the calculation
// summary) and the walk of the wall-frame model (the wall groups of WT_CTL in record order,
// each group's elements of WT_ELM).
#pragma once
#include <cstdint>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallframe.h"
#include "viewer/lists/result_list.h"

// The job values of one member list, read when its build starts.
struct member_job {
  snows_rec snows{};     // record 0 of SNOWS (zero when it cannot be read: no snow)
  bool capacity = false; // the capacity stage was calculated: capacity columns and blocks
  int snow_kind() const { return snows.kind >= 0 && snows.kind <= 2 ? snows.kind : 0; }
};
member_job member_job_read();

// Builds the member list of `code` into item `item`; always 0.
int out_member_list(int16_t code, int16_t item);
// Binds out_member_list into the dispatcher with the member groups built.
void member_lists_bind();
// Whether the member list of a code is bound (the dispatcher's coverage of the family).
bool member_case_has(int16_t code);

// The member groups, each bound by its unit.
void member_beam_bind();  // 184, 188, 196 lintels and beams
void member_stud_bind();  // 185 the stud check summary
void member_plate_bind(); // 186 top plates, 187 subfloor sheathing
void member_tie_bind();   // 742, 743 tie rods
void member_column_bind(); // 750, 751, 752 columns

// Calls fn(element, record) for every element of every wall group in record order (the
// group count taken again at each step). A group whose elements cannot be read is logged
// and passed over; 0, or -1 when fn returns a negative value.
template <class Fn>
int member_walk(result_list& rl, Fn fn) {
  for (int32_t g = 0; g < wfc_rcnt(WF_WT_CTL); ++g) {
    wt_ctl_rec ctl{};
    if (view_read(WF_WT_CTL, g, ctl) < 0) {
      rl.skip(WF_WT_CTL, g, "the wall group cannot be read");
      continue;
    }
    const int32_t count = static_cast<int32_t>(ctl.piers) + ctl.others;
    for (int32_t i = 0; i < count; ++i) {
      wt_elm_rec e{};
      const int32_t r = ctl.first + i;
      if (r < 0 || view_read(WF_WT_ELM, r, e) < 0) {
        rl.skip(WF_WT_ELM, r, "the element of a wall group cannot be read");
        continue;
      }
      if (fn(e, r) < 0) return -1;
    }
  }
  return 0;
}
