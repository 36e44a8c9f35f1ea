// The command dispatcher: the table against the set-ups the commands must make, the codes
// still without a routine, view presses, one-record forms, command 1, the calculation
// launches and their refusals, and the check report in the viewer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <set>
#include <thread>

#include "common/recfile/records/masters.h"
#include "common/window/dlg_import.h"
#include "toolkit/plat_window.h"
#include "common/recfile/records/model.h"
#include "tests/input/menu/menu_fixture.h"

namespace {

// One row of the expected table. In attr, cursor, set, need and slot, -1 means that the command's
// pick_mask must not have the bit of that field. The edit_kind is compared as it stands, so there
// -1 is the value the command table itself must hold.
struct expected_cmd {
  int code, edit_kind, attr, cursor;
  int32_t set, need;
  int slot;
  bool finishes;
};
// Set-ups as the commands must make them (-1: the command leaves the field as it is).
const expected_cmd kExpected[] = {
// code, edit_kind, attr_kind, cursor_kind, set_flags, need_flags, slot (-1: not set), finishes
    {0, -1, -1, -1, -1, -1, -1, false},
    {1, 1, -1, -1, -1, -1, -1, true},
    {2, 2, -1, -1, -1, -1, -1, true},
    {3, 3, -1, -1, -1, -1, -1, true},
    {4, 5, -1, -1, -1, -1, -1, true},
    {5, 6, -1, -1, -1, -1, -1, true},
    {6, 7, -1, -1, -1, -1, -1, true},
    {8, 10, -1, -1, -1, -1, -1, true},
    {9, 11, 0, -1, -1, -1, -1, false},
    {10, 12, 0, -1, -1, -1, -1, false},
    {11, 15, 0, -1, -1, -1, -1, false},
    {12, 16, 0, -1, -1, -1, -1, false},
    {13, 17, -1, -1, -1, -1, -1, true},
    {14, 18, -1, -1, -1, -1, -1, true},
    {15, 15, 0, -1, -1, -1, -1, false},
    {16, -1, -1, -1, -1, -1, -1, true},
    {21, 20, 2, 4, 1, 0, 0, false},
    {22, 21, 2, 4, 2, 1, 1, false},
    {23, 22, 4, 8, 1, -1, 0, false},
    {24, 23, 2, 2, 4, 0, 2, false},
    {25, 33, 2, 2, 8, 5, 0, false},
    {26, 25, 4, 8, 2, -1, 0, false},
    {27, 32, 1, 1, 1, 0, 0, false},
    {28, 31, 1, 1, 0, 0, 0, false},
    {29, 35, 1, 1, 16, 1, 0, false},
    {30, 35, 1, 1, 32, 1, 1, false},
    {31, 26, 2, 2, 16, 0, 3, false},
    {32, 26, 2, 2, 32, 0, 4, false},
    {33, 26, 2, 2, 64, 0, 5, false},
    {34, 26, 2, 2, 128, 0, 6, false},
    {35, 22, 4, 8, 1, -1, 0, false},
    {37, 30, 2, 2, 0, 0, 12, false},
    {38, 33, 2, 4, 0, 1, 14, false},
    {39, 55, 0, -1, -1, -1, -1, false},
    {40, 0, 2, 2, 0, 5, 0, false},
    {41, 41, 2, 4, 0, 1, -1, false},
    {42, 42, 0, -1, -1, -1, -1, false},
    {43, 43, -1, -1, -1, -1, -1, false},
    {44, 35, 1, 1, 2, 0, 2, false},
    {45, -1, -1, -1, -1, -1, -1, true},
    {47, 47, -1, -1, -1, -1, -1, false},
    {48, 48, -1, -1, -1, -1, -1, false},
    {49, 49, -1, -1, -1, -1, -1, false},
    {52, -1, -1, -1, -1, -1, -1, true},
    {53, -1, -1, -1, -1, -1, -1, true},
    {54, 0, 2, 2, 0, 5, 0, false},
    {55, -1, -1, -1, -1, -1, -1, true},
    {56, 80, 0, -1, -1, -1, -1, false},
    {60, -1, 2, -1, -1, -1, -1, false},
    {61, -1, 2, -1, -1, -1, -1, false},
    {62, -1, -1, -1, -1, -1, -1, true},
    {63, -1, 2, -1, -1, -1, -1, false},
    {65, 0, 2, 2, 0, 5, 0, false},
    {66, 80, 0, -1, -1, -1, -1, false},
    {67, 0, 2, 2, 0, 5, 0, false},
    {68, 0, 2, 2, 0, 5, 0, false},
    {69, 0, 2, 2, 0, 5, 0, false},
    {70, 0, 2, 2, 0, 5, 0, false},
    {71, 36, -1, -1, -1, -1, -1, true},
    {72, 37, -1, -1, -1, -1, -1, true},
    {73, 38, 0, -1, -1, -1, -1, false},
    {74, 50, -1, -1, -1, -1, -1, true},
    {75, 51, -1, -1, -1, -1, -1, true},
    {76, 38, 0, -1, -1, -1, -1, false},
    {77, 38, 0, -1, -1, -1, -1, false},
    {78, 0, 2, 2, 0, 5, 0, false},
    {79, 0, 2, 2, 0, 5, 0, false},
    {80, 83, -1, -1, -1, -1, -1, true},
    {82, 24, 4, 8, 64, -1, 0, false},
    {83, 27, 4, 8, 128, -1, 0, false},
    {84, 0, 2, 2, 0, 5, 0, false},
    {85, 0, 2, 2, 0, 5, 0, false},
    {86, 0, 2, 2, 0, 5, 0, false},
    {87, 87, 2, 2, 2048, 0, 15, false},
    {88, 88, 0, -1, -1, -1, -1, false},
    {89, 0, 2, 2, 0, 5, 0, false},
    {90, 52, -1, -1, -1, -1, -1, true},
    {92, -1, -1, -1, -1, -1, -1, false},
    {93, -1, -1, -1, -1, -1, -1, true},
    {94, -1, -1, -1, -1, -1, -1, false},
    {95, -1, -1, -1, -1, -1, -1, true},
    {96, 33, 2, 4, 0, 1, -1, false},
    {97, 33, 1, 1, 0, 0, -1, false},
    {98, -1, -1, -1, -1, -1, -1, false},
    {221, 55, 0, -1, -1, -1, -1, false},
    {222, 56, 0, -1, -1, -1, -1, false},
    {223, 57, 0, -1, -1, -1, -1, false},
    {224, 58, 2, 2, 0, 5, 10, false},
    {225, 60, 2, 2, 0, 5, 11, false},
    {226, 0, 2, 2, 0, 5, 0, false},
    {227, 37, -1, -1, -1, -1, -1, true},
    {228, 1, 0, -1, -1, -1, -1, false},
    {229, 6, 0, -1, -1, -1, -1, false},
    {230, 6, 0, -1, -1, -1, -1, false},
    {231, 6, 0, -1, -1, -1, -1, false},
    {232, 6, 0, -1, -1, -1, -1, false},
    {233, 6, 0, -1, -1, -1, -1, false},
    {234, 6, 0, -1, -1, -1, -1, false},
    {235, 6, 0, -1, -1, -1, -1, false},
    {236, 6, 0, -1, -1, -1, -1, false},
    {237, 6, 0, -1, -1, -1, -1, false},
    {303, 84, -1, -1, -1, -1, -1, true},
    {304, 85, 0, -1, -1, -1, -1, false},
    {401, 0, -1, -1, -1, -1, -1, true},
    {402, 0, 2, 4, 1, 0, 0, false},
    {403, 0, 2, 4, 1, 0, 0, false},
    {404, 0, 2, 2, 0, 5, 0, false},
    {405, 0, -1, -1, -1, -1, -1, true},
    {406, 0, 2, 4, 1, 0, 0, false},
    {407, 90, 4, 8, 16, -1, 0, false},
    {408, 91, 2, 2, 1024, 5, 0, false},
    {409, 0, 2, 2, 0, 5, 0, false},
    {410, -1, -1, -1, -1, -1, -1, true},
    {412, -1, -1, -1, -1, -1, -1, false},
    {413, -1, -1, -1, -1, -1, -1, false},
    {414, -1, -1, -1, -1, -1, -1, false},
    {415, -1, -1, -1, -1, -1, -1, true},
    {501, -1, -1, -1, -1, -1, -1, true},
    {502, -1, -1, -1, -1, -1, -1, true},
    {503, -1, -1, -1, -1, -1, -1, true},
    {504, -1, -1, -1, -1, -1, -1, true},
    {505, -1, -1, -1, -1, -1, -1, true},
    {506, 63, -1, -1, -1, -1, -1, true},
    {507, -1, -1, -1, -1, -1, -1, true},
    {508, -1, -1, -1, -1, -1, -1, true},
    {509, -1, -1, -1, -1, -1, -1, true},
    {510, -1, -1, -1, -1, -1, -1, true},
    {552, -1, -1, -1, -1, -1, -1, true},
    {554, -1, -1, -1, -1, -1, -1, true},
    {555, -1, -1, -1, -1, -1, -1, true},
    {901, 77, 2, -1, -1, -1, -1, false},
    {902, 78, 2, -1, -1, -1, -1, false},
    {903, 77, 2, -1, -1, -1, -1, false},
    {1001, 65, 1, -1, -1, -1, -1, false},
    {1002, 67, -1, -1, -1, -1, -1, true},
    {1003, 68, -1, -1, -1, -1, -1, true},
    {1004, 70, 2, -1, -1, -1, -1, false},
    {1006, 72, 1, -1, -1, -1, -1, false},
    {1007, 73, 1, -1, -1, -1, -1, false},
    {1008, 75, 2, -1, -1, -1, -1, false},
    {1009, 76, 2, -1, -1, -1, -1, false},
    {1010, -1, 1, -1, -1, -1, -1, false},
    {1012, -1, -1, -1, -1, -1, -1, true},
    {1014, -1, -1, -1, -1, -1, -1, true},
};

// Checks one optional field. With want below 0 the mask bit must be clear, and the value in the
// table row is not looked at, since it has no effect then. Otherwise the bit must be set and the
// value must match. A row with the right value but without its bit therefore fails.
void expect_field(bool set_by_table, int table_value, int want, const char* what, int code) {
  if (want < 0) {
    EXPECT_FALSE(set_by_table) << code << ": " << what << " must stay as it is";
  } else {
    EXPECT_TRUE(set_by_table) << code << ": " << what;
    EXPECT_EQ(table_value, want) << code << ": " << what;
  }
}

TEST_F(Menu, EveryCodeHasTheSetUpAndDataKindItMustHave) {
  std::set<int> listed;
  for (const expected_cmd& e : kExpected) {
    listed.insert(e.code);
    command_info c{};
    // ASSERT, because c stays zeroed when the code is not found and the comparisons below would
    // report nonsense.
    ASSERT_TRUE(command_find(e.code, &c)) << e.code;
    EXPECT_EQ(c.edit_kind, e.edit_kind) << e.code;
    expect_field(c.pick_mask & PICK_ATTR, c.attr_kind, e.attr, "attr_kind", e.code);
    expect_field(c.pick_mask & PICK_CURSOR, c.cursor_kind, e.cursor, "cursor_kind", e.code);
    expect_field(c.pick_mask & PICK_SET, c.set_flags, e.set, "set_flags", e.code);
    expect_field(c.pick_mask & PICK_NEED, c.need_flags, e.need, "need_flags", e.code);
    expect_field(c.pick_mask & PICK_SLOT, c.slot, e.slot, "slot", e.code);
    EXPECT_EQ(c.finishes, e.finishes) << e.code;
  }
  // The loop above proves that each expected code is in the command table; this one proves the
  // reverse, so a new command cannot be added without a row in kExpected. Equal counts then rule
  // out a code that has two rows, which neither loop would notice.
  for (int i = 0; i < command_count(); ++i)
    EXPECT_TRUE(listed.count(command_at(i).code)) << command_at(i).code << " is no command";
  EXPECT_EQ(static_cast<size_t>(command_count()), listed.size()) << "one row per code";
}

// Every code of the menu must be a row of the table, and command_missing names what a code
// lacks. The codes still unbound once the screens are bound as the program binds them are
// listed by tests/input/bind.
TEST_F(Menu, EveryMenuCodeIsInTheTableAndItsMissingRoutinesAreNamed) {
  // Binds the menu's own handlers first, because command_missing reports on what is bound at the
  // moment it is asked.
  menu_bind();
  for (int g = 0; g < MENU_GROUPS; ++g) {
    int n = 0;
    // Fills n with the number of rows of group g. With a null second argument command_find is
    // asked just whether the code exists.
    const menu_item_rec* it = menu_items(g, &n);
    for (int k = 0; k < n; ++k)
      EXPECT_TRUE(command_find(it[k].cmd_code, nullptr)) << "menu code " << it[k].cmd_code;
  }
  // A code whose action is this library's own needs nothing beyond the routine slots.
  for (int code : {1, 45, 92, 95, 98, 501, 502, 503, 507, 510, 555})
    EXPECT_STREQ(command_missing(code), "") << code;
  // Binds what command 21 needs and nothing more. With these in place 21 lacks nothing, while 22
  // still names opening_draw, its own drawing routine. The lambdas capture nothing because the
  // slots take plain function pointers.
  menu_st().routines.list_select = [](int, const char*, int) { return 0; };
  menu_st().routines.wall_draw = [](int, const int16_t*) { return 0; };
  g_app.hooks.view_redraw = [] { return 0; };
  EXPECT_STREQ(command_missing(21), "");
  EXPECT_STREQ(command_missing(22), "opening_draw");
  // A command done by a handler names the word handler until one is set with command_handler_set.
  // Setting one for a code that is not in the table gives -1.
  EXPECT_STREQ(command_missing(2), "handler");
  command_handler_set(2, [](int) -> int { return CMD_GO; });
  EXPECT_STREQ(command_missing(2), "");
  EXPECT_EQ(command_handler_set(7, nullptr), -1) << "7 is no code";
}

// ---- Placement set-up and view presses ------------------------------------------------------
struct calls {
  // The bound routines are plain function pointers and cannot capture a local variable, so they
  // write what they were called with into this static log. It outlives a test, so the test that
  // uses it clears it first.
  static inline std::vector<std::string> log;
};

// Follows one placement command through its whole course: command_exec opens the list and arms the
// drawing routine, a press stores the first point, and the release hands both points to
// elem_pick_apply. The log keeps the calls in order, so a missing, extra or swapped call fails the
// comparison.
TEST_F(Menu, WallCommandOpensItsListAndPlacesOnRelease) {
  window_layout_open();
  calls::log.clear();
  menu_st().routines.list_select = [](int f, const char* n, int flag) {
    calls::log.push_back("list " + std::to_string(f) + " " + n + " " + std::to_string(flag));
    return 0;
  };
  menu_st().routines.wall_draw = [](int, const int16_t*) { return 0; };
  menu_st().routines.elem_pick_apply = [](int mode, const pick_points* p) {
    calls::log.push_back("apply " + std::to_string(mode) + " " + std::to_string(p->x1) + "," +
                         std::to_string(p->y1) + "-" + std::to_string(p->x2) + "," +
                         std::to_string(p->y2));
    return 0;
  };
  menu_st().routines.view_zoom_rect = [](const pick_points*) {
    calls::log.push_back("zoom");
    return 0;
  };
  // make_project returns an error text, so an empty string is success and a failure prints its
  // cause.
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  ASSERT_EQ(project_load(), LOAD_OK);
  command_exec(21);
  EXPECT_EQ(menu_st().edit_kind, 20);
  // The list routine returned 0, its first entry, and entry becomes 1: the choice is kept counted
  // from 1, with 0 for nothing chosen. That is why setting entry to 0 further down turns a drag
  // into a zoom.
  EXPECT_EQ(g_app.entry, 1);
  EXPECT_EQ(menu_st().pick.after_fn, menu_st().routines.wall_draw);
  EXPECT_EQ(menu_st().pick.cell_fn, nullptr);

  // Builds a mouse event for window slot 0 and returns what command_event returns: 1 when a press
  // handler took the press, 0 when it did not.
  auto ev = [](int code, int x, int y) {
    win_event_rec e{};
    e.slot = 0;
    e.code = static_cast<int16_t>(code);
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    return command_event(&e);
  };
  EXPECT_EQ(ev(WIN_EV_LDOWN, 10, 20), 0);
  ev(WIN_EV_LUP, 30, 40);
  EXPECT_EQ(g_model.ccpm.kind_changed[20], 1) << "a placement marks its data kind";
  ev(WIN_EV_RDOWN, 5, 6);
  ev(WIN_EV_RUP, 7, 8);
  ev(WIN_EV_LUP, 1, 1);  // a release without its press does nothing
  g_app.entry = 0;        // nothing chosen: a drag zooms
  ev(WIN_EV_LDOWN, 1, 2);
  ev(WIN_EV_LUP, 3, 4);
  // The left button applies with mode 1 and the right with mode 0, each with the points of its own
  // press and release. The release at 1,1 left no entry, and the drag from 1,2 to 3,4 with nothing
  // chosen shows as the zoom.
  EXPECT_EQ(calls::log, (std::vector<std::string>{"list 50 wlist 0", "apply 1 10,20-30,40",
                                                  "apply 0 5,6-7,8", "zoom"}));
  // A press handler takes the press; with Shift held it does not.
  menu_st().routines.distance_measure = [](int b, int x, int) {
    calls::log.push_back("measure " + std::to_string(b) + " " + std::to_string(x));
    return 0;
  };
  // Command 1010 measures on the press itself. The first event is a right press and reaches the
  // routine as button 0 with x 9. The second comes with zoom_mode on and is not taken, so the last
  // log line is still the first one.
  command_exec(1010);
  EXPECT_EQ(ev(WIN_EV_RDOWN, 9, 9), 1);
  g_app.zoom_mode = true;
  EXPECT_EQ(ev(WIN_EV_LDOWN, 9, 9), 0);
  EXPECT_EQ(calls::log.back(), "measure 0 9");
}

TEST_F(Menu, PlanOnlyCommandsWaitInAnAxisViewAndStorageCopyOnlyThere) {
  window_layout_open();
  win_double::open(0, 616, 528);
  static int divides = 0;
  menu_st().routines.span_divide = [](int, const pick_points*) { return ++divides, 0; };
  group(12);  // 規模変更
  // view.kind 1 is an axis view and 0 the plan. The same row is pressed in both: in the axis view
  // the command is left waiting with its row down and no pick routine armed, in the plan it arms
  // span_divide and sets its edit kind.
  g_app.view.kind = 1;
  row(2);     // スパン分割, plan only
  EXPECT_EQ(menu_st().menu.row, 2) << "the row stays pressed";
  EXPECT_EQ(menu_st().pick.pick_fn, nullptr);
  g_app.view.kind = 0;
  row(2);
  EXPECT_EQ(menu_st().pick.pick_fn, menu_st().routines.span_divide);
  EXPECT_EQ(menu_st().edit_kind, 77);
  // The answer has to be scripted before the row is pressed, because the warning box opens inside
  // that call. Afterwards box() gives the text that was shown.
  script("answer ok\n");
  row(1);  // 階 複 写 in the plan: warning, finished
  EXPECT_EQ(menu_st().menu.row, -1);
  EXPECT_EQ(box(), "軸図のみです");
}

TEST_F(Menu, PerElementCommandsNeedTheirRecordsExceptFortyAndTwoTwentySix) {
  window_layout_open();
  static int opened = 0;
  // Set again on purpose: a static keeps its value when the test is run more than once in the same
  // process.
  opened = 0;
  // wl_sqar_open tells how many records the command has to work on. With 0, a command of this sort
  // ends at once, its row released, no list opened and no entry chosen.
  menu_st().routines.wl_sqar_open = [](int) { return 0; };
  menu_st().routines.list_select = [](int, const char*, int) { return ++opened, 0; };
  group(4);
  row(7);  // 梁断面 (78): no records, finished, nothing opens
  EXPECT_EQ(menu_st().menu.row, -1);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(g_app.entry, 0);
  command_exec(40);  // 壁端部金物: released, but the set-up and the list still run
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(g_app.entry, 1);
  // The 5 is the need value of the row for 40 in kExpected, which shows that the set-up of this
  // command ran although there were no records.
  EXPECT_EQ(menu_st().pick.need_flags, 0x5);
  // With three records command 78 goes on to its list, so opened rises from 1 to 2. This is the
  // counterpart to the row press above, where the same command opened nothing.
  menu_st().routines.wl_sqar_open = [](int) { return 3; };
  command_exec(78);
  EXPECT_EQ(opened, 2);
}

// ---- One-record forms and command 1 -------------------------------------------------------
TEST_F(Menu, BeamCheckFactorNearZeroBecomesPointNine) {
  // Command 71 corrects the factor before the form sees it. The record has to be corrected in the
  // file too, and the form here changes nothing, so what is written back is the correction alone.
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  static float seen = 0;
  static int mode = -1;
  // Stands in for the form: it checks the form name and the record size and takes the float at
  // byte 24, the place of return_factor. The first argument is 1 when a record was there and 0
  // when the form opens on defaults.
  menu_st().routines.sheet_form = [](int m, const char* form, void* rec, int32_t size) {
    EXPECT_STREQ(form, "ghan");
    EXPECT_EQ(size, 56);
    mode = m;
    std::memcpy(&seen, static_cast<char*>(rec) + 24, 4);
    return 0;
  };
  // Values nearer to 0 than 0.1, on either side, become 0.9: 0.05, 0 and -0.09 do. The limits 0.1
  // and -0.1 themselves are kept, and so is 1.2.
  struct {
    float stored, shown;
  } cases[] = {{0.05f, 0.9f}, {-0.1f, -0.1f}, {0.1f, 0.1f}, {0.0f, 0.9f}, {-0.09f, 0.9f},
               {1.2f, 1.2f}};
  for (const auto& c : cases) {
    ghan_rec g{};
    g.return_factor = c.stored;
    ASSERT_GE(wfc_writ(WF_GHAN, 0, 1, &g), 0);
    command_exec(71);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(seen, c.shown) << c.stored;
    // Closes the record files so that the data file on disk is complete before it is read
    // directly. The record starts behind a head of 40 bytes, so the factor stands at 40 + 24.
    wfc_closeall();
    EXPECT_EQ(f32(dat("GHAN"), 40 + 24), c.shown) << "written back";
  }
  // Without a record the form opens on defaults and the record is written.
  wfc_clear(WF_GHAN);
  command_exec(71);
  EXPECT_EQ(mode, 0);
  // The default record reaches the form with 0, not 0.9: the correction is for stored records. The
  // form returned 0, so exactly one record must exist afterwards.
  EXPECT_EQ(seen, 0.0f);
  EXPECT_EQ(wfc_rcnt(WF_GHAN), 1);
}

TEST_F(Menu, FrameCheckFormCopiesItsHeadIntoTheFirstCheckRecord) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  // Writes each byte's own position into the record. 184 fits in a byte, so no value occurs twice,
  // and a copy from a wrong offset would show in the comparison.
  menu_st().routines.sheet_form = [](int, const char*, void* rec, int32_t size) {
    EXPECT_EQ(size, 184);
    for (int i = 0; i < size; ++i) static_cast<uint8_t*>(rec)[i] = static_cast<uint8_t>(i);
    return 0;
  };
  command_exec(80);
  wfc_closeall();
  const std::string two = dat("WKHAN2"), one = dat("WKHAN");
  // One record in each file behind the 40-byte head: 184 bytes in WKHAN2 and 48 in WKHAN. The 48
  // must be the first 48 of the larger record.
  ASSERT_EQ(two.size(), 40u + 184u);
  ASSERT_EQ(one.size(), 40u + 48u);
  EXPECT_EQ(one.substr(40), two.substr(40, 48));
}

