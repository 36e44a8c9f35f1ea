// The form host: the application, forms and controls the two form-based programs (the roof
// program and the pile master program) build their windows from, with the event rules those
// programs rely on. How a program builds its forms on it: docs/formhost.md.
//
// A form is a top-level window of the window layer (plat_window.h) whose client surface the
// host paints: every control draws itself through the raster, so the same pixels show headless
// (snapshots) and on the X display (KOBU_DISPLAY=x11). Input arrives as the window layer's
// messages, from the X server or, headless, from the run script's form actions
// (form_script.cpp, docs/formhost.md): both reach the same handlers.
//
// Components have a name and an owner, which frees them; controls also have a parent, on
// whose area they lie (bounds in the parent's pixels), above the controls created before
// them. Texts are CP932. Events are plain std::function members that take the sender first;
// programs bind their methods to them and may call those methods directly as well.
//
// Event rules (tests/toolkit/forms/form_test.cpp pins them):
// - a user's click fires on_click on the release over the control pressed; a double click
//   gives mouse down, click, mouse up, mouse down (ss_double), mouse up, and then on_dbl_click
//   last;
// - setting a check box's or radio button's checked state, or a radio group's item index, from
//   code fires its on_click (when the state changes); setting an edit's text from code fires
//   on_change when the text changes;
// - setting a combo box's text or item index, a list box's item index, a tab control's tab
//   index, a page control's active page or a scroll position from code fires nothing;
// - a key goes first to the form when key_preview is on, then to the focused control; a
//   handler that sets the key to 0 consumes it;
// - a control that loses the focus gets on_exit, the one that takes it on_enter.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/forms/form_canvas.h"
#include "toolkit/plat_window.h"

namespace fh {

class component;
class control;
class form;
class popup_menu;
class app;
struct painter;
struct host;

using shift_state = unsigned;
constexpr shift_state ss_shift = 1, ss_alt = 2, ss_ctrl = 4, ss_left = 8, ss_right = 16, ss_middle = 32,
                      ss_double = 64;
enum class mouse_button { left, right, middle };
// Modal results (a button's, a form's).
enum : int {
  mr_none = 0, mr_ok = 1, mr_cancel = 2, mr_abort = 3, mr_retry = 4, mr_ignore = 5, mr_yes = 6,
  mr_no = 7,
};

using notify_event = std::function<void(component* sender)>;
using mouse_event =
    std::function<void(component* sender, mouse_button button, shift_state shift, int x, int y)>;
using mouse_move_event = std::function<void(component* sender, shift_state shift, int x, int y)>;
// key: a virtual key (PLAT_VK_..., letters and digits as their capitals); 0 consumes it.
using key_event = std::function<void(component* sender, unsigned& key, shift_state shift)>;
// key: one CP932 byte (a double-byte character comes as its two bytes); 0 consumes it.
using key_press_event = std::function<void(component* sender, char& key)>;
enum class close_action { none, hide, free, minimize };
using close_event = std::function<void(component* sender, close_action& action)>;
using close_query_event = std::function<void(component* sender, bool& can_close)>;
enum class updown_button { next, prev };  // next: the up (or right) arrow
using updown_event = std::function<void(component* sender, updown_button button)>;

// The form library's exception: its message (CP932) is what the standard exception box shows.
class exception : public std::runtime_error {
 public:
  explicit exception(const std::string& cp932) : std::runtime_error(cp932) {}
};

// A list of CP932 texts (items of a combo or list box, tabs, lines of a rich text).
class strings {
 public:
  size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  const std::string& operator[](size_t i) const { return v_[i]; }
  const std::vector<std::string>& all() const { return v_; }
  int add(std::string_view s);  // its index
  void insert(size_t i, std::string_view s);
  void erase(size_t i);
  void set(size_t i, std::string_view s);
  void clear();
  void assign(const std::vector<std::string>& v);
  int index_of(std::string_view s) const;  // -1 when absent (byte for byte)
  std::function<void()> changed;           // the owning control's repaint

