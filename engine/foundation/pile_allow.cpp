/*
 * Works out the allowable stresses of one pile in place, from section inputs at the front of the
 * value array to long-term and short-term results behind them. pile_allow_set is the entry by pile
 * kind: it clears old results, then passes the record to the routines for that material. The
 * caller must store strengths, thickness, diameter and corrosion first.
 */
#include "engine/foundation/pile_allow.h"

#include <algorithm>
#include <cmath>

#include "engine/control/calc_io.h"
#include "engine/foundation/si_conv.h"
#include "engine/foundation/zcmft.h"

namespace {

constexpr double kConcCap = 225.0;          // kgf/cm2
constexpr double kPrestressCap = 25.4929053;  // kgf/cm2 (2.5 N/mm2)
constexpr double kDiagCap = 12.0;           // kgf/cm2
constexpr double kCastCap = 80.0;           // kgf/cm2
constexpr double kReducedCap = 6.0;         // N/mm2
constexpr double kShearSteel = 2.5980762113535;  // 1.5 sqrt 3
constexpr double kNoDiameter = 0.00001;     // mm

// Reduced design strength of a thin steel tube by its thickness ratio t/r. Below 0.01 the
// reduction goes on along the same line (down to 0.8 F at no thickness), which keeps the
// thinner tube the weaker.
double reduced_strength(double F, double tr) {
  // The branches meet at t/r 0.08, where 0.8 + 2.5 x 0.08 = 1, so the strength has no jump; a
  // negative ratio counts as 0.
  if (tr > 0.08) return F;
  return (0.8 + 2.5 * std::max(tr, 0.0)) * F;
}

double& at(pile_allow_rec& r, int i) { return r.v[i]; }

}  // namespace

void phc_allow(pile_allow_rec& r) {
  const double Fc = r.v[PA_FC];
  at(r, PA_CONC_FC_L) = std::min(Fc / 4.0, kConcCap);
  at(r, PA_CONC_FB_L) = std::min(r.v[PA_SIGMA_E] / 4.0, kPrestressCap);
  at(r, PA_CONC_DIAG_L) = std::min(0.07 * Fc / 4.0, kDiagCap);
  // Short-term values follow from the capped long-term ones: Fc 800 gives 200 and 400, while its
  // diagonal tension of 14 is cut to 12 and gives 18.
  at(r, PA_CONC_FC_S) = r.v[PA_CONC_FC_L] * 2.0;
  at(r, PA_CONC_FB_S) = r.v[PA_CONC_FB_L] * 2.0;
  at(r, PA_CONC_DIAG_S) = r.v[PA_CONC_DIAG_L] * 1.5;
}

int steel_pipe_allow(pile_allow_rec& r) {
  const double D = r.v[PA_D], F = r.v[PA_F];
  if (D < kNoDiameter) return -1;
  // Corrosion of both faces comes off first: D 400, t 9 and 1 lost give 8/200 = 0.04, so Fr is 0.9
  // F. Tension keeps the full F.
  const double tr = (r.v[PA_T] - r.v[PA_CORR_OUT] - r.v[PA_CORR_IN]) / (D / 2.0);
  const double Fr = reduced_strength(F, tr);
  at(r, PA_STEEL_C_L) = Fr / 1.5;
  at(r, PA_STEEL_B_L) = Fr / 1.5;
  at(r, PA_STEEL_T_L) = F / 1.5;
  at(r, PA_STEEL_SHEAR_L) = Fr / kShearSteel;
  at(r, PA_STEEL_C_S) = r.v[PA_STEEL_C_L] * 1.5;
  at(r, PA_STEEL_B_S) = r.v[PA_STEEL_C_S];
  at(r, PA_STEEL_T_S) = r.v[PA_STEEL_T_L] * 1.5;
  at(r, PA_STEEL_SHEAR_S) = r.v[PA_STEEL_SHEAR_L] * 1.5;
  return 0;
}

