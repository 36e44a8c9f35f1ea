/*
 * Adds up the shears the wall piers of a storey can carry and sets them beside the seismic and
 * wind shears. wall_capacity_table walks the storeys from the top, reaches their piers through the
 * element groups and counts those for which pier_wall_entry finds a wall list entry; a second walk
 * accumulates the wind. wall_capacity_ok judges one finished row, while wall_end_fails works from
 * two records and needs no table.
 */
#include "common/model/wall_capacity.h"

#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"

namespace {

template <class T>
int get(const wall_qty_files& f, int n, int32_t r, T& out) {
  return f.read(n, r, &out, sizeof out);
}

}  // namespace

// entry stays 0 on every result but PIER_ENTRY_OK. A missing edge record is treated like slot
// value 0 and gives PIER_NO_ENTRY; with 3 entries, slots 1 to 3 are accepted and 4 is not.
pier_entry_rc pier_wall_entry(const model_state& m, const wtjt_rec& joint, int32_t entries, int32_t& entry) {
  entry = 0;
  const idseg_rec* cell = model_cell(m, joint.x, joint.y, joint.level);
  if (!cell) return PIER_OFF_LATTICE;
  if ((cell->flags & EDGE_WALL) == 0) return PIER_NO_FACES;
  const wseg_rec* edge = model_edge(m, joint.x, joint.y, joint.level);
  const int32_t e = edge ? edge->slot[0] : 0;
  if (e <= 0 || e > entries) return PIER_NO_ENTRY;
  entry = e;
  return PIER_ENTRY_OK;
}

int wall_capacity_table(const model_state& m, const wall_qty_files& f, int32_t storeys,
                        std::vector<wall_capacity_row>& t, const wall_capacity_skip& skip) {
  if (storeys < 0) return -1;
  t.assign(static_cast<size_t>(storeys) + 1, wall_capacity_row{});
  auto pass = [&](int file, int32_t r, const char* why) {
    if (skip) skip(file, r, why);
  };
  const int32_t groups = f.count(WF_WT_CTL), elements = f.count(WF_WT_ELM), joints = f.count(WF_WTJT);
  const int32_t entries = f.count(WF_WLIST), rows = f.count(WF_WKAI);
  for (int32_t s = storeys; s >= 1; --s) {
    // WKAI is read from the top storey down, starting at row 1: with 3 storeys, storey 3 takes row
    // 1 and storey 1 takes row 3. KW_WIND runs the same way, but from 0.
    const int32_t row = storeys - s + 1;
    wkai_rec a{};
    if (row >= rows || get(f, WF_WKAI, row, a) < 0) {
      pass(WF_WKAI, row, "no storey row");
      continue;
    }
    if (a.kind == 1 || a.height <= 500) continue;
    wall_capacity_row& out = t[static_cast<size_t>(s)];
    for (int32_t g = 0; g < groups; ++g) {
      wt_ctl_rec c{};
      if (get(f, WF_WT_CTL, g, c) < 0) {
        pass(WF_WT_CTL, g, "cannot be read");
        continue;
      }
      const int32_t count = int32_t{c.piers} + c.others;
      for (int32_t i = 0; i < count; ++i) {
        // Added in 64 bits, so a large first cannot wrap round and pass the range check.
        const int64_t at = static_cast<int64_t>(c.first) + i;
        if (at < 0 || at >= elements) {
          pass(WF_WT_CTL, g, "names an element outside WT_ELM");
          continue;
        }
        const int32_t n = static_cast<int32_t>(at);
        wt_elm_rec e{};
        if (get(f, WF_WT_ELM, n, e) < 0) {
          pass(WF_WT_ELM, n, "cannot be read");
          continue;
        }
        // The piers of storey s (counted from the lowest) are those of frame level s.
        if (e.kind != WT_PIER || e.level != s) continue;
        wtjt_rec j{};
        if (e.joint_first < 0 || e.joint_first >= joints || get(f, WF_WTJT, e.joint_first, j) < 0) {
          pass(WF_WT_ELM, n, "its first joint is not in WTJT");
          continue;
        }
        int32_t entry = 0;
        const pier_entry_rc rc = pier_wall_entry(m, j, entries, entry);
        if (rc == PIER_OFF_LATTICE) pass(WF_WT_ELM, n, "its first joint lies off the lattice");
        if (rc == PIER_NO_ENTRY) pass(WF_WT_ELM, n, "its wall faces name no wall list entry");
        if (rc != PIER_ENTRY_OK) continue;
        const size_t d = e.dir == 0 ? 0 : 1;
        out.capacity[d] += e.qa / 1000.0;
        kw_jis_rec q{};
        get(f, WF_KW_JIS, static_cast<int32_t>(d) + 2 * s, q);
        // Assigned, not added: the shear belongs to the storey, and its further piers read the
        // same record.
        out.seismic[d] = q.qi;
        kw_wind_rec w{};
        get(f, WF_KW_WIND, storeys - s, w);
        out.wind[d] = w.force[d];
        ++out.piers[d];
      }
    }
  }
  // The wind forces of the storeys, accumulated from the top over those higher than 500 mm.
  std::array<double, 2> total{};
  // A separate walk, because storeys left out above still pass their wind down: forces 10, 8 and 6
  // from the top give 10, 18 and 24, or 10, 10 and 16 if the middle storey is 400 high.
  for (int32_t s = storeys; s >= 1; --s) {
    wall_capacity_row& out = t[static_cast<size_t>(s)];
    kw_wind_rec w{};
    get(f, WF_KW_WIND, storeys - s, w);
    wkai_rec a{};
    const int32_t row = storeys - s + 1;
    if (row < rows && get(f, WF_WKAI, row, a) == 0 && a.height > 500)
      for (size_t d = 0; d < 2; ++d) total[d] += w.force[d];
    out.wind_total = total;
  }
  return 0;
}

// Equality passes. A direction without piers has capacity and seismic 0, so there the wind total
// decides.
bool wall_capacity_ok(const wall_capacity_row& r, int d) {
  const size_t k = d == 0 ? 0 : 1;
  return r.capacity[k] >= r.seismic[k] && r.capacity[k] >= r.wind_total[k];
}

// k picks a 160-byte block of m and e a byte in each result group; the caller must keep both in
// range.
bool wall_end_fails(const kw_cd2x4_rec& r, const kw_mow_rec& m, int k, int e, bool* no_hardware) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&m) + 160 * k;
  const uint8_t hold = b[MOW_B_HOLD + e], tie = b[MOW_B_TIE + e];
  if (no_hardware) *no_hardware = r.wklist <= 0;
  if (b[MOW_B_CLT_HOLD + e] == 2) return true;
  if (r.wklist <= 0) return tie == 2;  // a hold-down the engine proposes is not on the wall
  if (r.anchors[e] > 0 && tie == 2) return true;
  // Reached with hardware entered: hold 1 excuses the nails when there are no anchors, so hold 1
  // with tie 2 passes and hold 0 with tie 2 fails.
  return hold == 2 || (hold != 1 && tie == 2);
}
