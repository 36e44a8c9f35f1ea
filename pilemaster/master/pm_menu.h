// The master maintenance of the pile master program: the master menu with its bar of six
// buttons, the chain of menus from a guideline record to a pile kind and one item, the list
// sheets that name the guideline records and the pile kinds, the master copy of folder 0 and
// the transfer of the master into the individual master.
//
// The individual master is the shell's image of the current folder, edited in place and written
// back by the shell at the end; the master is the file of folder 0, read into a copy while its
// menu runs and written back when it closes. When the program runs on folder 0 the two are one
// file: the shell's image is written and closed before the copy is read, and read again from the
// file once the copy is saved, so that no edit of either menu is lost; a transfer there does
// nothing and says so.
#pragma once
#include "common/afile/pmas.h"
#include "pilemaster/shell/pm_shell.h"

// The master set all of this works on: 0 the 1991 set (FTPMAS), 1 the 2001 set (FTPMAS2).
inline constexpr int PMAS_SET = 1;

// The bar's buttons.
enum mas_button_no { MAS_F1, MAS_F2, MAS_F3, MAS_F4, MAS_F5, MAS_F10, MAS_BUTTONS };

// A pile-kind sheet: edits one item of a master set (0 1991, 1 2001). Bound by the program
// for the sheet selector syu (1-9); a selector without a sheet opens nothing.
using mas_sheet_fn = int (*)(pmas_item* item, int set);
void mas_sheet_bind(int syu, mas_sheet_fn fn);
// The sheet selector of item i of group g of record r: 9 for a record of guideline 5, else the
// group's kind number.
int mas_syu(const pmas_rec& rec, int group);

// The maintenance's run state, one owner with one reset.
struct mas_state {
  pmas_rec* edit[2] = {};  // what the menus and sheets edit: the shell's image or the copy
  pmas_rec* copy[2] = {};  // the master copy while the master's guideline menu runs
  int exit = 0;
  pm_tab bar[MAS_BUTTONS] = {};
  bool enabled[MAS_BUTTONS] = {};
  mas_sheet_fn sheets[10] = {};
};
mas_state& mas();
void mas_reset();  // the sheets bound stay bound

int mas_menu_run();
int mas_bar_create();
int mas_bar_free();
int mas_menu_start();
int mas_menu_loop();
// individual: 1 the individual master, 0 the master. -1 when left.
int mas_guide_menu(int individual);
int mas_kind_menu(int record);
int mas_item_menu(int record, int group);
int mas_guide_list();
int mas_kind_list(int record);
int mas_copy_load();  // 0, or -1 when the copy cannot be had
int mas_copy_save();
int mas_transfer();
int mas_transfer_ask();  // 1 to transfer, 0 to cancel
int mas_defaults();
// Fills (310, 2) 691 x 685 of the root window with colour 40.
int mas_sheet_clear();
// A button drawn enabled (its colour, the label, the raised relief) or disabled (tiled with the
// background), and the relief of a press or release.
void mas_button_draw(int button, bool enabled);
int mas_button_relief(int button, int pressed);
