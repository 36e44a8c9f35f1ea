// Record layout of the roof data set YANED and the in-memory roof model of one floor level
// (yane_image). The roof program writes it; the input program, the model generation program,
// the engine and the viewer read it, and some write it back. Every reader and writer uses
// these definitions.
//
// All numbers are little-endian; coordinates are doubles in mm in the building's plan system.
// Payload bytes not named here belong to the roof program and are carried unchanged.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/limits.h"

enum { WF_YANED = 230 };

// YANE_FLOORS, the floor slots of a record, is in limits.h.
enum { YANED_RECSIZE = 4232, YANED_HEAD = 8, YANED_PAYLOAD = 4224 };
// Item kinds and the capacities of a floor's arrays.
enum { YK_PLANE = 1, YK_BEAM = 2, YK_STRUT = 3, YK_LINE = 4, YK_POLY = 5, YK_POINT = 6 };
enum {
  YANE_MAX_PLANES = 300, YANE_MAX_BEAMS = 500, YANE_MAX_STRUTS = 500, YANE_MAX_LINES = 500,
  YANE_MAX_POLYS = 500, YANE_MAX_POINTS = 10240, YANE_POINTS_PER_REC = 64
};
// Allocation lists: entries 1 to 20 name load-allocation polygons (1-based), 0 or less none.
enum { YANE_ALLOC = 21 };

// Every layout below is naturally aligned: the asserts hold without packing, so the payloads
// keep their 8-byte alignment inside yane_image.

// ---- record head and record 0 ---------------------------------------------------------------
struct yaned_head {
  int32_t floor;     // floor level + 1 (1-10); 0 in record 0
  int32_t kind;      // YK_*; 0 in record 0
};
static_assert(sizeof(yaned_head) == YANED_HEAD);

struct yaned_floor_hdr {
  int32_t planes, beams, struts, lines, polys, points;  // item counts
  int32_t plane_word;     // roof-plane block word (roof program)
  int32_t beam_word;      // roof-beam block word (roof program)
  double set1[4];         // floor settings tables of the roof program
  int32_t set2[8];
  int32_t set3[8];
  int16_t set4[16];
  uint8_t set5[32];
};
static_assert(sizeof(yaned_floor_hdr) == 192);
static_assert(offsetof(yaned_floor_hdr, plane_word) == 24 && offsetof(yaned_floor_hdr, set1) == 32 &&
              offsetof(yaned_floor_hdr, set2) == 64 && offsetof(yaned_floor_hdr, set3) == 96 &&
              offsetof(yaned_floor_hdr, set4) == 128 && offsetof(yaned_floor_hdr, set5) == 160);

struct yaned_rec {
  yaned_head head;
  uint8_t payload[YANED_PAYLOAD];
};
static_assert(sizeof(yaned_rec) == YANED_RECSIZE);

// Record 0: the head (0, 0) and the ten floor headers.
struct yaned_rec0 {
  yaned_head head;
  yaned_floor_hdr floor[YANE_FLOORS];
  uint8_t res_1928[YANED_RECSIZE - YANED_HEAD - 192 * YANE_FLOORS];
};
static_assert(sizeof(yaned_rec0) == YANED_RECSIZE);
static_assert(offsetof(yaned_rec0, floor) == 8);

// ---- item payloads ----------------------------------------------------------------------
enum { YANE_PLANE_VERTICES = 64 };
struct yane_plane {       // kind 1, roof plane
  double v[YANE_PLANE_VERTICES][3];  // vertices
  int16_t sel;            // selection mark (roof program)
  int16_t slist;          // SLIST entry (1-based) of the plane, 0 none
  uint8_t res_1540[1148];
  int32_t n;              // vertex count, at most YANE_PLANE_VERTICES
  uint8_t res_2692[4];
};
static_assert(sizeof(yane_plane) == 2696);
static_assert(offsetof(yane_plane, sel) == 1536 && offsetof(yane_plane, slist) == 1538 &&
              offsetof(yane_plane, n) == 2688);

struct yane_beam {        // kind 2, roof beam
  double p1[3], p2[3];    // start and end point
  int16_t alloc[YANE_ALLOC];
  int16_t support_level;
  int16_t in_plane;       // work mark of the roof program
  int16_t glist;          // GLIST entry (1-based) of the beam, 0 none
  uint8_t res_96[1104];
};
static_assert(sizeof(yane_beam) == 1200);
static_assert(offsetof(yane_beam, alloc) == 48 && offsetof(yane_beam, support_level) == 90 &&
              offsetof(yane_beam, glist) == 94);

struct yane_strut {       // kind 3, roof strut
  double pos[3];
  int16_t alloc[YANE_ALLOC];
  uint8_t res_66[1094];
  float total[3];         // load totals of load kinds 0, 1, 2 (engine)
  uint8_t res_1172[4];
};
static_assert(sizeof(yane_strut) == 1176);
static_assert(offsetof(yane_strut, alloc) == 24 && offsetof(yane_strut, total) == 1160);

struct yane_line {        // kind 4, support line
  double p1[3], p2[3];
  int16_t alloc[YANE_ALLOC];
  uint8_t res_90[1110];
};
static_assert(sizeof(yane_line) == 1200);
static_assert(offsetof(yane_line, alloc) == 48);

enum { YANE_POLY_VERTICES = 128 };
struct yane_poly {        // kind 5, load-allocation polygon
  double v[YANE_POLY_VERTICES][3];  // vertices
  int16_t roof_3072;      // roof program
  int16_t free_mark;      // 1 deleted slot that may be reused, 0 in use
  int16_t slist;          // SLIST entry (1-based) whose loads the polygon carries
  int16_t n;              // vertex count
  int16_t target;         // kind naming it: 1 roof beam, 2 strut, 3 support line, 0 none
  uint8_t res_3082[1142];
};
static_assert(sizeof(yane_poly) == YANED_PAYLOAD);
static_assert(offsetof(yane_poly, free_mark) == 3074 && offsetof(yane_poly, slist) == 3076 &&
              offsetof(yane_poly, n) == 3078 && offsetof(yane_poly, target) == 3080);

struct yane_point {       // kind 6, registered point
  double pos[3];
  uint8_t res_24[8];
};
static_assert(sizeof(yane_point) == 32);

// ---- in-memory roof model of one floor level (natural alignment, 5,037,296 bytes) ----------
struct yane_image {
  int32_t plane_count, plane_word;
  yane_plane planes[YANE_MAX_PLANES];
  int32_t beam_count, beam_word;
  yane_beam beams[YANE_MAX_BEAMS];
  int32_t strut_count, strut_extra;   // strut_extra is not stored in the file
  yane_strut struts[YANE_MAX_STRUTS];
  int32_t line_count;
  yane_line lines[YANE_MAX_LINES];
  int32_t poly_count;
  yane_poly polys[YANE_MAX_POLYS];
  int32_t point_count;
  yane_point points[YANE_MAX_POINTS];
  int32_t set1[32];       // the file keeps the first 8 words (4 doubles)
  int32_t set2[32];       // the file keeps 8
  int32_t set3[32];       // the file keeps 8
  int16_t set4[64];       // the file keeps 16
  uint8_t set5[256];      // the file keeps 32
};
static_assert(sizeof(yane_image) == 5037296);