// The output scale (command 90) after a calculation: an edit asks first, No keeps the texts
// and the results, Yes makes the results stale; a form left unchanged asks nothing and makes
// nothing stale, and before any calculation nothing is asked.
TEST_F(Menu, OutputScaleEditAfterACalculationAsksBeforeTheResultsGoStale) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  ASSERT_EQ(project_load(), LOAD_OK);
  // Chooses whether the form changes the record. It is static because the form routine is a plain
  // function pointer and cannot capture a local.
  static bool edit = true;
  menu_st().routines.sheet_form = [](int, const char*, void* rec, int32_t) {
    if (edit) std::memcpy(rec, "NEW", 3);
    // The mark is set even when nothing was edited. Whether the results go stale must therefore
    // depend on a real change in the record and not on the mark.
    kind_mark(52);  // the form marks its edit kind on every field it passes
    return 0;
  };
  // Reads the first three bytes of the first record in WEBASE2, behind the file head, which is
  // where the form writes NEW. wfc_closeall has to come first, so that the file holds what was
  // written.
  auto building_name = [&] { return dat("WEBASE2").substr(40, 3); };
  g_model.ccpm.done = 0x1fff;
  const std::string before = building_name();
  script("answer no\n");
  command_exec(90);
  wfc_closeall();
  // An empty script shows that the question really was asked: the answer was used up. Without this
  // check a command that drops edits without asking would pass the next one.
  EXPECT_FALSE(plat_script_peek());
  EXPECT_EQ(building_name(), before);
  // Marks take effect on done when ccpm_refresh runs. Calling it before the check matters, since a
  // mark left behind after No would clear the results only at this point.
  ccpm_refresh();
  EXPECT_EQ(g_model.ccpm.done, 0x1fff) << "No keeps the results";
  script("answer yes\n");
  command_exec(90);
  wfc_closeall();
  EXPECT_EQ(building_name(), "NEW");
  ccpm_refresh();
  EXPECT_EQ(g_model.ccpm.done, 0) << "the results are stale, as the designer was told";
  g_model.ccpm.done = 0x1fff;
  edit = false;
  command_exec(90);  // no question: nothing changed
  ccpm_refresh();
  EXPECT_EQ(g_model.ccpm.done, 0x1fff);
  g_model.ccpm.done = 0;
  edit = true;
  // With done at 0 there are no results to lose, so the edit goes through without a scripted
  // answer.
  command_exec(90);  // nothing calculated yet: no question either
  wfc_closeall();
  EXPECT_FALSE(plat_script_peek());
  edit = true;
}

