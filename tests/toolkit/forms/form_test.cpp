// The form host: its event rules, the message loop with the virtual clock and modal forms,
// canvases in copy and XOR mode, bitmap files, printing to PDF, and the run script's form
// actions with the runs they stop. The demo program (form_demo.cpp) is run as a child for the
// exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/forms/form.h"
#include "platform/plat_bmp.h"
#include "platform/plat_file.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_path.h"
#include "platform/plat_png.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "tests/support/job_spawn.h"
#include "tests/support/temp_root.h"

namespace {

using namespace fh;

// A stopped run (plat_fail). Not a std::exception, so that no handler's guard takes it for the
// program's own.
struct stopped {
  // The message given to plat_fail; run() hands it to the test, which looks for a phrase in it.
  std::string why;
};

// Captions and control texts are CP932, while scripts, records and messages are UTF-8, so expected
// texts pass through here before they are compared or put in a script.
std::string u8(std::string_view cp) { return plat_cp932_to_utf8(cp); }

// A form with one control of most kinds, each event it fires noted in log.
class test_form : public form {
 public:
  // The controls do not overlap, so a click at a point inside one reaches that one. The handlers
  // write to log in the order they fire, and most tests compare the whole list, so a new handler
  // here changes what they expect.
  explicit test_form(component* owner) : form(owner, "Main") {
    set_caption(sj("試験"));
    set_client_size(400, 300);
    pic = make<image>(this, "Pic", 0, 0, 200, 120);
    box = make<check_box>(this, "Box", 210, 0, 80, 20);
    radio1 = make<radio_button>(this, "Radio1", 210, 24, 80, 20);
    radio2 = make<radio_button>(this, "Radio2", 210, 48, 80, 20);
    group = make<radio_group>(this, "Group", 300, 0, 100, 80);
    group->items().assign({sj("甲"), sj("乙")});
    name = make<edit>(this, "Name", 0, 130, 120, 22);
    combo = make<combo_box>(this, "Combo", 130, 130, 120, 22);
    combo->items().assign({"A", "B", "C"});
    list = make<list_box>(this, "List", 260, 130, 120, 60);
    list->items().assign({"x", "y", "z"});
    tabs = make<tab_control>(this, "Tabs", 0, 200, 190, 90);
    tabs->tabs().assign({sj("一"), sj("二")});
    pages = make<page_control>(this, "Pages", 200, 200, 190, 90);
    for (const char* n : {"Page1", "Page2"}) {
      auto* t = new tab_sheet(this, n);
      t->set_caption(n);
      // The sheets join in the order of the loop, which gives Page1 index 0 and Page2 index 1.
      t->set_page_control(pages);
    }
    ok = make<button>(this, "Ok", 130, 160, 60, 24);
    ok->set_caption("OK");
    pic->on_mouse_down = [this](component*, mouse_button, shift_state s, int x, int y) {
      // The double flag comes with the second press of a double click, so the log tells the two
      // presses apart.
      note(std::string(s & ss_double ? "down double " : "down ") + std::to_string(x) + " " + std::to_string(y));
    };
    pic->on_mouse_up = [this](component*, mouse_button, shift_state, int, int) { note("up"); };
    pic->on_click = [this](component*) { note("click"); };
    pic->on_dbl_click = [this](component*) { note("dblclick"); };
    // Makes a handler that logs a fixed word. It keeps the bare pointer, which is sound for string
    // literals because they last as long as the program; a temporary string's c_str() would not
    // do.
    auto counted = [this](const char* what) { return [this, what](component*) { note(what); }; };
    box->on_click = counted("box click");
    radio1->on_click = counted("radio1 click");
    group->on_click = counted("group click");
    name->on_change = counted("name change");
    name->on_exit = counted("name exit");
    name->on_enter = counted("name enter");
    combo->on_change = counted("combo change");
    combo->on_click = counted("combo click");
    list->on_click = counted("list click");
    tabs->on_change = counted("tabs change");
    pages->on_change = counted("pages change");
    ok->on_click = counted("ok click");
  }
  void note(const std::string& s) { log.push_back(s); }
  int count(const std::string& s) const { return static_cast<int>(std::count(log.begin(), log.end(), s)); }

  std::vector<std::string> log;
  image* pic;
  check_box* box;
  radio_button *radio1, *radio2;
  radio_group* group;
  edit* name;
  combo_box* combo;
  list_box* list;
  tab_control* tabs;
  page_control* pages;
  button* ok;
};

// Application, windows, script and records are shared by the whole process, so each test must
// leave them reset. A test that needs several runs calls app_reset() itself, sets form_ to null
// and, after a script has been loaded, resets the script as well.
class Forms : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turns a failure into an exception, so a stopped run comes back to the test instead of ending
    // the test program.
    plat_set_fail_handler([](const std::string& m) { throw stopped{m}; });
  }
  void TearDown() override {
    app_reset();
    plat_window_reset();
    plat_headless_reset();
    plat_script_reset();
    // Removed last, so that the handler is still in place while the resets run.
    plat_set_fail_handler(nullptr);
  }
  test_form& the_form() {
    // Created on first use, so a test can replace handlers before run() starts. After app_reset()
    // the old pointer must be set to null, or this would hand out a form of the application that
    // was reset.
    if (!form_) form_ = application().create_form<test_form>();
    return *form_;
  }
  // Runs the application on the script (its last act should close the main form); the reason
  // the run stopped, empty when it ended by itself.
  std::string run(const std::string& script) {
    std::string err;
    EXPECT_TRUE(plat_script_load_text(script, &err)) << err;
    // Makes sure the main form exists before the loop starts, also for tests that have not touched
    // it, since the script names its controls.
    the_form();
    try {
      application().run();
    } catch (const stopped& s) {
      // The exception has passed through whatever was running, so code after a show_modal() or
      // message_box() in a handler was not reached.
      return s.why;
    }
    return {};
  }
  static std::vector<std::string> recorded(const std::string& kind) {
    std::vector<std::string> out;
    // The space after the kind keeps a longer word with the same beginning from matching. Kind and
    // space are cut off, so "popup Menu" gives "Menu".
    for (const std::string& l : plat_recorded())
      if (l.rfind(kind + " ", 0) == 0) out.push_back(l.substr(kind.size() + 1));
    return out;
  }

  kobu_test::TempRoot root_;
  // Belongs to the application, not to the fixture, and is not deleted here.
  test_form* form_ = nullptr;
};

