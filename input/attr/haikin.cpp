// The automatic reinforcement numbers of the walls and girders (W_SEG slots 10 and 11) from
// the per-storey class tables KI_MC / KI_MG, with the class values of the wall and girder
// lists read through small caches.
#include <vector>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "input/attr/attr_internal.h"

using namespace attr_detail;

namespace {

constexpr int kRows = 16;

struct class_cache {
  struct row {
    int32_t entry = 0, value = 0, uses = 0;
  } rows[kRows];
  int reads = 0;

  // The class of a list entry, read by `load` when it is not cached.
  template <class F>
  int32_t get(bool first, int32_t entry, F load) {
    if (first) *this = class_cache{};
    if (entry < 1) return 0;
    for (row& r : rows)
      if (r.uses > 0 && r.entry == entry) {
        ++r.uses;
        return r.value;
      }
    ++reads;
    const int32_t value = load(entry);
    int at = -1;
    for (int i = 0; i < kRows && at < 0; ++i)
      if (rows[i].uses == 0) at = i;
    if (at < 0) {
      at = 0;
      for (int i = 1; i < kRows; ++i)
        if (rows[i].uses < rows[at].uses) at = i;
    }
    rows[at] = {entry, value, 1};
    return value;
  }
};
class_cache g_wall_cache, g_girder_cache;

int16_t low_entry(const int16_t cell[3], int slot) {
  if (!cell) return 0;
  const wseg_rec* w = edge_rec(L(cell[0], cell[1], cell[2]));
  return w ? static_cast<int16_t>(w->slot[slot] & 0xFFFF) : 0;
}

// Reinforcement number of class c by a table row: the first of the three bounds at or above c
// gives its number, else the fourth number.
int32_t number_of(const ki_mc_rec& r, int d, int32_t c) {
  for (int a = 0; a < 3; ++a)
    if (r.bound[d][a] >= c) return r.number[d][a];
  return r.number[d][3];
}

}  // namespace

int32_t wall_class_get(int first, const int16_t cell[3]) {
  return g_wall_cache.get(first != 0, low_entry(cell, WS_WALL), [](int32_t e) {
    wlist_rec w;
    wfc_get_entry(WF_WLIST, e, w);
    return static_cast<int32_t>(w.conc_thick);
  });
}

int32_t girder_class_get(int first, const int16_t cell[3]) {
  return g_girder_cache.get(first != 0, low_entry(cell, WS_BEAM), [](int32_t e) {
    glist_rec g;
    wfc_get_entry(WF_GLIST, e, g);
    return static_cast<int32_t>(g.width);
  });
}

int class_reads() { return g_wall_cache.reads + g_girder_cache.reads; }

int haikin_assign() {
  if (!g_model.idseg || !g_model.wseg) return 0;
  auto table = [](int file) {
    std::vector<ki_mc_rec> out;
    if (wfc_recsize(file) != static_cast<int32_t>(sizeof(ki_mc_rec))) return out;
    const int32_t n = wfc_rcnt(file);
    if (n <= 0) return out;
    out.resize(static_cast<size_t>(n));
    if (wfc_read(file, 0, n, out.data(), out.size() * sizeof(ki_mc_rec)) < 0) out.clear();
    return out;
  };
  const std::vector<ki_mc_rec> mc = table(WF_KI_MC), mg = table(WF_KI_MG);
  const int32_t walls = wfc_rcnt(WF_MLWLL), girders = wfc_rcnt(WF_MLGIR);
  const rcnt_rec& rc = g_model.rcnt;
  bool first_wall = true, first_girder = true;
  // A storey without its table row takes a row of zeros.
  const ki_mc_rec none{};
  for (int z = rc.nz - 1; z >= 0; --z) {
    const size_t r = static_cast<size_t>(rc.nz - 1 - z);
    const ki_mc_rec& wr = r < mc.size() ? mc[r] : none;
    const ki_mc_rec& gr = r < mg.size() ? mg[r] : none;
    for (int x = 1; x <= rc.nx2 - 2; ++x)
      for (int y = 1; y <= rc.ny2 - 2; ++y) {
        if (cell_kind(x, y) != 2) continue;
        const idseg_rec* id = cell_at(x, y, z);
        wseg_rec* w = edge_rec(L(x, y, z));
        if (!id || !w) continue;
        const int16_t c[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                              static_cast<int16_t>(z)};
        const int d = edge_along_x(x, y) ? 0 : 1;
        if (z > 0) {
          int32_t cls = 0;
          if (id->flags & EDGE_WALL) {
            cls = wall_class_get(first_wall, c);
            first_wall = false;
          }
          const int32_t n = number_of(wr, d, cls);
          w->slot[WS_MLWLL] = n <= walls ? n : 1;
        } else {
          w->slot[WS_MLWLL] = 0;
        }
        int32_t cls = 0;
        if (id->flags & EDGE_BEAM) {
          cls = girder_class_get(first_girder, c);
          first_girder = false;
        }
        const int32_t n = number_of(gr, d, cls);
        w->slot[WS_MLGIR] = n <= girders ? n : 1;
      }
  }
  return 0;
}
