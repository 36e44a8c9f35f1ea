// The lattice walk the mat and strip ground-pressure steps share: the element of a wall edge
// and its foundation columns as load points.
#pragma once
#include <algorithm>
#include <cstdint>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/found.h"

// The element of edge cell (x, y, z) of the loaded model; nullptr for any other cell or a
// cell without an element (no error registered).
elm_rec* found_edge_element(int x, int y, int z);

// A wall column standing on a foundation beam.
inline bool found_column(uint32_t P) { return (P & ATM_FOUNDATION) && (P & ATM_WALL_COLUMN); }

// Load point of member k of the element of edge (x, y, z): cell, member, N (float at byte 64
// of its column-load record in work file kjc_file), the position at the member's middle along
// the edge from its start node (whole mm, toward zero), N X / 1000, N Y / 1000, taking part.
kw_btb_rec found_load_point(int x, int y, int z, int k, const elm_atm& m, int kjc_file);

// Appends the load points of the foundation columns of edge (x, y, z) to pts (from n on, at
// most cap in all) and adds their N, N X and N Y to the level's sums lv.W, lv.WX, lv.WY.
template <class Level>
void found_edge_points(int x, int y, int z, int kjc_file, kw_btb_rec* pts, int32_t& n,
                       int32_t cap, Level& lv) {
  const elm_rec* e = found_edge_element(x, y, z);
  if (!e) return;
  const int members = std::min<int>(e->N, ELM_MEMBERS);
  for (int k = 0; k < members; ++k) {
    if (!found_column(e->atm[k].P) || n >= cap) continue;
    kw_btb_rec& p = pts[n++];
    p = found_load_point(x, y, z, k, e->atm[k], kjc_file);
    lv.W += p.N, lv.WX += p.NX, lv.WY += p.NY;
  }
}
