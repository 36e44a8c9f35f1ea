// A library for the routine-call test: its routine leaves a mark in the environment.
#include <cstdlib>

extern "C" void kobu_test_routine() { setenv("KOBU_TEST_ROUTINE_RAN", "1", 1); }
