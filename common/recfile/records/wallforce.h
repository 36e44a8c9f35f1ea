// Record layouts of the wall frame's force files: the wall-force record KW_FOW (piers) and the
// girder-force record KW_FOG (wall beams and girders) with their sibling files of the other
// analysis cases, and the wall-end force record KW_MOW of the two-by-four piers with its
// family. The wall-frame builder writes them at each element's force-record number (WT_ELM
// byte 104); the beam, column, capacity and foundation stages and the output viewer read them.
//
// Every force array holds four components: 0 long-term, 1 snow, 2 the horizontal load of the
// file's case, 3 not used (0). Moments in kN·m, forces in kN unless stated.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/load_cases.h"

enum {
  WF_KW_FOG = 136, WF_KW_FOW = 137, WF_KW_MOW = 146, WF_KW_WFOG = 147, WF_KW_WFOW = 148,
  WF_KW_HSTWJ = 232, WF_KW_HSTWW = 233, WF_KW_FOW2 = 260, WF_KW_FOG2 = 261,
  WF_KW_WFOW2 = 262, WF_KW_WFOG2 = 263, WF_KW_MOW2 = 264, WF_KW_MOW00 = 271,
  WF_KW_MOW01 = 272, WF_KW_MOW10 = 273, WF_KW_MOW11 = 274, WF_KW_MOW20 = 275,
  WF_KW_MOW21 = 276, WF_KW_MOWA = 278, WF_KW_MOW2A = 279, WF_KW_GSEPA = 231, WF_KW_OVH = 235
};
// Girder and wall forces of the seismic and wind cases under the B and the J load sets.
enum {
  WF_KW_FOGB = 244, WF_KW_FOWB = 245, WF_KW_WFOGB = 246, WF_KW_WFOWB = 247, WF_KW_FOGJ = 256,
  WF_KW_FOWJ = 257, WF_KW_WFOGJ = 258, WF_KW_WFOWJ = 259
};
// Components of every force array: the long-term and the snow case, then the horizontal load
// of the file's own case, then one not used (the arrays hold four).
constexpr load_case kWallForceCases[] = {LC_LONG, LC_SNOW};
enum {
  FC_LONG = load_case_column(kWallForceCases, LC_LONG),
  FC_SNOW = load_case_column(kWallForceCases, LC_SNOW),
  FC_HORIZONTAL = std::size(kWallForceCases),
  FC_COMPONENTS = FC_HORIZONTAL + 2
};
static_assert(FC_LONG == 0 && FC_SNOW == 1 && FC_HORIZONTAL == 2 && FC_COMPONENTS == 4);

#pragma pack(push, 1)

// ---- KW_FOG (136) and siblings: forces of a wall beam or girder, 80 bytes -----------------
// End moments: a beam fixed at both ends under a downward uniform load has ML = -wL²/12 and
// MR = +wL²/12; MC = M0 - (MR - ML) / 2. End shears: QL is minus the left reaction, QR the
// right reaction (the load files' convention), so a downward load gives QL < 0 < QR.
struct kw_fog_rec {
  float ML[4];
  float MC[4];
  float MR[4];
  float QL[4];
  float QR[4];
};
static_assert(sizeof(kw_fog_rec) == 80);
static_assert(offsetof(kw_fog_rec, MC) == 16 && offsetof(kw_fog_rec, MR) == 32 &&
              offsetof(kw_fog_rec, QL) == 48 && offsetof(kw_fog_rec, QR) == 64);

// ---- KW_FOW (137) and siblings: forces of a wall pier, 104 bytes --------------------------
// Horizontal pier moments are negative for a positive shear: M_top = -(1 - y) Q h,
// M_btm = -y Q h (y the inflection-point ratio, h the mean height).
struct kw_fow_rec {
  float N[4];             // axial force (0, 1 from the pier's column load)
  float M_top[4];
  float M_mid[4];
  float M_btm[4];
  float Q_top[4];         // shear used for the head moment
  float Q_btm[4];         // shear used for the foot moment
  float pier_above;       // 0.5 when a pier stands directly above, else 1.0
  float n_seismic;        // axial force under the seismic weights
};
static_assert(sizeof(kw_fow_rec) == 104);
static_assert(offsetof(kw_fow_rec, M_top) == 16 && offsetof(kw_fow_rec, M_mid) == 32 &&
              offsetof(kw_fow_rec, M_btm) == 48 && offsetof(kw_fow_rec, Q_top) == 64 &&
              offsetof(kw_fow_rec, Q_btm) == 80 && offsetof(kw_fow_rec, pier_above) == 96 &&
              offsetof(kw_fow_rec, n_seismic) == 100);

