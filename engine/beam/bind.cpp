#include "engine/beam/bind.h"

#include "engine/beam/rc_beam.h"
#include "engine/control/driver.h"

void beam_bind() {
  rc_bind();
}