// What fires when code sets a property and when the user makes the same change.
TEST_F(Forms, FiringRulesOfCodeAndOfTheUser) {
  struct rule {
    const char* what;
    std::function<void(test_form&)> act;
    std::vector<std::string> fired;
  };
  // Each row runs on a fresh form, so its log holds just what the act fired. The two rows that set
  // a value already held rely on a new check box being unchecked and a new edit being empty. Those
  // with an empty list tell which controls stay silent when code, not the user, makes the change.
  const std::vector<rule> from_code = {
      {"check box checked", [](test_form& f) { f.box->set_checked(true); }, {"box click"}},
      {"check box set to its own state", [](test_form& f) { f.box->set_checked(false); }, {}},
      {"radio button checked", [](test_form& f) { f.radio1->set_checked(true); }, {"radio1 click"}},
      {"radio group index", [](test_form& f) { f.group->set_item_index(1); }, {"group click"}},
      {"edit text changed", [](test_form& f) { f.name->set_text("abc"); }, {"name change"}},
      {"edit text set to what it holds", [](test_form& f) { f.name->set_text(""); }, {}},
      {"combo text", [](test_form& f) { f.combo->set_text("B"); }, {}},
      {"combo index", [](test_form& f) { f.combo->set_item_index(2); }, {}},
      {"list index", [](test_form& f) { f.list->set_item_index(1); }, {}},
      {"tab index", [](test_form& f) { f.tabs->set_tab_index(1); }, {}},
      {"active page", [](test_form& f) { f.pages->set_active_page_index(1); }, {}},
  };
  for (const rule& r : from_code) {
    app_reset();
    form_ = nullptr;
    // The script is not involved: the act calls the setter directly, and its events have fired by
    // the time it returns.
    r.act(the_form());
    EXPECT_EQ(the_form().log, r.fired) << r.what;
  }
  app_reset();
  form_ = nullptr;
  // The user's acts: each change once, the list's click not doubled by its release.
  EXPECT_EQ(run("check Box on\nchoose Group " + u8(sj("乙")) + "\ntype Name ab\nchoose Combo B\n"
                "choose List index 2\nchoose Tabs " + u8(sj("二")) + "\nchoose Pages Page2\nclick Ok\nclose Main\n"),
            "");
  // Typing ab gives one change for each letter. The exit from Name comes when the choice in Combo
  // takes the focus, and so stands before the combo's own events, click first and change second.
  EXPECT_EQ(the_form().log, (std::vector<std::string>{"box click", "group click", "name enter", "name change",
                                                  "name change", "name exit", "combo click", "combo change",
                                                  "list click", "tabs change", "pages change", "ok click"}));
  // Indexes count from 0: B is the second of A, B, C, and the script's "index 2" picks z.
  EXPECT_EQ(the_form().combo->item_index(), 1);
  EXPECT_EQ(the_form().list->item_index(), 2);
  EXPECT_EQ(the_form().pages->active_page_index(), 1);
  EXPECT_EQ(the_form().name->text(), "ab");
}

TEST_F(Forms, DoubleClickLeavesItsHandlerLastAndBoxesTakeBothPresses) {
  EXPECT_EQ(run("dblclick Pic 5 6\ndblclick Box\nclose Main\n"), "");
  // The first press gives down, click, up; the second gives down with the double flag, up, and
  // dblclick in place of another click. The check box has no double click of its own here: both
  // presses toggle it, so it ends unchecked.
  EXPECT_EQ(the_form().log, (std::vector<std::string>{"down 5 6", "click", "up", "down double 5 6", "up", "dblclick",
                                                  "box click", "box click"}));
  EXPECT_FALSE(the_form().box->checked());
}

TEST_F(Forms, ModalFormFromAMouseUpIsAnsweredByItsCaption) {
  int result = -1;
  // Replaces the logging handler of test_form. The reference captures are sound because the run
  // ends before the test's variables go.
  the_form().pic->on_mouse_up = [&](component*, mouse_button, shift_state, int, int) {
    form* dlg = application().create_form<form>("Ask");
    dlg->set_caption(sj("確認"));
    auto* yes = make<button>(dlg, "YesButton", 10, 10, 60, 24);
    yes->set_caption(sj("はい(&Y)"));
    yes->modal_result = mr_yes;
    auto* no = make<button>(dlg, "NoButton", 80, 10, 60, 24);
    no->set_caption(sj("いいえ"));
    no->modal_result = mr_no;
    // Does not return in the first run: its script clicks a button of the main form, and the stop
    // is thrown out of the modal loop, past the release() below.
    result = dlg->show_modal();
    dlg->release();
  };
  // The main form takes no input while the modal form is open.
  EXPECT_NE(run("click Pic\nclick Main.Ok\n").find("whose form takes no input while the modal form"),
            std::string::npos);
  app_reset();
  form_ = nullptr;
  // The stopped run left its script behind, so the script is reset as well as the application
  // before the next one is loaded.
  plat_script_reset();
  the_form().pic->on_mouse_up = [&](component*, mouse_button, shift_state, int, int) {
    form* dlg = application().create_form<form>("Ask");
    dlg->set_caption(sj("確認"));
    auto* yes = make<button>(dlg, "YesButton", 10, 10, 60, 24);
    yes->set_caption(sj("はい(&Y)"));
    yes->modal_result = mr_yes;
    result = dlg->show_modal();
    dlg->release();
  };
  // The & in the caption marks the shortcut letter and is left out when the script names the
  // button, so はい(&Y) is written はい(Y).
  EXPECT_EQ(run("click Pic\nmodal " + u8(sj("確認")) + " " + u8(sj("はい(Y)")) + "\nclose Main\n"), "");
  EXPECT_EQ(result, mr_yes);
  EXPECT_EQ(recorded("modal"), (std::vector<std::string>{u8(sj("確認"))}));
  // The wrong caption stops the run, naming the one that is open.
  app_reset();
  form_ = nullptr;
  plat_script_reset();
  the_form().pic->on_mouse_up = [&](component*, mouse_button, shift_state, int, int) {
    // A local form with no owner: its destructor runs even when the stop is thrown out of
    // show_modal(), which is how this run ends.
    form dlg(nullptr, "Ask");
    dlg.set_caption(sj("確認"));
    result = dlg.show_modal();
  };
  EXPECT_NE(run("click Pic\nmodal " + u8(sj("警告")) + " OK\n").find("\"" + u8(sj("確認")) + "\" (Ask) is open"),
            std::string::npos);
}

