// The plane-frame common block: the header record and the tables through which a caller hands
// a plane frame to the analysis and gets the results back, and the routines that allocate and
// release them. The block is part of the solver's run state (frame_state.h); one analysis at
// a time.
//
// Every table is numbered from row 1; row 0 is allocated, zero-filled and never used. A per-case
// table is an array of row pointers (one per load case, cases 1..lc, plus spares), each to a
// zero-filled block of entries (entries 1..n, plus spares).
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/numerics/frame/frame_results.h"

enum {
  FRAME_TYPES = 57,        // type numbers 0..56
  FRAME_MODEL_ROWS = 500,  // rows of a model table: at most 499 items
  FRAME_NAME_ROWS = 100,   // rows of the case-name table (type 25)
  FRAME_MAX_CASES = 32000, // load cases the loader accepts
};

// Numbers of the analysis that carry a meaning of their own.
constexpr double FRAME_RIGID = 1.0E30;       // stiffness of a support value of exactly 1.0
constexpr double FRAME_TINY = 1.0E-30;       // a divisor or magnitude below this counts as 0
constexpr double FRAME_PIN_SPRING = 1.0E-10; // rotational spring of a pinned member end

// ---- Header (type 0) ----------------------------------------------------------------------
// Titles at 0, 64 and 128; counts from byte 168; 384 bytes in all.
struct frame_header {
  char tn[64];         // title 1 (passed on to the control table)
  char title2[64];     // carried, not used by the analysis
  char title3[32];     // carried, not used
  int32_t pad0[2];
  int32_t nc;          // nodes (rows of CI)
  int32_t ns;          // supports (rows of SI)
  int32_t ms;          // materials (rows of MT)
  int32_t mc;          // members (rows of MI)
  int32_t lc;          // load cases
  int32_t ln;          // member-load rows (LI)
  int32_t ls;          // carried (load combinations of some callers)
  int32_t lm;          // carried (rows of a combination table)
  int32_t reserved1;   // read, not used
  int32_t opt_word;    // option word: whole value 1 = shear deformation; tens digit 1 = no rigid
                       // zones for member loads
  int32_t reserved3;   // copied into the control table
  int32_t reserved4;   // read, not used
  int32_t lln;         // carried
  int32_t llc;         // carried
  int32_t llp;         // nodal-load rows (PL)
  int32_t llh;         // rows of the prescribed-displacement table (type 24)
  int32_t ldn;         // carried
  int32_t spare[37];   // callers' own words; never touched by the analysis
};
static_assert(sizeof(frame_header) == 384);
static_assert(offsetof(frame_header, title2) == 64 && offsetof(frame_header, title3) == 128 &&
              offsetof(frame_header, nc) == 168 && offsetof(frame_header, ns) == 172 &&
              offsetof(frame_header, ms) == 176 && offsetof(frame_header, mc) == 180 &&
              offsetof(frame_header, lc) == 184 && offsetof(frame_header, ln) == 188 &&
              offsetof(frame_header, ls) == 192 && offsetof(frame_header, lm) == 196 &&
              offsetof(frame_header, reserved1) == 200 && offsetof(frame_header, opt_word) == 204 &&
              offsetof(frame_header, reserved3) == 208 && offsetof(frame_header, reserved4) == 212 &&
              offsetof(frame_header, lln) == 216 && offsetof(frame_header, llc) == 220 &&
              offsetof(frame_header, llp) == 224 && offsetof(frame_header, llh) == 228 &&
              offsetof(frame_header, ldn) == 232 && offsetof(frame_header, spare) == 236);

// ---- Model tables (caller's units: coordinates in m, loads as the caller gives them) --------
// Type 1 CI: nodes. A code is 0 free, negative fixed, a node number n to share the equation of
// the same degree of freedom of node n.
struct frame_ci_row {
  double x, y;         // m
  int16_t code[3];     // X, Y, rotation
  uint8_t caller[18];
};
static_assert(sizeof(frame_ci_row) == 40 && offsetof(frame_ci_row, code) == 16);

