// Record layouts of the stiffness and eccentricity stage: the storey drift and stiffness
// ratio KW_GOU (134) and the eccentricity per storey KW_HEN (133). The per-line record
// KW_NEZI (135) is in wallframe.h, which its other readers include. Directions are pairs
// X, Y. The work-file numbers are in engine.h.
//
// All numbers are little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// ---- KW_GOU (134): storey drift and stiffness ratio, record q the above-ground storey q
// from the top ------------------------------------------------------------------------
struct kw_gou_rec {
  char label[10];       // storey name
  uint8_t print_pos;    // record 0 only: q of the lowest two-by-four storey with K of X
  uint8_t mark;         // 1 when Rs was given in KI_GH
  uint8_t ng[2];        // 1 when Rs of X, Y fails
  int16_t storey;       // storey number (ZID)
  float qi[2];          // storey shear Qi, kN
  float height[2];      // storey height of X, Y, m
  float k[2];           // storey stiffness, kN/cm (later the sums of the line stiffnesses)
  float drift[2];       // storey drift under Qi, cm
  int32_t r[2];         // reciprocal drift angle, truncated
  float r_mean[2];      // mean of r over the storeys that enter it
  float rs[2];          // stiffness ratio
  float factor[2];      // Fs
};
static_assert(sizeof(kw_gou_rec) == 80);
static_assert(offsetof(kw_gou_rec, ng) == 12 && offsetof(kw_gou_rec, storey) == 14 &&
              offsetof(kw_gou_rec, qi) == 16 && offsetof(kw_gou_rec, height) == 24 &&
              offsetof(kw_gou_rec, k) == 32 && offsetof(kw_gou_rec, drift) == 40 &&
              offsetof(kw_gou_rec, r) == 48 && offsetof(kw_gou_rec, r_mean) == 56 &&
              offsetof(kw_gou_rec, rs) == 64 && offsetof(kw_gou_rec, factor) == 72);

// ---- KW_HEN (133): eccentricity of storey k (0 the lowest) ----------------------------
// Fe and Fes in factor[]: Fe X, Fe Y, Fes X, Fes Y.
enum { HEN_FE = 0, HEN_FES = 2 };
struct kw_hen_rec {
  char label[10];       // storey name; empty for a penthouse storey
  uint8_t mark;         // 1 when Re was given in KI_GH
  uint8_t res_11;
  uint8_t ng[2];        // 1 when Re of X, Y fails
  int16_t storey;       // k
  float g[2];           // centre of gravity, m
  float rigid[2];       // centre of rigidity, m
  float sum_d[2];       // sum of D over the lines of X (the Y lines), of Y (the X lines)
  float kr[2];          // torsional stiffness times 10000, twice
  float e[2];           // eccentricity ex, ey, cm
  float radius[2];      // elastic radius re, cm
  float re[2];          // eccentricity ratio Re
  float factor[4];      // Fe X, Fe Y, Fes X, Fes Y
};
static_assert(sizeof(kw_hen_rec) == 88);
static_assert(offsetof(kw_hen_rec, ng) == 12 && offsetof(kw_hen_rec, storey) == 14 &&
              offsetof(kw_hen_rec, g) == 16 && offsetof(kw_hen_rec, rigid) == 24 &&
              offsetof(kw_hen_rec, sum_d) == 32 && offsetof(kw_hen_rec, kr) == 40 &&
              offsetof(kw_hen_rec, e) == 48 && offsetof(kw_hen_rec, radius) == 56 &&
              offsetof(kw_hen_rec, re) == 64 && offsetof(kw_hen_rec, factor) == 72);

#pragma pack(pop)
