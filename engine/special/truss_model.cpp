// From one truss entry to its frame model: the derived lengths and loads, the data checks and
// their error block, the roof angle, the wind pressure, the seven load cases, the member
// sections from the lumber masters, the shape layout, and the input part of the result record.
#include <cmath>
#include <cstring>
#include <string>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_work.h"
#include "common/numerics/geom.h"
#include "common/recfile/records/masters.h"
#include "engine/design/combos.h"
#include "engine/design/timber_mat.h"
#include "engine/design/velocity.h"
#include "engine/control/calc_io.h"
#include "engine/special/truss.h"
#include "engine/special/truss_util.h"
#include "platform/plat_text.h"

namespace {

const char* const kLabels[8] = {"",
                                "1:キングトラス    ",
                                "2:クイーントラス  ",
                                "3:フィンクトラス  ",
                                "4:ハウトラス      ",
                                "5:アティックトラス",
                                "6:シザーズトラス  ",
                                "7:台形トラス      "};
const char* const kHeadings[8] = {"データエラー [？？？？？？]\n",   "データエラー [キングトラス]\n",
                                  "データエラー [クイーントラス]\n", "データエラー [フィンクトラス]\n",
                                  "データエラー [ハウトラス]\n",     "データエラー [アティックトラス]\n",
                                  "データエラー [シザーズトラス]\n", "データエラー [台形トラス]\n"};
const char* const kKindNames[6] = {"", "下弦材", "上弦材", "束材", "斜材", "平行材"};
const char kRule[] = "###################################\n";

enum { ERR_SHAPE, ERR_DIVISIONS, ERR_SPAN, ERR_HEIGHT, ERR_HEIGHT2, ERR_SLOPE };

void error_block(const wk_truss_rec& e, const kw_truss_rec& rec, const truss_values& v) {
  const int shape = e.shape;
  progress_line(kRule);
  progress_line(sj(kHeadings[shape >= 1 && shape <= 7 ? shape : 0]));
  progress_linef("[%s]\n", truss_text(e.name, sizeof e.name).c_str());
  progress_linef("[%s]\n", truss_text(e.title, sizeof e.title).c_str());
  if (rec.data_error[ERR_SHAPE]) progress_linef(sj("トラス形状エラー      %3d\n"), shape);
  if (rec.data_error[ERR_DIVISIONS]) progress_linef(sj("分割スパン数エラー    %3d\n"), v.n);
  if (rec.data_error[ERR_SPAN]) progress_linef(sj("横方向の長さエラー    %6.2f cm\n"), v.L * 100);
  if (rec.data_error[ERR_HEIGHT]) progress_linef(sj("縦方向の高さエラー    %6.2f cm\n"), v.H * 100);
  if (rec.data_error[ERR_HEIGHT2]) progress_linef(sj("縦方向の高さエラー２  %6.2f cm\n"), v.H2 * 100);
  if (rec.data_error[ERR_SLOPE]) progress_linef(sj("勾配エラー            %6.2f \n"), v.slope);
  progress_line(kRule);
}

// Member block of the entry that holds kind k (blocks: top chord first).
int block_of(int kind) {
  static const int kBlock[6] = {0, 1, 0, 2, 3, 4};
  return kBlock[kind];
}

}  // namespace

