// BOX_OUTPUT (238): one record per designed basement box, in the order the boxes were designed.
// The head holds the derived dimensions and loads of the box, the node table and the pressure
// envelope; then the member results of the seven load cases and of the combination, the group
// results (one slab span or one wall per group), the section design per group, the support
// reactions and the simplified slab calculation. Lengths m, forces kN, moments kN·m,
// displacements cm unless stated; bytes not named are 0.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  WF_BOX_OUTPUT = 238,
  BOX_CASES = 7,
  BOX_MEMBERS = 104,     // 4 spans: 8 members per slab span and per wall
  BOX_NODES = 101,
  BOX_GROUPS = 13,
  BOX_SUPPORTS = 5,
  BOX_SLABS = 8,
  BOX_JOINTS = 10,
  BOX_ERRORS = 10,
};

// Error flags of an entry's checks (index into box_output_rec::err).
enum {
  BOX_ERR_MASTER = 0, BOX_ERR_SPANS = 1, BOX_ERR_OPEN = 2, BOX_ERR_LENGTH = 3, BOX_ERR_SPRING = 4,
  BOX_ERR_POINTS = 5, BOX_ERR_VALUES = 6,
};

// Member result of a load case or of the combination; also the layout of a group result.
struct box_member_rec {
  int16_t lcase;          // case number, or the combination number 1; 0 in group records
  int16_t member;         // 0 in group records
  int16_t ni, nj;         // end nodes
  int16_t kind;           // member kind 1-6
  int16_t group;
  uint8_t res_12[20];
  float n_i, n_j;
  float q_i, q_mid, q_j;  // q_mid in group records only
  float m_i, m_mid, m_j;
  float dx_i, dy_i, dx_j, dy_j;
  float n_max, m_max, q_max;   // of the largest magnitude, signed
  float d_max;            // X displacements of walls, Y displacements of slabs
  uint8_t res_96[16];
};
static_assert(sizeof(box_member_rec) == 112);
static_assert(offsetof(box_member_rec, n_i) == 32 && offsetof(box_member_rec, q_mid) == 44 &&
              offsetof(box_member_rec, m_i) == 52 && offsetof(box_member_rec, dx_i) == 64 &&
              offsetof(box_member_rec, n_max) == 80 && offsetof(box_member_rec, d_max) == 92);

// Section design of a group (1 m strip). Index p: 0 end, 1 centre.
struct box_design_rec {
  int8_t mma_judge[2];    // M/Ma of the given bars: 1 OK, 2 NG, 0 no pitch given
  int8_t bond_judge[2];
  uint8_t res_4;
  int8_t defl_judge;      // δ against L/200: 1 OK, 2 NG
  uint8_t res_6[42];
  int16_t comb, group, ni, nj, kind, group2;
  int16_t n_req[2];       // required bars per m
  int16_t pitch_sug[2];   // suggested pitch, mm
  int16_t n_given[2];     // bars per m of the given pitch
  int16_t pitch_given[2]; // mm
  int16_t n_across[2];    // slabs: required bars per m across
  int16_t pitch_across[2];
  uint8_t res_84[60];
  float xi, yi, xj, yj;
  float len, b, d_total, dt, d, j;
  float ft, f3, fa;       // N/mm2
  float d1, d2;           // cm
  float a1;               // cm2
  float phi_req[2];       // cm per m
  float at_req[2];        // cm2 per m
  float pt_req[2];
  float x_req[2];         // required spacing, cm
  float at_given[2], phi_given[2], pt_given[2];
  uint8_t res_264[72];
  float n_i, n_j, q_i, q_mid, q_j, m_i, m_mid, m_j;
  float n_max, m_max, q_max;
  uint8_t res_380[4];
  float delta;            // cm
  float tau;              // |Qmax| / (b j), kN/m2
  uint8_t res_392[8];
  float tau_a[2];         // kN/m2
  float ma[2];            // kN·m
  float m_ma[2];
  float dx_i, dy_i, dx_j, dy_j;
  uint8_t res_440[8];
  float phi_across[2], at_across[2], pt_across[2], x_across[2];
  float m_across_edge, m_across_mid, m_across_edge2, m_across_max;
  uint8_t res_496[96];
};
static_assert(sizeof(box_design_rec) == 592);
static_assert(offsetof(box_design_rec, defl_judge) == 5 && offsetof(box_design_rec, comb) == 48 &&
              offsetof(box_design_rec, n_req) == 60 && offsetof(box_design_rec, pitch_across) == 80 &&
              offsetof(box_design_rec, xi) == 144 && offsetof(box_design_rec, ft) == 184 &&
              offsetof(box_design_rec, a1) == 204 && offsetof(box_design_rec, phi_req) == 208 &&
              offsetof(box_design_rec, x_req) == 232 && offsetof(box_design_rec, pt_given) == 256 &&
              offsetof(box_design_rec, n_i) == 336 && offsetof(box_design_rec, q_max) == 376 &&
              offsetof(box_design_rec, delta) == 384 && offsetof(box_design_rec, tau) == 388 &&
              offsetof(box_design_rec, tau_a) == 400 && offsetof(box_design_rec, m_ma) == 416 &&
              offsetof(box_design_rec, dx_i) == 424 && offsetof(box_design_rec, phi_across) == 448 &&
              offsetof(box_design_rec, x_across) == 472 && offsetof(box_design_rec, m_across_max) == 492);

