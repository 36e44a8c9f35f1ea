// The calculation chapters, built through the page engine with the installed templates from
// the records of a small two-storey building (levels RFL, 2FL, 1FL over the foundation row FL,
// grid lines X1-X3 and Y1-Y2): each item's values against its records, by hand where the item
// computes, the records it passes over, and the page records of one item per chapter group
// against kept files.
#include <string>
#include <type_traits>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/records/anchor.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/siyo.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "tests/viewer/lists/lists_test.h"
#include "viewer/core/items.h"
#include "viewer/lists/calc_list.h"
#include "viewer/lists/dispatch.h"

namespace {

// Items of the chapters (their output codes in the comments).
enum : int16_t {
  kFaceStiffness = 111,  // 701
  kFaceShear = 112,      // 702
  kWallPerformance = 113 // 703
};

class CalcLists : public InputLists {
 protected:
  void SetUp() override {
    InputLists::SetUp();
    two_storey_grid();
    const char* beam[4] = {"RFL", "2FL", "1FL", "FL"};
    const char* column[4] = {"", "2F", "1F", "F"};
    std::vector<wkai_rec> kai(4);
    for (size_t i = 0; i < kai.size(); ++i) {
      name(kai[i].beam_level, beam[i]);
      name(kai[i].storey, column[i]);
      kai[i].height = 2800;
    }
    put(WF_WKAI, kai);
    wkhan2_rec o{};
    o.head.method = 1;  // walls by one-face performance
    put1(WF_WKHAN2, o);
    // Nails: BN50 (shear 600 N, slip 1500), CN65 (kind 7); boards: plywood G 400, t 20, and a
    // structural panel.
    std::vector<wk_kgtai_rec> nails(2);
    nails[0].nail = 1, nails[0].size = 50, nails[0].shear = 600.0f, nails[0].slip = 1500.0f;
    nails[1].nail = 7, nails[1].size = 65, nails[1].shear = 800.0f, nails[1].slip = 2000.0f;
    put(WF_WK_KGTAI, nails);
    std::vector<wk_mensen_rec> boards(2);
    boards[0].kind = 0, boards[0].t = 20.0f, boards[0].g = 400.0f;
    boards[1].kind = 2, boards[1].t = 30.0f, boards[1].g = 500.0f;
    put(WF_WK_MENSEN, boards);
  }
  void bind() {
    InputLists::bind();
    calc_lists_bind();
  }
  int lines(int16_t item) { return page(item).dnt; }
  float fval(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].fval[static_cast<size_t>(L)]; }
  int16_t sval(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].sval[static_cast<size_t>(L)]; }
  std::string utf(int16_t item, int k, int L) { return plat_cp932_to_utf8(text(item, k, L)); }
  size_t log_count(const std::string& what) {
    const std::string log = viewlog();
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  }
};

// A one-face record: plywood, two boards, strengths and stiffness in N and N/cm.
wk_seino_rec face(const std::string& n, int16_t material, float strength, float stiffness) {
  wk_seino_rec f{};
  name(f.name, n);
  f.material = material;
  f.thick = 9.5f;
  f.width = 910;
  f.height[0] = 2440;
  f.height[1] = 360;
  f.pitch[0] = 100;
  f.pitch[1] = 150;
  f.nails[0] = 10, f.nails[1] = 7, f.nails[2] = 25, f.nails[3] = 4;
  f.nail = 1;
  f.board = 1;
  for (int i = 0; i < 9; ++i) f.derived[i] = 1000.0f * static_cast<float>(i + 1);
  f.derived[5] = strength;
  f.derived[8] = stiffness;
  f.face_factor = 0.8f;
  return f;
}

TEST_F(CalcLists, CoverageFollowsTheBoundItems) {
  bind();
  for (int16_t code : {298, 701, 702, 703, 704, 705, 710, 711, 712, 713, 714, 715, 716, 717, 718, 722, 723, 724,
                       725, 726, 727, 729, 730})
    EXPECT_EQ(list_missing(code), "") << code;
  EXPECT_EQ(out_calc_list(706, kFaceStiffness), -1);  // no item has this code
}

// Walls given by wall multipliers leave the one-face chapters with nothing to list: the three
// items build without a line and do not fail. Without the options record they fail.
TEST_F(CalcLists, OneFaceChaptersNeedWallsByFaces) {
  put1(WF_WKHAN2, wkhan2_rec{});
  put(WF_WK_SEINO, std::vector<wk_seino_rec>{face("A1", 0, 9000.0f, 3000.0f)});
  wlist_rec w{};
  name(w.name, "W1");
  w.face[0] = 1;
  put1(WF_WLIST, w);
  bind();
  for (int16_t item : {kFaceStiffness, kFaceShear, kWallPerformance}) {
    EXPECT_EQ(build(item), 0) << item;
    EXPECT_EQ(lines(item), 0) << item;
  }
  put(WF_WKHAN2, std::vector<wkhan2_rec>{});
  for (int16_t item : {kFaceStiffness, kFaceShear, kWallPerformance}) EXPECT_EQ(build(item), -7) << item;
}

// Plywood with two boards, a structural panel with a directly given value, an unnamed record
// (no line) and a CLT panel (name, material, thickness, width, first height and the face value
// only).
TEST_F(CalcLists, FaceStiffnessAndShearByMaterial) {
  std::vector<wk_seino_rec> f(4);
  f[0] = face("A1", 0, 9000.0f, 3000.0f);
  f[1] = face("P1", 0, 7000.0f, 2500.0f);
  f[1].board = 2, f[1].nail = 2, f[1].direct = 1, f[1].height[1] = 0;
  f[3] = face("C1", 2, 12000.0f, 4000.0f);
  put(WF_WK_SEINO, f);
  bind();
  ASSERT_EQ(build(kFaceStiffness), 0) << viewlog();
  ASSERT_EQ(lines(kFaceStiffness), 3);
  const int16_t i = kFaceStiffness;
  EXPECT_EQ(utf(i, 0, 0), "A1");
  EXPECT_EQ(utf(i, 1, 0), "構造用合板");
  EXPECT_EQ(sval(i, 2, 0), 9);  // 9.5 mm truncated
  EXPECT_EQ(sval(i, 3, 0), 910);
  EXPECT_EQ(sval(i, 4, 0), 2440);
  EXPECT_EQ(utf(i, 5, 0), "BN50");
  EXPECT_EQ(sval(i, 6, 0), 100);
  EXPECT_FLOAT_EQ(fval(i, 7, 0), 15.0f);   // 1500 / 100
  EXPECT_FLOAT_EQ(fval(i, 8, 0), 40.0f);   // 400 / 10
  EXPECT_EQ(sval(i, 9, 0), 10);
  EXPECT_EQ(sval(i, 10, 0), 25);
  EXPECT_FLOAT_EQ(fval(i, 11, 0), 7.0f);   // 7000 / 1000
  EXPECT_EQ(text(i, 12, 0), "    3.00");
  EXPECT_EQ(sval(i, 13, 0), 360);
  EXPECT_EQ(sval(i, 15, 0), 150);
  EXPECT_EQ(sval(i, 18, 0), 7);
  EXPECT_EQ(sval(i, 19, 0), 4);
  EXPECT_FLOAT_EQ(fval(i, 20, 0), 8.0f);
  // Structural panel, nails of another kind, a directly given stiffness, one board.
  EXPECT_EQ(utf(i, 1, 1), "構造用パネル");
  EXPECT_EQ(utf(i, 5, 1), "CN65");
  EXPECT_EQ(text(i, 12, 1), "    2.50*");
  EXPECT_EQ(sval(i, 13, 1), 0);
  EXPECT_EQ(text(i, 14, 1), "");
  // CLT panel.
  EXPECT_EQ(utf(i, 1, 2), "ＣＬＴパネル");
  EXPECT_EQ(sval(i, 4, 2), 2440);
  EXPECT_EQ(text(i, 5, 2), "");
  EXPECT_EQ(sval(i, 6, 2), 0);
  EXPECT_FLOAT_EQ(fval(i, 11, 2), 0.0f);
  EXPECT_EQ(text(i, 12, 2), "    4.00");
  EXPECT_EQ(sval(i, 13, 2), 0);
  golden(i, "calc-face-stiffness");

  ASSERT_EQ(build(kFaceShear), 0) << viewlog();
  ASSERT_EQ(lines(kFaceShear), 3);
  const int16_t s = kFaceShear;
  EXPECT_FLOAT_EQ(fval(s, 5, 0), 2.0f);    // 20 / 10
  EXPECT_EQ(utf(s, 6, 0), "BN50");
  EXPECT_FLOAT_EQ(fval(s, 10, 0), 0.6f);   // 600 / 1000
  EXPECT_FLOAT_EQ(fval(s, 11, 0), 1.0f);
  EXPECT_FLOAT_EQ(fval(s, 12, 0), 2.0f);
  EXPECT_FLOAT_EQ(fval(s, 13, 0), 5.0f);
  EXPECT_FLOAT_EQ(fval(s, 14, 0), 0.8f);
  EXPECT_EQ(text(s, 15, 0), "    9.00");
  EXPECT_EQ(sval(s, 16, 0), 360);
  EXPECT_FLOAT_EQ(fval(s, 23, 0), 3.0f);
  EXPECT_FLOAT_EQ(fval(s, 24, 0), 4.0f);
  EXPECT_FLOAT_EQ(fval(s, 25, 0), 5.0f);
  EXPECT_EQ(text(s, 15, 1), "    7.00*");
  EXPECT_FLOAT_EQ(fval(s, 5, 2), 0.0f);
  EXPECT_FLOAT_EQ(fval(s, 14, 2), 0.8f);
  EXPECT_EQ(text(s, 15, 2), "   12.00");
}

