// The beam load table (724): a line per beam list entry and concrete of its storeys, with
// the self weight of the section and of its finish; a two-by-four beam's own weight from its
// lumber size, plies and density, with its size and grade.
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_list.h"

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

}  // namespace

void calc_loads_bind() { calc_case_bind(724, beam_loads); }
