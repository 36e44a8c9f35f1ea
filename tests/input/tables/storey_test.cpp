// The storey tables from scripted keys: the default table, the kind limit, the repeat of the
// row above on a new table, refused values, the inflection-point ratios, and the rebuild of
// WEKST, WKOUZSN and HAN_I when the storeys change.
#include "common/recfile/records/storey.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "tests/input/tables/tables_fixture.h"

namespace {

class Storey : public Tables {};

struct row_want {
  const char* beam;
  const char* storey;
  int32_t height, wall;
  uint8_t kind;
};

TEST_F(Storey, ANewTableTakesTheDefaultsAndIsWrittenWithItsDerivedFiles) {
  struct {
    int above, basement, penthouse;
    std::vector<row_want> rows;
  } cases[] = {
      {2, 0, 0,
       {{"RF   ", "", 0, 0, 0}, {"2F   ", "2F   ", 2700, 2450, 0}, {"1F   ", "1F   ", 2700, 2450, 0},
        {"FS   ", "F    ", 0, 0, 1}}},
      {1, 1, 1,
       {{"PHR  ", "", 0, 0, 0}, {"PH1F ", "PH1F ", 2700, 2450, 0}, {"1F   ", "1F   ", 2700, 2450, 0},
        {"B1F  ", "B1F  ", 3000, 3000, 0}, {"FS   ", "F    ", 0, 0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.above * 100 + c.basement * 10 + c.penthouse);
    kobu_test::building b;
    b.above = c.above;
    b.basement = c.basement;
    b.penthouse = c.penthouse;
    load(b);
    wfc_clear(WF_WKAI);
    script("key Esc\n");
    ASSERT_EQ(wkai_edit(), 0);
    const auto kai = records<wkai_rec>(WF_WKAI);
    ASSERT_EQ(kai.size(), c.rows.size());
    for (size_t r = 0; r < kai.size(); ++r) {
      EXPECT_EQ(text(kai[r].beam_level, 8), c.rows[r].beam) << r;
      EXPECT_EQ(text(kai[r].storey, 8), c.rows[r].storey) << r;
      EXPECT_EQ(kai[r].height, c.rows[r].height) << r;
      EXPECT_EQ(kai[r].wall_height, c.rows[r].wall) << r;
      EXPECT_EQ(kai[r].kind, c.rows[r].kind) << r;
    }
    // A new table sets every elevation from the heights: level z sits on the rows below it.
    const int nz = g_model.rcnt.nz;
    int32_t h = 0;
    for (int z = 0; z < nz; ++z) {
      EXPECT_EQ(node_at(0, 0, z).z, h) << z;
      h += c.rows[static_cast<size_t>(nz - 1 - z)].height;
    }
    EXPECT_EQ(g_model.rcnt.height, h);
    // WEKST, WKOUZSN and HAN_I follow with one row per WKAI row.
    EXPECT_EQ(records<wekst_rec>(WF_WEKST).size(), kai.size());
    const auto drops = records<wkouzsn_rec>(WF_WKOUZSN);
    const auto ratios = records<han_i_rec>(WF_HAN_I);
    ASSERT_EQ(drops.size(), kai.size());
    ASSERT_EQ(ratios.size(), kai.size());
    EXPECT_EQ(text(drops[1].storey, 8), c.rows[1].storey);
    EXPECT_EQ(ratios[1].ratio[0], 0.5f);
    EXPECT_EQ(ratios[1].ratio[1], 0.5f);
    model_free();
    wfc_closeall();
  }
}

TEST_F(Storey, TheKindIsEditableOnlyInTheLowStoreys) {
  struct {
    int above, penthouse;
    std::vector<int> rows;  // the editable rows
  } cases[] = {
      {2, 0, {2}},          // RF 2F 1F FS: only the lowest storey
      {6, 1, {5, 6, 7}},    // PHR PH1F 6F 5F 4F 3F 2F 1F FS: 3F, 2F and 1F
      {1, 0, {}},           // a single storey never
      {4, 0, {2, 3, 4}},    // RF 4F 3F 2F 1F FS: all but the top storey
  };
  for (const auto& c : cases) {
    const int n = c.above + c.penthouse + 2;
    std::vector<int> got;
    for (int r = 0; r < n; ++r)
      if (wkai_kind_editable(r, n, c.above, c.penthouse)) got.push_back(r);
    EXPECT_EQ(got, c.rows) << c.above << " " << c.penthouse;
  }
}

// Row 1's height becomes 3000, then Return on row 2's unchanged 2700. Each skipped cell takes
// one event (the rest of the Return before it).
const char* const kRepeatStoreys =
    "key Down\nkey Enter\nkey Enter\ntype 3000\nkey Enter\nkey Enter\n"  // (1,4) skipped
    "key Enter\nkey Enter\nkey Enter\nkey Esc\n";

TEST_F(Storey, ConfirmingAnUnchangedValueRepeatsTheRowAboveOnlyInANewTable) {
  kobu_test::building b;
  b.above = 2;
  load(b);
  wfc_clear(WF_WKAI);
  script(kRepeatStoreys);
  ASSERT_EQ(wkai_edit(), 0);
  auto kai = records<wkai_rec>(WF_WKAI);
  ASSERT_EQ(kai.size(), 4u);
  EXPECT_EQ(kai[1].height, 3000);
  EXPECT_EQ(kai[2].height, 3000);
  EXPECT_EQ(g_model.ccpm.kind_changed[2], 1);

  // The table is read from the file now: the same keys leave row 2 as stored.
  kai[1].height = kai[2].height = 2700;
  write(WF_WKAI, kai);
  ASSERT_EQ(kai_elev_set(g_model), 0);
  script(kRepeatStoreys);
  ASSERT_EQ(wkai_edit(), 0);
  kai = records<wkai_rec>(WF_WKAI);
  EXPECT_EQ(kai[1].height, 3000);
  EXPECT_EQ(kai[2].height, 2700);
  // The shift moved level 2 by the 300 mm the storey below it grew.
  EXPECT_EQ(node_at(0, 0, 1).z, 2700);
  EXPECT_EQ(node_at(0, 0, 2).z, 5700);
}

TEST_F(Storey, RefusedHeightsLeaveTheValueAndAKindOfFiveIsStored) {
  kobu_test::building b;
  b.above = 2;
  load(b);
  script("key Down\nkey Enter\nkey Enter\ntype 0\nkey Enter\nkey Enter\n"  // (1,4) skipped
         "key Enter\nkey Enter\ntype -5\nkey Enter\nkey Enter\ntype 5\nkey Enter\nkey Esc\n");
  ASSERT_EQ(wkai_edit(), 0);
  const auto kai = records<wkai_rec>(WF_WKAI);
  ASSERT_EQ(kai.size(), 4u);
  EXPECT_EQ(kai[1].height, 2700);
  EXPECT_EQ(kai[2].height, 2700);
  EXPECT_EQ(kai[2].kind, 5);
}

TEST_F(Storey, ASingleStoreyCannotKeepTheConcreteKind) {
  load(kobu_test::building{});
  auto kai = records<wkai_rec>(WF_WKAI);
  ASSERT_EQ(kai.size(), 3u);
  kai[1].kind = 1;
  write(WF_WKAI, kai);
  script("key Esc\nanswer ok\n");
  ASSERT_EQ(wkai_edit(), 0);
  EXPECT_EQ(records<wkai_rec>(WF_WKAI)[1].kind, 0);
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("階数が１なので構造種別＝ＷＲＣはできません"), std::string::npos);
}

TEST_F(Storey, TheRatioTableTakesValuesFromAThousandthTo99999) {
  kobu_test::building b;
  b.above = 2;
  load(b);
  // Row 0 and the names are skipped: one event each.
  script("move 5 1 1\nmove 5 1 1\nmove 5 1 1\nmove 5 1 1\nmove 5 1 1\nmove 5 1 1\n"
         "type 0.0005\nkey Enter\ntype 100\nkey Enter\n"
         "type 0.001\nkey Enter\ntype 99.999\nkey Enter\n"
         "click right 5 10 10\n");
  ASSERT_EQ(wkhh_edit(), 0);
  const auto r = records<han_i_rec>(WF_HAN_I);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1].ratio[0], 0.5f);
  EXPECT_EQ(r[1].ratio[1], 0.5f);
  EXPECT_EQ(r[2].ratio[0], 0.001f);
  EXPECT_EQ(r[2].ratio[1], 99.999f);
  EXPECT_EQ(g_model.ccpm.kind_changed[18], 1);  // the data kind of command 14
}

