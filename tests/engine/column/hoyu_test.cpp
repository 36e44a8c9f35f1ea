// The horizontal capacity stage: member strengths against the published mean formulas, the
// joint rules branch by branch, the stage arrays and storey judgement of a two-storey
// building written record by record, the run-log dump byte for byte, and the capacity of
// cantilever concrete walls against the flexural strength and a rigid rotation about the base.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/progress/warn.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/stiffness.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallframe.h"
#include "engine/column/hoyu.h"
#include "engine/control/calc_io.h"
#include "common/memload/kj.h"
#include "tests/engine/control/engine_test.h"

namespace {

// ---- Member strengths ------------------------------------------------------------------

TEST(HoyuMember, WebBarCountEndsOnABarOrAddsOne) {
  // l 3.0 m, spacing 0.2 m, edge zone 0.1 m, factor 0.5: x = (3.0 - 0.4) / 0.2 = 13.
  EXPECT_EQ(web_bar_count(3.0, 0.2, 0.5, 0.1), 14);
  // x = 12.5 (l = 2.9 m): truncated 12 + 2.
  EXPECT_EQ(web_bar_count(2.9, 0.2, 0.5, 0.1), 14);
  EXPECT_EQ(web_bar_count(2.0, 0.25, 0.0, 0.0), 9);  // x = 8 exactly
  EXPECT_EQ(web_bar_count(2.0, 0.0, 0.5, 0.1), 0);   // no spacing given
}

// The commonly published mean ultimate shear strength in N/mm2 and mm:
// Qsu = (0.053 pt^0.23 (Fc + 18) / (M/Qd + 0.12) + 0.85 √(pw σwy) + 0.1 σ0) b j.
double published_qsu_kn(double pt, double fc_mm2, double mqd, double pw, double swy_mm2,
                        double s0_mm2, double b_mm, double j_mm) {
  return (0.053 * std::pow(pt, 0.23) * (fc_mm2 + 18) / (mqd + 0.12) +
          0.85 * std::sqrt(pw * swy_mm2) + 0.1 * s0_mm2) * b_mm * j_mm / 1000.0;
}

TEST(HoyuMember, BeamShearStrengthMatchesThePublishedFormula) {
  // pt 1 %, Fc 2400 N/cm2, M/Qd 2, pw 0.4 %, σwy 29500 N/cm2, b 30 cm, j 50 cm.
  const double q = ultimate_shear(1.0, 2400, 2.0, 0.004, 29500, 0, 30, 50);
  EXPECT_NEAR(q, 296.0, 0.05);
  EXPECT_NEAR(q, published_qsu_kn(1.0, 24, 2.0, 0.004, 295, 0, 300, 500), 1e-9);
  // With an axial stress of 2 N/mm2 (200 N/cm2) in the wall form: its term 0.1·σ0.
  EXPECT_NEAR(ultimate_shear(0.8, 2100, 1.5, 0.0025, 29500, 0.1 * 200, 18, 240),
              published_qsu_kn(0.8, 21, 1.5, 0.0025, 295, 2, 180, 2400), 1e-9);
}

TEST(HoyuMember, RatiosAreClippedAndStrengthsNeverNegative) {
  const auto q = [](double r, double pw) { return ultimate_shear(1.0, 2400, r, pw, 29500, 0, 30, 50); };
  EXPECT_DOUBLE_EQ(q(0.5, 0.004), q(1.0, 0.004));
  EXPECT_DOUBLE_EQ(q(4.0, 0.004), q(3.0, 0.004));
  EXPECT_DOUBLE_EQ(q(2.0, 0.02), q(2.0, 0.012));
  EXPECT_DOUBLE_EQ(q(2.0, 0.0005), q(2.0, 0.002));
  EXPECT_EQ(ultimate_shear(1.0, 2400, 2.0, 0.004, 29500, -5000, 30, 50), 0.0);
  // Wall ultimate moment: (at σe + 0.5 aw σw + 0.5 N) 0.9 l + M / 100, at least 0.
  EXPECT_NEAR(wall_mu_value(0.0006, 345000, 0.002, 295000, 100, 3.0, 50),
              (0.0006 * 345000 + 0.5 * 0.002 * 295000 + 50) * 2.7 + 0.5, 1e-9);
  EXPECT_EQ(wall_mu_value(0.0006, 345000, 0.002, 295000, -2000, 3.0, 0), 0.0);
}

// ---- Joint rules --------------------------------------------------------------------------

joint_member member(double mu, double k = 1.0) {
  joint_member m;
  m.present = true;
  m.mu = mu;
  m.k = k;
  return m;
}

TEST(HoyuJoint, BaseJointHingesTheWeakerSide) {
  {  // the foundation beams are weaker: they hinge, the pier takes their sum
    joint_member w = member(100), l = member(30), r = member(40);
    base_joint(w, l, r);
    EXPECT_EQ(w.mcs, 70);
    EXPECT_EQ(w.meka, 0);
    EXPECT_EQ(l.mcs, 30);
    EXPECT_EQ(r.mcs, 40);
    EXPECT_EQ(l.meka + r.meka, 2);
  }
  {  // equal moments: the pier hinges, the beams share by stiffness
    joint_member w = member(70), l = member(30, 1.0), r = member(40, 3.0);
    base_joint(w, l, r);
    EXPECT_EQ(w.mcs, 70);
    EXPECT_EQ(w.meka, 1);
    EXPECT_DOUBLE_EQ(l.mcs, 17.5);
    EXPECT_DOUBLE_EQ(r.mcs, 52.5);
    EXPECT_EQ(l.meka + r.meka, 0);
  }
  {  // |Mw| < 0.1: the beams hinge whatever their moments
    joint_member w = member(0.05), l = member(30), r = member(40);
    base_joint(w, l, r);
    EXPECT_EQ(l.meka + r.meka, 2);
    EXPECT_EQ(w.mcs, 70);
  }
  {  // one beam, weaker and stronger
    joint_member w = member(50), l, r = member(20);
    base_joint(w, l, r);
    EXPECT_EQ(w.mcs, 20);
    EXPECT_EQ(r.meka, 1);
    joint_member w2 = member(50), l2, r2 = member(80);
    base_joint(w2, l2, r2);
    EXPECT_EQ(w2.mcs, 50);
    EXPECT_EQ(w2.meka, 1);
    EXPECT_EQ(r2.mcs, 50);
    EXPECT_EQ(r2.meka, 0);
  }
  {  // no beam: the pier keeps its moment and hinges
    joint_member w = member(50), l, r;
    base_joint(w, l, r);
    EXPECT_EQ(w.mcs, 50);
    EXPECT_EQ(w.meka, 1);
  }
}

TEST(HoyuJoint, TopJointHingesTheWeakerSide) {
  {  // the beams are weaker: they hinge, the piers share their sum by stiffness
    joint_member w = member(60, 1.0), u = member(40, 3.0), b1 = member(20), b2 = member(30);
    top_joint(w, u, b1, b2);
    EXPECT_EQ(b1.meka + b2.meka, 2);
    EXPECT_DOUBLE_EQ(u.mcs, 37.5);
    EXPECT_DOUBLE_EQ(w.mcs, 12.5);
    EXPECT_EQ(w.meka + u.meka, 0);
  }
  {  // equal moments: the piers hinge, the beams share by stiffness
    joint_member w = member(30), u = member(20), b1 = member(25, 1.0), b2 = member(25, 4.0);
    top_joint(w, u, b1, b2);
    EXPECT_EQ(w.mcs, 30);
    EXPECT_EQ(u.mcs, 20);
    EXPECT_EQ(w.meka + u.meka, 2);
    EXPECT_DOUBLE_EQ(b1.mcs, 10);
    EXPECT_DOUBLE_EQ(b2.mcs, 40);
  }
  {  // one beam, no pier above, beam weaker: the pier takes the beam's moment
    joint_member w = member(60), u, b1 = member(20), b2;
    top_joint(w, u, b1, b2);
    EXPECT_EQ(w.mcs, 20);
    EXPECT_EQ(w.meka, 0);
    EXPECT_EQ(b1.meka, 1);
  }
  {  // no beam: both piers hinge with their own moments
    joint_member w = member(60), u = member(10), b1, b2;
    top_joint(w, u, b1, b2);
    EXPECT_EQ(w.mcs, 60);
    EXPECT_EQ(u.mcs, 10);
    EXPECT_EQ(w.meka + u.meka, 2);
  }
}

TEST(HoyuLine, StoreyHeightsDeductTheDrops) {
  std::vector<hcap_storey> kid(2);
  kid[0].H = 3.0;
  kid[1].H = 2.8;
  kid[0].Q[0] = 100;
  kid[1].Q[0] = 60;
  std::vector<hcap_drop> ksn(3);
  ksn[0].d[0] = 200;  // base
  ksn[1].d[0] = 300;
  const hcap_heights h = hcap_storey_heights(kid, ksn);
  EXPECT_DOUBLE_EQ(h.hA[0][0], 2.7);         // H - drop of level 1
  EXPECT_DOUBLE_EQ(h.hB[0][0], 2.9);         // + drop of the base
  EXPECT_DOUBLE_EQ(h.hA[0][1], 0.3 + 2.8);   // upper storeys the same in both
  EXPECT_DOUBLE_EQ(h.SA[0], 100 * 2.7 + 60 * 3.1);
  EXPECT_DOUBLE_EQ(h.SB[0], 100 * 2.9 + 60 * 3.1);
}

// ---- The stage on records written here ------------------------------------------------------

class HoyuStage : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    hoyu_reset();
    g_model.rcnt = rcnt_rec{};
  }
  void TearDown() override {
    hoyu_reset();
    g_model.rcnt = rcnt_rec{};
    EngineTest::TearDown();
  }
  template <class T>
  void put_recs(int f, const std::vector<T>& v) {
    ASSERT_EQ(calc_write(f, 0, static_cast<int32_t>(v.size()), v.data()), 0);
  }
  // nkai storeys above ground, no basement: storey heights, TWi and Ai of X and Y, kinds.
  void storeys(const std::vector<double>& h, const std::vector<std::array<double, 4>>& tw_ai,
               const std::vector<uint8_t>& kind, int nx, int ny) {
    const int n = static_cast<int>(h.size());
    g_model.rcnt.above = static_cast<int16_t>(n);
    g_model.rcnt.nx = static_cast<int16_t>(nx);
    g_model.rcnt.ny = static_cast<int16_t>(ny);
    g_model.rcnt.nz = static_cast<int16_t>(n + 1);
    // Seismic rows: a ground-level row first and a penthouse row last take no part.
    std::vector<kw_jis_rec> jis(static_cast<size_t>(2 * n + 4));
    for (size_t r = 0; r < jis.size(); ++r) jis[r].kind = 0;
    jis[jis.size() - 1].kind = jis[jis.size() - 2].kind = 2;
    for (int s = 0; s < n; ++s)
      for (int d = 0; d < 2; ++d) {
        kw_jis_rec& j = jis[static_cast<size_t>(2 * s + 2 + d)];
        j.kind = 1;
        j.h = static_cast<float>(h[static_cast<size_t>(s)]);
        j.twi = static_cast<float>(tw_ai[static_cast<size_t>(s)][static_cast<size_t>(d)]);
        j.ai = static_cast<float>(tw_ai[static_cast<size_t>(s)][static_cast<size_t>(2 + d)]);
      }
    put_recs(WF_KW_JIS, jis);
    std::vector<wkai_rec> wk(static_cast<size_t>(n + 2));  // top first, the base row last
    for (int s = 0; s < n; ++s) wk[static_cast<size_t>(n - s)].kind = kind[static_cast<size_t>(s)];
    put_recs(WF_WKAI, wk);
  }
  void jist(float z, float rtx, float rty) {
    kw_jist_rec j{};
    j.value[JIST_Z] = z;
    j.value[JIST_RT] = rtx;
    j.value[JIST_RT + 1] = rty;
    put_recs(WF_KW_JIST, std::vector<kw_jist_rec>{j});
  }
  void hoke(float ds_2x4, float ds_wrc) {
    hoke_rec h{};
    h.ds_2x4 = ds_2x4;
    h.ds_wrc = ds_wrc;
    put_recs(WF_HOKE, std::vector<hoke_rec>{h});
  }
  // Fe X, Fe Y, Fes X, Fes Y per storey (the lowest first).
  void hen(const std::vector<std::array<float, 4>>& f) {
    std::vector<kw_hen_rec> v(f.size());
    for (size_t s = 0; s < f.size(); ++s)
      for (int i = 0; i < 4; ++i) v[s].factor[i] = f[s][static_cast<size_t>(i)];
    put_recs(WF_KW_HEN, v);
  }
};

