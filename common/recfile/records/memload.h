// Record layouts of the member-load distribution: the floor-load records of a member (girder
// KW_KJGW and column KW_KJCW, in the plain, B, J and 2 sets) with their ground-value
// companions (_SAT), the girder and column load records of the vertical-load calculation
// (KW_KJG, KW_KJC families) and their _SAT sums, the check results CHKRSL, and the small
// inputs the member-load work record reads (SO_GS, KI_WL, KW_BTS). The model generation
// program writes the plain, B and J sets; the engine writes set 2 and adds every set into the
// load files. Every reader and writer uses these definitions.
//
// All numbers are little-endian; loads are 32-bit floats. Bytes not named here are carried
// unchanged (res_ members).
#pragma once
#include <cstddef>
#include <cstdint>

// Work-file numbers of the member-load records and their companions.
enum {
  WF_KW_KJGW = 79, WF_KW_KJCW = 80, WF_CHKRSL = 83, WF_KW_KJGW2 = 86, WF_KW_KJCW2 = 87,
  WF_KW_KJGW_SAT = 88, WF_KW_KJCW_SAT = 89, WF_KW_KJGWB = 97, WF_KW_KJCWB = 98,
  WF_KW_KJGWJ = 117, WF_KW_KJCWJ = 118, WF_KW_KJG_SAT = 144, WF_KW_KJC_SAT = 145,
  WF_KW_KJG2 = 170, WF_KW_KJC2 = 171, WF_KW_BTS = 173
};

// Done bit in the flag word of a load-file record: its member-load record has been added.
constexpr int32_t KJ_DONE = 0x100;
// Done bit of the own weight in the same flag word.
constexpr int32_t KJ_OWN_DONE = 0x1;
// Flag word of a _SAT sum record once its member's values have been added.
constexpr int32_t KJ_SAT_DONE = 0x101;

#pragma pack(push, 1)

// ---- KW_KJGW family (79 / 97 / 117 / 86): girder floor-load record, 248 bytes --------------
// Two-value fields: [0] at the member's start end, [1] at its far end. The six rows of C, Q,
// M, DFL are sets of fixed-end terms: 0 small-beam self weight, 1 first load set long-term,
// 2 second load set long-term, 3 snow of both sets, 4 and 5 the first and second value of
// special and tip loads.
enum { KJ_ROWS = 6 };
struct kjgw_rec {
  float B_D[2];      // self weight of small beams resting on the member
  float S_K[2];      // first load set (floors): long-term
  float S_J[2];      //   seismic
  float S_S[2];      //   snow (roof snow of the roof-load pass too)
  float YS_K[2];     // roof loads: long-term
  float YS_J[2];     //   seismic
  float CSK[2];      // second load set (cantilever floors): long-term
  float CSJ[2];      //   seismic
  float CSS[2];      //   snow
  float T_K[2];      // special and tip loads: first value
  float T_KE[2];     //   second value
  float C[KJ_ROWS][2];  // end moments at the two member ends
  float Q[KJ_ROWS][2];  // end shears
  float M[KJ_ROWS];     // mid-span moment
  float DFL[KJ_ROWS];   // deflection term
  uint8_t res_232[16];
};
static_assert(sizeof(kjgw_rec) == 248);
static_assert(offsetof(kjgw_rec, S_K) == 8 && offsetof(kjgw_rec, S_S) == 24 &&
              offsetof(kjgw_rec, YS_K) == 32 && offsetof(kjgw_rec, CSK) == 48 &&
              offsetof(kjgw_rec, CSS) == 64 && offsetof(kjgw_rec, T_K) == 72 &&
              offsetof(kjgw_rec, T_KE) == 80 && offsetof(kjgw_rec, C) == 88 &&
              offsetof(kjgw_rec, Q) == 136 && offsetof(kjgw_rec, M) == 184 &&
              offsetof(kjgw_rec, DFL) == 208 && offsetof(kjgw_rec, res_232) == 232);

