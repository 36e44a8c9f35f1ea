// The truss stage: the king-post truss against hand statics, the data checks and their error
// block, the derived heights and angle, the member marks at their limits, a failed solve, and
// whole runs of the stage (order, skipped entries, a second run giving the same file).
#include <cmath>
#include <cstring>
#include <memory>

#include "common/numerics/frame/frame_solve.h"
#include "common/numerics/frame/frame_state.h"
#include "common/recfile/recfile.h"
#include "engine/column/bind.h"
#include "engine/control/calc_io.h"
#include "engine/control/driver.h"
#include "engine/special/bind.h"
#include "common/memload/kj.h"
#include "tests/engine/special/truss_fixture.h"

namespace {

std::unique_ptr<kw_truss_rec> record() { return std::make_unique<kw_truss_rec>(); }

TEST_F(TrussTest, KingPostUnderAnApexLoadMatchesHandStatics) {
  // L = 7.28 m, H = 1.456 m, 10 kN at the apex in every case, nothing else. Pin-jointed
  // statics: apex 2 N sinθ = P, support N_bottom = -N cosθ, the king post unloaded.
  const double P = 10, L = 7.28, H = 1.456;
  const double theta = std::atan(H / (L / 2));
  const double top = P / (2 * std::sin(theta)), bottom = -top * std::cos(theta);
  EXPECT_NEAR(top, 13.463, 5e-4);
  EXPECT_NEAR(bottom, -12.5, 1e-12);
  wk_truss_rec e = entry(1, 2, 728, 145.6f);
  e.point[0] = 10;
  auto rec = record();
  ASSERT_EQ(truss_model_build(e, *rec), 0) << take_progress();
  ASSERT_EQ(q7load(), 0) << take_progress();
  // The model's bottom chord runs on through node 2, so the king post takes the small share
  // that the chord's bending stiffness draws; the joints still balance exactly.
  const double model_theta = std::atan2(ci(3).y, ci(3).x);  // the entry's height is a float
  for (int c = 1; c <= 7; ++c) {
    const double post = force(c, 5).ni;
    EXPECT_LT(std::fabs(post), 0.01 * P) << c;
    EXPECT_NEAR(force(c, 3).ni, (P - post) / (2 * std::sin(model_theta)), 1e-9) << c;
    EXPECT_NEAR(force(c, 4).ni, force(c, 3).ni, 1e-9) << c;
    EXPECT_NEAR(force(c, 3).ni, top, 0.01 * top) << c;    // compression positive
    EXPECT_NEAR(force(c, 1).ni, bottom, 0.01 * 12.5) << c;  // tension
    EXPECT_NEAR(force(c, 2).ni, force(c, 1).ni, 1e-9) << c;
    EXPECT_NEAR(react(c, 1).ry, P / 2, 1e-9) << c;
    EXPECT_NEAR(react(c, 2).ry, P / 2, 1e-9) << c;
    EXPECT_NEAR(react(c, 1).rx, 0, 1e-9) << c;
  }
  truss_member_check(e, *rec);
  const truss_member_rec& t = rec->member[0][2];
  EXPECT_EQ(t.kind, TRUSS_TOP);
  EXPECT_NEAR(t.n, force(1, 3).ni * 1000, 1e-2);
  EXPECT_NEAR(rec->member[0][0].n, force(1, 1).ni * 1000, 1e-2);
  EXPECT_EQ(rec->member[0][0].buckling_mark, 0);  // tension: no compression marks
  // Top chord 2x6 over 3.92 m: λ = lk / (h / 2√3), η = 1.3 - 0.01λ, fk = η Fc 1.1/3, Na = fk A.
  const double lk = std::hypot(L / 2, H) * 100, lambda = lk / (14 / (2 * std::sqrt(3.0)));
  ASSERT_GT(lambda, 30);
  ASSERT_LE(lambda, 100);
  const double fk = (1.3 - 0.01 * lambda) * 18.0 * 1.1 / 3, Na = fk * 100 * 3.8 * 14;
  EXPECT_NEAR(t.lambda, lambda, 1e-4);
  EXPECT_NEAR(t.na, Na, 1e-2);
  EXPECT_EQ(t.buckling_mark, 2);  // 13.4 kN against Na ≈ 11.6 kN
  // σ = N/A + (fk/fb) Mmax/Z for the compressed chord, in N/mm2.
  const double fb = 24.0 * 1.1 / 3, A = 3.8 * 14, Z = 3.8 * 14 * 14 / 6;
  EXPECT_NEAR(t.sigma, (t.n / A + fk / fb * t.m_max / Z) / 100, 1e-5);
}

TEST_F(TrussTest, AMemberKindWithoutSectionOrGradeIsRefused) {
  wk_truss_rec e = entry(1, 2, 728, 145.6f);
  e.block[0].sunpo = 0;  // no top chord
  auto rec = record();
  EXPECT_EQ(truss_model_build(e, *rec), -1);
  EXPECT_EQ(take_progress(), sj("トラス No.0 [T1]：上弦材の寸法または樹種・等級がありません\n"));
  release();
  frame_com_clear();
  ASSERT_EQ(frame_model_alloc(1), 0);
  e = entry(1, 2, 728, 145.6f);
  e.kyodo = 9;  // beyond the grades
  EXPECT_EQ(truss_model_build(e, *rec), -1);
  EXPECT_NE(take_progress().find(sj("下弦材")), std::string::npos);
}

const std::string kRule = "###################################\n";

TEST_F(TrussTest, DataErrorsWriteTheirBlockAndBuildNothing) {
  struct bad {
    int shape, n;
    float L, H, H2, slope;
    const char* heading;
    std::vector<const char*> lines;
  };
  const bad cases[] = {
      // The span line with its value in cm, then the height line: no height and no slope.
      {1, 2, -50, 0, 0, 0, "データエラー [キングトラス]\n",
       {"横方向の長さエラー    -50.00 cm\n", "縦方向の高さエラー      0.00 cm\n"}},
      {3, 4, 728, 150, 0, 0, "データエラー [フィンクトラス]\n", {"分割スパン数エラー      4\n"}},
      // 27 spans would give 107 members, more than a record holds.
      {3, 27, 728, 150, 0, 0, "データエラー [フィンクトラス]\n", {"分割スパン数エラー     27\n"}},
      {4, 5, 728, 150, 0, 0, "データエラー [ハウトラス]\n", {"分割スパン数エラー      5\n"}},
      {6, 4, 728, 150, 150, 0, "データエラー [シザーズトラス]\n", {"縦方向の高さエラー２  150.00 cm\n"}},
      {7, 4, 728, 150, 0, 0, "データエラー [台形トラス]\n", {"勾配エラー              0.00 \n"}},
      {9, 2, 728, 150, 0, 0, "データエラー [？？？？？？]\n", {"トラス形状エラー        9\n"}},
  };
  for (const bad& b : cases) {
    SCOPED_TRACE(b.heading);
    wk_truss_rec e = entry(b.shape, b.n, b.L, b.H);
    e.height2 = b.H2;
    e.slope = b.slope;
    auto rec = record();
    EXPECT_EQ(truss_model_build(e, *rec), -1);
    std::string want = kRule + sj(b.heading) + "[T1]\n[ROOF]\n";
    for (const char* l : b.lines) want += sj(l);
    want += kRule;
    EXPECT_EQ(take_progress(), want);
    EXPECT_EQ(head().mc, 0);  // no layout
  }
  // Passing counterparts: Fink with 3 spans; a king post with 0 stored takes 2.
  wk_truss_rec e = entry(3, 3, 728, 150);
  auto rec = record();
  EXPECT_EQ(truss_model_build(e, *rec), 0) << take_progress();
  release();
  frame_com_clear();
  ASSERT_EQ(frame_model_alloc(1), 0);
  e = entry(1, 0, 728, 150);
  EXPECT_EQ(truss_model_build(e, *rec), 0) << take_progress();
  EXPECT_EQ(e.divisions, 2);
}

TEST_F(TrussTest, DivisionCountsUpToWhatARecordHolds) {
  // The largest count of each shape fits 100 member records; the next one is refused.
  struct limit {
    int shape, largest, next, members;
  };
  const limit limits[] = {{3, 25, 27, 99}, {4, 24, 26, 93}, {6, 24, 26, 97}, {7, 24, 26, 93}};
  for (const limit& l : limits) {
    SCOPED_TRACE(l.shape);
    auto rec = record();
    release();
    frame_com_clear();
    ASSERT_EQ(frame_model_alloc(1), 0);
    wk_truss_rec e = entry(l.shape, l.largest, 1820, 180);
    e.slope = 2;
    ASSERT_EQ(truss_model_build(e, *rec), 0) << take_progress();
    EXPECT_EQ(head().mc, l.members);
    ASSERT_EQ(q7load(), 0) << take_progress();
    EXPECT_EQ(truss_member_check(e, *rec), 0);
    EXPECT_EQ(rec->members, l.members);
    release();
    frame_com_clear();
    ASSERT_EQ(frame_model_alloc(1), 0);
    e.divisions = static_cast<int16_t>(l.next);
    EXPECT_EQ(truss_model_build(e, *rec), -1);
    EXPECT_NE(take_progress().find(sj("分割スパン数エラー")), std::string::npos);
  }
}

TEST_F(TrussTest, HeightsAndRoofAngleFromTheSlope) {
  auto rec = record();
  // No height, slope 4: H = 4 x 3.64 / 10, and the angle from the slope.
  wk_truss_rec e = entry(1, 2, 728, 0);
  e.slope = 4;
  ASSERT_EQ(truss_model_build(e, *rec), 0) << take_progress();
  EXPECT_FLOAT_EQ(rec->height, 1.456f);
  EXPECT_FLOAT_EQ(rec->theta, static_cast<float>(std::atan2(4.0, 10.0)));
  EXPECT_FLOAT_EQ(rec->cos_theta, static_cast<float>(std::cos(std::atan2(4.0, 10.0))));
  EXPECT_NEAR(ci(3).y, 1.456, 1e-12);
  // A given height stays; the angle still comes from the slope.
  release();
  frame_com_clear();
  ASSERT_EQ(frame_model_alloc(1), 0);
  e = entry(2, 2, 728, 100);
  e.slope = 4;
  ASSERT_EQ(truss_model_build(e, *rec), 0);
  EXPECT_FLOAT_EQ(rec->height, 1.0f);
  EXPECT_FLOAT_EQ(rec->theta, static_cast<float>(std::atan2(4.0, 10.0)));
  // The trapezoid's height from one panel: 4 x 1.82 / 10.
  release();
  frame_com_clear();
  ASSERT_EQ(frame_model_alloc(1), 0);
  e = entry(7, 4, 728, 0);
  e.slope = 4;
  ASSERT_EQ(truss_model_build(e, *rec), 0);
  EXPECT_FLOAT_EQ(rec->height, 0.728f);
  // Without a slope the angle follows the height over half the span.
  release();
  frame_com_clear();
  ASSERT_EQ(frame_model_alloc(1), 0);
  e = entry(5, 5, 800, 200);  // attic floor at H / 2
  ASSERT_EQ(truss_model_build(e, *rec), 0);
  EXPECT_FLOAT_EQ(rec->theta, static_cast<float>(std::atan2(2.0, 4.0)));
  EXPECT_NEAR(ci(5).y, 1.0, 1e-12);
  EXPECT_NEAR(ci(5).x, 2.0, 1e-12);  // on the rafter line
}

// The snow factors are the Order's combinations of the region: in a multi-snow area (the
// fixture's) 0.7 S long-term (3), 0.35 S with the wind (4 and 6), S short-term (5); in a
// general area S in case 5 alone; without snow none.
TEST_F(TrussTest, LoadCasesCarryTheSnowFactorsWindAndCreep) {
  for (const int16_t kind : {int16_t{2}, int16_t{1}, int16_t{0}}) {
    SCOPED_TRACE(kind);
    snows_rec sn = wfc_read_all<snows_rec>(WF_SNOWS).at(0);
    sn.kind = kind;
    Building::put1(WF_SNOWS, sn);
    auto rec = record();
    wk_truss_rec e = entry(7, 4, 728, 150);
    e.slope = 4;
    e.dead = 500;
    e.snow = 1000;
    e.creep = 300;
    e.cp_left = 0.4f;
    e.cp_right = -0.6f;
    e.wind_height = 3;  // up to Zb: q = 828.42 N/m2 for category III, V0 34
    e.point[0] = 1;     // dead A
    e.point[3] = 2;     // snow B
    e.point[4] = 3;     // wind A
    e.point[7] = 4;     // creep B
    ASSERT_EQ(truss_model_build(e, *rec), 0) << take_progress();
    const double q = 0.6 * std::pow(1.7 * std::pow(5.0 / 450, 0.2), 2) * 2.5 * 34 * 34 / 1000;
    EXPECT_NEAR(q, 0.82842, 5e-6);
    EXPECT_FLOAT_EQ(rec->q, static_cast<float>(q));
    const double c = std::cos(std::atan2(4.0, 10.0)), D = 0.5, S = 1.0, Cr = 0.3;
    const double WL = double{0.4f} * q, WR = double{-0.6f} * q;
    const double multi[8] = {0, 0, 0, 0.7f, 0.35f, 1.0f, 0.35f, 0}, general[8] = {0, 0, 0, 0, 0, 1.0f, 0, 0};
    const double none[8] = {};
    const double* f = kind == 2 ? multi : kind == 1 ? general : none;
    for (int k = 1; k <= 7; ++k) {
      const bool wind = k == 2 || k == 4 || k == 6;
      const double extra = k == 7 ? Cr : 0;
      EXPECT_FLOAT_EQ(rec->unit_left[k - 1], static_cast<float>(f[k] * S * c + D + (wind ? WL : 0) + extra)) << k;
      EXPECT_FLOAT_EQ(rec->unit_right[k - 1], static_cast<float>(f[k] * S * c + D + (wind ? WR : 0) + extra)) << k;
      EXPECT_FLOAT_EQ(rec->unit_flat[k - 1], static_cast<float>(f[k] * S + D + (wind ? WR : 0) + extra)) << k;
      // Corner node 3 carries set A, node 5 set B (rows of case k: nodes 3, 5, 7).
      EXPECT_DOUBLE_EQ(pl(3 * (k - 1) + 1).py, 1 + (wind ? 3 : 0)) << k;
      EXPECT_DOUBLE_EQ(pl(3 * (k - 1) + 2).py, f[k] * 2 + (k == 7 ? 4 : 0)) << k;  // B: snow, creep
    }
    release();
    frame_com_clear();
    ASSERT_EQ(frame_model_alloc(1), 0);
  }
}

// The short-term snow entered on its own (an ordinary snow area: no long-term snow) loads the
// short-term snow case 5, on the slope by cos θ; the snow-and-wind case keeps fSW x S (0).
// Where both are entered the larger of fS x S and the short-term snow governs. A general
// area takes no long-term snow (case 3 is G + P), a multi-snow area 0.7 S.
TEST_F(TrussTest, ShortTermSnowLoadsTheShortTermSnowCase) {
  const double c = std::cos(std::atan2(4.0, 10.0)), D = 0.7;
  snows_rec sn = wfc_read_all<snows_rec>(WF_SNOWS).at(0);
  sn.kind = 1;
  Building::put1(WF_SNOWS, sn);
  for (const float snow : {0.0f, 1000.0f}) {
    auto rec = record();
    wk_truss_rec e = entry(1, 2, 546, 0);
    e.slope = 4;
    e.dead = 700;
    e.snow = snow;
    e.snow_short = 600;
    ASSERT_EQ(truss_model_build(e, *rec), 0) << take_progress();
    const double S = snow / 1000.0, s5 = std::fmax(1.0 * S, 0.6);
    EXPECT_FLOAT_EQ(rec->unit_left[4], static_cast<float>(s5 * c + D)) << snow;
    EXPECT_FLOAT_EQ(rec->unit_right[4], static_cast<float>(s5 * c + D)) << snow;
    EXPECT_FLOAT_EQ(rec->unit_left[2], static_cast<float>(D)) << snow;
    EXPECT_FLOAT_EQ(rec->unit_left[0], static_cast<float>(D));
    EXPECT_FLOAT_EQ(rec->snow_short, 600.0f);
    release();
    ASSERT_EQ(frame_model_alloc(1), 0);
  }
}

TEST_F(TrussTest, MarksAtTheirLimits) {
  truss_member_rec r{};
  r.fk = 3.5f;
  r.ft = 2.5f;
  r.fs = 0.6f;
  // Compression: σ = fk and σc = fk are OK, τ = fs and N = Na are NG.
  r.sigma = r.sigma_c = 3.5f;
  r.tau = 0.6f;
  truss_member_marks(r, 1000.0, 1000.0);
  EXPECT_EQ(r.combined_mark, 1);
  EXPECT_EQ(r.compression_mark, 1);
  EXPECT_EQ(r.shear_mark, 2);
  EXPECT_EQ(r.buckling_mark, 2);
  r = truss_member_rec{};
  r.fk = 3.5f;
  r.ft = 2.5f;
  r.fs = 0.6f;
  r.sigma = std::nextafter(3.5f, 4.0f);
  r.tau = std::nextafter(0.6f, 0.0f);
  truss_member_marks(r, 999.0, 1000.0);
  EXPECT_EQ(r.combined_mark, 2);
  EXPECT_EQ(r.shear_mark, 1);
  EXPECT_EQ(r.buckling_mark, 1);
  // Tension and N = 0 against ft, without compression marks.
  for (double N : {-10.0, 0.0}) {
    r = truss_member_rec{};
    r.fk = 3.5f;
    r.ft = 2.5f;
    r.fs = 0.6f;
    r.sigma = 2.5f;
    truss_member_marks(r, N, 0.0);
    EXPECT_EQ(r.combined_mark, 1);
    EXPECT_EQ(r.compression_mark, 0);
    EXPECT_EQ(r.buckling_mark, 0);
  }
  // Just over their limits: the compression stress over fk, a tension stress over ft.
  r = truss_member_rec{};
  r.fk = 3.5f;
  r.ft = 2.5f;
  r.fs = 0.6f;
  r.sigma_c = std::nextafter(3.5f, 4.0f);
  truss_member_marks(r, 10.0, 1000.0);
  EXPECT_EQ(r.compression_mark, 2);
  EXPECT_EQ(r.combined_mark, 1);
  r.sigma = std::nextafter(2.5f, 3.0f);
  truss_member_marks(r, -10.0, 0.0);
  EXPECT_EQ(r.combined_mark, 2);
  // Deflection of exactly 1/200 of the span is OK, the next float above is NG.
  EXPECT_EQ(truss_defl_mark(1.0f, 200.0f), 1);
  EXPECT_EQ(truss_defl_mark(1.82f * 2, 728.0f), truss_defl_mark(3.64f, 728.0f));
  EXPECT_EQ(truss_defl_mark(std::nextafter(1.0f, 2.0f), 200.0f), 2);
  EXPECT_EQ(truss_defl_mark(0.0f, 364.0f), 1);
}

// WK_TRUSS entries written as the input program writes them.
void put_entries(const std::vector<wk_truss_rec>& v) {
  Building::put(WF_WK_TRUSS, v);
  wfc_closeall();
}

TEST_F(TrussTest, TheStageDesignsMarkedEntriesInOrderAndRepeatsItself) {
  release();
  wk_truss_rec first = entry(1, 7, 728, 145.6f);  // a king post stored with 7 spans
  first.dead = 600;
  first.live = 300;
  wk_truss_rec second = entry(4, 4, 728, 150);
  second.design = 0;
  wk_truss_rec third = entry(3, 3, 0, 150);
  put_entries({first, second, third});
  ASSERT_EQ(truss_design(), 0);
  const std::string progress = take_progress();
  EXPECT_NE(progress.find(sj("横方向の長さエラー      0.00 cm\n")), std::string::npos) << progress;
  wfc_closeall();
  const std::string once = file("C:\\DATA\\zd001\\KW_TRUSS.DAT");
  ASSERT_EQ(wfc_rcnt(WF_KW_TRUSS), 1);
  auto rec = record();
  ASSERT_EQ(calc_read(WF_KW_TRUSS, 0, 1, rec.get()), 1);
  EXPECT_EQ(rec->truss_no, 1);
  EXPECT_EQ(rec->shape, 1);
  EXPECT_EQ(rec->divisions, 2);
  EXPECT_EQ(rec->nodes, 4);
  EXPECT_EQ(rec->members, 5);
  EXPECT_EQ(rec->cases, 7);
  EXPECT_EQ(std::string(rec->name, 2), "T1");
  EXPECT_FLOAT_EQ(rec->l1, 728.0f);
  EXPECT_FLOAT_EQ(rec->nail_p, 500.0f);
  const int16_t keys[5] = {3, 1, 4, 0, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rec->key_node[k], keys[k]);
  // No parallel chord: no deflection and marks 1; members beyond the count are empty.
  for (int j = 0; j < 7; ++j) {
    EXPECT_EQ(rec->defl_parallel[j], 0.0f);
    EXPECT_EQ(rec->defl_mark_parallel[j], 1);
    EXPECT_GT(rec->defl_bottom[j], 0.0f);
    EXPECT_EQ(rec->member[j][1].end_code, 1);
    EXPECT_EQ(rec->member[j][4].end_code, 11);
    const truss_member_rec zero{};
    EXPECT_EQ(std::memcmp(&rec->member[j][5], &zero, sizeof zero), 0);
    // Top chords are checked; a strut slot and a diagonal slot of a shape without diagonals.
    EXPECT_TRUE(rec->governing[5 * j + 1] == 3 || rec->governing[5 * j + 1] == 4);
    EXPECT_EQ(rec->governing[5 * j + 2], 5);
    EXPECT_EQ(rec->governing[5 * j + 3], 0);
  }
  // Nails: trunc(|N| / (P L / 3)) + 1, at least the minimum.
  const truss_member_rec& top = rec->member[0][2];
  const int16_t nails = static_cast<int16_t>(std::trunc(std::fabs(top.n) / (500.0f * 1.1 / 3)) + 1);
  EXPECT_EQ(top.nails_i, std::max<int16_t>(nails, 2));
  // A second run gives the same file.
  ASSERT_EQ(truss_design(), 0);
  wfc_closeall();
  EXPECT_EQ(file("C:\\DATA\\zd001\\KW_TRUSS.DAT"), once);
}

TEST_F(TrussTest, AFailedSolveStoresNothingAndSaysSo) {
  release();
  wk_truss_rec e = entry(1, 2, 728, 145.6f);
  // A grade with a negative modulus: the solver finds the stiffness not positive definite.
  wk_kyodo_rec bad{};
  bad.fc = 18;
  bad.e = -9.6f;
  wk_kyodo_rec fine{};
  ASSERT_EQ(calc_read(WF_WK_KYODO, 0, 1, &fine), 1);
  Building::put(WF_WK_KYODO, std::vector<wk_kyodo_rec>{fine, bad});
  e.kyodo = 2;
  const wk_truss_rec good = entry(2, 2, 728, 145.6f);
  put_entries({good, e, good});
  ASSERT_EQ(truss_design(), 0);
  const std::string progress = take_progress();
  EXPECT_NE(progress.find(sj("トラス No.2 [T1]：応力解析ができません")), std::string::npos) << progress;
  wfc_closeall();
  // The trusses before and after keep their records, in order.
  ASSERT_EQ(wfc_rcnt(WF_KW_TRUSS), 2);
  auto rec = record();
  ASSERT_EQ(calc_read(WF_KW_TRUSS, 0, 1, rec.get()), 1);
  EXPECT_EQ(rec->truss_no, 1);
  ASSERT_EQ(calc_read(WF_KW_TRUSS, 1, 1, rec.get()), 1);
  EXPECT_EQ(rec->truss_no, 3);
  EXPECT_EQ(rec->members, 9);
  EXPECT_FALSE(file("C:\\DATA\\zd001\\CERR.DAT").empty());
}

void* g_no_memory(size_t) { return nullptr; }

TEST_F(TrussTest, NoMemoryForTheRecordSkipsTheTruss) {
  release();
  put_entries({entry(1, 2, 728, 145.6f)});
  seam_alloc_bind(g_no_memory);
  ASSERT_EQ(truss_design(), 0);
  seam_alloc_bind(nullptr);
  wfc_closeall();
  EXPECT_EQ(wfc_rcnt(WF_KW_TRUSS), 0);
  EXPECT_NE(runlog().find("truss record malloc error"), std::string::npos);
}

TEST(TrussBind, SecondaryMembersAndTrussesAreBoundIntoStage8) {
  calc_routines_reset();
  column_bind();
  special_bind();
  EXPECT_NE(calc_routine_bind(CR_NIJIZAI_CHECK, nullptr), nullptr);
  EXPECT_NE(calc_routine_bind(CR_TRUSS_DESIGN, nullptr), nullptr);
  calc_routines_reset();
}

TEST(TrussBind, TheEngineResetsStartThePlaneFrameSolverAfresh) {
  calc_routines_reset();
  special_bind();
  frame_result_files(false);
  calc_module_resets();
  EXPECT_TRUE(frame_solver().write_files);
  frame_result_files(true);
  calc_routines_reset();
}

TEST_F(TrussTest, AnEmptyInputGivesAnEmptyFile) {
  release();
  ASSERT_EQ(truss_design(), 0);
  wfc_closeall();
  EXPECT_EQ(wfc_rcnt(WF_KW_TRUSS), 0);
}

}  // namespace