// Wall performance of the wall list entries: the two faces combined, a face marked unused,
// faces without stiffness, and the wall names.
TEST_F(CalcLists, WallPerformanceOfTwoFaces) {
  std::vector<wk_seino_rec> f(4);
  f[0] = face("A1", 0, 9000.0f, 3000.0f);  // δ 3.0
  f[1] = face("B1", 0, 8000.0f, 2000.0f);  // δ 4.0
  f[2] = face("", 0, 5000.0f, 1000.0f);
  f[3] = face("Z", 0, 100.0f, 0.0f);
  f[1].height[1] = 600;
  put(WF_WK_SEINO, f);
  std::vector<wlist_rec> w(5);
  const int16_t faces[5][2] = {{1, 2}, {3, 2}, {1, 2}, {4, 4}, {1, 0}};
  for (size_t r = 0; r < w.size(); ++r) {
    name(w[r].name, "W" + std::to_string(r + 1));
    w[r].face[0] = faces[r][0];
    w[r].face[1] = faces[r][1];
  }
  w[2].face_unused[1] = 1;
  w[4].name[0] = 0;  // no line
  put(WF_WLIST, w);
  bind();
  const int16_t i = kWallPerformance;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 4);
  EXPECT_EQ(text(i, 0, 0), "A1+B1");
  EXPECT_EQ(sval(i, 1, 0), 2440);
  EXPECT_FLOAT_EQ(fval(i, 2, 0), 3.0f);
  EXPECT_FLOAT_EQ(fval(i, 3, 0), 9.0f);
  EXPECT_FLOAT_EQ(fval(i, 4, 0), 2.0f);
  EXPECT_FLOAT_EQ(fval(i, 5, 0), 8.0f);
  EXPECT_FLOAT_EQ(fval(i, 6, 0), 3.0f);
  EXPECT_FLOAT_EQ(fval(i, 7, 0), 4.0f);
  EXPECT_FLOAT_EQ(fval(i, 8, 0), 1.22f);  // 2440 / 10 / 200
  EXPECT_FLOAT_EQ(fval(i, 9, 0), 4.0f);
  EXPECT_FLOAT_EQ(fval(i, 10, 0), 4.25f); // (9000 + 8000) / 4 / 1000
  EXPECT_FLOAT_EQ(fval(i, 11, 0), 17.0f);
  // Face A without a name: B alone, without the plus sign.
  EXPECT_EQ(text(i, 0, 1), "B1");
  // Face B marked unused: its values 0 and its δ 0.
  EXPECT_EQ(text(i, 0, 2), "A1");
  EXPECT_FLOAT_EQ(fval(i, 4, 2), 0.0f);
  EXPECT_FLOAT_EQ(fval(i, 5, 2), 0.0f);
  EXPECT_FLOAT_EQ(fval(i, 7, 2), 0.0f);
  EXPECT_FLOAT_EQ(fval(i, 9, 2), 3.0f);
  EXPECT_FLOAT_EQ(fval(i, 10, 2), 3.0f);
  // No stiffness on either face: δ 0, no combined stiffness, the strengths still summed.
  EXPECT_FLOAT_EQ(fval(i, 9, 3), 0.0f);
  EXPECT_FLOAT_EQ(fval(i, 10, 3), 0.0f);
  EXPECT_FLOAT_EQ(fval(i, 11, 3), 0.2f);
}

// The name of a wall stops on a character boundary: the limit after which no more of face B
// is taken falls inside a double-byte character, which is then taken whole, never cut.
TEST(WallName, TwoFacesCutOnCharacters) {
  struct row {
    const char* a;
    const char* b;
    wall_name_limits lim;
    const char* want;
  };
  const row rows[] = {
      {"A1", "B1", {10, 17, 18}, "A1+B1"},
      {"", "B1", {10, 17, 18}, "B1"},
      {"A1 x", "B1 y", {10, 17, 18}, "A1+B1"},
      {"AAAAAAAAA", "壁壁壁壁壁", {10, 10, 16}, "AAAAAAAAA+壁壁壁壁"},
      {"AAAAAAAAAA", "x壁壁壁壁", {10, 17, 18}, "AAAAAAAAAA+x壁壁壁壁"},
      {"AAAAAAAAAA", "壁壁壁壁壁", {10, 4, 18}, "AAAAAAAAAA+壁壁"},
  };
  for (const row& r : rows) {
    wk_seino_rec a{}, b{};
    name(a.name, sj(r.a));
    name(b.name, sj(r.b));
    const std::string got = wall_name(a, &b, r.lim);
    EXPECT_EQ(plat_cp932_to_utf8(got), r.want) << r.a << " " << r.b;
  }
  // A name whose last byte is the lead byte of a character: the lone lead byte is left out.
  wk_seino_rec a{}, b{};
  name(a.name, "W");
  std::memcpy(b.name, sj("壁壁壁壁"), 8);
  b.name[8] = 'x';
  b.name[9] = sj("壁")[0];
  EXPECT_EQ(plat_cp932_to_utf8(wall_name(a, &b, {10, 17, 18})), "W+壁壁壁壁x");
  EXPECT_EQ(wall_name(a, nullptr, {10, 17, 18}), "W");
}

}  // namespace

namespace {

// ---- 704, 705, 710: the wall piers -------------------------------------------------------

enum : int16_t {
  kWallQuantity = 107,  // 704
  kWallSums = 108,      // 705
  kToughness = 199      // 710
};

// Wall piers of storey 1 on line Y1 (X direction, group 0) and on line X1 (Y direction,
// group 1), a beam between them, a pier of storey 2 (a concrete storey here, so it has no
// line) and a Y pier whose cell has no wall faces. Faces: A1 plywood 9000 N, B1 gypsum board
// 4550 N, C1 plywood 8000 N, all 910 mm wide.
class CalcPiers : public CalcLists {
 protected:
  struct pier_at {
    int32_t x, y, z;
  };
  void SetUp() override {
    CalcLists::SetUp();
    std::vector<wkai_rec> kai(4);
    const char* column[4] = {"", "2F", "1F", "F"};
    for (size_t i = 0; i < kai.size(); ++i) {
      name(kai[i].storey, column[i]);
      kai[i].height = 2800;
    }
    kai[1].kind = 1;  // storey 2: concrete walls
    put(WF_WKAI, kai);
    model_state& m = view().job.model;
    m.rcnt.nx2 = 7;
    m.rcnt.ny2 = 5;
    m.rcnt.idseg_count = 7 * 5 * 3;
    m.rcnt.wseg_count = 6;
    ASSERT_EQ(model_alloc(m), nullptr);
    // Cells of the piers: element record, edge record, wall list entry; (5, 2, 0) has no
    // wall faces.
    const pier_at at[6] = {{2, 1, 0}, {4, 1, 0}, {0, 0, 0}, {2, 1, 1}, {1, 2, 0}, {5, 2, 0}};
    const int16_t entry[6] = {1, 2, 0, 1, 3, 3};
    std::vector<elm_rec> elm(6);
    std::vector<wtjt_rec> jt(6);
    for (int32_t i = 0; i < 6; ++i) {
      const pier_at& p = at[i];
      jt[static_cast<size_t>(i)].x = static_cast<int16_t>(p.x);
      jt[static_cast<size_t>(i)].y = static_cast<int16_t>(p.y);
      jt[static_cast<size_t>(i)].level = static_cast<int16_t>(p.z);
      if (i == 2) continue;
      idseg_rec& c = m.at(p.x, p.y, p.z);
      c.kind = CELL_EDGE;
      c.index = i;
      c.element = i;
      c.flags = i == 5 ? 0u : 1u;
      m.wseg[i].slot[0] = entry[i];
    }
    elm[1].atm[0].gotei = 0.5f;
    put(WF_WL_ELM, elm);
    put(WF_WTJT, jt);
    std::vector<wt_ctl_rec> ctl(2);
    ctl[0].dir = 0, ctl[0].piers = 3, ctl[0].others = 1, ctl[0].first = 0;
    ctl[1].dir = 1, ctl[1].piers = 2, ctl[1].first = 4;
    put(WF_WT_CTL, ctl);
    e.assign(6, wt_elm_rec{});
    const uint8_t storey[6] = {1, 1, 1, 2, 1, 1};
    const int32_t length[6] = {1820, 910, 910, 910, 910, 910};
    const float stiffness[6] = {200, 300, 0, 100, 400, 100};
    const float qa[6] = {5000, 3000, 0, 1000, 4000, 1000};
    for (size_t i = 0; i < e.size(); ++i) {
      e[i].dir = i >= 4 ? 1 : 0;
      e[i].level = storey[i];
      e[i].length = length[i];
      e[i].dir_factor = 1.0f;
      e[i].stiffness = stiffness[i];
      e[i].qa = qa[i];
      e[i].face_shear = 2.0f * qa[i];
      e[i].q_ult = 3.0f * qa[i];
      e[i].joint_first = static_cast<int16_t>(i);
      e[i].joints = 1;
      e[i].force_rec = static_cast<int32_t>(i);
    }
    e[2].kind = WT_BEAM;
    e[1].dir_factor = 0.0f;  // a working length of 0
    put(WF_WT_ELM, e);
    std::vector<wk_seino_rec> f(3);
    f[0] = face("A1", 0, 9000.0f, 3000.0f);
    f[1] = face("B1", 1, 4550.0f, 2000.0f);
    f[2] = face("C1", 0, 8000.0f, 2000.0f);
    put(WF_WK_SEINO, f);
    std::vector<wlist_rec> w(3);
    const int16_t faces[3][2] = {{1, 2}, {1, 2}, {3, 0}};
    for (size_t r = 0; r < w.size(); ++r) {
      name(w[r].name, "W" + std::to_string(r + 1));
      w[r].face[0] = faces[r][0];
      w[r].face[1] = faces[r][1];
    }
    w[1].clt = 1;  // a CLT panel wall: face A alone counts in the toughness
    put(WF_WLIST, w);
    // Storey shears: records direction + 2 x storey; wind forces: record N - storey.
    jis.assign(6, kw_jis_rec{});
    jis[2].qi = 8.0f, jis[3].qi = 3.0f;
    put(WF_KW_JIS, jis);
    std::vector<kw_wind_rec> wind(3);
    wind[0].force[0] = 2.0f, wind[0].force[1] = 1.5f;  // storey 2
    wind[1].force[0] = 5.0f, wind[1].force[1] = 3.0f;  // storey 1
    put(WF_KW_WIND, wind);
  }
  std::vector<wt_elm_rec> e;
  std::vector<kw_jis_rec> jis;
};

// Per 910 mm: the values times 910 over the working length, over d (0 taken as 1); the line
// totals on the first line of each group, the pier without faces counted there but given no
// line; a working length of 0 gives 0, never an infinity.
TEST_F(CalcPiers, WallQuantityPerModuleWithLineTotals) {
  bind();
  const int16_t i = kWallQuantity;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 3);
  EXPECT_EQ(utf(i, 0, 0), "1F");
  EXPECT_EQ(sval(i, 1, 0), 1);
  EXPECT_EQ(utf(i, 2, 0), "Ｘ");
  EXPECT_EQ(text(i, 4, 0), "Y1");
  EXPECT_EQ(text(i, 6, 0), "A1+B1");
  EXPECT_FLOAT_EQ(fval(i, 7, 0), 1.0f);    // 200 x 910 / 1820 / 100
  EXPECT_FLOAT_EQ(fval(i, 8, 0), 5.0f);    // 10000 x 0.5 / 1000
  EXPECT_FLOAT_EQ(fval(i, 9, 0), 2.5f);
  EXPECT_FLOAT_EQ(fval(i, 10, 0), 7.5f);
  EXPECT_FLOAT_EQ(fval(i, 11, 0), 1.82f);
  EXPECT_FLOAT_EQ(fval(i, 12, 0), 1.0f);
  EXPECT_FLOAT_EQ(fval(i, 13, 0), 1.0f);
  EXPECT_FLOAT_EQ(fval(i, 16, 0), 5.0f);
  EXPECT_EQ(text(i, 15, 0), "      3.50");  // 200 / 100 + 300 / 100 x 0.5
  EXPECT_EQ(text(i, 17, 0), "      8.00");
  EXPECT_EQ(text(i, 18, 0), "");           // no line check asked for
  for (int k : {7, 8, 9, 10, 11}) EXPECT_FLOAT_EQ(fval(i, k, 1), 0.0f) << k;
  EXPECT_FLOAT_EQ(fval(i, 13, 1), 0.5f);
  EXPECT_FLOAT_EQ(fval(i, 14, 1), 1.5f);
  EXPECT_EQ(text(i, 15, 1), "");
  EXPECT_EQ(utf(i, 2, 2), "Ｙ");
  EXPECT_EQ(text(i, 4, 2), "X1");
  EXPECT_EQ(text(i, 6, 2), "C1");
  EXPECT_EQ(text(i, 17, 2), "      5.00");  // 4000 and the pier without faces' 1000
  EXPECT_EQ(log_count(") 1F Y1 A1+B1 5.000000 13.550000 1.820000"), 1u) << viewlog();
  golden(i, "calc-wall-quantity");
}

