// Binds the stage routines of this library into the engine's routine table (calc_routine_bind):
// stages 1 to 6 (seismic weights and forces, wall quantity, stiffness and eccentricity, wall shear reinforcement, the wall frame and its checks) and the bending return.
#pragma once

void lateral_bind();
// The wall-frame builder's routines (wallframe_bind is called by lateral_bind).
void wallframe_bind();
