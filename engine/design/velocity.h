// Velocity pressure of the project's wind conditions at a height, shared by the secondary
// members, the trusses and the overhangs.
#pragma once

// Velocity pressure q (N/m2) at wind height h (m) from JIS_K and WKHAN: the gust factor at the
// building's mean height H; Er at Zb for h up to Zb, else at H (not below Zb). false, with a
// line on the progress area, when the roughness category is not 1-4 (q is then 0).
bool wind_e_factor(double h, double* q);
