// The floor-region outline model: one distribution call describes its floor as a closed ring
// of sides along the lattice edges around the region, each side split into member pieces that
// follow the members of the edge's element, with a shared table of 3-D nodes at the piece
// ends. Also the geometric routines on pieces that the floor distribution, the cantilever
// floors and the load-area solver use.
//
// The model is one process-global instance (load_area()); load_area_reset clears its counters
// before every distribution call.
#pragma once
#include <cstdint>

#include "common/numerics/geom.h"

enum {
  LA_REGIONS = 11, LA_SIDES = 128, LA_PIECES = 32, LA_NODES = 257, LA_RESID = 11,
  LA_MAX_SIDES = 127
};
// Piece flag of the virtual piece of a dividing line.
constexpr uint32_t LA_VIRTUAL = 0x1000;

// One member piece of a side.
struct el_a {
  int16_t elp[4];       // edge cell x, y, level and member index (virtual: RESID record, 0, 0,
                        // the dividing line's list entry)
  uint32_t flags;       // member flag word & 0x807, or LA_VIRTUAL
  int16_t slm;          // start point in the outline point list, -1 for a piece of <= 3 mm
  int16_t lp[2];        // start and end node
  double md_l[2][3];    // start and end offset vectors, mm
};

// One side of a region.
struct elsm {
  int16_t p;            // 0 walked forward, 1 reversed
  int16_t strip_width;  // strip width of the edge, mm (0 none)
  int16_t elp[3];       // edge cell; (0, 0, 0) for a virtual side
  int16_t lp[2];        // start and end node
  int16_t wn[2];        // previous and next side
  int16_t el_an;        // pieces
  el_a piece[LA_PIECES];
};

struct skn {
  int16_t mpn;          // sides, 0 region not used
  elsm side[LA_SIDES];
  int16_t c[3];         // origin panel
  int16_t lst;          // floor list entry, 1-based, 0 none
};

// Line-end record of a dividing line: per end 1 or 2 piece references (region, side, piece).
struct resid_rec {
  uint8_t n[2];
  int16_t ps[2][2][3];
};

struct load_area_rec {
  skn region[LA_REGIONS];
  int32_t zp[LA_NODES][3];
  int16_t zp_n = 0;     // node counter
  int16_t region_n = 0; // region counter (the region being built)
  int16_t rs_cnt = 0;   // line-end records
  resid_rec rs[LA_RESID];
};

load_area_rec& load_area();
// Clears the three counters (the driver's reset before each distribution call).
void load_area_reset();
// Clears the whole model (memload_reset, between test cases).
void load_area_clear();

// Builds region 0 from the panel's floor region: 0, -1 (the outline cannot be built from
// the element records), -2 (a model limit is exceeded).
int region_outline(int x, int y, int z);
// Pieces of one side of the region being built and the nodes between them: 0, -1, -2.
int side_members(int16_t reverse, int16_t side, int16_t first, int16_t last, int x, int y, int z);
// 3-D start and end of member m of edge (x, y, z) in walk order. Returns 0.
int member_ends(int16_t reverse, int x, int y, int z, int m, int32_t out[6]);
// Plan start and end point of a piece: 1 when it is longer than 3 mm, else 0.
int area_edge_dpts(int region, int side, int piece, double out[4]);
// 3-D start and end point of a piece (node plus rounded offset). Returns 0.
int area_edge_ipts(int region, int side, int piece, int32_t out[6]);
// Prepares a vector for truncation so that it rounds half away from zero.
void vec3_round(double v[3]);
// Line crossing code of a1a2 with b1b2 (0 on both; 1, 2, 3 outside; 4 parallel) and point.
int seg_cross_pt(const pt2d& a1, const pt2d& a2, const pt2d& b1, const pt2d& b2, pt2d& out);
// Height at a plan point of a sloped outline whose side start points are v[0 .. n-1], in
// whole millimetres (rounded half away from zero).
double outline_z(double x, double y, int16_t n, const pt3d* v);
// Full line of the girder a piece belongs to: 2 virtual piece, 1 line in out, 0 the member is
// its girder's only member, -1 no line.
int girder_line(int region, int side, int piece, int ex, int ey, int ez, int m, int32_t out[6]);
// The member's ends lengthened by its girder's end lengths: 1, or 0 (virtual piece or a
// member without plan length; out untouched).
int member_ends_ext(int region, int side, int piece, int32_t out[6]);

// Member search at a corner point (cantilever floors and dividing lines).
struct member_ref {
  int16_t x, y, z, m;
};
struct member_cand {
  int16_t x, y, m;
  uint8_t end;          // 0 the corner lies at or towards the member's start, 1 its end
  uint8_t wall_column;
  double dist;
};
enum { LA_CANDS = 32 };
// 0 within 5 mm of a, 1 within 5 mm of b, -1 off the segment, else the nearer end.
int pt_seg_end(const pt2d& a, const pt2d& b, const pt2d& q);
// Chooses among n candidates: 1 when exactly one was chosen (out holds it), else 0.
int cand_pick(int end, int ex, int ey, int n, const member_cand* c, member_ref& out);
// The member under corner q on level z: 1 when exactly one was chosen, else 0; pt = q.
int end_member_find(int end, int ex, int ey, int ez, const pt2d& q, member_ref& out, pt2d& pt);

// Builds the floors of a divided region as regions 1 and up and switches region 0 off; pass 0
// floors, 1 lower floors. The number of floors skipped because a dividing line's end lies on
// no member, or -1 when the node table or the line-end records are full.
int floor_divide(int x, int y, int z, int pass);
// The side of the region being built becomes the virtual side of a dividing line a -> b;
// fills a new line-end record. 0, or -1 when the records are full.
int area_new(int16_t a, int16_t b, int side, int16_t dir, int16_t entry, const member_ref& ha,
             const member_ref& hb);
// Appends the outline sides of region 0 between the two hits at side index count.
int outline_copy(int& count, const member_ref& h0, const member_ref& h1, int16_t a, int16_t b);
int area_offset_reset();