 private:
  std::vector<std::string> v_;
  void touch() {
    if (changed) changed();
  }
};

class component {
 public:
  // owner frees the component with itself (null: the caller frees it; a form: the application).
  component(component* owner, std::string name);
  virtual ~component();
  component(const component&) = delete;
  component& operator=(const component&) = delete;

  const std::string& name() const { return name_; }
  component* owner() const { return owner_; }
  const std::vector<component*>& components() const { return owned_; }
  // The component owned by this one of that name (ASCII case ignored); null when none.
  component* find_component(std::string_view name) const;
  // Frees this component once the message being handled is done (at once outside one).
  void release();
  // Whether the component still exists: a handler may free it.
  std::weak_ptr<int> life() const { return life_; }
  int tag = 0;

 private:
  std::string name_;
  component* owner_;
  std::vector<component*> owned_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  friend struct host;
};

enum class align { none, top, bottom, left, right, client };

class control : public component {
 public:
  control(component* owner, std::string name);
  ~control() override;

  control* parent() const { return parent_; }
  void set_parent(control* p);
  const std::vector<control*>& controls() const { return children_; }
  // The form the control lies on (itself for a form); null while it has no parent.
  form* parent_form() const;

  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void set_bounds(int left, int top, int width, int height);
  void set_left(int v) { set_bounds(v, top_, width_, height_); }
  void set_top(int v) { set_bounds(left_, v, width_, height_); }
  void set_width(int v) { set_bounds(left_, top_, v, height_); }
  void set_height(int v) { set_bounds(left_, top_, width_, v); }
  // The area the control's children are aligned in, in its own pixels.
  virtual rect client_rect() const { return {0, 0, width_, height_}; }
  int client_width() const { return client_rect().width(); }
  int client_height() const { return client_rect().height(); }
  fh::align align() const { return align_; }
  void set_align(fh::align a);

  bool visible() const { return visible_; }
  virtual void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  // Visible with all its parents.
  bool showing() const;
  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  // Caption and text are one property.
  const std::string& caption() const { return caption_; }
  virtual void set_caption(std::string_view cp932);
  const std::string& text() const { return caption_; }
  void set_text(std::string_view cp932) { set_caption(cp932); }
  const std::string& hint() const { return hint_; }
  void set_hint(std::string_view cp932) { hint_ = cp932; }
  bool show_hint = false;
  // Background colour; unless set, a control takes its parent's or its kind's own.
  uint32_t color() const;
  void set_color(uint32_t rgb);
  // The font: its own once set, else its parent's (a form's default: "ＭＳ Ｐゴシック", 12).
  const fh::font& font() const;
  void set_font(const fh::font& f);
  fh::popup_menu* popup_menu() const { return popup_; }
  void set_popup_menu(fh::popup_menu* m) { popup_ = m; }

  // Whether the control takes the keyboard focus (a visible, enabled one of a kind that does).
  virtual bool can_focus() const { return false; }
  bool focused() const;
  void set_focus();
  void bring_to_front();
  void send_to_back();
  // Paint the control's form again (at the next paint).
  void invalidate();
  // A point of the control in its form's client pixels, and back.
  point to_form(point p) const;
  point from_form(point p) const;

  notify_event on_click, on_dbl_click, on_enter, on_exit;
  mouse_event on_mouse_down, on_mouse_up;
  mouse_move_event on_mouse_move;
  key_event on_key_down, on_key_up;
  key_press_event on_key_press;

