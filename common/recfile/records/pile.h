// Record layout of the pile list FTPIL (work file 64): one entry of the foundation input with
// up to three pile specifications, each naming a group and an entry of the pile master image
// (SISIN_MAST, the pmas_rec records of common/afile/pmas.h) and carrying ten size entries.
// The input program fills the size entries from the master; the foundation stage reads them.
//
// All numbers are little-endian. Bytes not named here are carried unchanged (res_ members).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

inline constexpr int FTPIL_SPECS = 3;   // pile specifications of an entry
inline constexpr int FTPIL_SIZES = 10;  // size entries of a specification

// Size entry k of specification j (88 bytes at 256 + 880 j + 88 k).
struct ftpil_size_rec {
  float res_0;
  float ra_long;      // given long-term capacity of one pile, t (0 not given)
  float ra_short;     // given short-term capacity, t
  float spacing;      // pile spacing factor (0 the entry's default)
  float edge;         // edge distance factor (0 the entry's default)
  float dia;          // diameter D: mm, cast-in-place piles m (from the master)
  float dia2;         // second value of the size (from the master, by the group kind)
  float res_28;
  float e_conc;       // Young's modulus of the concrete, t/cm2 (from the master)
  float area;         // converted section area, cm2
  float inertia;      // second moment of area, cm4
  float e0;           // given soil modulus for the horizontal subgrade reaction (0 none)
  float kh;           // horizontal subgrade reaction derived from e0 and the diameter
  float res_52;
  int16_t bar_mid;    // main-bar size of the middle
  int16_t bar_head;   // main-bar size of the pile head
  float e_steel;      // Young's modulus of the steel, t/cm2 (from the master)
  uint8_t res_64[24];
};
static_assert(sizeof(ftpil_size_rec) == 88);
static_assert(offsetof(ftpil_size_rec, dia) == 20 && offsetof(ftpil_size_rec, dia2) == 24 &&
              offsetof(ftpil_size_rec, e_conc) == 32 && offsetof(ftpil_size_rec, area) == 36 &&
              offsetof(ftpil_size_rec, inertia) == 40 && offsetof(ftpil_size_rec, e0) == 44 &&
              offsetof(ftpil_size_rec, kh) == 48 && offsetof(ftpil_size_rec, bar_mid) == 56 &&
              offsetof(ftpil_size_rec, e_steel) == 60);

struct ftpil_rec {
  char name[10];
  uint8_t res_10[134];
  uint8_t master;                   // record of the pile master, 1-6 (0 no pile)
  uint8_t group[FTPIL_SPECS];       // group 1-8 of the master record per specification
  uint8_t res_148;
  uint8_t fixed_size[FTPIL_SPECS];  // fixed size entry 1-10 (0 free)
  float spacing;                    // default pile spacing factor
  float edge;                       // default edge distance factor (negative: a distance, m)
  float adjacent_reduce;            // adjacent-land reduction, %
  float single_reduce;              // single-pile reduction, %
  uint8_t kind_code[FTPIL_SPECS];   // group kind code of each specification (copied)
  uint8_t conc_kgf;                 // cast-in-place concrete stresses by the kgf/cm2 formulas
  uint8_t route;                    // formula route of cast-in-place and TB piles: 0 A, 1 B
  int8_t tip;                       // tip condition: 0 free, 1 pinned, 2 fixed
  uint8_t res_174[14];
  float length;                     // pile length L, m
  float head_fixity;                // pile head fixity ar
  uint8_t conc_reduced;             // reduced cast-in-place concrete stresses
  uint8_t res_197;
  uint8_t bar_steel;                // MTETSU record of the bars of cast-in-place piles
  uint8_t res_199;
  float cover;                      // cover to the main bars, mm
  uint8_t res_204[4];               // a float without a name that the pile list prints as stored
  float bar_ratio_min;              // minimum main-bar ratio, %
  float tip_n;                      // N value at the tip
  float ns;                         // average N of the sandy part
  float qu;                         // average unconfined compressive strength of clay, t/m2
  float ls, lc;                     // lengths of the sandy and the clay part, m
  int16_t entry[FTPIL_SPECS];       // entry 1-20 of the group (0 no specification)
  uint8_t res_238[10];
  int16_t nh10;                     // N value for the horizontal subgrade reaction x 10
  int16_t lh;                       // depth of that value, mm
  uint8_t res_252[4];
  ftpil_size_rec size[FTPIL_SPECS][FTPIL_SIZES];
  uint8_t res_2896[884];
};
static_assert(sizeof(ftpil_rec) == 3780);
static_assert(offsetof(ftpil_rec, master) == 144 && offsetof(ftpil_rec, group) == 145 &&
              offsetof(ftpil_rec, fixed_size) == 149 && offsetof(ftpil_rec, spacing) == 152 &&
              offsetof(ftpil_rec, kind_code) == 168 && offsetof(ftpil_rec, entry) == 232 &&
              offsetof(ftpil_rec, size) == 256 && offsetof(ftpil_rec, tip) == 173 &&
              offsetof(ftpil_rec, length) == 188 && offsetof(ftpil_rec, bar_steel) == 198 &&
              offsetof(ftpil_rec, bar_ratio_min) == 208 && offsetof(ftpil_rec, lc) == 228 &&
              offsetof(ftpil_rec, nh10) == 248 && offsetof(ftpil_rec, lh) == 250);

#pragma pack(pop)
