// The frame check conditions (43, from WKHAN2) and the capacity coefficients (44 from HOKE,
// 46 per storey from KI_HY with the storey names of WKAI): one line each, the values at
// their byte offsets formatted into the template's text fields.
#include <string>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "platform/plat_text.h"
#include "viewer/lists/input_list.h"

namespace {

using list_rec::raw_at;

// A text of a table by value; nullptr (the field is left unwritten) outside it.
template <size_t N>
const char* pick(const char* const (&t)[N], int v) {
  return v >= 0 && static_cast<size_t>(v) < N ? sj(t[v]) : nullptr;
}
void put(result_list& rl, int k, const char* s) {
  if (s) rl.text(k, "%s", s);
}

const char* grade_text(int g) {
  static const char* const kGrade[] = {"等級１", "等級２", "等級３"};
  return pick(kGrade, g - 1);
}

int case_frame(result_list& rl) {
  std::vector<char> b;
  if (!input_read(WF_WKHAN2, 0, b)) return -1;
  static const char* const kInput[] = {"壁倍率で入力", "部材選択"};
  static const char* const kBase[] = {"建物最外線", "転倒用建物寸法", "通り別"};
  static const char* const kModel[] = {"ラーメン置換モデル", "独立耐震壁モデル"};
  static const char* const kShear[] = {"  地震力・風圧力からのせん断力", "  降伏せん断耐力",
                                       "降伏せん断耐力(壁端部検討以外は負担せん断力)"};
  static const char* const kDuct[] = {"降伏せん断耐力にじん性による低減係数を乗じた値", "降伏せん断耐力と同じ値"};
  static const char* const kPull[] = {"応力の引き抜き力", "せん断耐力より(Ｑ＊Ｈ／Ｌ)", "上記２つの大きい方"};
  put(rl, 0, pick(kInput, raw_at<int16_t>(b, 0)));
  rl.int16(1, raw_at<int16_t>(b, 2));
  // The drift limit the stiffness stage judges the storeys by (int16 at 76, 150 when none is
  // given); the drift at which the wall multipliers are defined (int16 at 4) is its own line.
  wkhan2_rec limit{};
  limit.drift_limit = raw_at<int16_t>(b, 76);
  rl.int16(2, wkhan2_drift_limit(limit));
  rl.int16(28, raw_at<int16_t>(b, 4));
  input_name(rl, 3, WF_WK_SUNPO, raw_at<int16_t>(b, 8));
  input_name(rl, 4, WF_WK_KYODO, raw_at<int16_t>(b, 10));
  put(rl, 5, input_onoff(raw_at<uint8_t>(b, 12)));
  for (int g = 0; g < 3; ++g) put(rl, 6 + g, grade_text(raw_at<uint8_t>(b, 13 + static_cast<size_t>(g))));
  // Grade 3 of wind and snow has no factor in the calculation; the grade is still listed.
  if (raw_at<uint8_t>(b, 14) == 3 || raw_at<uint8_t>(b, 15) == 3)
    comp_logf("list of code %d: warning: a wind or snow grade of 3 has no factor; it is listed as entered\n", rl.code);
  put(rl, 9, pick(kBase, raw_at<uint8_t>(b, 47)));
  rl.text(10, "%s%s  %s%s", sj("Ｘ "), result_real_text("%6.2f", raw_at<float>(b, 16)).c_str(), sj("Ｙ "),
          result_real_text("%6.2f", raw_at<float>(b, 20)).c_str());
  rl.text(11, "%s%3d     %s%3d", sj("Ｘ "), raw_at<int16_t>(b, 36), sj("Ｙ "), raw_at<int16_t>(b, 38));
  rl.fixed(12, " %6.1f", raw_at<float>(b, 24));
  rl.fixed(13, " %7.2f", raw_at<float>(b, 28));
  rl.fixed(14, " %7.2f", raw_at<float>(b, 32));
  const uint8_t ortho = raw_at<uint8_t>(b, 44);
  if (ortho == 0) put(rl, 15, sj("無効"));
  if (ortho == 1) rl.text(15, sj("有効 (%ld mm)"), static_cast<long>(raw_at<int32_t>(b, 68)));
  rl.text(16, sj("1/%3d かつ %3d mm 以下"), raw_at<int16_t>(b, 40), raw_at<int16_t>(b, 42));
  put(rl, 17, input_onoff(raw_at<uint8_t>(b, 49)));
  rl.fixed(18, "%4.2f", raw_at<float>(b, 56));
  put(rl, 19, pick(kModel, raw_at<uint8_t>(b, 46)));
  put(rl, 20, pick(kShear, raw_at<uint8_t>(b, 64)));
  put(rl, 21, pick(kDuct, raw_at<uint8_t>(b, 48)));
  rl.fixed(22, "%4.2f", raw_at<float>(b, 52));
  put(rl, 23, pick(kPull, raw_at<uint8_t>(b, 51)));
  put(rl, 24, input_onoff(raw_at<uint8_t>(b, 50)));
  rl.fixed(25, "%4.2f", raw_at<float>(b, 60));
  put(rl, 26, input_onoff(raw_at<uint8_t>(b, 65)));
  put(rl, 27, input_onoff(raw_at<uint8_t>(b, 66)));
  if (rl.room()) rl.next();
  return 0;
}

int case_capacity(result_list& rl) {
  std::vector<char> b;
  if (!input_read(WF_HOKE, 0, b)) return -1;
  static const char* const kDs[] = {"下記の値", "階別入力"};
  rl.fixed(0, "%3.1f", raw_at<float>(b, 0));
  rl.fixed(1, "%3.1f", raw_at<float>(b, 4));
  put(rl, 2, pick(kDs, raw_at<uint8_t>(b, 16)));
  rl.fixed(3, "%4.2f", raw_at<float>(b, 8));
  rl.fixed(4, "%4.2f", raw_at<float>(b, 12));
  put(rl, 5, raw_at<uint8_t>(b, 17) != 0 ? sj("Ai分布によるせん断力分布を求める") : sj("全層保有耐力を使用"));
  if (rl.room()) rl.next();
  return 0;
}

// One line per storey record, with the storey name of the WKAI row below the roof row.
int case_storey_capacity(result_list& rl) {
  const int32_t count = wfc_rcnt(WF_KI_HY);
  for (int32_t r = 0; r < count && rl.room(); ++r) {
    ki_hy_rec k{};
    wkai_rec a{};
    if (view_read(WF_KI_HY, r, k) < 0 || view_read(WF_WKAI, r + 1, a) < 0) return -1;
    rl.text(0, "%s", result_name(a.storey).c_str());
    rl.fixed(1, "%5.2f", k.ds[0]);
    rl.fixed(2, "%5.2f", k.ds[1]);
    rl.next();
  }
  return 0;
}

}  // namespace

void input_conditions_bind() {
  input_case_bind(43, case_frame);
  input_case_bind(44, case_capacity);
  input_case_bind(46, case_storey_capacity);
}
