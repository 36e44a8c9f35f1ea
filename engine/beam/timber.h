// The timber lintel and beam check of the beam stage: every beam element of the wall-frame
// model that is a lintel of the opening list or a timber beam of the beam list gets one
// KW_GD2X4 record (pass 0; KW_GD242 in pass 1); a failing member is re-sized over the size
// master and the first passing size and count are stored in its record as a proposal.
#pragma once
#include <cstdint>
#include <vector>

#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"

// Pass 0 writes KW_GD2X4, KW_GD2X4B and KW_GD2X4N, stores the record numbers in the elements
// and counts the failing members into warnings 46 (X) and 47 (Y); pass 1 writes KW_GD242.
// 0 when the run completed, -1 when SO_GS or SO_GP is empty or a table cannot be held.
int hari_dan_2x4(int pass);
// The check of the capacity stage (pass TIMBER_CAPACITY): the walls above act through the
// capacity block of their wall-end forces in both lateral columns; every record goes to
// KW_GDHY, numbered as KW_GD2X4, no other file, element or warning is written, and a member
// failing in bending or shear keeps the passing (or last) trial with itself as the proposal.
constexpr int TIMBER_CAPACITY = 2;
constexpr int TIMBER_CAPACITY_SLOT = SE_CAPACITY;  // KW_MOW block of the capacity case
int hari_dan_2x4_hoyu();

// One entry of the re-sizing catalogue: a named size of the size master with the section of
// one piece.
struct timber_size_entry {
  int32_t index = 0;  // 0-based WK_SUNPO record
  wk_sunpo_rec rec{};
  double b = 0, d = 0, a = 0, ix = 0, iy = 0, zx = 0, zy = 0;
};
// Entries of every named size of `sizes` (records whose first name byte is not 0).
std::vector<timber_size_entry> timber_catalogue_of(const wk_sunpo_rec* sizes, int n);
// Sorts by B, then by Ix, ascending (the search order).
void timber_catalogue_sort(std::vector<timber_size_entry>& c);
// The search over counts own..5 and the sorted entries: trial(entry, count) runs one member
// check and says whether it passed. Returns the trials run; *passed tells whether the last
// one passed. A count above 5 runs none.
template <class Trial>
int timber_resize_search(const std::vector<timber_size_entry>& c, int own, Trial trial,
                         bool* passed) {
  constexpr int kMaxPieces = 5;
  int trials = 0;
  *passed = false;
  for (int n = own < 1 ? 1 : own; n <= kMaxPieces; ++n)
    for (const timber_size_entry& e : c) {
      ++trials;
      if (trial(e, n)) {
        *passed = true;
        return trials;
      }
    }
  return trials;
}

// Forgets the module's state (tables of a run that was cut short).
void timber_reset();
// Binds the timber check's routines into the stage table.
void timber_bind();