 protected:
  friend struct host;
  friend class form;
  // Drawing of the control's own area (children are drawn after it).
  virtual void paint(painter& p);
  // Containers hold children; the others refuse them.
  virtual bool container() const { return false; }
  // Where a child's (0, 0) lies in this control's pixels (a scroll box shifts it).
  virtual point child_origin() const { return {0, 0}; }
  // The part of the control its children show in (own pixels).
  virtual rect child_clip() const { return {0, 0, width_, height_}; }
  // The user's acts on the control, in its own pixels. The defaults fire the events; kinds
  // that do more override them and call these.
  virtual void mouse_down(mouse_button b, shift_state s, int x, int y);
  virtual void mouse_move(shift_state s, int x, int y);
  virtual void mouse_up(mouse_button b, shift_state s, int x, int y);
  virtual void dbl_click();
  virtual void wheel(int delta);
  virtual void key_down(unsigned& key, shift_state s);
  virtual void key_press(char& key);
  virtual void key_up(unsigned& key, shift_state s);
  virtual void click();  // the user clicked: on_click
  virtual void focus_changed(bool) {}
  // Buttons and boxes take the second press of a double click as another press.
  virtual bool takes_double() const { return true; }
  // Lays the aligned children out again.
  void realign();
  void fire(const notify_event& e);
  uint32_t own_color_ = 0;
  bool color_set_ = false;
  virtual uint32_t default_color() const;

 private:
  control* parent_ = nullptr;
  std::vector<control*> children_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  fh::align align_ = align::none;
  bool visible_ = true, enabled_ = true;
  std::string caption_, hint_;
  fh::font font_;
  bool font_set_ = false;
  fh::popup_menu* popup_ = nullptr;
  bool pressed_ = false;      // the left button went down on it
  bool dbl_pending_ = false;  // the second press of a double click went down on it
};

enum class bevel { none, raised, lowered };

class panel : public control {
 public:
  panel(component* owner, std::string name);
  fh::bevel bevel_outer() const { return outer_; }
  void set_bevel_outer(fh::bevel b);
  fh::bevel bevel_inner() const { return inner_; }
  void set_bevel_inner(fh::bevel b);
  int bevel_width() const { return bevel_width_; }
  void set_bevel_width(int w);
  int border_width() const { return border_width_; }
  void set_border_width(int w);
  rect client_rect() const override;

 protected:
  void paint(painter& p) override;
  bool container() const override { return true; }

 private:
  fh::bevel outer_ = bevel::raised, inner_ = bevel::none;
  int bevel_width_ = 1, border_width_ = 0;
};

enum class text_align { left, right, center };

class label : public control {
 public:
  label(component* owner, std::string name);
  void set_caption(std::string_view cp932) override;
  bool auto_size() const { return auto_size_; }
  void set_auto_size(bool on);
  bool transparent = false;
  text_align alignment = text_align::left;

 protected:
  void paint(painter& p) override;

 private:
  bool auto_size_ = true;
  void fit();
};

class button : public control {
 public:
  button(component* owner, std::string name);
  int modal_result = mr_none;
  bool is_default = false;  // Enter in its form presses it
  bool cancel = false;      // Esc in its form presses it
  bool can_focus() const override;
  void press();  // as a user's click: the form's modal result, then on_click

 protected:
  bool takes_double() const override { return false; }
  void paint(painter& p) override;
  void mouse_down(mouse_button b, shift_state s, int x, int y) override;
  void mouse_up(mouse_button b, shift_state s, int x, int y) override;
  void key_down(unsigned& key, shift_state s) override;
  void click() override;

 private:
  bool down_ = false;
};

// A one-line edit. Typed characters replace the selection or go in at the caret, never
// beyond max_length bytes nor half a double-byte character; taking the focus selects all.
class edit : public control {
 public:
  edit(component* owner, std::string name);
  void set_caption(std::string_view cp932) override;
  int max_length = 0;  // bytes; 0 for none
  bool read_only = false;
  bool can_focus() const override;
  size_t sel_start() const { return caret_ < anchor_ ? caret_ : anchor_; }
  size_t sel_length() const { return caret_ < anchor_ ? anchor_ - caret_ : caret_ - anchor_; }
  void select_all();
  notify_event on_change;

