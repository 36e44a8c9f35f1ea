#include "pa/two/two.h"
#include "pa/one/one.h"
#include "pb/pb.h"
int two() { return one(); }
