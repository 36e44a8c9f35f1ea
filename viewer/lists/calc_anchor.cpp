// The anchor bolt and sill chapter (717, a line per anchor bolt record) and the building
// overturning chapter (718, one line: the overturning and resisting moments of both
// directions under earthquake and wind, with the mat or strip foundation's own terms and, on
// strips, the weight each case resists with).
#include "common/recfile/recfile.h"
#include "common/recfile/records/anchor.h"
#include "common/recfile/records/found.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_list.h"
#include "viewer/lists/calc_piers.h"

namespace {

int anchor_bolts(result_list& rl) {
  for (int32_t r = 0; r < rl.rows && rl.room(); ++r) {
    kw_anka2x4_rec a{};
    if (view_read(WF_KW_ANKA2X4, r, a) < 0) return -1;
    const int32_t dir = a.dir == 0 ? 0 : 1;
    rl.text(0, "%s", result_dir_text(dir, true));
    rl.int16(1, dir);
    rl.text(2, "%s", calc_storey_name(a.storey).c_str());
    rl.text(3, "%s", result_line_name(dir, a.line).c_str());
    const float v[9] = {a.l, a.fe, a.d, a.steel[0], a.steel[1], a.steel[2], a.my, a.c, a.pa};
    for (int k = 0; k < 9; ++k) rl.real(4 + k, v[k]);
    rl.real(13, a.t_seismic);
    rl.int16(14, a.n_seismic);
    rl.real(15, a.t_wind);
    rl.int16(16, a.n_wind);
    rl.next();
  }
  return 0;
}

const char* judgement(uint8_t j) { return j == 1 ? sj("ＯＫ") : j == 2 ? sj("ＮＧ") : sj(" ― "); }

int overturning(result_list& rl) {
  kw_tento_rec t{};
  if (view_read(WF_KW_TENTO, 0, t) < 0) return -1;
  kw_beta_rec b{};
  view_read(WF_KW_BETA, 0, b);
  if (!rl.room()) return 0;
  rl.text(0, "%s", sj("建物の転倒"));
  // Fields 1, 2, 4 and 6-11: the terms of the mat and of the strip foundation form.
  static const int kTermField[9] = {1, 2, 4, 6, 7, 8, 9, 10, 11};
  static const char* const kMat[9] = {"建物寸法（建物外寸）", "Ｉｘ，Ｉｙ  ：断面２次モーメント            (m4)",
                                      "ｄｘ，ｄｙ　：図心からの最大距離", "Ｉ", "Ｉ", "ｄ", "ｄ", "m4", "m4"};
  static const char* const kStrip[9] = {"建物寸法", "Ｎｘ，Ｎｙ  ：布基礎本数                    (本)",
                                        "Ｘｘ，Ｘｙ　：つり合い距離", "Ｎ", "Ｎ", "Ｘ", "Ｘ", "本", "本"};
  for (int j = 0; j < 9; ++j) rl.text(kTermField[j], "%s", sj(t.mat != 0 ? kMat[j] : kStrip[j]));
  if (t.mat != 0) {
    rl.fixed(14, "%7.2f", b.Ix);
    rl.fixed(15, "%7.2f", b.Iy);
    rl.text(32, "%s", sj("べた基礎の場合の計算式"));
    rl.text(33, "%s", sj(" Ｍox ＝ Ｉy / ｄx × σs"));
    rl.text(34, "%s", sj(" Ｍoy ＝ Ｉx / ｄy × σs"));
  } else {
    rl.text(14, "%5d", t.strips[0]);
    rl.text(15, "%5d", t.strips[1]);
  }
  rl.text(3, "%s", sj("地震時転倒"));
  rl.text(5, "%s", sj("風圧時転倒"));
  const struct {
    int k;
    float v;
  } reals[] = {{12, t.lx},       {13, t.ly},       {16, t.sigma_s}, {17, t.bx},    {18, t.by},
               {19, t.w0},       {20, t.x_bal[0]}, {21, t.x_bal[1]}, {22, t.mr[0]}, {23, t.mo[0]},
               {25, t.mw[0]},    {27, t.mr[1]},    {28, t.mo[1]},   {30, t.mw[1]}};
  for (const auto& r : reals) rl.real(r.k, r.v);
  // The wind case's resisting side: its own where the engine wrote it (on strips in a
  // multi-snow area without the snow the seismic weights hold), else the seismic case's.
  const bool own = t.wind_own != 0;
  rl.real(35, own ? t.mr_wind[0] : t.mr[0]);
  rl.real(36, own ? t.mr_wind[1] : t.mr[1]);
  if (own && t.mat == 0) {
    char line[200];
    if (t.snow_out > 0) {
      rl.text(39, "%s", sj("(地震時)"));
      plat_snprintf(line, sizeof line, sj("Ｘｘ ＝ %8.2f m      Ｘｙ ＝ %8.2f m      (風圧時)"),
                    static_cast<double>(t.x_bal_wind[0]), static_cast<double>(t.x_bal_wind[1]));
      rl.text(37, "%s", line);
      rl.text(40, sj("Ｗ  ＝ %9.2f kN (風圧時：地震用重量の積雪 %.2f kN を除く)"), static_cast<double>(t.w_wind),
              static_cast<double>(t.snow_out));
      plat_snprintf(line, sizeof line, sj("Ｗ  ＝ Ｗ０ ＋ ΣＷi ＝ %9.2f kN (地震時)"), static_cast<double>(t.w));
    } else {
      plat_snprintf(line, sizeof line, sj("Ｗ  ＝ Ｗ０ ＋ ΣＷi ＝ %9.2f kN (地震時・風圧時)"), static_cast<double>(t.w));
    }
    rl.text(38, "%s", line);
  }
  rl.text(24, "%s", judgement(t.judge[0]));
  rl.text(26, "%s", judgement(t.judge[2]));
  rl.text(29, "%s", judgement(t.judge[1]));
  rl.text(31, "%s", judgement(t.judge[3]));
  rl.next();
  return 0;
}

}  // namespace

void calc_anchor_bind() {
  calc_case_bind(717, anchor_bolts);
  calc_case_bind(718, overturning);
}