// Reaction of a support: the combination without buoyancy and ground reaction.
struct box_reaction_rec {
  int32_t support, node;
  uint8_t res_8[8];
  float moment, angle, horizontal, vertical;
};
static_assert(sizeof(box_reaction_rec) == 32 && offsetof(box_reaction_rec, moment) == 16);
// Slots of 56 bytes; the fifth holds only its 32 used bytes, since the slab records follow it.
struct box_reaction_slot {
  box_reaction_rec r;
  uint8_t res_32[24];
};
static_assert(sizeof(box_reaction_slot) == 56);

// Simplified slab calculation of a slab group. Index p: 0 short, 1 long direction; q: 0 edge,
// 1 centre.
struct box_slab_rec {
  int16_t kind, group;
  int16_t d1, d2;         // mm
  int16_t pitch[2][2];    // suggested pitch, mm
  uint8_t res_16[48];
  float len, ly, lx, lyl; // span, box depth, the shorter and the longer of the two
  float w, wx;            // |w|, |wx|, kN/m
  float d, d_print, dt, j;
  float ft, fa;           // N/mm2
  float sigma_avg;        // ground reaction (head)
  float buoyancy;         // largest buoyancy (envelope row 3)
  uint8_t res_120[200];
  float spacing[2][2];    // m
  float m[2][2];          // kN·m per m
  float at[2][2];         // m2 per m
  float phi[2];           // Q / (fa j)
  float q[2];             // kN per m
  float tau[2];           // kN/m2
  uint8_t res_392[184];
};
static_assert(sizeof(box_slab_rec) == 576);
static_assert(offsetof(box_slab_rec, pitch) == 8 && offsetof(box_slab_rec, len) == 64 &&
              offsetof(box_slab_rec, w) == 80 && offsetof(box_slab_rec, j) == 100 &&
              offsetof(box_slab_rec, buoyancy) == 116 && offsetof(box_slab_rec, spacing) == 320 &&
              offsetof(box_slab_rec, m) == 336 && offsetof(box_slab_rec, at) == 352 &&
              offsetof(box_slab_rec, phi) == 368 && offsetof(box_slab_rec, tau) == 384);

// Row of the pressure envelope: 0 left earth, 1 left water, 2 ground reaction, 3 buoyancy,
// 4 right earth, 5 right water.
struct box_envelope_row {
  float max, min, at_max, at_min;
  uint8_t res_16[16];
};
static_assert(sizeof(box_envelope_row) == 32);