// The dialog shows more fields than the command may store. The record is compared byte by byte
// with its state before, so a count that slips through from the dialog is found.
TEST_F(Menu, HeaderCommandTakesOnlyTheName) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  ASSERT_EQ(project_load(), LOAD_OK);
  wfc_closeall();
  const std::string before = dat("WKIBO");
  // An emptied name writes nothing.
  script("dlg_type 120 1000 \"\"\ndlg_key 120 enter\n");
  // Enter on an emptied name must leave the file exactly as it was. The edit kind is set all the
  // same, because the command sets it whatever the dialog brings.
  command_exec(1);
  wfc_closeall();
  EXPECT_EQ(dat("WKIBO"), before);
  EXPECT_EQ(menu_st().edit_kind, 1);
  // A new name with other counts: the name only.
  script("dlg_type 120 1000 \"HOUSE\"\ndlg_type 120 1086 \"3\"\ndlg_type 120 1089 \"9\"\n"
         "dlg_key 120 enter\n");
  command_exec(1);
  wfc_closeall();
  const std::string after = dat("WKIBO");
  // The length 6 is given because the text has a NUL inside; without it the string would end after
  // HOUSE and the terminator would go unchecked. The name takes the first 30 bytes of the record,
  // so everything from byte 30 on must be unchanged, and the count at byte 32 is still 1 although
  // 3 and 9 were typed.
  EXPECT_EQ(after.substr(40, 6), std::string("HOUSE\0", 6));
  EXPECT_EQ(after.substr(40 + 30), before.substr(40 + 30)) << "counts and the rest unchanged";
  EXPECT_EQ(i16(after, 40 + 32), 1);
}

