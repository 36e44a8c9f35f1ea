// What the chapters and sketches of the special members share: the records of the designed
// trusses (KW_TRUSS), overhangs (OHAN_BSAN, OHAN_KSAN) and basement boxes (BOX_OUTPUT) read
// into memory of their own and checked against the arrays of their layouts, the fixed texts
// of the truss lists and the master names by record number.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/recfile/records/box.h"
#include "common/recfile/records/overhang.h"
#include "common/recfile/records/truss.h"
#include "viewer/lists/calc_list.h"

// The result of reading record r of a special member's file.
enum special_read : int {
  SPECIAL_OK = 0,  // read, and its counts fit its layout
  SPECIAL_FAILED,  // the read failed (the chapters end with -1)
  SPECIAL_BAD,     // read, but a count passes its layout: no line, no sketch (logged)
};

// KW_TRUSS record r into t (zeroed when the read fails). A member count outside 0 to 100 is
// SPECIAL_BAD, said in the run log with the file and record.
special_read truss_read(int32_t r, kw_truss_rec& t);
// BOX_OUTPUT record r into b. Supports outside 0 to 5, slabs outside 0 to 8, members of the
// member-number set outside 0 to 13 or a box kind outside 1 to 4 are SPECIAL_BAD.
special_read box_read(int32_t r, box_output_rec& b);

// Records of the special member files are large: they are kept on the heap.
template <class T>
std::unique_ptr<T> special_record() {
  return std::make_unique<T>();
}

// Calls fn(r, record) for every record of KW_TRUSS (truss_read) or BOX_OUTPUT (box_read) whose
// counts fit its layout, in file order, while fn returns true. A record that cannot be read
// ends the walk with -1 when `failed_ends`, else it is passed over; 0 otherwise.
template <class T, class Fn>
int special_each(int file, special_read (*read)(int32_t, T&), bool failed_ends, Fn fn) {
  auto rec = special_record<T>();
  const int32_t n = wfc_rcnt(file);
  for (int32_t r = 0; r < n; ++r) {
    const special_read got = read(r, *rec);
    if (got == SPECIAL_FAILED && failed_ends) return -1;
    if (got != SPECIAL_OK) continue;
    if (!fn(r, *rec)) break;
  }
  return 0;
}
template <class Fn>
int truss_each(Fn fn) {
  return special_each<kw_truss_rec>(WF_KW_TRUSS, truss_read, true, fn);
}
template <class Fn>
int box_each(bool failed_ends, Fn fn) {
  return special_each<box_output_rec>(WF_BOX_OUTPUT, box_read, failed_ends, fn);
}

// Texts of the truss lists (CP932): the truss shape 1-7 (blanks for another), the member kind
// 1-5 ("" for another) and the load case 0-6 ("" for another).
const char* truss_shape_text(int shape);
const char* truss_kind_text(int kind);
const char* truss_case_text(int c);

// The name (up to its NUL) of record n (1-based) of a master of layout T; "" when n is not a
// record of the file or cannot be read.
template <class T>
std::string master_name(int file, int32_t n) {
  T m{};
  if (n <= 0 || n > wfc_rcnt(file) || view_read(file, n - 1, m) < 0) return "";
  return result_name(m.name);
}

// The chapters of the special members, each bound by its unit.
void calc_truss_bind();     // 728 trusses, 731 their nails, 732 their member forces
void calc_overhang_bind();  // 733 overhangs
void calc_basement_bind();  // 737-740 basement boxes
// The shape sketches that the printed truss and basement lists begin with (the page hook
// member_legend, which the legend blocks take over: viewer/lists/legends.h).
void calc_sketches_bind();
// The sketches before a printed list of code 728, 731, 732 (trusses) or 737 (boxes); nothing
// for other codes. 0, -1 when a record of the sketch cannot be read.
int calc_member_legend(int16_t code, int16_t item);

// The sketches of every designed truss (mode 0 shapes, 1 with node numbers, 2 with member
// numbers) and basement box (mode 3, member numbers) on pages of their own. 0, -1 when a
// record cannot be read (what is drawn stays).
int truss_shape_sketch(int mode);
int basement_shape_sketch(int mode);
