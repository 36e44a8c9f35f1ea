// The input program's screens in process: the field editor from scripted keys, the window
// layout from the settings file, the level list, the automatic save on a set clock, the
// program runs, and the end of an editing run with its scratch copy.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "common/recfile/records/input.h"
#include "common/window/draw.h"
#include "common/window/win_launch.h"
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "platform/plat_ini.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "tests/common/window/win_double.h"
#include "tests/input/shell/shell_fixture.h"
#include "tests/support/building.h"

namespace {

class App : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    gr_init();
    app_script_verbs();
    app_bind_hooks();
  }
  // Post a message to a slot's window, the point in drawing coordinates.
  void post(int slot, unsigned msg, uintptr_t wp = 0, int x = 0, int y = 0) {
    plat_hwnd w = win_slots[slot].window;
    plat_post_message(w, msg, wp, plat_make_lparam(x, win_slots[slot].height - y - 1));
  }
  void chars(int slot, const std::string& s) {
    for (unsigned char c : s) post(slot, PLAT_WM_CHAR, c);
  }
  std::string ini() { return file("C:\\WINDOWS\\KOBU_3.INI"); }
  // Names of the files that differ between two states of the project folder ("" when none).
  static std::string differ(const std::map<std::string, std::string>& a,
                            const std::map<std::string, std::string>& b) {
    std::string out;
    for (const auto& [name, bytes] : a)
      if (!b.count(name) || b.at(name) != bytes) out += name + " ";
    for (const auto& [name, bytes] : b)
      if (!a.count(name)) out += name + "(new) ";
    return out;
  }
};

