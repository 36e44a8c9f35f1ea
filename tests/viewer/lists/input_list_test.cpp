// The input-condition listings, built through the page engine with the installed templates
// from raw records of the work files: the values each line shows against the bytes the test
// wrote, the codes the builder refuses and the records it cannot read.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/model/model.h"
#include "common/recfile/reccheck.h"
#include "common/recfile/records/model.h"
#include "tests/viewer/lists/lists_test.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/input_list.h"

namespace {

// Items (OUTLST indices) of the listings, their codes in the comments.
enum : int16_t {
  kFrame = 77,          // 43
  kCapacity = 81,       // 44
  kStoreyCapacity = 82, // 46
  kStrengths = 0,       // 110
  kFactors = 1,         // 113 (also item 93)
  kNails = 2,           // 111
  kSizes = 4,           // 114
  kHardware = 7,        // 116
  kFaces = 8,           // 115
  kLoads = 9,           // 109
  kTieRods = 269,       // 744
  kHardwareList = 78,   // 72
  kSills = 79,          // 73
  kSecondary = 80,      // 191
  kTrusses = 83,        // 47
  kOverhangs = 84,      // 239
  kBoxes = 85,          // 237
  kWallPlaces = 86,     // 734
  kOpeningPlaces = 87,  // 735
  kBeamPlaces = 88,     // 736
  kPanels = 14,         // 218
  kLaminae = 15,        // 217
  kCltWalls = 273,      // 745
  kPanelsInUse = 274    // 746
};

class InputListing : public InputLists {
 protected:
  // Two storeys above ground: WKAI rows RFL, 2FL/2F, 1FL/1F and the foundation row.
  void SetUp() override {
    InputLists::SetUp();
    std::vector<wkai_rec> kai(4);
    const char* beam[4] = {"RFL", "2FL", "1FL", "FL"};
    const char* column[4] = {"", "2F", "1F", "F"};
    for (size_t r = 0; r < kai.size(); ++r) {
      std::strcpy(kai[r].beam_level, beam[r]);
      std::strcpy(kai[r].storey, column[r]);
    }
    for (size_t r = 1; r + 1 < kai.size(); ++r) kai[r].height = 2700, kai[r].wall_height = 2450;
    put(WF_WKAI, kai);
    view().job.model.rcnt.nz = 3;
    view().job.storeys = 2;
    put(43, std::vector<raw_rec<48>>(1));  // WKHAN: the line capacity of the frame conditions
  }
  void bind() {
    InputLists::bind();
    input_list_bind();
  }
  std::string u(int16_t item, int k, int L = 0) { return plat_cp932_to_utf8(text(item, k, L)); }
  int16_t sval(int16_t item, int k, int L = 0) { return page(item).fld[static_cast<size_t>(k)].sval[static_cast<size_t>(L)]; }
  float fval(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].fval[static_cast<size_t>(L)]; }
  // The strength, nail and size masters the trusses name (record 1 of each).
  void truss_masters() {
    raw_rec<100> kyodo;
    kyodo.text(0, "SPF2");
    put(110, std::vector<raw_rec<100>>{kyodo});
    raw_rec<84> nail;
    nail.text(0, "CN90");
    put(111, std::vector<raw_rec<84>>{nail});
    raw_rec<32> size;
    size.text(0, "206");
    put(114, std::vector<raw_rec<32>>{size});
  }
  std::string log() { return plat_cp932_to_utf8(viewlog()); }
};

raw_rec<184> frame_rec() {
  raw_rec<184> r;
  r.at<int16_t>(0, 1).at<int16_t>(2, 1960).at<int16_t>(4, 120).at<int16_t>(8, 2).at<int16_t>(10, 1);
  r.at<uint8_t>(12, 1).at<uint8_t>(13, 1).at<uint8_t>(14, 2).at<uint8_t>(15, 3).at<uint8_t>(47, 2);
  r.at<float>(16, 9.1f).at<float>(20, 7.28f).at<float>(24, 30.0f).at<float>(28, 0.45f).at<float>(32, 12.5f);
  r.at<int16_t>(36, 3).at<int16_t>(38, 4).at<int16_t>(40, 250).at<int16_t>(42, 20);
  r.at<uint8_t>(44, 1).at<int32_t>(68, 1500).at<uint8_t>(46, 1).at<uint8_t>(48, 1).at<uint8_t>(49, 0);
  r.at<uint8_t>(50, 1).at<uint8_t>(51, 2).at<float>(52, 0.8f).at<float>(56, 1.2f).at<float>(60, 1.25f);
  r.at<uint8_t>(64, 2).at<uint8_t>(65, 0).at<uint8_t>(66, 1).at<int16_t>(76, 200);
  return r;
}

TEST_F(InputListing, FrameConditionsShowEveryFieldOfTheRecord) {
  put(WF_WKHAN2, std::vector<raw_rec<184>>{frame_rec()});
  raw_rec<32> s1, s2;
  s1.text(0, "204");
  s2.text(0, "206");
  put(114, std::vector<raw_rec<32>>{s1, s2});
  raw_rec<100> k1;
  k1.text(0, sj("SPF甲種2級"));
  put(110, std::vector<raw_rec<100>>{k1});
  bind();
  ASSERT_EQ(build(kFrame), 0) << viewlog();
  ASSERT_EQ(page(kFrame).dnt, 1);
  const std::vector<std::pair<int, std::string>> want = {
      {0, "部材選択"}, {3, "206"}, {4, "SPF甲種2級"}, {5, "す　る"}, {6, "等級１"}, {7, "等級２"}, {8, "等級３"},
      {9, "通り別"}, {10, "Ｘ   9.10  Ｙ   7.28"}, {11, "Ｘ   3     Ｙ   4"}, {12, "   30.0"}, {13, "    0.45"},
      {14, "   12.50"}, {15, "有効 (1500 mm)"}, {16, "1/250 かつ  20 mm 以下"}, {17, "しない"}, {18, "1.20"},
      {19, "独立耐震壁モデル"}, {20, "降伏せん断耐力(壁端部検討以外は負担せん断力)"},
      {21, "降伏せん断耐力と同じ値"}, {22, "0.80"}, {23, "上記２つの大きい方"}, {24, "す　る"}, {25, "1.25"},
      {26, "しない"}, {27, "す　る"}};
  for (const auto& [k, t] : want) EXPECT_EQ(u(kFrame, k), t) << "field " << k;
  EXPECT_EQ(sval(kFrame, 1), 1960);
  // The drift limit is the one the stiffness stage judges by (int16 at 76, 150 when none is
  // given); the drift of the wall multipliers (int16 at 4) is listed on its own line.
  EXPECT_EQ(sval(kFrame, 2), 200);
  EXPECT_EQ(sval(kFrame, 28), 120);
  // Grade 3 of snow is listed and said in the run log to have no factor.
  EXPECT_NE(log().find("a wind or snow grade of 3 has no factor"), std::string::npos) << viewlog();
  golden(kFrame, "input-frame-conditions");
  raw_rec<184> none = frame_rec();
  none.at<int16_t>(76, 0);
  put(WF_WKHAN2, std::vector<raw_rec<184>>{none});
  ASSERT_EQ(build(kFrame), 0) << viewlog();
  EXPECT_EQ(sval(kFrame, 2), 150);
}

