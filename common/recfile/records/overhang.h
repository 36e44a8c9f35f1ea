// OHAN_BSAN (240, member design) and OHAN_KSAN (241, hardware design): one record per designed
// overhang in each file, the two differing only in the live loads used. The head holds the
// inputs, the section and the strengths; then the node table, the support reactions of the
// seven combinations, the member results of the seven load cases and of the combinations, the
// span summaries and the span checks. Each table has its own bytes: the support blocks follow
// the node table. Lengths of the section cm, of the model m, forces kN, moments kN·m,
// displacements cm, strengths N/mm2; bytes not named are 0.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  WF_OHAN_BSAN = 240,
  WF_OHAN_KSAN = 241,
  OHAN_COMBS = 7,
  OHAN_CASES = 7,
  OHAN_MEMBERS = 24,      // room; the model has 8
  OHAN_NODES = OHAN_MEMBERS + 1,
  OHAN_SUPPORTS = 4,      // room; the model has 2
  OHAN_SPANS = 3,         // room; the model has 2
  OHAN_ERRORS = 5,
};

// Error flags (index into ohan_res_rec::err).
enum {
  OHAN_ERR_MASTER = 0, OHAN_ERR_SIZE = 1, OHAN_ERR_STRENGTH = 2, OHAN_ERR_HARDWARE = 3,
  OHAN_ERR_LENGTH = 4,
};

// Support reactions of one combination.
struct ohan_support_rec {
  uint8_t uplift;         // 0 no uplift, 1 within the hardware capacity, 2 beyond
  uint8_t res_1[15];
  int32_t support, node;
  uint8_t res_24[8];
  float moment, angle, horizontal, vertical;
};
static_assert(sizeof(ohan_support_rec) == 48);
static_assert(offsetof(ohan_support_rec, support) == 16 && offsetof(ohan_support_rec, moment) == 32 &&
              offsetof(ohan_support_rec, vertical) == 44);

// Member result of a load case or of a combination; also the layout of a span summary.
struct ohan_member_rec {
  int16_t no;             // case or combination number
  int16_t member;
  int16_t span;
  int16_t ni, nj;
  uint8_t res_10[22];
  float len;              // horizontal length (combination blocks and span summaries)
  float n_i, n_j, q_i, q_j, m_i, m_mid, m_j;
  float dx_i, dy_i, dx_j, dy_j;
  float n_max, m_max, q_max, dy_max;   // of the largest magnitude, signed
  float r_i, r_j;         // vertical reaction at a supported end
  uint8_t res_104[56];
};
static_assert(sizeof(ohan_member_rec) == 160);
static_assert(offsetof(ohan_member_rec, len) == 32 && offsetof(ohan_member_rec, n_i) == 36 &&
              offsetof(ohan_member_rec, q_i) == 44 && offsetof(ohan_member_rec, m_i) == 52 &&
              offsetof(ohan_member_rec, dx_i) == 64 && offsetof(ohan_member_rec, n_max) == 80 &&
              offsetof(ohan_member_rec, dy_max) == 92 && offsetof(ohan_member_rec, r_j) == 100);

// Check of one span in one combination.
struct ohan_check_rec {
  uint8_t res_0;
  uint8_t bend, shear, defl;   // 1 OK, 2 NG
  uint8_t res_4[60];
  float len;              // m
  uint8_t res_68[16];
  float k;                // strength factor of the combination
  float fc, ft, fb, fs;   // N/mm2
  float p;                // hardware capacity of the combination, N
  uint8_t res_108[28];
  float n_i, n_j, q_i, q_j, m_i, m_mid, m_j;
  float n_max, m_max, q_max;
  uint8_t res_176[4];
  float dy_max;
  uint8_t res_184[16];
  float sigma_b, tau;     // N/mm2
  float delta;            // cm
  uint8_t res_212[52];
};
static_assert(sizeof(ohan_check_rec) == 264);
static_assert(offsetof(ohan_check_rec, len) == 64 && offsetof(ohan_check_rec, k) == 84 &&
              offsetof(ohan_check_rec, fs) == 100 && offsetof(ohan_check_rec, p) == 104 &&
              offsetof(ohan_check_rec, n_i) == 136 && offsetof(ohan_check_rec, m_j) == 160 &&
              offsetof(ohan_check_rec, n_max) == 164 && offsetof(ohan_check_rec, dy_max) == 180 &&
              offsetof(ohan_check_rec, sigma_b) == 200 && offsetof(ohan_check_rec, delta) == 208);

