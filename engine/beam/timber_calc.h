// The member check of a timber lintel or beam without the files: the simple beam under the
// point loads of the walls standing on it, the design forces of seven load cases at the left
// end, the centre and the right end, the stresses, the deflections, the result record with its
// first NG bytes, and the second NG evaluation of a stored record.
#pragma once
#include <cstdint>

#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallforce.h"
#include "engine/design/timber_mat.h"

// Load cases of the work tables (the record orders its columns GDC_*).
constexpr load_case kTimberWorkCases[] = {LC_LONG,     LC_SEISMIC_POS, LC_SEISMIC_NEG, LC_SNOW,
                                          LC_WIND_POS, LC_WIND_NEG,    LC_WIND_OOP};
enum {
  TC_LONG = load_case_column(kTimberWorkCases, LC_LONG),
  TC_SEIS_POS = load_case_column(kTimberWorkCases, LC_SEISMIC_POS),
  TC_SEIS_NEG = load_case_column(kTimberWorkCases, LC_SEISMIC_NEG),
  TC_SNOW = load_case_column(kTimberWorkCases, LC_SNOW),
  TC_WIND_POS = load_case_column(kTimberWorkCases, LC_WIND_POS),
  TC_WIND_NEG = load_case_column(kTimberWorkCases, LC_WIND_NEG),
  TC_OOP = load_case_column(kTimberWorkCases, LC_WIND_OOP),
  TC_COUNT = std::size(kTimberWorkCases)
};
// Rows of the upper-wall table: moments left, centre, right; shears left, centre, right; the
// mid-span deflection numerator.
enum { TU_M_LEFT, TU_M_CENTRE, TU_M_RIGHT, TU_Q_LEFT, TU_Q_CENTRE, TU_Q_RIGHT, TU_DEFL, TU_ROWS };
constexpr int TIMBER_POINT_LOADS = 100;
constexpr int TIMBER_PIERS = 10;

// Point loads on a simple span S (m): positions a from the left end (m), values P (kN).
struct timber_loads {
  double span = 0;
  int n = 0;
  double a[TIMBER_POINT_LOADS] = {};
  double p[TIMBER_POINT_LOADS] = {};
  void add(double at, double value);
};
// One load P at a: r[0], r[1] 0 (fixed-end moments are not used), r[2] the right reaction
// P·a/S, r[3] minus the left reaction −P·b/S, r[4] the moment under the load P·a·b/S, r[5]
// the mid-span deflection numerator P·c·(3S² − 4c²)/48 (c the distance to the nearer end).
void beam_point_simple(double span, double a, double p, double r[6]);
// All loads: reactions and numerators summed; r[4] the moment of largest magnitude on the
// moment line at the load points and mid-span (a later point replaces the kept one when it is
// larger, or equal and positive).
void beam_points_simple(const timber_loads& l, double r[6]);

// Piers standing on the member where the wall frame split it under them: the position of each
// (cm from the member's extended start) and the jump of the lateral moment line there (kN·m,
// [0] seismic with the frame forces' increase, [1] wind), the pier's foot moment.
struct timber_piers {
  int n = 0;
  double at[TIMBER_PIERS] = {};
  double jump[2][TIMBER_PIERS] = {};
};

// The run settings a member check reads.
struct timber_settings {
  snows_rec snow{};          // factors at 12 and 20 are 0 unless the snow code is 2
  double k_long = 1.0;       // JIS_K factor on the long-term end moments
  int16_t defl_div = 0;      // general deflection limit l'/d0
  int16_t defl_mm = 0;       // absolute limit, mm
  uint8_t defl_increase = 0; // WKHAN2 byte 49
  float defl_factor = 1.0f;  // WKHAN2 float at 56
};
// The snow factors the module keeps: s12 and s20 cleared unless the snow code is 2.
snows_rec timber_snow_of(const snows_rec& s);

// The work record of one member.
struct timber_member {
  // identification and section
  int16_t x = 0, y = 0, level = 0, sub = 0;
  uint8_t dir = 0;
  double b = 0, d = 0;             // one piece, cm
  int n = 1;
  double de = 0;                   // depth of the load record's section less the cover, cm
  double clear_span = 0;           // l', cm
  double half_left = 0, half_right = 0;  // support half widths, cm
  double e = 0;                    // N/mm²
  timber_grade grade;
  timber_size_factors size_factors;
  double count_factor = 1.0, glulam = 1.0;
  timber_allowables allow;
  timber_section sec;
  double max_depth = 0;            // cm
  double num_long = 0, num_snow = 0, num_oop = 0;  // deflection numerators, kN·m³
  bool j_set = false;
  int16_t own_div = 0;             // the member's own deflection limit, 0 none
  // design forces, kN·m and kN, [position][TC_*]
  double M[3][TC_COUNT] = {}, Q[3][TC_COUNT] = {};
  double U[TU_ROWS][TC_COUNT] = {};
  // stresses, N/mm²
  double sigma[3][TC_COUNT] = {}, tau[3][TC_COUNT] = {};
  double sigma_max[TC_COUNT] = {}, tau_max[TC_COUNT] = {};
  // record fields carried through
  kw_gd2x4_rec head{};             // name, storey, line, position, dir, gdxy, names, numbers,
                                   // outer wall, lintel flag, H, q, cf, kz, fog, wfog
};

// Section, factors and allowable stresses of the member from b, d, n, grade, size_factors and
// the glulam factor; the size factors count for dimension lumber only (glulam takes its own).
void timber_member_section(timber_member& m);
// The upper-wall loads of one case column from the loads (nothing when there are none).
void timber_upper_column(timber_member& m, int column, const timber_loads& l);
// Long-term, snow, seismic and wind columns from the seismic frame forces f (already scaled)
// and the wind frame forces w; the lateral report fields of the record. A member carrying
// piers is designed in the seismic and wind cases for the larger of the point loads of the
// walls on it and its lateral moment line in the frame: the frame's end moments joined by a
// straight line, each pier's foot moment standing on it as a concentrated moment over the
// member as a simple span; the report fields then show that line.
void timber_forces(timber_member& m, const kw_fog_rec& f, const kw_fog_rec& w,
                   const timber_settings& s, const timber_piers& piers = timber_piers{});
// The lateral moment line of a member carrying piers at x (cm from the extended start, t the
// extended span): side < 0 just left of a pier standing at x, else just right; its shear.
double timber_lateral_moment(const kw_fog_rec& g, const timber_piers& p, int sense, double t, double x,
                             int side);
double timber_lateral_shear(const kw_fog_rec& g, const timber_piers& p, int sense, double t);
// Out-of-plane wind on an outer-wall member: w = (0.8Kz + 0.2)·q·H/2 (kN/m) over l'.
double timber_oop_line_load(double kz, double q, double h);
void timber_oop(timber_member& m, double h, double q, double kz);
// Stresses from the force tables (exact zero moments become 0.00001 kN·m).
void timber_stress(timber_member& m);
// Deflections, the record and its first NG bytes.
void timber_result(timber_member& m, const timber_settings& s, kw_gd2x4_rec& r);
// The second evaluation of a stored record with the stored snow factors s and the general
// deflection limits: every failing test stores 1 in its byte. Returns the NG tests counted.
int timber_ng_second(kw_gd2x4_rec& r, const snows_rec& s, int16_t defl_div, int16_t defl_mm);
// Any of the deflection, bending and shear bytes set.
inline bool timber_ng(const kw_gd2x4_rec& r) { return r.ng_defl || r.ng_bend || r.ng_shear; }
