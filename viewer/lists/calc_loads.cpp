// The load tables: floors (723, a block of lines per floor list entry: snow, slab, finish
// weight and finishing items, with the slope factor of a sloped floor, and its dead, live
// and total loads), beams (724, a line per beam list entry and concrete of its storeys, with
// the self weight of the section and of its finish; a two-by-four beam's own weight from its
// lumber size, plies and density, with its size and grade) and walls (725, a block per wall
// list entry placed in the model: concrete, own layer and finishing items with their total).
#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/storey.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_list.h"
#include "viewer/lists/calc_piers.h"
#include "viewer/lists/listdata.h"

namespace {

constexpr int kConcretes = 11;  // MCONC numbers of a beam list entry

const char* beam_kind(int16_t k) {
  static const char* const kText[5] = {"一般梁", "基礎梁", "小  梁", " 2X4梁", "2X4小梁"};
  return k >= 1 && k <= 5 ? sj(kText[k - 1]) : "";
}

// Whole newtons rounded up as the table prints a weight: trunc(v / 1000 + 0.999).
int32_t weight_up(double v) { return result_trunc(v / 1000.0 + 0.999); }

// The finish weight of a section of shape 1-6 (N/m): the faces its finish covers, d the depth
// below the slab, depth the whole depth.
int32_t finish_weight(int16_t shape, int32_t b, int32_t d, int32_t depth, int32_t w) {
  switch (shape) {
    case 1: return weight_up(static_cast<double>(b + 2 * d) * w);
    case 2: return weight_up(static_cast<double>(b / 2 + d) * w);
    case 3: return weight_up(static_cast<double>(d) * w);
    case 4: return weight_up(static_cast<double>(d + b) * w);
    case 5: return weight_up(static_cast<double>(d + b / 2) * w);
    case 6: return result_trunc(static_cast<double>(depth) * w / 1000.0);  // rounded down
    default: return 0;
  }
}

std::string grade_text(const wk_kyodo_rec& k) {
  static const char* const kOtsu[3] = {"乙種ﾕｰﾃｨﾘﾃｨ", "乙種ｽﾀﾝﾀﾞｰﾄﾞ", "乙種ｺﾝｽﾄﾗｸｼｮﾝ"};
  static const char* const kKou[4] = {"甲種特級", "甲種１級", "甲種２級", "甲種３級"};
  static const char* const kStud[4] = {"たて枠用特級", "たて枠用１級", "たて枠用２級", "たて枠用３級"};
  if (k.grading == 0 && k.grade >= 0 && k.grade <= 2) return sj(kOtsu[k.grade]);
  if (k.grading == 1 && k.grade >= 0 && k.grade <= 3) return sj(kKou[k.grade]);
  if (k.grading == 2 && k.grade >= 0 && k.grade <= 3) return sj(kStud[k.grade]);
  return "";
}

int beam_loads(result_list& rl) {
  for (int32_t r = 0; r < wfc_rcnt(WF_GLIST); ++r) {
    glist_rec g{};
    if (view_read(WF_GLIST, r, g) < 0) return -1;
    if (g.name[0] == 0) continue;
    int16_t kyodo = 0;
    std::memcpy(&kyodo, reinterpret_cast<const char*>(&g) + 42, sizeof kyodo);
    const bool lumber = g.kind == 4 || g.kind == 5;
    for (int i = 0; i < kConcretes; ++i) {
      const int32_t conc = g.conc[i];
      if (conc == 0) continue;
      if (!rl.room()) return 0;
      rl.int16(0, rl.L + 1);
      rl.text(1, "%.*s", static_cast<int>(strnlen(g.name, sizeof g.name)), g.name);
      rl.text(2, "%s", beam_kind(g.kind));
      const int32_t b = g.width, d = g.depth, t = g.slab_thick;
      int32_t finish = 0;
      if ((b > 0 && d > 0) || g.finish_load > 0) {
        rl.int32(3, b);
        rl.int32(4, d);
        rl.int32(5, t);
        mconc_rec m{};
        if (conc > wfc_rcnt(WF_MCONC)) {
          rl.skip(WF_GLIST, r, "names a concrete past the concrete master");
          continue;
        }
        if (view_read(WF_MCONC, conc - 1, m) < 0) return -1;
        if (m.name[0] == 0) continue;
        const double gamma = g.kind == 4 && (b == 0 || d == 0) ? 0.0 : m.gamma;
        const int32_t self = weight_up(static_cast<double>(b) * (d - t) * gamma);
        finish = finish_weight(g.finish_shape, b, d - t, d, g.finish_load);
        rl.real(6, gamma);
        rl.int32(7, self);
        rl.int32(8, finish);
        rl.int32(9, self + finish);
      }
      if (lumber) {
        // The lumber's unit weight the engine weighs the beam by; the total is its weight.
        const double gw = glist_lumber_gamma(g);
        rl.real(6, gw);
        wk_sunpo_rec s{};
        if (g.sunpo <= 0 || g.sunpo > wfc_rcnt(WF_WK_SUNPO) || view_read(WF_WK_SUNPO, g.sunpo - 1, s) < 0) {
          rl.skip(WF_GLIST, r, "names no lumber size");
          continue;
        }
        const int32_t self = weight_up(static_cast<double>(s.d) * g.plies * s.b * gw);
        rl.int32(7, self);
        rl.int32(9, self + finish);
        rl.int16(10, g.plies);
        rl.text(11, sj("%d×%d"), s.b, s.d);
        wk_kyodo_rec k{};
        if (kyodo <= 0 || kyodo > wfc_rcnt(WF_WK_KYODO) || view_read(WF_WK_KYODO, kyodo - 1, k) < 0) {
          rl.skip(WF_GLIST, r, "names no lumber grade");
          continue;
        }
        const char* make = k.makeup == 0 ? sj("単材") : k.makeup == 1 ? sj("集成材") : "";
        rl.text(12, "%s %.*s %s %s", k.stress_class == 0 ? sj("ＳⅡ") : sj("ＳⅠ"),
                static_cast<int>(strnlen(k.text, 12)), k.text, grade_text(k).c_str(), make);
      }
      rl.next();
    }
  }
  return 0;
}

// ---- 723 ---------------------------------------------------------------------------------

// The unit weight of the slabs (kN/m3): the concrete of the lowest level's slabs (SO_GS).
// A building on a concrete storey must have it (-1 when it cannot be read); for any other
// the slab concrete is taken when its records are there, else known is false and 0 is used.
int slab_unit_weight(double& gamma, bool& known) {
  gamma = 0.0;
  known = false;
  const int32_t lowest = calc_wkai_row(1);
  wkai_rec a{};
  if (lowest < 0 || lowest >= wfc_rcnt(WF_WKAI) || view_read(WF_WKAI, lowest, a) < 0) return -1;
  const bool concrete = a.kind == 1;
  so_gs_rec g{};
  mconc_rec m{};
  const int32_t level = calc_storeys();
  const bool ok = level >= 0 && level < wfc_rcnt(WF_SO_GS) && view_read(WF_SO_GS, level, g) == 0 &&
                  g.slab_conc > 0 && g.slab_conc <= wfc_rcnt(WF_MCONC) && view_read(WF_MCONC, g.slab_conc - 1, m) == 0;
  if (!ok) return concrete ? -1 : 0;
  if (!concrete && m.name[0] == 0) return 0;
  gamma = m.gamma;
  known = true;
  return 0;
}

// One floor list entry's block.
struct floor_block {
  result_list& rl;
  int32_t v;
  const slist_rec& s;
  bool sloped;
  double f;
  int32_t H = 0;  // lines of the block so far
  // Begins line L of the block: F1 the entry, and F0 and F2 on its first line (on every
  // snow and slab line).
  void lead(bool named = false) {
    rl.int16(1, v);
    if (H == 0 || named) {
      rl.text(0, "%2d", v + 1);
      rl.text(2, named ? "%s" : "%8s", result_name(s.name).c_str());
    }
  }
  void end() {
    rl.next();
    ++H;
  }
  // F6 of the slab, finish-weight and finishing-item lines: the factor, or six blanks.
  void factor(double g) {
    if (sloped)
      rl.text(6, "%6.3f", g);
    else
      rl.text(6, "      ");
  }
};

int floor_loads(result_list& rl) {
  double gamma = 0.0;
  bool gamma_known = false;
  if (slab_unit_weight(gamma, gamma_known) < 0) return -1;
  bool gamma_logged = false;
  for (int32_t v = 0; v < wfc_rcnt(WF_SLIST); ++v) {
    slist_rec s{};
    if (view_read(WF_SLIST, v, s) < 0) return -1;
    if (s.name[0] == 0) continue;
    const double slope = std::isfinite(s.slope) ? s.slope : 0.0;
    const bool sloped = std::fabs(slope) >= 0.0001;
    const double f = sloped ? 1.0 / std::cos(std::atan2(slope, 10.0)) : 1.0;
    int32_t snow = s.loads[0];
    int32_t live[4] = {s.loads[1], s.loads[2], s.loads[3], s.loads[4]};
    bool snow_line = true;
    if (s.from_mload > 0) {
      mload_rec m{};
      if (s.mload <= 0 || s.mload > wfc_rcnt(WF_MLOAD) || view_read(WF_MLOAD, s.mload - 1, m) < 0) {
        snow_line = false;
      } else if (m.name[0] == 0) {
        rl.skip(WF_SLIST, v, "its load master record has no name");
        continue;
      }
      snow = m.snow;
      for (int i = 0; i < 4; ++i) live[i] = m.live[i];
    }
    floor_block b{rl, v, s, sloped, f};
    int32_t J = 0, K = 0;
    if (snow_line && snow > 0 && rl.room()) {
      b.lead(true);
      rl.text(3, "%s", sj("積雪荷重"));
      rl.text(5, "%7ld", static_cast<long>(snow));
      if (sloped) {
        rl.text(6, "%6.3f", f);
        rl.text(7, "%7ld", static_cast<long>(result_trunc(snow * f)));
      } else {
        rl.text(7, "%7ld", static_cast<long>(snow));
      }
      b.end();
    }
    if (s.thick > 0 && rl.room()) {
      if (!gamma_known && !gamma_logged) {
        gamma_logged = true;
        comp_logf("list of code %d: floor list entry %d has a slab of %d mm, but no concrete of the lowest "
                  "level's slabs is given: its unit weight is printed 0 and the slab is left out of the dead load\n",
                  rl.code, v + 1, s.thick);
      }
      b.lead(true);
      rl.text(3, "%s", sj("床スラブ"));
      rl.text(4, "%4d", s.thick);
      const int32_t w = result_trunc(s.thick * gamma);
      const int32_t wf = sloped ? result_trunc(s.thick * gamma * f) : w;
      rl.text(5, "%7ld", static_cast<long>(w));
      b.factor(f);
      rl.text(7, "%7ld", static_cast<long>(wf));
      rl.text(8, "%5.2f", gamma);
      J += w;
      K += wf;
      b.end();
    }
    if (s.finish_weight > 0 && rl.room()) {
      b.lead();
      rl.text(3, "%s", sj("仕上げ単位重量"));
      const int32_t w = s.finish_weight, wf = sloped ? result_trunc(w * f) : w;
      rl.text(5, "%7ld", static_cast<long>(w));
      b.factor(f);
      rl.text(7, "%7ld", static_cast<long>(wf));
      J += w;
      K += wf;
      b.end();
    }
    const int items = std::clamp<int>(s.item_count, 0, 10);
    for (int i = 0; i < items && rl.room(); ++i) {
      mslbdl_rec d{};
      if (s.items[i] <= 0 || s.items[i] > wfc_rcnt(WF_MSLBDL) || view_read(WF_MSLBDL, s.items[i] - 1, d) < 0) continue;
      const double g = s.slope_flag[i] == 1 ? f : 1.0;
      b.lead();
      rl.text(3, "%.*s", static_cast<int>(strnlen(d.text, sizeof d.text)), d.text);
      int32_t load = d.value;
      if (d.per_area == 0) {
        rl.text(4, "%4d", s.item_qty[i]);
        load = static_cast<int32_t>(static_cast<int64_t>(s.item_qty[i]) * d.value / 1000);
      }
      const int32_t lf = result_trunc(load * g);
      rl.text(5, "%7ld", static_cast<long>(load));
      b.factor(g);
      rl.text(7, "%7ld", static_cast<long>(lf));
      J += load;
      K += lf;
      b.end();
    }
    const double h = sloped ? f : 1.0;
    if (!rl.room()) return 0;
    b.lead();
    rl.text(3, "Dead Load");
    rl.text(5, "%7ld", static_cast<long>(J));
    if (sloped) rl.text(6, "%6.3f", h);
    rl.text(7, "%7ld", static_cast<long>(K));
    for (int i = 0; i < 4; ++i) rl.text(9 + i, "%8ld", static_cast<long>(K));
    b.end();
    if (!rl.room()) return 0;
    b.lead();
    rl.text(3, "Live Load");
    if (sloped) rl.text(6, "%6.3f", h);
    for (int i = 0; i < 4; ++i) rl.text(9 + i, "%8ld", static_cast<long>(result_trunc(live[i] * h)));
    b.end();
    if (!rl.room()) return 0;
    b.lead();
    rl.text(3, "Total Load");
    for (int i = 0; i < 4; ++i) rl.text(9 + i, "%8ld", static_cast<long>(result_trunc(live[i] * h + K)));
    b.end();
  }
  return 0;
}

// ---- 725 ---------------------------------------------------------------------------------

const char* wall_kind(int16_t k) {
  return k == 1 ? sj("耐力壁") : k == 2 ? sj("非耐力壁(荷重伝達)") : sj("非耐力壁(非荷重伝達)");
}

int wall_loads(result_list& rl) {
  // The unit weight of concrete walls: the concrete of the lowest storey's walls, when it is
  // a concrete storey.
  const int32_t lowest = calc_wkai_row(1);
  wkai_rec a{};
  if (lowest < 0 || lowest >= wfc_rcnt(WF_WKAI) || view_read(WF_WKAI, lowest, a) < 0) return -1;
  double gamma = 0.0;
  if (a.kind == 1) {
    ki_wl_rec k{};
    mconc_rec m{};
    if (lowest >= wfc_rcnt(WF_KI_WL) || view_read(WF_KI_WL, lowest, k) < 0) return -1;
    if (k.wall_conc <= 0 || k.wall_conc > wfc_rcnt(WF_MCONC) || view_read(WF_MCONC, k.wall_conc - 1, m) < 0) return -1;
    gamma = m.gamma;
  }
  const std::vector<bool> placed = list_placed_walls();
  for (int32_t v = 0; v < wfc_rcnt(WF_WLIST); ++v) {
    wlist_rec w{};
    if (view_read(WF_WLIST, v, w) < 0) return -1;
    if (w.name[0] == 0 || v + 1 > LIST_WALL_MARKS || !placed[static_cast<size_t>(v + 1)]) continue;
    int32_t J = 0, H = 0;
    bool total = false;
    auto lead = [&] {
      rl.int16(1, v);
      if (H == 0) {
        rl.text(0, "%2d", v + 1);
        rl.text(2, "%s", result_name(w.name).c_str());
      }
    };
    auto end = [&] {
      rl.next();
      ++H;
    };
    const int finishes = std::clamp<int>(w.finish_count, 0, 10);
    const double t = std::isfinite(w.conc_thick) ? w.conc_thick : 0.0;
    if (t > 0.0001 && rl.room()) {
      lead();
      rl.text(3, "%s", wall_kind(w.kind));
      rl.int32(4, result_trunc(t));
      rl.real(6, gamma);
      rl.int32(7, w.layer_weight);
      J += result_trunc(t * gamma) + w.layer_weight;
      end();
    }
    if (H == 0 && w.layers > 0 && rl.room()) {
      lead();
      const int32_t own = result_trunc(static_cast<double>(w.layers) * w.layer_weight);
      rl.int32(7, own);
      J += own;
      end();
    }
    for (int i = 0; i < finishes && rl.room(); ++i) {
      mslbdl_rec d{};
      if (w.finish[i] <= 0 || w.finish[i] > wfc_rcnt(WF_MSLBDL) || view_read(WF_MSLBDL, w.finish[i] - 1, d) < 0) continue;
      lead();
      rl.text(3, "%.*s", static_cast<int>(strnlen(d.text, sizeof d.text)), d.text);
      rl.int32(4, w.finish_qty[i]);
      const int32_t load =
          d.per_area != 0 ? d.value : static_cast<int32_t>(static_cast<int64_t>(w.finish_qty[i]) * d.value / 1000);
      rl.int32(5, load);
      J += load;
      if (i + 1 == finishes) {
        rl.int32(8, J);
        total = true;
      }
      end();
    }
    if (H == 0 && rl.room()) {
      lead();
      end();
    }
    // Without finishes, or when the last one cannot be read, the total goes on the block's
    // last line.
    if (!total && H > 0) {
      --rl.L;
      rl.int32(8, J);
      ++rl.L;
    }
  }
  return 0;
}

}  // namespace

void calc_loads_bind() {
  calc_case_bind(723, floor_loads);
  calc_case_bind(724, beam_loads);
  calc_case_bind(725, wall_loads);
}