TEST_F(Forms, TimerFiresOnTheVirtualClockAndMayNotReenterItself) {
  std::vector<int64_t> at;
  auto* t = new timer(&the_form(), "Tick");
  t->set_interval(500);
  t->on_timer = [&](component*) { at.push_back(application().clock_ms()); };
  // The clock ends at 2499, one millisecond before a fifth firing would be due at 2500. The times
  // are exact because only the script moves this clock.
  EXPECT_EQ(run("clock 2000\nclock 499\nclose Main\n"), "");
  EXPECT_EQ(at, (std::vector<int64_t>{500, 1000, 1500, 2000}));

  app_reset();
  form_ = nullptr;
  plat_script_reset();
  auto* r = new timer(&the_form(), "Slow");
  r->set_interval(100);
  // Waiting for a message lets the script go on, and its second step brings the clock to 200,
  // where the timer is due again while the first call is still on the stack.
  r->on_timer = [&](component*) { application().handle_message(); };  // waits while it runs
  EXPECT_NE(run("clock 100\nclock 100\n").find("timer Slow fired again while its handler runs"), std::string::npos);
}

TEST_F(Forms, PollingForInputTheScriptWillNotGiveStopsTheRun) {
  the_form().ok->on_click = [](component*) {
    // The loop has no exit of its own; it ends by the exception that the fail handler throws from
    // inside process_messages().
    for (;;) application().process_messages();
  };
  EXPECT_NE(run("click Ok\n").find("keeps polling for input while the run script has no action left"),
            std::string::npos);
}

TEST_F(Forms, KeysGoThroughThePreviewToTheFocusedControlAsCp932Bytes) {
  test_form& f = the_form();
  f.key_preview = true;
  std::vector<unsigned> seen;
  f.on_key_down = [&](component*, unsigned& key, shift_state) {
    seen.push_back(key);
    if (key == PLAT_VK_F1) key = 0;  // consumed: the edit never sees it
  };
  // The offset marks keys seen by the edit, so both handlers can write to one list and the list
  // shows who got a key first.
  f.name->on_key_down = [&](component*, unsigned& key, shift_state) { seen.push_back(0x1000 + key); };
  std::string chars;
  f.name->on_key_press = [&](component*, char& c) { chars += c; };
  EXPECT_EQ(run("type Name " + u8(sj("杭")) + "a\nkey f1\nkey delete\nclose Main\n"), "");
  // The literal is split because a hex escape takes all the hex digits that follow: in one piece,
  // the a would be read as part of \x59.
  EXPECT_EQ(chars, "\x8D\x59" "a");
  EXPECT_EQ(f.name->text(), sj("杭a"));
  // A double-byte character is one change, once both its bytes are in.
  EXPECT_EQ(f.count("name change"), 2);
  // F1 appears once, from the form, which consumed it. Delete appears twice, first from the form
  // and then from the edit. The typed characters are not in the list, as they arrive through
  // on_key_press.
  EXPECT_EQ(seen, (std::vector<unsigned>{PLAT_VK_F1, PLAT_VK_DELETE, 0x1000 + PLAT_VK_DELETE}));
}

// Ctrl+A in the text of a combo (or an edit) selects all of it, so that what is typed next
// replaces it; without it the typing goes in at the caret the click left.
TEST_F(Forms, CtrlASelectsTheTextSoThatTypingReplacesIt) {
  test_form& f = the_form();
  f.combo->set_caption("910");
  f.name->set_caption("910");
  // Both start with 910. In Combo the selection is replaced, giving 8480; in Name the End key puts
  // the caret behind the old text, giving 9108480.
  EXPECT_EQ(run("click Combo 10 10\nkey A ctrl\ntype Combo 8480\n"
                "click Name 10 10\nkey End\ntype Name 8480\nclose Main\n"), "");
  EXPECT_EQ(f.combo->text(), "8480");
  EXPECT_EQ(f.name->text(), "9108480");
}

TEST_F(Forms, PopupMenusOpenOnTheRightButtonAndTheirShortcutsWork) {
  test_form& f = the_form();
  auto* m = new popup_menu(&f, "Menu");
  int all = 0, other = 0;
  // The menu's shortcut is the same key that selects all the text in an edit; the counter shows
  // that the menu item gets it.
  m->add("AllItem", sj("全選択"), "Ctrl+A")->on_click = [&](component*) { ++all; };
  m->add("OtherItem", sj("他"))->on_click = [&](component*) { ++other; };
  f.name->set_popup_menu(m);
  // The first step picks an item from the open menu, the other two use the shortcut with the menu
  // closed. Name is given the focus first, since the menu belongs to it.
  EXPECT_EQ(run("popup Name " + u8(sj("他")) + "\nfocus Name\nkey a ctrl\nclose Main\n"), "");
  EXPECT_EQ(other, 1);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(f.name->text(), "");  // the shortcut typed nothing
  EXPECT_EQ(recorded("popup"), (std::vector<std::string>{"Menu"}));
}

TEST_F(Forms, AnExceptionShowsTheStandardBoxAndTheProgramGoesOn) {
  application().set_title(sj("杭伏図"));
  // The text has no full stop at its end and the box adds one, as the expected text shows;
  // "Stopped." below already has its own and is left as it is.
  the_form().ok->on_click = [](component*) { throw exception(sj("値が不正です")); };
  the_form().box->on_click = [](component*) { throw exception("Stopped."); };
  // Three boxes come up, two from the clicks on Ok and one from the check box. The first is
  // answered by a step that names caption and text, the others by a plain answer. Each click after
  // a box shows that the loop is still running.
  EXPECT_EQ(run("click Ok\nbox " + u8(sj("杭伏図")) + " " + u8(sj("値が不正です.")) + " ok\nclick Ok\nanswer ok\n"
                "check Box on\nanswer ok\nclose Main\n"),
            "");
  EXPECT_EQ(recorded("mbox"), (std::vector<std::string>{u8(sj("杭伏図 | 値が不正です.")),
                                                        u8(sj("杭伏図 | 値が不正です.")),
                                                        u8(sj("杭伏図 | Stopped."))}));
}

