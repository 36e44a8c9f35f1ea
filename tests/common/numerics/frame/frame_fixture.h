// A headless installation with a plane-frame model builder and the trace sink captured.
#pragma once
#include <cmath>
#include <string>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_load.h"
#include "common/numerics/frame/frame_solve.h"
#include "common/numerics/frame/frame_state.h"
#include "common/numerics/frame/frame_work.h"
#include "platform/plat_text.h"
#include "tests/common/recfile/fixture.h"

// Text handed to trace_msg since the last call (then forgotten).
std::string take_trace();

class Frame : public Install {
 protected:
  void SetUp() override;
  void TearDown() override;
  frame_header& head() { return *frame_head(); }
  void node(int n, double x, double y, int cx = 0, int cy = 0, int ct = 0);
  void support(int i, int node, double ix, double iy, double iz, double angle = 0);
  void material(int i, double e, double a, double in, double g = 0, double as = 0);
  void member(int m, int i, int j, int code = 0, int mat = 1);
  void nodal(int k, int lcase, int node, double px, double py, double pm = 0, double angle = 0);
  void mload(int k, int lcase, int kind, int way, int member, std::initializer_list<double> v);
  // Results of case c.
  const fq7_disp_rec& disp(int c, int n) { return frame_cases<fq7_disp_rec>(FT_RES_M)[c][n]; }
  const fq7_force_rec& force(int c, int m) { return frame_cases<fq7_force_rec>(FT_RES_N)[c][m]; }
  const fq7_react_rec& react(int c, int s) { return frame_cases<fq7_react_rec>(FT_RES_O)[c][s]; }
  const frame_mload_row& cmq(int c, int m) { return frame_cases<frame_mload_row>(FT_MLOAD)[c][m]; }
  // Progress lines shown since the last call.
  std::string take_progress();
};

// |a - b| within rel relative to the larger magnitude (absolute below 1).
inline ::testing::AssertionResult near_rel(double a, double b, double rel = 1e-9) {
  double scale = std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
  if (std::fabs(a - b) <= rel * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b;
}
