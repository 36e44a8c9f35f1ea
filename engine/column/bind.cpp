#include "engine/column/bind.h"

#include "engine/column/nijizai.h"
#include "engine/control/driver.h"

void column_bind() {
  nijizai_bind();
}
