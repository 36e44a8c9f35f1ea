#include "engine/special/bind.h"

#include "engine/control/driver.h"
#include "engine/special/box_bind.h"

void special_bind() {
  box_bind();
}
