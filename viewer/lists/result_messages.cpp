// The calculation's messages and the specification-rule checklist: the warnings of the run
// with their category and value (code 158, "ﾜｰﾆﾝｸﾞﾒｯｾｰｼﾞ"), the calculation summary with the
// counts of errors, warnings and failures by stage and their totals (159, "計算終了ﾒｯｾｰｼﾞ"),
// and the checklist's answers (214, "仕様規定"). Where the checklist asks to hide the checks
// the building does not require, the warnings and counts of those checks are left out.
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/siyo.h"
#include "common/recfile/warn_texts.h"
#include "platform/plat_text.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kWarnings = 158, kSummary = 159, kRules = 214;
constexpr int kWarningNumbers = 120;  // flags 0-119 of the warnings record
constexpr int kWarningTexts = 76;     // warnings 0-75 have a text
// The run's counts of the wind drift (X, Y) and of the eccentricity (X, Y) in KW_WARN.
constexpr size_t kWindDriftAt = 636, kEccentricAt = 640;

struct messages_setup {
  kw_edms_rec edms{};
  siyo_rec siyo{};
  kw_warn_rec warn{};
  uint8_t flags = 0;
  bool bit(uint8_t b) const { return (flags & b) != 0; }
  uint8_t ans(int i) const { return siyo.answer[i]; }
  int16_t warn16(size_t off) const { return result_at<int16_t>(warn, off); }
};
messages_setup setup() {
  messages_setup s;
  view_read(WF_KW_EDMS, 0, s.edms);
  view_read(WF_SIYO, 0, s.siyo);
  calc_state_flags(&s.flags);
  view_read(WF_KW_WARN, 0, s.warn);
  return s;
}

// The drift counts (a seismic, b wind; X then Y) and the stiffness and eccentricity counts
// (a stiffness, b eccentricity) of the summary and the warnings, each 0 where neither the
// building requires the check nor the checklist asks to count it.
struct pair_counts {
  int a[2] = {0, 0}, b[2] = {0, 0};
};
pair_counts drift_counts(const messages_setup& s) {
  pair_counts c;
  for (int d = 0; d < 2; ++d) {
    c.a[d] = s.bit(CALC_DRIFT_SEISMIC) || s.ans(12) ? s.edms.v24_25[d] : 0;
    c.b[d] = s.bit(CALC_DRIFT_WIND) || s.ans(13) ? s.warn16(kWindDriftAt + 2 * d) : 0;
  }
  return c;
}
pair_counts stiffness_counts(const messages_setup& s) {
  pair_counts c;
  int16_t ecc[2] = {0, 0};
  const bool recount = !s.bit(CALC_ECCENTRIC) && s.ans(14) != 0;
  if (recount) ecc_ng_count(ecc);
  for (int d = 0; d < 2; ++d) {
    const int16_t run = s.warn16(kEccentricAt + 2 * d);
    c.a[d] = s.bit(CALC_STIFFNESS) || s.ans(10) ? s.edms.v35_36[d] - run : 0;
    c.b[d] = s.bit(CALC_ECCENTRIC) || s.ans(11) ? (recount ? ecc[d] : run) : 0;
  }
  return c;
}

// ---- 158: warnings ----------------------------------------------------------------------
// Whether the checklist hides warning w: the checks the building does not require.
bool hidden(const messages_setup& s, int w) {
  if (s.ans(4)) {
    if ((w == 24 || w == 25) && !s.bit(CALC_DRIFT_SEISMIC | CALC_DRIFT_WIND)) return true;
    if ((w == 30 || w == 31 || w == 35 || w == 36) && !s.bit(CALC_STIFFNESS | CALC_ECCENTRIC)) return true;
    if ((w == 38 || w == 39 || (w >= 50 && w <= 57) || w == 60 || w == 61 || w == 75) && !s.bit(CALC_CAPACITY))
      return true;
    if ((w == 26 || w == 27) && !s.bit(CALC_TOUGHNESS)) return true;
  }
  return w == 75 && s.ans(16) != 0;
}

struct category {
  const char* text;
  int code;
};
category category_of(int w) {
  auto in = [w](int a, int b) { return w >= a && w <= b; };
  if (in(0, 9) || in(62, 72)) return {"入力、形状認識", 0};
  if (w == 10) return {"入力、形状認識", 1};
  if (in(11, 15) || w == 58 || w == 59) return {"入力、形状認識", 2};
  if (in(16, 20)) return {"解析モデル作成", 3};
  if (w == 22 || w == 23 || w == 26 || w == 27 || w == 73 || w == 74) return {"壁量", 4};
  if (w == 24 || w == 25) return {"層間変形角", 5};
  if (w == 30 || w == 31 || w == 35 || w == 36) return {"剛性率、偏心率", 6};
  if (in(32, 34) || w == 37 || w == 55) return {"応力解析", 7};
  if (in(40, 49)) return {"断面検定", 8};
  if (in(50, 54) || w == 56 || w == 57 || w == 60 || w == 61 || w == 75) return {"保有水平耐力", 9};
  return {"？？？", 13};
}