// ---- Field editor -------------------------------------------------------------------------
TEST_F(App, FieldEditorCasesFromScriptedKeys) {
  struct {
    const char* text;
    int width;
    char mode;
    const char* script;
    const char* want;
    int result;
  } cases[] = {
      {"  910", 5, 'l', "type 1200\nkey Enter\n", "1200 ", 13},
      {"ABC", 3, 'c', "key Right\nkey Right\ntype D\nkey Enter\n", "ABD", 13},
      {"ABCDEFG", 3, 'c', "key Enter\n", "ABC", 13},           // only cut to the width
      {"ABC", 3, 'c', "key Backspace\nkey Enter\n", " BC", 13},  // blank at place 0, stays
      {"AB", 5, 'l', "type 12345678\nkey Enter\n", "12348", 13},  // longer than the field
      {"ABC", 3, 'c', "key Tab\nkey Esc\n", "ABC", 27},  // control bytes ignored
      {"ABC", 3, 'c', "key Down\n", "ABC", 243},
      {"ABC", 3, 'c', "key Delete\n", "ABC", 25},
      {"ABC", 3, 'c', "press right 0 100 10\n", "ABC", 5},
      {"ABC", 3, 'c', "press left 0 100 10\n", "ABC", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    win_double::open(0, 320, 64);
    script(c.script);
    char text[64];
    std::strcpy(text, c.text);
    win_event_rec ev{};
    EXPECT_EQ(field_input(2, 1, text, c.width, 1, 0, &ev, c.mode), c.result);
    EXPECT_STREQ(text, c.want);
  }
}

TEST_F(App, EscEndsTheEditOnceAndLeavesNoSecondEsc) {
  win_double::open(0, 320, 64);
  script("key Esc\nkey Enter\n");
  char text[8] = "ABC";
  win_event_rec ev{};
  EXPECT_EQ(field_input(2, 1, text, 3, 1, 0, &ev, 'c'), 27);
  EXPECT_EQ(field_input(2, 1, text, 3, 1, 0, &ev, 'c'), 13);
}

TEST_F(App, PasteKeepsTheFieldWidthAndBlanksControlBytes) {
  struct {
    const char* clip;
    const char* want;
  } cases[] = {{"ABCDEFGH", "ABC"}, {"A\tB", "A B"}, {"9", "9  "}};
  for (const auto& c : cases) {
    win_double::open(0, 320, 64);
    char clip[16];
    std::strcpy(clip, c.clip);
    clip_text(1, static_cast<int16_t>(std::strlen(clip)), clip);
    chars(0, "\x16");
    script("key Enter\n");
    char text[8] = "xyz";
    win_event_rec ev{};
    EXPECT_EQ(field_input(2, 1, text, 3, 1, 0, &ev, 'c'), 13);
    EXPECT_STREQ(text, c.want) << c.clip;
  }
}

TEST_F(App, DragSteppingOfANumericField) {
  win_double::open(0, 320, 64);
  // Cell (2, 1) spans x 16-40 and, y counted upward in a 64-pixel window, 32-48.
  post(0, PLAT_WM_LBUTTONDBLCLK, 0, 20, 40);
  for (int y : {41, 42, 43}) post(0, PLAT_WM_MOUSEMOVE, 0, 20, y);
  post(0, PLAT_WM_MOUSEMOVE, 0, 25, 43);  // sideways: once more in the last direction
  post(0, PLAT_WM_MOUSEMOVE, 0, 25, 40);  // down
  post(0, PLAT_WM_LBUTTONUP, 0, 25, 40);
  script("key Enter\n");
  char text[8] = "  5";
  win_event_rec ev{};
  EXPECT_EQ(field_input(2, 1, text, 3, 1, 0, &ev, 'l'), 13);
  EXPECT_STREQ(text, "  8");  // 5 + 3 up + 1 sideways - 1 down

  // A point is not numeric: the double click ends the edit.
  post(0, PLAT_WM_LBUTTONDBLCLK, 0, 20, 40);
  char real[8] = "12.5";
  EXPECT_EQ(field_input(2, 1, real, 4, 1, 0, &ev, 'l'), 4);
  EXPECT_STREQ(real, "12.5");
}

TEST_F(App, ThreeUpwardMovesStepFiveToEight) {
  win_double::open(0, 320, 64);
  post(0, PLAT_WM_LBUTTONDBLCLK, 0, 20, 40);
  for (int y : {41, 42, 43}) post(0, PLAT_WM_MOUSEMOVE, 0, 20, y);
  post(0, PLAT_WM_LBUTTONUP, 0, 20, 43);
  script("key Enter\n");
  char text[8] = "  5";
  win_event_rec ev{};
  field_input(2, 1, text, 3, 1, 0, &ev, 'l');
  EXPECT_STREQ(text, "  8");
}

// ---- Window layout -------------------------------------------------------------------------
TEST_F(App, LayoutWithoutTheWindowSectionIsTheDefault) {
  window_layout_open();
  const int16_t want[5][2] = {{0, 0}, {616, 128}, {784, 0}, {784, 280}, {1, 553}};
  const window_layout_rec& l = g_layout;
  const int16_t got[5][2] = {{l.zoom_x, l.zoom_y}, {l.left1_x, l.left1_y}, {l.left2_x, l.left2_y},
                             {l.menu_x, l.menu_y}, {l.list_x, l.list_y}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(got[i][0], want[i][0]) << i;
    EXPECT_EQ(got[i][1], want[i][1]) << i;
  }
  EXPECT_EQ(l.zoom_w, 616);
  EXPECT_EQ(l.zoom_h, 528);
  int16_t w, h;
  win_size_get(0, &w, &h);
  EXPECT_EQ(w, 616);
  EXPECT_EQ(h, 528);
  int x, y;
  plat_window_rect(win_slots[3].window, &x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 784);
  EXPECT_EQ(y, 280);
}

TEST_F(App, OutOfRangeKeysFallBackAndTheZoomHeightIsWrittenLess24) {
  const std::string f = "C:\\WINDOWS\\KOBU_3.ini";
  plat_profile_write_string("WINDOW", "w_zoom_w", "150", f);
  plat_profile_write_string("WINDOW", "w_zoom_h", "300", f);
  plat_profile_write_string("WINDOW", "w_menu_x", "-15", f);
  plat_profile_write_string("WINDOW", "w_left1_x", "-16", f);
  window_layout_read();
  EXPECT_EQ(g_layout.zoom_w, 616);
  EXPECT_EQ(g_layout.zoom_h, 300);
  EXPECT_EQ(g_layout.menu_x, -15);
  EXPECT_EQ(g_layout.left1_x, 616);
  plat_profile_write_string("WINDOW", "w_menu_x", "-16", f);
  window_layout_read();
  EXPECT_EQ(g_layout.menu_x, 784);

  window_layout_open();
  int wx, wy, ww, wh;
  plat_window_rect(win_slots[0].window, &wx, &wy, &ww, &wh);
  window_layout_save();
  EXPECT_EQ(plat_profile_get_int("WINDOW", "w_zoom_h", 0, f), wh - 24);
  EXPECT_EQ(plat_profile_get_int("WINDOW", "w_zoom_w", 0, f), ww);
  EXPECT_EQ(win_slots[0].state, 0);
  EXPECT_NE(ini().find("C:\\KOBU\r\n"), std::string::npos) << "line 1 kept";
}

// ---- Level list ------------------------------------------------------------------------------
TEST_F(App, LevelListInAnAxisViewScrollsByThreeToItsEnd) {
  wspn_rec line{};
  for (int i = 0; i < 30; ++i) {
    plat_snprintf(line.name, sizeof line.name, "Y%d", i + 1);
    ASSERT_GE(wfc_writ(WF_WSPY, i, 1, &line), 0);
  }
  window_layout_open();
  g_app.view.kind = 1;
  ASSERT_EQ(level_list_build(), 0);
  EXPECT_EQ(level_list_rows(), 30);
  EXPECT_TRUE(level_list_selected(0));  // line 1 is current
  std::string s;
  for (int i = 0; i < 4; ++i) s += "level 15\n";  // below text row 12, outside the text
  script(s);
  win_event_rec ev{};
  std::vector<int> firsts;
  for (int i = 0; i < 4; ++i) {
    while (win_wait_event(&ev) != WIN_EV_LDOWN) {}
    ev.x = 4;  // outside the text columns
    main_event(&ev);
    firsts.push_back(level_list_first());
  }
  EXPECT_EQ(firsts, (std::vector<int>{3, 6, 9, 9}));
}

TEST_F(App, LevelListHeaderSelectsAllOrNoneAndAPlanNeverScrolls) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{.above = 3}, 1), "");
  ASSERT_EQ(project_load(), LOAD_OK);
  window_layout_open();
  ASSERT_EQ(level_list_build(), 0);
  ASSERT_EQ(level_list_rows(), 4);  // floor levels of three storeys
  script("level 1\nlevel 1\nlevel 2\n");
  win_event_rec ev{};
  auto next = [&] {
    while (win_wait_event(&ev) != WIN_EV_LDOWN) {}
    main_event(&ev);
  };
  next();  // any unselected: all selected
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(level_list_selected(i));
  next();  // all selected: none
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(level_list_selected(i));
  next();  // row 2 shows the top level
  EXPECT_TRUE(level_list_selected(3));
  EXPECT_EQ(g_app.view.level, 3);
  EXPECT_EQ(level_list_scroll(true), 0);
}

