// The lists of CLT panel construction (out_clt_list): the lamina grades (217), the panel
// types with their layers (218), the CLT walls of the wall list with their finish slots
// (745) and the panel types the CLT walls use (746).
#include <array>
#include <string>
#include <vector>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/input_list.h"

namespace {

using list_rec::raw_at;
using list_rec::raw_text;
using bytes = std::vector<char>;

constexpr int kLayers = 9;       // layers of a panel that are listed
// Ten is also the record's own limit: the finish numbers are two bytes each from offset 36, so
// slot ten ends at 56, where the four-byte values of the slots begin. A larger count would read
// those values as finish numbers.
constexpr int kSlots = 10;       // finish slots of a wall entry
// A panel type numbered above 32 is neither marked nor listed by code 746.
constexpr int kMarkedPanels = 32;  // panel types the list of panels in use can mark

int case_laminae(result_list& rl) {
  input_each(rl, WF_LAMINA, [&](int32_t r, const bytes& b) {
    rl.int16(0, r + 1);
    rl.text(1, "%s", raw_text(b, 0, 36).c_str());
    rl.text(2, "%s", raw_text(b, 36, 24).c_str());
    const bool machine = raw_at<int16_t>(b, 136) == 0, first = raw_at<int16_t>(b, 138) == 0;
    if (machine)
      rl.text(3, "%s %s", sj("機械等級区分"), first ? sj(" Ａ") : sj(" Ｂ"));
    else
      rl.text(3, "%s %s", sj("目視等級区分"), first ? sj("一等") : sj("二等"));
    int k = 4;
    // The six values fill fields 4 to 9 in this order; offset 184 is passed over, so the offsets
    // are not an even run.
    for (size_t off : {164, 168, 172, 176, 180, 188}) rl.real(k++, raw_at<float>(b, off));
    return true;
  });
  return 0;
}

// A float shown as a whole number ("%5d"), truncated.
void whole(result_list& rl, int k, const bytes& b, size_t off) { rl.text(k, "%5d", result_trunc(raw_at<float>(b, off))); }

// The lines of panel type r: the head with the strong-axis row, the weak-axis row, one line a
// layer (at most nine; a panel without layers still has its head line).
void panel_lines(result_list& rl, int32_t r, const bytes& b) {
  const int layers = raw_at<int16_t>(b, 102);
  // The k == 0 test gives a panel with no layers its head line. The weak-axis row shares the line
  // of the second layer, so it appears only from two layers up.
  for (int k = 0; k < kLayers && (k == 0 || k < layers); ++k) {
    // Room is tested before each line, so a list that fills up can end in the middle of a panel.
    if (!rl.room()) return;
    if (k == 0) {
      rl.text(0, "%2d", r + 1);
      rl.text(1, "%12s", raw_text(b, 0, 100).c_str());
      rl.text(2, "%2d", raw_at<int16_t>(b, 108));
      rl.text(3, "%3d", raw_at<int16_t>(b, 114));
      rl.text(4, "%2d", raw_at<int16_t>(b, 112));
      rl.text(5, "%2d", raw_at<int16_t>(b, 100));
      rl.text(6, "%2d", layers);
      rl.text(7, "%3d", raw_at<int16_t>(b, 110));
      rl.text(10, "%s", sj("強 軸"));
      int f = 11;
      for (size_t off : {156, 164, 172, 188}) rl.fixed(f++, "%5.2f", raw_at<float>(b, off));
      whole(rl, 15, b, 204);
      whole(rl, 16, b, 220);
      rl.fixed(17, "%5.2f", raw_at<float>(b, 180));
      rl.fixed(18, "%5.2f", raw_at<float>(b, 192));
      rl.fixed(19, "%5.3f", raw_at<float>(b, 196));
      whole(rl, 20, b, 212);
      rl.fixed(21, "%4.1f", raw_at<float>(b, 228));
    } else if (k == 1) {
      rl.text(10, "%s", sj("弱 軸"));
      int f = 11;
      // Each weak-axis value lies four bytes after its strong-axis partner, 160 after 156 for
      // instance. Fields 14, 16 and 18 have no partner and stay empty on this row.
      for (size_t off : {160, 168, 176}) rl.fixed(f++, "%5.2f", raw_at<float>(b, off));
      whole(rl, 15, b, 208);
      rl.fixed(17, "%5.2f", raw_at<float>(b, 184));
      rl.fixed(19, "%5.3f", raw_at<float>(b, 200));
      whole(rl, 20, b, 216);
      rl.fixed(21, "%4.1f", raw_at<float>(b, 232));
    }
    // Needed for the head line of a panel without layers, which must not read a first layer.
    if (k < layers) {
      // Layers are 168 bytes apart: the third (k = 2) starts 336 further on, with its direction
      // flag at 588 and its lamina number at 652.
      const size_t at = static_cast<size_t>(k) * 168;
      rl.text(8, "%d %s", k + 1, raw_at<uint8_t>(b, 252 + at) == 0 ? sj("平行") : sj("直交"));
      const int16_t lamina = raw_at<int16_t>(b, 316 + at);
      std::string name;
      if (input_master_name(WF_LAMINA, lamina, name)) rl.text(9, "%2d.%s", lamina, name.c_str());
    }
    rl.next();
  }
}

int case_panels(result_list& rl) {
  input_each(rl, WF_CLT, [&](int32_t r, const bytes& b) {
    panel_lines(rl, r, b);
    return false;  // panel_lines ends its own lines; the loop clears the next, still empty one
  });
  return 0;
}

// Fields 12 to 17 of a CLT wall with an end column: its number and its CLIST entry.
void end_column(result_list& rl, int16_t number) {
  rl.text(12, "%3d", number);
  bytes c;
  // The number is one-based, hence the - 1. It is already printed by now, so a zero or unreadable
  // entry leaves only fields 13 to 17 empty.
  if (number <= 0 || !input_read(WF_CLIST, number - 1, c)) return;
  rl.text(13, "%s", raw_text(c, 0, 12).c_str());
  rl.text(14, "%d", raw_at<int16_t>(c, 20));
  rl.text(15, "%d", raw_at<int16_t>(c, 22));
  std::string name;
  if (input_master_name(WF_WK_KYODO, raw_at<int16_t>(c, 24), name)) rl.text(16, "%8s", name.c_str());
  if (raw_at<uint8_t>(c, 12) == 0 && input_master_name(WF_WK_KANA, raw_at<int16_t>(c, 26), name))
    rl.text(17, "%8s", name.c_str());
}

int case_clt_walls(result_list& rl) {
  static const char* const kKind[] = {"  耐 力 壁  ", "  支 持 壁  ", " 間仕切り壁"};
  wkhan2_rec opts{};
  // The result is not tested: opts starts zeroed, and method 0 is the one that prints field 10.
  view_read(WF_WKHAN2, 0, opts);
  const int32_t count = wfc_rcnt(WF_WLIST);
  bytes b;
  for (int32_t r = 0; r < count; ++r) {
    // An unreadable wall ends the whole list with -1, while a full list ends it with 0 and keeps
    // the lines written.
    if (!input_read(WF_WLIST, r, b)) return -1;
    if (b[0] == 0 || raw_at<uint8_t>(b, 118) == 0) continue;
    const int slots = raw_at<int16_t>(b, 34);
    // The wall's own fields go on the line of its first slot, so a wall with no slots still gets
    // one line.
    for (int m = 0; m < kSlots && (m == 0 || m < slots); ++m) {
      if (!rl.room()) return 0;
      if (m == 0) {
        rl.text(0, "%s", raw_text(b, 0, 10).c_str());
        const int kind = raw_at<int16_t>(b, 10);
        if (kind >= 1 && kind <= 3) rl.text(1, "%s", sj(kKind[kind - 1]));
        const int faces = raw_at<int16_t>(b, 14);
        rl.text(2, "%s", faces == 0 ? sj("無し") : faces == 1 ? sj("片面") : sj("両面"));
        rl.text(3, "%5ld", static_cast<long>(raw_at<int32_t>(b, 16)));
        const int pos = raw_at<int16_t>(b, 20);
        rl.text(4, "%s", pos == 1 ? sj("上下") : pos == 2 ? sj("左右") : pos == 3 ? sj(" 下 ") : sj(" 上 "));
        rl.text(5, "%2d", slots);
        std::string name;
        if (input_master_name(WF_CLT, raw_at<int16_t>(b, 98), name)) rl.text(9, "%s", name.c_str());
        if (opts.head.method == 0) rl.fixed(10, "%4.1f", raw_at<float>(b, 112));
        if (raw_at<uint8_t>(b, 116) == 0 && input_master_name(WF_WK_SEINO, raw_at<int16_t>(b, 108), name))
          rl.text(11, "%s", name.c_str());
        if (raw_at<uint8_t>(b, 119) != 0) end_column(rl, raw_at<int16_t>(b, 128));
      }
      const int16_t finish = raw_at<int16_t>(b, 36 + 2 * static_cast<size_t>(m));
      std::string name;
      // A slot without a finish still ends its line, and the number printed is its position: with
      // slots 1 and 3 filled, the third line reads 3, not 2.
      if (finish > 0 && input_master_name(WF_MSLBDL, finish, name)) {
        rl.text(6, "%2d.", m + 1);
        rl.text(7, "%s", name.c_str());
        rl.text(8, "%4ld", static_cast<long>(raw_at<int32_t>(b, 56 + 4 * static_cast<size_t>(m))));
      }
      rl.next();
    }
  }
  return 0;
}

// Marking first and listing afterwards prints each panel type once, in master order, however many
// walls use it.
int case_panels_in_use(result_list& rl) {
  // Indexed by the one-based panel number, hence the extra element; element 0 is never set.
  std::array<bool, kMarkedPanels + 1> used{};
  const int32_t walls = wfc_rcnt(WF_WLIST);
  bytes b;
  for (int32_t r = 0; r < walls; ++r) {
    if (!input_read(WF_WLIST, r, b)) return -1;
    const int16_t n = raw_at<int16_t>(b, 98);
    // The range test on n also guards the array index below.
    if (b[0] != 0 && raw_at<float>(b, 104) == 0.0f && raw_at<uint8_t>(b, 118) != 0 && n > 0 && n <= kMarkedPanels)
      used[static_cast<size_t>(n)] = true;
  }
  // The cap keeps r + 1 within the marks: the last r is 31, which looks up element 32.
  const int32_t panels = std::min<int32_t>(wfc_rcnt(WF_CLT), kMarkedPanels);
  for (int32_t r = 0; r < panels; ++r) {
    if (!used[static_cast<size_t>(r + 1)] || !input_read(WF_CLT, r, b) || b[0] == 0) continue;
    // No room test is needed here, since panel_lines makes its own and writes nothing once the
    // list is full.
    panel_lines(rl, r, b);
  }
  return 0;
}

}  // namespace

int out_clt_list(int16_t code, int16_t item) { return out_input_list(code, item); }

// The case functions are local to this file and referred to only here, so a code without its bind
// line has no way to reach its function.
void input_clt_bind() {
  list_family_bind(LIST_CLT, out_clt_list, input_case_has);
  input_case_bind(217, case_laminae);
  input_case_bind(218, case_panels);
  input_case_bind(745, case_clt_walls);
  input_case_bind(746, case_panels_in_use);
  member_clt_bind();
}
