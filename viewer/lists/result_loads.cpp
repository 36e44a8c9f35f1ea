// The lists of the vertical loads: the load terms of the wall beams and girders (code 122,
// "壁梁 C, Mo, Qo") and the wall axial forces with their storey totals (code 123, "壁軸力表").
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/walldiv.h"
#include "platform/plat_text.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kCodeBeams = 122, kCodeColumns = 123;

// The float at byte off of a record (the lists name the load terms by their bytes).
template <class T>
double at(const T& rec, size_t off) {
  float v = 0;
  if (off + sizeof v <= sizeof rec) std::memcpy(&v, reinterpret_cast<const char*>(&rec) + off, sizeof v);
  return v;
}

bool named(const char* label) { return label[0] != 0; }

// ---- 122: wall beams and girders ---------------------------------------------------------
// Six terms a row: fixed-end moment at the start, mid-span moment, fixed-end moment at the
// end, the two end shears, the deflection term. Rows: the floor, the special loads (kinds 3
// to 5 added), the girder, the small beam, their sum, the snow.
struct term_row {
  int label_field;
  const char* label;
};
constexpr size_t kFloor[6] = {152, 240, 156, 200, 204, 380};
constexpr size_t kGirder[6] = {136, 232, 140, 184, 188, 372};
constexpr size_t kSmall[6] = {144, 236, 148, 192, 196, 376};
constexpr size_t kSnow[6] = {276, 292, 280, 284, 288, 400};
// The special loads: three terms added, but the deflection term alone.
constexpr size_t kSpecial[6][3] = {{160, 168, 176}, {244, 248, 252}, {164, 172, 180},
                                   {208, 216, 224}, {212, 220, 228}, {384, 0, 0}};

int case_beams(result_list& rl) {
  const auto keys = [](const kw_kjg_rec& g) {
    return result_key{g.head.on_x_line, g.head.line, g.head.level};
  };
  if (result_select<kw_kjg_rec>(rl, WF_KW_KJG, ORDER_LINE_STOREY, keys) < 0) return -1;
  int32_t number = 0;
  for (int32_t r : rl.idx) {
    kw_kjg_rec g{};
    if (view_read(WF_KW_KJG, r, g) < 0) {
      rl.skip(WF_KW_KJG, r, "cannot be read");
      continue;
    }
    if (!named(g.head.label)) continue;
    if (!rl.room()) break;
    const int32_t dir = g.head.on_x_line;
    rl.text(0, "%s", result_dir_text(dir));
    rl.int16(1, dir);
    rl.text(2, "%s", result_line_name(dir, g.head.line).c_str());
    rl.int16(3, g.head.line);
    rl.text(4, "%s", result_beam_storey(g.head.level).c_str());
    rl.int16(5, g.head.level);
    rl.text(6, "%.*s", static_cast<int>(strnlen(g.head.label, sizeof g.head.label)), g.head.label);
    rl.int16(7, number++);
    rl.text(8, "%s", sj(" 　床　 "));
    rl.text(15, "%s", sj("大梁特殊"));
    rl.text(22, "%s", sj(" 大  梁 "));
    rl.text(36, "%s", sj(" 小  梁 "));
    rl.text(29, "%s", sj(" 合  計 "));
    rl.text(43, "%s", sj(" 積  雪 "));
    for (int c = 0; c < 6; ++c) {
      const float floor = static_cast<float>(at(g, kFloor[c]));
      float special = static_cast<float>(at(g, kSpecial[c][0]));
      if (c < 5) special = special + static_cast<float>(at(g, kSpecial[c][1])) + static_cast<float>(at(g, kSpecial[c][2]));
      const float girder = static_cast<float>(at(g, kGirder[c]));
      const float small = static_cast<float>(at(g, kSmall[c]));
      rl.real(9 + c, floor);
      rl.real(16 + c, special);
      rl.real(23 + c, girder);
      rl.real(37 + c, small);
      // The sum is held as a float, as the columns it adds up; the snow is not part of it.
      rl.real(30 + c, floor + special + girder + small);
      rl.real(44 + c, at(g, kSnow[c]));
    }
    rl.next();
  }
  return 0;
}

