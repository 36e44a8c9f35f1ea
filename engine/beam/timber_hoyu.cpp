// The timber lintel and beam check of the capacity stage: the beam stage's check in its
// capacity pass.
#include "engine/beam/timber.h"

int hari_dan_2x4_hoyu() { return hari_dan_2x4(TIMBER_CAPACITY); }
