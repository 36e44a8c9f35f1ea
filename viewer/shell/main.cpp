// Entry of the output viewer.
#include "common/window/win_slot.h"

int view_main(const char* cmd_line);

int main(int argc, char** argv) { return win_run(argc, argv, view_main); }
