/*
 * Builds the windows of the roof layout input program and joins them to the roof_editor that does
 * the work. Editor commands take one path: pull copies the scroll position and box size into the
 * editor, the editor method runs, and sync writes the editor's state back to the controls. The
 * editor reaches the dialogs through the editor_ui methods of main_form, which find them in one
 * shared record of form pointers. The monitor window keeps its own view state and redraws by its
 * own timer. That record has to be cleared before the forms are made, as some constructors
 * register themselves in it.
 */
#include "roof/forms/roof_forms.h"

#include <cstdio>
#include <memory>

#include "common/memload/special.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_number.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "roof/items/roof_store.h"

using namespace fh;

namespace {

class main_form;
class check_form;
class moni_form;
class whole_roof_form;
class auto_area_form;
class ridge_form;
class load_polygon_form;

// The forms of the run: the main form, the check window and the monitor set and cleared by
// themselves, the dialog forms when they are made.
struct forms_state {
  main_form* main = nullptr;
  check_form* check = nullptr;
  moni_form* moni = nullptr;
  whole_roof_form* whole = nullptr;
  auto_area_form* auto_area = nullptr;
  ridge_form* ridge = nullptr;
  load_polygon_form* polygon = nullptr;
};
// The one record is created on first use. Its pointers own nothing, and null means that the form
// does not exist, so callers test for null before they use a form.
forms_state& forms() {
  static forms_state s;
  return s;
}

// Returns 1 for OK. Pending messages are handled once the box is gone, so the windows beneath can
// repaint before the caller goes on.
int box_confirm(const std::string& text) {
  const int r = message_box(text, sj("確認"), PLAT_MB_OK);
  application().process_messages();
  return r == PLAT_IDOK ? 1 : 0;
}

int box_select(const std::string& text) {
  const int r = message_box(text, sj("選択"), PLAT_MB_YESNO);
  application().process_messages();
  return r == PLAT_IDYES ? 1 : 0;
}

// ---- the check result window ------------------------------------------------------------------

class check_form : public form {
 public:
  // The window is made once, hidden, and reused for each check. It enters itself in the shared
  // record as its last step, when text_ and dialog_ exist, so show_lines cannot meet a half-built
  // form.
  explicit check_form(component* owner) : form(owner, "Tdchk") {
    set_caption(sj("屋根配置入力データのチェック結果"));
    set_bounds(370, 209, 554, 387);
    set_visible(false);
    auto* top = make<panel>(this, "Panel1", 0, 0, 0, 37);
    top->set_align(align::top);
    auto* print = make<button>(top, "Button1", 12, 8, 85, 25);
    print->set_caption(sj("印刷"));
    print->on_click = [this](component*) {
      if (dialog_->execute()) text_->print(sj("Tessal チェックメッセージ"));
    };
    auto* end = make<button>(top, "Button2", 128, 8, 85, 25);
    end->set_caption(sj("終了"));
    end->modal_result = mr_ok;
    text_ = make<rich_edit>(this, "RichEdit1", 0, 37, 537, 323);
    text_->set_align(align::client);
    // The check messages are columns padded with blanks, so they line up only in a fixed-pitch
    // font.
    text_->set_font({sj("ＭＳ ゴシック"), 12, font_pitch::fixed, 0x000000});
    dialog_ = new print_dialog(this, "PrintDialog1");
    forms().check = this;
  }
  ~check_form() override { forms().check = nullptr; }
  // assign replaces the lines of the previous check, and the view goes back to the top because the
  // reused control could still be scrolled down. The window is modal, so the call returns when the
  // user closes it.
  void show_lines(const std::vector<std::string>& lines) {
    text_->lines().assign(lines);
    text_->top_line = 0;
    show_modal();
  }

 private:
  rich_edit* text_ = nullptr;
  print_dialog* dialog_ = nullptr;
};

// ---- the monitor ----------------------------------------------------------------------------------

class moni_form : public form {
 public:
  // Builds the view tabs and the operation panel, whose controls are placed from the top down with
  // the running value y. The tab order is the view number, because tab_switch stores the tab index
  // as state_.view, so the tabs must not be reordered on their own.
  explicit moni_form(component* owner) : form(owner, "TMoni") {
    set_caption(sj("モニタ"));
    set_visible(false);
    panel_ = make<panel>(this, "Panel1", 0, 0, 57, 0);
    panel_->set_align(align::right);
    panel_->set_bevel_outer(bevel::none);
    tabs_ = make<tab_control>(this, "TabControl1", 0, 0, 0, 0);
    tabs_->set_align(align::client);
    tabs_->tabs().assign({sj("３次元"), sj("軸図Ｘ"), sj("軸図Ｙ"), sj("伏せ図")});
    tabs_->set_tab_index(0);
    tabs_->on_change = [this](component*) { tab_switch(); };
    box_ = make<scroll_box>(tabs_, "ScrollBox1", 0, 0, 0, 0);
    box_->set_align(align::client);
    box_->horz.range = box_->vert.range = MONI_IMAGE;
    image_ = make<image>(box_, "Image1", 0, 0, MONI_IMAGE, MONI_IMAGE);
    image_->picture().set_size(MONI_IMAGE, MONI_IMAGE);
    box_->scroll_to(0, 503);
    list_ = make<list_box>(tabs_, "ListBox1", 0, 0, 100, 100);
    list_->set_visible(false);
    list_->on_click = [this](component*) { tab_switch(); };
    auto* b1 = make<button>(tabs_, "Button1", 0, 0, 60, 22);
    b1->set_caption(sj("モニタ"));
    b1->set_visible(false);
    b1->on_click = [this](component*) { tab_switch(); };
    auto* c1 = make<check_box>(tabs_, "CheckBox1", 0, 0, 60, 18);
    c1->set_caption(sj("ｸﾞﾘｯﾄﾞ"));
    c1->set_visible(false);
    c1->on_click = [this](component*) { redraw(); };
    auto* c2 = make<check_box>(tabs_, "CheckBox2", 0, 0, 60, 18);
    c2->set_caption(sj("Vﾛｯｸ"));
    c2->set_visible(false);
    int y = 2;
    auto lab = [&](const char* name, const char* text, int x, int yy) {
      auto* l = make<label>(panel_, name, x, yy + 3, 50, 14);
      l->set_caption(sj(text));
      return l;
    };
    // A box beside its short label, on one row.
    auto ed = [&](const char* name, const char* text, int max) {
      auto* e = make<edit>(panel_, name, 14, y, 41, 20);
      e->max_length = max;
      // The text goes in before on_change is connected. box_change reads e1_, which is still null
      // while the first box is being made, so these two steps must not be swapped.
      e->set_caption(text);
      e->on_change = [this](component*) { box_change(); };
      y += 21;
      return e;
    };
    // Leaves y alone, so a minus and a plus button can share one row; the caller then moves y on.
    auto btn = [&](const char* name, const char* text, int x, std::function<void()> fn) {
      auto* b = make<button>(panel_, name, x, y, 24, 20);
      b->set_caption(text);
      b->on_click = [fn](component*) { fn(); };
      return b;
    };
    lab("Label3", "表示倍率", 2, y);
    y += 16;
    lab("Label9", "1/", 2, y);
    e1_ = ed("Edit1", "100", 6);
    btn("Button3", "-", 4, [this] { scale_step(false); });
    btn("Button2", "+", 29, [this] { scale_step(true); });
    y += 24;
    rot_labels_[3] = lab("Label7", "3D回転", 2, y);
    y += 16;
    rot_labels_[0] = lab("Label4", "X", 2, y);
    e_[0] = ed("Edit2", "15", 5);
    rot_[0] = btn("Button4", "-", 4, [this] { rotate(0, -5); });
    rot_[1] = btn("Button5", "+", 29, [this] { rotate(0, 5); });
    y += 23;
    rot_labels_[1] = lab("Label5", "Y", 2, y);
    e_[1] = ed("Edit3", "0", 5);
    rot_[2] = btn("Button6", "-", 4, [this] { rotate(1, -5); });
    rot_[3] = btn("Button7", "+", 29, [this] { rotate(1, 5); });
    y += 23;
    rot_labels_[2] = lab("Label6", "Z", 2, y);
    e_[2] = ed("Edit4", "30", 5);
    rot_[4] = btn("Button8", "-", 4, [this] { rotate(2, -5); });
    rot_[5] = btn("Button9", "+", 29, [this] { rotate(2, 5); });
    y += 24;
    lab("Label8", "移動", 2, y);
    y += 16;
    lab("Label1", "横", 2, y);
    e5_ = ed("Edit5", "100", 6);
    btn("Button10", "-", 4, [this] { shift(true, -20); });
    btn("Button11", "+", 29, [this] { shift(true, 20); });
    y += 23;
    lab("Label2", "縦", 2, y);
    e6_ = ed("Edit6", "100", 6);
    btn("Button13", "-", 4, [this] { shift(false, -20); });
    btn("Button14", "+", 29, [this] { shift(false, 20); });
    menu_ = new fh::popup_menu(this, "PopupMenu1");
    k1_ = menu_->add("K1", sj("操作パネルをかくす"), "Ctrl+A");
    // The caption names what the next click will do. resized has to follow, because the panel's
    // width enters its sums only while the panel is visible.
    k1_->on_click = [this](component*) {
      if (panel_->visible()) {
        panel_->hide();
        k1_->caption = sj("操作パネルを表示");
      } else {
        panel_->show();
        k1_->caption = sj("操作パネルをかくす");
      }
      resized();
    };
    set_popup_menu(menu_);
    tabs_->set_popup_menu(menu_);
    timer_ = new timer(this, "Timer1");
    // The timer is set up switched off and started near the end of construction, so tick cannot
    // run before the controls and the state are ready.
    timer_->set_interval(500);
    timer_->set_enabled(false);
    timer_->on_timer = [this](component*) { tick(); };
    on_resize = [this](component*) { resized(); };
    // Closing only hides the monitor, so its view state is kept for the next showing. on_closed
    // informs the owner of the 3D button, which has to be raised again.
    on_close = [this](component*, close_action& a) {
      a = close_action::hide;
      if (on_closed) on_closed();
    };
    // Creation: a redraw due, the window's place, the timer on.
    state_.pending = true;
    set_bounds(330, 0, 500, 400);
    timer_->set_enabled(true);
    forms().moni = this;
  }
  ~moni_form() override { forms().moni = nullptr; }

