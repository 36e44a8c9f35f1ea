// Record layouts of the connection and floor-diaphragm checks of two-by-four storeys: the
// anchor bolts of each frame line KW_ANKA2X4 (193) and its nailing per storey KW_WAUD2X4
// (198), the building overturning record KW_TENTO (194), the top-plate regions KW_SD2X4 (186)
// and the subfloor sheathing lines KW_SPN2X4 (187). The beam-check stage writes them (the
// foundation stage rewrites KW_TENTO for a mat); the viewer reads them.
//
// All numbers are little-endian; every record is zero-filled before it is filled, so bytes
// not named here are 0.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  WF_KW_SD2X4 = 186, WF_KW_SPN2X4 = 187, WF_KW_ANKA2X4 = 193, WF_KW_TENTO = 194,
  WF_KW_WAUD2X4 = 198
};

#pragma pack(push, 1)

// ---- KW_ANKA2X4 (193): anchor bolts through the sill of one frame line, 224 bytes ----------
struct kw_anka2x4_rec {
  uint8_t dir;            // 0 line along X, 1 along Y
  uint8_t storey;         // storey number from 1 of the checked wall
  uint8_t line;           // lattice index of the line / 2
  uint8_t res_3[29];
  int16_t glist;          // GLIST entry of the sill (entry + 1)
  int16_t sunpo;          // WK_SUNPO record of the sill
  int16_t kyodo;          // WK_KYODO record of the sill
  int16_t kdkei;          // WK_KDKEI record of the size
  int16_t dodai;          // WK_DODAI record
  int16_t mtetsu;         // MTETSU record of the bolt
  int16_t n_seismic;      // bolt counts for the seismic and the wind line force
  int16_t n_wind;
  uint8_t res_48[48];
  float t_seismic;        // line forces T1, T2, N
  float t_wind;
  uint8_t res_104[4];
  float l;                // bolt length in the sill, mm
  float fe;               // embedment strength of the sill lumber, N/mm2
  float d;                // bolt diameter, mm
  float steel[3];         // the bolt steel's F and short-term allowables, N/mm2
  float my;               // plastic moment of the bolt, N mm
  float c;                // yield factor
  float py;               // yield capacity of one bolt, N
  float pa;               // allowable capacity of one bolt, N
  uint8_t res_148[76];
};
static_assert(sizeof(kw_anka2x4_rec) == 224);
static_assert(offsetof(kw_anka2x4_rec, glist) == 32 && offsetof(kw_anka2x4_rec, mtetsu) == 42 &&
              offsetof(kw_anka2x4_rec, n_wind) == 46 && offsetof(kw_anka2x4_rec, t_seismic) == 96 &&
              offsetof(kw_anka2x4_rec, t_wind) == 100 && offsetof(kw_anka2x4_rec, l) == 108 &&
              offsetof(kw_anka2x4_rec, fe) == 112 && offsetof(kw_anka2x4_rec, d) == 116 &&
              offsetof(kw_anka2x4_rec, steel) == 120 && offsetof(kw_anka2x4_rec, my) == 132 &&
              offsetof(kw_anka2x4_rec, c) == 136 && offsetof(kw_anka2x4_rec, py) == 140 &&
              offsetof(kw_anka2x4_rec, pa) == 144);

// ---- KW_WAUD2X4 (198): nailing of one frame line of one two-by-four storey, 384 bytes ------
struct kw_waud2x4_rec {
  char storey_name[10];   // KW_NEZI bytes 0-9
  char line_name[10];     // KW_NEZI bytes 10-19
  char nail_name[10];     // WK_KGTAI bytes 0-9
  uint8_t res_30[34];
  int16_t nezi[3];        // KW_NEZI int16 at 100, 102, 104
  int16_t kgtai;          // WK_KGTAI record of the storey's nail
  int16_t n_seismic;      // nail counts n1, n2
  int16_t n_wind;
  int16_t p_seismic;      // pitches p1, p2, mm
  int16_t p_wind;
  uint8_t res_80[48];
  float ends[4];          // line end points x1, y1, x2, y2, m
  float length;           // line length, m
  float q;                // capacity of one nail, N
  float q2;               // 2q, N
  uint8_t res_156[228];
};
static_assert(sizeof(kw_waud2x4_rec) == 384);
static_assert(offsetof(kw_waud2x4_rec, line_name) == 10 &&
              offsetof(kw_waud2x4_rec, nail_name) == 20 && offsetof(kw_waud2x4_rec, nezi) == 64 &&
              offsetof(kw_waud2x4_rec, kgtai) == 70 && offsetof(kw_waud2x4_rec, p_wind) == 78 &&
              offsetof(kw_waud2x4_rec, ends) == 128 && offsetof(kw_waud2x4_rec, length) == 144 &&
              offsetof(kw_waud2x4_rec, q2) == 152);