// ---- File commands ------------------------------------------------------------------------
TEST_F(Menu, SaveMakesTheScratchCopyTheStateToFallBackToAndSaysSo) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  ASSERT_EQ(project_load(), LOAD_OK);
  win_open(0, 0, 0, 400, 300, 1, "main");
  // Changed in memory alone, so that finding 6 in the saved file proves that command 502 wrote the
  // current state and not what was loaded.
  g_model.ccpm.run = 6;
  command_exec(502);
  const std::string saved = dat("CCPM");
  EXPECT_EQ(i32(saved, 40 + 4), 6);
  // zd999 is the scratch copy. It must be equal byte for byte to the project's file just saved, or
  // falling back to it would bring an older state.
  EXPECT_EQ(file("C:\\DATA\\zd999\\CCPM.DAT"), saved);
  // The main window's title says that it was saved.
  ASSERT_NE(win_handle(0), plat_hwnd{});
  EXPECT_NE(plat_cp932_to_utf8(plat_window_text(win_handle(0))).find("に保存しました）"), std::string::npos)
      << plat_cp932_to_utf8(plat_window_text(win_handle(0)));
}

TEST_F(Menu, CoordinateResetAsksFirstAndFloorResetMarksItsKind) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  ASSERT_EQ(project_load(), LOAD_OK);
  window_layout_open();
  static int resets = 0;
  resets = 0;
  // Both routines add to the same counter. 0 after No means that neither ran, and 2 after Yes that
  // both did, as each is expected once.
  menu_st().routines.kai_elev_set = [] { return ++resets, 0; };
  menu_st().routines.span_coord_set = [] { return ++resets, 0; };
  group(10);
  script("answer no\n");
  row(2);
  EXPECT_EQ(menu_st().menu.row, 2) << "No: the row stays pressed";
  EXPECT_EQ(resets, 0);
  script("answer yes\n");
  row(2);
  EXPECT_EQ(menu_st().menu.row, -1);
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(menu_st().edit_kind, 62);
  // The marks are applied at the end of the command: kind 62 is no longer pending.
  EXPECT_EQ(g_model.ccpm.kind_changed[62], 0);
  // Gives done and run values that a pending mark has to change. run going from 3 to 0 shows that
  // the mark was both set and applied within the command.
  g_model.ccpm.done = 0x7fffffff;
  g_model.ccpm.run = 3;
  row(3);  // 床位置ﾘｾｯﾄ
  EXPECT_EQ(menu_st().edit_kind, 63);
  EXPECT_EQ(g_model.ccpm.run, 0) << "kind 63 was marked and applied";
}

