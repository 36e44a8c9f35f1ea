// The load-polygon store and the automatic load-area creation: every roof plane divided among
// the roof beams, support lines and struts lying in it, each member's share (per sub-segment)
// walked along its boundary and stored as a load polygon attached to the member.
#pragma once
#include <functional>
#include <vector>

#include "common/numerics/geom.h"

struct yane_image;

// The height of v from roof plane `plane` of the block where the vertical line through it meets
// that plane (inside, on an edge or at a vertex), else from the first other plane met; v keeps
// its height under no plane.
void lift_onto_planes(const yane_image& y, int plane, pt3d& v);
// The outline turned to start at its widest corner (the largest triangle of three points in a
// row; the first of equals), the same polygon: a polygon's plane is taken from its first three
// points (by the store for the heights and by the member-load pass) while they span it.
void start_at_widest_corner(std::vector<pt3d>& pts);
// Thins a closed outline of 128 or more points in place (pts has room for n + 1): the new n.
int poly_thin(int n, pt3d* pts);
// Stores an outline of n points (room for n + 1) as a load polygon of the block, its heights
// from roof plane `plane` (then the others), attached to member `index` of `kind` (1 beam,
// 2 strut, 3 support line; none below 0). 0 stored; -3 fewer than 3 points; -1 another kind;
// -2 under 100 mm2 in plan; -4 the 500 slots are all in use.
int load_poly_store(yane_image& y, int kind, int index, int plane, int slist, std::vector<pt3d> pts);
// Every load polygon of the block deleted and every member's list emptied.
void clear_load_polygons(yane_image& y);

struct auto_options {
  bool clear_existing = true;    // その階の既存の荷重割データを全て削除
  bool all_storeys = true;       // 全ての階に対して処理をおこなう
  bool use_direction = false;    // 床りストの伝達方向を考慮
  bool nearest_fallback = true;  // 伝達方向に部材が無い場合は、近い部材に伝達する
  bool use_pitch = false;        // 床リストの根太ピッチを考慮
};
struct auto_report {
  int polygons = 0;          // stored
  int unclosed = 0;          // walks that ended without closing
  long long tests = 0;       // membership tests made
};
// The run over the storeys: blocks 0 .. storeys (never beyond 9) when all_storeys, else the
// one block `current`. slist(n) gives floor list n's transfer direction and joist pitch;
// outline(pts) is told every traced outline (the plan view draws it); progress() is called
// before each roof plane (the program handles its pending messages there, since a large roof
// takes long). A walk that does not close is counted and logged.
struct slist_info {
  int dir = 0, pitch = 0;
};
auto_report auto_load_areas(yane_image* blocks, int storeys, int current, const auto_options& o,
                            const std::function<slist_info(int)>& slist,
                            const std::function<void(const std::vector<pt3d>&)>& outline = {},
                            const std::function<void()>& progress = {});
// One storey block (lattice level `storey`), as the run does it for each.
auto_report auto_load_areas_storey(yane_image& y, int storey, const auto_options& o,
                                   const std::function<slist_info(int)>& slist,
                                   const std::function<void(const std::vector<pt3d>&)>& outline = {},
                            const std::function<void()>& progress = {});
