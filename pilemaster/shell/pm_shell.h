// The shell of the pile master program: the fixed screen of 1024 x 764 pixels (its windows,
// the function-key tabs and the background tile), the two master images loaded whole at start
// and written back whole at the end, the control file KSCTL.DAT, and the run's result.
#pragma once
#include <cstdint>
#include <string>

// A tab of the function-key row (the master menu's buttons are laid out alike): the label, an
// int 0, x, y, width, height, colour, a second copy of them, and its widget entry.
struct pm_tab {
  const char* label;
  int zero;
  int x, y, width, height, colour;
  int x2, y2, width2, height2, colour2;
  int entry;
};
inline constexpr int PM_TABS = 7;

// The widget entries of the screen (tw_widgets.h), -1 before the screen is built.
struct pm_screen_entries {
  int root = -1;   // 0, 0, 1024 x 764: tiled background, the menus and sheets of the maintenance
  int work = -1;   // 24, 32, 624 x 480; its message line at baseline 475
  int side1 = -1;  // 664, 32, 336 x 240
  int side2 = -1;  // 664, 280, 336 x 232
  int guide = -1;  // 664, 520, 336 x 200
  int low1 = -1;   // 24, 520, 120 x 200
  int low2 = -1;   // 152, 520, 496 x 200
  int dot = -1;    // 0, 0, 1 x 1
  int pix_work = -1;  // pixmap 624 x 480
  int pix_view = -1;  // pixmap 1872 x 1440
};

// The shell's run state, one owner with one reset.
struct pm_shell_state {
  int folder = 0;      // af folder of the masters (0 the installation's Zmast)
  int title_flag = 0;  // argument 2 (selects a title picture the program does not show)
  pm_screen_entries win;
  pm_tab tabs[PM_TABS] = {};
  pm_tab tabs_beam[PM_TABS] = {};  // the same with f2 and f3 blank (foundation beams; never chosen)
  void* work = nullptr;  // the work memory (pm_work_alloc), freed by pm_screen_close
  // A master whose file claims more records than it holds: nothing is written at the end.
  bool refused = false;
  // The run's result: 0, or 1 with the reason (the program's last line).
  int result = 0;
  std::string reason;
};
pm_shell_state& pm_shell();
void pm_shell_reset();
// Marks the run as failed with the reason (the first reason is kept).
void pm_fail(const std::string& reason_cp932);

// The 64 x 32 background tile, drawn in colour 166 on 160.
inline constexpr int PM_TILE_W = 64, PM_TILE_H = 32;
const uint8_t* pm_tile_bits();
// Tiles x, y, w, h of the current window with the background.
void pm_tile(int x, int y, int w, int h);

// Folder and title flag of the command line: the value of the leading decimal digits (0 for an
// argument that starts otherwise, or none); -1 for a number past 999999.
int pm_arg_number(const char* arg);

struct pmas_rec;
// A master image (six records) written whole as af file `file` of af folder `folder`: the
// header (its count six, the rest kept) and the records in file order, through a synced
// temporary file renamed over the old one, so that a run killed while it writes leaves the old
// master or the new one, never a torn one. false (errno set) when the file cannot be opened by
// the program's rules (the settings file missing: its box) or written.
bool pm_master_write(int file, int folder, const pmas_rec* image);

int pm_screen_open();
int pm_screen_close();
int pm_mas_load();
int pm_mas_write();
// 1024 zero bytes to ad%03d\KSCTL.DAT of the installation folder (the numbered folder made when
// missing); -1 when it cannot be written.
int ksctl_write();
// Clears the message line of the work window and shows text there (null: only cleared).
int pm_status_line(const char* text);
int pm_tabs_draw();
// A tab's face in its window (the current one): its colour, the label, the raised relief.
void pm_tab_face(const pm_tab& tab);
// The relief around a tab's label in its window, pressed or raised.
int pm_tab_frame(const pm_tab& tab, int pressed);
// 1: the six fixed windows and the tabs shrunk to 1 x 1 and the root window raised; 0: back.
int pm_fixed_windows(int mode);
