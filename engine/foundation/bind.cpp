#include "engine/foundation/bind.h"

#include "engine/control/driver.h"
#include "engine/foundation/found.h"

namespace {

int kisomain_entry(const calc_run&, const calc_args&) { return kisomain(); }

}  // namespace

void foundation_bind() { calc_routine_bind(CR_KISOMAIN, kisomain_entry); }
