/*
 * Computes the vertical capacity of a pile set and cuts it down to a design value, with one
 * pile_rdat carrying everything between the steps. pile_master_fetch loads coefficients, diameters
 * and given values, pile_ra_formula turns them and the soil values into Ra, and
 * pile_design_capacity applies reductions and bounds. Each step reads what the one before has
 * stored, so the order matters. The caller supplies the pile list number, route, pile count,
 * length and soil values.
 */
#include "engine/foundation/pile_cap.h"

#include <algorithm>
#include <cmath>

#include "common/recfile/records/limits.h"
#include "engine/foundation/pile_allow.h"
#include "engine/foundation/si_conv.h"
#include "engine/foundation/zcmft.h"

namespace {

// The capacities (pile tip area, perimeter, material capacity) are defined with this value.
constexpr double kPi = KOBU_PI_11;
constexpr double kSmallDivisor = 0.0001;
constexpr double kNoDiameter = 0.00001;   // m
constexpr double kGiven = 0.00001;        // t
constexpr double kShortLD = 4.999;        // shortest cast-in-place pile, L/D
constexpr double kBandLD = 10.0;          // L/D below which the band deductions apply
constexpr double kNodeNMax = 30.0, kNodeNMin = 5.0;

// a / b, 0 when the divisor is below 0.0001.
double q(double a, double b) { return b < kSmallDivisor ? 0.0 : a / b; }

double slenderness(const pile_rdat& r) { return r.D >= kNoDiameter ? r.L / r.D : 0.0; }

}  // namespace

double ra_general(const pile_rdat& r) {
  const double* c = r.c;
  // Tip resistance and friction share the divisor 3. A friction term whose divisor coefficient is
  // near 0 drops out instead of dividing by zero.
  const double kn = (c[0] * c[1] * r.N * r.Ap +
                     (q(c[2] * r.Ns * r.Ls, c[3]) + q(c[4] * r.qu * r.Lc, c[5])) * r.phi) / 3.0;
  return grav_force(kn);
}

double ra_cast_in_place(const pile_rdat& r) {
  const double W = si_force(r.W);
  const double* c = r.c;
  double kn;
  if (r.route == 1) {
    // Route B limits the friction itself: Ns 10 gives 33 and Ns above 50 stays at 165, while qu
    // 300 gives 100 rather than 150. The weight W comes off after the division by 3.
    const double ts = 3.3 * std::min(r.Ns, 50.0), tc = std::min(r.qu / 2.0, 100.0);
    kn = (r.alpha * r.beta * r.N * r.Ap + (ts * r.Ls + tc * r.Lc) * r.phi) / 3.0 - W;
  } else {
    kn = (c[0] * c[1] * r.beta * r.N * r.Ap +
          (q(c[2] * r.Ns * r.Ls, c[3]) + q(c[4] * r.qu * r.Lc, c[5])) * r.phi) / 3.0 - W;
  }
  return grav_force(kn);
}

double ra_node_pile(pile_rdat& r) {
  if (r.N > kNodeNMax) r.N = kNodeNMax;
  const double* c = r.c;
  // Below N 5 the tip counts for nothing and the pile rests on its friction alone.
  const double Rp = r.N >= kNodeNMin ? c[0] * r.N * r.Ap : 0.0;
  const double sand = std::min(c[1] + c[2] * r.Ns, 200.0);
  const double clay = std::min(c[3] + c[4] * r.qu, 100.0);
  const double humus = std::min(c[5] * r.Nh, 40.0);
  return grav_force((Rp + r.phi * (r.Ls * sand + r.Lc * clay + r.Lh * humus)) / 3.0);
}

