// Record layout of the stud and column check of two-by-four walls: KW_CD2X4 with its
// member-designation and failing-member files, and the same layout for the second force set
// (KW_CD24K family). The column stage writes them; the capacity stage rewrites the first
// family; the output viewer lists them.
//
// All numbers are little-endian. Forces from the force files in kN, others in N where noted;
// lengths in cm unless noted; allowable stresses in N/mm2, so that stress x 100 x area (cm2)
// is a force in N. Judgement codes: 0 not checked, 1 OK, 2 NG. Bytes not named are 0.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/load_cases.h"
#include "common/recfile/records/wallforce.h"

enum {
  WF_KW_CD2X4 = 185, WF_KW_CD2X4B = 189, WF_KW_CD2X4N = 195,
  WF_KW_CD24K = 265, WF_KW_CD24KB = 266, WF_KW_CD24KN = 267
};
// The end cases of the record are the wall-end cases of KW_MOW (stud_end_case, wallforce.h).
// Columns of the force table: long-term, seismic +, seismic -, snow, wind +, wind -,
// out-of-plane wind.
constexpr load_case kStudForceCases[] = {LC_LONG,     LC_SEISMIC_POS, LC_SEISMIC_NEG, LC_SNOW,
                                         LC_WIND_POS, LC_WIND_NEG,    LC_WIND_OOP};
enum {
  SF_LONG = load_case_column(kStudForceCases, LC_LONG),
  SF_SEIS_P = load_case_column(kStudForceCases, LC_SEISMIC_POS),
  SF_SEIS_N = load_case_column(kStudForceCases, LC_SEISMIC_NEG),
  SF_SNOW = load_case_column(kStudForceCases, LC_SNOW),
  SF_WIND_P = load_case_column(kStudForceCases, LC_WIND_POS),
  SF_WIND_N = load_case_column(kStudForceCases, LC_WIND_NEG),
  SF_OOP = load_case_column(kStudForceCases, LC_WIND_OOP),
  SF_COLUMNS = std::size(kStudForceCases)
};

#pragma pack(push, 1)

