// Entry of the roof program: no arguments; the project is the current one of the settings
// chain. Started by the input program, which waits for it to end.
#include "roof/forms/roof_forms.h"

int main() { return roof_program(); }
