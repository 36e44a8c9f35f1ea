// Overhangs of the column-check stage: every OHAN_INP entry marked for design is calculated as
// an overhanging beam (an overhang and a back span, four members each) on the plane-frame
// solver, once for the member design and once for the hardware design, which differ only in
// their live loads; each calculation is one record of OHAN_BSAN or OHAN_KSAN.
#pragma once
#include <cstdint>

#include "common/recfile/records/overhang.h"
#include "common/recfile/records/project.h"

enum { OHAN_MEMBER_DESIGN = 1, OHAN_HARDWARE_DESIGN = 2 };

// Run state of the step: the mode of the calculation and the record buffers.
struct overhang_state {
  int mode = OHAN_MEMBER_DESIGN;
  int32_t list_no = 0;
  ohan_inp_rec inp{};
  ohan_res_rec member{};     // OHAN_BSAN
  ohan_res_rec hardware{};   // OHAN_KSAN
};
overhang_state& overhang();
void overhang_reset();

// The stage step; the result of releasing the model tables (0).
int overhang_design();
// One calculation of the entry in the current mode into rec: 0; -1 when the section step found
// an error (the rest is skipped); -2 when the frame could not be solved (no results read).
int overhang_calc(const ohan_inp_rec& in, ohan_res_rec& rec);

// The steps of one calculation.
int overhang_section(const ohan_inp_rec& in, ohan_res_rec& rec);
void overhang_model(const ohan_inp_rec& in, ohan_res_rec& rec);
void overhang_results(ohan_res_rec& rec);
int overhang_checks(ohan_res_rec& rec);

