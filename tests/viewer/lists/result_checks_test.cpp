// The section-check sheets and the capacity, storey-check, material and summary lists, built
// through the page engine with the installed templates from engine records of the small
// building of the result lists' fixture, its lowest storey of wall-type concrete. Each list
// against what its records say: the texts of the sheets, the judgements just below and at
// their limits, the records a list passes over, the order of its lines, and one laid-out
// page of the sheets, the summary and the checklist against its kept text.
#include <cmath>
#include <string>
#include <vector>

#include "common/recfile/records/axial.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/storey.h"
#include "tests/viewer/lists/result_lists_test.h"
#include "viewer/core/items.h"

namespace {

class ResultChecks : public ResultLists {
 protected:
  void SetUp() override {
    ResultLists::SetUp();
    kinds({0, 0, 1, 0});  // 1F of wall-type concrete
  }
  // The item of an output code.
  static int16_t item_of(int16_t code) {
    for (int i = 0; i < VIEW_ITEMS; ++i)
      if (outlst(i).code == code) return static_cast<int16_t>(i);
    ADD_FAILURE() << "no item of code " << code;
    return 0;
  }
  int built(int16_t code) {
    const int16_t item = item_of(code);
    const int r = build(item);
    EXPECT_EQ(r, 0) << "code " << code << "\n" << viewlog();
    return item;
  }
  // The wall-frame model: one line of elements, each between grid lines X1 and X3 (its
  // position text "X1 - X3").
  struct elm {
    uint8_t kind;
    int32_t check = -1;
    int32_t capacity = -1;
  };
  void frame(const std::vector<elm>& els) {
    std::vector<wt_elm_rec> e(els.size());
    std::vector<wtjt_rec> j(2 * els.size());
    int16_t piers = 0;
    for (size_t i = 0; i < els.size(); ++i) {
      e[i].kind = els[i].kind;
      e[i].check_rec = els[i].check;
      e[i].capacity_rec = els[i].capacity;
      e[i].joint_first = static_cast<int16_t>(2 * i);
      e[i].joints = 2;
      j[2 * i].x = 2;
      j[2 * i + 1].x = 4;
      piers += els[i].kind == WT_PIER;
    }
    wt_ctl_rec c{};
    c.piers = piers;
    c.others = static_cast<int16_t>(els.size() - static_cast<size_t>(piers));
    put1(WF_WT_CTL, c);
    put(WF_WT_ELM, e);
    put(WF_WTJT, j);
  }
  void bond(uint8_t b) {
    ghan_rec g{};
    g.bond_check = b;
    put1(WF_GHAN, g);
  }
};

// ---- The beam sheets ------------------------------------------------------------------------

kw_gdaw_rec beam(const char* label, int16_t number) {
  kw_gdaw_rec g{};
  name(g.head.label, label);
  g.head.number = number;
  g.head.level = 1;  // storey 1: the beam level 2FL
  g.head.line = 1;   // Y2
  g.span = 364.0f;
  g.clear_span = 300.0f;
  g.a1 = 32.0f;
  g.a1_l = 332.0f;
  g.head.shear_choice = 1;
  g.head.ultimate = 0;
  g.alpha3 = 1.5f;
  for (int p = 0; p < 3; ++p) {
    g.b[p] = 25.0f;
    g.bars[p][0][0] = 2;
    g.bars[p][0][1] = 19;
    g.stirrups[p][0] = 1;
    g.stirrups[p][1] = 10;
    g.stirrups[p][2] = 200;
  }
  g.bars[2][0][2] = 1;  // a second top row at the right end
  g.bars[2][0][3] = 16;
  return g;
}

TEST_F(ResultChecks, BeamSheetRowsFromTheCheckRecord) {
  kw_gdaw_rec g = beam("G1", 7);
  g.head.own_bars = 3;
  g.head.bend_ng = 1;
  g.head.pw_max_cut = 1;
  // Moments of the snow column: a triple with a value off zero prints its excess over the
  // long-term one; the shears print their own values unless one is 0.00001 or more.
  g.m_group[0][0] = 1.0f;
  g.m_group[0][2] = -0.5f;
  g.q_group[0][0] = 2.0f;
  g.q_group[0][2] = -0.5f;
  // The left short-term top moment fails at the right and the left loading: "*" wins over
  // "$"; the centre fails at the right loading, the right end in the snow column.
  g.bend_ng_col[1] = 0x01;
  g.bend_ng_col[2] = 0x01 | 0x04;
  g.bend_ng_col[3] = 0x10;
  g.ma[0][2] = 12.5f;
  g.ld_req[0][0] = 41;
  g.ld_req[2][1] = 7;
  put1(WF_KW_GDAW, g);
  frame({{WT_PIER}, {WT_BEAM, 0}});
  bond(0);
  bind();
  const int16_t it = built(150);
  ASSERT_EQ(lines(it), 1);
  EXPECT_EQ(utf(it, 0, 0), "G1  No.(3)  NG  *2");
  EXPECT_EQ(utf(it, 1, 0), "   2FL    Y2通り X1 - X3");
  EXPECT_EQ(utf(it, 2, 0), "     3.640     |     3.000");
  EXPECT_EQ(utf(it, 4, 0), "    2    |    1.50  |     1");
  EXPECT_EQ(utf(it, 13, 0), "   -1.50 |     0.00 |     0.00");
  EXPECT_EQ(utf(it, 26, 0), "   -0.50 |     0.00 |     0.00");
  const std::string ma = utf(it, 19, 0);
  ASSERT_EQ(ma.size(), 30u) << ma;
  EXPECT_EQ(ma.substr(0, 8), "  12.50*");
  EXPECT_EQ(ma[18], '$');
  EXPECT_EQ(ma[29], 'S');
  EXPECT_EQ(utf(it, 15, 0), "2D19     | 2D19     | 2D19,1D16");
  EXPECT_EQ(utf(it, 37, 0), "D10-@200 | D10-@200 | D10-@200");
  EXPECT_EQ(utf(it, 36, 0), " single  |  single  |  single");
  // The perimeter ending: the development lengths, nothing past field 48.
  EXPECT_EQ(utf(it, 47, 0), "  41     |    0     |    0");
  EXPECT_EQ(utf(it, 48, 0), "   0     |    0     |    7");
  EXPECT_EQ(utf(it, 49, 0), "");
  golden(it, "beam-sheet");
}

TEST_F(ResultChecks, BeamSheetEndingOfTheBondStressCheck) {
  kw_gdaw_rec g = beam("G1", 7);
  g.fa[1][0] = 2.25f;
  g.fa[1][1] = 3.5f;
  g.tau[1][1][0][1] = 1.75f;  // centre, short term, top bars, τa2
  g.tau_ng[1][1][0][1] = 1;
  put1(WF_KW_GDAW, g);
  frame({{WT_BEAM, 0}});
  bond(2);  // any value but 0 checks the bond stress, and the page takes its ending
  bind();
  const int16_t it = built(150);
  ASSERT_EQ(lines(it), 1);
  EXPECT_EQ(utf(it, 45, 0), "       2.25    |      3.50");
  EXPECT_EQ(utf(it, 51, 0), "   0.00  |    1.75* |    0.00 ");
  // The ending is on the page: every field of the sheet has its row.
  for (int k = 43; k < 54; ++k) EXPECT_GT(page(it).fld[static_cast<size_t>(k)].xord, 0) << k;
}

TEST_F(ResultChecks, BeamSubsetsTakeTheRecordOfLabelAndNumber) {
  std::vector<kw_gdaw_rec> all = {beam("G1", 7), beam("G2", 1), beam("", 2)};
  put(WF_KW_GDAW, all);
  // The chosen beams: two records of G1, the one of number 7 second.
  kw_gdaw_rec other = beam("G1", 5), chosen = beam("G1", 7);
  other.span = 900.0f;
  chosen.span = 800.0f;
  put(WF_KW_GDAWB, std::vector<kw_gdaw_rec>{other, chosen});
  // At the capacity forces: G2 only.
  kw_gdaw_rec y = beam("G2", 1);
  y.mk_case[0][1] = 9.0f;
  put1(WF_KW_GDAWY, y);
  // Elements: the three beams, one whose record lies past the file, one without a record.
  frame({{WT_BEAM, 0}, {WT_BEAM, 1}, {WT_BEAM, 2}, {WT_BEAM, 9}, {WT_BEAM, -1}});
  bind();
  const int16_t all_item = built(150);
  ASSERT_EQ(lines(all_item), 2);  // the empty label gives no sheet
  EXPECT_EQ(utf(all_item, 0, 1).substr(0, 2), "G2");
  EXPECT_EQ(log_count("record 9 of KW_GDAW given no line"), 1u) << viewlog();
  const int16_t sub = built(156);
  ASSERT_EQ(lines(sub), 1);
  EXPECT_EQ(utf(sub, 2, 0).substr(0, 10), "     8.000");
  EXPECT_NE(laid_out(sub).find("＊  梁  断  面  検  定  ＊ （部材指定）"), std::string::npos) << laid_out(sub);
  const int16_t cap = built(269);
  ASSERT_EQ(lines(cap), 1);
  EXPECT_EQ(utf(cap, 0, 0).substr(0, 2), "G2");
  // The wind columns stay blank at the capacity forces.
  EXPECT_EQ(utf(cap, 12, 0), "         |          |         ");
  EXPECT_EQ(utf(cap, 25, 0), "         |          |         ");
  // The failing beams: an empty file, no sheet (the item is not offered).
  put(WF_KW_GDAWN, std::vector<kw_gdaw_rec>{});
  const int16_t ng = item_of(160);
  EXPECT_EQ(build(ng), -1);
  EXPECT_EQ(lines(ng), 0);
}

// ---- The wall sheets ------------------------------------------------------------------------

kw_cdaw_rec wall(const char* label) {
  kw_cdaw_rec w{};
  name(w.label, label);
  w.level = 1;  // the column storey 1F
  w.h = 2.7f;
  for (int e = 0; e < 2; ++e)
    for (int r = 0; r < 3; ++r) {
      w.bar_count[e][r] = 2;
      w.bar_size[e][r] = 13;
    }
  return w;
}

TEST_F(ResultChecks, WallSheetRowsAndBarForms) {
  kw_cdaw_rec a = wall("W1"), b = wall("W2");
  a.ng = 1;
  a.bond_note = 1;
  a.size2[0] = 10;  // row 3 with a second size: the three-part form
  a.size2[1] = 16;
  // Wall bars: vertical D10 alone, horizontal D10 with D13, staggered.
  a.v_size[0] = 10;
  a.v_pitch = 200;
  a.h_size[0] = 10;
  a.h_size[1] = 13;
  a.h_pitch = 150;
  a.layout = 3;
  put(WF_KW_CDAW, std::vector<kw_cdaw_rec>{a, b});
  frame({{WT_PIER, 0}, {WT_BEAM, 5}, {WT_PIER, 1}});
  bind();
  const int16_t it = built(151);
  ASSERT_EQ(lines(it), 2);
  EXPECT_EQ(utf(it, 0, 0), "        W1   NG *1");
  EXPECT_EQ(utf(it, 1, 0), "    1F    Y1通り X1 - X3");
  EXPECT_EQ(utf(it, 6, 0), "    0.000 |    1.350 |     2.700");
  EXPECT_EQ(utf(it, 20, 0), " 2-D13-D10 |          | 2-D13-D16");
  EXPECT_EQ(utf(it, 20, 1), "    2-D13  |          |    2-D13");
  // The layout letter at characters 11 and 30, right after each pitch.
  const std::string bars = utf(it, 36, 0);
  EXPECT_EQ(bars, "    D10@200T    |  D10,D13@150T");
  ASSERT_EQ(bars.size(), 31u);
  EXPECT_EQ(bars[11], 'T');
  EXPECT_EQ(bars[30], 'T');
  // Without the bond-stress check the sheet ends at field 46.
  EXPECT_EQ(utf(it, 47, 0), "");
  golden(it, "wall-sheet");
}

TEST_F(ResultChecks, WallSubsetsTakeTheFirstRecordOfTheName) {
  put(WF_KW_CDAW, std::vector<kw_cdaw_rec>{wall("W1"), wall("W2")});
  kw_cdaw_rec first = wall("W2"), second = wall("W2");
  first.dc = 11.0f;
  second.dc = 22.0f;
  put(WF_KW_CDAWN, std::vector<kw_cdaw_rec>{first, second});
  frame({{WT_PIER, 0}, {WT_PIER, 1}});
  bond(1);
  bind();
  const int16_t it = built(161);
  ASSERT_EQ(lines(it), 1);
  EXPECT_EQ(utf(it, 10, 0), "               11.0");
  EXPECT_NE(laid_out(it).find("（NGのみ）"), std::string::npos);
  // The bond-stress ending writes field 47.
  EXPECT_NE(utf(it, 47, 0), "");
}

// ---- Members at the capacity -------------------------------------------------------------

TEST_F(ResultChecks, WallCapacityJudgedAtItsMechanismShear) {
  auto pier = [](float qsu, float qw) {
    ckw_pcw_rec w{};
    name(w.name, "W1");
    w.kai = 1;
    w.tri = 1;
    w.qsu[0][0] = qsu;
    w.qw[0] = qw;
    w.nlk[0] = 10.0f;
    w.nlk[1] = 2.0f;
    w.nlk[2] = -3.0f;
    return w;
  };
  const float at = 250.0f;
  put(WF_CKW_PCW, std::vector<ckw_pcw_rec>{pier(at, at), pier(std::nextafter(at, 0.0f), at), pier(300, 1)});
  frame({{WT_PIER, -1, 0}, {WT_PIER, -1, 1}});  // record 2 has no element
  bind();
  const int16_t it = built(152);
  ASSERT_EQ(lines(it), 2);
  EXPECT_EQ(utf(it, 16, 0), "Ｏ Ｋ");
  EXPECT_EQ(utf(it, 16, 1), "Ｎ Ｇ");
  EXPECT_FLOAT_EQ(fval(it, 5, 0), 12.0f);   // NL + ΔN of the first loading
  EXPECT_FLOAT_EQ(fval(it, 19, 0), 7.0f);   // NL + ΔN of the second
  EXPECT_EQ(utf(it, 2, 0), "X1 - X3");
}

TEST_F(ResultChecks, BondOfTheBeamBarsLinePerPositionFaceAndLayer) {
  ckw_pcg_rec g{};
  name(g.name, "G1");
  g.kai = 1;
  g.bw[1] = 250;
  g.dd[1] = 600;
  g.span = 3000;
  g.csize[0] = 19;
  g.csize[1] = 16;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 2; ++b) g.bars[a][b][0] = 2;
  g.bars[1][1][1] = 3;
  g.bsy[0][0][0] = 29599.9f;
  g.bk[0][0][0] = 2.5f;
  g.bfb[0][0][0] = 1.5f;
  g.bng[1][1][1] = 1;
  put1(WF_CKW_PCG, g);
  kw_gdaw_rec s = beam("G1", 1);
  s.second_row[1][1] = 1;  // the middle's bottom bars have a second layer
  put1(WF_KW_GDAW, s);
  frame({{WT_BEAM, 0, 0}});
  bind();
  const int16_t it = built(317);
  ASSERT_EQ(lines(it), 7);
  // The grid line, storey, width and span on the first line; the position and the depth on
  // the second; nothing of them on the others.
  EXPECT_EQ(utf(it, 0, 0), "Y1");
  EXPECT_EQ(utf(it, 1, 0), "2FL");
  EXPECT_EQ(utf(it, 2, 0), "250");
  EXPECT_EQ(utf(it, 3, 0), "30.00");
  EXPECT_EQ(utf(it, 1, 1), "X1 - X3");
  EXPECT_EQ(utf(it, 2, 1), "600");
  EXPECT_EQ(utf(it, 0, 1), "");
  EXPECT_EQ(utf(it, 1, 2), "");
  EXPECT_EQ(sval(it, 7, 0), 295);  // 29599.9 truncated, / 100, truncated
  EXPECT_FLOAT_EQ(fval(it, 14, 0), 3.75f);
  // Line 4 is the middle's bottom first layer, line 5 its second layer.
  EXPECT_EQ(utf(it, 4, 3), "中央部");
  EXPECT_EQ(utf(it, 5, 3), "下端１段目");
  EXPECT_EQ(utf(it, 5, 4), "下端２段目");
  EXPECT_EQ(utf(it, 6, 4), " 3D16");
  EXPECT_EQ(utf(it, 16, 4), "ＮＧ");
  EXPECT_EQ(utf(it, 16, 3), "ＯＫ");
}

