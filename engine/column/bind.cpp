#include "engine/column/bind.h"

#include "engine/column/stud.h"
#include "engine/control/driver.h"

void column_bind() {
  stud_bind();
}
