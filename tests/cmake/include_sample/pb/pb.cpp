#include "pb/pb.h"
int pb() { return lo(); }