 protected:
  void paint(painter& p) override;
  void mouse_down(mouse_button b, shift_state s, int x, int y) override;
  void key_down(unsigned& key, shift_state s) override;
  void key_press(char& key) override;
  void focus_changed(bool on) override;
  uint32_t default_color() const override { return 0xFFFFFF; }
  // A user's change of the text (typed, deleted): the new text, then on_change.
  virtual void user_text(std::string t, size_t caret);
  // The frame, the text, the selection and the caret, the text area ending at right.
  void paint_box(painter& p, int right, bool edit_caret);
  size_t caret_ = 0, anchor_ = 0;
  char lead_ = 0;  // the first byte of a double-byte character being typed
};

// An edit whose text follows a mask "MASK;SAVE;BLANK" (e.g. "!9;1;_": one optional digit):
// 9 an optional and 0 a required digit, # a digit or sign, L/l a letter, A/a a letter or digit,
// C/c any character (upper case required, lower optional); '!' puts the blanks of optional
// positions in front; \ takes the next character as a literal; any other character is a
// literal. Empty positions show the blank character and read as blanks in the text.
class mask_edit : public edit {
 public:
  mask_edit(component* owner, std::string name);
  void set_edit_mask(std::string_view mask);
  const std::string& edit_mask() const { return mask_; }
  void set_caption(std::string_view cp932) override;

 protected:
  void paint(painter& p) override;
  void key_down(unsigned& key, shift_state s) override;
  void key_press(char& key) override;

 private:
  struct slot {
    char kind = 0;     // 0 for a literal
    char value = ' ';  // the character there (a literal's own)
  };
  std::string mask_;
  std::vector<slot> slots_;
  char blank_ = '_';
  bool leading_blanks_ = false;
  std::string compose() const;
  void fill(std::string_view t);
};

enum class combo_style { drop_down, drop_down_list };

class combo_box : public edit {
 public:
  combo_box(component* owner, std::string name);
  fh::strings& items() { return items_; }
  const fh::strings& items() const { return items_; }
  combo_style style = combo_style::drop_down;
  int item_index() const { return index_; }
  void set_item_index(int i);  // from code: no event
  void set_caption(std::string_view cp932) override;  // from code: no event
  int drop_down_count = 8;
  bool dropped() const;
  // The user's choice of an item (the dropped list, the keys): the text, then on_click and
  // on_change.
  void choose(int index);

 protected:
  void paint(painter& p) override;
  void mouse_down(mouse_button b, shift_state s, int x, int y) override;
  void key_down(unsigned& key, shift_state s) override;
  void key_press(char& key) override;
  void user_text(std::string t, size_t caret) override;

 private:
  fh::strings items_;
  int index_ = -1;
  friend struct host;
};

enum class orientation { vertical, horizontal };

class up_down : public control {
 public:
  up_down(component* owner, std::string name);
  fh::orientation orientation = orientation::vertical;
  int min = 0, max = 100, position = 0, increment = 1;
  updown_event on_click_button;  // the user pressed an arrow (after the position moved)

 protected:
  bool takes_double() const override { return false; }
  void paint(painter& p) override;
  void mouse_down(mouse_button b, shift_state s, int x, int y) override;
  void mouse_up(mouse_button b, shift_state s, int x, int y) override;

 private:
  int held_ = 0;  // 1 next, -1 prev while pressed
};

class check_box : public control {
 public:
  check_box(component* owner, std::string name);
  bool checked() const { return checked_; }
  void set_checked(bool on);  // fires on_click when it changes
  bool can_focus() const override;

 protected:
  bool takes_double() const override { return false; }
  void paint(painter& p) override;
  void click() override;  // the user toggles it
  void key_press(char& key) override;

 private:
  bool checked_ = false;
};

// Checked radio buttons are exclusive among the radio buttons of one parent.
class radio_button : public control {
 public:
  radio_button(component* owner, std::string name);
  bool checked() const { return checked_; }
  void set_checked(bool on);  // fires on_click when it becomes checked
  bool can_focus() const override;

 protected:
  bool takes_double() const override { return false; }
  void paint(painter& p) override;
  void click() override;

 private:
  bool checked_ = false;
};

class group_box : public control {
 public:
  group_box(component* owner, std::string name);
  rect client_rect() const override;