TEST_F(Menu, DxfImportWritesTheDefaultWallOnlyIntoAnEmptyWallList) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  script("answer ok\ndlg_press 134 2\n");
  command_exec(554);
  wfc_closeall();
  // The expected record is compared as raw bytes, because a record is written to the file as it
  // lies in memory. The size check in front makes sure that exactly one was written.
  const wlist_rec w = wlist_default_wall();
  const std::string bytes(reinterpret_cast<const char*>(&w), sizeof w);
  ASSERT_EQ(dat("WLIST").size(), 40u + sizeof w);
  EXPECT_EQ(dat("WLIST").substr(40), bytes);
  EXPECT_EQ(box().substr(0, 6), "Jw_cad");
  // A list that has records keeps them.
  wlist_rec other = w;
  // A changed stud count makes this record different from the default wall. If the second import
  // wrote its default again, the 3 at byte 100 would be lost.
  other.studs = 3;
  ASSERT_GE(wfc_writ(WF_WLIST, 0, 1, &other), 0);
  script("answer ok\ndlg_press 134 2\n");
  command_exec(554);
  wfc_closeall();
  EXPECT_EQ(i16(dat("WLIST"), 40 + 100), 3);
}

// The text goes into the settings file in the Windows folder and not into a project, which is why
// no project is made here. Button 1 of dialog 121 stores the text and button 2 leaves the file
// alone.
TEST_F(Menu, MachineTextIsKeptWithTheInstallation) {
  script("dlg_type 121 1000 \"PC-9801\"\ndlg_press 121 1\n");
  command_exec(94);
  EXPECT_NE(file("C:\\WINDOWS\\KOBU_3.INI").find("kishu=PC-9801"), std::string::npos);
  script("dlg_press 121 2\n");  // cancelled: the stored text stays
  command_exec(94);
  EXPECT_NE(file("C:\\WINDOWS\\KOBU_3.INI").find("kishu=PC-9801"), std::string::npos);
}

