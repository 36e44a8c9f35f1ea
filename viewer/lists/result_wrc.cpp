// The lists of the wall-type concrete storeys: the wall quantity (code 131, "壁量の検討(1)"),
// the mean shear stress per frame line (135, "平均せん断応力度"), the horizontal (141,
// "横方向せん断筋") and the vertical shear reinforcement (142, "縦方向せん断筋").
#include <cstdio>
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/wallframe.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kCodeQuantity = 131, kCodeShear = 135, kCodeHorizontal = 141, kCodeVertical = 142;

// ---- 131: wall quantity per storey -------------------------------------------------------
// The provided quantity of a direction with its requirement marks in characters 6 to 9 of
// the text: ｲ (bit 1), ﾛ (bit 2), ﾊ (bit 4), * (bit 8); the first 10 characters are shown.
std::string marked_value(double v, uint8_t marks) {
  std::string s = result_real_text("%5.1f    ", v);
  if (s.size() < 10) s.resize(10, '\0');
  const char mark[4] = {'\xB2', '\xDB', '\xCA', '*'};
  for (int b = 0; b < 4; ++b)
    if (marks & (1u << b)) s[static_cast<size_t>(6 + b)] = mark[b];
  s.resize(10);
  return s.substr(0, strnlen(s.data(), s.size()));
}

int case_quantity(result_list& rl) {
  const int32_t nz = view().job.model.rcnt.nz;
  for (int32_t r = 0; r < rl.rows; ++r) {
    kw_2iaw_rec q{};
    if (view_read(WF_KW_2IAW, r, q) < 0) return -1;
    const int kind = result_wkai_kind(nz - q.storey);
    if (kind < 0) {
      rl.skip(WF_KW_2IAW, r, "its storey is not one of the storey table");
      continue;
    }
    if (kind == 0) continue;  // only the concrete storeys
    if (!rl.room()) break;
    const float a = q.floor_area;
    // Below 0.01 m2 no area divides.
    const bool area = result_trunc(static_cast<double>(a * 100.0f)) >= 1;
    const float total[2] = {q.wall_total[0], q.wall_total[1]};
    const double ratio[2] = {area ? total[0] / a : 0.0, area ? total[1] / a : 0.0};
    rl.text(0, "%s", result_name(q.label).c_str());
    rl.real(1, a);
    for (int d = 0; d < 2; ++d) {
      const int32_t whole = result_trunc(static_cast<double>(total[d]) + 0.05);
      rl.int32(2 + 3 * d, whole);
      rl.real(3 + 3 * d, q.required[3 + d]);
      rl.real(4 + 3 * d, ratio[d]);
      rl.int32(8 + 4 * d, whole);
      rl.text(9 + 4 * d, "%s", marked_value(q.marked[d], q.mark[d]).c_str());
      rl.real(10 + 4 * d, ratio[d]);
      rl.text(11 + 4 * d, "%s", result_ok((q.judgement & (d == 0 ? IAW_LX_OK : IAW_LY_OK)) != 0));
    }
    rl.next();
  }
  return 0;
}

// ---- 135: mean shear stress per frame line ----------------------------------------------
int case_shear(result_list& rl) {
  const int32_t nz = view().job.model.rcnt.nz;
  for (int32_t r = 0; r < rl.rows; ++r) {
    kw_nezi_rec n{};
    if (view_read(WF_KW_NEZI, r, n) < 0) {
      rl.skip(WF_KW_NEZI, r, "cannot be read");
      continue;
    }
    const int kind = result_wkai_kind(nz - n.floor_level - 1);
    if (kind < 0) {
      rl.skip(WF_KW_NEZI, r, "its floor level is not one of the storey table");
      continue;
    }
    if (kind == 0) continue;
    if (!rl.room()) break;
    rl.text(0, "%5s", result_name(n.level).c_str());
    rl.text(1, "%5s", result_name(n.line_name).c_str());
    rl.real(2, n.share);
    rl.real(3, n.area);
    rl.real(4, n.tau);
    rl.next();
  }
  return 0;
}