// The storey sums against the seismic shear and the wind shear accumulated from the top
// (the concrete storey 2 has no line but its wind counts): "ＯＫ" at equality, "ＮＧ" just
// above; the Y capacity covers its own storey's wind but not the accumulated one.
TEST_F(CalcPiers, StoreySumsAgainstSeismicAndAccumulatedWind) {
  bind();
  const int16_t i = kWallSums;
  for (float qi : {8.0f, 8.001f}) {
    jis[2].qi = qi;
    put(WF_KW_JIS, jis);
    ASSERT_EQ(build(i), 0) << viewlog();
    ASSERT_EQ(lines(i), 1);
    EXPECT_EQ(utf(i, 0, 0), "1F");
    EXPECT_FLOAT_EQ(fval(i, 1, 0), 8.0f);
    EXPECT_FLOAT_EQ(fval(i, 2, 0), qi);
    EXPECT_FLOAT_EQ(fval(i, 3, 0), 7.0f);
    EXPECT_EQ(utf(i, 4, 0), qi == 8.0f ? "ＯＫ" : "ＮＧ") << qi;
    EXPECT_FLOAT_EQ(fval(i, 5, 0), 4.0f);
    EXPECT_FLOAT_EQ(fval(i, 6, 0), 3.0f);
    EXPECT_FLOAT_EQ(fval(i, 7, 0), 4.5f);
    EXPECT_EQ(utf(i, 8, 0), "ＮＧ");
  }
}

// Sheathing weighted 1.5, gypsum board 1.2, a CLT wall by face A alone; the total on the
// first line of each direction against 1.5 Qi: "ＯＫ" at equality, "ＮＧ" just above.
TEST_F(CalcPiers, ToughnessWeightsAndJudgement) {
  bind();
  const int16_t i = kToughness;
  for (float qi : {8.0f, 8.001f}) {
    jis[3].qi = qi;
    put(WF_KW_JIS, jis);
    ASSERT_EQ(build(i), 0) << viewlog();
    ASSERT_EQ(lines(i), 3);
    EXPECT_FLOAT_EQ(fval(i, 6, 0), 2.0f);
    EXPECT_FLOAT_EQ(fval(i, 7, 0), 9000.0f);
    EXPECT_FLOAT_EQ(fval(i, 8, 0), 4550.0f);
    EXPECT_FLOAT_EQ(fval(i, 9, 0), 27000.0f);   // 9000 x 2 x 1.5
    EXPECT_FLOAT_EQ(fval(i, 10, 0), 10920.0f);  // 4550 x 2 x 1.2
    EXPECT_FLOAT_EQ(fval(i, 11, 0), 37.92f);
    EXPECT_EQ(text(i, 12, 0), "  51.420");      // with the CLT wall's 13.5
    EXPECT_EQ(text(i, 13, 0), "   8.000");
    EXPECT_EQ(text(i, 14, 0), "  12.000");
    EXPECT_EQ(utf(i, 15, 0), "ＯＫ");
    EXPECT_FLOAT_EQ(fval(i, 8, 1), 0.0f);       // CLT: face B not taken
    EXPECT_FLOAT_EQ(fval(i, 11, 1), 13.5f);
    EXPECT_EQ(text(i, 12, 1), "");
    EXPECT_FLOAT_EQ(fval(i, 11, 2), 12.0f);     // 8000 x 1 x 1.5
    EXPECT_EQ(text(i, 12, 2), "  12.000");
    EXPECT_EQ(utf(i, 15, 2), qi == 8.0f ? "ＯＫ" : "ＮＧ") << qi;
  }
  golden(i, "calc-toughness");
}

// A group naming elements outside WT_ELM and a pier whose joint is not in WTJT: no line
// for them, a run-log line each, the other lines still built.
TEST_F(CalcPiers, PiersOutsideTheirFilesAreLeftOut) {
  std::vector<wt_ctl_rec> ctl(3);
  ctl[0].dir = 0, ctl[0].piers = 3, ctl[0].others = 1, ctl[0].first = 0;
  ctl[1].dir = 1, ctl[1].piers = 2, ctl[1].first = 4;
  ctl[2].piers = 1, ctl[2].first = 99;
  put(WF_WT_CTL, ctl);
  e[0].joint_first = 50;
  put(WF_WT_ELM, e);
  bind();
  ASSERT_EQ(build(kWallQuantity), 0) << viewlog();
  EXPECT_EQ(lines(kWallQuantity), 2);
  EXPECT_GE(log_count("names an element outside WT_ELM"), 1u) << viewlog();
  EXPECT_GE(log_count("its first joint is not in WTJT"), 1u) << viewlog();
}

}  // namespace

namespace {

// ---- 717, 718: anchor bolts and overturning -------------------------------------------------

enum : int16_t {
  kAnchors = 142,     // 717
  kOverturning = 143  // 718
};

// A line per anchor bolt record with the storey and line names of its keys.
TEST_F(CalcLists, AnchorBoltsByLineAndStorey) {
  std::vector<kw_anka2x4_rec> a(2);
  a[0].dir = 0, a[0].storey = 1, a[0].line = 1;
  a[1].dir = 1, a[1].storey = 2, a[1].line = 2;
  for (size_t i = 0; i < a.size(); ++i) {
    a[i].l = 89.0f, a[i].fe = 20.0f, a[i].d = 12.0f, a[i].pa = 4500.0f + static_cast<float>(i);
    a[i].t_seismic = 9000.0f, a[i].n_seismic = 2, a[i].t_wind = 4000.0f, a[i].n_wind = 1;
  }
  put(WF_KW_ANKA2X4, a);
  bind();
  const int16_t i = kAnchors;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 2);
  EXPECT_EQ(utf(i, 0, 0), "Ｘ");
  EXPECT_EQ(utf(i, 2, 0), "1F");
  EXPECT_EQ(text(i, 3, 0), "Y2");
  EXPECT_FLOAT_EQ(fval(i, 4, 0), 89.0f);
  EXPECT_FLOAT_EQ(fval(i, 6, 0), 12.0f);
  EXPECT_FLOAT_EQ(fval(i, 12, 1), 4501.0f);
  EXPECT_FLOAT_EQ(fval(i, 13, 0), 9000.0f);
  EXPECT_EQ(sval(i, 14, 0), 2);
  EXPECT_EQ(sval(i, 16, 0), 1);
  EXPECT_EQ(utf(i, 0, 1), "Ｙ");
  EXPECT_EQ(utf(i, 2, 1), "2F");
  EXPECT_EQ(text(i, 3, 1), "X3");
}

// The overturning form of a strip foundation (footing counts by "%5d", no mat formulas) and
// of a mat (its second moments, the formulas); a judgement byte 0 is not judged. The wind
// case's resisting moments are its own (a record of an older engine: the seismic case's), on
// strips with the weight each case resists with.
TEST_F(CalcLists, OverturningOfStripAndMatFoundations) {
  kw_tento_rec t{};
  t.judge[0] = 1, t.judge[1] = 2, t.judge[2] = 0, t.judge[3] = 1;
  t.strips[0] = 3, t.strips[1] = 12;
  t.lx = 9.1f, t.ly = 7.28f, t.mo[0] = 120.0f, t.mr[0] = 300.0f, t.mw[1] = 80.0f, t.mr[1] = 310.0f;
  put1(WF_KW_TENTO, t);
  bind();
  const int16_t i = kOverturning;
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_FLOAT_EQ(fval(i, 35, 0), 300.0f);  // no wind case of its own: the seismic case's
  EXPECT_FLOAT_EQ(fval(i, 36, 0), 310.0f);
  EXPECT_EQ(text(i, 38, 0), "");
  t.wind_own = 1;
  t.w = 700.0f, t.w_wind = 619.5f, t.snow_out = 80.5f;
  t.x_bal_wind[0] = 1.5f, t.x_bal_wind[1] = 1.2f, t.mr_wind[0] = 280.0f, t.mr_wind[1] = 290.0f;
  put1(WF_KW_TENTO, t);
  kw_beta_rec b{};
  b.Ix = 250.5f, b.Iy = 410.25f;
  put1(WF_KW_BETA, b);
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 1);
  EXPECT_FLOAT_EQ(fval(i, 35, 0), 280.0f);
  EXPECT_FLOAT_EQ(fval(i, 36, 0), 290.0f);
  EXPECT_EQ(utf(i, 37, 0), "Ｘｘ ＝     1.50 m      Ｘｙ ＝     1.20 m      (風圧時)");
  EXPECT_EQ(utf(i, 38, 0), "Ｗ  ＝ Ｗ０ ＋ ΣＷi ＝    700.00 kN (地震時)");
  EXPECT_EQ(utf(i, 40, 0), "Ｗ  ＝    619.50 kN (風圧時：地震用重量の積雪 80.50 kN を除く)");
  EXPECT_EQ(utf(i, 39, 0), "(地震時)");
  // Seismic weights without snow: one weight for both cases.
  t.snow_out = 0, t.w_wind = 700.0f;
  put1(WF_KW_TENTO, t);
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(utf(i, 38, 0), "Ｗ  ＝ Ｗ０ ＋ ΣＷi ＝    700.00 kN (地震時・風圧時)");
  for (int k : {37, 39, 40}) EXPECT_EQ(text(i, k, 0), "") << k;
  t.snow_out = 80.5f, t.w_wind = 619.5f;
  put1(WF_KW_TENTO, t);
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(utf(i, 0, 0), "建物の転倒");
  EXPECT_EQ(utf(i, 1, 0), "建物寸法");
  EXPECT_EQ(text(i, 14, 0), "    3");
  EXPECT_EQ(text(i, 15, 0), "   12");
  for (int k : {32, 33, 34}) EXPECT_EQ(text(i, k, 0), "") << k;
  EXPECT_FLOAT_EQ(fval(i, 12, 0), 9.1f);
  EXPECT_FLOAT_EQ(fval(i, 22, 0), 300.0f);
  EXPECT_FLOAT_EQ(fval(i, 23, 0), 120.0f);
  EXPECT_FLOAT_EQ(fval(i, 30, 0), 80.0f);
  EXPECT_EQ(utf(i, 24, 0), "ＯＫ");
  EXPECT_EQ(utf(i, 26, 0), " ― ");
  EXPECT_EQ(utf(i, 29, 0), "ＮＧ");
  EXPECT_EQ(utf(i, 31, 0), "ＯＫ");
  t.mat = 1;
  t.mr_wind[0] = t.mr[0], t.mr_wind[1] = t.mr[1];
  put1(WF_KW_TENTO, t);
  ASSERT_EQ(build(i), 0) << viewlog();
  for (int k : {37, 38, 39, 40}) EXPECT_EQ(text(i, k, 0), "") << k;  // the mat's moments need no weight
  EXPECT_EQ(utf(i, 1, 0), "建物寸法（建物外寸）");
  EXPECT_EQ(text(i, 14, 0), " 250.50");
  EXPECT_EQ(text(i, 15, 0), " 410.25");
  EXPECT_EQ(utf(i, 32, 0), "べた基礎の場合の計算式");
  EXPECT_EQ(utf(i, 33, 0), " Ｍox ＝ Ｉy / ｄx × σs");
  golden(i, "calc-overturning");
}

}  // namespace

