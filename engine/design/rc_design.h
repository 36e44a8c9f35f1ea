// The design of the reinforced-concrete beams of the wall frame, shared by the beam stage,
// the capacity stage and the foundation-beam design: the work record of one design pass, the
// tables of a run, and the design steps (section set-up, design forces, bending, shear, bond,
// result record).
//
// Units inside a pass: lengths cm (stirrup spacing and row distance mm), areas cm2, moments
// N·cm, forces N, stresses N/cm2; the force tables and the result record hold kN·m and kN.
// A positive design moment puts the top bars in tension.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/load_cases.h"
#include "common/recfile/records/wallframe.h"

// Record rec of work file n into out, zero when rec is negative (a link to no record).
int32_t rc_read_at(int n, int32_t rec, void* out, size_t size);
template <class T>
int32_t rc_read_at(int n, int32_t rec, T* out) {
  return rc_read_at(n, rec, out, sizeof(T));
}

// |x| at most 0.00001, NaN included.
inline bool rc_near_zero(double x) { return !(std::fabs(x) > 0.00001); }

constexpr double RC_N = 15.0;            // Young's modulus ratio
constexpr double RC_PT_LONG_MIN = 0.004; // least tension-bar ratio of the long-term column
constexpr double RC_PT_MAX = 0.04;       // bound of the over-reinforced search
constexpr double RC_KC = 0.72;           // shear-crack constant of the bond check

enum { RC_POS = 3, RC_COLS = 4 };
// Load columns: long-term, seismic left and right loading, snow.
constexpr load_case kRcColumnCases[] = {LC_LONG, LC_SEISMIC_POS, LC_SEISMIC_NEG, LC_SNOW};
enum {
  RC_LONG = load_case_column(kRcColumnCases, LC_LONG),
  RC_LEFT = load_case_column(kRcColumnCases, LC_SEISMIC_POS),
  RC_RIGHT = load_case_column(kRcColumnCases, LC_SEISMIC_NEG),
  RC_SNOW = load_case_column(kRcColumnCases, LC_SNOW)
};
static_assert(RC_COLS == std::size(kRcColumnCases));

// One position and load column of a design pass.
struct rc_beam_case {
  double M = 0, Q = 0;              // magnitudes during the bending and shear steps
  uint8_t m_neg = 0, q_neg = 0;     // 1 when negative
  int16_t size1 = 0, size2 = 0;     // bar size codes of the first and the second row
  int16_t n_top1 = 0, n_top2 = 0, n_bot1 = 0, n_bot2 = 0;
  double ma_top = 0, ma_bot = 0;    // allowable moments, top / bottom bars in tension
  double gamma = 0, pt = 0;         // of the provided bars
  double a_top = 0, a_bot = 0;      // provided areas
  double ma_top2 = 0, ma_bot2 = 0;  // copies of the allowable moments
  int16_t psi_top = 0, psi_bot = 0; // bar perimeters, cm
  int16_t stp_size = 0, stp_legs = 0;
  double stp_pitch = 0;             // mm
  uint8_t shear_ng = 0;
  float psi_req[2] = {};            // required perimeter per face
  float ld_req[2] = {};             // required development length per face
  int16_t n_req[2] = {};            // required bar count per face
  uint8_t psi_short = 0;            // a face is short of perimeter
  double my_sum = 0, my_sum2 = 0;   // end yield moments of the seismic column (left end only)
  double QA = 0, QD = 0, alpha = 0, pw = 0, pt2 = 0;
  double areq_top = 0, areq_bot = 0;
};

// The work record of one design pass.
struct rc_beam_work {
  uint8_t dir = 0;                  // 0 X, 1 Y
  int16_t x = 0, y = 0, level = 0, sub = 0;  // first joint
  int16_t pos = 0, col = 0;
  double dt = 0, b = 0;
  double d = 0, d_bot1 = 0, d_bot2 = 0, d_top = 0, d_top1 = 0, d_top2 = 0;
  double D = 0, bt = 0, L = 0;      // total depth, T-beam width b', clear span
  double j = 0, j_bot1 = 0, j_bot2 = 0, j_top = 0, j_top1 = 0, j_top2 = 0;
  double row_clear = 0;             // mm
  double row_pitch = 0;             // cm
  int32_t length = 0, a1 = 0, a2 = 0;  // mm
  double area_top[RC_POS] = {}, area_bot[RC_POS] = {};
  uint8_t row2_top[RC_POS] = {}, row2_bot[RC_POS] = {};
  rc_beam_case c[RC_POS][RC_COLS];
};

// The design-force tables of one pass: per lateral case (0 seismic, 1 wind) and chosen.
struct rc_force_tables {
  float m[2][RC_POS][RC_COLS] = {}, q[2][RC_POS][RC_COLS] = {};
  float face[2][RC_POS] = {};       // lateral moment at the left face, mid-span, right face
  float qmax[2] = {};               // largest lateral end shear
  float cm[RC_POS][RC_COLS] = {}, cq[RC_POS][RC_COLS] = {};  // chosen
  int case_m[RC_POS] = {}, case_q[RC_POS] = {};
};

