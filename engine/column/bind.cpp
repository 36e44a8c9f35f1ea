/*
 * Runs the five bind functions of the column stages one after another, anchor_bind included.
 */
#include "engine/column/bind.h"

#include "engine/column/hoyu.h"
#include "engine/column/nijizai.h"
#include "engine/column/stud.h"
#include "engine/column/wcd.h"
#include "engine/control/driver.h"

void column_bind() {
  stud_bind();
  anchor_bind();
  wcd_bind();
  nijizai_bind();
  hoyu_bind();
}
