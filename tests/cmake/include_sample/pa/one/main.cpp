// The program of the row: it includes every library of its row.
#include "pa/one/one.h"
#include "pa/two/two.h"
int main() { return one() + two(); }