TEST_F(ResultChecks, InternalWorkOnlyOfTheLowestStoreysWalls) {
  std::vector<ckw_pcw_rec> w(2);
  for (size_t i = 0; i < w.size(); ++i) {
    name(w[i].name, "W");
    w[i].kai = static_cast<int16_t>(i + 1);
    w[i].inmu[0][1] = 5.0f;
    w[i].inmu[1][0] = 7.0f;
  }
  put(WF_CKW_PCW, w);
  frame({{WT_PIER, -1, 0}, {WT_PIER, -1, 1}});
  bind();
  const int16_t it = built(306);
  ASSERT_EQ(lines(it), 1);  // kai 1: the lowest above-ground storey without basement
  EXPECT_FLOAT_EQ(fval(it, 4, 0), 7.0f);
  EXPECT_FLOAT_EQ(fval(it, 5, 0), 5.0f);
}

// ---- Capacity tables -------------------------------------------------------------------------

TEST_F(ResultChecks, StoreyCapacityJudgedOnTheRatio) {
  // The storeys 1F (concrete) and 2F: X meets its requirement exactly, Y just not; 2F has
  // no required capacity.
  ckw_kai_rec k1{}, k2{};
  k1.kai = 0;
  k1.Qun[0][0] = 300.0;
  k1.Qu[0][0] = 300.0;
  k1.Qu[0][1] = 600.0;
  k1.Qun[1][0] = 300.0;
  k1.Qu[1][0] = std::nextafter(300.0f, 0.0f);
  k1.Qu[1][1] = 300.0;
  k1.Ds[0] = 0.55;
  k2.kai = 1;
  k2.Qu[0][0] = 10.0;
  put(WF_CKW_KAI, std::vector<ckw_kai_rec>{k1, k2});
  std::vector<wkai_rec> kai(4);
  const char* col[4] = {"", "2F", "1F", "F"};
  for (size_t i = 0; i < kai.size(); ++i) {
    name(kai[i].storey, col[i]);
    kai[i].height = 2700;
  }
  kai[2].kind = 1;
  put(WF_WKAI, kai);
  bind();
  const int16_t it = built(155);
  ASSERT_EQ(lines(it), 4);
  // Top storey first, X then Y.
  EXPECT_EQ(utf(it, 2, 0), "2F");
  EXPECT_EQ(utf(it, 3, 0), "2x4");
  EXPECT_EQ(utf(it, 3, 1), "WRC");
  EXPECT_EQ(utf(it, 7, 1), " 0.55");
  EXPECT_EQ(utf(it, 15, 1), "ＯＫ");  // 300 / 300 = 1.0
  EXPECT_EQ(utf(it, 16, 1), "ＯＫ");
  EXPECT_EQ(utf(it, 0, 3), "Y");
  EXPECT_EQ(utf(it, 15, 3), "ＮＧ");  // just below 1.0
  EXPECT_EQ(utf(it, 16, 3), "ＯＫ");
  // No required capacity: no ratio, no judgement.
  EXPECT_EQ(text(it, 13, 0).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(utf(it, 15, 0), "");
  EXPECT_EQ(log_count("required capacity is 0"), 1u) << viewlog();
  // A storey of 500 mm or less is not judged.
  kai[1].height = 500;
  put(WF_WKAI, kai);
  build(it);
  EXPECT_EQ(lines(it), 2);
}

TEST_F(ResultChecks, LineCapacityOfTheConcreteStoreysInLineOrder) {
  auto line = [](uint8_t hou, int16_t tri, int16_t kai, double qu) {
    ckw_tr_rec t{};
    t.hou = hou;
    t.tri = tri;
    t.kai = kai;
    t.Qu[0] = qu;
    t.Qu[1] = qu + 1;
    return t;
  };
  // Y grid line 1, then line 0, an X line, a line without capacity, one of the two-by-four
  // storey 2F.
  put(WF_CKW_TR, std::vector<ckw_tr_rec>{line(0, 1, 0, 20), line(0, 0, 0, 10), line(1, 2, 0, 30),
                                         line(0, 0, 0, 0.000009), line(0, 0, 1, 40)});
  bind();
  const int16_t it = built(154);
  ASSERT_EQ(lines(it), 6);
  const float want[6] = {10, 20, 30, 11, 21, 31};
  for (int L = 0; L < 6; ++L) EXPECT_FLOAT_EQ(fval(it, 13, L), want[L]) << L;
  EXPECT_EQ(utf(it, 0, 3), "R TO L");
  EXPECT_EQ(utf(it, 2, 2), "X3");
  EXPECT_EQ(utf(it, 4, 0), "1F");
}

// ---- Storey checks of the concrete storeys ------------------------------------------------

TEST_F(ResultChecks, WallQuantityAgainstTheRequirementWithTheConcreteFactor) {
  // The concrete factor: Fc below 18 and at 18 give 1.0, 24 gives √(18/24), above 36 √0.5.
  struct c {
    float fc;  // N/mm2
    float alpha;
  } cases[] = {{17, 1.0f}, {18, 1.0f}, {24, std::sqrt(18.0f / 24.0f)}, {36, std::sqrt(0.5f)}, {40, std::sqrt(0.5f)}};
  jis_k_rec j{};
  j.z = 1.0f;
  put1(WF_JIS_K, j);
  ki_wl_rec wl{};
  wl.wall_conc = 1;
  put(WF_KI_WL, std::vector<ki_wl_rec>{wl, wl, wl});
  for (const c& k : cases) {
    mconc_rec m{};
    name(m.name, "FC");
    m.fc = k.fc * 100.0f;
    put1(WF_MCONC, m);
    // Provided 2.5 x 400 x 100 / 1000 = 100 kN in X; required 1 x 100 x 1 x α: met exactly
    // where α is 1; Y just short of it.
    kw_2iaw_rec q{};
    name(q.label, "1F");
    q.storey = 1;
    q.required[0] = 100.0f;
    q.required[1] = 1.0f;
    q.quantity[0] = 400.0f;
    q.quantity[1] = std::nextafter(400.0f, 0.0f);
    put1(WF_KW_2IAW, q);
    bind();
    const int16_t it = built(311);
    ASSERT_EQ(lines(it), 1) << k.fc;
    EXPECT_FLOAT_EQ(fval(it, 3, 0), k.alpha) << k.fc;
    EXPECT_FLOAT_EQ(fval(it, 2, 0), 100.0f * k.alpha) << k.fc;
    EXPECT_EQ(utf(it, 4, 0), "ＯＫ") << k.fc;
    if (k.alpha == 1.0f) {
      EXPECT_EQ(utf(it, 8, 0), "ＮＧ") << k.fc;
    }
  }
}

TEST_F(ResultChecks, WallQuantityLeavesOutTheBasementRecord) {
  jis_k_rec j{};
  put1(WF_JIS_K, j);
  ki_wl_rec wl{};
  wl.wall_conc = 1;
  put(WF_KI_WL, std::vector<ki_wl_rec>{wl, wl, wl});
  mconc_rec m{};
  name(m.name, "FC");
  m.fc = 2100.0f;
  put1(WF_MCONC, m);
  std::vector<kw_2iaw_rec> q(2);
  name(q[0].label, "1F");
  q[0].storey = 1;
  name(q[1].label, "B1");
  q[1].storey = 1;
  put(WF_KW_2IAW, q);
  bind();
  EXPECT_EQ(lines(built(311)), 2);
  view().job.model.rcnt.basement = 1;
  EXPECT_EQ(lines(built(311)), 1);
}

TEST_F(ResultChecks, WallRatiosOfAStoreyWithoutFloorArea) {
  ki_wl_rec wl{};
  wl.wall_conc = 1;
  put(WF_KI_WL, std::vector<ki_wl_rec>{wl, wl, wl});
  mconc_rec m{};
  name(m.name, "FC");
  m.fc = 1800.0f;
  put1(WF_MCONC, m);
  put1(WF_KW_JIST, kw_jist_rec{});
  std::vector<wkai_rec> kai(4);
  for (auto& a : kai) a.height = 2700;
  kai[2].kind = 1;
  name(kai[2].storey, "1F");
  put(WF_WKAI, kai);
  kw_2iaw_rec q{};
  name(q.label, "1F");
  q.storey = 1;
  q.quantity[0] = 50.0f;
  q.quantity[1] = 60.0f;
  q.judgement = IAW_AX_OK;
  put1(WF_KW_2IAW, q);
  bind();
  const int16_t it = built(312);
  ASSERT_EQ(lines(it), 1);
  EXPECT_FLOAT_EQ(fval(it, 6, 0), 0.0f);
  EXPECT_FLOAT_EQ(fval(it, 9, 0), 0.0f);
  EXPECT_EQ(utf(it, 7, 0), "ＯＫ");
  EXPECT_EQ(utf(it, 10, 0), "ＮＧ");
  q.floor_area = 25.0f;
  put1(WF_KW_2IAW, q);
  build(it);
  EXPECT_FLOAT_EQ(fval(it, 6, 0), 2.0f);
  EXPECT_FLOAT_EQ(fval(it, 3, 0), 6.25f);  // 25 x 2.5 / 10
}

class WindDrift : public ResultChecks {
 protected:
  // Storeys 2F and 1F with the reciprocal drift angles of X; the wind forces 3 and 5 kN.
  void storeys(int32_t r2, int32_t r1) {
    std::vector<kw_gou_rec> g(2);
    std::vector<kw_wind_rec> w(2);
    name(g[0].label, "2F");
    g[0].storey = 2;
    name(g[1].label, "1F");
    g[1].storey = 1;
    const int32_t r[2] = {r2, r1};
    for (size_t i = 0; i < 2; ++i) {
      g[i].height[0] = g[i].height[1] = 2.7f;
      w[i].force[0] = i == 0 ? 3.0f : 5.0f;
      w[i].r[0] = r[i];
      w[i].r[1] = 1000;
    }
    put(WF_KW_GOU, g);
    put(WF_KW_WIND, w);
    kw_edms_rec e{};
    e.stage[5] = 1;
    put1(WF_KW_EDMS, e);
  }
};

TEST_F(WindDrift, JudgedAtTheLimitAndAtTheConcreteStoreysOwn) {
  // 1/150 met at 150, failed at 149; the concrete storey (its storey row of structure kind 1)
  // keeps the 1/2000 the stiffness stage judges it by, met at 2000.
  struct c {
    int32_t limit;  // the job options' limit (0: 1/150)
    int32_t r2, r1;
    const char *lim2, *ok2, *ok1;
  } cases[] = {
      {0, 150, 2000, " 1/150", "ＯＫ", "ＯＫ"},
      {0, 149, 1999, " 1/150", "ＮＧ", "ＮＧ"},
      {250, 250, 2500, " 1/250", "ＯＫ", "ＯＫ"},
      {250, 249, 2000, " 1/250", "ＮＧ", "ＯＫ"},
  };
  for (const c& k : cases) {
    wkhan2_rec h{};
    h.drift_limit = k.limit;
    put1(WF_WKHAN2, h);
    storeys(k.r2, k.r1);
    bind();
    const int16_t it = built(313);
    ASSERT_EQ(lines(it), 4) << k.limit;
    EXPECT_EQ(utf(it, 7, 0), k.lim2) << k.limit;
    EXPECT_EQ(utf(it, 8, 0), k.ok2) << k.r2;
    EXPECT_EQ(utf(it, 7, 1), " 1/2000");
    EXPECT_EQ(utf(it, 8, 1), k.ok1) << k.r1;
  }
  // The wind storey shear: the storey's own force and the forces above it.
  EXPECT_FLOAT_EQ(fval(built(313), 2, 0), 3.0f);
  EXPECT_FLOAT_EQ(fval(built(313), 2, 1), 8.0f);
}

TEST_F(WindDrift, EmptyWithoutTheWindDriftStage) {
  storeys(300, 300);
  put1(WF_KW_EDMS, kw_edms_rec{});
  bind();
  EXPECT_EQ(lines(built(313)), 0);
}

TEST_F(ResultChecks, EndBarsOfBearingWallsByStoreys) {
  // Five storeys above ground, no penthouse nor basement, from the top.
  struct c {
    int32_t N, P;
    std::vector<std::string> one, two;
  } cases[] = {
      {5, 0, {"1-D13", "2-D13", "2-D13", "2-D13", "2-D16"}, {"2-D13", "2-D13", "2-D16", "2-D16", "2-D19"}},
      {1, 0, {"1-D13"}, {"1-D13"}},
      {2, 0, {"1-D13", "1-D13"}, {"2-D13", "2-D13"}},
      {3, 1, {"1-D13", "2-D13", "2-D13"}, {"2-D13", "2-D13", "2-D16"}},
  };
  for (const c& k : cases) {
    wkibo_rec kb{};
    kb.storeys = static_cast<int16_t>(k.N);
    kb.penthouses = static_cast<int16_t>(k.P);
    put1(WF_WKIBO, kb);
    view().job.storeys = k.N + k.P;
    bind();
    const int16_t it = built(305);
    ASSERT_EQ(lines(it), k.N) << k.N;
    for (int L = 0; L < k.N; ++L) {
      EXPECT_EQ(utf(it, 1, L), k.one[static_cast<size_t>(L)]) << k.N << " line " << L;
      EXPECT_EQ(utf(it, 2, L), k.two[static_cast<size_t>(L)]) << k.N << " line " << L;
    }
  }
}

// ---- Materials, cantilevers, wind pressure -------------------------------------------------

TEST_F(ResultChecks, ConcretesInUseAndBarsInUse) {
  // Concrete 1 used by the walls, 2 only by the last (foundation) storey row, 3 by a slab.
  std::vector<mconc_rec> c(3);
  for (size_t i = 0; i < c.size(); ++i) {
    name(c[i].name, "FC");
    c[i].kind = static_cast<int16_t>(i + 1);
    c[i].fc = 2100.0f;
    c[i].fc_long = 700.0f;
  }
  put(WF_MCONC, c);
  ki_wl_rec w1{}, w2{};
  w1.wall_conc = 1;
  w2.wall_conc = 2;
  put(WF_KI_WL, std::vector<ki_wl_rec>{w1, w1, w2});
  so_gs_rec g{};
  g.beam_conc = 1;
  g.slab_conc = 3;
  put1(WF_SO_GS, g);
  std::vector<mtetsu_rec> t(2);
  name(t[0].name, "SD295");
  t[0].ft_long = 19500;
  t[0].wft_long = 19600;
  t[0].ft_short = 29500;
  t[0].wft_short = 29600;
  t[0].used = 1;
  name(t[1].name, "SD345");
  put(WF_MTETSU, t);
  bind();
  const int16_t cc = built(300);
  ASSERT_EQ(lines(cc), 2);
  EXPECT_EQ(sval(cc, 0, 0), 1);
  EXPECT_EQ(sval(cc, 0, 1), 3);
  EXPECT_EQ(utf(cc, 1, 1), "軽量コンクリート２種");
  EXPECT_FLOAT_EQ(fval(cc, 2, 0), 21.0f);
  EXPECT_NEAR(fval(cc, 3, 0), 7.0f, 1e-5f);
  const int16_t bars = built(301);
  ASSERT_EQ(lines(bars), 1);
  EXPECT_EQ(ival(bars, 2, 0), 19500);
  EXPECT_EQ(ival(bars, 3, 0), 19600);  // the shear bars' long term before the short term
  EXPECT_EQ(ival(bars, 4, 0), 29500);
}

TEST_F(ResultChecks, CantileverGirderWithTwoItemsGivesThreeLines) {
  model_state& m = view().job.model;
  m.rcnt.nx2 = 2;
  m.rcnt.ny2 = 2;
  m.rcnt.nz = 1;
  m.rcnt.idseg_count = 4;
  m.idseg = static_cast<idseg_rec*>(mem_alloc(4 * sizeof(idseg_rec)));
  std::memset(m.idseg, 0, 4 * sizeof(idseg_rec));
  m.idseg[2].kind = CELL_EDGE;  // x 0, y 1: an edge along X
  // Its element: a wall column, then the cantilever girder with two items.
  elm_rec e{};
  e.N = 2;
  e.atm[0].P = ATM_WALL_COLUMN;
  e.atm[1].P = ATM_GIRDER | ATM_CANT_END;
  e.atm[1].FRD = 0;
  e.atm[1].cga_count = 2;
  e.atm[1].CGA[0].FRD = 1;
  e.atm[1].CGA[0].NS = 1;
  e.atm[1].CGA[1].FRD = 1;
  e.atm[1].CGA[1].NS = 2;
  put1(WF_WL_ELM, e);
  std::vector<kw_kjg_rec> g(2);
  g[0].M[2] = 1.0f;
  g[0].M[0] = 2.0f;
  g[0].M[3] = 4.0f;
  g[1].Q[2][0] = 1.0f;
  g[1].Q[2][1] = 10.0f;
  put(WF_KW_KJG, g);
  bind();
  const int16_t it = built(308);
  ASSERT_EQ(lines(it), 3);
  EXPECT_EQ(sval(it, 5, 0), 2);  // the girder is the second member of the line
  EXPECT_FLOAT_EQ(fval(it, 10, 0), 7.0f);
  EXPECT_FLOAT_EQ(fval(it, 12, 1), 1.0f);   // the item of side 1: the first end
  EXPECT_FLOAT_EQ(fval(it, 12, 2), 10.0f);  // of side 2: the second end
  EXPECT_EQ(utf(it, 2, 0), "Y1");
}

TEST_F(ResultChecks, WindPressureMarksTheRoofAndPatchesTheHeading) {
  std::vector<kw_wind2_rec> w(2);
  for (size_t i = 0; i < w.size(); ++i) {
    name(w[i].name, i == 0 ? "2F" : "1F");
    w[i].computed = 1;
    w[i].kz_up[0] = 0.00005f;
  }
  w[0].roughness = 3;
  w[0].v0 = 34.0f;
  w[0].v0_factor = 1.0f;
  w[0].e = 1.52f;
  w[0].er = 0.78f;
  put(WF_KW_WIND2, w);
  bind();
  const int16_t it = built(234);
  ASSERT_EQ(lines(it), 4);
  EXPECT_EQ(utf(it, 4, 0), "屋根");
  EXPECT_EQ(utf(it, 7, 0), "  ―");
  EXPECT_EQ(utf(it, 7, 1), " 0.000");
  EXPECT_EQ(utf(it, 12, 1), "壁下");
  EXPECT_EQ(utf(it, 0, 2), "Ｙ");
  const std::string page = laid_out(it);
  EXPECT_NE(page.find("Ｅ :  1.52"), std::string::npos) << page;
  EXPECT_NE(page.find("Ｅｒ:  0.78"), std::string::npos) << page;
  EXPECT_NE(page.find(": 34.0 m/s"), std::string::npos) << page;
}

TEST_F(ResultChecks, GroundReactionFieldsInTheirOrder) {
  kw_chihan_rec c{};
  c.z = 0;
  c.x = 1;
  c.ye = 4;
  c.perimeter = 10.0f;
  c.area = 2.0f;
  c.mat = 3.0f;
  c.pressure = 8.0f;
  put1(WF_KW_CHIHAN, c);
  bind();
  const int16_t it = built(164);
  ASSERT_EQ(lines(it), 1);
  EXPECT_EQ(utf(it, 0, 0), "1FL");
  EXPECT_EQ(sval(it, 4, 0), 4);
  EXPECT_FLOAT_EQ(fval(it, 6, 0), 3.0f);
  EXPECT_FLOAT_EQ(fval(it, 7, 0), 2.0f);
}

// ---- Messages and the checklist ---------------------------------------------------------

TEST_F(ResultChecks, WarningsWithTheirCategoriesAndValues) {
  kw_warn_rec w{};
  for (int n : {2, 24, 38, 52, 80}) w.flag[n] = 1;
  w.flag[52] = 2;
  w.value[2] = 16.25f;
  w.value[38] = 8.9f;
  put1(WF_KW_WARN, w);
  put1(WF_KW_EDMS, kw_edms_rec{});
  siyo_rec s{};
  put1(WF_SIYO, s);
  bind();
  const int16_t it = built(158);
  ASSERT_EQ(lines(it), 5);
  EXPECT_EQ(utf(it, 3, 0), "     16.25 度");
  // Warning 24 with both counts 0: its text, no value.
  EXPECT_EQ(utf(it, 2, 1), "層間変形角でのＮＧ数（Ｘ）");
  EXPECT_EQ(utf(it, 3, 1), "");
  // Warning 38 under the capacity with its whole number, as warning 60.
  EXPECT_EQ(utf(it, 0, 2), "保有水平耐力");
  EXPECT_EQ(sval(it, 1, 2), 9);
  EXPECT_EQ(utf(it, 3, 2), "      8");
  EXPECT_EQ(utf(it, 2, 3), "計算処理内容      Ｘ方向    保有水平耐力まで行った");
  // A number the table has no text for: its number, and the run log says so.
  EXPECT_EQ(utf(it, 2, 4), "判断できないメッセージ（番号 80）");
  EXPECT_EQ(sval(it, 1, 4), 13);
  EXPECT_EQ(log_count("warning 80 has no text"), 1u) << viewlog();
  // The checklist hides the warnings of the checks that a building of two-by-four storeys
  // meeting every rule item does not require: the drift, the capacity (38, 52).
  kinds({0, 0, 0, 0});
  s.answer[4] = 1;
  for (int k = 30; k <= 155; ++k) s.answer[k] = 1;
  put1(WF_SIYO, s);
  uint8_t flags = 0;
  calc_state_flags(&flags);
  ASSERT_EQ(flags, 0);
  build(it);
  ASSERT_EQ(lines(it), 2);
  EXPECT_EQ(sval(it, 1, 1), 13);
  // Without the checklist's wish nothing is hidden.
  s.answer[4] = 0;
  put1(WF_SIYO, s);
  build(it);
  EXPECT_EQ(lines(it), 5);
}

TEST_F(ResultChecks, SummaryCountsWithTheirTotals) {
  kw_edms_rec e{};
  e.err_8000 = 1;
  e.n_general = 2;
  e.fc_ng = 1;
  e.err_1000 = 3;
  e.v22_23[0] = 4;
  e.v22_23[1] = 5;
  e.v40_43[0] = 1;
  e.v46_49[0] = 2;
  e.sum_hoyu = 6;
  e.route = 3;
  e.stage[0] = 1;
  put1(WF_KW_EDMS, e);
  put1(WF_KW_WARN, kw_warn_rec{});
  put1(WF_SIYO, siyo_rec{});
  bind();
  const int16_t it = built(159);
  ASSERT_EQ(lines(it), 1);
  EXPECT_EQ(utf(it, 3, 0), "      計算済");
  EXPECT_EQ(utf(it, 6, 0), "      未計算");
  EXPECT_EQ(sval(it, 7, 0), 9);  // both directions: the wall quantity's two counts together
  EXPECT_EQ(sval(it, 22, 0), 3);
  EXPECT_EQ(utf(it, 38, 0), "  両方向計算済み");
  EXPECT_EQ(sval(it, 39, 0), 4);  // errors 1 + 3
  EXPECT_EQ(sval(it, 40, 0), 11); // warnings 2 + 9
  EXPECT_EQ(sval(it, 41, 0), 10); // NG in X 1 + 3 + 6
  golden(it, "summary");
}

TEST_F(ResultChecks, ChecklistItemsInTheirFields) {
  siyo_rec s{};
  s.answer[0] = 2;
  s.answer[1] = 1;
  s.answer[30] = 1;
  s.answer[109] = 1;
  put1(WF_SIYO, s);
  bind();
  const int16_t it = built(214);
  ASSERT_EQ(lines(it), 1);
  EXPECT_EQ(utf(it, 0, 0), "階数＞3");
  EXPECT_EQ(utf(it, 2, 0), "高さ 16m超");
  EXPECT_EQ(utf(it, 4, 0), "延べ面積 300㎡以下");
  EXPECT_EQ(utf(it, 6, 0), "");
  EXPECT_EQ(utf(it, 1, 0), "仕様規定による");
  EXPECT_EQ(utf(it, 3, 0), "告示仕様からはずれる");
  EXPECT_EQ(utf(it, 8, 0), "仕様規定による");    // item 30
  EXPECT_EQ(utf(it, 72, 0), "告示仕様からはずれる");  // item 108
  golden(it, "checklist");
}

// A project whose checklist was never opened holds no SIYO record: the list still has its one
// line (its page prints), every answer saying it was not entered, none claimed for any item.
TEST_F(ResultChecks, UnansweredChecklistPrintsItsPage) {
  bind();
  const int16_t it = built(214);
  ASSERT_EQ(lines(it), 1);
  for (int k = 0; k < 73; ++k) EXPECT_EQ(utf(it, k, 0), "未入力") << k;
  EXPECT_NE(viewlog().find("checklist has not been answered"), std::string::npos);
}

}  // namespace