TEST_F(HoyuStage, TwoStoreyArraysJudgementDumpAndWarnings) {
  storeys({3.0, 2.5}, {{300, 320, 1.0, 1.0}, {120, 128, 1.25, 1.5}}, {1, 0}, 1, 1);
  jist(1.0f, 1.0f, 0.75f);
  hoke(0.25f, 0.5f);
  hen({{{1.0f, 1.25f, 1.25f, 1.5f}}, {{1.0f, 1.0f, 1.0f, 1.0f}}});
  std::vector<kw_gou_rec> gou(2);  // the top storey first
  gou[0].factor[0] = 2.0f, gou[0].factor[1] = 2.5f;
  gou[1].factor[0] = 1.0f, gou[1].factor[1] = 1.5f;
  put_recs(WF_KW_GOU, gou);
  wkhan_rec wk{};
  wk.performance = 1;
  wk.grade[0] = 3;
  reinterpret_cast<uint8_t*>(&wk)[45] = 7;
  put_recs(WF_WKHAN, std::vector<wkhan_rec>{wk});
  std::vector<ki_hy_rec> hy(2);  // top first
  hy[0].ds[0] = 0.45f, hy[0].ds[1] = 0.5f;
  hy[1].ds[0] = 0.3f, hy[1].ds[1] = 0.35f;
  put_recs(WF_KI_HY, hy);
  std::vector<kw_nezi_rec> nezi(4);
  for (size_t r = 0; r < 4; ++r) nezi[r].area = static_cast<float>(10000 * (r + 1));
  put_recs(WF_KW_NEZI, nezi);
  // Storey list top first; the two upper floor levels form one group.
  std::vector<wekst_rec> ek(4);
  std::vector<wkouzsn_rec> zs(4);
  for (auto& e : ek) e.kind = 1;
  ek[0].group = ek[1].group = 4;
  zs[2].drop1 = 10, zs[2].drop2 = 20;
  zs[1].drop1 = 100, zs[1].drop2 = 200;
  zs[0].drop1 = 300, zs[0].drop2 = 400;
  put_recs(WF_WEKST, ek);
  put_recs(WF_WKOUZSN, zs);

  ASSERT_EQ(hcap_load(), 0);
  const hoyu_state& h = hoyu_run();
  ASSERT_EQ(h.kid.size(), 2u);
  EXPECT_DOUBLE_EQ(h.kid[0].TWi[1], 320);
  EXPECT_DOUBLE_EQ(h.kid[1].Ai[1], 1.5);
  EXPECT_DOUBLE_EQ(h.kid[1].H, 2.5);
  EXPECT_EQ(h.kid[0].kind, 1);
  EXPECT_EQ(h.kid[1].kind, 0);
  EXPECT_DOUBLE_EQ(h.kid[0].Qud[0], 300);          // Z Rt Ai TWi
  EXPECT_DOUBLE_EQ(h.kid[0].Qud[1], 0.75 * 320);
  EXPECT_DOUBLE_EQ(h.kid[1].Qud[1], 0.75 * 1.5 * 128);
  EXPECT_DOUBLE_EQ(h.kid[1].Q[0], 1.25 * 120);
  EXPECT_FLOAT_EQ(h.kid[0].dsin[0], 0.3f);          // KI_HY is stored top first
  EXPECT_FLOAT_EQ(h.kid[1].dsin[1], 0.5f);
  ASSERT_EQ(h.aaw.size(), 4u);
  EXPECT_DOUBLE_EQ(h.aaw[3], 4.0);
  ASSERT_EQ(h.ksn.size(), 3u);
  EXPECT_EQ(h.ksn[0].d[1], 20);
  EXPECT_EQ(h.ksn[1].d[0], 300);  // the roof shares the entry of its group
  EXPECT_EQ(h.ksn[2].d[0], 0);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&read<wkhan_rec>("WKHAN").at(0))[45], 0);

  // Capacity exactly the required one is not NG; just below it is, only in concrete storeys.
  const double qun_x = 1.25 * 0.5 * 300 * 1.5, qun_y = 1.5 * 0.5 * 240 * 1.5;
  ckw_tr_rec t{};
  calc_read(WF_CKW_TR, ckw_tr_index(0, 0), 1, &t);
  t.Qu[0] = t.Qu[1] = qun_x;
  calc_write(WF_CKW_TR, ckw_tr_index(0, 0), 1, &t);
  calc_read(WF_CKW_TR, ckw_tr_index(0, 1), 1, &t);
  t.Qu[0] = qun_y;
  t.Qu[1] = qun_y - 0.001;
  calc_write(WF_CKW_TR, ckw_tr_index(0, 1), 1, &t);
  storey_judgement();
  EXPECT_EQ(h.judge_ng[0], 0);
  EXPECT_EQ(h.judge_ng[1], 1);
  const std::vector<ckw_kai_rec> kai = read<ckw_kai_rec>("CKW_KAI");
  ASSERT_EQ(kai.size(), 2u);
  EXPECT_DOUBLE_EQ(kai[0].Qun[0][1], qun_x);
  EXPECT_DOUBLE_EQ(kai[1].Qun[1][0], 1.0 * 0.25 * 144 * 1.5);
  EXPECT_DOUBLE_EQ(kai[0].Qu[1][1], qun_y - 0.001);
  hcap_free();

  // The whole step: no frame lines, so every line row stays zero and the concrete storey
  // fails in both directions and loads (the two-by-four storey once per direction).
  hoyu_reset();
  ASSERT_EQ(hoyu_calc(), 0);
  const std::string tr = [] {
    std::string o;
    for (const char* head : {"tri[0]kai[0]hou[0]\n", "tri[0]kai[1]hou[0]\n",
                             "tri[0]kai[0]hou[1]\n", "tri[0]kai[1]hou[1]\n"})
      o += std::string(head) +
           "\tQu(0.000000,0.000000)\n\tPi1(0.000000,0.000000)\n\tPi2(0.000000,0.000000)\n"
           "\tMW1(0.000000,0.000000)\n\tMW2(0.000000,0.000000)\n\talph1(0.000000,0.000000)\n"
           "\talph2(0.000000,0.000000)\n\tQihi(0.000000,0.000000)\n";
    return o;
  }();
  const std::string expect =
      "===== CKW_PCW =====\n===== CKW_PCG =====\n===== CKW_TR =====\n" + tr +
      "===== CKW_KAI =====\n"
      "kai[0]\n\tDs(0.500000,0.500000)\n\tQu(0.000000,0.000000)(0.000000,0.000000)\n"
      "\tQun(281.250000,281.250000)(270.000000,270.000000)\n\ttWi(300.000000,320.000000)\n"
      "\tAi(1.000000,1.000000)\n\tQi(300.000000,240.000000)\n\tQud(300.000000,240.000000)\n"
      "\tfs(1.000000,1.500000)\n\tfe(1.000000,1.250000)\n"
      "kai[1]\n\tDs(0.250000,0.250000)\n\tQu(0.000000,0.000000)(0.000000,0.000000)\n"
      "\tQun(56.250000,56.250000)(54.000000,54.000000)\n\ttWi(120.000000,128.000000)\n"
      "\tAi(1.250000,1.500000)\n\tQi(150.000000,144.000000)\n\tQud(150.000000,144.000000)\n"
      "\tfs(2.000000,2.500000)\n\tfe(1.000000,1.000000)\n";
  EXPECT_EQ(hcap_dump_text(), expect);
  std::string crlf;
  for (char c : expect) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_NE(runlog().find(crlf), std::string::npos);
  EXPECT_EQ(warn_record().rec.flag[52], 2);
  EXPECT_EQ(warn_record().rec.flag[53], 2);
  // The two-by-four storey, 2.5 m high and without piers, adds one NG per direction.
  EXPECT_FLOAT_EQ(warn_get(56), 3.0f);
  EXPECT_FLOAT_EQ(warn_get(57), 3.0f);
  EXPECT_EQ(warn_record().rec.flag[51], 0);
}

