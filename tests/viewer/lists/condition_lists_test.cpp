// The calculation condition lists, the data check report, the outline sheet and the
// reinforcement master sets, built through the page engine with the installed templates
// from records written at the byte offsets the lists read.
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/check_texts.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "platform/plat_ini.h"
#include "platform/plat_path.h"
#include "tests/viewer/lists/lists_test.h"
#include "tests/viewer/pdf_check.h"

namespace {

enum : int16_t {
  kOutline = 91, kSeismic = 45, kInflection = 50, kStoreyWalls = 40, kLevelConcrete = 42,
  kDirectSeismic = 41, kFloorAreas = 43, kDrops = 59, kWind = 46, kDataCheck = 89,
  kColumnSets = 56, kBeamSets = 57, kCantBelow = 223
};

class Conditions : public InputLists {
 protected:
  // Work file n as these records, whose size must be the file's record size.
  template <size_t N>
  void put_raw(int n, const std::vector<raw_rec<N>>& recs) {
    ASSERT_EQ(wfc_recsize(n), static_cast<int32_t>(N)) << "file " << n;
    put(n, recs);
  }
  // WKAI rows with these beam-level and column-level names (top row first) and kinds.
  void storeys(const std::vector<const char*>& beam, const std::vector<const char*>& column,
               const std::vector<uint8_t>& kind) {
    std::vector<wkai_rec> kai(beam.size());
    for (size_t r = 0; r < beam.size(); ++r) {
      std::strncpy(kai[r].beam_level, beam[r], 7);
      std::strncpy(kai[r].storey, column[r], 7);
      kai[r].kind = kind[r];
    }
    put(WF_WKAI, kai);
    view().job.model.rcnt.nz = static_cast<int16_t>(beam.size() - 1);
    view().job.storeys = static_cast<int16_t>(beam.size() - 2);
  }
  int16_t sval(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].sval[static_cast<size_t>(L)]; }
  float fval(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].fval[static_cast<size_t>(L)]; }
};

// The findings as the input program's check writes them: the all-clear code 0, a heavy
// finding without a number, an angle and a list entry number, each with its message from the
// shared table and its number kind's name right-aligned in 19 columns.
TEST_F(Conditions, DataCheckReport) {
  auto finding = [](int16_t code, uint8_t severity, uint8_t kind, int16_t count, float value) {
    chkrsl_rec c{};
    c.code = code;
    c.severity = severity;
    c.flag = kind;
    c.count = count;
    c.value = value;
    std::strcpy(c.category, sj("床形状"));
    std::strcpy(c.place, sj("RF階,X方向1,Y方向1"));
    return c;
  };
  put(WF_CHKRSL, std::vector<chkrsl_rec>{finding(0, 0, 0, 0, 0), finding(61, 2, 0, 0, 0),
                                         finding(38, 1, 11, 0, 17.5f), finding(1, 2, 1, 399, 0)});
  storeys({"RFL", "1FL", "FL"}, {"", "1F", "F"}, {0, 0, 0});
  bind();
  ASSERT_EQ(build(kDataCheck), 0) << viewlog();
  ASSERT_EQ(page(kDataCheck).dnt, 4);
  EXPECT_EQ(text(kDataCheck, 0, 0), "000");
  EXPECT_EQ(text(kDataCheck, 5, 0), s("エラーはありません"));
  EXPECT_EQ(text(kDataCheck, 2, 0), "");
  EXPECT_EQ(text(kDataCheck, 0, 1), "061");
  EXPECT_EQ(sval(kDataCheck, 1, 1), 61);
  EXPECT_EQ(text(kDataCheck, 2, 1), s("床形状"));
  EXPECT_EQ(text(kDataCheck, 4, 1), s("RF階,X方向1,Y方向1"));
  EXPECT_EQ(text(kDataCheck, 5, 1), s("床位置が閉領域になっていません"));
  EXPECT_EQ(text(kDataCheck, 5, 1), check_message(61));
  EXPECT_EQ(text(kDataCheck, 6, 1), "");
  EXPECT_EQ(text(kDataCheck, 7, 1), s("重度な問題"));
  EXPECT_EQ(text(kDataCheck, 6, 2), std::string(9, ' ') + s("角度（度）") + " = 17.5");
  EXPECT_EQ(text(kDataCheck, 7, 2), s("軽度な問題"));
  EXPECT_EQ(text(kDataCheck, 6, 3), std::string(10, ' ') + s("壁ﾘｽﾄ番号") + " = 399");
  EXPECT_EQ(text(kDataCheck, 5, 3), s("壁配置で指定された壁リストがない"));

  // Printed, the heading keeps its characters around the number the print writes into it.
  const std::string pdf = "C:\\DATA\\zd001\\CHECK.PDF";
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  Call_calout(CALOUT_PRINT, kDataCheck);
  ASSERT_EQ(prn_end_job(0), 0);
  const std::string all = pdf_check::text(plat_host_path(pdf), 1);
  for (const char* want : {"7. デ ー タ チ ェ ッ ク", "エラーはありません", "床位置が閉領域になっていません", "角度（度） = 17.5",
                           "壁ﾘｽﾄ番号 = 399", "重度な問題", "061"})
    EXPECT_NE(all.find(want), std::string::npos) << want << "\n" << all;
}

