// A small form program of the form host, run by the tests headless (its run script) and on
// the X display (xdotool): a main form with a tool panel, a picture, a status line, a timer
// and a popup menu, and a settings form shown modally from the picture's mouse-up. Every event
// it handles is recorded ("demo ..."), so that the two runs can be compared line by line.
#include <string>

#include "toolkit/forms/form.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

using namespace fh;

// The word demo heads each recorded line, ahead of the text. The text must be UTF-8, so callers
// convert what they read from a control, which is CP932, first.
void note(const std::string& utf8) { plat_record("demo", utf8); }

// Each held key brings its own leading space, in a fixed order, so the result can be put straight
// behind a word and is empty when none is held: "down left" + " ctrl" + " 50 60".
std::string mods(shift_state s) {
  std::string m;
  if (s & ss_shift) m += " shift";
  if (s & ss_ctrl) m += " ctrl";
  if (s & ss_alt) m += " alt";
  return m;
}

const char* button_name(mouse_button b) {
  return b == mouse_button::left ? "left" : b == mouse_button::right ? "right" : "middle";
}

class settings_form : public form {
 public:
  explicit settings_form(component* owner) : form(owner, "SettingsForm") {
    set_caption(sj("設定"));
    set_border_style(border_style::dialog);
    // Only the position counts here; the zero width and height are replaced by the client size set
    // next, so the two calls must stay in this order.
    set_bounds(120, 120, 0, 0);
    set_client_size(240, 96);
    auto* l = make<label>(this, "ScaleLabel", 12, 16, 60, 16);
    l->set_caption(sj("縮尺"));
    scale = make<edit>(this, "ScaleEdit", 72, 12, 100, 22);
    scale->set_text("100");
    auto* ok = make<button>(this, "OkButton", 72, 56, 75, 25);
    ok->set_caption("OK");
    // A click on the button closes the modal form and becomes what show_modal() returns; the demo
    // records it as 1 for OK.
    ok->modal_result = mr_ok;
    ok->is_default = true;
    auto* cancel = make<button>(this, "CancelButton", 154, 56, 75, 25);
    cancel->set_caption(sj("キャンセル"));
    cancel->modal_result = mr_cancel;
    cancel->cancel = true;
  }
  // Public because main_form reads the text after the modal form has closed.
  edit* scale;
};

class main_form : public form {
 public:
  explicit main_form(component* owner) : form(owner, "MainForm") {
    set_caption(sj("フォームデモ"));
    set_border_style(border_style::single);
    set_bounds(40, 40, 0, 0);
    set_client_size(400, 300);
    // Lets the form's own on_key_down see a key before the focused control does, so F1 works
    // wherever the focus is.
    key_preview = true;

    auto* tools = make<panel>(this, "ToolPanel", 0, 0, 0, 36);
    tools->set_align(align::top);
    auto* open = make<button>(tools, "AboutButton", 4, 6, 64, 24);
    open->set_caption(sj("情報"));
    timer_check = make<check_box>(tools, "TimerCheck", 76, 8, 64, 20);
    timer_check->set_caption(sj("時計"));
    name = make<edit>(tools, "NameEdit", 146, 7, 150, 22);
    auto* quit = make<button>(tools, "QuitButton", 330, 6, 64, 24);
    quit->set_caption(sj("終了"));
    status = make<label>(this, "StatusLabel", 0, 0, 0, 18);
    status->set_auto_size(false);
    status->set_align(align::bottom);
    picture = make<image>(this, "Picture", 0, 0, 0, 0);
    // Takes what the other two aligned controls leave: 300 less 36 at the top and 18 at the
    // bottom, so 400 x 246.
    picture->set_align(align::client);

    tick = new timer(this, "Tick");
    tick->set_interval(500);
    tick->set_enabled(false);
    auto* menu = new fh::popup_menu(this, "PictureMenu");
    menu->add("ClearItem", sj("消去"), "Ctrl+L")->on_click = [this](component*) { clear(); };
    picture->set_popup_menu(menu);

    open->on_click = [](component*) {
      const int r = message_box(sj("フォームデモ\n版 1"), sj("情報"), PLAT_MB_OKCANCEL);
      note("about " + std::to_string(r));
    };
    quit->on_click = [this](component*) { close(); };
    timer_check->on_click = [this](component*) {
      // Starts the row of squares again at the left. This handler also runs from inside on_tick,
      // when the fourth tick clears the check box.
      ticks = 0;
      tick->set_enabled(timer_check->checked());
      note(std::string("timer ") + (timer_check->checked() ? "on" : "off"));
    };
    tick->on_timer = [this](component*) { on_tick(); };
    name->on_change = [this](component*) { note("change " + plat_cp932_to_utf8(name->text())); };
    name->on_exit = [](component*) { note("exit NameEdit"); };
    picture->on_mouse_down = [this](component*, mouse_button b, shift_state s, int x, int y) {
      note(std::string("down ") + button_name(b) + mods(s) + (s & ss_double ? " double" : "") + " " +
           std::to_string(x) + " " + std::to_string(y));
      if (b == mouse_button::left) mark(x, y);
    };
    picture->on_mouse_up = [this](component*, mouse_button b, shift_state s, int x, int y) {
      note(std::string("up ") + button_name(b) + mods(s) + " " + std::to_string(x) + " " + std::to_string(y));
      // The settings form runs its modal loop inside this handler, so down, click and up are
      // already recorded when it opens.
      if (b == mouse_button::left && (s & ss_ctrl)) ask_settings();
    };
    picture->on_click = [](component*) { note("click"); };
    picture->on_dbl_click = [](component*) { note("dblclick"); };
    on_key_down = [](component*, unsigned& key, shift_state s) {
      if (key == PLAT_VK_F1) {
        note("help" + mods(s));
        // A zero key counts as consumed and does not reach the focused control.
        key = 0;
      }
    };
    on_close = [](component*, close_action&) { note("close"); };
    on_create = [this](component*) { clear(); };
  }

