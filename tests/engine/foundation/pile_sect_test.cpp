// Pile section design: a PHC footing's edge stresses and shear against the formulas worked
// from the record's own section values, the NG codes and messages, the TB and no-data cases.
#include <cmath>
#include <cstring>

#include "engine/foundation/pile_allow.h"
#include "engine/foundation/pile_sect.h"
#include "tests/engine/foundation/found_test.h"

namespace {

TEST(PhcShear, PrestressedShearAllowable) {
  EXPECT_NEAR(phc_tau_a(50, 12), 27.276, 5e-4);
  EXPECT_LT(phc_tau_a(-50, 10), 0.0);  // (σg + 2σd)² < σg²: negative, so NG
}

class PileSect : public FoundTest {
 protected:
  void arrays(uint8_t kind, float moment, float shear) {
    ftpil_rec pl{};
    pl.master = 1, pl.group[0] = 1, pl.entry[0] = 1, pl.kind_code[0] = kind, pl.length = 12.0f;
    ftpil_size_rec& k = pl.size[0][0];
    k.dia = 400, k.e_conc = 400, k.area = 879.6f, k.inertia = 106000.0f;
    put(WF_FTPIL, std::vector<ftpil_rec>{pl});
    put(WF_FTOUTP, std::vector<ftoutp_rec>(1));
    zcmft_rec& z = zcmft();
    z.outp_cnt = 1;
    ASSERT_EQ(zcmft_alloc(1), 0);
    z.plst.data[0] = pl;
    z.cgrp.data[0].cg = 1;
    ftoutp_rec& o = z.outp.data[0];
    o.lflg = 1, o.grp = 1, o.shon = 1, o.f40 = 8.0f, o.f44 = 6.0f;
    s_kihon_rec& s = z.skihon.data[0];
    s.NL = 60.0f, s.inc[0] = 10.0f, s.inc[1] = -10.0f, s.Wf[0] = 4.0f, s.n[0] = 2, s.dia_no[0] = 1;
    z.kyopi.data->pile_master = 1;
    pmas_item& m = z.pmas2.data[0].groups[0].items[0];
    m.f[4] = 800.0f;   // Fc, kgf/cm2
    m.f[0] = 40.0f;    // effective prestress
    m.size(0, PMAS_THICK) = 65.0f;  // mm
    fts_sui_rec sui{};
    sui.linked = 1, sui.y = 2, sui.x = 3, sui.outp = 1, sui.lst_no = 1, sui.sui_no = 1;
    sui.hon[0] = 2, sui.kei_no[0] = 1, sui.kei[0] = 400, sui.L = 12.0f, sui.kind[0] = kind;
    sui.resisting[0][0] = sui.resisting[1][0] = 2;
    for (int d = 0; d < 2; ++d) {
      sui.head_moment[d][0] = moment, sui.mmax[d][0] = moment / 2, sui.shear[d][0] = shear;
    }
    put(WF_FTS_SUI, std::vector<fts_sui_rec>{sui});
  }
};

TEST_F(PileSect, PhcStressesAndShearByTheFormulas) {
  arrays(PK_PHC_DRIVEN, 3.0f, 4.0f);
  ASSERT_EQ(pile_section_design(1), 0) << runlog();
  const auto ps = get<k_psan_rec>(WF_K_PSAN);
  ASSERT_EQ(ps.size(), 1u);
  const k_psan_rec& p = ps[0];
  EXPECT_EQ(zcmft().outp.data[0].psan, 1);
  const double r = 20, Ae = 879.6, Ie = 106000, se = 40, M = 3e5, t = 6.5;
  const double Nmax = (4 + 60 + 10) / 2.0 * 1000, Nmin = (4 + 60 - 10) / 2.0 * 1000;
  EXPECT_NEAR(p.sc[0][0], r * M / Ie + Nmax / Ae + se, 1e-3);
  EXPECT_NEAR(p.st[0][0], -r * M / Ie + Nmin / Ae + se, 1e-3);
  EXPECT_NEAR(p.sc2[0][0], r * M / 2 / Ie + Nmax / Ae + se, 1e-3);
  const double sg = Nmin / Ae + se;
  EXPECT_NEAR(p.sg[0][0], sg, 1e-3);
  EXPECT_NEAR(p.ta[0][0], phc_tau_a(sg, p.sd[0]), 1e-3);
  const double So = 2.0 / 3 * (r * r * r - (r - t) * (r - t) * (r - t));
  EXPECT_NEAR(p.So[0], So, 1e-2);
  EXPECT_NEAR(p.tmax[0][0], 4.0 * 1000 * So / (2 * t * Ie), 1e-3);  // α = 1
  EXPECT_NEAR(p.r_c[0][0], std::fabs(p.sc[0][0] / p.fc[0]), 1e-5);
  EXPECT_NEAR(p.r_t[0][0], p.st[0][0] / -p.fb[0], 1e-5);
  EXPECT_NEAR(p.NL[0], 30.0f, 1e-5);
  EXPECT_NEAR(p.Nk[0][0], 4.0f, 1e-5);
  EXPECT_NEAR(p.Nk[0][3], -4.0f, 1e-5);  // no negative loading given: the first negated
  EXPECT_FLOAT_EQ(p.head_m[1][3], -3.0f);
  EXPECT_EQ(p.n[0], 2);
  EXPECT_EQ(p.kind[0], PK_PHC_DRIVEN);
  const bool ng = p.r_c[0][0] >= 1 || p.r_t[0][0] >= 1 || p.ta[0][0] <= p.tmax[0][0];
  EXPECT_EQ(p.verdict, ng ? -1 : 1);
}

TEST_F(PileSect, NgCodesOncePerFooting) {
  arrays(PK_PHC_DRIVEN, 60.0f, 80.0f);  // far beyond the section in both directions
  ASSERT_EQ(pile_section_design(1), 0);
  const k_psan_rec p = get<k_psan_rec>(WF_K_PSAN)[0];
  EXPECT_EQ(p.verdict, -1);
  EXPECT_EQ(p.ng[0], 11);
  EXPECT_EQ(p.ng[1], 12);
  EXPECT_EQ(p.ng[2], 0);
  const std::string log = runlog();
  const std::string bend = s("Y[  2] X[  3] 算定 ( NG ) 曲げ  耐力不足");
  EXPECT_NE(log.find(bend), std::string::npos);
  EXPECT_EQ(log.find(bend), log.rfind(bend));
}

TEST_F(PileSect, ScByItsAllowableMoments) {
  arrays(PK_SC, 0.5f, 0.5f);
  zcmft_rec& z = zcmft();
  z.plst.data[0].size[0][0].e_steel = 2100.0f;
  pmas_item& m = z.pmas2.data[0].groups[0].items[0];
  m.f[1] = 2400.0f;             // steel F
  m.size(0, 16) = 9.0f;         // steel pipe, mm
  ASSERT_EQ(pile_section_design(1), 0) << runlog();
  const k_psan_rec p = get<k_psan_rec>(WF_K_PSAN)[0];
  EXPECT_GT(p.sc[0][0], 0.0f);  // Ma at the largest force, t m
  EXPECT_GT(p.st[0][0], 0.0f);  // at the smallest
  EXPECT_NEAR(p.r_c[0][0], 0.5 / p.sc[0][0], 1e-5);
  const double r = 20, ts = 0.9;
  const double As = M_PI * (r * r - (r - ts) * (r - ts));
  EXPECT_NEAR(p.As[0], As, 1e-3);
  EXPECT_NEAR(p.tmax[0][0], 2 * 0.5 * 1000 / As, 1e-3);  // Q, not Q α
  EXPECT_NEAR(p.QD[0][0], 1.0, 1e-6);                    // α = 2 stored
  EXPECT_FLOAT_EQ(p.ts[0], 9.0f);
}

TEST_F(PileSect, TbPrintsAndNoDataWritesNothing) {
  arrays(PK_TB, 1.0f, 1.0f);
  ASSERT_EQ(pile_section_design(1), 0);
  EXPECT_NE(runlog().find("CCCC"), std::string::npos);
  const auto ps = get<k_psan_rec>(WF_K_PSAN);
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0].verdict, 0);
  put(WF_FTS_SUI, std::vector<fts_sui_rec>{});
  ASSERT_EQ(pile_section_design(1), 0);
  EXPECT_EQ(wfc_rcnt(WF_K_PSAN), 0);
}