  // The angles are read from their boxes at each redraw and are shared by the views, while scale
  // and offsets come from state_. The view setup has to run before moni_draw, which works from the
  // same state.
  void redraw() {
    const double bx = plat_box_real(e_[0]->text()), by = plat_box_real(e_[1]->text()),
                 bz = plat_box_real(e_[2]->text());
    moni_view_setup(state_, tabs_->tab_index(), bx, by, bz);
    state_.height = image_->picture().height();
    moni_draw(image_->canvas(), state_, roof().blocks.data());
  }
  moni_state state_;
  std::function<void()> on_closed;

 private:
  panel* panel_ = nullptr;
  tab_control* tabs_ = nullptr;
  scroll_box* box_ = nullptr;
  image* image_ = nullptr;
  list_box* list_ = nullptr;
  edit *e1_ = nullptr, *e5_ = nullptr, *e6_ = nullptr, *e_[3] = {};
  button* rot_[6] = {};
  label* rot_labels_[4] = {};
  fh::popup_menu* menu_ = nullptr;
  menu_item* k1_ = nullptr;
  timer* timer_ = nullptr;

  // Guards the per-view arrays: a view number outside 0 to MONI_VIEWS - 1 is treated as view 0.
  int view() const { return state_.view < 0 || state_.view >= MONI_VIEWS ? 0 : state_.view; }

  void tick() {
    // Runs at each timer interval but redraws only when the scroll box has moved since the last
    // redraw here or a redraw is pending. The first tick after creation draws, because the
    // constructor sets pending.
    if (box_->horz.position == state_.last_h && box_->vert.position == state_.last_v && !state_.pending) return;
    state_.last_h = box_->horz.position;
    state_.last_v = box_->vert.position;
    redraw();
    state_.pending = false;
  }

  // A zoom number between -1 and 1 is replaced by 100 before anything is computed, which keeps the
  // division away from zero. Otherwise the scale is 3 / n: 100 gives 0.03 and 200 gives 0.015, so
  // a larger number draws smaller, as the label 1/ suggests.
  void box_change() {
    const double n = plat_box_real(e1_->text());
    if (n > -1 && n < 1) {
      e1_->set_caption("100");
      return;
    }
    // tab_switch sets filling while it writes the boxes. Without this exit each of them could
    // recompute the scale from its displayed text and redraw.
    if (state_.filling) return;
    state_.scale[view()] = static_cast<float>(3 / n);
    redraw();
  }

  // The scale is stored first and the text second, because writing the box can set off box_change,
  // which redraws.
  void scale_step(bool plus) {
    const double n0 = plat_box_real(e1_->text());
    const double n = plus ? moni_plus(n0) : moni_minus(n0);
    state_.scale[view()] = moni_scale_of(n);
    e1_->set_caption(moni_n_text(n));
  }

  // Changes only the number in the box. The drawing follows through that box's on_change handler,
  // and redraw then reads the angle from the text.
  void rotate(int axis, int step) {
    const int v = plat_box_int(e_[axis]->text()) + step;
    e_[axis]->set_caption(std::to_string(v));
  }

  void shift(bool horizontal, int step) {
    edit* e = horizontal ? e5_ : e6_;
    // Each view has its own offset: 100 and a step of 20 give 120. It is stored before the box is
    // written, because a redraw set off by the box reads the state and not the text.
    const int v = plat_box_int(e->text()) + step;
    (horizontal ? state_.off_x : state_.off_y)[view()] = v;
    e->set_caption(std::to_string(v));
  }

  // Also serves clicks on the list and the button. Rotation applies to the 3D view only, so its
  // boxes, buttons and labels are hidden for the other tabs. The zoom and offset boxes then take
  // the stored values of the new view, and one redraw at the end stands in for those the boxes
  // could have started.
  void tab_switch() {
    for (label* l : rot_labels_) l->hide();
    const int t = tabs_->tab_index();
    const bool three_d = t == MONI_3D;
    for (edit* e : e_) e->set_visible(three_d);
    for (button* b : rot_) b->set_visible(three_d);
    if (three_d) {
      list_->hide();
      for (label* l : rot_labels_) l->show();
    } else {
      list_->items().clear();
    }
    state_.view = t;
    state_.filling = true;
    // The inverse of box_change: a stored scale of 0.03 is shown as 3 / 0.03 = 100.
    e1_->set_caption(moni_n_text(3 / state_.scale[view()]));
    e5_->set_caption(std::to_string(state_.off_x[view()]));
    e6_->set_caption(std::to_string(state_.off_y[view()]));
    state_.filling = false;
    redraw();
  }

