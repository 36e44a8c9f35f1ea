// Allowable bending moment at a given axial force of a steel pipe pile lined inside with a
// concrete ring (SC pile; a bare pipe has no ring), linear elastic: the pipe a thin ring at
// its mid-wall radius in tension and compression, the concrete in compression only, the
// capacity at the first of the concrete's compression limit at its outer face, the steel's
// tension limit and the steel's compression limit (a bare pipe has no concrete limit). One consistent unit system (the pile
// steps use cm, kgf, kgf/cm2; moments come out in kgf cm).
#pragma once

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
