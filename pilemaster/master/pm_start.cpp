/*
 * Runs the pile master program from its command line to its exit code. pm_program hands pm_main to
 * the form host through pm_run, and pm_main sets the folder and the unit mode before pm_start
 * opens the screen, so that the masters come from the chosen folder. The shell state from
 * pm_shell() links the steps: a nonzero result skips the maintenance in pm_start and becomes exit
 * code 1 in pm_program. The screen is closed in either case.
 */
#include "pilemaster/master/pm_start.h"

#include <cstdio>

#include "common/afile/afile.h"
#include "pilemaster/dataset/cmftdset.h"
#include "pilemaster/dataset/pm_image.h"
#include "pilemaster/dataset/pm_trace.h"
#include "pilemaster/master/pm_menu.h"
#include "pilemaster/master/pm_sheet.h"
#include "pilemaster/master/pm_table.h"
#include "pilemaster/screen/pm_form.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "pilemaster/shell/pm_shell.h"
#include "platform/plat_text.h"

namespace {
int g_scroll_step = 0;  // the view's scroll step (the view itself is not shown by this program)
}

int pm_main(int argc, char** argv) {
  xw_init(0, 0);
  pm_shell_state& s = pm_shell();
  const int folder = argc > 1 ? pm_arg_number(argv[1]) : 0;
  s.title_flag = argc > 2 ? pm_arg_number(argv[2]) : 0;
  pm_trace("BBBB  %d \n", folder);
  if (!af_bno_valid(folder)) {
    char text[160];
    plat_snprintf(text, sizeof text, sj("フォルダー番号 %.20s は 0 から 499 までです。"), argv[1]);
    pm_fail(text);
    mbox_confirm(text);
    return 0;
  }
  s.folder = folder;
  pm_af_init();
  af_bset(folder);
  ks_in_si = 1;
  pm_trace("aaaa1 ks_in_si[%d]\n", ks_in_si);
  return pm_start(s.title_flag);
}

int pm_start(int) {
  pm_screen_open();
  // A master refused at load, or one whose image could not be had, is not edited.
  if (pm_shell().result == 0) pm_master_entry();
  pm_screen_close();
  return 0;
}

int pm_master_entry() {
  g_scroll_step = 25;
  return pm_master_tab();
}

int pm_master_tab() {
  pm_master_menu_run(1);
  xw_flush();
  return 0;
}

int pm_master_menu_run(int arg) {
  if (arg != 1) return 0;
  pm_shell_state& s = pm_shell();
  // f2 is a copy of the shell's tab, so the label set here lasts for this call and the shell's own
  // entry keeps its label.
  pm_tab f2 = s.tabs[1];
  f2.label = sj(" f2: マスター ");
  pm_tab_frame(f2, 1);
  pm_fixed_windows(1);
  mas_menu_run();
  pm_tab_frame(f2, 0);
  pm_fixed_windows(0);
  tw_select(s.win.guide);
  tw_point_nop(328, 192);
  return 0;
}

void pm_program_reset() {
  af_close_every();
  cmft_reset();
  mas_reset();
  sf_reset();
  pm_shell_reset();
  tbl_reset();
  tw_reset();
  xw_state_reset();
  g_scroll_step = 0;
  ks_in_si = 0;
}

int pm_program(int argc, char** argv) {
  pm_run(argc, argv, pm_main);
  const pm_shell_state& s = pm_shell();
  if (s.result == 0) return 0;
  // Flushed first so that buffered standard output comes out before the reason.
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", plat_cp932_to_utf8(s.reason).c_str());
  return 1;
}