// Values outside a field's table leave the field empty; a master number of 0 or past the
// master leaves the name empty.
TEST_F(InputListing, FrameConditionsOutsideTheirTablesLeaveTheFieldEmpty) {
  struct Case {
    size_t off;
    int v;
    int field;
    const char* want;
  };
  const std::vector<Case> cases = {
      {47, 3, 9, ""},  {47, 0, 9, "建物最外線"}, {44, 2, 15, ""},   {44, 0, 15, "無効"},
      {15, 0, 8, ""},  {15, 4, 8, ""},          {14, 1, 7, "等級１"}, {64, 3, 20, ""},
      {64, 0, 20, "  地震力・風圧力からのせん断力"}, {51, 3, 23, ""}, {46, 2, 19, ""}, {48, 2, 21, ""}};
  for (const Case& c : cases) {
    raw_rec<184> r = frame_rec();
    r.at<uint8_t>(c.off, static_cast<uint8_t>(c.v));
    r.at<int16_t>(0, 2).at<int16_t>(8, 0).at<int16_t>(10, 5);  // method 2, no size, a species past the master
    put(WF_WKHAN2, std::vector<raw_rec<184>>{r});
    bind();
    ASSERT_EQ(build(kFrame), 0) << viewlog();
    EXPECT_EQ(u(kFrame, c.field), c.want) << "byte " << c.off << " = " << c.v;
    EXPECT_EQ(u(kFrame, 0), "");
    EXPECT_EQ(u(kFrame, 3), "");
    EXPECT_EQ(u(kFrame, 4), "");
  }
}

TEST_F(InputListing, CapacityCoefficients) {
  raw_rec<44> h;
  h.at<float>(0, 1.2f).at<float>(4, 0.8f).at<float>(8, 0.45f).at<float>(12, 0.55f).at<uint8_t>(16, 1).at<uint8_t>(17, 0);
  put(WF_HOKE, std::vector<raw_rec<44>>{h});
  bind();
  ASSERT_EQ(build(kCapacity), 0) << viewlog();
  ASSERT_EQ(page(kCapacity).dnt, 1);
  EXPECT_EQ(u(kCapacity, 0), "1.2");
  EXPECT_EQ(u(kCapacity, 1), "0.8");
  EXPECT_EQ(u(kCapacity, 2), "階別入力");
  EXPECT_EQ(u(kCapacity, 3), "0.45");
  EXPECT_EQ(u(kCapacity, 4), "0.55");
  EXPECT_EQ(u(kCapacity, 5), "全層保有耐力を使用");
}

TEST_F(InputListing, StoreyCapacityNamesEachStoreyByTheRowBelowTheRoof) {
  std::vector<ki_hy_rec> ds(2);
  ds[0].ds[0] = 0.3f;
  ds[0].ds[1] = 0.35f;
  ds[1].ds[0] = 0.4f;
  ds[1].ds[1] = 0.45f;
  put(WF_KI_HY, ds);
  bind();
  ASSERT_EQ(build(kStoreyCapacity), 0) << viewlog();
  ASSERT_EQ(page(kStoreyCapacity).dnt, 2);
  EXPECT_EQ(u(kStoreyCapacity, 0, 0), "2F");
  EXPECT_EQ(u(kStoreyCapacity, 1, 0), " 0.30");
  EXPECT_EQ(u(kStoreyCapacity, 2, 0), " 0.35");
  EXPECT_EQ(u(kStoreyCapacity, 0, 1), "1F");
  EXPECT_EQ(u(kStoreyCapacity, 2, 1), " 0.45");
}

// A record a listing cannot do without fails the item.
TEST_F(InputListing, MissingRecordsFailTheItem) {
  bind();
  EXPECT_LT(build(kFrame), 0);
  EXPECT_LT(build(kCapacity), 0);
  put(WF_KI_HY, std::vector<ki_hy_rec>(4));  // a fourth storey without its WKAI row
  bind();
  EXPECT_LT(build(kStoreyCapacity), 0);
}

// Code 45 lies between two listings but is none; the job dump no longer names the built ones.
TEST_F(InputListing, CodesWithoutAListing) {
  bind();
  EXPECT_EQ(out_input_list(45, kCapacity), -1);
  EXPECT_EQ(out_input_list(737, kCapacity), -1);
  for (int16_t code : {43, 44, 46}) EXPECT_EQ(list_missing(code), "") << code;
  EXPECT_EQ(list_missing(45), "");  // not an input listing: nothing missing of it here
}

// The record loop: deleted entries (empty names) give no line and leave gaps in the numbers.
TEST_F(InputListing, DeletedEntriesLeaveGapsInTheNumbers) {
  std::vector<raw_rec<32>> sizes(4);
  sizes[0].text(0, "204").at<int16_t>(10, 38).at<int16_t>(12, 89);
  sizes[3].text(0, "210").at<int16_t>(10, 38).at<int16_t>(12, 235).at<int16_t>(14, 3).at<int16_t>(16, 4);
  put(114, sizes);
  bind();
  ASSERT_EQ(build(kSizes), 0) << viewlog();
  ASSERT_EQ(page(kSizes).dnt, 2);
  EXPECT_EQ(sval(kSizes, 0, 0), 1);
  EXPECT_EQ(u(kSizes, 1, 0), "204");
  EXPECT_EQ(sval(kSizes, 3, 0), 89);
  EXPECT_EQ(sval(kSizes, 0, 1), 4);
  EXPECT_EQ(u(kSizes, 1, 1), "210");
  EXPECT_EQ(sval(kSizes, 3, 1), 235);
  EXPECT_EQ(sval(kSizes, 5, 1), 4);
  golden(kSizes, "input-sizes");
}

// One hardware file feeds both lists: tie rods only the second. The factor k is the stored
// one from a magnitude of 0.0001 on (its sign kept), 1.5 below.
TEST_F(InputListing, HardwareAndTieRodsShareTheMasterAndItsFactor) {
  struct Case {
    float stored, k;
  };
  const std::vector<Case> cases = {{0.0f, 1.5f}, {-2.0f, -2.0f}, {0.00009f, 1.5f}, {0.0001f, 0.0001f},
                                   {-0.00009f, 1.5f}, {1.0f, 1.0f}};
  std::vector<raw_rec<100>> kana;
  for (const Case& c : cases) {
    raw_rec<100> r;
    r.text(0, "HD-B10").text(12, sj("ホールダウン金物")).at<float>(36, 10.0f).at<float>(40, 8.0f).at<float>(44, 6.0f);
    r.at<float>(48, 4.0f).at<float>(80, c.stored).at<uint8_t>(76, 1).at<uint8_t>(77, 2);
    kana.push_back(r);
  }
  raw_rec<100> rod;
  rod.text(0, "TR-M16").at<uint8_t>(78, 1).at<uint8_t>(77, 3).at<float>(68, 235.0f).at<float>(72, 16.0f);
  rod.at<int16_t>(84, 2).at<int16_t>(86, 7).at<float>(88, 157.0f).at<float>(80, 1.2f);
  kana.insert(kana.begin() + 2, rod);
  put(116, kana);
  bind();
  ASSERT_EQ(build(kHardware), 0) << viewlog();
  ASSERT_EQ(page(kHardware).dnt, static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const int L = static_cast<int>(i);
    EXPECT_EQ(sval(kHardware, 0, L), static_cast<int16_t>(i < 2 ? i + 1 : i + 2)) << i;
    EXPECT_EQ(fval(kHardware, 9, L), cases[i].k) << i;
    EXPECT_EQ(fval(kHardware, 5, L), 10.0f);
    EXPECT_EQ(fval(kHardware, 10, L), 10.0f * cases[i].k) << i;
    EXPECT_EQ(fval(kHardware, 13, L), 4.0f * cases[i].k) << i;
  }
  EXPECT_EQ(u(kHardware, 3, 0), " 短期");
  EXPECT_EQ(sval(kHardware, 4, 0), 2);
  ASSERT_EQ(build(kTieRods), 0) << viewlog();
  ASSERT_EQ(page(kTieRods).dnt, 1);
  EXPECT_EQ(sval(kTieRods, 0, 0), 3);
  EXPECT_EQ(u(kTieRods, 1, 0), "TR-M16");
  EXPECT_EQ(sval(kTieRods, 3, 0), 3);
  EXPECT_EQ(sval(kTieRods, 4, 0), 7);
  EXPECT_EQ(fval(kTieRods, 5, 0), 16.0f);
  EXPECT_EQ(fval(kTieRods, 6, 0), 235.0f);
  EXPECT_EQ(fval(kTieRods, 7, 0), 157.0f);
  EXPECT_EQ(sval(kTieRods, 8, 0), 2);
  EXPECT_EQ(fval(kTieRods, 9, 0), 1.2f);
}