int ra_certified(const pile_rdat& r, double& ra) {
  const double* k = r.k;
  const double ld = slenderness(r);
  double alpha;
  if (ld <= k[7]) {
    alpha = k[4];
  } else if (ld <= k[8]) {
    // Between k7 and k8 the tip coefficient falls on a straight line: k4 250, k5/k6 2.5 and L/D 10
    // above k7 give 225. With k6 near 0 it stays at k4.
    alpha = k[6] < kSmallDivisor ? k[4] : k[4] - k[5] / k[6] * (ld - k[7]);
  } else {
    ra = 0.0;
    return -1;
  }
  if (r.fixing)
    ra = (alpha * r.N * r.Ap + r.phi * (q(k[0] * r.Ns * r.Ls, k[1]) + q(k[2] * r.qu * r.Lc, k[3]))) /
         3.0;
  else
    ra = (alpha * r.N * r.Ap + r.L * k[0] * r.phi) / 3.0;
  return 0;
}

void tip_beta(pile_rdat& r) {
  // The tip loses strength with its width beyond 1.5 m: D2 4.0 gives 1 - 2.5 x 0.3 / 2.5 = 0.7.
  // Guideline 4 keeps 1.
  r.beta = r.D2 > 1.5 && r.guideline != 4 ? 1.0 - (r.D2 - 1.5) * 0.3 / 2.5 : 1.0;
}

int pile_ra_formula(pile_rdat& r) {
  const double Dt = r.d_differ || r.kind == PK_NODE ? r.D2 : r.D;
  r.Ap = kPi * (Dt / 2.0) * (Dt / 2.0);
  // The friction perimeter follows the shaft diameter even where the tip is wider; only the
  // nodular pile takes D2 for both.
  r.phi = kPi * (r.kind == PK_NODE ? r.D2 : r.D);
  const double cap = r.n_cap_sel == 2 ? 60.0 : 50.0;
  // The cap is stored in r, so it must come before the formulas, and the caller finds the lowered
  // N afterwards.
  if (r.N > cap) r.N = cap;
  double ra = 0.0;
  int rc = 0;
  if (r.guideline == 5) {
    rc = ra_certified(r, ra);
  } else {
    switch (r.kind) {
      case PK_CAST:
      case PK_TB:
        tip_beta(r);
        ra = ra_cast_in_place(r);
        break;
      case PK_NODE: ra = ra_node_pile(r); break;
      case PK_PHC_DRIVEN: case PK_PHC_BORED: case PK_STEEL_PIPE: case PK_SC: case PK_PRC: ra = ra_general(r); break;
      default: ra = 0.0;
    }
  }
  // The formulas give one pile; n comes in only here. Two piles at 100 t give 200 long-term and
  // 400 short-term.
  r.Ra[0] = r.n * ra;
  r.Ra[1] = r.n * 2.0 * ra;
  return rc;
}

double ld_band_deduction(const pile_rdat& r, int ldi) {
  if (!r.item || r.size < 0 || r.size >= PMAS_SIZE_COLUMNS) return 0.0;
  // The master column must be of the same diameter as the pile, or its deduction would belong to
  // another size.
  if (!(std::fabs(r.item->size(r.size, PMAS_DIA) - r.D) < 0.0001)) return 0.0;
  if (ldi < 5 || ldi > 9) return 0.0;
  return r.item->size(r.size, PMAS_LD_CAP + (9 - ldi));  // stored for L/D 9, 8, 7, 6, 5
}

int design_cap_precast(pile_rdat& r) {
  for (int i = 0; i < 2; ++i) {
    if (r.given_flag[i]) {
      // A given capacity replaces Ra too and skips the slenderness, material and ground steps, but
      // not the single-pile reduction below.
      r.design[i] = r.Ra[i] = r.given[i];
    } else {
      r.design[i] = r.material[i] < kGiven ? r.Ra[i] : std::min(r.Ra[i], r.material[i]);
      if (r.LD < r.ld_limit) {
        const double red = r.LD - r.ld_a;
        if (red > 0.0) {
          // The excess of L/D over ld_a is a percentage: an excess of 10 leaves 0.90 of the
          // capacity.
          r.design[i] *= 1.0 - red / 100.0;
          r.ld_reduction = red;
        } else {
          r.ld_reduction = 0.0;
        }
      }
      // The ground bound comes after the slenderness reduction and is not itself reduced; a value
      // near 0 means none is set.
      if (r.ground[i] > kGiven) r.design[i] = std::min(r.design[i], r.ground[i]);
    }
    if (r.kind != PK_PHC_BORED && r.n == 1)
      r.design[i] *= (100.0 - r.single_pct) / 100.0;
    else
      r.single_pct = 0.0;
  }
  return 0;
}

