// The screens bound into the dispatcher as the program binds them: every code these screens
// serve runs whole, each reaches its screen, and the codes still without a routine are only
// those of screens not built yet.
#include <map>
#include <set>
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/storey.h"
#include "input/attr/attr.h"
#include "input/bind/bind.h"
#include "input/check/check.h"
#include "input/edit/edit.h"
#include "input/forms/forms.h"
#include "input/place/place.h"
#include "input/tables/tables.h"
#include "input/views/views.h"
#include "tests/input/menu/menu_fixture.h"

namespace {

class Bind : public Menu {
 protected:
  void SetUp() override {
    Menu::SetUp();
    // As the program's entry: each library's own binding, then the joins.
    kobu_input_tables_bind();
    kobu_input_forms_bind();
    menu_bind();
    views_bind();
    place_bind();
    check_bind();
    attr_bind();
    edit_bind();
    input_bind_all();
  }
  void load() {
    kobu_test::building b;
    b.above = 2;
    // The building's own tables, not the screens of a new model.
    const auto tables = g_shell.new_model_tables;
    g_shell.new_model_tables = nullptr;
    const std::string made = kobu_test::make_project(b, 1);
    g_shell.new_model_tables = tables;
    ASSERT_EQ(made, "");
    ASSERT_EQ(project_load(), LOAD_OK);
    window_layout_open();
  }
  bool box_has(const std::string& text) {
    for (const std::string& b : boxes())
      if (b.find(text) != std::string::npos) return true;
    return false;
  }
};

// The codes whose every routine is one of the screen libraries bound here.
const int kServed[] = {
    2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 21, 22, 24, 27, 28, 29, 30, 37, 38, 39, 40, 41,
    42, 43, 44, 47, 48, 49, 52, 53, 54, 55, 56, 60, 61, 62, 63, 65, 66, 67, 68, 69, 70, 71, 72,
    73, 74, 75, 76, 77, 78, 79, 80, 82, 83, 84, 85, 86, 87, 88, 89, 90, 96, 97, 221, 222, 223,
    224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 303, 304, 401, 402,
    403, 404, 405, 406, 409, 410, 415, 504, 505, 508, 509, 901, 902, 903, 1001, 1002, 1003,
    1004, 1006, 1007, 1008, 1009, 1010, 1012, 1014};

// Routines of screens not built yet (none: every menu code reaches its screen).
const std::set<std::string> kNotBuilt = {};

// The one reset of the program: after a loaded project with its windows, a picking set up
// and every join bound, the state is as at program start.
TEST_F(Bind, TheProgramResetLeavesNothingOfARun) {
  load();
  ASSERT_NE(g_model.idseg, nullptr);
  menu_st().pick.attr_kind = 4;
  menu_st().edit_kind = 3;
  g_shell.edit_state = 2;
  ASSERT_NE(g_shell.model_freeing, nullptr);
  ASSERT_NE(g_tables_hooks.yuka_place, nullptr);
  input_reset();
  EXPECT_EQ(g_model.idseg, nullptr);
  EXPECT_EQ(menu_st().pick.attr_kind, 0);
  EXPECT_EQ(menu_st().edit_kind, 0);
  EXPECT_EQ(g_shell.edit_state, 1);
  EXPECT_EQ(g_shell.model_freeing, nullptr);
  EXPECT_EQ(g_tables_hooks.yuka_place, nullptr);
  for (int s = 0; s <= WIN_SLOTS; ++s) EXPECT_EQ(win_slots[s].state, 0) << s;
}

TEST_F(Bind, EveryMenuCodeRunsWholeWithNoRoutineMissing) {
  for (int code : kServed) EXPECT_STREQ(command_missing(code), "") << code;
  std::map<int, std::string> lacking;
  for (int g = 0; g < MENU_GROUPS; ++g) {
    int n = 0;
    const menu_item_rec* it = menu_items(g, &n);
    for (int k = 0; k < n; ++k) {
      const std::string m = command_missing(it[k].cmd_code);
      if (m.empty()) continue;
      lacking[it[k].cmd_code] = m;
      size_t p = 0;
      while (p < m.size()) {
        size_t q = m.find(' ', p);
        if (q == std::string::npos) q = m.size();
        EXPECT_TRUE(kNotBuilt.count(m.substr(p, q - p)))
            << it[k].cmd_code << " lacks " << m.substr(p, q - p) << ", which is built";
        p = q + 1;
      }
    }
  }
  std::string text;
  for (const auto& [code, m] : lacking) text += std::to_string(code) + ": " + m + "\n";
  std::printf("codes whose screens are not built yet:\n%s", text.c_str());
}

TEST_F(Bind, EachBoundCodeReachesItsScreen) {
  load();
  // A named list is told its command and data kind; its end takes the drawing callback away.
  command_exec(221);
  EXPECT_TRUE(forms_st().list.open);
  EXPECT_EQ(forms_st().list.file, 101);
  EXPECT_EQ(forms_st().ctx.cmd, 221);
  EXPECT_EQ(forms_st().ctx.edit_kind, 55);
  command_exec(21);
  EXPECT_EQ(forms_st().list.file, 50);
  EXPECT_NE(menu_st().pick.after_fn, nullptr);
  list_close();
  EXPECT_EQ(menu_st().pick.after_fn, nullptr);
  EXPECT_EQ(menu_st().pick.attr_kind, 0);

  // The floor selection marks the command's data kind, and its entry opens the sheet form
  // over the whole record (no form file is installed here: the form says so).
  command_exec(9);
  EXPECT_EQ(floor_select_selected(), 0);
  EXPECT_EQ(g_tables_kind, 11);
  EXPECT_EQ(forms_st().ctx.edit_kind, 11);
  script("answer ok\n");
  floor_select_edit();
  EXPECT_TRUE(box_has("ki_wl.ws error")) << (boxes().empty() ? "" : boxes().back());
  floor_select_close();

  // A parameter form and a one-record sheet reach the forms' readers.
  script("answer ok\nanswer ok\n");
  command_exec(26);
  EXPECT_TRUE(box_has("wv_file Open Error")) << (boxes().empty() ? "" : boxes().back());
  EXPECT_TRUE(box_has("bml.wv"));
  command_exec(4);
  EXPECT_TRUE(box_has("jis_k.ws error"));

  // The drawing settings: a box cleared in dialog 111 clears its flag.
  ASSERT_EQ(draw_flags_get() & 0x2, 0x2);
  script("dlg_tick 111 1017 off\ndlg_press 111 1\n");
  command_exec(508);
  EXPECT_EQ(draw_flags_get() & 0x2, 0);

  // The views follow the current command: a row's code and a group's code.
  script("answer ok\n");  // no ntkana.wv here
  command_exec(96);
  EXPECT_EQ(views_command(), 96);
  menu_labels(2);
  EXPECT_EQ(views_command(), 2);

  // 505 puts a moved node back on its grid.
  const int32_t z = g_model.pseg[g_model.idseg[0].index].z;
  g_model.pseg[g_model.idseg[0].index].z = z + 500;
  script("answer yes\n");
  command_exec(505);
  EXPECT_EQ(g_model.pseg[g_model.idseg[0].index].z, z);
}

TEST_F(Bind, TheTableScreensRunFromTheirCodes) {
  load();
  // Row 1's height becomes 3000 in the storey table.
  script("key Down\nkey Enter\nkey Enter\ntype 3000\nkey Enter\nkey Esc\n");
  command_exec(2);
  EXPECT_EQ(plat_script_peek(), nullptr) << "the storey table took the keys";
  wkai_rec kai[4];
  ASSERT_EQ(wfc_rcnt(WF_WKAI), 4);
  ASSERT_GE(wfc_read(WF_WKAI, 0, 4, kai, sizeof kai), 0);
  EXPECT_EQ(kai[1].height, 3000);
  // The span, drop distance and ratio tables: the events their skipped cells take, then the
  // right button that ends them.
  const std::string move = "move 5 1 1\n", end = "click right 5 10 10\n";
  const std::pair<int, std::string> ends[] = {
      {3, "key Esc\n"}, {13, move + move + end}, {14, move + move + move + move + move + move + end}};
  for (const auto& [code, keys] : ends) {
    script(keys);
    command_exec(code);
    EXPECT_EQ(plat_script_peek(), nullptr) << code << " opened no screen";
  }
}

}  // namespace
