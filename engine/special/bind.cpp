#include "engine/special/bind.h"

#include "common/numerics/frame/frame_state.h"
#include "engine/control/driver.h"
#include "engine/special/box_bind.h"
#include "engine/special/truss.h"

void special_bind() {
  truss_bind();
  box_bind();
  // Trusses, boxes and overhangs solve plane frames: a run starts with the solver afresh.
  calc_reset_bind(frame_solver_reset);
}