int design_cap_cast(pile_rdat& r) {
  pile_allow_rec a;
  a.v[PA_FC] = r.Fc;
  pile_allow_set(PK_CAST, r.pile_list, a);
  const double fc[2] = {a.v[PA_CONC_FC_L], a.v[PA_CONC_FC_S]};
  const double rad = r.D_mm / 10.0 / 2.0;  // cm
  // The small addend keeps a quotient such as 6.9999999 in band 7, and the upper limit keeps the
  // conversion to int within range.
  const int ldi = r.D >= kNoDiameter ? static_cast<int>(std::min(r.L / r.D + 0.00001, 1e6)) : 0;
  int rc = 0;
  for (int i = 0; i < 2; ++i) {
    if (r.given_flag[i]) {
      r.design[i] = r.Ra[i] = r.given[i];
    } else {
      // cm2 times kgf/cm2 gives kgf, and 1000 makes it t: D 1000 mm at 60 kgf/cm2 carries about
      // 471 t per pile.
      r.material[i] = kPi * rad * rad * fc[i] / 1000.0 * r.n;
      r.design[i] = r.route == 1 ? r.Ra[i] : std::min(r.Ra[i], r.ground[i]);
      if (r.LD < kBandLD) {
        if (r.LD >= kShortLD) {
          const double d = ld_band_deduction(r, ldi);
          r.ld_reduction = d;
          // The master holds the long-term deduction of one pile, hence the factor n and the
          // doubling for short-term.
          r.design[i] -= r.n * (i == 0 ? d : 2.0 * d);
        } else {
          // Too short a pile is reported, yet the loop goes on and fills the design values. A
          // given capacity skips this check.
          rc = -1;
        }
      }
      if (r.LD < r.ld_limit) {
        // Unlike in design_cap_precast, the percentage reduces only the material capacity, and
        // ld_reduction holds t per pile.
        const double red = (r.LD - r.ld_a) * r.material[i] / 100.0;
        if (red > 0.0) {
          r.material[i] -= red;
          if (i == 0 && r.n != 0) r.ld_reduction = red / r.n;
        } else {
          r.ld_reduction = 0.0;
        }
      }
      if (r.material[i] > kGiven) r.design[i] = std::min(r.design[i], r.material[i]);
    }
    r.design[i] *= (100.0 - r.adjacent_pct) / 100.0;
  }
  return rc;
}

// Sets L/D before either branch reads it and zeroes the percentage that does not apply to the
// kind. Ra must already be filled unless capacities are given.
int pile_design_capacity(pile_rdat& r) {
  r.joint_pct = 0.0;
  r.LD = slenderness(r);
  switch (r.kind) {
    case PK_PHC_DRIVEN: case PK_PHC_BORED: case PK_STEEL_PIPE: case PK_SC: case PK_PRC: case PK_NODE:
      r.adjacent_pct = 0.0;
      r.teigen = 0;
      return design_cap_precast(r);
    case PK_CAST:
    case PK_TB:
      r.single_pct = 0.0;
      return design_cap_cast(r);
    default: return 0;
  }
}

namespace {

// Master item fields (pmas_item::f) of the bearing formulas.
constexpr double kDiameterMm = 0.0001;
constexpr double kFactorSet = 0.00001;

}  // namespace

