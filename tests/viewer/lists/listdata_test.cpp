// The list-data routines the builders share: required calculations, the concrete ground
// storey's wall quantity, template patches, member positions, bar areas, eccentricity counts
// and the per-line column sums.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/siyo.h"
#include "common/recfile/records/storey.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/lists/listdata.h"

namespace {

class ListData : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    rcnt_rec& r = view().job.model.rcnt;
    r.nz = 3;  // two storeys
    r.above = 2;
    lowest(0);
  }
  // WKAI of two storeys with the lowest one of kind `kind`.
  void lowest(uint8_t kind) {
    std::vector<wkai_rec> kai(4);
    kai[2].kind = kind;
    put(WF_WKAI, kai);
  }
  // A checklist with every item met, storey class `cls` and the three checks given.
  static siyo_rec checklist(uint8_t cls, bool tall = false, bool area = false, bool flats = false) {
    siyo_rec s{};
    for (int k = 30; k < SIYO_ITEMS; ++k) s.answer[k] = 1;
    s.answer[0] = cls;
    s.answer[1] = tall;
    s.answer[2] = area;
    s.answer[3] = flats;
    return s;
  }
  static uint8_t flags() {
    uint8_t f = 0;
    EXPECT_EQ(calc_state_flags(&f), 0);
    return f;
  }
};

TEST_F(ListData, RequiredCalculations) {
  struct c {
    const char* what;
    siyo_rec siyo;
    int unmet;        // a checklist item not met, 0 none
    uint8_t route2;   // WKHAN2 byte 66
    int16_t drift;    // a warning count of KW_EDMS at 80
    uint8_t results;  // KW_EDMS byte 133
    uint8_t want;
  } cases[] = {
      {"every item met", checklist(0), 0, 0, 0, 0, 0x00},
      {"class 1, flats on two-by-four", checklist(1, false, false, true), 0, 0, 0, 0, 0x49},
      {"floor area over 300", checklist(0, false, true), 0, 0, 0, 0, 0x01},
      {"height over 16 m", checklist(0, true), 0, 0, 0, 0, 0x0f},
      {"height, a count, no results", checklist(0, true), 0, 0, 1, 0, 0x0f},
      {"height, a count and results", checklist(0, true), 0, 0, 1, 1, 0x2f},
      {"first list", checklist(0), 33, 0, 0, 0, 0x01},
      {"second list", checklist(0), 31, 0, 0, 0, 0x05},
      {"other item", checklist(0), 35, 0, 0, 0, 0x3f},
      {"other item, route 2", checklist(0), 35, 1, 0, 0, 0x00},
      {"class 2", checklist(2), 0, 0, 0, 0, 0x3f},
      {"class 2, route 2", checklist(2), 0, 1, 0, 0, 0x00},
      {"item outside the ranges", checklist(0), 52, 0, 0, 0, 0x00},
  };
  for (const c& k : cases) {
    siyo_rec s = k.siyo;
    if (k.unmet) s.answer[k.unmet] = 0;
    put1(WF_SIYO, s);
    wkhan2_rec h{};
    h.route2 = k.route2;
    put1(WF_WKHAN2, h);
    view().shared.edms = kw_edms_rec{};
    view().shared.edms.v24_25[0] = k.drift;
    view().shared.edms.stage[5] = k.results;
    EXPECT_EQ(flags(), k.want) << k.what;
  }
  // A concrete ground storey: the wall quantity that cannot be checked counts as short.
  put1(WF_SIYO, checklist(0));
  put1(WF_WKHAN2, wkhan2_rec{});
  view().shared.edms = kw_edms_rec{};
  lowest(1);
  EXPECT_EQ(wrc_wall_short(), -1);
  EXPECT_EQ(flags(), 0x0f);
}

TEST_F(ListData, ConcreteFactorOfTheWallQuantity) {
  // alpha = sqrt(18 / Fc) between sqrt(0.5) and 1, Fc in N/mm2 (the records hold N/cm2).
  struct c {
    float fc;
    float alpha;
  } cases[] = {{1799, 1.0f}, {1800, 1.0f}, {2400, std::sqrt(0.75f)}, {3600, std::sqrt(0.5f)},
               {4000, std::sqrt(0.5f)}, {0, 1.0f}, {NAN, 1.0f}};
  for (const c& k : cases) EXPECT_FLOAT_EQ(wrc_concrete_alpha(k.fc), k.alpha) << k.fc;
}

