// Running the other programs around the model on disk, and the automatic save of the edit
// loop with its interval dialog (command 501).
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/recfile/recfile.h"
#include "common/window/draw.h"
#include "common/window/win_launch.h"
#include "common/window/win_proc.h"
#include "input/app/app.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

namespace {

// The file saver: the clock's shift (tests), the saving interval and the last save's time.
struct saver_state {
  int32_t clock_shift = 0;
  int32_t interval = 300;
  int32_t last_save = 0;
};
saver_state& saver_st() {
  static saver_state s;
  return s;
}

void saver_tick_cb(win_event_rec* ev) { file_saver_tick(ev); }
void watch_cb(win_event_rec* ev) { run_watch(ev); }

}  // namespace

int32_t app_clock() { return static_cast<int32_t>(std::time(nullptr)) + saver_st().clock_shift; }
void app_clock_advance(int32_t seconds) { saver_st().clock_shift += seconds; }

int32_t file_saver_interval() { return saver_st().interval; }
int32_t file_saver_last() { return saver_st().last_save; }
void file_saver_restart() { saver_st().last_save = app_clock(); }

// The low four bits of flags ask for the part before the program (save, free and close the model),
// the high four for the part after it (reopen and load again). 0x11 does both around one command;
// 0x01 and later 0x10 split them over two calls. A null cmd_line runs nothing and gives 0.
int run_and_wait(uint8_t flags, const char* cmd_line) {
  if (flags & 0x0f) {
    cursor_wait(1);
    model_save();
    model_free();
    wfc_closeall();
    g_app.view.kind = 255;
    // Takes the place of the saver tick, which would otherwise save a model that has just been
    // freed.
    win_set_event_cb(watch_cb);
  }
  const int result = cmd_line ? exec_wait(cmd_line) : 0;
  if (flags & 0xf0) {
    // Restarts the interval, so the time spent in the other program does not count towards the
    // next save.
    saver_st().last_save = app_clock();
    wfc_project_set(wfc_env.project);
    g_app.view.kind = 0;
    // After a failed load the hook and the screen reset are left out, but the cursor and the saver
    // callback still come back.
    if (project_load() == LOAD_OK) {
      if (g_app.hooks.project_loaded) g_app.hooks.project_loaded();
      screen_reset();
    }
    cursor_wait(0);
    win_set_event_cb(saver_tick_cb);
  }
  return result;
}

void run_watch(win_event_rec* ev) {
  if (ev->code != WIN_EV_LDOWN || ev->slot != 3) return;
  win_repaint(3);
  if (ev->x <= 104 && ev->y <= 32) {
    comp_log("Enforce Terminate!\n");
    app_exit(1);
  }
}

void file_saver_tick(win_event_rec*) {
  const int32_t now = app_clock();
  // Compared unsigned, so a clock set back counts as due: a last save at 1000 and a now of 990
  // give 4294967286, well over 300.
  if (static_cast<uint32_t>(now - saver_st().last_save) < static_cast<uint32_t>(saver_st().interval)) return;
  const int16_t saved = win_current();
  win_select(0);
  gr_color(10);
  cell_text(0, 0, "File Saver");
  model_save();
  wfc_closeall();
  win_select(saved);
  saver_st().last_save = app_clock();
}

int file_saver_dlg() {
  // Off while the dialog is open, so that no tick saves beneath it; the end of the function sets
  // it again.
  win_set_event_cb(nullptr);
  win_open(8, -1, -1, 329, 48, 0, "File Saver");
  win_select(8);
  char text[8];
  plat_snprintf(text, sizeof text, "%3ld", static_cast<long>(saver_st().interval / 60));
  win_event_rec ev{};
  for (;;) {
    gr_color(10);
    gr_fill_rect(0, 0, win_slots[8].width, win_slots[8].height);
    gr_color(1);
    gr_bkcolor(10);
    cell_text(1, 1, sj("ファイルセーバー作動時間→    分"));
    const int r = field_input(28, 1, text, 3, 1, 10, &ev, 'l');
    if (r == 10) continue;
    if (r != 3 && r != 5 && r != 27) {
      const long minutes = std::strtol(text, nullptr, 10);
      // Text without a number reads as 0 and so gives 600 s, as a negative value does; 5 gives 300
      // s.
      saver_st().interval = minutes <= 0 ? 600 : static_cast<int32_t>(minutes * 60);
    }
    break;
  }
  win_close(8);
  saver_st().last_save = app_clock();
  win_set_event_cb(saver_tick_cb);
  return 0;
}

void file_saver_reset_interval() {
  saver_st().interval = 300;
  saver_st().clock_shift = 0;
  saver_st().last_save = 0;
}
