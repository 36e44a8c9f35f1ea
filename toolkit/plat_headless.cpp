// Headless backend: user actions of the run script become queued messages.
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/plat_env.h"
#include "platform/plat_file.h"
#include "platform/plat_process.h"
#include "platform/plat_png.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "toolkit/plat_x11.h"
#include "toolkit/raster.h"

namespace {

// Ends the run over a script error; marked noreturn so that checks such as right_button can finish
// without a return value.
[[noreturn]] void bad_line(const plat_action& a, const std::string& why) {
  plat_fail("run script line " + std::to_string(a.line) + ": \"" + a.verb + "\" " + why);
}

// Has to come before args is indexed: number, key_code and slot_window read their argument without
// a bounds check. Both lo and hi are allowed counts.
void want_args(const plat_action& a, size_t lo, size_t hi, const char* usage) {
  if (a.args.size() < lo || a.args.size() > hi)
    bad_line(a, std::string("takes ") + usage);
}

int number(const plat_action& a, size_t i) {
  const std::string& s = a.args[i];
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole argument must be one int: "12px" leaves characters over, "" and "+5" do not parse,
  // and too large a value sets ec. Negative numbers pass.
  if (ec != std::errc() || p != s.data() + s.size())
    bad_line(a, "expects a number, not \"" + s + "\"");
  return v;
}

plat_hwnd slot_window(const plat_action& a, size_t i) {
  int slot = number(a, i);
  plat_hwnd w = plat_slot_window(slot);
  if (!plat_is_window(w)) bad_line(a, "names slot " + std::to_string(slot) + ", which has no window");
  return w;
}

struct KeyName {
  const char* name;
  unsigned vk;
};
// In lower case, because plat_key_code lowers a name before comparing. Letters, digits and f1 to
// f12 are worked out there and need no row.
constexpr KeyName kKeys[] = {
    {"enter", PLAT_VK_RETURN}, {"return", PLAT_VK_RETURN}, {"esc", PLAT_VK_ESCAPE},
    {"escape", PLAT_VK_ESCAPE}, {"shift", PLAT_VK_SHIFT}, {"ctrl", PLAT_VK_CONTROL},
    {"alt", PLAT_VK_MENU}, {"left", PLAT_VK_LEFT}, {"right", PLAT_VK_RIGHT},
    {"up", PLAT_VK_UP}, {"down", PLAT_VK_DOWN}, {"delete", PLAT_VK_DELETE},
    {"del", PLAT_VK_DELETE}, {"decimal", PLAT_VK_DECIMAL}, {"backspace", PLAT_VK_BACK},
    {"tab", PLAT_VK_TAB}, {"space", PLAT_VK_SPACE}, {"home", PLAT_VK_HOME},
    {"end", PLAT_VK_END}, {"pageup", PLAT_VK_PRIOR}, {"pagedown", PLAT_VK_NEXT},
    {"insert", PLAT_VK_INSERT},
};

unsigned key_code(const plat_action& a) {
  if (unsigned vk = plat_key_code(a.args[0])) return vk;
  bad_line(a, "names no key: \"" + a.args[0] + "\"");
}

// Mouse message at a point of a slot's client area in drawing coordinates (y upward).
// While a window has the capture it gets the message, the point moved into its client area.
void mouse(const plat_action& a, size_t slot_arg, unsigned msg, uintptr_t wparam) {
  // slot_arg is the index of the slot, 0 for move and 1 for the verbs that name a button or
  // direction first; x and y follow it.
  plat_hwnd w = slot_window(a, slot_arg);
  int x = number(a, slot_arg + 1);
  int y = number(a, slot_arg + 2);
  int cx, cy, cw, ch;
  plat_client_rect(w, &cx, &cy, &cw, &ch);
  // The script counts y upward and the message downward: in an area 200 high, y = 0 becomes row
  // 199.
  int dev_y = ch - y - 1;
  int sx = cx + x, sy = cy + dev_y;
  plat_set_cursor_pos(sx, sy);
  plat_hwnd target = w;
  if (plat_hwnd cap = plat_get_capture()) {
    target = cap;
    int kx, ky;
    plat_client_rect(cap, &kx, &ky, nullptr, nullptr);
    // The same screen point seen from the capturing window; it can be negative or beyond that
    // window's area.
    x = sx - kx;
    dev_y = sy - ky;
  }
  // The focus is moved before the press is queued, so later key actions find it there.
  if (msg == PLAT_WM_LBUTTONDOWN || msg == PLAT_WM_RBUTTONDOWN) plat_set_focus(target);
  plat_post_message(target, msg, wparam, plat_make_lparam(x, dev_y));
}

bool right_button(const plat_action& a) {
  if (a.args[0] == "left") return false;
  if (a.args[0] == "right") return true;
  bad_line(a, "names no mouse button: \"" + a.args[0] + "\" (left or right)");
}

// The receiver is the window that has the focus when the action is carried out, not when the
// message is handled.
void key(unsigned msg, unsigned vk) { plat_post_message(plat_get_focus(), msg, vk, 1); }

// Carry out one action; true when it queued a message.
bool perform(const plat_action& a) {
  // The result steers plat_headless_feed: true hands control back to its caller so that the
  // message can be handled, false lets the next action follow at once.
  const std::string& v = a.verb;
  if (v == "move") {
    want_args(a, 3, 3, "SLOT X Y");
    mouse(a, 0, PLAT_WM_MOUSEMOVE, 0);
  } else if (v == "press" || v == "release" || v == "click" || v == "dblclick") {
    want_args(a, 4, 4, "left|right SLOT X Y");
    bool r = right_button(a);
    unsigned down = r ? PLAT_WM_RBUTTONDOWN : PLAT_WM_LBUTTONDOWN;
    unsigned up = r ? PLAT_WM_RBUTTONUP : PLAT_WM_LBUTTONUP;
    unsigned dbl = r ? PLAT_WM_RBUTTONDBLCLK : PLAT_WM_LBUTTONDBLCLK;
    if (v != "release") mouse(a, 1, down, 0);
    if (v != "press") mouse(a, 1, up, 0);
    if (v == "dblclick") {
      mouse(a, 1, dbl, 0);
      mouse(a, 1, up, 0);
    }
  } else if (v == "wheel") {
    want_args(a, 4, 4, "forward|backward SLOT X Y");
    int delta;
    if (a.args[0] == "forward" || a.args[0] == "up") delta = 120;
    else if (a.args[0] == "backward" || a.args[0] == "down") delta = -120;
    else bad_line(a, "turns forward or backward, not \"" + a.args[0] + "\"");
    // The turn goes into the upper 16 bits: 120 gives 0x00780000 and -120 gives 0xFF880000. The
    // cast to unsigned comes first so that the shift just drops the upper bits.
    mouse(a, 1, PLAT_WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint32_t>(delta) << 16));
  } else if (v == "key" || v == "keydown" || v == "keyup") {
    want_args(a, 1, 1, "a key name");
    unsigned vk = key_code(a);
    if (v != "keyup") key(PLAT_WM_KEYDOWN, vk);
    if (v != "keydown") key(PLAT_WM_KEYUP, vk);
  } else if (v == "type") {
    want_args(a, 1, 1, "one text (quote it when it holds blanks)");
    std::string bytes = plat_utf8_to_cp932(a.args[0]);
    // No bytes mean no message, so the feed must go on to the next action. A two-byte character is
    // queued as two messages.
    if (bytes.empty()) return false;
    for (unsigned char c : bytes) plat_post_message(plat_get_focus(), PLAT_WM_CHAR, c, 1);
  } else if (v == "command") {
    want_args(a, 2, 3, "SLOT ID [NOTIFICATION]");
    plat_hwnd w = slot_window(a, 0);
    // Cut to 16 bits to share one word with the notification: ID 100 with notification 1 gives
    // 0x10064.
    unsigned id = static_cast<unsigned>(number(a, 1)) & 0xFFFF;
    unsigned code = a.args.size() > 2 ? static_cast<unsigned>(number(a, 2)) & 0xFFFF : 0;
    plat_post_message(w, PLAT_WM_COMMAND, (code << 16) | id, 0);
  } else if (v == "close") {
    want_args(a, 1, 1, "SLOT");
    plat_post_message(slot_window(a, 0), PLAT_WM_CLOSE, 0, 0);
  } else if (v == "resize") {
    want_args(a, 3, 3, "SLOT WIDTH HEIGHT");
    plat_hwnd w = slot_window(a, 0);
    int cw = number(a, 1), ch = number(a, 2);
    if (cw < 0 || ch < 0) bad_line(a, "takes a size of at least 0 x 0");
    int x, y, ow, oh, ccw, cch;
    plat_window_rect(w, &x, &y, &ow, &oh);
    plat_client_rect(w, nullptr, nullptr, &ccw, &cch);
    // The script gives the client height while the move takes the window's, so the difference is
    // added: a window 230 high with a client of 200, asked for 300, becomes 330.
    plat_move_window(w, x, y, cw, ch + (oh - cch), true);
    plat_post_message(w, PLAT_WM_SIZE, 0, plat_make_lparam(cw, ch));
  } else if (v == "ncclick") {
    want_args(a, 1, 1, "SLOT");
    plat_post_message(slot_window(a, 0), PLAT_WM_NCLBUTTONDOWN, 2, 0);
  } else if (v == "paint") {
    want_args(a, 1, 1, "SLOT");
    plat_post_message(slot_window(a, 0), PLAT_WM_PAINT, 0, 0);
  } else if (v == "focus") {
    want_args(a, 1, 1, "SLOT");
    plat_set_focus(slot_window(a, 0));
    return false;
  } else if (v == "snapshot") {
    size_t first = !a.args.empty() && a.args[0] == "slot" ? 1 : 0;
    want_args(a, first + 2, first + 2, "SLOT FILE.png");
    plat_surface* s = plat_window_surface(slot_window(a, first));
    if (!plat_save_png(*s, a.args[first + 1]))
      bad_line(a, "could not write " + a.args[first + 1]);
    plat_record("snapshot", a.args[first + 1]);
    return false;
  } else if (v == "wait" && !a.args.empty() && a.args[0] == "programs") {
    // The programs this one started, to their ends: one that failed ends this run too.
    want_args(a, 1, 1, "programs");
    for (const auto& [name, status] : plat_wait_started()) {
      // Recorded before the status is checked, so a failed program is in the record too.
      plat_record("ended", name + ": " + plat_status_text(status));
      if (!plat_status_ok(status)) bad_line(a, "found that " + name + " ended with " + plat_status_text(status));
    }
    // A message of nothing, so that whoever waits sees the wait end and may take the next
    // action in its own way (a program's own verbs).
    plat_post_message(plat_get_focus(), PLAT_WM_NULL, 0, 0);
  } else if (v == "wait") {
    want_args(a, 1, 1, "MILLISECONDS or programs");
    int ms = number(a, 0);
    if (ms < 0) bad_line(a, "takes a time of at least 0 ms");
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return false;
  } else {
    bad_line(a, "is no action while the program waits for the user");
  }
  return true;
}