// ---- Automatic save and the interval dialog ------------------------------------------------------
TEST_F(App, AutosaveRunsOnTheFirstMessageAfterTheIntervalAndWritesOnlyTheWorkFolder) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  ASSERT_EQ(project_load(), LOAD_OK);
  win_double::open(0, 616, 528);
  file_saver_restart();
  const std::string before = dat("CCPM");
  g_model.ccpm.run = 7;
  win_event_rec ev{};
  app_clock_advance(299);
  file_saver_tick(&ev);
  EXPECT_EQ(dat("CCPM"), before) << "299 s: no save";
  app_clock_advance(1);  // the clock alone saves nothing: only a message runs the check
  EXPECT_EQ(dat("CCPM"), before);
  const auto t0 = app_clock();
  file_saver_tick(&ev);
  const auto t1 = app_clock();
  EXPECT_NE(dat("CCPM"), before);
  // The clock runs on during the save: its time lies between the two reads.
  EXPECT_GE(file_saver_last(), t0);
  EXPECT_LE(file_saver_last(), t1);
  EXPECT_FALSE(std::filesystem::exists(root.host("C:\\DATA\\zd999")));
}

TEST_F(App, IntervalDialogMinutesZeroAndEsc) {
  struct {
    const char* keys;
    int32_t want;
  } cases[] = {{"type 15\nkey Enter\n", 900}, {"type 0\nkey Enter\n", 600},
               {"type 7\nkey Esc\n", 600}};  // Esc keeps the last interval
  win_double::open(0, 616, 528);
  for (const auto& c : cases) {
    script(c.keys);
    app_clock_advance(50);
    const auto t0 = app_clock();
    file_saver_dlg();
    const auto t1 = app_clock();
    EXPECT_EQ(file_saver_interval(), c.want) << c.keys;
    EXPECT_GE(file_saver_last(), t0) << "the count restarts";
    EXPECT_LE(file_saver_last(), t1) << "the count restarts";
  }
  app_reset();
  EXPECT_EQ(file_saver_interval(), 300) << "a new start is back at 5 minutes";
}

