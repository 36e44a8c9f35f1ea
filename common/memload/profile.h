// Load profiles and fixed-end terms: a load area seen from the member that carries it, turned
// into the member's six fixed-end terms (span members) or its root moment and total load
// (cantilevers). Parts of the outline that reach beyond the member's end lines are cut off and
// applied as point loads at the member's ends.
//
// The two builds of the member-load modules differ only in the fixed-end routine: module B
// inserts a point at the start, measures overhangs against the member's own ends and checks
// the end reactions against the profile's area. The mode argument selects the build.
#pragma once
#include <cstdint>

#include "common/numerics/beamform.h"
#include "common/numerics/geom.h"

enum ml_mode { ML_MODULE_A = 0, ML_MODULE_B = 1 };

// A point of a load profile, metres: x along the member from its start, y the distance of the
// outline from the axis (tributary width); z is carried along.
struct profile_point {
  double x, y, z;
};

// The member axis of a profile: start (x1, y1, z1), end (x2, y2, z2), metres; span
// L = sqrt((x2 - x1)^2 + z2^2).
struct member_span {
  double x1, y1, z1, x2, y2, z2;
};

// Root values of a cantilever profile: moment about the member start and total load.
struct root_load {
  double moment, total;
};

// Overhang tolerance, m: a far-side point at most this far beyond an end line is no overhang.
inline constexpr double kOverhangTol = 0.01;

// Fixed-end terms of a profile of n points (P0 start on the axis, P1 end on the axis, then the
// far side back towards the start) under area load q. out is overwritten. Returns 0, or -1
// with out zeroed when the span is zero, n < 3 or a result is not finite. Module B may insert
// one point after P0: p must then have room for cap >= n + 1 points (-1 when it has not).
int cmq_profile(ml_mode mode, int n, double q, const member_span& m, profile_point* p, int cap,
                beam_end_rec& out);
// Root moment and total load of a cantilever profile (both builds); 0 or -1 as cmq_profile.
int react_profile(int n, double q, const member_span& m, const profile_point* p, root_load& out);

// Crossing of the infinite lines of line and seg: 0 parallel (out untouched); else 1, plus 4
// when it lies outside line, plus 2 when outside seg (exactly at an end point: 1).
int line_seg_cross(const pt2d line[2], const pt2d seg[2], pt2d& out);
// Area of a plane polygon of n points, never negative (0 below 3 points).
double poly_area(int n, const pt2d* pts);