TEST_F(HoyuStage, AllocationFailureRegistersTheErrorAndWritesNothing) {
  storeys({3.0}, {{300, 320, 1.0, 1.0}}, {1}, 1, 1);
  jist(1.0f, 1.0f, 1.0f);
  seam_alloc_bind(failing_alloc);
  const char* text[] = {"WCT", "KID", "KTD", "AAW", "SKB", "KSN", "KSN"};
  for (int at = 0; at < 7; ++at) {
    hoyu_reset();
    g_fail_at = at;
    EXPECT_EQ(hoyu_calc(), -1) << at;
    EXPECT_EQ(g_fail_at, -1) << at;
    EXPECT_NE(runlog().find(std::string(text[at]) + " malloc error\r\n"), std::string::npos);
    EXPECT_NE(cerr().find("23000"), std::string::npos) << at;
    EXPECT_TRUE(read<ckw_kai_rec>("CKW_KAI").empty()) << at;
    EXPECT_TRUE(hoyu_run().kid.empty() && hoyu_run().aaw.empty()) << at;
  }
  seam_alloc_bind(nullptr);
}

// A concrete cantilever wall on frame line 0 (Y grid line 1): one pier per storey, 3.0 m long
// and 18 cm thick, two D19 edge bars per end, D10 web bars at 200 mm in two layers, no beams.
class HoyuWall : public HoyuStage {
 protected:
  static constexpr double kL = 3.0;
  void wall(const std::vector<double>& h, const std::vector<std::array<double, 4>>& tw_ai,
            const std::vector<float>& n_long) {
    const int n = static_cast<int>(h.size());
    storeys(h, tw_ai, std::vector<uint8_t>(h.size(), 1), 1, 1);
    jist(1.0f, 1.0f, 1.0f);
    hoke(0.25f, 0.55f);
    cdk_rec c{};
    c.dc[0] = 10;
    c.dc[1] = 15;
    c.pitch_factor = 0.5f;
    put_recs(WF_CDK, std::vector<cdk_rec>{c});
    std::vector<mtetsu_rec> st(2);
    st[0].ft_short = 34500;
    st[1].wft_short = 29500;
    put_recs(WF_MTETSU, st);
    std::vector<mconc_rec> co(1);
    co[0].fc = 2100;
    put_recs(WF_MCONC, co);
    kw_cdaw_rec s{};
    for (int p = 0; p < 3; ++p) s.t[p][0] = 18, s.d[p][0] = 300;
    s.dc = 10;
    for (int e = 0; e < 2; ++e) s.bar_count[e][0] = 2, s.bar_size[e][0] = 19;
    s.v_pitch = 200;
    s.v_size[0] = 10;
    s.h_pitch = 200;
    s.h_size[0] = 10;
    s.layout = 2;
    s.wall_grade0 = 1;
    put_recs(WF_KW_CDAW, std::vector<kw_cdaw_rec>{s});
    std::vector<kw_nezi_rec> nz(static_cast<size_t>(2 * n));
    for (int i = 0; i < n; ++i) nz[static_cast<size_t>(2 * i)].area = 5400;  // 0.18 x 3.0 m2
    put_recs(WF_KW_NEZI, nz);
    std::vector<wt_elm_rec> el(static_cast<size_t>(n));
    int32_t z = 0;
    for (int i = 0; i < n; ++i) {
      wt_elm_rec& e = el[static_cast<size_t>(i)];
      e.kind = WT_PIER;
      e.level = static_cast<uint8_t>(i + 1);
      e.index = 0;
      e.check_rec = 0;
      e.n_long = n_long[static_cast<size_t>(i)];
      e.section = 0.54f;
      const auto hh = static_cast<int32_t>(h[static_cast<size_t>(i)] * 1000);
      e.h_left = e.h_right = static_cast<int16_t>(hh);
      e.cl_start[0] = e.cl_end[0] = 1500;
      e.cl_start[1] = z;
      e.cl_end[1] = z + hh;
      e.wza[WZ_LD][1] = e.wza[WZ_RD][1] = z;
      e.wza[WZ_LU][1] = e.wza[WZ_RU][1] = z + hh;
      e.wza[WZ_RD][0] = e.wza[WZ_RU][0] = 3000;
      z += hh;
    }
    put_recs(WF_WT_ELM, el);
    wt_ctl_rec ct{};
    ct.piers = static_cast<int16_t>(n);
    put_recs(WF_WT_CTL, std::vector<wt_ctl_rec>{ct});
  }
  // The beam section of the tests with beams: 30 x 60 cm, two D16 top and bottom bars (1.99
  // cm2 each), effective depth 52 cm, j 45.5 cm, D10 stirrups of two legs at 200 mm; bar
  // factor 1.1. Its end ultimate moment at σy factor 0.9 d:
  static constexpr double kMub = 2 * 1.99e-4 * 345000 * 1.1 * 0.9 * 0.52;
  // A 600 mm deep beam of 3.0 m clear span on level `storey`, its centre line from x0 to x1
  // (mm) with rigid zones `end` at both ends.
  static wt_elm_rec beam_element(uint8_t storey, uint8_t index, int32_t end, int32_t x0,
                                 int32_t x1) {
    wt_elm_rec b{};
    b.kind = WT_BEAM;
    b.level = storey;
    b.index = index;
    b.check_rec = 0;
    b.h_left = b.h_right = 600;
    b.length = 3000;
    b.end_left = b.end_right = end;
    b.cl_start[0] = x0;
    b.cl_end[0] = x1;
    return b;
  }
  void line(int16_t piers, int16_t others) {
    wt_ctl_rec ct{};
    ct.piers = piers;
    ct.others = others;
    put_recs(WF_WT_CTL, std::vector<wt_ctl_rec>{ct});
  }
  void beam_section() {
    kw_gdaw_rec g{};
    g.head.stirrup_mat = 1;
    g.span = 400;
    for (int p = 0; p < 3; ++p) {
      g.b[p] = 30, g.D[p] = 60, g.d[p] = 52, g.j[p] = 45.5f;
      for (int r = 0; r < 2; ++r) g.bars[p][r][0] = 2, g.bars[p][r][1] = 16;
      g.stirrups[p][0] = 2, g.stirrups[p][1] = 10, g.stirrups[p][2] = 200;
    }
    put_recs(WF_KW_GDAW, std::vector<kw_gdaw_rec>{g});
    ghan_rec gh{};
    gh.bar_factor = 1.1f;
    put_recs(WF_GHAN, std::vector<ghan_rec>{gh});
  }
  // The one-storey wall of 3.0 m with the beam of beam_section() on its foundation, framing
  // into its base from the left: 3.0 m clear span with 0.5 m rigid zones.
  void wall_on_foundation_beam() {
    wall({3.0}, {{400, 400, 1.0, 1.0}}, {150});
    wt_elm_rec pier = read<wt_elm_rec>("WT_ELM").at(0);
    pier.cl_start[0] = pier.cl_end[0] = 4000;
    put_recs(WF_WT_ELM, std::vector<wt_elm_rec>{beam_element(0, 0, 500, 0, 3500), pier});
    line(1, 1);
    beam_section();
  }
  // The flexural strength of the wall computed here: edge bars at·σy, half the web bars
  // aw·σwy and half the axial force over the lever arm 0.9 l (areas of the bar table: D19
  // 2.87 cm2, D10 0.71 cm2; 14 web bars a layer for x = (3.0 - 2 (0.1 + 0.1)) / 0.2 = 13).
  static double mu(double n) {
    const double at = 2 * 2.87e-4, aw = 2 * 14 * 0.71e-4;
    return (at * 345000 + 0.5 * aw * 295000 + 0.5 * n) * 0.9 * kL;
  }
};

