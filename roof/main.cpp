// Entry of the roof program.
#include "common/window/win_slot.h"

int yane_main(const char* cmd_line);

int main(int argc, char** argv) { return win_run(argc, argv, yane_main); }
