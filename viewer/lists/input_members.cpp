// The member lists: wall-end hardware (72, two hardware sets an entry), sills (73) and
// secondary members (191), one line per named entry with the names of the master records
// the entry refers to. An entry whose master record exists but cannot be read is dropped
// (73, 191) and its line emptied again; a master number past the master's records leaves the
// name empty and is said in the run log.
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

void put(result_list& rl, int k, const char* s) {
  if (s) rl.text(k, "%s", s);
}

// A hardware factor shown as stored, 1.00 for a magnitude below 0.01.
float shown_factor(float f) { return f < 0.01f && f > -0.01f ? 1.0f : f; }

// One hardware set of a wall-end entry into fields k to k + 5.
void hardware_set(result_list& rl, int k, const bytes& b, int set, int32_t r) {
  const size_t s = static_cast<size_t>(set);
  if (raw_at<int16_t>(b, 24 + 2 * s) != 0) {  // no hardware at this end
    put(rl, k, sj("なし"));
    put(rl, k + 1, sj("   ―"));
    for (int i = 2; i < 5; ++i) put(rl, k + i, sj(" ―"));
    put(rl, k + 5, sj("     ―"));
    return;
  }
  put(rl, k, sj("あり"));
  input_ref(rl, k + 1, WF_WK_KANA, raw_at<int16_t>(b, 12 + 2 * s), WF_WKLIST, r);
  rl.text(k + 2, "%3d", raw_at<int16_t>(b, 28 + 2 * s));
  rl.text(k + 3, "%3d", raw_at<int16_t>(b, 20 + 2 * s));
  rl.text(k + 4, "%3d", raw_at<int16_t>(b, 16 + 2 * s));
  const size_t count_at = set == 0 ? 32 : 36;
  const std::string f = result_real_text("%4.2f", shown_factor(raw_at<float>(b, 40 + 4 * s)));
  rl.text(k + 5, sj("%4d × %s"), raw_at<int16_t>(b, count_at), f.c_str());
}

int case_hardware_list(result_list& rl) {
  input_each(rl, WF_WKLIST, [&](int32_t r, const bytes& b) {
    rl.int16(0, r + 1);
    rl.text(1, "%s", raw_text(b, 0, 10).c_str());
    hardware_set(rl, 2, b, 0, r);
    hardware_set(rl, 8, b, 1, r);
    return true;
  });
  return 0;
}

int case_sills(result_list& rl) {
  input_each(rl, WF_WK_DODAI, [&](int32_t r, const bytes& b) {
    rl.int16(0, r + 1);
    rl.text(1, "%s", raw_text(b, 0, 10).c_str());
    rl.fixed(2, "%5.1f", raw_at<float>(b, 12));
    rl.fixed(6, "%5.1f", raw_at<float>(b, 24));
    if (input_ref(rl, 3, WF_MTETSU, raw_at<int16_t>(b, 16), WF_WK_DODAI, r) < 0 ||
        input_ref(rl, 4, WF_WK_KYODO, raw_at<int16_t>(b, 18), WF_WK_DODAI, r) < 0 ||
        input_ref(rl, 5, WF_WK_SUNPO, raw_at<int16_t>(b, 20), WF_WK_DODAI, r) < 0) {
      rl.skip(WF_WK_DODAI, r, "a master record it names cannot be read");
      return false;
    }
    return true;
  });
  return 0;
}

// The secondary members: kind k decides which values a member has; the others show a dash.
int case_secondary(result_list& rl) {
  static const char* const kKind[] = {"たるき(一般)", "たるき(軒)", "梁(一般)", "梁(片持)", nullptr,
                                      "根太",         "たて枠",     "耐風梁"};
  static const char* const kUse[] = {"縦使い", "横使い"};
  input_each(rl, WF_WK_2JIZAI, [&](int32_t r, const bytes& b) {
    const int k = raw_at<uint8_t>(b, 10);
    auto f = [&](size_t off) { return static_cast<double>(raw_at<float>(b, off)); };
    auto val = [&](int field, const char* fmt, size_t off) { rl.fixed(field, fmt, f(off)); };
    auto dash = [&](int field, const char* d) { put(rl, field, sj(d)); };
    const bool cant = k == 1 || k == 3, stud = k == 6, wind = k == 7, joist = k == 5;
    rl.text(0, "%s", raw_text(b, 0, 10).c_str());
    rl.int16(1, rl.L);
    rl.text(2, "%s", raw_text(b, 16, 20).c_str());
    if (k >= 0 && k < 8 && kKind[k]) put(rl, 3, sj(kKind[k]));
    cant ? dash(4, "－") : val(4, "%5.1f", 84);
    cant ? val(5, "%5.1f", 80) : dash(5, " －");
    rl.text(6, "%2d", raw_at<uint8_t>(b, 14));
    const int use = raw_at<uint8_t>(b, 15);
    if (use == 0 || use == 1) put(rl, 7, sj(kUse[use]));
    val(8, "%5.1f", 96);
    stud || wind ? dash(9, "  －") : val(9, "%6.1f", 100);
    wind ? dash(10, "  －") : val(10, "%6.1f", 132);
    stud ? val(11, "%6.1f", 144) : joist || wind ? dash(11, "  －") : val(11, "%6.1f", 108);
    stud ? val(12, "%6.1f", 148) : joist || wind ? dash(12, "  －") : val(12, "%6.1f", 112);
    joist ? dash(13, "  －") : val(13, "%5.2f", 116);
    val(14, "%4.2f", 128);
    stud || wind ? dash(15, " －") : val(15, "%4.1f", 140);
    val(17, "%5.1f", 88);
    if (k == 0 || k == 1) {
      const std::string t = result_real_text("%4.2f", f(92));
      if (!t.empty()) rl.text(18, "%s/10", t.c_str());
    } else {
      dash(18, "   －");
    }
    stud || wind ? dash(19, "  －") : val(19, "%6.1f", 104);
    if (stud) {
      val(20, "%6.1f", 152);
      val(21, "%6.1f", 156);
    }
    joist ? dash(22, "  －") : val(22, "%5.3f", 120);
    stud ? dash(23, "　－") : val(23, "%4.2f", 136);
    if (stud)
      dash(24, "　－");
    else
      rl.text(24, "1/%3d", raw_at<int16_t>(b, 40));
    if (input_ref(rl, 16, WF_WK_SUNPO, raw_at<int16_t>(b, 36), WF_WK_2JIZAI, r) < 0 ||
        input_ref(rl, 25, WF_WK_KYODO, raw_at<int16_t>(b, 38), WF_WK_2JIZAI, r) < 0) {
      rl.skip(WF_WK_2JIZAI, r, "a master record it names cannot be read");
      return false;
    }
    return true;
  });
  return 0;
}

}  // namespace

void input_members_bind() {
  input_case_bind(72, case_hardware_list);
  input_case_bind(73, case_sills);
  input_case_bind(191, case_secondary);
}
