// Entry of the calculation engine: the stage entries of this program, then the window layer's
// entry with the engine's body.
#include "common/window/win_slot.h"
#include "engine/control/calc_main.h"

int main(int argc, char** argv) {
  calc_entries_bind();
  return win_run(argc, argv, calc_main);
}
