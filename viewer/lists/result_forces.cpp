// The member force tables of the wall-frame analysis: the beams (code 136, "部材応力表　梁応力")
// and the walls (137, "部材応力表　壁応力"), walked in the wall-frame model's order, a line
// per load case: long-term, snow (where snow is considered), seismic, then wind.
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "platform/plat_text.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kCodeBeams = 136, kCodeWalls = 137;

// The five quantities of load-case slot c: a beam's end moments, mid-span moment and end
// shears; a wall's head, middle and foot moments and its two shears.
void quantities(const kw_fog_rec& f, int c, float (&q)[5]) {
  const float* src[5] = {f.ML, f.MC, f.MR, f.QL, f.QR};
  for (int i = 0; i < 5; ++i) q[i] = src[i][c];
}
void quantities(const kw_fow_rec& f, int c, float (&q)[5]) {
  const float* src[5] = {f.M_top, f.M_mid, f.M_btm, f.Q_top, f.Q_btm};
  for (int i = 0; i < 5; ++i) q[i] = src[i][c];
}

void values(result_list& rl, const float (&q)[5]) {
  for (int i = 0; i < 5; ++i) rl.fixed(8 + i, "%8.3f", q[i]);
}

// The keys every line of a member repeats: direction, grid line, storey, member number.
void keys(result_list& rl, const wt_elm_rec& e) {
  rl.int16(1, e.dir);
  rl.int16(3, e.line);
  rl.int16(5, e.level);
  rl.int16(7, e.member);
}

// The lines of one member; false when its force records cannot be read.
template <class F>
bool member_lines(result_list& rl, const wt_elm_rec& e, int force_file, int wind_file, bool snow) {
  F f{}, w{};
  if (view_read(force_file, e.force_rec, f) < 0 || view_read(wind_file, e.force_rec, w) < 0) return false;
  float q[5];
  for (int c = 0; c <= FC_HORIZONTAL; ++c) {
    if (c == FC_SNOW && !snow) continue;
    if (!rl.room()) return true;
    if (c == FC_LONG) {
      rl.text(0, "%s", result_dir_text(e.dir));
      rl.text(2, "%s", result_line_name(e.dir, e.line).c_str());
      const std::string storey = rl.code == kCodeBeams ? result_beam_storey(e.level) : result_column_storey(e.level);
      rl.text(4, "%s", storey.c_str());
      char pos[64];
      member_pos_name(pos, sizeof pos, e);
      rl.text(6, "%s", pos);
    }
    keys(rl, e);
    quantities(f, c, q);
    values(rl, q);
    rl.next();
  }
  if (!rl.room()) return true;
  keys(rl, e);
  quantities(w, FC_HORIZONTAL, q);
  values(rl, q);
  rl.next();
  return true;
}

int case_forces(result_list& rl) {
  const bool beams = rl.code == kCodeBeams;
  const bool snow = view().shared.snow_kind != SNOW_NONE;
  result_patch(*rl.page, 1, 60, snow ? sj("[長期・積雪・地震・風の順]") : sj("[長期・地震・風の順]"));
  result_frame_walk(rl, [&](const wt_elm_rec& e, int32_t n) {
    if (e.kind != (beams ? WT_BEAM : WT_PIER)) return WALK_ON;
    if (!result_line_in(e.dir == 0 ? 0 : 1, e.line) || !result_storey_in(e.level)) {
      rl.skip(WF_WT_ELM, n, "its storey or grid line is not one of the building");
      return WALK_ON;
    }
    const bool read = beams ? member_lines<kw_fog_rec>(rl, e, WF_KW_FOG, WF_KW_WFOG, snow)
                            : member_lines<kw_fow_rec>(rl, e, WF_KW_FOW, WF_KW_WFOW, snow);
    if (read) return WALK_ON;
    // A member whose forces are missing ends its wall group.
    rl.skip(WF_WT_ELM, n, "its force records cannot be read: the rest of its wall group is left out");
    return WALK_NEXT_GROUP;
  });
  return 0;
}

}  // namespace

void result_forces_bind() {
  result_case_bind(kCodeBeams, case_forces);
  result_case_bind(kCodeWalls, case_forces);
}
