// The input-condition listings of the calculation document (the "MC-", "MD-" and "CL-" page
// templates of the frame conditions, capacity coefficients, masters, member lists, special
// members and list placements): out_input_list, one builder with a case per output code,
// running on the result-list frame (result_list.h: typed writes of line L, the line capacity,
// skipped records logged). The cases of one group live in a unit of their own and are bound
// with input_case_bind; this header adds what the listings share:
//   the record loop in file order, which passes over a record that cannot be read or whose
//     name is empty and numbers each line by its record (r + 1, so deleted entries leave
//     gaps);
//   a line built in place and emptied again when its record turns out to give no line, so
//     that nothing of a dropped entry shows under the next one;
//   the name of a master record named by a record number (number - 1 is the record).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/lists/result_list.h"

// The builder of the input listings (the dispatcher's LIST_INPUT family). 0; -1 when the code
// has no case or its case fails (the line count is then left as it was).
int out_input_list(int16_t code, int16_t item);
void input_case_bind(int16_t code, result_case_fn fn);
bool input_case_has(int16_t code);
// Binds out_input_list into the dispatcher with every case of the groups built.
void input_list_bind();

// The cases of the groups, each bound by its unit.
void input_conditions_bind();  // 43 frame check conditions, 44 and 46 capacity coefficients
void input_masters_bind();     // 109-116 and 744: the master tables
void input_members_bind();     // 72 wall-end hardware, 73 sills, 191 secondary members
void input_special_bind();     // 47 trusses, 239 overhangs, 237 basement boxes
void input_places_bind();      // 734-736 where the wall, opening and beam list entries are used
// The lists of CLT panel construction (the dispatcher's LIST_CLT family, on the same frame
// and case table): 217 laminae, 218 panel types, 745 CLT walls, 746 panels in use; and the
// design lists of the CLT wall panels, 747 all, 748 failing, 749 chosen (member_clt.cpp).
int out_clt_list(int16_t code, int16_t item);
void input_clt_bind();
void member_clt_bind();

// The number of placements listing code 734, 735 or 736 lists (the edges of the model that
// carry an entry of its list): the line capacity of the item.
int32_t input_place_count(int16_t code);

// ---- Building blocks -------------------------------------------------------------------
// Record r of file n as bytes (see list_rec::read_raw); false when it cannot be read.
bool input_read(int n, int32_t r, std::vector<char>& b);

// The record loop: fn(r, bytes) for records 0 to the file's count - 1 in file order, passing
// over a record that cannot be read or whose first byte is 0 (each logged through skip). fn
// writes line rl.L and returns true to keep it (the loop then ends the line) or false to drop
// it (the loop empties every field of the line again). Ends when the line capacity is full.
template <class F>
void input_each(result_list& rl, int n, F fn);

// The name of record number - 1 of master n (up to its NUL, within the record); false when
// the number is 0 or less or the record cannot be read.
bool input_master_name(int n, int32_t number, std::string& out);
// Writes that name into text field k; the field is left unwritten for a number of 0 or less.
// False when a number above 0 names no record that can be read.
bool input_name(result_list& rl, int k, int n, int32_t number);

// The name of the master record that record r of `file` names by `number` into text field
// k: nothing for a number of 0 or less; for a number past the master's records nothing
// either, said in the run log (up to a bound per build). 0, or -1 when the master holds the
// record but it cannot be read (the listings that drop such an entry do so on -1).
int input_ref(result_list& rl, int k, int master, int32_t number, int file, int32_t r);

// The texts of a switch byte: "す　る" when it is not 0, "しない" when it is.
const char* input_onoff(int v);

// ---- Template implementation ------------------------------------------------------------
#include "viewer/lists/rawrec.h"

template <class F>
void input_each(result_list& rl, int n, F fn) {
  const int32_t count = wfc_rcnt(n);
  std::vector<char> b;
  for (int32_t r = 0; r < count; ++r) {
    if (!input_read(n, r, b)) {
      rl.skip(n, r, "the record cannot be read");
      continue;
    }
    if (b[0] == 0) continue;  // a deleted entry
    if (!rl.room()) return;
    if (fn(r, static_cast<const std::vector<char>&>(b)))
      rl.next();
    else
      list_rec::line_clear(*rl.page, rl.L);
  }
}