 private:
  check_box* timer_check;
  edit* name;
  label* status;
  image* picture;
  timer* tick;
  // Null until the first Ctrl click. The same form is shown again later, and nothing here sets its
  // scale back to 100.
  settings_form* settings = nullptr;
  int ticks = 0;

  void clear() {
    canvas& c = picture->canvas();
    c.brush.color = rgb(0, 128, 128);
    c.fill_rect({0, 0, c.surface().width, c.surface().height});
    c.font.height = 16;
    c.font.color = rgb(255, 215, 0);
    // Draws the glyphs without a filled box behind them. The style must go back to solid
    // afterwards, since on_tick sets only the brush colour before it fills.
    c.brush.style = brush_style::clear;
    c.text_out(8, 8, sj("杭種"));
    c.brush.style = brush_style::solid;
    note("clear");
  }

  // A white cross drawn in XOR: a second mark at the same point takes it away.
  void mark(int x, int y) {
    canvas& c = picture->canvas();
    c.pen = pen{rgb(255, 255, 255), 1, pen_style::solid, pen_mode::xor_pen};
    c.move_to(x - 6, y);
    c.line_to(x + 7, y);
    c.move_to(x, y - 6);
    c.line_to(x, y + 7);
    // Puts the default pen back, so that later figures are not drawn in XOR.
    c.pen = pen{};
  }

  void on_tick() {
    ++ticks;
    canvas& c = picture->canvas();
    c.brush.color = rgb(255, 255, 255);
    // Squares of 14 pixels, 20 apart: the first tick fills x 30 to 44, the fourth 90 to 104.
    c.fill_rect({10 + ticks * 20, 200, 24 + ticks * 20, 214});
    status->set_caption(sj("時計 ") + std::to_string(ticks));
    note("tick " + std::to_string(ticks));
    // The click handler runs before set_checked returns and sets ticks to 0, so anything that
    // needs the count must come before this line.
    if (ticks == 4) timer_check->set_checked(false);  // its click turns the timer off
  }

  void ask_settings() {
    if (!settings) settings = application().create_form<settings_form>();
    // Returns once the form is closed. The scale is recorded whichever button closed it, so a
    // cancelled edit shows up too.
    const int r = settings->show_modal();
    note("settings " + std::to_string(r) + " scale " + plat_cp932_to_utf8(settings->scale->text()));
  }
};

}  // namespace

int main() {
  // The result is the exit code, which the tests check: 0 after the main form is closed, 3 for a
  // script step that cannot be done, 4 when the script runs out while the program still waits.
  return run_program([](app& a) {
    a.set_title(sj("フォームデモ"));
    a.create_form<main_form>();
  });
}