// Type 2 SI: supports. 0 free, exactly 1.0 rigid, other positive values springs.
struct frame_si_row {
  int32_t node;
  int32_t pad;
  double ix, iy, iz;   // in the support's own X, Y and rotation directions
  double angle;        // degrees
  uint8_t caller[16];
};
static_assert(sizeof(frame_si_row) == 56 && offsetof(frame_si_row, ix) == 8 &&
              offsetof(frame_si_row, angle) == 32);

// Type 3 MT: materials.
struct frame_mt_row {
  double e, g, a, i, as;  // kN/cm2, kN/cm2, cm2, cm4, shear area cm2
  uint8_t caller[24];
};
static_assert(sizeof(frame_mt_row) == 64 && offsetof(frame_mt_row, as) == 32);

// Type 4 ML: sections (read only by callers).
struct frame_ml_row {
  int32_t shape;       // section shape number
  int32_t material;    // member material number
  int32_t words[6];
  double h, b, t1, t2, r;  // cm
  uint8_t caller[16];
};
static_assert(sizeof(frame_ml_row) == 88 && offsetof(frame_ml_row, h) == 32 &&
              offsetof(frame_ml_row, r) == 64);

// Type 5 MI: members.
struct frame_mi_row {
  int32_t i, j;        // end nodes
  int32_t code;        // two digits: tens I end, units J end; 0 rigid, 1 pin, 2 rotational spring
  int32_t material;
  int32_t member;
  int32_t pad;
  double val1, val2;   // read by the loader, not used by the solver
  double rigid_i;      // rigid-zone length at I (cm)
  double rigid_j;      // rigid-zone length at J (cm)
  double val3, val4;   // read by the loader, not used by the solver
  double spring_i;     // rotational spring at I
  double spring_j;     // rotational spring at J
  uint8_t syu;         // member kind of a truss
  uint8_t flags[3];    // caller's marks
  uint8_t caller[12];
};
static_assert(sizeof(frame_mi_row) == 104 && offsetof(frame_mi_row, code) == 8 &&
              offsetof(frame_mi_row, material) == 12 && offsetof(frame_mi_row, member) == 16 &&
              offsetof(frame_mi_row, rigid_i) == 40 && offsetof(frame_mi_row, rigid_j) == 48 &&
              offsetof(frame_mi_row, spring_i) == 72 && offsetof(frame_mi_row, spring_j) == 80 &&
              offsetof(frame_mi_row, syu) == 88);

// Type 6 LI: member loads.
struct frame_li_row {
  int32_t i, j;        // recorded, not read
  int32_t lcase;
  int32_t kind;
  int32_t way;         // direction code
  int32_t member;
  double v[7];         // V1 = W, V2 = Ly, then the further values of the kind
  uint8_t caller[16];
};
static_assert(sizeof(frame_li_row) == 96 && offsetof(frame_li_row, lcase) == 8 &&
              offsetof(frame_li_row, member) == 20 && offsetof(frame_li_row, v) == 24);

// Type 7: caller's table (combination rows of some callers).
struct frame_t7_row {
  int32_t w[4];
  double factor;
  uint8_t caller[8];
};
static_assert(sizeof(frame_t7_row) == 32);

// Type 21 PL: nodal loads.
struct frame_pl_row {
  int32_t lcase;
  int32_t node;
  double px, py, pm;   // positive PY and PM act against +Y and +rotation
  double angle;        // degrees
  uint8_t caller[16];
};
static_assert(sizeof(frame_pl_row) == 56 && offsetof(frame_pl_row, px) == 8 &&
              offsetof(frame_pl_row, angle) == 32);

// Type 24: prescribed support displacements.
struct frame_pd_row {
  int32_t support;
  int32_t lcase;
  double d1, d2;       // mm
  double d3;           // radians
  uint8_t caller[16];
};
static_assert(sizeof(frame_pd_row) == 48 && offsetof(frame_pd_row, d1) == 8);

// Type 25: caller's table (case names of some callers).
struct frame_t25_row {
  char name[24];
  uint8_t caller[8];
};
static_assert(sizeof(frame_t25_row) == 32);