namespace {

// ---- 726, 730: wall ratios and design policy ----------------------------------------------

enum : int16_t {
  kWallRatios = 114,   // 726
  kDesignPolicy = 162  // 730
};

// Walls given by wall ratios: a line per named entry; plywood 9.0 mm and gypsum board 12.5 mm
// make "name thickness mm" twice joined by "+ ", face B directly after face A's text; an
// unused face and a face number past WK_SEINO are left out.
TEST_F(CalcLists, WallRatiosWithTheMakeUpOfTheirFaces) {
  put1(WF_WKHAN2, wkhan2_rec{});
  std::vector<wk_seino_rec> f(2);
  f[0] = face("A1", 0, 0, 0), f[0].thick = 9.0f;
  f[1] = face("G1", 1, 0, 0), f[1].thick = 12.5f;
  put(WF_WK_SEINO, f);
  std::vector<wlist_rec> w(4);
  const int16_t faces[4][2] = {{1, 2}, {0, 0}, {2, 1}, {9, 2}};
  for (size_t r = 0; r < w.size(); ++r) {
    name(w[r].name, "W" + std::to_string(r + 1));
    w[r].face[0] = faces[r][0];
    w[r].face[1] = faces[r][1];
    w[r].multiplier = 2.5f;
    w[r].stud_pitch = 455;
  }
  w[1].name[0] = 0;
  w[2].face_unused[1] = 1;
  put(WF_WLIST, w);
  bind();
  const int16_t i = kWallRatios;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 3);
  EXPECT_EQ(sval(i, 0, 0), 1);
  EXPECT_FLOAT_EQ(fval(i, 1, 0), 2.5f);
  EXPECT_EQ(sval(i, 2, 0), 455);
  EXPECT_EQ(utf(i, 3, 0), "構造用合板   9.0mm  + せっこうﾎﾞｰﾄﾞ  12.5mm ");
  EXPECT_EQ(text(i, 3, 0).size(), 20u + 2u + 22u);  // the gypsum board name is 13 bytes
  EXPECT_EQ(sval(i, 0, 1), 2);
  EXPECT_EQ(utf(i, 3, 1), "せっこうﾎﾞｰﾄﾞ  12.5mm  ");
  EXPECT_EQ(utf(i, 3, 2), "せっこうﾎﾞｰﾄﾞ  12.5mm ");
  // Walls by member selection have no wall ratio to list: no line, and no failure.
  wkhan2_rec o{};
  o.head.method = 1;
  put1(WF_WKHAN2, o);
  EXPECT_EQ(build(i), 0);
  EXPECT_EQ(lines(i), 0);
}

// Snow short-term only and no other checks: the snow text in field 1, fields 2-5 left empty,
// the calculations from field 6; with the checks made their texts fill fields 2-5.
TEST_F(CalcLists, DesignPolicyFillsItsFieldsInOrder) {
  snows_rec s{};
  s.kind = 1;
  put1(WF_SNOWS, s);
  bind();
  const int16_t i = kDesignPolicy;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 1);
  EXPECT_EQ(text(i, 0, 0), "     ");
  EXPECT_EQ(utf(i, 1, 0), "積雪荷重を短期で考慮した");
  for (int k = 2; k <= 5; ++k) EXPECT_EQ(text(i, k, 0), "") << k;
  EXPECT_NE(text(i, 6, 0), "");
  view().shared.edms.stage[5] = 1;
  view().shared.edms.route = 1;
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(utf(i, 2, 0), "・偏心率の確認");
  EXPECT_EQ(utf(i, 4, 0), "・層間変形角の確認");
  EXPECT_EQ(utf(i, 5, 0), "・保有水平耐力の確認");
}

}  // namespace

namespace {

// ---- 298: capacity-stage shears for the wall-end axial forces -----------------------------

constexpr int16_t kWallEndShears = 187;  // 298

// Two storeys without a basement: per direction storey 2 with t = 2, storey 1 with t = 2 and
// t = 1; the direction and the storey's own value stand on the first line of its block.
TEST_F(CalcLists, WallEndShearsPerStoreyFromTheTop) {
  std::vector<raw_rec<264>> senai(3);
  for (int s = 0; s < 3; ++s)
    for (int d = 0; d < 2; ++d) {
      senai[static_cast<size_t>(s)].at(0 + 4 * d, 100.0f * s + d).at(8 + 4 * d, 10.0f * s + d).at(16 + 4 * d, 1.25f);
      for (int t = 0; t < 3; ++t) senai[static_cast<size_t>(s)].at(104 + 8 * t + 4 * d, 1000.0f * s + t);
    }
  put(WF_KW_SENAI, senai);
  bind();
  const int16_t i = kWallEndShears;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 6);
  EXPECT_EQ(text(i, 0, 0), "X");
  EXPECT_EQ(text(i, 0, 3), "Y");
  EXPECT_EQ(text(i, 0, 1), "");
  const struct {
    int L;
    int s;
    const char* t;
    const char* own;
    const char* used;
    const char* shear;
  } rows[] = {{0, 2, "2F", "   200.00", "    20.00", "  2002.00"},
              {1, 1, "2F", "   100.00", "    20.00", "  1002.00"},
              {2, 1, "1F", "", "    10.00", "  1001.00"},
              {5, 1, "1F", "", "    11.00", "  1001.00"}};
  for (const auto& r : rows) {
    EXPECT_EQ(sval(i, 4, r.L), r.s) << r.L;
    EXPECT_EQ(text(i, 5, r.L), r.t) << r.L;
    EXPECT_EQ(text(i, 3, r.L), r.own) << r.L;
    EXPECT_EQ(text(i, 6, r.L), r.used) << r.L;
    EXPECT_EQ(text(i, 9, r.L), r.shear) << r.L;
    EXPECT_EQ(text(i, 8, r.L), "1.25") << r.L;
  }
  EXPECT_EQ(text(i, 3, 3), "   201.00");
  golden(i, "calc-wall-end-shears");
}

}  // namespace

namespace {

// ---- 727: performance grades ----------------------------------------------------------------

constexpr int16_t kGrades = 163;  // 727

// Earthquake grade 3, wind grade 2: the grades and factors in the page lines and the
// allowable-stress and wind blocks of the table; ratios truncated to three decimals with "*"
// below 1 (0.9996 gives 0.999*, 1.0004 gives 1.000); the wind of the concrete storey is not
// summed; a storey without demand is not judged, and the verdict then follows the others.
TEST_F(CalcPiers, PerformanceGradesAndTheirChecks) {
  wkhan2_rec o{};
  o.head.method = 1;
  o.head.performance = 1;
  o.head.grade[0] = 3, o.head.grade[1] = 2, o.head.grade[2] = 1;
  put1(WF_WKHAN2, o);
  // Storey 1: X capacity 8 kN against Qi 8.0032 (0.9996), Y 4 kN against 3.9984 (1.0004);
  // wind X 5 kN (1.6), Y 3 kN (1.333).
  jis[2].qi = 8.0032f, jis[3].qi = 3.9984f;
  put(WF_KW_JIS, jis);
  bind();
  const int16_t i = kGrades;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 2);  // storey 2 is concrete
  const item_page& p = page(i);
  auto at = [&](int line, int col, size_t n) {
    return plat_cp932_to_utf8(std::string(p.page_line[static_cast<size_t>(line)].data() + col, n));
  };
  EXPECT_EQ(at(5, 30, 7), " 等級３");
  EXPECT_EQ(at(8, 30, 7), " 等級３");
  EXPECT_EQ(at(11, 30, 7), " 等級２");
  EXPECT_EQ(at(14, 30, 7), " 等級１");
  EXPECT_NE(at(8, 42, 77).find("Ｃｏ＝0.2を1.50倍します。"), std::string::npos) << at(8, 42, 77);
  EXPECT_NE(at(12, 42, 64).find("1.20倍します。"), std::string::npos) << at(12, 42, 64);
  EXPECT_NE(at(15, 42, 62).find("1.00倍します。"), std::string::npos) << at(15, 42, 62);
  EXPECT_EQ(at(8, 130, 4), "ＮＧ");   // X 0.9996
  EXPECT_EQ(at(11, 130, 4), "ＯＫ");
  EXPECT_EQ(utf(i, 0, 0), " Ｘ");
  EXPECT_EQ(utf(i, 2, 0), "1F");
  EXPECT_EQ(text(i, 8, 0), "1.50");
  EXPECT_EQ(text(i, 9, 0), "     8.003");
  EXPECT_EQ(text(i, 10, 0), "     8.000");
  EXPECT_EQ(text(i, 11, 0), " 0.999*");
  EXPECT_EQ(utf(i, 0, 1), " Ｙ");
  EXPECT_EQ(text(i, 11, 1), " 1.000 ");
  EXPECT_EQ(text(i, 12, 0), "1.20");
  EXPECT_EQ(text(i, 13, 0), "     5.000");
  EXPECT_EQ(text(i, 15, 0), " 1.600 ");
  EXPECT_EQ(text(i, 15, 1), " 1.333 ");
  golden(i, "calc-grades");
  // No demand in X: not judged, and the allowable-stress verdict follows Y alone.
  jis[2].qi = 0.0f;
  put(WF_KW_JIS, jis);
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(utf(i, 11, 0), "    ― ");
  EXPECT_EQ(at(8, 130, 4), "ＯＫ");
}

