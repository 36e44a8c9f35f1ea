// Binds the stage routines of this library into the engine's routine table (calc_routine_bind):
// the checks of stages 7 to 9 that are not beams (plates and sheathing, anchor bolts, overturning, studs and columns, concrete piers, the capacity, the per-member settings).
#pragma once

void column_bind();
// The anchor bolts, overturning, floor checks and per-member settings (anchor_bind.cpp).
void anchor_bind();