// ---- Analysis tables (solver units: cm, t, t·cm, radians) ------------------------------------
struct frame_ctl_row {       // type 46
  char title[64];
  int32_t nc, ms, mc;
  int32_t unused;
  int32_t ns;
  int32_t shear;             // 1 = shear deformation
  int32_t reserved3;
};
struct frame_node_row {      // type 47
  int32_t no;
  double x, y;               // cm
  int16_t code[3];
};
struct frame_mat_row {       // type 48
  int32_t no;
  double e, g, a, i, as;
};
struct frame_mem_row {       // type 49
  int16_t no, i, j, material;
  int8_t digit_i, digit_j;   // end digits: 0 rigid, 1 pin, 2 rotational spring
  double rigid_i, rigid_j;   // cm
  double spring_i, spring_j; // 1/10,000 of the solver's moment per radian
};
struct frame_sup_row {       // type 50
  int16_t no, node;
  double k1, k2, k3;
  double angle;              // degrees
};
struct frame_case_row {      // type 51
  int16_t no, np, nm, nd;    // case; nodal-load, member and prescribed-displacement entries
};
struct frame_nload_row {     // type 52
  int32_t node;
  double px, py, m;
  double angle;              // degrees
};
struct frame_mload_row {     // type 53
  int32_t member;
  double e[7];               // N_I, -Q_I, M_I, N_J, Q_J, M_J, M0
};
struct frame_pdisp_row {     // type 54
  int32_t support;
  double d1, d2;             // cm
  double d3;                 // radians
};

// ---- The block ---------------------------------------------------------------------------------
struct frame_common_block {
  void* table[FRAME_TYPES];   // one slot per type
  int32_t rows[FRAME_TYPES];  // 1-D: rows allocated; 2-D: row pointers allocated
  int32_t width[FRAME_TYPES]; // 2-D: entries per row; 1-D: 0
};
// The block of the solver's run state (frame_state.h).
frame_common_block& frame_tables();

// Allocate (mode 2) or release (mode 0) the table of one type. A per-case table releases the
// rows it was allocated with, whatever `rows` says. -1 when an allocation failed, else 0
// (also for a type not accepted, which only traces in mode 0).
int32_t Q7_COMSET(int32_t reserved, int32_t rows, int32_t count, int32_t type, int32_t mode);
// Empties the slots without releasing anything (before a new model); returns 0.
int32_t frame_com_clear();
// The groups of tables: mode 1 allocates (-1 when an allocation failed, else 0), mode 0
// releases (0). The model tables have fixed sizes; the analysis and result tables take their
// counts from the header at the time of the call.
int32_t frame_model_alloc(int32_t mode);
int32_t frame_model_free();  // frame_model_alloc(0); returns 0
int32_t frame_work_alloc(int32_t mode);
int32_t frame_result_alloc(int32_t mode);

// True when type holds a per-case table.
bool frame_type_2d(int type);

// Typed access. Rows of a 1-D table, or nullptr.
template <class T>
inline T* frame_rows(int type) {
  return static_cast<T*>(frame_tables().table[type]);
}
// Row pointers of a per-case table, or nullptr.
template <class T>
inline T** frame_cases(int type) {
  return static_cast<T**>(frame_tables().table[type]);
}
// Rows allocated for a 1-D table (0 when empty).
inline int32_t frame_rows_of(int type) {
  const frame_common_block& b = frame_tables();
  return b.table[type] ? b.rows[type] : 0;
}
inline frame_header* frame_head() { return frame_rows<frame_header>(0); }

enum {
  FT_HEADER = 0, FT_CI = 1, FT_SI = 2, FT_MT = 3, FT_ML = 4, FT_MI = 5, FT_LI = 6, FT_T7 = 7,
  FT_PL = 21, FT_PD = 24, FT_T25 = 25,
  FT_RES_A = 26, FT_RES_B, FT_RES_C, FT_RES_D, FT_RES_E, FT_RES_F, FT_RES_G, FT_RES_H,
  FT_RES_I, FT_RES_J, FT_RES_K, FT_RES_L, FT_RES_M, FT_RES_N, FT_RES_O,
  FT_CTL = 46, FT_NODE, FT_MAT, FT_MEM, FT_SUP, FT_CASE, FT_NLOAD, FT_MLOAD, FT_PDISP,
};

// Size in bytes of one row (1-D) or entry (per case) of a type; 0 for a type not accepted.
size_t frame_row_size(int type);
