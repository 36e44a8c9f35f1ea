#include "pa/one/one.h"
#include "pa/two/two.h"
int one() { return lo(); }
