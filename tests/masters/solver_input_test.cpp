// The concrete moduli of master set m1 as the plane-frame solver takes them: E and G are
// stored in kN/cm2, the solver's units (kN, cm), so the stored values go in unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/recfile/records/masters.h"
#include "masters/table.h"
#include "tests/common/numerics/frame/frame_fixture.h"
#include "tests/support/temp_root.h"

namespace {

mconc_rec m1_concrete(int record) {
  mconc_rec c{};
  const master_def* def = master_def_find("MCONC");
  parsed_table t;
  master_diag diag;
  EXPECT_NE(def, nullptr);
  if (!def || !load_table(*def, kobu_test::source_dir() + "/masters/m1", t, diag) ||
      static_cast<int>(t.records.size()) < record || t.records[record - 1].size() != sizeof c) {
    ADD_FAILURE() << "MCONC record " << record << " of m1 not read";
    return c;
  }
  std::memcpy(&c, t.records[record - 1].data(), sizeof c);
  return c;
}

}  // namespace

// A concrete wall column of Fc21, 300 cm high, 20 x 200 cm, fixed at its foot and pushed
// 10 kN at its head: the solver's head drift with the stored E and G is the hand value
// P h^3 / (3 E I) + P h / (G As), E from the AIJ formula 3.35e4 (23/24)^2 (Fc/60)^(1/3)
// N/mm2 and G = E / 2.4. A modulus stored in another scale (N/mm2, N/cm2, t/cm2) misses it
// by a factor of at least 9.8.
TEST_F(Frame, ConcreteModuliOfTheMastersEnterTheSolverInItsUnits) {
  const mconc_rec c = m1_concrete(2);
  ASSERT_STREQ(c.name, "Fc21");
  const double e = 3.35e4 * std::pow(23.0 / 24.0, 2) * std::cbrt(21.0 / 60.0) / 10;  // kN/cm2
  const double g = e / 2.4;
  EXPECT_NEAR(c.e, e, 0.5);
  EXPECT_NEAR(c.g, g, 0.5);
  const double h = 300, b = 20, d = 200, p = 10;
  const double a = b * d, i = b * d * d * d / 12, as = a / 1.2;
  head().opt_word = 1;  // shear deformation
  node(1, 0, 0);
  node(2, 0, h / 100);  // coordinates in m
  support(1, 1, 1.0, 1.0, 1.0);
  material(1, c.e, a, i, c.g, as);
  member(1, 1, 2);
  nodal(1, 1, 2, p, 0);
  ASSERT_EQ(q7load(), 0) << take_progress();
  const double bend = p * h * h * h / (3 * e * i), shear = p * h / (g * as);
  EXPECT_NEAR(disp(1, 2).dx, bend + shear, 2e-4 * (bend + shear));
  EXPECT_GT(shear, 0.2 * bend);  // the shear term is large enough for G to count
}