  // Below 250 wide or 200 high the tabs stop following the window and keep a minimum size. A
  // window of 300 by 150 with a visible panel 57 wide gives 300 - 57 - 32 = 211 by 200; one of 200
  // by 300 gives 250 by 252.
  void resized() {
    const int w = width(), h = height(), p = panel_->visible() ? panel_->width() : 0;
    if (w >= 250 && h >= 200) {
      tabs_->set_align(align::client);
    } else {
      tabs_->set_align(align::none);
      if (w >= 250) tabs_->set_bounds(0, 0, w - p - 32, 200);
      else if (h >= 200) tabs_->set_bounds(0, 0, 250, h - 48);
      else tabs_->set_bounds(0, 0, 250, 200);
    }
  }
};

// ---- the whole-roof dialog ----------------------------------------------------------------------

class whole_roof_form : public form {
 public:
  // The dialog is made once and its controls keep their values between calls, so it opens again as
  // the user left it.
  explicit whole_roof_form(component* owner) : form(owner, "Tykeijo") {
    set_caption(sj("屋根一括"));
    set_border_style(border_style::dialog);
    set_client_size(330, 300);
    set_visible(false);
    shape_ = make<radio_group>(this, "RadioGroup1", 8, 4, 314, 78);
    shape_->set_caption(sj("形状"));
    shape_->items().assign({sj("寄せ棟"), sj("切り妻"), sj("板状 (L字等,複雑な形もこちら)")});
    shape_->set_item_index(0);
    auto* lists = make<group_box>(this, "GroupBox2", 8, 86, 314, 44);
    lists->set_caption(sj("床 ( 屋根 ) リスト"));
    floors_ = make<combo_box>(lists, "ComboBox1", 8, 16, 296, 20);
    floors_->style = combo_style::drop_down_list;
    ridge_group_ = make<group_box>(this, "GroupBox3", 8, 134, 150, 118);
    ridge_group_->set_caption(sj("棟高さ(mm)"));
    ridge_ = make<combo_box>(ridge_group_, "ComboBox2", 8, 16, 134, 20);
    ridge_->set_caption("0");
    ridge_->on_exit = [this](component*) {
      // A height typed by hand joins the drop-down list when the box is left, unless the same text
      // is there already.
      if (ridge_->items().index_of(ridge_->text()) < 0) ridge_->items().add(ridge_->text());
    };
    diff_ = make<check_box>(ridge_group_, "CheckBox3", 8, 40, 134, 16);
    diff_->set_caption(sj("差分で入力"));
    diff_->set_checked(true);
    by_slope_ = make<check_box>(ridge_group_, "CheckBox2", 8, 60, 134, 16);
    by_slope_->set_caption(sj("勾配で入力"));
    auto* slope_label = make<label>(ridge_group_, "Label3", 8, 84, 30, 14);
    slope_label->set_caption(sj("勾配"));
    slope_ = make<edit>(ridge_group_, "Edit1", 40, 80, 50, 20);
    slope_->set_caption("0");
    slope_->set_enabled(false);
    slope_unit_ = make<label>(ridge_group_, "Label1", 94, 84, 30, 14);
    slope_unit_->set_caption("/10");
    slope_unit_->set_enabled(false);
    // Ridge height and slope exclude each other: with the slope option on, the height box and its
    // difference option are disabled and the slope box is enabled. For a click on diff_ the
    // handler only applies the present state again.
    auto slope_click = [this](component*) {
      const bool s = by_slope_->checked();
      ridge_->set_enabled(!s);
      diff_->set_enabled(!s);
      slope_->set_enabled(s);
      slope_unit_->set_enabled(s);
    };
    by_slope_->on_click = slope_click;
    diff_->on_click = slope_click;
    dir_group_ = make<group_box>(this, "GroupBox4", 166, 134, 156, 118);
    dir_group_->set_caption(sj("妻方向"));
    dir_ = make<radio_group>(dir_group_, "RadioGroup2", 8, 14, 140, 36);
    dir_->items().assign({"X", "Y"});
    dir_->columns = 2;
    dir_->set_item_index(0);
    // Picking X or Y takes back the angle option, so ask does not return by_angle together with a
    // direction that was clicked last.
    dir_->on_click = [this](component*) { by_angle_->set_checked(false); };
    by_angle_ = make<check_box>(dir_group_, "CheckBox1", 8, 56, 140, 16);
    by_angle_->set_caption(sj("X軸との角度より"));
    angle_label_ = make<label>(dir_group_, "Label2", 8, 82, 30, 14);
    angle_label_->set_caption(sj("角度"));
    angle_label_->set_enabled(false);
    angle_ = make<edit>(dir_group_, "Edit2", 40, 78, 60, 20);
    angle_->set_caption("0");
    angle_->set_enabled(false);
    by_angle_->on_click = [this](component*) {
      angle_->set_enabled(by_angle_->checked());
      angle_label_->set_enabled(by_angle_->checked());
    };
    shape_->on_click = [this](component*) { shape_shown(); };
    auto* ok = make<button>(this, "Button1", 80, 262, 80, 26);
    ok->set_caption(sj("決定"));
    ok->modal_result = mr_ok;
    auto* cancel = make<button>(this, "Button2", 170, 262, 80, 26);
    cancel->set_caption(sj("キャンセル"));
    cancel->modal_result = mr_cancel;
    shape_shown();
    on_create = [this](component*) {
      const roof_state& s = roof();
      if (s.slist.empty()) return;
      floors_->items().clear();
      for (size_t i = 0; i < s.slist.size(); ++i) {
        char line[48];
        // %.10s reads at most ten bytes of the name, so a name that fills ten bytes needs no end
        // mark. Entry 1 named RF gives "  1:RF".
        std::snprintf(line, sizeof line, "%3d:%.10s", static_cast<int>(i + 1), s.slist[i].name);
        floors_->items().add(line);
      }
      floors_->set_item_index(0);
    };
  }
  // Shows the dialog; true with its values for "決定".
  bool ask(whole_roof& w) {
    // On any answer but the confirm button w stays untouched. The floor number is one-based, so
    // the first row gives 1. Ridge height, slope and angle are passed on as typed, without a check
    // of the text.
    if (show_modal() != mr_ok) return false;
    w.shape = shape_->item_index();
    w.slist = floors_->item_index() + 1;
    w.ridge = ridge_->text();
    w.difference = diff_->checked();
    w.by_slope = by_slope_->checked();
    w.slope = slope_->text();
    w.gable_dir = dir_->item_index() == 1 ? 1 : 0;
    w.by_angle = by_angle_->checked();
    w.angle = angle_->text();
    return true;
  }

 private:
  radio_group *shape_ = nullptr, *dir_ = nullptr;
  combo_box *floors_ = nullptr, *ridge_ = nullptr;
  group_box *ridge_group_ = nullptr, *dir_group_ = nullptr;
  check_box *diff_ = nullptr, *by_slope_ = nullptr, *by_angle_ = nullptr;
  edit *slope_ = nullptr, *angle_ = nullptr;
  label *slope_unit_ = nullptr, *angle_label_ = nullptr;

  // The groups the shape needs: ridge height and gable direction for the hipped and gable
  // shapes (the X / Y choice for the gable only), the floor list always.
  void shape_shown() {
    // Everything is hidden first, so groups of the shape chosen before cannot stay behind. Shape
    // 2, the slab, shows none of them.
    dir_->hide();
    dir_group_->hide();
    ridge_group_->hide();
    const int k = shape_->item_index();
    if (k == 0) {
      ridge_group_->show();
      dir_group_->show();
    } else if (k == 1) {
      dir_->show();
      ridge_group_->show();
      dir_group_->show();
    }
  }
};

// ---- the conditions of the automatic load areas ---------------------------------------------------

class auto_area_form : public form {
 public:
  explicit auto_area_form(component* owner) : form(owner, "TKajyuJ") {
    set_caption(sj("荷重割自動作成時の条件設定"));
    set_border_style(border_style::dialog);
    set_client_size(631, 318);
    set_visible(false);
    static const char* const kLines[] = {
        "下のチェックボックスが全てチェックされていない場合、",
        "データは既存データを残したまま（２度実行すると重ねて作成します）",
        "現在の表示階の全ての屋根面データを処理対象として、",
        "全てのデータが両方向伝達の床として、荷重割データを自動作成します",
        "※自動作成の処理は時間がかかります。(条件によっては、数十分以上かかる場合もあります)",
        "※自動作成は荷重入力の補助用です、分割に失敗するケースもありますので分割を確認の上、ご利用ください",
        "（ うまく分割できない場合は、荷重入力と併用し、適正な荷重データを作成し、計算に進んでください ）"};
    int y = 8;
    // y runs on from here: seven lines of 16 end at 120, and after the gap the first check box
    // stands at 126. Five boxes of 22 then end at 236, clear of the buttons at 280.
    for (size_t i = 0; i < 7; ++i, y += 16) make<label>(this, "Label" + std::to_string(i + 1), 12, y, 600, 14)->set_caption(sj(kLines[i]));
    y += 6;
    auto box = [&](const char* name, const char* caption, bool on, int x) {
      auto* c = make<check_box>(this, name, x, y, 560, 18);
      c->set_caption(sj(caption));
      c->set_checked(on);
      y += 22;
      return c;
    };
    clear_ = box("CheckBox4", "処理実行時にその階の既存の荷重割データを全て削除", true, 12);
    all_ = box("CheckBox1", "全ての階に対して処理をおこなう", true, 12);
    dir_ = box("CheckBox2", "床りストの伝達方向を考慮", false, 12);
    near_ = box("CheckBox5", "床リストの伝達方向に部材が無い場合は、近い部材に伝達する", true, 36);
    // This option and the pitch option refine the direction option and stay greyed until that one
    // is checked. Greying does not clear a box, so this one remains checked.
    near_->set_enabled(false);
    pitch_ = box("CheckBox3", "床リストの根太ピッチを考慮", false, 36);
    pitch_->set_enabled(false);
    dir_->on_click = [this](component*) {
      near_->set_enabled(dir_->checked());
      pitch_->set_enabled(dir_->checked());
    };
    auto* run = make<button>(this, "Button1", 180, 280, 110, 26);
    run->set_caption(sj("作成実行"));
    run->modal_result = mr_ok;
    auto* cancel = make<button>(this, "Button2", 330, 280, 110, 26);
    cancel->set_caption(sj("キャンセル"));
    cancel->modal_result = mr_cancel;
  }
  // Disabled boxes are returned as well: with the default settings nearest_fallback is true while
  // use_direction is false, so it has to be read together with use_direction. A cancelled dialog
  // leaves o as it was.
  bool ask(auto_options& o) {
    if (show_modal() != mr_ok) return false;
    o.clear_existing = clear_->checked();
    o.all_storeys = all_->checked();
    o.use_direction = dir_->checked();
    o.nearest_fallback = near_->checked();
    o.use_pitch = pitch_->checked();
    return true;
  }