TEST_F(ListData, WallQuantityOfAConcreteGroundStorey) {
  rcnt_rec& r = view().job.model.rcnt;
  r.penthouse = 1;
  // The lowest storey above ground is record above - 1 = 1 of KW_2IAW, record 2 of KI_WL.
  kw_2iaw_rec q{};
  q.required[0] = 5;
  q.required[1] = 6;
  q.quantity[0] = q.quantity[1] = 120;  // 120 x 2.5 x 100 / 1000 = 30
  jis_k_rec j{};
  j.z = 1.0f;
  std::vector<ki_wl_rec> wl(3);
  wl[2].wall_conc = 2;
  mconc_rec unused{}, c18{};
  std::memcpy(c18.name, "FC18", 4);
  c18.fc = 1800;
  put(WF_KW_2IAW, std::vector<kw_2iaw_rec>{kw_2iaw_rec{}, q});
  put1(WF_JIS_K, j);
  put(WF_KI_WL, wl);
  put(WF_MCONC, std::vector<mconc_rec>{unused, c18});
  EXPECT_EQ(wrc_wall_short(), 0);  // 30 against 1 x 5 x 6 x 1: enough
  q.quantity[1] = 119.9f;
  put(WF_KW_2IAW, std::vector<kw_2iaw_rec>{kw_2iaw_rec{}, q});
  EXPECT_EQ(wrc_wall_short(), 1);
  // Fc 2400: the requirement falls to 30 x sqrt(0.75) = 26.0.
  c18.fc = 2400;
  put(WF_MCONC, std::vector<mconc_rec>{unused, c18});
  EXPECT_EQ(wrc_wall_short(), 0);
  // No concrete named, or an undefined concrete record: nothing to check.
  put(WF_MCONC, std::vector<mconc_rec>{unused, unused});
  EXPECT_EQ(wrc_wall_short(), 0);
  wl[2].wall_conc = 0;
  put(WF_KI_WL, wl);
  EXPECT_EQ(wrc_wall_short(), 0);
  // A building with a basement returns 0 without reading anything.
  wfc_clear(WF_KW_2IAW);
  EXPECT_EQ(wrc_wall_short(), -1);
  r.basement = 1;
  EXPECT_EQ(wrc_wall_short(), 0);
}

TEST(RebarLayerArea, BarAreasAreTheNominalOnes) {
  // Nominal cross sections of deformed bars (JIS G 3112), cm2.
  const struct {
    int16_t size;
    double jis;
  } bars[] = {{10, 0.7133}, {13, 1.267}, {16, 1.986}, {19, 2.865}, {22, 3.871}, {25, 5.067},
              {29, 6.424},  {32, 7.942}, {35, 9.566}, {38, 11.40}, {41, 13.40}};
  for (const auto& b : bars) EXPECT_NEAR(rebar_layer_area(1, b.size), b.jis, 0.005) << b.size;
  EXPECT_DOUBLE_EQ(rebar_layer_area(1, 13), 1.27);
  EXPECT_DOUBLE_EQ(rebar_layer_area(3, 22), 7.74);
  EXPECT_DOUBLE_EQ(rebar_layer_area(2, 41), 26.8);
  EXPECT_DOUBLE_EQ(rebar_layer_area(1, 12), 0.71);  // an unknown size counts as D10
  EXPECT_DOUBLE_EQ(rebar_layer_area(4, 13), 0.0);
}

class Patch : public ListData {
 protected:
  item_page& lines(int item, int n) {
    item_page& p = *view_page(item);
    p.page_line.assign(static_cast<size_t>(n), {});
    for (auto& l : p.page_line) l.fill(' ');
    return p;
  }
  static std::string at(const item_page& p, int line, int col, size_t n) {
    return std::string(p.page_line[static_cast<size_t>(line)].data() + col, n);
  }
  static kw_kjc_rec column(const char* label, int16_t on_x_line, int16_t level, float n) {
    kw_kjc_rec k{};
    std::memcpy(k.head.label, label, std::strlen(label));
    k.head.on_x_line = on_x_line;
    k.head.level = level;
    k.N_T = n;
    return k;
  }
};

TEST_F(Patch, AxialTotalOfTheLowestStorey) {
  put(WF_KW_KJC, std::vector<kw_kjc_rec>{column("C1", 0, 0, 10.5f), column("C2", 1, 0, 20.25f),
                                         column("C9", 0, 1, 100.0f), column("C3", 1, 0, -2.0f)});
  item_page& p = lines(101, 6);
  ASSERT_EQ(out_item_patch(123, 101), 0);
  const std::string want = s("最下層軸力合計 = ") + "     28.75   ( X :      10.50   Y :      18.25 )";
  EXPECT_EQ(at(p, 4, 94, want.size() + 1), want + std::string(1, '\0'));
  EXPECT_EQ(at(p, 4, 0, 94), std::string(94, ' '));
  EXPECT_EQ(at(p, 3, 0, 240), std::string(240, ' '));
  // A column pulled up by more than 1 kN is named in the run log.
  EXPECT_NE(viewlog().find("(1) C3\r\n"), std::string::npos) << viewlog();
  EXPECT_EQ(viewlog().find("(1) C1\r\n"), std::string::npos);

  wfc_clear(WF_KW_KJC);
  lines(101, 6);
  ASSERT_EQ(out_item_patch(123, 101), 0);
  EXPECT_EQ(at(*view_page(101), 4, 94 + 17, 10), "      0.00");
}

