// The two graphs of the viewer: the horizontal load-carrying capacity of each storey beside
// the required capacity (item 500) and the seismic storey shears beside the accumulated wind
// loads (item 501). Both draw two panels, X on the left and Y on the right, the storeys as
// levels from the bottom up and the force from 0 to a rounded axis top across, one polyline
// a quantity with a circle at every storey, and a legend; in the window's pixels on the
// screen (mode 0) and in the printer's device units on the current page (mode 1).
//
// The capacity graph leaves out a storey lower than 500 mm (its record is not read); on
// paper the levels stay spaced for every storey. The storey-shear graph draws the storeys
// above ground and the penthouses; the basement pairs of the seismic records and the
// ground-level pair are not drawn but count in the axis top.
//
// Decided here: an axis top of 0 (every value 0) is drawn as 1; a record that cannot be read
// or a value that is not a finite number gives a run-log line and a graph of its frame alone
// (levels, names, axes and legend, no curve).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/raster.h"

// The axis top of a largest value: the value itself when whole, else the next whole number,
// raised to the next ten from 10 to 99 and the next hundred from 100 on (7.2 gives 8, 47.5
// 50, 95.3 100, 123.4 200, 123.0 123); 1 for 0 or less.
int32_t graph_axis_top(double largest);

// The values of a graph, row 0 the lowest storey drawn, each row four values: capacity Qu
// and Qun each [X right, X left, Y right, Y left]; shear [X seismic, Y seismic, X wind,
// Y wind]. names: the storey name of each row. ok false when a record could not be read.
struct graph_values {
  int32_t levels = 0;             // storeys the paper spaces the levels for
  int32_t skipped = 0;            // storeys left out (capacity)
  std::vector<std::array<double, 4>> a, b;  // capacity: Qu, Qun; shear: a alone
  std::vector<std::string> names;
  double largest = 0;
  bool ok = true;
};
graph_values capacity_graph_values(int16_t item);
graph_values shear_graph_values();

// The graphs, each on dc in its client area (mode 0) or on the current print page (mode 1).
// 1.
int draw_capacity_graph(int16_t item, int mode, const ras_dc* dc);
int draw_shear_graph(int16_t item, int mode, const ras_dc* dc);

// Binds both into view().hooks.
void graphs_bind();