TEST_F(Storey, ADropDistanceEditMarksTheDataKindOfItsCommand) {
  kobu_test::building b;
  b.above = 2;
  load(b);
  // The two name cells of row 0 take one event each; then its X drop distance.
  script("move 5 1 1\nmove 5 1 1\ntype 120\nkey Enter\nclick right 5 10 10\n");
  ASSERT_EQ(wkzs_edit(), 0);
  EXPECT_EQ(records<wkouzsn_rec>(WF_WKOUZSN)[0].drop1, 120);
  EXPECT_EQ(g_model.ccpm.kind_changed[17], 1);  // the data kind of command 13
  EXPECT_EQ(g_model.ccpm.kind_changed[13], 0);
}

TEST_F(Storey, ATableClosedWithTheKeyboardFocusHandsItToThePlanWindow) {
  kobu_test::building b;
  b.above = 2;
  load(b);
  // The right press that ends the table gives its window the focus, then the window goes.
  script("move 5 1 1\nmove 5 1 1\nclick right 5 10 10\n");
  ASSERT_EQ(wkzs_edit(), 0);
  EXPECT_EQ(plat_get_focus(), win_slots[0].window);
  // The keys of the next table arrive.
  script("key Esc\n");
  EXPECT_EQ(wkai_edit(), 0);
}

