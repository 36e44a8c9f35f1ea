// Main routine of the output viewer:
// for now it only opens its main window and closes it, which signals its end to the program
// that started it.
#include "common/window/win_slot.h"
#include "platform/plat_text.h"

int view_main(const char*) {
  win_open(0, 0, 0, 800, 600, 1, sj("出力"));
  win_close(0);
  return 0;
}