 protected:
  void paint(painter& p) override;
  bool container() const override { return true; }
};

// A group box with one radio item per entry of items, in columns.
class radio_group : public group_box {
 public:
  radio_group(component* owner, std::string name);
  fh::strings& items() { return items_; }
  int columns = 1;
  int item_index() const { return index_; }
  void set_item_index(int i);  // fires on_click when it changes
  bool can_focus() const override;
  rect item_rect(int i) const;  // own pixels

 protected:
  void paint(painter& p) override;
  void click() override;
  void mouse_down(mouse_button b, shift_state s, int x, int y) override;

 private:
  fh::strings items_;
  int index_ = -1, hit_ = -1;
};

class list_box : public control {
 public:
  list_box(component* owner, std::string name);
  fh::strings& items() { return items_; }
  int item_index() const { return index_; }
  void set_item_index(int i);  // from code: no event
  int top_index = 0;
  int item_height() const;
  bool can_focus() const override;

 protected:
  void paint(painter& p) override;
  void mouse_down(mouse_button b, shift_state s, int x, int y) override;
  void key_down(unsigned& key, shift_state s) override;
  void wheel(int delta) override;
  void click() override {}  // on_click comes with the press that chooses another item
  uint32_t default_color() const override { return 0xFFFFFF; }

 private:
  fh::strings items_;
  int index_ = -1;
};

class page_control;

class tab_sheet : public control {
 public:
  tab_sheet(component* owner, std::string name);
  ~tab_sheet() override;
  void set_page_control(page_control* pc);
  page_control* page_control_of() const { return pc_; }
  bool tab_visible() const { return tab_visible_; }
  void set_tab_visible(bool on);
  int page_index() const;

 protected:
  bool container() const override { return true; }

 private:
  friend class page_control;
  page_control* pc_ = nullptr;
  bool tab_visible_ = true;
};

class page_control : public control {
 public:
  page_control(component* owner, std::string name);
  ~page_control() override;
  const std::vector<tab_sheet*>& pages() const { return pages_; }
  tab_sheet* active_page() const { return active_; }
  void set_active_page(tab_sheet* p);  // from code: no event
  int active_page_index() const;
  void set_active_page_index(int i);
  notify_event on_change;  // the user chose another tab
  rect client_rect() const override;
  std::vector<rect> tab_rects() const;  // of the pages whose tab shows, own pixels

 protected:
  void paint(painter& p) override;
  bool container() const override { return true; }
  void mouse_down(mouse_button b, shift_state s, int x, int y) override;

 private:
  friend class tab_sheet;
  std::vector<tab_sheet*> pages_;
  tab_sheet* active_ = nullptr;
  bool tabs_shown() const;
  void place_pages();
};

class tab_control : public control {
 public:
  tab_control(component* owner, std::string name);
  fh::strings& tabs() { return tabs_; }
  int tab_index() const { return index_; }
  void set_tab_index(int i);  // from code: no event
  notify_event on_change;     // the user chose another tab
  rect client_rect() const override;
  std::vector<rect> tab_rects() const;

 protected:
  void paint(painter& p) override;
  bool container() const override { return true; }
  void mouse_down(mouse_button b, shift_state s, int x, int y) override;

 private:
  fh::strings tabs_;
  int index_ = -1;
};

// A view onto children larger than itself, moved by two scroll bars.
class scroll_box : public control {
 public:
  scroll_box(component* owner, std::string name);
  struct bar {
    int position = 0;
    int range = 0;  // 0: as far as the children reach
    int increment = 8;
  };
  bar horz, vert;
  bool tracking = true;
  // The positions, kept within their ranges; from code: no event.
  void scroll_to(int h, int v);
  int horz_max() const;  // the largest position
  int vert_max() const;
  rect client_rect() const override;  // the view less the bars

 protected:
  void paint(painter& p) override;
  bool container() const override { return true; }
  point child_origin() const override { return {-horz.position, -vert.position}; }
  rect child_clip() const override { return client_rect(); }
  void mouse_down(mouse_button b, shift_state s, int x, int y) override;
  void mouse_move(shift_state s, int x, int y) override;
  void mouse_up(mouse_button b, shift_state s, int x, int y) override;
  void wheel(int delta) override;

