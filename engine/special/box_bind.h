// Binds the basement box and overhang steps of the column-check stage (calc_routine_bind).
#pragma once

void box_bind();