// Species and grade texts: the lumber master names species 9, the nail master does not; a
// glued-laminated entry has neither, an LVL entry a grade only.
TEST_F(InputListing, SpeciesAndGradesByMemberKind) {
  struct Case {
    int16_t species, cls, grade, kind;
    const char *species_text, *grade_text, *kind_text;
  };
  const std::vector<Case> cases = {
      {9, 1, 2, 0, "SYP", "甲種２級", " 単材"},    {0, 0, 1, 0, "S-P-F", "乙種ｽﾀﾝﾀﾞｰﾄﾞ", " 単材"},
      {5, 2, 0, 0, "その他", "たて枠用特級", " 単材"}, {0, 0, 3, 0, "S-P-F", "", " 単材"},
      {7, 3, 1, 0, "JS Ⅱ", "", " 単材"},          {4, 1, 1, 1, "", "", "集成材"},
      {4, 1, 3, 2, "", "３級", "ＬＶＬ"}};
  std::vector<raw_rec<100>> kyodo;
  for (const Case& c : cases) {
    raw_rec<100> r;
    r.text(0, "G").at<int16_t>(36, c.species).at<int16_t>(40, c.cls).at<int16_t>(42, c.grade).at<int16_t>(44, c.kind);
    r.at<float>(48, 20.4f).at<float>(76, 6.0f);
    kyodo.push_back(r);
  }
  put(110, kyodo);
  std::vector<raw_rec<84>> nails(2);
  nails[0].text(0, "CN50").at<int16_t>(14, 9).at<int16_t>(12, 0).at<int16_t>(10, 1);
  nails[1].text(0, "GNF40").at<int16_t>(14, 6).at<int16_t>(12, 4).at<int16_t>(10, 3);
  put(111, nails);
  bind();
  ASSERT_EQ(build(kStrengths), 0) << viewlog();
  ASSERT_EQ(page(kStrengths).dnt, static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const int L = static_cast<int>(i);
    EXPECT_EQ(u(kStrengths, 3, L), cases[i].species_text) << i;
    EXPECT_EQ(u(kStrengths, 4, L), cases[i].grade_text) << i;
    EXPECT_EQ(u(kStrengths, 5, L), cases[i].kind_text) << i;
    EXPECT_EQ(fval(kStrengths, 7, L), 20.4f);
    EXPECT_EQ(fval(kStrengths, 13, L), 6.0f);
  }
  ASSERT_EQ(build(kNails), 0) << viewlog();
  EXPECT_EQ(u(kNails, 4, 0), "その他");
  EXPECT_EQ(u(kNails, 3, 0), " CN");
  EXPECT_EQ(u(kNails, 2, 0), "せっこうボード");
  EXPECT_EQ(u(kNails, 4, 1), "JS Ⅰ");
  EXPECT_EQ(u(kNails, 3, 1), "GNF");
  EXPECT_EQ(u(kNails, 2, 1), "");
}

// A CLT panel face lists no boards, nails nor sheathing; a board face names its nail and
// sheathing masters ("  0:" for none).
TEST_F(InputListing, FacePerformanceOfBoardsAndPanels) {
  std::vector<raw_rec<96>> seino(2);
  seino[0].text(0, "PW9").at<int16_t>(10, 0).at<float>(12, 9.0f).at<int16_t>(16, 910).at<int16_t>(20, 2730);
  seino[0].at<int16_t>(24, 100).at<int16_t>(28, 27).at<int16_t>(22, 0).at<int16_t>(36, 1).at<int16_t>(38, 0);
  seino[0].at<uint8_t>(18, 1).at<float>(84, 12.5f).at<float>(88, 3.25f).at<float>(92, 0.75f);
  seino[1].text(0, "CLT90").at<int16_t>(10, 2).at<float>(12, 90.0f).at<int16_t>(24, 100).at<int16_t>(36, 1);
  put(115, seino);
  std::vector<raw_rec<84>> nails(1);
  nails[0].text(0, "CN50");
  put(111, nails);
  bind();
  ASSERT_EQ(build(kFaces), 0) << viewlog();
  ASSERT_EQ(page(kFaces).dnt, 2);
  EXPECT_EQ(u(kFaces, 2, 0), "構造用合板");
  EXPECT_EQ(fval(kFaces, 3, 0), 9.0f);
  EXPECT_EQ(sval(kFaces, 4, 0), 910);
  EXPECT_EQ(sval(kFaces, 6, 0), 100);
  EXPECT_EQ(sval(kFaces, 7, 0), 27);
  EXPECT_EQ(u(kFaces, 13, 0), "  1:CN50");
  EXPECT_EQ(u(kFaces, 14, 0), "  0:");
  EXPECT_EQ(u(kFaces, 15, 0), "有効");
  EXPECT_EQ(u(kFaces, 16, 0), " 12.50");
  EXPECT_EQ(u(kFaces, 17, 0), "  3.25");
  EXPECT_EQ(u(kFaces, 18, 0), "0.75");
  EXPECT_EQ(u(kFaces, 2, 1), "ＣＬＴパネル");
  EXPECT_EQ(sval(kFaces, 6, 1), 0);
  EXPECT_EQ(u(kFaces, 13, 1), "");
  EXPECT_EQ(u(kFaces, 14, 1), "");
  EXPECT_EQ(u(kFaces, 15, 1), "無効");
  EXPECT_EQ(u(kFaces, 16, 1), "  -   ");
}

// The fixed-load description shows 23 bytes, cut before a double-byte character that the
// 23rd byte starts; a 23rd byte that ends one ("＝" is 0x81 0x81) stays.
TEST_F(InputListing, FixedLoadTextIsCutOnACharacterBoundary) {
  std::vector<raw_rec<72>> loads(3);
  const std::string a22(22, 'a'), a21(21, 'a');
  loads[0].text(0, "FL1").text(12, (a22 + sj("床")).c_str()).at<int16_t>(10, 1).at<int32_t>(36, 600);
  loads[1].text(0, "FL2").text(12, (a21 + sj("＝") + "b").c_str()).at<int32_t>(36, 4500);
  loads[2].text(0, "FL3").text(12, sj("せっこうボード"));
  put(109, loads);
  bind();
  ASSERT_EQ(build(kLoads), 0) << viewlog();
  ASSERT_EQ(page(kLoads).dnt, 3);
  EXPECT_EQ(text(kLoads, 2, 0), a22);
  EXPECT_EQ(u(kLoads, 3, 0), "単位荷重として使用");
  EXPECT_EQ(page(kLoads).fld[4].lval[0], 600);
  EXPECT_EQ(text(kLoads, 2, 1), a21 + sj("＝"));
  EXPECT_EQ(u(kLoads, 3, 1), "比重として使用");
  EXPECT_EQ(u(kLoads, 2, 2), "せっこうボード");
}

