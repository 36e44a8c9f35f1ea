// The designer's per-member settings (WL_SQAR, one record per wall element, one item per
// member) copied onto the element table before the first stage, and the members' values
// copied back after the stages that may change them. A zero never overwrites: not a setting
// of 0 onto a member, not a member value of 0 into an item.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/recfile/records/sqar.h"
#include "engine/column/anchor.h"
#include "engine/column/anchor_io.h"
#include "engine/control/elms.h"

namespace {

constexpr uint32_t kColumn = ATM_WALL_COLUMN;
constexpr uint32_t kBeam = ATM_WALL_BEAM | ATM_GIRDER | ATM_SMALL_BEAM;

// Every visible edge's element of the lattice, level by level, row by row.
template <class F>
void each_element(F&& f) {
  const grid_lattice g = model_grid(g_model);
  for (int z = 0; z < g.nz; ++z)
    for (int y = 0; y < g.ny2; ++y)
      for (int x = 0; x < g.nx2; ++x)
        if (elm_rec* e = anchor_elm(x, y, z)) f(*e, model_cell(g_model, x, y, z)->element);
}

template <class T>
void take(T& to, T from, bool when = true) {
  if (when && from != T{}) to = from;
}
// A float setting: not 0 and a number.
void take(float& to, float from, bool when = true) {
  if (when && from != 0.0f && std::isfinite(from)) to = from;
}

// The WL_SQAR records into a block of the allocation seam; nullptr when it cannot be had.
sqar_rec* read_all(int32_t n) {
  auto* r = static_cast<sqar_rec*>(calc_alloc(static_cast<size_t>(n) * sizeof(sqar_rec), 7000,
                                              "wl_sqar malloc error\n"));
  if (r) calc_read(WF_WL_SQAR, 0, n, r);
  return r;
}

}  // namespace

int wl_sqar_apply() {
  each_element([](elm_rec& e, int32_t) {
    for (int k = 0; k < e.N && k < ELM_MEMBERS; ++k) {
      elm_atm& a = e.atm[k];
      a.ov_f68 = 0, a.ov_f66 = 0, a.ov_f65 = 0, a.ov_f72 = 0, a.ov_f76 = 0, a.ov_f82 = 0;
      a.ov_f84 = 0, a.ov_f73 = 0, a.ov_f78 = 0, a.ov_f86 = 0, a.gotei = 0, a.ov_f74 = 0;
      a.ov_f108 = 0;
    }
  });
  const int32_t n = wfc_rcnt(WF_WL_SQAR);
  if (n <= 0) return 0;
  sqar_rec* recs = read_all(n);
  if (!recs) return -1;
  for (int32_t i = 0; i < n; ++i) {
    const sqar_rec& r = recs[i];
    const int items = std::clamp<int>(r.count, 0, SQAR_ITEMS);
    for (int j = 0; j < items; ++j) {
      const sqar_item& it = r.item[j];
      elm_rec* e = anchor_elm(it.x, it.y, it.z);
      if (!e || it.m >= e->N || it.m >= ELM_MEMBERS) continue;
      elm_atm& a = e->atm[it.m];
      const bool col = (a.P & kColumn) != 0, beam = (a.P & kBeam) != 0;
      take(a.ov_f65, it.f65);
      take(a.ov_f66, it.f66, beam);
      take(a.ov_f68, it.f68, col);
      take(a.ov_f72, it.f72);
      take(a.ov_f73, it.f73);
      take(a.ov_f76, it.f76, beam);
      take(a.ov_f78, it.f78, col);
      take(a.ov_f82, it.f82, col);
      take(a.ov_f84, it.f84, col);
      take(a.ov_f86, it.f86, beam);
      take(a.gotei, it.f100, col);
      take(a.ov_f108, it.f108, col);
    }
  }
  calc_free(recs);
  return 0;
}

int wl_sqar_store() {
  const int32_t n = wfc_rcnt(WF_WL_SQAR);
  if (n <= 0) return 0;
  sqar_rec* recs = read_all(n);
  if (!recs) return -1;
  int32_t skipped = 0, first = -1;
  each_element([&](elm_rec& e, int32_t el) {
    if (el < 0 || el >= n) {
      if (skipped++ == 0) first = el;
      return;
    }
    for (int l = 0; l < e.N && l < ELM_MEMBERS; ++l) {
      if (l >= SQAR_ITEMS) break;
      const elm_atm& a = e.atm[l];
      sqar_item& it = recs[el].item[l];
      take(it.f65, a.ov_f65);
      take(it.f66, a.ov_f66);
      take(it.f68, a.ov_f68);
      take(it.f72, a.ov_f72);
      take(it.f73, a.ov_f73);
      take(it.f74, a.ov_f74);
      take(it.f76, a.ov_f76);
      take(it.f78, a.ov_f78);
      take(it.f82, a.ov_f82);
      take(it.f84, a.ov_f84);
      take(it.f86, a.ov_f86);
      take(it.f100, a.gotei);
      take(it.f108, a.ov_f108);
    }
  });
  if (skipped)
    comp_logf("wl_sqar_store: %d elements (the first %d) have no WL_SQAR record (%d records)\n",
              skipped, first, n);
  const int rc = calc_write(WF_WL_SQAR, 0, n, recs);
  calc_free(recs);
  return rc == 0 ? 0 : -1;
}