// ---- KW_KJCW family (80 / 98 / 118 / 87): column floor-load record, 60 bytes ---------------
struct kjcw_rec {
  float B_D, S_K, S_J, S_S, YS_K, YS_J, CSK, CSJ, CSS, T_K, T_KE;  // as the girder record
  uint8_t res_44[16];
};
static_assert(sizeof(kjcw_rec) == 60);
static_assert(offsetof(kjcw_rec, YS_K) == 16 && offsetof(kjcw_rec, CSK) == 24 &&
              offsetof(kjcw_rec, T_K) == 36 && offsetof(kjcw_rec, T_KE) == 40);

// ---- KW_KJGW_SAT (88): girder ground-value terms, 168 bytes --------------------------------
// The terms multiplied by the mat-foundation ground value. Named floats: end reactions 0-1,
// end moments 2-3, end shears 14-15, mid-span moment 26, deflection term 36.
enum {
  KJGW_SAT_REACT = 0, KJGW_SAT_MOMENT = 2, KJGW_SAT_SHEAR = 14, KJGW_SAT_MID = 26,
  KJGW_SAT_DEFL = 36, KJGW_SAT_FLOATS = 42
};
struct kjgw_sat_rec {
  float v[KJGW_SAT_FLOATS];
};
static_assert(sizeof(kjgw_sat_rec) == 168);

// ---- KW_KJCW_SAT (89): column ground-value terms, 20 bytes ---------------------------------
struct kjcw_sat_rec {
  float v[5];        // v[0]: load area (or small-beam reaction) times the ground value
};
static_assert(sizeof(kjcw_sat_rec) == 20);

// ---- Head of the member-load records KW_KJG (424 bytes) and KW_KJC (132 bytes) -------------
// Written by the stage-0 file initialisation into an otherwise zero record.
struct kj_label_head {
  char label[10];       // member label, not NUL-terminated at 10 characters
  int16_t on_x_line;    // 1 member on an X grid line, 0 on a Y grid line
  int16_t line;         // 0-based index of that grid line
  int16_t level;        // storey number of the element's level (attached-beam items: floor level)
};
static_assert(sizeof(kj_label_head) == 16);
static_assert(offsetof(kj_label_head, on_x_line) == 10 && offsetof(kj_label_head, line) == 12 &&
              offsetof(kj_label_head, level) == 14);

// ---- KW_KJG family (122 / 170 / 99 / 119): girder load record, 424 bytes -------------------
struct kjg_item_blk {
  float C[2];        // fixed-end moment pair
  float Q[2];        // end-shear pair
  float M;           // mid-span moment
};
static_assert(sizeof(kjg_item_blk) == 20);

