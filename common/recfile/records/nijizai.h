// Record layout of the secondary-member results KW_2JIZAI (190): one record per checked member
// of WK_2JIZAI, read by the output viewer's member lists.
//
// Little-endian. Lengths cm, areas cm2, section moduli cm3, moments of inertia cm4, stresses
// and strengths N/mm2, line loads N/m, forces N, moments N·cm, deflections cm. Judgements:
// 1 OK, 2 NG; cases: 1 long-term, 2 short-term, 3 creep. Bytes not named are 0.
#pragma once
#include <cstddef>
#include <cstdint>

enum { WF_KW_2JIZAI = 190 };

// Secondary member kinds: byte 10 of the input record WK_2JIZAI, copied to byte 30 here.
enum nijizai_kind : uint8_t {
  NK_RAFTER = 0,        // たる木(一般): simple span, slope-corrected
  NK_EAVES_RAFTER = 1,  // たる木(軒): cantilever, slope-corrected
  NK_BEAM = 2,          // 梁(一般): simple span
  NK_CANTILEVER = 3,    // 梁(片持)
  NK_SNOW_BEAM = 4,     // no name in the lists: long-term load plus short-term snow, no wind
  NK_JOIST = 5,         // 根太: long-term load only, no snow
  NK_STUD = 6,          // たて枠: built-up stud, axial force with buckling and wind bending
  NK_WIND_BEAM = 7,     // 耐風梁: wind only, bent about the member's width
};

#pragma pack(push, 1)

struct kw_2jizai_rec {
  char name[8];
  uint8_t res_8[2];
  char size_name[8];      // first 8 bytes of the WK_SUNPO record
  uint8_t res_18[2];
  char grade_name[8];     // first 8 bytes of the WK_KYODO record
  uint8_t res_28[2];
  uint8_t kind;           // member kind 0-7
  uint8_t axial_mark;     // stud: governing N below its Na
  uint8_t shear_mark;
  uint8_t bending_mark;   // stud: combined compression and bending
  uint8_t res_34;
  uint8_t axial_case;     // stud: 1 when long-term N >= short-term N
  uint8_t shear_case, bending_case;
  uint8_t defl_case;      // 1 long-term, 2 short-term, 3 creep
  char remark[20];
  uint8_t res_59[13];
  int16_t pieces;
  int16_t input_40;       // copied from the input record
  uint8_t res_76[20];
  float b, d;             // after the exchange
  float width;            // tributary width
  float span;
  float pitch;            // rise per 10
  float e_percent;        // as entered
  uint8_t res_120[4];
  float wind_height, wind_c;
  float jc, jb, jt, js;   // size adjustment factors used
  float bending_factor;
  float fc_base, ft_base, fb_base, fs_base;  // after the glulam size factor
  float fc_l, fc_s, ft_l, ft_s, fb_l, fb_s, fs_l, fs_s;
  float e;                // N/mm2
  float alpha_e;          // N/mm2
  float a, z, i;          // the pieces together
  float wind_c2;
  float q;                // velocity pressure, N/m2
  float q_width;          // q x width, N/m
  float dead, live, live_defl, snow_l, snow_s;  // as used, N/m2
  float w_long, w_defl, w_wind, w_snow_l, w_snow_s;  // line loads, N/m
  float omega_l, omega_d, omega_s;                   // design loads, N/m
  float moment;           // governing moment, N·cm
  float stud_shear;       // stud: shear from the wind, N
  uint8_t res_292[16];
  float slope;            // slope factor
  float k_long, k_short;  // strength coefficients with the snow factors
  float size_factor;      // glulam size factor
  float shape_factor, creep_factor;
  float axial[4];         // stud: the four components, kN
  uint8_t res_348[8];
  float defl_alpha;       // deflection with αE (stud: stud deflection)
  float defl_long, defl_short, defl_creep;
  uint8_t res_372[64];
  float n_long, n_short, n_max;   // stud, N
  float gyration, eta, lambda;    // stud
  float fk_l, fk_s;               // stud
  float na_l, na_s;               // stud, N
  float m_short, q_short;         // governing moment (N·cm) and shear (N)
  float sigma;            // bending stress (stud: combined stress)
  float tau;
  float delta;            // governing deflection
  float m_long, q_long;
  uint8_t res_504[96];
};
static_assert(sizeof(kw_2jizai_rec) == 600);
static_assert(offsetof(kw_2jizai_rec, size_name) == 10 && offsetof(kw_2jizai_rec, grade_name) == 20 &&
              offsetof(kw_2jizai_rec, kind) == 30 && offsetof(kw_2jizai_rec, defl_case) == 38 &&
              offsetof(kw_2jizai_rec, remark) == 39 && offsetof(kw_2jizai_rec, pieces) == 72 &&
              offsetof(kw_2jizai_rec, b) == 96 && offsetof(kw_2jizai_rec, e_percent) == 116 &&
              offsetof(kw_2jizai_rec, wind_height) == 124 && offsetof(kw_2jizai_rec, jc) == 132 &&
              offsetof(kw_2jizai_rec, bending_factor) == 148 && offsetof(kw_2jizai_rec, fc_base) == 152 &&
              offsetof(kw_2jizai_rec, fc_l) == 168 && offsetof(kw_2jizai_rec, fs_s) == 196 &&
              offsetof(kw_2jizai_rec, e) == 200 && offsetof(kw_2jizai_rec, a) == 208 &&
              offsetof(kw_2jizai_rec, wind_c2) == 220 && offsetof(kw_2jizai_rec, q) == 224 &&
              offsetof(kw_2jizai_rec, dead) == 232 && offsetof(kw_2jizai_rec, snow_s) == 248 &&
              offsetof(kw_2jizai_rec, w_long) == 252 && offsetof(kw_2jizai_rec, w_snow_s) == 268 &&
              offsetof(kw_2jizai_rec, omega_l) == 272 && offsetof(kw_2jizai_rec, moment) == 284 &&
              offsetof(kw_2jizai_rec, stud_shear) == 288 && offsetof(kw_2jizai_rec, slope) == 308 &&
              offsetof(kw_2jizai_rec, k_long) == 312 && offsetof(kw_2jizai_rec, size_factor) == 320 &&
              offsetof(kw_2jizai_rec, axial) == 332 && offsetof(kw_2jizai_rec, defl_alpha) == 356 &&
              offsetof(kw_2jizai_rec, defl_creep) == 368 && offsetof(kw_2jizai_rec, n_long) == 436 &&
              offsetof(kw_2jizai_rec, gyration) == 448 && offsetof(kw_2jizai_rec, fk_l) == 460 &&
              offsetof(kw_2jizai_rec, na_l) == 468 && offsetof(kw_2jizai_rec, m_short) == 476 &&
              offsetof(kw_2jizai_rec, sigma) == 484 && offsetof(kw_2jizai_rec, delta) == 492 &&
              offsetof(kw_2jizai_rec, m_long) == 496 && offsetof(kw_2jizai_rec, q_long) == 500);

#pragma pack(pop)
