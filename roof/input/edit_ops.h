// The item operations of the editing, load-allocation and coordinate tools on one storey
// block: picking a plane, polygon or member under the cursor, marking by window, removing and
// relisting marked items, moving load polygons to the transfer member, manual load polygons,
// registered points by division and by crossing, and the height and position changes of the
// points inside a window.
#pragma once
#include <string>
#include <vector>

#include "common/numerics/geom.h"
#include "roof/items/roof_items.h"
#include "roof/loadarea/split.h"

// The plane (polygon) containing q whose vertex lies nearest to q; -1 when none contains it.
int pick_roof_plane(const yane_image& y, const pt2d& q);
int pick_load_polygon(const yane_image& y, const pt2d& q);
// The member nearest to the centre of the rectangle a-b (those inside it first); its mark
// becomes 8 (or 0 when it was marked) and every other member's mark 0. Its index, -1 none.
int pick_member(yane_image& y, const pt2d& a, const pt2d& b, int& kind);
// The member marked 8 (a support line before a strut before a beam); -1 (kind 0) when none.
int find_transfer_member(const yane_image& y, int& kind);
// Marks (mark) the planes (polygons, deleted ones included) lying wholly in the rectangle.
void mark_planes_inside(yane_image& y, const pt2d& a, const pt2d& b, int16_t mark);
void mark_polys_inside(yane_image& y, const pt2d& a, const pt2d& b, int16_t mark);
void delete_marked_planes(yane_image& y);
void delete_marked_polygons(yane_image& y);
void delete_marked_points(yane_image& y);
void set_plane_slist(yane_image& y, int slist);
void set_polygon_slist(yane_image& y, int slist);
// Moves the marked polygons to the transfer member: 0 done, 1 no member ("伝達部材が正しく選択
// されていません"), 2 bad kind, 3 member full (the polygon being moved stays unattached);
// *message the text shown (CP932).
int reassign_marked_polygons(yane_image& y, std::string* message);
// 0 usable, 1 fewer than 3 vertices, 2 a plan area below 2 mm2.
int check_polygon(int n, const pt3d* v);
// A load polygon of the points for the transfer member, its heights from plane `plane` (then
// the others), floor list slist: its index, -1 when the 500 slots are in use; *full set when
// the member holds 20 polygons already (the polygon is kept without a member).
int add_manual_polygon(yane_image& y, const std::vector<pt3d>& pts, int plane, int slist, bool* full);

// Registered points: 1 added, 0 a point lies within 0.05 mm already, -1 the storey is full.
int register_point(yane_image& y, const pt3d& p);
struct division {
  bool even = true;          // 均等 (else ﾋﾟｯﾁ)
  std::string parts = "2";   // 分割
  std::string pitch = "455"; // ﾋﾟｯﾁ (mm)
  bool ends = false;         // 両端も登録
};
// 中間点登録 over a-b: 0 done, 1 the pitch is below 10 mm, -1 the storey filled up.
int divide_points(yane_image& y, const pt3d& a, const pt3d& b, const division& d);
// 交点登録 over a-b (crossings of mode 3 of the split-point search): as divide_points.
int cross_points(yane_image& y, int storey, const pt3d& a, const pt3d& b, const split_choice& c, bool ends);
// Marks of the registered points inside the rectangle toggled.
void toggle_points_inside(yane_image& y, const pt2d& a, const pt2d& b);

// The points of the shown item kinds inside the rectangle: heights set (or shifted by sign x v)
// and plan positions set (or shifted by sign x (dx, dy)). shown: the filters 屋根, 荷重, 屋根梁,
// 小屋束, 支持線, 登録点.
struct shown_kinds {
  bool planes = true, polys = true, beams = true, struts = true, lines = true, points = true;
};
void set_heights(yane_image& y, const shown_kinds& k, const pt2d& a, const pt2d& b, double v, bool diff, int sign);
void move_points(yane_image& y, const shown_kinds& k, const pt2d& a, const pt2d& b, double dx, double dy,
                 bool diff, int sign);