TEST_F(HoyuWall, OneStoreyCantileverCarriesItsMomentOverItsHeight) {
  wall({3.0}, {{400, 400, 1.0, 1.0}}, {150});
  ASSERT_EQ(hoyu_calc(), 0);
  const auto tr = read<ckw_tr_rec>("CKW_TR");
  ASSERT_EQ(tr.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(tr[0].Qu[k], mu(150) / 3.0, 1e-3 * mu(150) / 3.0) << k;
    EXPECT_NEAR(tr[0].alph2[k], mu(150) / (400 * 3.0), 1e-6) << k;
    EXPECT_DOUBLE_EQ(tr[0].Qihi[0], 400 * 3.0);
  }
  EXPECT_EQ(tr[1].Qu[0], 0.0);  // the X grid line has no wall
  const auto pcw = read<ckw_pcw_rec>("CKW_PCW");
  ASSERT_EQ(pcw.size(), 1u);
  EXPECT_NEAR(pcw[0].muf[0][1], mu(150), 1e-3);
  EXPECT_EQ(pcw[0].meka[0][1], 1);  // no foundation beam: the base hinges
  EXPECT_EQ(read<wt_elm_rec>("WT_ELM").at(0).capacity_rec, 0);
  const auto kai = read<ckw_kai_rec>("CKW_KAI");
  ASSERT_EQ(kai.size(), 1u);
  EXPECT_NEAR(kai[0].Qu[0][0], mu(150) / 3.0, 1e-3 * mu(150) / 3.0);
}

