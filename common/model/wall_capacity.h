// The capacity of the two-by-four storeys' wall piers against the storey shears, for the
// walls given by their faces: per storey and direction the sum of the allowable shears of the
// piers whose lattice cell has wall faces, against the seismic storey shear and the wind
// storey shear accumulated from the top. The viewer's chapter of the required wall quantity
// (its sums) and the main job's summary both take it from here, so they say the same; the
// wall faces of a pier are found here for the viewer's other pier chapters too.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "common/recfile/wall_ratio.h"

// The wall-list entry of a pier's first joint: its lattice cell and the entry in slot 0 of
// the cell's edge record.
enum pier_entry_rc : int {
  PIER_ENTRY_OK = 0,
  PIER_NO_FACES = 1,      // the cell has no wall faces (not a fault)
  PIER_OFF_LATTICE = -1,  // the joint names no cell of the lattice
  PIER_NO_ENTRY = -2,     // the edge names no entry of the wall list (of `entries`)
};
pier_entry_rc pier_wall_entry(const model_state& m, const wtjt_rec& joint, int32_t entries, int32_t& entry);

struct wall_capacity_row {
  std::array<double, 2> capacity{};    // sum of the piers' allowable shears, kN
  std::array<double, 2> seismic{};     // the storey's seismic shear Qi, kN
  std::array<double, 2> wind{};        // the storey's wind force, kN (of a direction with piers)
  std::array<double, 2> wind_total{};  // the wind shear: the forces from the top down to it
  std::array<int32_t, 2> piers{};      // piers counted
};
// A pier or group passed over: file, record and why (the caller logs it).
using wall_capacity_skip = std::function<void(int file, int32_t r, const char* why)>;

// Fills t (storeys + 1 rows, row s storey s, 1 the lowest) over the storeys the pier
// chapters keep (not a concrete wall storey, not 500 mm or lower); the wind is accumulated
// over every storey higher than 500 mm. 0, or -1 when the rows cannot be had.
int wall_capacity_table(const model_state& m, const wall_qty_files& f, int32_t storeys,
                        std::vector<wall_capacity_row>& t, const wall_capacity_skip& skip);
// Whether direction d of a row passes: its capacity is not below its seismic shear nor below
// its wind shear.
bool wall_capacity_ok(const wall_capacity_row& r, int d);

// Whether end e (0, 1) of a pier's wall-end record fails in stud-check case k of its force
// record: the CLT end column's hardware falls short; or, with hardware entered on the wall
// (a wall-end list entry), its hold-down falls short, or its anchor bolts do, or the
// storey's nails do where the hold-down does not carry the end; without hardware, the
// storey's nails fall short. no_hardware, when given, is set when the wall has no entry.
// The capacity verdict of the engine's run log and the main job's summary both judge the
// ends by it, so that they agree with the wall axial force list.
bool wall_end_fails(const kw_cd2x4_rec& r, const kw_mow_rec& m, int k, int e, bool* no_hardware = nullptr);
