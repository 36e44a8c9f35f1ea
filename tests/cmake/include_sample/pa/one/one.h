#pragma once
#include "lo/lo.h"
int one();