// ---- Launches -------------------------------------------------------------------------------
class Launch : public Menu {
 protected:
  // Base for the tests that start programs. Two stub programs are installed and a project is
  // loaded; a test that needs other programs installs them itself, and the tests for lacking
  // programs rely on these two being the only ones here.
  void SetUp() override {
    Menu::SetUp();
    install("KOBUPLAN.EXE");
    install("KOBUWORK.EXE");
    ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
    ASSERT_EQ(project_load(), LOAD_OK);
    window_layout_open();
    // The logs are statics and outlive a test, so they are cleared here. The same holds for the
    // number of findings, set back to 0 at the end.
    runs().clear();
    checks().clear();
    // Logs the flags and the command line and then really starts the program through run_and_wait.
    // A test can so compare what was asked for, in runs(), with what the stub reports as started,
    // in started().
    menu_st().routines.run = [](uint8_t flags, const char* line) {
      runs().push_back(std::to_string(flags) + " " + (line ? line : "(no program)"));
      return run_and_wait(flags, line);
    };
    menu_st().routines.data_check = [](int g) {
      checks().push_back("check " + std::to_string(g));
      return findings();
    };
    menu_st().routines.check_txt_write = [] {
      checks().push_back("report");
      return 0;
    };
    findings() = 0;
  }
  // These three are static functions around static variables because the routines bound in SetUp
  // are plain function pointers. They can reach a static function but not the test object.
  static std::vector<std::string>& runs() {
    static std::vector<std::string> v;
    return v;
  }
  static std::vector<std::string>& checks() {
    static std::vector<std::string> v;
    return v;
  }
  static int& findings() {
    static int n = 0;
    return n;
  }
  // The programs the stub logged, in order.
  std::vector<std::string> started() {
    // Cuts the text after each "launch: " up to the line end. For the line "launch: KOBUPLAN.EXE
    // 1" at the start of the log, p is 0 and the line end is at 22, so 14 characters from position
    // 8 are taken. A last line without an end gives a huge length, which substr limits to the rest
    // of the text.
    std::vector<std::string> out;
    const std::string log = runlog();
    for (size_t p = log.find("launch: "); p != std::string::npos; p = log.find("launch: ", p + 1))
      out.push_back(log.substr(p + 8, log.find_first_of("\r\n", p) - p - 8));
    return out;
  }
};