TEST_F(Forms, BoxAnswersNameTheBoxTheyExpect) {
  const std::string cap = u8(sj("確認"));
  struct answer {
    std::string line;
    bool passes;
  };
  // A box step may give the caption alone or the text too. The text must match as a whole, with \n
  // written for the line break, unless it ends in *, which accepts any rest. So 杭データ, the second
  // line alone, is refused, and so is a click while the box is open.
  for (const answer& a : std::vector<answer>{
           {"box " + cap + " yes", true},
           {"box " + cap + " \"" + u8(sj("保存しますか?\\n杭データ")) + "\" yes", true},
           {"box " + cap + " \"" + u8(sj("保存しますか?")) + "*\" no", true},
           {"box " + cap + " \"" + u8(sj("杭データ")) + "\" yes", false},
           {"box " + u8(sj("警告")) + " yes", false},
           {"click Ok", false},
       }) {
    app_reset();
    form_ = nullptr;
    plat_script_reset();
    the_form().ok->on_click = [](component*) { message_box(sj("保存しますか?\n杭データ"), sj("確認"), PLAT_MB_YESNO); };
    const std::string why = run("click Ok\n" + a.line + "\nclose Main\n");
    // An empty reason means the script ran to its end, so one check serves the rows that pass and
    // those that stop.
    EXPECT_EQ(why.empty(), a.passes) << a.line << ": " << why;
  }
}

TEST_F(Forms, ScriptStepsOnWhatIsNotThereStopTheRun) {
  struct step {
    std::string line, says;
  };
  // The message must name what was wrong with the step, not merely stop the run. Pic is 200 wide,
  // so the point 250 10 lies beyond it, on Box, which covers 210 to 290.
  for (const step& s : std::vector<step>{
           {"click Main.Nothing", "names control Nothing, which form Main does not have"},
           {"click Other.Pic", "names form Other, which does not exist"},
           {"click Nowhere", "names control Nowhere, which no form has"},
           {"click Pic 250 10", "of Main.Pic, where Main.Box lies"},
           {"type Pic abc", "which takes no keyboard focus"},
           {"choose Combo D", "names item \"D\", which is not among A, B, C"},
           {"check Name on", "which is no check box or radio button"},
           {"key hyper", "does not know the key \"hyper\""},
           {"answer ok", "answer"},
       }) {
    app_reset();
    form_ = nullptr;
    plat_script_reset();
    // The closing step ends the run if the faulty one is wrongly accepted; the reason is then
    // empty and the check below fails instead of the test hanging on.
    const std::string why = run(s.line + "\nclose Main\n");
    EXPECT_NE(why.find(s.says), std::string::npos) << s.line << ": " << why;
  }
  // A hidden or disabled control takes no act.
  app_reset();
  form_ = nullptr;
  plat_script_reset();
  the_form().box->set_enabled(false);
  EXPECT_NE(run("click Box\n").find("Main.Box, which is disabled"), std::string::npos);
}

TEST_F(Forms, AlignedControlsShareTheirParentsArea) {
  form& f = the_form();
  auto* top = make<panel>(&f, "Top", 0, 0, 10, 30);
  top->set_align(align::top);
  auto* bottom = make<panel>(&f, "Bottom", 0, 0, 10, 20);
  bottom->set_align(align::bottom);
  auto* left = make<panel>(&f, "Left", 0, 0, 50, 10);
  left->set_align(align::left);
  auto* right = make<panel>(&f, "Right", 0, 0, 40, 10);
  right->set_align(align::right);
  auto* rest = make<panel>(&f, "Rest", 0, 0, 1, 1);
  rest->set_align(align::client);
  auto box = [](control* c) { return std::vector<int>{c->left(), c->top(), c->width(), c->height()}; };
  // Top and bottom take the full width first. Left and right share the height between them, 300 -
  // 30 - 20 = 250, and the client control gets the remaining width, 400 - 50 - 40 = 310.
  EXPECT_EQ(box(top), (std::vector<int>{0, 0, 400, 30}));
  EXPECT_EQ(box(bottom), (std::vector<int>{0, 280, 400, 20}));
  EXPECT_EQ(box(left), (std::vector<int>{0, 30, 50, 250}));
  EXPECT_EQ(box(right), (std::vector<int>{360, 30, 40, 250}));
  EXPECT_EQ(box(rest), (std::vector<int>{50, 30, 310, 250}));
  // A new client size lays them out again; a hidden one gives its room up.
  f.set_client_size(300, 200);
  top->hide();
  // With the client area at 300 x 200 and the top panel hidden, the rest starts at y 0 and
  // measures 300 - 90 = 210 by 200 - 20 = 180.
  EXPECT_EQ(box(rest), (std::vector<int>{50, 0, 210, 180}));
  // The later one lies above: a click where both lie is the later one's.
  make<panel>(rest, "Over", 0, 0, 20, 20);
  EXPECT_NE(run("click Rest 5 5\n").find("of Main.Rest, where Main.Over lies"), std::string::npos);
}

// A dotted path names the modal form first, before a hidden form of the same name.
TEST_F(Forms, ADottedPathNamesTheModalFormBeforeAHiddenOneOfTheSameName) {
  test_form& f = the_form();
  // Created first and not shown, with an edit of the same name, so a search in order of creation
  // would find the wrong Text.
  form* hidden = application().create_form<form>("Query");
  make<edit>(hidden, "Text", 0, 0, 50, 20);
  std::string typed;
  f.ok->on_click = [&](component*) {
    auto* box = new form(&f, "Query");
    box->set_caption("Query");
    auto* text = make<edit>(box, "Text", 0, 0, 80, 20);
    auto* done = make<button>(box, "Done", 0, 30, 40, 20);
    done->set_caption("Done");
    done->modal_result = mr_ok;
    box->show_modal();
    // The edit belongs to the dialog, so its text must be copied out before the dialog is deleted.
    typed = text->text();
    delete box;
  };
  EXPECT_EQ(run("click Ok\ntype Query.Text abc\nmodal Query Done\nclose Main\n"), "");
  EXPECT_EQ(typed, "abc");
}

