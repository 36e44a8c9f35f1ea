// Main routine of the version-up installer:
// for now it only opens its main window and closes it, which signals its end to the program
// that started it.
#include "common/window/win_slot.h"
#include "platform/plat_text.h"

int patch_main(const char*) {
  win_open(0, -1, -1, 400, 200, 2, sj("バージョンアップ"));
  win_close(0);
  return 0;
}
