// Plan geometry of the roof-beam loads: halves of a load polygon on either side of a member's
// line, the band between the perpendiculars at a member's ends, and the true and plan areas
// of a sloped polygon. All points are millimetres in the member's frame (member along +x).
#pragma once

#include "common/numerics/geom.h"
#include "common/recfile/records/yaned.h"

// Vertices of a polygon or piece, the closing one included.
inline constexpr int kRoofPolyCap = YANE_POLY_VERTICES + 1;

// The half of polygon v (n vertices, room for kRoofPolyCap) on side 0 or 1 of the segment's
// line, in place; the new count. A polygon the line crosses fewer than twice lies wholly on
// one side: side 0 returns it whole and side 1 returns 0, so that it is handed only once.
int poly_cut_line(const pt2d seg[2], pt2d* v, int n, int side);
// v clipped to the band between the perpendiculars through seg[0] (unless flags & 1) and
// seg[1] (unless flags & 2), in place (room for n + 2); the new count.
int poly_cut_vert(const pt2d seg[2], pt2d* v, int n, int flags);
// Member i's strip along a support line (members sorted by start, in the line's frame): from
// the midpoint of the gap before it (its own start for the first) to the midpoint of the gap
// after it (its own end for the last).
void member_strip(const pt2d* starts, const pt2d* ends, int count, int i, pt2d out[2]);
// Whether polygon v overlaps member i's strip: -2 the line crosses it fewer than twice, -1 no
// overlap, else 0-3: bit 0x1 when no earlier member's strip overlaps it, 0x2 no later one's
// (the ends poly_cut_vert may then leave open).
int poly_cut_strip(const pt2d* starts, const pt2d* ends, int count, int i, int n, const pt2d* v);
// True and plan area (mm2) of a 3-D polygon: 1 when it is not plane (a vertex more than 6 mm
// off the plane found), else 0.
int poly3_areas(int n, const pt3d* v, double& true_area, double& plan_area);

struct yane_image;
struct kjgw_rec;
// What carries a roof beam's end point p on the roof model of one level: 1 a strut, 2 the
// span of a roof beam (p at least 5 mm from its ends), 3 a support line, 0 none; index gets
// the item's index.
int roof_end_support(const yane_image& y, const double p[3], int& index);
// Roof beams of lower support level than beam b whose plan line passes within 5 mm of p,
// into out (room for the beam count); their number (0 when b's support level is below 1).
int roof_lower_beams(const yane_image& y, const double p[3], int* out, int b);
// End e's three reactions of beam b's record onto beam c's ends as a point load at p, times
// f: 0, or -1 when c has no plan length.
int roof_beam_transfer(const double p[3], const yane_image& y, int c, kjgw_rec& rb, kjgw_rec& rc,
                       int e, double f);
// The five sweeps that pass roof-beam end reactions (loads[b] for beam b) onto the beams,
// struts and support lines that carry them. A beam whose load stays on ends that rest on
// nothing gets a run-log line. Returns the number of such beams.
int roof_beam_sweeps(const yane_image& y, kjgw_rec* loads);
