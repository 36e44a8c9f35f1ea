// Storey and element tables, the stage-0 file initialisation and the small services.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "platform/plat_file.h"
#include "tests/engine/control/engine_test.h"

namespace {

// Builds the engine's storey, element and member-load tables from small made-up buildings and
// compares them with values worked out by hand. A test lays a Building, alters it, loads it, and
// replaces single data files with Building::put after the load, so that the replacement is what
// gets read. The tables are filled in order: stor_load, then elms_load, then kj_files_init, all
// working on the state behind calc_tables(). Results are read back from that state, from the raw
// bytes of the written files, and from the run log and error output. Later tests cover grid
// points, point loads, neutral factors, axial sums and record sizes.
class Tables : public EngineTest {};

// The record starts zeroed, so a name shorter than its field is padded with zeros. A name as long
// as the field would be copied without a terminator.
wekst_rec row(const char* beam, const char* storey, int32_t h, int16_t kind, int16_t group) {
  wekst_rec w{};
  std::strncpy(w.beam_level, beam, sizeof w.beam_level);
  std::strncpy(w.storey, storey, sizeof w.storey);
  w.height = h;
  w.kind = kind;
  w.group_index = group;
  return w;
}

wkouzsn_rec drop(int32_t d1, int32_t d2) {
  wkouzsn_rec r{};
  r.drop1 = d1;
  r.drop2 = d2;
  return r;
}

// A computed value of 1 marks a storey whose area is left to stage 0; with 0 the two areas given
// here are the designer's and are taken over as they stand.
s_s_rec areas(float a, float c, int16_t computed) {
  s_s_rec s{};
  s.area = a;
  s.cant_area = c;
  s.computed = computed;
  return s;
}

// Three levels; the upper two form one storey group.
Building grouped() {
  Building b;
  b.nz = 3;
  b.lay();
  // Rows run from the top down, and three levels need four of them. The heights of level i come
  // from row 3 - i, so the 2800 of the top row enters no storey height.
  b.wekst = {row("R", "3F", 2800, 1, 1), row("3FL", "2F", 3100, 1, 1), row("2FL", "1F", 2900, 1, 0),
             row("1FL", "FD", 500, 1, 0)};
  b.drops = {drop(0, 0), drop(0, 0), drop(300, 50), drop(100, 20)};
  return b;
}

TEST_F(Tables, StoreyTableSumsHeightsPerGroupAndTakesTheNamesOfTheGroupsTop) {
  Building b = grouped();
  load(b);
  // Also top down, with one row per level: the 10 of the last row belongs to level 0, and the
  // first row leaves level 2 to be computed.
  Building::put(WF_S_S, std::vector<s_s_rec>{areas(0, 0, 1), areas(20, 2, 0), areas(10, 1, 0)});
  ASSERT_EQ(stor_load(0), 0) << runlog();
  const kw_stor_rec* t = calc_tables().stor;
  ASSERT_EQ(calc_tables().storeys, 3);
  // Level 0 takes its storey name and height from row 3 but its beam name and group from row 2,
  // the row above. Names follow the top level of a group, so for a group of several levels both
  // come from higher rows.
  EXPECT_STREQ(t[0].name, "2FL");
  EXPECT_STREQ(t[0].name2, "FD");
  EXPECT_FLOAT_EQ(t[0].h, 0.5f);
  // The drop at the foot of the storey is added and the one at its head taken off, in millimetres:
  // 0.5 + (100 - 300) / 1000 gives 0.3 m, and the second drop gives 0.5 + (20 - 50) / 1000 = 0.47
  // m.
  EXPECT_FLOAT_EQ(t[0].h_drop1, 0.5f + (100 - 300) / 1000.0f);
  EXPECT_FLOAT_EQ(t[0].h_drop2, 0.5f + (20 - 50) / 1000.0f);
  EXPECT_EQ(t[0].group, 0);
  EXPECT_EQ(t[0].kind, 1);
  EXPECT_FLOAT_EQ(t[0].si, 10.0f);
  EXPECT_FLOAT_EQ(t[0].csi, 1.0f);
  EXPECT_EQ(t[0].sif, 0);
  // The upper group: 2.9 m then 2.9 + 3.1 m, both named after the top entry.
  EXPECT_FLOAT_EQ(t[1].h, 2.9f);
  // Heights add up from the foot of the group, not from the foot of the building: the 0.5 m of
  // level 0 is in another group and stays out of the 6.0 m.
  EXPECT_FLOAT_EQ(t[2].h, 6.0f);
  for (int i : {1, 2}) {
    EXPECT_STREQ(t[i].name, "R") << i;
    EXPECT_STREQ(t[i].name2, "2F") << i;
    EXPECT_EQ(t[i].group, 1);
  }
  EXPECT_FLOAT_EQ(t[1].si, 20.0f);
  EXPECT_EQ(t[2].sif, 1);
  EXPECT_FLOAT_EQ(t[2].si, 0.0f);
  const kicnt_rec& k = calc_tables().kicnt;
  EXPECT_EQ(k.above, 2);  // three levels: two storeys above the lowest
  EXPECT_EQ(k.x_lines1, 1);
  EXPECT_EQ(k.y_lines1, 1);
  EXPECT_NE(runlog().find("[   FD][  2FL]Z(0)B(1)H(0.500000)SI(10.000000)CSI(1.000000)SIF(0)"),
            std::string::npos)
      << runlog();
}

TEST_F(Tables, ARunFromStageTwoKeepsTheStoredAreas) {
  Building b = grouped();
  load(b);
  std::vector<kw_stor_rec> kept(3);
  // S_S offers 20 for this level, so 99 in the result can only have come from KW_STOR. Level 0 is
  // stored as 0 and must stay 0 although S_S offers 10.
  kept[1].si = 99.0f;
  kept[1].sif = 1;
  Building::put(WF_KW_STOR, kept);
  Building::put(WF_S_S, std::vector<s_s_rec>{areas(0, 0, 1), areas(20, 2, 0), areas(10, 1, 0)});
  ASSERT_EQ(stor_load(2), 0);
  EXPECT_FLOAT_EQ(calc_tables().stor[1].si, 99.0f);
  EXPECT_EQ(calc_tables().stor[1].sif, 1);
  EXPECT_FLOAT_EQ(calc_tables().stor[0].si, 0.0f);
}

// A run from stage 1 does not compute the areas that S_S leaves to stage 0: it keeps those
// stage 0 stored, and takes the designer's from S_S.
TEST_F(Tables, ARunFromStageOneKeepsTheAreasStageZeroComputed) {
  Building b = grouped();
  load(b);
  std::vector<kw_stor_rec> kept(3);
  kept[2].si = 72.873f;
  kept[2].csi = 2.898f;
  kept[2].sif = 1;
  // The stored 5 must lose to the 20 of S_S, whose row for this level is not marked as computed.
  // Level 2 is marked, so its stored pair survives along with the flag.
  kept[1].si = 5.0f;  // S_S gives this one
  Building::put(WF_KW_STOR, kept);
  Building::put(WF_S_S, std::vector<s_s_rec>{areas(0, 0, 1), areas(20, 2, 0), areas(10, 1, 0)});
  ASSERT_EQ(stor_load(1), 0);
  const kw_stor_rec* t = calc_tables().stor;
  EXPECT_FLOAT_EQ(t[2].si, 72.873f);
  EXPECT_FLOAT_EQ(t[2].csi, 2.898f);
  EXPECT_EQ(t[2].sif, 1);
  EXPECT_FLOAT_EQ(t[1].si, 20.0f);
  EXPECT_EQ(t[1].sif, 0);
  // Stage 0 computes them afresh.
  elms_free();
  // Nothing in this test saves the tables, so KW_STOR still holds 72.873; the zero expected below
  // shows that stage 0 disregards the stored area.
  ASSERT_EQ(stor_load(0), 0);
  EXPECT_FLOAT_EQ(calc_tables().stor[2].si, 0.0f);
}

TEST_F(Tables, MissingOrShortStoreyListsAreRefused) {
  Building b = grouped();
  load(b);
  Building::put(WF_WEKST, std::vector<wekst_rec>{});
  EXPECT_EQ(stor_load(0), -1);
  EXPECT_NE(cerr().find("7002 "), std::string::npos);
  elms_free();
  Building::put(WF_WEKST, std::vector<wekst_rec>(3));  // one row short of levels + 1
  EXPECT_EQ(stor_load(0), -1);
  EXPECT_NE(runlog().find("WEKST Count Error(3<4)"), std::string::npos);
}

TEST_F(Tables, MemberLabelsNameLineSpanMemberAndStorey) {
  char t[MEMBER_LABEL_SIZE];
  // On the lattice a grid line has an odd coordinate and a span an even one. Here y = 1 is line (1
  // + 1) / 2 = 1 and x = 4 is span 4 / 2 = 2; member 0 gives A and level 0 gives 1, hence
  // Y01-02A1.
  member_label(4, 1, 0, 0, t);
  EXPECT_STREQ(t, "Y01-02A1");
  member_label(3, 4, 1, 2, t);
  EXPECT_STREQ(t, "X02-02C2");
}

// A 1 x 1 span model of two levels with wall columns, a girder with an attached beam, a
// small beam and a non-bearing wall.
Building members() {
  Building b;
  b.lay();
  elm_rec& e = b.element(2, 1, 0);
  e.P = 1;
  e.N = 3;
  e.atm[0].P = ATM_WALL_COLUMN;
  e.atm[0].FRD = 0;
  e.atm[1].P = ATM_GIRDER | ATM_BEAM_FIRST;
  e.atm[1].FRD = 1;
  e.atm[1].cga_count = 1;
  e.atm[1].CGA[0].FRD = 2;
  e.atm[2].P = ATM_NON_BEARING;
  // Larger than both record counts set below, yet the initialisation must succeed and the expected
  // files hold nothing for this wall.
  e.atm[2].FRD = 7;
  elm_rec& f = b.element(1, 2, 1);
  f.P = 2;
  f.N = 1;
  f.atm[0].P = ATM_WALL_COLUMN;
  f.atm[0].FRD = 1;
  elm_rec& g = b.element(3, 4, 0);
  g.P = 2;
  g.N = 1;
  g.atm[0].P = ATM_SMALL_BEAM;
  g.atm[0].FRD = 0;
  // It carries the same column record number 0 as the first element, so if unused elements were
  // not skipped, the label Y01-01A1 in record 0 would be at risk of being overwritten.
  elm_rec& h = b.element(2, 3, 1);  // direction byte 0: not in use
  h.N = 1;
  h.atm[0].P = ATM_WALL_COLUMN;
  h.atm[0].FRD = 0;
  b.kicnt.count[KICNT_COLUMNS] = 2;
  b.kicnt.count[KICNT_GIRDERS] = 3;
  b.gl.resize(2);
  return b;
}

// Builds the expected raw record: label from byte 0, an optional letter at byte 9, then three
// 16-bit values at 10, 12 and 14, and zeros up to the full size. The letter tells the attached
// beam from the girder, whose label it shares.
std::string labelled(size_t size, const char* label, int16_t on_x, int16_t line, int16_t level,
                     char ninth = 0) {
  std::string r(size, '\0');
  std::memcpy(r.data(), label, std::strlen(label));
  if (ninth) r[9] = ninth;
  std::memcpy(r.data() + 10, &on_x, 2);
  std::memcpy(r.data() + 12, &line, 2);
  std::memcpy(r.data() + 14, &level, 2);
  return r;
}

TEST_F(Tables, FileInitialisationWritesOneLabelledRecordPerLoadRecord) {
  Building b = members();
  load(b);
  // Ten old records, more than the three girders need, so leftovers would show in the comparison.
  // The two KW_MTD records serve the same end: that file must come out empty.
  Building::put(WF_KW_KJG, std::vector<std::array<char, 424>>(10, std::array<char, 424>{'z'}));
  Building::put(WF_KW_MTD, std::vector<std::array<char, 88>>(2));
  ASSERT_EQ(stor_load(0), 0);
  ASSERT_EQ(elms_load(), 0);
  ASSERT_EQ(kj_files_init(), 0) << runlog();
  const std::string girders = labelled(424, "X02-02A1", 1, 1, 0) + labelled(424, "Y01-01B1", 0, 0, 0) +
                              labelled(424, "Y01-01B1", 0, 0, 0, 'B');
  // The second column stands on level 1, which its label shows as storey 2, while its stored level
  // is 0.
  const std::string columns = labelled(132, "Y01-01A1", 0, 0, 0) + labelled(132, "X01-01A2", 1, 0, 0);
  for (const char* n : {"KW_KJG", "KW_KJGB", "KW_KJGJ"}) EXPECT_EQ(records(n), girders) << n;
  for (const char* n : {"KW_KJC", "KW_KJCB", "KW_KJCJ"}) EXPECT_EQ(records(n), columns) << n;
  EXPECT_EQ(records("KW_MTD"), "");
  std::string kjp;
  // One 200-byte record per node, with x running fastest, then y, then level: 2 x 2 x 2 = 8
  // records for this building.
  for (int16_t level = 0; level < 2; ++level)
    for (int16_t y = 0; y < 2; ++y)
      for (int16_t x = 0; x < 2; ++x) {
        std::string r(200, '\0');
        std::memcpy(r.data(), &x, 2);
        std::memcpy(r.data() + 2, &y, 2);
        std::memcpy(r.data() + 4, &level, 2);
        kjp += r;
      }
  EXPECT_EQ(records("KW_KJP"), kjp);
}

TEST_F(Tables, LoadRecordNumbersOutsideTheCountsAreSkipped) {
  Building b = members();
  // With three girder records the valid numbers are 0 to 2. Record 2 then gets no label, and the
  // file must still have three records, the last one all zeros.
  b.element(2, 1, 0).atm[1].CGA[0].FRD = 3;  // one past the girder records
  load(b);
  ASSERT_EQ(stor_load(0), 0);
  ASSERT_EQ(elms_load(), 0);
  ASSERT_EQ(kj_files_init(), 0);
  EXPECT_EQ(records("KW_KJG").size(), 3u * 424u);
  EXPECT_EQ(records("KW_KJG").substr(2 * 424), std::string(424, '\0'));
  EXPECT_NE(runlog().find("KW_KJG Record Number Error(3) X(2)Y(1)Z(0)"), std::string::npos);
  // Corrupt counts, and counts beyond the member-load files' capacities (3200 columns, 32000
  // girders), stop the initialisation with the count message.
  for (const auto& [columns, girders] : {std::pair{-1, 2}, std::pair{3201, 2}, std::pair{2, 32001}}) {
    // The counts are changed directly in the loaded tables, so the check has to be made by
    // kj_files_init itself, whatever the loaders accepted.
    calc_tables().kicnt.count[KICNT_COLUMNS] = columns;
    calc_tables().kicnt.count[KICNT_GIRDERS] = girders;
    EXPECT_EQ(kj_files_init(), -1) << columns << " " << girders;
    EXPECT_NE(runlog().find("KICNT Count Error(" + std::to_string(columns) + "," +
                            std::to_string(girders) + ")"),
              std::string::npos);
  }
  // At the capacities the files are made.
  calc_tables().kicnt.count[KICNT_COLUMNS] = 3200;
  calc_tables().kicnt.count[KICNT_GIRDERS] = 2;
  EXPECT_EQ(kj_files_init(), 0) << runlog();
}

TEST_F(Tables, ElementAccessChecksCellKindAndNumber) {
  Building b = members();
  b.element(3, 4, 0).FCNT = 77;
  b.cell(2, 3, 0).element = 9999;  // beyond the element table
  load(b);
  ASSERT_EQ(stor_load(0), 0);
  ASSERT_EQ(elms_load(), 0);
  elm_rec* e = ELMS(3, 4, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->FCNT, 77);
  EXPECT_EQ(ELMS(-1, 0, 0), nullptr);
  EXPECT_NE(cerr().find(s("7003 エレメントアクセス位置不正")), std::string::npos) << cerr();
  EXPECT_NE(runlog().find("ELMS Access Over (-1,0,0)"), std::string::npos);
  // One span gives a lattice of 5 positions, 0 to 4, so 5 is the first beyond it; likewise level 2
  // is the first beyond the two levels.
  EXPECT_EQ(ELMS(5, 0, 0), nullptr);
  EXPECT_EQ(ELMS(0, 0, 2), nullptr);
  EXPECT_EQ(ELMS(1, 1, 0), nullptr);  // a node
  EXPECT_EQ(ELMS(2, 3, 0), nullptr);  // element number out of range
  EXPECT_NE(runlog().find("ELMS Access Over (2,3,0)"), std::string::npos);
}

// The end of a run saves the element tables only when a stage changed them, and then the
// whole changed table.
TEST_F(Tables, TheElementTableIsSavedOnlyWhenARunChangedIt) {
  Building b = members();
  load(b);
  ASSERT_EQ(stor_load(0), 0);
  ASSERT_EQ(elms_load(), 0);
  const calc_tables_state& t = calc_tables();
  const int64_t table = static_cast<int64_t>(t.elements) * static_cast<int64_t>(sizeof(elm_rec));
  ASSERT_GT(table, 0);
  auto written = [] {
    // The counter runs on across calls, so only the difference counts. The files are closed before
    // the second reading so that anything written on closing is included. Each call is itself a
    // save, which is why the last check below can expect the table to be left out again.
    const int64_t b0 = plat_fault_counters().bytes_written;
    EXPECT_EQ(calc_state_save(), 0);
    wfc_closeall();
    return plat_fault_counters().bytes_written - b0;
  };
  EXPECT_LT(written(), table);  // nothing changed: KICNT, KW_STOR and CCPM only
  elm_rec* e = ELMS(3, 4, 0);
  ASSERT_NE(e, nullptr);
  e->FCNT = 55;
  EXPECT_GE(written(), table);
  elm_rec back{};
  // The position in the loaded table is also the record number in WL_ELM, so the changed element
  // can be read back alone.
  const int32_t at = static_cast<int32_t>(e - t.elm);
  ASSERT_EQ(wfc_read(WF_WL_ELM, at, 1, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.FCNT, 55);
  EXPECT_LT(written(), table);  // saved once, unchanged since
}

TEST_F(Tables, ElementsWithoutCountsAreRefused) {
  Building b;
  b.lay();
  b.kicnt.count[KICNT_ELEMENTS] = 0;
  load(b);
  ASSERT_EQ(stor_load(0), 0);
  EXPECT_EQ(elms_load(), -1);
  EXPECT_NE(cerr().find("7001 "), std::string::npos);
  EXPECT_TRUE(logged("自動処理を実行してからにしてもらえないでしょうか"));
}

TEST_F(Tables, PointsAlongAGridLine) {
  Building b;
  b.sx = b.sy = 2;
  b.span = 1000;
  b.angle_deg = 30.0;
  b.lay();
  load(b);
  const pseg_rec n = b.pseg[static_cast<size_t>(b.cell(3, 3, 1).index)];
  struct Case {
    int x, y;
    int16_t dx, dy;
    int32_t px, py;
  } cases[] = {
      {3, 3, 1000, 0, 866, 500},    // along the 30-degree line
      {3, 3, 0, 500, -250, 433},    // along the crossing line at 120 degrees
      {3, 3, 0, 0, 0, 0},
      {1, 3, -300, 0, 300, 0},      // first line: no node before it, +x
      {3, 5, 0, 200, 200, 0},       // last line: +x also for a y offset
  };
  // An offset is turned to the direction of its grid line: 1000 at 30 degrees gives 866 and 500,
  // and 500 at 120 degrees gives -250 and 433. On the outer lines tested, the length alone goes
  // along +x, so -300 becomes +300. The height stays that of the node.
  for (const Case& c : cases) {
    const pseg_rec m = b.pseg[static_cast<size_t>(b.cell(c.x, c.y, 1).index)];
    const int16_t off[2] = {c.dx, c.dy};
    int32_t p[3];
    grid_offset_point(c.x, c.y, 1, off, p);
    EXPECT_EQ(p[0], m.x + c.px) << c.x << "," << c.y;
    EXPECT_EQ(p[1], m.y + c.py) << c.x << "," << c.y;
    EXPECT_EQ(p[2], m.z);
  }
  EXPECT_EQ(n.z, 3000);
}

alod_rec point_load(const char* name, uint8_t on) {
  alod_rec r{};
  std::strncpy(r.name, name, sizeof r.name);
  r.active = on;
  return r;
}

TEST_F(Tables, PointLoadsComeLastFirstSkippingUnmarkedAndEmptyRecords) {
  // The return value is the record number counted from 1, and 0 marks the end. Going backwards, C
  // is record 4, the unnamed record 3 and the switched-off B are passed over, and A is record 1.
  // An active value of 2 counts as switched on.
  Building::put(WF_ALOD, std::vector<alod_rec>{point_load("A", 1), point_load("B", 0),
                                              point_load("", 1), point_load("C", 2)});
  wfc_closeall();
  alod_rec r;
  EXPECT_EQ(alod_next(&r), 4);
  EXPECT_STREQ(r.name, "C");
  EXPECT_EQ(alod_next(&r), 1);
  EXPECT_STREQ(r.name, "A");
  EXPECT_EQ(alod_next(&r), 0);
  EXPECT_EQ(alod_next(&r), 4);  // a new iteration
  // The iteration begun just above has only returned record 4, so it is dropped before a file of
  // two records takes the place of the old one.
  alod_reset();
  Building::put(WF_ALOD, std::vector<alod_rec>{point_load("A", 0), point_load("B", 0)});
  EXPECT_EQ(alod_next(&r), 0);
  EXPECT_EQ(alod_next(&r), 0);
}

TEST_F(Tables, NeutralFactorsKeepTheRestOfTheRecords) {
  Building b;
  b.nz = 4;
  b.lay();
  b.rcnt.above = 2;
  b.rcnt.basement = 1;
  load(b);
  kw_gou_rec g{};
  // Fills everything ahead of the factors with 7 and leaves the factors at 0, so the test can tell
  // kept bytes from rewritten ones.
  std::memset(&g, 7, offsetof(kw_gou_rec, factor));
  Building::put(WF_KW_GOU, std::vector<kw_gou_rec>{g, g});
  gohen_default();
  const std::string gou = records("KW_GOU"), hen = records("KW_HEN");
  ASSERT_EQ(gou.size(), 160u);
  ASSERT_EQ(hen.size(), 3u * 88u);
  for (int i = 0; i < 2; ++i) {
    // Records are 80 bytes long: byte 5 lies in the part to be kept, and the two factors fill
    // bytes 72 to 79.
    EXPECT_EQ(gou[static_cast<size_t>(80 * i + 5)], 7);
    float f[2];
    std::memcpy(f, gou.data() + 80 * i + 72, sizeof f);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[1], 1.0f);
  }
  for (int i = 0; i < 3; ++i) {
    float f[4];
    std::memcpy(f, hen.data() + 88 * i + 72, sizeof f);
    for (float v : f) EXPECT_EQ(v, 1.0f);
  }
}

TEST_F(Tables, TheAxialSumsOfTheLowestLevelAreLogged) {
  // Sets just the fields the sums depend on: direction at byte 10, level at 14, load at 64 and
  // seismic load at 72.
  auto column = [](int16_t level, int16_t on_x, float load, float seismic) {
    std::array<char, 132> r{};
    std::memcpy(r.data() + 10, &on_x, 2);
    std::memcpy(r.data() + 14, &level, 2);
    std::memcpy(r.data() + 64, &load, 4);
    std::memcpy(r.data() + 72, &seismic, 4);
    return r;
  };
  Building::put(WF_KW_KJC, std::vector<std::array<char, 132>>{
                               column(0, 0, 10.5f, 1.0f), column(0, 1, 20.25f, 2.0f),
                               column(1, 0, 1000.0f, 1000.0f), column(0, 0, 4.5f, 0.5f)});
  axial_sum_log();
  // Columns with direction 0 go into the X sum: 10.5 + 4.5 = 15. The one with direction 1 makes Y
  // 20.25, and together they give 35.25. The 1000 on level 1 would show at once if upper levels
  // were added.
  EXPECT_TRUE(logged("最下層の軸力合計の集計      [X(15.00)+Y(20.25)]=[35.25]")) << runlog();
  EXPECT_TRUE(logged("最下層の軸力合計の集計(地震)[X(1.50)+Y(2.00)]=[3.50]"));
}

}  // namespace

