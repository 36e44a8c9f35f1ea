// The stiffness and eccentricity stage: storey drift and stiffness ratio per above-ground
// storey (KW_GOU, the wind drift in KW_WIND), then per storey the centre of rigidity, the
// eccentricity ratio and the torsion factor of every frame line. The formulas are pure
// functions here, so they can be checked by hand; the entries read and write the work files.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- Storey drift ---------------------------------------------------------------------
// (The limits of the drift angle are those of records/project.h, wkhan2_drift_limit.)
// Stiffness of a wall-type concrete storey, kN/cm: horizontal wall area a (cm2), shear
// modulus gc (kN/cm2), height h (m); 0 when h is 0.
double rc_storey_stiffness(double a, double gc, double h);
// Drift (cm) of a storey of stiffness k (kN/cm) under shear q (kN); 0 when k is 0.
double storey_drift(double q, double k);
// Reciprocal drift angle of drift delta (cm) over height h (m): *exact gets 100 h / delta,
// the result is it truncated toward zero; both 0 when delta is 0 or not a number.
int32_t reciprocal_drift(double h, double delta, double* exact);
// Fs of stiffness ratio rs: 1 from 0.6 up, else 2 - rs / 0.6.
double stiffness_ratio_factor(double rs);

// ---- Eccentricity ---------------------------------------------------------------------
// Fe of eccentricity ratio re: 1 below 0.15, 1.5 above 0.3, linear between.
double eccentricity_factor(double re);
// Lower bound of Re that fails.
constexpr double RE_LIMIT = 0.15;

// One frame line of a storey: the line a x + b y + c = 0 (a2 + b2 = 1, m), its direction
// angle theta (degrees) and signed distance d from the origin (m), its lateral stiffness D
// and its wall area A (cm2). x_line: 0 a Y grid line (the line runs along X), 1 an X line.
struct ecc_line {
  double a = 0, b = 0, c = 0;
  double theta = 0, d = 0;
  double D = 0, A = 0;
  int x_line = 0;
};
// The torsion values of one line.
struct ecc_line_out {
  double from_rigid = 0;   // signed distance from the centre of rigidity, m
  double alpha = 1;
  double share = 0, w_share = 0;   // shares of the seismic and wind storey shears, kN
  double tau = 0, w_tau = 0;       // their mean shear stresses
};
// One storey: inputs (centre of gravity in m, storey shears Q and W of X and Y, the torsion
// switch and the lower bound of alpha), then the results.
struct ecc_storey {
  double gx = 0, gy = 0;
  double q[2] = {0, 0}, w[2] = {0, 0};
  bool torsion = true;
  double bound = 0;
  // Stiffness sums; x0, y0 the centre of rigidity (m); KR the torsional stiffness.
  double kxx = 0, kxy = 0, kyy = 0, sx = 0, sy = 0, kdd = 0;
  double sum_d[2] = {0, 0}, sum_a[2] = {0, 0};
  double x0 = 0, y0 = 0, kr = 0, ex = 0, ey = 0;
  double radius[2] = {0, 0};   // elastic radius re, cm; 0 for a direction without walls
  double re[2] = {0, 0};       // eccentricity ratio
  bool no_walls[2] = {false, false};
  bool bound_used = false;
};
// Centre of rigidity, torsional stiffness, elastic radii and eccentricity ratios of the
// storey from its n lines.
void eccentricity_calc(ecc_storey& s, const ecc_line* lines, size_t n);
// Torsion factor, shear shares and shear stresses of the n lines (after eccentricity_calc).
void torsion_calc(ecc_storey& s, const ecc_line* lines, ecc_line_out* out, size_t n);
// Signed distance of the point (px, py) from the line and the line's angle (degrees); the
// square root is rounded to float first.
void line_distance(double a, double b, double c, double px, double py, double* dist, double* angle);
// The line through (x1, y1) and (x2, y2) with a2 + b2 = 1; false (a, b, c 0) when the two
// points coincide.
bool line_equation(double x1, double y1, double x2, double y2, double* a, double* b, double* c);

// ---- Mean shear stress limits of wall-type concrete storeys ---------------------------
// Limit of storey j (1 the lowest) of a above-ground storeys; 0 when it is not checked.
double tau_limit(int a, int j);
// The run-log format of the limit (one %s for the level, one for the line, one %f for tau);
// nullptr when there is none.
const char* tau_limit_format(int a, int j);

// Shear modulus Gc (kN/cm2) of MCONC record `number` (1-based); 0 when it names no record.
double concrete_shear_modulus(int number);

// ---- Entries of the stage ---------------------------------------------------------------
int drift_rs_calc();
// KW_NEZI and KW_HEN created from the lattice: the line geometry and the centres of gravity.
int henshin_calc();
// Line stiffness, eccentricity and torsion on the tables of henshin_calc, the Fes scaling of
// KW_JIS and the mean shear stress check; writes KW_NEZI and KW_HEN back.
int wk_gohen();

// Run state of the stage: the failure counts shared by its steps.
struct stiffness_state {
  int ng[2] = {0, 0};         // eccentricity failures of X and Y
  int total[2] = {0, 0};      // stiffness-ratio and eccentricity failures of X and Y
};
stiffness_state& stiffness();
void stiffness_reset();

// Binds the stage's routines into the stage table.
void stiffness_bind();
