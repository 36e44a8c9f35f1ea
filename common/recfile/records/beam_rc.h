// Record layout of the reinforced-concrete beam design result KW_GDAW: one record per beam
// element of the wall frame, written by the concrete beam check of the beam stage to KW_GDAW
// and, as the case may be, to KW_GDAWB (members with the member-designation mark), KW_GDAWN
// (failing beams) and KW_GDAWH (the design with the loads of a wall pier standing on the
// beam); the capacity stage writes the same record to KW_GDAWY. The bending return, the wall
// section checks (yield moments), the foundation beams and the viewer read it.
//
// Little-endian; floats are 4-byte IEEE values. Index conventions: pos 0 left end, 1 centre,
// 2 right end; col (load column) 0 long-term, 1 seismic with left loading, 2 seismic with
// right loading, 3 snow; face 0 top bars, 1 bottom bars; k 0 long-term, 1 short-term.
// Lengths in cm unless stated, moments kN·m, forces kN, areas cm2. Bytes not named (res_)
// are never written: the record is zeroed before each design.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  WF_KW_GDAW = 150, WF_KW_GDAWB = 156, WF_KW_GDAWN = 160, WF_KW_GDAWH = 162,
  WF_KW_GDAWY = 269
};

// Bending NG masks of +10 and +796: bit 2·pos for the top bars in tension, 2·pos + 1 for the
// bottom bars in tension.
constexpr uint8_t gdaw_bend_bit(int pos, int bottom) {
  return static_cast<uint8_t>(1u << (2 * pos + bottom));
}

#pragma pack(push, 1)

// The head both concrete beam designs write, the beam stage's (KW_GDAW) and the foundation
// stage's (KM_GDAW): the element designed, its materials and the design's NG flags.
struct gdaw_head {
  char label[10];          // the girder-load record's label, not terminated when 10 long
  uint8_t bend_ng;         // gdaw_bend_bit of every failing position and face
  // 1 when the bond check of the chosen method failed; in KM_GDAW, when the perimeter check
  // failed somewhere without the bond check (the foundation design's own, never copied)
  uint8_t bond_ng;
  uint8_t pw_max_cut;      // 1 when pw was cut to pwMax in an entry
  uint8_t pw_min_raised;   // 1 when pw was raised to pwMin in an entry
  uint8_t shear_ng;        // bit pos when QD > QA in any column at pos
  uint8_t res_15;
  int16_t level;           // wall element's level
  int16_t line;            // its frame line
  int16_t number;          // its number from the left along the frame line
  uint8_t zero_22;         // always 0
  uint8_t dir;             // 0 X, 1 Y
  uint8_t shear_choice;    // design shear: 0 smaller of formulas 2 and 3, 1 formula 2, 2 formula 3
  uint8_t ultimate;        // 1 when the ultimate-strength shear formula served a seismic column
  uint8_t res_26[4];
  int16_t conc;            // concrete master index (0-based) of the storey
  int16_t main_mat;        // main-bar material index (0-based)
  int16_t stirrup_mat;     // stirrup material index (0-based)
  uint8_t own_bars;        // individual reinforcement number (low byte), 0 none
  uint8_t section_list;    // beam section list entry (low byte), 0 none
};
static_assert(sizeof(gdaw_head) == 38);
static_assert(offsetof(gdaw_head, bend_ng) == 10 && offsetof(gdaw_head, bond_ng) == 11 &&
              offsetof(gdaw_head, shear_ng) == 14 && offsetof(gdaw_head, level) == 16 &&
              offsetof(gdaw_head, number) == 20 && offsetof(gdaw_head, zero_22) == 22 &&
              offsetof(gdaw_head, dir) == 23 && offsetof(gdaw_head, ultimate) == 25 &&
              offsetof(gdaw_head, conc) == 30 && offsetof(gdaw_head, stirrup_mat) == 34 &&
              offsetof(gdaw_head, own_bars) == 36 && offsetof(gdaw_head, section_list) == 37);

