// Dialog engine: templates kept as text data, dialog boxes with their controls, and the
// modal and modeless runners. Dialogs are drawn through the raster into an image of their
// own (caption bar and client area), so a snapshot shows them.
//
// Template text (UTF-8; texts become CP932 when loaded), one item per line, '#' comments:
//   dialog <name>                      first line: the name ("101", "OUTDLG", "KIBO" ...)
//   caption "<text>"
//   font "<face>" <points>
//   rect <x> <y> <width> <height>      dialog units; x = y = -1 centres the box
//   child                              a page shown inside another dialog: no caption
//   <class> <id> "<text>" <x> <y> <w> <h> [style ...]
// Classes: static group bitmap edit button check radio list combo droplist tab.
// Styles: default auto pushlike transparent hidden disabled group sort notify fixed limit=<n>.
//
// In a headless run the run script drives dialogs (docs/dialogs.md): each dialog action names
// the dialog, then the control id. A modal dialog waiting with no action left ends the run
// with a message naming it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plat_script.h"
#include "platform/plat_surface.h"
#include "toolkit/raster.h"

enum dlg_class {
  DLG_STATIC, DLG_GROUP, DLG_BITMAP, DLG_EDIT, DLG_BUTTON, DLG_CHECK, DLG_RADIO, DLG_LIST,
  DLG_COMBO, DLG_DROPLIST, DLG_TAB,
};

enum : unsigned {
  DLG_S_DEFAULT = 1, DLG_S_AUTO = 2, DLG_S_PUSHLIKE = 4, DLG_S_TRANSPARENT = 8,
  DLG_S_HIDDEN = 16, DLG_S_DISABLED = 32, DLG_S_GROUP = 64, DLG_S_SORT = 128,
  DLG_S_NOTIFY = 256, DLG_S_FIXED = 512,
};

// Notification codes handed with a command.
enum : int {
  DLG_CLICKED = 0, DLG_SELCHANGE = 1, DLG_EDITCHANGE = 5, DLG_CHANGE = 0x300,
  DLG_TAB_SELCHANGE = -551,
};

// Standard command ids.
enum : int { DLG_IDOK = 1, DLG_IDCANCEL = 2 };

// Keys a dialog takes (dlg_box::key): Backspace, Tab, Enter, Esc and Space by their character
// codes, the others past the character range.
enum : int {
  DLG_K_BACK = 8, DLG_K_TAB = 9, DLG_K_ENTER = 13, DLG_K_ESC = 27, DLG_K_SPACE = 32,
  DLG_K_BACKTAB = 0x100, DLG_K_LEFT, DLG_K_RIGHT, DLG_K_UP, DLG_K_DOWN, DLG_K_HOME, DLG_K_END,
  DLG_K_DELETE, DLG_K_PRIOR, DLG_K_NEXT, DLG_K_F4,
  DLG_K_SELECT_ALL,         // Ctrl+A: the focused edit's whole text is selected
  DLG_K_F1,                 // help on the focused control (DLG_HELP)
  DLG_K_SHIFT = 0x1000,     // added to Left, Right, Home and End: the selection follows the caret
};

// Mouse acts on a dialog's client area (dlg_box::mouse).
enum dlg_mouse { DLG_M_DOWN, DLG_M_UP, DLG_M_WHEEL_UP, DLG_M_WHEEL_DOWN, DLG_M_RIGHT };

// Rows a dropped list shows at most before it scrolls; width of a list's scroll bar (pixels).
constexpr int kDlgDropRows = 8;
constexpr int kDlgScrollBar = 12;

struct dlg_control_tpl {
  dlg_class cls = DLG_STATIC;
  int id = -1;
  std::string text;  // CP932
  int x = 0, y = 0, w = 0, h = 0;
  unsigned style = 0;
  int limit = 0;  // byte limit of an edit, 0 for none
};

struct dlg_template {
  std::string name;
  std::string caption;  // CP932
  std::string font;     // CP932 face name
  int points = 9;
  int x = -1, y = -1, w = 0, h = 0;
  bool child = false;
  std::vector<dlg_control_tpl> controls;
};

// Parse a template; false with a message naming the template and line (unknown control
// classes and styles included).
bool dlg_parse_template(std::string_view utf8, dlg_template& out, std::string* error);
// Register a template under its name (replaces one of the same name).
void dlg_register_template(const dlg_template& t);
// Parse and register; false with the message when the text is no valid template.
bool dlg_register_template_text(std::string_view utf8, std::string* error);
// The registered template of the name; nullptr when there is none.
const dlg_template* dlg_find_template(std::string_view name);
// Names of the registered templates, in name order.
std::vector<std::string> dlg_template_names();

