/*
 * Shows a message box and returns the id of the button chosen. plat_message_box records the box,
 * then hands it to the installed backend or, with none set, runs it as a dialog fed by the run
 * script. There a key goes through the dialog to dlg_msgbox_proc, while the "answer" and "box"
 * actions are matched to button words without touching the dialog. The low four bits of type
 * choose the button set; the backend pointer is process-wide and counts from the next box on.
 */
#include "toolkit/plat_msgbox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/dialog.h"
#include "platform/plat_png.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {
plat_msgbox_fn g_backend = nullptr;

// The cases in plat_message_box end in this call without a break, so they would run into the next
// button set if it could return.
[[noreturn]] void no_such_button(int line, const std::string& ans, const std::string& cap) {
  plat_fail("run script line " + std::to_string(line) + ": \"" + ans +
            "\" is no button of message box \"" + cap + "\"");
}

// "box CAPTION [TEXT] BUTTON": the box must be the one named. Line breaks of the text are
// written \n; a TEXT ending in * names the texts that begin with what goes before it.
void check_box_named(const plat_action& a, const std::string& cap, const std::string& txt) {
  // With two arguments the box is checked by caption alone. The button, being last, is left to the
  // caller.
  if (a.args.size() < 2 || a.args.size() > 3)
    plat_fail("run script line " + std::to_string(a.line) + ": \"box\" takes CAPTION [TEXT] BUTTON");
  // Flattened so that a script line can hold it: "a", CR, LF, "b" becomes a\nb with a written
  // backslash.
  std::string flat;
  for (char c : txt) {
    if (c == '\r') continue;
    if (c == '\n')
      flat += "\\n";
    else
      flat += c;
  }
  bool same = a.args[0] == cap;
  if (same && a.args.size() == 3) {
    const std::string& want = a.args[1];
    // "Save*" compares the first four characters; a lone "*" accepts every text. The empty test
    // must come first because back() needs a character, and an empty TEXT matches only an empty
    // text.
    if (!want.empty() && want.back() == '*')
      same = flat.compare(0, want.size() - 1, want, 0, want.size() - 1) == 0;
    else
      same = flat == want;
  }
  if (!same)
    plat_fail("run script line " + std::to_string(a.line) + ": expects the message box \"" + a.args[0] + "\"" +
              (a.args.size() == 3 ? " saying \"" + a.args[1] + "\"" : std::string()) + ", but the box shown is \"" +
              cap + "\": " + flat);
}

// The mask drops icon and modality bits: 0x21, a question icon with OK and Cancel, is tested as
// 0x1.
bool has_cancel(unsigned type) {
  return (type & 0xF) == PLAT_MB_OKCANCEL || (type & 0xF) == PLAT_MB_YESNOCANCEL;
}

}  // namespace