 private:
  check_box *clear_, *all_, *dir_, *near_, *pitch_;
};

// ---- the ridge-line window and the load-polygon dialog --------------------------------------------

class ridge_form : public form {
 public:
  explicit ridge_form(component* owner) : form(owner, "Tmune") {
    set_caption(sj("棟線の入力"));
    set_border_style(border_style::tool_window);
    set_form_style(form_style::stay_on_top);
    set_client_size(200, 230);
    set_visible(false);
    auto* title = make<panel>(this, "Panel1", 0, 0, 0, 24);
    title->set_align(align::top);
    title->set_caption(sj("線分を作成するか選択"));
    // result is the modal result of the button. cancel goes to cancel_all_ as 0 or 1, and -1
    // leaves it alone. Two buttons share result 2 and differ only here: 0 takes back the current
    // point, 1 drops everything.
    static const struct {
      const char* name;
      const char* caption;
      int result, cancel;
    } kButtons[] = {{"Button1", "選択/解除", 6, -1},      {"Button2", "残全て選択", 7, -1},
                    {"Button3", "次の候補", 4, -1},       {"Button7", "前の候補", 5, -1},
                    {"Button4", "次の点を入力", 3, -1},   {"Button5", "データ作成完了", 1, -1},
                    {"Button10", "現在点取り消し", 2, 0}, {"Button6", "全てキャンセル", 2, 1}};
    int y = 30;
    for (const auto& k : kButtons) {
      auto* b = make<button>(this, k.name, 10, y, 180, 22);
      b->set_caption(sj(k.caption));
      b->modal_result = k.result;
      const int cancel = k.cancel;
      b->on_click = [this, cancel](component*) {
        if (cancel >= 0) cancel_all_ = cancel == 1;
      };
      y += 24;
    }
  }
  int ask(bool* cancel_all) {
    // Set before each showing, so a window closed without a button counts as cancelling
    // everything. The output is also true for results other than 2, so it tells something only
    // together with result 2: taking back the current point gives 2 and false.
    cancel_all_ = true;
    const int r = show_modal();
    *cancel_all = r != 2 || cancel_all_;
    return r;
  }

 private:
  bool cancel_all_ = true;
};

class load_polygon_form : public form {
 public:
  explicit load_polygon_form(component* owner) : form(owner, "Tkjwari") {
    set_caption(sj("荷重割付多角形の作成"));
    set_border_style(border_style::dialog);
    set_client_size(300, 110);
    set_visible(false);
    auto* g = make<group_box>(this, "GroupBox1", 8, 4, 284, 48);
    g->set_caption(sj("床 ( 屋根 ) リスト"));
    list_ = make<combo_box>(g, "ComboBox1", 8, 18, 266, 20);
    list_->style = combo_style::drop_down_list;
    auto* ok = make<button>(this, "Button1", 50, 66, 90, 26);
    ok->set_caption(sj("データ作成"));
    ok->modal_result = mr_ok;
    auto* cancel = make<button>(this, "Button2", 160, 66, 90, 26);
    cancel->set_caption(sj("キャンセル"));
    cancel->modal_result = mr_cancel;
    on_create = [this](component*) {
      const roof_state& s = roof();
      if (s.slist.empty()) return;
      list_->items().clear();
      for (size_t i = 0; i < s.slist.size(); ++i) {
        char line[48];
        std::snprintf(line, sizeof line, "%3d:%.10s", static_cast<int>(i + 1), s.slist[i].name);
        list_->items().add(line);
      }
      list_->set_item_index(0);
    };
  }
  bool ask(int& index) {
    // An index in the list preselects that row and -1 asks for no selection; a value outside
    // leaves the last choice standing. index is changed only when the user confirms.
    if (index >= -1 && index < static_cast<int>(list_->items().size())) list_->set_item_index(index);
    if (show_modal() != mr_ok) return false;
    index = list_->item_index();
    return true;
  }

 private:
  combo_box* list_ = nullptr;
};

// ---- the main form ---------------------------------------------------------------------------------

class main_form : public form, public editor_ui {
 public:
  // The constructor only builds the controls. Loading waits for start, called through on_create,
  // which fills the lists and pages made here.
  explicit main_form(component* owner) : form(owner, "TForm1") {
    set_caption(sj("屋根配置入力"));
    set_client_size(1000, 720);
    build();
    on_create = [this](component*) { start(); };
    on_close = [this](component*, close_action& a) {
      // While the load areas are being made the form refuses to close, because the run still uses
      // the editor and the controls. At other times the editor gets its close call before the form
      // goes.
      if (running_) {
        a = close_action::none;
        return;
      }
      ed_.close();
    };
    forms().main = this;
  }
  ~main_form() override { forms().main = nullptr; }
  roof_editor& editor() { return ed_; }

  // ---- editor_ui ----
  void sync() override;
  bool select(const std::string& t) override { return box_select(t) == 1; }
  void confirm(const std::string& t) override { box_confirm(t); }
  void close_main() override { close(); }
  void show_check(const std::vector<std::string>& lines) override {
    if (forms().check) forms().check->show_lines(lines);
  }
  void plan_changed() override { image_->invalidate(); }
  // The dialogs are created after the main form, so each call looks them up anew. A missing dialog
  // answers false, the same as a cancelled one.
  bool whole_roof_dialog(whole_roof& w) override { return forms().whole && forms().whole->ask(w); }
  bool auto_area_dialog(auto_options& o) override { return forms().auto_area && forms().auto_area->ask(o); }
  bool load_polygon_dialog(int& index) override { return forms().polygon && forms().polygon->ask(index); }
  int ridge_dialog(bool* cancel_all) override {
    // Without the window the answer equals that of the button that cancels everything: 2 with the
    // flag true.
    if (!forms().ridge) {
      *cancel_all = true;
      return 2;
    }
    return forms().ridge->ask(cancel_all);
  }
  void progress(bool on) override {
    // The order matters: the flag blocks closing, the panel appears and the form is disabled
    // before messages are handled. The panel is thus painted, while a waiting click already finds
    // the form disabled.
    running_ = on;
    busy_->set_visible(on);
    set_enabled(!on);  // no clicks on the form while the run goes on
    application().process_messages();
  }
  void busy() override {
    // Marks the picture for repainting and handles messages at once, so the screen keeps up while
    // the editor is working.
    image_->invalidate();
    application().process_messages();
  }

