// Record layouts of the lateral-force results that the output viewer reads: the storey shear
// coefficients KW_JIST, the wall-quantity check per storey KW_2IAW, the elements of the wall
// frame model WT_ELM and their joints WTJT. Only the fields that readers use are named; the
// other bytes belong to the writing stages and are carried unchanged (res_ members).
//
// All numbers are little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

enum { WF_KW_JIST = 129, WF_KW_2IAW = 131, WF_WT_ELM = 139, WF_WTJT = 143 };

#pragma pack(push, 1)

// ---- KW_JIST (129): seismic coefficients of the storey-shear list, one record ------------
constexpr int KW_JIST_VALUES = 11;
struct kw_jist_rec {
  float value[KW_JIST_VALUES];  // bytes 0, 4, ... 40
  uint8_t res_44[8];
};
static_assert(sizeof(kw_jist_rec) == 52);

// ---- KW_2IAW (131): wall quantity check, one record per storey ----------------------------
struct kw_2iaw_rec {
  char label[10];
  uint8_t mark[2];        // X, Y
  int16_t storey;         // floor level
  int16_t judgement;      // 1 X OK, 2 Y OK, 0x04 X quantity OK, 0x08 Y quantity OK
  float floor_area;
  float required[5];      // required values (20 and 24 are the requirement factors)
  float wall_total[2];    // X, Y
  float marked[2];
  float quantity[2];      // wall quantity of X, Y
};
static_assert(sizeof(kw_2iaw_rec) == 64);
static_assert(offsetof(kw_2iaw_rec, storey) == 12 && offsetof(kw_2iaw_rec, required) == 20 &&
              offsetof(kw_2iaw_rec, wall_total) == 40 && offsetof(kw_2iaw_rec, quantity) == 56);

// ---- WT_ELM (139): one record per element of the wall frame model -------------------------
struct wt_elm_rec {
  uint8_t dir;            // 0 X, other Y
  uint8_t line;           // grid line
  uint8_t storey;
  uint8_t res_3[49];
  int32_t end_pos_i;      // position of end I along the line, mm
  uint8_t res_56[4];
  int32_t end_pos_j;      // position of end J, mm
  uint8_t res_64[5];
  uint8_t kind;           // 0 wall pier, 1 beam
  uint8_t res_70[34];
  int32_t force_rec;      // record of the force files
  int16_t end_flag[2];    // ends I and J carry a moment factor (foundation beams)
  int32_t check_rec;      // section-check record (KW_CDAW for piers, KW_GDAW for beams)
  int16_t joint_first;    // first WTJT record of the member
  int16_t joints;         // its joint count (at most WT_JOINTS)
  uint8_t res_120[12];
  int32_t capacity_rec;   // CKW_PCW for piers, CKW_PCG for beams
  uint8_t res_136[9];
  uint8_t member;         // member number
  uint8_t res_146[6];
  int16_t fogkm;          // KW_FOGKM record (1-based), set by the foundation stage
  uint8_t res_154[2];
  int16_t fixed[2];       // ends I and J fixed in the frame
  int32_t cd2x4_rec;      // record of the element's check in KW_CD2X4
  uint8_t res_164[84];
};
constexpr int WT_JOINTS = 128;
static_assert(sizeof(wt_elm_rec) == 248);
static_assert(offsetof(wt_elm_rec, kind) == 69 && offsetof(wt_elm_rec, force_rec) == 104 &&
              offsetof(wt_elm_rec, check_rec) == 112 && offsetof(wt_elm_rec, joint_first) == 116 &&
              offsetof(wt_elm_rec, joints) == 118 && offsetof(wt_elm_rec, capacity_rec) == 132 &&
              offsetof(wt_elm_rec, member) == 145 && offsetof(wt_elm_rec, cd2x4_rec) == 160);
static_assert(offsetof(wt_elm_rec, end_pos_i) == 52 && offsetof(wt_elm_rec, end_pos_j) == 60 &&
              offsetof(wt_elm_rec, end_flag) == 108 && offsetof(wt_elm_rec, fogkm) == 152 &&
              offsetof(wt_elm_rec, fixed) == 156);

// ---- WTJT (143): joints of the wall frame members ----------------------------------------
struct wtjt_rec {
  int16_t x, y;           // lattice cell of the joint
  int16_t level;
  int16_t member;         // member index in the element of the joint's cell
  uint8_t res_8[16];
};
static_assert(sizeof(wtjt_rec) == 24 && offsetof(wtjt_rec, member) == 6);

#pragma pack(pop)