TEST_F(Patch, StoreyShearCoefficients) {
  kw_jist_rec j{};
  for (int i = 0; i < KW_JIST_VALUES; ++i) j.value[i] = 0.1f * static_cast<float>(i + 1);
  j.value[0] = 123456789.0f;
  put1(WF_KW_JIST, j);
  item_page& p = lines(104, 12);
  for (auto& l : p.page_line) l[200] = '\0';
  view().shared.snows_loaded = true;
  view().shared.snows.kind = 2;
  view().shared.snows.f_seismic = 0.35f;
  ASSERT_EQ(out_item_patch(128, 104), 0);
  EXPECT_EQ(at(p, 8, 30, 11), "123456792. ");  // at most 10 characters, no terminator
  EXPECT_EQ(at(p, 9, 32, 5), "0.20 ");
  EXPECT_EQ(at(p, 8, 68, 6), "0.400 ");
  EXPECT_EQ(at(p, 11, 107, 5), "1.10 ");
  const std::string note = s("〔 重量には積雪荷重 35 ％ 含まれています。〕");
  EXPECT_EQ(at(p, 11, 118, note.size() + 1), note + " ");
  for (int l = 8; l <= 11; ++l)
    EXPECT_EQ(std::memchr(p.page_line[static_cast<size_t>(l)].data(), 0, PAGE_LINE_CHARS), nullptr) << l;
  EXPECT_EQ(p.page_line[7][200], '\0');  // lines outside 8-11 keep theirs

  // No snow in the seismic weights: no note; and without KW_JIST nothing is written.
  view().shared.snows.kind = 1;
  item_page& q = lines(104, 12);
  ASSERT_EQ(out_item_patch(128, 104), 0);
  EXPECT_EQ(at(q, 11, 118, 10), std::string(10, ' '));
  wfc_clear(WF_KW_JIST);
  item_page& r = lines(104, 12);
  EXPECT_EQ(out_item_patch(128, 104), -1);
  EXPECT_EQ(at(r, 8, 0, 240), std::string(240, ' '));
}

TEST_F(Patch, MessageListsGetTheirMark) {
  for (int16_t code : {83, 158, 159}) {
    item_page& p = lines(89, 2);
    ASSERT_EQ(out_item_patch(code, 89), 0);
    EXPECT_EQ(at(p, 0, 9, 4), "  7 ") << code;
  }
  item_page& p = lines(89, 2);
  EXPECT_EQ(out_item_patch(6, 89), 0);
  EXPECT_EQ(at(p, 0, 0, 240), std::string(240, ' '));
}

TEST_F(ListData, PositionOfAWallFrameMember) {
  std::vector<wspn_rec> xs(6), ys(3);
  for (int i = 0; i < 6; ++i) std::snprintf(xs[i].name, sizeof xs[i].name, "X%d", i + 1);
  for (int i = 0; i < 3; ++i) std::snprintf(ys[i].name, sizeof ys[i].name, "Y%d", i + 1);
  put(WF_WSPX, xs);
  put(WF_WSPY, ys);
  // Joints 0-1 of a member over the edges from X2 to X4 (lattice x 4 and 6), joint 2 of one
  // edge of a Y member (lattice y 2, from Y1 to Y2).
  std::vector<wtjt_rec> joints(3);
  joints[0].x = 4;
  joints[1].x = 6;
  joints[2].y = 2;
  put(WF_WTJT, joints);
  wt_elm_rec e{};
  e.joint_first = 0;
  e.joints = 2;
  char out[32];
  ASSERT_EQ(member_pos_name(out, sizeof out, e), 0);
  EXPECT_STREQ(out, "X2 - X4");
  e.joints = 1;  // first and last joint on the same edge
  member_pos_name(out, sizeof out, e);
  EXPECT_STREQ(out, "X2 - X3");
  e.dir = 1;
  e.joint_first = 2;
  member_pos_name(out, sizeof out, e);
  EXPECT_STREQ(out, "Y1 - Y2");
}