int pile_master_fetch(int p, int s, pile_rdat& r) {
  const zcmft_rec& z = zcmft();
  const ftpil_rec* pl = z.plst.at(r.pile_list - 1);
  if (!pl || p < 0 || p >= FTPIL_SPECS || s < 0 || s >= FTPIL_SIZES) return -1;
  // List numbers are 1-based, so a 0 turns into -1 here and the null test below has to catch it.
  const int g = pl->master - 1, t = pl->group[p] - 1, i = pl->entry[p] - 1;
  const pmas_rec* rec = pile_master_rec(g);
  const pmas_item* item = pile_master_item(g, t, i);
  if (!rec || !item) return -1;
  const pmas_kind& grp = rec->groups[t];
  // A guideline record or group not in use has no entries.
  if (rec->gl_no == 0 || !pile_kind_valid(grp.kind_no)) return -1;
  const pmas_item& it = *item;
  r.item = &it;
  r.size = s;
  r.guideline = rec->gl_no;
  r.kind = grp.kind_no;
  for (int j = 0; j < 6; ++j) r.c[j] = it.f[PMAS_COEF + j];
  if (r.route == 1) r.alpha = it.f[PMAS_COEF_B];
  r.fixing = it.code0;
  if (r.guideline == 5)
    for (int j = 0; j < 9; ++j) r.k[j] = it.f[(r.fixing ? PMAS_CERT_K : PMAS_CERT_K_DRY) + j];
  r.Fc = it.f[PMAS_CONC_FC];
  r.ld_limit = it.f[PMAS_LD_LIMIT];
  r.ld_a = it.f[PMAS_LD_REDUCE];
  r.joint_pct = it.f[PMAS_JOINT_REDUCE];
  const ftpil_size_rec& e = pl->size[p][s];
  r.D = pile_dia_m(r.kind, e.dia), r.D_mm = pile_dia_mm(r.kind, e.dia);
  // Bored, nodular and cast-in-place piles have a second diameter; the others keep theirs.
  if (r.kind == PK_CAST || r.kind == PK_PHC_BORED || r.kind == PK_NODE)
    r.D2 = pile_dia_m(r.kind, e.dia2), r.D2_mm = pile_dia_mm(r.kind, e.dia2);
  // The flag is only raised here, so r must arrive with it false when one record serves several
  // sizes.
  if ((r.kind == PK_CAST || r.kind == PK_PHC_BORED) && std::fabs(r.D2_mm - r.D_mm) > kDiameterMm) r.d_differ = true;
  if (r.D_mm < kDiameterMm) return -1;
  // A size entry without its own factor falls back to that of the pile list.
  r.spacing = std::fabs(e.spacing) < kFactorSet ? pl->spacing : e.spacing;
  r.edge = std::fabs(e.edge) < kFactorSet ? pl->edge : e.edge;
  r.given_flag[0] = e.ra_long > kFactorSet;
  r.given[0] = r.given_flag[0] ? e.ra_long : 0.0;
  r.given_flag[1] = e.ra_short > kFactorSet;
  r.given[1] = r.given_flag[1] ? e.ra_short : 0.0;
  r.material[0] = it.size(s, PMAS_RA_LONG);
  r.material[1] = it.size(s, PMAS_RA_SHORT);
  r.ground[0] = it.size(s, PMAS_RA_GROUND);
  r.ground[1] = 2.0 * it.size(s, PMAS_RA_GROUND);
  // Stored capacities are per pile; after this they match Ra, which pile_ra_formula also scales by
  // n.
  for (int k = 0; k < 2; ++k) {
    r.given[k] *= r.n;
    r.material[k] *= r.n;
    r.ground[k] *= r.n;
  }
  // By now r is filled, so -1 means only that there is nothing to base a capacity on.
  return !r.N_given && !r.Ns_given && !r.given_flag[0] ? -1 : 0;
}
