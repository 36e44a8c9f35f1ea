// Small routines that the list builders, the page engine, the output selection and the
// start-up share: the calculations the building requires, values written into an item's
// stored template lines, the position text of a wall-frame member, bar layer areas, the
// storeys failing the eccentricity limit, the per-line column sums, and the wall quantity of
// a concrete ground storey.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/recfile/records/lateral.h"
#include "common/recfile/records/model.h"
#include "viewer/core/items.h"

// Bits of the required calculations (calc_state_flags).
enum : uint8_t {
  CALC_ALLOWABLE = 0x01,   // 許容応力度計算
  CALC_STIFFNESS = 0x02,   // 剛性率の確認
  CALC_ECCENTRIC = 0x04,   // 偏心率の確認
  CALC_DRIFT_SEISMIC = 0x08,
  CALC_DRIFT_WIND = 0x10,
  CALC_CAPACITY = 0x20,    // 保有水平耐力の計算
  CALC_TOUGHNESS = 0x40,   // 架構のじん性
};
// ORs the bits of the calculations the building requires into *out (zeroed by the caller),
// from SIYO, the lowest storey row of WKAI, WKHAN2 and the viewer's copy of KW_EDMS. 0.
int calc_state_flags(uint8_t* out);
// Wall quantity of a concrete ground storey against its requirement: 1 short, 0 enough or
// not such a storey, -1 when a record it needs cannot be read.
int wrc_wall_short();
// Concrete factor of the wall-quantity requirement for a design strength in N/cm2.
float wrc_concrete_alpha(float fc);
// The wall quantity of a concrete storey (its KW_2IAW record q) against its requirement,
// with the concrete of KI_WL record `kiwl` and the seismic zone factor z: provided 2.5 x the
// horizontal wall area in X and Y (kN), required z x ΣWi x Ai x α. 1 with the values, 0 when
// the storey names no defined concrete, -1 when a record it needs cannot be read.
struct wrc_quantity {
  float provided[2] = {0, 0};
  float required = 0;
  float alpha = 1;
};
int wrc_quantity_check(const kw_2iaw_rec& q, int32_t kiwl, float z, wrc_quantity& out);

// Values written into the stored template lines of an item (codes 83, 158, 159, 123, 128;
// others: nothing). 0, or -1 when a record it needs cannot be read.
int out_item_patch(int16_t code, int16_t item);

// "%s - %s": the grid lines before the first and after the last wall edge of a wall-frame
// member, into out (size bytes, at least 16). 0.
int member_pos_name(char* out, size_t size, const wt_elm_rec& elm);

// Area of a bar arrangement, cm2: the bar area of the size (D10 for an unknown size) times
// the layers of the arrangement code (1: one, 2 or 3: two; another code gives 0).
double rebar_layer_area(int16_t code, int16_t size);

// Storeys above ground whose eccentricity fails while their drift value is 0.51 or more, per
// direction (counts X, Y). 0, or -1 (counts 0) when the stiffness results are missing.
int ecc_ng_count(int16_t counts[2]);

// The per-line, per-level column sums (sui): allocated zeroed, filled from the wall columns'
// load records, freed. sui_alloc: 0, or -1 ("sui malloc error" in the run log).
int sui_alloc();
int sui_fill();
int sui_free();
// Index of (direction, line, level) in sui, -1 outside it.
int32_t sui_index(int dir, int32_t line, int32_t level);

// The job options that choose an item's template variant, read as the template reader reads
// them (WKHAN2, FTKYOPI, OUR_K, GHAN, KSLIST, SIYO, the calculation state, the viewer's snow
// condition and KW_EDMS copy).
template_options template_options_read();

// Calls fn(W_SEG record) for every shown wall edge of lattice level z: edges in X (x even,
// y odd) and in Y (x odd, y even) whose flag word has the wall bit and not the hidden bit.
void list_wall_edges(int32_t z, const std::function<void(const wseg_rec&)>& fn);
// The wall-list entries placed in the model: used[n] for entry n (1-based, up to
// LIST_WALL_MARKS) named by slot 0 of a shown wall edge of lattice levels 1 to nz - 1; an
// edge naming a higher entry is not marked.
constexpr int LIST_WALL_MARKS = 500;
std::vector<bool> list_placed_walls();
