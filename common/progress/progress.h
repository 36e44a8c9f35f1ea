// The progress area of the engine's window: 32 text lines in slot 0, each line also appended
// to the run log (WCOMP.LOG). Every stage reports through progress_line (the seam of
// common/numerics/frame/frame_work.h), to which calc_main binds progress_area_line.
#pragma once
#include <cstdint>
#include <string>

#include "common/numerics/frame/frame_work.h"

constexpr int PROGRESS_LINES = 32;

// Logs the text ("(project) text") and draws it, without a final newline, on the next line
// of the area; the line after the 32nd clears the area and starts again at row 0. Returns 0.
int progress_area_line(const char* text);
// Opens window slot 0 of the progress area with the [WINDOW] geometry w_zoom_x, w_zoom_y,
// w_zoom_w, w_zoom_h of KOBU_3.INI in the Windows folder (defaults 0, 0, 616, 528).
int progress_window_open(int16_t kind, const char* title);
// Error texts: the same as progress_line; the text is kept as the run's last error text.
int progress_msg(const char* text);
// Title of the progress window (slot 0): "Lumira3物件%3d: name" with the current project
// number (wfc_env.project). Returns 0.
int progress_title_set(const char* name);

struct progress_state {
  int16_t line = 0;   // row of the next line, 0-31
  int16_t clear = 0;  // the area is cleared before the next line
  std::string last_msg;  // the last error text (progress_msg), without its line end
};
progress_state& progress();
void progress_reset();
