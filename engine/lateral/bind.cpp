#include "engine/lateral/bind.h"

#include "engine/control/driver.h"

void lateral_bind() {
  wallframe_bind();
}
