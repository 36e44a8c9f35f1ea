// Velocity pressure of the project's wind conditions for the overhang loads.
#pragma once

// q (N/m2) at the wind height h (m): 0.6 Er² Gf V0² with the building's roughness category,
// mean height and reference speed (raised by √1.2 for wind grade 2); Er from the mean height
// H above Zb, else from Zb. 0, with a progress line, when the category is not 1-4.
double overhang_wind_pressure(double h);
