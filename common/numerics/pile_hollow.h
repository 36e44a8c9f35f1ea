// Allowable bending moment at a given axial force of a steel pipe pile lined inside with a
// concrete ring (SC pile; a bare pipe has no ring), linear elastic: the pipe a thin ring at
// its mid-wall radius in tension and compression, the concrete in compression only, the
// capacity at the first of the concrete's compression limit at its outer face, the steel's
// tension limit and the steel's compression limit (a bare pipe has no concrete limit). One consistent unit system (the pile
// steps use cm, kgf, kgf/cm2; moments come out in kgf cm).
#pragma once
#include <cstdint>

struct hollow_section {
  double D = 0;    // outer diameter
  double ts = 0;   // steel pipe thickness
  double tw = 0;   // wall thickness, steel and concrete (ts for a bare pipe)
  double Ec = 0, Es = 0;
  double fc = 0, fst = 0, fsc = 0;  // limit stresses: concrete, steel tension, steel compression
  double c_mm = 0; // corrosion allowance per face, mm
};

// The moment at axial force N (compression positive), retried at N -+ 20000 i (i = 1, 2) with
// the mean of the two when N itself finds none: 0, or -1 without a moment (out untouched
// unless a retry found one on one side).
int pile_hollow_mcap(const hollow_section& s, double N, double& M);
// The same in t m (M / 100000); the moment is 0 when none was found. Returns 1.
int pile_hollow_mcap_tm(const hollow_section& s, double N, double& M);

// The section's N-M curve: the diameter and the steel thickness as passed, then up to 128
// points of axial force (t) and moment (t m), from the tension end to the compression end.
inline constexpr int PILE_NM_POINTS = 128;
struct pile_nm_rec {
  double D = 0, ts = 0;
  int32_t count = 0;
  double pt[PILE_NM_POINTS][2] = {};
};
// Fills rec for the section with a corrosion allowance of 1 mm a face (s.c_mm not used): the
// axial force scanned in the step of the diameter's band from below the force without moment
// (N when that solve fails) up to twice the band's upper force, ending after 10 failed solves
// in a row; then the first peak of the moment refined between its neighbours, and both ends
// refined within one step. Returns the result of the last solve (0 or -1); no solve that
// succeeded leaves the curve empty.
int pile_nm_curve(const hollow_section& s, double N, pile_nm_rec& rec);