// End-value pairs are [0] at the member's start, [1] at its far end. Rows of C, Q, M: 0 own
// weight, 1 floor sub-case 0, 2 floor sub-cases 1 and 2, 3 floor sub-case 4, 4 wall weight,
// 5 wall columns standing on the beam. DFL holds the deflection terms of rows 1-5, then of
// the long-term total, the snow and the seismic total (row 0's is DFL_own).
struct kw_kjg_rec {
  kj_label_head head;  // label, grid-line family and index, storey
  float own[2];      // end reactions of the own weight (cantilever root shear on its end)
  float B_D[2], S_K[2], S_J[2], S_S[2], YS_K[2], YS_J[2], T_K[2];  // start, end
  float wall[2];     // end reactions of the wall weight carried with bending
  float N_T[2], N_K[2], N_JT[2], N_JK[2], N_S[2], E_K[2];
  float C[KJ_ROWS][2];  // load rows of fixed-end moments
  float Q[KJ_ROWS][2];  // end shears
  float M[KJ_ROWS];     // mid-span moments
  kjg_item_blk item[3]; // long-term total, snow, seismic
  float gamma_wall;  // unit weight of the level's wall concrete (items: the beam concrete)
  float gamma_slab;  // unit weight of the storey's slab concrete (SO_GS second code)
  float gamma_beam;  // unit weight of the storey's beam concrete (SO_GS first code)
  float mat[2];      // second and third material values of the member's concrete
  float span, depth, width;  // L, D, B, m
  float hand[2];     // end reactions of wall weight handed over without bending
  float cut[2];      // cut lengths at end 0 and end 1, m (axial transfer)
  int32_t B;         // flag word (KJ_OWN_DONE, KJ_DONE, transfer state)
  int16_t junction[2];  // KW_MTD record + 1 at end 0 and end 1, 0 none
  float DFL_own;     // deflection term of the own weight
  float DFL[8];      // deflection terms
  uint8_t end_moment;// 1: the member has a section (its fixed-end moments apply)
  uint8_t res_409[7];
  float comp16[2];   // end-value pair of transfer component 16 (axial transfer)
};
static_assert(sizeof(kw_kjg_rec) == 424);
static_assert(offsetof(kw_kjg_rec, head) == 0 && offsetof(kw_kjg_rec, B_D) == 24 &&
              offsetof(kw_kjg_rec, S_K) == 32 && offsetof(kw_kjg_rec, S_J) == 40 &&
              offsetof(kw_kjg_rec, S_S) == 48 && offsetof(kw_kjg_rec, YS_K) == 56 &&
              offsetof(kw_kjg_rec, YS_J) == 64 && offsetof(kw_kjg_rec, T_K) == 72 &&
              offsetof(kw_kjg_rec, N_T) == 88 && offsetof(kw_kjg_rec, N_K) == 96 &&
              offsetof(kw_kjg_rec, N_JT) == 104 && offsetof(kw_kjg_rec, N_JK) == 112 &&
              offsetof(kw_kjg_rec, N_S) == 120 && offsetof(kw_kjg_rec, E_K) == 128 &&
              offsetof(kw_kjg_rec, C) == 136 && offsetof(kw_kjg_rec, Q) == 184 &&
              offsetof(kw_kjg_rec, M) == 232 && offsetof(kw_kjg_rec, item) == 256 &&
              offsetof(kw_kjg_rec, B) == 364 && offsetof(kw_kjg_rec, DFL) == 376 &&
              offsetof(kw_kjg_rec, end_moment) == 408);
static_assert(offsetof(kw_kjg_rec, own) == 16 && offsetof(kw_kjg_rec, wall) == 80 &&
              offsetof(kw_kjg_rec, gamma_wall) == 316 && offsetof(kw_kjg_rec, mat) == 328 &&
              offsetof(kw_kjg_rec, span) == 336 && offsetof(kw_kjg_rec, width) == 344 &&
              offsetof(kw_kjg_rec, hand) == 348 && offsetof(kw_kjg_rec, cut) == 356 &&
              offsetof(kw_kjg_rec, junction) == 368 && offsetof(kw_kjg_rec, DFL_own) == 372 &&
              offsetof(kw_kjg_rec, comp16) == 416);

// ---- KW_KJC family (123 / 171 / 100 / 120): column load and axial-force record, 132 bytes --
struct kw_kjc_rec {
  kj_label_head head;  // label, grid-line family and index, storey
  float own_weight;  // own weight of the wall column
  float B_D;
  float B_D2;        // second permanent-load part (carried by the axial transfer)
  float S_K, S_J, S_S, YS_K, YS_J, T_K;
  uint8_t res_52[4];
  float wall_down;   // wall weight handed down onto the column
  float N_K;         // long-term load of the storey
  float N_T;         // long-term axial force (the axial transfer adds the storeys above)
  float N_JK;        // seismic load of the storey
  float N_JT;        // seismic axial force
  float N_S;         // snow axial force
  float E_K;
  float gamma_wall;  // unit weight of the level's wall concrete
  float gamma_slab;  // unit weight of the storey's slab concrete (SO_GS second code)
  float gamma_beam;  // unit weight of the storey's beam concrete (SO_GS first code)
  float mat[2];      // second and third material values of the wall concrete
  float L, H;        // wall length and height, m
  float f112;        // wall thickness t, m (0 for a dimension-lumber member)
  float ext[2];      // extension of the column's extent to the left and right, m
  int32_t B;         // flag word (KJ_OWN_DONE, KJ_DONE)
  float above_own;   // own weight carried from the levels above
};
static_assert(sizeof(kw_kjc_rec) == 132);
static_assert(offsetof(kw_kjc_rec, B_D) == 20 && offsetof(kw_kjc_rec, B_D2) == 24 &&
              offsetof(kw_kjc_rec, S_K) == 28 &&
              offsetof(kw_kjc_rec, T_K) == 48 && offsetof(kw_kjc_rec, N_K) == 60 &&
              offsetof(kw_kjc_rec, N_T) == 64 && offsetof(kw_kjc_rec, N_JK) == 68 &&
              offsetof(kw_kjc_rec, N_JT) == 72 && offsetof(kw_kjc_rec, N_S) == 76 &&
              offsetof(kw_kjc_rec, E_K) == 80 && offsetof(kw_kjc_rec, f112) == 112 &&
              offsetof(kw_kjc_rec, B) == 124);