TEST_F(HoyuWall, ThreeStoreyCantileverBalancesTheBaseMomentByVirtualWork) {
  const std::vector<double> h = {3.0, 2.8, 2.8};
  wall(h, {{600, 600, 1.0, 1.0}, {400, 400, 1.2, 1.2}, {200, 200, 1.5, 1.5}}, {150, 100, 50});
  ASSERT_EQ(hoyu_calc(), 0);
  const auto tr = read<ckw_tr_rec>("CKW_TR");
  ASSERT_EQ(tr.size(), 6u);
  // A rigid rotation about the base: the work of the storey shears over the storey heights
  // equals the base moment; every storey takes the same load factor.
  const double qi[3] = {600, 480, 300};
  double work = 0;
  for (int s = 0; s < 3; ++s) {
    work += tr[static_cast<size_t>(s)].Qu[0] * h[static_cast<size_t>(s)];
    EXPECT_NEAR(tr[static_cast<size_t>(s)].Qu[1] / qi[s], tr[0].Qu[0] / qi[0], 1e-6);
  }
  EXPECT_NEAR(work, mu(150), 1e-3 * mu(150));
  EXPECT_NEAR(tr[0].Pi1[0], tr[0].Pi2[0], 1e-9);  // no beams: both mechanisms agree
}