 private:
  int reach(bool across) const;
  bool bar_shown(bool across) const;
  int drag_ = 0;  // 1 horizontal, 2 vertical thumb held
  int drag_from_ = 0, drag_pos_ = 0;
};

// A picture that keeps what is drawn on it, shown from the image's corner.
class image : public control {
 public:
  image(component* owner, std::string name);
  fh::bitmap& picture() { return pic_; }
  // The picture's canvas; an empty picture first takes the image's size.
  fh::canvas& canvas();

 protected:
  void paint(painter& p) override;

 private:
  fh::bitmap pic_;
};

// Lines of text in one font with a vertical scroll bar, printed page by page.
class rich_edit : public control {
 public:
  rich_edit(component* owner, std::string name);
  fh::strings& lines() { return lines_; }
  int top_line = 0;
  bool can_focus() const override;
  // Prints every line in the control's font, wrapped at the page width, as pages of the print
  // job titled title, to the destination the last print dialog chose (print_dialog). The
  // number of pages; 0 when the document could not be written.
  int print(std::string_view title_cp932);

 protected:
  void paint(painter& p) override;
  void wheel(int delta) override;
  void key_down(unsigned& key, shift_state s) override;
  uint32_t default_color() const override { return 0xFFFFFF; }

 private:
  fh::strings lines_;
  int rows() const;
};

enum class border_style { none, single, sizeable, dialog, tool_window, size_tool_window };
enum class form_style { normal, stay_on_top };
enum class window_state { normal, minimized };

class form : public control {
 public:
  // A form's owner is another form or null (the application frees it).
  explicit form(component* owner, std::string name);
  ~form() override;

  void set_caption(std::string_view cp932) override;
  void set_visible(bool v) override;
  fh::border_style border_style() const { return border_; }
  void set_border_style(fh::border_style b);
  fh::form_style form_style() const { return style_; }
  void set_form_style(fh::form_style s);
  fh::window_state window_state() const;
  void set_window_state(fh::window_state s);
  bool key_preview = false;
  // The client area's size (the outer size less the caption).
  void set_client_size(int w, int h);
  rect client_rect() const override;

  // Shows the form modally: the other forms take no input until a button with a modal
  // result, modal_result from code or the close box (mr_cancel) ends it. The result.
  int show_modal();
  bool modal() const { return modal_; }
  int modal_result = mr_none;
  // Asks on_close_query and on_close, then hides (or frees, minimises) the form as they say.
  // The main form's closing ends the application's run.
  void close();
  void bring_to_front();  // also of the window on the screen
  control* active_control() const { return active_; }
  void set_active_control(control* c);

  notify_event on_create, on_show, on_hide, on_resize, on_destroy;
  close_event on_close;
  close_query_event on_close_query;

  // The window of the window layer (made when the form is first shown or asked for it).
  plat_hwnd handle();
  // The client area as it is painted now.
  const plat_surface& snapshot();

 protected:
  void paint(painter& p) override;
  bool container() const override { return true; }
  rect child_clip() const override { return client_rect(); }
  uint32_t default_color() const override;

 private:
  friend struct host;
  friend class control;
  fh::border_style border_ = border_style::sizeable;
  fh::form_style style_ = form_style::normal;
  fh::window_state state_ = window_state::normal;
  plat_hwnd hwnd_ = 0;
  bool modal_ = false;
  bool dirty_ = true;
  control* active_ = nullptr;
  control* captured_ = nullptr;
  bool moving_ = false;  // the window layer moves the window (no echo back)
  unsigned style_bits() const;
  void make_window();
  void sync_window();
};

// A component that calls on_timer every interval milliseconds of the application's clock while
// enabled: the virtual clock of a headless run (the run script moves it), real time on a
// display.
class timer : public component {
 public:
  explicit timer(component* owner, std::string name);
  ~timer() override;
  int interval() const { return interval_; }
  void set_interval(int ms);
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  notify_event on_timer;