static_assert(offsetof(kw_kjc_rec, wall_down) == 56 && offsetof(kw_kjc_rec, gamma_wall) == 84 &&
              offsetof(kw_kjc_rec, mat) == 96 && offsetof(kw_kjc_rec, L) == 104 &&
              offsetof(kw_kjc_rec, ext) == 116 && offsetof(kw_kjc_rec, above_own) == 128);

// ---- KW_KJG_SAT (144): girder ground-value sums, 148 bytes ---------------------------------
struct kw_kjg_sat_rec {
  float C[2];        // fixed-end moment pair
  float C_more[2][2];// the pairs of the next two load sets (foundation beams: the two seismic)
  uint8_t res_24[24];
  float Q[2];        // end-shear pair
  float Q_more[2][2];
  uint8_t res_72[24];
  float M;           // mid-span moment
  float M_more[2];
  uint8_t res_108[12];
  int32_t flag;      // KJ_SAT_DONE once added
  float DFL;         // deflection term
  uint8_t res_128[20];
};
static_assert(sizeof(kw_kjg_sat_rec) == 148);
static_assert(offsetof(kw_kjg_sat_rec, C_more) == 8 && offsetof(kw_kjg_sat_rec, Q_more) == 56 &&
              offsetof(kw_kjg_sat_rec, M_more) == 100);
static_assert(offsetof(kw_kjg_sat_rec, Q) == 48 && offsetof(kw_kjg_sat_rec, M) == 96 &&
              offsetof(kw_kjg_sat_rec, flag) == 120 && offsetof(kw_kjg_sat_rec, DFL) == 124);

// ---- KW_KJC_SAT (145): column ground-value sums, 68 bytes ----------------------------------
struct kw_kjc_sat_rec {
  float total;
  int32_t flag;      // KJ_SAT_DONE once added
  uint8_t res_8[60];
};
static_assert(sizeof(kw_kjc_sat_rec) == 68);

// ---- CHKRSL (83): numbered check results, 176 bytes ----------------------------------------
struct chkrsl_rec {
  int16_t code;
  int16_t x, y, storey;   // lattice cell of the result
  uint8_t severity;       // 1 light, 2 heavy, 3 not applicable
  uint8_t flag;           // number kind: label of the number field (0 none)
  int16_t count;          // number: list entry (1-based) concerned
  float value;            // measured value (angles), else 0
  char category[64];      // NUL-terminated
  char place[96];         // NUL-terminated
};
static_assert(sizeof(chkrsl_rec) == 176);
static_assert(offsetof(chkrsl_rec, severity) == 8 && offsetof(chkrsl_rec, count) == 10 &&
              offsetof(chkrsl_rec, value) == 12 && offsetof(chkrsl_rec, category) == 16 &&
              offsetof(chkrsl_rec, place) == 80);

// ---- SO_GS (32): concrete of each storey's beams and slabs, one row per storey, top first --
struct so_gs_rec {
  int16_t beam_conc;      // MCONC record (1-based) of the storey's beams
  uint8_t res_2[2];
  int16_t slab_conc;      // MCONC record of its slabs
  uint8_t res_6[2];
  int16_t floor_nail;     // WK_KGTAI row of the floor sheathing nails (0 none)
  int16_t nail_pitch;     // their pitch, mm (0: 150)
  int16_t board[2];       // sheathing board lengths Bx, By, mm
  uint8_t res_16[24];
};
static_assert(sizeof(so_gs_rec) == 40);
static_assert(offsetof(so_gs_rec, slab_conc) == 4 && offsetof(so_gs_rec, floor_nail) == 8 &&
              offsetof(so_gs_rec, nail_pitch) == 10 && offsetof(so_gs_rec, board) == 12);