// ---- Program runs -------------------------------------------------------------------------
class Runs : public App {
 protected:
  void install(const char* built, const std::string& name) {
    std::filesystem::path dst = root.host("C:\\KOBU") + "/" + name;
    std::filesystem::create_directories(dst.parent_path());
    std::filesystem::create_symlink(built, dst);
  }
};

TEST_F(Runs, SaveBeforeReloadAfterAndACrashedChildEndsTheWait) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  ASSERT_EQ(project_load(), LOAD_OK);
  window_layout_open();
  install(KOBU_TEST_STUB, "KOBUPLAN.EXE");
  g_model.ccpm.run = 5;
  const auto t0 = app_clock();
  // 0x0f: saved and released; the run's own log line names its command line.
  EXPECT_EQ(run_and_wait(0x0f, "C:\\KOBU\\kobuplan.EXE 1"), 0);
  EXPECT_EQ(g_model.idseg, nullptr);
  EXPECT_EQ(g_app.view.kind, 255);
  EXPECT_NE(runlog().find("stub: 1"), std::string::npos);
  // 0xf0: reloaded from what the first call saved, also after a crash, which the result
  // tells the caller.
  EXPECT_EQ(run_and_wait(0xf0, "C:\\KOBU\\kobuplan.EXE crash"), -1);
  EXPECT_EQ(exec_failure().rfind("signal 6", 0), 0u) << exec_failure();
  ASSERT_NE(g_model.idseg, nullptr);
  EXPECT_EQ(g_model.ccpm.run, 5);
  EXPECT_NE(runlog().find("stub: crash"), std::string::npos);
  // The save restarted the count: its time lies between the clock reads around the runs.
  EXPECT_GE(file_saver_last(), t0);
  EXPECT_LE(file_saver_last(), app_clock());
}

TEST_F(Runs, EmergencyEndByAPressAtTheMenuCorner) {
  window_layout_open();
  static int code = -1;
  app_set_exit([](int c) {
    code = c;
    throw ScriptFailure("exit");
  });
  win_event_rec ev{};
  ev.slot = 3;
  ev.code = WIN_EV_LDOWN;
  ev.x = 105;
  ev.y = 10;
  run_watch(&ev);
  EXPECT_EQ(code, -1);
  ev.x = 104;
  ev.y = 32;
  EXPECT_THROW(run_watch(&ev), ScriptFailure);
  EXPECT_EQ(code, 1);
  EXPECT_NE(runlog().find("Enforce Terminate!"), std::string::npos);
  app_set_exit(nullptr);
}

// ---- End of an editing run -------------------------------------------------------------------
TEST_F(App, NoAtTheEndRestoresTheStateAtOpeningAfterAnAutosave) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  const auto opened = folder();
  ASSERT_EQ(scratch_take(), 0);
  ASSERT_EQ(project_load(), LOAD_OK);
  win_double::open(0, 616, 528);
  g_model.ccpm.run = 9;
  app_clock_advance(400);
  win_event_rec ev{};
  file_saver_tick(&ev);  // the automatic save writes the work folder only
  ASSERT_NE(differ(folder(), opened), "");
  script("answer no\n");
  EXPECT_EQ(edit_run_end(true), 0);
  EXPECT_EQ(differ(folder(), opened), "");
  EXPECT_EQ(g_model.idseg, nullptr);
}

// The scratch copy skips the files unchanged since its last copy: a file changed in place
// (same size), two put in place anew, one removed, and one the copy lost are each brought to it.
TEST_F(App, TheScratchCopyBringsEveryChangeSinceItsLastCopy) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  auto scratch = [&] {
    std::map<std::string, std::string> out;
    for (const std::string& leaf : plat_list_dir("C:\\DATA\\zd999")) out[leaf] = file("C:\\DATA\\zd999\\" + leaf);
    return out;
  };
  ASSERT_EQ(scratch_take(), 0);
  ASSERT_EQ(differ(scratch(), folder()), "");
  // Well past the file system's clock step, so that the next copy takes the files it can.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  ASSERT_EQ(scratch_take(), 0);
  const std::string dir = plat_host_folder("C:\\DATA\\zd001");
  {
    std::fstream f(dir + "/CCPM.DAT", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(39);
    f.put('\x5a');
  }
  std::filesystem::remove(dir + "/WKAI.DAT");
  std::string bytes = file("C:\\DATA\\zd001\\IDSEG.DAT");
  bytes[45] = static_cast<char>(bytes[45] ^ 1);
  ASSERT_TRUE(plat_file_replace("C:\\DATA\\zd001\\IDSEG.DAT", bytes));
  ASSERT_TRUE(plat_file_replace("C:\\DATA\\zd001\\P_SEG.DAT", file("C:\\DATA\\zd001\\IDSEG.DAT")));
  std::filesystem::remove(plat_host_folder("C:\\DATA\\zd999") + "/A_SEG.DAT");
  ASSERT_EQ(scratch_take(), 0);
  EXPECT_EQ(differ(scratch(), folder()), "");
}