namespace {

// The engine's records agree with the catalogue of their files.
TEST(EngineRecords, SizesAgreeWithTheCatalogue) {
  struct Row {
    int number;
    const char* name;
    size_t size;
  } rows[] = {
      {WF_KICNT, "KICNT", sizeof(kicnt_rec)},       {WF_KW_STOR, "KW_STOR", sizeof(kw_stor_rec)},
      {WF_S_S, "S_S", sizeof(s_s_rec)},             {WF_WKOUZSN, "WKOUZSN", sizeof(wkouzsn_rec)},
      {WF_KW_KJP, "KW_KJP", sizeof(kw_kjp_rec)},    {WF_KW_GOU, "KW_GOU", sizeof(kw_gou_rec)},
      {WF_KW_HEN, "KW_HEN", sizeof(kw_hen_rec)},    {WF_KW_KJG, "KW_KJG", KW_KJG_SIZE},
      {WF_KW_KJC, "KW_KJC", KW_KJC_SIZE},           {WF_KW_KJGB, "KW_KJGB", KW_KJG_SIZE},
      {WF_KW_KJCB, "KW_KJCB", KW_KJC_SIZE},         {WF_KW_KJGJ, "KW_KJGJ", KW_KJG_SIZE},
      {WF_KW_KJCJ, "KW_KJCJ", KW_KJC_SIZE},         {WF_JIS_K, "JIS_K", sizeof(jis_k_rec)},
      {WF_HOKE, "HOKE", sizeof(hoke_rec)},
  };
  for (const Row& r : rows) {
    // Looking up by number and then comparing name and size also catches two entries that have
    // been swapped.
    const wfc_cat_entry* e = wfc_cat_find(r.number);
    ASSERT_NE(e, nullptr) << r.name;
    EXPECT_STREQ(e->name, r.name);
    EXPECT_EQ(static_cast<size_t>(e->recsize), r.size) << r.name;
  }
}

}  // namespace