// A cast-in-place pile of 400 mm, Fc 240 kgf/cm² by the kgf formulas: the short-term shear
// allowable 1.5 x min((240 / 100 + 5) x 3 / 4, 240 / 40) = 8.325 kgf/cm², against
// τ = 4/3 Q / A with A = π 20² cm²; the limit Q = 8.325 x π x 400 x 3 / 4 / 1000 = 7.846 t.
// Just under it the footing passes, just over it the shear NG (code 12) is noted.
// The seismic axial forces per pile are increments over NL in the Order's combination G + P
// (+ 0.35 S) + K. The footing's NL holds the long-term snow of a multi-snow area, 0.7 S of S =
// 20 t, so the seismic cases take 8 - 0.35 x 20 = 1 t (X), -8 - 7 = -15 t and 6 - 7 = -1 t
// over NL, on two piles; a general area and no snow 8, -8 and 6.
TEST_F(PileSect, SeismicAxialForcesTakeTheOrdersCombinations) {
  for (const int16_t kind : {int16_t{2}, int16_t{1}, int16_t{0}}) {
    SCOPED_TRACE(kind);
    found_reset();
    arrays(PK_PHC_DRIVEN, 3.0f, 4.0f);
    zcmft().outp.data[0].NS = 20.0f;
    snow_region(kind);
    ASSERT_EQ(pile_section_design(1), 0) << runlog();
    const k_psan_rec p = get<k_psan_rec>(WF_K_PSAN).at(0);
    const double shift = kind == 2 ? -7.0 : 0.0;
    EXPECT_NEAR(p.Nk[0][0], (8 + shift) / 2, 1e-5);
    EXPECT_NEAR(p.Nk[0][3], (-8 + shift) / 2, 1e-5);
    EXPECT_NEAR(p.Nk[1][0], (6 + shift) / 2, 1e-5);
    EXPECT_NEAR(p.NL[0], 30.0f, 1e-5);  // the long-term force keeps its snow
  }
}

