#include "common/recfile/recfile.h"
