// Record layouts of the calculation engine's own files and of the small inputs it reads at
// the start of a run: the element count record KICNT, the storey table KW_STOR, the floor
// areas S_S, the drop distances WKOUZSN, the grid-point load file KW_KJP, the label head of
// the member-load records KW_KJG / KW_KJC (KW_GOU / KW_HEN are in stiffness.h). Also
// the named fields of WKHAN2 and the second-value slots of KW_WARN that the engine uses.
// Every reader and writer uses these definitions.
//
// All numbers are little-endian. Bytes not named here are carried unchanged (res_ members).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/stiffness.h"

// Work-file numbers of the engine's files and inputs.
enum {
  WF_JIS_K = 25, WF_S_S = 34, WF_WKOUZSN = 36, WF_HOKE = 44,
  WF_KW_KJGB = 99, WF_KW_KJCB = 100, WF_KW_KJGJ = 119, WF_KW_KJCJ = 120, WF_KICNT = 121,
  WF_KW_KJG = 122, WF_KW_KJC = 123, WF_KW_STOR = 124, WF_KW_MTD = 132, WF_KW_HEN = 133,
  WF_KW_GOU = 134, WF_KW_KJP = 236, WF_WKHAN = 43, WF_KW_WIND = 163,
  WF_KW_WIND2 = 234,
  // The plane-frame result files FQ7FOA to FQ7FOO (common/numerics/frame/frame_results.h).
  WF_FQ7FOA = 199, WF_FQ7FOO = 213
};

// Record sizes of the member-load records (their full layouts belong to the member loads).
enum { KW_KJG_SIZE = 424, KW_KJC_SIZE = 132 };

#pragma pack(push, 1)

// ---- KICNT (121): element counts, one record ---------------------------------------------
// Counts 0-3 come from the model generation; the storey and line counts are the engine's.
enum { KICNT_ELEMENTS = 0, KICNT_BEAMS = 1, KICNT_COLUMNS = 2, KICNT_GIRDERS = 3 };
struct kicnt_rec {
  int32_t count[4];     // WL_ELM records, GL_ELM records, column and girder load records
  int16_t above;        // storeys above ground (RCNT)
  int16_t basement;
  int16_t penthouse;
  int16_t x_lines1;     // X grid lines - 1
  int16_t y_lines1;     // Y grid lines - 1
  uint8_t res_26[2];
};
static_assert(sizeof(kicnt_rec) == 28);
static_assert(offsetof(kicnt_rec, above) == 16 && offsetof(kicnt_rec, penthouse) == 20 &&
              offsetof(kicnt_rec, x_lines1) == 22 && offsetof(kicnt_rec, y_lines1) == 24);

// ---- KW_STOR (124): storey table, one entry per lattice level, entry 0 the lowest --------
struct kw_stor_rec {
  char name[12];        // beam-level name, NUL-terminated
  char name2[10];       // column-level name, NUL-terminated
  int16_t sif;          // 1: floor areas computed in stage 0; 0: taken from S_S
  float h;              // storey height, m, summed within a storey group
  int16_t group;        // storey group (WEKST group index)
  int16_t kind;         // -1 basement, 1 above ground, 2 penthouse, 0 none
  float si;             // floor area, m2
  float csi;            // cantilever-floor area, m2
  float h_drop1;        // h plus the change of the first drop distance from the level below, m
  float h_drop2;        // the same with the second drop distance
};
static_assert(sizeof(kw_stor_rec) == 48);
static_assert(offsetof(kw_stor_rec, name2) == 12 && offsetof(kw_stor_rec, sif) == 22 &&
              offsetof(kw_stor_rec, h) == 24 && offsetof(kw_stor_rec, group) == 28 &&
              offsetof(kw_stor_rec, kind) == 30 && offsetof(kw_stor_rec, si) == 32 &&
              offsetof(kw_stor_rec, csi) == 36 && offsetof(kw_stor_rec, h_drop1) == 40 &&
              offsetof(kw_stor_rec, h_drop2) == 44);