// The value text of warning w (its category number w2).
std::string value_text(const messages_setup& s, int w, int w2) {
  const float v = s.warn.value[w];
  auto in = [w2](int a, int b) { return w2 >= a && w2 <= b; };
  const int whole = result_trunc(v);
  if (w2 == 2 || w2 == 3 || w2 == 4 || w2 == 10) return result_num("%10.2f", v) + sj(" 度");
  if (w2 == 31) return result_num("%11.3f", v);
  if (w2 == 22 || w2 == 23 || w2 == 26 || w2 == 27 || w2 == 33 || in(40, 49) || w2 == 56 || w2 == 57 || w2 == 60 ||
      w2 == 61 || w2 == 73 || w2 == 74 || w2 == 72)
    return result_int("%7d", whole);
  if (w2 == 62) return result_int("%7d", whole) + sj("階");
  if (w2 == 63 || w2 == 64 || in(66, 69)) return result_num("%11.3f", v) + " m";
  if (w2 == 65) return result_num("%11.2f", v) + " m2";
  if (w2 == 70 || w2 == 71) return result_int("%7d", whole) + sj("箇所");
  if (w2 == 51 || w2 == 54 || w2 == 75) {
    const int slot = w2 == 51 ? 0 : w2 == 54 ? 1 : 2;
    return result_int("(X) %d", whole) + result_int("  (Y) %d", result_trunc(s.warn.second[slot]));
  }
  if (w2 == 24 || w2 == 25 || w2 == 35 || w2 == 36) {
    const int d = w2 == 24 || w2 == 35 ? 0 : 1;
    const pair_counts c = w2 <= 25 ? drift_counts(s) : stiffness_counts(s);
    const int n = c.a[d] + c.b[d];
    return n != 0 ? result_int("%7d", n) : "";
  }
  return "";
}

int case_warnings(result_list& rl) {
  const messages_setup s = setup();
  for (int w = 0; w < kWarningNumbers; ++w) {
    if (hidden(s, w) || static_cast<int8_t>(s.warn.flag[w]) <= 0) continue;
    if (!rl.room()) return 0;
    const int w2 = w == 38 ? 60 : w == 39 ? 61 : w;
    const category c = category_of(w2);
    rl.text(0, "%s", sj(c.text));
    rl.int16(1, c.code);
    const char* text = w < kWarningTexts ? warn_text(w) : "";
    if (c.code == 13 || text[0] == 0) {
      // A warning the table has no text for: its number stands in for it.
      comp_logf("list of code %d: warning %d has no text\n", rl.code, w);
      rl.text(2, "%s%s%d%s", sj("判断できないメッセージ"), sj("（番号 "), w, sj("）"));
    } else if (w == 52 || w == 53) {
      rl.text(2, "%s    %s", text, sj(s.warn.flag[w] == 1 ? "断面検定まで行った" : "保有水平耐力まで行った"));
    } else {
      rl.text(2, "%s", text);
    }
    rl.text(3, "%s", value_text(s, w, w2).c_str());
    rl.next();
  }
  return 0;
}