// Drop distances: with 3 storeys above ground and no penthouse, records 0 to 3 of the six.
TEST_F(Conditions, DropDistancesOfTheStoreysAboveGround) {
  std::vector<raw_rec<56>> drops(6);
  for (size_t r = 0; r < drops.size(); ++r) drops[r].text(0, ("L" + std::to_string(r)).c_str()).at<int32_t>(16, 100 * static_cast<int32_t>(r)).at<int32_t>(20, -5);
  put_raw(WF_WKOUZSN, drops);
  storeys({"RFL", "3FL", "2FL", "1FL", "FL"}, {"", "3F", "2F", "1F", "F"}, {0, 0, 0, 0, 0});
  view().job.model.rcnt.above = 3;
  view().job.model.rcnt.penthouse = 0;
  bind();
  ASSERT_EQ(build(kDrops), 0) << viewlog();
  ASSERT_EQ(page(kDrops).dnt, 4);
  EXPECT_EQ(text(kDrops, 0, 3), "L3");
  EXPECT_EQ(text(kDrops, 2, 3), "300");
  EXPECT_EQ(text(kDrops, 3, 0), "-5");
}

// Wind: the bracketed building values on the first line only; the storey names of WKAI row
// r + 1. Inflection ratios: none on the first and the last row, rounded to 3 decimals between.
TEST_F(Conditions, WindBracketsOnTheFirstLineAndInflectionRatiosBetweenTheEnds) {
  storeys({"RFL", "2FL", "1FL", "FL"}, {"", "2F", "1F", "F"}, {0, 0, 0, 0});
  std::vector<raw_rec<56>> wind(2);
  for (auto& w : wind) w.at<float>(0, 12.5f).at<float>(16, 3.456f).at<float>(32, 0.7f).at<float>(36, 1.25f);
  put_raw(WF_WIND, wind);
  std::vector<raw_rec<56>> han(4);
  for (auto& h : han) h.text(0, "RFL").at<float>(16, 0.4567f).at<float>(20, -0.5f);
  put_raw(WF_HAN_I, han);
  bind();
  ASSERT_EQ(build(kWind), 0) << viewlog();
  ASSERT_EQ(page(kWind).dnt, 2);
  EXPECT_EQ(text(kWind, 0, 0), "2F");
  EXPECT_EQ(text(kWind, 0, 1), "1F");
  EXPECT_EQ(text(kWind, 3, 0), "[ 0.700]");
  EXPECT_EQ(text(kWind, 8, 0), "[ 1.250]");
  EXPECT_EQ(text(kWind, 3, 1), "");
  EXPECT_EQ(text(kWind, 8, 1), "");
  EXPECT_EQ(text(kWind, 5, 1), "    3.46");
  EXPECT_FLOAT_EQ(fval(kWind, 1, 1), 12.5f);
  ASSERT_EQ(build(kInflection), 0) << viewlog();
  ASSERT_EQ(page(kInflection).dnt, 4);
  EXPECT_EQ(text(kInflection, 2, 0), "      ");
  EXPECT_EQ(text(kInflection, 2, 1), " 0.457");
  EXPECT_EQ(text(kInflection, 3, 2), "-0.500");
  EXPECT_EQ(text(kInflection, 3, 3), "      ");
}