TEST_F(Launch, FullCalculationRunsTheEngineAloneOnlyForAGeneratedModel) {
  // The two low bits of done together stand for a generated model. Only with both set does command
  // 53 skip the generation, run data check 1 and give the engine all flags, 255.
  g_model.ccpm.done |= 0x3;
  command_exec(53);
  EXPECT_EQ(checks(), (std::vector<std::string>{"check 1", "report"}));
  EXPECT_EQ(runs(), (std::vector<std::string>{"255 \"C:\\KOBU\\kobuwork.exe\" 1"}));
  EXPECT_EQ(started(), (std::vector<std::string>{"KOBUWORK.EXE 1"}));
  ASSERT_NE(g_model.idseg, nullptr) << "reloaded after the run";

  // The other three states of the two bits: one of them alone is as good as none. The generator
  // then runs first with flags 15 and the engine after it with 240, which together make the 255 of
  // the single run, and the check is number 0.
  for (int32_t bits : {0x1, 0x2, 0x0}) {
    SCOPED_TRACE(bits);
    runs().clear();
    checks().clear();
    // Empties the run log; started() reads all of it, so the programs of the earlier rounds would
    // otherwise be counted again.
    comp_log(nullptr);
    g_model.ccpm.done = (g_model.ccpm.done & ~0x3) | bits;
    command_exec(53);
    EXPECT_EQ(checks(), (std::vector<std::string>{"check 0", "report"}));
    EXPECT_EQ(runs(), (std::vector<std::string>{"15 \"C:\\KOBU\\kobuplan.EXE\" 1",
                                                "240 \"C:\\KOBU\\kobuwork.exe\" 1"}));
    EXPECT_EQ(started(), (std::vector<std::string>{"KOBUPLAN.EXE 1", "KOBUWORK.EXE 1"}));
  }
}

TEST_F(Launch, SubmissionCalculationAlwaysRunsBothPrograms) {
  // Sets the state in which command 53 would leave the generator out, to show that command 55 does
  // not look at it.
  g_model.ccpm.done |= 0x3;
  command_exec(55);
  EXPECT_EQ(checks(), (std::vector<std::string>{"check 0", "report"}));
  EXPECT_EQ(started(), (std::vector<std::string>{"KOBUPLAN.EXE 1", "KOBUWORK.EXE 1"}));
  EXPECT_EQ(runs().front().substr(0, 3), "15 ");
  EXPECT_EQ(runs().back().substr(0, 4), "240 ");
}

TEST_F(Launch, FindingsOrAFailedCheckStopTheCalculationAndTheReportIsWritten) {
  // A positive number is the count of errors found and goes into the box text; -1 means that the
  // check itself could not be done. Both stop the calculation before a program is started, and in
  // both the report is written, so that the user can read the cause.
  struct {
    int findings;
    const char* box;
  } cases[] = {{2, "2個のエラーあり"}, {-1, "データチェックができませんでした"}};
  for (const auto& c : cases) {
    runs().clear();
    checks().clear();
    findings() = c.findings;
    script("answer ok\n");
    command_exec(55);
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(checks(), (std::vector<std::string>{"check 0", "report"}));
    EXPECT_EQ(box(), c.box);
  }
  // No data check bound: the calculation does not start unchecked.
  menu_st().routines.data_check = nullptr;
  script("answer ok\n");
  command_exec(53);
  // runs() was cleared in the last round of the loop, so an entry here could come only from
  // command 53. started() covers the whole test, as the run log was not emptied in between.
  EXPECT_TRUE(runs().empty());
  EXPECT_TRUE(started().empty());
}

TEST_F(Launch, CheckReportGoesToTheTextViewerAsOneArgument) {
  command_exec(52);
  EXPECT_EQ(checks(), (std::vector<std::string>{"check 1", "report"}));
  // The path must arrive as a single argument and point into the folder of project 1. The viewer
  // is not started through the run routine, hence the empty runs().
  const auto shown = recorded("viewer ");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "C:\\DATA\\zd001\\CHECK.TXT");
  EXPECT_TRUE(runs().empty());
}

