// The loader's working arrays and its current load row, shared by the loader and the
// member-load conversion; both live in the solver's run state (frame_state.h).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

// One load row: CASE, NO, TYPE, WAY, V1..V7 at 1..11 (integers held as doubles).
using load_row = std::array<double, 12>;

struct frame_load_work_set {
  std::vector<double> x, y;            // node coordinates (m)
  std::vector<int32_t> iim, jjm, kk, mt;
  std::vector<double> rigid_i, rigid_j;  // m
  std::vector<std::array<double, 3>> mat;  // E, G, A
  std::vector<double> spring;          // per degree of freedom
  std::vector<double> load;            // nodal load vector of the case
  std::vector<std::array<double, 7>> cmq;  // C_I, C_J, Q_I, Q_J, N_I, N_J, M0 per member
  std::vector<load_row> rows, sorted;
  std::vector<int32_t> last;           // per case: index of its last sorted row
  int32_t nc = 0, ns = 0, ms = 0, mc = 0, lc = 0, ln = 0, cn = 0, nm = 0;
  int32_t tens = 0;                    // tens digit of the option word
};

// The current row and its member geometry.
struct frame_row_state {
  int32_t CASE = 0, NO = 0, TYPE = 0, WAY = 0;
  double V[8] = {};
  int32_t II = 0, JJ = 0, KK = 0, MT = 0;
  double L1 = 0, L2 = 0, XL = 0, YL = 0, FL = 0, cs = 0, sn = 0, FLL = 0;
  bool geometry = false;  // member and its end nodes lie in their tables
  double L = 0, h = 0;    // working clear length and its half
  double acc[7] = {};     // C_I, C_J, Q_I, Q_J, N_I, N_J, M0
  double B = 0;           // sum of concentrated moments (kind 4)
};

// Member geometry of the current row into the run state's row; returns 0.
int32_t FUNC2800();
// Converts the current row of kind 2 to 16 into the member's values of the case; returns 0.
int32_t frame_member_load();