// ---- KI_WL (31): per-storey wall material record, one row per storey, top first ------------
// Per-storey wall data, top storey first. Connector numbers are WK_KGTAI records; the hardware
// classes are the WK_KANA class codes the automatic hold-down choice may take (0 none).
struct ki_wl_rec {
  int16_t wall_conc;      // MCONC record (1-based) of the storey's walls
  int16_t connector;      // tie-down connector of the wall ends
  uint8_t res_4[16];
  int16_t connector_max;  // most connectors at one end
  int16_t value_22;
  int16_t value_24;       // set to 1 whenever the storey's form is read
  int16_t corner;         // tie-down connector at pier corners
  int16_t corner_max;     // most corner connectors at one end
  uint8_t class_outer[5]; // hold-down classes allowed in exterior walls
  uint8_t class_inner[5]; // in the other walls
  uint8_t class_3[5];
  uint8_t res_45[7];
  int16_t plate_size[2];  // WK_SUNPO record of the top plates along X and along Y
  int16_t plate_grade[2]; // WK_KYODO record of the top plates along X and along Y
  uint8_t res_60[48];
};
static_assert(sizeof(ki_wl_rec) == 108);
static_assert(offsetof(ki_wl_rec, connector_max) == 20 && offsetof(ki_wl_rec, corner) == 26 &&
              offsetof(ki_wl_rec, class_outer) == 30 && offsetof(ki_wl_rec, class_3) == 40 &&
              offsetof(ki_wl_rec, plate_size) == 52 && offsetof(ki_wl_rec, plate_grade) == 56);

// ---- KW_BTS (173): mat-foundation region record, 960 bytes ---------------------------------
// One mat panel: a floor panel region or an edge-side panel along a wall edge, written by the
// mat ground pressure step; the slab design fills the fields from 712 on. Ground value of the
// region as the member loads take it: ground + ground2 / 1000.
constexpr int KW_BTS_COLUMNS = 256;
struct kw_bts_rec {
  int16_t x0, y0, level;  // panel cell (edge-side panel: the edge cell)
  int16_t x1, y1;         // last panel cell of a floor panel region
  int16_t ncol;           // columns listed
  int16_t col[KW_BTS_COLUMNS];  // KW_BTB records (0-based) on the panel's boundary
  float A;                // area, m2
  int32_t cx, cy;         // centroid, mm
  float Ax, Ay;           // A X / 1000, A Y / 1000
  float Ix, Iy;           // second moments about the level's area centroid, m4
  int32_t a, b;           // width and depth of the bounding rectangle, mm
  float ground;           // ground pressure of the panel, kN/m2
  int32_t unit_load;      // unit load of the slab, N/m2
  float W;                // weight, kN
  float Wx, Wy;           // W X / 1000, W Y / 1000
  uint8_t side_panel;     // 1 edge-side panel
  uint8_t active;         // 1 while the panel takes part
  int16_t thick;          // slab thickness, mm
  uint8_t res_584[2];
  uint8_t cant;           // cantilever orientation (slab design)
  uint8_t support;        // support type 0-5
  uint8_t cont;           // continuous sides: 1 bottom, 2 top, 0x10 left, 0x20 right
  uint8_t res_589[3];
  float ground2;          // pressure limit of the slab, N/m2
  uint8_t side;           // side of an edge-side panel
  uint8_t res_597[3];
  int32_t slist;          // SLIST entry (1-based)
  // The slab bars as the slab sheets print them, which the slab design writes 0: size code and
  // second size code, and the pitch per direction and moment position (4 p + position).
  int8_t bar_size[2];
  int16_t bar_pitch[8];
  uint8_t res_622[90];
  // Slab design; r the pressure case (0 ground pressure, 1 pressure limit), p the direction
  // (0 short, 1 long).
  float cover;            // m
  float j;                // lever arm, m
  float ft, fa;           // allowable tension of the bars and bond of the concrete, N/mm2
  float w[2];             // load of case r, kN/m2
  float Q[2][2];          // shear, kN per m
  float M[2][4];          // M1-M4: short edge and centre, long edge and centre, kN m per m
  float at[2][4];         // required bar areas for M1-M4, cm2 per m
  float phi[2][2];        // required bar perimeters, cm per m
  float tau[2][2];        // bond stresses
  float w_again[2];
  float wx[2];            // share of w carried in the short direction, kN/m2
  float total_load;       // W and the column loads, halved where shared, kN
  uint8_t res_868[92];
};
static_assert(sizeof(kw_bts_rec) == 960);
static_assert(offsetof(kw_bts_rec, col) == 12 && offsetof(kw_bts_rec, A) == 524 &&
              offsetof(kw_bts_rec, Ix) == 544 && offsetof(kw_bts_rec, a) == 552 &&
              offsetof(kw_bts_rec, ground) == 560 && offsetof(kw_bts_rec, W) == 568 &&
              offsetof(kw_bts_rec, side_panel) == 580 && offsetof(kw_bts_rec, thick) == 582 &&
              offsetof(kw_bts_rec, cant) == 586 && offsetof(kw_bts_rec, cont) == 588 &&
              offsetof(kw_bts_rec, ground2) == 592 && offsetof(kw_bts_rec, side) == 596 &&
              offsetof(kw_bts_rec, slist) == 600 && offsetof(kw_bts_rec, cover) == 712 &&
              offsetof(kw_bts_rec, w) == 728 && offsetof(kw_bts_rec, Q) == 736 &&
              offsetof(kw_bts_rec, M) == 752 && offsetof(kw_bts_rec, at) == 784 &&
              offsetof(kw_bts_rec, phi) == 816 && offsetof(kw_bts_rec, tau) == 832 &&
              offsetof(kw_bts_rec, w_again) == 848 && offsetof(kw_bts_rec, wx) == 856 &&
              offsetof(kw_bts_rec, total_load) == 864);