TEST_F(Storey, AfterAnInsertedStoreyRatiosFollowTheirNameAndDropsTheirRow) {
  kobu_test::building b;
  b.above = 2;
  load(b);  // WKAI rows RF, 2F, 1F, FS
  ASSERT_EQ(kai_names_sync(), 0);
  auto ratios = records<han_i_rec>(WF_HAN_I);
  auto drops = records<wkouzsn_rec>(WF_WKOUZSN);
  ASSERT_EQ(ratios.size(), 4u);
  ratios[1].ratio[0] = 0.6f;  // 2F
  ratios[2].ratio[1] = 0.7f;  // 1F
  write(WF_HAN_I, ratios);
  drops[1].drop1 = 11;
  drops[2].drop2 = 22;
  write(WF_WKOUZSN, drops);
  // A storey 3F inserted above 2F.
  auto kai = records<wkai_rec>(WF_WKAI);
  wkai_rec added{};
  std::memcpy(added.beam_level, "3F", 3);
  std::memcpy(added.storey, "3F", 3);
  kai.insert(kai.begin() + 1, added);
  write(WF_WKAI, kai);
  ASSERT_EQ(kai_names_sync(), 0);
  ratios = records<han_i_rec>(WF_HAN_I);
  drops = records<wkouzsn_rec>(WF_WKOUZSN);
  ASSERT_EQ(ratios.size(), 5u);
  ASSERT_EQ(drops.size(), 5u);
  EXPECT_EQ(text(ratios[1].storey, 8), "3F");
  EXPECT_EQ(ratios[1].ratio[0], 0.5f);
  EXPECT_EQ(ratios[2].ratio[0], 0.6f);
  EXPECT_EQ(ratios[3].ratio[1], 0.7f);
  EXPECT_EQ(text(drops[1].storey, 8), "3F");
  EXPECT_EQ(drops[1].drop1, 11);  // the value stays in its row
  EXPECT_EQ(drops[2].drop2, 22);
}

TEST_F(Storey, StoreyKindsOfTwoStoreysAndAPenthouse) {
  kobu_test::building b;
  b.above = 2;
  b.penthouse = 1;
  load(b);
  wfc_clear(WF_WKAI);
  script("key Esc\n");
  ASSERT_EQ(wkai_edit(), 0);  // PHR, PH1F, 2F, 1F, FS
  const auto w = records<wekst_rec>(WF_WEKST);
  ASSERT_EQ(w.size(), 5u);
  const int16_t kinds[] = {2, 1, 1, 0};
  const int16_t index[] = {3, 2, 1, 0};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(w[static_cast<size_t>(r)].kind, kinds[r]) << r;
    EXPECT_EQ(w[static_cast<size_t>(r)].group_index, index[r]) << r;
    EXPECT_EQ(w[static_cast<size_t>(r)].height, r == 0 ? 0 : 2700) << r;
  }
  const auto base = records<webase_rec>(WF_WEBASE);
  ASSERT_EQ(base.size(), 1u);
  EXPECT_EQ(base[0].storeys, 2);
  EXPECT_EQ(base[0].basements, 0);
  EXPECT_EQ(base[0].penthouses, 1);
}

}  // namespace
