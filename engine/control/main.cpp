// Entry of the calculation engine.
#include "common/window/win_slot.h"

int calc_main(const char* cmd_line);

int main(int argc, char** argv) { return win_run(argc, argv, calc_main); }