// ---- 141: horizontal shear reinforcement per wall kind ----------------------------------
// The bar arrangement "D13-@200 S": the layer mark (S single, W double, T the third
// arrangement) in place of the last blank.
std::string bar_text(int16_t layer, int16_t d1, int16_t d2, int16_t pitch) {
  char buf[64];
  size_t at = 9;
  if (d2 < 1) {
    std::snprintf(buf, sizeof buf, "D%2d-@%3d  ", d1, pitch);
  } else {
    std::snprintf(buf, sizeof buf, "D%2d,D%2d-@%3d  ", d1, d2, pitch);
    at = 13;
  }
  std::string s = buf;
  const char mark = layer == 1 ? 'S' : layer == 2 ? 'W' : layer == 3 ? 'T' : 0;
  if (mark && at < s.size()) s[at] = mark;
  return s;
}

int case_horizontal(result_list& rl) {
  const int32_t n = wfc_rcnt(WF_KW_YOKO);
  for (int d = 0; d < 2; ++d)
    for (int32_t r = 0; r < n; ++r) {
      kw_yoko_rec y{};
      if (view_read(WF_KW_YOKO, r, y) < 0) {
        if (d == 0) rl.skip(WF_KW_YOKO, r, "cannot be read");
        continue;
      }
      int32_t kinds = y.kinds[d];
      if (kinds > YOKO_KINDS) {
        if (d == 0 || y.kinds[0] <= YOKO_KINDS) rl.skip(WF_KW_YOKO, r, "more wall kinds than the record holds: the first 10 are listed");
        kinds = YOKO_KINDS;
      }
      for (int32_t i = 0; i < kinds; ++i) {
        if (!rl.room()) return 0;
        const size_t k = static_cast<size_t>(d + 2 * i);
        result_lead(rl, d, result_name(y.name));
        rl.int32(3, y.lwo[d]);
        rl.real(4, y.lw[k]);
        rl.real(5, y.pso[k]);
        rl.text(6, "%s", result_real_text(y.raised[k] >= 1 ? "* %6.3f" : "  %6.3f", y.ps[k]).c_str());
        rl.real(7, y.t[k]);
        rl.real(8, y.x[k]);
        rl.text(9, "%s", bar_text(y.type[k], y.kei1[k], y.kei2[k], y.pich[k]).c_str());
        double a = rebar_layer_area(y.type[k], y.kei1[k]);
        if (y.kei2[k] >= 1) a = (a + rebar_layer_area(y.type[k], y.kei2[k])) / 2;
        // The ratio of the bars to the wall section (%); no ratio without a pitch and a
        // thickness.
        if (y.pich[k] != 0 && y.t[k] != 0)
          rl.text(10, "%s", result_real_text("[%5.3f]", a / y.pich[k] / y.t[k] * 1000).c_str());
        else
          rl.skip(WF_KW_YOKO, r, "a wall kind without bar pitch or thickness has no ratio");
        rl.text(11, "%s", result_ok(y.han[k] == 1));
        rl.next();
      }
    }
  return 0;
}

// ---- 142: vertical bars of the short wall piers ----------------------------------------
int case_vertical(result_list& rl) {
  for (int32_t r = 0; r < rl.rows; ++r) {
    kw_tate_rec t{};
    if (view_read(WF_KW_TATE, r, t) < 0) {
      rl.skip(WF_KW_TATE, r, "cannot be read");
      continue;
    }
    if (!rl.room()) break;
    rl.text(0, "%s", result_dir_text(t.dir));
    rl.int16(1, t.dir);
    rl.text(2, "%5s", result_name(t.line).c_str());
    rl.text(3, "%5s", result_name(t.storey).c_str());
    rl.int32(4, t.number);
    rl.real(5, t.t);
    rl.real(6, t.l);
    rl.real(7, t.area);
    if (t.d[1] < 1)
      rl.text(8, "%3d-D%2d", t.bars, t.d[0]);
    else
      rl.text(8, "%3d-D%2d,D%2d", t.bars, t.d[0], t.d[1]);
    rl.next();
  }
  return 0;
}

}  // namespace

void result_wrc_bind() {
  result_case_bind(kCodeQuantity, case_quantity);
  result_case_bind(kCodeShear, case_shear);
  result_case_bind(kCodeHorizontal, case_horizontal);
  result_case_bind(kCodeVertical, case_vertical);
}
