// The roof items' operations behind the placement and selection tools: new roof planes from
// outlines, support lines, roof beams (split at support lines and struts, lifted onto the
// roof planes) and struts; drag selection; picking the transfer member; removal of marked
// items with their load polygons detached. Each append is refused, with nothing changed,
// when an array or a plane's vertex list is full.
#pragma once
#include <string>
#include <vector>

#include "common/numerics/geom.h"
#include "roof/items/roof_items.h"

// The new planes appended to the block with floor list slist: false (nothing appended) when
// they do not all fit (the storey's 300 planes, 64 vertices a plane).
bool add_roof_planes(yane_image& y, const std::vector<std::vector<pt3d>>& planes, int slist);
// The z of p set to the height of the first roof plane of the block that the vertical line
// through it meets (inside, on an edge or at a vertex); p unchanged under no plane.
void roof_z_at(const yane_image& y, pt3d& p);
// A support line a-b (more than 3 mm in plan): 1 added, 0 too short, -1 the array is full.
int add_support_line(yane_image& y, const pt3d& a, const pt3d& b);
// A strut at p: an existing strut within 3 mm in x and y takes p's position instead.
// 1 added, 0 moved, -1 the array is full.
int add_strut(yane_image& y, const pt3d& p);
// Roof beams along the chain of points (one piece for two points), each end lifted onto the
// roof planes, with the priority and beam list given: the number added, -1 when they do not
// all fit (nothing added).
int add_roof_beams(yane_image& y, const std::vector<pt3d>& chain, int priority, int glist);

// The planes that split roof plane p along the ridge points: assign[v] is k x 100 for a vertex
// given to ridge point k (1-based), 0 for a free one. Each stretch of the outline between two
// given vertices becomes one plane whose top edge runs along the ridge points; outlines that
// check_polygon refuses are left out.
std::vector<std::vector<pt3d>> ridge_planes(const yane_plane& p, const std::vector<pt3d>& ridge,
                                            const std::vector<int>& assign);

// Drag selection of the items of a kind in the rectangle of plan corners a and b: a member
// nearest to the rectangle's centre (under 500 mm, lines only) or lying wholly inside it has
// its mark toggled (1, or 0 when it was 1).
enum member_kind { MK_BEAM = XFER_BEAM, MK_STRUT = XFER_STRUT, MK_LINE = XFER_LINE };
void select_members(yane_image& y, int kind, const pt2d& a, const pt2d& b);
// Removes the marked (1) members of a kind, their load polygons left without a member.
void delete_marked_members(yane_image& y, int kind);
