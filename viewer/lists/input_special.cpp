// The special members the engine designs with the plane-frame solver: roof trusses (47),
// overhangs (239) and basement boxes (237). A truss or overhang fills one line whose fields
// the template lays out over several printed rows (the row titles are fields of their own);
// a box fills six lines, or one a span when it has more.
#include <string>
#include <vector>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "viewer/lists/input_list.h"

namespace {

using list_rec::raw_at;
using list_rec::raw_text;
using bytes = std::vector<char>;

// Storage limit as well as a print limit: case_boxes steps through the 48-byte span groups of a
// box by line number, so with ten lines the last group read ends at byte 304 + 480 = 784, before
// the values box_line takes from byte 832 on.
constexpr int kBoxLines = 10;  // lines a box can fill: one a span up to ten spans
constexpr int kBoxRows = 6;    // lines of a box with up to six spans

// Converts the literal with sj before it is written, and passes it as an argument of "%s", so a
// percent sign in a text is never taken as a format.
void put(result_list& rl, int k, const char* utf8) { rl.text(k, "%s", sj(utf8)); }
// The bytes at off must hold a float, since the value is read by offset alone; whole numbers go
// through rl.text or are converted first.
void fixed(result_list& rl, int k, const char* fmt, const bytes& b, size_t off) {
  rl.fixed(k, fmt, raw_at<float>(b, off));
}
// Any value other than 1 or 2 writes nothing to the field.
void flag(result_list& rl, int k, int v) {
  if (v == 1) put(rl, k, "        計算指定:ON");
  if (v == 2) put(rl, k, "        計算指定:OFF");
}
// "%20s" of a text of n bytes at off.
void text20(result_list& rl, int k, const bytes& b, size_t off, const char* fmt = "%20s") {
  // Reads at most 20 bytes. The default format sets the text to the right; box_line passes "%-20s"
  // to set it to the left.
  rl.text(k, fmt, raw_text(b, off, 20).c_str());
}

// A truss member group m into fields k to k + 2: its size name, count and factor; or the
// dashes of a member the shape does not have. False when its size cannot be read.
bool truss_member(result_list& rl, int k, const bytes& b, int m, bool has, int32_t r) {
  // A member the shape lacks counts as success and its bytes are not read, so it cannot make the
  // whole truss fail.
  if (!has) {
    put(rl, k, "    －");
    put(rl, k + 1, "－");
    put(rl, k + 2, " －");
    return true;
  }
  // Member groups are 96 bytes apart from byte 264. For m = 2 the group starts at 456: count at
  // 456, size number at 458, factor at 488.
  const size_t at = 264 + 96 * static_cast<size_t>(m);
  // The size comes first, so on failure the count and factor stay unwritten and the caller drops
  // the truss.
  if (input_ref(rl, k, WF_WK_SUNPO, raw_at<int16_t>(b, at + 2), WF_WK_TRUSS, r) < 0) return false;
  rl.text(k + 1, "%2d", raw_at<int16_t>(b, at));
  fixed(rl, k + 2, "%4.2f", b, at + 32);
  return true;
}

// Plain values are written first in field order, then the names that depend on other records.
// Field numbers follow the printed rows, so one member group is spread over distant fields, such
// as title 13 with values 14 to 16, and title 26 with values 27 to 29.
int case_trusses(result_list& rl) {
  static const char* const kShape[] = {"キングトラス", "クイーントラス", "フィンクトラス", "ハウトラス",
                                       "アティックトラス", "シザーズトラス", "台形トラス"};
  input_each(rl, WF_WK_TRUSS, [&](int32_t r, const bytes& b) {
    // The shape code decides the name, two optional values and which member groups exist. With s =
    // 3, field 5 shows the number at byte 64, field 42 a dash, member groups 0, 1 and 3 are read,
    // and groups 2 and 4 become dashes.
    const int s = raw_at<uint8_t>(b, 30);
    rl.text(0, "%3d", r + 1);
    rl.int16(1, rl.L);
    rl.text(2, "%s", raw_text(b, 0, 10).c_str());
    text20(rl, 3, b, 10);
    fixed(rl, 4, "%6.1f", b, 132);
    if (s == 3 || s == 4 || s == 6)
      rl.text(5, "%3d", raw_at<int16_t>(b, 64));
    else
      put(rl, 5, " －");
    fixed(rl, 6, "    %6.1f", b, 148);
    fixed(rl, 7, "%6.1f", b, 180);
    fixed(rl, 8, "%6.2f", b, 164);
    put(rl, 9, "長 期");
    fixed(rl, 10, "%6.2f", b, 200);
    fixed(rl, 11, "%6.2f", b, 204);
    put(rl, 13, "上弦材");
    fixed(rl, 17, "%6.1f", b, 120);
    const std::string pitch = result_real_text("%5.2f", raw_at<float>(b, 188));
    // "/10" is added only to a text that has digits, so an empty value does not print a lone
    // suffix.
    if (!pitch.empty()) rl.text(18, "%s/10", pitch.c_str());
    fixed(rl, 19, "    %6.1f", b, 152);
    fixed(rl, 20, "%6.1f", b, 184);
    fixed(rl, 21, "%6.2f", b, 168);
    put(rl, 22, "積 雪");
    fixed(rl, 23, "%6.2f", b, 208);
    fixed(rl, 24, "%6.2f", b, 212);
    put(rl, 26, "下弦材");
    // The code is a raw byte, so it is checked before it indexes the seven names; 0 or anything
    // above 7 leaves the field unset.
    if (s >= 1 && s <= 7) put(rl, 30, kShape[s - 1]);
    fixed(rl, 31, "%6.1f", b, 124);
    rl.text(32, "%3d", raw_at<uint8_t>(b, 31));
    fixed(rl, 33, "    %6.1f", b, 156);
    fixed(rl, 34, "%6.2f", b, 172);
    put(rl, 35, "風 圧");
    fixed(rl, 36, "%6.2f", b, 216);
    fixed(rl, 37, "%6.2f", b, 220);
    put(rl, 38, " 束材");
    if (s == 5 || s == 6)
      fixed(rl, 42, "%6.1f", b, 128);
    else
      put(rl, 42, "  －");
    const int planes = raw_at<uint8_t>(b, 32);
    if (planes == 1) put(rl, 43, "１面せん断");
    if (planes == 2) put(rl, 43, "２面せん断");
    rl.text(44, "%s", "          ");
    fixed(rl, 45, "%6.2f", b, 176);
    put(rl, 46, "ｸﾘｰﾌﾟ");
    fixed(rl, 47, "%6.2f", b, 224);
    fixed(rl, 48, "%6.2f", b, 228);
    put(rl, 49, " 斜材");
    flag(rl, 54, raw_at<uint8_t>(b, 33));
    put(rl, 55, "平行材");
    // The chain stops at the first reference that fails, leaving the later ones unwritten. It
    // decides the lambda's result, so one unreadable master record rejects the whole truss, unlike
    // an overhang.
    const bool ok = input_ref(rl, 12, WF_WK_KYODO, raw_at<int16_t>(b, 60), WF_WK_TRUSS, r) == 0 &&
                    input_ref(rl, 25, WF_WK_KGTAI, raw_at<int16_t>(b, 62), WF_WK_TRUSS, r) == 0 &&
                    truss_member(rl, 14, b, 0, true, r) && truss_member(rl, 27, b, 1, true, r) &&
                    truss_member(rl, 39, b, 2, s != 3, r) && truss_member(rl, 50, b, 3, s != 1, r) &&
                    truss_member(rl, 56, b, 4, s == 5 || s == 7, r);
    if (!ok) rl.skip(WF_WK_TRUSS, r, "a master record it names cannot be read");
    return ok;
  });
  return 0;
}

// Values and titles come from two tables of field numbers, so moving a field of the template means
// changing its number there. The remaining fields are written one by one.
int case_overhangs(result_list& rl) {
  input_each(rl, WF_OHAN_INP, [&](int32_t r, const bytes& b) {
    rl.text(0, "%3d", r + 1);
    rl.int16(1, rl.L);
    rl.text(2, "%s", raw_text(b, 0, 10).c_str());
    text20(rl, 3, b, 10);
    rl.text(4, "%4d", raw_at<uint8_t>(b, 30));
    struct cell {
      int k;
      const char* fmt;
      size_t off;
    };
    // Each entry must point to a float, because fixed reads all of them that way: {5, "%7.1f", 88}
    // prints bytes 88 to 91 into field 5.
    static const cell kValues[] = {
        {5, "%7.1f", 88},   {7, "%7.1f", 100},  {9, "%7.1f", 104},  {11, "%6.2f", 136}, {13, "%6.2f", 148},
        {14, "%6.1f", 132}, {15, "%6.2f", 172}, {17, "%6.1f", 80},  {20, "%7.1f", 108}, {22, "%7.1f", 112},
        {24, "%6.2f", 140}, {26, "%6.2f", 144}, {27, "%7.2f", 164}, {28, "%6.2f", 176}, {31, "%6.1f", 84},
        {32, "%7.1f", 96},  {34, "%7.1f", 116}, {36, "%7.1f", 120}, {38, "%6.2f", 156}, {40, "%6.2f", 152},
        {41, "%6.1f", 168}, {42, "%6.2f", 180}, {46, "%7.1f", 124}, {48, "%7.1f", 128}};
    for (const cell& c : kValues) fixed(rl, c.k, c.fmt, b, c.off);
    // Titles that run down the printed rows are split by character: fields 6 and 33 make 一般, and
    // fields 8, 21, 35 and 47 make はね出し.
    static const std::pair<int, const char*> kTitles[] = {
        {6, "一"}, {8, "は"}, {10, "長 期"}, {12, "地 震"}, {21, "ね"}, {23, "積雪L"}, {25, "風 圧"},
        {33, "般"}, {35, "出"}, {37, "積雪K"}, {39, "ｸﾘｰﾌﾟ"}, {47, "し"}};
    for (const auto& [k, t] : kTitles) put(rl, k, t);
    const std::string pitch = result_real_text("%5.2f", raw_at<float>(b, 92));
    if (!pitch.empty()) rl.text(18, "%s/10", pitch.c_str());
    rl.text(19, "%s", "  ");
    flag(rl, 45, raw_at<uint8_t>(b, 31));
    // A name that cannot be read is left empty; the overhang is still listed.
    input_ref(rl, 16, WF_WK_SUNPO, raw_at<int16_t>(b, 48), WF_OHAN_INP, r);
    input_ref(rl, 29, WF_WK_KYODO, raw_at<int16_t>(b, 50), WF_OHAN_INP, r);
    input_ref(rl, 43, WF_WK_KANA, raw_at<int16_t>(b, 52), WF_OHAN_INP, r);
    return true;
  });
  return 0;
}

// Only 1 gives あり; 0 and every other value give なし.
const char* yes_no(int v) { return v == 1 ? " あり" : " なし"; }
// The null pointer tells box_line to leave the field unset for a code other than 1 or 2.
const char* consider(int v) { return v == 1 ? "考慮する" : v == 2 ? "考慮しない" : nullptr; }

// Line j of a box: the values of its element row j (0 left wall, 1 middle wall, 2 right
// wall, 3 top slab, 4 bottom slab) and of the box itself.
void box_line(result_list& rl, const bytes& b, int j, const std::string& concrete, const std::string& bars) {
  static const char* const kElement[] = {"左壁", "中壁", "右壁", "頂版", "底版"};
  static const char* const kSide[] = {" 左方向", " 右方向", " 両方向"};
  // The bottom slab's values stand in slot 5, not 4, in each of the element arrays. For j = 4
  // field 8 therefore reads the float at 132 + 20 = 152.
  const size_t i = static_cast<size_t>(j == 4 ? 5 : j);
  const int n = raw_at<int16_t>(b, 54);
  switch (j) {
    case 0: {
      rl.text(2, "%s", raw_text(b, 0, 10).c_str());
      rl.text(3, "%3d", n);
      fixed(rl, 4, "%7.3f", b, 128);
      const int side = raw_at<uint8_t>(b, 30);
      if (side >= 0 && side <= 2) put(rl, 5, kSide[side]);
      rl.text(6, "%s", concrete.c_str());
      fixed(rl, 13, "%8.1f", b, 156);
      fixed(rl, 14, " %7.2f", b, 168);
      fixed(rl, 15, "%7.1f", b, 184);
      break;
    }
    case 1: {
      fixed(rl, 4, "%7.3f", b, 208);
      const int term = raw_at<uint8_t>(b, 36);
      if (term == 1) put(rl, 5, "長期解析");
      if (term == 2) put(rl, 5, "短期解析");
      rl.text(6, "%s", bars.c_str());
      fixed(rl, 13, "%6.0f", b, 220);
      fixed(rl, 14, " %7.2f", b, 212);
      fixed(rl, 15, "%7.1f", b, 188);
      break;
    }
    case 2:
      text20(rl, 2, b, 10, "%-20s");
      put(rl, 4, yes_no(raw_at<uint8_t>(b, 31)));
      if (const char* c = consider(raw_at<uint8_t>(b, 37))) put(rl, 5, c);
      rl.text(6, "  %3d", raw_at<int16_t>(b, 56));
      fixed(rl, 13, "%8.1f", b, 224);
      fixed(rl, 14, " %7.2f", b, 172);
      fixed(rl, 15, " %6.1f", b, 192);
      break;
    case 3:
      put(rl, 4, yes_no(raw_at<uint8_t>(b, 32)));
      if (const char* c = consider(raw_at<uint8_t>(b, 35))) put(rl, 5, c);
      // Whole numbers formatted as reals are converted first.
      rl.fixed(6, "%5.0f", static_cast<double>(raw_at<int16_t>(b, 832)));
      fixed(rl, 13, "%9.2f", b, 164);
      fixed(rl, 14, " %7.2f", b, 216);
      fixed(rl, 15, " %6.1f", b, 196);
      break;
    case 4:
      flag(rl, 2, raw_at<uint8_t>(b, 34));
      rl.fixed(6, "%5.0f", static_cast<double>(raw_at<int16_t>(b, 834)));
      fixed(rl, 14, "%7.1f", b, 176);
      fixed(rl, 15, " %6.1f", b, 200);
      break;
    case 5: {
      const std::string a = result_real_text("%5.2f", raw_at<float>(b, 228));
      const std::string c = result_real_text("%5.2f", raw_at<float>(b, 232));
      rl.text(6, "%s%s", a.c_str(), c.c_str());
      fixed(rl, 14, "%7.1f", b, 180);
      break;
    }
    default: break;
  }
  if (j >= 1 && j <= 4) {
    if (n < j)
      put(rl, 3, "   ―");
    else
      fixed(rl, 3, "%7.3f", b, 108 + 4 * static_cast<size_t>(j));
  }
  if (j <= 4) {
    put(rl, 7, kElement[j]);
    fixed(rl, 8, "%5.1f", b, 132 + 4 * i);
    rl.text(9, "D%2d  D%2d", raw_at<int16_t>(b, 62 + 2 * i), raw_at<int16_t>(b, 86 + 2 * i));
    rl.text(10, "%3d", raw_at<int16_t>(b, 98 + 2 * i));
    rl.text(11, "%3d", raw_at<int16_t>(b, 74 + 2 * i));
    rl.text(12, "%3d", raw_at<int16_t>(b, 836 + 2 * i));
  }
}

int case_boxes(result_list& rl) {
  input_each(rl, WF_BOX_INP, [&](int32_t r, const bytes& b) {
    std::string concrete, bars;
    // Neither result is checked, so a box is still listed when a material name cannot be had.
    input_master_name(WF_MCONC, raw_at<int16_t>(b, 58), concrete);
    input_master_name(WF_MTETSU, raw_at<int16_t>(b, 60), bars);
    const int spans = raw_at<uint8_t>(b, 33);
    // Three spans give six lines with span text on the first three; eight spans give eight lines,
    // of which 6 and 7 hold span text only; twelve stop at ten lines.
    for (int j = 0; j < kBoxLines && (j < kBoxRows || j < spans); ++j) {
      // Tested before every line, not once a box, because one record can take up to ten lines.
      if (!rl.room()) return false;
      rl.text(0, "%3d", r + 1);
      rl.int16(1, r);
      box_line(rl, b, j, concrete, bars);
      if (j < spans) {
        // Span groups are 48 bytes long from byte 304. For j = 2 the position code is at 400 and
        // the three reals are at 416, 420 and 424.
        const size_t e = 304 + 48 * static_cast<size_t>(j);
        const int pos = raw_at<int16_t>(b, e);
        const char* where = pos == 0 ? sj("頂") : pos == 1 ? sj("底") : "";
        const std::string p = result_real_text("%5.2f", raw_at<float>(b, e + 16));
        const std::string v = result_real_text("%6.1f", raw_at<float>(b, e + 20));
        const std::string h = result_real_text("%6.1f", raw_at<float>(b, e + 24));
        rl.text(16, "%2d.%s %s %s  %2s", j + 1, p.c_str(), v.c_str(), h.c_str(), where);
      }
      // Repeats the loop's condition for j + 1, so that next is called only between lines; the two
      // must change together.
      if (j + 1 < kBoxLines && (j + 1 < kBoxRows || j + 1 < spans)) rl.next();
    }
    return true;  // the loop ends the box's last line
  });
  return 0;
}

}  // namespace

// The handlers are local to this unit, so they can be reached only after this has bound them to
// their item numbers.
void input_special_bind() {
  input_case_bind(47, case_trusses);
  input_case_bind(239, case_overhangs);
  input_case_bind(237, case_boxes);
}
