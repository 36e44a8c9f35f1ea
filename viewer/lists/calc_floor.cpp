// The floor load table of the floor regions that carry partition walls (242): per region of
// KW_MJS a block of the snow load, the slab, the finish, each finishing material of its floor
// list entry and the partition walls, with the three summary lines of dead, live and total
// load; the loads of a sloped floor times its slope factor.
#include <cmath>
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/storey.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_piers.h"

namespace {

constexpr int kMaterials = 10;              // finishing materials of a floor list entry
const char kNoFactor[] = "      ";

// The unit weight of concrete of the slab of floor level f (kN/m3): the slab concrete of its
// SO_GS row (rows top first); 0 when the row or its concrete cannot be had.
bool slab_gamma(int32_t f, double& gamma) {
  const int32_t rows = wfc_rcnt(WF_SO_GS);
  const int32_t row = rows - 1 - f;
  so_gs_rec g{};
  mconc_rec m{};
  gamma = 0;
  if (row < 0 || row >= rows || view_read(WF_SO_GS, row, g) < 0) return false;
  if (g.slab_conc <= 0 || g.slab_conc > wfc_rcnt(WF_MCONC) || view_read(WF_MCONC, g.slab_conc - 1, m) < 0) return false;
  if (!std::isfinite(m.gamma)) return false;
  gamma = m.gamma;
  return true;
}

int32_t trunc32(double v) { return result_trunc(v); }

struct region_block {
  result_list& rl;
  const slist_rec& s;
  int32_t record;
  int32_t slist_no;
  int c = 0;  // lines of the block so far
  // Starts a line: its record number, and the entry number and name when `always` or the line
  // is the block's first.
  void head(bool always, bool padded) {
    rl.int16(1, record);
    if (!always && c != 0) return;
    rl.text(3, "%2d", slist_no);
    rl.text(4, padded ? "%8s" : "%s", result_name(s.name).c_str());
  }
  // Ends a line of the block; false when the list has no room for another.
  bool next() {
    rl.next();
    ++c;
    return rl.room();
  }
};

// One region: false when the list is full.
bool region(result_list& rl, int32_t r, const kw_mjs_rec& mj, const slist_rec& s, const mload_rec* ml, bool wrc,
            double wrc_gamma) {
  if (!rl.room()) return false;
  const int32_t N = calc_storeys();
  rl.text(0, "%s", result_wkai_name(N - mj.z, false).c_str());
  rl.int16(1, r);
  rl.text(2, "%3d %3d", mj.x / 2, mj.y / 2);
  const bool shown = std::fabs(s.slope) >= 0.0001f;
  const double k = shown ? 1.0 / std::cos(std::atan2(static_cast<double>(s.slope), 10.0)) : 1.0;
  region_block b{rl, s, r, mj.slist};
  int64_t D = 0, Dk = 0;
  // A weight w of the dead load with wk, the weight with its factor kk: the factor is shown
  // when the floor is sloped (blanks otherwise).
  auto weighted = [&](int32_t w, int32_t wk, double kk) {
    rl.text(7, "%7ld", static_cast<long>(w));
    D += w;
    rl.text(8, "%s", shown ? result_num("%6.3f", kk).c_str() : kNoFactor);
    rl.text(9, "%7ld", static_cast<long>(wk));
    Dk += wk;
  };
  // The same with the factor of a line whose slope byte says whether the slope applies.
  auto sloped = [&](int32_t w, bool applies) {
    const double kk = shown && applies ? k : 1.0;
    weighted(w, trunc32(w * kk), kk);
  };

  const int32_t snow = ml ? ml->snow : s.loads[0];
  if (snow > 0) {
    b.head(true, false);
    rl.text(5, "%s", sj("積雪荷重"));
    rl.text(7, "%7ld", static_cast<long>(snow));
    if (shown) rl.text(8, "%6.3f", k);
    rl.text(9, "%7ld", static_cast<long>(shown ? trunc32(snow * k) : snow));
    if (!b.next()) return false;
  }
  if (s.thick > 0) {
    double gamma = wrc_gamma;
    bool have = wrc;
    if (!wrc) {
      have = slab_gamma(mj.z, gamma);
      if (!have)
        comp_logf(
            "list of code %d: record %d of KW_MJS: the slab of level %d has no concrete, its weight is left out\n",
            rl.code, r, mj.z);
    }
    b.head(true, false);
    rl.text(6, "%4d", s.thick);
    rl.text(5, "%s", sj("床スラブ"));
    // The weight with the factor is taken from the thickness, not from the truncated weight.
    const int32_t w = have ? trunc32(s.thick * gamma) : 0;
    weighted(w, shown && have ? trunc32(s.thick * gamma * k) : w, k);
    rl.text(10, "%s", result_num("%5.2f", gamma).c_str());
    if (!b.next()) return false;
  }
  if (s.finish_weight > 0) {
    b.head(false, false);
    rl.text(5, "%s", sj("仕上げ単位重量"));
    sloped(s.finish_weight, true);
    if (!b.next()) return false;
  }
  int count = s.item_count;
  if (count < 0 || count > kMaterials) {
    comp_logf("list of code %d: floor list entry %d names %d finishing materials, %d are listed\n", rl.code, mj.slist,
              count, count < 0 ? 0 : kMaterials);
    count = count < 0 ? 0 : kMaterials;
  }
  for (int i = 0; i < count; ++i) {
    mslbdl_rec m{};
    if (s.items[i] <= 0 || s.items[i] > wfc_rcnt(WF_MSLBDL) || view_read(WF_MSLBDL, s.items[i] - 1, m) < 0) continue;
    b.head(false, true);
    rl.text(5, "%s", result_name(m.text).c_str());
    int32_t w = m.value;
    if (m.per_area == 0) {
      rl.text(6, "%4d", s.item_qty[i]);
      w = static_cast<int32_t>(static_cast<int64_t>(s.item_qty[i]) * m.value / 1000);
    }
    sloped(w, s.slope_flag[i] == 1);
    if (!b.next()) return false;
  }
  b.head(false, true);
  rl.text(5, "%s", sj("間仕切り壁"));
  sloped(trunc32(static_cast<double>(mj.weight) * 1000.0), s.slope_flag[count] == 1);
  if (!b.next()) return false;

  const double kk = shown ? k : 1.0;
  int32_t live[4];
  for (int i = 0; i < 4; ++i) live[i] = ml ? ml->live[i] : s.loads[1 + i];
  b.head(false, true);
  rl.text(5, "%s", "Dead Load");
  rl.text(7, "%7ld", static_cast<long>(D));
  if (shown) rl.text(8, "%6.3f", kk);
  rl.text(9, "%7ld", static_cast<long>(Dk));
  for (int i = 0; i < 4; ++i) rl.text(11 + i, "%8ld", static_cast<long>(Dk));
  if (!b.next()) return false;
  b.head(false, true);
  rl.text(5, "%s", "Live Load");
  if (shown) rl.text(8, "%6.3f", kk);
  for (int i = 0; i < 4; ++i) rl.text(11 + i, "%8ld", static_cast<long>(trunc32(live[i] * kk)));
  if (!b.next()) return false;
  b.head(false, true);
  rl.text(5, "%s", "Total Load");
  for (int i = 0; i < 4; ++i)
    rl.text(11 + i, "%8ld", static_cast<long>(trunc32(live[i] * kk + static_cast<double>(Dk))));
  rl.next();
  return true;
}

int floor_loads_with_partitions(result_list& rl) {
  wkibo_rec kibo{};
  view_read(WF_WKIBO, 0, kibo);
  wkai_rec kai{};
  if (view_read(WF_WKAI, kibo.storeys - 1, kai) < 0) return -1;
  const bool wrc = view().shared.wrc_present != 0;
  double gamma = 0;
  if (wrc) {
    so_gs_rec g{};
    mconc_rec m{};
    if (view_read(WF_SO_GS, kibo.storeys, g) < 0) return -1;
    if (view_read(WF_MCONC, g.slab_conc - 1, m) < 0) return -1;
    gamma = m.gamma;
  }
  for (int32_t r = 0; r < wfc_rcnt(WF_KW_MJS); ++r) {
    kw_mjs_rec mj{};
    if (view_read(WF_KW_MJS, r, mj) < 0) continue;
    slist_rec s{};
    if (view_read(WF_SLIST, mj.slist - 1, s) < 0) return -1;
    if (s.name[0] == 0) continue;
    mload_rec ml{};
    if (s.from_mload > 0) {
      if (view_read(WF_MLOAD, s.mload - 1, ml) < 0) return -1;
      if (ml.name[0] == 0) continue;
    }
    if (!region(rl, r, mj, s, s.from_mload > 0 ? &ml : nullptr, wrc, gamma)) break;
  }
  return 0;
}

}  // namespace

void calc_floor_bind() { calc_case_bind(242, floor_loads_with_partitions); }
