// Record layouts of the per-storey work files of a project: the inflection-point ratios
// HAN_I, the wind-receiving areas WIND, and the table of the per-storey files with their
// record counts and default contents. The storey table WKAI is in input.h, the storey list
// WEKST in project.h, the drop distances WKOUZSN and the floor areas S_S in engine.h. Every
// reader and writer uses these definitions.
//
// All numbers are little-endian. Per-storey records are stored top first: record 0 belongs
// to the top storey (or the top floor level). Bytes not named here are carried unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/project.h"

// Work-file numbers of the per-storey files (S_S, WKOUZSN, KI_GH and JIS_K are numbered with
// their layouts).
enum {
  WF_HAN_I = 30, WF_KI_WL = 31, WF_SO_GS = 32, WF_KI_QI = 33, WF_O_WARI = 35, WF_SO_GP = 38,
  WF_WIND = 42, WF_KI_HY = 46, WF_KI_MC = 57, WF_KI_HOXY = 59, WF_KI_MG = 60
};

#pragma pack(push, 1)

// ---- HAN_I (30): inflection-point ratios, one record per WKAI row -------------------------
struct han_i_rec {
  char beam_level[8];    // the WKAI names of the row, cut to 5 characters
  char storey[8];
  float ratio[2];        // X, Y
  uint8_t res_24[32];
};
static_assert(sizeof(han_i_rec) == 56);
static_assert(offsetof(han_i_rec, storey) == 8 && offsetof(han_i_rec, ratio) == 16);

// ---- WIND (42): wind data of a storey, one record per storey, top first -------------------
// Pairs are X, Y; X is the wind blowing along X. The given values (q, cf, roof_cf) are the
// designer's; the automatic areas fill area_lower and area_upper. For the storey of record
// r, area_lower is the area of the upper half of the storey itself and area_upper that of
// the part above it (the lower half of the storey above; for record 0 the roof part, which
// the roof dialog edits as the roof wind-receiving area).
struct wind_rec {
  float q[2];            // given velocity pressure (0: computed), N/m2
  float cf[2];           // given force coefficient (0: computed)
  float area_lower[2];   // m2
  float area_upper[2];   // m2
  float roof_cf[2];      // given roof force coefficient (0: computed); record 0
  uint8_t res_40[16];
};
static_assert(sizeof(wind_rec) == 56);
static_assert(offsetof(wind_rec, cf) == 8 && offsetof(wind_rec, area_lower) == 16 &&
              offsetof(wind_rec, area_upper) == 24 && offsetof(wind_rec, roof_cf) == 32);


// ---- KI_QI (33): seismic values given directly, one record per floor level, top first ---
// Pairs are X, Y. A value counts only when `given` is not 0 and the value is not 0.
struct ki_qi_rec {
  float wi[2];           // seismic weight Wi, kN
  float ai[2];           // distribution factor Ai
  float ci[2];           // storey shear coefficient Ci
  float qi[2];           // storey shear Qi, kN
  int16_t given;         // 0: the values are not used
  uint8_t res_34[2];
  float extra_weight[2]; // additional seismic weight of the storey, kN
  float tau[2];          // shear stress given for the storey, N/mm2
  uint8_t res_52[16];
};
static_assert(sizeof(ki_qi_rec) == 68);
static_assert(offsetof(ki_qi_rec, given) == 32 && offsetof(ki_qi_rec, extra_weight) == 36 &&
              offsetof(ki_qi_rec, tau) == 44);

// ---- O_WARI (35): stress increase factors of a floor level, top first ----------------------
// Each group of eight: long-term moment X, Y; long-term shear X, Y; lateral moment X, Y;
// lateral shear X, Y. The first group applies to the beams, the second to the wall piers.
struct o_wari_rec {
  float beam[8];
  float pier[8];
  uint8_t res_64[32];
};
static_assert(sizeof(o_wari_rec) == 96);
static_assert(offsetof(o_wari_rec, pier) == 32);

// ---- SO_GP (38): beam bar cover of a floor level, top first --------------------------------
struct so_gp_rec {
  float dt[2];           // cm, edge to the centroid of the main bars of X, Y beams
  uint8_t res_8[48];
};
static_assert(sizeof(so_gp_rec) == 56);

// ---- KI_MC (57), KI_MG (60): bar-arrangement classes of the wall piers / girders -----------
// Three class bounds of the member size (wall thickness, girder width, mm) per direction and
// the bar-arrangement list entry of each of the four classes they make.
struct ki_mc_rec {
  int16_t bound[2][3];   // mm, per direction X, Y
  uint8_t res_12[4];
  int16_t number[2][4];  // MLWLL (KI_MC) or MLGIR (KI_MG) entries
  uint8_t res_32[48];
};
static_assert(sizeof(ki_mc_rec) == 80);
static_assert(offsetof(ki_mc_rec, number) == 16);

