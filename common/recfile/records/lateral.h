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
struct kw_jist_rec {
  float value[KW_JIST_VALUES];  // bytes 0, 4, ... 40
  uint8_t res_44[8];
};
static_assert(sizeof(kw_jist_rec) == 52);

// ---- KW_2IAW (131): wall quantity check, one record per storey ----------------------------
struct kw_2iaw_rec {
  char label[10];
  uint8_t mark[2];        // X, Y
  int16_t storey;         // floor level
  int16_t judgement;      // 1 X OK, 2 Y OK, 0x04 X quantity OK, 0x08 Y quantity OK
  float floor_area;
  float required[5];      // required values (20 and 24 are the requirement factors)
  float wall_total[2];    // X, Y
  float marked[2];
  float quantity[2];      // wall quantity of X, Y
};
static_assert(sizeof(kw_2iaw_rec) == 64);
static_assert(offsetof(kw_2iaw_rec, storey) == 12 && offsetof(kw_2iaw_rec, required) == 20 &&
              offsetof(kw_2iaw_rec, wall_total) == 40 && offsetof(kw_2iaw_rec, quantity) == 56);

#pragma pack(pop)
