// Laterally loaded piles on an elastic foundation: the characteristic value β, the pile's
// horizontal spring, the deflection line (long piles β·l >= 3 by the semi-infinite solution
// with the head fixity αr, shorter ones by the finite-length solution for their tip
// condition), the head results, the depth of zero shear, the NG depth and the node table.
// Working units: cm, kgf, kgf/cm2, kgf/cm3; results in cm, t m, t and m as the record fields
// take them.
#pragma once

// One pile case in one direction.
struct lat_pile {
  double D = 0;    // diameter, cm
  double E = 0;    // Young's modulus, kgf/cm2
  double I = 0;    // second moment, cm4
  double kh = 0;   // ground reaction coefficient, kgf/cm3
  double L = 0;    // length, cm
  double ar = 0;   // head fixity αr (1 fixed head, 0 free head)
  double Q = 0;    // horizontal force per pile, kgf
  int tip = 0;     // short piles: 0 free, 1 pinned, 2 fixed tip
  double beta = 0; // 1/cm
  double bl = 0;   // β l
};

// The deflection-line constants of the last head solution and what it gave.
struct lat_line {
  double C[4] = {};
  double k = 0;                  // spring Q / yo, kgf/cm (0 for Q = 0)
  double yo_coef = 0, mo_coef = 0;  // of a short pile: yo = yo_coef Q/(4EIβ³), Mo = mo_coef Q/(2β)
};

struct lat_point {
  double y, theta, M, S;  // cm, radians, kgf cm, kgf
};

// β = (kh D / (4 E I))^(1/4) and β l: 0, or -1 when D, E or I is below 0.00001 or kh is 0.
int pile_beta(lat_pile& p);
// The constants of the head solution for tip condition t and the spring: 0, or -1 when β is
// 0 or t is not 0, 1 or 2 for a short pile.
int pile_head_coeffs(const lat_pile& p, int t, lat_line& out);
// pile_head_coeffs with t = 1 for a long pile, the pile's own tip condition otherwise.
int pile_spring(const lat_pile& p, lat_line& out);
// Displacement, slope, moment and shear at depth x (cm) for the force Q.
lat_point pile_deflection_at(const lat_pile& p, const lat_line& c, double x, double Q);
// The first depth (cm) below a, up to b, where the shear for the force Qt vanishes; found
// false (and the depth of the smallest shear seen) without a root.
double zero_shear_depth(const lat_pile& p, const lat_line& c, double a, double b, double Qt,
                        bool& found);
// The deepest depth between a and b (cm, by bisection) whose moment (t m) exceeds the
// capacity Ma (or Ma2 when has2): 1 and depth set, or 0 and depth left as given.
int pile_ng_depth(const lat_pile& p, const lat_line& c, double a, double b, double Ma,
                  double Ma2, bool has2, double& depth);

struct lat_head {
  int cls = 0;                  // 1 long, 2 short
  double yo_coef = 0, mo_coef = 0, mmax_coef = 0, lm_coef = 0;
  double yo = 0;                // cm
  double Mo = 0;                // head moment, t m
  double lm = 0;                // depth of the largest moment, m
  double Mmax = 0;              // t m
  double Mtip = 0;              // t m
  double ng = 0;                // NG depth, m
  bool lm_found = true;         // false when the shear has no root along the pile
};
// The head results of a case with the section capacities Ma (and Ma2 when has2): 0, or -1
// when β is 0.
int pile_head_results(const lat_pile& p, double Ma, double Ma2, bool has2, lat_head& out);

constexpr int LAT_NODES = 130;
struct lat_node {
  float depth, y, theta, M, S;  // m, cm, radians, t m, t
};
// The 130 nodes along the pile: i L / 130 for i < 129, the last at the tip.
void pile_node_table(const lat_pile& p, lat_node out[LAT_NODES]);
