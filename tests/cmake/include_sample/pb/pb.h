#pragma once
#include "lo/lo.h"
int pb();
