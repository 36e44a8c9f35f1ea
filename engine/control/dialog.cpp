#include "engine/control/dialog.h"

#include "common/window/win_dialogs.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "toolkit/dialog.h"

namespace {

int16_t g_all_state = 0;  // 全マーク: the state the next press gives boxes 1001-1009

enum { ID_RUN = 1, ID_CANCEL = 2, ID_ALL = 100, ID_BOX = 1001 };

}  // namespace

void calc_dlg_reset() { g_all_state = 0; }

int calc_dlg_open() {
  win_dialogs_load();
  int16_t ticks[CALC_STAGES] = {};
  dlg_modal("COMPUTATION", [&](dlg_box& b, dlg_msg m, int id, int) {
    switch (m) {
      case DLG_INIT:
        for (int i = 0; i < CALC_STAGES; ++i) {
          ticks[i] = calc_start().stage_ticks[i];
          b.set_check(ID_BOX + i, ticks[i] != 0);
        }
        // The capacity and foundation stages always start unticked.
        ticks[9] = ticks[10] = 0;
        b.set_check(ID_BOX + 9, 0);
        b.set_check(ID_BOX + 10, 0);
        b.set_focus(ID_RUN);
        return true;
      case DLG_COMMAND:
        if (id >= ID_BOX && id < ID_BOX + CALC_STAGES) {
          ticks[id - ID_BOX] = b.check(id) ? 1 : 0;
        } else if (id == ID_ALL) {
          g_all_state = g_all_state ? 0 : 1;
          for (int i = 0; i < 9; ++i) {
            b.set_check(ID_BOX + i, g_all_state);
            ticks[i] = g_all_state;
          }
        } else if (id == ID_RUN) {
          b.end(ID_RUN);
          int16_t first = -1, last = -1;
          for (int16_t i = 0; i < CALC_STAGES; ++i)
            if (ticks[i]) {
              if (first < 0) first = i;
              last = i;
            }
          if (first >= 0) calc_stage_run(first, last, ticks);
        } else if (id == ID_CANCEL) {
          b.end(ID_CANCEL);
        } else {
          return false;
        }
        return true;
      case DLG_CLOSE:
        b.end(ID_CANCEL);
        return true;
      default:
        return false;
    }
  });
  return 0;
}