// A form sized from code after its window exists takes the window along: the snapshot has the
// new client size.
TEST_F(Forms, AFormResizedAfterItIsShownTakesItsWindowAlong) {
  form& f = the_form();
  f.show();
  EXPECT_EQ(f.snapshot().width, 400);
  f.set_bounds(2, 2, 0, 0);
  // set_bounds gives a width of 0 that takes effect at once on the shown form; the client size
  // that follows must bring the window back to a real size.
  EXPECT_EQ(f.snapshot().width, 0);
  f.set_client_size(320, 200);
  const plat_surface& s = f.snapshot();
  EXPECT_EQ(s.width, 320);
  EXPECT_EQ(s.height, 200);
  EXPECT_EQ(f.client_rect().height(), 200);
}

// ---- canvases ------------------------------------------------------------------------------

plat_surface pixels_of(bitmap& b) { return b.pixels(); }

TEST(Canvas, XorFiguresDrawnTwiceGiveThePictureBackByteForByte) {
  // Even in a headless run nobody looks at: a picture's pixels are the program's data.
  ras_set_ink(false);
  bitmap b("Pic");
  b.set_size(64, 48);
  canvas& c = b.canvas();
  c.brush.color = rgb(0, 128, 128);
  c.fill_rect({0, 0, 64, 48});
  c.pen.color = rgb(200, 30, 60);
  c.ellipse(5, 5, 40, 30);
  // A copy, not a reference, so that it stays as it is while the bitmap is drawn on.
  const plat_surface before = pixels_of(b);
  c.pen = pen{rgb(255, 255, 255), 1, pen_style::solid, pen_mode::xor_pen};
  c.move_to(2, 40);
  c.line_to(60, 3);
  // Teal XOR white on the line.
  EXPECT_EQ(c.pixel(2, 40), rgb(255, 127, 127));
  c.move_to(2, 40);
  c.line_to(60, 3);
  EXPECT_EQ(pixels_of(b).px, before.px);
  // A wide pen, a dashed one, a filled figure: each twice.
  for (int w : {1, 3, 6}) {
    c.pen.width = w;
    c.pen.style = w == 1 ? pen_style::dash : pen_style::solid;
    for (int i = 0; i < 2; ++i) {
      // The second round of the loop must undo the first. The rectangle is filled with the brush,
      // so its inside has to come back as well as its outline, and the dash must fall on the same
      // pixels both times.
      c.polyline({{3, 3}, {50, 40}, {50, 5}, {3, 40}});
      c.rectangle(10, 10, 30, 30);
    }
    EXPECT_EQ(pixels_of(b).px, before.px) << "width " << w;
  }
  // Each pixel of one figure once: where a polyline crosses itself it still shows.
  c.pen.width = 1;
  c.pen.style = pen_style::solid;
  c.polyline({{0, 0}, {20, 20}, {20, 0}, {0, 20}});
  // The two diagonals meet at (10, 10). Were each segment combined on its own, that pixel would be
  // inverted twice and look untouched. The index is y times the width of 64 plus x.
  EXPECT_EQ(c.pixel(10, 10), before.px[10 * 64 + 10] ^ 0xFFFFFF);
  // Rectangle copies in XOR: twice gives it back too.
  bitmap src;
  src.set_size(16, 16);
  src.canvas().brush.color = rgb(12, 34, 56);
  src.canvas().fill_rect({4, 4, 12, 12});
  // The second drawing takes the polyline away, so the copies below start from the original pixels
  // again.
  c.polyline({{0, 0}, {20, 20}, {20, 0}, {0, 20}});
  c.copy_mode = copy_mode::src_invert;
  c.copy_rect({30, 20, 46, 36}, src.canvas(), {0, 0, 16, 16});
  // This is pixel (1, 1) of the source, outside its filled square of 4 to 12. The fresh bitmap is
  // white there, so the XOR copy inverts the target.
  EXPECT_EQ(c.pixel(31, 21), before.px[21 * 64 + 31] ^ 0xFFFFFF);
  c.copy_rect({30, 20, 46, 36}, src.canvas(), {0, 0, 16, 16});
  EXPECT_EQ(pixels_of(b).px, before.px);
  // Text too, and the raster's ink is as it was.
  c.font.color = rgb(0, 0, 0);
  c.text_out(2, 2, "W");
  EXPECT_NE(pixels_of(b).px, before.px);
  EXPECT_FALSE(ras_ink());
  // These tests do not use the Forms fixture and have no TearDown, so the raster's state is reset
  // here.
  ras_reset();
}

// One run of drawing calls, on a canvas that draws at once or on a bitmap's, which queues them
// until its pixels are read; every read is compared by the caller.
void drawing_run(canvas& c, canvas& other, const std::function<void(const char*)>& read) {
  // Both kinds of canvas get their size here, so the caller may pass them empty.
  c.resize(50, 40);
  c.brush.color = rgb(0, 128, 128);
  c.fill_rect({0, 0, 50, 40});
  c.pen = pen{rgb(200, 30, 60), 3, pen_style::solid, pen_mode::copy};
  c.ellipse(5, 5, 40, 30);
  c.pen = pen{rgb(255, 255, 255), 1, pen_style::dash, pen_mode::xor_pen};
  c.move_to(2, 38);
  c.line_to(48, 3);
  c.brush = brush{rgb(10, 200, 10), brush_style::solid};
  c.polygon({{3, 3}, {30, 35}, {45, 4}});
  // A read forces queued drawing out. The steps between two reads are therefore queued together,
  // and moving a read changes what the test covers.
  read("after the first figures");
  c.font.color = rgb(0, 0, 0);
  c.text_out(2, 2, "Wg");
  c.set_pixel(49, 39, rgb(1, 2, 3));
  // A copy from itself, overlapping, then one from another canvas drawn on after it.
  c.copy_rect({10, 10, 40, 30}, c, {0, 0, 30, 20});
  other.resize(20, 20);
  other.brush.color = rgb(90, 0, 90);
  other.fill_rect({0, 0, 20, 20});
  c.copy_mode = copy_mode::src_invert;
  c.copy_rect({20, 5, 40, 25}, other, {0, 0, 20, 20});
  other.brush.color = rgb(0, 0, 0);
  // Painted over right after the copy: the queued copy must still hold the purple that was there
  // when it was called, not this black.
  other.fill_rect({0, 0, 20, 20});
  c.copy_mode = copy_mode::src_copy;
  // A new size keeps the pixels both sizes share; a partial fill keeps what is around it.
  c.resize(70, 30);
  // The new size must be reported at once, even while the drawing is still queued.
  EXPECT_EQ(c.width(), 70);
  EXPECT_EQ(c.height(), 30);
  c.pen = pen{rgb(0, 0, 255), 6, pen_style::solid, pen_mode::xor_pen};
  c.rectangle(40, 5, 68, 28);
  c.brush.color = rgb(255, 255, 0);
  // Reaches past the left, right and bottom edges and must be clipped. Rows 0 to 9 stay uncovered,
  // so what was drawn before still matters there.
  c.fill_rect({-5, 10, 75, 35});
  read("after the new size");
  // A whole fill after a new size, then more on it.
  c.resize(80, 60);
  c.brush.color = rgb(30, 30, 30);
  // Covers everything, so no earlier pixel can show. The XOR polyline after it has to combine with
  // this grey: 30 ^ 250 = 228.
  c.fill_rect({0, 0, 80, 60});
  c.pen = pen{rgb(250, 250, 250), 2, pen_style::solid, pen_mode::xor_pen};
  c.polyline({{0, 0}, {79, 59}, {79, 0}, {0, 59}});
  read("after the whole fill");
}

