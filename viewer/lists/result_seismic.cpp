// The lists of the seismic stages: the seismic weights by grid line and storey with storey
// totals (code 127, "地震力荷重‐通り別") and the storey shears per storey and direction
// (128, "地震層せん断力").
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/seismic.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kCodeWeights = 127, kCodeShears = 128;

// The column sums of the wall columns per line and level, held for one build of the list.
struct sui_hold {
  int rc = sui_alloc();
  ~sui_hold() { sui_free(); }
};

// ---- 127: seismic weights by grid line ---------------------------------------------------
int case_weights(result_list& rl) {
  const sui_hold sui;
  // Without the column sums the list has neither its snow column nor the snow removal.
  if (sui.rc < 0) return -1;
  sui_fill();
  const view_shared& sh = view().shared;
  // Where snow lies long, the seismic weight of the floors holds a share of it that the list
  // takes out.
  const bool heavy_snow = sh.snows_loaded && sh.snows.kind == SNOW_MULTI;
  const float factor = sh.snows.f_seismic_beam;
  const int32_t n = wfc_rcnt(WF_KW_SUI);
  if (n > sh.sui_count)
    comp_logf("list of code %d: KW_SUI holds %d records, the model's lines and levels %d: the rest has no snow value\n",
              rl.code, n, sh.sui_count);
  for (int32_t r = 0; r < n; ++r) {
    kw_sui_rec s{};
    if (view_read(WF_KW_SUI, r, s) < 0) {
      rl.skip(WF_KW_SUI, r, "cannot be read");
      continue;
    }
    const int32_t dir = s.hk, line = s.tn, storey = s.kn;
    if (!result_storey_in(storey) || line < 0 || line > result_last_line(dir == 0 ? 0 : 1)) {
      rl.skip(WF_KW_SUI, r, "its storey or grid line is not one of the building");
      continue;
    }
    if (!rl.room()) return 0;
    const float snow = r < sh.sui_count ? sh.sui[r] : 0.0f;
    const float w = heavy_snow ? s.s - factor * snow : s.s;
    rl.text(0, "%s", result_dir_text(dir));
    rl.int16(1, dir);
    rl.text(2, "%s", result_line_name(dir, line).c_str());
    rl.int16(3, line);
    rl.text(4, "%s", result_beam_storey(storey).c_str());
    rl.fixed(5, "%6.2f", w);
    rl.fixed(6, "%6.2f", s.g);
    rl.fixed(7, "%6.2f", s.t);
    rl.fixed(8, "%6.2f", s.w);
    rl.fixed(9, "%6.2f", snow);
    rl.fixed(10, "%6.2f", s.tl);
    rl.fixed(11, "%6.2f", s.ntl);
    const float sums[7] = {w, s.g, s.t, s.w, s.tl, s.ntl, snow};
    for (int c = 0; c < 7; ++c) result_total_add(rl, storey, c, sums[c]);
    rl.next();
  }
  // Total lines of every storey from the top down (zeros for a storey without records); they
  // write no key fields.
  for (int32_t s = rl.storeys; s >= 0; --s) {
    if (!rl.room()) return 0;
    const auto& t = rl.totals[static_cast<size_t>(s < RESULT_TOTAL_STOREYS ? s : 0)];
    const bool row = s < RESULT_TOTAL_STOREYS;
    rl.text(2, "%s", result_total_label(s == rl.storeys));
    rl.text(4, "%s", result_beam_storey(s).c_str());
    const int col[7] = {0, 1, 2, 3, 6, 4, 5};
    for (int f = 0; f < 7; ++f) rl.fixed(5 + f, "%6.2f", row ? t[static_cast<size_t>(col[f])] : 0.0f);
    rl.next();
  }
  return 0;
}

// ---- 128: storey shears, the X rows then the Y rows, top storey first --------------------
int case_shears(result_list& rl) {
  const int32_t rows = rl.rows, half = rows / 2;
  rl.idx.assign(static_cast<size_t>(rows), 0);
  int32_t odd = 0, even = half;
  for (int32_t r = 0; r < rows; ++r) rl.idx[static_cast<size_t>(r % 2 == 1 ? odd++ : even++)] = r;
  const bool basement = view().job.kibo.basements >= 1;
  for (int32_t p = rows - 1; p >= 0; --p) {
    kw_jis_rec j{};
    if (view_read(WF_KW_JIS, rl.idx[static_cast<size_t>(p)], j) < 0) return -1;
    if (!rl.room()) break;
    const bool x = p >= half;
    // The values below ground are shown only for the rows at or below ground of a building
    // with a basement.
    const bool dashes = !basement || j.kind > 0;
    rl.text(0, "%s", x ? "X" : "Y");
    rl.int16(1, x ? 0 : 1);
    rl.text(2, "%.*s", static_cast<int>(strnlen(j.name, sizeof j.name)), j.name);
    rl.real(3, j.wi);
    rl.text(4, "%s", dashes ? "    --   " : real_field_text(8, 2, j.win).c_str());
    rl.real(5, j.wi_area);
    rl.real(6, j.twi);
    rl.text(7, "%s", dashes ? "    --   " : real_field_text(8, 2, j.twin).c_str());
    rl.real(8, j.alpha);
    rl.real(9, j.ai);
    rl.real(10, j.ci);
    rl.text(11, "%s", dashes ? " --  " : real_field_text(5, 3, j.kw).c_str());
    rl.text(12, "%s", dashes ? "   --   " : real_field_text(8, 3, j.pi).c_str());
    rl.real(13, j.qi);
    rl.real(14, j.si);
    rl.next();
  }
  return 0;
}

}  // namespace

void result_seismic_bind() {
  result_case_bind(kCodeWeights, case_weights);
  result_case_bind(kCodeShears, case_shears);
}
