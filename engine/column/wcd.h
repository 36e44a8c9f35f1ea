// The wall section check of wall-type concrete storeys (stage 8): every wall pier of the
// wall-frame model that stands in a wall-type concrete storey is checked at its top, middle
// and foot under four load columns (0 long-term, 1 and 2 lateral loading in the positive and
// negative sense, 3 snow) for bending with axial force, shear and bond. One KW_CDAW record per
// pier (all zero for two-by-four piers), copies in KW_CDAWB (listed) and KW_CDAWN (failing).
//
// Units inside the check: lengths cm, forces N, moments N·cm, stresses N/cm2 (as MCONC and
// MTETSU store them); the force records' kN and kN·m are scaled by 1000 and 100000.
#pragma once
#include <cstdint>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/design/rc_design.h"

// ---- Allowable moment of a symmetric doubly reinforced rectangle under an axial force ----
// Young's modulus ratio n (RC_N) and the largest tension-bar ratio the formulas serve
// (RC_PT_MAX) are the concrete design's (engine/design/rc_design.h).

// Result of a region formula: coefficient Cm = Ma / (b D2), neutral-axis ratio xn1 = xn / D
// and a status (0 good, 1 or 2 no solution).
struct rc_region {
  double cm = 0, xn1 = 0;
  int status = 0;
};
// Neutral axis outside the section (whole section in compression).
rc_region rc_ma_full(double n, double pt, double s0, double fc, double dc1);
// Concrete edge stress governs.
rc_region rc_ma_conc(double n, double pt, double s0, double fc, double dc1);
// Tension-bar stress governs.
rc_region rc_ma_steel(double n, double pt, double s0, double ft, double dc1);
// Ma / (b D2) of a b x D section with tension and compression bars pt·b·D each at dc1·D from
// the faces under axial force N (compression positive): never negative, 0 above pt 0.04.
double rc_ma_coef(double fc, double ft, double b, double D, double N, double dc1, double pt);
// The tension-bar ratio whose allowable moment first reaches |M| under N (coarse steps of
// 0.001, then fine ones of 0.00005); a demand beyond 0.04 ends just above it.
double rc_pt_req(double fc, double ft, double b, double D, double M, double N, double dc1);

// ---- The check of one pier ----------------------------------------------------------------
// Result block of one position and load column.
struct wcd_combo {
  uint8_t tension_end = 0;  // end of the shear and bond checks (0 or 1)
  uint8_t bend_end = 0;     // end chosen for bending
  uint8_t bend_ng = 0, shear_ng = 0, bond_ng = 0;
  uint8_t code[2] = {};     // shear kind codes
  double at = 0, ft = 0;    // tension bars of the chosen end: area, weighted allowable stress
  int16_t size1 = 0;        // their first-row size code
  double ma = 0, pt_req = 0, at_req = 0, at_bars = 0;
  int16_t n_bars = 0;       // bars that meet at_req
  double qd = 0, qd_bond = 0, qa = 0, alpha = 0, pw_req = 0, r = 1.0, mqd = 0, pw = 0, be = 0;
  double psi_req = 0;
};

// Force groups of a set: axial, moments at top, middle, foot, shears at top, middle, foot.
enum { WG_N = 0, WG_MTOP = 1, WG_MMID = 2, WG_MBTM = 3, WG_QTOP = 4, WG_QMID = 5, WG_QBTM = 6, WG_GROUPS = 7 };

// End bars of one end: rows 1, 2 from the end-bar master, row 3 the wall bars in the end zone.
struct wcd_end {
  int16_t count[3] = {}, size[3] = {};
  int16_t size2 = 0;        // second size of row 3
  int16_t grade[3] = {};    // MTETSU numbers (row 3: the wall bars')
};

