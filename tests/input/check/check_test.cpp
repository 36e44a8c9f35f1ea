// The data check driver: the single record of a clean check, the kept findings of the other
// programs, the places of the findings, the report CHECK.TXT byte for byte, and the
// commands that run the check.
#include "common/recfile/memtrace.h"
#include "tests/input/check/check_fixture.h"

namespace {

using namespace kobu_test;

// The record is zeroed whole before the fields are set, so no stray bytes reach the file. The
// category "other" marks it as seeded, which tells it from a finding of the check with the same
// code.
chkrsl_rec finding(int code) {
  chkrsl_rec r;
  std::memset(&r, 0, sizeof r);
  r.code = static_cast<int16_t>(code);
  r.severity = CHECK_HEAVY;
  std::strcpy(r.category, "other");
  return r;
}

TEST_F(Check, CleanProjectEndsWithOneCodeZeroRecordAndTheAllClearReport) {
  load(two_storeys());
  EXPECT_EQ(data_check(0), 0);
  const auto f = findings();
  // A clean check does not leave the file empty: it holds one record with code 0, so the size is 1
  // while the returned count is 0.
  ASSERT_EQ(f.size(), 1u) << codes().size();
  EXPECT_EQ(f[0].code, 0);
  EXPECT_EQ(f[0].severity, 0);
  EXPECT_EQ(f[0].flag, 0);
  EXPECT_EQ(f[0].count, 1);
  EXPECT_EQ(f[0].value, 0.0f);
  EXPECT_EQ(f[0].category[0], 0);
  EXPECT_EQ(f[0].place[0], 0);
  ASSERT_EQ(check_txt_write(), 0);
  // The date comes from the fixed clock of the fixture: tm_year 126 prints as 26 and tm_mon 11 as
  // 12.
  EXPECT_EQ(report(), std::string(sj("日付:12/17/26\t時刻:04:05:06")) + "\r\n" +
                          sj("エラーはありません") + "\r\n");
}

TEST_F(Check, ARemovedBoundingWallIsHeavyAndStopsTheCalculation) {
  building b = two_storeys();
  load(b);
  const kobu_test::cell w = x_edge(1, 0, 2);
  // Only the loaded model is changed, not the project files; the check sees the open edge in
  // g_model.
  at(w).flags &= ~EDGE_WALL;
  EXPECT_EQ(data_check(0), 1);
  ASSERT_EQ(codes(), (std::vector<int>{61}));
  const chkrsl_rec r = findings()[0];
  EXPECT_EQ(r.severity, CHECK_HEAVY);
  EXPECT_STREQ(r.category, sj("床形状"));
  // The place is the floor's first panel, not the removed edge, whose 0-based x of 1 would read as
  // 2.
  EXPECT_STREQ(r.place, sj("RF階,X方向1,Y方向1"));
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.y, 1);
  EXPECT_EQ(r.storey, 2);

  // Command 53 refuses with the count; the report is written all the same.
  std::filesystem::remove(root.host("C:\\DATA\\zd001\\CHECK.TXT"));
  script("answer ok\n");
  command_exec(53);
  EXPECT_EQ(box(), "1個のエラーあり");
  EXPECT_NE(report().find(sj("床位置が閉領域になっていません")), std::string::npos);
}

TEST_F(Check, ReportLinesArePaddedAndCarryLevelAndPlace) {
  load(two_storeys());
  at(x_edge(1, 0, 2)).flags &= ~EDGE_WALL;                     // 61, heavy
  g_model.wseg[at(x_edge(0, 2, 2)).index].slot[WS_WALL] = 399;  // 1, heavy: no such entry
  EXPECT_EQ(data_check(0), 2);
  ASSERT_EQ(check_txt_write(), 0);
  // The category column is 10 bytes wide at two bytes a character: 部材リスト fills it, 床形状 takes 6 and
  // needs four spaces.
  const std::string pad4(4, ' ');
  auto msg = [](int code) {
    std::string m = check_message(code);
    // Holds for messages of up to 75 bytes; a longer one would wrap the unsigned subtraction.
    return m + std::string(75 - m.size(), ' ');
  };
  const std::string want = std::string(sj("日付:12/17/26\t時刻:04:05:06")) + "\r\n" +
                           sj("部材リスト") + "|" + msg(1) + "|" + sj("重") + "|" +
                           sj("RF階,X方向Y3通り,1番目") + "\r\n" + sj("床形状") + pad4 + "|" +
                           msg(61) + "|" + sj("重") + "|" + sj("RF階,X方向1,Y方向1") + "\r\n";
  EXPECT_EQ(report(), want);
  EXPECT_EQ(findings()[0].count, 399);
  EXPECT_EQ(findings()[0].flag, CHECK_NUM_WLIST);
}