// ---- KW_TENTO (194): overturning of the building, one record of 176 bytes -----------------
// Lengths m, forces kN, moments kN m. Judgements 1 OK (Mo <= Mr), 2 NG. For a mat foundation
// (mat = 1) the foundation stage replaces the resisting side by the mat's and keeps the
// overturning moments. The wind case resists with the weight without the snow the seismic
// weights hold (a multi-snow area's share of it), with its own balance distances and
// resisting moments; a record without them (wind_own 0, from an engine before them) judged
// the wind against the seismic case's resisting moments.
struct kw_tento_rec {
  uint8_t judge[4];       // seismic X, seismic Y, wind X, wind Y
  uint8_t mat;            // 0 strip foundations, 1 mat
  uint8_t wind_own;       // 1: the wind case's own resisting side at 104-131 is written
  uint8_t res_6[10];
  int16_t strips[2];      // Nx, Ny (0 for a mat)
  uint8_t res_20[28];
  float sigma_s;          // short-term allowable soil pressure
  float bx;               // strip width for X (0 for a mat)
  float w0;               // foundation weight (0 for a mat)
  float lx, ly;           // building lengths (a mat: its extents)
  float x_bal[2];         // balance distances xX, xY (a mat: largest distances dx, dy)
  float mo[2];            // seismic overturning moments X, Y
  float mw[2];            // wind overturning moments X, Y
  float mr[2];            // resisting moments X, Y
  float by;               // strip width for Y
  float w;                // resisting weight of the seismic case: W0 + the seismic weights
  float w_wind;           // resisting weight of the wind case: w without the snow it holds
  float snow_out;         // the snow taken out of w for the wind case
  float x_bal_wind[2];    // the wind case's balance distances (a mat: dx, dy)
  float mr_wind[2];       // the wind case's resisting moments
  uint8_t res_132[44];
};
static_assert(sizeof(kw_tento_rec) == 176);
static_assert(offsetof(kw_tento_rec, mat) == 4 && offsetof(kw_tento_rec, strips) == 16 &&
              offsetof(kw_tento_rec, sigma_s) == 48 && offsetof(kw_tento_rec, lx) == 60 &&
              offsetof(kw_tento_rec, x_bal) == 68 && offsetof(kw_tento_rec, mo) == 76 &&
              offsetof(kw_tento_rec, mw) == 84 && offsetof(kw_tento_rec, mr) == 92 &&
              offsetof(kw_tento_rec, by) == 100 && offsetof(kw_tento_rec, wind_own) == 5 &&
              offsetof(kw_tento_rec, w) == 104 && offsetof(kw_tento_rec, snow_out) == 112 &&
              offsetof(kw_tento_rec, x_bal_wind) == 116 && offsetof(kw_tento_rec, mr_wind) == 124);

