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
#include <map>
#include <string>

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
void member_stud_detail_bind();  // 189, 195 the detailed stud checks

struct kw_cd2x4_rec;
// The names of a stud check record's line: its label "%10s" in field 0, the storey "%5s" in
// field k, the grid line "%5s" in k + 1 and the element's position text in k + 2.
void member_lead(result_list& rl, const kw_cd2x4_rec& r, const wt_elm_rec& e, int k = 1);

// The first token of a fixed-size text (up to a blank, comma, tab or newline).
template <size_t N>
std::string member_token(const char (&s)[N]) {
  const std::string t = result_name(s);
  return t.substr(0, t.find_first_of(" ,\t\n"));
}
// Field k "OK( r)" for a ratio r = demand / allow below 1.0, "NG( r)" otherwise (1.0 itself
// fails). A demand against an allowable that is not above 0, or that is no number, has no
// ratio: "NG" alone, and the run log names record r of `file`.
void member_judge(result_list& rl, int k, double demand, double allow, int file, int32_t r);
// The allowable of an end of ne studs, n studs a stud position: the n/2 studs of the general
// part take f, the extra ones f times k.
double member_blend(double f, double k, double n, double ne);

// The optional blocks of a detailed check list (the studs 189, 195 and the CLT panels 748,
// 749), as one of its template variants holds them.
struct check_layout {
  bool snow = false;           // the snow block
  bool capacity = false;       // the capacity block
  bool capacity_snow = false;  // the capacity-plus-snow block
  bool extra = false;          // the seismic and wind blocks' column of the end force / 1.4
  bool operator==(const check_layout&) const = default;
};
// The layout of the template the page engine reads for rl's item. When the job options ask
// for blocks that template does not hold (no variant is named for them), the run log says so
// and the template's layout is listed, so that no field lands where the template has none.
check_layout check_layout_for(result_list& rl, const member_job& job);

// The first wall element, in walk order, of every label of the stud check records that the
// elements name: the elements the lists of chosen and failing members are found by.
// `listed` tells the element kinds looked at.
std::map<std::string, wt_elm_rec> member_labels(result_list& rl, bool (*listed)(const wt_elm_rec&));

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