TEST_F(Check, FindingsOfTheOtherProgramsAreKeptBehindTheNewOnes) {
  load(two_storeys());
  auto seed = [&](int extra) {
    wfc_clear(WF_CHKRSL);
    int32_t n = 0;
    for (int c : {53, 57, 61, 64, 75, 76, 9}) {
      chkrsl_rec r = finding(c);
      wfc_writ(WF_CHKRSL, n++, 1, &r);
    }
    for (int i = 0; i < extra; ++i) {
      chkrsl_rec r = finding(75);
      wfc_writ(WF_CHKRSL, n++, 1, &r);
    }
  };
  seed(0);
  EXPECT_EQ(data_check(0), 0);
  // Mode 0 keeps only 75 and 76 of the seven seeded codes, and with those kept no code 0 record is
  // added.
  EXPECT_EQ(codes(), (std::vector<int>{75, 76}));
  // Seeded afresh because the run above rewrote the file without the other five.
  seed(0);
  at(x_edge(1, 0, 2)).flags &= ~EDGE_WALL;
  EXPECT_EQ(data_check(1), 1) << "kept findings are not counted again";
  // Mode 1 drops only 9. The first 61 is the new finding, the second the seeded one.
  EXPECT_EQ(codes(), (std::vector<int>{61, 53, 57, 61, 64, 75, 76}));
  EXPECT_STREQ(findings()[1].category, "other");
  // At most 64 are kept.
  seed(70);
  data_check(1);
  // Of the 77 seeded records 76 qualify, 64 stay, and the edge still open adds its 61 in front:
  // 65.
  EXPECT_EQ(findings().size(), 65u);
}

TEST_F(Check, PlacesFollowTheCellKindAndABadCellIsRefused) {
  load(two_storeys());
  ASSERT_EQ(data_check(0), 0);  // record 0: no findings; the records below follow it
  const kobu_test::cell n = node(2, 1, 1), e = y_edge(3, 1, 2);
  const check_cell cn{n.x, n.y, n.z}, ce{e.x, e.y, e.z}, bad{1, 1, 7};
  EXPECT_EQ(check_record_add(60, &cn, CHECK_LIGHT, 4, 1.5, CHECK_NUM_WLIST), 0);
  EXPECT_EQ(check_record_add(9, &ce, CHECK_HEAVY, 0, 0, CHECK_NUM_GLIST), 1);
  EXPECT_EQ(check_record_add(9, &bad, CHECK_HEAVY, 0, 0, CHECK_NUM_GLIST), -1);
  EXPECT_NE(runlog().find(sj("位置不正")), std::string::npos);
  const auto f = findings();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_STREQ(f[1].place, sj("2F階,X方向3,Y方向2"));
  // The list number is passed 0-based and stored 1-based, so 4 becomes 5.
  EXPECT_EQ(f[1].count, 5);
  EXPECT_EQ(f[1].value, 1.5f);
  EXPECT_STREQ(f[2].place, sj("RF階,Y方向X4通り,2番目"));
  EXPECT_EQ(f[2].x, 4);
  EXPECT_EQ(f[2].y, 2);
}

TEST_F(Check, AStepWithoutMemoryCountsAsAHeavyFinding) {
  load(two_storeys());
  // Bound after the load, so that only the check runs short of memory.
  seam_alloc_bind([](size_t) -> void* { return nullptr; });
  script("answer cancel\n");
  EXPECT_GE(data_check(0), 1);
  EXPECT_NE(box().find("buf malloc error"), std::string::npos) << box();
  script("answer cancel\nanswer ok\n");
  command_exec(55);
  // The allocator is global and must be restored; the checks before this line are EXPECTs, so a
  // failure cannot skip it.
  seam_alloc_bind(nullptr);
  EXPECT_NE(box().find("個のエラーあり"), std::string::npos) << box();
}

TEST_F(Check, CommandFiftyTwoWritesAndShowsTheReport) {
  load(two_storeys());
  command_exec(52);
  EXPECT_EQ(recorded("viewer "), (std::vector<std::string>{"C:\\DATA\\zd001\\CHECK.TXT"}));
  EXPECT_NE(report().find(sj("エラーはありません")), std::string::npos);
}

}  // namespace