// Sizes the box from its widest line and its button row, whichever needs more, then adds the text
// control followed by the buttons from left to right.
dlg_template dlg_msgbox_template(std::string_view text, std::string_view caption, unsigned type) {
  // The box in the system font: one dialog unit is two pixels either way.
  dlg_template t;
  t.name = "MSGBOX";
  t.caption = std::string(caption);
  t.font = "System";
  std::vector<std::string> lines;
  std::string all(text);
  // An empty text still gives one empty line, so the box keeps room for a line. Trailing empty
  // lines are dropped for measuring only; the control gets the whole text.
  for (size_t start = 0;;) {
    size_t nl = all.find('\n', start);
    lines.push_back(all.substr(start, nl == std::string::npos ? nl : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  int cells = 0;
  for (const auto& l : lines) cells = std::max(cells, ras_text_cells(l));
  struct btn {
    int id;
    const char* label;
  };
  std::vector<btn> buttons;
  switch (type & 0xF) {
    case PLAT_MB_OKCANCEL:
      buttons = {{PLAT_IDOK, "OK"}, {PLAT_IDCANCEL, sj("キャンセル")}};
      break;
    case PLAT_MB_YESNO:
      buttons = {{PLAT_IDYES, sj("はい")}, {PLAT_IDNO, sj("いいえ")}};
      break;
    case PLAT_MB_ABORTRETRYIGNORE:
      buttons = {{PLAT_IDABORT, sj("中止(A)")}, {PLAT_IDRETRY, sj("再試行(R)")},
                 {PLAT_IDIGNORE, sj("無視(I)")}};
      break;
    case PLAT_MB_YESNOCANCEL:
      buttons = {
          {PLAT_IDYES, sj("はい")}, {PLAT_IDNO, sj("いいえ")}, {PLAT_IDCANCEL, sj("キャンセル")}};
      break;
    // PLAT_MB_OK and values outside the list both get the single OK button.
    default:
      buttons = {{PLAT_IDOK, "OK"}};
      break;
  }
  int nb = static_cast<int>(buttons.size());
  int text_h = static_cast<int>(lines.size()) * 8;  // units of 2 px: 16 px a line
  // Buttons of one width, wide enough for the longest label and 4 pixels on either side.
  int bw = 38;
  const ras_font system{ras_face_for("System"), 8, 16};
  // The +1 rounds an odd pixel count up to a whole unit: a 69 pixel label needs 77 pixels, so 39
  // units. Up to 68 pixels the minimum of 38 holds.
  for (const btn& b : buttons) bw = std::max(bw, (ras_text_width(system, b.label) + 8 + 1) / 2);
  const int pitch = bw + 6;
  // For 20 cells and two buttons of 38 units, the text asks for 104 and the row for 100, so the
  // box is 104 wide.
  t.w = std::max(cells * 4 + 24, nb * pitch + 12);
  // Adds 8 above the text, 8 between text and buttons, 12 for the buttons and 8 below them; the y
  // values further down must agree with this.
  t.h = text_h + 36;
  t.x = t.y = -1;
  dlg_control_tpl st;
  st.cls = DLG_STATIC;
  st.id = -1;
  st.text = all;
  st.x = 12;
  st.y = 8;
  st.w = t.w - 24;
  st.h = text_h;
  t.controls.push_back(st);
  // The last button has no gap after it, hence the -6: two buttons at pitch 44 take 82 units,
  // which in a box of 104 start at 11.
  int bx = (t.w - (nb * pitch - 6)) / 2;
  for (int i = 0; i < nb; ++i) {
    dlg_control_tpl b;
    b.cls = DLG_BUTTON;
    b.id = buttons[static_cast<size_t>(i)].id;
    b.text = buttons[static_cast<size_t>(i)].label;
    b.x = bx + i * pitch;
    b.y = text_h + 16;
    b.w = bw;
    b.h = 12;
    if (i == 0) b.style = DLG_S_DEFAULT;
    t.controls.push_back(b);
  }
  return t;
}

// Treats closing the box as Cancel. Yes/No and Abort/Retry/Ignore boxes swallow it and stay open,
// a lone OK box ends with PLAT_IDOK, and other ids end the box unchanged.
bool dlg_msgbox_proc(unsigned type, dlg_box& b, dlg_msg m, int id) {
  if (m == DLG_CLOSE)
    id = DLG_IDCANCEL;
  else if (m != DLG_COMMAND)
    return false;
  if (id == DLG_IDCANCEL && !has_cancel(type)) {
    // Boxes without Cancel wait for one of their buttons; OK alone is the answer.
    if ((type & 0xF) != PLAT_MB_OK) return true;
    id = PLAT_IDOK;
  }
  b.end(id);
  return true;
}

// Cancel wins where the box has it. For Yes/No this gives Yes, although dlg_msgbox_proc lets no
// close request end such a box.
int dlg_msgbox_unanswered(unsigned type) {
  if (has_cancel(type)) return PLAT_IDCANCEL;
  if ((type & 0xF) == PLAT_MB_ABORTRETRYIGNORE) return PLAT_IDABORT;
  return (type & 0xF) == PLAT_MB_YESNO ? PLAT_IDYES : PLAT_IDOK;
}

void plat_set_msgbox_backend(plat_msgbox_fn fn) { g_backend = fn; }

int plat_message_box(const char* text, const char* caption, unsigned type) {
  std::string cap = plat_cp932_to_utf8(caption ? caption : "");
  std::string txt = plat_cp932_to_utf8(text ? text : "");
  // Recorded before the backend is asked, so both paths leave the same record. The UTF-8 copies
  // serve the record, the script and error texts; backend and dialog get the caller's bytes.
  plat_record("mbox", cap + " | " + txt);
  if (g_backend) return g_backend(text, caption, type);
  // Headless: the box is drawn like a dialog, so that the script can take its picture and
  // work its keys; "answer" gives a button at once.
  dlg_box box(dlg_msgbox_template(text ? text : "", caption ? caption : "", type),
              [type](dlg_box& b, dlg_msg m, int id, int) { return dlg_msgbox_proc(type, b, m, id); },
              nullptr);
  box.set_focus(box.default_id());
  const std::string waiting = "message box \"" + cap + "\": " + txt;
  for (;;) {
    plat_action a = plat_script_take(waiting.c_str(), {"answer", "box", "mbox_snapshot", "mbox_key"});
    if (a.verb == "mbox_snapshot") {
      // The argument count is tested first, so args[0] is read only when it exists. A picture
      // answers nothing, and the loop goes on to the next action.
      if (a.args.size() != 1 || !plat_save_png(box.render(), a.args[0]))
        plat_fail("run script line " + std::to_string(a.line) +
                  ": \"mbox_snapshot\" takes a file path it can write");
      plat_record("snapshot", a.args[0]);
      continue;
    }
    if (a.verb == "mbox_key") {
      int k = a.args.size() == 1 ? dlg_key_code(a.args[0]) : -1;
      if (k < 0)
        plat_fail("run script line " + std::to_string(a.line) + ": \"mbox_key\" takes a key name");
      box.key(k);
      // A key need not end the box; until one does, further actions are taken.
      if (box.ended()) return box.result();
      continue;
    }
    if (a.verb == "box") check_box_named(a, cap, txt);
    // Both verbs carry the button last, so "box" joins "answer" here once its check has passed.
    // Without arguments the word is empty and matches no button.
    std::string ans = a.args.empty() ? "" : a.args.back();
    unsigned buttons = type & 0xF;
    switch (buttons) {
      case PLAT_MB_OK:
        if (ans != "ok") no_such_button(a.line, ans, cap);
        return PLAT_IDOK;
      case PLAT_MB_OKCANCEL:
        if (ans == "ok") return PLAT_IDOK;
        if (ans == "cancel") return PLAT_IDCANCEL;
        no_such_button(a.line, ans, cap);
      case PLAT_MB_YESNO:
        if (ans == "yes") return PLAT_IDYES;
        if (ans == "no") return PLAT_IDNO;
        no_such_button(a.line, ans, cap);
      case PLAT_MB_ABORTRETRYIGNORE:
        if (ans == "abort") return PLAT_IDABORT;
        if (ans == "retry") return PLAT_IDRETRY;
        if (ans == "ignore") return PLAT_IDIGNORE;
        no_such_button(a.line, ans, cap);
      case PLAT_MB_YESNOCANCEL:
        if (ans == "yes") return PLAT_IDYES;
        if (ans == "no") return PLAT_IDNO;
        if (ans == "cancel") return PLAT_IDCANCEL;
        no_such_button(a.line, ans, cap);
      default:
        no_such_button(a.line, ans, cap);
    }
  }
}