TEST(Canvas, ABitmapDrawsWhatItQueuedAsDrawingAtOnceWould) {
  ras_set_ink(false);
  plat_surface s, s_other;
  // These canvases draw straight into s and s_other, which therefore must be declared before them
  // and can be copied at each read.
  canvas at_once(s, "ref"), at_once_other(s_other, "ref2");
  bitmap b("Pic"), b_other("Pic2");
  std::vector<plat_surface> want;
  // The direct run goes first and fills want with one copy for each read; the queued run below
  // takes the same steps, so its reads pair up by number.
  drawing_run(at_once, at_once_other, [&](const char*) { want.push_back(s); });
  size_t k = 0;
  drawing_run(b.canvas(), b_other.canvas(), [&](const char* when) {
    // Guards the index. A failed ASSERT leaves just this lambda and the drawing goes on, so the
    // later reads come here too.
    ASSERT_LT(k, want.size());
    const plat_surface& got = b.pixels();
    EXPECT_EQ(got.width, want[k].width) << when;
    EXPECT_EQ(got.height, want[k].height) << when;
    EXPECT_TRUE(got.px == want[k].px) << when;
    ++k;
  });
  // Catches a run with fewer reads than the first, which the checks inside the lambda could not
  // notice.
  EXPECT_EQ(k, want.size());
  // A view redrawn over a whole fill again and again shows its last redraw.
  bitmap v("View");
  v.set_size(2000, 2000);
  for (int i = 0; i < 3; ++i) {
    v.canvas().brush.color = rgb(0, 0, i);
    v.canvas().fill_rect({0, 0, v.width(), v.height()});
    v.canvas().pen = pen{rgb(255, 0, 0), 1, pen_style::solid, pen_mode::xor_pen};
    v.canvas().polyline({{0, 0}, {1999, 1999}});
  }
  // The last round has i = 2, so the fill is (0, 0, 2). XOR with red on the diagonal gives (255,
  // 0, 2); one pixel below it the plain fill shows. Lines left over from earlier rounds would
  // disturb either value.
  EXPECT_EQ(v.canvas().pixel(5, 5), rgb(255, 0, 2));
  EXPECT_EQ(v.canvas().pixel(5, 6), rgb(0, 0, 2));
  EXPECT_EQ(v.pixels().px.size(), 2000u * 2000u);
  EXPECT_FALSE(ras_ink());
  ras_reset();
}

TEST_F(Forms, TextInGoldShowsInTheSnapshotAndItsBytesInTheDrawLog) {
  // Switched on before the text is drawn, so that the call gets into the log which the script
  // writes out later.
  draw_log_enable(true);
  canvas& c = the_form().pic->canvas();
  c.font.name = sj("ＭＳ ゴシック");
  c.font.height = 16;
  c.font.color = rgb(255, 215, 0);
  c.brush.style = brush_style::clear;
  c.text_out(10, 12, sj("杭種"));
  const std::string png = root_.host() + "/text.png", log = root_.host() + "/draw.log";
  EXPECT_EQ(run("snapshot Pic " + png + "\ndrawlog " + log + "\nclose Main\n"), "");
  plat_surface back;
  ASSERT_TRUE(ras_load_png(png, back));
  EXPECT_EQ(back.width, 200);  // the image's picture, the image's size
  // The glyphs' gold lies in their two 16-pixel cells and nowhere else.
  int gold = 0, outside = 0;
  // Two full-width characters of height 16 drawn at (10, 12) cover x 10 to 41 and y 12 to 27. Just
  // pixels of the exact gold are counted, so a blended one would fall in neither count.
  for (int y = 0; y < back.height; ++y)
    for (int x = 0; x < back.width; ++x)
      if ((back.px[static_cast<size_t>(y * back.width + x)] & 0xFFFFFF) == rgb(255, 215, 0))
        (x >= 10 && x < 42 && y >= 12 && y < 28 ? gold : outside)++;
  // A lower bound, not an exact number, since the number of pixels depends on the shapes in the
  // font.
  EXPECT_GT(gold, 40);
  EXPECT_EQ(outside, 0);
  // The logged line gives the control, the position, the colour and the text, then the text's
  // CP932 bytes: 8D 59 for 杭 and 8E ED for 種.
  EXPECT_EQ(kobu_test::TempRoot::read_file(log), u8(sj("Pic text 10 12 (255,215,0) \"杭種\" 8D 59 8E ED\n")));
  EXPECT_EQ(recorded("snapshot"), (std::vector<std::string>{png}));
}