struct box_output_rec {
  char name[10];
  char title[20];
  int8_t err[BOX_ERRORS];
  uint8_t res_40[34];
  int16_t nc, ns, ms, mc, lc, ln, llp, ls, lm;
  int16_t skip;           // not 0: the stress sheets pass the box over (the engine writes 0)
  int16_t spans, mconc, mtetsu;
  int16_t list_no;        // record number + 1 of the entry in BOX_INP
  uint8_t res_102[36];
  int16_t groups;         // highest group number
  int16_t joints;         // 2n + 2
  int16_t slabs;          // slab calculation records
  int16_t joint[BOX_JOINTS];
  uint8_t res_164[40];
  float thick[6];         // m, member kinds 1-6
  float w_left, w_mid, w_right, w_top;
  uint8_t res_244[4];
  float w_bottom;
  float depth;            // across the frame (BOX_INP depth)
  float b_outer, l_sum, hc, h;
  float w_top2, w_left2, w_right2, w_mid2, w_bottom2;
  float sum_w, sum_wx, e, sigma_max, sigma_min, sigma_avg;
  float w_top_d, w_bottom_d;   // slab loads of case 1
  float slab_net;         // net bottom slab load of the slab calculation
  float wx_top, wx_bottom;
  float wv;               // weight without buoyancy
  float wl1, wr1, wl2, wr2;    // earth and water totals on the outer walls
  float snow;             // kN/m
  uint8_t res_360[100];
  float node[BOX_NODES][2];
  box_envelope_row envelope[6];
  box_member_rec cases[BOX_CASES][BOX_MEMBERS];
  box_member_rec comb[BOX_MEMBERS];
  uint8_t res_94644[61568];
  box_member_rec group[BOX_GROUPS];
  box_design_rec design[BOX_GROUPS];
  uint8_t res_165364[16];
  box_reaction_slot reaction4[BOX_SUPPORTS - 1];
  box_reaction_rec reaction5;
  uint8_t res_165636[8];
  box_slab_rec slab[BOX_SLABS];
};
static_assert(sizeof(box_output_rec) == 170252);
static_assert(offsetof(box_output_rec, err) == 30 && offsetof(box_output_rec, nc) == 74 &&
              offsetof(box_output_rec, skip) == 92 && offsetof(box_output_rec, spans) == 94 &&
              offsetof(box_output_rec, list_no) == 100 &&
              offsetof(box_output_rec, groups) == 138 && offsetof(box_output_rec, joint) == 144 &&
              offsetof(box_output_rec, thick) == 204 && offsetof(box_output_rec, w_top) == 240 &&
              offsetof(box_output_rec, w_bottom) == 248 && offsetof(box_output_rec, h) == 268 &&
              offsetof(box_output_rec, w_bottom2) == 288 && offsetof(box_output_rec, sum_w) == 292 &&
              offsetof(box_output_rec, sigma_avg) == 312 && offsetof(box_output_rec, slab_net) == 324 &&
              offsetof(box_output_rec, wv) == 336 && offsetof(box_output_rec, wr2) == 352 &&
              offsetof(box_output_rec, snow) == 356 && offsetof(box_output_rec, node) == 460 &&
              offsetof(box_output_rec, envelope) == 1268 && offsetof(box_output_rec, cases) == 1460 &&
              offsetof(box_output_rec, comb) == 82996 && offsetof(box_output_rec, group) == 156212 &&
              offsetof(box_output_rec, design) == 157668 &&
              offsetof(box_output_rec, reaction4) == 165380 &&
              offsetof(box_output_rec, reaction5) == 165380 + 4 * 56 &&
              offsetof(box_output_rec, slab) == 165644);
// The support records (56 bytes apart from 165380) and the slab records lie apart: the fifth
// support holds only its 32 used bytes and ends before the first slab record.
static_assert(offsetof(box_output_rec, reaction5) + sizeof(box_reaction_rec) <= offsetof(box_output_rec, slab));

// Reaction record of support s (1 to BOX_SUPPORTS).
inline box_reaction_rec& box_reaction(box_output_rec& r, int s) {
  return s < BOX_SUPPORTS ? r.reaction4[s - 1].r : r.reaction5;
}
inline const box_reaction_rec& box_reaction(const box_output_rec& r, int s) {
  return s < BOX_SUPPORTS ? r.reaction4[s - 1].r : r.reaction5;
}
