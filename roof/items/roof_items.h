// The roof items of one storey block (yane_image, common/recfile/records/yaned.h) as the roof
// program uses them: the fields its layouts keep in reserved bytes (selection marks, work
// marks, allocation lists), point views of the coordinates, and appends and removals that
// never pass an array's capacity.
//
// A block keeps every item beyond its counts zero (removals shift and clear, appends fill
// a zero slot), so that clearing a block by its counts clears it whole.
#pragma once
#include <cstdint>
#include <cstring>

#include "common/numerics/geom.h"
#include "common/recfile/records/yaned.h"

enum { ROOF_STOREYS = YANE_FLOORS, ROOF_LOAD_IDS = 20 };

// Selection marks: 1 marked (deletion, re-allocation), 2 marked for a floor list, 8 the
// transfer member.
enum : int16_t { MARK_NONE = 0, MARK_SEL = 1, MARK_FLOOR = 2, MARK_XFER = 8 };
// Kinds of the member that carries a load polygon (xfer_kind).
enum : int16_t { XFER_NONE = 0, XFER_BEAM = 1, XFER_STRUT = 2, XFER_LINE = 3 };

inline pt3d as_pt(const double v[3]) { return {v[0], v[1], v[2]}; }
inline pt2d as_pt2(const double v[3]) { return {v[0], v[1]}; }
inline void set_pt(double v[3], const pt3d& p) {
  v[0] = p.x;
  v[1] = p.y;
  v[2] = p.z;
}

// Two bytes of a reserved area as an int16 (the layouts keep them as bytes).
struct i16_at {
  uint8_t* p;
  operator int16_t() const {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  i16_at& operator=(int16_t v) {
    std::memcpy(p, &v, 2);
    return *this;
  }
};
inline int16_t i16_read(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// ---- fields by item kind ---------------------------------------------------------------------
inline int16_t& sel_of(yane_plane& p) { return p.sel; }
inline int16_t& sel_of(yane_beam& b) { return b.alloc[0]; }
inline int16_t& sel_of(yane_strut& s) { return s.alloc[0]; }
inline int16_t& sel_of(yane_line& l) { return l.alloc[0]; }
inline int16_t& sel_of(yane_poly& p) { return p.roof_3072; }
inline i16_at mark_of(yane_point& p) { return {p.res_24}; }
inline int16_t point_mark(const yane_point& p) { return i16_read(p.res_24); }
inline int16_t sel_value(const yane_plane& p) { return p.sel; }
inline int16_t sel_value(const yane_beam& b) { return b.alloc[0]; }
inline int16_t sel_value(const yane_strut& s) { return s.alloc[0]; }
inline int16_t sel_value(const yane_line& l) { return l.alloc[0]; }
inline int16_t sel_value(const yane_poly& p) { return p.roof_3072; }

// The 20 load-polygon numbers a member holds (1-based, 0 a free slot).
inline int16_t* load_ids(yane_beam& b) { return b.alloc + 1; }
inline int16_t* load_ids(yane_strut& s) { return s.alloc + 1; }
inline int16_t* load_ids(yane_line& l) { return l.alloc + 1; }
inline const int16_t* load_ids(const yane_beam& b) { return b.alloc + 1; }
inline const int16_t* load_ids(const yane_strut& s) { return s.alloc + 1; }
inline const int16_t* load_ids(const yane_line& l) { return l.alloc + 1; }

// Work mark of the automatic load areas: the member lies in the plane being processed.
inline int16_t& in_plane_of(yane_beam& b) { return b.in_plane; }
inline i16_at in_plane_of(yane_strut& s) { return {s.res_66 + 2}; }
inline i16_at in_plane_of(yane_line& l) { return {l.res_90 + 2}; }

// Load polygons: the deleted flag, the carrying member's kind and two kept words.
inline bool poly_deleted(const yane_poly& p) { return p.free_mark != 0; }
inline i16_at xfer_aux_of(yane_poly& p) { return {p.res_3082}; }
inline i16_at poly_flag_of(yane_poly& p) { return {p.res_3082 + 2}; }

// Vertex counts, checked against the arrays (a damaged count reads as what fits).
inline int plane_vertices(const yane_plane& p) { return p.n < 0 ? 0 : (p.n > int(YANE_PLANE_VERTICES) ? int(YANE_PLANE_VERTICES) : p.n); }
inline int poly_vertices(const yane_poly& p) { return p.n < 0 ? 0 : (p.n > int(YANE_POLY_VERTICES) ? int(YANE_POLY_VERTICES) : int(p.n)); }
inline const pt3d* vertices(const yane_plane& p) { return reinterpret_cast<const pt3d*>(p.v); }
inline const pt3d* vertices(const yane_poly& p) { return reinterpret_cast<const pt3d*>(p.v); }
static_assert(sizeof(pt3d) == 3 * sizeof(double));

// Item counts of a block, each checked against its capacity (a damaged block reads as what
// fits).
inline int clamp_count(int32_t c, int cap) { return c < 0 ? 0 : (c > cap ? cap : c); }
inline int n_planes(const yane_image& y) { return clamp_count(y.plane_count, YANE_MAX_PLANES); }
inline int n_beams(const yane_image& y) { return clamp_count(y.beam_count, YANE_MAX_BEAMS); }
inline int n_struts(const yane_image& y) { return clamp_count(y.strut_count, YANE_MAX_STRUTS); }
inline int n_lines(const yane_image& y) { return clamp_count(y.line_count, YANE_MAX_LINES); }
inline int n_polys(const yane_image& y) { return clamp_count(y.poly_count, YANE_MAX_POLYS); }
inline int n_points(const yane_image& y) { return clamp_count(y.point_count, YANE_MAX_POINTS); }

// The input height of new points of the storey (storey_real[0]).
double input_height(const yane_image& y);
void set_input_height(yane_image& y, double h);

// ---- appends and removals --------------------------------------------------------------------
// Each append returns the new item's index, zero-filled, or -1 when the kind's array is full
// (nothing changes). A load polygon reuses the first deleted slot.
int roof_add_plane(yane_image& y);
int roof_add_beam(yane_image& y);
int roof_add_strut(yane_image& y);
int roof_add_line(yane_image& y);
int roof_add_poly(yane_image& y);
int roof_add_point(yane_image& y);
// Plane vertices: false when the plane holds YANE_PLANE_VERTICES already.
bool roof_plane_push(yane_plane& p, const pt3d& v);
bool roof_poly_push(yane_poly& p, const pt3d& v);
// Removals keep the dense kinds dense: the items after i move down one place and the freed
// last slot is cleared. A load polygon is flagged deleted and keeps its slot.
void roof_remove_plane(yane_image& y, int i);
void roof_remove_beam(yane_image& y, int i);
void roof_remove_strut(yane_image& y, int i);
void roof_remove_line(yane_image& y, int i);
void roof_remove_point(yane_image& y, int i);
void roof_delete_poly(yane_image& y, int i);

// The member whose allocation list holds load polygon number k (1-based): roof beams first,
// then struts, then support lines. kind XFER_NONE (index -1) when none, or when k < 1.
struct load_owner {
  int kind = XFER_NONE;
  int index = -1;
};
load_owner load_owner_find(const yane_image& y, int k);
