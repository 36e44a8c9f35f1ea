// The floor areas of the wall quantity (code 124, "壁量算定用床面積") and the section and
// stiffness values of the wall frame's walls (125, "壁の剛性") and wall beams (126,
// "壁梁の剛性").
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/wallframe.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kCodeAreas = 124, kCodeWalls = 125, kCodeBeams = 126;

// ---- 124: floor areas, top storey first --------------------------------------------------
// A row per level, named by the storey whose own floor it is: the storey standing on it, which
// the level above tops (its storey name). The top level's floor is no storey's (the roof's
// level): its row keeps the level's name and no wall-quantity area.
int case_areas(result_list& rl) {
  const auto keys = [](const kw_stor_rec& s) { return result_key{0, 0, s.group}; };
  if (result_select<kw_stor_rec>(rl, WF_KW_STOR, ORDER_STOREY, keys) < 0) return -1;
  const int32_t levels = wfc_rcnt(WF_KW_STOR);
  for (int32_t r : rl.idx) {
    kw_stor_rec s{}, above{};
    if (view_read(WF_KW_STOR, r, s) < 0) {
      rl.skip(WF_KW_STOR, r, "cannot be read");
      continue;
    }
    const bool used = r + 1 < levels && view_read(WF_KW_STOR, r + 1, above) == 0;
    if (!rl.room()) break;
    if (used)
      rl.text(0, "%.*s", static_cast<int>(strnlen(above.name2, sizeof above.name2)), above.name2);
    else
      rl.text(0, "%.*s", static_cast<int>(strnlen(s.name, sizeof s.name)), s.name);
    rl.real(1, s.si);
    rl.real(2, s.csi);
    // The wall quantity takes half the cantilever floors: both areas to whole 0.001 m2 first
    // (3.4567 and 1.2345 m2 give 3456 + 1234 / 2 = 4073, that is 4.073 m2).
    const int32_t a = result_trunc(s.si * 1000.0f);
    const int32_t b = result_trunc(s.csi * 1000.0f) / 2;
    if (used) rl.fixed(3, "%12.3f", static_cast<double>(static_cast<int64_t>(a) + b) / 1000);
    rl.next();
  }
  return 0;
}

// ---- 125, 126: walls and wall beams by grid line -----------------------------------------
int case_sections(result_list& rl) {
  const int file = rl.code;  // KW_GOSTC for 125, KW_GOSTG for 126
  const auto keys = [](const kw_gost_rec& g) { return result_key{g.dir_flag, g.span, g.value18}; };
  if (result_select<kw_gost_rec>(rl, file, ORDER_LINE, keys) < 0) return -1;
  for (int32_t r : rl.idx) {
    kw_gost_rec g{};
    if (view_read(file, r, g) < 0) {
      rl.skip(file, r, "cannot be read");
      continue;
    }
    if (g.label[0] == 0) continue;
    if (!rl.room()) break;
    const int32_t dir = g.dir_flag;
    rl.text(0, "%s", result_dir_text(dir));
    rl.int16(1, dir);
    rl.text(2, "%s", result_line_name(dir, g.span).c_str());
    rl.int16(3, g.span);
    // A wall is named by its column storey (the row below), a wall beam by its beam storey.
    const std::string storey = rl.code == kCodeWalls ? result_column_storey(g.value18) : result_beam_storey(g.value18);
    rl.text(4, "%s", storey.c_str());
    rl.text(5, "%.*s", static_cast<int>(strnlen(g.label, sizeof g.label)), g.label);
    rl.real(6, g.b / 10.0);
    rl.real(7, g.d / 10.0);
    // Areas in cm2: 0.0015 m2 gives 15.001, 15.
    rl.int32(8, result_trunc(static_cast<double>(g.a * 10000.0f) + 0.001));
    rl.int32(9, result_trunc(static_cast<double>(g.a2 * 10000.0f) + 0.001));
    rl.text(10, "%s", result_exp_text(static_cast<double>(g.i) * 1e8, 6, 3).c_str());
    rl.text(11, "%s", result_exp_text(static_cast<double>(g.i0) * 1e8, 6, 3).c_str());
    rl.real(12, g.ratio);
    rl.next();
  }
  return 0;
}

}  // namespace

void result_stiffness_bind() {
  result_case_bind(kCodeAreas, case_areas);
  result_case_bind(kCodeWalls, case_sections);
  result_case_bind(kCodeBeams, case_sections);
}
