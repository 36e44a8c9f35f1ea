// The capacity summed by wall line (722): a line per wall pier of each two-by-four storey
// with the strengths of its wall line, and on the first line of each direction of a storey
// the storey's capacity, Ds, required capacity and verdict; the same rows go to the run log.
#include <array>

#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_list.h"
#include "viewer/lists/calc_piers.h"

namespace {

// The CKW_KAI record of the storey numbered `storey`; all zero (and logged) when none is.
ckw_kai_rec storey_capacity(result_list& rl, int32_t storey) {
  const int32_t n = wfc_rcnt(WF_CKW_KAI);
  for (int32_t r = 0; r < n; ++r) {
    ckw_kai_rec c{};
    if (view_read(WF_CKW_KAI, r, c) < 0) break;
    if (c.kai == storey) return c;
  }
  rl.skip(WF_CKW_KAI, storey, "no capacity record of the storey");
  return ckw_kai_rec{};
}

int line_capacities(result_list& rl) {
  comp_logf("%s",
            sj("階  通り    耐力壁仕様  壁長    Qa1      Qa2      Qy0      Qy1      Qu Qu(通りtotal) Qun  判定\n"));
  const bool by_faces = rl.options.head.method != 0;
  const int32_t top = calc_storeys() - view().job.model.rcnt.penthouse;
  for (int32_t s = top; s >= 1; --s) {
    const int skip = calc_storey_skipped(s);
    if (skip < 0) rl.skip(WF_WKAI, calc_wkai_row(s), "no storey row");
    if (skip != 0) continue;
    std::array<int32_t, 2> printed{};
    calc_pier_walk(rl, s, [&](const calc_pier& p) {
      const calc_faces f = calc_pier_faces(rl, p);
      if (!f.ok || !rl.room()) return;
      const wt_elm_rec& e = p.e;
      kw_hstw_rec h{};
      if (e.hstw_rec <= 0 || e.hstw_rec > wfc_rcnt(WF_KW_HSTW) || view_read(WF_KW_HSTW, e.hstw_rec - 1, h) < 0) {
        rl.skip(WF_WT_ELM, p.rec, "names no capacity record of its wall line");
        return;
      }
      const ckw_kai_rec c = storey_capacity(rl, h.level - 1);
      const size_t d = h.dir == 0 ? 0 : 1;
      const int32_t dir = e.dir == 0 ? 0 : 1;
      const std::string storey = calc_storey_name(s), line = result_line_name(dir, e.line);
      const std::string wall = wall_name(f.a, f.b.name[0] != 0 ? &f.b : nullptr, wall_name_limits{10, 10, 16});
      const bool ok = c.Qu[d][0] >= c.Qun[d][0];
      rl.int16(1, e.level);
      rl.int16(3, e.dir);
      rl.text(0, "%s", storey.c_str());
      rl.text(2, "%s", result_dir_text(dir, true));
      rl.text(4, "%s", line.c_str());
      if (by_faces) rl.text(5, "%s", wall.c_str());
      const float v[5] = {h.pa, h.Qa[0], h.Qa[1], h.Qy0, h.Qy1};
      for (int k = 0; k < 5; ++k) rl.real(6 + k, v[k]);
      rl.real(11, h.Qu * 1000.0);
      if (printed[static_cast<size_t>(dir)]++ == 0) {
        rl.fixed(12, "%10.1f", c.Qu[d][0] * 1000.0);
        rl.fixed(13, "%5.2f", c.Ds[d]);
        rl.fixed(14, "%10.1f", c.Qun[d][0] * 1000.0);
        rl.text(15, "%s", result_ok(ok));
      }
      rl.next();
      comp_logf("%s %s %s %5.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %s\n",
                storey.c_str(), line.c_str(), wall.c_str(), static_cast<double>(h.pa), static_cast<double>(h.Qa[0]),
                static_cast<double>(h.Qa[1]), static_cast<double>(h.Qy0), static_cast<double>(h.Qy1),
                static_cast<double>(h.Qu), c.Qu[d][0] * 1000.0, c.Qun[d][0] * 1000.0, ok ? "OK" : "NG");
    });
  }
  return 0;
}

}  // namespace

void calc_lines_bind() { calc_case_bind(722, line_capacities); }
