// The wall quantity of the two-by-four storeys by the wall-ratio method, computed from the
// work files: per storey and direction the existing quantity (wall ratio x length of the
// storey's wall piers), the quantities the seismic and the wind storey shears require (a
// storey shear over 1.96 kN/m, the shear of wall ratio 1), the quantities the floor-area and
// the wind-area rules require, and the governing ratios. The viewer's chapter of the wall
// quantity and the main job's summary both take it from here, so they say the same.
//
// Quantities are wall lengths in m of wall ratio 1, areas in m2.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/recfile/records/masters.h"

// Columns of a row of the table (pairs X then Y; d the direction, 0 X, 1 Y).
enum wall_qty_column : int {
  WQ_QI = 0,         // seismic storey shear Qi, kN
  WQ_QW = 2,         // wind storey shear, kN
  WQ_EXISTING = 4,   // sum of wall ratio x length of the storey's piers
  WQ_BY_QI = 6,      // Qi / 1.96
  WQ_BY_QW = 8,      // wind shear / 1.96
  WQ_BY_AREA = 10,   // floor area x coefficient x the job's factor
  WQ_BY_WIND = 12,   // 0.5 x wind area
  WQ_SEISMIC = 14,   // governing seismic requirement / existing quantity
  WQ_WIND = 16,      // governing wind requirement / existing quantity
  WQ_AREA = 18,      // floor area used in WQ_BY_AREA
  WQ_WIND_AREA = 20, // wind area used in WQ_BY_WIND
  WQ_COEF = 22,      // wall quantity coefficient c, m per m2 of floor area
  WQ_WIND_COEF = 23, // 0.5, m per m2 of wind area
  WQ_COLUMNS = 24
};
using wall_qty_row = std::array<float, WQ_COLUMNS>;

// How the routines read the work files: `read` record r of file n into buf of `size` bytes
// (0, or -1 with buf zeroed), `count` the records of file n (0 for a file that is not
// there). The viewer passes its checked read, the job summary reads through the store only
// the files the project holds.
struct wall_qty_files {
  int (*read)(int n, int32_t r, void* buf, size_t size);
  int32_t (*count)(int n);
};

// Fills t (resized to storeys + 1 rows and zeroed; row s is storey s, 1 the lowest, the
// storeys counted with basements and penthouses). The floor-area rule takes each storey's own
// floor: the floor area (and half the cantilever floors) of the level at the storey's base. A ratio is divided only by an existing
// quantity above 0.00001, else it stays 0. 0, or -1 when a read of JIS_K, WKAI, KW_JIS,
// KW_STOR or WIND fails (t then holds what was filled so far). Records beyond row
// `storeys` are passed over.
int wall_qty_table(const wall_qty_files& f, int32_t storeys, std::vector<wall_qty_row>& t);

// The wall quantity coefficient (m of wall per m2 of floor area) of storey k (1 the lowest)
// of a building of n storeys: the light- or heavy-roof value, or in a heavy-snow region
// (SNOWS kind 2) the value of the snow depth, between its 1 m and 2 m values. With k 0 it
// returns 0 and leaves out unchanged; a (n, k) the table has no value for gives 0.
int wall_qty_coef(int n, int k, int heavy, const snows_rec& snow, float& out);

// The storeys the check lists, from the top: every storey that is not a penthouse (the top
// `kibo.penthouses` storeys) and that the storey rule keeps (a concrete wall storey, one of
// 500 mm or less, or one whose WKAI row cannot be read is dropped); none when more than
// three storeys above ground remain, which the method does not cover.
std::vector<int32_t> wall_qty_storeys(const wall_qty_files& f, int32_t storeys, const wkibo_rec& kibo);

// Whether the ratios take the area rules alone (SIYO item 17): the shear columns are then
// not the check's.
bool wall_qty_area_rule(const wall_qty_files& f);

// Whether direction d of row r fails the check: its ratio (WQ_SEISMIC or WQ_WIND) is 1.0 or
// more, or the storey has no walls while it requires some.
bool wall_qty_short(const wall_qty_row& r, int d, bool seismic, bool area_rule_only);