// ---- KI_HY (46): horizontal capacity of a storey, top first ---------------------------------
struct ki_hy_rec {
  float ds[2];           // Ds of X, Y, used when HOKE byte 16 asks for Ds per storey
  uint8_t res_8[248];
};
static_assert(sizeof(ki_hy_rec) == 256);

#pragma pack(pop)

// ---- The per-storey files -------------------------------------------------------------------
// One default value of a per-storey record: an int16 or a float at a byte offset.
struct storey_field {
  uint16_t at;
  bool real;      // float, else int16
  float value;
};

struct storey_file {
  int16_t number;
  const char* form;     // sheet-form name
  int32_t size;         // record bytes
  bool per_storey;      // levels - 1 records (one per storey), else levels (one per level)
  int16_t fields;       // defaults in storey_defaults from `first`
  int16_t first;
};

inline constexpr storey_field storey_defaults[] = {
    // SO_GS
    {0, false, 1}, {4, false, 1}, {8, false, 4}, {10, false, 150}, {12, false, 1820},
    {14, false, 910},
    // KI_WL; the corner nail at 26 is WK_KGTAI record 6 (CN90 into S-P-F framing), a nail
    // master set m1 has, as the ki_wl sheet's default
    {0, false, 1}, {2, false, 4}, {20, false, 2}, {22, false, 1}, {24, false, 1},
    {26, false, 6}, {28, false, 10}, {52, false, 4}, {54, false, 4}, {56, false, 1},
    {58, false, 1},
    // O_WARI: 1.0 in the 16 words from 0 to 60
    {0, true, 1}, {4, true, 1}, {8, true, 1}, {12, true, 1}, {16, true, 1}, {20, true, 1},
    {24, true, 1}, {28, true, 1}, {32, true, 1}, {36, true, 1}, {40, true, 1}, {44, true, 1},
    {48, true, 1}, {52, true, 1}, {56, true, 1}, {60, true, 1},
    // S_S
    {0, true, 0.00001f}, {8, false, 1},
    // SO_GP
    {0, true, 6}, {4, true, 6},
    // KI_MC and KI_MG: class bounds 120, 150, 180 per direction, list numbers 1-4 per class
    {0, false, 120}, {2, false, 150}, {4, false, 180}, {6, false, 120}, {8, false, 150},
    {10, false, 180}, {16, false, 1}, {18, false, 2}, {20, false, 3}, {22, false, 4},
    {24, false, 1}, {26, false, 2}, {28, false, 3}, {30, false, 4},
    // KI_HY
    {0, true, 0.3f}, {4, true, 0.3f},
};

// In the order the reset rebuilds them.
inline constexpr storey_file storey_files[] = {
    {WF_SO_GS, "so_gs", 40, false, 6, 0},     {WF_KI_WL, "ki_wl", 108, false, 11, 6},
    {WF_O_WARI, "o_wari", 96, false, 16, 17}, {WF_S_S, "s_s", 44, false, 2, 33},
    {WF_SO_GP, "so_gp", 56, false, 2, 35},    {WF_KI_MC, "ki_mc", 80, true, 14, 37},
    {WF_KI_MG, "ki_mg", 80, false, 14, 37},   {WF_KI_QI, "ki_qi", 68, false, 0, 0},
    {WF_KI_HOXY, "ki_hoxy", 40, true, 0, 0},  {WF_WIND, "wind", 56, true, 0, 0},
    {WF_KI_HY, "ki_hy", 256, true, 2, 51},    {WF_KI_GH, "ki_gh", 52, false, 0, 0},
};
inline constexpr int storey_file_count = sizeof storey_files / sizeof storey_files[0];

// The entry of file number n, nullptr when n is not a per-storey file.
inline const storey_file* storey_file_find(int n) {
  for (const storey_file& f : storey_files)
    if (f.number == n) return &f;
  return nullptr;
}

// Fill a record of file n (size bytes) with zeros and the file's defaults; a file not in
// the table, and defaults that do not fit, leave zeros.
inline void storey_record_default(int n, void* rec, size_t size) {
  std::memset(rec, 0, size);
  const storey_file* f = storey_file_find(n);
  if (!f) return;
  auto* b = static_cast<unsigned char*>(rec);
  for (int i = 0; i < f->fields; ++i) {
    const storey_field& d = storey_defaults[f->first + i];
    if (d.real) {
      if (d.at + sizeof(float) > size) continue;
      const float v = d.value;
      std::memcpy(b + d.at, &v, sizeof v);
    } else {
      if (d.at + sizeof(int16_t) > size) continue;
      const int16_t v = static_cast<int16_t>(d.value);
      std::memcpy(b + d.at, &v, sizeof v);
    }
  }
}
