// Record layout of the wall section check of wall-type concrete storeys: KW_CDAW, one record
// per wall pier of the wall-frame model in the order of the check's walk (two-by-four piers
// get an all-zero record), with its copies KW_CDAWB (piers chosen for listing) and KW_CDAWN
// (failing piers). The column-check stage writes them; the viewer's wall section check list
// and the horizontal-capacity stage read them (WT_ELM check_rec names a pier's record).
//
// Little-endian; unnamed bytes are 0. Positions: 0 top, 1 middle, 2 foot. Load columns: 0
// long-term, 1 lateral loading in the positive sense, 2 in the negative sense, 3 snow. Forces
// in kN and kN·m unless a field says otherwise; stresses in N/cm2 (listed / 100 as N/mm2).
// The doubles at 104-167 sit at their stored offsets: serialise this struct only as a whole.
#pragma once
#include <cstddef>
#include <cstdint>

enum { WF_KW_CDAW = 151, WF_KW_CDAWB = 157, WF_KW_CDAWN = 161 };
enum { CDAW_POSITIONS = 3, CDAW_COLUMNS = 4 };

#pragma pack(push, 1)

struct kw_cdaw_rec {
  char label[10];          // KW_KJC label of the pier's first joint member (not NUL-terminated when full)
  uint8_t ng;              // 1 when a bending or shear judgement failed
  uint8_t bond_note;       // 1 when the selected bond judgement failed ("*1")
  uint8_t res_12[4];
  int16_t level;           // WT_ELM byte 2
  int16_t line;            // WT_ELM byte 1
  int16_t number;          // WT_ELM byte 145
  uint8_t amplify;         // storey-amplification switch of the design shear (0)
  uint8_t res_23;
  float m_lateral[3];      // lateral part of the governing design moment per position
  float q_lateral;         // larger lateral top/foot shear of the set governing the foot shear
  uint8_t shear_kind;      // CSKI design-shear kind of the pier's direction
  uint8_t strength;        // CSKI strength-formula switch of the direction
  uint8_t res_42[4];
  int16_t conc;            // concrete material index (0-based) of the storey
  int16_t end_grade0;      // steel grade of end-bar row 1, minus 1
  int16_t wall_grade0;     // steel grade of the wall bars, minus 1
  uint8_t res_52[20];
  float wall_factor;       // KW_WFOW float 24
  uint8_t res_76[28];
  double pw_running[3];    // largest required shear-bar ratio after each position
  double v_pitch_req;      // mm, required spacing of the vertical wall bars
  double zero_136;
  double v_pitch_req2;     // the same again
  double zero_152;
  double wall_bar_area;    // cm2, wall vertical bars between the end zones
  float h;                 // m, mean of the two end heights
  float h_clear[2];        // m, clear height (both slots)
  float h_rest;            // m, h minus the offsets and the clear height
  float offsets;           // m, top offset plus lower offset
  uint8_t res_188[12];
  float t[3][2];           // per position: thickness (cm), 0
  float d[3][2];           // per position: pier length D (cm), 0
  float dc;                // cm, end-bar centroid distance
  float n_long;            // long-term axial force of the seismic force record
  // Bytes 256-267: three floats without a name of the check (it writes 0); the sheet prints the
  // second and third on its row 12, as the stored format has them.
  uint8_t res_256[12];
  float m_col[3][4];       // per position: M of columns 0, 1, 3 and |M0| + |M1|
  uint8_t bar_count[2][3]; // end bars per end and row
  uint8_t bar_size[2][3];  // size codes per end and row
  uint8_t size2[2];        // second size code of row 3 per end
  uint8_t dir;             // 0 X, 1 Y
  uint8_t ng_count;        // failed judgements (bending, shear, bond)
  int16_t end_grade[2];    // steel grades of end-bar rows 1 and 2
  int16_t row3_grade;      // steel grade of row 3 (the wall bars')
  uint8_t res_338[2];
  float ma[3][4];          // kN·m, allowable moment of columns 0, 3, 1, 2 per position
  float at_req[3];         // cm2, largest required end-bar area per position
  float qd[3][4];          // N: Qd col 0, |Q col 1|, Qd col 3, Qd col 0 + |Q col 1|
  float tau[3][4];         // average shear stress
  uint8_t tau_over[3][4];  // 1 where tau exceeds the short-term allowable shear stress
  uint8_t res_508[4];
  float my_before[2];      // N·cm, 1.1 x yield moments (top, bottom bars) of the beam before
  float my_after[2];       // the same for the beam after the pier
  float mu[2][2];          // N·cm, ultimate moments of the pier
  float qd12[3][2];        // N, design shears of columns 1 and 2 per position
  // The wall bars, and a second set of them beside each value, which the check writes 0 and the
  // sheet prints on its own line.
  uint8_t v_size[2];       // vertical wall bars: size code, second size code
  uint8_t v_size2[2];
  uint8_t h_size[2];       // horizontal wall bars
  uint8_t h_size2[2];
  int16_t v_pitch;         // mm
  int16_t v_pitch2;
  int16_t h_pitch;         // mm
  int16_t h_pitch2;
  uint8_t layout;          // 1 single, 2 double, 3 staggered
  uint8_t layout2;
  int16_t wall_grade;      // steel grade of the wall bars
  uint8_t res_588[4];
  float pw_req_top;        // %, required shear-bar ratio at the top, column 1
  float reduction_top;     // shear reduction factor at the top, column 0
  float qa[3][4];          // kN, allowable shear
  uint8_t bond_ng[3][4];
  uint8_t res_660[4];
  float pw_req[3];         // %, required shear-bar ratio of column 1 per position
  float psi_req[3][4];     // cm, required bond perimeter; slot 0 the largest of the four
  int16_t anchor_req[3][4];// cm, required anchorage length; slot 0 the largest
  int16_t bars_req[3][4];  // required end bars for bond; slot 0 the largest
  float n_factor;          // CSKI design-shear factor n of the direction
  uint8_t bend_ng[4];      // per column, bit p for position p
  uint8_t shear_ng[4];
  uint8_t res_784[4];
  float m_design[3][4];    // governing design moments
  float q_design[3][4];    // governing design shears
  float m_set[3][2];       // column 1 moment of the seismic and of the wind set
  float q_set[3][2];       // N, |column 1 shear| of the seismic and of the wind set
  uint8_t res_932[216];
  float half_d[3];         // cm, D / 2 per position
  float split[3][2][2][2]; // N/mm2 [position][0 long, 1 short][end][bond, anchorage stress]
  float fa_split[2][2];    // N/mm2 [duration][end] allowable bond stress (short slots only)
  uint8_t split_ng[3][2][2][2];
};

