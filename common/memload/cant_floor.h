// Cantilever floors along grid edges: a floor strip projecting from one side of an edge that
// carries a wall or a beam becomes member loads. Its outline is built from the edge and the
// cantilever beams at its ends, the members at its two corners are found, one side of the
// floor-region model is set up per edge of the run between them, and the outline is shared
// between the run and the cantilever beams; the run's share is cut into one piece per member
// by bisector rays at the junctions and every piece goes to the load-area solver.
#pragma once
#include <cstdint>

#include "common/recfile/records/model.h"
#include "common/memload/outline.h"

// 0, or -1 after check result 53 (error 3006 when the node table overflowed). source 0 takes
// the attribute from W_SEG, 1 the lower cantilever floor from W_SEG2.
int cant_floor_load(int x, int y, int z, int attr, int source);
// The outline p0, p1 on the edge line, p2, p3 at the outer edge. Always 0.
int cant_floor_outline(int flags, int x, int y, int z, const cant_floor_blk& a,
                      const cant_beam_blk beams[2], int32_t out[4][3]);
// The side of the floor: 0 left of the edge direction, 1 right, -1 undecided.
int strip_orient(int flags, int x, int y, int z, const cant_floor_blk& a,
                 const cant_beam_blk beams[2]);
// 1 when the cell's merge bits moved it one step (out the neighbour), else 0 (out = cell).
int merge_next(int x, int y, int z, int out[3]);
// The point at a signed distance from node (x, y, z) along its X grid line (dx) or else its
// Y grid line (dy); x, y rounded, z of the node.
int grid_offset_point(int x, int y, int z, int16_t dx, int16_t dy, int32_t out[3]);
// The IRCG record of the stored end node: item index + 1, 0 the member itself, -1 none.
int ircg_find(int end, int attr, member_ref& out);
// Sides of region 0 for the edges from ref[0]'s to ref[1]'s: 0, -1, -2 (node table full).
int area_member_run(int backwards, const member_ref ref[2], const pt2d& start);
// The run's share (n points, first edge on the edge line) cut among the member pieces.
int run_poly_split(int n, const int32_t (*poly)[3], int lower);
int piece_to_member(int side, int piece, int n, const pt3d* poly, int lower);
int tip_edge_find(int n, const int32_t (*pts)[3]);
int cant_beam_piece(int o, int x, int y, int z, int zh, int edge, const member_ref bref[2],
                    const int r[2], int m, const pt2d* poly, int lower);
// What the program running the distribution adds to it. piece: a piece about to be handed to
// the solver (n points, mm; m its member, nullptr for none or an attached-beam item; side of
// the floor on the member 0 forward, 1 reverse, 2 both, for a cantilever beam); check: check
// result 53 at the edge (unbound: chkrsl_add); log: the distribution's run-log lines (unbound:
// none). Binding returns the previous hooks.
struct elm_atm;
struct cant_floor_hooks {
  void (*piece)(int n, const int32_t (*pts)[3], elm_atm* m, bool column, int side,
                int16_t slist) = nullptr;
  void (*check)(int16_t x, int16_t y, int16_t z) = nullptr;
  void (*log)(const char* line) = nullptr;
};
cant_floor_hooks cant_floor_set_hooks(const cant_floor_hooks& hooks);
// The tributary areas (sum) of a strip of plan area `area` account for it within 0.5 %.
bool cant_area_matches(double area, double sum);
// The lower cantilever floor's outline and region 0 for the foundation stage. Always 0.
int wall_side_areas(int x, int y, int z, int attr, int32_t outline[4][3], skn* region);
