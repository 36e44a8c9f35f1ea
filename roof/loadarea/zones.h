// Member zones of a roof plane: the members lying in a plane, a member clipped to the plane
// and cut into sub-segments, which member (and sub-segment) receives the load of a point,
// and the boundary step along which the zone outlines are walked.
#pragma once
#include <vector>

#include "common/numerics/geom.h"

struct yane_image;

// What the membership test of one plane needs: the plane's outline, its transfer direction
// (0 none, 1 along X, other along Y) and limit, the nearest-member option, the sub-segments
// of the member being processed and the zone (member, kind, sub-segment) being walked.
struct zone_ctx {
  const yane_image* y = nullptr;
  std::vector<pt2d> outline;
  int dir = 0;
  double limit = 0;
  bool nearest_fallback = true;  // with a direction: no member along it gives the nearest
  struct seg {
    pt3d a, b;
  };
  std::vector<seg> subsegs;
  int member = -1, kind = 0, sub = 0;
  long long tests = 0;  // membership tests made
  // The members a point's load may go to, in the order the test weighs them, taken from the
  // image when the first test needs them (so that a test does not scan every member of the
  // block): the marked beams and support lines and the struts that take loads. Whoever marks
  // the members of another plane sets members_known false.
  struct line_member {
    pt2d a, b;
    int index;
  };
  struct point_member {
    pt2d at;
    int index;
  };
  mutable bool members_known = false;
  mutable std::vector<line_member> beams, lines;
  mutable std::vector<point_member> struts;
};

// Marks (in_plane) the members of the block lying in the outline; the number marked.
int mark_plane_members(yane_image& y, const pt3d* v, int n);
// The part of a-b inside the outline (an end outside moves to the nearest crossing, its height
// interpolated along a-b).
void clip_line_to_plane(const pt3d& a, const pt3d& b, const pt3d* v, int n, pt3d& oa, pt3d& ob);
// The sub-segments of a member's clipped line a-b, cut at the members it meets (mode 4 of the
// split-point search, the member itself left out), into ctx.subsegs; their number.
int member_subsegs(zone_ctx& ctx, int storey, const pt3d& a, const pt3d& b, int own_kind, int own_index);
// The sub-segment of ctx.subsegs the point belongs to.
int nearest_subseg(const zone_ctx& ctx, const pt2d& p, int dir, double limit);
// The member receiving the point's load (index, kind into *kind), -1 (kind 0) when none.
int receiving_member(const zone_ctx& ctx, const pt2d& p, int& kind, bool inside_test, int dir, double limit);
// Whether the point belongs to the zone of ctx (member, kind, sub-segment).
bool zone_owns(zone_ctx& ctx, const pt2d& p);
// The boundary step from Q (coming from P) over d mm: angle -100 the start-point search, 0
// the full sweep, a positive angle the narrow sweep of that half width. 1 with the boundary
// point in out, 0 none, -1 when P and Q coincide.
int zone_step(zone_ctx& ctx, const pt2d& p, const pt2d& q, double d, pt2d& out, double angle);
