// The roof editor without its forms: gestures and command codes, the dispatcher table, the
// view controls, the tools with their hints, the storey switch and the history steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "roof/input/editor.h"
#include "tests/roof/roof_fixture.h"

namespace {

using roof_test::u8;

// Drives the roof editor by direct calls and reads back what it left: command names in the log,
// box texts, view values and the shared roof data. The stub stands in for the forms: it counts
// syncs and closes, keeps the questions and check lines it is given, and answers with a preset
// value. The fixture loads the project before it binds and starts the editor, because the start
// shows a storey from that data. Tests then send gestures as press, move and release, or call a
// command and compare the state afterwards.
struct fake_ui : editor_ui {
  int syncs = 0, closes = 0;
  bool answer = true;
  std::vector<std::string> asked, shown;
  void sync() override { ++syncs; }
  bool select(const std::string& t) override {
    asked.push_back(u8(t));
    return answer;
  }
  void close_main() override { ++closes; }
  void show_check(const std::vector<std::string>& l) override { shown = l; }
};

// The bitmap and the stub are declared before the editor, so they are destroyed after it and the
// pointers given to bind stay valid for its whole life.
class Editor : public roof_test::RoofProject {
 protected:
  fh::bitmap pic{"Image1"};
  fake_ui ui;
  roof_editor e;
  void SetUp() override {
    RoofProject::SetUp();
    // Must come before the loads: a load that fails then gets 0 back at once instead of waiting on
    // a message box.
    roof_set_fatal_box([](const char*) { return 0; });
    roof_data_load();
    roof_list_load();
    pic.set_size(PLAN_SIZE, PLAN_SIZE);
    e.bind(&ui, &pic.canvas());
    // No form supplies the view's size here. The zoom test divides these same two numbers by the
    // dragged rectangle's sides.
    e.view.box_w = 780;
    e.view.box_h = 690;
    e.start();
  }
  // Also makes drags, in spite of its name: the editor decides between the two from the distance
  // between press and release.
  void click(int button, int x, int y, int x2, int y2, bool shift = false) {
    e.mouse_down(button, shift, x, y);
    e.mouse_move(shift, x2, y2);
    e.mouse_up(button, shift, x2, y2);
  }
  // An empty log gives an empty string, so a comparison fails cleanly where back() would be
  // undefined.
  std::string last() const { return e.log.empty() ? "" : e.log.back(); }
};

TEST_F(Editor, StartShowsTheTopStoreyWithItsHeight) {
  EXPECT_EQ(roof().cur_storey, 2);
  EXPECT_EQ(e.box[B_HEIGHT], "5400");
  EXPECT_EQ(e.scroll_v, 1400);
  EXPECT_EQ(e.box[B_SCALE], "0.030");
  // Storey 1 stores no input height: its level's elevation.
  e.choose_storey(1);
  EXPECT_EQ(roof().cur_storey, 1);
  EXPECT_EQ(e.box[B_HEIGHT], "2700");
  e.box[B_HEIGHT] = "3000";
  // The argument is a position in the storey list, not a storey number: 0 is storey 2 here. The
  // 3000 was put in the box without box_left, so the switch itself has to store it in storey 1
  // before showing the next height.
  e.choose_storey(0);
  EXPECT_EQ(input_height(roof().blocks[1]), 3000);
  EXPECT_EQ(e.box[B_HEIGHT], "5400");
}

TEST_F(Editor, TenPixelsAreAClickElevenADrag) {
  e.raw_input = true;
  // Travel counts as the sum of both axes: 5 + 5 = 10 is still a click, while 6 + 5 = 11 below is
  // a drag.
  click(0, 500, 500, 505, 505);
  EXPECT_EQ(last(), "plane_point");
  EXPECT_TRUE(e.chain_active);  // the outline takes its next point
  e.place_clicked(P_PLANE);      // the tool chosen again: the input starts afresh
  e.raw_input = true;
  click(0, 500, 500, 506, 505);
  EXPECT_EQ(last(), "plane_rect");
  click(1, 500, 500, 500, 500);
  EXPECT_EQ(last(), "plane_close");
  // While a chain is taking points every gesture is a click.
  e.chain_active = true;
  click(0, 500, 500, 600, 600);
  EXPECT_EQ(last(), "plane_point");
}

TEST_F(Editor, ASecondButtonCancelsTheDragOnly) {
  const size_t n = e.log.size();
  e.mouse_down(0, false, 500, 500);
  e.mouse_move(false, 560, 560);
  // The right press drops the left drag, and neither release that follows may log a command.
  e.mouse_down(1, false, 560, 560);
  e.mouse_up(1, false, 560, 560);
  e.mouse_up(0, false, 560, 560);
  EXPECT_EQ(e.log.size(), n);
  // A fresh click is logged again, so the cancel leaves no gesture half open.
  click(0, 500, 500, 500, 500);
  EXPECT_EQ(e.log.size(), n + 1);
}

TEST_F(Editor, TheMiddleButtonSetsTheGridStart) {
  e.group_clicked(G_FUNC);
  const size_t n = e.log.size();
  // Pixel (100 + 1820 * 0.03, 1900): the snapped point is the node (1820, 0).
  click(2, 155, 1899, 155, 1899, true);
  EXPECT_EQ(e.box[B_GRID_SX], "1820.00");
  EXPECT_EQ(e.box[B_GRID_SY], "0.00");
  EXPECT_EQ(e.log.size(), n);
}

TEST_F(Editor, ShiftDragsZoomFromFourHundredMillimetres) {
  // 500 x 100 mm zooms, 300 x 300 does not (30 pixels a metre).
  click(0, 400, 1000, 400 + 9, 1000 + 9, true);
  EXPECT_EQ(e.view.plan_scale, 0.03);
  click(0, 400, 1000, 415, 1003, true);
  EXPECT_NE(e.view.plan_scale, 0.03);
  // The smaller ratio wins, 780 / 500 = 1.56 against 690 / 100 = 6.9, so that the whole rectangle
  // fits the view.
  EXPECT_NEAR(e.view.plan_scale, std::min(780.0 / 500, 690.0 / 100), 0.02);
  EXPECT_TRUE(e.log.empty() || last() != "plane_rect");
  e.whole_view();
  EXPECT_EQ(e.box[B_REF_X], "0.0");
  EXPECT_EQ(e.box[B_REF_Y], "0.0");
  EXPECT_EQ(e.box[B_SCALE], "0.030");
  EXPECT_EQ(e.scroll_v, 1800);
  EXPECT_EQ(e.scroll_h, 50);
}

TEST_F(Editor, ZoomRatesAndTheScaleBox) {
  e.zoom_lower_left(false);
  // The rate starts at 75 percent: 0.03 * 0.75 = 0.0225.
  EXPECT_NEAR(e.view.plan_scale, 0.0225, 1e-12);
  e.box[B_RATE] = "150";
  // Up divides by the rate: 0.0225 / 1.5 = 0.015.
  e.zoom_lower_left(true);  // up reduces at a rate above 100
  EXPECT_NEAR(e.view.plan_scale, 0.015, 1e-12);
  e.box[B_RATE] = "0";
  // A rate of 0 is replaced by 75 before it is used: 0.015 * 0.75 = 0.01125.
  e.zoom_lower_left(false);
  EXPECT_EQ(e.box[B_RATE], "75");
  EXPECT_NEAR(e.view.plan_scale, 0.01125, 1e-12);
  // A scale of 0 or below is refused and the box shows the scale kept.
  for (const char* bad : {"0", "-1", "x"}) {
    e.box_changed(B_SCALE, bad);
    EXPECT_NEAR(e.view.plan_scale, 0.01125, 1e-12) << bad;
    // The box rounds to three decimals while the view keeps 0.01125, so the shown text must not be
    // read back as the scale.
    EXPECT_EQ(e.box[B_SCALE], "0.011") << bad;
  }
  e.box_changed(B_SCALE, "0.05");
  EXPECT_EQ(e.view.plan_scale, 0.05);
}

TEST_F(Editor, PanningMovesTheReferenceByTheStep) {
  e.pan(true, false);
  EXPECT_EQ(e.box[B_REF_X], "-5");
  // The origin runs opposite to the box and in units a thousand times smaller: -5 becomes 5000.
  EXPECT_EQ(e.view.origin_x, 5000);
  e.pan(false, true);
  EXPECT_EQ(e.box[B_REF_Y], "5");
  e.box[B_STEP] = "0";
  // The unusable step 0 is reset to 5 first, so this pan takes the reference from -5 back to 0.
  e.pan(true, true);
  EXPECT_EQ(e.box[B_STEP], "5");
  EXPECT_EQ(e.box[B_REF_X], "0");
  // A grid box left with a new text joins its list once.
  e.box_changed(B_GRID_DX, "500");
  e.box_left(B_GRID_DX);
  e.box_changed(B_GRID_DX, "777");
  e.box_left(B_GRID_DX);
  e.box_left(B_GRID_DX);
  EXPECT_EQ(std::count(e.box_list[B_GRID_DX].begin(), e.box_list[B_GRID_DX].end(), "500"), 1);
  EXPECT_EQ(std::count(e.box_list[B_GRID_DX].begin(), e.box_list[B_GRID_DX].end(), "777"), 1);
}

TEST_F(Editor, EveryDispatcherRowReachesItsHandler) {
  e.raw_input = true;
  for (const roof_editor::command_row& r : roof_editor::commands()) {
    // A code is the tool's base, a multiple of 200, plus 100 for a drag, plus the button. By this
    // split 4301 would be base 4200, a drag, button 1.
    const int drag = r.code % 200 >= 100 ? 100 : 0;
    const int button = r.code % 100;
    const int base = r.code - drag - button;
    bool found = false;
    for (int g = 0; g < G_COUNT && !found; ++g)
      for (int t = 0; t < 6 && !found; ++t) {
        // The group and tool are set directly, not through the click handlers, and tried until one
        // pair yields the row's base. The remainders keep the index within the shorter tool lists.
        e.group = g;
        if (g == G_INPUT) e.tool[0] = t;
        if (g == G_EDIT) e.tool[1] = t % E_COUNT;
        if (g == G_COORD) e.tool[2] = t % C_COUNT;
        found = e.tool_base() == base;
      }
    ASSERT_TRUE(found) << r.code;
    // An earlier row may have started a chain, and under a chain a drag would be taken as a click.
    e.chain_active = false;
    e.mouse_cmd(500, 500, 500 + (drag ? 11 : 10), 500, button);
    EXPECT_EQ(last(), r.name) << r.code;
  }
  // A code of no row does nothing: the function group.
  e.group = G_FUNC;
  const size_t n = e.log.size();
  e.mouse_cmd(500, 500, 500, 500, 0);
  EXPECT_EQ(e.log.size(), n);
}

TEST_F(Editor, ToolsShowTheirPagesHintsAndLayers) {
  // The start's hint is replaced by the tool's when the first storey is chosen.
  EXPECT_EQ(u8(e.hint), "左ボタン   ドラッグ: 長方形配置   クリック: 単線多角形配置 右ボタン クリック: 単線終了");
  // Switched off first, so that only choosing the tool can account for the layer being on.
  e.view.filter[F_LOAD] = false;
  e.place_clicked(P_ALLOC);
  EXPECT_TRUE(e.view.filter[F_LOAD]);
  EXPECT_EQ(e.tool_base(), 1000);
  EXPECT_TRUE(e.raw_input);
  e.place_clicked(P_BEAM);
  EXPECT_TRUE(e.beam_options);
  EXPECT_EQ(e.tool_base(), 600);
  e.group_clicked(G_EDIT);
  e.select_clicked(E_FLOOR);
  EXPECT_TRUE(e.option_visible);
  EXPECT_EQ(e.option, OP_FLOOR);
  EXPECT_EQ(e.tool_base(), 4200);
  e.select_clicked(E_PLANE_DEL);
  EXPECT_FALSE(e.option_visible);
  e.group_clicked(G_COORD);
  e.coord_clicked(C_DIST);
  // The wide spaces and the 41 trailing blanks belong to the compared text.
  EXPECT_EQ(u8(e.hint), "左ボタン\u3000クリック: 始点/終点入力" + std::string(41, ' '));
  EXPECT_FALSE(e.raw_input);
  e.coord_clicked(C_MID);
  EXPECT_EQ(u8(e.hint), "左ボタン\u3000クリック: 始点/終点入力    左ボタン\u3000ドラッグ: 範囲内登録点選択\u3000   右ボタン クリック: 削除実行");
  EXPECT_EQ(e.tool_base(), 2600);
  e.group_clicked(G_FUNC);
  EXPECT_EQ(u8(e.hint), "使用したい機能のボタンを押してください");
  EXPECT_EQ(e.tool_base(), 3000);
}

TEST_F(Editor, ChangingGroupDropsPendingPointsAndMarksEverywhere) {
  e.pending = {{0, 0, 0}, {1000, 0, 0}};
  // Storey index 7 is not the current one, so clearing the marks of the current storey alone would
  // fail here.
  sel_of(roof().blocks[7].beams[0]) = MARK_XFER;  // a mark on another storey
  roof().blocks[7].beam_count = 1;
  e.group_clicked(G_EDIT);
  EXPECT_TRUE(e.pending.empty());
  EXPECT_EQ(sel_value(roof().blocks[7].beams[0]), 0);
  EXPECT_FALSE(e.points_dropped);
}

TEST_F(Editor, TheHeightBoxFallsBackToTheLevel) {
  for (const char* t : {"0", "", "0.5"}) {
    e.box[B_HEIGHT] = t;
    e.box_left(B_HEIGHT);
    EXPECT_EQ(e.box[B_HEIGHT], "5400") << t;
  }
  // The smallest height tried that is kept; 0.5 above still falls back to the level's 5400.
  e.box[B_HEIGHT] = "1";
  e.box_left(B_HEIGHT);
  EXPECT_EQ(e.box[B_HEIGHT], "1");
}

TEST_F(Editor, BackAndForwardStepThroughTheActions) {
  yane_image& y = roof().blocks[2];
  for (int k = 0; k < 3; ++k) {
    e.raw_input = true;
    // The strut goes straight into the storey; the click only makes the editor take a snapshot.
    // The three snapshots hold 3, 4 and 5 struts.
    y.struts[roof_add_strut(y)].pos[0] = k;
    click(0, 500, 500, 500, 500);
  }
  EXPECT_EQ(roof().hist.count(), 3);
  EXPECT_TRUE(e.back_visible);
  e.back();
  EXPECT_EQ(y.strut_count, 4);  // the roof's two struts and two of the three
  EXPECT_TRUE(e.forward_visible);
  e.forward();
  EXPECT_EQ(y.strut_count, 5);
  EXPECT_FALSE(e.forward_visible);
  // "1点戻る" takes the last pending point back.
  e.pending = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  e.chain_active = true;
  e.one_point_back();
  EXPECT_EQ(e.pending.size(), 2u);
  e.pending.resize(1);
  // Taking back the only point left also ends the chain, so the next gesture starts a new input.
  e.one_point_back();
  EXPECT_TRUE(e.pending.empty());
  EXPECT_FALSE(e.chain_active);
}

TEST_F(Editor, FileCommandsAskFirst) {
  // A refused question must leave both the flag and the main window untouched.
  ui.answer = false;
  e.unsaved_exit();
  EXPECT_FALSE(roof().unsaved_exit);
  EXPECT_EQ(ui.closes, 0);
  ui.answer = true;
  e.delete_file();
  EXPECT_EQ(ui.asked.back(), "屋根のデータファイルを削除します。よろしいですか？");
  EXPECT_EQ(roof().blocks[2].plane_count, 0);
  e.unsaved_exit();
  EXPECT_EQ(ui.asked.back(), "データを保存せずに終了します。よろしいですか？");
  EXPECT_TRUE(roof().unsaved_exit);
  EXPECT_EQ(ui.closes, 1);
  e.close();
  // An ordinary close after a deletion writes an empty set of one record; the unsaved exit
  // suppresses even that, hence 0.
  EXPECT_EQ(wfc_rcnt(WF_YANED), 0);  // deleted and left without saving: no roof data
}

TEST_F(Editor, TheHiddenNumberButtonDrawsOnlyWhileTheNumbersAreOff) {
  fh::draw_log_reset();
  fh::draw_log_enable(true);
  e.test_numbers();
  size_t texts = 0;
  for (const std::string& l : fh::draw_log()) texts += l.find(" text ") != std::string::npos;
  EXPECT_EQ(texts, 5u);  // the ridge beam "1[1]1", the struts "<1>", "<2>", the lines "(1)", "(2)"
  fh::draw_log_reset();
  fh::draw_log_enable(true);
  e.view.toggle[T_NUMBER] = true;
  e.test_numbers();
  EXPECT_TRUE(fh::draw_log().empty());
  fh::draw_log_reset();
}

TEST_F(Editor, TheCheckListsEveryStorey) {
  e.data_check();
  ASSERT_FALSE(ui.shown.empty());
  // The lines handed to the window are also kept in the editor, and the two must agree.
  EXPECT_EQ(ui.shown, e.check_lines);
}

}  // namespace
