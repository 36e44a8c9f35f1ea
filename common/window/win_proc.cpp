#include "common/window/win_proc.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "common/recfile/recfile.h"
#include "common/window/win_slot.h"
#include "common/window/win_state.h"
#include "common/window/win_surface.h"
#include "platform/plat_dll.h"
#include "toolkit/plat_msgbox.h"

namespace {
int g_saved_cursor = PLAT_CURSOR_ARROW;
}

void cursor_state_reset() { g_saved_cursor = PLAT_CURSOR_ARROW; }

int cursor_wait(int flag) {
  if (flag)
    g_saved_cursor = plat_set_cursor(PLAT_CURSOR_WAIT);
  else
    plat_set_cursor(g_saved_cursor);
  return 0;
}

int cursor_cross(int flag) {
  plat_set_cursor(flag ? PLAT_CURSOR_CROSS : PLAT_CURSOR_ARROW);
  return 0;
}

int win_flash_beep() {
  plat_flash_window(win_slots[0].window, false);
  plat_beep(PLAT_MB_ICONEXCLAMATION);
  return 0;
}

// Sleeps instead of spinning: the result is the same, the processor stays free.
int wait_seconds(int n) {
  std::time_t start = std::time(nullptr);
  while (std::difftime(std::time(nullptr), start) < n)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return 0;
}

int win_pause(int ms) {
  if (!plat_display_backend() || ms <= 0) return 0;
  const int16_t slot = win_current();
  if (slot >= 0 && slot < WIN_SLOTS) win_surface_changed(slot);
  if (const plat_display* d = plat_display_backend(); d && d->poll) d->poll();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return 0;
}

int win_pump() {
  plat_msg m;
  if (!plat_peek_message(m, true)) return 0;
  plat_translate_message(m);
  plat_dispatch_message(m);
  win_set_last_message(m);
  if (m.message == PLAT_WM_LBUTTONDOWN) return 1;
  plat_def_window_proc(m.hwnd, m.message, m.wparam, m.lparam);
  return 0;
}

int dll_call(const char* library, const char* routine) {
  trace_msg("LoadLibrary\n");
  char inst[128];
  wfc_install_dir(inst, sizeof inst);
  void* lib = plat_dll_open(inst, library ? library : "");
  if (!lib) {
    trace_msg("LoadLibrary Error\n");
    return -1;
  }
  trace_msg("GetProcAddress\n");
  int result = 0;
  if (plat_dll_routine fn = plat_dll_routine_of(lib, routine ? routine : ""))
    fn();
  else {
    trace_msg("GetProcAddress Error\n");
    result = -1;
  }
  plat_dll_close(lib);
  return result;
}
