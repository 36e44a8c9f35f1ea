// Main routine of the calculation engine:
// for now it only opens its main window and closes it, which signals its end to the program
// that started it.
#include "common/window/win_slot.h"
#include "platform/plat_text.h"

int calc_main(const char*) {
  win_open(0, 0, 0, 616, 528, 3, sj("計算"));
  win_close(0);
  return 0;
}
