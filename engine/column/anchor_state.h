// Run state of the connection and floor checks: the running record numbers of the anchor and
// nailing files, and the tables of the two floor checks, which live from tsunagi_yuka_init to
// tsunagi_yuka_free within one call of tsunagi_yuka_check. anchor_reset frees and forgets all.
#pragma once
#include <cstdint>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallframe.h"

// Top-plate check: one row per lattice level.
struct slbdan_level {
  double wind[2];          // level wind force X, Y, kN
  double len[2];           // outline extents Lx, Ly, m
  double force[2];         // storey force X, Y, kN
  double qi[2];            // Qi X, Y, kN
  double q_seismic[2];     // line loads per metre, kN/m
  double q_wind[2];
};
// Top-plate check: one region of panels.
struct slbdan_region {
  int16_t origin[3];       // origin panel x, y, z
  int16_t far[3];          // far corner x, y, z
  int16_t lo[3], hi[3];    // lattice extents: x1, y1, z and x2, y2, z
  int32_t corner[6];       // x1, y1, z1, x2, y2, z2, mm
  double len[2];           // Lx, Ly of the region, m
  uint8_t dir;             // 0 X, 1 Y
};
// Subfloor check: one frame line of one floor level.
struct yuka_line {
  uint8_t dir;             // 0 X, 1 Y
  char name[8];
  double seismic[4];       // above, below, transfer, per metre (N, N/m)
  double wind[4];
  double length;           // sheathed length L, m
  kw_nezi_rec above, below;
  uint8_t length_given, reduction_given;
  double r;                // reduction ratio
};
// Subfloor check: one floor level.
struct yuka_level {
  char beam_level[8];
  int16_t kgtai;           // WK_KGTAI row number, 0 none
  char nail[8];
  int16_t pitch;           // nail pitch s, mm
  int16_t board[2];        // Bx, By, mm
  int16_t nails[2];        // nx, ny
  double q1;               // allowable shear of one nail, N
  double qa[2];            // allowable shear per metre X, Y, N/m
  int max_seismic[2], max_wind[2];  // lines with the largest transfers, per direction
  yuka_line* lines;        // X spans + Y spans + 2 cells
};

struct anchor_state {
  int32_t anka_rec = 0;    // next KW_ANKA2X4 record
  int32_t waud_rec = 0;    // next KW_WAUD2X4 record
  int32_t no_capacity = 0; // sills tried whose bolt has no capacity
  // Floor checks (tsunagi_yuka_init to tsunagi_yuka_free).
  wkhan_rec han{};
  int storeys = 0, basements = 0, xspans = 0, yspans = 0;
  slbdan_level* level = nullptr;
  slbdan_region* region = nullptr;
  int32_t regions = 0;
  yuka_level* yuka = nullptr;
  int yuka_levels = 0;
  int16_t ng[2] = {0, 0};  // NG counters X, Y (warnings 46, 47)
};
anchor_state& anchor_state_of();

// Table sizes of the top-plate check.
constexpr int SLBDAN_LEVELS = 21;
constexpr int SLBDAN_REGIONS = 3000;
