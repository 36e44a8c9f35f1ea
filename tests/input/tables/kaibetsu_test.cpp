// The per-storey records: the reset with its defaults, the floor selection of the per-storey
// commands, the shear reduction tables, and the tables a new model runs.
#include "common/recfile/catalogue.h"
#include "common/recfile/records/storey.h"
#include "platform/plat_text.h"
#include "tests/input/tables/tables_fixture.h"

namespace {

class Kaibetsu : public Tables {
 protected:
  win_event_rec press(int code, int x, int y) {
    win_event_rec ev{};
    ev.code = code;
    ev.x = static_cast<int16_t>(x);
    ev.y = static_cast<int16_t>(y);
    ev.slot = 4;
    return ev;
  }
};

// The default record of each per-storey file, written out field by field.
struct expected_file {
  const char* name;
  int number, size;
  bool per_storey;
  std::string record;
};

std::string rec(int size, std::initializer_list<std::pair<int, int16_t>> ints,
                std::initializer_list<std::pair<int, float>> reals = {}) {
  std::string b(static_cast<size_t>(size), '\0');
  for (const auto& [at, v] : ints) std::memcpy(&b[static_cast<size_t>(at)], &v, 2);
  for (const auto& [at, v] : reals) std::memcpy(&b[static_cast<size_t>(at)], &v, 4);
  return b;
}

std::vector<expected_file> expected() {
  const std::string mc = rec(80, {{0, 120}, {2, 150}, {4, 180}, {6, 120}, {8, 150}, {10, 180},
                                  {16, 1}, {18, 2}, {20, 3}, {22, 4}, {24, 1}, {26, 2}, {28, 3},
                                  {30, 4}});
  std::initializer_list<std::pair<int, float>> ones = {
      {0, 1.f}, {4, 1.f}, {8, 1.f}, {12, 1.f}, {16, 1.f}, {20, 1.f}, {24, 1.f}, {28, 1.f},
      {32, 1.f}, {36, 1.f}, {40, 1.f}, {44, 1.f}, {48, 1.f}, {52, 1.f}, {56, 1.f}, {60, 1.f}};
  return {
      {"SO_GS", 32, 40, false, rec(40, {{0, 1}, {4, 1}, {8, 4}, {10, 150}, {12, 1820}, {14, 910}})},
      {"KI_WL", 31, 108, false,
       rec(108, {{0, 1}, {2, 4}, {20, 2}, {22, 1}, {24, 1}, {26, 6}, {28, 10}, {52, 4}, {54, 4},
                 {56, 1}, {58, 1}})},
      {"O_WARI", 35, 96, false, rec(96, {}, ones)},
      {"S_S", 34, 44, false, rec(44, {{8, 1}}, {{0, 0.00001f}})},
      {"SO_GP", 38, 56, false, rec(56, {}, {{0, 6.f}, {4, 6.f}})},
      {"KI_MC", 57, 80, true, mc},
      {"KI_MG", 60, 80, false, mc},
      {"KI_QI", 33, 68, false, rec(68, {})},
      {"KI_HOXY", 59, 40, true, rec(40, {})},
      {"WIND", 42, 56, true, rec(56, {})},
      {"KI_HY", 46, 256, true, rec(256, {}, {{0, 0.3f}, {4, 0.3f}})},
      {"KI_GH", 215, 52, false, rec(52, {})},
  };
}

TEST_F(Kaibetsu, TheResetWritesEveryFileWithItsDefaultsByteForByte) {
  kobu_test::building b;
  b.above = 2;  // 3 levels, 2 storeys
  load(b);
  ASSERT_EQ(kaibetsu_reset(), 0);
  wfc_closeall();
  const auto files = expected();
  ASSERT_EQ(files.size(), static_cast<size_t>(storey_file_count));
  for (size_t i = 0; i < files.size(); ++i) {
    const expected_file& f = files[i];
    SCOPED_TRACE(f.name);
    EXPECT_EQ(storey_files[i].number, f.number);  // the order of the reset
    EXPECT_EQ(wfc_cat_find(f.number)->recsize, f.size);
    const int count = f.per_storey ? 2 : 3;
    const std::string bytes = dat(f.name);
    ASSERT_EQ(bytes.size(), 40u + static_cast<size_t>(f.size * count));
    EXPECT_EQ(i32(bytes, 24), count);
    for (int r = 0; r < count; ++r)
      EXPECT_EQ(bytes.substr(40 + static_cast<size_t>(f.size * r), static_cast<size_t>(f.size)),
                f.record)
          << r;
  }
}

TEST_F(Kaibetsu, SelectionsListStoreysOrLevelsAndFillAnEmptyFile) {
  kobu_test::building b;
  b.above = 2;
  load(b);
  wfc_clear(WF_KI_WL);
  // Command 9 (階選択): one entry per storey; the empty file gets that many records.
  ASSERT_EQ(floor_select_command(9), 0);
  EXPECT_EQ(wfc_rcnt(WF_KI_WL), 2);
  EXPECT_EQ(g_app.entry, 1);
  EXPECT_EQ(g_tables_kind, 9);
  EXPECT_EQ(floor_select_selected(), 0);
  // 層選択 of command 10 has one entry more: a press below the third entry finds nothing.
  ASSERT_EQ(floor_select_command(10), 0);
  win_event_rec ev = press(WIN_EV_LDOWN, 20, 16 * (8 - 2) + 8);
  floor_select_click(&ev);
  EXPECT_EQ(floor_select_selected(), 2);
  EXPECT_EQ(g_app.entry, 3);
  ev = press(WIN_EV_LDOWN, 20, 16 * (8 - 3) + 8);
  floor_select_click(&ev);
  EXPECT_EQ(floor_select_selected(), 2);
  EXPECT_EQ(floor_select_command(99), -1);
  floor_select_close();
  EXPECT_EQ(floor_select_selected(), -1);
  EXPECT_EQ(g_app.entry, 0);
  EXPECT_EQ(win_slots[4].state, 0);
}

TEST_F(Kaibetsu, PressesOnTheGridEdgeStayInTheCellsShown) {
  kobu_test::building b;
  b.above = 7;
  b.basement = 1;
  b.penthouse = 1;  // 10 levels: the second column of 層選択 holds entries 8 and 9
  load(b);
  ASSERT_EQ(floor_select_command(10), 0);
  // y 15 lies on the lowest row (7), not on the next column's first entry.
  win_event_rec ev = press(WIN_EV_LDOWN, 20, 15);
  floor_select_click(&ev);
  EXPECT_EQ(floor_select_selected(), 7);
  // x 777 lies in the last column shown, which is empty: the selection stays.
  ev = press(WIN_EV_LDOWN, 777, 100);
  floor_select_click(&ev);
  EXPECT_EQ(floor_select_selected(), 7);
  ev = press(WIN_EV_LDOWN, 110, 130);  // column 1, row 0
  floor_select_click(&ev);
  EXPECT_EQ(floor_select_selected(), 8);
}

TEST_F(Kaibetsu, ADoubleClickOpensTheEntrysSheetFormAndWritesItBack) {
  kobu_test::building b;
  b.above = 2;
  load(b);
  static std::string form;
  g_tables_hooks.sheet_form = [](int mode, const char* f, void* record, int32_t size) {
    form = std::to_string(mode) + f + " " + std::to_string(size);
    static_cast<unsigned char*>(record)[100] = 77;
    return 0;
  };
  ASSERT_EQ(floor_select_command(9), 0);
  win_event_rec ev = press(WIN_EV_DBLCLK, 20, 16 * (8 - 1) + 8);
  floor_select_click(&ev);
  EXPECT_EQ(form, "1ki_wl 108");  // the whole KI_WL record
  const std::string bytes = (wfc_closeall(), dat("KI_WL"));
  EXPECT_EQ(static_cast<unsigned char>(bytes[40 + 108 + 100]), 77);
  EXPECT_EQ(static_cast<unsigned char>(bytes[40 + 100]), 0);
}

TEST_F(Kaibetsu, TheSubfloorTableOfTheTopLevelTakesZeroAndRefusesNegatives) {
  kobu_test::building b;
  b.above = 2;
  load(b);
  wseg2_rec& e = g_model.wseg2[g_model.at(1, 2, 2).index];  // X line 0, first Y span, top
  e.line_length = 1500;
  e.reduction = 50;
  ASSERT_EQ(floor_select_command(83), 0);
  EXPECT_EQ(g_tables_kind, 27);
  script("type 0\nkey Enter\ntype -5\nkey Enter\nkey Esc\n");
  win_event_rec ev = press(WIN_EV_LDOWN, 120, 160);  // button 1 on the first entry
  floor_select_click(&ev);
  EXPECT_EQ(e.line_length, 0);
  EXPECT_EQ(e.reduction, 50.f);
  EXPECT_EQ(g_model.ccpm.kind_changed[27], 1);
}

TEST_F(Kaibetsu, TopPlatesNeedTwoSpansAcrossTheirLine) {
  kobu_test::building b;
  b.xspans = {910, 910};  // one Y span: the X lines have no edge in a second Y span
  load(b);
  const std::vector<wseg2_rec> before(g_model.wseg2, g_model.wseg2 + g_model.rcnt.wseg_count);
  // Only the Y half is offered: the cursor starts on Y line 0.
  script("type 700\nkey Esc\n");
  ASSERT_EQ(sheath_table(1, 1), 0);
  const int32_t at = g_model.at(4, 1, 1).index;
  for (int32_t i = 0; i < g_model.rcnt.wseg_count; ++i)
    EXPECT_EQ(g_model.wseg2[i].line_length, i == at ? 700 : before[static_cast<size_t>(i)].line_length) << i;
  model_free();
  wfc_closeall();

  // One span each way: no half has its edges.
  load(kobu_test::building{});
  script("answer ok\n");
  EXPECT_EQ(sheath_table(1, 1), -1);
  EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(Kaibetsu, ANewModelRunsTheStoreyTableTheSpanTableAndTheReset) {
  kobu_input_tables_bind();
  win_double::open(0, 616, 528);
  script("key Esc\nkey Esc\n");
  ASSERT_EQ(project_create("NEW", 2, 0, 0, 3, 1), LOAD_OK);
  EXPECT_EQ(records<wkai_rec>(WF_WKAI).size(), 4u);
  EXPECT_EQ(records<wspn_rec>(WF_WSPX).size(), 4u);
  EXPECT_EQ(wfc_rcnt(WF_KI_WL), 3);
  EXPECT_EQ(wfc_rcnt(WF_WIND), 2);
  EXPECT_EQ(node_at(3, 1, 2).x, 2730);
  EXPECT_EQ(node_at(3, 1, 2).z, 5400);
  EXPECT_EQ(records<wekst_rec>(WF_WEKST).size(), 4u);
}

}  // namespace