TEST_F(App, CancelAtTheEndKeepsTheSavedStateForTheNextRun) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{}, 1), "");
  ASSERT_EQ(scratch_take(), 0);
  ASSERT_EQ(project_load(), LOAD_OK);
  win_double::open(0, 616, 528);
  g_model.ccpm.run = 4;
  script("answer cancel\n");
  EXPECT_EQ(edit_run_end(true), 2);
  ASSERT_EQ(project_load(), LOAD_OK);
  EXPECT_EQ(g_model.ccpm.run, 4);
}

TEST_F(App, EditLoopEndsOnEscAndASpaceFitsTheView) {
  static int fits = 0;
  fits = 0;
  g_app.hooks.view_fit = [] { return ++fits, 0; };
  window_layout_open();
  script("key Space\nkey Esc\n");
  g_shell.edit_state = 1;
  edit_loop();
  EXPECT_EQ(g_shell.edit_state, 0);
  EXPECT_EQ(fits, 1);
}

TEST_F(App, ADragThatEndsWhereItBeganLeavesNoRectangle) {
  window_layout_open();
  plat_surface* s = plat_window_surface(win_slots[0].window);
  const auto before = s->px;
  script("press left 0 100 100\nmove 0 150 140\nmove 0 100 100\nrelease left 0 100 100\nkey Esc\n");
  g_shell.edit_state = 1;
  edit_loop();
  EXPECT_EQ(s->px, before);
}

}  // namespace

namespace {

TEST_F(App, ViewButtonsChangeTheViewKindAndRebuildTheLevelList) {
  ASSERT_EQ(kobu_test::make_project(kobu_test::building{.above = 2}, 1), "");
  ASSERT_EQ(project_load(), LOAD_OK);
  static int fits = 0, redraws = 0;
  fits = redraws = 0;
  g_app.hooks.view_fit = [] { return ++fits, 0; };
  g_app.hooks.view_redraw = [] { return ++redraws, 0; };
  window_layout_open();
  screen_reset();
  EXPECT_EQ(level_list_rows(), 3);  // floor levels of two storeys
  // " 軸図Ｘ方向 " at y 155: the Y grid lines (two) become the rows.
  script("click left 2 40 160\nclick left 2 40 160\nclick left 2 40 190\n");
  win_event_rec ev{};
  auto next = [&] {
    while (win_wait_event(&ev) != WIN_EV_LDOWN) {}
    main_event(&ev);
  };
  next();
  EXPECT_EQ(g_app.view.kind, 1);
  EXPECT_EQ(level_list_rows(), 2);
  const int f = fits, r = redraws;
  next();  // the kind already shown still fits and redraws
  EXPECT_EQ(fits, f + 1);
  EXPECT_GE(redraws, r + 1);
  next();  // "    伏せ図    " at y 185: the plan again
  EXPECT_EQ(g_app.view.kind, 0);
  EXPECT_EQ(level_list_rows(), 3);
}

}  // namespace

namespace {

TEST_F(App, LayoutResetMovesTheWindowsBackWithoutWritingTheSettings) {
  const std::string f = "C:\\WINDOWS\\KOBU_3.ini";
  plat_profile_write_string("WINDOW", "w_menu_x", "300", f);
  plat_profile_write_string("WINDOW", "w_zoom_w", "700", f);
  window_layout_open();
  const std::string before = ini();
  window_layout_reset();
  int x, y;
  plat_window_rect(win_slots[3].window, &x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 784);
  EXPECT_EQ(y, 280);
  int16_t w, h;
  win_size_get(0, &w, &h);
  EXPECT_EQ(w, 616);
  EXPECT_EQ(h, 528);
  EXPECT_EQ(g_layout.menu_x, 784);
  EXPECT_EQ(ini(), before);
}

}  // namespace
