// The foundation and pile lists (the "FD-" and "FC-" page templates): out_found_list, the
// builder of the dispatcher's LIST_FOUND family. It runs on the result-list frame
// (result_list.h): a case per output code, bound with found_case_bind by the unit of its item
// group; a code without a case fails its build (-1) and stays "not built" in the job dump.
//
// What the cases share: the representative foundation data (FTKYOPI record 0), loaded on its
// first use in a run so that no item depends on another one built before it; the names of
// the foundation records (8 bytes, whole even without a terminating NUL); the storey names;
// the table of bar grade names of MTETSU; the "%E" texts with their three-digit exponent; and
// the two bar spacing routines of the footings and the mat slabs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/recfile/records/found.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "viewer/lists/result_list.h"

// Builds the foundation list of `code` into item `item`. 0; -1 for a code without a case in
// this build, or when its case fails (the line count is then left as it was).
int out_found_list(int16_t code, int16_t item);
void found_case_bind(int16_t code, result_case_fn fn);
bool found_case_has(int16_t code);
// Binds out_found_list into the dispatcher with every item group built.
void found_lists_bind();

// The item groups, each bound by its unit.
void found_inputs_bind();    // 63-66, 68, 69, 77, 216 the foundation input lists
void found_piles_bind();     // 67, 165, 168, 169, 601-603 the pile results
void found_pressure_bind();  // 172-175, 177, 178, 605 ground pressures, direct footings
void found_slabs_bind();     // 604, 607 mat slabs
void found_beams_bind();     // 606, 608 grade beams
void found_sheets_bind();    // 108 the allowable capacity sheets of the pile specifications

// The vertical bearing capacity table of the piles (-911), drawn on the current print page:
// flag 0 only says whether there is a table (-1 when FTVERP holds no record or its records
// cannot be held), any other flag draws it. 0 or -1.
int out_pile_bearing(int flag);

// ---- Shared blocks -------------------------------------------------------------------------
// The representative foundation data, FTKYOPI record 0: read on the first call of a run
// (zeros when it cannot be read), again when `reload` is set. The copy lives in view().
const ftkyopi_rec& found_rep(bool reload = false);
// Reads the copy afresh: 0, or -1 when the record cannot be read (the copy is then zero).
int found_rep_load();

// The common record loop: every record of `file` in file order as T, given to fn(record, its
// index) on line L, which then ends. A record that cannot be read gives no line; the loop ends
// when the list is full. 0.
template <class T, class Fn>
int found_each(result_list& rl, int file, Fn fn) {
  for (int32_t r = 0; r < wfc_rcnt(file); ++r) {
    T rec{};
    if (view_read(file, r, rec) < 0) {
      rl.skip(file, r, "cannot be read");
      continue;
    }
    if (!rl.room()) break;
    fn(rec, r);
    rl.next();
  }
  return 0;
}

// The zones of the pressure levels (KW_BETA and KW_BTS of the mat, KW_BETAN and KW_BTSN of
// the strip footings): for every level record that can be read and lists zones (its count at
// byte 88, bounded by what the record holds), each zone record it lists that can be read and,
// with `used`, whose first byte is set, to zone(level, zone record, its entry i); then
// end(level, its record g). A false from either ends the walk.
template <class Level, class Zone, class ZoneFn, class EndFn>
void found_levels(result_list& rl, int level_file, int zone_file, bool used, ZoneFn zone, EndFn end) {
  constexpr size_t kCount = 88, kList = 90;
  constexpr int32_t kCap = static_cast<int32_t>((sizeof(Level) - kList) / 2);
  for (int32_t g = 0; g < wfc_rcnt(level_file); ++g) {
    Level lv{};
    if (view_read(level_file, g, lv) < 0) {
      rl.skip(level_file, g, "cannot be read");
      continue;
    }
    int32_t n = result_at<int16_t>(lv, kCount);
    if (n > kCap) {
      rl.skip(level_file, g, "its zone count passes its record: the zones it holds are listed");
      n = kCap;
    }
    if (n < 1) continue;
    for (int32_t i = 0; i < n; ++i) {
      const int16_t z = result_at<int16_t>(lv, kList + 2 * static_cast<size_t>(i));
      Zone rec{};
      if (z < 0 || view_read(zone_file, z, rec) < 0) {
        rl.skip(zone_file, z, "a zone of its level cannot be read");
        continue;
      }
      if (used && result_at<uint8_t>(rec, 0) == 0) continue;
      if (!zone(lv, rec, i)) return;
    }
    if (!end(lv, g)) return;
  }
}

// A capacity the designer may give (a pile list's Ra, the ground capacity of a pile master):
// v by the format when it is given (above 0.00001), else "－" right-aligned in the format's
// width (not given: the formula or the other capacities govern).
std::string found_given(const char* fmt, double v);

// The name of a foundation record: its first 8 bytes up to a NUL.
std::string found_name8(const char* p);
// The storey name of lattice level `level`: the text at the start of WKAI row nS - level.
std::string found_storey(int32_t level);
// The text at the start of record n - 1 of a master file (MCONC, MTETSU, FTPIL ...), up to its
// NUL within `width` bytes; false when n is not positive or the record cannot be read.
bool found_master_name(int file, int32_t n, size_t width, std::string& out);

// The bar grade names of MTETSU (at most 200 records), each its first 8 bytes with every
// blank taken as the end of the name.
struct found_grades {
  std::vector<std::string> name;
  // The grade of MTETSU record number n (1-based); "" outside the table (logged once).
  std::string of(result_list& rl, int32_t n);
  bool bad_logged = false;
};
found_grades found_grades_read();

// v in "%.*E" with the exponent of three digits and its sign (1.234E+003), right-aligned in
// `width` characters; "" for a value that is no number.
std::string found_exp3(double v, int width, int decimals);

// The bar spacing of a direct footing (T_DKISO) for the long-term and the two short-term
// cases, mm, into pitch[0..2] (pitch[3] = 0), from its footing type's concrete and bar masters
// and the representative bar settings. A master that cannot be read gives no spacing (0, and
// a run-log line). 0.
int dkiso_bar_pitch(result_list& rl, const t_dkiso_rec& d, int16_t pitch[4]);
// The bar spacings of a mat slab into its record (bar sizes B604, B605, pitches S606-S620)
// from the representative bar settings. 0.
int slab_bar_pitch(kw_bts_rec& s, const ftkyopi_rec& rep);
// The bar text of a spacing (mm): "  D%2d@%3d" with one size, "D%2dD%2d@%3d" with a second
// size that is given and differs from the first.
std::string found_bar_text(int8_t d1, int8_t d2, int32_t pitch);
// The spacing by the moment and the shear, cm, before it is cut to whole cm: area a and
// perimeter p of the bar (cm2, cm), allowables ft and fs (kN/cm2), lever arm j (cm), moment M
// (kN cm) and shear Q (kN); a moment or shear below 0.0001 gives 999999.875.
double bar_pitch_by_moment(double a, double ft, double j, double M);
double bar_pitch_by_shear(double p, double fs, double j, double Q);
// A spacing in cm cut to whole cm, times 10, bounded by smax (mm).
int16_t bar_pitch_mm(double s_cm, int32_t smax);
