// The input-condition listings, built through the page engine with the installed templates
// from raw records of the work files: the values each line shows against the bytes the test
// wrote, the codes the builder refuses and the records it cannot read.
#include <string>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "tests/viewer/lists/lists_test.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/input_list.h"

namespace {

// Items (OUTLST indices) of the listings, their codes in the comments.
enum : int16_t {
  kFrame = 77,          // 43
  kCapacity = 81,       // 44
  kStoreyCapacity = 82  // 46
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
  std::string log() { return plat_cp932_to_utf8(viewlog()); }
};

raw_rec<184> frame_rec() {
  raw_rec<184> r;
  r.at<int16_t>(0, 1).at<int16_t>(2, 1960).at<int16_t>(4, 150).at<int16_t>(8, 2).at<int16_t>(10, 1);
  r.at<uint8_t>(12, 1).at<uint8_t>(13, 1).at<uint8_t>(14, 2).at<uint8_t>(15, 3).at<uint8_t>(47, 2);
  r.at<float>(16, 9.1f).at<float>(20, 7.28f).at<float>(24, 30.0f).at<float>(28, 0.45f).at<float>(32, 12.5f);
  r.at<int16_t>(36, 3).at<int16_t>(38, 4).at<int16_t>(40, 250).at<int16_t>(42, 20);
  r.at<uint8_t>(44, 1).at<int32_t>(68, 1500).at<uint8_t>(46, 1).at<uint8_t>(48, 1).at<uint8_t>(49, 0);
  r.at<uint8_t>(50, 1).at<uint8_t>(51, 2).at<float>(52, 0.8f).at<float>(56, 1.2f).at<float>(60, 1.25f);
  r.at<uint8_t>(64, 2).at<uint8_t>(65, 0).at<uint8_t>(66, 1);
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
  EXPECT_EQ(sval(kFrame, 2), 150);
  // Grade 3 of snow is listed and said in the run log to have no factor.
  EXPECT_NE(log().find("a wind or snow grade of 3 has no factor"), std::string::npos) << viewlog();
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

}  // namespace
