// The timber check and the bending return on hand-written element tables where they cannot
// run or find nothing: empty SO_GS or SO_GP, tables that cannot be held, a model without
// beams. The files of the pass are emptied, the warnings keep the values set before, and the
// failures are logged and registered as the check gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/progress/warn.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallframe.h"
#include "engine/beam/timber.h"
#include "engine/control/calc_io.h"
#include "engine/lateral/magemodoshi.h"
#include "common/memload/kj.h"
#include "tests/engine/control/engine_test.h"

namespace {

class TimberFail : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    kw_gd2x4_rec old{};
    old.name[0] = 'X';
    ASSERT_EQ(calc_write(WF_KW_GD2X4, 0, 1, &old), 0);
    ASSERT_EQ(calc_write(WF_KW_GD2X4N, 0, 1, &old), 0);
  }
  void TearDown() override {
    seam_alloc_bind(nullptr);
    EngineTest::TearDown();
  }
  void storeys() {
    so_gs_rec gs{};
    so_gp_rec gp{};
    ASSERT_EQ(calc_write(WF_SO_GS, 0, 1, &gs), 0);
    ASSERT_EQ(calc_write(WF_SO_GP, 0, 1, &gp), 0);
  }
  // One frame line of a pier and a beam without joints.
  void line() {
    wt_ctl_rec c{};
    c.piers = 1, c.others = 1;
    ASSERT_EQ(calc_write(WF_WT_CTL, 0, 1, &c), 0);
    wt_elm_rec e[2]{};
    e[0].kind = WT_PIER;
    e[1].kind = WT_BEAM, e[1].level = 0;
    e[1].check_rec = 5, e[1].cd2x4_rec = 5;
    ASSERT_EQ(calc_write(WF_WT_ELM, 0, 2, e), 0);
  }
};

TEST_F(TimberFail, EmptyStoreyTablesStopTheRunWithTheFilesEmptied) {
  EXPECT_EQ(hari_dan_2x4(0), -1);
  EXPECT_TRUE(logged("SO_GS 無し")) << runlog();
  EXPECT_EQ(records("KW_GD2X4"), "");
  EXPECT_EQ(records("KW_GD2X4N"), "");
  so_gs_rec gs{};
  ASSERT_EQ(calc_write(WF_SO_GS, 0, 1, &gs), 0);
  EXPECT_EQ(hari_dan_2x4(0), -1);
  EXPECT_TRUE(logged("SO_GP 無し")) << runlog();
}

TEST_F(TimberFail, NoBeamMemberKeepsTheWarningsAndMarksTheElement) {
  storeys();
  line();
  warn_set(46, 3);
  EXPECT_EQ(hari_dan_2x4(0), 0);
  EXPECT_EQ(records("KW_GD2X4"), "");
  EXPECT_EQ(warn_get(46), 3.0f);
  EXPECT_EQ(warn_get(47), 0.0f);
  const std::vector<wt_elm_rec> e = read<wt_elm_rec>("WT_ELM");
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].check_rec, -1);
  EXPECT_EQ(e[1].cd2x4_rec, -1);
}

TEST_F(TimberFail, TablesThatCannotBeHeld) {
  storeys();
  line();
  seam_alloc_bind(failing_alloc);
  g_fail_at = 0;  // the frame lines
  EXPECT_EQ(hari_dan_2x4(0), -1);
  EXPECT_EQ(g_fail_at, -1);
  EXPECT_NE(runlog().find("wct malloc error\r\n"), std::string::npos) << runlog();
  // The group of the walls above: error 25000, and the member is checked without them.
  cerr_clear();
  g_fail_at = 1;
  EXPECT_EQ(hari_dan_2x4(0), 0);
  EXPECT_EQ(g_fail_at, -1);
  EXPECT_NE(runlog().find("wtea malloc error n(2)\r\n"), std::string::npos) << runlog();
  EXPECT_NE(("\n" + cerr()).find("\n25000 "), std::string::npos) << cerr();
  // The bending return: the frame lines, then one line's elements.
  cerr_clear();
  g_fail_at = 0;
  EXPECT_EQ(magemodoshi(), -1);
  EXPECT_NE(runlog().find("WCT malloc error\r\n"), std::string::npos) << runlog();
  EXPECT_NE(("\n" + cerr()).find("\n24000 "), std::string::npos) << cerr();
  g_fail_at = 1;
  EXPECT_EQ(magemodoshi(), 0);
  EXPECT_EQ(g_fail_at, -1);
  EXPECT_NE(runlog().find("wte malloc error n(2)\r\n"), std::string::npos) << runlog();
}

}  // namespace