struct wcd_work {
  uint8_t dir = 0;          // 0 X, 1 Y
  double D = 0, h = 0, hclear = 0, t = 0, j = 0;  // cm, mm (mean height), mm (clear), cm, cm
  double dc[3] = {};        // end 0, end 1, the larger
  double F[2] = {};         // Σ(a·ft) of end 0 and end 1 (last block)
  double Dp[3] = {}, tp[3] = {};
  wcd_combo blk[3][4];
  double force[2][WG_GROUPS][4] = {};  // per set (0 seismic, 1 wind) the combined columns
  double lateral[2][WG_GROUPS] = {};   // the lateral part of each group, as combined
  double M[3][4] = {}, Q[3][4] = {}, N[4] = {};
  wcd_end end[2];
  int16_t layout = 0, v_size[2] = {}, h_size[2] = {}, v_pitch = 0, h_pitch = 0, wall_grade = 0;
  double No = 0, Mo[2] = {};
  bool cover_set = false;
  double cover_dc = 0;
  bool listing = false;
  int storey = 0;           // storey number of the pier (the per-storey table's row)
  int conc = -1;            // 0-based MCONC record of the storey, -1 none
  kw_cdaw_rec rec{};
};

// What the check of a run reads once: options and the master tables.
struct wcd_inputs {
  snows_rec snow{};
  cdk_rec cdk{};
  cski_rec cski{};
  ghan_rec ghan{};
  const mconc_rec* conc = nullptr;
  int32_t nconc = 0;
  const mtetsu_rec* steel = nullptr;
  int32_t nsteel = 0;
};

// Allowable tensile stress of MTETSU number g (1-based; 0 outside the table), long or short.
double wcd_ft(const wcd_inputs& in, int g, bool long_term);
// The pier's concrete record (zero when the storey names none).
mconc_rec wcd_concrete(const wcd_inputs& in, const wcd_work& w);

// The steps after the force set-up, in the order of the check; each fills w and w.rec.
void wcd_end_zone_bars(const wcd_inputs& in, wcd_work& w);
void wcd_bending(const wcd_inputs& in, wcd_work& w);
void wcd_shear_stress(const wcd_inputs& in, wcd_work& w);
void wcd_shear(const wcd_inputs& in, wcd_work& w);
void wcd_shear_judge(const wcd_inputs& in, wcd_work& w);
void wcd_bond(const wcd_inputs& in, wcd_work& w);
void wcd_bond_split(const wcd_inputs& in, wcd_work& w);
void wcd_result_fill(const wcd_inputs& in, wcd_work& w);
// The eight steps above in their order.
void wcd_section_checks(const wcd_inputs& in, wcd_work& w);
// Combines the two force records into w.force (seismic, wind), corrections and selection
// excluded; exposed for the tests of the load columns.
void wcd_combine(const wcd_inputs& in, const kw_fow_rec f[2], wcd_work& w);
// Selection of the governing set per position and the axial force per column.
void wcd_select(wcd_work& w);

// Shear-span factor α = 4 / (M/(Q·D) + 1) within [1, 2] (1 for a shear near zero).
double wcd_alpha(double Md, double Qs, double D);
// Ratio of a set of wall bars over a 100 cm strip, within [0.002, 0.012].
double wcd_shear_bar_ratio(int layout, int16_t size, int16_t size2, int16_t pitch_mm, double t);

// The orthogonal-wall terms of a pier (the stud check's wcd_orth_walls): clears and fills the
// axial term No (kN), the moment terms Mo of the two lateral senses (N·cm) and three areas; 0.
using wcd_orth_fn = int (*)(const wt_elm_rec& e, const wtjt_rec* joints, double* no, double mo[2],
                            double areas[3]);
// Binds the routine the check calls when CDK asks for orthogonal walls (nullptr: terms 0).
void wcd_orth_bind(wcd_orth_fn fn);

// What the last check left: its record count and NG counts (X, Y).
struct wcd_state {
  wcd_orth_fn orth = nullptr;
  int32_t records = 0;
  int ng[2] = {};
};
wcd_state& wcd();

// Stage 8 entry: 0 after all groups, -1 on the fatal errors (KI_WL empty, tables).
int WCD_CALL();
// Binds WCD_CALL into the stage table.
void wcd_bind();
// Forgets the counts of the last check; the orthogonal-wall binding stays (tests).
void wcd_reset();