// A started program that does not end normally is never taken for success: the box names it
// and why, and the step that needed it stops (no engine after a failed generation); the model
// is read again after every run.
TEST_F(Launch, AProgramThatDidNotEndNormallyStopsItsStepWithItsNameAndCause) {
  install("yane.EXE");
  // end has the form program:how, where how is kill or an exit code, and tells the stub of that
  // name how to end. started lists what may have run by then: when KOBUPLAN.EXE fails,
  // KOBUWORK.EXE must be missing from it.
  struct {
    int code;
    const char* end;
    std::vector<std::string> started;
    const char* box;  // "" none
  } cases[] = {
      {45, "yane.EXE:kill", {"yane.EXE"},
       "屋根の入力のプログラム（yane.EXE）が正常に終了しませんでした（signal 9 (Killed)）。\n"
       "屋根のデータは保存されていないことがあります。"},
      {45, "yane.EXE:1", {"yane.EXE"},
       "屋根の入力のプログラム（yane.EXE）が正常に終了しませんでした（exit code 1）。\n"
       "屋根のデータは保存されていないことがあります。"},
      {55, "KOBUPLAN.EXE:kill", {"KOBUPLAN.EXE 1"},
       "自動処理のプログラム（kobuplan.EXE）が正常に終了しませんでした（signal 9 (Killed)）。\n計算は行いません。"},
      {55, "KOBUPLAN.EXE:3", {"KOBUPLAN.EXE 1"},
       "自動処理のプログラム（kobuplan.EXE）が正常に終了しませんでした（exit code 3）。\n計算は行いません。"},
      {55, "KOBUWORK.EXE:kill", {"KOBUPLAN.EXE 1", "KOBUWORK.EXE 1"},
       "計算のプログラム（kobuwork.exe）が正常に終了しませんでした（signal 9 (Killed)）。\n計算は途中で終わりました。"},
      {55, "KOBUWORK.EXE:1", {"KOBUPLAN.EXE 1", "KOBUWORK.EXE 1"},
       "計算のプログラム（kobuwork.exe）が正常に終了しませんでした（exit code 1）。\n計算は途中で終わりました。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    comp_log(nullptr);
    // Passed through the environment, which the started program inherits. It is removed straight
    // after the command so that later stubs end normally.
    setenv("KOBU_STUB_END", c.end, 1);
    script("answer ok\n");
    // The command still returns CMD_GO: a failed program ends its step, not the menu.
    EXPECT_EQ(command_exec(c.code), CMD_GO);
    unsetenv("KOBU_STUB_END");
    EXPECT_EQ(started(), c.started);
    EXPECT_EQ(box(), c.box);
    EXPECT_FALSE(plat_script_peek()) << "the box was shown";
    ASSERT_NE(g_model.idseg, nullptr) << "read again after the run";
  }
}

// A program of the suite that the installation lacks is named by its function, and nothing
// starts; the menu stays usable.
TEST_F(Launch, AProgramTheInstallationLacksIsNamedByItsFunction) {
  // None of these three programs is installed by SetUp. The box must give the function in words
  // with the file name behind it, and the commands return CMD_GO as usual.
  struct {
    int code;
    const char* box;
  } cases[] = {
      {98, "構造概要書の作成のプログラム（kobuext.exe）はこのシステムに含まれていないため、使えません。"},
      {45, "屋根の入力のプログラム（yane.EXE）はこのシステムに含まれていないため、使えません。"},
      {227, "杭支持力の計算のプログラム（kobufound.exe）はこのシステムに含まれていないため、使えません。"},
  };
  for (const auto& c : cases) {
    script("answer ok\n");
    EXPECT_EQ(command_exec(c.code), CMD_GO) << c.code;
    EXPECT_EQ(box(), c.box);
    EXPECT_FALSE(plat_script_peek()) << c.code;
  }
  EXPECT_TRUE(started().empty());
}

TEST_F(Launch, ViewerAndPileMasterTakeACheckedProjectNumber) {
  install("KOBUVIEW.EXE");
  install("KOBUFOUND.EXE");
  command_exec(92);
  command_exec(227);
  EXPECT_EQ(menu_st().edit_kind, 37);
  // The programs run beside this one: wait for their lines.
  for (int i = 0; i < 200 && started().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto s = started();
  // The two programs run at the same time and may log in either order, so the lines are sorted
  // before they are compared.
  std::sort(s.begin(), s.end());
  EXPECT_EQ(s, (std::vector<std::string>{"KOBUFOUND.EXE 1 1", "KOBUVIEW.EXE 1"})) << "the pile master on the project's own masters";
  wfc_env.project = 999;  // the scratch slot is no project to show
  script("answer ok\n");
  command_exec(92);
  EXPECT_EQ(box(), "物件番号が正しくありません");
}

// Line 1 of the pile master program's settings file names the installation before it starts;
// the lines after it are kept, and a file that names it already is left as it is.
TEST_F(Launch, ThePileMasterIsPointedAtTheInstallation) {
  install("KOBUFOUND.EXE");
  const struct {
    const char* before;  // null: no settings file
    const char* after;
  } cases[] = {{nullptr, "C:\\KOBU\r\n"},
               {"D:\\OLD\r\nsecond\r\n", "C:\\KOBU\r\nsecond\r\n"},
               {"C:\\KOBU\nkept", "C:\\KOBU\nkept"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before ? c.before : "none");
    // Removes what the case before left behind, so that the null case really starts without a
    // settings file.
    plat_remove("C:\\WINDOWS\\KOBU.INI");
    if (c.before) put("C:\\WINDOWS\\KOBU.INI", c.before);
    command_exec(227);
    // Checked straight after the command, without waiting for the program, because the file has to
    // be right before the program starts and reads it.
    EXPECT_EQ(file("C:\\WINDOWS\\KOBU.INI"), c.after);
  }
  // One start for each of the three cases, waited for in the same way as above: the programs run
  // beside the test, which would otherwise count too early.
  for (int i = 0; i < 200 && started().size() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(started().size(), 3u);
}

}  // namespace
