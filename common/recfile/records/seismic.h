// Record layouts of the seismic stages: the per-line seismic weights KW_SUI, the storey
// shear records KW_JIS, and the wall shear reinforcement of wall-type concrete storeys per
// storey (KW_YOKO) and per short wall pier (KW_TATE). KW_JIST and KW_2IAW are in lateral.h.
// Every reader and writer uses these definitions.
//
// All numbers are little-endian; loads in kN.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/lateral.h"

enum { WF_MLWLL = 104, WF_KW_SUI = 127, WF_KW_JIS = 128, WF_KW_YOKO = 141, WF_KW_TATE = 142 };

#pragma pack(push, 1)

// ---- KW_SUI (127): seismic weights of one frame line at one floor level, 44 bytes ----------
// (NX + NY) x NL records: lines along X first (line t at NL x t + z), then the lines along Y
// (NL x (t + NY) + z).
struct kw_sui_rec {
  int16_t tn;           // line number
  int16_t hk;           // 0 line along X, 1 line along Y
  int16_t kn;           // floor level, 0 the lowest
  int16_t zid;          // storey number of the level
  float s;              // seismic floor loads carried by the line's wall piers
  float g;              // further permanent loads of those piers
  float t;              // loads of the seismic case only
  float w;              // wall weights: walls carried plus the piers' self-weight shares
  float wpr[2];         // carried wall weight + half the own piers; half the piers above
  float ws;             // w + s
  float tl;             // s + g + t + w
  float ntl;            // tl of this level and every higher level of the line
};
static_assert(sizeof(kw_sui_rec) == 44);
static_assert(offsetof(kw_sui_rec, s) == 8 && offsetof(kw_sui_rec, wpr) == 24 &&
              offsetof(kw_sui_rec, ws) == 32 && offsetof(kw_sui_rec, ntl) == 40);

// ---- KW_JIS (128): seismic force of one storey in one direction, 84 bytes ------------------
// Record 2s + d is storey s (0 the lowest) in direction d (0 X, 1 Y).
struct kw_jis_rec {
  char name[10];        // storey name, NUL-terminated
  int16_t storey;       // storey number s
  float h;              // storey height, m
  int16_t kind;         // -1 basement, 0 ground-level row, 1 above ground, 2 penthouse
  uint8_t res_18[2];
  float wi;             // seismic weight Wi
  float win;            // Wi with the wall continuity ratio; below ground the weight above
  float twi;            // sum of Wi of this storey and every storey above
  float twin;           // sum of win of the below-ground rows
  float alpha;          // weight ratio
  float ai;             // distribution factor Ai
  float ci;             // storey shear coefficient
  float qi;             // storey shear
  float si;             // qi minus qi of the storey above
  float wi_area;        // wi per floor area, kN/m2
  float area;           // floor area, m2
  float k;              // horizontal seismic coefficient of a below-ground row
  float wd;             // own weight of a below-ground row
  float depth;          // depth of a basement storey below the ground-level row, m
  float kw;             // copy of k
  float pi;             // k times the own weight of a below-ground row
};
static_assert(sizeof(kw_jis_rec) == 84);
static_assert(offsetof(kw_jis_rec, h) == 12 && offsetof(kw_jis_rec, kind) == 16 &&
              offsetof(kw_jis_rec, wi) == 20 && offsetof(kw_jis_rec, alpha) == 36 &&
              offsetof(kw_jis_rec, qi) == 48 && offsetof(kw_jis_rec, area) == 60 &&
              offsetof(kw_jis_rec, k) == 64 && offsetof(kw_jis_rec, depth) == 72 &&
              offsetof(kw_jis_rec, pi) == 80);

// ---- KW_YOKO (141): horizontal shear reinforcement of one storey, 660 bytes -----------------
// Wall kind k of direction d (0 X, 1 Y) at element 2k + d of each array.
constexpr int YOKO_KINDS = 10;
struct kw_yoko_rec {
  char name[10];                  // storey name
  int16_t to;                     // minimum wall thickness, mm
  int16_t lwo[2];                 // standard wall quantity of X, Y, cm/m2 (truncated)
  int16_t kinds[2];               // wall kinds of X, Y
  float lw[YOKO_KINDS * 2];       // provided wall length per floor area, cm/m2
  float pso[YOKO_KINDS * 2];      // standard shear reinforcement ratio, %
  float ps[YOKO_KINDS * 2];       // required shear reinforcement ratio, %
  float t[YOKO_KINDS * 2];        // wall thickness, cm
  float x[YOKO_KINDS * 2];        // largest bar spacing, cm
  int16_t type[YOKO_KINDS * 2];   // arrangement type of the kind's master
  int16_t kei1[YOKO_KINDS * 2];   // first horizontal bar diameter, mm
  int16_t kei2[YOKO_KINDS * 2];   // second horizontal bar diameter, mm
  int16_t pich[YOKO_KINDS * 2];   // bar pitch, mm
  int16_t han[YOKO_KINDS * 2];    // 1 when pich <= 10 x, else 0
  int16_t raised[YOKO_KINDS * 2]; // 1 when ps was raised to the lower bound
};
static_assert(sizeof(kw_yoko_rec) == 660);
static_assert(offsetof(kw_yoko_rec, to) == 10 && offsetof(kw_yoko_rec, kinds) == 16 &&
              offsetof(kw_yoko_rec, lw) == 20 && offsetof(kw_yoko_rec, pso) == 100 &&
              offsetof(kw_yoko_rec, ps) == 180 && offsetof(kw_yoko_rec, t) == 260 &&
              offsetof(kw_yoko_rec, x) == 340 && offsetof(kw_yoko_rec, type) == 420 &&
              offsetof(kw_yoko_rec, kei1) == 460 && offsetof(kw_yoko_rec, kei2) == 500 &&
              offsetof(kw_yoko_rec, pich) == 540 && offsetof(kw_yoko_rec, han) == 580 &&
              offsetof(kw_yoko_rec, raised) == 620);

// ---- KW_TATE (142): vertical bars of one short wall pier, 44 bytes -------------------------
struct kw_tate_rec {
  uint8_t dir;          // 0 wall along X, 1 wall along Y
  char line[8];         // name of the grid line the wall stands on
  uint8_t res_9[3];
  int16_t number;       // number of the wall along its line, from 1
  char storey[10];      // storey name
  float t;              // wall thickness, cm
  float l;              // wall length, cm
  float area;           // required vertical reinforcement, cm2
  int16_t bars;         // number of vertical bars
  int16_t d[2];         // vertical bar diameters, mm
  uint8_t res_42[2];
};
static_assert(sizeof(kw_tate_rec) == 44);
static_assert(offsetof(kw_tate_rec, line) == 1 && offsetof(kw_tate_rec, number) == 12 &&
              offsetof(kw_tate_rec, storey) == 14 && offsetof(kw_tate_rec, t) == 24 &&
              offsetof(kw_tate_rec, area) == 32 && offsetof(kw_tate_rec, bars) == 36 &&
              offsetof(kw_tate_rec, d) == 38);

#pragma pack(pop)
