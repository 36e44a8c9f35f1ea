// The shears of the capacity stage for the wall-end axial forces (298): per direction and
// two-by-four storey s, a line for every storey t from the top down to s.
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/wallframe.h"
#include "viewer/lists/calc_list.h"
#include "viewer/lists/calc_piers.h"

namespace {

constexpr int32_t kSenaiStoreys = 10;  // storeys a KW_SENAI record has tables for

// The real at byte `off` of a KW_SENAI record.
double senai(const kw_senai_rec& r, size_t off) {
  float v = 0;
  if (off + sizeof v <= sizeof r.raw) std::memcpy(&v, r.raw + off, sizeof v);
  return v;
}

int wall_end_shears(result_list& rl) {
  const int32_t n = calc_storeys();
  const int32_t basement = view().job.model.rcnt.basement;
  std::vector<kw_senai_rec> t(static_cast<size_t>(std::max(n + 1, 0)));
  for (int32_t s = 0; s <= n; ++s) view_read(WF_KW_SENAI, s, t[static_cast<size_t>(s)]);
  // The record's tables hold ten storeys; a storey past them has no line.
  const int32_t top = std::min(n, kSenaiStoreys - 1);
  if (top < n) comp_logf("list of code %d: storeys above %d have no shears\n", rl.code, top);
  for (int32_t d = 0; d < 2; ++d) {
    if (!rl.room()) return 0;
    rl.text(0, "%s", result_dir_text(d));
    for (int32_t s = top; s >= basement + 1; --s) {
      if (!rl.room()) return 0;
      rl.text(2, "%s", calc_storey_name(s).c_str());
      if (result_wkai_kind(calc_wkai_row(s)) != 0) continue;
      const kw_senai_rec& r = t[static_cast<size_t>(s)];
      rl.fixed(3, "%9.2f", senai(r, 0 + 4 * static_cast<size_t>(d)));
      for (int32_t u = top; u >= s && rl.room(); --u) {
        const size_t at = 8 * static_cast<size_t>(u) + 4 * static_cast<size_t>(d);
        rl.int16(1, d);
        rl.int16(4, s);
        rl.text(5, "%s", calc_storey_name(u).c_str());
        rl.fixed(6, "%9.2f", senai(t[static_cast<size_t>(u)], 8 + 4 * static_cast<size_t>(d)));
        rl.fixed(7, "%4.3f", senai(r, 24 + at));
        rl.fixed(8, "%4.2f", senai(r, 16 + 4 * static_cast<size_t>(d)));
        rl.fixed(9, "%9.2f", senai(r, 104 + at));
        rl.fixed(10, "%4.3f", senai(r, 184 + at));
        rl.next();
      }
    }
  }
  return 0;
}

}  // namespace

void calc_capacity_bind() { calc_case_bind(298, wall_end_shears); }
