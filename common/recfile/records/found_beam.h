// Record layout of the foundation-beam design result KM_GDAW: one record per foundation beam
// (a beam element of the wall frame with a ground-reaction record), written by the foundation
// stage in design order; KM_GDAW2 holds the same record designed at the capacity forces. A
// wall element's foundation-design number (WT_ELM byte 154) addresses the beam in both files.
// The viewer's foundation lists and figures read them.
//
// Little-endian; floats are 4-byte IEEE values. Index conventions as in KW_GDAW: pos 0 left
// end, 1 centre, 2 right end; col 0 long-term, 1 seismic with left loading, 2 seismic with
// right loading, 3 snow; face 0 top bars, 1 bottom bars (a positive design moment puts the top
// bars in tension); k 0 long-term, 1 short-term. Lengths cm unless stated, moments kN·m,
// forces kN, areas cm2. Bytes not named (res_) are never written: the record is zeroed before
// each design.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/found.h"

enum { WF_KM_GDAW = 179, WF_KM_GDAW2 = 270 };

#pragma pack(push, 1)

struct km_gdaw_rec {
  gdaw_head head;          // as in KW_GDAW
  uint8_t res_38[2];
  float node_my[8];        // yield moments at the support centres, as in KW_GDAW
  float mk_left[3];        // lateral moment at the faces / mid-span, left loading, governing case
  float mk_right[3];       // the same for right loading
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
  float stage_m[3][4];     // beam-stage copy: ML, MK, SMS, MS of the beam's KW_GDAW record
  // Per pos: col 0, left-loading lateral moment, col 3, col 1, right-loading lateral moment,
  // col 2.
  float m[3][6];
  float stage_q[3][6];     // beam-stage copy: QL, QK, SQS, QS, SQd1, SQd2
  // Per pos: col 0; col 1 - col 0 (ground reaction taken off); col 3; col 1; QD of col 1; QD
  // of col 2; col 2 - col 0 (ground reaction taken off); col 2.
  float q[3][8];
  // Per pos: cols 0, 1, 2 top and bottom; only the face in tension under the column's moment
  // (the top one for 0) is not 0.
  float ma[3][6];
  float qa[3][4];          // allowable shear per column (column 3 is 0 without snow)
  float my[4];             // end yield moments with slab bars: left top, left bottom, right top, right bottom
  float my_bare[4];        // the same without slab bars
  float a_req[3][2];       // required bar area per face, the largest over the columns
  float alpha[3][4];       // α: long-term, snow, left loading, right loading
  // Per pos and face: first-row count, first-row size code, second-row count, second-row size.
  int16_t bars[3][2][4];
  int16_t stirrups[3][3];  // per pos: legs, size code, spacing (mm)
  int16_t jintsu;          // access-opening entry (1-based) found on the beam, 0 none
  float psi_req[3][2];     // required perimeter per face, the largest over the columns
  // Per pos: required development length of the top and the bottom bars (cm, truncated),
  // required bar count of the top and the bottom bars; each the largest over the columns.
  int16_t ld_req[3][4];
  float pw_req[3];         // required pw in percent (0 when no seismic column failed)
  uint8_t bend_ng_col[4];  // bending NG bits per column
  uint8_t shear_ng_col[4]; // shear NG bits per column (bit pos)
  uint8_t pt_low[3];       // 1 when pt of the long-term column's bars is below 0.004
  uint8_t res_819[9];
  float alpha3;            // factor α of the design-shear formula 3 of the direction
  uint8_t a_req_col[3][2]; // the column (0-3) that gave a_req
  uint8_t res_838[6];
  // The ground-reaction record as used: the left-end moments of all its parts and the centre
  // moments of its long-term and snow parts with their signs changed.
  kw_fogkm_rec fogkm;
  float o_bend[3][2];      // access opening: long-term, largest short-term bending ratio
  float o_shear[3][2];     // access opening: long-term, short-term shear ratio
  float o_qa[3][2];        // access opening: long-term, short-term allowable shear (kN)
  uint8_t res_1340[8];
  float stage_mk[3][2];    // beam-stage copy: lateral moment, seismic case and wind case
  float stage_qk[3][2];    // beam-stage copy: lateral part of the end shear, seismic and wind
  float o_ma[3][2][2];     // access opening: allowable moment [pos][k][face]
  float o_ma_used[3][2];   // access opening: the allowable moments behind o_bend
  uint8_t res_1468[283];
  uint8_t second_row[3][2]; // per pos: top bars, bottom bars have a second row
  uint8_t res_1757[3];
  float row_clear;         // clear distance between two bar rows, mm
  float row_pitch;         // row pitch, cm
  uint8_t res_1768[148];
};
static_assert(sizeof(km_gdaw_rec) == 1916);
static_assert(offsetof(km_gdaw_rec, head) == 0 && offsetof(km_gdaw_rec, res_38) == 38 &&
              offsetof(km_gdaw_rec, node_my) == 40 &&
              offsetof(km_gdaw_rec, mk_left) == 72 && offsetof(km_gdaw_rec, mk_right) == 84 &&
              offsetof(km_gdaw_rec, qk_max) == 96 && offsetof(km_gdaw_rec, span) == 100 &&
              offsetof(km_gdaw_rec, a1_l) == 116 && offsetof(km_gdaw_rec, b) == 120 &&
              offsetof(km_gdaw_rec, D) == 132 && offsetof(km_gdaw_rec, d) == 144 &&
              offsetof(km_gdaw_rec, j) == 156 && offsetof(km_gdaw_rec, stage_m) == 168 &&
              offsetof(km_gdaw_rec, m) == 216 && offsetof(km_gdaw_rec, stage_q) == 288 &&
              offsetof(km_gdaw_rec, q) == 360 && offsetof(km_gdaw_rec, ma) == 456 &&
              offsetof(km_gdaw_rec, qa) == 528 && offsetof(km_gdaw_rec, my) == 576 &&
              offsetof(km_gdaw_rec, my_bare) == 592 && offsetof(km_gdaw_rec, a_req) == 608 &&
              offsetof(km_gdaw_rec, alpha) == 632 && offsetof(km_gdaw_rec, bars) == 680 &&
              offsetof(km_gdaw_rec, stirrups) == 728 && offsetof(km_gdaw_rec, jintsu) == 746 &&
              offsetof(km_gdaw_rec, psi_req) == 748 && offsetof(km_gdaw_rec, ld_req) == 772 &&
              offsetof(km_gdaw_rec, pw_req) == 796 && offsetof(km_gdaw_rec, bend_ng_col) == 808 &&
              offsetof(km_gdaw_rec, shear_ng_col) == 812 && offsetof(km_gdaw_rec, pt_low) == 816 &&
              offsetof(km_gdaw_rec, alpha3) == 828 && offsetof(km_gdaw_rec, a_req_col) == 832 &&
              offsetof(km_gdaw_rec, fogkm) == 844 &&
              offsetof(km_gdaw_rec, fogkm) + offsetof(kw_fogkm_rec, kmm) == 1138 &&
              offsetof(km_gdaw_rec, o_bend) == 1268 && offsetof(km_gdaw_rec, o_shear) == 1292 &&
              offsetof(km_gdaw_rec, o_qa) == 1316 && offsetof(km_gdaw_rec, stage_mk) == 1348 &&
              offsetof(km_gdaw_rec, stage_qk) == 1372 && offsetof(km_gdaw_rec, o_ma) == 1396 &&
              offsetof(km_gdaw_rec, o_ma_used) == 1444 && offsetof(km_gdaw_rec, second_row) == 1751 &&
              offsetof(km_gdaw_rec, row_clear) == 1760 && offsetof(km_gdaw_rec, row_pitch) == 1764);

#pragma pack(pop)
