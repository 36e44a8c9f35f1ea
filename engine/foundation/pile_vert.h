// Vertical bearing capacity of the pile footings: for every footing record of a pile
// foundation and every pile specification of its pile list, the pile count and the size entry
// whose design capacity carries the footing's axial force in the five load cases. The results
// go to zcmft (skihon, verp, dan and the footing's shon link) and to S_KIHON and FTVERP.
//
// The step works in gravitational units (t, m, mm, kgf/cm2) on the arrays kisomain converted;
// FTVERP is converted to SI units here once written, S_KIHON by kisomain.
#pragma once
#include <cstdint>

#include "engine/foundation/pile_cap.h"

// Load case rows of one footing: the axial increment of the case (case 0: the long-term force
// itself), the axial force N, N + Wf and the design load. Cases 0, 1, 2, 5 and 6 are used.
struct pile_case_row {
  double inc = 0, N = 0, NWf = 0, design = 0;
};
inline constexpr int PILE_CASE_ROWS = 9;
struct pile_cases {
  pile_case_row row[PILE_CASE_ROWS];
};
// The cases of the design in the order they are checked; case 0 against the long-term design
// capacity, the others against the short-term one.
inline constexpr int PILE_CASES_USED[5] = {0, 1, 2, 5, 6};

// Mode 0 (the design of count and diameter; no other mode exists): 0 when at least one result
// record was stored, -1 when none was, on another mode and when rdat or rkaj cannot be had
// (a progress line names the area, nothing is written).
int pile_vertical_capacity(int mode);

// Every master lookup of the pile steps reads the 2001 guideline masters: pmas2 over pmas.
void pile_master_select();

// Footing j into result record i: 0, or -1 when its KSLIST or FTFTIN record cannot be read or
// its input is not finite (the footing gets no record).
int pile_footing_bearing(int mode, int j, int i, pile_rdat& r, pile_cases& k);
// The pile list entry's soil values, specifications and reductions, and the defaults of the
// footing's load, depth and unit weight from the common conditions. 0.
int pile_list_fetch(pile_rdat& r);
// The search of every specification of the footing (count fixed: n as set in r), each
// written to S_KIHON record i, FTVERP record i and dan entry i: 0, or -1 when three
// specifications were searched and none had a usable master entry.
int pile_design_search(bool count_fixed, int i, pile_rdat& r, pile_cases& k);
// Design load of case c: N + Wf, the footing sized first when it has no size yet.
void pile_case_load(int c, pile_rdat& r, pile_cases& k);
// Plan size and weight of a footing without a size, from n, D and the spacing and edge
// factors. 0.
int footing_plan_size(pile_rdat& r);
int skihon_put(int i, int p, const pile_rdat& r, const pile_cases& k);
int verp_put(int i, const pile_rdat& r);
