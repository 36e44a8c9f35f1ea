// Unit conversion of the foundation work arrays between gravitational units (t, t m, tf/m2,
// kgf/cm2: the pile steps and the footing checks) and SI units (kN, kN m, kN/m2, N/mm2: the
// work files). Each routine knows one record type and converts its listed fields in place:
// direction 0 multiplies by the field's factor (gravitational to SI), 1 divides (SI to
// gravitational), any other direction changes nothing. The factors are single-precision
// constants; each product or quotient is formed in extended precision and stored as float.
#pragma once
#include <cstdint>

#include "engine/foundation/zcmft.h"

// Named conversions of single values, for the steps that take a master value into their own
// units.
double si_force(double t);             // t -> kN
double grav_force(double kn);          // kN -> t
double grav_stress(double n_mm2);      // N/mm2 -> kgf/cm2
double si_stress(double kgf_cm2);      // kgf/cm2 -> N/mm2

// Record routines: n records from recs.
void plst_conv(ftpil_rec* recs, int32_t n, int direction);
void outp_conv(ftoutp_rec* recs, int32_t n, int direction);
void skihon_conv(s_kihon_rec* recs, int32_t n, int direction);
void ssui_conv(fts_sui_rec* recs, int32_t n, int direction);
void sig_conv(ftsig_rec* recs, int32_t n, int direction);
void kyopi_conv(ftkyopi_rec* recs, int32_t n, int direction);
void lbgrp_conv(lbgrp_rec* recs, int32_t n, int direction);
void psan_conv(k_psan_rec* recs, int32_t n, int direction);
void verp_conv(ftverp_rec* recs, int32_t n, int direction);
void dkiso_conv(t_dkiso_rec* recs, int32_t n, int direction);

// The routines on the zcmft arrays, with the record counts of the work files (FTOUTP,
// S_KIHON, FTS_SUI, FTSIGX, FTSIGY, K_PSAN, FTVERP), bounded by the arrays.
void pmas_si_conv(int direction);  // the images loaded in this run only
void plst_si_conv(int direction);
void outp_si_conv(int direction);
void skihon_si_conv(int direction);
void ssui_si_conv(int direction);
void sig_si_conv(int direction);
void kyopi_si_conv(int direction);
void lbgrp_si_conv(int direction);
void psan_si_conv(int direction);
int verp_si_conv(int direction);