 private:
  roof_editor ed_;
  // True while sync writes to the controls. The handlers of the boxes, filters and snaps test it,
  // so a value set by sync is not sent back to the editor as if the user had entered it.
  bool syncing_ = false;
  bool running_ = false;  // the automatic load areas are being made
  list_box* floors_ = nullptr;
  button *back_ = nullptr, *forward_ = nullptr, *one_back_ = nullptr, *b5_ = nullptr;
  edit* boxes_[B_COUNT] = {};
  check_box* filters_[F_COUNT] = {};
  panel* toggles_[T_COUNT] = {};
  check_box* snaps_[S_COUNT] = {};
  panel* groups_[G_COUNT] = {};
  panel* place_[P_COUNT] = {};
  panel* select_[E_COUNT] = {};
  panel* coord_[C_COUNT] = {};
  page_control* tools_ = nullptr;
  tab_sheet* tool_pages_[4] = {};
  page_control* options_ = nullptr;
  tab_sheet* option_pages_[6] = {};
  control* beam_opts_[5] = {};
  combo_box *beam_list_ = nullptr, *floor_list_ = nullptr;
  panel *status_ = nullptr, *hint_ = nullptr, *three_d_ = nullptr, *busy_ = nullptr;
  scroll_box* scroll_ = nullptr;
  image* image_ = nullptr;

  // Scrolling the box does not call the editor, so the position and the visible size are fetched
  // before each command. Without this, sync would scroll the picture back to the position the
  // editor knew before.
  void pull() {
    ed_.scroll_h = scroll_->horz.position;
    ed_.scroll_v = scroll_->vert.position;
    const rect r = scroll_->client_rect();
    ed_.view.box_w = r.width();
    ed_.view.box_h = r.height();
  }
  // The path for user actions that the editor handles: fetch the view, let the editor act, show
  // the result. A handler that changes editor state without it leaves the other controls showing
  // old values until the next sync.
  template <class F>
  void run(F&& f) {
    pull();
    f();
    sync();
  }

  panel* tool_panel(control* parent, const char* name, const char* caption, int x, int y, int w) {
    auto* p = make<panel>(parent, name, x, y, w, 20);
    p->set_caption(sj(caption));
    return p;
  }
  edit* box_edit(control* parent, const char* name, box_id b, int x, int y, int w) {
    auto* e = make<edit>(parent, name, x, y, w, 20);
    // Entering the box in boxes_ lets sync fill it. A change is passed on at once and the leaving
    // of the box separately, so the editor can tell text still being typed from finished text.
    boxes_[b] = e;
    e->on_change = [this, b](component* c) {
      if (!syncing_) run([&] { ed_.box_changed(b, static_cast<edit*>(c)->text()); });
    };
    e->on_exit = [this, b](component*) { run([&] { ed_.box_left(b); }); };
    return e;
  }
  combo_box* box_combo(control* parent, const char* name, box_id b, int x, int y, int w) {
    auto* e = make<combo_box>(parent, name, x, y, w, 20);
    // Stored as a plain edit, so both kinds of box share one array; sync finds the combos again by
    // dynamic_cast to refresh their lists.
    boxes_[b] = e;
    e->on_change = [this, b](component* c) {
      if (!syncing_) run([&] { ed_.box_changed(b, static_cast<edit*>(c)->text()); });
    };
    e->on_exit = [this, b](component*) { run([&] { ed_.box_left(b); }); };
    return e;
  }
  label* text_label(control* parent, const char* name, const char* caption, int x, int y) {
    auto* l = make<label>(parent, name, x, y, 60, 14);
    l->set_caption(sj(caption));
    return l;
  }