 private:
  friend struct host;
  int interval_ = 1000;
  bool enabled_ = true;
  int64_t due_ = 0;
  bool running_ = false;  // its handler runs
};

class menu_item : public component {
 public:
  menu_item(component* owner, std::string name);
  std::string caption;    // CP932
  std::string shortcut;   // "Ctrl+A" and the like (letters, digits, F1-F12)
  bool visible = true, enabled = true;
  notify_event on_click;
};

class popup_menu : public component {
 public:
  explicit popup_menu(component* owner, std::string name);
  std::vector<menu_item*> items;
  // Adds an item owned by the menu.
  menu_item* add(std::string name, std::string_view caption_cp932, std::string shortcut = {});
  // Shows the menu at a point of a form's client area; the user's choice runs its item.
  void popup(form* f, int x, int y);
  notify_event on_popup;
};

// The printer choice of the platform: where the printouts of the next print jobs go (a PDF
// file, Windows path). Headless, the run script answers it (docs/formhost.md).
class print_dialog : public component {
 public:
  explicit print_dialog(component* owner, std::string name);
  bool execute();  // true when the user chose to print
};

// The application: its title, its forms, the message loop and the clock.
class app {
 public:
  void set_title(std::string_view cp932) { title_ = cp932; }
  const std::string& title() const { return title_; }
  // Constructs a form owned by the application (its constructor makes the controls), then
  // runs its on_create. The first form made is the main form.
  template <class T, class... A>
  T* create_form(A&&... args) {
    T* f = new T(nullptr, std::forward<A>(args)...);
    adopt(f);
    return f;
  }
  form* main_form() const { return main_; }
  const std::vector<form*>& forms() const { return forms_; }
  form* find_form(std::string_view name) const;
  // Shows the main form (minimised when its window state is) and handles messages until the
  // main form closes or terminate() is called.
  void run();
  // Handles the messages that are pending and the timers that are due, without waiting.
  void process_messages();
  // Handles one message or timer, waiting for one when none is pending (headless: takes the
  // run script's next action; with none left the run ends with exit code 4).
  void handle_message();
  void terminate() { terminated_ = true; }
  bool terminated() const { return terminated_; }
  // Ends the process at once with the code.
  [[noreturn]] void halt(int code);
  // The standard exception box: the message followed by "." (unless it ends in one), the
  // application's title as caption, the error icon, OK.
  void show_exception(const std::exception& e);
  // Milliseconds of the application's clock since it started.
  int64_t clock_ms() const;

 private:
  friend struct host;
  friend class form;
  friend app& application();
  friend void app_reset();
  app() = default;
  void adopt(form* f);
  std::string title_;
  std::vector<form*> forms_;
  form* main_ = nullptr;
  bool terminated_ = false;
};

// A control of kind T named name at (left, top) of parent, width x height, owned by parent's
// form (by parent itself while it lies on no form).
template <class T>
T* make(control* parent, std::string name, int left, int top, int width, int height) {
  form* f = parent->parent_form();
  T* c = new T(f ? static_cast<component*>(f) : parent, std::move(name));
  c->set_parent(parent);
  c->set_bounds(left, top, width, height);
  return c;
}

// The application of the process.
app& application();
// The form host's whole run state back to its start (tests): forms and components freed,
// timers, clock, modal forms, the draw log and the printer choice.
void app_reset();
// A program's entry: starts the run (plat_run_begin), makes the forms, runs the application.
// An exception that reaches it is shown in the standard exception box and the program ends
// with result 0.
int run_program(const std::function<void(app&)>& make_forms);

// A message box of the form library (plat_msgbox.h types and answers): pending paints are
// done first, so the forms show their state behind it.
int message_box(std::string_view text_cp932, std::string_view caption_cp932, unsigned type);
// The text input box: a modal form with the prompt, an edit holding value and OK / Cancel.
// true (value changed to what was typed) for OK.
bool input_query(std::string_view caption_cp932, std::string_view prompt_cp932, std::string& value);

}  // namespace fh