// The stress factors have two items of their own templates, given the same lines.
TEST_F(InputListing, StressFactorsOnBothTemplates) {
  std::vector<raw_rec<52>> f(1);
  f[0].text(0, "2x4").at<float>(12, 1.15f).at<float>(16, 1.5f).at<float>(20, 1.5f).at<float>(24, 1.0f);
  put(113, f);
  bind();
  for (int16_t item : {int16_t{kFactors}, int16_t{93}}) {
    ASSERT_EQ(build(item), 0) << viewlog();
    ASSERT_EQ(page(item).dnt, 1);
    EXPECT_EQ(u(item, 1, 0), "2x4");
    EXPECT_EQ(fval(item, 2, 0), 1.15f);
    EXPECT_EQ(fval(item, 5, 0), 1.0f);
  }
}

// A wall-end entry with both ends without hardware shows "なし" and dashes twice; the
// factor of a set shows as 1.00 below a magnitude of 0.01.
TEST_F(InputListing, WallEndHardwareSets) {
  struct Case {
    float factor;
    const char* shown;
  };
  const std::vector<Case> cases = {{0.004f, "1.00"}, {0.0099f, "1.00"}, {-0.0099f, "1.00"}, {0.01f, "0.01"},
                                   {1.25f, "1.25"}, {-0.5f, "-0.50"}};
  std::vector<raw_rec<76>> list;
  raw_rec<76> none;
  none.text(0, "E0").at<int16_t>(24, 1).at<int16_t>(26, 1).at<int16_t>(12, 1);
  list.push_back(none);
  for (const Case& c : cases) {
    raw_rec<76> e;
    e.text(0, "E1").at<int16_t>(12, 1).at<int16_t>(14, 5).at<int16_t>(16, 12).at<int16_t>(18, 16);
    e.at<int16_t>(20, 1).at<int16_t>(22, 2).at<int16_t>(28, 2).at<int16_t>(30, 3).at<int16_t>(32, 3);
    e.at<int16_t>(36, 4).at<float>(40, c.factor).at<float>(44, 2.0f);
    list.push_back(e);
  }
  put(72, list);
  raw_rec<100> hd;
  hd.text(0, "HD-B15");
  put(116, std::vector<raw_rec<100>>{hd});
  bind();
  ASSERT_EQ(build(kHardwareList), 0) << viewlog();
  ASSERT_EQ(page(kHardwareList).dnt, static_cast<int>(cases.size() + 1));
  for (int k : {2, 8}) {
    EXPECT_EQ(u(kHardwareList, k, 0), "なし");
    EXPECT_EQ(u(kHardwareList, k + 1, 0), "   ―");
    for (int i = 2; i < 5; ++i) EXPECT_EQ(u(kHardwareList, k + i, 0), " ―");
    EXPECT_EQ(u(kHardwareList, k + 5, 0), "     ―");
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const int L = static_cast<int>(i + 1);
    EXPECT_EQ(u(kHardwareList, 7, L), std::string("   3 × ") + cases[i].shown) << i;
  }
  EXPECT_EQ(u(kHardwareList, 2, 1), "あり");
  EXPECT_EQ(u(kHardwareList, 3, 1), "HD-B15");
  EXPECT_EQ(u(kHardwareList, 4, 1), "  2");
  EXPECT_EQ(u(kHardwareList, 5, 1), "  1");
  EXPECT_EQ(u(kHardwareList, 6, 1), " 12");
  EXPECT_EQ(u(kHardwareList, 9, 1), "");  // hardware 5 is past the master
  EXPECT_EQ(u(kHardwareList, 10, 1), "  3");
  EXPECT_EQ(u(kHardwareList, 12, 1), " 16");
  EXPECT_EQ(u(kHardwareList, 13, 1), "   4 × 2.00");
  EXPECT_NE(log().find("record 1 of WKLIST names record 5 of WK_KANA, which it does not hold"), std::string::npos)
      << viewlog();
  golden(kHardwareList, "input-wall-end-hardware");
}

std::vector<raw_rec<60>> sills() {
  std::vector<raw_rec<60>> s(3);
  s[0].text(0, "S1").at<float>(12, 182.0f).at<int16_t>(16, 1).at<int16_t>(18, 1).at<int16_t>(20, 1).at<float>(24, 15.0f);
  s[1].text(0, "S2").at<float>(12, 91.0f).at<int16_t>(16, 0).at<int16_t>(18, 2).at<int16_t>(20, 1);
  s[2].text(0, "S3").at<float>(12, 120.0f).at<int16_t>(16, 0).at<int16_t>(18, 0).at<int16_t>(20, 0);
  return s;
}

// Sills name their bolt, strength and size masters; a number past the master leaves the
// name empty (and is logged), a number of 0 writes nothing.
TEST_F(InputListing, SillsNameTheirMasters) {
  put(73, sills());
  raw_rec<52> bar;
  bar.text(0, "M12");
  put(102, std::vector<raw_rec<52>>{bar});
  raw_rec<100> kyodo;
  kyodo.text(0, sj("SPF甲2"));
  put(110, std::vector<raw_rec<100>>{kyodo});
  raw_rec<32> size;
  size.text(0, "204");
  put(114, std::vector<raw_rec<32>>{size});
  bind();
  ASSERT_EQ(build(kSills), 0) << viewlog();
  ASSERT_EQ(page(kSills).dnt, 3);
  EXPECT_EQ(u(kSills, 1, 0), "S1");
  EXPECT_EQ(u(kSills, 2, 0), "182.0");
  EXPECT_EQ(u(kSills, 3, 0), "M12");
  EXPECT_EQ(u(kSills, 4, 0), "SPF甲2");
  EXPECT_EQ(u(kSills, 5, 0), "204");
  EXPECT_EQ(u(kSills, 6, 0), " 15.0");
  EXPECT_EQ(sval(kSills, 0, 1), 2);
  EXPECT_EQ(u(kSills, 3, 1), "");
  EXPECT_EQ(u(kSills, 4, 1), "");
  EXPECT_EQ(u(kSills, 5, 1), "204");
  EXPECT_EQ(u(kSills, 5, 2), "");
  EXPECT_NE(log().find("record 1 of WK_DODAI names record 2 of WK_KYODO"), std::string::npos) << viewlog();
}

// A sill whose strength master cannot be read is dropped, and nothing of it shows on the
// line the next sill takes.
TEST_F(InputListing, ADroppedSillLeavesNothingOnTheNextLine) {
  put(73, sills());
  raw_rec<52> bar;
  bar.text(0, "M12");
  put(102, std::vector<raw_rec<52>>{bar});
  raw_rec<100> kyodo;
  kyodo.text(0, "G").at<float>(48, std::nanf(""));  // a master that fails the file check
  put(110, std::vector<raw_rec<100>>{kyodo, kyodo});
  raw_rec<32> size;
  size.text(0, "204");
  put(114, std::vector<raw_rec<32>>{size});
  bind();
  reccheck_gate_on(true);
  const int rc = build(kSills);
  reccheck_gate_on(false);
  ASSERT_EQ(rc, 0) << viewlog();
  ASSERT_EQ(page(kSills).dnt, 1);
  EXPECT_EQ(u(kSills, 1, 0), "S3");
  EXPECT_EQ(sval(kSills, 0, 0), 3);
  EXPECT_EQ(u(kSills, 3, 0), "");  // S1's bolt name was written before its strength failed
  EXPECT_EQ(u(kSills, 6, 0), "  0.0");
  EXPECT_NE(log().find("record 0 of WK_DODAI given no line"), std::string::npos) << viewlog();
}