struct kw_gdaw_rec {
  gdaw_head head;
  int16_t mlgir;           // reinforcement master record used (1-based)
  // Yield moments at the support centres. Clear span above 0: [1], [2] the left and right
  // node moments of column 1, [4] and [7] those of column 2. Otherwise [0]..[3] the end yield
  // moments left top, left bottom, right top, right bottom.
  float node_my[8];
  float mk[3];             // lateral moment of the governing case at the faces / mid-span
  float qk_max;            // largest lateral end shear of the case governing the right end
  float span;              // support centre to support centre: a1 + L + a2
  float clear_span;        // L
  float a1;                // left support centre to the left face
  float a1_mid;            // a1 + L / 2
  float a1_l;              // a1 + L
  float b[3];              // width
  float D[3];              // total depth
  float d[3];              // effective depth of the bottom bars (centroid)
  float j[3];              // 7/8 of it
  float d_top[3];          // effective depth of the top bars (centroid)
  float j_top[3];
  float d_bot1[3];         // to the first row of the bottom bars
  float j_bot1[3];
  float d_bot2[3];         // to the second row of the bottom bars
  float j_bot2[3];
  float d_top1[3];         // to the first row of the top bars
  float j_top1[3];
  float d_top2[3];         // to the second row of the top bars
  float j_top2[3];
  uint8_t res_276[72];
  // Per pos: ML (long-term moment), MK (lateral moment of mk), SMS (snow column moment),
  // MS (larger magnitude of the two seismic columns' moments).
  float m_group[3][4];
  // Per pos: QL (long-term shear), QK (column 1 minus column 0), SQS (snow column), QS
  // (column 1), SQd1 and SQd2 (design shears QD of columns 1 and 2).
  float q_group[3][6];
  // Per pos: MAL-U, MAL-D (long-term allowable moments, top / bottom bars in tension), MAS-U,
  // MAS-D (the larger of the two seismic columns).
  float ma[3][4];
  float qa[3][4];          // allowable shear per column (column 3 is 0 without snow)
  float my[4];             // end yield moments with slab bars: left top, left bottom, right top, right bottom
  float my_bare[4];        // the same without slab bars
  float a_req[3][2];       // required bar area per face, the largest over the columns
  float alpha[3][4];       // α: long-term, snow, left loading, right loading
  // Per pos and face: first-row count, first-row size code, second-row count, second-row size.
  int16_t bars[3][2][4];
  // Per pos: stirrup legs, size code, spacing (mm).
  int16_t stirrups[3][3];
  uint8_t res_734[2];
  float psi_req[3][2];     // required perimeter per face, the largest over the columns
  // Per pos: required development length of the top and the bottom bars (cm, truncated),
  // required bar count of the top and the bottom bars; each the largest over the columns.
  int16_t ld_req[3][4];
  float pw_req[3];         // required pw in percent (0 when no seismic column failed)
  uint8_t bend_ng_col[4];  // bending NG bits per column (masks of bend_ng)
  uint8_t shear_ng_col[4]; // shear NG bits per column (bit pos)
  uint8_t pt_low[3];       // 1 when pt of the long-term column's bars is below 0.004
  uint8_t conc_kind;       // concrete kind of the storey's concrete (low byte)
  uint8_t res_808[12];
  float alpha3;            // factor α of the design-shear formula 3 of the direction
  uint8_t res_824[12];
  float m[3][4];           // design moment per pos and column, signed (+ top bars in tension)
  float q[3][4];           // design shear per pos and column, signed
  float mk_case[3][2];     // lateral moment at the face / mid-span: seismic case, wind case
  float qk_case[3][2];     // lateral part of the end shear: seismic case, wind case
  uint8_t res_980[208];
  uint8_t crack[3];        // 1 when shear cracking is assumed in the bond-stress check
  uint8_t second_row[3][2]; // per pos: top bars, bottom bars have a second row
  uint8_t res_1197[3];
  float row_clear;         // clear distance between two bar rows, mm
  float row_pitch;         // row pitch, cm
  float ld[3];             // bond length ld
  float tau[3][2][2][2];   // [pos][k][face]: τa1, τa2 (N/mm2)
  float fa[2][2];          // [k][face]: allowable bond stress (N/mm2)
  uint8_t tau_ng[3][2][2][2];  // [pos][k][face]: τa1 > fa, τa2 > 0.8 fa
};
static_assert(sizeof(kw_gdaw_rec) == 1356);
static_assert(offsetof(kw_gdaw_rec, head) == 0 && offsetof(kw_gdaw_rec, mlgir) == 38 &&
              offsetof(kw_gdaw_rec, node_my) == 40 && offsetof(kw_gdaw_rec, mk) == 72 &&
              offsetof(kw_gdaw_rec, qk_max) == 84 && offsetof(kw_gdaw_rec, span) == 88 &&
              offsetof(kw_gdaw_rec, a1_l) == 104 && offsetof(kw_gdaw_rec, b) == 108 &&
              offsetof(kw_gdaw_rec, D) == 120 && offsetof(kw_gdaw_rec, d) == 132 &&
              offsetof(kw_gdaw_rec, d_top) == 156 && offsetof(kw_gdaw_rec, d_bot1) == 180 &&
              offsetof(kw_gdaw_rec, d_bot2) == 204 && offsetof(kw_gdaw_rec, d_top1) == 228 &&
              offsetof(kw_gdaw_rec, j_top2) == 264 && offsetof(kw_gdaw_rec, m_group) == 348 &&
              offsetof(kw_gdaw_rec, q_group) == 396 && offsetof(kw_gdaw_rec, ma) == 468 &&
              offsetof(kw_gdaw_rec, qa) == 516 && offsetof(kw_gdaw_rec, my) == 564 &&
              offsetof(kw_gdaw_rec, my_bare) == 580 && offsetof(kw_gdaw_rec, a_req) == 596 &&
              offsetof(kw_gdaw_rec, alpha) == 620 && offsetof(kw_gdaw_rec, bars) == 668 &&
              offsetof(kw_gdaw_rec, stirrups) == 716 && offsetof(kw_gdaw_rec, psi_req) == 736 &&
              offsetof(kw_gdaw_rec, ld_req) == 760 &&
              offsetof(kw_gdaw_rec, pw_req) == 784 && offsetof(kw_gdaw_rec, bend_ng_col) == 796 &&
              offsetof(kw_gdaw_rec, shear_ng_col) == 800 && offsetof(kw_gdaw_rec, pt_low) == 804 &&
              offsetof(kw_gdaw_rec, conc_kind) == 807 && offsetof(kw_gdaw_rec, alpha3) == 820 &&
              offsetof(kw_gdaw_rec, m) == 836 && offsetof(kw_gdaw_rec, q) == 884 &&
              offsetof(kw_gdaw_rec, mk_case) == 932 && offsetof(kw_gdaw_rec, qk_case) == 956 &&
              offsetof(kw_gdaw_rec, crack) == 1188 && offsetof(kw_gdaw_rec, second_row) == 1191 &&
              offsetof(kw_gdaw_rec, row_clear) == 1200 && offsetof(kw_gdaw_rec, row_pitch) == 1204 &&
              offsetof(kw_gdaw_rec, ld) == 1208 && offsetof(kw_gdaw_rec, tau) == 1220 &&
              offsetof(kw_gdaw_rec, fa) == 1316 && offsetof(kw_gdaw_rec, tau_ng) == 1332);

#pragma pack(pop)