// ---- KW_CD2X4 (185) and family: check of one wall element, 1664 bytes ----------------------
struct kw_cd2x4_rec {
  char name[10];             // label of the column load record of the first joint member
  uint8_t ng[6];             // NG: compression, end compression, bearing, end bearing,
                             //     out-of-plane shear, out-of-plane combined
  uint8_t res_16[2];
  int16_t storey;            // WT_ELM byte 2
  int16_t line;              // WT_ELM byte 1
  int16_t number;            // WT_ELM byte 145
  uint8_t res_24;
  uint8_t dir;               // 0 X, 1 Y
  uint8_t zero_26;
  uint8_t res_27;
  float seismic[4];          // -M top, -M middle, M foot, larger |Q| (seismic parts)
  float wind[4];             // the same of the wind file
  uint8_t res_60[4];
  float end_factor;          // of the force record
  uint8_t res_68[36];
  float heights[5];          // m
  uint8_t res_124[12];
  float thick[3][2];         // per bending set: t (cm), 0
  float length[3][2];        // per bending set: L (cm), 0
  float force_m[3][SF_COLUMNS];  // rows M top, M middle, M foot
  float force_q[3][SF_COLUMNS];  // rows Q top, mean Q, Q foot
  float tau[3][SF_COLUMNS];      // shear stresses of rows 4-6, columns 0-3
  uint8_t tau_over[3][SF_COLUMNS];
  uint8_t res_457[3];
  float zero_460[3][2];
  uint8_t res_484[12];
  uint8_t exterior;
  uint8_t judge[6];          // compression, end compression, bearing, end bearing, oop shear, oop combined
  uint8_t end_judge[STUD_CASES][2];
  char size_name[8];
  uint8_t res_523[2];
  char grade_name[8];
  uint8_t res_533[2];
  uint8_t snow_heavy;        // the heavy-snow combination governs the snow check
  uint8_t right_governs;     // the right opening side governs the end-stud checks
  uint8_t side_set1;         // the opening-side stud governs load set 1
  uint8_t side_set2;
  uint8_t res_539;
  uint8_t side_cap;          // ... the capacity-factor check
  uint8_t oop_width;         // governing tributary width: 0 spacing, 1 left, 2 right
  uint8_t clt;
  uint8_t column;
  uint8_t res_544[16];
  int16_t connector;         // tie-down connector of the storey (KI_WL)
  int16_t wklist;            // WKLIST entry, 0 none
  int16_t hold_down[2];      // WK_KANA entry per end, 0 none
  int16_t anchors[2];
  int16_t anchor_dia[2];     // mm
  int16_t anchor_req[STUD_CASES][2];
  int16_t yield_req[STUD_CASES][2];
  int16_t tie_req[STUD_CASES][2];
  int16_t oop_nails;
  int16_t corner_connector;
  int16_t force_rec;
  int16_t spacing_mm;
  int16_t clt_clist[2];
  uint8_t res_660[24];
  float n_long;              // kN
  uint8_t res_688[4];
  float n_snow;              // kN
  uint8_t res_696[4];
  float n_stud_kn;           // long-term axial force per stud, kN
  uint8_t res_704[12];
  float plies;               // studs at a pier end
  float studs;               // stud count of the pier
  float side_left;           // stud count at the left opening side
  float spacing;             // cm
  float wind_q;
  uint8_t res_736[4];
  float L;                   // pier length, cm
  float pier_h, wall_h, stud_len, lk;  // cm
  float b, d;                // cm
  float I[2], Z[2], r[2];    // strong, weak axis
  float lambda, eta;
  float A;                   // cm2, the end stud group
  float E;                   // master value x 1000
  float F[4];                // Fc, Ft, Fb, Fs
  float Fcv;
  float size_factor;
  float k[4];                // k1, k3, k2, k4
  float fa_long[4];          // compression (with eta), tension, bending, shear
  float fa_short[4];
  float fv[2];               // long-term, short-term bearing
  float fc_plain[2];         // long-term, short-term compression without eta
  float n_stud;              // long-term axial force per stud, N
  float f_left;              // long-term force on the left end stud, N
  float na[2];               // allowable axial force of the stud group, N
  float nb[2];               // allowable bearing force, N
  float tie_cap[4];          // P, 2P of the two connector numbers
  float hd_cap[2];           // hold-down capacity per end, N
  float nt[STUD_CASES][2];   // wall-end tension values, N (negative = tension)
  float nc[STUD_CASES][2];   // wall-end compression values, N
  float oop[3];              // pressure coefficient, tributary width (m), line load
  float oop_gov[4];          // governing width: M, Q, shear stress, combined stress
  float bolt_f[2];           // anchor bolt strength per end
  float bolt_pt[2];          // anchor bolt tension capacity per end
  float med_m[2];            // 1.6, 1.43
  float med_fc[2], med_ft[2], med_fb[2], med_fs[2], med_fv[2];
  float med_na[2], med_nb[2];
  float snow_stud[2];        // snow-case axial force per stud, N
  float snow_side[2];        // snow-case force on the opening-side stud, N
  float a1;                  // section area per stud, cm2
  float m_left;              // load multiplier of the left end stud
  float beam_len[2];         // lengths of the beams adjoining the left and right end, cm
  float ratio_long[4];       // compression, end compression, bearing, end bearing
  uint8_t res_1196[4];
  float ratio_short1[4];     // compression set 1, 0, bearing set 1, 0
  float ratio_short2[3];     // compression set 2, 0, bearing set 2
  float ratio_snow[4];
  float side_right;          // stud count at the right opening side
  float m_right;
  float f_right;             // N
  float plate_ratio[4];      // plate species / stud species: Fc, Ft, Fb, Fs
  uint8_t res_1272[176];
  // CLT end columns, per end (left, right).
  float clt_lk[2], clt_b[2], clt_d[2];
  float clt_i[2][2];         // [b d^3/12, d b^3/12][end]
  float clt_z[2][2];         // [b d^2/6, d b^2/6][end]
  float clt_r[2][2];         // [d/sqrt12, b/sqrt12][end]
  float clt_lambda[2], clt_eta[2], clt_area[2], clt_e[2], clt_fc[2];
  float clt_fc_long[2], clt_fc_short[2];
  uint8_t res_1576[16];
  float clt_fb_short[2], clt_fs_short[2];
  float clt_na_long[2], clt_na_short[2];
  float clt_med_fc[2][2];    // [end][1.6, 1.43]
  float clt_med_na[2][2];
  float clt_hd_cap[2];
};
static_assert(sizeof(kw_cd2x4_rec) == 1664);
static_assert(offsetof(kw_cd2x4_rec, ng) == 10 && offsetof(kw_cd2x4_rec, storey) == 18 &&
              offsetof(kw_cd2x4_rec, number) == 22 && offsetof(kw_cd2x4_rec, dir) == 25 &&
              offsetof(kw_cd2x4_rec, seismic) == 28 && offsetof(kw_cd2x4_rec, wind) == 44 &&
              offsetof(kw_cd2x4_rec, end_factor) == 64 && offsetof(kw_cd2x4_rec, heights) == 104 &&
              offsetof(kw_cd2x4_rec, thick) == 136 && offsetof(kw_cd2x4_rec, length) == 160 &&
              offsetof(kw_cd2x4_rec, force_m) == 184 && offsetof(kw_cd2x4_rec, force_q) == 268 &&
              offsetof(kw_cd2x4_rec, tau) == 352 && offsetof(kw_cd2x4_rec, tau_over) == 436 &&
              offsetof(kw_cd2x4_rec, zero_460) == 460 && offsetof(kw_cd2x4_rec, exterior) == 496 &&
              offsetof(kw_cd2x4_rec, judge) == 497 && offsetof(kw_cd2x4_rec, end_judge) == 503 &&
              offsetof(kw_cd2x4_rec, size_name) == 515 && offsetof(kw_cd2x4_rec, grade_name) == 525 &&
              offsetof(kw_cd2x4_rec, snow_heavy) == 535 && offsetof(kw_cd2x4_rec, side_cap) == 540 &&
              offsetof(kw_cd2x4_rec, column) == 543);
