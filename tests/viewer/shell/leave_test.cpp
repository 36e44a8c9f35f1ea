// Every dialog of the viewer can be left: by its confirming button, by its cancelling button,
// by Esc and by its close box. A dialog left waiting ends the run (the script runs out), which
// the test reports naming dialog and way; a dialog template the table does not open fails the
// test, so a new dialog gets its row.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "toolkit/dialog.h"
#include "platform/plat_script.h"
#include "tests/viewer/shell/shell_test.h"
#include "viewer/shell/frame.h"
#include "viewer/shell/outsel.h"
#include "viewer/shell/splash.h"

namespace {

int plain_view(int16_t item, int mode, const ras_dc*, int, int) {
  if (mode == 1) {
    view().pages[static_cast<size_t>(item)].width = 1200;
    view().pages[static_cast<size_t>(item)].height = 900;
  }
  return 0;
}

class Leave : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    kobu_test::building b;
    b.above = 2;
    make(b);
    load();
    ASSERT_EQ(job_records_load(), 0);
    ASSERT_EQ(frame_line_tables_init(), 0);
    ASSERT_EQ(storey_table_init(), 0);
    view().hooks.figure_view = plain_view;
    view().items[150].enabled = 1;  // a storey plan, for the figure view choice
    view().items[32].enabled = 1;   // a list, for the output selection's OK
    frame().client_w = 600;
    frame().client_h = 460;
  }
  // Runs open with the script; "" when the dialog was left and the script used up.
  static std::string leave(const std::function<void()>& open, const std::string& script) {
    if (!plat_script_load_text(script)) return "the script does not load";
    try {
      open();
    } catch (const std::exception& e) {
      return e.what();
    }
    if (plat_script_peek()) return "the script was not used up";
    return "";
  }
  // The page of the output selection that holds the control.
  static std::string page_with(int id) {
    for (const std::string& n : dlg_template_names())
      if (const dlg_template* t = dlg_find_template(n); t && t->child)
        for (const dlg_control_tpl& c : t->controls)
          if (c.id == id) return n;
    return "";
  }
};

TEST_F(Leave, EveryDialogIsLeftByEachWay) {
  // The output selection registers its own templates and its pages' when it opens.
  ASSERT_EQ(leave([] { outsel_dialog(nullptr); }, "dlg_press OUTDLG 1007\n"), "");
  struct row {
    std::string name;
    std::function<void()> open;
    std::string before;  // the lines that open the dialog from the output selection
    std::string ok;
    std::string cancel = "2";  // its Cancel button ("": none)
  };
  const auto selection = [] { outsel_dialog(nullptr); };
  std::vector<row> rows;
  for (const auto& [dialog, button] :
       {std::pair{"552", 5000}, {"557", 1369}, {"558", 1371}, {"559", 1375}, {"560", 1377}, {"561", 1376}}) {
    const std::string page = page_with(button);
    ASSERT_NE(page, "") << "no page of the output selection holds button " << button;
    rows.push_back({dialog, selection, "dlg_press " + page + " " + std::to_string(button) + "\n",
                    "dlg_press " + std::string(dialog) + " 1\n"});
  }
  // The frame choices want a frame chosen for OK: the first one offered is added.
  for (const auto& [dialog, button] : {std::pair{"SELRMN", 1419}, {"SELRMN1", 1370}, {"SELDKI", 1420}}) {
    const std::string d = dialog;
    rows.push_back({d, selection, "dlg_press OUTDLG " + std::to_string(button) + "\n",
                    (d == "SELDKI" ? "" : "dlg_choose " + d + " 2020 0\ndlg_press " + d + " 2006\n") +
                        "dlg_press " + d + " 1\n"});
  }
  // The figure view choice opens on a right click in a figure window.
  const auto figure = [] {
    if (frame_entry_of(150) < 0 && frame_open_item(150) != 0) throw std::runtime_error("no figure window");
    plat_msg m;
    m.message = PLAT_WM_RBUTTONDOWN;
    m.lparam = plat_make_lparam(50, 80);
    frame_event(win_event_rec{}, m);
  };
  rows.push_back({"JFSELECT2", figure, "", "dlg_choose JFSELECT2 1424 0\ndlg_press JFSELECT2 1\n"});
  rows.push_back({"ABOUT", [] { frame_command(CMD_ABOUT); }, "", "dlg_press ABOUT 1\n", ""});
  // The output selection itself: OK wants a tick; the display then opens the ticked item.
  rows.push_back({"OUTDLG", selection, "", "dlg_tick " + page_with(1052) + " 1052\ndlg_press OUTDLG 1013\n", "1007"});

  std::set<std::string> opened = {"PMES"};  // left by its Cancel button while it prints (print run test)
  for (const row& r : rows) {
    // The option and choice dialogs go back to the output selection, which its Cancel leaves.
    const std::string after = r.before.empty() ? "" : "dlg_press OUTDLG 1007\n";
    const std::pair<const char*, std::string> ways[] = {
        {"OK", r.ok},
        {"Cancel", r.cancel.empty() ? "" : "dlg_press " + r.name + " " + r.cancel + "\n"},
        {"Esc", "dlg_key " + r.name + " esc\n"},
        {"the close box", "dlg_close " + r.name + "\n"}};
    for (const auto& [way, line] : ways) {
      if (line.empty()) continue;
      EXPECT_EQ(leave(r.open, r.before + line + after), "") << "dialog " << r.name << " left by " << way;
      EXPECT_EQ(dlg_find_open(r.name), nullptr) << r.name << " " << way;
    }
    opened.insert(r.name);
  }
  splash_open(VIEW_ITEMS);  // the splash is no dialog to leave: it closes when the items are ready
  splash_close();
  opened.insert("TITLE");
  for (const std::string& n : dlg_template_names()) {
    const dlg_template* t = dlg_find_template(n);
    if (t && t->child) continue;
    EXPECT_TRUE(opened.count(n)) << "dialog " << n << " has no row in this test";
  }
}

}  // namespace
