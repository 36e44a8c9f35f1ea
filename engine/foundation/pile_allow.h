// Allowable stresses of the pile materials by pile kind, in kgf/cm2 (lengths in mm), as the
// pile steps of the foundation stage work in gravitational units.
#pragma once
#include <cstdint>

#include "common/afile/pmas.h"  // pile_kind

// The section values of one pile: inputs 0-6 from the caller, allowable stresses 7-24.
enum pile_allow_index : int {
  PA_FC, PA_F, PA_SIGMA_E, PA_T, PA_D, PA_CORR_OUT, PA_CORR_IN,
  PA_CONC_FC_L, PA_CONC_FB_L, PA_CONC_SHEAR_L, PA_CONC_BOND_L, PA_CONC_DIAG_L,
  PA_CONC_FC_S, PA_CONC_FB_S, PA_CONC_SHEAR_S, PA_CONC_BOND_S, PA_CONC_DIAG_S,
  PA_STEEL_C_L, PA_STEEL_B_L, PA_STEEL_T_L, PA_STEEL_SHEAR_L,
  PA_STEEL_C_S, PA_STEEL_B_S, PA_STEEL_T_S, PA_STEEL_SHEAR_S,
  PILE_ALLOW_VALUES
};
struct pile_allow_rec {
  double v[PILE_ALLOW_VALUES] = {};
};
static_assert(sizeof(pile_allow_rec) == 25 * sizeof(double));

// Clears the outputs (but the diagonal tension) and fills them for the kind; -1 when the kind
// is 0 or the pile list number (1-based) below 1, or when a steel section has no diameter.
int pile_allow_set(int kind, int pile_list, pile_allow_rec& r);
void phc_allow(pile_allow_rec& r);
int steel_pipe_allow(pile_allow_rec& r);
int sc_allow(pile_allow_rec& r);
// conc_kgf: the formulas in kgf/cm2 (FTPIL byte 171); reduced: the reduced set (byte 196).
void cast_allow(bool conc_kgf, bool reduced, pile_allow_rec& r);