// Materials and options of the beam being designed.
struct rc_design_mat {
  int16_t conc_kind = 0;
  double Fc = 0;                    // N/cm2
  double fc[2] = {}, fs[2] = {};    // [long, short]
  double fa[2][2] = {};             // [long, short][top, other bars]
  double ft[2] = {};                // main bars
  double wft[2] = {};               // stirrups as shear reinforcement
  double sigma_wy = 0;              // short-term tension of the stirrup material
  double sigma_y = 0;               // short-term tension of the main bars
};
struct rc_design_opts {
  int16_t snow = 0;                 // SNOWS code
  // The snow shares of the load columns, from the Order's combinations (combos.h): the
  // long-term column's (the long-term snow of a multi-snow area), the snow column's, and the
  // lateral columns' with the earthquake and with the wind.
  double sL = 0, sS = 0, sE = 0, sW = 0;
  double kL = 0, kC = 0;            // JIS_K end-moment factor and centre correction
  double pw_min = 0, pw_max = 0;    // percent, of the beam's direction
  uint8_t shear_formula = 0;        // GHAN byte 21
  uint8_t bond_check = 0;           // GHAN byte 30
  uint8_t crack_test = 0;           // GHAN byte 31
  uint8_t slab_bars = 0;            // GDXY byte 2
  uint8_t shear_choice = 0;         // GDXY byte 4 / 5 of the direction
  double alpha3 = 0;                // GDXY float 8 / 12 of the direction
  double qo[2] = {};                // long-term end shears of the girder load record, kN
  double slab_area = 0;             // slab bars of the beam edge (cm2), 0 none
  double slab_sigma = 0;            // their short-term allowable tension
};

// One design pass: work record, force tables, materials, options and the result record.
struct rc_pass {
  rc_beam_work w;
  rc_force_tables f;
  rc_design_mat mat;
  rc_design_opts opt;
  kw_gdaw_rec r{};
};

// ---- bending coefficients ------------------------------------------------------------------
// Working values of one coefficient evaluation; dc the compression-bar depth, d the effective
// depth, fc, ft the allowable stresses.
struct rc_coef {
  double gamma = 0, dc = 0, d = 0, b = 0, pt = 0, fc = 0, ft = 0, ca = 0;
};
double bend_coef_conc(rc_coef& v);   // the concrete governs
double bend_coef_steel(rc_coef& v);  // the tension bars govern
double bend_coef_bal(rc_coef& v);    // balanced: returns Cb, stores the balanced pt in v.pt

// ---- steps of a pass --------------------------------------------------------------------
int hari_rc_forces(rc_pass& p, const kw_fog_rec& seismic, const kw_fog_rec& wind);
// The snow code and the snow shares of the load columns of o from the Order's combinations of
// the snow region of s (combos.h).
void rc_snow_shares(const snows_rec& s, rc_design_opts& o);
// The stress increase factors of O_WARI row `row` (beam group) on a force record.
void rc_owari_apply(kw_fog_rec& f, const o_wari_rec& row, int dir);
// Adds the loads of the wall pier standing on the beam (pier seismic / wind forces and
// wall-end record) to the beam's two force records.
int hari_rc_upper_loads(kw_fog_rec& seismic, kw_fog_rec& wind, const wt_elm_rec& beam,
                        const wt_elm_rec& pier, const kw_fow_rec& fow, const kw_fow_rec& wfow,
                        const kw_mow_rec& mow);