// Bearing walls per storey: a storey of two-by-four (no concrete) and one whose wall strength
// entry has no name give no line, and nothing of the abandoned line stays under the next.
TEST_F(Conditions, StoreyWallsListOnlyTheStoreysWithTheirEntries) {
  storeys({"RFL", "4FL", "3FL", "2FL", "1FL", "FL"}, {"", "4F", "3F", "2F", "1F", "F"}, {0, 0, 1, 1, 1, 1});
  std::vector<raw_rec<84>> strengths(3);
  strengths[0].text(0, "FC18").at<int16_t>(20, 180);
  strengths[2].text(0, "FC21").at<int16_t>(20, 210);  // entry 2 has no name
  put_raw(WF_WK_KGTAI, strengths);
  put_raw(WF_MCONC, std::vector<raw_rec<92>>{raw_rec<92>{}.text(0, "CONC-A"), raw_rec<92>{}});
  std::vector<raw_rec<108>> walls(6);
  // 4F: no concrete. 3F: listed. 2F: its strength entry has no name. 1F: its concrete entry
  // has no name, found after its second strength was written. F: no second strength.
  walls[1].at<int16_t>(0, 1).at<int16_t>(2, 1).at<int16_t>(26, 3).at<int16_t>(28, 30);
  for (size_t i = 0; i < 5; ++i) walls[1].at<uint8_t>(30 + i, static_cast<uint8_t>(10 + i));
  walls[2].at<int16_t>(0, 1).at<int16_t>(2, 2);
  walls[3].at<int16_t>(0, 2).at<int16_t>(2, 1).at<int16_t>(26, 3);
  walls[4].at<int16_t>(0, 1).at<int16_t>(2, 3).at<int16_t>(28, 40);
  put_raw(WF_KI_WL, walls);
  bind();
  ASSERT_EQ(build(kStoreyWalls), 0) << viewlog();
  ASSERT_EQ(page(kStoreyWalls).dnt, 2);
  EXPECT_EQ(text(kStoreyWalls, 0, 0), "3F");
  EXPECT_EQ(text(kStoreyWalls, 1, 0), "FC18");
  EXPECT_EQ(text(kStoreyWalls, 2, 0), " 180");
  EXPECT_EQ(text(kStoreyWalls, 3, 0), "FC21");
  EXPECT_EQ(text(kStoreyWalls, 5, 0), "10 11 12 13 14");
  EXPECT_EQ(text(kStoreyWalls, 12, 0), "CONC-A");
  EXPECT_EQ(text(kStoreyWalls, 0, 1), "F");
  EXPECT_EQ(text(kStoreyWalls, 3, 1), "");  // no second strength, and nothing of 1F left over
  EXPECT_EQ(text(kStoreyWalls, 4, 1), "  40");
}

// Direct seismic forces and floor areas are listed when the lowest storey's bearing walls
// name their concrete, whichever list was built before.
TEST_F(Conditions, ConcreteLevelListsFollowTheLowestStoreysWalls) {
  storeys({"RFL", "1FL", "FL"}, {"", "1F", "F"}, {0, 1, 1});
  std::vector<raw_rec<68>> direct(2);
  direct[1].at<int16_t>(32, 1).at<float>(0, 120.0f).at<float>(4, 80.0f);
  put_raw(WF_KI_QI, direct);
  std::vector<raw_rec<44>> areas(2);
  areas[0].at<int16_t>(8, 1).at<float>(0, 45.5f);
  areas[1].at<int16_t>(8, 7);
  put_raw(WF_S_S, areas);
  std::vector<raw_rec<108>> walls(3);
  put_raw(WF_KI_WL, walls);
  bind();
  ASSERT_EQ(build(kDirectSeismic), 0) << viewlog();
  EXPECT_EQ(page(kDirectSeismic).dnt, 0);
  walls[1].at<int16_t>(0, 1);  // the lowest storey's walls (the last record shown) name concrete
  put_raw(WF_KI_WL, walls);
  ASSERT_EQ(build(kDirectSeismic), 0) << viewlog();
  ASSERT_EQ(page(kDirectSeismic).dnt, 2);
  EXPECT_EQ(text(kDirectSeismic, 0, 1), "1FL");
  EXPECT_EQ(text(kDirectSeismic, 1, 0), s("無効"));
  EXPECT_EQ(text(kDirectSeismic, 1, 1), s("有効"));
  EXPECT_FLOAT_EQ(fval(kDirectSeismic, 2, 1), 120.0f);
  EXPECT_FLOAT_EQ(fval(kDirectSeismic, 8, 1), 80.0f);
  ASSERT_EQ(build(kFloorAreas), 0) << viewlog();
  ASSERT_EQ(page(kFloorAreas).dnt, 2);
  EXPECT_EQ(text(kFloorAreas, 1, 0), s("す  る"));
  EXPECT_EQ(text(kFloorAreas, 1, 1), "");
  EXPECT_FLOAT_EQ(fval(kFloorAreas, 2, 0), 45.5f);  // no engine record of the areas yet
  // Computed by the engine: its storey record's areas (S_S holds the top storey last, the
  // engine's records the lowest first), not the record's own; given areas stay as given.
  std::vector<kw_stor_rec> stor(2);
  stor[1].sif = 1, stor[1].si = 72.873f, stor[1].csi = 3.5f;
  stor[0].sif = 1, stor[0].si = 11.0f;
  put(WF_KW_STOR, stor);
  ASSERT_EQ(build(kFloorAreas), 0) << viewlog();
  EXPECT_FLOAT_EQ(fval(kFloorAreas, 2, 0), 72.873f);
  EXPECT_FLOAT_EQ(fval(kFloorAreas, 3, 0), 3.5f);
  stor[1].sif = 0;  // a run that took the given areas
  put(WF_KW_STOR, stor);
  ASSERT_EQ(build(kFloorAreas), 0) << viewlog();
  EXPECT_FLOAT_EQ(fval(kFloorAreas, 2, 0), 45.5f);
}

