// The drawings of the figure kinds, each in a file of its own (fig_render.cpp binds them).
#pragma once
#include "viewer/figures/fig_render.h"

// Kind 0, 壁略伏図: the walls of a floor level as thick lines labelled with their wall list
// entries; with the wall plan option, the label of each wall's column load record below.
int wall_plan_draw(fig_call& c);
