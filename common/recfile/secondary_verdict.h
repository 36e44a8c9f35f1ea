// The judgements of one secondary member (KW_2JIZAI record) as its sheet prints them: the
// bending and shear of every kind, the deflections against their limits l/n, which only the
// sheet judges (the record holds no mark of them), and a built-up stud's axial forces against
// Na and Nas with its slenderness. The viewer's secondary member sheets and the main job's
// summary both take them from here, so they count the same judgements.
#pragma once
#include <cstdint>

#include "common/recfile/records/nijizai.h"

// The judgements, in the order the sheets print them.
enum secondary_check : int {
  SC_BENDING,        // σ against fb (a stud: combined σc against fc·η)
  SC_SHEAR,          // τ against fs
  SC_DEFL,           // the deflection with αE (kinds 3-5: the governing one; a wind beam's short-term one)
  SC_DEFL_LONG,      // the long-term deflection with the long-term snow
  SC_DEFL_SHORT,     // the short-term deflection with the short-term snow
  SC_DEFL_CREEP,     // the creep deflection against the entered limit l/n
  SC_AXIAL_LONG,     // a stud's long-term N against Na
  SC_AXIAL_SHORT,    // a stud's short-term N against Nas
  SC_COUNT
};

struct secondary_judgement {
  bool made = false;  // the sheet prints this judgement for the member
  bool ok = true;
  double value = 0, limit = 0;
  int32_t divisor = 0;  // n of a deflection limit l/n as printed
};

struct secondary_verdict {
  secondary_judgement check[SC_COUNT];
  double length = 0;    // the deflection's reference length: span x slope factor (cm)
  double lambda_max = 0;  // a stud's slenderness limit
  bool slender = false;   // a stud whose slenderness passes its limit (every axial line NG)
  bool ok() const;
};

// The verdict of record r (kind 6: the built-up stud's sheet, else the member sheet).
secondary_verdict secondary_verdict_of(const kw_2jizai_rec& r);

// The judgement's name in the summary ("bending", "creep deflection", ...) for a member of
// the given kind.
const char* secondary_check_name(int check, uint8_t kind);