TEST_F(Forms, MaskedEditsAndUpDownsTakeOnlyWhatFits) {
  test_form& f = the_form();
  auto* one = make<mask_edit>(&f, "One", 0, 160, 40, 22);
  one->set_edit_mask("!9;1;_");  // one optional digit
  auto* two = make<mask_edit>(&f, "Two", 50, 160, 60, 22);
  two->set_edit_mask("!99;1;_");  // two, the blanks in front
  auto* spin = make<up_down>(&f, "Spin", 200, 160, 16, 24);
  spin->max = 2;
  spin->position = 1;
  std::vector<std::string> spun;
  spin->on_click_button = [&](component*, updown_button b) {
    // The position has already been changed when the handler runs, so the noted number is the new
    // one.
    spun.push_back((b == updown_button::next ? "next " : "prev ") + std::to_string(spin->position));
  };
  EXPECT_EQ(run("type One a78\ntype Two 5\nupdown Spin up\nupdown Spin up\nupdown Spin down\nclose Main\n"), "");
  EXPECT_EQ(one->text(), "7");  // the letter refused, the second digit has no room
  EXPECT_EQ(two->text(), " 5");
  // From 1 with a maximum of 2: up gives 2, the second up stays at 2 but still fires the event,
  // and down gives 1.
  EXPECT_EQ(spun, (std::vector<std::string>{"next 2", "next 2", "prev 1"}));  // held at its max
}

// ---- bitmap files --------------------------------------------------------------------------

TEST(Bitmap, OneBitPictureIsWrittenByteForByteAndReadBack) {
  plat_bmp b;
  b.bits = 1;
  b.palette[0] = 0x000000;
  b.palette[1] = 0xFFFFFF;
  b.px.resize(3, 2);
  b.px.px = {0x000000, 0xFFFFFF, 0x101010, 0xFFFFFF, 0xEEEEEE, 0x000000};  // near colours count
  // The headers take 14 + 40 bytes and the two palette entries 8, so the pixels start at 62
  // (0x3E). Three one-bit pixels fit in a byte, but each row is padded to 4, so two rows take 8
  // and the file 70 (0x46). The pieces are built with explicit lengths because a plain literal
  // would end at its first zero byte.
  const std::string want = std::string("BM") + std::string("\x46\0\0\0", 4) + std::string(4, '\0') +
                           std::string("\x3E\0\0\0", 4) + std::string("\x28\0\0\0", 4) + std::string("\x03\0\0\0", 4) +
                           std::string("\x02\0\0\0", 4) + std::string("\x01\0\x01\0", 4) + std::string(4, '\0') +
                           std::string("\x08\0\0\0", 4) + std::string(16, '\0') + std::string("\0\0\0\0", 4) +
                           std::string("\xFF\xFF\xFF\0", 4) +
                           // bottom row first: white white black, then black white black
                           std::string("\xC0\0\0\0", 4) + std::string("\x40\0\0\0", 4);
  EXPECT_EQ(plat_bmp_encode(b), want);
  plat_bmp back;
  std::string why;
  ASSERT_TRUE(plat_bmp_decode(want, back, &why)) << why;
  EXPECT_EQ(back.bits, 1);
  // The near colours come back as the palette's: 0x101010 was stored as black and 0xEEEEEE as
  // white, so the round trip does not return the original values.
  EXPECT_EQ(back.px.px, (std::vector<uint32_t>{0, 0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0}));
}