struct dlg_control : dlg_control_tpl {
  bool enabled = true;
  bool visible = true;
  int check = 0;
  std::vector<std::string> items;  // list, combo and tab entries (CP932)
  int sel = -1;
  plat_surface picture;  // bitmap controls
  size_t caret = 0;      // insertion point of an edit (byte offset, never inside a character)
  size_t anchor = 0;     // other end of the selected text (from the caret); the caret when none
  int top = 0;           // first row shown of a list or of a dropped list
  int hot = -1;          // highlighted row of a dropped list
  int tab_stop = 0;      // of a list: where a row's text after its tab starts (dialog units)
};

class dlg_box;
enum dlg_msg { DLG_INIT, DLG_COMMAND, DLG_CLOSE, DLG_RBUTTON, DLG_KEY, DLG_HELP };
// Dialog procedure: true when it handled the message. For DLG_COMMAND id is the control or
// command id and code the notification; for DLG_KEY id is the key (13 Enter, 27 Esc, 9 Tab);
// for DLG_HELP (F1) id is the focused control, or 0 when no control has the focus.
using dlg_proc = std::function<bool(dlg_box&, dlg_msg, int id, int code)>;

class dlg_box {
 public:
  dlg_box(const dlg_template& t, dlg_proc proc, dlg_box* parent);
  const dlg_template& tpl() const { return tpl_; }
  const std::string& name() const { return tpl_.name; }
  dlg_box* parent() const { return parent_; }

  dlg_control* item(int id);
  const dlg_control* item(int id) const;
  void set_text(int id, std::string_view cp932);
  // Text of a control, at most max_bytes bytes, never splitting a double-byte character.
  std::string text(int id, size_t max_bytes = 255) const;
  void set_check(int id, int state);
  int check(int id) const;
  void enable(int id, bool on);
  void show(int id, bool on);
  int add_item(int id, std::string_view cp932);  // index of the new entry, -1 for no control
  void clear_items(int id);
  // A list's tab stop in dialog units (0: none, a tab shows as a blank).
  void set_tab_stop(int id, int dialog_units);
  void set_sel(int id, int index);
  int sel(int id) const;
  void set_picture(int id, const plat_surface& picture);
  void set_focus(int id);
  int focus() const { return focus_; }
  int default_id() const;
  // The button Enter presses: the focused push button, else the default one.
  int enter_id() const;
  // The box of this dialog (itself or a shown page) whose control has the focus.
  dlg_box* focus_box();
  const dlg_box* focus_box() const { return const_cast<dlg_box*>(this)->focus_box(); }
  // The control whose list is dropped (on this box or a shown page); -1 when none.
  int dropped() const { return dropped_; }
  void drop(int id, bool on);

  // A page's position on its parent's client area (pixels) and whether it is shown.
  void place(int x_px, int y_px) { x_px_ = x_px, y_px_ = y_px; }
  void show_box(bool on) { shown_ = on; }
  bool shown() const { return shown_; }
  int place_x() const { return x_px_; }
  int place_y() const { return y_px_; }

  void end(int result);
  bool ended() const { return ended_; }
  int result() const { return result_; }

  // Send a message to the procedure; false when it did not handle it.
  bool send(dlg_msg m, int id = 0, int code = 0);
  // The user's acts: what a click, a key or the close box does to the dialog.
  void click(int id);
  void type(int id, std::string_view cp932);
  void choose(int id, int index);
  // A key (DLG_K_...): a dropped list takes it first, then the procedure sees it (DLG_KEY);
  // Enter presses enter_id(), Esc
  // gives Cancel, Tab and Shift+Tab move the focus, Space presses the focused button, the
  // caret keys edit the focused edit, Up and Down step a list, F4 drops a list, F1 asks the
  // procedure for help on the focused control (DLG_HELP); while a list
  // is dropped the keys move in it (Enter takes the entry, Esc closes it).
  void key(int k);
  // Characters typed: they replace the selected text of the focused edit, else go in at its
  // caret (its limit kept). Tab and Shift+Tab into an edit select its whole text.
  void chars(std::string_view cp932);
  // A mouse act at a client point (pixels, the client area at 0, 0): buttons act when
  // released over them, an edit takes the focus and the caret, a list entry is selected, a
  // drop list (or a combo's arrow) drops its list, a tab is selected; the wheel steps lists.
  void mouse(dlg_mouse m, int x, int y);
  void close_box();

  // Pixel size of one dialog unit in x and y (times 4 and 8).
  int base_x() const { return base_x_; }
  int base_y() const { return base_y_; }
  // Client area size in pixels, and a control's rectangle on a client area drawn at (ox, oy):
  // drawing and hit-testing use the same ones.
  int client_width() const { return tpl_.w * base_x_ / 4; }
  int client_height() const { return tpl_.h * base_y_ / 8; }
  ras_rect control_rect(const dlg_control_tpl& c, int ox, int oy) const {
    return {ox + c.x * base_x_ / 4, oy + c.y * base_y_ / 8, ox + (c.x + c.w) * base_x_ / 4,
            oy + (c.y + c.h) * base_y_ / 8};
  }
  ras_font font() const;
  // Tab i of a tab control, and the area of a dropped list (on a client area drawn at ox, oy;
  // kept within the dialog, above the control when there is no room below).
  ras_rect tab_rect(const dlg_control& c, size_t i, int ox, int oy) const;
  ras_rect drop_rect(const dlg_control& c, int ox, int oy) const;
  int drop_rows(const dlg_control& c) const;
  // The text area of an edit or combo whose rectangle starts at (left, top), and how far its
  // text is shifted left so that the caret stays in view.
  ras_rect edit_area(const dlg_control& c, int left, int top) const;
  int edit_shift(const dlg_control& c, int inner_w) const;
  // The whole dialog drawn: caption bar (unless a page) and client area with its pages.
  plat_surface render() const;
  void render_client(plat_surface& s, int ox, int oy) const;