// Master sets: X lines then Y lines of the concrete storeys only; a two-by-four storey's record
// gives no line in either direction. The four ranges name their masters.
TEST_F(Conditions, ReinforcementMasterSetsOfTheConcreteStoreys) {
  storeys({"RFL", "2FL", "1FL", "FL"}, {"", "2F", "1F", "F"}, {0, 0, 1, 1});
  std::vector<raw_rec<64>> shear(2);
  shear[0].text(0, "WS1");
  shear[1].text(0, "WS2");
  put_raw(WF_MLWLL, shear);
  std::vector<raw_rec<80>> sets(2);
  sets[1].at<int16_t>(0, 10).at<int16_t>(2, 20).at<int16_t>(4, 30).at<int16_t>(6, 15);
  for (size_t q = 0; q < 4; ++q) sets[1].at<int16_t>(16 + 2 * q, 1).at<int16_t>(24 + 2 * q, 2);
  sets[0].at<int16_t>(16, 1);  // 2F is of two-by-four
  put_raw(WF_KI_MC, sets);
  bind();
  ASSERT_EQ(build(kColumnSets), 0) << viewlog();
  ASSERT_EQ(page(kColumnSets).dnt, 2);
  EXPECT_EQ(text(kColumnSets, 0, 0), "X");
  EXPECT_EQ(text(kColumnSets, 0, 1), "Y");
  EXPECT_EQ(sval(kColumnSets, 1, 1), 1);
  EXPECT_EQ(text(kColumnSets, 2, 0), "1F");
  EXPECT_EQ(text(kColumnSets, 3, 0), s("～ 10     WS1"));
  EXPECT_EQ(text(kColumnSets, 5, 0), s("～ 30     WS1"));
  EXPECT_EQ(text(kColumnSets, 6, 0), s(" 30以上    WS1"));
  EXPECT_EQ(text(kColumnSets, 3, 1), s("～ 15     WS2"));
}

