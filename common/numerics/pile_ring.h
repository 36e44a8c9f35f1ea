// Solid circular reinforced-concrete pile sections with the bars smeared on a ring, by the
// allowable-stress method with the modular ratio n: the bar ratio an axial force and moment
// need, and the allowable moment of a given bar area. Units are the caller's (cm, kgf,
// kgf cm and kgf/cm2 in the pile steps); axial force compression positive.
#pragma once
#include <cstdint>

constexpr double RING_P_MAX = 0.04;  // largest bar ratio considered

struct ring_design {
  int status = 0;       // 0 designed, 1 no bars needed, 2 beyond the largest ratio
  double p = 0;         // bar ratio after the minimum
  double ag = 0;        // bar area p pi r2 before the minimum
  int32_t count = 0;    // bars (at least 6)
};
// The ratio for N and M of a pile of diameter D with bars dt from the surface; bar kind 3
// counts round bars, others deformed bars of the size. 0, or -1 for status 2 (p 0.041) or
// D < 0.0001 (out untouched).
int ring_pg_design(double D, double dt, double n, double fc, double ft, double N, double M,
                   int bar_kind, int32_t bar_size, double pg_min, ring_design& out);
// The required ratio rounded up at the fifth decimal.
double ring_p_round(double p);
// The allowable moment with bar area Ag under N: 0, or -1 for D < 0.0001.
int pile_ring_ma(double D, double dt, double n, double fc, double ft, double N, double Ag,
                 double& M);