// ---- 159: calculation summary -------------------------------------------------------------
int case_summary(result_list& rl) {
  const messages_setup s = setup();
  const kw_edms_rec& e = s.edms;
  int32_t T[4] = {0, 0, 0, 0};
  // A count field, added to total t (0-3; -1 none).
  auto count = [&](int k, int32_t v, int t) {
    rl.int16(k, v);
    if (t >= 0) T[t] += v;
  };
  auto stage = [&](int k, uint8_t done) { rl.text(k, "%s", sj(done != 0 ? "      計算済" : "      未計算")); };
  auto at16 = [&](size_t off) { return int32_t{result_at<int16_t>(e, off)}; };
  const bool both = e.route == 3;

  count(0, e.err_8000, 0);
  count(1, e.n_general, 1);
  count(2, e.fc_ng, 2);
  stage(3, e.stage[0]);
  count(4, e.err_1000, 0);
  count(5, e.n_loads, 1);
  stage(6, e.stage[1]);
  // Wall quantity with the frame toughness.
  const bool tough = s.ans(15) != 0 || s.bit(CALC_TOUGHNESS);
  const int32_t ta = tough ? e.v26_27[0] : 0, tb = tough ? e.v26_27[1] : 0;
  if (both) {
    count(7, e.v22_23[0] + e.v22_23[1], 1);
    count(8, ta, -1);
    count(9, tb, -1);
  } else {
    count(7, at16(36), 1);
    count(8, e.v22_23[0] + ta, 2);
    count(9, e.v22_23[1] + tb, 3);
  }
  stage(10, e.stage[2]);
  count(11, e.err_20000, 0);
  count(12, e.n_walls, 1);
  stage(13, e.stage[3]);
  // Drift and stiffness / eccentricity, unless the checklist hides checks not required.
  const bool hide = s.ans(4) != 0;
  if (!(hide && !s.bit(CALC_DRIFT_SEISMIC | CALC_DRIFT_WIND))) {
    const pair_counts c = drift_counts(s);
    if (both) {
      count(14, c.a[0] + c.b[0] + c.a[1] + c.b[1], 1);
      count(15, 0, -1);
      count(16, 0, -1);
    } else {
      count(14, at16(40), 1);
      count(15, c.a[0] + c.b[0], 2);
      count(16, c.a[1] + c.b[1], 3);
    }
    stage(17, e.stage[4]);
  }
  if (!(hide && !s.bit(CALC_STIFFNESS | CALC_ECCENTRIC))) {
    const pair_counts c = stiffness_counts(s);
    if (both) {
      count(18, e.n_torsion + c.a[0] + c.b[0] + c.a[1] + c.b[1], 1);
      count(19, 0, -1);
      count(20, 0, -1);
    } else {
      count(18, e.n_torsion, 1);
      count(19, c.a[0] + c.b[0], 2);
      count(20, c.a[1] + c.b[1], 3);
    }
    stage(21, e.stage[5]);
  }
  // Member checks: concrete beams with lintels, walls with studs, hardware, hardware at the
  // capacity.
  count(22, e.v40_43[0] + e.v46_49[0], 2);
  count(23, e.v40_43[1] + e.v46_49[1], 3);
  stage(24, e.stage[6]);
  count(25, e.v40_43[2] + e.v46_49[2], 2);
  count(26, e.v40_43[3] + e.v46_49[3], 3);
  stage(27, e.stage[7]);
  count(28, e.v44_45[0], 2);
  count(29, e.v44_45[1], 3);
  stage(30, e.stage[7]);
  count(31, e.v38_39[0], 2);
  count(32, e.v38_39[1], 3);
  stage(33, e.stage_hi[3]);
  count(34, at16(16), 0);
  count(35, e.n_hoyu, 1);
  // The capacity judgement, less the bond check when the checklist leaves it out.
  int32_t hx = e.sum_hoyu, hy = e.sum_second;
  if (s.ans(16) != 0) {
    hx -= result_trunc(s.warn.value[75]);
    hy -= result_trunc(s.warn.second[2]);
  }
  count(36, hx, 2);
  count(37, hy, 3);
  switch (e.route) {
    case 0: rl.text(38, "%s", sj("      未計算")); break;
    case 1: rl.text(38, "%s", sj("Ｘ方向のみ計算済み")); break;
    case 2: rl.text(38, "%s", sj("Ｙ方向のみ計算済み")); break;
    case 3: rl.text(38, "%s", sj("  両方向計算済み")); break;
    default: break;
  }
  for (int t = 0; t < 4; ++t) rl.int16(39 + t, T[t]);
  if (rl.room()) rl.next();
  return 0;
}

// ---- 214: the specification-rule checklist ------------------------------------------------
// Answer fields of the sheet (items 0-3, 30-51, 60-65, 90-112, 120-131, 150-155).
constexpr int kRuleFields = 73;
// The text of item i with its answer.
const char* rule_text(int i, uint8_t answer) {
  if (answer == 1) {
    switch (i) {
      case 0: return "階数＝3";
      case 1: return "高さ 16m超";
      case 2: return "延べ面積 300㎡超";
      case 3: return "共同住宅";
      default: return "仕様規定による";
    }
  }
  switch (i) {
    case 0: return answer == 0 ? "階数≦2" : "階数＞3";
    case 1: return "高さ 16m以下";
    case 2: return "延べ面積 300㎡以下";
    case 3: return "";
    default: return "告示仕様からはずれる";
  }
}

int case_rules(result_list& rl) {
  siyo_rec s{};
  if (!rl.room()) return 0;
  // A checklist that was never answered (no record) says so in every answer: the zero record
  // would read as "deviates from the rule" for every item.
  if (view_read(WF_SIYO, 0, s) < 0) {
    comp_logf("list of code %d: the specification-rule checklist has not been answered; listed as not entered\n",
              rl.code);
    for (int k = 0; k < kRuleFields; ++k) rl.text(k, "%s", sj("未入力"));
    rl.next();
    return 0;
  }
  // The items by group (first item, last item, first field): the left column takes every
  // second field from its first one, the right column the fields between.
  static constexpr int kGroups[6][3] = {{0, 3, 0}, {30, 51, 8}, {60, 65, 48}, {90, 112, 54}, {120, 131, 9}, {150, 155, 34}};
  for (const auto& g : kGroups) {
    int k = g[2];
    for (int i = g[0]; i <= g[1]; ++i) {
      rl.text(k, "%s", sj(rule_text(i, s.answer[i])));
      ++k;
      if ((i <= 48 || (i >= 109 && i <= 155)) && i != 42) ++k;
      if (i == 108) k = 1;
    }
  }
  rl.next();
  return 0;
}

}  // namespace

void result_messages_bind() {
  result_case_bind(kWarnings, case_warnings);
  result_case_bind(kSummary, case_summary);
  result_case_bind(kRules, case_rules);
}
