// Per-pile bearing capacity of the vertical bearing step: the guideline formulas of the long-
// and short-term capacity Ra of n piles and the design capacities after the slenderness,
// single-pile and adjacent-land reductions and the bounds of the pile material and the ground.
// Capacities in t for the n piles, diameters in mm and m, lengths in m.
#pragma once
#include <cstdint>

#include "common/afile/pmas.h"

// The pile data of one footing and the specification and size under trial.
struct pile_rdat {
  int pile_list = 0;           // FTPIL entry (1-based)
  int guideline = 0;           // guideline code of the master record (5 certified method)
  int kind = 0;                // pile kind code of the master group
  int route = 0;               // 0 route A, 1 route B (cast-in-place)
  int n = 0;                   // piles under trial
  double D_mm = 0, D2_mm = 0, D = 0, D2 = 0;  // diameters, mm and m
  bool d_differ = false;       // D and D2 differ (tip diameter D2)
  double L = 0, LD = 0;        // pile length (m) and L/D
  double N = 0, Ns = 0, Ls = 0, qu = 0, Lc = 0, Nh = 0, Lh = 0;  // soil values
  double Ap = 0, phi = 0, beta = 1, W = 0;
  double c[6] = {};            // master coefficients c1 to c6 (kN based)
  double alpha = 0;            // route B tip coefficient
  double k[9] = {};            // certified coefficients k0 to k8
  int fixing = 0;              // certified method with fixing liquid
  int n_cap_sel = 0;           // FTKYOPI byte 44: 2 caps N at 60, else 50
  // Long-term [0] and short-term [1], for the n piles.
  double given[2] = {}, material[2] = {}, ground[2] = {}, Ra[2] = {}, design[2] = {};
  bool given_flag[2] = {};
  double Fc = 0, ld_limit = 0, ld_a = 0, joint_pct = 0;  // master values of the entry
  double adjacent_pct = 0, single_pct = 0, ld_reduction = 0;
  const pmas_item* item = nullptr;  // master entry of the specification
  int size = 0;                     // size index 0-9
  double spacing = 0, edge = 0;     // pile spacing and edge distance factors
  bool N_given = false, Ns_given = false;  // the pile list gives N, Ns
  // The footing: its pile specifications (those with a master entry), adjacent-land mark,
  // load per area, depth and unit weight, plan size (m), area and weight Wf.
  int specs = 0;
  int teigen = 0;
  int f2001 = 0;                    // 1: the 2001 guideline formulas (qu in kN/m2)
  double w = 0, Df = 0, ganma = 0;
  double length = 0, width = 0, area = 0, Wf = 0;
};

// The master entry of specification p and size entry s of the pile list entry r.pile_list
// into r, from the master image and the pile lists of zcmft: 0, or -1 when the specification
// has no master entry, the size entry has no diameter, or neither N nor Ns nor a long-term
// capacity is given.
int pile_master_fetch(int p, int s, pile_rdat& r);

// Ra of one pile (t) by the formulas of the guidelines.
double ra_general(const pile_rdat& r);
double ra_cast_in_place(const pile_rdat& r);
double ra_node_pile(pile_rdat& r);  // lowers N above 30 to 30 in r
// Certified methods: -1 (Ra 0) when L/D is above k8.
int ra_certified(const pile_rdat& r, double& ra);
void tip_beta(pile_rdat& r);
// Ap, phi, the N cap and Ra long and short for n piles; -1 when the certified formula fails.
int pile_ra_formula(pile_rdat& r);
// L/D, the reductions and the design capacities; -1 when a cast-in-place or TB pile has L/D
// below 4.999.
int pile_design_capacity(pile_rdat& r);
int design_cap_precast(pile_rdat& r);
int design_cap_cast(pile_rdat& r);
// Deduction per pile (t) of the size entry's L/D band LDi (5-9), 0 otherwise.
double ld_band_deduction(const pile_rdat& r, int ldi);
