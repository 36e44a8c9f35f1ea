#include "common/progress/progress.h"

#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "platform/plat_ini.h"
#include "platform/plat_text.h"

namespace {
progress_state g_progress;
constexpr int kAreaWidth = 616, kAreaHeight = 528;
constexpr size_t kMaxText = 511;
}  // namespace

progress_state& progress() { return g_progress; }
void progress_reset() { g_progress = progress_state{}; }

int progress_area_line(const char* text) {
  std::string t = text ? std::string(text, strnlen(text, kMaxText)) : std::string();
  comp_log(t.c_str());
  win_select(0);
  if (g_progress.clear) {
    gr_color(0);
    gr_fill_rect(0, 0, kAreaWidth, kAreaHeight);
    g_progress.clear = 0;
  }
  gr_color(1);
  gr_bkcolor(0);
  if (!t.empty() && t.back() == '\n') t.pop_back();
  cell_text_bk(1, g_progress.line, t.c_str());
  if (++g_progress.line >= PROGRESS_LINES) {
    g_progress.line = 0;
    g_progress.clear = 1;
  }
  return 0;
}

int progress_window_open(int16_t kind, const char* title) {
  char windir[50];
  wfc_windir(windir);
  const std::string ini = std::string(windir) + "\\KOBU_3.INI";
  const int x = plat_profile_get_int("WINDOW", "w_zoom_x", 0, ini);
  const int y = plat_profile_get_int("WINDOW", "w_zoom_y", 0, ini);
  const int w = plat_profile_get_int("WINDOW", "w_zoom_w", kAreaWidth, ini);
  const int h = plat_profile_get_int("WINDOW", "w_zoom_h", kAreaHeight, ini);
  return win_open(0, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                  static_cast<int16_t>(h), kind, title);
}

int progress_msg(const char* text) {
  std::string t = text ? std::string(text, strnlen(text, kMaxText)) : std::string();
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  g_progress.last_msg = t;
  return progress_line(text);
}

int progress_title_set(const char* name) {
  char t[128];
  plat_snprintf(t, sizeof t, sj("Lumira3物件%3d: %s"), wfc_env.project, name ? name : "");
  win_title(0, t);
  return 0;
}