// A wind grade past the table: printed, without a factor, and logged.
TEST_F(CalcPiers, PerformanceGradeWithoutAFactor) {
  wkhan2_rec o{};
  o.head.method = 1;
  o.head.performance = 1;
  o.head.grade[0] = 1, o.head.grade[1] = 3;
  put1(WF_WKHAN2, o);
  bind();
  const int16_t i = kGrades;
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(plat_cp932_to_utf8(std::string(page(i).page_line[11].data() + 30, 7)), " 等級３");
  EXPECT_EQ(text(i, 12, 0), "");
  EXPECT_EQ(log_count("the wind grade 3 has no factor"), 1u) << viewlog();
  // Without the evaluation the item has no lines.
  o.head.performance = 0;
  put1(WF_WKHAN2, o);
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(lines(i), 0);
}

}  // namespace

namespace {

// ---- 722: capacity by wall line -----------------------------------------------------------

constexpr int16_t kLineCapacity = 185;  // 722

// A line per pier with the strengths of its wall line; the storey's Qu, Ds, Qun and verdict
// on the first line of each direction only: "ＯＫ" at Qu equal to Qun, "ＮＧ" just below, the
// run log alike ("OK", "NG").
TEST_F(CalcPiers, CapacityByWallLine) {
  std::vector<kw_hstw_rec> h(3);
  for (size_t r = 0; r < h.size(); ++r) {
    h[r].level = 2;  // storey record 1
    h[r].dir = r == 2 ? 1 : 0;
    h[r].pa = 1.82f, h[r].Qa[0] = 10.0f, h[r].Qa[1] = 5.0f, h[r].Qy0 = 12.0f, h[r].Qy1 = 3.0f;
    h[r].Qu = 0.5f * static_cast<float>(r + 1);
  }
  put(WF_KW_HSTW, h);
  e[0].hstw_rec = 1, e[1].hstw_rec = 2, e[4].hstw_rec = 3;
  put(WF_WT_ELM, e);
  bind();
  const int16_t i = kLineCapacity;
  for (double qu : {0.04, 0.0399}) {
    std::vector<ckw_kai_rec> kai(2);
    kai[0].kai = 0;
    kai[1].kai = 1;
    kai[1].Ds[0] = 0.3, kai[1].Ds[1] = 0.35;
    kai[1].Qu[0][0] = qu, kai[1].Qun[0][0] = 0.04;
    kai[1].Qu[1][0] = 0.05, kai[1].Qun[1][0] = 0.02;
    put(WF_CKW_KAI, kai);
    ASSERT_EQ(build(i), 0) << viewlog();
    ASSERT_EQ(lines(i), 3);
    EXPECT_EQ(utf(i, 0, 0), "1F");
    EXPECT_EQ(utf(i, 2, 0), "Ｘ");
    EXPECT_EQ(text(i, 4, 0), "Y1");
    EXPECT_EQ(text(i, 5, 0), "A1+B1");
    EXPECT_FLOAT_EQ(fval(i, 6, 0), 1.82f);
    EXPECT_FLOAT_EQ(fval(i, 7, 0), 10.0f);
    EXPECT_FLOAT_EQ(fval(i, 11, 0), 500.0f);
    EXPECT_FLOAT_EQ(fval(i, 11, 1), 1000.0f);
    EXPECT_EQ(text(i, 12, 0), qu == 0.04 ? "      40.0" : "      39.9");
    EXPECT_EQ(text(i, 13, 0), " 0.30");
    EXPECT_EQ(text(i, 14, 0), "      40.0");
    EXPECT_EQ(utf(i, 15, 0), qu == 0.04 ? "ＯＫ" : "ＮＧ") << qu;
    EXPECT_EQ(text(i, 12, 1), "");
    EXPECT_EQ(text(i, 13, 2), " 0.35");
    EXPECT_EQ(utf(i, 15, 2), "ＯＫ");
  }
  EXPECT_EQ(log_count(" 40.0     40.0 OK"), 2u) << viewlog();
  EXPECT_EQ(log_count(" 39.9     40.0 NG"), 2u) << viewlog();
}

}  // namespace

namespace {

// ---- 724: beam loads ----------------------------------------------------------------------


// A girder over two concretes (the second one unnamed: no line), its self weight rounded up
// (300 x 450 x 23.5 / 1000 = 3172.5 gives 3173) and its finish by shape 1 (1200 x 333 / 1000 =
// 399.6 gives 400); shape 6 rounds down (600 x 333 / 1000 = 199.8 gives 199); a two-by-four
// beam without a section takes no concrete weight and its own from size, plies and density.
TEST_F(CalcLists, BeamLoadsRoundTheirWeights) {
  std::vector<mconc_rec> m(2);
  name(m[0].name, "FC21");
  m[0].gamma = 23.5f;
  put(WF_MCONC, m);
  std::vector<glist_rec> g(3);
  name(g[0].name, "G1");
  g[0].kind = 1, g[0].width = 300, g[0].depth = 600, g[0].slab_thick = 150, g[0].finish_shape = 1;
  g[0].finish_load = 333, g[0].conc[0] = 1, g[0].conc[1] = 2;
  g[1] = g[0];
  name(g[1].name, "G2");
  g[1].finish_shape = 6, g[1].conc[1] = 0;
  name(g[2].name, "B1");
  g[2].kind = 4, g[2].width = 0, g[2].depth = 0, g[2].finish_shape = 3, g[2].finish_load = 100;
  g[2].conc[0] = 1, g[2].conc[1] = 0, g[2].sunpo = 1, g[2].plies = 2, g[2].unit_load = 5000;
  const int16_t kyodo = 1;
  std::memcpy(reinterpret_cast<char*>(&g[2]) + 42, &kyodo, sizeof kyodo);
  // A lumber girder with its section entered and no unit weight of its own: weighed by the
  // lumber's 5 kN/m3, its total the lumber's weight and not the concrete line's.
  g.push_back(g[2]);
  name(g[3].name, "G3");
  g[3].width = 114, g[3].depth = 286, g[3].finish_load = 0, g[3].plies = 3, g[3].unit_load = 0;
  put(WF_GLIST, g);
  wk_sunpo_rec s{};
  s.b = 38, s.d = 235;
  put1(WF_WK_SUNPO, s);
  wk_kyodo_rec k{};
  name(k.text, "S-P-F");
  k.grading = 1, k.grade = 2;
  put1(WF_WK_KYODO, k);
  bind();
  int16_t i = -1;
  for (int16_t it = 0; it < VIEW_ITEMS; ++it)
    if (outlst(it).code == 724) i = it;
  ASSERT_GE(i, 0);
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 4);
  EXPECT_EQ(sval(i, 0, 0), 1);
  EXPECT_EQ(text(i, 1, 0), "G1");
  EXPECT_EQ(utf(i, 2, 0), "一般梁");
  EXPECT_EQ(page(i).fld[7].lval[0], 3173);
  EXPECT_EQ(page(i).fld[8].lval[0], 400);
  EXPECT_EQ(page(i).fld[9].lval[0], 3573);
  EXPECT_EQ(text(i, 1, 1), "G2");
  EXPECT_EQ(page(i).fld[8].lval[1], 199);
  EXPECT_EQ(utf(i, 2, 2), " 2X4梁");
  EXPECT_FLOAT_EQ(fval(i, 6, 2), 5.0f);
  EXPECT_EQ(page(i).fld[7].lval[2], 90);  // 235 x 2 x 38 x 5 / 1000 = 89.3
  EXPECT_EQ(page(i).fld[8].lval[2], 0);
  EXPECT_EQ(sval(i, 10, 2), 2);
  EXPECT_EQ(utf(i, 11, 2), "38×235");
  EXPECT_EQ(utf(i, 12, 2), "ＳⅡ S-P-F 甲種２級 単材");
  EXPECT_FLOAT_EQ(fval(i, 6, 3), 5.0f);
  EXPECT_EQ(page(i).fld[7].lval[3], 134);  // 235 x 3 x 38 x 5 / 1000 = 133.95
  EXPECT_EQ(page(i).fld[9].lval[3], 134);
}

}  // namespace

