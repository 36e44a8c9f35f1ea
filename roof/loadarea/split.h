// Split points along a plan line and the areas of a roof polygon: the geometric services the
// member splitting, the automatic load areas, the intersection registration, the plan labels
// and the roof data check share.
#pragma once
#include <vector>

#include "common/numerics/geom.h"
#include "roof/items/roof_model.h"

struct yane_image;

// A chain has room for 256 points: A, at most 254 split points, B; at most 256 candidates
// are gathered.
enum { SPLIT_CHAIN = 256, SPLIT_MAX = SPLIT_CHAIN - 2, SPLIT_CANDIDATES = 256 };

// What mode 3 (the intersection registration) crosses the line with.
struct split_choice {
  bool grid_lines = false;        // the building's grid lines ("通り")
  bool displayed = false;         // the displayed members ("表示部材"), by the filters below
  bool grid_point_lines = false;  // the lines of the grid points ("ｸﾞﾘｯﾄﾞ線分")
  bool walls = false, beams = false, roofs = false, roof_beams = false, supports = false,
       loads = false;             // display filters 壁, 梁, 屋根, 屋根梁, 支持線, 荷重
  grid_settings grid;
};

// The line A-B of storey block y (standing on lattice level `storey`) as the chain A, split
// points by distance from A, B, into chain; the number of split points. Mode 0: support lines
// crossed and struts on the line; mode 3: as `choice` says; mode 4: roof beams and support
// lines crossed (each lengthened by 0.001 mm at both ends) and struts on the line, the member
// (exclude kind 1 beam, 2 strut, 3 support line, and its index) itself left out. *cut is set
// when candidates or split points beyond the chain's room were dropped.
int line_split_points(int mode, const yane_image& y, int storey, const pt3d& a, const pt3d& b,
                      std::vector<pt3d>& chain, int exclude_kind = 0, int exclude_index = -1,
                      const split_choice* choice = nullptr, bool* cut = nullptr);

// The plan area and the true (sloped) area of a space polygon of n vertices (mm2).
void poly_true_area(int n, const pt3d* v, double& true_area, double& plan_area);
