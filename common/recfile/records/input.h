// Record layouts of work files that belong to the input program and that the shared dialogs
// read or write: drawing settings, the storey and span tables, and the added wind loads.
// Every reader and writer of these files uses these definitions.
//
// All numbers are little-endian. Text fields are CP932, NUL-terminated unless the field is
// full. Bytes not named here are carried unchanged (res_ members).
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/limits.h"

#pragma pack(push, 1)

// ---- WKAI (22): storey table, one row per floor level plus one, top first ------------------
struct wkai_rec {
  char beam_level[8];    // 梁階 name (5 characters and NUL as the table writes it)
  char storey[8];        // 柱階 name (empty in row 0)
  int32_t height;        // storey height, mm
  uint8_t kind;          // structure kind: 0 two-by-four, 1 reinforced-concrete wall
  uint8_t res_21[3];
  int32_t wall_height;   // mm
  uint8_t res_28[24];
};
static_assert(sizeof(wkai_rec) == 52);
static_assert(offsetof(wkai_rec, storey) == 8 && offsetof(wkai_rec, height) == 16 &&
              offsetof(wkai_rec, kind) == 20 && offsetof(wkai_rec, wall_height) == 24);

// ---- WSPX (23) / WSPY (24): span tables, one row per grid line, line 0 first ---------------
struct wspn_rec {
  char name[8];          // line name (at most 5 characters and NUL)
  int32_t span;          // distance from the previous line, mm (0 in row 0)
  uint8_t res_12[32];
};
static_assert(sizeof(wspn_rec) == 44);
static_assert(offsetof(wspn_rec, span) == 8);

// ---- DRAW (182): drawing settings, one record --------------------------------------------
constexpr int DRAW_COLOR_ROLES = 14;
struct draw_rec {
  int16_t color[DRAW_COLOR_ROLES];  // palette number of each colour role
  uint8_t res_28[36];               // written as 0
  int32_t flags;                    // drawing flags, bit 0-8 the kinds drawn
  uint8_t res_68[252];              // written as 0
};
static_assert(sizeof(draw_rec) == 320);
static_assert(offsetof(draw_rec, flags) == 64);

// The settings used while DRAW has no record: the default colours and every kind drawn.
constexpr int16_t DRAW_DEFAULT_COLORS[DRAW_COLOR_ROLES] = {1, 11, 14, 3, 19, 13, 17,
                                                           12, 6, 6, 7, 14, 15, 0};
constexpr int32_t DRAW_ALL_FLAGS = 0x1ff;
inline draw_rec draw_default() {
  draw_rec d{};
  for (int i = 0; i < DRAW_COLOR_ROLES; ++i) d.color[i] = DRAW_DEFAULT_COLORS[i];
  d.flags = DRAW_ALL_FLAGS;
  return d;
}

// ---- WINDADD (229): added wind loads, one record per grid line ---------------------------
// The switch and kind bytes have twelve slots but the values only WINDADD_STOREYS (limits.h),
// so storeys 0-10 are the ones a record can hold; slot 11 of the bytes is carried unused.
struct wind_add_rec {
  uint8_t on[12];                  // per storey (0 the lowest above ground): 1 有効, 0 無効
  uint8_t kind[12];                // 0 水平力 (kN), 1 支配面積 (㎡), 2 支配長さ (ｍ)
  float value[WINDADD_STOREYS];
  uint8_t res_68[132];
};
static_assert(sizeof(wind_add_rec) == 200);
static_assert(offsetof(wind_add_rec, kind) == 12 && offsetof(wind_add_rec, value) == 24 &&
              offsetof(wind_add_rec, res_68) == 68);

#pragma pack(pop)