namespace {

// ---- 711-716: wall axial forces -----------------------------------------------------------

enum : int16_t {
  kAxialSeismic = 130,      // 711
  kAxialWind = 131,         // 712
  kAxialSnowSeismic = 132,  // 713
  kAxialCapacity = 190,     // 715
  kAxialSnowCapacity = 191  // 716
};

template <class T, class R>
void put_at(R& rec, size_t off, T v) {
  static_assert(std::is_trivially_copyable_v<R>);
  ASSERT_LE(off + sizeof v, sizeof rec);
  std::memcpy(reinterpret_cast<char*>(&rec) + off, &v, sizeof v);
}

// The piers of CalcPiers with their force, wall-end and stud check records: pier 0 (X on
// Y1 between X1 and X2) has the values below in every case block; a hold-down "HD20" at
// both ends (two at end 1), anchor bolts 2-16 and 1-12 from wall-end entry 1, nails CN90.
class CalcAxial : public CalcPiers {
 protected:
  void SetUp() override {
    CalcPiers::SetUp();
    fow.assign(6, kw_fow_rec{});
    fow[0].N[0] = 8.0f, fow[0].N[1] = 2.0f, fow[0].n_seismic = 6.0f;
    mow.assign(6, kw_mow_rec{});
    for (int c = 0; c < MOW_SLOTS; ++c) {
      const size_t b = static_cast<size_t>(c) * sizeof(mow_slot);
      block(b + 4, 2000.0f), block(b + 8, 3000.0f), block(b + 96, 1.0f), block(b + 100, -0.5f);
      block(b + MOW_B_NT0, -5000.0f), block(b + MOW_B_NT1, -4000.0f);
      block(b + MOW_B_NC1, 7000.0f), block(b + MOW_B_NC0, 6000.0f);
      put_at<uint8_t>(mow[0], b + MOW_B_HOLD, 1), put_at<uint8_t>(mow[0], b + MOW_B_HOLD + 1, 2);
      put_at<uint8_t>(mow[0], b + MOW_B_TIE, 1);
    }
    tail16(MOW_T_WKLIST, 1), tail16(MOW_T_HOLD, 1), tail16(MOW_T_HOLD + 2, 1);
    tail16(MOW_T_FACTOR, 2), tail16(MOW_T_FACTOR + 2, 1), tail16(MOW_T_CONNECTOR, 1), tail16(MOW_T_CONNECTOR + 2, 1);
    tail(MOW_T_HD_CAP, 20000.0f), tail(MOW_T_HD_CAP + 4, 15000.0f);
    tail(MOW_T_BOLT_PT, 10000.0f), tail(MOW_T_BOLT_PT + 4, 8000.0f);
    tail(MOW_T_SCALED03, 12345.0f), tail(MOW_T_SCALED45, 23456.0f);
    tail(MOW_T_CAP_FACTOR0, 0.0f), tail(MOW_T_CAP_FACTOR1, 2.0f);  // 0 reads as 1.5
    mowa = mow;
    for (size_t b = 0; b < 2 * sizeof(mow_slot); b += sizeof(mow_slot))
      put_at(mowa[0], b + MOW_B_NT0, -5500.0f), put_at(mowa[0], b + MOW_B_NT1, -4500.0f);
    stud.assign(6, kw_cd2x4_rec{});
    name(stud[0].name, "Y01");
    wklist_rec wk{};
    wk.anchors[0] = 2, wk.anchors[1] = 1, wk.anchor_dia[0] = 16, wk.anchor_dia[1] = 12;
    put1(WF_WKLIST, wk);
    wk_kana_rec kana{};
    name(kana.name, "HD20");
    put1(WF_WK_KANA, kana);
    std::vector<wk_kgtai_rec> nails(1);
    name(nails[0].name, "CN90");
    put(WF_WK_KGTAI, nails);
    save();
  }
  void block(size_t off, float v) { put_at(mow[0], off, v); }
  void tail(size_t off, float v) { put_at(mow[0], off, v); }
  void tail16(size_t off, int16_t v) { put_at(mow[0], off, v); }
  void save() {
    for (int f : {WF_KW_FOW, WF_KW_WFOW, WF_KW_FOW2, WF_KW_WFOW2}) put(f, fow);
    put(WF_KW_MOW, mow), put(WF_KW_MOW2, mow), put(WF_KW_MOWA, mowa);
    put(WF_KW_CD2X4, stud), put(WF_KW_CD24K, stud);
  }
  std::string title(int16_t item) { return plat_cp932_to_utf8(std::string(page(item).page_line[1].data(), 56)); }
  std::vector<kw_fow_rec> fow;
  std::vector<kw_mow_rec> mow, mowa;
  std::vector<kw_cd2x4_rec> stud;
};

// Pier 0 in the seismic case: the title of the case over page line 1, the rows of the axial
// forces (the frame's halves beside the shear's, their sums, the long-term halves), the
// hardware with the bracketed value of the height ratio over end 1, the marks, the anchor
// bolts by their counts and the dashes of the nail rows of ends with hardware.
TEST_F(CalcAxial, SeismicRowsOfAPier) {
  put_at<uint8_t>(mow[0], MOW_B_SCALED, 1);
  save();
  bind();
  const int16_t i = kAxialSeismic;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 4);  // piers 0, 1, 4 and 5 (storey 2 is concrete)
  EXPECT_EQ(title(i), "        [地震時]                                    (kN)");
  const std::vector<std::string> want = {
      "   Y01  1F  Y1",
      "    X1       |    X2    ",
      "   Ｒ　    Ｌ   |   Ｒ      Ｌ",
      "  -3.00    3.00 |   2.00   -2.00",
      "   0.50   -0.50 |  -0.25    0.25",
      "  -2.50    2.50 |   1.75   -1.75",
      "   3.00         |           3.00",
      "                | ",
      "  -5.00         |          -4.00",
      "           4.00 |   4.00        ",
      "           7.00 |   6.00        ",
      "         2-HD20 |          1-HD20",
      "  20.00(  12.35)|          15.00",
      "  ＯＫ          |         ＮＧ  ",
      "   2-16         |           1-12",
      "  20.00         |           8.00",
      "  ＯＫ          |          ―   ",
      "   ―           |          ―   ",
      "   ―           |          ―   ",
  };
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(utf(i, static_cast<int>(k), 0), want[k]) << k;
  EXPECT_EQ(text(i, 19, 0), "");  // no CLT hardware
  golden(i, "calc-axial");
}

// The hardware and nail rows by the ends that have hardware; an end without hardware shows
// its nails when it has some.
TEST_F(CalcAxial, HardwareAndNailRowsByEnds) {
  struct row {
    int16_t hold1, hold2, nails1, nails2;
    const char *hw, *nail_name, *nail_count;
  } rows[] = {
      {1, 0, 3, 4, "  20.00         |          ―   ", "   ―           |           CN90", "   ―           |            4  "},
      {0, 1, 3, 4, "   ―           |          15.00", "      CN90      |          ―   ", "    3           |          ―   "},
      {0, 0, 3, 0, "   ―           |          ―   ", "      CN90      |           CN90", "    3           |            0  "},
      {0, 0, 0, 0, "   ―           |          ―   ", "   ―           |          ―   ", "   ―           |          ―   "},
      {1, 0, 3, 0, "  20.00         |          ―   ", "   ―           |          ―   ", "   ―           |          ―   "},
  };
  bind();
  for (const row& r : rows) {
    tail16(MOW_T_HOLD, r.hold1), tail16(MOW_T_HOLD + 2, r.hold2);
    put_at<int16_t>(mow[0], MOW_B_TIES, r.nails1), put_at<int16_t>(mow[0], MOW_B_TIES + 2, r.nails2);
    save();
    ASSERT_EQ(build(kAxialSeismic), 0) << viewlog();
    EXPECT_EQ(utf(kAxialSeismic, 12, 0), r.hw) << r.hold1 << r.hold2;
    EXPECT_EQ(utf(kAxialSeismic, 17, 0), r.nail_name) << r.hold1 << r.hold2 << r.nails1;
    EXPECT_EQ(utf(kAxialSeismic, 18, 0), r.nail_count) << r.hold1 << r.hold2 << r.nails1;
  }
}

// With the end values of the wall-end forces asked for, the seismic and wind tables add the
// bracketed rows of KW_MOWA and every row after them moves down (the variant template has
// the fields); the capacity table never does. A CLT wall adds the rows of its end-column
// hardware.
TEST_F(CalcAxial, BracketedRowsShiftTheRowsAfterThem) {
  wkhan2_rec o{};
  o.head.method = 1;
  o.route2 = 1;
  put1(WF_WKHAN2, o);
  stud[0].clt = 1;
  tail16(MOW_T_CLT_HW, 1);
  tail(MOW_T_CLT_CAP, 30000.0f), tail(MOW_T_CLT_CAP + 4, 25000.0f);
  save();
  bind();
  for (int16_t i : {kAxialSeismic, kAxialWind}) {
    ASSERT_EQ(build(i), 0) << viewlog();
    EXPECT_EQ(page(i).nfld, 24) << i;
    EXPECT_EQ(text(i, 9, 0), "( -5.50)        |        ( -4.50)") << i;
    EXPECT_EQ(text(i, 10, 0), "           4.00 |   4.00        ") << i;
    EXPECT_EQ(text(i, 12, 0), "        (  7.00)|(  6.00)       ") << i;
    EXPECT_EQ(text(i, 13, 0), "         2-HD20 |          1-HD20") << i;
    EXPECT_EQ(text(i, 21, 0), "           HD20 | " + std::string(sj("         ―    "))) << i;
    EXPECT_EQ(text(i, 22, 0), "  30.00         |          25.00") << i;
  }
  ASSERT_EQ(build(kAxialCapacity), 0) << viewlog();
  EXPECT_EQ(page(kAxialCapacity).nfld, 22);
  EXPECT_EQ(text(kAxialCapacity, 9, 0), "           4.00 |   4.00        ");
  EXPECT_EQ(text(kAxialCapacity, 11, 0), "         2-HD20 |          1-HD20");
  EXPECT_EQ(title(kAxialWind), "        [風時]                                      (kN)");
}

// The capacity table: the seismic row hidden when the capacity forces are not asked for
// (HOKE byte 18 0), the sums still adding the frame's halves; a capacity factor stored as 0
// taken as 1.5; the bolts' capacity times 1.1; the bracketed value of the capacity case.
TEST_F(CalcAxial, CapacityTableFactorsAndHiddenSeismicRow) {
  put_at<uint8_t>(mow[0], 4 * sizeof(mow_slot) + MOW_B_SCALED + 1, 1);
  save();
  bind();
  const int16_t i = kAxialCapacity;
  for (uint8_t forces : {0, 1}) {
    hoke_rec h{};
    h.capacity_forces = forces;
    put1(WF_HOKE, h);
    ASSERT_EQ(build(i), 0) << viewlog();
    EXPECT_EQ(title(i), "        [保有時]                                    (kN)");
    EXPECT_EQ(utf(i, 4, 0), forces ? "   0.50   -0.50 |  -0.25    0.25" : "   ―      ―   |   ―      ―  ") << +forces;
    EXPECT_EQ(text(i, 5, 0), "  -2.50    2.50 |   1.75   -1.75");
  }
  EXPECT_EQ(text(i, 12, 0), "  30.00         |(  23.46) 30.00");  // 20 x 1.5 | 15 x 2.0, P over end 2
  EXPECT_EQ(text(i, 15, 0), "  22.00         |           8.80");  // x 1.1
}

// The snow tables are built only for snow in the long and short term; the seismic one takes
// the snow factor of the seismic combination, the capacity one shows the shear's forces alone.
TEST_F(CalcAxial, SnowTables) {
  bind();
  ASSERT_EQ(build(kAxialSnowSeismic), 0) << viewlog();
  EXPECT_EQ(lines(kAxialSnowSeismic), 0);  // snow in the short term only, or none
  EXPECT_EQ(title(kAxialSnowSeismic), "        [長期雪＋地震時]                            (kN)");
  snows_rec s{};
  s.kind = 2, s.f_long = 0.7f, s.f_seismic_beam = 0.35f;
  put1(WF_SNOWS, s);
  ASSERT_EQ(build(kAxialSnowSeismic), 0) << viewlog();
  ASSERT_EQ(lines(kAxialSnowSeismic), 4);
  EXPECT_EQ(page(kAxialSnowSeismic).nfld, 19);
  EXPECT_EQ(text(kAxialSnowSeismic, 6, 0), "   3.35         |           3.35");  // (2 x 0.35 + 6) / 2
  EXPECT_EQ(text(kAxialSnowSeismic, 9, 0), "           3.65 |   3.65        ");  // (0.7 + 8 - 1.4) / 2
  EXPECT_EQ(text(kAxialSnowSeismic, 15, 0), "  10.00         |           8.00");  // without the counts
  ASSERT_EQ(build(kAxialSnowCapacity), 0) << viewlog();
  EXPECT_EQ(utf(kAxialSnowCapacity, 4, 0), "   ―      ―   |   ―      ―  ");
  EXPECT_EQ(text(kAxialSnowCapacity, 5, 0), "  -3.00    3.00 |   2.00   -2.00");
  EXPECT_EQ(text(kAxialSnowCapacity, 6, 0), "   4.00         |           4.00");  // S 1.0
}