// A one-storey wall on a foundation beam that frames into its base from the left: 30 x 60 cm,
// two D16 top and bottom bars (1.99 cm2 each), effective depth 52 cm, j 45.5 cm, D10 stirrups
// of two legs at 200 mm, 3.0 m clear span with 0.5 m rigid zones, bar factor 1.1.
TEST_F(HoyuWall, AWeakFoundationBeamHingesAndSetsTheSecondMechanism) {
  wall_on_foundation_beam();
  ASSERT_EQ(hoyu_calc(), 0);
  const double qb = 2 * kMub / 3.0, mub = kMub;
  const double mus = 0.5 * qb + mub;
  const auto pcg = read<ckw_pcg_rec>("CKW_PCG");
  ASSERT_EQ(pcg.size(), 1u);
  EXPECT_NEAR(pcg[0].muf[0][1], mub, 1e-3);
  EXPECT_NEAR(pcg[0].q[1], qb, 1e-3);
  EXPECT_NEAR(pcg[0].mus[0][1], mus, 1e-3);
  EXPECT_EQ(pcg[0].meka[0][1], 1);  // the beam hinges at the pier
  EXPECT_EQ(pcg[0].meka[1][1], 1);
  EXPECT_NEAR(pcg[0].mcs[0][1], mus, 1e-3);
  // Ultimate shear of the right end: pw = 1.42 / (30 x 20) = 0.237 %, tension bars
  // 3.98 cm2 over 30 x 52, M/Qd = Mu / (Q d); published formula in N/mm2.
  const double pt = 3.98 / (30 * 52) * 100;
  const double exact = published_qsu_kn(pt, 21, mub / (qb * 0.52), 1.42 / 600, 295, 0, 300, 455);
  EXPECT_NEAR(pcg[0].qu[0][1], exact, 1e-3 * exact);
  EXPECT_NEAR(pcg[0].alpha[0], 1.1f, 1e-6);  // only one end hinges
  EXPECT_EQ(pcg[0].han[0][1], 0);
  // Mechanism 1 takes the pier's ultimate base moment, mechanism 2 the beam's node moment.
  const auto tr = read<ckw_tr_rec>("CKW_TR");
  ASSERT_EQ(tr.size(), 2u);
  EXPECT_NEAR(tr[0].alph1[0], mu(150) / (400 * 3.0), 1e-6);
  EXPECT_NEAR(tr[0].Pi1[0], mu(150) / 3.0, 1e-3);
  EXPECT_NEAR(tr[0].alph2[0], mus / (400 * 3.0), 1e-6);
  EXPECT_NEAR(tr[0].Qu[0], mus / 3.0, 1e-3);
  EXPECT_NEAR(tr[0].MW2[1], mus, 1e-3);
  const auto pcw = read<ckw_pcw_rec>("CKW_PCW");
  ASSERT_EQ(pcw.size(), 1u);
  EXPECT_EQ(pcw[0].meka[0][1], 0);
  EXPECT_NEAR(pcw[0].mcs[0][1], mus, 1e-3);
  const auto out = read<wt_elm_rec>("WT_ELM");
  EXPECT_EQ(out.at(0).capacity_rec, 0);
  EXPECT_EQ(out.at(1).capacity_rec, 0);
}