// Handed to plat_script_take with each request; keep it in step with the branches of perform.
const std::vector<std::string>& input_verbs() {
  static const std::vector<std::string> v = {
      "move", "press", "release", "click", "dblclick", "wheel", "key", "keydown", "keyup",
      "type", "command", "close", "resize", "ncclick", "paint", "focus", "snapshot", "wait"};
  return v;
}

// The headless run's state: its deadline (0: none armed).
struct headless_state {
  int deadline = 0;
};

headless_state g_headless;

void on_deadline(int) {
  char msg[96];
  int n = std::snprintf(msg, sizeof msg,
                        "kobu: headless run stopped: the run's deadline of %d s passed\n",
                        g_headless.deadline);
  // write and _exit go past the stdio buffers and the exit handlers, so the run stops at once with
  // status 3.
  if (n > 0) (void)!::write(2, msg, static_cast<size_t>(n));
  _exit(3);
}

// Whether anyone can see the pixels of a headless run: only through its script, by a
// snapshot (of a window, a dialog or a message box) or by a control key (the programs copy a drawing to the clipboard on one). A run
// without a script takes no user action at all; a script that cannot be read keeps drawing.
bool pixels_seen() {
  const char* p = plat_env("KOBU_SCRIPT");
  if (!p || !*p) return false;
  std::string text;
  if (!plat_file_read_all_host(p, text)) return true;
  std::vector<std::string> words;
  size_t at = 0;
  // A last line without a newline ends at the text's size; at then passes the size and the loop
  // stops. An empty file yields one empty line, which is skipped.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    if (!plat_split_words(line, words) || words.empty() || words[0][0] == '#') continue;
    std::string arg = words.size() > 1 ? words[1] : "";
    for (char& c : arg) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string& verb = words[0];
    if (verb.ends_with("snapshot") || arg == "ctrl") return true;  // also dlg_, mbox_snapshot
    // Control characters can also be typed directly, so a byte below 0x20 in the text counts like
    // a control key.
    if (verb == "type")
      for (unsigned char c : arg)
        if (c < 0x20) return true;
  }
  return false;
}

}  // namespace