int sc_allow(pile_allow_rec& r) {
  const double D = r.v[PA_D], F = r.v[PA_F];
  if (D < kNoDiameter) return -1;
  const double tr = (r.v[PA_T] - r.v[PA_CORR_OUT]) / (D / 2.0);
  const double Fr = reduced_strength(F, tr);
  // Only the shear takes the reduced strength; the steel bending entries are not written and stay
  // 0 after pile_allow_set.
  at(r, PA_STEEL_C_L) = F / 1.5;
  at(r, PA_STEEL_T_L) = F / 1.5;
  at(r, PA_STEEL_SHEAR_L) = Fr / kShearSteel;
  at(r, PA_STEEL_C_S) = F;
  at(r, PA_STEEL_T_S) = F;
  at(r, PA_STEEL_SHEAR_S) = r.v[PA_STEEL_SHEAR_L] * 1.5;
  at(r, PA_CONC_FC_L) = std::min(r.v[PA_FC] / 4.0, kConcCap);
  at(r, PA_CONC_FC_S) = 2.0 * r.v[PA_CONC_FC_L];
  return 0;
}

void cast_allow(bool conc_kgf, bool reduced, pile_allow_rec& r) {
  const double Fc = r.v[PA_FC];
  double fc, shear, bond;
  if (conc_kgf) {
    // The reduced flag has no effect in this branch. Fc 240 gives fc 60, shear min(5.55, 6) and
    // bond min(17.325, 18).
    fc = std::min(Fc / 4.0, kCastCap);
    shear = std::min((Fc / 100.0 + 5.0) * 3.0 / 4.0, Fc / 40.0);
    bond = std::min((Fc / 25.0 + 13.5) * 3.0 / 4.0, 3.0 * Fc / 40.0);
  } else {
    const double Fs = si_stress(Fc);
    const double e = (Fs / 100.0 + 0.49) * 3.0 / 4.0, g = (Fs / 25.0 + 1.35) * 3.0 / 4.0;
    if (reduced) {
      fc = std::min(Fs / 4.5, kReducedCap);
      shear = std::min(e, Fs / 45.0);
      bond = std::min(g, Fs / 15.0);
    } else {
      fc = Fs / 4.0;
      shear = std::min(e, Fs / 40.0);
      bond = std::min(g, 3.0 * Fs / 40.0);
    }
    fc = grav_stress(fc);
    shear = grav_stress(shear);
    bond = grav_stress(bond);
  }
  at(r, PA_CONC_FC_L) = fc;
  at(r, PA_CONC_SHEAR_L) = shear;
  at(r, PA_CONC_BOND_L) = bond;
  at(r, PA_CONC_FC_S) = fc * 2.0;
  at(r, PA_CONC_SHEAR_S) = shear * 1.5;
  at(r, PA_CONC_BOND_S) = bond * 1.5;
}

int pile_allow_set(int kind, int pile_list, pile_allow_rec& r) {
  // Starts behind the inputs so that they survive. In a reused record the diagonal tension keeps
  // its old value for kinds that do not write it.
  for (int i = PA_CONC_FC_L; i < PILE_ALLOW_VALUES; ++i)
    if (i != PA_CONC_DIAG_L && i != PA_CONC_DIAG_S) r.v[i] = 0.0;
  if (kind == PK_NONE || pile_list < 1) return -1;
  switch (kind) {
    case PK_PHC_DRIVEN:
    case PK_PHC_BORED:
    case PK_NODE: phc_allow(r); return 0;
    case PK_STEEL_PIPE: return steel_pipe_allow(r);
    case PK_SC: return sc_allow(r);
    case PK_CAST:
    case PK_TB: {
      // The pile list entry from the work record, or from its file outside the stage.
      ftpil_rec p{};
      if (const ftpil_rec* q = zcmft().plst.at(pile_list - 1))
        p = *q;
      else if (calc_read(WF_FTPIL, pile_list - 1, 1, &p) != 1)
        p = ftpil_rec{};
      cast_allow(p.conc_kgf != 0, p.conc_reduced != 0, r);
      return 0;
    }
    case PK_PRC: {
      const int rc = sc_allow(r);
      // Adds the prestress and diagonal tension entries, even when sc_allow has stopped for lack
      // of a diameter; its -1 is still returned.
      phc_allow(r);
      return rc;
    }
    default: return 0;
  }
}