  void build();
  void start();
};

// Lays out the left panel from top to bottom; y is moved on after each block, so a new block
// shifts what follows. The loops over the button tables pass their index straight to the editor,
// so the rows have to stay in the order of the editor's numbers. Component names matter too, as
// roof_make_forms looks one up.
void main_form::build() {
  auto* bottom = make<panel>(this, "Panel8b", 0, 0, 0, 22);
  bottom->set_align(align::bottom);
  status_ = make<panel>(bottom, "Panel7", 0, 0, 240, 22);
  status_->set_align(align::left);
  status_->set_caption(sj("グリッド座標表示"));
  status_->on_dbl_click = [this](component*) { run([&] { ed_.status_dbl_click(); }); };
  hint_ = make<panel>(bottom, "Panel23", 0, 0, 0, 22);
  hint_->set_align(align::client);

  auto* left = make<panel>(this, "Panel1", 0, 0, 212, 0);
  left->set_align(align::left);
  int y = 2;
  text_label(left, "Label11", "階選択", 6, y);
  floors_ = make<list_box>(left, "ListBox1", 6, y + 14, 92, 66);
  floors_->on_click = [this](component*) { run([&] { ed_.choose_storey(floors_->item_index()); }); };
  auto* again = make<button>(left, "Button1", 104, y + 14, 40, 20);
  again->set_caption(sj("再"));
  again->on_click = [this](component*) { run([&] { ed_.reload(); }); };
  three_d_ = tool_panel(left, "Panel24", "3D", 150, y + 14, 54);
  three_d_->on_click = [this](component*) {
    if (!forms().moni) return;
    // The bevel is the only memory of this switch: raised means the monitor is hidden. When the
    // monitor is closed from its own window, the handler set in roof_make_forms raises the panel
    // again, which keeps both in step.
    if (three_d_->bevel_outer() == bevel::raised) {
      three_d_->set_bevel_outer(bevel::lowered);
      forms().moni->show();
      forms().moni->bring_to_front();
    } else {
      three_d_->set_bevel_outer(bevel::raised);
      forms().moni->hide();
    }
  };
  back_ = make<button>(left, "Button12", 104, y + 38, 48, 20);
  back_->set_caption(sj("戻る"));
  back_->on_click = [this](component*) { run([&] { ed_.back(); }); };
  forward_ = make<button>(left, "Button13", 156, y + 38, 48, 20);
  forward_->set_caption(sj("進む"));
  forward_->on_click = [this](component*) { run([&] { ed_.forward(); }); };
  one_back_ = make<button>(left, "Button14", 104, y + 62, 100, 20);
  one_back_->set_caption(sj("1点戻る"));
  one_back_->on_click = [this](component*) { run([&] { ed_.one_point_back(); }); };
  y += 84;

  text_label(left, "Label12", "表示倍率", 6, y);
  box_combo(left, "ComboBox10", B_SCALE, 6, y + 14, 64);
  box_edit(left, "Edit7", B_RATE, 74, y + 14, 30)->set_hint(sj("ボタン１回の縮小率 1-99"));
  auto* ud1 = make<up_down>(left, "UpDown1", 108, y + 14, 17, 20);
  ud1->set_hint(sj("基準位置（左下)を固定して拡大・縮小"));
  // The two zoom controls differ only in the point they hold fixed, here the lower left and in the
  // next one the centre. The next side passes true.
  ud1->on_click_button = [this](component*, updown_button b) { run([&] { ed_.zoom_lower_left(b == updown_button::next); }); };
  auto* ud4 = make<up_down>(left, "UpDown4", 128, y + 14, 17, 20);
  ud4->set_hint(sj("表示の中心を固定して拡大・縮小"));
  ud4->on_click_button = [this](component*, updown_button b) { run([&] { ed_.zoom_centre(b == updown_button::next); }); };
  auto* whole = make<button>(left, "Button10", 150, y + 14, 54, 20);
  whole->set_caption(sj("全"));
  whole->on_click = [this](component*) { run([&] { ed_.whole_view(); }); };
  y += 38;

  text_label(left, "Label13", "基準位置(m)", 6, y);
  box_edit(left, "Edit2", B_REF_X, 6, y + 14, 44);
  box_edit(left, "Edit6", B_REF_Y, 54, y + 14, 44);
  box_edit(left, "Edit1", B_STEP, 102, y + 14, 30)->set_hint(sj("ボタン１回の移動量 (m)"));
  auto* ud2 = make<up_down>(left, "UpDown2", 136, y + 14, 34, 20);
  ud2->orientation = orientation::horizontal;
  ud2->set_hint(sj("左右に表示位置移動"));
  ud2->on_click_button = [this](component*, updown_button b) { run([&] { ed_.pan(true, b == updown_button::next); }); };
  auto* ud3 = make<up_down>(left, "UpDown3", 176, y + 10, 17, 28);
  ud3->set_hint(sj("上下に表示位置移動"));
  ud3->on_click_button = [this](component*, updown_button b) { run([&] { ed_.pan(false, b == updown_button::next); }); };
  y += 40;

  text_label(left, "Label14", "ｸﾞﾘｯﾄﾞ設定 (mm)", 6, y);
  y += 14;
  static const struct {
    const char* name;
    const char* caption;
    box_id b;
  } kGrid[] = {{"ComboBox1", "X 間隔", B_GRID_DX}, {"ComboBox2", "Y 間隔", B_GRID_DY},
               {"ComboBox3", "始点 X", B_GRID_SX}, {"ComboBox4", "始点 Y", B_GRID_SY},
               {"ComboBox5", "角度", B_GRID_ANGLE}, {"ComboBox6", "点数(+)", B_GRID_PLUS},
               {"ComboBox7", "点数(-)", B_GRID_MINUS}};
  for (int i = 0; i < 7; ++i) {
    // Two columns, filled row by row: entry 5 stands in the right column of the third row, at x =
    // 108 and 44 below the start.
    const int x = (i % 2) * 102 + 6, yy = y + (i / 2) * 22;
    auto* l = make<label>(left, std::string("LabelG") + std::to_string(i), x, yy + 3, 44, 14);
    l->set_caption(sj(kGrid[i].caption));
    box_combo(left, kGrid[i].name, kGrid[i].b, x + 44, yy, 54);
  }
  y += 90;

  static const char* const kFilters[F_COUNT][2] = {
      {"CheckBox6", "通り"}, {"CheckBox7", "壁"}, {"CheckBox8", "梁"}, {"CheckBox9", "屋根"},
      {"CheckBox10", "屋根梁"}, {"CheckBox11", "小屋束"}, {"CheckBox12", "支持線"},
      {"CheckBox13", "荷重"}, {"CheckBox14", "GRID"}, {"CheckBox17", "登録点"}};
  for (int f = 0; f < F_COUNT; ++f) {
    auto* c = make<check_box>(left, kFilters[f][0], 6 + (f % 2) * 70, y + (f / 2) * 17, 68, 16);
    c->set_caption(sj(kFilters[f][1]));
    c->set_checked(true);
    filters_[f] = c;
    c->on_click = [this, f](component* s) {
      if (!syncing_) run([&] { ed_.filter_clicked(f, static_cast<check_box*>(s)->checked()); });
    };
  }
  auto* on = make<button>(left, "Button7", 148, y, 56, 20);
  on->set_caption(sj("全ON"));
  on->on_click = [this](component*) { run([&] { ed_.all_filters(true); }); };
  auto* off = make<button>(left, "Button8", 148, y + 24, 56, 20);
  off->set_caption(sj("全OFF"));
  off->on_click = [this](component*) { run([&] { ed_.all_filters(false); }); };
  y += 88;

  static const char* const kToggles[T_COUNT][2] = {
      {"Panel5", "座標"}, {"Panel6", "リスト"}, {"Panel19", "荷重塗"}, {"Panel26", "部NO"}, {"Panel30", "通り名"}};
  for (int t = 0; t < T_COUNT; ++t) {
    // Panels serve as push buttons here. The click does not change the bevel itself; sync draws it
    // lowered or raised from the editor's toggle state.
    toggles_[t] = tool_panel(left, kToggles[t][0], kToggles[t][1], 6 + t * 40, y, 39);
    toggles_[t]->on_click = [this, t](component*) { run([&] { ed_.toggle_clicked(t); }); };
  }
  y += 24;

  text_label(left, "Label15", "ｽﾅｯﾌﾟ", 6, y);
  static const char* const kSnaps[S_COUNT][2] = {
      {"CheckBox22", "ｸﾞﾘｯﾄﾞ"}, {"CheckBox23", "通り"}, {"CheckBox24", "部材"}, {"CheckBox25", "登録点"}};
  for (int s = 0; s < S_COUNT; ++s) {
    auto* c = make<check_box>(left, kSnaps[s][0], 44 + s * 42, y, 41, 16);
    c->set_caption(sj(kSnaps[s][1]));
    c->set_checked(true);
    c->set_hint(sj("入力点をどの点に持ってくるかを指定します"));
    snaps_[s] = c;
    c->on_click = [this, s](component* w) {
      if (!syncing_) run([&] { ed_.snap_clicked(s, static_cast<check_box*>(w)->checked()); });
    };
  }
  y += 20;
  text_label(left, "Label16", "文字", 6, y + 3);
  box_edit(left, "Edit8", B_TEXT, 44, y, 40);
  y += 24;

  static const char* const kGroups[G_COUNT][2] = {
      {"Panel10", "入力"}, {"Panel11", "編集"}, {"Panel12", "座標"}, {"Panel13", "機能"}};
  for (int g = 0; g < G_COUNT; ++g) {
    groups_[g] = tool_panel(left, kGroups[g][0], kGroups[g][1], 6 + g * 50, y, 49);
    groups_[g]->on_click = [this, g](component*) { run([&] { ed_.group_clicked(g); }); };
  }
  y += 22;

  tools_ = make<page_control>(left, "PageControl2", 6, y, 200, 92);
  static const char* const kToolPages[4][2] = {
      {"TabSheet3", "配置"}, {"TabSheet4", "選択"}, {"TabSheet1", "座標"}, {"TabSheet2", "選択"}};
  for (int p = 0; p < 4; ++p) {
    tool_pages_[p] = new tab_sheet(this, kToolPages[p][0]);
    tool_pages_[p]->set_page_control(tools_);
    tool_pages_[p]->set_caption(sj(kToolPages[p][1]));
    // The tabs are hidden, so the page follows the editor's page number through sync and not a
    // click on a tab.
    tool_pages_[p]->set_tab_visible(false);
  }
  static const char* const kPlace[P_COUNT][2] = {{"Panel9", "屋根面"},   {"Panel16", "棟線・頂点"},
                                                 {"Panel21", "屋根梁"},  {"Panel22", "小屋束"},
                                                 {"Panel20", "屋根支持線"}, {"Panel25", "荷重割当て"}};
  for (int t = 0; t < P_COUNT; ++t) {
    place_[t] = tool_panel(tool_pages_[TP_PLACE], kPlace[t][0], kPlace[t][1], 2 + (t % 2) * 96, 2 + (t / 2) * 22, 94);
    place_[t]->on_click = [this, t](component*) { run([&] { ed_.place_clicked(t); }); };
  }
  static const char* const kSelect[E_COUNT][2] = {{"Panel15", "屋根面削除"}, {"Panel17", "床ﾘｽﾄ再配置"},
                                                  {"Panel27", "荷重割削除"}, {"Panel28", "荷重再割当"},
                                                  {"Panel29", "荷重床リスト"}};
  for (int t = 0; t < E_COUNT; ++t) {
    select_[t] = tool_panel(tool_pages_[TP_SELECT], kSelect[t][0], kSelect[t][1], 2 + (t % 2) * 96, 2 + (t / 2) * 22, 94);
    select_[t]->on_click = [this, t](component*) { run([&] { ed_.select_clicked(t); }); };
  }
  static const char* const kCoord[C_COUNT][2] = {{"Panel14", "高さ設定"}, {"Panel18", "座標移動"},
                                                 {"Panel32", "距離計測"}, {"Panel33", "中間点登録"},
                                                 {"Panel34", "交点登録"}};
  for (int t = 0; t < C_COUNT; ++t) {
    coord_[t] = tool_panel(tool_pages_[TP_COORD], kCoord[t][0], kCoord[t][1], 2 + (t % 2) * 96, 2 + (t / 2) * 22, 94);
    coord_[t]->on_click = [this, t](component*) { run([&] { ed_.coord_clicked(t); }); };
  }
  static const char* const kFunc[4][2] = {{"Button11", "データチェック"}, {"Button15", "荷重割自動作成"},
                                          {"Button2", "未保存終了"}, {"Button3", "ﾌｧｲﾙ削除"}};
  for (int t = 0; t < 4; ++t) {
    auto* b = make<button>(tool_pages_[TP_FUNC], kFunc[t][0], 2 + (t % 2) * 96, 2 + (t / 2) * 24, 94, 22);
    b->set_caption(sj(kFunc[t][1]));
    if (t == 0) b->on_click = [this](component*) { run([&] { ed_.data_check(); }); };
    if (t == 1) b->on_click = [this](component*) { run([&] { ed_.auto_areas(); }); };
    if (t == 2) b->on_click = [this](component*) { run([&] { ed_.unsaved_exit(); }); };
    if (t == 3) b->on_click = [this](component*) { run([&] { ed_.delete_file(); }); };
  }
  y += 94;

  options_ = make<page_control>(left, "PageControl1", 6, y, 200, 76);
  static const char* const kOptions[6][2] = {{"TabSheet5", "座"}, {"TabSheet6", "XY座"}, {"TabSheet7", "床リ"},
                                             {"TabSheet8", "入力"}, {"TabSheet9", "中間"}, {"TabSheet10", "交点登録"}};
  for (int p = 0; p < 6; ++p) {
    option_pages_[p] = new tab_sheet(this, kOptions[p][0]);
    option_pages_[p]->set_page_control(options_);
    option_pages_[p]->set_caption(sj(kOptions[p][1]));
    // Pages before OP_INPUT get no tab and come up only when the editor's option number selects
    // them; the others can also be clicked.
    option_pages_[p]->set_tab_visible(p >= OP_INPUT);
  }
  auto text_edit = [&](control* page, const char* name, int x, int y, int w, std::string* target) {
    auto* e = make<edit>(page, name, x, y, w, 20);
    // Binds the box directly to a string of the editor: the start value is shown first, then each
    // change is written back. This bypasses run, so no other control is refreshed. The pointer
    // stays usable because the targets are members of ed_, which is part of this form.
    e->set_caption(*target);
    e->on_change = [e, target](component*) { *target = e->text(); };
    return e;
  };
  auto flag = [&](control* page, const char* name, const char* caption, int x, int y, bool* target) {
    auto* c = make<check_box>(page, name, x, y, 96, 16);
    c->set_caption(sj(caption));
    c->set_checked(*target);
    c->on_click = [c, target](component*) { *target = c->checked(); };
    return c;
  };
  text_label(option_pages_[OP_HEIGHT], "Label17", "高さ(mm)", 2, 4);
  text_edit(option_pages_[OP_HEIGHT], "Edit3", 60, 2, 60, &ed_.coord.height);
  flag(option_pages_[OP_HEIGHT], "CheckBox1", "差分で入力", 2, 26, &ed_.coord.height_diff);
  text_label(option_pages_[OP_HEIGHT], "Label22", "注)表示データ対象", 100, 26);
  text_label(option_pages_[OP_XY], "Label18", "X(mm)", 2, 4);
  text_edit(option_pages_[OP_XY], "Edit4", 44, 2, 50, &ed_.coord.dx);
  text_label(option_pages_[OP_XY], "Label19", "Y(mm)", 98, 4);
  text_edit(option_pages_[OP_XY], "Edit5", 140, 2, 50, &ed_.coord.dy);
  flag(option_pages_[OP_XY], "CheckBox2", "差分で入力", 2, 26, &ed_.coord.move_diff);
  text_label(option_pages_[OP_XY], "Label23", "注)表示データ対象", 100, 26);
  text_label(option_pages_[OP_FLOOR], "Label20", "床リスト選択", 2, 4);
  floor_list_ = make<combo_box>(option_pages_[OP_FLOOR], "ComboBox9", 2, 20, 180, 20);
  floor_list_->style = combo_style::drop_down_list;
  floor_list_->on_change = [this](component*) { ed_.floor_choice = floor_list_->item_index(); };
  auto* even = make<radio_button>(option_pages_[OP_MID], "RadioButton1", 2, 2, 50, 16);
  even->set_caption(sj("均等"));
  even->set_checked(true);
  // Both radio buttons write the same flag, each from its own side, so the value agrees whichever
  // of them is clicked.
  even->on_click = [this, even](component*) { ed_.mid.even = even->checked(); };
  text_edit(option_pages_[OP_MID], "Edit9", 56, 0, 36, &ed_.mid.parts);
  text_label(option_pages_[OP_MID], "Label24", "分割", 96, 2);
  auto* pitch = make<radio_button>(option_pages_[OP_MID], "RadioButton2", 2, 24, 50, 16);
  pitch->set_caption(sj("ﾋﾟｯﾁ"));
  pitch->on_click = [this, pitch](component*) { ed_.mid.even = !pitch->checked(); };
  text_edit(option_pages_[OP_MID], "Edit10", 56, 22, 50, &ed_.mid.pitch);
  flag(option_pages_[OP_MID], "CheckBox15", "両端も登録", 2, 46, &ed_.mid.ends);
  flag(option_pages_[OP_CROSS], "CheckBox19", "表示部材", 2, 2, &ed_.cross.displayed);
  flag(option_pages_[OP_CROSS], "CheckBox21", "通り", 100, 2, &ed_.cross.grid_lines);
  flag(option_pages_[OP_CROSS], "CheckBox20", "ｸﾞﾘｯﾄﾞ線分", 2, 22, &ed_.cross.grid_point_lines);
  flag(option_pages_[OP_CROSS], "CheckBox18", "両端も登録", 100, 22, &ed_.cross.ends);
  text_label(option_pages_[OP_INPUT], "Label21", "入力高さ(mm)", 2, 4);
  auto* height = box_combo(option_pages_[OP_INPUT], "ComboBox8", B_HEIGHT, 80, 2, 70);
  (void)height;
  // The five entries of beam_opts_ form one set, shown or hidden together by sync according to
  // ed_.beam_options.
  beam_opts_[0] = text_label(option_pages_[OP_INPUT], "Label28", "点接時伝達", 2, 26);
  beam_opts_[1] = text_label(option_pages_[OP_INPUT], "Label29", "大から小に伝達", 2, 42);
  auto* mask = make<mask_edit>(option_pages_[OP_INPUT], "MaskEdit1", 80, 24, 20, 18);
  mask->set_edit_mask("!9;1;_");
  mask->set_caption("0");
  mask->set_hint(sj("屋根梁が点で接合する場合の優先順位を指定します。数字の大きい方から小さい方へ伝達されます。"));
  mask->on_change = [this, mask](component*) { ed_.beam_priority = mask->text(); };
  beam_opts_[2] = mask;
  beam_opts_[3] = text_label(option_pages_[OP_INPUT], "Label30", "ﾘｽﾄ", 104, 26);
  beam_list_ = make<combo_box>(option_pages_[OP_INPUT], "ComboBox11", 124, 24, 70, 20);
  beam_list_->style = combo_style::drop_down_list;
  beam_list_->on_change = [this](component*) { ed_.beam_list = beam_list_->item_index() < 0 ? 0 : beam_list_->item_index(); };
  beam_opts_[4] = beam_list_;

  scroll_ = make<scroll_box>(this, "ScrollBox1", 0, 0, 0, 0);
  scroll_->set_align(align::client);
  scroll_->horz.range = scroll_->vert.range = PLAN_SIZE;
  image_ = make<image>(scroll_, "Image1", 0, 0, PLAN_SIZE, PLAN_SIZE);
  image_->picture().set_size(PLAN_SIZE, PLAN_SIZE);
  // The editor takes plain numbers: 0 for left, 1 for right and 2 for any other button.
  auto button_of = [](mouse_button b) { return b == mouse_button::left ? 0 : b == mouse_button::right ? 1 : 2; };
  image_->on_mouse_down = [this, button_of](component*, mouse_button b, shift_state s, int x, int yy) {
    run([&] { ed_.mouse_down(button_of(b), (s & ss_shift) != 0, x, yy); });
  };
  image_->on_mouse_move = [this](component*, shift_state s, int x, int yy) {
    // Each mouse move goes through run as well, so the status text and the hint can follow the
    // pointer.
    run([&] { ed_.mouse_move((s & ss_shift) != 0, x, yy); });
  };
  image_->on_mouse_up = [this, button_of](component*, mouse_button b, shift_state s, int x, int yy) {
    run([&] { ed_.mouse_up(button_of(b), (s & ss_shift) != 0, x, yy); });
  };

  busy_ = make<panel>(this, "Panel35", 500, 300, 260, 40);
  busy_->set_caption(sj("荷重割作成 処理中・・・"));
  busy_->set_color(0x0000FF);
  busy_->set_visible(false);
  // Test buttons of the roof-beam loads, kept hidden.
  b5_ = make<button>(left, "Button5", 150, 2, 30, 12);
  b5_->set_caption("B5");
  b5_->set_visible(false);
  b5_->on_click = [this](component*) { run([&] { ed_.test_beam_results(); }); };
  for (const char* name : {"Button4", "Button6", "Button9"}) {
    auto* b = make<button>(left, name, 180, 2, 24, 12);
    // name + 6 skips the six letters of "Button", so Button4 shows B4.
    b->set_caption(std::string("B") + (name + 6));
    b->set_visible(false);
    if (std::string(name) == "Button6") b->on_click = [this](component*) { run([&] { ed_.test_numbers(); }); };
  }
  // Comes last, because the editor is given the canvas of the picture, which has to exist by then.
  ed_.bind(this, &image_->canvas());
}

// The order is fixed: data is loaded before the lists are filled from it, and pull runs before
// ed_.start, so the editor begins with the real size of the box. A refused load returns before
// ed_.start, with the lists still unfilled.
void main_form::start() {
  roof_state& s = roof();
  s.hist.clear();
  tools_->set_active_page(tool_pages_[TP_PLACE]);
  options_->set_active_page(option_pages_[OP_INPUT]);
  roof_data_load();
  // Roof data that cannot be read whole ends the program before anything is shown or saved.
  const std::string refused = roof_list_load();
  if (!refused.empty()) {
    box_confirm(refused);
    plat_run_failed("the roof data YANED.DAT cannot be read whole (" + s.data_fault + "); nothing is written");
    close();
    return;
  }
  for (size_t i = 0; i < s.glist.size(); ++i) {
    char line[48];
    std::snprintf(line, sizeof line, "%3d:%.10s", static_cast<int>(i + 1), s.glist[i].name);
    beam_list_->items().add(line);
  }
  if (!s.glist.empty()) beam_list_->set_item_index(0);
  for (const floor_entry& f : floor_entries()) floors_->items().add(f.name);
  if (!floors_->items().empty()) floors_->set_item_index(0);
  pull();
  ed_.start();
  if (!s.slist.empty()) {
    for (size_t i = 0; i < s.slist.size(); ++i) {
      char line[48];
      std::snprintf(line, sizeof line, "%3d:%.10s", static_cast<int>(i + 1), s.slist[i].name);
      floor_list_->items().add(line);
    }
    floor_list_->set_item_index(0);
  }
  sync();
  // Set last, so nothing earlier in start can call through it. The monitor is created after the
  // main form, which is why its pointer is looked up at each call.
  ed_.moni_redraw = [] {
    if (forms().moni) forms().moni->redraw();
  };
}

void main_form::sync() {
  // Writing a control can raise a handler that ends in sync again; the flag breaks that circle
  // here.
  if (syncing_) return;
  syncing_ = true;
  for (int b = 0; b < B_COUNT; ++b) {
    edit* e = boxes_[b];
    if (!e) continue;
    // Equal text is not written again, so a box the user is typing in is left alone unless the
    // editor has changed its value.
    if (e->text() != ed_.box[b]) e->set_caption(ed_.box[b]);
    if (auto* c = dynamic_cast<combo_box*>(e)) {
      if (c->items().all() != ed_.box_list[b]) c->items().assign(ed_.box_list[b]);
    }
  }
  for (int f = 0; f < F_COUNT; ++f) filters_[f]->set_checked(ed_.view.filter[f]);
  for (int t = 0; t < T_COUNT; ++t) toggles_[t]->set_bevel_outer(ed_.view.toggle[t] ? bevel::lowered : bevel::raised);
  for (int s = 0; s < S_COUNT; ++s) snaps_[s]->set_checked(ed_.view.snap[s]);
  // The chosen button is lowered, and a number that matches none leaves them all raised. tool[0],
  // tool[1] and tool[2] hold the choice of the placing, selecting and coordinate tools, so each
  // set remembers its own.
  for (int g = 0; g < G_COUNT; ++g) groups_[g]->set_bevel_outer(ed_.group == g ? bevel::lowered : bevel::raised);
  for (int t = 0; t < P_COUNT; ++t) place_[t]->set_bevel_outer(ed_.tool[0] == t ? bevel::lowered : bevel::raised);
  for (int t = 0; t < E_COUNT; ++t) select_[t]->set_bevel_outer(ed_.tool[1] == t ? bevel::lowered : bevel::raised);
  for (int t = 0; t < C_COUNT; ++t) coord_[t]->set_bevel_outer(ed_.tool[2] == t ? bevel::lowered : bevel::raised);
  place_[P_BEAM]->set_visible(ed_.tool_beam_visible);
  place_[P_STRUT]->set_visible(ed_.tool_strut_visible);
  b5_->set_visible(ed_.button_b5_visible);
  // ed_.page serves directly as the index and has to be 0 to 3, while an option outside 0 to 5
  // just keeps the page shown before.
  tools_->set_active_page(tool_pages_[ed_.page]);
  if (ed_.option >= 0 && ed_.option < 6) options_->set_active_page(option_pages_[ed_.option]);
  options_->set_visible(ed_.option_visible);
  for (control* c : beam_opts_) c->set_visible(ed_.beam_options);
  back_->set_visible(ed_.back_visible);
  forward_->set_visible(ed_.forward_visible);
  one_back_->set_visible(ed_.one_back_visible);
  hint_->set_caption(ed_.hint);
  status_->set_caption(ed_.status.empty() ? std::string(sj("グリッド座標表示")) : ed_.status);
  // The list is touched only when the index differs and lies below the number of rows, so a storey
  // is not selected before its row exists.
  if (floors_->item_index() != ed_.floor_index && ed_.floor_index < static_cast<int>(floors_->items().size()))
    floors_->set_item_index(ed_.floor_index);
  // The scroll box may limit the position it is given, so the position actually reached is read
  // back. The editor would otherwise work with one that the screen does not show.
  scroll_->scroll_to(ed_.scroll_h, ed_.scroll_v);
  ed_.scroll_h = scroll_->horz.position;
  ed_.scroll_v = scroll_->vert.position;
  syncing_ = false;
}

}  // namespace