// ---- KW_SD2X4 (186): one top-plate region, 616 bytes --------------------------------------
// The X top plate's values are doubles, the Y top plate's floats. Pairs are X, Y.
struct kw_sd2x4_rec {
  char storey[8];         // 5 characters of the WKAI 梁階 name
  char line_lo_x[8];      // X grid line at the region's low-x edge
  char line_lo_y[8];      // Y grid line at the low-y edge
  char line_hi_x[8];
  char line_hi_y[8];
  uint8_t dir;            // 0 X, 1 Y
  uint8_t res_41[23];
  int16_t x_sunpo, x_kyodo, x_kdkei;  // rows of the X top plate
  int16_t y_sunpo, y_kyodo, y_kdkei;  // rows of the Y top plate
  uint8_t res_76[20];
  int32_t corner[6];      // x1, y1, z1, x2, y2, z2, mm
  double x_area;          // cm2
  double x_e;             // E x 1000
  double x_f[4];          // Fc, Ft, Fb, Fs
  double x_k[4];          // their size factors (1.0 without a row)
  double len[2];          // region lengths Lx, Ly, m
  double qi[2];           // Qi of the storey, kN
  double wind[2];         // level wind force
  double q_seismic[2];    // line loads per metre
  double q_wind[2];
  double chord_seismic[2];// chord forces, kN
  double chord_wind[2];
  double x_ta;            // short-term allowable tension of the X top plate, kN
  double x_ca;            // and compression
  double m_seismic[2];    // moments, kN m
  double m_wind[2];
  float y_area;
  float y_e;
  float y_f[4];
  float y_k[4];
  float y_ta;
  float y_ca;
  uint8_t res_408[208];
};
static_assert(sizeof(kw_sd2x4_rec) == 616);
static_assert(offsetof(kw_sd2x4_rec, dir) == 40 && offsetof(kw_sd2x4_rec, x_sunpo) == 64 &&
              offsetof(kw_sd2x4_rec, y_kdkei) == 74 && offsetof(kw_sd2x4_rec, corner) == 96 &&
              offsetof(kw_sd2x4_rec, x_area) == 120 && offsetof(kw_sd2x4_rec, x_f) == 136 &&
              offsetof(kw_sd2x4_rec, x_k) == 168 && offsetof(kw_sd2x4_rec, len) == 200 &&
              offsetof(kw_sd2x4_rec, qi) == 216 && offsetof(kw_sd2x4_rec, wind) == 232 &&
              offsetof(kw_sd2x4_rec, q_seismic) == 248 && offsetof(kw_sd2x4_rec, q_wind) == 264 &&
              offsetof(kw_sd2x4_rec, chord_seismic) == 280 &&
              offsetof(kw_sd2x4_rec, chord_wind) == 296 && offsetof(kw_sd2x4_rec, x_ta) == 312 &&
              offsetof(kw_sd2x4_rec, x_ca) == 320 && offsetof(kw_sd2x4_rec, m_seismic) == 328 &&
              offsetof(kw_sd2x4_rec, m_wind) == 344 && offsetof(kw_sd2x4_rec, y_area) == 360 &&
              offsetof(kw_sd2x4_rec, y_f) == 368 && offsetof(kw_sd2x4_rec, y_k) == 384 &&
              offsetof(kw_sd2x4_rec, y_ta) == 400 && offsetof(kw_sd2x4_rec, y_ca) == 404);

// ---- KW_SPN2X4 (187): subfloor sheathing of one frame line at one floor level, 292 bytes ---
struct kw_spn2x4_rec {
  char storey[8];         // 5 characters of the WKAI 梁階 name
  char line[8];           // 5 characters of the line name (WSPY for X lines, WSPX for Y)
  uint8_t max_seismic;    // 1: the largest seismic transfer of its direction on the level
  uint8_t max_wind;
  uint8_t ng_seismic;     // 1: NG
  uint8_t ng_wind;
  char nail[8];           // first 8 bytes of the WK_KGTAI row
  uint8_t res_28[2];
  uint8_t length_given;   // 1: the line length came from W_SEG2
  uint8_t reduction_given;
  uint8_t res_32[32];
  int16_t pitch;          // nail pitch s, mm
  int16_t board;          // board length B of the line's direction, mm
  int16_t nails;          // nail count n of the line's direction
  int16_t kgtai;          // WK_KGTAI row
  uint8_t res_72[56];
  float seismic[4];       // shear above, below, transfer, per metre (N, N/m)
  float wind[4];
  float length;           // sheathed length L, m
  float q1;               // allowable shear of one nail, N
  float qa;               // allowable shear per metre of the line's direction, N/m
  float r;                // reduction ratio
  uint8_t res_176[116];
};
static_assert(sizeof(kw_spn2x4_rec) == 292);
static_assert(offsetof(kw_spn2x4_rec, max_seismic) == 16 && offsetof(kw_spn2x4_rec, nail) == 20 &&
              offsetof(kw_spn2x4_rec, length_given) == 30 && offsetof(kw_spn2x4_rec, pitch) == 64 &&
              offsetof(kw_spn2x4_rec, kgtai) == 70 && offsetof(kw_spn2x4_rec, seismic) == 128 &&
              offsetof(kw_spn2x4_rec, wind) == 144 && offsetof(kw_spn2x4_rec, length) == 160 &&
              offsetof(kw_spn2x4_rec, qa) == 168 && offsetof(kw_spn2x4_rec, r) == 172);

#pragma pack(pop)