// An orthogonal wall at the start of pier 0 passes on Q / r / 2: 10 kN over a length of
// twice the base length (1500 mm and half the 1001 mm beam beside it on its level, neighbour
// 3 of its frame line's level, halved toward zero) gives 2.5 kN; a second one of 4 kN within
// the base length gives 2.0, the smaller.
TEST_F(CalcAxial, OrthogonalWallAxialForce) {
  wkhan2_rec o{};
  o.head.method = 1;
  o.head.effective = 1;
  o.ortho_length = 1000;
  put1(WF_WKHAN2, o);
  std::vector<elm_rec> elm(6);
  elm[0].link_mask = elm[0].support_mask = 0x2;
  elm[0].link[1] = {1, 2};
  elm[0].link[2] = {5, 2};
  elm[1].atm[0].gotei = 0.5f;
  put(WF_WL_ELM, elm);
  e[4].length = 1500, e[4].nb_right = 3;
  e[2].length = 3001;  // WT_ELM record 3 is not the neighbour: the number counts on the level
  e.resize(7);
  e[6].kind = WT_BEAM, e[6].dir = 1, e[6].level = 1, e[6].index = 2, e[6].length = 1001;
  put(WF_WT_ELM, e);
  std::vector<wt_ctl_rec> ctl(2);
  ctl[0].dir = 0, ctl[0].piers = 3, ctl[0].others = 1, ctl[0].first = 0;
  ctl[1].dir = 1, ctl[1].piers = 2, ctl[1].others = 1, ctl[1].first = 4;
  put(WF_WT_CTL, ctl);
  fow[4].n_seismic = 10.0f, fow[5].n_seismic = 4.0f;
  save();
  bind();
  const int16_t i = kAxialSeismic;
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(text(i, 7, 0), "   2.50         |           2.50");
  EXPECT_EQ(text(i, 8, 0), "  -2.50         |          -1.50");  // -5 + 2.5, -4 + 2.5
  elm[0].link_mask = elm[0].support_mask = 0x3;
  put(WF_WL_ELM, elm);
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(text(i, 7, 0), "   2.00         |           2.00");
  // A base length of 0 takes the connected walls' whole force, never a division by it.
  o.ortho_length = 0;
  put1(WF_WKHAN2, o);
  elm[0].link_mask = elm[0].support_mask = 0x2;
  put(WF_WL_ELM, elm);
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(text(i, 7, 0), "   5.00         |           5.00");
}

// A stud check record that cannot be read leaves out the rest of its wall group (pier 1
// too), with a run-log line; the other group's piers are still listed.
TEST_F(CalcAxial, UnreadableRecordsLeaveOutTheRestOfTheGroup) {
  e[0].cd2x4_rec = 99;
  put(WF_WT_ELM, e);
  bind();
  ASSERT_EQ(build(kAxialSeismic), 0) << viewlog();
  ASSERT_EQ(lines(kAxialSeismic), 2);
  EXPECT_EQ(text(kAxialSeismic, 0, 0), "   Y01  1F  X1");
  EXPECT_EQ(log_count("the rest of its line is left out"), 1u) << viewlog();
}

}  // namespace

namespace {

// ---- 723, 725: floor and wall load tables ---------------------------------------------------

enum : int16_t {
  kFloorLoads = 96,  // 723
  kWallLoads = 98    // 725
};

// Fixed loads: 1 per mm of thickness (20 kN/m3), 2 per area (150 N/m2).
std::vector<mslbdl_rec> fixed_loads() {
  std::vector<mslbdl_rec> d(2);
  name(d[0].name, "M1");
  name(d[0].text, sj("モルタル"));
  d[0].value = 20000;
  name(d[1].name, "M2");
  name(d[1].text, sj("天井"));
  d[1].per_area = 1, d[1].value = 150;
  return d;
}

// A roof of slope 4 (f = 1 / cos(atan2(4, 10)) = 1.0770) with its snow and live loads from
// the load master, a finish weight and two finishing items (the first following the slope);
// a flat concrete floor with the slab of the lowest level's concrete; an entry whose load
// master record has no name is left out.
TEST_F(CalcLists, FloorLoadsWithSlopeAndSlab) {
  put(WF_MSLBDL, fixed_loads());
  std::vector<mload_rec> ml(2);
  name(ml[0].name, "L1");
  ml[0].snow = 600, ml[0].live[0] = 1800, ml[0].live[1] = 1300, ml[0].live[2] = 1300, ml[0].live[3] = 600;
  put(WF_MLOAD, ml);
  std::vector<slist_rec> s(4);
  name(s[0].name, "S1");
  s[0].slope = 4.0f, s[0].from_mload = 1, s[0].mload = 1, s[0].finish_weight = 100;
  s[0].item_count = 2, s[0].items[0] = 1, s[0].item_qty[0] = 15, s[0].slope_flag[0] = 1, s[0].items[1] = 2;
  name(s[1].name, "S2");
  s[1].thick = 150, s[1].loads[0] = 300, s[1].loads[1] = 1800, s[1].loads[2] = 1300, s[1].loads[3] = 1300, s[1].loads[4] = 600;
  name(s[3].name, "S4");
  s[3].from_mload = 1, s[3].mload = 2;
  put(WF_SLIST, s);
  std::vector<mconc_rec> m(1);
  name(m[0].name, "FC21");
  m[0].gamma = 23.5f;
  put(WF_MCONC, m);
  std::vector<so_gs_rec> g(3);
  g[2].slab_conc = 1;  // the lowest level
  put(WF_SO_GS, g);
  bind();
  const int16_t i = kFloorLoads;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 12);
  const struct {
    int L;
    const char *f0, *f2, *f3, *f4, *f5, *f6, *f7;
  } rows[] = {
      {0, " 1", "S1", "積雪荷重", "", "    600", " 1.077", "    646"},
      {1, "", "", "仕上げ単位重量", "", "    100", " 1.077", "    107"},
      {2, "", "", "モルタル", "  15", "    300", " 1.077", "    323"},
      {3, "", "", "天井", "", "    150", " 1.000", "    150"},
      {4, "", "", "Dead Load", "", "    550", " 1.077", "    580"},
      {5, "", "", "Live Load", "", "", " 1.077", ""},
      {6, "", "", "Total Load", "", "", "", ""},
      {7, " 2", "S2", "積雪荷重", "", "    300", "", "    300"},  // not in the dead load
      {8, " 2", "S2", "床スラブ", " 150", "   3525", "      ", "   3525"},  // named again
  };
  for (const auto& r : rows) {
    EXPECT_EQ(utf(i, 0, r.L), r.f0) << r.L;
    EXPECT_EQ(utf(i, 2, r.L), r.f2) << r.L;
    EXPECT_EQ(utf(i, 3, r.L), r.f3) << r.L;
    EXPECT_EQ(text(i, 4, r.L), r.f4) << r.L;
    EXPECT_EQ(text(i, 5, r.L), r.f5) << r.L;
    EXPECT_EQ(text(i, 6, r.L), r.f6) << r.L;
    EXPECT_EQ(text(i, 7, r.L), r.f7) << r.L;
  }
  EXPECT_EQ(sval(i, 1, 3), 0);
  EXPECT_EQ(sval(i, 1, 8), 1);
  EXPECT_EQ(text(i, 9, 4), "     580");
  EXPECT_EQ(text(i, 9, 5), "    1938");  // 1800 x 1.077
  EXPECT_EQ(text(i, 12, 5), "     646");
  EXPECT_EQ(text(i, 9, 6), "    2518");  // 1938.7 + 580
  EXPECT_EQ(text(i, 8, 8), "23.50");
  EXPECT_EQ(text(i, 7, 9), "   3525");   // the slab in the dead load
  EXPECT_EQ(text(i, 9, 11), "    5325");
  EXPECT_GE(log_count("its load master record has no name"), 1u) << viewlog();
  golden(i, "calc-floor-loads");

  // Without a concrete for the slabs of a building on two-by-four storeys: 0, the slab out
  // of the dead load, and said in the run log.
  put(WF_SO_GS, std::vector<so_gs_rec>(3));
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(text(i, 8, 8), " 0.00");
  EXPECT_EQ(text(i, 5, 8), "      0");
  EXPECT_EQ(text(i, 7, 9), "      0");
  EXPECT_EQ(log_count("is printed 0 and the slab is left out of the dead load"), 1u) << viewlog();
  // A building on a concrete storey must have it.
  std::vector<wkai_rec> kai(4);
  kai[2].kind = 1, kai[2].height = 2800;
  put(WF_WKAI, kai);
  EXPECT_LT(build(i), 0);
}

// Wall list entries placed on a shown wall edge of levels 1 and up: a concrete wall of the
// lowest storey's concrete, a two-by-four wall of two faces whose second finish cannot be
// read (its total then on the block's last line), an entry without layers or finishes; an
// entry placed on a hidden edge only, and one not placed, print nothing.
TEST_F(CalcLists, WallLoadsOfThePlacedEntries) {
  put(WF_MSLBDL, fixed_loads());
  model_state& mdl = view().job.model;
  mdl.rcnt.nx2 = 7, mdl.rcnt.ny2 = 5, mdl.rcnt.idseg_count = 7 * 5 * 3, mdl.rcnt.wseg_count = 4;
  ASSERT_EQ(model_alloc(mdl), nullptr);
  const struct {
    int x, y, z, entry;
    uint32_t flags;
  } edges[] = {{2, 1, 1, 1, 1}, {4, 1, 1, 2, 1}, {1, 2, 2, 3, 1 | CELL_HIDDEN}, {5, 2, 2, 4, 1}};
  for (int k = 0; k < 4; ++k) {
    idseg_rec& c = mdl.at(edges[k].x, edges[k].y, edges[k].z);
    c.kind = CELL_EDGE, c.index = k, c.flags = edges[k].flags;
    mdl.wseg[k].slot[0] = edges[k].entry;
  }
  std::vector<wlist_rec> w(5);
  for (size_t r = 0; r < w.size(); ++r) name(w[r].name, "W" + std::to_string(r + 1));
  w[0].kind = 1, w[0].conc_thick = 150.0f, w[0].layer_weight = 500, w[0].finish_count = 1, w[0].finish[0] = 1;
  w[0].finish_qty[0] = 30;
  w[1].kind = 3, w[1].layers = 2, w[1].layer_weight = 75, w[1].finish_count = 2, w[1].finish[0] = 2, w[1].finish[1] = 9;
  put(WF_WLIST, w);
  std::vector<wkai_rec> kai(4);
  for (wkai_rec& k : kai) k.height = 2800;
  kai[2].kind = 1;  // the lowest storey: concrete walls
  put(WF_WKAI, kai);
  std::vector<ki_wl_rec> ki(3);
  ki[2].wall_conc = 1;
  put(WF_KI_WL, ki);
  std::vector<mconc_rec> m(1);
  name(m[0].name, "FC24");
  m[0].gamma = 24.0f;
  put(WF_MCONC, m);
  bind();
  const int16_t i = kWallLoads;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 5);
  auto lv = [&](int k, int L) { return page(i).fld[static_cast<size_t>(k)].lval[static_cast<size_t>(L)]; };
  EXPECT_EQ(text(i, 0, 0), " 1");
  EXPECT_EQ(text(i, 2, 0), "W1");
  EXPECT_EQ(utf(i, 3, 0), "耐力壁");
  EXPECT_EQ(lv(4, 0), 150);
  EXPECT_FLOAT_EQ(fval(i, 6, 0), 24.0f);
  EXPECT_EQ(lv(7, 0), 500);
  EXPECT_EQ(lv(5, 1), 600);     // 30 mm x 20000 / 1000
  EXPECT_EQ(lv(8, 1), 4700);    // 150 x 24 + 500 + 600
  EXPECT_EQ(text(i, 0, 1), "");
  EXPECT_EQ(sval(i, 1, 1), 0);
  EXPECT_EQ(text(i, 2, 2), "W2");
  EXPECT_EQ(lv(7, 2), 150);     // two layers of 75
  EXPECT_EQ(utf(i, 3, 3), "天井");
  EXPECT_EQ(lv(8, 3), 300);     // the total although the last finish cannot be read
  EXPECT_EQ(text(i, 2, 4), "W4");
  EXPECT_EQ(sval(i, 1, 4), 3);
  golden(i, "calc-wall-loads");
  // Concrete walls need the concrete of their storey.
  put(WF_KI_WL, std::vector<ki_wl_rec>(3));
  EXPECT_LT(build(i), 0);
}

}  // namespace