// The beam of the test above fails in shear at the mechanism when 1.1 Q (one end hinging)
// plus its long-term shear exceeds the ultimate shear strength of the end. A long-term shear
// of the right end large enough for M/(Q d) to fall below 1 keeps the strength at the ratio
// 1: the published formula by hand, so the long-term shear sets the shear at 0.999 and 1.001
// of it, and warning 51 counts the beam in X.
TEST_F(HoyuWall, TheBeamFailsInShearJustAboveItsUltimateStrength) {
  const double qb = 2 * kMub / 3.0;
  const double pt = 3.98 / (30 * 52) * 100;
  const double qu = published_qsu_kn(pt, 21, 1.0, 1.42 / 600, 295, 0, 300, 455);
  for (const double f : {0.999, 1.001}) {
    warn_reset();
    wall_on_foundation_beam();
    kw_gdaw_rec g = read<kw_gdaw_rec>("KW_GDAW").at(0);
    const double ql = f * qu - 1.1 * qb;
    ASSERT_GT(kMub / ((qb + ql) * 0.52), 0.0);
    ASSERT_LT(kMub / ((qb + ql) * 0.52), 1.0);
    g.q_group[2][0] = static_cast<float>(ql);
    put_recs(WF_KW_GDAW, std::vector<kw_gdaw_rec>{g});
    ASSERT_EQ(hoyu_calc(), 0);
    const auto pcg = read<ckw_pcg_rec>("CKW_PCG");
    ASSERT_EQ(pcg.size(), 1u);
    EXPECT_NEAR(pcg[0].qu[0][1], qu, 1e-5 * qu) << f;
    EXPECT_NEAR(pcg[0].q[0], qb, 1e-3) << f;
    EXPECT_EQ(pcg[0].han[0][1], f > 1 ? 1 : 0) << f;
    EXPECT_EQ(pcg[0].han[0][0], 0) << f;  // the left end carries no long-term shear
    EXPECT_EQ(warn_record().rec.flag[51] != 0, f > 1) << f;
    EXPECT_FLOAT_EQ(warn_get(51), f > 1 ? 1.0f : 0.0f) << f;
  }
}

// The cantilever wall fails in shear when the shear at its mechanism, Mu / H for one storey,
// exceeds its ultimate shear strength: 180 x 3000 mm, two D19 at each edge (pte over the
// whole section), D10 horizontal bars of two layers at 200 mm, σ0 = 150 kN over the section,
// j = 0.8 l, M/(Q d) below 1 for a squat wall. The storey height sets the shear at 0.999 and
// 1.001 of the strength; warning 54 counts the wall (in X, its direction).
TEST_F(HoyuWall, AWallFailsInShearJustAboveItsUltimateStrength) {
  const double pte = 2 * 2.87 / (18 * 300) * 100, pwh = 2 * 0.71 / (18 * 20);
  const double qsu = published_qsu_kn(pte, 21, 1.0, pwh, 295, 150e3 / (180 * 3000), 180, 2400);
  for (const double f : {0.999, 1.001}) {
    warn_reset();
    hoyu_reset();
    const double h = mu(150) / (f * qsu);
    ASSERT_GT(h, 0.5);
    wall({h}, {{400, 400, 1.0, 1.0}}, {150});
    ASSERT_EQ(hoyu_calc(), 0);
    const auto pcw = read<ckw_pcw_rec>("CKW_PCW");
    ASSERT_EQ(pcw.size(), 1u);
    EXPECT_NEAR(pcw[0].qsu[0][0], qsu, 1e-5 * qsu) << f;
    EXPECT_NEAR(pcw[0].qw[0], f * qsu, 1e-4 * qsu) << f;
    EXPECT_EQ(warn_record().rec.flag[54] != 0, f > 1) << f;
    EXPECT_FLOAT_EQ(warn_get(54), f > 1 ? 1.0f : 0.0f) << f;
  }
}

// Bond at the mechanism of two D19 top and bottom bars at the left end: D10 stirrups of two legs
// at 200 mm, cover to the bar centre 6 cm, anchorage value 100, deducted lengths 20 (top) and
// 60 (bottom), Fc 21 N/mm2 of a concrete kind other than 1, bars of 345 N/mm2.
TEST_F(HoyuStage, BondCheckOfOneEnd) {
  std::vector<mtetsu_rec> st(1);
  st[0].ft_short = 34500;
  put_recs(WF_MTETSU, st);
  mlgir_rec m{};
  m.bar_size = 19;
  m.bar_grade = 1;
  m.stp_size = 10;
  m.stp_legs = 2;
  m.stp_pitch = 200;
  put_recs(WF_MLGIR, std::vector<mlgir_rec>{m});
  so_gp_rec so{};
  so.dt[0] = 6;
  put_recs(WF_SO_GP, std::vector<so_gp_rec>{so});
  wtjt_rec jt{};
  put_recs(WF_WTJT, std::vector<wtjt_rec>{jt});
  kw_gdaw_rec g{};
  g.mlgir = 1;
  g.ld[0] = 100;
  g.crack[0] = 1;
  g.d_top1[0] = 20;
  g.d_bot1[0] = 60;
  for (int r = 0; r < 2; ++r) g.bars[0][r][0] = 2, g.bars[0][r][1] = 19;
  ckw_pcg_rec r{};
  r.fc = 2100;
  wt_elm_rec e{};
  EXPECT_TRUE(bond_check(r, g, e));
  // Cb = 3 (60 - (21 / 2 + 11)) = 115.5, above 5 db = 95; W = 80 x 1.42 x 100 / (200 x 2).
  const double w = 80 * 1.42 * 100 / 400.0, k = (95 + w) / 19 * 0.3 + 0.4;
  const double fb = (21 / 40.0 + 0.9) * 0.8;
  const double top_tau = 345 * 19 / (80.0 * 40), bottom_tau = 345 * 19 / (40.0 * 40);
  EXPECT_FLOAT_EQ(r.bc[0][0][0], 95.0f);
  EXPECT_NEAR(r.bwt[0][0][0], w, 1e-4);
  EXPECT_NEAR(r.bk[0][1][0], k, 1e-5);
  EXPECT_NEAR(r.bfb[0][0][0], fb * 0.8, 1e-6);  // top bars
  EXPECT_NEAR(r.bfb[0][1][0], fb, 1e-6);
  EXPECT_NEAR(r.btau[0][0][0], top_tau, 1e-5);
  EXPECT_NEAR(r.btau[0][1][0], bottom_tau, 1e-5);
  EXPECT_EQ(r.bng[0][0][0], k * fb * 0.8 < top_tau ? 1 : 0);
  EXPECT_EQ(r.bng[0][0][0], 0);
  EXPECT_EQ(r.bng[0][1][0], 1);
  EXPECT_EQ(r.bflag[0], 1);
  EXPECT_EQ(r.bk[1][0][0], 0.0f);  // positions without bars stay zero
}

