// Services of the editing run: the fatal-error prompt, the one-line prompt, the paths of the
// installed data folders and the window title.
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/version.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

shell_state g_shell;

void shell_reset() { g_shell = shell_state{}; }

int error_abort(const char* text) {
  if (mbox_fatal(text) == 0) g_shell.edit_state = 0;
  return 0;
}

int view_prompt(const char* text) {
  win_select(0);
  gr_color(0);
  gr_bkcolor(1);
  gr_pt cell;
  cell_from_pos(0, gr_pt{16, 32}, &cell);
  cell_text_bk(cell.x, cell.y, text);
  return 0;
}

namespace {

constexpr size_t kPath = 260;

// A name that stays inside its folder: no separator, drive or parent step.
bool plain_name(const char* name) {
  if (!name || !*name) return false;
  if (std::strpbrk(name, "\\/:")) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

const char* install_path(char* buf, const char* folder, const char* name, const char* ext) {
  buf[0] = '\0';
  if (!plain_name(name)) return buf;
  const int n = plat_snprintf(buf, kPath, "%s\\%s\\%s\\%s%s", wfc_drive(), wfc_folder(), folder,
                              name, ext);
  if (n < 0 || static_cast<size_t>(n) >= kPath) buf[0] = '\0';
  return buf;
}

}  // namespace

const char* scr_path(const char* name) {
  static char buf[kPath];
  return install_path(buf, "scr", name, "");
}

const char* wsr_path(const char* sheet) {
  static char buf[kPath];
  return install_path(buf, "wsr", sheet, ".ws");
}

const char* wvr_path(const char* form) {
  static char buf[kPath];
  return install_path(buf, "wvr", form, "");
}

namespace {
std::string& title_name() {
  static std::string n;
  return n;
}
}  // namespace

int input_title_set(const char* name) {
  title_name() = name ? name : "";
  return input_title_note(nullptr);
}

int input_title_note(const char* note) {
  char title[256];
  plat_snprintf(title, sizeof title, "%sv%s%s%3d: %s%s%s", sj("Lumira３"), installed_version_text().c_str(),
                sj("物件"), wfc_env.project, title_name().c_str(), note ? sj("　") : "", note ? note : "");
  win_title(0, title);
  return 0;
}
