// Main routine of the model generation program:
// for now it only opens its main window and closes it, which signals its end to the program
// that started it.
#include "common/window/win_slot.h"
#include "platform/plat_text.h"

int auto_main(const char*) {
  win_open(0, -1, -1, 400, 200, 3, sj("自動処理"));
  win_close(0);
  return 0;
}