// ---- TLIST (54) and CTLST (55) as the member-load routines read them -----------------------
// The special-load fields of the 104-byte TLIST entry (tlist_rec, project.h), copied over it.
struct tlist_load_rec {
  char name[10];
  uint8_t shape;      // load shape 1-29
  uint8_t groups;     // 0x1 end reactions wanted, 0x2 fixed-end terms wanted
  float value1;       // first load value, per m2 of outline (per m of line for shape 14)
  float point1[4];    // point-load values for the first load value
  int32_t lengths[5]; // d0-d4, mm
  int32_t widths[3];  // w0-w2, mm
  float value2;       // second load value
  float point2;       // point-load value for the second load value
  uint8_t res_72[32];
};
static_assert(sizeof(tlist_load_rec) == 104);
static_assert(offsetof(tlist_load_rec, shape) == 10 && offsetof(tlist_load_rec, groups) == 11 &&
              offsetof(tlist_load_rec, value1) == 12 && offsetof(tlist_load_rec, point1) == 16 &&
              offsetof(tlist_load_rec, lengths) == 32 && offsetof(tlist_load_rec, widths) == 52 &&
              offsetof(tlist_load_rec, value2) == 64 && offsetof(tlist_load_rec, point2) == 68);

// The cantilever special-load fields of the 64-byte CTLST entry (ctlst_rec, project.h).
struct ctlst_load_rec {
  char name[10];
  uint8_t kind;       // 1 point load, 2 uniform load, 3 triangular load
  uint8_t groups;     // as in TLIST
  float value1;       // first load value of kinds 2 and 3
  float point1;       // first load value of kind 1
  int32_t distance;   // point load's distance from the root, mm
  float value2;       // second load value of kinds 2 and 3
  float point2;       // second load value of kind 1
  uint8_t res_32[32];
};
static_assert(sizeof(ctlst_load_rec) == 64);
static_assert(offsetof(ctlst_load_rec, kind) == 10 && offsetof(ctlst_load_rec, groups) == 11 &&
              offsetof(ctlst_load_rec, value1) == 12 && offsetof(ctlst_load_rec, point1) == 16 &&
              offsetof(ctlst_load_rec, distance) == 20 && offsetof(ctlst_load_rec, value2) == 24 &&
              offsetof(ctlst_load_rec, point2) == 28);

#pragma pack(pop)
