// Main routine of the calculation engine: settings, the progress window, the current project,
// the model load, the Computation dialog (inside which the whole run happens) and the release.
// The program ends non-zero, with the reason last, when a file could not be read or written
// or a stage it was asked for stopped.
#include <cstdio>
#include <string>

#include "common/progress/progress.h"
#include "common/recfile/recfile.h"
#include "common/window/win_slot.h"
#include "engine/control/calc_main.h"
#include "engine/control/calc_start.h"
#include "engine/control/dialog.h"
#include "engine/control/driver.h"
#include "engine/control/inputs.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

int calc_dialog() {
  calc_dlg_open();
  win_close(0);
  // A write that failed or a damaged input ends the program with 1, so that the one who
  // started it knows.
  return wfc_write_failed() || calc_inputs_damaged() ? 1 : 0;
}

int calc_main(const char*) {
  wfc_ini_read();
  wfc_install_sweep();
  wfc_set_lognames("WCOMP.LOG", "CERR");
  wfc_log_hold(true);  // it starts no other program: its run-log lines are written in pieces
  wfc_sync_at_bits(true);  // its work files are results: one sync before the completion bits
  progress_line_bind(progress_area_line);

  progress_window_open(3, sj("計算"));

  int rc = 0;
  const int16_t project = wfc_bukno(0);
  // A number that names no project folder is refused before any path is built from it.
  if (wfc_project_set(project) != 0) {
    char t[64];
    std::snprintf(t, sizeof t, "Project Number Error(%d)\n", project);
    progress_msg(t);
    plat_run_failed(progress().last_msg);
  } else {
    wfc_project_sweep();  // what a killed run left in the project
    if (calc_model_load() == 0) {
      wfc_fault_clear();
      rc = calc_dialog();
      // A work file that could not be written or read (refused, damaged) is a calculation
      // not done: the program ends non-zero and names it.
      if (wfc_fault()[0]) plat_run_failed(std::string("project ") + std::to_string(project) + ": " + wfc_fault());
      // So is a stage it was asked for that stopped: the stage and why are said last.
      if (!calc_stop().empty()) plat_run_failed(std::string("project ") + std::to_string(project) + ": " + calc_stop());
      model_release(g_model);
      wfc_closeall();
    } else {
      plat_run_failed(std::string("project ") + std::to_string(project) + ": " + progress().last_msg);
    }
  }
  win_close(0);
  return rc;
}