TEST(Bitmap, AbsurdSizesAndShortFilesAreRefused) {
  plat_bmp b;
  b.px.resize(4, 4, 0x336699);
  const std::string good = plat_bmp_encode(b);
  // Returns the good file with four bytes replaced, lowest byte first. In a bitmap file, offset 14
  // holds the size of the information header, 18 the width and 22 the height.
  auto with = [&](size_t at, uint32_t v) {
    std::string s = good;
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  struct bad_file {
    std::string bytes, says;
  };
  // Each row breaks one thing and must be refused with its own reason. A height of 0x80000000
  // reads as -2147483648, which has no positive counterpart in 32 bits, so code that turns a
  // negative height around must check it first.
  for (const bad_file& f : std::vector<bad_file>{
           {good.substr(0, 30), "shorter than the two bitmap headers"},
           {good.substr(0, good.size() - 1), "shorter than its 4 rows"},
           {with(18, 100000), "a size of 100000 x 4"},
           {with(22, 0x80000000u), "a size of 4 x -2147483648"},
           {with(18, 0), "a size of 0 x 4"},
           {with(14, 0xFFFFFFF0u), "an information header"},
       }) {
    plat_bmp out;
    std::string why;
    EXPECT_FALSE(plat_bmp_decode(f.bytes, out, &why));
    EXPECT_NE(why.find(f.says), std::string::npos) << why;
  }
  plat_bmp out;
  std::string why;
  // The unchanged file must decode, which shows that the refusals above come from the altered
  // bytes.
  ASSERT_TRUE(plat_bmp_decode(good, out, &why)) << why;
  EXPECT_EQ(out.px.px, b.px.px);
}

// ---- printing ------------------------------------------------------------------------------

std::string command_output(const std::string& cmd) {
  std::string out;
  // Only standard output is read. A tool that cannot be run gives an empty or useless text, so the
  // caller's search for a phrase fails and shows it.
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

TEST_F(Forms, RichTextLongerThanAPagePrintsAsPagesInTheFixedFace) {
  test_form& f = the_form();
  auto* text = make<rich_edit>(&f, "Text", 0, 0, 200, 100);
  fh::font fixed;
  fixed.name = sj("ＭＳ ゴシック");
  fixed.height = 12;
  text->set_font(fixed);
  for (int i = 1; i <= 150; ++i) text->lines().add(sj("杭 ") + std::to_string(i));
  // One line of 250 half-width characters: 113 of them fill a row of the page.
  text->lines().insert(0, std::string(250, 'x'));
  auto* dlg = new print_dialog(&f, "PrintDialog");
  // Keeps its -1 if the dialog is refused, so a print that did not happen cannot be mistaken for
  // one of no pages.
  int pages = -1;
  f.ok->on_click = [&](component*) {
    if (dlg->execute()) pages = text->print(sj("杭リスト"));
  };
  // The folder must exist before the PDF is written. host() turns the C: path of the program into
  // a real path below the test's temporary root.
  ASSERT_TRUE(plat_host_mkdirs(root_.host("C:\\OUT")));
  EXPECT_EQ(run("click Ok\nprintdlg ok C:\\OUT\\LIST.PDF\nclose Main\n"), "");
  // 267 mm of rows 1.2 x 37.5 units high at 300 units an inch: 70 a page; 153 rows.
  EXPECT_EQ(pages, 3);
  // The long line breaks into rows of 113, 113 and 24 characters. With the 150 numbered lines that
  // makes 153 rows, which fall on the pages as 70, 70 and 13.
  EXPECT_EQ(recorded("print"), (std::vector<std::string>{u8(sj("杭リスト | C:\\OUT\\LIST.PDF | 3 pages"))}));
  const std::string pdf = root_.host("C:\\OUT\\LIST.PDF");
  EXPECT_NE(command_output("pdfinfo '" + pdf + "'").find("Pages:           3"), std::string::npos);
  const std::string fonts = command_output("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
  // The second name is the proportional face. Neither name contains the other, so both checks are
  // needed to show that the fixed face alone was used.
  EXPECT_EQ(fonts.find("IPAPGothic"), std::string::npos) << fonts;
  const std::string page1 = command_output("pdftotext -f 1 -l 1 -layout '" + pdf + "' -");
  EXPECT_NE(page1.find(std::string(113, 'x') + "\n"), std::string::npos);
  // Three of the first page's 70 rows go to the long line, which leaves room for 67 numbered
  // lines; 杭 68 is the first on page two.
  EXPECT_NE(page1.find(u8(sj("杭 67"))), std::string::npos);
  EXPECT_EQ(page1.find(u8(sj("杭 68"))), std::string::npos);
  const std::string page3 = command_output("pdftotext -f 3 -l 3 '" + pdf + "' -");
  EXPECT_NE(page3.find(u8(sj("杭 150"))), std::string::npos);
  // Cancelled, nothing is printed; the input box gives what was typed.
  app_reset();
  form_ = nullptr;
  plat_script_reset();
  std::string value = "1";
  bool answered = false;
  // value goes in as the preset text and comes back as the answer. The script's 250 replaces the
  // preset 1 and is not added to it.
  the_form().ok->on_click = [&](component*) { answered = input_query(sj("縮尺"), sj("縮尺を入力"), value); };
  EXPECT_EQ(run("click Ok\ninput " + u8(sj("縮尺")) + " 250\nclose Main\n"), "");
  EXPECT_TRUE(answered);
  EXPECT_EQ(value, "250");
}

// ---- the demo program as a child: its exit codes -------------------------------------------

TEST_F(Forms, DemoProgramEndsWithTheCodeOfWhatStoppedIt) {
  struct run_case {
    const char* what;
    std::string script;
    int code;
    std::string says;
  };
  const std::string main_caption = u8(sj("フォームデモ"));
  // Code 3 stands for a step that cannot be carried out, code 4 for a script that ends while the
  // program still waits for input, be it in a modal form, in a message box or in the main form.
  // The text must also say which of these it was.
  for (const run_case& c : std::vector<run_case>{
           {"a whole run", "click AboutButton\nbox " + u8(sj("情報")) + " ok\nclose MainForm\n", 0, ""},
           {"a control that is not there", "click MainForm.Nothing\n", 3,
            "names control Nothing, which form MainForm does not have"},
           {"a modal form open at the script's end", "click Picture 20 20 ctrl\n", 4,
            "no action left while the modal form \"" + u8(sj("設定")) + "\" (SettingsForm) is open"},
           {"a message box at the script's end", "click AboutButton\n", 4,
            "no action left for the message box \"" + u8(sj("情報")) + "\""},
           {"an empty script", "", 4, "no action left while the program waits for input (main form \"" + main_caption + "\")"},
           {"an answer with no box", "answer ok\n", 3, "answer"},
       }) {
    const std::string script = root_.host() + "/run.script", out = root_.host() + "/run.out";
    kobu_test::TempRoot::write_file(script, c.script);
    // The demo runs as a process of its own, because its exit code is what is being tested. Its
    // output goes to a file, where the reason for the stop is looked up.
    const int rc = kobu_test::spawn_job({KOBU_FORM_DEMO}, {"KOBU_SCRIPT=" + script, "KOBU_DEADLINE=20"}, out);
    EXPECT_EQ(rc, c.code) << c.what << "\n" << kobu_test::TempRoot::read_file(out);
    EXPECT_NE(kobu_test::TempRoot::read_file(out).find(c.says), std::string::npos) << c.what << "\n"
                                                                                  << kobu_test::TempRoot::read_file(out);
  }
}

// The demo's record: the modal settings form from a Ctrl click, the timer's four ticks in two
// seconds and the check box the fourth one clears.
TEST_F(Forms, DemoProgramRecordsItsEventsInOrder) {
  const std::string script = root_.host() + "/run.script", out = root_.host() + "/run.out",
                    rec = root_.host() + "/run.rec";
  kobu_test::TempRoot::write_file(
      script, "click Picture 50 60 ctrl\ntype ScaleEdit 250\nmodal " + u8(sj("設定")) + " OK\ncheck TimerCheck on\n"
              "clock 2000\nstate TimerCheck\nclose MainForm\n");
  // An ASSERT, since without a complete run the record would not be worth comparing; the child's
  // output is shown to explain a failure.
  ASSERT_EQ(kobu_test::spawn_job({KOBU_FORM_DEMO}, {"KOBU_SCRIPT=" + script, "KOBU_RECORD=" + rec}, out), 0)
      << kobu_test::TempRoot::read_file(out);
  // The modal form opens inside the mouse-up, so its line follows "up". The typed 250 has replaced
  // the preset 100. "timer off" comes directly after the fourth tick, since clearing the check box
  // from code fires its click. The box is still focused from the script's check step.
  EXPECT_EQ(kobu_test::TempRoot::read_file(rec),
            "demo clear\ndemo down left ctrl 50 60\ndemo click\ndemo up left ctrl 50 60\nmodal " + u8(sj("設定")) +
                "\ndemo settings 1 scale 250\ndemo timer on\ndemo tick 1\ndemo tick 2\ndemo tick 3\ndemo tick 4\n"
                "demo timer off\nstate MainForm.TimerCheck unchecked focused\ndemo close\n");
}

}  // namespace
