// Result record of the timber lintel and beam check, KW_GD2X4 (184), with the same layout in
// KW_GD2X4B (188, members marked for listing), KW_GD2X4N (196, failing members), KW_GD242 (277,
// second pass) and KW_GDHY (268, capacity stage). The record of one member is zeroed before it
// is filled; bytes not named here stay 0.
//
// Lengths cm, moments kN·m, shears kN, stresses N/mm², A cm², Z cm³, I cm⁴. The tables of
// three rows by seven columns hold row 0 the left end, 1 the centre, 2 the right end; columns
// in the record order GDC_* (long-term, snow, seismic +, seismic −, wind +, wind −,
// out-of-plane wind). The snow moments are stored with their sign reversed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/load_cases.h"

enum { WF_KW_GD2X4 = 184, WF_KW_GD2X4B = 188, WF_KW_GD2X4N = 196, WF_KW_GD242 = 277,
       WF_KW_GDHY = 268 };
// Columns of the record's tables.
constexpr load_case kGd2x4Cases[] = {LC_LONG,     LC_SNOW,     LC_SEISMIC_POS, LC_SEISMIC_NEG,
                                     LC_WIND_POS, LC_WIND_NEG, LC_WIND_OOP};
enum {
  GDC_LONG = load_case_column(kGd2x4Cases, LC_LONG),
  GDC_SNOW = load_case_column(kGd2x4Cases, LC_SNOW),
  GDC_SEIS_POS = load_case_column(kGd2x4Cases, LC_SEISMIC_POS),
  GDC_SEIS_NEG = load_case_column(kGd2x4Cases, LC_SEISMIC_NEG),
  GDC_WIND_POS = load_case_column(kGd2x4Cases, LC_WIND_POS),
  GDC_WIND_NEG = load_case_column(kGd2x4Cases, LC_WIND_NEG),
  GDC_OOP = load_case_column(kGd2x4Cases, LC_WIND_OOP),
  GDC_COUNT = std::size(kGd2x4Cases)
};
// Deflection NG bits (byte 10).
enum : uint8_t { GD_DEFL_LONG = 1, GD_DEFL_SNOW = 2, GD_DEFL_OOP = 4 };

#pragma pack(push, 1)

