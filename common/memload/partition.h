// Tributary-area partition of floor polygons: every edge of a plan polygon receives the part
// of the floor nearer to it than to the others. Two-way floors are divided by corner bisectors
// meeting in ridges (a hipped roof seen from above); one-way floors give the edges along the
// span a strip of half the joist spacing and share the rest between the crossing edges up to
// the mid-line.
//
// area_partition keeps its result in the partition state; edge_area_poly hands out the polygon
// of one edge of the polygon last partitioned. Plan coordinates are millimetres.
#pragma once
#include <cstdint>

#include "common/numerics/geom.h"
#include "common/recfile/records/masters.h"

// Table limits of the partition: edges of a polygon, partition segments, projected points and
// stored strip points per edge, points on one segment while splitting, pieces after it.
enum {
  AP_MAX_EDGES = 1024, AP_MAX_SEGS = 2048, AP_MAX_PROJ = 127, AP_MAX_STORED = 127,
  AP_MAX_SEG_POINTS = 256, AP_MAX_PIECES = 2048
};

struct ap_seg {
  pt2d a, b;
};

// One edge of the last one-way partition.
struct ap_edge {
  uint8_t parallel;       // runs along the span direction (within 10 degrees)
  uint8_t run;            // edges continuing in a straight line share a number
  uint8_t no_load;
  uint8_t start_set, end_set;  // the start- and end-side inner points were set
  double dir;             // direction of P1 -> P2, degrees
  double start_angle;     // interior angle at P1 of a counter-clockwise outline
  double end_angle;       // interior angle at P2
  pt2d p1, p2;
  pt2d start_pt, end_pt;  // inner points
  pt2d proj[AP_MAX_PROJ]; // projected points
  int proj_count;
  pt2d stored[AP_MAX_STORED];  // strip polygon of a span-parallel edge
  int stored_count;
};

// The partition's state, kept from one area_partition call to the next.
struct ap_state {
  int32_t mode = 0;       // span_mode of the last call
  double span_dir = 0;    // 0 for mode 1, 90 for mode 2; other modes keep it
  double spacing = 455;   // joist spacing of the one-way strips, mm
  int32_t orientation = 0;// 1 counter-clockwise outline
  int32_t edge_count = 0; // edges of the last one-way call
  ap_edge edges[AP_MAX_EDGES];
  ap_seg segs[AP_MAX_SEGS];
  int seg_count = 0;
};

// The one partition state of this process and its reset (tests call it between cases).
ap_state& ap_state_get();
void ap_state_reset();

// Partitions the polygon of n plan points (edge i from point i to i + 1, the last back to 0);
// no_load[i] non-zero: edge i carries nothing. Returns 0. A polygon of more than AP_MAX_EDGES
// points is not partitioned (every edge then traces no polygon).
int16_t area_partition(const pt2d* pts, const uint8_t* no_load, int n, const slist_rec& entry);
// The tributary polygon of one edge (its two ends in the polygon's order) of the polygon last
// partitioned; writes at most cap points and returns their count, or -1 when it cannot be
// traced (or would not fit).
int16_t edge_area_poly(const pt2d edge[2], pt2d* out, int cap, const slist_rec& entry);
// Counter-clockwise angle at b from the ray towards c to the ray towards a, 0 up to under 360.
double vertex_angle(const pt2d& a, const pt2d& b, const pt2d& c);