// Secondary members: which values a kind has, the dashes of the others, the line index.
TEST_F(InputListing, SecondaryMembersByKind) {
  // M0 a cantilever rafter, a deleted entry, M1 a stud without a size, M2 of kind 4, M3 a joist.
  const int kinds[5] = {1, -1, 6, 4, 5};
  std::vector<raw_rec<200>> m(5);
  for (size_t i = 0, n = 0; i < m.size(); ++i) {
    if (kinds[i] < 0) continue;
    m[i].text(0, ("M" + std::to_string(n++)).c_str()).at<uint8_t>(10, static_cast<uint8_t>(kinds[i]));
    m[i].at<uint8_t>(14, 2).at<uint8_t>(15, 1).at<int16_t>(40, 250).at<int16_t>(36, kinds[i] == 6 ? 0 : 1);
    for (size_t off = 80; off <= 156; off += 4) m[i].at<float>(off, static_cast<float>(off) / 10.0f);
  }
  put(191, m);
  raw_rec<32> size;
  size.text(0, "206");
  put(114, std::vector<raw_rec<32>>{size});
  bind();
  ASSERT_EQ(build(kSecondary), 0) << viewlog();
  ASSERT_EQ(page(kSecondary).dnt, 4);
  // Line 0: a cantilever rafter (kind 1).
  EXPECT_EQ(u(kSecondary, 0, 0), "M0");
  EXPECT_EQ(sval(kSecondary, 1, 0), 0);
  EXPECT_EQ(u(kSecondary, 3, 0), "たるき(軒)");
  EXPECT_EQ(u(kSecondary, 4, 0), "－");
  EXPECT_EQ(u(kSecondary, 5, 0), "  8.0");
  EXPECT_EQ(u(kSecondary, 6, 0), " 2");
  EXPECT_EQ(u(kSecondary, 7, 0), "横使い");
  EXPECT_EQ(u(kSecondary, 16, 0), "206");
  EXPECT_EQ(u(kSecondary, 18, 0), "9.20/10");
  EXPECT_EQ(u(kSecondary, 20, 0), "");
  EXPECT_EQ(u(kSecondary, 24, 0), "1/250");
  EXPECT_EQ(u(kSecondary, 25, 0), "");
  // Line 1: a stud (kind 6) with its axial forces, after the deleted entry.
  EXPECT_EQ(u(kSecondary, 0, 1), "M1");
  EXPECT_EQ(sval(kSecondary, 1, 1), 1);
  EXPECT_EQ(u(kSecondary, 4, 1), "  8.4");
  EXPECT_EQ(u(kSecondary, 5, 1), " －");
  EXPECT_EQ(u(kSecondary, 9, 1), "  －");
  EXPECT_EQ(u(kSecondary, 11, 1), "  14.4");
  EXPECT_EQ(u(kSecondary, 12, 1), "  14.8");
  EXPECT_EQ(u(kSecondary, 15, 1), " －");
  EXPECT_EQ(u(kSecondary, 16, 1), "");
  EXPECT_EQ(u(kSecondary, 20, 1), "  15.2");
  EXPECT_EQ(u(kSecondary, 21, 1), "  15.6");
  EXPECT_EQ(u(kSecondary, 23, 1), "　－");
  EXPECT_EQ(u(kSecondary, 24, 1), "　－");
  // Line 2: kind 4 has no kind text and follows the rules of the other kinds.
  EXPECT_EQ(u(kSecondary, 3, 2), "");
  EXPECT_EQ(u(kSecondary, 4, 2), "  8.4");
  EXPECT_EQ(u(kSecondary, 11, 2), "  10.8");
  EXPECT_EQ(u(kSecondary, 18, 2), "   －");
  EXPECT_EQ(u(kSecondary, 22, 2), "12.000");
  // Line 3: a joist (kind 5) has no snow loads, wind height nor wind coefficient.
  EXPECT_EQ(u(kSecondary, 3, 3), "根太");
  EXPECT_EQ(u(kSecondary, 11, 3), "  －");
  EXPECT_EQ(u(kSecondary, 13, 3), "  －");
  EXPECT_EQ(u(kSecondary, 22, 3), "  －");
  EXPECT_EQ(u(kSecondary, 10, 3), "  13.2");
}

raw_rec<840> truss(const char* name, uint8_t shape) {
  raw_rec<840> t;
  t.text(0, name).text(10, "ROOF").at<uint8_t>(30, shape).at<uint8_t>(31, 4).at<uint8_t>(32, 2).at<uint8_t>(33, 1);
  t.at<int16_t>(60, 1).at<int16_t>(62, 1).at<int16_t>(64, 6).at<float>(120, 728.0f).at<float>(132, 45.5f);
  t.at<float>(188, 4.5f).at<float>(128, 120.0f);
  for (int m = 0; m < 5; ++m)
    t.at<int16_t>(264 + 96 * static_cast<size_t>(m), static_cast<int16_t>(m + 1))
        .at<int16_t>(266 + 96 * static_cast<size_t>(m), 1)
        .at<float>(296 + 96 * static_cast<size_t>(m), 1.15f);
  return t;
}

// A king truss has no diagonal, a Fink truss no strut: each prints its dashes in the other
// member's fields; an attic truss lists its parallel member.
TEST_F(InputListing, TrussMembersByShape) {
  put(47, std::vector<raw_rec<840>>{truss("K1", 1), truss("F1", 3), truss("A1", 5)});
  truss_masters();
  bind();
  ASSERT_EQ(build(kTrusses), 0) << viewlog();
  ASSERT_EQ(page(kTrusses).dnt, 3);
  const std::vector<std::string> dashes = {"    －", "－", " －"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(u(kTrusses, 50 + i, 0), dashes[static_cast<size_t>(i)]);  // king: diagonal
    EXPECT_EQ(u(kTrusses, 39 + i, 1), dashes[static_cast<size_t>(i)]);  // Fink: strut
    EXPECT_EQ(u(kTrusses, 56 + i, 0), dashes[static_cast<size_t>(i)]);  // no parallel member
  }
  EXPECT_EQ(u(kTrusses, 39, 0), "206");
  EXPECT_EQ(u(kTrusses, 40, 0), " 3");
  EXPECT_EQ(u(kTrusses, 41, 0), "1.15");
  EXPECT_EQ(u(kTrusses, 50, 1), "206");
  EXPECT_EQ(u(kTrusses, 51, 1), " 4");
  EXPECT_EQ(u(kTrusses, 56, 2), "206");
  EXPECT_EQ(u(kTrusses, 57, 2), " 5");
  EXPECT_EQ(u(kTrusses, 0, 0), "  1");
  EXPECT_EQ(u(kTrusses, 3, 0), "                ROOF");
  EXPECT_EQ(u(kTrusses, 5, 0), " －");   // the panel count of shapes 3, 4 and 6 only
  EXPECT_EQ(u(kTrusses, 5, 1), "  6");
  EXPECT_EQ(u(kTrusses, 42, 0), "  －");  // the second height of shapes 5 and 6 only
  EXPECT_EQ(u(kTrusses, 42, 2), " 120.0");
  EXPECT_EQ(u(kTrusses, 12, 0), "SPF2");
  EXPECT_EQ(u(kTrusses, 25, 0), "CN90");
  EXPECT_EQ(u(kTrusses, 18, 0), " 4.50/10");
  EXPECT_EQ(u(kTrusses, 30, 1), "フィンクトラス");
  EXPECT_EQ(u(kTrusses, 43, 0), "２面せん断");
  EXPECT_EQ(u(kTrusses, 54, 0), "        計算指定:ON");
  golden(kTrusses, "input-trusses");
}