static_assert(offsetof(kw_cd2x4_rec, connector) == 560 && offsetof(kw_cd2x4_rec, hold_down) == 564 &&
              offsetof(kw_cd2x4_rec, anchors) == 568 && offsetof(kw_cd2x4_rec, anchor_dia) == 572 &&
              offsetof(kw_cd2x4_rec, anchor_req) == 576 && offsetof(kw_cd2x4_rec, yield_req) == 600 &&
              offsetof(kw_cd2x4_rec, tie_req) == 624 && offsetof(kw_cd2x4_rec, oop_nails) == 648 &&
              offsetof(kw_cd2x4_rec, corner_connector) == 650 &&
              offsetof(kw_cd2x4_rec, force_rec) == 652 && offsetof(kw_cd2x4_rec, spacing_mm) == 654 &&
              offsetof(kw_cd2x4_rec, clt_clist) == 656 && offsetof(kw_cd2x4_rec, n_long) == 684 &&
              offsetof(kw_cd2x4_rec, n_snow) == 692 && offsetof(kw_cd2x4_rec, n_stud_kn) == 700 &&
              offsetof(kw_cd2x4_rec, plies) == 716 && offsetof(kw_cd2x4_rec, spacing) == 728 &&
              offsetof(kw_cd2x4_rec, wind_q) == 732 && offsetof(kw_cd2x4_rec, L) == 740 &&
              offsetof(kw_cd2x4_rec, lk) == 756 && offsetof(kw_cd2x4_rec, I) == 768 &&
              offsetof(kw_cd2x4_rec, Z) == 776 && offsetof(kw_cd2x4_rec, r) == 784 &&
              offsetof(kw_cd2x4_rec, lambda) == 792 && offsetof(kw_cd2x4_rec, eta) == 796 &&
              offsetof(kw_cd2x4_rec, A) == 800 && offsetof(kw_cd2x4_rec, F) == 808 &&
              offsetof(kw_cd2x4_rec, Fcv) == 824 && offsetof(kw_cd2x4_rec, k) == 832 &&
              offsetof(kw_cd2x4_rec, fa_long) == 848 && offsetof(kw_cd2x4_rec, fa_short) == 864 &&
              offsetof(kw_cd2x4_rec, fv) == 880 && offsetof(kw_cd2x4_rec, fc_plain) == 888 &&
              offsetof(kw_cd2x4_rec, n_stud) == 896 && offsetof(kw_cd2x4_rec, na) == 904 &&
              offsetof(kw_cd2x4_rec, nb) == 912 && offsetof(kw_cd2x4_rec, tie_cap) == 920 &&
              offsetof(kw_cd2x4_rec, hd_cap) == 936 && offsetof(kw_cd2x4_rec, nt) == 944 &&
              offsetof(kw_cd2x4_rec, nc) == 992 && offsetof(kw_cd2x4_rec, oop) == 1040 &&
              offsetof(kw_cd2x4_rec, oop_gov) == 1052 && offsetof(kw_cd2x4_rec, bolt_f) == 1068);