static_assert(sizeof(kw_cdaw_rec) == 1296);
static_assert(offsetof(kw_cdaw_rec, ng) == 10 && offsetof(kw_cdaw_rec, level) == 16 &&
              offsetof(kw_cdaw_rec, number) == 20 && offsetof(kw_cdaw_rec, amplify) == 22 &&
              offsetof(kw_cdaw_rec, m_lateral) == 24 && offsetof(kw_cdaw_rec, q_lateral) == 36 &&
              offsetof(kw_cdaw_rec, shear_kind) == 40 && offsetof(kw_cdaw_rec, conc) == 46 &&
              offsetof(kw_cdaw_rec, wall_grade0) == 50 && offsetof(kw_cdaw_rec, wall_factor) == 72);
static_assert(offsetof(kw_cdaw_rec, pw_running) == 104 && offsetof(kw_cdaw_rec, v_pitch_req) == 128 &&
              offsetof(kw_cdaw_rec, v_pitch_req2) == 144 && offsetof(kw_cdaw_rec, wall_bar_area) == 160 &&
              offsetof(kw_cdaw_rec, h) == 168 && offsetof(kw_cdaw_rec, h_clear) == 172 &&
              offsetof(kw_cdaw_rec, h_rest) == 180 && offsetof(kw_cdaw_rec, offsets) == 184 &&
              offsetof(kw_cdaw_rec, t) == 200 && offsetof(kw_cdaw_rec, d) == 224 &&
              offsetof(kw_cdaw_rec, dc) == 248 && offsetof(kw_cdaw_rec, n_long) == 252);
static_assert(offsetof(kw_cdaw_rec, m_col) == 268 && offsetof(kw_cdaw_rec, bar_count) == 316 &&
              offsetof(kw_cdaw_rec, bar_size) == 322 && offsetof(kw_cdaw_rec, size2) == 328 &&
              offsetof(kw_cdaw_rec, dir) == 330 && offsetof(kw_cdaw_rec, ng_count) == 331 &&
              offsetof(kw_cdaw_rec, end_grade) == 332 && offsetof(kw_cdaw_rec, row3_grade) == 336 &&
              offsetof(kw_cdaw_rec, ma) == 340 && offsetof(kw_cdaw_rec, at_req) == 388 &&
              offsetof(kw_cdaw_rec, qd) == 400 && offsetof(kw_cdaw_rec, tau) == 448 &&
              offsetof(kw_cdaw_rec, tau_over) == 496 && offsetof(kw_cdaw_rec, my_before) == 512 &&
              offsetof(kw_cdaw_rec, my_after) == 520 && offsetof(kw_cdaw_rec, mu) == 528 &&
              offsetof(kw_cdaw_rec, qd12) == 544);
static_assert(offsetof(kw_cdaw_rec, v_size) == 568 && offsetof(kw_cdaw_rec, h_size) == 572 &&
              offsetof(kw_cdaw_rec, v_pitch) == 576 && offsetof(kw_cdaw_rec, h_pitch) == 580 &&
              offsetof(kw_cdaw_rec, layout) == 584 && offsetof(kw_cdaw_rec, wall_grade) == 586 &&
              offsetof(kw_cdaw_rec, pw_req_top) == 592 && offsetof(kw_cdaw_rec, reduction_top) == 596 &&
              offsetof(kw_cdaw_rec, qa) == 600 && offsetof(kw_cdaw_rec, bond_ng) == 648 &&
              offsetof(kw_cdaw_rec, pw_req) == 664 && offsetof(kw_cdaw_rec, psi_req) == 676 &&
              offsetof(kw_cdaw_rec, anchor_req) == 724 && offsetof(kw_cdaw_rec, bars_req) == 748 &&
              offsetof(kw_cdaw_rec, n_factor) == 772 && offsetof(kw_cdaw_rec, bend_ng) == 776 &&
              offsetof(kw_cdaw_rec, shear_ng) == 780 && offsetof(kw_cdaw_rec, m_design) == 788 &&
              offsetof(kw_cdaw_rec, q_design) == 836 && offsetof(kw_cdaw_rec, m_set) == 884 &&
              offsetof(kw_cdaw_rec, q_set) == 908 && offsetof(kw_cdaw_rec, half_d) == 1148 &&
              offsetof(kw_cdaw_rec, split) == 1160 && offsetof(kw_cdaw_rec, fa_split) == 1256 &&
              offsetof(kw_cdaw_rec, split_ng) == 1272);

#pragma pack(pop)