int truss_model_build(wk_truss_rec& e, kw_truss_rec& rec) {
  std::memset(&rec, 0, sizeof rec);
  const int shape = e.shape;
  if (shape == 1 || shape == 2) e.divisions = 2;
  if (shape == 5) e.divisions = 5;

  truss_values v;
  v.shape = shape;
  v.n = e.divisions;
  v.L = e.span / 100.0;
  v.H = e.height / 100.0;
  v.H2 = e.height2 / 100.0;
  v.s = e.spacing / 100.0;
  v.slope = e.slope;
  const double D = e.dead / 1000.0, S = e.snow / 1000.0, Cr = e.creep / 1000.0;
  v.P = e.live / 1000.0;
  if (v.H == 0.0 && v.slope > 0) {
    if (shape == 7)
      v.H = v.n > 0 ? v.slope * (v.L / v.n) / 10 : 0.0;
    else
      v.H = v.slope * (v.L / 2) / 10;
  }
  if ((shape == 5 || shape == 6) && !(v.H2 > 0)) v.H2 = v.H / 2;

  rec.dead = e.dead;
  rec.live = e.live;
  rec.snow = e.snow;
  rec.snow_short = e.snow_short;
  rec.creep = e.creep;
  rec.slope = e.slope;
  rec.truss_no = truss().current;
  rec.spacing = static_cast<float>(v.s);
  rec.span = static_cast<float>(v.L);
  rec.height = static_cast<float>(v.H);

  // Data checks. A division count that would give more members than the record holds, or
  // more rows than a model table has, is refused with the division-count line.
  const int n = v.n;
  truss_counts c{};
  const bool known = truss_counts_of(shape, n, &c);
  rec.data_error[ERR_SHAPE] = !known;
  bool bad_n = n < 1;
  if (shape == 3) bad_n = bad_n || n % 2 == 0 || n < 3;
  if (shape == 4 || shape == 6 || shape == 7) bad_n = bad_n || n % 2 != 0 || n < 4;
  if (known && !bad_n)
    bad_n = c.mc > TRUSS_MEMBERS || c.nc >= FRAME_MODEL_ROWS || c.ln >= FRAME_MODEL_ROWS ||
            c.llp >= FRAME_MODEL_ROWS;
  rec.data_error[ERR_DIVISIONS] = bad_n;
  rec.data_error[ERR_SPAN] = !(v.L > 0);
  rec.data_error[ERR_HEIGHT] = !(v.H > 0);
  rec.data_error[ERR_HEIGHT2] = (shape == 5 || shape == 6) && !(v.H2 < v.H);
  rec.data_error[ERR_SLOPE] = (shape == 7 && v.slope == 0.0) || !std::isfinite(v.slope);
  for (int8_t f : rec.data_error)
    if (f) {
      error_block(e, rec, v);
      return -1;
    }

  // Roof angle and wind.
  const double theta = v.slope <= 0 ? safe_atan2(v.H, v.L / 2) : safe_atan2(v.slope, 10);
  const double cs = std::cos(theta);
  rec.theta = static_cast<float>(theta);
  rec.cos_theta = static_cast<float>(cs);
  double q = 0;
  if (!wind_e_factor(e.wind_height, &q)) {
    progress_linef(sj("トラス[%s]：風圧力が求められないため設計しません\n"),
                   truss_text(e.name, sizeof e.name).c_str());
    return -1;
  }
  q /= 1000;
  const double WL = e.cp_left * q, WR = e.cp_right * q;
  rec.wind_height = e.wind_height;
  rec.cp_left = e.cp_left;
  rec.cp_right = e.cp_right;
  rec.q = static_cast<float>(q);
  rec.w_left = static_cast<float>(WL);
  rec.w_right = static_cast<float>(WR);

  if (e.nail_faces < 1 || e.nail_faces > 2) e.nail_faces = 1;

  // The seven load cases, the snow S as entered with the factors of the Order's combinations
  // of the snow region: 3 G + P + 0.7 S (a multi-snow area's long-term snow, none elsewhere),
  // 4 and 6 G + P + 0.35 S + W (with the wind, a multi-snow area only: case 4 took the
  // long-term snow with the wind, which no combination does), 5 G + P + S.
  snows_rec snow{};
  calc_read(WF_SNOWS, 0, 1, &snow);
  const load_combos lc = load_combos_of(snow);
  const double pt[8] = {e.point[0], e.point[1], e.point[2], e.point[3],
                        e.point[4], e.point[5], e.point[6], e.point[7]};
  const double f[8] = {0, 0, 0, lc.snow[CB_LONG_SNOW], lc.snow[CB_WIND_SNOW], lc.snow[CB_SNOW],
                       lc.snow[CB_WIND_SNOW], 0};
  // The short-term snow load entered on its own (the snow of an ordinary snow area, where no
  // long-term snow is entered) loads the short-term snow case when it is the larger; a region
  // without snow has none.
  const double S_short = lc.has[CB_SNOW] ? e.snow_short / 1000.0 : 0.0;
  for (int k = 1; k <= TRUSS_CASES; ++k) {
    const bool wind = k == 2 || k == 4 || k == 6;
    const double sn = k == 5 ? std::fmax(f[k] * S, S_short) : f[k] * S;
    v.ul[k] = sn * cs + D + (wind ? WL : 0) + (k == 7 ? Cr : 0);
    v.ur[k] = sn * cs + D + (wind ? WR : 0) + (k == 7 ? Cr : 0);
    v.uc[k] = sn + D + (wind ? WR : 0) + (k == 7 ? Cr : 0);
    v.a[k] = f[k] * pt[2] + pt[0] + (wind ? pt[4] : 0) + (k == 7 ? pt[6] : 0);
    v.b[k] = f[k] * pt[3] + pt[1] + (wind ? pt[5] : 0) + (k == 7 ? pt[7] : 0);
    rec.unit_left[k - 1] = static_cast<float>(v.ul[k]);
    rec.unit_right[k - 1] = static_cast<float>(v.ur[k]);
    if (shape == 7) rec.unit_flat[k - 1] = static_cast<float>(v.uc[k]);
  }

  // Sections of the member kinds.
  std::memcpy(rec.name, e.name, sizeof rec.name);
  std::memcpy(rec.title, e.title, sizeof rec.title);
  rec.kgtai = e.kgtai;
  double E[6] = {}, A[6] = {}, Z[6] = {}, I[6] = {};
  for (int k = 1; k <= TRUSS_KINDS; ++k) {
    const wk_truss_block& b = e.block[block_of(k)];
    if (b.sunpo == 0) continue;
    const int plies = b.plies < 1 ? 1 : b.plies;
    wk_sunpo_rec size{};
    lumber_record(WF_WK_SUNPO, b.sunpo, size);
    const double bw = size.b / 10.0, hd = size.d / 10.0;
    if (bw <= 0 || hd <= 0) return -1;
    wk_kyodo_rec grade{};
    lumber_record(WF_WK_KYODO, e.kyodo, grade);
    E[k] = timber_grade_of(grade).e / 10;  // kN/cm2
    truss_kind_rec& kr = rec.kind[k - 1];
    kr.plies = static_cast<int16_t>(plies);
    kr.sunpo = b.sunpo;
    kr.kyodo = e.kyodo;
    const timber_section sec = timber_section_of(bw, hd, plies);
    A[k] = sec.a;
    Z[k] = sec.zx;
    I[k] = sec.ix;
  }

  frame_header& h = *frame_head();
  std::string tn = sj(kLabels[shape]);
  tn.resize(50, ' ');
  std::memcpy(h.tn, tn.data(), tn.size());
  h.lc = 1;
  if (truss_shape_layout(v) != 0) return -1;
  frame_mt_row* mt = frame_rows<frame_mt_row>(FT_MT);
  for (int r = 1; r <= h.ms; ++r) {
    const int k = shape == 3 && r == 3 ? TRUSS_DIAGONAL : r;
    mt[r].e = E[k];
    mt[r].g = E[k] / 15;
    mt[r].a = A[k];
    mt[r].i = I[k];
    mt[r].as = 0;
    const int16_t row = static_cast<int16_t>(r), one = 1;
    std::memcpy(mt[r].caller, &Z[k], sizeof(double));
    std::memcpy(mt[r].caller + 8, &row, sizeof row);
    std::memcpy(mt[r].caller + 10, &one, sizeof one);
  }

  // A member kind of the shape without a section or a modulus (no size, or a size or grade
  // number the masters do not hold) would give members without stiffness: refused.
  const frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
  for (int m = 1; m <= h.mc; ++m) {
    const int k = mi[m].syu;
    if (k >= 1 && k <= TRUSS_KINDS && (E[k] == 0 || A[k] == 0)) {
      progress_linef(sj("トラス No.%d [%s]：%sの寸法または樹種・等級がありません\n"), rec.truss_no,
                     truss_text(e.name, sizeof e.name).c_str(), sj(kKindNames[k]));
      return -1;
    }
  }
  for (int m = 1; m <= h.mc; ++m)
    for (auto& block : rec.member) block[m - 1].end_code = static_cast<int8_t>(mi[m].code & 0xFF);
  return 0;
}