// Cantilever floors below wall edges, from the blocks of W_SEG2.
TEST_F(Conditions, CantileverFloorsBelow) {
  model_state& m = view().job.model;
  m.rcnt.nx2 = m.rcnt.ny2 = 5;
  m.rcnt.nz = 2;
  m.rcnt.idseg_count = 5 * 5 * 2;
  m.rcnt.wseg_count = m.rcnt.pseg_count = 1;
  model_alloc(m);
  ASSERT_TRUE(m.idseg && m.wseg && m.wseg2);
  for (int32_t i = 0; i < m.rcnt.idseg_count; ++i) m.idseg[i].index = -1;
  view().job.storeys = 1;
  std::vector<wkai_rec> kai(3);
  std::strcpy(kai[0].beam_level, "RFL");
  std::strcpy(kai[1].beam_level, "1FL");
  put(WF_WKAI, kai);
  std::vector<wspn_rec> xs(2), ys(2);
  std::strcpy(xs[1].name, "X2");
  std::strcpy(ys[0].name, "Y1");
  put(WF_WSPX, xs);
  put(WF_WSPY, ys);
  slist_rec f{};
  std::strcpy(f.name, "PORCH");
  put(WF_SLIST, std::vector<slist_rec>{f});
  m.at(3, 2, 0).kind = CELL_EDGE;  // an edge along Y on line X2
  m.at(3, 2, 0).index = 0;
  m.wseg2[0].lower[1].slist = 1;
  m.wseg2[0].lower[1].side = 1;
  m.wseg2[0].lower[1].length = 910;
  m.wseg[0].cant[0].slist = 1;  // a cantilever floor above: not of this list
  bind();
  ASSERT_EQ(build(kCantBelow), 0) << viewlog();
  ASSERT_EQ(page(kCantBelow).dnt, 1);
  EXPECT_EQ(text(kCantBelow, 0, 0), "1FL");
  EXPECT_EQ(text(kCantBelow, 1, 0), "X2-  1");
  EXPECT_EQ(sval(kCantBelow, 2, 0), 2);
  EXPECT_EQ(text(kCantBelow, 3, 0), s("右"));
  EXPECT_EQ(text(kCantBelow, 4, 0), "PORCH");
  EXPECT_EQ(sval(kCantBelow, 6, 0), 910);
}

// The single-record sheets: the outline with the run number, the machine text kept in the
// settings and the designer's empty date cell; the seismic coefficients with their choices.
TEST_F(Conditions, OutlineAndSeismicSheets) {
  raw_rec<1372> base;
  base.text(0, "HOUSE A").text(64, "TOKYO").at<int16_t>(320, 2).text(364, "DESIGNER").text(428, "ROW2");
  put_raw(WF_WEBASE2, std::vector<raw_rec<1372>>{base});
  put(WF_WEBASE, std::vector<webase_rec>(1));
  char windir[50];
  wfc_windir(windir);
  ASSERT_TRUE(plat_profile_write_string("OUTPUT", "kishu", "PC-1", std::string(windir) + "\\KOBU_3.ini"));
  view().job.run_number = 42;
  view().job.date_time = "26/12/17 10:00";
  raw_rec<108> j;
  j.at<int32_t>(0, 8500).at<uint8_t>(51, 1).at<uint8_t>(69, 4).at<uint8_t>(71, 3).at<uint8_t>(104, 1).at<uint8_t>(105, 7).at<float>(20, 1.0f);
  put_raw(WF_JIS_K, std::vector<raw_rec<108>>{j});
  storeys({"RFL", "1FL", "FL"}, {"", "1F", "F"}, {0, 0, 0});
  bind();
  ASSERT_EQ(build(kOutline), 0) << viewlog();
  EXPECT_EQ(text(kOutline, 0, 0), "HOUSE A");
  EXPECT_EQ(sval(kOutline, 5, 0), 2);
  EXPECT_EQ(text(kOutline, 10, 0), "00042");
  EXPECT_EQ(text(kOutline, 11, 0), "26/12/17 10:00");
  EXPECT_EQ(text(kOutline, 12, 0), "PC-1");
  EXPECT_EQ(text(kOutline, 15, 0), " ") << "the date is written by hand into an empty box";
  EXPECT_EQ(text(kOutline, 16, 0), "DESIGNER");
  EXPECT_EQ(text(kOutline, 20, 0), "ROW2");
  ASSERT_EQ(build(kSeismic), 0) << viewlog();
  EXPECT_EQ(page(kSeismic).fld[0].lval[0], 8500);
  EXPECT_FLOAT_EQ(fval(kSeismic, 7, 0), 1.0f);
  EXPECT_EQ(text(kSeismic, 14, 0), s("  各 階 毎"));
  EXPECT_EQ(text(kSeismic, 18, 0), "1/4");
  EXPECT_EQ(text(kSeismic, 21, 0), s("  片流れ"));
  EXPECT_EQ(text(kSeismic, 26, 0), s("軽い屋根"));
  EXPECT_EQ(text(kSeismic, 27, 0), "");  // a value outside the choices
}

}  // namespace
