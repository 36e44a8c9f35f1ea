// The Computation dialog: the eleven stage ticks (from the missing completion bits, the
// capacity and foundation stages unticked), 全マーク, and 実行, which runs the ticked stages
// through the stage driver (driver.h).
#pragma once

// Dialog "COMPUTATION" over window slot 0; the run happens inside its 実行 command. Returns 0.
int calc_dlg_open();
// Forgets the all-state of 全マーク (tests).
void calc_dlg_reset();