struct ohan_res_rec {
  char name[8];
  uint8_t res_8[2];
  char remark[20];
  uint8_t err[OHAN_ERRORS];
  uint8_t res_35[13];
  int16_t nodes, supports, materials, members, cases, mloads;
  int16_t nloads, combs, comb_rows;
  int16_t spans;
  int16_t pieces;         // as entered
  int16_t sunpo, kyodo, kana;
  int16_t list_no;        // entry index + 1
  uint8_t res_78[34];
  int16_t end_nodes;      // span end nodes
  int16_t end_node[OHAN_SPANS + 1];
  uint8_t res_122[6];
  float b, d;             // cm
  float a, z, i;          // of the n pieces
  uint8_t res_148[4];
  float back_span, overhang, width, pitch;   // cm, pitch in tenths
  float dead;
  float live[4];          // member design back span, overhang; hardware design back span, overhang
  float creep;
  float snow_long[2], snow_short[2];         // back span, overhang
  float wind_h, wind_c;
  float q;                // velocity pressure, kN/m2
  float wind;             // q × C
  float tip[6];           // live, long-term snow, wind, seismic, creep, short-term snow
  uint8_t res_248[4];
  float cos_t, theta;
  float shape, creep_f, bend_f;
  float species;
  float phi;              // glulam size factor
  float adj_c, adj_b, adj_t, adj_s;
  float e;                // kN/cm2
  float fc, ft, fb, fs;
  float p, p2;            // hardware capacity, N
  uint8_t res_324[68];
  float node[OHAN_NODES][2];
  ohan_support_rec support[OHAN_COMBS][OHAN_SUPPORTS];
  uint8_t res_1936[56];
  ohan_member_rec cases_m[OHAN_CASES][OHAN_MEMBERS];
  ohan_member_rec comb_m[OHAN_COMBS][OHAN_MEMBERS];
  ohan_member_rec span_sum[OHAN_COMBS][OHAN_SPANS];
  ohan_check_rec check[OHAN_COMBS][OHAN_SPANS];
};
static_assert(sizeof(ohan_res_rec) == 64656);
static_assert(offsetof(ohan_res_rec, remark) == 10 && offsetof(ohan_res_rec, err) == 30 &&
              offsetof(ohan_res_rec, nodes) == 48 && offsetof(ohan_res_rec, nloads) == 60 &&
              offsetof(ohan_res_rec, spans) == 66 && offsetof(ohan_res_rec, list_no) == 76 &&
              offsetof(ohan_res_rec, end_nodes) == 112 && offsetof(ohan_res_rec, end_node) == 114 &&
              offsetof(ohan_res_rec, b) == 128 && offsetof(ohan_res_rec, back_span) == 152 &&
              offsetof(ohan_res_rec, dead) == 168 && offsetof(ohan_res_rec, creep) == 188 &&
              offsetof(ohan_res_rec, wind_h) == 208 && offsetof(ohan_res_rec, tip) == 224 &&
              offsetof(ohan_res_rec, cos_t) == 252 && offsetof(ohan_res_rec, theta) == 256 &&
              offsetof(ohan_res_rec, species) == 272 && offsetof(ohan_res_rec, adj_c) == 280 &&
              offsetof(ohan_res_rec, e) == 296 && offsetof(ohan_res_rec, fs) == 312 &&
              offsetof(ohan_res_rec, p2) == 320 && offsetof(ohan_res_rec, node) == 392 &&
              offsetof(ohan_res_rec, support) == 592 && offsetof(ohan_res_rec, cases_m) == 1992 &&
              offsetof(ohan_res_rec, comb_m) == 28872 && offsetof(ohan_res_rec, span_sum) == 55752 &&
              offsetof(ohan_res_rec, check) == 59112);