// Tries the table, then a single letter or digit, then f1 to f12; 0 means no such key.
unsigned plat_key_code(std::string_view name) {
  std::string n(name);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const KeyName& k : kKeys)
    if (n == k.name) return k.vk;
  // The code is the upper-case character: "a" gives 65. A lone "f" ends here too, so the next test
  // asks for two characters.
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
    return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(n[0])));
  if (n.size() >= 2 && n[0] == 'f') {
    int f = 0;
    auto [p, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), f);
    if (ec == std::errc() && p == n.data() + n.size() && f >= 1 && f <= 12)
      return PLAT_VK_F1 + static_cast<unsigned>(f - 1);
  }
  return 0;
}

void plat_headless_reset() {
  // Stops the alarm before the deadline is cleared, so the handler cannot report a deadline of 0.
  alarm(0);
  g_headless = headless_state{};
  ras_reset();
}

// Takes actions until one has queued a message; those that queue none, such as focus or snapshot,
// are followed by the next without a return to the caller.
void plat_headless_feed(const char* waiting_for) {
  for (;;) {
    plat_action a = plat_script_take(waiting_for, input_verbs());
    if (perform(a)) return;
  }
}

void plat_run_begin() {
  plat_parent_watch();
  // On a desktop the user takes as long as needed: a deadline only when one is set.
  const bool desktop = plat_x11_start_from_env();
  // Headless, the pixels are drawn only when someone can see them.
  if (!desktop) ras_set_ink(pixels_seen());
  // The default is 600 s headless and none on a desktop. KOBU_DEADLINE overrides either, and 0, a
  // negative number or a word without leading digits turns the deadline off.
  int secs = desktop ? 0 : 600;
  if (const char* e = plat_env("KOBU_DEADLINE"); e && *e) secs = std::atoi(e);
  if (secs <= 0) return;
  // Set before the alarm is armed, since the handler prints it.
  g_headless.deadline = secs;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_deadline;
  sigaction(SIGALRM, &sa, nullptr);
  alarm(static_cast<unsigned>(secs));
}