struct kw_gd2x4_rec {
  char name[10];            // label of the member's girder load record
  uint8_t ng_defl;          // GD_DEFL_* bits (the second evaluation may store 1)
  uint8_t ng_bend;          // non-zero: NG
  uint8_t ng_shear;         // non-zero: NG
  uint8_t depth_error;      // 1: the member is deeper than its maximum depth
  uint8_t res_14[2];
  int16_t storey;           // WT_ELM level
  int16_t line;             // WT_ELM frame line
  int16_t position;         // WT_ELM position number (byte 145)
  uint8_t res_22;
  uint8_t dir;              // 0 X, 1 Y
  uint8_t gdxy;             // GDXY byte 4 (X) or 5 (Y)
  uint8_t res_25[39];
  float fog[4];             // seismic frame forces: left face, centre, right face moment, end shear
  float wfog[4];            // the same of the wind frame forces
  float span;               // between wall centres: half widths + clear span
  float clear_span;         // l', the span of the deflection limits
  float x_left, x_centre, x_right;  // positions of the faces and the centre from the left node
  float b[3], d[3];         // width and depth of one piece
  float de[3];              // depth of the load record's section less the cover
  float j[3];               // 7/8 de
  float M[3][GDC_COUNT];
  float Q[3][GDC_COUNT];
  uint8_t res_332[12];
  double n;                 // member count
  double res_352[2];
  double H, q, cf, kz;      // out-of-plane wind: storey height m, kN/m², 0.8, height factor
  double ix, iy, zx, zy, a; // of the group
  double e;                 // N/mm²
  double F[4];              // Fc, Ft, Fb, Fs
  double count_factor;      // 1.15 for three or more pieces
  double size_factor[4];    // of Fc, Fb, Ft, Fs (in this order)
  double f_long[4];         // Fc, Ft, Fb (Lfb), Fs (Lfs)
  double f_short[4];        // Fc, Ft, Fb (sfb), Fs (sfs)
  uint8_t res_584[8];
  float sigma[3][GDC_COUNT];
  float tau[3][GDC_COUNT];
  // Largest over the positions, in the order long-term, seismic +, seismic −, snow, wind +,
  // wind −, out-of-plane wind.
  float sigma_max[7];
  float tau_max[7];
  float glulam_factor;
  float defl_long, defl_snow, defl_oop, defl_upper;  // cm
  uint8_t res_836[12];
  float proposed_n;         // re-sizing proposal
  float max_depth;          // cm, 0 none
  float fc_medium[2];       // F·1.6/3 and F·1.43/3 with the factors
  float ft_medium[2];
  float fb_medium[2];
  float fs_medium[2];
  float defl_factor;        // deflection increase applied to the long-term and snow values
  uint8_t res_892[212];
  uint8_t outer_wall;       // out-of-plane wind applies
  char size_name[10];       // WK_SUNPO
  char grade_name[10];      // WK_KYODO
  char proposed_size[10];   // re-sizing proposal
  uint8_t lintel;           // 1: no beam-list entry (a lintel of the opening list)
  uint8_t res_1136[32];
  int16_t sunpo;            // WK_SUNPO record, 1-based
  int16_t kyodo;            // WK_KYODO record, 1-based
  uint8_t res_1172[60];
};
static_assert(sizeof(kw_gd2x4_rec) == 1232);
static_assert(offsetof(kw_gd2x4_rec, ng_defl) == 10 && offsetof(kw_gd2x4_rec, depth_error) == 13 &&
              offsetof(kw_gd2x4_rec, storey) == 16 && offsetof(kw_gd2x4_rec, position) == 20 &&
              offsetof(kw_gd2x4_rec, dir) == 23 && offsetof(kw_gd2x4_rec, gdxy) == 24 &&
              offsetof(kw_gd2x4_rec, fog) == 64 && offsetof(kw_gd2x4_rec, wfog) == 80 &&
              offsetof(kw_gd2x4_rec, span) == 96 && offsetof(kw_gd2x4_rec, x_right) == 112 &&
              offsetof(kw_gd2x4_rec, b) == 116 && offsetof(kw_gd2x4_rec, d) == 128 &&
              offsetof(kw_gd2x4_rec, de) == 140 && offsetof(kw_gd2x4_rec, j) == 152 &&
              offsetof(kw_gd2x4_rec, M) == 164 && offsetof(kw_gd2x4_rec, Q) == 248 &&
              offsetof(kw_gd2x4_rec, n) == 344 && offsetof(kw_gd2x4_rec, H) == 368 &&
              offsetof(kw_gd2x4_rec, kz) == 392 && offsetof(kw_gd2x4_rec, ix) == 400 &&
              offsetof(kw_gd2x4_rec, a) == 432 && offsetof(kw_gd2x4_rec, e) == 440 &&
              offsetof(kw_gd2x4_rec, F) == 448 && offsetof(kw_gd2x4_rec, count_factor) == 480 &&
              offsetof(kw_gd2x4_rec, size_factor) == 488 && offsetof(kw_gd2x4_rec, f_long) == 520 &&
              offsetof(kw_gd2x4_rec, f_short) == 552 && offsetof(kw_gd2x4_rec, sigma) == 592 &&
              offsetof(kw_gd2x4_rec, tau) == 676 && offsetof(kw_gd2x4_rec, sigma_max) == 760 &&
              offsetof(kw_gd2x4_rec, tau_max) == 788 && offsetof(kw_gd2x4_rec, glulam_factor) == 816 &&
              offsetof(kw_gd2x4_rec, defl_long) == 820 && offsetof(kw_gd2x4_rec, defl_upper) == 832 &&
              offsetof(kw_gd2x4_rec, proposed_n) == 848 && offsetof(kw_gd2x4_rec, max_depth) == 852 &&
              offsetof(kw_gd2x4_rec, fc_medium) == 856 && offsetof(kw_gd2x4_rec, fs_medium) == 880 &&
              offsetof(kw_gd2x4_rec, defl_factor) == 888 && offsetof(kw_gd2x4_rec, outer_wall) == 1104 &&
              offsetof(kw_gd2x4_rec, size_name) == 1105 && offsetof(kw_gd2x4_rec, grade_name) == 1115 &&
              offsetof(kw_gd2x4_rec, proposed_size) == 1125 && offsetof(kw_gd2x4_rec, lintel) == 1135 &&
              offsetof(kw_gd2x4_rec, sunpo) == 1168 && offsetof(kw_gd2x4_rec, kyodo) == 1170);

#pragma pack(pop)