// A truss whose strength master cannot be read is dropped; the next one takes its line
// without any of its names.
TEST_F(InputListing, ADroppedTrussLeavesNothingOnTheNextLine) {
  raw_rec<840> bad = truss("K1", 1), next = truss("K2", 1);
  bad.at<int16_t>(60, 1);
  next.at<int16_t>(60, 0).at<int16_t>(62, 0).at<int16_t>(266, 0);
  put(47, std::vector<raw_rec<840>>{bad, next});
  truss_masters();
  raw_rec<100> kyodo;
  kyodo.text(0, "G").at<float>(48, std::nanf(""));  // fails the file check
  put(110, std::vector<raw_rec<100>>{kyodo});
  bind();
  reccheck_gate_on(true);
  const int rc = build(kTrusses);
  reccheck_gate_on(false);
  ASSERT_EQ(rc, 0) << viewlog();
  ASSERT_EQ(page(kTrusses).dnt, 1);
  EXPECT_EQ(u(kTrusses, 2, 0), "K2");
  EXPECT_EQ(u(kTrusses, 12, 0), "");
  EXPECT_EQ(u(kTrusses, 25, 0), "");
  EXPECT_EQ(u(kTrusses, 14, 0), "");
}

TEST_F(InputListing, OverhangTitlesValuesAndNames) {
  raw_rec<272> o;
  o.text(0, "OH1").text(10, "BALCONY").at<uint8_t>(30, 2).at<uint8_t>(31, 2).at<int16_t>(48, 1).at<int16_t>(50, 0);
  o.at<int16_t>(52, 3).at<float>(80, 91.0f).at<float>(88, 600.0f).at<float>(92, 2.5f).at<float>(128, 1.5f);
  put(239, std::vector<raw_rec<272>>{o});
  raw_rec<32> size;
  size.text(0, "210");
  put(114, std::vector<raw_rec<32>>{size});
  bind();
  ASSERT_EQ(build(kOverhangs), 0) << viewlog();
  ASSERT_EQ(page(kOverhangs).dnt, 1);
  EXPECT_EQ(u(kOverhangs, 4, 0), "   2");
  EXPECT_EQ(u(kOverhangs, 5, 0), "  600.0");
  EXPECT_EQ(u(kOverhangs, 17, 0), "  91.0");
  EXPECT_EQ(u(kOverhangs, 18, 0), " 2.50/10");
  EXPECT_EQ(u(kOverhangs, 48, 0), "    1.5");
  for (const auto& [k, t] : std::vector<std::pair<int, std::string>>{
           {6, "一"}, {33, "般"}, {8, "は"}, {21, "ね"}, {35, "出"}, {47, "し"}, {23, "積雪L"}, {37, "積雪K"}})
    EXPECT_EQ(u(kOverhangs, k, 0), t) << k;
  EXPECT_EQ(u(kOverhangs, 16, 0), "210");
  EXPECT_EQ(u(kOverhangs, 29, 0), "");  // number 0
  EXPECT_EQ(u(kOverhangs, 43, 0), "");  // past the hardware master: empty, still listed
  EXPECT_EQ(u(kOverhangs, 45, 0), "        計算指定:OFF");
}

raw_rec<1120> box(uint8_t spans, int16_t n) {
  raw_rec<1120> b;
  b.text(0, "B1").text(10, "PIT").at<uint8_t>(30, 2).at<uint8_t>(31, 1).at<uint8_t>(33, spans).at<uint8_t>(34, 1);
  b.at<uint8_t>(36, 2).at<uint8_t>(37, 1).at<int16_t>(54, n).at<int16_t>(56, 7).at<int16_t>(832, 250);
  for (size_t j = 0; j < 5; ++j) b.at<float>(108 + 4 * j, 1.0f + static_cast<float>(j));
  for (size_t i = 0; i < 6; ++i) b.at<float>(132 + 4 * i, 20.0f + static_cast<float>(i)).at<int16_t>(62 + 2 * i, 13);
  for (size_t j = 0; j < spans; ++j)
    b.at<int16_t>(304 + 48 * j, static_cast<int16_t>(j % 2)).at<float>(304 + 48 * j + 16, 0.5f * static_cast<float>(j))
        .at<float>(304 + 48 * j + 20, 10.0f);
  return b;
}

// A box fills six lines, or one a span past six; the span values follow the span count n.
TEST_F(InputListing, BasementBoxLines) {
  put(237, std::vector<raw_rec<1120>>{box(8, 2), box(0, 4)});
  bind();
  ASSERT_EQ(build(kBoxes), 0) << viewlog();
  ASSERT_EQ(page(kBoxes).dnt, 8 + 6);
  for (int L = 0; L < 14; ++L) {
    EXPECT_EQ(u(kBoxes, 0, L), L < 8 ? "  1" : "  2") << L;
    EXPECT_EQ(sval(kBoxes, 1, L), L < 8 ? 0 : 1) << L;
    EXPECT_EQ(u(kBoxes, 16, L).empty(), L >= 8) << L;
  }
  EXPECT_EQ(u(kBoxes, 16, 0), " 1. 0.00   10.0    0.0  頂");
  EXPECT_EQ(u(kBoxes, 16, 7), " 8. 3.50   10.0    0.0  底");
  EXPECT_EQ(u(kBoxes, 2, 0), "B1");
  EXPECT_EQ(u(kBoxes, 3, 0), "  2");
  EXPECT_EQ(u(kBoxes, 3, 1), "  2.000");
  EXPECT_EQ(u(kBoxes, 3, 2), "  3.000");
  EXPECT_EQ(u(kBoxes, 3, 3), "   ―");
  EXPECT_EQ(u(kBoxes, 3, 4), "   ―");
  EXPECT_EQ(u(kBoxes, 3, 11), "  4.000");  // the second box has four spans
  EXPECT_EQ(u(kBoxes, 2, 2), "PIT                 ");
  EXPECT_EQ(u(kBoxes, 2, 4), "        計算指定:ON");
  EXPECT_EQ(u(kBoxes, 5, 0), " 両方向");
  EXPECT_EQ(u(kBoxes, 5, 1), "短期解析");
  EXPECT_EQ(u(kBoxes, 4, 2), " あり");
  EXPECT_EQ(u(kBoxes, 4, 3), " なし");
  EXPECT_EQ(u(kBoxes, 6, 2), "    7");
  EXPECT_EQ(u(kBoxes, 6, 3), "  250");
  EXPECT_EQ(u(kBoxes, 7, 4), "底版");
  EXPECT_EQ(u(kBoxes, 8, 4), " 25.0");  // the bottom slab's values are entry 5
  EXPECT_EQ(u(kBoxes, 9, 0), "D13  D 0");
  EXPECT_EQ(u(kBoxes, 7, 5), "");
  EXPECT_EQ(u(kBoxes, 2, 6), "");
}