static_assert(offsetof(kw_cd2x4_rec, bolt_pt) == 1076 && offsetof(kw_cd2x4_rec, med_m) == 1084 &&
              offsetof(kw_cd2x4_rec, med_fc) == 1092 && offsetof(kw_cd2x4_rec, med_fv) == 1124 &&
              offsetof(kw_cd2x4_rec, med_na) == 1132 && offsetof(kw_cd2x4_rec, med_nb) == 1140 &&
              offsetof(kw_cd2x4_rec, snow_stud) == 1148 && offsetof(kw_cd2x4_rec, snow_side) == 1156 &&
              offsetof(kw_cd2x4_rec, a1) == 1164 && offsetof(kw_cd2x4_rec, m_left) == 1168 &&
              offsetof(kw_cd2x4_rec, beam_len) == 1172 && offsetof(kw_cd2x4_rec, ratio_long) == 1180 &&
              offsetof(kw_cd2x4_rec, ratio_short1) == 1200 &&
              offsetof(kw_cd2x4_rec, ratio_short2) == 1216 && offsetof(kw_cd2x4_rec, ratio_snow) == 1228 &&
              offsetof(kw_cd2x4_rec, side_right) == 1244 && offsetof(kw_cd2x4_rec, m_right) == 1248 &&
              offsetof(kw_cd2x4_rec, f_right) == 1252 && offsetof(kw_cd2x4_rec, plate_ratio) == 1256 &&
              offsetof(kw_cd2x4_rec, clt_lk) == 1448 && offsetof(kw_cd2x4_rec, clt_i) == 1472 &&
              offsetof(kw_cd2x4_rec, clt_z) == 1488 && offsetof(kw_cd2x4_rec, clt_r) == 1504 &&
              offsetof(kw_cd2x4_rec, clt_lambda) == 1520 && offsetof(kw_cd2x4_rec, clt_fc_long) == 1560 &&
              offsetof(kw_cd2x4_rec, clt_fb_short) == 1592 && offsetof(kw_cd2x4_rec, clt_na_long) == 1608 &&
              offsetof(kw_cd2x4_rec, clt_med_fc) == 1624 && offsetof(kw_cd2x4_rec, clt_med_na) == 1640 &&
              offsetof(kw_cd2x4_rec, clt_hd_cap) == 1656);

// Bytes of the KW_MOW case blocks (of 160) and the tail that the stud check writes.
enum {
  MOW_B_NC0 = 16, MOW_B_NC1 = 24, MOW_B_NT0 = 28, MOW_B_NT1 = 36, MOW_B_CLT_D = 96,
  MOW_B_HOLD = 44, MOW_B_TIE = 46, MOW_B_SCALED = 50, MOW_B_CLT_HOLD = 52, MOW_B_TIES = 62
};
// Tail of the wall-end record that the stud check writes (offsets in the 1056-byte record);
// the bytes between them keep what the wall frame wrote.
enum {
  MOW_T_WKLIST = 960, MOW_T_CONNECTOR = 962, MOW_T_HOLD = 966, MOW_T_CORNER = 970,
  MOW_T_FACTOR = 972, MOW_T_CLT_HW = 976, MOW_T_HD_CAP = 992, MOW_T_BOLT_PT = 1000,
  MOW_T_CAP_FACTOR0 = 1008, MOW_T_SCALED03 = 1012, MOW_T_CAP_FACTOR1 = 1016,
  MOW_T_SCALED45 = 1020, MOW_T_CLT_CAP = 1036, MOW_T_CLT_FACTOR = 1044
};

#pragma pack(pop)
