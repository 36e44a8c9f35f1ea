// Pieces shared by the table screens.
#include "input/tables/screen.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/window/dlg_util.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"

namespace tables {

bool header_read(wkibo_rec& kibo) {
  kibo = wkibo_rec{};
  std::vector<wkibo_rec> rows;
  if (rows_read(WF_WKIBO, 1, rows) < 1) return false;
  const wkibo_rec& k = rows[0];
  const int s = storeys(k);
  if (k.storeys < 0 || k.basements < 0 || k.penthouses < 0 || s < 1 || s > MAX_STOREYS ||
      k.xspans < 1 || k.xspans > MAX_SPANS || k.yspans < 1 || k.yspans > MAX_SPANS)
    return false;
  kibo = k;
  return true;
}

void frame_draw(int slot, int w, int h) {
  win_select(static_cast<int16_t>(slot));
  gr_color(46);
  gr_fill_rect(0, 0, win_slots[slot].width, win_slots[slot].height);
  gr_pt p[5];
  rect_outline(4, 4, w, h, p);
  gr_color(0);  // lower and right edge
  gr_polyline(3, p);
  gr_color(1);  // upper and left edge
  gr_polyline(3, p + 2);
}

std::string field(const char* f, size_t width) { return dlg_field_text(f, width); }

void name_store(char (&dst)[8], const char* text) {
  // The field comes back filled with blanks: the name is what was typed, right-aligned.
  std::string typed(text);
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  char buf[16];
  plat_snprintf(buf, sizeof buf, "%5s", typed.c_str());
  std::memset(dst, 0, sizeof dst);
  std::memcpy(dst, buf, std::strlen(buf) < 7 ? std::strlen(buf) : 7);
}

bool typed_long(const char* text, long& v) {
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p == '+' || *p == '-') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  v = dlg_read_int(text);
  return true;
}

bool typed_real(const char* text, double& v) {
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p == '+' || *p == '-') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p)) &&
      !(*p == '.' && std::isdigit(static_cast<unsigned char>(p[1]))))
    return false;
  v = std::strtod(text, nullptr);
  return v == v && v < 1e30 && v > -1e30;
}

void slot_close(int16_t slot) {
  const bool had_focus = win_slots[slot].state && plat_get_focus() == win_slots[slot].window;
  win_close(slot);
  if (had_focus && win_slots[0].state) plat_set_focus(win_slots[0].window);
}

void press_replay(const win_event_rec& ev, bool replay) {
  if (!replay) return;
  g_app.loop_event = ev;
  g_app.replay = true;
}

int refuse(const char* name) {
  comp_logf("%s: the records cannot be read\n", name);
  mbox_warn((std::string(name) + sj(" が読めません")).c_str());
  return -1;
}

int no_memory(const char* what) {
  error_abort((std::string(what) + " malloc error").c_str());
  return -1;
}

}  // namespace tables
