// Roof loads onto the members of the wall lattice: the load-allocation polygons of the roof
// model hung on support lines become loads on the wall-top members along each line, those
// hung on struts become point loads on the members under each strut, and those hung on roof
// beams become beam end reactions that are put as point loads on the members under the
// beam ends. One implementation serves the engine (yane_load_pass) and the model generation
// program (its floor-division passes); the differences are the lattice access and the rules
// in roof_rules.
#pragma once
#include <cstdint>
#include <string>

#include "common/numerics/geom.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/yaned.h"
#include "common/memload/kj.h"

// ---- roof beams ---------------------------------------------------------------------------
// End reactions of the roof beams of a floor level, one record per beam in the member-load
// girder form: load kind 0 at YS_K, kind 1 at YS_J, kind 2 at S_S, element [end].
kjgw_rec* yane_beam_loads(int s);
// Zeroes the roof-beam table of every level (memload_reset).
void yane_beam_loads_clear();
// Reaction of load kind k (0-2) at end e of roof beam b of level s; 0 for any other k or an
// index outside the table. roof_beam_result is the same value under the roof program's name.
float kjgw_value(int s, int b, int e, int k);
inline float roof_beam_result(int s, int b, int e, int k) { return kjgw_value(s, b, e, k); }

// One polygon piece onto one member. kind 0 beam (girder record), 1 wall column (column
// record); seg the member's start and end, piece the polygon piece (both in one frame, mm);
// entry the piece's slab-list entry (1-based); s the floor level. 0, or -1 when a member end
// does not project onto the piece's plane (nothing handed).
int wj_poly_beam(int kind, const pt3d seg[2], const pt3d* piece, int n, int entry, int s,
                 void* record);
// Polygons of the roof beams of level s (roof model y) into yane_beam_loads(s), then the five
// sweeps that pass the reactions on to the beams, struts and support lines that carry them.
// Returns the number of beams whose load rests on nothing (each logged).
int wj_yanehari(int s, const yane_image& y);

// One member under a support line.
struct yane_line_member {
  double p1[3], p2[3];   // start and end, mm
  int32_t kind;          // 1 wall column, 0 wall beam or girder
  int32_t recno;         // load-record number + 1 (0: the member takes no load)
};
static_assert(sizeof(yane_line_member) == 56);
enum { YANE_LINE_MEMBERS = 1024, YANE_POINT_MEMBERS = 8 };
// The polygons of support line d (1-based) of level s onto the listed members, into the
// member-load arrays of the state owner. area, when given, receives for each allocation entry
// 1-20 the area (mm2) handed to members, and true_area the polygon's own true area (0 for an
// entry naming no polygon). 0, also when d < 1.
int yane_line_load(int s, const yane_image& y, int d, const yane_line_member* list, int count,
                   double* area = nullptr, double* true_area = nullptr);

// ---- point loads on members ---------------------------------------------------------------
// A member as elm_load_item sees it: the edge's two nodes and the member's segment (mm).
struct roof_member_setup {
  int32_t node[2][3];
  int32_t seg[2][3];
};
// The roof point load of a strut share or a beam end: a special-load entry of shape 18 at
// pos mm from the edge's node 1 with the three load kinds.
tlist_load_rec roof_point_load(const float kinds[3], int32_t pos);
// Adds point load `load` into the member's girder (g) or column (c) record by the member's
// flag word: 1 for a foundation beam (nothing added), else 0.
int elm_load_item(const roof_member_setup& setup, uint32_t flags, kjgw_rec* g, kjcw_rec* c,
                  const tlist_load_rec& load);

// ---- the pass -----------------------------------------------------------------------------
// The lattice the pass walks. cell nullptr outside the lattice; elm the element of an edge
// cell; node the plan position (mm) of a node cell; beam_len the length of a beam element.
struct roof_lattice {
  int32_t nx2 = 0, ny2 = 0, levels = 0;
  const idseg_rec* (*cell)(int x, int y, int z) = nullptr;
  elm_rec* (*elm)(int x, int y, int z) = nullptr;
  bool (*node)(int x, int y, int z, double out[3]) = nullptr;
  bool (*beam_len)(int32_t gl_rec, int32_t& length) = nullptr;
};
// What a roof load that reaches no member, or a polygon not wholly distributed, reports.
enum roof_lost_kind { ROOF_LOST_STRUT, ROOF_LOST_BEAM_END, ROOF_LOST_AREA };
struct roof_rules {
  // Model generation: members of walls standing on floors take no roof load unless they are
  // beams, and beam members of one beam element along a support line form one item.
  bool plan = false;
  // Called for a strut or beam end with load and no member under it (p its plan point) and
  // for an allocation polygon of a support line whose distributed area differs from its true
  // area by more than 3000 mm2 (number: the polygon, 1-based). nullptr: a run-log line.
  void (*lost)(roof_lost_kind kind, int s, int number, const double p[3]) = nullptr;
};
// The members found under one point of a level.
struct roof_support {
  int16_t cell[3];
  int16_t member;
  int32_t recno;
  int32_t strut;          // strut through which a beam end's member was taken, -1 none
  uint32_t flags;
  roof_member_setup setup;
};
// Members of edge (x, y, z) under plan point p appended to out (room for YANE_POINT_MEMBERS,
// count n); ends: the acceptance test of roof-beam ends. Returns the number appended.
int roof_point_members(const roof_lattice& lat, const roof_rules& rules, const yane_image& y,
                       int x, int y_, int z, const double p[3], bool ends, roof_support* out,
                       int& n);
// The roof loads of level s of the ten images `model` into the member-load arrays. 0.
int yane_storey_load(const roof_lattice& lat, const roof_rules& rules, int s, yane_image* model);

// The roof model of a pass (roof_model_cache, kj.h): parsed once, and parsed again only when
// the set was replaced (its record count, header record or last record differ from those last
// parsed or written). Images are allocated only for the floor levels the set holds.
// The roof model into cache.images; yaned_read's result (0 no roof data, -1 not trusted).
int roof_model_load(roof_model_cache& cache);
// Writes cache.images back (yaned_write) and keeps the bytes written; yaned_write's result.
int roof_model_store(roof_model_cache& cache);
// Frees the images.
void roof_model_free(roof_model_cache& cache);

// Length (mm) of GL_ELM record rec: false when there is none.
bool gl_elm_length(int32_t rec, int32_t& len);
// One roof pass over the member-load files (column, girder) of its set: the records are read
// into the member-load arrays (KICNT counts), every level gets its roof loads, and the records
// are written back; with write_back the roof model is written back once, after the last level
// that changed it (the strut totals are the only values changed; each level changes only its
// own image, so one write leaves what a write after each level would). roof_mode is module B's
// pass mode. 0.
int roof_load_run(const roof_lattice& lat, const roof_rules& rules, int column_file,
                  int girder_file, bool write_back, int16_t roof_mode);
// The engine's pass: mode 0 KW_KJCW2 / KW_KJGW2 and the roof model written back, any other
// mode KW_KJCWB / KW_KJGWB and the roof model left as it is. The lattice and node positions
// are the program's loaded model (ml_lattice), the beam lengths GL_ELM of the project and the
// elements the bound accessor. 0.
int yane_load_pass(int mode);
