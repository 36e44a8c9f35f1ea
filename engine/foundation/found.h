// The foundation stage's main routine kisomain and the footing, load-group, pile footing and
// foundation-beam steps it runs. All steps read and write the project's work files; the
// footing and pile steps work on the work record zcmft (zcmft.h).
#pragma once
#include <cstdint>

#include "common/recfile/records/found.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "engine/design/combos.h"

// Mat foundation ground pressure: the member loads for the foundation, then per lattice level
// the foundation columns (KW_BTB), the mat panels (KW_BTS) and the level's rigid-plate
// solution (KW_BETA), the panels linked into the model and the member loads again with their
// pressures. 0; -1 when its tables cannot be allocated ("beta malloc error" or "seta malloc
// error" on the run log; the three files stay empty).
int beta_kiso_calc();
// Strip foundation contact pressure per lattice level: the load points (KW_BTBN), the direct
// footings (KW_BTSN) and the level's linear pressure (KW_BETAN) from the plain column loads.
// 0; -1 when its tables cannot be allocated or there are no column loads (nothing written).
int nuno_kiso_calc();

// The whole foundation stage after the mat and strip ground pressure: 0 on completion; -1
// when a step it calls is not built (the not-built message names it and nothing is written),
// when a pile master file is damaged (refused with a message, nothing written), when WKIBO
// cannot be read or zcmft cannot be allocated.
int kisomain();

// The load combinations of the project's snow region (SNOWS record 0; without one, no snow).
load_combos found_combos();
// What the seismic cases of a pile footing add to its long-term axial force NL (which holds
// the long-term snow of a multi-snow area) for the snow of G + P (+ 0.35 S) + K: -0.35 S where
// the long-term snow is 0.7 S, 0 elsewhere; in the units o holds.
double pile_seismic_snow(const load_combos& lc, const ftoutp_rec& o);

// Footing records: pass 0 counts the footings into outp_cnt, pass 1 sums the axial forces of
// the foundation lists, fills outp from outp_pos on and writes KSLIST back. Direction 0 walks
// the lattice row by row (edges along X), 1 column by column (edges along Y).
void Kisod_set(int pass, int direction);
// The 20 load groups of KST into zcmft.lbgrp (needs kslst and kst loaded).
void lbgrp_set();
// Calls fn(n) for every number the load-group text lists ("1-3,5": numbers and ranges
// separated by ',' or ' '), in order, limited to 1..max; at most len characters are read.
void kst_numbers(const char* text, int len, int32_t max, void (*fn)(int32_t n, void* ctx),
                 void* ctx);
// Code-75 check results for every foundation column that no KSLIST entry lists.
void kslist_column_check();

// Ground reaction and end moments of every foundation beam of the wall frame into KW_FOGKM,
// each beam member and wall-frame element linked to its record: the result of the last beam,
// or -1 when a KMM or KSLIST record cannot be read.
int ground_reaction_calc();

// The footing of every direct-foundation entry of KSLIST into T_DKISO (SI units), each
// entry linked to its record (0 when it has none); rewrites FTOUTP from zcmft. 0.
int dkiso_calc();

// The slab of every mat panel of KW_BTS for the panel's ground pressure and its pressure
// limit, written back into the panel. Case 0 takes the long-term allowable stresses, 1 the
// short-term ones. Panels stay as they are without the concrete and bar masters of FTKYOPI. 0.
int beta_slab_calc(int load_case);
// Moments M1-M4 of a slab panel by its support type (0-5) and continuous sides, for the
// load w, its short-direction share wx and the short span lx (kN m per m); a and b the
// panel's width and depth.
struct slab_moments {
  double M1 = 0, M2 = 0, M3 = 0, M4 = 0;
};
slab_moments slab_moments_of(int support, uint8_t cont, double a, double b, double w,
                             double wx, double lx);

// Torsion and shear of every pile footing (gravitational units); rewrites FTOUTP. 0.
int pile_footing_check();

// Beam formulas of the foundation beams: span L, load P at a from end I (b = L - a), or a
// uniform load w over the span.
struct beam_ends {
  double MI = 0, MJ = 0;  // fixed-end moments at I and J
  double RI = 0, RJ = 0;  // reactions (RI negative)
  double M0 = 0;          // largest simple-beam moment
  double defl = 0;        // deflection term
};
beam_ends fbeam_point_load(double L, double P, double a);
beam_ends beam_uniform_load(double L, double w);
// Equal loads P at the n - 1 inner points of n equal parts: the sums of the point-load
// results, and as M0 the simple-beam moment of largest magnitude at the n + 1 points (the
// inner points and the centre).
beam_ends beam_points_sum(double L, double P, int n);
// The simple-beam moment at x of a load P at a.
double simple_moment(double L, double P, double a, double x);

// Moments and shears of one foundation beam into fog (direction d, span L).
void fbeam_moments(int d, double L, const kmm_rec& kmm, const k_psan_rec& pI,
                   const k_psan_rec& pJ, int16_t fixI, int16_t fixJ, float B,
                   const kw_kjg_sat_rec* sat, bool snow, kw_fogkm_rec& fog);
