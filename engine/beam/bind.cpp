#include "engine/beam/bind.h"

#include "engine/beam/timber.h"
#include "engine/control/driver.h"

void beam_bind() {
  timber_bind();
}