// The member-load module's warnings: "WARN No[n] VAL[value]" in the confirmation box, the
// calculation going on after OK.
int yane_warn_box(int16_t n, double value) {
  char text[80];
  // Warning 3 with 1.5 reads "WARN No[3] VAL[1.500000]". %f writes a very large value with
  // hundreds of digits, and snprintf cuts it to the buffer.
  std::snprintf(text, sizeof text, "WARN No[%d] VAL[%f]", n, value);
  box_confirm(text);
  return 0;
}

// Forgets the pointers without deleting a form.
void roof_forms_reset() { forms() = forms_state{}; }

void roof_make_forms(app& a) {
  // Has to come before the forms are made: main_form, moni_form and check_form enter themselves in
  // the record, and a later reset would lose them.
  roof_forms_reset();
  a.set_title(sj("屋根配置入力"));
  memload_set_warn(yane_warn_box);
  // The monitor's handler below keeps the pointer m, so this form has to exist for as long as the
  // monitor can be closed.
  main_form* m = a.create_form<main_form>();
  forms().whole = a.create_form<whole_roof_form>();
  forms().ridge = a.create_form<ridge_form>();
  moni_form* moni = a.create_form<moni_form>();
  moni->on_closed = [m] {
    // The panel is a private member of the main form and is found by its component name, so
    // renaming Panel24 in build would leave the 3D button lowered after the monitor is closed.
    if (auto* p = dynamic_cast<panel*>(m->find_component("Panel24"))) p->set_bevel_outer(bevel::raised);
  };
  forms().polygon = a.create_form<load_polygon_form>();
  // The result is not kept, because this form enters itself in the record.
  a.create_form<check_form>();
  forms().auto_area = a.create_form<auto_area_form>();
}

int roof_program() { return run_program(roof_make_forms); }

// Null before the main form is made and after it is destroyed. The editor is part of the form, so
// the address must not be kept beyond the form's life.
roof_editor* roof_main_editor() { return forms().main ? &forms().main->editor() : nullptr; }
moni_state* roof_monitor() { return forms().moni ? &forms().moni->state_ : nullptr; }