// ---- KW_MOW (146) and family: wall-end forces of a two-by-four pier, 1056 bytes ----------
// One slot per wall-end case, in this order: the seismic and the wind case (LC_SEISMIC_*,
// LC_WIND_* of the load-case table), each again with the heavy-snow addition (LC_SNOW), then
// the capacity forces (LC_CAPACITY) and the capacity forces with snow; the capacity stage
// writes the last two, zero until it runs. The stud and column check keeps its end results
// in the same cases. Forces in N, moments in N·m. The values of the left wall end are T_neg
// and floats 3, 6, 7, 10, 24; of the right end T_pos and floats 4, 5, 8, 9, 25.
enum stud_end_case : int {
  SE_SEISMIC, SE_WIND, SE_SNOW_SEISMIC, SE_SNOW_WIND, SE_CAPACITY, SE_SNOW_CAPACITY, STUD_CASES
};
enum {
  MOW_M_BASE = 0, MOW_T_POS = 1, MOW_T_NEG = 2, MOW_N_END_A = 3, MOW_N_END_B = 7,
  MOW_N_FRAME = 24, MOW_FLOATS = 40, MOW_SLOTS = STUD_CASES
};
struct mow_slot {
  float v[MOW_FLOATS];
};
struct kw_mow_rec {
  mow_slot slot[MOW_SLOTS];
  int16_t member_code;    // the pier's first element member's value at byte 282
  uint8_t res_962[62];
  float n_copy[3];        // long-term, snow and seismic-weight axial force, kN
  uint8_t res_1036[20];
};
static_assert(sizeof(mow_slot) == 160);
static_assert(sizeof(kw_mow_rec) == 1056);
static_assert(offsetof(kw_mow_rec, member_code) == 960 && offsetof(kw_mow_rec, n_copy) == 1024);

// ---- KW_GSEPA (231): one split of a beam under a pier standing on it, 28 bytes -----------
// The splits of one beam form a chain from WT_ELM byte 188 (record + 1) in the order made.
struct kw_gsepa_rec {
  float a;                // m, from the previous split (or the beam's extended start) to the pier
  float b;                // m, from the pier to the beam's extended end
  float ab;               // a + b
  int32_t before;         // girder-force record + 1 of the piece before the pier
  int32_t after;          // the piece after it; once followed: the next KW_GSEPA record + 1
  uint8_t zero;
  uint8_t followed;       // 1 when a further split follows
  uint8_t res_22[2];
  int32_t pier;           // index of the splitting pier within its frame line
};
static_assert(sizeof(kw_gsepa_rec) == 28);
static_assert(offsetof(kw_gsepa_rec, before) == 12 && offsetof(kw_gsepa_rec, followed) == 21 &&
              offsetof(kw_gsepa_rec, pier) == 24);

// ---- KW_OVH (235): a pier standing on a lower pier with an offset, 68 bytes --------------
// Blocks of the seismic, wind and capacity cases (LC_SEISMIC_*, LC_WIND_*, LC_CAPACITY of the
// load-case table, in the order of the wall-frame calls of those cases): the share M0 of the
// upper pier's foot moment, the eccentric moment M1 = -N e, M1 - M0 and 0; per case also
// M1 / |e| (0 for e 0).
enum { OVH_SEISMIC, OVH_WIND, OVH_CAPACITY, OVH_CASES };
struct kw_ovh_rec {
  uint8_t beyond;         // 1 when the upper pier starts at or beyond the lower pier's end
  uint8_t res_1[3];
  float e;                // m
  float block[OVH_CASES][4];
  float m1_e[OVH_CASES];
};
static_assert(sizeof(kw_ovh_rec) == 68);
static_assert(offsetof(kw_ovh_rec, e) == 4 && offsetof(kw_ovh_rec, block) == 8 &&
              offsetof(kw_ovh_rec, m1_e) == 56);

#pragma pack(pop)