namespace {

class Guard : public EngineTest {};

TEST_F(Guard, FilesOfAnotherRecordSizeAreNeitherTrustedNorOverwritten) {
  // KW_WARN in its older 336-byte form: loaded as empty, never written back over.
  const std::string old = header("KW_WARN", 336, 1) + std::string(336, '\x11');
  put("C:\\DATA\\zd001\\KW_WARN.DAT", old);
  warn_stage_clear(0);
  EXPECT_EQ(warn_record().rec.flag[5], 0);
  EXPECT_EQ(warn_save(), -1);
  wfc_closeall();
  EXPECT_EQ(file("C:\\DATA\\zd001\\KW_WARN.DAT"), old);
  EXPECT_NE(runlog().find("KW_WARN Record Size Error(336)"), std::string::npos) << runlog();
}

TEST_F(Guard, AnElementFileShorterThanItsCountStopsTheRun) {
  Building b;
  b.lay();
  load(b);
  // Put after the load, it replaces the full element file while the element count stays as laid,
  // so the read comes up short.
  Building::put(WF_WL_ELM, std::vector<elm_rec>(3));
  ASSERT_EQ(stor_load(0), 0);
  EXPECT_EQ(elms_load(), -1);
  EXPECT_NE(runlog().find("WL_ELM Read Error"), std::string::npos);
  EXPECT_NE(cerr().find("7001 "), std::string::npos);
}

}  // namespace
