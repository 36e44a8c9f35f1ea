// The passes linked into kobuplan, bound to their entries of the pass table.
#include "modelgen/cantfloor.h"
#include "modelgen/floordiv.h"
#include "modelgen/floorsplit.h"
#include "modelgen/modelgen.h"
#include "modelgen/gen3.h"
#include "modelgen/plan_view.h"
#include "modelgen/roofload.h"
#include "modelgen/walldiv.h"

void plan_bind_all() {
  plan_bind_own();
  walldiv_bind();
  plan_view_bind();
  gen3_bind();
  floordiv_bind();
  floorsplit_bind();
  cantfloor_bind();
  roofload_bind();
}
