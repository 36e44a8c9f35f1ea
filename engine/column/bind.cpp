#include "engine/column/bind.h"

#include "engine/control/driver.h"

void column_bind() {
  anchor_bind();
}