  // Verbs of the run script this dialog takes besides the dialog verbs (the open-file dialog
  // takes "file"), and its handler of them.
  std::vector<std::string> extra_verbs;
  std::function<void(dlg_box&, const plat_action&)> on_script;

 private:
  dlg_template tpl_;
  std::vector<dlg_control> controls_;
  dlg_proc proc_;
  dlg_box* parent_;
  int focus_ = -1;
  bool ended_ = false;
  int result_ = 0;
  bool shown_ = true;
  int x_px_ = 0, y_px_ = 0;
  int base_x_ = 6, base_y_ = 12;
  int dropped_ = -1;
  int pressed_ = -10000;  // control under a held left button
  dlg_box* pressed_box_ = nullptr;
  const dlg_box* root() const;
  dlg_control* held(int id);
  const dlg_control* held(int id) const;
  void move_focus(bool back);
  void edit_key(dlg_control& c, int k);
  bool dropped_key(dlg_control& c, int k);
};

// Run a dialog modally: DLG_INIT, then user acts until the procedure calls end(). The
// result given to end(); -1 when there is no template of that name.
int dlg_modal(std::string_view name, dlg_proc proc, dlg_box* parent = nullptr);
// Open a modeless dialog (a page when parent is given); nullptr when there is no template.
// It takes script actions while open and lives until dlg_destroy.
dlg_box* dlg_modeless(std::string_view name, dlg_proc proc, dlg_box* parent = nullptr);
// Close and free a box dlg_modeless made (the display is told); any other pointer is ignored.
void dlg_destroy(dlg_box* box);
// Close every box dlg_modeless made and has not freed, the latest first (tests). Templates and
// the display's runner and hook stay.
void dlg_reset();
// Open dialog (modal or modeless) of that name, the latest one first; nullptr when none.
dlg_box* dlg_find_open(std::string_view name);
// Carry out one dialog action of the run script (verbs "dlg_..."); for the window layer's
// event loop while modeless dialogs are open. false when the verb is no dialog verb.
bool dlg_script_dispatch(const plat_action& a);
// Open pages of a dialog (modeless children made from child templates), in opening order.
std::vector<const dlg_box*> dlg_children_of(const dlg_box* parent);
// The dialog verbs of the run script.
const std::vector<std::string>& dlg_script_verbs();
// The key of a run-script key name (enter esc tab backtab back space left right up down home
// end delete prior next f4); -1 for another name.
int dlg_key_code(std::string_view name);
// A message box as a dialog: the text in the system font and the buttons of its type
// (PLAT_MB_...), the first one the default. The box starts with the focus on it.
dlg_template dlg_msgbox_template(std::string_view cp932_text, std::string_view cp932_caption,
                                 unsigned type);
// Its procedure: a button ends the box with its answer (PLAT_ID...); Esc and the close box
// answer Cancel, or OK when that is the only button, and do nothing in a Yes/No box.
bool dlg_msgbox_proc(unsigned type, dlg_box& b, dlg_msg m, int id);
// The answer of a box that was never answered (the display went): Cancel, or the first button.
int dlg_msgbox_unanswered(unsigned type);
// Where a display opens a dialog of w x h pixels (screen pixels): at its template's place
// (dialog units from the owner's top-left corner; -1, -1 centred on the owner), moved back onto
// the owner where that place would leave it beyond the owner's edges, then kept on the screen
// (its top-left corner first, when it is larger than the screen).
ras_rect dlg_place(const ras_rect& owner, const ras_rect& screen, int w, int h, int tpl_x, int tpl_y,
                   int base_x, int base_y);
// A display (the X11 desktop) runs modal dialogs itself: after DLG_INIT, dlg_modal hands the
// box to the runner, which shows it and feeds it the user's acts until it has ended.
using dlg_modal_runner = void (*)(dlg_box& box);
void dlg_set_modal_runner(dlg_modal_runner fn);
// A display shows modeless dialogs (not pages) as windows of their own: the hook is told when
// one has opened (after DLG_INIT) and before one goes.
using dlg_modeless_hook = void (*)(dlg_box& box, bool open);
void dlg_set_modeless_hook(dlg_modeless_hook fn);