// ---- S_S (34): floor areas given per storey, the top storey's record last -----------------
struct s_s_rec {
  float area;           // floor area, m2
  float cant_area;      // cantilever-floor area, m2
  int16_t computed;     // 0: the areas here apply; else the engine computes them
  uint8_t res_10[34];
};
static_assert(sizeof(s_s_rec) == 44);
static_assert(offsetof(s_s_rec, computed) == 8);

// ---- WKOUZSN (36): drop distances, one record per WEKST row ------------------------------
struct wkouzsn_rec {
  char beam_level[8];   // copies of the WKAI names of the row
  char storey[8];
  int32_t drop1;        // first drop distance, mm
  int32_t drop2;        // second drop distance, mm
  uint8_t res_24[32];
};
static_assert(sizeof(wkouzsn_rec) == 56);
static_assert(offsetof(wkouzsn_rec, drop1) == 16 && offsetof(wkouzsn_rec, drop2) == 20);

// ---- KW_KJP (236): grid-point loads, one record per floor level, Y line, X line -----------
struct kw_kjp_rec {
  int16_t x;            // X grid-line index
  int16_t y;            // Y grid-line index
  int16_t level;        // floor-level index
  uint8_t res_6[194];
};
static_assert(sizeof(kw_kjp_rec) == 200);
// Point loads of members framing into a wall-frame beam at the node, set by the wall frame:
// floats long-term at KJP_POINT + KJP_POINT_DIR x direction, snow 4 bytes after it.
enum { KJP_POINT = 40, KJP_POINT_DIR = 16 };

// The head of KW_KJG / KW_KJC (`kj_label_head`) and the whole records are in memload.h.
// Float fields of KW_KJC summed by the run's closing log: axial force under vertical loads and
// under the seismic weight.
enum { KJC_AXIAL_LOAD = 64, KJC_AXIAL_SEISMIC = 72 };

// KW_GOU (134) and KW_HEN (133) are in stiffness.h.

// ---- KW_WIND (163): wind load per storey, record pos for storey pos (0 the top) ------------
struct kw_wind_rec {
  char name[10];         // storey name
  uint8_t drift_ng[2];   // stiffness stage: 1 when the wind drift of X, Y fails
  float q[2];            // q of the level below the storey, N/m2, X and Y
  float cf[2];           // force coefficient of that level
  float force[2];        // storey wind force, kN
  float kz[2];           // height distribution factor of that level
  float drift[2];        // stiffness stage: storey drift under the wind storey shear, cm
  int32_t r[2];          // stiffness stage: its reciprocal drift angle
  uint8_t res_60[8];
};
static_assert(sizeof(kw_wind_rec) == 68);
static_assert(offsetof(kw_wind_rec, drift_ng) == 10 && offsetof(kw_wind_rec, drift) == 44 &&
              offsetof(kw_wind_rec, r) == 52);
static_assert(offsetof(kw_wind_rec, q) == 12 && offsetof(kw_wind_rec, cf) == 20 &&
              offsetof(kw_wind_rec, force) == 28 && offsetof(kw_wind_rec, kz) == 36);

