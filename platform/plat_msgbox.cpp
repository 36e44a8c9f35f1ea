/*
 * Shows a message box through the registered backend or, when there is none, answers it from the
 * run script. Either way the box is first recorded as UTF-8 "caption | text", so the record is
 * made before an answer can fail. The backend gets the caller's own pointers, null included, while
 * the script's answer must name a button of the box's type.
 */
#include "platform/plat_msgbox.h"

#include <string>

#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {
plat_msgbox_fn g_backend = nullptr;

[[noreturn]] void no_such_button(int line, const std::string& ans, const std::string& cap) {
  plat_fail("run script line " + std::to_string(line) + ": \"" + ans +
            "\" is no button of message box \"" + cap + "\"");
}
}  // namespace

void plat_set_msgbox_backend(plat_msgbox_fn fn) { g_backend = fn; }

int plat_message_box(const char* text, const char* caption, unsigned type) {
  std::string cap = plat_cp932_to_utf8(caption ? caption : "");
  std::string txt = plat_cp932_to_utf8(text ? text : "");
  plat_record("mbox", cap + " | " + txt);
  if (g_backend) return g_backend(text, caption, type);
  plat_action a = plat_script_take(("message box \"" + cap + "\": " + txt).c_str(), {"answer"});
  std::string ans = a.args.empty() ? "" : a.args[0];
  // Only the low four bits choose the button set, so 0x24 is judged as 4.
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
    case PLAT_MB_YESNOCANCEL:
      if (ans == "yes") return PLAT_IDYES;
      if (ans == "no") return PLAT_IDNO;
      if (ans == "cancel") return PLAT_IDCANCEL;
      no_such_button(a.line, ans, cap);
    default:
      no_such_button(a.line, ans, cap);
  }
}
