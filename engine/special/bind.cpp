#include "engine/special/bind.h"

#include "engine/control/driver.h"
#include "engine/special/box_bind.h"
#include "engine/special/truss.h"

void special_bind() {
  truss_bind();
  box_bind();
}