// ---- KW_WIND2 (234): the detailed wind sheet per storey (up = level above, low = below) ----
struct kw_wind2_rec {
  char name[10];
  uint8_t number;        // N - pos - skipped storeys
  uint8_t computed;      // 1 when the storey is higher than 500 mm
  uint8_t roughness;     // 1-4
  uint8_t top;           // 1 for the top storey
  uint8_t bottom_added;  // 1 when the bottom-storey addition was made
  uint8_t res_15[5];
  float q_low[2];
  float q_up[2];
  float z_low;  uint8_t res_40[4];
  float z_up;   uint8_t res_48[4];
  float h;      uint8_t res_56[4];
  float zb;     uint8_t res_64[4];
  float zg;     uint8_t res_72[4];
  float alpha;  uint8_t res_80[4];
  float kz_low[2];
  float kz_up[2];
  float area_upper[2];
  float area_lower[2];
  float qcf_up[2];
  float qcf_low[2];
  float cf_up[2];        // rounded to 3 decimals
  float cf_low[2];
  float upper_force[2];  // kN
  float lower_force[2];
  float force[2];
  float shear[2];
  float v0;              // m/s, before the factor
  float v0_factor;       // 1.2 or 1.0
  float force_added[2];  // storey force plus lower force (bottom-storey addition only)
  float e;
  float er;
  uint8_t res_204[20];
};
static_assert(sizeof(kw_wind2_rec) == 224);
static_assert(offsetof(kw_wind2_rec, number) == 10 && offsetof(kw_wind2_rec, bottom_added) == 14 &&
              offsetof(kw_wind2_rec, q_low) == 20 && offsetof(kw_wind2_rec, q_up) == 28 &&
              offsetof(kw_wind2_rec, z_low) == 36 && offsetof(kw_wind2_rec, z_up) == 44 &&
              offsetof(kw_wind2_rec, h) == 52 && offsetof(kw_wind2_rec, zb) == 60 &&
              offsetof(kw_wind2_rec, zg) == 68 && offsetof(kw_wind2_rec, alpha) == 76 &&
              offsetof(kw_wind2_rec, kz_low) == 84 && offsetof(kw_wind2_rec, kz_up) == 92 &&
              offsetof(kw_wind2_rec, area_upper) == 100 && offsetof(kw_wind2_rec, area_lower) == 108 &&
              offsetof(kw_wind2_rec, qcf_up) == 116 && offsetof(kw_wind2_rec, qcf_low) == 124 &&
              offsetof(kw_wind2_rec, cf_up) == 132 && offsetof(kw_wind2_rec, cf_low) == 140 &&
              offsetof(kw_wind2_rec, upper_force) == 148 && offsetof(kw_wind2_rec, lower_force) == 156 &&
              offsetof(kw_wind2_rec, force) == 164 && offsetof(kw_wind2_rec, shear) == 172 &&
              offsetof(kw_wind2_rec, v0) == 180 && offsetof(kw_wind2_rec, v0_factor) == 184 &&
              offsetof(kw_wind2_rec, force_added) == 188 && offsetof(kw_wind2_rec, e) == 196 &&
              offsetof(kw_wind2_rec, er) == 200);

#pragma pack(pop)

// ---- Fields of WKHAN2 (84) read by the stage driver ---------------------------------------
// Byte 46: 1 selects the wall-end force step of the stress stage.
inline uint8_t wkhan2_wall_end(const wkhan2_rec& r) { return r.head.model; }
// Byte 66: route 2 (design with stress increase factors); any non-zero value forbids the
// capacity stage, 1 selects the end-value step of the stress stage.
inline uint8_t wkhan2_route2(const wkhan2_rec& r) { return r.route2; }

// The record the installed WKHAN2 form writes when it is first opened (its items' defaults):
// what a project without the record is calculated with. The record is not among the files a
// new project copies, so a project has none until its form has been opened once.
inline wkhan2_rec wkhan2_form_defaults() {
  wkhan2_rec r{};
  r.head.q_unit = 1960;
  r.head.drift_div = 120;
  r.head.sunpo = 4;
  r.head.kyodo = 3;
  r.head.grade[0] = r.head.grade[1] = r.head.grade[2] = 1;
  r.head.soil = 50.0f;
  r.head.defl_div = 250;
  r.head.defl_mm = 20;
  r.defl_increase = 1;
  r.ductility = 1.0f;
  r.defl_factor = 2.0f;
  r.wall_qty_factor = 1.0f;
  r.drift_limit = 150;
  return r;
}

// ---- Second-value slots of KW_WARN (158): 14 float32 from byte 604 -----------------------
// Slots 8 and 9 hold two int16 each (the pairs of directions X and Y).
enum { KW_WARN_SECONDS = 14, KW_WARN_SECOND_AT = 604 };
static_assert(KW_WARN_SECOND_AT + 4 * KW_WARN_SECONDS == sizeof(kw_warn_rec));
inline void kw_warn_second_put(kw_warn_rec& r, int slot, const void* four_bytes) {
  std::memcpy(reinterpret_cast<unsigned char*>(&r) + KW_WARN_SECOND_AT + 4 * slot, four_bytes, 4);
}
inline void kw_warn_second_get(const kw_warn_rec& r, int slot, void* four_bytes) {
  std::memcpy(four_bytes, reinterpret_cast<const unsigned char*>(&r) + KW_WARN_SECOND_AT + 4 * slot,
              4);
}
