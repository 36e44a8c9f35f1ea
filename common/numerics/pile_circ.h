// Bending capacity of a circular pile section (hollow or solid) of concrete, a smeared ring
// of reinforcing bars and an optional smeared ring of prestressing steel, linear elastic,
// concrete in compression only, under a given axial force: the moment at which the tension
// bars reach their limit strain (mode 1) or the compression edge of the concrete reaches its
// limit strain (mode 2), the smaller governing. One consistent unit system (the pile steps
// use cm, kgf and kgf/cm2, so moments come out in kgf cm).
#pragma once

// The section record: the caller fills the inputs, the solve completes a few slots and
// writes its results.
enum pile_sec_slot : int {
  PS_D = 0,       // outer diameter
  PS_T = 1,       // wall thickness (D/2 for a solid section)
  PS_AE = 2,      // converted section area (prestress loss at transfer)
  PS_I = 3,       // second moment (not read)
  PS_EC = 4,      // Young's modulus of the concrete
  PS_EC_T = 5,    // at prestress transfer
  PS_FC = 9,      // limit compressive stress of the concrete
  PS_CREEP = 11,  // set to 2.0
  PS_SHRINK = 12, // set to 0.00015
  PS_AS = 13,     // bar area
  PS_RS = 14,     // bar ring radius
  PS_ES = 15,     // bar modulus
  PS_FT = 16,     // limit tensile stress of the bars (made negative)
  PS_AP = 17,     // prestressing steel area (0 none)
  PS_RP = 18,     // its ring radius
  PS_EP = 19,     // its modulus
  PS_SPI = 20,    // its initial prestress
  PS_RELAX = 21,  // set to 0.08
  PS_N = 22,      // axial force, compression positive (input)
  PS_N2 = 23, PS_N1 = 24,  // axial force of the last mode 2 and mode 1 evaluations
  PS_M = 25,      // governing moment
  PS_M2 = 26, PS_M1 = 27,
  PS_SLOTS = 28
};
struct pile_sec_rec {
  double v[PS_SLOTS] = {};
  double& operator[](int i) { return v[i]; }
  double operator[](int i) const { return v[i]; }
};

// N (kind 1) or M (kind 2) of limit mode 1 or 2 with the neutral axis at x from the centre
// (compression where y > x); both go to the record.
double prc_section_nm(int kind, int mode, pile_sec_rec& s, double x);
// The neutral axis at which the section's axial force in the limit mode equals slot 22:
// 0, or -1 when there is none (and, in mode 2, when its moment comes out negative). A sign
// change across the strain plane's pole is no root; in mode 1 the axis lies above the bars.
int prc_na_solve(int kind, int mode, pile_sec_rec& s);
// The governing moment into slot 25: 0, or -1 (M as the combination leaves it: 0 for a
// failed tension solve, the last mode 2 moment, never negative, for a failed compression
// solve). With N = 0 and neither mode solved, M is 0 and the result -1.
int pile_circ_mcap(pile_sec_rec& s);
int pile_circ_mcap_fwd(pile_sec_rec& s);