// ---- 123: wall axial forces ------------------------------------------------------------
// The eleven values printed, by byte: floor (long term), small beams, girders, special loads,
// own weight, 52, wall weight, snow, roof, the storey's long-term load, the axial force.
constexpr size_t kColumn[11] = {28, 20, 24, 48, 16, 52, 56, 36, 40, 60, 64};
// Columns of the storey table from which the weights of walls standing on floors are taken
// (bytes 48 and 60).
constexpr int kSpecialCol = 3, kLoadCol = 9;

void column_values(result_list& rl, const float (&v)[11]) {
  for (int c = 0; c < 11; ++c) rl.fixed(8 + c, c == 10 ? "%8.2f" : "%6.2f", v[c]);
}

int case_columns(result_list& rl) {
  const int32_t n = wfc_rcnt(WF_KW_KJC);
  for (int32_t r = 0; r < n; ++r) {
    kw_kjc_rec c{};
    if (view_read(WF_KW_KJC, r, c) < 0) {
      rl.skip(WF_KW_KJC, r, "cannot be read");
      continue;
    }
    if (!named(c.head.label)) continue;
    const int32_t dir = c.head.on_x_line, line = c.head.line, s = c.head.level;
    if (!result_storey_in(s) || line < 0 || line > result_last_line(dir == 0 ? 0 : 1)) {
      rl.skip(WF_KW_KJC, r, "its storey or grid line is not one of the building");
      continue;
    }
    if (!rl.room()) return 0;
    rl.text(0, "%s", result_dir_text(dir, true));
    rl.int16(1, dir);
    rl.text(2, "%s", result_line_name(dir, line).c_str());
    rl.int16(3, line);
    // A wall by its storey (柱階), as the wall axial tables, the stud checks and the wall
    // axial-force plans name it, not by the level at its top.
    rl.text(4, "%s", result_column_storey(s).c_str());
    rl.int16(5, s);
    rl.text(6, "%4d", r + 1);
    rl.text(7, "%.*s", static_cast<int>(strnlen(c.head.label, sizeof c.head.label)), c.head.label);
    float v[11];
    for (int k = 0; k < 11; ++k) {
      v[k] = static_cast<float>(at(c, kColumn[k]));
      result_total_add(rl, s, k, v[k]);
    }
    column_values(rl, v);
    rl.next();
  }
  // One total line per storey, from the top down, also for a storey without records. The
  // weights of walls standing on floors (KW_SJW) are not part of the storey's load.
  const int32_t walls = wfc_rcnt(WF_KW_SJW);
  for (int32_t s = rl.storeys; s >= 0; --s) {
    if (!rl.room()) return 0;
    rl.text(2, "%s", result_total_label(s == rl.storeys));
    rl.text(4, "%s", result_column_storey(s).c_str());
    rl.int16(5, rl.storeys - s);
    for (int32_t w = 0; w < walls; ++w) {
      kw_sjw_rec j{};
      if (view_read(WF_KW_SJW, w, j) < 0) continue;
      if (j.zu != s + 1) continue;
      result_total_add(rl, s, kSpecialCol, -static_cast<double>(j.case_load[0][0]));
      result_total_add(rl, s, kLoadCol, -static_cast<double>(j.case_load[0][0]));
    }
    float v[11];
    for (int k = 0; k < 11; ++k)
      v[k] = s < RESULT_TOTAL_STOREYS ? rl.totals[static_cast<size_t>(s)][static_cast<size_t>(k)] : 0.0f;
    column_values(rl, v);
    rl.next();
  }
  return 0;
}

}  // namespace

void result_loads_bind() {
  result_case_bind(kCodeBeams, case_beams);
  result_case_bind(kCodeColumns, case_columns);
}
