// The stud and column check of two-by-four walls (tatewaku_check): studs of every bearing
// pier, columns standing in place of a pier, and the wall-end tie-downs, hold-downs and anchor
// bolts; and the orthogonal-wall contributions at wall ends that the concrete wall check
// shares (wcd_orth_walls).
#pragma once
#include <cstdint>

#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallframe.h"

// ---- the check ---------------------------------------------------------------------------
// Mode 1 the column stage, 2 the capacity stage; variant 0 the first force set (KW_FOW,
// KW_WFOW, KW_MOW into the KW_CD2X4 files), 1 the second (KW_FOW2, KW_WFOW2, KW_MOW2 into
// the KW_CD24K files). 0, or -1 when the storey rows or a table cannot be had.
int tatewaku_check(int mode, int variant);
// The module's run state as a fresh process has it (the check also starts from it).
void stud_reset();
// Binds the check into the stage table.
void stud_bind();

// Error codes of the check.
enum : int16_t {
  STUD_NOMEM = 22000, STUD_NO_KI_WL = 22001, STUD_NO_JOINTS = 22002, STUD_HW_SHORT = 22003
};

// ---- member values the check is built from (pure) ----------------------------------------
// Buckling factor of slenderness lambda: 1 up to 30, 1.3 - 0.01 lambda up to 100, 3000 /
// lambda^2 beyond.
double stud_eta(double lambda);
// Section of a stud group, a CLT panel or a column: b, d (cm), studs at an end (a stud group
// multiplies A, I and Z by it), buckling length (cm).
enum stud_kind { STUD_WALL = 0, STUD_CLT = 1, STUD_COLUMN = 2 };
struct stud_section {
  double A = 0, I[2] = {}, Z[2] = {}, r[2] = {};  // strong, weak axis
  double lambda = 0, eta = 0;
};
stud_section stud_section_of(stud_kind kind, double b, double d, double plies, double lk);
// Allowable stresses of one species and size: strengths Fc, Ft, Fb, Fs, Fcv (N/mm2), the
// factors k1 (Fc), k2 (Ft), k3 (Fb), k4 (Fs), the glulam size factor and eta. Every strength
// takes its own factor and the size factor in every load duration.
struct stud_allow {
  double lng[4] = {}, sht[4] = {};   // compression (with eta), tension, bending, shear
  double fv[2] = {};                 // bearing, long and short term
  double med[2][5] = {};             // 1.6, 1.43: compression (with eta), tension, bending, shear, bearing
  double plain[2] = {};              // long and short-term compression without eta
};
stud_allow stud_allow_of(const double F[4], double fcv, const double k[4], double size_factor,
                         double eta);

// ---- wall-end hardware (pure) ------------------------------------------------------------
// Tie-down connectors for a tension value nt (N, negative = tension) with connectors of
// capacity p (N) counted `times` times (2, or 3 in the capacity cases): trunc(|nt| / (times
// p)) + 1; 0 for no tension. A connector of no capacity gives 0 and *no_capacity true (the
// end is then NG).
int16_t tie_down_count(double nt, double p, int times, bool* no_capacity);
// Tension capacity of an anchor bolt of diameter d (mm) and strength fb (N/mm2, 235 below
// 0.001): (d/2)^2 pi fb 3/4 (N).
double anchor_pt(double d, double fb);
// Allowable force of a bolt through end studs (bolt yield): d (mm), bolt strength fb, the
// studs' compression strength fc, bearing length l (mm). 0 when a value is not positive.
double bolt_yield_allow(double d, double fb, double fc, double l);
// Bolts needed for demand D against capacity c each: trunc(D / c) + 1; 0 when c is 0 (the
// caller judges that end NG).
int16_t bolts_needed(double demand, double c);
// Automatic hold-down choice for one end among n candidates of an allowed class: their
// capacities (N) and capacity-case factors (0 or less reads 1.5), and the six cases' demands
// (N; a negative demand gives no decision in that case; cases 4 and 5 compare with capacity
// x factor). Candidates are tried in ascending order of capacity, equal ones in their given
// order; the first without a shortfall (capacity <= demand) wins, else the last one tried.
// Returns the chosen index, -1 when no case decides; codes gets its six codes (0, 1 OK, 2 NG).
int kana_pick(const double* capacity, const double* factor, int n,
              const double demand[STUD_CASES], uint8_t codes[STUD_CASES]);
// A capacity-case factor as stored: 1.5 when 0 or less.
double kana_case_factor(double k);

// ---- orthogonal walls --------------------------------------------------------------------
// Angle class of a wall edge of direction t1 and a meeting edge of direction t2 (radians):
// 0 square (87 to 93 degrees, angle left as |t1 - t2| in degrees), 2 below 87 (angle = 90 -
// it), 1 above 93 (angle = it - 90).
int ortho_angle_class(double t1, double t2, double* angle);
// Offset (mm) along the wall line of a meeting wall of length lw (m) from its angle class and
// angle: 0 when square, round(sin(angle) lw 1000 / 2), negated for class 1.
int32_t ortho_offset(int angle_class, double angle, double lw);
// The same from the lattice: the edge cells' grid nodes one level down (reverse exchanges the
// meeting edge's nodes).
int ortho_wall_angle(int x, int y, int level, int ox, int oy, int reverse, double* angle);
// Contributions of the walls meeting the wall element at right angles: sum of N/4 (kN), the
// moments of those forces about the wall's centre for the two senses (kN cm), and the flange
// bar areas at the start, the middle joints and the end (cm2). All outputs are cleared first.
int wcd_orth_walls(const wt_elm_rec& e, const wtjt_rec* joints, double* sum, double moments[2],
                   double areas[3]);