// A lattice of 4 x 4 grid lines (nx2 = ny2 = 9) on levels 0-2 of a two-storey building,
// without edges until a test places them.
class Placements : public InputListing {
 protected:
  void SetUp() override {
    InputListing::SetUp();
    model_state& m = view().job.model;
    m.rcnt.nx2 = m.rcnt.ny2 = 9;
    m.rcnt.nz = 3;
    m.rcnt.idseg_count = 9 * 9 * 3;
    m.rcnt.wseg_count = 20;
    model_alloc(m);
    ASSERT_TRUE(m.idseg && m.wseg);
    for (int32_t i = 0; i < m.rcnt.idseg_count; ++i) m.idseg[i].index = -1;
    std::vector<wspn_rec> x(4), y(4);
    for (size_t i = 0; i < 4; ++i) {
      std::snprintf(x[i].name, sizeof x[i].name, "X%zu", i + 1);
      std::snprintf(y[i].name, sizeof y[i].name, "Y%zu", i + 1);
    }
    put(WF_WSPX, x);
    put(WF_WSPY, y);
  }
  // An edge at (x, y, z) with the flag bit, whose edge record's slot names entry e.
  void edge(int32_t x, int32_t y, int32_t z, uint32_t bit, int slot, int32_t e) {
    model_state& m = view().job.model;
    idseg_rec& c = m.at(x, y, z);
    c.kind = CELL_EDGE;
    c.flags |= bit;
    c.index = used++;
    m.wseg[c.index].slot[slot] = e;
  }
  int32_t used = 0;
};

raw_rec<188> wall(const char* name, int16_t kind, bool clt) {
  raw_rec<188> w;
  w.text(0, name).at<int16_t>(10, kind).at<int16_t>(12, 2).at<int16_t>(96, 1).at<int16_t>(98, 1);
  w.at<int16_t>(100, 1).at<int16_t>(102, 455).at<int16_t>(108, 0).at<int16_t>(110, 1).at<float>(112, 2.5f);
  w.at<uint8_t>(118, clt ? 1 : 0);
  return w;
}

// Walls by entry: the edge in X between nodes x = 3 and 5 on line y = 7 is span 2 of WSPY row
// 3; entries used nowhere give no line; more placements than the old capacity are all listed.
TEST_F(Placements, WallsAreListedWhereTheyArePlaced) {
  edge(1, 2, 1, EDGE_WALL, WS_WALL, 1);   // Y edge on X1, span 1, storey 1F
  edge(4, 7, 2, EDGE_WALL, WS_WALL, 1);   // X edge on Y4, span 2, storey 2F
  for (int32_t x = 2; x <= 6; x += 2) edge(x, 1, 1, EDGE_WALL, WS_WALL, 3);
  for (int32_t x = 2; x <= 6; x += 2) edge(x, 3, 1, EDGE_WALL, WS_WALL, 3);
  put(50, std::vector<raw_rec<188>>{wall("W1", 1, false), wall("W2", 2, false), wall("W3", 3, true)});
  raw_rec<32> size;
  size.text(0, "204");
  put(114, std::vector<raw_rec<32>>{size});
  raw_rec<2772> panel;
  panel.text(0, "CLT90");
  put(218, std::vector<raw_rec<2772>>{panel});
  bind();
  ASSERT_EQ(build(kWallPlaces), 0) << viewlog();
  ASSERT_EQ(page(kWallPlaces).dnt, 8);
  EXPECT_EQ(u(kWallPlaces, 0, 0), "   1");
  EXPECT_EQ(u(kWallPlaces, 16, 0), "   1");
  EXPECT_EQ(u(kWallPlaces, 17, 0), "2F     Y4-   2");  // the top storey first
  EXPECT_EQ(u(kWallPlaces, 16, 1), "   2");
  EXPECT_EQ(u(kWallPlaces, 17, 1), "1F     X1-   1");
  EXPECT_EQ(u(kWallPlaces, 4, 0), "  耐力壁");
  EXPECT_EQ(u(kWallPlaces, 6, 0), " 1-204");
  EXPECT_EQ(u(kWallPlaces, 8, 0), " 455");
  EXPECT_EQ(u(kWallPlaces, 12, 0), "壁倍率： 2.5");
  EXPECT_EQ(sval(kWallPlaces, 1, 0), 1);
  EXPECT_EQ(u(kWallPlaces, 0, 2), "   3");  // entry 2 is used nowhere
  EXPECT_EQ(u(kWallPlaces, 4, 2), "  支持壁");
  EXPECT_EQ(u(kWallPlaces, 6, 2), "CLT90");
  EXPECT_EQ(u(kWallPlaces, 8, 2), "");
  EXPECT_EQ(u(kWallPlaces, 17, 2), "1F     Y1-   1");
  EXPECT_EQ(u(kWallPlaces, 17, 7), "1F     Y2-   3");
  EXPECT_EQ(u(kWallPlaces, 16, 7), "   6");
  golden(kWallPlaces, "input-wall-places");
}

// With the walls entered by member selection, a wall shows the faces it has by name.
TEST_F(Placements, FacesByMemberSelection) {
  edge(2, 1, 1, EDGE_WALL, WS_WALL, 1);
  put(43, std::vector<raw_rec<48>>{raw_rec<48>{}.at<int16_t>(0, 1)});
  raw_rec<188> w = wall("W1", 1, false);
  w.at<int16_t>(108, 0).at<int16_t>(110, 2);
  put(50, std::vector<raw_rec<188>>{w});
  std::vector<raw_rec<96>> seino(2);
  seino[0].text(0, "PW9");
  seino[1].text(0, "GB12");
  put(115, seino);
  bind();
  ASSERT_EQ(build(kWallPlaces), 0) << viewlog();
  ASSERT_EQ(page(kWallPlaces).dnt, 1);
  EXPECT_EQ(u(kWallPlaces, 12, 0), "");
  EXPECT_EQ(u(kWallPlaces, 14, 0), "GB12");
  EXPECT_EQ(sval(kWallPlaces, 13, 0), 0);
  EXPECT_EQ(sval(kWallPlaces, 15, 0), 1);
}

// Beams also lie on level 0, named by the beam level of WKAI row S - z; openings list the
// parts that have a width.
TEST_F(Placements, BeamsAndOpenings) {
  edge(2, 1, 0, EDGE_BEAM, WS_BEAM, 1);
  edge(3, 4, 2, EDGE_BEAM, WS_BEAM, 1);
  edge(6, 5, 1, EDGE_OPENING, WS_OPENING, 1);
  raw_rec<60> g;
  g.text(0, "G1").at<int16_t>(10, 2).at<int16_t>(12, 150).at<int16_t>(14, 600);
  put(53, std::vector<raw_rec<60>>{g});
  raw_rec<256> k;
  k.text(0, "AW1").at<float>(36, 1.69f).at<int16_t>(28, 2).at<int16_t>(30, 1).at<float>(36 + 88, 0.78f);
  put(192, std::vector<raw_rec<256>>{k});
  raw_rec<32> size;
  size.text(0, "208");
  put(114, std::vector<raw_rec<32>>{size});
  bind();
  ASSERT_EQ(build(kBeamPlaces), 0) << viewlog();
  ASSERT_EQ(page(kBeamPlaces).dnt, 2);
  EXPECT_EQ(u(kBeamPlaces, 13, 0), "RFL     X2-   2");  // the top level: WKAI row S - z = 0
  EXPECT_EQ(u(kBeamPlaces, 13, 1), "1FL     Y1-   1");
  EXPECT_EQ(u(kBeamPlaces, 4, 0), "  基礎梁");
  EXPECT_EQ(u(kBeamPlaces, 6, 0), " 150");
  EXPECT_EQ(u(kBeamPlaces, 10, 0), "");
  ASSERT_EQ(build(kOpeningPlaces), 0) << viewlog();
  ASSERT_EQ(page(kOpeningPlaces).dnt, 1);
  EXPECT_EQ(u(kOpeningPlaces, 4, 0), " 1.69");
  EXPECT_EQ(u(kOpeningPlaces, 6, 0), " 2-208");
  EXPECT_EQ(u(kOpeningPlaces, 8, 0), "");
  EXPECT_EQ(u(kOpeningPlaces, 12, 0), " 0.78");
  EXPECT_EQ(sval(kOpeningPlaces, 13, 0), 1);
  EXPECT_EQ(u(kOpeningPlaces, 25, 0), "1F     Y3-   3");
}

