// Record layouts of the lateral-force results that the output viewer reads: the storey shear
// coefficients KW_JIST, the wall-quantity check per storey KW_2IAW; the elements of the wall
// frame model WT_ELM and their joints WTJT are in wallframe.h. Only the fields that readers
// use are named; the other bytes belong to the writing stages and are carried unchanged
// (res_ members).
//
// All numbers are little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/wallframe.h"

enum { WF_KW_JIST = 129, WF_KW_2IAW = 131 };

#pragma pack(push, 1)

// ---- KW_JIST (129): seismic coefficients of the storey-shear list, one record ------------
constexpr int KW_JIST_VALUES = 11;
// The values by index: building height for the period (m), Z, Tc, T of X and Y, Rt of X and
// Y, Co of X and Y (with the seismic-grade factor), I, penthouse coefficient.
enum {
  JIST_H = 0, JIST_Z = 1, JIST_TC = 2, JIST_T = 3, JIST_RT = 5, JIST_CO = 7, JIST_I = 9,
  JIST_CPH = 10
};
struct kw_jist_rec {
  float value[KW_JIST_VALUES];  // bytes 0, 4, ... 40
  float weight_sum;             // sum of Wi (X) of the storeys above ground and penthouses
  float floor_area;             // sum of the floor areas of the storey table, m2
};
static_assert(sizeof(kw_jist_rec) == 52);

// ---- KW_2IAW (131): wall quantity check, one record per storey ----------------------------
// Rows of the storeys that are not penthouses, top first.
enum { IAW_WI = 0, IAW_AI = 1, IAW_NIAW = 2, IAW_NLW = 3 };  // required[]
// Requirement code bits (mark) and result bits (judgement).
enum : uint8_t { IAW_THICKNESS = 0x1, IAW_ZONE = 0x2, IAW_CONCRETE = 0x4, IAW_LOWER_BOUND = 0x8 };
enum : int16_t { IAW_LX_OK = 0x1, IAW_LY_OK = 0x2, IAW_AX_OK = 0x4, IAW_AY_OK = 0x8 };
struct kw_2iaw_rec {
  char label[10];         // storey name
  uint8_t mark[2];        // requirement codes of X, Y (IAW_THICKNESS ...)
  int16_t storey;         // storey number
  int16_t judgement;      // IAW_LX_OK ...
  float floor_area;       // m2
  float required[5];      // sum of Wi (kN), Ai, required wall-area ratio (cm2/m2), the
                          // standard wall quantity twice (cm/m2)
  float wall_total[2];    // provided wall length of X, Y, cm
  float marked[2];        // required wall quantity of X, Y, cm/m2
  float quantity[2];      // provided horizontal wall area of X, Y, cm2
};
static_assert(sizeof(kw_2iaw_rec) == 64);
static_assert(offsetof(kw_2iaw_rec, storey) == 12 && offsetof(kw_2iaw_rec, required) == 20 &&
              offsetof(kw_2iaw_rec, wall_total) == 40 && offsetof(kw_2iaw_rec, quantity) == 56);

#pragma pack(pop)
