// The pile horizontal step: one pile item per footing record with piles, filled per
// direction from the pile list, the pile counts and the pile master; the design horizontal
// force of each resistance group shared among its piles by their springs; per case the
// laterally loaded pile results (FTS_SUI) and the deflection line (FTSIGX, FTSIGY).
// Gravitational units (t, m, cm, t/cm2) as the pile steps take them.
#pragma once
#include <cstdint>

#include "common/numerics/pile_circ.h"
#include "common/recfile/records/found.h"
#include "engine/foundation/pile_allow.h"

constexpr int PILE_CASES = 3;
constexpr int SUID_GROUPS = 20;

struct pile_item {
  int32_t shon = 0, kkihon = 0, cases = 0, grp = 0, plist = 0, pind = 0;
  // The cases are the pile specifications whose master item is positive, each kept at its
  // own index; last the highest of them (-1 none).
  bool active[PILE_CASES] = {};
  int last = -1;
  double sc_t[4] = {}, t[4] = {};
  double area[2][4] = {}, I2[2][4] = {};
  double corr[4][2] = {};
  double head_depth = 0;       // cm
  double pile_N[4] = {};       // t
  double E[4] = {}, Es[4] = {}, I[4] = {};
  double spring[4] = {};       // kgf/cm
  int tip = 0;
  fts_sui_rec s{};
  ftsig_rec sig[4]{};
  pile_allow_rec consts[4]{};
  pile_sec_rec prc[4]{};
};

// Footing records that yield an item: in use, a pile group within the pile lists whose entry
// is in use, and a pile-count record.
int32_t pile_items_count();
// The items of both directions (their FTSIG records reserved and written blank); the count.
int32_t pile_items_build(pile_item* items, int32_t cap);
// Item l for direction d: 0; -1 without a pile list or with a case without a diameter.
int pile_item_data(int d, pile_item& it);
// The spring sums of the resistance groups for direction d and the items' groups.
void pile_group_stiffness(int d, pile_item* items, int32_t n, double sums[SUID_GROUPS + 1][4]);
// The whole step (mode 1 design): 0, or -1 when the items cannot be allocated.
int pile_horizontal_calc(int mode);
