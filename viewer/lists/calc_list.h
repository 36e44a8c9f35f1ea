// The calculation chapters of the document (the "MC-" page templates): out_calc_list, one
// builder with an item per output code. The items of one chapter group live in a unit of
// their own (calc_walls.cpp ...) and are bound with calc_case_bind; the builder runs them in
// the result-list frame (result_list: typed writes of line L, the line capacity, skips with
// their run-log lines), so an item is written exactly as a result list is.
//
// This header also holds the walks the chapters share: the storey loop with its skip rule,
// the wall pier walk over WT_CTL and WT_ELM, the wall faces of a pier, the wall names made of
// the two faces' names and the nail labels.
#pragma once
#include <cstdint>
#include <string>

#include "common/recfile/records/masters.h"
#include "viewer/lists/result_list.h"

// The builder of the calculation chapters (the dispatcher's LIST_CALC family): runs the item
// of the code into the page record of `item` and sets its data line count. 0; -1 when the
// code has no item in this build or its item fails (the line count is then left as it was).
int out_calc_list(int16_t code, int16_t item);
// Binds the item of a code (null unbinds); calc_case_has says which codes have one.
void calc_case_bind(int16_t code, result_case_fn fn);
bool calc_case_has(int16_t code);
// Binds out_calc_list into the dispatcher with every chapter group built.
void calc_lists_bind();

// The chapter groups, each bound by its unit.
void calc_walls_bind();  // 701, 702 one-face wall stiffness and shear; 703 wall performance
void calc_piers_bind();  // 704, 705 required wall quantities; 710 frame toughness
void calc_anchor_bind();    // 717 anchor bolts and sills; 718 overturning of the building
void calc_capacity_bind();  // 298 capacity-stage shears for the wall-end axial forces
void calc_policy_bind();    // 726 wall ratios; 730 design policy
void calc_grade_bind();     // 727 structural performance grades
void calc_lines_bind();     // 722 capacity by wall line
void calc_loads_bind();     // 723, 724, 725 floor, beam and wall loads
void calc_axial_bind();     // 711-716 wall axial forces
void calc_ratio_bind();     // 729 wall quantity by the wall-ratio method
void calc_secondary_bind();  // 719 lumber strengths; 720, 721 secondary members
void calc_floor_bind();      // 242 floor loads with partition walls

// ---- Shared walks ------------------------------------------------------------------------
// Limits of a wall name: bytes of face A's name, bytes appended of face B's, and the length
// after which no more of B is appended.
struct wall_name_limits {
  int a = 10, b = 17, stop = 18;
};
// The name of a wall of two faces: face A's name up to its first blank or NUL, then "+" when
// face B is present and the name is not empty, then face B's name up to its first blank or
// NUL, a character at a time while the name is not longer than `stop` and at most `b` bytes of
// B are taken. Double-byte characters are never cut.
std::string wall_name(const wk_seino_rec& a, const wk_seino_rec* b, wall_name_limits lim);
// The label of a face's nails from its WK_KGTAI record: "BN", "GN", "CNZ", "GNF" for nail
// kinds 1-4, "CN" for any other, followed by the nail size; "" when the face names no nails.
std::string nail_label(const wk_seino_rec& face);
// The WK_SEINO record numbered n (1-based); all zero when n is not positive or the record
// cannot be read.
wk_seino_rec face_record(int32_t n);
