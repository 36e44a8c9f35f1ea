// The master listings: fixed loads (109), lumber strengths (110), nail shear strengths (111),
// sheathing strengths (112), lumber stress factors (113), lumber sizes (114), one-face wall
// performance (115), hardware (116) and tie rods (744), one line per named entry numbered by
// its record, the values at the byte offsets of the master records.
#include <string>
#include <vector>

#include "common/recfile/records/masters.h"
#include "platform/plat_text.h"
#include "viewer/lists/input_list.h"

namespace {

using list_rec::raw_at;
using list_rec::raw_text;
using bytes = std::vector<char>;

constexpr size_t kLoadText = 23;  // bytes of the fixed-load description shown

void put(result_list& rl, int k, const char* s) {
  if (s) rl.text(k, "%s", s);
}
template <size_t N>
const char* pick(const char* const (&t)[N], int v) {
  return v >= 0 && static_cast<size_t>(v) < N ? sj(t[v]) : nullptr;
}
void reals(result_list& rl, int k, const bytes& b, std::initializer_list<size_t> offs) {
  for (size_t off : offs) rl.real(k++, raw_at<float>(b, off));
}
void shorts(result_list& rl, int k, const bytes& b, std::initializer_list<size_t> offs) {
  for (size_t off : offs) rl.int16(k++, raw_at<int16_t>(b, off));
}
// Field 0 (the entry number) and field 1 (the name up to its NUL within n bytes).
void lead(result_list& rl, int32_t r, const bytes& b, size_t n = 32) {
  rl.int16(0, r + 1);
  rl.text(1, "%s", raw_text(b, 0, n).c_str());
}

// Species names of the lumber master (kyodo true) and the nail master.
const char* species_text(int s, bool kyodo) {
  static const char* const kName[] = {"S-P-F", "WDCedar", "Hem-Fir", "Hem-Tam", "D Fir-L", nullptr,
                                      "JS Ⅰ", "JS Ⅱ", "JS Ⅲ"};
  if (s == 9 && kyodo) return "SYP";
  const char* t = s >= 0 && s < 9 ? kName[s] : nullptr;
  return sj(t ? t : "その他");  // CP932
}

// Grade names (CP932) by member kind, grading class and grade; nullptr where there is none.
const char* grade_text(int kind, int cls, int grade) {
  static const char* const kLvl[] = {"特級", "１級", "２級", "３級"};
  static const char* const kOtsu[] = {"乙種ﾕｰﾃｨﾘﾃｨ", "乙種ｽﾀﾝﾀﾞｰﾄﾞ", "乙種ｺﾝｽﾄﾗｸｼｮﾝ"};
  static const char* const kKo[] = {"甲種特級", "甲種１級", "甲種２級", "甲種３級"};
  static const char* const kStud[] = {"たて枠用特級", "たて枠用１級", "たて枠用２級", "たて枠用３級"};
  if (kind == 2) return pick(kLvl, grade);
  if (kind == 1) return nullptr;
  switch (cls) {
    case 0: return pick(kOtsu, grade);
    case 1: return pick(kKo, grade);
    case 2: return pick(kStud, grade);
    default: return nullptr;
  }
}

int case_loads(result_list& rl) {
  // A fixed-load record that cannot be read fails the item; the others pass over it.
  const int32_t count = wfc_rcnt(WF_MSLBDL);
  bytes b;
  for (int32_t r = 0; r < count; ++r) {
    if (!input_read(WF_MSLBDL, r, b)) return -1;
    if (b[0] == 0) continue;
    if (!rl.room()) break;
    lead(rl, r, b, 10);
    const std::string text = raw_text(b, 12, 24);
    rl.text(2, "%s", text.substr(0, plat_cp932_cut(text.data(), text.size(), kLoadText)).c_str());
    put(rl, 3, raw_at<int16_t>(b, 10) != 0 ? sj("単位荷重として使用") : sj("比重として使用"));
    rl.int32(4, raw_at<int32_t>(b, 36));
    rl.next();
  }
  return 0;
}

int case_strengths(result_list& rl) {
  static const char* const kKind[] = {" 単材", "集成材", "ＬＶＬ"};
  static const char* const kSym[] = {"非対称", " 対称"};
  input_each(rl, WF_WK_KYODO, [&](int32_t r, const bytes& b) {
    lead(rl, r, b, 10);
    rl.text(2, "%s", raw_text(b, 12, 24).c_str());
    const int kind = raw_at<int16_t>(b, 44);
    if (kind == 0) put(rl, 3, species_text(raw_at<int16_t>(b, 36), true));
    put(rl, 4, grade_text(kind, raw_at<int16_t>(b, 40), raw_at<int16_t>(b, 42)));
    put(rl, 5, pick(kKind, kind));
    put(rl, 6, pick(kSym, raw_at<int16_t>(b, 46)));
    reals(rl, 7, b, {48, 52, 56, 60, 64, 68, 76});
    return true;
  });
  return 0;
}

int case_nails(result_list& rl) {
  static const char* const kBoard[] = {"構造用合板・構造用パネル", "せっこうボード", "強化せっこうボード"};
  static const char* const kNail[] = {" CN", " BN", " GN", "CNZ", "GNF"};
  input_each(rl, WF_WK_KGTAI, [&](int32_t r, const bytes& b) {
    lead(rl, r, b);
    put(rl, 2, pick(kBoard, raw_at<int16_t>(b, 10)));
    const int nail = raw_at<int16_t>(b, 12);
    put(rl, 3, sj(kNail[nail >= 1 && nail <= 4 ? nail : 0]));
    put(rl, 4, species_text(raw_at<int16_t>(b, 14), false));
    rl.int16(5, raw_at<int16_t>(b, 16));
    rl.real(6, raw_at<float>(b, 60));
    rl.int16(7, raw_at<int16_t>(b, 18));
    reals(rl, 8, b, {20, 40, 64});
    return true;
  });
  return 0;
}

int case_sheathing(result_list& rl) {
  static const char* const kKind[] = {"構造用合板(ﾗﾜﾝ)", "構造用合板(ﾍﾞｲﾏﾂ)", "構造用パネル",
                                      "せっこうボード",  "硬質木片セメント板", "強化せっこうボード"};
  input_each(rl, WF_WK_MENSEN, [&](int32_t r, const bytes& b) {
    lead(rl, r, b);
    rl.text(2, "%s", raw_text(b, 12, 60).c_str());
    put(rl, 3, pick(kKind, raw_at<int16_t>(b, 10)));
    reals(rl, 4, b, {36, 40, 44});
    return true;
  });
  return 0;
}

int case_factors(result_list& rl) {
  input_each(rl, WF_WK_KDKEI, [&](int32_t r, const bytes& b) {
    lead(rl, r, b);
    reals(rl, 2, b, {12, 16, 20, 24});
    return true;
  });
  return 0;
}

int case_sizes(result_list& rl) {
  input_each(rl, WF_WK_SUNPO, [&](int32_t r, const bytes& b) {
    lead(rl, r, b);
    shorts(rl, 2, b, {10, 12, 14, 16});
    return true;
  });
  return 0;
}

// "%3d:%s": a master number and the name of its record (empty when there is none).
void numbered_name(result_list& rl, int k, int n, int16_t number) {
  std::string name;
  input_master_name(n, number, name);
  rl.text(k, "%3d:%s", number, name.c_str());
}

int case_faces(result_list& rl) {
  static const char* const kMat[] = {"構造用合板", "せっこうボード", "ＣＬＴパネル"};
  input_each(rl, WF_WK_SEINO, [&](int32_t r, const bytes& b) {
    lead(rl, r, b);
    const int mat = raw_at<int16_t>(b, 10);
    put(rl, 2, pick(kMat, mat));
    rl.real(3, raw_at<float>(b, 12));
    rl.int16(4, raw_at<int16_t>(b, 16));
    rl.int16(5, raw_at<int16_t>(b, 20));
    if (mat != 2) {  // a CLT panel has no boards, nails nor sheathing of its own
      shorts(rl, 6, b, {24, 28, 32, 22, 26, 30, 34});
      numbered_name(rl, 13, WF_WK_KGTAI, raw_at<int16_t>(b, 36));
      numbered_name(rl, 14, WF_WK_MENSEN, raw_at<int16_t>(b, 38));
    }
    if (raw_at<uint8_t>(b, 18) != 0) {
      put(rl, 15, sj("有効"));
      rl.fixed(16, "%6.2f", raw_at<float>(b, 84));
      rl.fixed(17, "%6.2f", raw_at<float>(b, 88));
      rl.fixed(18, "%4.2f", raw_at<float>(b, 92));
    } else {
      put(rl, 15, sj("無効"));
      put(rl, 16, "  -   ");
      put(rl, 17, "  -   ");
      put(rl, 18, "  - ");
    }
    return true;
  });
  return 0;
}

// The capacity-case factor of a hardware entry: its stored value, 1.5 when that is near 0.
float hardware_factor(float k) { return k >= 0.0001f || k <= -0.0001f ? k : 1.5f; }

int case_hardware(result_list& rl) {
  input_each(rl, WF_WK_KANA, [&](int32_t r, const bytes& b) {
    if (raw_at<uint8_t>(b, 78) != 0) return false;  // a tie rod: listed by 744
    lead(rl, r, b, 10);
    rl.text(2, "%s", raw_text(b, 12, 24).c_str());
    put(rl, 3, raw_at<uint8_t>(b, 76) != 0 ? sj(" 短期") : sj(" 長期"));
    rl.int16(4, raw_at<uint8_t>(b, 77));
    const float k = hardware_factor(raw_at<float>(b, 80));
    for (int i = 0; i < 4; ++i) {
      const float v = raw_at<float>(b, 36 + 4 * static_cast<size_t>(i));
      rl.real(5 + i, v);
      rl.real(10 + i, v * k);
    }
    rl.real(9, k);
    return true;
  });
  return 0;
}

int case_tie_rods(result_list& rl) {
  input_each(rl, WF_WK_KANA, [&](int32_t r, const bytes& b) {
    if (raw_at<uint8_t>(b, 78) == 0) return false;
    lead(rl, r, b, 10);
    rl.text(2, "%s", raw_text(b, 12, 24).c_str());
    rl.int16(3, raw_at<uint8_t>(b, 77));
    rl.int16(4, raw_at<int16_t>(b, 86));
    reals(rl, 5, b, {72, 68, 88});
    rl.int16(8, raw_at<int16_t>(b, 84));
    rl.real(9, raw_at<float>(b, 80));
    return true;
  });
  return 0;
}

}  // namespace

void input_masters_bind() {
  input_case_bind(109, case_loads);
  input_case_bind(110, case_strengths);
  input_case_bind(111, case_nails);
  input_case_bind(112, case_sheathing);
  input_case_bind(113, case_factors);
  input_case_bind(114, case_sizes);
  input_case_bind(115, case_faces);
  input_case_bind(116, case_hardware);
  input_case_bind(744, case_tie_rods);
}
