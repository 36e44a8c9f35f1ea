// Plane and space geometry on building coordinates (millimetres).
//
// Every routine is pure: results go to caller-owned out-parameters, the return value is a
// status code. An out-parameter is written only on the paths its comment names.
// Angles are degrees; a direction runs from +x towards +y in [0, 360), -1 for no direction.
#pragma once
#include <cstdint>

struct pt2d {
  double x, y;
};
struct pt3d {
  double x, y, z;
};
// Plane segment directed from (x1, y1) to (x2, y2).
struct seg_rec {
  double x1, y1, x2, y2;
};
// Integer segment; k1 and k2 travel with the end points unchanged.
struct iseg_rec {
  int32_t x1, y1, k1, x2, y2, k2;
};
static_assert(sizeof(pt2d) == 16 && sizeof(pt3d) == 24 && sizeof(seg_rec) == 32);
static_assert(sizeof(iseg_rec) == 24);

inline constexpr double kRadToDeg = 57.29577951308232;   // 180/π as a double
inline constexpr double kDegToRad = 0.017453292519943295; // π/180 as a double (= atan(1)/45)
// The one conversion of an angle in degrees to radians, for every module.
inline double deg_to_rad(double deg) { return deg * kDegToRad; }

// ---- Direction angles ----------------------------------------------------------------------
// The direction angle of (x1, y1) -> (x2, y2) in [0, 360), or -1 when the points coincide.
// Axis-parallel and exact diagonal directions come out as exact whole numbers.
double vec_angle(double x1, double y1, double x2, double y2);
double seg_angle(const seg_rec& s);
// atan2(y, x) in radians, and 0 when x and y are both exactly 0.
double safe_atan2(double y, double x);

// ---- Plane points and lines ----------------------------------------------------------------
// out = p1 + (p2 - p1) * d / |p2 - p1|; 1 (out untouched) when |p2 - p1| <= 1e-13.
int pt_along(const pt2d& p1, const pt2d& p2, double d, pt2d& out);
int pt_dist(const pt2d& p1, const pt2d& p2, double& out);  // 0
// Shifts the segment by d to the right of its direction; 1 (outs untouched) when too short.
int seg_offset(const pt2d& p1, const pt2d& p2, double d, pt2d& o1, pt2d& o2);
// Distance of q from the segment: 0 foot inside, 1 nearest is p1, 2 nearest is p2.
int pt_seg_dist(const pt2d& p1, const pt2d& p2, const pt2d& q, double& out);
// Distance of q from the infinite line: 0 foot inside, 1 outside, 2 zero-length segment.
int pt_line_foot(const pt2d& p1, const pt2d& p2, const pt2d& q, double& out);
// Both at once: the distance of q from the segment (pt_seg_dist) and from its line (pt_line_foot).
void pt_seg_line_dist(const pt2d& p1, const pt2d& p2, const pt2d& q, double& seg, double& line);
// Line p1p2 against the line through q at angle deg: 0 inside p1p2, 2 outside, 4 parallel.
int line_angle_cross(const pt2d& p1, const pt2d& p2, const pt2d& q, double deg, pt2d& out);
// 4 parallel (no point); else 0 plus 2 when outside p1p2, plus 1 when outside q1q2.
int line_cross(const pt2d& p1, const pt2d& p2, const pt2d& q1, const pt2d& q2, pt2d& out);

// ---- Space points and planes ---------------------------------------------------------------
// Unless a line says otherwise, these return 0.
int pt3_dist(const pt3d& p, const pt3d& q, double& out);
int vec3_dot(const pt3d& a, const pt3d& b, double& out);
// 1 (out untouched) when |v| < 0.00001.
int vec3_unit(const pt3d& v, pt3d& out);
// out = q + d * unit(q - p); -1 when |q - p| < 0.00001.
int pt3_beyond(double d, const pt3d& p, const pt3d& q, pt3d& out);
// Plane a x + b y + c z = d through three points; the normal is not normalised below
// |N|^2 = 0.001 (zero for collinear points). Never fails.
int plane_eq3(const double xs[3], const double ys[3], const double zs[3], double& a, double& b,
              double& c, double& d);
