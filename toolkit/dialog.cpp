#include "toolkit/dialog.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/plat_png.h"
#include "platform/plat_text.h"

namespace {

// The dialog layer's state. The templates and the display's bindings are the program's set-up;
// dlg_reset puts back the rest.
struct dialog_state {
  std::map<std::string, dlg_template, std::less<>> templates;
  std::vector<dlg_box*> open;      // open boxes, the latest last (modal ones live on the stack)
  std::vector<dlg_box*> modeless;  // the boxes dlg_modeless made, freed by dlg_destroy
  dlg_modal_runner modal_runner = nullptr;
  dlg_modeless_hook modeless_hook = nullptr;
};

dialog_state& ds() {
  static dialog_state s;
  return s;
}

void drop(std::vector<dlg_box*>& v, const dlg_box* b) {
  std::erase(v, b);
}

bool to_int(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

struct class_name {
  const char* word;
  dlg_class cls;
};
constexpr class_name kClasses[] = {
    {"static", DLG_STATIC}, {"group", DLG_GROUP},       {"bitmap", DLG_BITMAP},
    {"edit", DLG_EDIT},     {"button", DLG_BUTTON},     {"check", DLG_CHECK},
    {"radio", DLG_RADIO},   {"list", DLG_LIST},         {"combo", DLG_COMBO},
    {"droplist", DLG_DROPLIST}, {"tab", DLG_TAB},
};

struct style_name {
  const char* word;
  unsigned bit;
};
constexpr style_name kStyles[] = {
    {"default", DLG_S_DEFAULT}, {"auto", DLG_S_AUTO},     {"pushlike", DLG_S_PUSHLIKE},
    {"transparent", DLG_S_TRANSPARENT}, {"hidden", DLG_S_HIDDEN}, {"disabled", DLG_S_DISABLED},
    {"group", DLG_S_GROUP},     {"sort", DLG_S_SORT},     {"notify", DLG_S_NOTIFY},
    {"fixed", DLG_S_FIXED},
};

std::string cut(std::string_view s, size_t max) {
  return std::string(s.substr(0, plat_cp932_cut(s.data(), s.size(), max)));
}

// Font of a dialog: its pixel height and its average character width give the dialog units.
// The average is that of the 52 Latin letters, rounded as the platform rounds it; for a fixed
// face it is half the height.
void base_units(const dlg_template& t, int& bx, int& by) {
  std::string face = plat_cp932_to_utf8(t.font);
  if (face == "System" || face.empty()) {
    bx = 8;
    by = 16;
    return;
  }
  by = std::max(8, (t.points * 96 + 36) / 72);
  ras_face f = ras_face_for(t.font);
  if (!ras_face_proportional(f)) {
    bx = std::max(4, by / 2);
    return;
  }
  // Measured once per face and size: every box of a template opened again has the same.
  static std::map<std::pair<std::string, int>, int> measured;
  const auto [at, fresh] = measured.try_emplace({t.font, by}, 0);
  if (fresh) {
    const int w = ras_text_width({f, by / 2, by}, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    at->second = std::max(4, (w / 26 + 1) / 2);
  }
  bx = at->second;
}

[[noreturn]] void script_fail(const plat_action& a, const std::string& why) {
  plat_fail("run script line " + std::to_string(a.line) + ": \"" + a.verb + "\" " + why);
}

std::string waiting_name(const dlg_box& b) {
  return "dialog " + b.name() + " \"" + plat_cp932_to_utf8(b.tpl().caption) + "\"";
}

}  // namespace

bool dlg_parse_template(std::string_view text, dlg_template& out, std::string* error) {
  out = dlg_template{};
  int lineno = 0;
  size_t pos = 0;
  bool named = false;
  auto fail = [&](const std::string& why) {
    if (error)
      *error = "dialog template " + (named ? out.name + " " : std::string()) + "line " +
               std::to_string(lineno) + ": " + why;
    return false;
  };
  std::vector<std::string> w;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineno;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t a = line.find_first_not_of(" \t");
    if (a == std::string_view::npos || line[a] == '#') continue;
    if (!plat_split_words(line, w)) return fail("unterminated quote");
    const std::string& verb = w[0];
    if (!named) {
      if (verb != "dialog" || w.size() != 2) return fail("the first line must be \"dialog <name>\"");
      out.name = w[1];
      named = true;
      continue;
    }
    if (verb == "caption" && w.size() == 2) {
      out.caption = plat_utf8_to_cp932(w[1]);
    } else if (verb == "font" && w.size() == 3) {
      out.font = plat_utf8_to_cp932(w[1]);
      if (!to_int(w[2], out.points) || out.points <= 0) return fail("bad font size");
    } else if (verb == "rect" && w.size() == 5) {
      if (!to_int(w[1], out.x) || !to_int(w[2], out.y) || !to_int(w[3], out.w) ||
          !to_int(w[4], out.h) || out.w <= 0 || out.h <= 0)
        return fail("bad rectangle");
    } else if (verb == "child" && w.size() == 1) {
      out.child = true;
    } else {
      const class_name* cn = nullptr;
      for (const auto& c : kClasses)
        if (verb == c.word) cn = &c;
      if (!cn) return fail("unknown control class \"" + verb + "\"");
      if (w.size() < 7) return fail("a control needs id, text and rectangle");
      dlg_control_tpl c;
      c.cls = cn->cls;
      if (!to_int(w[1], c.id) || !to_int(w[3], c.x) || !to_int(w[4], c.y) || !to_int(w[5], c.w) ||
          !to_int(w[6], c.h) || c.w < 0 || c.h < 0)
        return fail("bad control id or rectangle");
      // "\n" in a control's text breaks the line (static texts draw one line per part).
      std::string t = w[2];
      for (size_t at = t.find("\\n"); at != std::string::npos; at = t.find("\\n", at + 1))
        t.replace(at, 2, "\n");
      c.text = plat_utf8_to_cp932(t);
      for (size_t k = 7; k < w.size(); ++k) {
        const std::string& s = w[k];
        if (s.rfind("limit=", 0) == 0) {
          if (!to_int(s.substr(6), c.limit) || c.limit < 0) return fail("bad limit");
          continue;
        }
        const style_name* sn = nullptr;
        for (const auto& st : kStyles)
          if (s == st.word) sn = &st;
        if (!sn) return fail("unknown style \"" + s + "\"");
        c.style |= sn->bit;
      }
      out.controls.push_back(c);
    }
  }
  if (!named) return fail("empty template");
  if (out.w <= 0 || out.h <= 0) return fail("no rect line");
  return true;
}

void dlg_register_template(const dlg_template& t) { ds().templates[t.name] = t; }

bool dlg_register_template_text(std::string_view utf8, std::string* error) {
  dlg_template t;
  if (!dlg_parse_template(utf8, t, error)) return false;
  dlg_register_template(t);
  return true;
}

const dlg_template* dlg_find_template(std::string_view name) {
  auto it = ds().templates.find(name);
  return it == ds().templates.end() ? nullptr : &it->second;
}

std::vector<std::string> dlg_template_names() {
  std::vector<std::string> out;
  for (const auto& [name, t] : ds().templates) out.push_back(name);
  return out;
}

// ---- Boxes ------------------------------------------------------------------------------

dlg_box::dlg_box(const dlg_template& t, dlg_proc proc, dlg_box* parent)
    : tpl_(t), proc_(std::move(proc)), parent_(parent) {
  for (const auto& c : t.controls) {
    dlg_control k;
    static_cast<dlg_control_tpl&>(k) = c;
    k.enabled = !(c.style & DLG_S_DISABLED);
    k.visible = !(c.style & DLG_S_HIDDEN);
    controls_.push_back(k);
  }
  base_units(t, base_x_, base_y_);
}

dlg_control* dlg_box::item(int id) {
  for (auto& c : controls_)
    if (c.id == id) return &c;
  return nullptr;
}
const dlg_control* dlg_box::item(int id) const { return const_cast<dlg_box*>(this)->item(id); }

void dlg_box::set_text(int id, std::string_view s) {
  if (dlg_control* c = item(id)) {
    c->text = c->limit > 0 ? cut(s, c->limit) : std::string(s);
    c->caret = c->anchor = c->text.size();
  }
}

std::string dlg_box::text(int id, size_t max_bytes) const {
  const dlg_control* c = item(id);
  return c ? cut(c->text, max_bytes) : std::string();
}

void dlg_box::set_check(int id, int state) {
  if (dlg_control* c = item(id)) c->check = state;
}
int dlg_box::check(int id) const {
  const dlg_control* c = item(id);
  return c ? c->check : 0;
}
void dlg_box::enable(int id, bool on) {
  if (dlg_control* c = item(id)) c->enabled = on;
  if (!on && dropped_ == id) dropped_ = -1;
}
void dlg_box::show(int id, bool on) {
  if (dlg_control* c = item(id)) c->visible = on;
  if (!on && dropped_ == id) dropped_ = -1;
}

int dlg_box::add_item(int id, std::string_view s) {
  dlg_control* c = item(id);
  if (!c) return -1;
  std::string v(s);
  if (c->style & DLG_S_SORT) {
    auto it = std::upper_bound(c->items.begin(), c->items.end(), v);
    int at = static_cast<int>(it - c->items.begin());
    c->items.insert(it, v);
    if (c->sel >= at) ++c->sel;
    return at;
  }
  c->items.push_back(v);
  return static_cast<int>(c->items.size()) - 1;
}

void dlg_box::clear_items(int id) {
  if (dlg_control* c = item(id)) {
    c->items.clear();
    c->sel = -1;
    c->top = 0;
    c->hot = -1;
    if (dropped_ == id) dropped_ = -1;
  }
}

void dlg_box::set_tab_stop(int id, int dialog_units) {
  if (dlg_control* c = item(id)) c->tab_stop = dialog_units > 0 ? dialog_units : 0;
}

void dlg_box::set_sel(int id, int index) {
  dlg_control* c = item(id);
  if (!c) return;
  c->sel = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
  if (c->cls == DLG_LIST && c->sel >= 0) {
    // The selected entry is scrolled into view.
    ras_rect r = control_rect(*c, 0, 0);
    int rows = std::max(1, (r.bottom - r.top - 4) / base_y_);
    if (c->sel < c->top) c->top = c->sel;
    if (c->sel >= c->top + rows) c->top = c->sel - rows + 1;
  }
  if (c->cls == DLG_DROPLIST || c->cls == DLG_COMBO) {
    c->text = c->sel >= 0 ? c->items[c->sel] : std::string();
    c->caret = c->anchor = c->text.size();
  }
}

int dlg_box::sel(int id) const {
  const dlg_control* c = item(id);
  return c ? c->sel : -1;
}

void dlg_box::set_picture(int id, const plat_surface& p) {
  if (dlg_control* c = item(id)) c->picture = p;
}

int dlg_box::default_id() const {
  for (const auto& c : controls_)
    if (c.cls == DLG_BUTTON && (c.style & DLG_S_DEFAULT)) return c.id;
  return DLG_IDOK;
}

void dlg_box::end(int result) {
  ended_ = true;
  result_ = result;
}

bool dlg_box::send(dlg_msg m, int id, int code) { return proc_ ? proc_(*this, m, id, code) : false; }

void dlg_box::click(int id) {
  dlg_control* c = item(id);
  if (!c) return;
  if (c->cls == DLG_CHECK && (c->style & DLG_S_AUTO)) c->check = !c->check;
  if (c->cls == DLG_RADIO && (c->style & DLG_S_AUTO)) {
    // The group runs from the control with the group style up to the next one.
    size_t at = static_cast<size_t>(c - controls_.data());
    size_t first = at, last = at;
    while (first > 0 && !(controls_[first].style & DLG_S_GROUP)) --first;
    while (last + 1 < controls_.size() && !(controls_[last + 1].style & DLG_S_GROUP)) ++last;
    for (size_t k = first; k <= last; ++k)
      if (controls_[k].cls == DLG_RADIO) controls_[k].check = 0;
    c->check = 1;
  }
  // A push button pressed this way keeps the focus where it was (Enter still gives the
  // default button); a mouse press on it has given it the focus already (dlg_box::mouse).
  if (c->cls != DLG_BUTTON) focus_ = id;
  send(DLG_COMMAND, id, DLG_CLICKED);
}

void dlg_box::type(int id, std::string_view s) {
  dlg_control* c = item(id);
  if (!c) return;
  std::string before = c->text;
  set_text(id, s);
  focus_ = id;
  if (c->text != before) send(DLG_COMMAND, id, c->cls == DLG_COMBO ? DLG_EDITCHANGE : DLG_CHANGE);
}

void dlg_box::choose(int id, int index) {
  dlg_control* c = item(id);
  if (!c) return;
  set_sel(id, index);
  focus_ = id;
  send(DLG_COMMAND, id, c->cls == DLG_TAB ? DLG_TAB_SELCHANGE : DLG_SELCHANGE);
}

void dlg_box::close_box() {
  if (!send(DLG_CLOSE)) send(DLG_COMMAND, DLG_IDCANCEL, DLG_CLICKED);
}

// ---- Runners ----------------------------------------------------------------------------

namespace {

const std::vector<std::string> kVerbs = {
    "dlg_type",    "dlg_tick",    "dlg_press", "dlg_choose", "dlg_key",   "dlg_close",
    "dlg_rclick",  "dlg_snapshot", "dlg_command", "dlg_chars", "dlg_click", "dlg_wheel"};

struct key_name {
  const char* word;
  int code;
};
constexpr key_name kKeys[] = {
    {"enter", DLG_K_ENTER}, {"esc", DLG_K_ESC},       {"tab", DLG_K_TAB},
    {"backtab", DLG_K_BACKTAB}, {"back", DLG_K_BACK}, {"space", DLG_K_SPACE},
    {"left", DLG_K_LEFT},   {"right", DLG_K_RIGHT},   {"up", DLG_K_UP},
    {"down", DLG_K_DOWN},   {"home", DLG_K_HOME},     {"end", DLG_K_END},
    {"delete", DLG_K_DELETE}, {"prior", DLG_K_PRIOR}, {"next", DLG_K_NEXT},
    {"f4", DLG_K_F4},       {"ctrl+a", DLG_K_SELECT_ALL}, {"f1", DLG_K_F1},
    {"shift+left", DLG_K_SHIFT | DLG_K_LEFT},   {"shift+right", DLG_K_SHIFT | DLG_K_RIGHT},
    {"shift+home", DLG_K_SHIFT | DLG_K_HOME},   {"shift+end", DLG_K_SHIFT | DLG_K_END},
};

dlg_control& usable(dlg_box& b, const plat_action& a, size_t i) {
  int id = 0;
  if (a.args.size() <= i || !to_int(a.args[i], id)) script_fail(a, "needs a control id");
  dlg_control* c = b.item(id);
  if (!c) script_fail(a, "names control " + std::to_string(id) + ", which " + waiting_name(b) + " lacks");
  if (!c->visible || !c->enabled)
    script_fail(a, "names control " + std::to_string(id) + " of " + waiting_name(b) + ", which is " +
                       (c->visible ? "disabled" : "hidden"));
  return *c;
}

void run_action(dlg_box& b, const plat_action& a) {
  const std::string& v = a.verb;
  if (v == "dlg_close") {
    b.close_box();
  } else if (v == "dlg_rclick") {
    b.send(DLG_RBUTTON);
  } else if (v == "dlg_key") {
    if (a.args.size() != 2) script_fail(a, "takes the dialog and a key name");
    int code = dlg_key_code(a.args[1]);
    if (code < 0) script_fail(a, "knows no key \"" + a.args[1] + "\"");
    b.key(code);
  } else if (v == "dlg_chars") {
    if (a.args.size() != 2) script_fail(a, "takes the dialog and the text");
    b.chars(plat_utf8_to_cp932(a.args[1]));
  } else if (v == "dlg_click" || v == "dlg_wheel") {
    int x = 0, y = 0;
    bool wheel = v == "dlg_wheel";
    if (a.args.size() != (wheel ? 4u : 3u) || !to_int(a.args[1], x) || !to_int(a.args[2], y) ||
        (wheel && a.args[3] != "up" && a.args[3] != "down"))
      script_fail(a, wheel ? "takes the dialog, x, y and up|down" : "takes the dialog, x and y");
    if (wheel) {
      b.mouse(a.args[3] == "up" ? DLG_M_WHEEL_UP : DLG_M_WHEEL_DOWN, x, y);
    } else {
      b.mouse(DLG_M_DOWN, x, y);
      if (!b.ended()) b.mouse(DLG_M_UP, x, y);
    }
  } else if (v == "dlg_snapshot") {
    if (a.args.size() != 2) script_fail(a, "takes the dialog and a file path");
    if (!plat_save_png(b.render(), a.args[1])) script_fail(a, "cannot write " + a.args[1]);
    plat_record("snapshot", a.args[1]);
  } else if (v == "dlg_command") {
    int id = 0;
    if (a.args.size() != 2 || !to_int(a.args[1], id)) script_fail(a, "takes the dialog and a command id");
    b.send(DLG_COMMAND, id, DLG_CLICKED);
  } else if (v == "dlg_press") {
    b.click(usable(b, a, 1).id);
  } else if (v == "dlg_tick") {
    dlg_control& c = usable(b, a, 1);
    if (c.cls != DLG_CHECK && c.cls != DLG_RADIO) script_fail(a, "needs a check box or radio button");
    bool want = a.args.size() < 3 || a.args[2] != "off";
    if (c.cls == DLG_RADIO || (c.check != 0) != want || !(c.style & DLG_S_AUTO)) b.click(c.id);
  } else if (v == "dlg_type") {
    dlg_control& c = usable(b, a, 1);
    if (c.cls != DLG_EDIT && c.cls != DLG_COMBO) script_fail(a, "needs an edit");
    if (a.args.size() != 3) script_fail(a, "takes the dialog, the control and the text");
    b.type(c.id, plat_utf8_to_cp932(a.args[2]));
  } else if (v == "dlg_choose") {
    dlg_control& c = usable(b, a, 1);
    if (a.args.size() != 3) script_fail(a, "takes the dialog, the control and an entry");
    int index = -1;
    if (!to_int(a.args[2], index)) {
      std::string want = plat_utf8_to_cp932(a.args[2]);
      for (size_t i = 0; i < c.items.size(); ++i)
        if (c.items[i] == want) index = static_cast<int>(i);
    }
    if (index < 0 || index >= static_cast<int>(c.items.size()))
      script_fail(a, "names no entry of control " + std::to_string(c.id) + " (it has " +
                         std::to_string(c.items.size()) + ")");
    b.choose(c.id, index);
  }
}

}  // namespace

const std::vector<std::string>& dlg_script_verbs() { return kVerbs; }

int dlg_key_code(std::string_view name) {
  for (const auto& k : kKeys)
    if (name == k.word) return k.code;
  return -1;
}

void dlg_set_modal_runner(dlg_modal_runner fn) { ds().modal_runner = fn; }
void dlg_set_modeless_hook(dlg_modeless_hook fn) { ds().modeless_hook = fn; }

dlg_box* dlg_find_open(std::string_view name) {
  auto& v = ds().open;
  for (auto it = v.rbegin(); it != v.rend(); ++it)
    if ((*it)->name() == name) return *it;
  return nullptr;
}

bool dlg_script_dispatch(const plat_action& a) {
  if (std::find(kVerbs.begin(), kVerbs.end(), a.verb) == kVerbs.end()) return false;
  if (a.args.empty()) script_fail(a, "needs the name of a dialog");
  dlg_box* b = dlg_find_open(a.args[0]);
  if (!b) script_fail(a, "names dialog " + a.args[0] + ", which is not open");
  run_action(*b, a);
  return true;
}

int dlg_modal(std::string_view name, dlg_proc proc, dlg_box* parent) {
  const dlg_template* t = dlg_find_template(name);
  if (!t) return -1;
  dlg_box box(*t, std::move(proc), parent);
  ds().open.push_back(&box);
  struct pop {
    dlg_box* b;
    ~pop() { drop(ds().open, b); }
  } guard{&box};
  box.send(DLG_INIT);
  if (ds().modal_runner) {
    if (!box.ended()) ds().modal_runner(box);
    return box.result();
  }
  std::string waiting = waiting_name(box);
  while (!box.ended()) {
    std::vector<std::string> verbs = kVerbs;
    verbs.insert(verbs.end(), box.extra_verbs.begin(), box.extra_verbs.end());
    plat_action a = plat_script_take(waiting.c_str(), verbs);
    if (std::find(kVerbs.begin(), kVerbs.end(), a.verb) == kVerbs.end()) {
      if (box.on_script) box.on_script(box, a);
      continue;
    }
    dlg_script_dispatch(a);
  }
  return box.result();
}

dlg_box* dlg_modeless(std::string_view name, dlg_proc proc, dlg_box* parent) {
  const dlg_template* t = dlg_find_template(name);
  if (!t) return nullptr;
  dlg_box* b = new dlg_box(*t, std::move(proc), parent);
  ds().open.push_back(b);
  ds().modeless.push_back(b);
  b->send(DLG_INIT);
  if (ds().modeless_hook && !t->child) ds().modeless_hook(*b, true);
  return b;
}

void dlg_destroy(dlg_box* b) {
  // Only what dlg_modeless made is freed here: a modal box belongs to its dlg_modal.
  const auto& made = ds().modeless;
  if (std::find(made.begin(), made.end(), b) == made.end()) return;
  if (ds().modeless_hook && !b->tpl().child) ds().modeless_hook(*b, false);
  drop(ds().open, b);
  drop(ds().modeless, b);
  delete b;
}

void dlg_reset() {
  // The latest first: pages go before the boxes they sit on.
  while (!ds().modeless.empty()) dlg_destroy(ds().modeless.back());
}

// Children of a box (its pages) among the open boxes, for drawing.
std::vector<const dlg_box*> dlg_children_of(const dlg_box* parent) {
  std::vector<const dlg_box*> out;
  for (const dlg_box* b : ds().open)
    if (b->parent() == parent && b->tpl().child) out.push_back(b);
  return out;
}

ras_rect dlg_place(const ras_rect& owner, const ras_rect& screen, int w, int h, int tpl_x, int tpl_y,
                   int base_x, int base_y) {
  const int ow = owner.right - owner.left, oh = owner.bottom - owner.top;
  const bool centre = tpl_x == -1 && tpl_y == -1;
  int x = centre ? owner.left + (ow - w) / 2 : owner.left + tpl_x * base_x / 4;
  int y = centre ? owner.top + (oh - h) / 2 : owner.top + tpl_y * base_y / 8;
  // Not past the owner's right or bottom edge (nor left of or above it).
  x = std::max(owner.left, std::min(x, owner.right - w));
  y = std::max(owner.top, std::min(y, owner.bottom - h));
  // On the screen.
  x = std::max(screen.left, std::min(x, screen.right - w));
  y = std::max(screen.top, std::min(y, screen.bottom - h));
  return {x, y, x + w, y + h};
}
