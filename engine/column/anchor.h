// Connections and floor diaphragms of two-by-four storeys, and the per-member settings of the
// element table:
// - anka_2x4_calc (beam-check stage): the anchor bolts through the sill of every frame line
//   from the yield capacity of one bolt (KW_ANKA2X4), and the nails of each line per
//   two-by-four storey (KW_WAUD2X4), from the line forces of KW_NEZI;
// - tento_check (beam-check stage): the overturning of the building on strip foundations
//   (KW_TENTO);
// - tsunagi_yuka_check (beam-check stage): the top-plate regions as simple-beam diaphragms
//   (KW_SD2X4) and the subfloor sheathing per frame line and floor level (KW_SPN2X4), with
//   their NG counts as warnings 46 and 47;
// - wl_sqar_apply / wl_sqar_store: the designer's per-member settings of WL_SQAR onto the
//   element table before the first stage, and the members' values back afterwards.
// Every entry reads its inputs through the engine's checked reads, writes its results whole
// and never stores a value that is not a number.
#pragma once
#include <cstdint>

#include "common/recfile/records/anchor.h"
#include "common/recfile/records/wallframe.h"

// ---- Anchor bolts and nailing ---------------------------------------------------------
// Yield of one bolt of diameter d through a sill of depth l (mm) with embedment strength fe
// and bolt steel strength f (N/mm2): My = f d^3 / 6 and the factor C of the governing mode
// (1 embedment, 3 one plastic hinge, 4 two hinges), Py = C fe d l, Pa = 2/3 Py. ok is false
// (and everything 0) when an input is not positive or not finite.
struct bolt_yield {
  bool ok = false;
  int mode = 0;
  double my = 0, c = 0, py = 0, pa = 0;
};
bolt_yield bolt_yield_calc(double d, double l, double fe, double f);
// Bolts for line force t (N): trunc(t / pa) + 1 (a force of 0 still takes one bolt).
int16_t bolt_count(double t, double pa);
// Nails for line force t (kN) at 2q per nail (q in N): trunc(1000 t / 2q) + 1, 0 for t = 0.
int16_t nail_count(double t, double q);
// Pitch of n nails over lmm millimetres in 50 mm steps, rounded down; 0 for n = 0.
int16_t nail_pitch(int32_t lmm, int n);
// KW_NEZI record of storey s (0 the lowest) and line index line (lattice index / 2) of
// direction dir (0 lines along X, 1 along Y) into out (zero first). 0, or -1 when the storey
// is outside the project's storeys or the record cannot be read.
int nezi_line_read(int dir, int storey, int line, kw_nezi_rec& out);
// Empties KW_ANKA2X4 and KW_WAUD2X4 and writes them for both directions. 0.
int anka_2x4_calc();

// ---- Overturning ----------------------------------------------------------------------
// Resisting moment about one edge for the strip foundations: weight w, short-term soil
// pressure ss, width b of the strips, n strips crossing the direction, length l of the
// building in the direction and width across it lc. The balance distance x goes to *x (0
// when |n ss b| is below eps or the distance would be negative).
double tento_resist(double w, double ss, double b, double n, double l, double lc, double eps,
                    double* x);
// Empties KW_TENTO and writes its one record. 0.
int tento_check();

// ---- Top plates and subfloor sheathing ------------------------------------------------
// Short-term allowable force (kN) of a member of area a (cm2) with base strength f (N/mm2)
// and size factor k: 2/3 k f 100 a / 1000.
double plate_allowable(double f, double k, double a);
// Allowable shear per metre (N/m) of sheathing boards of length b (mm) nailed at pitch s
// (mm) with q1 (N) per nail: ceil(b / s) / b q1 1000; 0 for b or s not positive.
double sheathing_qa(int b, int s, double q1);
// The four steps: tables, top plates, subfloor sheathing, release with the warnings. Returns
// the subfloor check's result (0, or -1 when a KW_NEZI record cannot be read).
int tsunagi_yuka_check();
int tsunagi_yuka_init();
int SLBDAN();
int yukashita_check();
int tsunagi_yuka_free();

// ---- Per-member settings --------------------------------------------------------------
// 0, or -1 when the records cannot be held (apply has cleared the members' settings then).
int wl_sqar_apply();
int wl_sqar_store();

// The run state of these checks (record counters, the floor checks' tables) forgotten, as a
// fresh process has it. Every entry starts from it.
void anchor_reset();