int hari_rc_bending(rc_pass& p);
int hari_rc_bars_req(rc_pass& p, rc_beam_case& e);
int hari_rc_bend_check(rc_pass& p, rc_beam_case& e);
int hari_rc_shear(rc_pass& p);
int hari_rc_yield(rc_pass& p);
int hari_rc_alpha(rc_pass& p, rc_beam_case& e);
int hari_rc_shear_allow(rc_pass& p, rc_beam_case& e);
double hari_rc_pw_req(rc_pass& p, const rc_beam_case& e);
int hari_rc_shear_check(rc_pass& p);
int hari_rc_bond(rc_pass& p);
int hari_rc_bond_stress(rc_pass& p);
int hari_rc_result(rc_pass& p);
// The result fields of one position that the beam and the foundation-beam records share: the
// largest required bar area per face over the columns (and the first column that gave it),
// perimeter, development length and bar count, the long-term column's bars and stirrups and
// its pt flag, and whether some column is short of perimeter.
struct rc_pos_result {
  float a_req[2] = {};
  uint8_t a_req_col[2] = {};
  float psi_req[2] = {};
  int16_t ld_req[4] = {};     // development length top, bottom (cm, truncated); bar count top, bottom
  int16_t bars[2][4] = {};    // per face: first-row count, size code, second-row count, size code
  int16_t stirrups[3] = {};   // legs (1 for an odd count below 3, 2 for 0 or 2), size code, spacing mm
  uint8_t pt_low = 0;
  bool short_psi = false;
  float qa[4] = {};           // allowable shear per column, kN (column 3 0 without snow)
  float alpha[4] = {};        // α: long-term, snow, left loading, right loading
};
rc_pos_result rc_result_pos(const rc_pass& p, int pos);
// The shared fields into position pos of a result record with the same field names.
template <class R>
void rc_pos_store(R& r, int pos, const rc_pos_result& k) {
  std::memcpy(r.bars[pos], k.bars, sizeof k.bars);
  std::memcpy(r.stirrups[pos], k.stirrups, sizeof k.stirrups);
  std::memcpy(r.a_req[pos], k.a_req, sizeof k.a_req);
  std::memcpy(r.psi_req[pos], k.psi_req, sizeof k.psi_req);
  std::memcpy(r.ld_req[pos], k.ld_req, sizeof k.ld_req);
  std::memcpy(r.qa[pos], k.qa, sizeof k.qa);
  std::memcpy(r.alpha[pos], k.alpha, sizeof k.alpha);
  r.pt_low[pos] = k.pt_low;
}
// The span, section and bar-row fields of the work record into a result record with the same
// field names: span between support centres, clear span, a1, a1 + L/2, a1 + L; per position
// b, D, d, j and the second-row flags; the row distance and pitch.
template <class R>
void rc_section_store(R& r, const rc_beam_work& w) {
  const double a1 = w.a1 / 10.0, a2 = w.a2 / 10.0;
  r.span = static_cast<float>(a1 + w.L + a2);
  r.clear_span = static_cast<float>(w.L);
  r.a1 = static_cast<float>(a1);
  r.a1_mid = static_cast<float>(a1 + w.L / 2);
  r.a1_l = static_cast<float>(a1 + w.L);
  for (int pos = 0; pos < RC_POS; ++pos) {
    r.b[pos] = static_cast<float>(w.b);
    r.D[pos] = static_cast<float>(w.D);
    r.d[pos] = static_cast<float>(w.d);
    r.j[pos] = static_cast<float>(w.j);
    r.second_row[pos][0] = w.row2_top[pos];
    r.second_row[pos][1] = w.row2_bot[pos];
  }
  r.row_clear = static_cast<float>(w.row_clear);
  r.row_pitch = static_cast<float>(w.row_pitch);
}
// A value as a truncated int16 (0 when it is not a number that fits).
int16_t rc_trunc16(double v);

// ---- the tables of a run ------------------------------------------------------------------
// Tables of a run of the design, loaded at its start and freed at its end by the run's owner
// (the beam stage's rc_reset, the foundation-beam design's own state).
struct rc_storey_row {
  int16_t conc = -1;                // MCONC index, -1 none
  float dt[2] = {};                 // cover of X and Y beams, cm
};
// A table of a run's records held through the engine's allocation seam.
template <class T>
struct rc_table {
  T* p = nullptr;
  size_t n = 0;
  size_t size() const { return n; }
  const T& operator[](size_t i) const { return p[i]; }
  T& operator[](size_t i) { return p[i]; }
};
struct rc_state {
  jis_k_rec jis{};
  snows_rec snows{};
  gdxy_rec gdxy{};
  ghan_rec ghan{};
  rc_table<rc_storey_row> rows;
  rc_table<mconc_rec> con;
  rc_table<mtetsu_rec> tet;
  rc_table<mlgir_rec> mgr;
  rc_table<o_wari_rec> owari;
  rc_table<wt_ctl_rec> wct;
  wt_elm_rec upper{};               // the wall pier standing on the beam (pass 1)
  uint8_t designated = 0;           // member-designation mark of the beam
  int32_t next[4] = {};             // next record of KW_GDAW, KW_GDAWB, KW_GDAWN, KW_GDAWH
  int32_t ng[2] = {};               // NG beams of X and Y
  rc_pass pass;
};
// Section and materials of one beam into the pass from the tables of s; -1 when it cannot be
// designed.
int hari_rc_setup(rc_state& s, const wt_elm_rec& e, const wtjt_rec* joints, int njoints,
                  rc_pass& p, kw_fog_rec& seismic, kw_fog_rec& wind);
// The module tables of a run into s, in the beam stage's order: 0, or -1 when SO_GS or SO_GP
// is empty (a progress line says which) or a table cannot be had (nothing stays held).
int rc_tables_load(rc_state& s);
void rc_tables_free(rc_state& s);
// Joints of element e (at most WT_JOINTS); their count, 0 when it has none.
int rc_joints_read(const wt_elm_rec& e, wtjt_rec* out);
