// The member-individual overrides on a WL_SQAR table of two records written into the project.
#include <gtest/gtest.h>

#include <functional>

#include "common/recfile/records/sqar.h"
#include "platform/plat_file.h"
#include "tests/input/attr/attr_fixture.h"

namespace {

using kobu_test::x_edge;

// An item whose outline is the square (x0, y0) - (x0 + 300, y0 + 300) mm at height z.
sqar_item square(uint8_t kind, int32_t x0, int32_t y0, int32_t z = 5400) {
  // The zeroed item leaves the override fields unset, so a test sees only what it sets itself. The
  // fifth corner repeats the first to close the outline.
  sqar_item it{};
  const int32_t c[5][2] = {{x0, y0}, {x0 + 300, y0}, {x0 + 300, y0 + 300}, {x0, y0 + 300}, {x0, y0}};
  for (int k = 0; k < 5; ++k) it.p[k][0] = c[k][0], it.p[k][1] = c[k][1], it.p[k][2] = z;
  it.kind = kind;
  return it;
}

// Tests here compare two copies of the same record: file_rec reads what is stored in the project,
// item reaches into the table held in memory. A difference between them shows that a change has
// not been written yet.
class Sqar : public Attr {
 protected:
  // Record 0 on the first bottom wall of level 2 (a wall item, a girder item, a wall on a
  // foundation), record 1 on the second (one wall item).
  void load_table() {
    kobu_test::building b = frame();
    sqar_rec r0{}, r1{};
    r0.item[0] = square(SQAR_WALL_COLUMN, 100, 100);
    r0.item[1] = square(SQAR_OTHER, 500, 100);
    r0.item[2] = square(SQAR_WALL_COLUMN | SQAR_FOUNDATION, 100, 500);
    r0.count = 3;
    r1.item[0] = square(SQAR_WALL_COLUMN, 1100, 100);
    r1.count = 1;
    b.list(WF_WL_SQAR, r0).list(WF_WL_SQAR, r1);
    load(b);
    g_app.view.level = 2;
    // Clearing the element numbers first leaves the two bottom walls as the edges that lead to a
    // record, so element n stands for record n of the table.
    for (int32_t i = 0; i < g_model.rcnt.idseg_count; ++i) g_model.idseg[i].element = -1;
    id(x_edge(0, 0, 2)).element = 0;
    id(x_edge(1, 0, 2)).element = 1;
  }
  sqar_rec file_rec(int n) {
    sqar_rec r{};
    EXPECT_GE(wfc_read(WF_WL_SQAR, n, 1, &r, sizeof r), 0);
    return r;
  }
  // The cast lets a test change the loaded table in place. There is no bounds check, so the table
  // must be open and r and i must lie inside it.
  sqar_item& item(int r, int i) { return const_cast<sqar_rec&>(wl_sqar_state().recs[r]).item[i]; }
  // Screen point of model point (x, y) in the plain plan.
  static int16_t sx(int32_t mm) { return static_cast<int16_t>(20 + mm / 10); }
};

TEST_F(Sqar, TheTableStaysLoadedAmongTheCommandsThatShareItAndIsWrittenOnce) {
  load_table();
  ASSERT_EQ(wl_sqar_open(67), 2);
  EXPECT_EQ(wl_sqar_item_set(1, 0, 0, v3(x_edge(0, 0, 2))), 1);
  // The argument decides what closing does: with 65 the table and its unsaved change stay in
  // memory, with 40 it is written and released.
  wl_sqar_close(65);
  ASSERT_TRUE(wl_sqar_state().loaded);
  EXPECT_EQ(wl_sqar_open(65), 2);
  EXPECT_EQ(file_rec(0).item[0].f65, 0);  // not written yet
  EXPECT_EQ(wl_sqar_state().recs[0].item[0].f65, 1);
  wl_sqar_close(40);
  EXPECT_FALSE(wl_sqar_state().loaded);
  EXPECT_EQ(file_rec(0).item[0].f65, 1);
  EXPECT_EQ(file_rec(1).count, 1);
}

TEST_F(Sqar, ATableThatCannotBeWrittenStaysLoadedWithItsChanges) {
  load_table();
  ASSERT_EQ(wl_sqar_open(67), 2);
  wl_sqar_item_set(1, 0, 0, v3(x_edge(0, 0, 2)));
  // The simulated full disk must be cleared before the second close, which is expected to succeed
  // and write the change that was kept.
  plat_fault_set({PLAT_FAULT_NOSPACE, 0});
  EXPECT_EQ(wl_sqar_close(40), -1);
  plat_fault_clear();
  EXPECT_EQ(file_rec(1).count, 1);  // the file as it was
  EXPECT_EQ(file_rec(0).item[0].f65, 0);
  ASSERT_TRUE(wl_sqar_state().loaded);
  EXPECT_EQ(wl_sqar_state().recs[0].item[0].f65, 1);
  EXPECT_EQ(wl_sqar_close(40), 0);
  EXPECT_FALSE(wl_sqar_state().loaded);
  EXPECT_EQ(file_rec(0).item[0].f65, 1);
}

TEST_F(Sqar, TheTableIsWrittenBackBeforeTheModelGoes) {
  load_table();
  ASSERT_EQ(wl_sqar_open(68), 2);
  // For code 68 the stored value is the chosen entry plus nothing, so entry 4 is expected as 4 in
  // f66 once model_free has written the table.
  g_app.entry = 4;
  wl_sqar_item_set(1, 0, 1, v3(x_edge(0, 0, 2)));
  model_free();
  EXPECT_FALSE(wl_sqar_state().loaded);
  EXPECT_EQ(file_rec(0).item[1].f66, 4);
}

TEST_F(Sqar, AnEmptyFileOpensNothing) {
  // The plain frame has no WL_SQAR records. The open returns the record count, here 0, and leaves
  // nothing loaded.
  load(frame());
  EXPECT_EQ(wl_sqar_open(54), 0);
  EXPECT_FALSE(wl_sqar_state().loaded);
}

TEST_F(Sqar, EachCommandSetsItsFieldInTheItemsItAcceptsAndErasesToZero) {
  load_table();
  struct tcase {
    int code;
    int item;  // 0 wall, 1 girder, 2 wall on a foundation
    bool accepted;
    std::function<double(const sqar_item&)> field;
    // Expected value after placing. Rejected cases hold 0, which also makes the later field_set
    // check expect false.
    double placed;
  };
  const tcase cases[] = {
      {40, 0, true, [](const sqar_item& i) { return i.f96; }, 3},
      {40, 1, false, [](const sqar_item& i) { return i.f96; }, 0},
      {54, 0, true, [](const sqar_item& i) { return i.f84; }, 3},
      {65, 0, true, [](const sqar_item& i) { return i.f68; }, 1.5},
      {67, 1, true, [](const sqar_item& i) { return i.f65; }, 1},
      {68, 1, true, [](const sqar_item& i) { return i.f66; }, 3},
      {68, 0, false, [](const sqar_item& i) { return i.f66; }, 0},
      {69, 1, true, [](const sqar_item& i) { return i.f72; }, 1},
      {70, 0, true, [](const sqar_item& i) { return i.f100; }, 1.5},
      {78, 1, true, [](const sqar_item& i) { return i.f76; }, 3},
      {79, 0, false, [](const sqar_item& i) { return i.f73; }, 0},
      {85, 1, true, [](const sqar_item& i) { return i.f104; }, 1.5},
      {86, 1, true, [](const sqar_item& i) { return i.f98; }, 1500},
      {89, 1, false, [](const sqar_item& i) { return i.f108; }, 0},
      {89, 0, true, [](const sqar_item& i) { return i.f108; }, 1500},
      {226, 0, true, [](const sqar_item& i) { return i.f82; }, 3},
      {404, 0, false, [](const sqar_item& i) { return i.f78; }, 0},
      {404, 2, true, [](const sqar_item& i) { return i.f78; }, 3},
      {409, 1, true, [](const sqar_item& i) { return i.f86; }, 3},
      {84, 0, false, [](const sqar_item& i) { return i.f74; }, 0},
  };
  // The one form item serves several codes in different units: 65, 70 and 85 store 1500 as 1.5,
  // while 86 and 89 keep 1500. Codes such as 40 and 68 take the entry, 3, instead.
  const int32_t form[1] = {1500};
  place_form_set(form, 1);
  g_app.entry = 3;
  for (const tcase& t : cases) {
    // Reopening under the case's own code matters because wl_sqar_item_set is not given a code.
    // The erase at the end of each pass stops a value from reaching the next case.
    wl_sqar_close(0);
    ASSERT_EQ(wl_sqar_open(t.code), 2);
    EXPECT_EQ(wl_sqar_item_set(1, 0, t.item, v3(x_edge(0, 0, 2))), t.accepted ? 1 : 0) << t.code;
    EXPECT_DOUBLE_EQ(t.field(item(0, t.item)), t.placed) << t.code << " item " << t.item;
    EXPECT_EQ(wl_sqar_field_set(t.code, item(0, t.item)), t.placed != 0) << t.code;
    wl_sqar_item_set(0, 0, t.item, v3(x_edge(0, 0, 2)));
    EXPECT_EQ(t.field(item(0, t.item)), 0) << t.code;
  }
  // An item beyond the record's count, a record beyond the table: nothing.
  EXPECT_EQ(wl_sqar_item_set(1, 0, 3, v3(x_edge(0, 0, 2))), 0);
  // The table has records 0 and 1, so record 2 is the first one past its end.
  EXPECT_EQ(wl_sqar_item_set(1, 2, 0, v3(x_edge(0, 0, 2))), 0);
}

TEST_F(Sqar, LabelsFollowTheCommandAndAZeroFloatIsNotSet) {
  sqar_item wall = square(SQAR_WALL_COLUMN, 0, 0), girder = square(SQAR_OTHER, 0, 0);
  EXPECT_EQ(wl_sqar_label(65, wall), "");
  EXPECT_FALSE(wl_sqar_field_set(65, wall));
  wall.f68 = 1.5f;
  EXPECT_EQ(wl_sqar_label(65, wall), "1.500");
  wall.f82 = 7;
  // The number is padded to two places, hence the leading blank.
  EXPECT_EQ(wl_sqar_label(226, wall), " 7");
  girder.f98 = 300;
  EXPECT_EQ(wl_sqar_label(86, girder), "L/300");
  girder.f104 = 2.5f;
  EXPECT_EQ(wl_sqar_label(85, girder), "2.5");
  girder.f73 = 1;
  wall.f73 = 1;
  EXPECT_EQ(wl_sqar_label(79, girder), "o");
  EXPECT_EQ(wl_sqar_label(79, wall), "");
  wall.f108 = 910;
  EXPECT_EQ(wl_sqar_label(89, wall), "910");
  wall.f74 = 1;
  EXPECT_EQ(wl_sqar_label(84, wall), "");
  // The label for code 84 is empty on this wall although f74 is set, so an empty label does not
  // prove that the field is unset.
  EXPECT_TRUE(wl_sqar_field_set(84, wall));
}

TEST_F(Sqar, ARectangleSetsTheAcceptedItemsAndTheRightButtonErasesThem) {
  load_table();
  ASSERT_EQ(wl_sqar_open(69), 2);
  const uint32_t set = colour(10), plain_face = colour(39);
  // A drag round the whole first record: its girder item is set, its walls are not.
  script("move 0 " + std::to_string(sx(900)) + " " + std::to_string(sx(900)) + "\nrelease left 0 " +
         std::to_string(sx(900)) + " " + std::to_string(sx(900)) + "\n");
  // The drag runs from 50 to 900 mm both ways, pixels 25 to 110. It encloses the three items of
  // record 0, while the item of record 1 starts at 1100 mm, pixel 130, and stays outside.
  wl_sqar_pick(1, sx(50), sx(50));
  EXPECT_EQ(item(0, 1).f72, 1);
  EXPECT_EQ(item(0, 0).f72, 0);
  EXPECT_EQ(item(1, 0).f72, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(item(0, i).kind & 0x10, 0);
  // The girder item spans 500 to 800 mm by 100 to 400 mm, so its middle is (650, 250) mm, pixel
  // (85, 45).
  EXPECT_EQ(px(sx(650), sx(250)), set);
  script("release right 0 " + std::to_string(sx(900)) + " " + std::to_string(sx(900)) + "\n");
  wl_sqar_pick(0, sx(50), sx(50));
  EXPECT_EQ(item(0, 1).f72, 0);
  EXPECT_EQ(px(sx(650), sx(250)), plain_face);
}

TEST_F(Sqar, TheLineByteShiftsBeyondTheGridLineAndIsWritten) {
  load_table();
  ASSERT_EQ(wl_sqar_shift(2, 0, 2), 1);  // columns x >= 4: only the second bottom wall
  EXPECT_EQ(file_rec(0).shift, 0);
  EXPECT_EQ(file_rec(1).shift, 2);
  ASSERT_EQ(wl_sqar_shift(-1, 0, 1), 1);  // both
  EXPECT_EQ(file_rec(0).shift, -1);
  // Shifts add up: record 1 held 2 and gets -1, giving 1, while record 0 goes from 0 to -1.
  EXPECT_EQ(file_rec(1).shift, 1);
  // The call still returns 1 when no wall lies beyond the line; the bottom walls are in row y 1.
  ASSERT_EQ(wl_sqar_shift(5, 1, 1), 1);  // rows y >= 2: no bottom wall
  EXPECT_EQ(file_rec(0).shift, -1);
  EXPECT_TRUE(wl_sqar_state().loaded);
}

}  // namespace