// Two piers of one storey coupled by a beam of 3.0 m clear span with 1.5 m rigid zones: the
// beam's shear at yielding moves axial force from one pier to the other (their moment sum
// stays, the wall formula being linear in N), and the beam's node moments add to the
// resisting moment of both mechanisms.
TEST_F(HoyuWall, ACouplingBeamAddsItsNodeMomentsToTheMechanisms) {
  wall({3.0}, {{400, 400, 1.0, 1.0}}, {150});
  wt_elm_rec a = read<wt_elm_rec>("WT_ELM").at(0), b = a;
  a.cl_start[0] = a.cl_end[0] = 1500;
  b.cl_start[0] = b.cl_end[0] = 7500;
  b.index = 2;
  put_recs(WF_WT_ELM, std::vector<wt_elm_rec>{a, beam_element(1, 1, 1500, 3000, 6000), b});
  line(2, 1);
  beam_section();
  ASSERT_EQ(hoyu_calc(), 0);
  const double qb = 2 * kMub / 3.0;
  const double mus = 1.5 * qb + kMub;  // node moment of either end
  const auto pcw = read<ckw_pcw_rec>("CKW_PCW");
  ASSERT_EQ(pcw.size(), 2u);
  EXPECT_NEAR(pcw[0].nlk[1], -qb, 1e-3);
  EXPECT_NEAR(pcw[1].nlk[1], qb, 1e-3);
  EXPECT_NEAR(pcw[0].muf[0][1], mu(150 - qb), 1e-2);
  EXPECT_NEAR(pcw[0].mb[0], mus, 1e-3);
  EXPECT_NEAR(pcw[1].mb[1], mus, 1e-3);
  EXPECT_EQ(pcw[0].mek_l[0], 600);  // the beam depth at the top
  const auto tr = read<ckw_tr_rec>("CKW_TR");
  const double alpha = (2 * mu(150) + 2 * mus) / (400 * 3.0);
  EXPECT_NEAR(tr[0].alph1[0], alpha, 1e-6);
  EXPECT_NEAR(tr[0].Pi1[1], 400 * alpha, 1e-3);
  EXPECT_NEAR(tr[0].alph2[0], alpha, 1e-6);  // no foundation beams: the bases keep their moments
  EXPECT_NEAR(tr[0].Qu[0], 400 * alpha, 1e-3);
  // At the top joints the beam is far weaker: both its ends hinge (shear amplified by 1.2)
  // and each pier top takes the beam's node moment.
  const auto pcg = read<ckw_pcg_rec>("CKW_PCG");
  ASSERT_EQ(pcg.size(), 1u);
  EXPECT_EQ(pcg[0].meka[0][0] + pcg[0].meka[0][1], 2);
  EXPECT_NEAR(pcg[0].alpha[1], 1.2f, 1e-6);
  EXPECT_EQ(pcw[0].meka[0][0], 0);
  EXPECT_NEAR(pcw[0].mcs[0][0], mus, 1e-3);
  EXPECT_NEAR(pcw[1].mcs[1][0], mus, 1e-3);
}

// A beam shallower than 150 mm takes no part; a line whose elements lie beyond the element
// file, and a line whose elements cannot be had, are skipped (the latter with error 23000).
TEST_F(HoyuWall, ShallowBeamsBadLinesAndNoRoomForALine) {
  wall({3.0}, {{400, 400, 1.0, 1.0}}, {150});
  wt_elm_rec pier = read<wt_elm_rec>("WT_ELM").at(0);
  pier.cl_start[0] = pier.cl_end[0] = 4000;
  wt_elm_rec beam = beam_element(0, 0, 500, 0, 3500);
  beam.h_left = 140;
  put_recs(WF_WT_ELM, std::vector<wt_elm_rec>{beam, pier});
  line(1, 1);
  beam_section();
  ASSERT_EQ(hoyu_calc(), 0);
  EXPECT_TRUE(read<ckw_pcg_rec>("CKW_PCG").empty());
  EXPECT_EQ(read<wt_elm_rec>("WT_ELM").at(0).capacity_rec, -1);
  EXPECT_NEAR(read<ckw_tr_rec>("CKW_TR").at(0).Qu[0], mu(150) / 3.0, 1e-3);

  wt_ctl_rec ct{};
  ct.piers = 5;
  ct.first = 1;  // records 1 to 5 of a file of 2
  put_recs(WF_WT_CTL, std::vector<wt_ctl_rec>{ct});
  hoyu_reset();
  ASSERT_EQ(hoyu_calc(), 0);
  EXPECT_TRUE(read<ckw_pcw_rec>("CKW_PCW").empty());
  EXPECT_EQ(read<ckw_tr_rec>("CKW_TR").at(0).Qu[0], 0.0);
  EXPECT_EQ(read<wt_elm_rec>("WT_ELM").size(), 2u);

  line(1, 1);
  seam_alloc_bind(failing_alloc);
  hoyu_reset();
  g_fail_at = 7;  // after the seven arrays of the stage
  EXPECT_EQ(hoyu_calc(), 0);
  EXPECT_EQ(g_fail_at, -1);
  seam_alloc_bind(nullptr);
  EXPECT_NE(runlog().find("wte malloc error n(2)\r\n"), std::string::npos);
  EXPECT_NE(cerr().find("23000"), std::string::npos);
  EXPECT_EQ(read<ckw_tr_rec>("CKW_TR").at(0).Qu[0], 0.0);
}

}  // namespace
