#include "engine/column/bind.h"

#include "engine/column/hoyu.h"
#include "engine/column/stud.h"
#include "engine/column/wcd.h"
#include "engine/control/driver.h"

void column_bind() {
  stud_bind();
  wcd_bind();
  hoyu_bind();
}
