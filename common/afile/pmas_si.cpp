// Gravitational <-> SI conversion of the pile master images, as the foundation stage applies
// it before keeping the 2001 image in SI and before the pile steps (which work in t, kgf/cm2).
#include "common/afile/pmas.h"
#include "common/recfile/records/limits.h"

namespace {

// The factors are single-precision constants; the product or quotient is formed in extended
// precision and stored back as float.
constexpr float kStress = static_cast<float>(KOBU_KGF_CM2);  // kgf/cm2 -> N/mm2
constexpr float kModulus = static_cast<float>(KOBU_TF_CM2);   // t/cm2 -> N/mm2
constexpr float kForce = static_cast<float>(KOBU_GRAVITY);    // t -> kN

void scale(float& v, float factor, int direction) {
  const long double x = v, f = factor;
  v = static_cast<float>(direction == 0 ? x * f : x / f);
}

void conv_item(pmas_item& it, int direction) {
  // Stresses: prestress, steel strength, then the concrete strength and the six values after it.
  scale(it.f[PMAS_PRESTRESS], kStress, direction);
  scale(it.f[PMAS_STEEL_FY], kStress, direction);
  for (int n = PMAS_CONC_FC; n <= PMAS_CONC_FC + 6; ++n) scale(it.f[n], kStress, direction);
  // Young's moduli of concrete and steel and the two after them.
  for (int n = PMAS_E_CONC; n <= PMAS_E_CONC + 3; ++n) scale(it.f[n], kModulus, direction);
  // Forces of every size column: the L/D deductions and the float after them, the capacities
  // and the two floats after them.
  for (int k = 0; k < PMAS_SIZE_COLUMNS; ++k) {
    for (int j = PMAS_LD_CAP; j <= PMAS_LD_CAP + 5; ++j) scale(it.size(k, j), kForce, direction);
    for (int j = PMAS_RA_LONG; j <= PMAS_RA_LONG + 4; ++j) scale(it.size(k, j), kForce, direction);
  }
}

}  // namespace

void pmas_si_conv(pmas_rec* recs, int n, int direction) {
  if (!recs || (direction != 0 && direction != 1)) return;
  for (int r = 0; r < n; ++r) {
    if (recs[r].gl_no == 0) continue;
    for (pmas_kind& g : recs[r].groups) {
      if (g.kind_no == 0) continue;
      for (pmas_item& it : g.items)
        if (!(it.size(0, PMAS_DIA) < 0.00001f)) conv_item(it, direction);
    }
  }
}
