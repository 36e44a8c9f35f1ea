// Entry of the pile master program.
#include "pilemaster/master/pm_start.h"

int main(int argc, char** argv) { return pm_program(argc, argv); }