TEST_F(Placements, FloorHasCltWithOneCltWallAmongOthers) {
  edge(2, 1, 1, EDGE_WALL, WS_WALL, 1);
  edge(4, 1, 1, EDGE_WALL, WS_WALL, 2);
  edge(6, 1, 1, EDGE_WALL, WS_WALL, 1);
  edge(2, 1, 2, EDGE_WALL, WS_WALL, 1);
  put(50, std::vector<raw_rec<188>>{wall("W1", 1, false), wall("W3", 1, true)});
  bind();
  EXPECT_EQ(floor_has_clt(1), 1);
  EXPECT_EQ(floor_has_clt(2), 0);
  EXPECT_EQ(floor_has_clt(0), 0);
}

raw_rec<2772> clt_panel(const char* name, int16_t layers) {
  raw_rec<2772> p;
  p.text(0, name).at<int16_t>(102, layers).at<int16_t>(108, 90).at<float>(156, 12.5f).at<float>(160, 7.25f);
  p.at<float>(204, 3500.7f).at<float>(208, 1200.2f);
  for (size_t k = 0; k < 12; ++k) p.at<uint8_t>(252 + 168 * k, static_cast<uint8_t>(k % 2)).at<int16_t>(316 + 168 * k, 1);
  return p;
}

// A panel type lists its head, its weak-axis row and one line a layer up to nine layers.
TEST_F(InputListing, CltPanelsAndLaminae) {
  put(218, std::vector<raw_rec<2772>>{clt_panel("P12", 12), clt_panel("P0", 0), clt_panel("P3", 3)});
  raw_rec<232> lamina;
  lamina.text(0, "M60A").text(36, "MACHINE").at<int16_t>(136, 0).at<int16_t>(138, 1).at<float>(164, 22.5f);
  put(217, std::vector<raw_rec<232>>{lamina});
  bind();
  ASSERT_EQ(build(kPanels), 0) << viewlog();
  ASSERT_EQ(page(kPanels).dnt, 9 + 1 + 3);
  EXPECT_EQ(u(kPanels, 0, 0), " 1");
  EXPECT_EQ(u(kPanels, 1, 0), "         P12");
  EXPECT_EQ(u(kPanels, 6, 0), "12");
  EXPECT_EQ(u(kPanels, 10, 0), "強 軸");
  EXPECT_EQ(u(kPanels, 11, 0), "12.50");
  EXPECT_EQ(u(kPanels, 15, 0), " 3500");
  EXPECT_EQ(u(kPanels, 10, 1), "弱 軸");
  EXPECT_EQ(u(kPanels, 11, 1), " 7.25");
  EXPECT_EQ(u(kPanels, 15, 1), " 1200");
  EXPECT_EQ(u(kPanels, 8, 0), "1 平行");
  EXPECT_EQ(u(kPanels, 8, 1), "2 直交");
  EXPECT_EQ(u(kPanels, 9, 8), " 1.M60A");
  EXPECT_EQ(u(kPanels, 8, 8), "9 平行");
  EXPECT_EQ(u(kPanels, 1, 9), "          P0");  // no layers: the head line alone
  EXPECT_EQ(u(kPanels, 8, 9), "");
  EXPECT_EQ(u(kPanels, 1, 10), "          P3");
  EXPECT_EQ(u(kPanels, 10, 12), "");
  golden(kPanels, "input-clt-panels");
  ASSERT_EQ(build(kLaminae), 0) << viewlog();
  ASSERT_EQ(page(kLaminae).dnt, 1);
  EXPECT_EQ(u(kLaminae, 3, 0), "機械等級区分  Ｂ");
  EXPECT_EQ(u(kLaminae, 2, 0), "MACHINE");
  EXPECT_EQ(fval(kLaminae, 4, 0), 22.5f);
}

// The CLT walls with their finish slots; the panels in use are those of the CLT walls whose
// value at 104 is 0.
TEST_F(InputListing, CltWallsAndThePanelsTheyUse) {
  auto clt_wall = [](const char* name, int16_t panel, int16_t slots, float at104) {
    raw_rec<188> w = wall(name, 1, true);
    w.at<int16_t>(98, panel).at<int16_t>(34, slots).at<float>(104, at104).at<int16_t>(36, 1).at<int16_t>(38, 0);
    w.at<int16_t>(40, 1).at<int32_t>(56, 12).at<int32_t>(64, 15).at<int32_t>(16, 2730);
    return w;
  };
  put(50, std::vector<raw_rec<188>>{wall("W0", 1, false), clt_wall("C1", 2, 3, 0.0f), clt_wall("C2", 2, 0, 0.0f),
                                    clt_wall("C3", 5, 1, 1.0f)});
  raw_rec<72> finish;
  finish.text(0, "GB12");
  put(109, std::vector<raw_rec<72>>{finish});
  std::vector<raw_rec<2772>> panels;
  for (const char* n : {"P1", "P2", "P3", "P4", "P5"}) panels.push_back(clt_panel(n, 0));
  put(218, panels);
  bind();
  ASSERT_EQ(build(kCltWalls), 0) << viewlog();
  ASSERT_EQ(page(kCltWalls).dnt, 3 + 1 + 1);
  EXPECT_EQ(u(kCltWalls, 0, 0), "C1");
  EXPECT_EQ(u(kCltWalls, 3, 0), " 2730");
  EXPECT_EQ(u(kCltWalls, 9, 0), "P2");
  EXPECT_EQ(u(kCltWalls, 6, 0), " 1.");
  EXPECT_EQ(u(kCltWalls, 7, 0), "GB12");
  EXPECT_EQ(u(kCltWalls, 8, 0), "  12");
  EXPECT_EQ(u(kCltWalls, 6, 1), "");  // slot 2 is empty
  EXPECT_EQ(u(kCltWalls, 7, 1), "");
  EXPECT_EQ(u(kCltWalls, 8, 2), "  15");
  EXPECT_EQ(u(kCltWalls, 0, 3), "C2");  // no slots: one line
  EXPECT_EQ(u(kCltWalls, 0, 4), "C3");
  ASSERT_EQ(build(kPanelsInUse), 0) << viewlog();
  ASSERT_EQ(page(kPanelsInUse).dnt, 1);
  EXPECT_EQ(u(kPanelsInUse, 1, 0), "          P2");
  EXPECT_EQ(u(kPanelsInUse, 0, 0), " 2");
}

TEST_F(InputListing, CltWallsOfAListWithoutCltWalls) {
  put(50, std::vector<raw_rec<188>>{wall("W0", 1, false), wall("W1", 2, false)});
  bind();
  ASSERT_EQ(build(kCltWalls), 0) << viewlog();
  EXPECT_EQ(page(kCltWalls).dnt, 0);
}

}  // namespace