TEST_F(PileSect, CastInPlaceShearAtItsLimit) {
  const double Q = 8.325 * M_PI * 400 * 3 / 4 / 1000;
  ASSERT_NEAR(Q, 7.846, 5e-4);
  for (const double f : {0.999, 1.001}) {
    arrays(PK_CAST, 0.0f, static_cast<float>(Q * f));
    zcmft().plst.data[0].conc_kgf = 1;
    zcmft().pmas2.data[0].groups[0].items[0].f[4] = 240.0f;
    ASSERT_EQ(pile_section_design(1), 0) << runlog();
    const k_psan_rec p = get<k_psan_rec>(WF_K_PSAN)[0];
    EXPECT_NEAR(p.sfs, 8.325, 1e-5);
    EXPECT_NEAR(p.tmax[0][0], 4.0 / 3 * Q * f * 1000 / (M_PI * 400), 1e-3);
    EXPECT_EQ(p.ng[0], f > 1 ? 12 : 0) << f;
    EXPECT_EQ(p.verdict, f > 1 ? -1 : 1) << f;
    found_reset();
  }
}

// A PHC footing's tests at 0.999 and 1.001 of their limits, the stresses by their formulas
// from the section (r 20 cm, Ae 879.6 cm², Ie 106000 cm⁴, σe 40 kgf/cm², two piles under
// the footing's 4 t, its long-term load NL and ±10 t) and the allowables of the record: the
// compression edge r M / Ie + Nmax / Ae + σe against fc and the tension edge
// -r M / Ie + Nmin / Ae + σe against -fb (the tension edge governs under 60 t, the
// compression edge under 400 t), and the shear Q So / (2 t Ie) against the prestressed
// allowable.
TEST_F(PileSect, PhcTestsAtTheirLimits) {
  const double r = 20, Ae = 879.6, Ie = 106000, se = 40, t = 6.5;
  const double So = 2.0 / 3 * (r * r * r - (r - t) * (r - t) * (r - t));
  auto run = [&](double moment, double shear, double NL) {
    found_reset();
    arrays(PK_PHC_DRIVEN, static_cast<float>(moment), static_cast<float>(shear));
    zcmft().skihon.data[0].NL = static_cast<float>(NL);
    EXPECT_EQ(pile_section_design(1), 0) << runlog();
    return get<k_psan_rec>(WF_K_PSAN)[0];
  };
  bool edge[2] = {};
  for (const double NL : {60.0, 400.0}) {
    const k_psan_rec p0 = run(0.01, 0.01, NL);
    const double Nmax = (4 + NL + 10) / 2 * 1000, Nmin = (4 + NL - 10) / 2 * 1000;
    const double fc = p0.fc[0], fb = p0.fb[0], ta = p0.ta[0][0];
    ASSERT_GT(fc, 0);
    ASSERT_GT(fb, 0);
    ASSERT_GT(ta, 0);
    // The moments (t m) at the two edges' limits and the shear (t) at its limit.
    const double m_c = (fc - Nmax / Ae - se) * Ie / r / 1e5, m_t = (fb + Nmin / Ae + se) * Ie / r / 1e5;
    const double q = ta * 2 * t * Ie / So / 1000;
    edge[m_c < m_t ? 0 : 1] = true;
    for (const double f : {0.999, 1.001}) {
      EXPECT_EQ(run(std::min(m_c, m_t) * f, 0.01, NL).ng[0], f > 1 ? 11 : 0) << NL << " " << f;
      EXPECT_EQ(run(0.01, q * f, NL).ng[0], f > 1 ? 12 : 0) << NL << " " << f;
    }
  }
  EXPECT_TRUE(edge[0] && edge[1]);
}

