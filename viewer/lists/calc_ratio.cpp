// The wall quantity by the wall-ratio method (729): per direction and storey of the
// two-by-four storeys the existing quantity against the quantities the seismic and wind
// storey shears and the floor-area and wind-area rules require, from the table the job
// summary reads too (common/recfile/wall_ratio.h). Printed only when walls are given by wall
// ratios and for buildings of up to three storeys above ground.
#include <vector>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/wall_ratio.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_piers.h"

namespace {

// The work files as the viewer reads them.
constexpr wall_qty_files kFiles{view_read_bytes, wfc_rcnt};

int wall_ratio_quantity(result_list& rl) {
  wkhan2_rec o{};
  if (view_read(WF_WKHAN2, 0, o) < 0) return -1;
  if (o.head.method != 0) return 0;  // walls given by member selection
  wkibo_rec kibo{};
  if (view_read(WF_WKIBO, 0, kibo) < 0) return -1;
  const bool area_only = wall_qty_area_rule(kFiles);
  const int32_t N = calc_storeys();
  if (N < 0 || !view_alloc_probe((static_cast<size_t>(N) + 1) * sizeof(wall_qty_row))) {
    comp_logf("list of code %d: no memory for its %d storeys\n", rl.code, N + 1);
    return -1;
  }
  std::vector<wall_qty_row> t;
  if (wall_qty_table(kFiles, N, t) < 0)
    comp_logf("list of code %d: the wall quantity table is left incomplete by a record it cannot read\n", rl.code);
  const std::vector<int32_t> storeys = wall_qty_storeys(kFiles, N, kibo);
  const double factor = o.wall_qty_factor;
  char b[96];
  for (int d = 0; d < 2; ++d)
    for (int32_t s : storeys) {
      if (!rl.room()) return 0;
      const wall_qty_row& r = t[static_cast<size_t>(s)];
      auto at = [&](int c) { return static_cast<double>(r[static_cast<size_t>(c)]); };
      rl.text(0, "%s", result_dir_text(d, true));
      rl.int16(1, d);
      rl.text(2, "%s", calc_storey_name(s).c_str());
      rl.int16(3, s);
      if (!area_only) {
        rl.text(4, " %9.3f", at(WQ_QI + d));
        rl.text(5, " %9.3f", at(WQ_BY_QI + d));
        rl.text(6, " %9.3f", at(WQ_QW + d));
        rl.text(7, " %9.3f", at(WQ_BY_QW + d));
      }
      rl.text(8, " %9.3f", at(WQ_EXISTING + d));
      rl.text(9, " %9.3f", at(WQ_SEISMIC + d));
      rl.text(10, " %9.3f", at(WQ_WIND + d));
      rl.text(12, "#%9.3f", at(WQ_BY_AREA + d));
      rl.text(14, "#%9.3f", at(WQ_BY_WIND + d));
      rl.text(16, "%s", wall_qty_short(r, d, true, area_only) ? sj("   ＮＧ") : sj("   ＯＫ"));
      rl.text(17, "%s", wall_qty_short(r, d, false, area_only) ? sj("   ＮＧ") : sj("   ＯＫ"));
      plat_snprintf(b, sizeof b, sj("(%.2f×%.2f×%.2f)"), at(WQ_AREA + d), at(WQ_COEF), factor);
      rl.text(18, "%20s", b);
      plat_snprintf(b, sizeof b, sj("(%.2f×%.2f)"), at(WQ_WIND_AREA + d), at(WQ_WIND_COEF));
      rl.text(19, "%15s", b);
      rl.next();
    }
  return 0;
}

}  // namespace

void calc_ratio_bind() { calc_case_bind(729, wall_ratio_quantity); }