int plane_normal3(const double xs[3], const double ys[3], const double zs[3], pt3d& normal);
int plane_dist(const pt3d& p, const pt3d& p0, const pt3d& n, double& out);
// 1 with t and the point when A-B crosses the plane; 0 otherwise (t written unless parallel).
int seg_plane_hit(const pt3d& a, const pt3d& b, const pt3d& p0, const pt3d& n, double& t,
                  pt3d& out);
int plane_foot(const pt3d& p, const pt3d& p0, const pt3d& n, pt3d& out);
int plane3_foot(const pt3d tri[3], const pt3d& p, pt3d& out);
// Normal of the plane of a space polygon of n vertices: that of its first three vertices
// (plane_normal3), or, where those nearly lie in a line or coincide, the unit normal over all
// vertices (Newell's method). -1 (normal untouched) when the vertices span no plane: fewer
// than three, or all within 1e-9 of the polygon's size of one line.
int poly_plane_normal(const pt3d* v, int n, pt3d& normal);
// Crossing of line PQ with the plane of the polygon (poly_plane_normal, through vertex 0):
// 0 within P-Q, 1 beyond Q, 2 beyond P, -1 parallel, 97 zero-length PQ, 98 vertices spanning
// no plane, 99 fewer than 3.
int seg_plane_cross(const pt3d* poly, const pt3d& p, const pt3d& q, int n, pt3d& out);
// Crossings of the edges of polygon A with the plane of polygon B (an edge's line may be
// followed up to limit beyond its end). Returns the number of points stored in out.
int poly_plane_cross(const pt3d* a, int na, const pt3d* b, int nb, double limit, pt3d* out);
// As poly_plane_cross for the edges 0 and 2 only (at most two points).
int quad_plane_cross(const pt3d* a, int na, const pt3d* b, int nb, double limit, pt3d* out);
// out = p + d * normal of the first three vertices; 99 for fewer than 3 vertices.
int poly_normal_offset(const pt3d* poly, const pt3d& p, double d, int n, pt3d& out);
// Rotation about an axis through (c0, c1): mode 1 z axis (x, y), 2 y axis (x, z),
// otherwise x axis (y, z). A positive angle turns the first coordinate towards the second.
int pt_rotate3d(const pt3d& p, double c0, double c1, pt3d& out, double deg, int mode);
// The cos and sin of an angle of deg degrees, as pt_rotate3d takes them, and the turn of
// pt_rotate3d by an angle given by them: for a caller that turns many points by a few angles.
void pt_turn_cos_sin(double deg, double& ca, double& sa);
void pt_rotate3d_cs(const pt3d& p, double c0, double c1, pt3d& out, double ca, double sa, int mode);

// ---- Plane segment records -----------------------------------------------------------------
// 0 parallel (no point); else 1, plus 4 outside s1, plus 2 outside s2 (an end point is 1).
int seg_cross(const seg_rec& s1, const seg_rec& s2, pt2d& out);
// Moves the segment by d along its left-hand normal; coordinates rounded half away from zero.
int iseg_offset(const iseg_rec& s, int32_t d, iseg_rec& out);
// Lengthens the segment by d at each end; -1 (out untouched) for a zero-length segment.
int seg_extend(const seg_rec& s, double d, seg_rec& out);
// 1 when q lies on the segment within the slope tolerance, else 0.
int pt_on_seg(const pt2d& q, const seg_rec& s, double slope_tol);
// Unit-normal line a x + b y + c = 0 through p1, p2: 1; 0 (outs untouched) when they coincide.
int line_eq2(const pt2d& p1, const pt2d& p2, double& a, double& b, double& c);
// Distance of q from the infinite line p1p2: 0; 1 (out untouched) when p1, p2 coincide.
int pt_line_dist(const pt2d& p1, const pt2d& p2, const pt2d& q, double& out);

// ---- Rounding ------------------------------------------------------------------------------
// The rounded value: rounds |x| to n decimals going up from dropped digit m (5 half up, 10 truncates,
// 0 always adds one step); the sign is restored.
double round_dec(double x, int n, int m);
double add_half(double x);  // x + 0.5 for x >= 0, else x - 0.5
// Half away from zero; values beyond the int32 range are clamped, NaN gives 0.
int32_t round_int(double x);
