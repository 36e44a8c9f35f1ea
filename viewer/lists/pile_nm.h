// The axial-force / moment interaction diagram of the piles (-901): the pile conditions of a
// direction, the capacity curve of a condition's section, the scale of its diagram, and the
// drawing of the whole item on the print page.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/recfile/records/found.h"
#include "viewer/print/figure.h"

// A distinct pile condition of one direction: its keys, the envelope of the forces of the
// section results it merges, its number and the record that opened it.
struct pile_nm_cond {
  float D = 0, t = 0, ts = 0;  // mm
  float head = 0;              // largest pile-head moment, kN m
  float nmin = 0, nmax = 0;    // smallest and largest axial force, kN
  float cast_key = 0;          // bar area of cast-in-place piles
  float maxm = 0;              // largest moment along the pile
  float design = 0;            // the larger of the two
  int16_t number = 0;          // from 1 after sorting (table and diagram)
  int32_t first = 0;           // K_PSAN record that opened the condition
  int16_t sui = -1;            // its FTS_SUI record (0-based)
  uint8_t kind = 0, cls = 0;
};

// The conditions of direction d (0 X, 1 Y): by kind (1 and 2 together, 3, 4, 5, 7, 8; kind 6
// never), merged, sorted by kind and then by the ordering that the largest kind present
// chooses, numbered.
std::vector<pile_nm_cond> pile_nm_conditions(const std::vector<k_psan_rec>& recs, int d);

// A capacity curve in kN and kN m: its points (N, M) in drawing order, a second outline
// (steel pipes: tension with bending), the axial forces of its ends, its largest moment and
// the axial force its grid starts from; a label of the section beside it.
struct pile_nm_plot {
  std::vector<fig_point> pts, second;
  double na = 0, nb = 0, mm = 0, start = 0;
  bool cast = false;  // cast-in-place piles: the axial step divides by 10
  std::string label;
  fig_point label_at;
};
pile_nm_plot pile_nm_curve_of(const k_psan_rec& p);

// The grid of a diagram: the axial-force and moment steps, 16 axial-force and 11 moment
// values and the index of the zero axial force.
struct pile_nm_scale {
  double nstep = 0, mstep = 0;
  double n[16] = {}, m[11] = {};
  int zero = 0;
};
pile_nm_scale pile_nm_scale_of(const pile_nm_plot& c);

// The item: without a page only whether it has data (0, -1 when K_PSAN holds no record or its
// records cannot be held); with a page (after other items when printed is set) the tables
// and diagrams of X and then Y. 0 or -1.
int draw_pile_nm(bool page, int16_t item, int printed);