TEST_F(ListData, StoreysFailingTheEccentricityLimit) {
  view().job.kibo.storeys = 2;
  int16_t n[2] = {9, 9};
  EXPECT_EQ(ecc_ng_count(n), -1);  // no stiffness results
  EXPECT_EQ(n[0], 0);
  kw_edms_rec e{};
  e.stage[5] = 1;
  put1(WF_KW_EDMS, e);
  // Storey 0 (KW_GOU record 1): X fails, Y's drift value is below 0.51; storey 1 (KW_GOU record
  // 0): Y's eccentricity is below 0.3; storey 1 of KW_HEN is not evaluated in the second run.
  std::vector<kw_hen_rec> hen(2);
  std::vector<kw_gou_rec> gou(2);
  for (auto& h : hen) h.label[0] = 'F';
  hen[0].re[0] = 0.3f, hen[0].re[1] = 0.5f;
  gou[1].height[0] = 0.6f, gou[1].height[1] = 0.5f;
  hen[1].re[0] = 0.4f, hen[1].re[1] = 0.29f;
  gou[0].height[0] = -2.7f, gou[0].height[1] = 2.7f;
  put(WF_KW_HEN, hen);
  put(WF_KW_GOU, gou);
  ASSERT_EQ(ecc_ng_count(n), 0);
  EXPECT_EQ(n[0], 2);
  EXPECT_EQ(n[1], 0);
  hen[1].label[0] = 0;
  put(WF_KW_HEN, hen);
  ecc_ng_count(n);
  EXPECT_EQ(n[0], 1);
  // A drift value stored as 0.51 counts, as the lists show it.
  gou[1].height[1] = 0.51f;
  put(WF_KW_GOU, gou);
  ecc_ng_count(n);
  EXPECT_EQ(n[1], 1);
}

TEST_F(ListData, ColumnSumsPerGridLine) {
  // One span each way, two levels: lattice 5 x 5 x 2.
  model_state& m = view().job.model;
  m.rcnt.nx = m.rcnt.ny = 2;
  m.rcnt.nz = 2;
  m.rcnt.nx2 = m.rcnt.ny2 = 5;
  m.rcnt.idseg_count = 50;
  ASSERT_EQ(model_alloc(m), nullptr);
  // An X edge on the first Y line at level 0 (element 1), a Y edge on the first X line at
  // level 1 (element 2), a hidden edge that names element 1 too; the other edges name the
  // empty element 3, the nodes element 0, whose wall column no sum may take.
  for (int32_t z = 0; z < 2; ++z)
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 5; ++x) m.at(x, y, z).element = (x & 1) && (y & 1) ? 0 : 3;
  m.at(2, 1, 0).element = 1;
  m.at(1, 2, 1).element = 2;
  m.at(2, 3, 0).element = 1;
  m.at(2, 3, 0).flags = CELL_HIDDEN;
  std::vector<elm_rec> elm(4);
  elm[0].N = elm[1].N = 3;
  elm[0].atm[0].P = ATM_WALL_COLUMN;  // element 0 is what a node would read
  elm[1].atm[0].P = ATM_WALL_COLUMN, elm[1].atm[0].FRD = 0;
  elm[1].atm[1].P = ATM_WALL_BEAM, elm[1].atm[1].FRD = 1;
  elm[1].atm[2].P = ATM_WALL_COLUMN, elm[1].atm[2].FRD = 1;
  elm[2].N = 1;
  elm[2].atm[0].P = ATM_WALL_COLUMN, elm[2].atm[0].FRD = 0;
  put(WF_WL_ELM, elm);
  std::vector<kw_kjc_rec> kjc(2);
  kjc[0].S_S = 1.5f;
  kjc[1].S_S = 2.25f;
  put(WF_KW_KJC, kjc);

  view_alloc_fail_at(0);
  EXPECT_EQ(sui_alloc(), -1);
  EXPECT_NE(viewlog().find("sui malloc error"), std::string::npos);
  ASSERT_EQ(sui_alloc(), 0);
  ASSERT_EQ(view().shared.sui_count, 8);  // (2 + 2) lines x 2 levels
  ASSERT_EQ(sui_fill(), 0);
  const float* sui = view().shared.sui;
  EXPECT_FLOAT_EQ(sui[sui_index(0, 0, 0)], 3.75f);
  EXPECT_FLOAT_EQ(sui[sui_index(1, 0, 1)], 1.5f);
  EXPECT_EQ(sui_index(1, 0, 1), 5);
  float total = 0;
  for (int i = 0; i < 8; ++i) total += sui[i];
  EXPECT_FLOAT_EQ(total, 5.25f);
  EXPECT_EQ(sui_index(0, 2, 0), -1);
  EXPECT_EQ(sui_index(0, 0, 2), -1);
  sui_free();
  EXPECT_EQ(view().shared.sui, nullptr);
}

}  // namespace