namespace {

// ---- 729: wall quantity by the wall-ratio method ----------------------------------------------

constexpr int16_t kWallRatioQty = 151;  // 729

// Two two-by-four storeys (light roof: 29 and 15 cm/m2) whose walls are given by wall
// ratios: existing quantities X 8.0 m (storey 1), 3.0 (storey 2), Y 7.5, 5.0; storey shears
// X 9.8 / 4.9 kN, Y 3.92 / 1.96; wind shears (from the top) X 1.96 / 5.88, Y 3.92 / 9.8; wind
// areas X 10 (storey 2) and 6, Y 4 and 2 m2. The upper storey is the smaller: each storey takes
// its own floor, the ground storey the ground floor's 22 m2, the upper storey the second floor's
// 10 m2 with half its 4 m2 balcony, 12 m2; the roof level's 30 m2 entered on its sheet is no
// storey's floor (the floor at a storey's top would give the ground storey 12 m2 and 3.48 m,
// the upper storey 30 m2).
class CalcRatio : public CalcLists {
 protected:
  void SetUp() override {
    CalcLists::SetUp();
    put1(WF_WKHAN2, wkhan2_rec{});
    wkhan2_rec o{};
    o.wall_qty_factor = 1.0f;
    put1(WF_WKHAN2, o);
    std::vector<wt_ctl_rec> ctl(2);
    ctl[0].piers = 2, ctl[0].others = 1, ctl[0].first = 0;
    ctl[1].dir = 1, ctl[1].piers = 2, ctl[1].first = 3;
    put(WF_WT_CTL, ctl);
    e.assign(5, wt_elm_rec{});
    const uint8_t dir[5] = {0, 0, 0, 1, 1}, storey[5] = {1, 2, 1, 1, 2};
    const int32_t length[5] = {4000, 3000, 910, 5000, 2000};
    const float rating[5] = {2.0f, 1.0f, 9.0f, 1.5f, 2.5f};
    for (size_t k = 0; k < e.size(); ++k) e[k].dir = dir[k], e[k].level = storey[k], e[k].length = length[k], e[k].rating = rating[k];
    e[2].kind = WT_BEAM;
    put(WF_WT_ELM, e);
    std::vector<kw_jis_rec> jis(6);
    jis[2].qi = 9.8f, jis[3].qi = 3.92f, jis[4].qi = 4.9f, jis[5].qi = 1.96f;
    put(WF_KW_JIS, jis);
    std::vector<kw_wind_rec> wind(2);
    put(WF_KW_WIND, wind);
    std::vector<kw_wind2_rec> w2(2);
    w2[0].shear[0] = 1.96f, w2[0].shear[1] = 3.92f;
    w2[1].shear[0] = 5.88f, w2[1].shear[1] = 9.8f;
    put(WF_KW_WIND2, w2);
    std::vector<kw_stor_rec> st(3);
    st[0].si = 22.0f, st[1].si = 10.0f, st[1].csi = 4.0f, st[2].si = 30.0f;
    put(WF_KW_STOR, st);
    std::vector<wind_rec> wa(2);
    wa[0].area_lower[0] = 4.0f, wa[0].area_upper[0] = 6.0f, wa[0].area_lower[1] = 2.0f, wa[0].area_upper[1] = 2.0f;
    wa[1].area_lower[0] = 3.0f, wa[1].area_upper[0] = 3.0f, wa[1].area_lower[1] = 1.0f, wa[1].area_upper[1] = 1.0f;
    put(WF_WIND, wa);
    jis_k_rec jk{};
    jk.light_roof = 1;
    put1(WF_JIS_K, jk);
    std::vector<wkai_rec> kai(4);
    const char* column[4] = {"", "2F", "1F", "F"};
    for (size_t k = 0; k < kai.size(); ++k) name(kai[k].storey, column[k]), kai[k].height = 2800;
    put(WF_WKAI, kai);
    put1(WF_WKIBO, view().job.kibo);
  }
  std::vector<wt_elm_rec> e;
};

// The lines from the top storey, X then Y: the shear's requirement governs where it is the
// larger, the area rule's elsewhere; a ratio of exactly 1.000 is "ＮＧ", just below "ＯＫ".
TEST_F(CalcRatio, WallQuantityAgainstShearsAndAreas) {
  bind();
  const int16_t i = kWallRatioQty;
  for (float rating : {2.0f, 2.0005f}) {
    e[0].rating = rating;
    put(WF_WT_ELM, e);
    ASSERT_EQ(build(i), 0) << viewlog();
    ASSERT_EQ(lines(i), 4);
    const struct {
      int L;
      const char *dir, *storey, *qi, *by_qi, *existing, *seismic, *wind, *by_area, *by_wind, *area, *wind_area;
    } rows[] = {
        {0, "Ｘ", "2F", "     4.900", "     2.500", "     3.000", "     0.833", "     1.667", "#    1.800", "#    5.000",
         " (12.00×0.15×1.00)", "  (10.00×0.50)"},
        {1, "Ｘ", "1F", "     9.800", "     5.000", "     8.000", "     0.797", "     1.000", "#    6.380", "#    8.000",
         " (22.00×0.29×1.00)", "  (16.00×0.50)"},
        {2, "Ｙ", "2F", "     1.960", "     1.000", "     5.000", "     0.360", "     0.400", "#    1.800", "#    2.000",
         " (12.00×0.15×1.00)", "   (4.00×0.50)"},
        {3, "Ｙ", "1F", "     3.920", "     2.000", "     7.500", "     0.851", "     0.667", "#    6.380", "#    3.000",
         " (22.00×0.29×1.00)", "   (6.00×0.50)"},
    };
    for (const auto& r : rows) {
      if (rating != 2.0f && r.L != 1) continue;
      EXPECT_EQ(utf(i, 0, r.L), r.dir) << r.L;
      EXPECT_EQ(utf(i, 2, r.L), r.storey) << r.L;
      EXPECT_EQ(text(i, 4, r.L), r.qi) << r.L;
      EXPECT_EQ(text(i, 5, r.L), r.by_qi) << r.L;
      if (rating == 2.0f) {
        EXPECT_EQ(text(i, 8, r.L), r.existing) << r.L;
      }
      EXPECT_EQ(text(i, 9, r.L), r.seismic) << r.L;
      EXPECT_EQ(text(i, 10, r.L), r.wind) << r.L;
      EXPECT_EQ(text(i, 12, r.L), r.by_area) << r.L;
      EXPECT_EQ(text(i, 14, r.L), r.by_wind) << r.L;
      EXPECT_EQ(utf(i, 18, r.L), r.area) << r.L;
      EXPECT_EQ(utf(i, 19, r.L), r.wind_area) << r.L;
    }
    EXPECT_EQ(utf(i, 16, 1), "   ＯＫ");
    EXPECT_EQ(utf(i, 17, 1), rating == 2.0f ? "   ＮＧ" : "   ＯＫ") << rating;
    EXPECT_EQ(utf(i, 17, 0), "   ＮＧ");  // 5.0 / 3.0
    EXPECT_EQ(sval(i, 3, 1), 1);
    EXPECT_EQ(sval(i, 1, 2), 1);
  }
  golden(i, "calc-wall-ratio");
}

// The area rules alone (SIYO item 17): the shear columns stay empty and the ratios take the
// floor-area and wind-area requirements even where a shear's is larger; a storey with no
// walls that needs some is "ＮＧ", not a ratio of 0 judged "ＯＫ"; walls given by member
// selection have no lines.
TEST_F(CalcRatio, AreaRulesAloneAndStoreysWithoutWalls) {
  siyo_rec s{};
  s.answer[17] = 1;
  put1(WF_SIYO, s);
  e[1].rating = 0.0f;
  put(WF_WT_ELM, e);
  bind();
  const int16_t i = kWallRatioQty;
  ASSERT_EQ(build(i), 0) << viewlog();
  ASSERT_EQ(lines(i), 4);
  for (int k : {4, 5, 6, 7}) EXPECT_EQ(text(i, k, 1), "") << k;
  EXPECT_EQ(text(i, 8, 0), "     0.000");
  EXPECT_EQ(text(i, 9, 0), "     0.000");
  EXPECT_EQ(utf(i, 16, 0), "   ＮＧ");
  EXPECT_EQ(text(i, 9, 3), "     0.851");
  EXPECT_EQ(text(i, 10, 3), "     0.400");  // 3.0 / 7.5, the wind shear's 5.0 not taken
  wkhan2_rec o{};
  o.head.method = 1;
  put1(WF_WKHAN2, o);
  ASSERT_EQ(build(i), 0) << viewlog();
  EXPECT_EQ(lines(i), 0);
}

}  // namespace

namespace {

// A storey table with fewer rows than the storeys (which the list dispatcher refuses before
// any list is built; here the item is run by itself): the storey without its row is left
// out with a run-log line, the other storeys are still listed.
TEST_F(CalcRatio, StoreyTableShorterThanTheStoreys) {
  bind();
  const int16_t i = kWallRatioQty;
  ASSERT_EQ(build(i), 0) << viewlog();
  std::vector<wkai_rec> kai(2);
  name(kai[1].storey, "2F");
  kai[1].height = 2800;
  put(WF_WKAI, kai);
  ASSERT_EQ(out_calc_list(729, i), 0) << viewlog();
  ASSERT_EQ(lines(i), 2);
  EXPECT_EQ(utf(i, 2, 0), "2F");
  EXPECT_EQ(utf(i, 2, 1), "2F");
  EXPECT_EQ(text(i, 8, 0), "     3.000");
  EXPECT_EQ(log_count("the wall quantity table is left incomplete"), 1u) << viewlog();
}

}  // namespace
