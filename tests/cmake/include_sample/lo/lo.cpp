#include "lo/lo.h"
#include "pa/one/one.h"
// #include "pb/pb.h" in a comment is not an include
int lo() { return 0; }