// A steel pipe pile of 400 mm, 9 mm wall, 1 mm outer corrosion, at 0.999 and 1.001 of its
// limits with the allowables of the record: the compression edge (r - co) M / Ie + Nmax / Ae
// and the tension edge (r - co) M / Ie - Nmin / Ae against the short-term steel allowable
// (the tension edge governs a pile in uplift), and the shear 2 Q / As, As the ring between
// r - co and r - t, against the steel shear allowable.
TEST_F(PileSect, SteelPipeTestsAtTheirLimits) {
  const double r = 20, co = 0.1, t = 0.9, Ae = 879.6, Ie = 106000;
  const double As = M_PI * ((r - co) * (r - co) - (r - t) * (r - t));
  auto run = [&](double moment, double shear, double NL) {
    found_reset();
    arrays(PK_STEEL_PIPE, static_cast<float>(moment), static_cast<float>(shear));
    zcmft().skihon.data[0].NL = static_cast<float>(NL);
    pmas_item& m = zcmft().pmas2.data[0].groups[0].items[0];
    m.f[1] = 2400.0f, m.f[2] = 1.0f, m.f[3] = 0.0f, m.size(0, PMAS_THICK) = 9.0f;
    EXPECT_EQ(pile_section_design(1), 0) << runlog();
    return get<k_psan_rec>(WF_K_PSAN)[0];
  };
  for (const double NL : {60.0, -60.0}) {
    const k_psan_rec p0 = run(0.01, 0.01, NL);
    const double Nmax = (4 + NL + 10) / 2 * 1000, Nmin = (4 + NL - 10) / 2 * 1000;
    const double fsc = p0.fsc[0], fs = p0.fs[0];
    ASSERT_GT(fsc, 1000);
    ASSERT_GT(fs, 500);
    EXPECT_NEAR(p0.As[0], As, 1e-3);
    // The edge that governs: Nmax / Ae against -Nmin / Ae.
    const double axial = std::max(Nmax, -Nmin) / Ae;
    const double m = (fsc - axial) * Ie / (r - co) / 1e5, q = fs * As / 2 / 1000;
    for (const double f : {0.999, 1.001}) {
      const k_psan_rec pm = run(m * f, 0.01, NL);
      EXPECT_EQ(pm.ng[0], f > 1 ? 11 : 0) << NL << " " << f;
      EXPECT_NEAR(NL > 0 ? pm.r_c[0][0] : pm.r_t[0][0], f, 2e-4) << NL;
      EXPECT_EQ(run(0.01, q * f, NL).ng[0], f > 1 ? 12 : 0) << NL << " " << f;
    }
  }
}

}  // namespace
