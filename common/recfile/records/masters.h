// Record layouts of the master files of a master set (zmast\m<n>) and of the project header
// WKIBO that names a set. Every reader and writer of these files uses these definitions.
//
// All numbers are little-endian. Cross references between masters are 1-based record
// numbers, 0 meaning none. Text fields are CP932, NUL-terminated unless the field is full.
// Bytes not named here are carried unchanged (pad_/res_ members).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Work-file numbers of the master files read by the drawing of walls and beams.
enum { WF_WK_SUNPO = 114, WF_CLT = 218, WF_OUR_K = 29, WF_MCONC = 101, WF_MTETSU = 102 };
// Work-file number of the dead-load items that the floor and wall lists name.
enum { WF_MSLBDL = 109 };
// Work-file numbers of the bar master of the wall and beam masters and of the laminae of the
// CLT panels.
enum { WF_MHIWLL = 106, WF_LAMINA = 217 };
// Work-file numbers of the two-by-four wall masters and the slab factors of beam sections.
enum { WF_WK_KGTAI = 111, WF_WK_MENSEN = 112, WF_WK_SEINO = 115, WF_SL_GO = 28 };
// Work-file numbers of the lumber grade and size-factor masters of the timber checks.
enum { WF_WK_KYODO = 110, WF_WK_KDKEI = 113 };

#pragma pack(push, 1)

// ---- WKIBO (6): project header; for a master set, the set's name -------------------------
struct wkibo_rec {
  char name[30];         // project / master-set name; byte 30 is always 0
  uint8_t name_end;      // 0
  uint8_t pad_31;
  int16_t storeys;       // above ground
  int16_t basements;
  int16_t penthouses;
  int16_t xspans;
  int16_t yspans;
  uint8_t si_units;      // 1 SI units, 0 weight units (old data)
  uint8_t res_43[33];
};
static_assert(sizeof(wkibo_rec) == 76);
static_assert(offsetof(wkibo_rec, storeys) == 32 && offsetof(wkibo_rec, si_units) == 42);

// ---- JIS_K (25): seismic and load constants of the building ------------------------------
struct jis_k_rec {
  int32_t height;        // building height, mm
  int32_t eaves_height;  // mm
  int32_t period_height; // height used for the period T, mm
  int32_t base_offset;   // added to level heights, mm
  float cph;             // seismic coefficient of penthouse storeys
  float z;               // seismic zone factor Z
  float tc;              // ground period Tc, s
  float co[2];           // Co of X, Y
  float importance;      // I
  float t_user[2];       // user period of X, Y (0 computes it)
  uint8_t res_48[3];
  uint8_t storey_mode;   // 1 per storey, else as the storey below; 2 RC wall splitting
  uint8_t res_52[8];
  float k_long;          // kL, factor on long-term end moments
  float k_centre;        // kC, centre-moment correction
  uint8_t end_zone;      // beam end zones on
  uint8_t end_zone_div;  // end zone = depth / n
  uint8_t roughness;     // terrain roughness category 1-4
  uint8_t roof_shape;    // 0 flat, 1 gable, 2 hip, 3 shed
  int16_t base2_height;  // second base height, mm
  uint8_t res_74[10];
  int16_t v0;            // reference wind speed, m/s
  uint8_t res_86[2];
  int32_t wrc_height;    // height of the RC wall storeys, mm
  int16_t eaves[2];      // eaves projection X, Y, mm
  float roof_pitch[2];   // rise per 10, X, Y
  uint8_t light_roof;    // 0 heavy, 1 light roof
  uint8_t wind_lower;    // add the lower-part wind force of the bottom storey again
  uint8_t res_106[2];
};
static_assert(sizeof(jis_k_rec) == 108);
static_assert(offsetof(jis_k_rec, cph) == 16 && offsetof(jis_k_rec, t_user) == 40 &&
              offsetof(jis_k_rec, storey_mode) == 51 && offsetof(jis_k_rec, k_long) == 60 &&
              offsetof(jis_k_rec, base2_height) == 72 && offsetof(jis_k_rec, v0) == 84 &&
              offsetof(jis_k_rec, wrc_height) == 88 && offsetof(jis_k_rec, roof_pitch) == 96 &&
              offsetof(jis_k_rec, light_roof) == 104);

// ---- GR_PRS (26): catalogued, no field is read --------------------------------------------
struct gr_prs_rec {
  uint8_t res_0[48];
};
static_assert(sizeof(gr_prs_rec) == 48);

// ---- SNOWS (27): snow ----------------------------------------------------------------------
enum { WF_SNOWS = 27 };
// The snow region (kind): where the Order takes snow, and in which cases.
enum snow_region : int16_t {
  SNOW_NONE = 0,     // not considered
  SNOW_GENERAL = 1,  // a general area: short term only
  SNOW_MULTI = 2,    // a multi-snow area: short and long term
};
struct snows_rec {
  int16_t depth;         // cm
  uint8_t res_2[2];
  int32_t unit_weight;   // N/m2 per cm
  int16_t kind;          // 0 not considered, 1 short term only, 2 short and long term
  uint8_t res_10[2];
  float f_long;          // factor in long-term snow cases
  float f_short;         // factor in the short-term snow case
  float f_seismic_beam;  // share in seismic combinations (beam stage)
  float f_seismic;       // share in the seismic weight
  float f_wind;          // share in the wind combination
  uint8_t res_32[24];
};
static_assert(sizeof(snows_rec) == 56);
static_assert(offsetof(snows_rec, unit_weight) == 4 && offsetof(snows_rec, kind) == 8 &&
              offsetof(snows_rec, f_long) == 12 && offsetof(snows_rec, f_wind) == 28);

// ---- SL_GO (28): slab stiffness factors of beams -----------------------------------------
struct sl_go_rec {
  float l_shape;         // slab on one side
  float t_shape;         // slab on both sides
  uint8_t res_8[32];
};
static_assert(sizeof(sl_go_rec) == 40);

// ---- OUR_K (29): analysis options ----------------------------------------------------------
struct our_k_rec {
  uint8_t res_0[8];
  int16_t torsion;       // torsion correction on
  uint8_t res_10[2];
  float alpha_min;       // lower bound of the torsion correction
  float value_16;        // listed only
  uint8_t res_20[36];
};
static_assert(sizeof(our_k_rec) == 56);
static_assert(offsetof(our_k_rec, torsion) == 8 && offsetof(our_k_rec, alpha_min) == 12);

// ---- GHAN (37): beam check options ---------------------------------------------------------
struct ghan_rec {
  float bar_factor;      // factor on bar strength in ultimate moments
  float pw_min[2];       // %, X, Y
  float pw_max[2];       // %, X, Y
  uint8_t res_20;
  uint8_t shear_formula; // 1 allowable-stress formula also for seismic columns
  uint8_t waist_walls;
  uint8_t bend_return;
  float return_factor;
  uint8_t bar_source;    // 0 beam bar master, else the beam section list
  uint8_t res_29;
  uint8_t bond_check;    // 0 required perimeter, else bond stress
  uint8_t crack_test;    // 0 stress test, 1 crack-strength formula, other both
  uint8_t res_32[24];
};
static_assert(sizeof(ghan_rec) == 56);
static_assert(offsetof(ghan_rec, shear_formula) == 21 && offsetof(ghan_rec, return_factor) == 24 &&
              offsetof(ghan_rec, bar_source) == 28 && offsetof(ghan_rec, crack_test) == 31);

// ---- GDXY (39): wall-beam design options ---------------------------------------------------
enum { WF_GDXY = 39 };
struct gdxy_rec {
  uint8_t read_mark[2];  // set by the engine after reading
  uint8_t slab_bars;     // slab bars count in the yield moments
  uint8_t output_kind;   // 0 required bar count, else anchorage length
  uint8_t shear_kind[2]; // per direction: 0 min of formulas 2, 3; 1 formula 2; 2 formula 3
  uint8_t res_6[2];
  float alpha[2];        // factor of formula 3 per direction
  uint8_t res_16[44];
};
static_assert(sizeof(gdxy_rec) == 60);
static_assert(offsetof(gdxy_rec, shear_kind) == 4 && offsetof(gdxy_rec, alpha) == 8);

// ---- CDK (40): wall-pier check options -----------------------------------------------------
struct cdk_rec {
  uint8_t read_mark[2];  // set by the engine after reading
  uint8_t res_2;
  uint8_t lever_arm;     // 0 j = 0.8 l, else 7/8 (l - dt)
  uint8_t orth_walls;    // add the orthogonal-wall contribution
  uint8_t end_zone;      // end-bar row option
  int16_t cover;         // mm
  float pitch_factor;    // factor on the vertical bar spacing
  uint8_t output_kind;   // 0 required bar count, else anchorage length
  uint8_t short_formula; // 0 RC standard, else wall-type standard
  uint8_t res_14[2];
  float dc[2];           // cm, one row / two rows of end bars
  uint8_t res_24[56];
};
static_assert(sizeof(cdk_rec) == 80);
static_assert(offsetof(cdk_rec, cover) == 6 && offsetof(cdk_rec, pitch_factor) == 8 &&
              offsetof(cdk_rec, short_formula) == 13 && offsetof(cdk_rec, dc) == 16);

// ---- CSKI (41): wall-pier design shear ---------------------------------------------------
enum { WF_CSKI = 41 };
struct cski_rec {
  uint8_t shear_kind[2]; // per direction: 0 min of 1, 2; 1 Qo + sum My/b'; 2 QL + n QE
  uint8_t res_2[2];
  float factor[2];       // n per direction
  uint8_t res_12[8];
  uint8_t strength[2];   // 0 allowable-stress formula, else ultimate
  uint8_t res_22[66];
};
static_assert(sizeof(cski_rec) == 88);
static_assert(offsetof(cski_rec, factor) == 4 && offsetof(cski_rec, strength) == 20);

// ---- WKHAN (43): first 48 bytes of the two-by-four check record ---------------------------
struct wkhan_rec {
  int16_t method;        // 0 wall multipliers, 1 member selection
  int16_t q_unit;        // shear per unit multiplier, N/m
  int16_t drift_div;     // drift = H / n
  uint8_t res_6[2];
  int16_t sunpo;         // WK_SUNPO record
  int16_t kyodo;         // WK_KYODO record
  uint8_t performance;   // performance evaluation on
  uint8_t grade[3];      // earthquake, wind, snow grade
  float lx, ly;          // building lengths, m
  float soil;            // long-term allowable soil pressure, kN/m2
  float strip_width;     // m
  float found_weight;    // kN
  int16_t strips[2];     // strips crossing X, Y
  int16_t defl_div;      // deflection limit 1/n
  int16_t defl_mm;       // and mm
  uint8_t effective;
  uint8_t col_choice;
  uint8_t model;         // 0 frame model, 1 independent walls
  uint8_t dims;          // 0 outer lines, 1 overturning dimensions, 2 per line
};
static_assert(sizeof(wkhan_rec) == 48);
static_assert(offsetof(wkhan_rec, sunpo) == 8 && offsetof(wkhan_rec, grade) == 13 &&
              offsetof(wkhan_rec, lx) == 16 && offsetof(wkhan_rec, strips) == 36 &&
              offsetof(wkhan_rec, defl_div) == 40 && offsetof(wkhan_rec, dims) == 47);

// ---- HOKE (44): horizontal capacity --------------------------------------------------------
struct hoke_rec {
  float h_board;         // ultimate factor, plywood/panel and CLT
  float h_gypsum;        // ultimate factor, gypsum board
  float ds_2x4;          // Ds of two-by-four storeys
  float ds_wrc;          // Ds of RC wall storeys
  uint8_t ds_source;     // 0 the values above, else per storey
  uint8_t level_factors;
  uint8_t capacity_forces;
  uint8_t res_19[25];
};
static_assert(sizeof(hoke_rec) == 44);
static_assert(offsetof(hoke_rec, ds_source) == 16);

// ---- WLIST (50): wall list ----------------------------------------------------------------
struct wlist_rec {
  char name[10];
  int16_t kind;          // 1 bearing, 2 load-transferring non-bearing, 3 partition
  uint8_t end_studs;     // studs beside an opening
  uint8_t res_13;
  int16_t layers;        // faces / own layer count
  int32_t layer_weight;  // unit weight of the wall's own layer
  int16_t position;      // hand-over / position code
  uint8_t res_22[2];
  uint8_t conc[10];      // per storey MCONC record
  int16_t finish_count;  // finish layers used (at most 10)
  int16_t finish[10];    // MSLBDL records
  int32_t finish_qty[10];// thickness (mm) or quantity of each finish
  int16_t stud_size;     // WK_SUNPO record
  int16_t stud_grade;    // WK_KYODO record, CLT record for a CLT wall
  int16_t studs;         // studs per position
  int16_t stud_pitch;    // mm
  float conc_thick;      // mm; non-zero makes the wall concrete
  int16_t face[2];       // WK_SEINO of face A, B
  float multiplier;      // wall multiplier
  uint8_t face_unused[2];
  uint8_t clt;           // CLT wall
  uint8_t end_columns;   // end columns given
  int16_t copy_size;     // copy of stud_size
  int16_t copy_grade;    // copy of stud_grade
  int16_t copy_plate;    // plate grade
  uint8_t res_126[2];
  int16_t end_column;    // CLIST record
  int16_t kind2_thick;   // thickness used for kind 2
  uint8_t res_132[56];
};
static_assert(sizeof(wlist_rec) == 188);
static_assert(offsetof(wlist_rec, layers) == 14 && offsetof(wlist_rec, position) == 20 &&
              offsetof(wlist_rec, conc) == 24 && offsetof(wlist_rec, finish_count) == 34 &&
              offsetof(wlist_rec, finish_qty) == 56 && offsetof(wlist_rec, stud_size) == 96 &&
              offsetof(wlist_rec, conc_thick) == 104 && offsetof(wlist_rec, face) == 108 &&
              offsetof(wlist_rec, multiplier) == 112 && offsetof(wlist_rec, clt) == 118 &&
              offsetof(wlist_rec, copy_size) == 120 && offsetof(wlist_rec, end_column) == 128);

// ---- SLIST (51): floor list ----------------------------------------------------------------
struct slist_rec {
  char name[10];
  int16_t thick;         // slab thickness, mm (0 timber floor)
  int16_t mload;         // MLOAD record
  int16_t span_dir;      // 0 both ways, 1 X, 2 Y
  int32_t finish_weight; // N/m2
  char load_name[24];    // copied from MLOAD
  int32_t loads[5];      // snow, live 1-4, N/m2
  uint8_t res_64[2];
  int16_t from_mload;    // refresh the loads from MLOAD
  uint8_t conc[11];      // per storey MCONC record
  uint8_t res_79;
  int32_t unit_load;     // N/m2
  int32_t pressure_limit;// N/m2
  int16_t items[10];     // MSLBDL records
  int32_t item_qty[10];  // thickness (mm) or quantity
  int16_t item_count;
  int16_t joist_pitch;   // mm (0 reads as 455)
  int16_t joist_size;    // WK_SUNPO record
  int16_t joist_grade;   // WK_KYODO record
  uint8_t slope_flag[12];// per item; after the items: partition walls
  float slope;           // rise per 10
  uint8_t res_172[4];
};
static_assert(sizeof(slist_rec) == 176);
static_assert(offsetof(slist_rec, mload) == 12 && offsetof(slist_rec, load_name) == 20 &&
              offsetof(slist_rec, loads) == 44 && offsetof(slist_rec, from_mload) == 66 &&
              offsetof(slist_rec, conc) == 68 && offsetof(slist_rec, unit_load) == 80 &&
              offsetof(slist_rec, items) == 88 && offsetof(slist_rec, item_qty) == 108 &&
              offsetof(slist_rec, item_count) == 148 && offsetof(slist_rec, joist_size) == 152 &&
              offsetof(slist_rec, slope_flag) == 156 && offsetof(slist_rec, slope) == 168);

// ---- FTKYOPI (68): common foundation conditions --------------------------------------------
struct ftkyopi_rec {
  float load;            // load per footing area, kN/m2
  float depth;           // footing depth Df, m
  float gamma;           // footing and soil, kN/m3
  float mat_alpha;       // ground-pressure factor of the mat slab (< 0.00001 reads 1.2)
  float pile_alpha;      // shear factor of concrete piles (0 reads 1.0)
  float mat_cover;       // cm
  float value_24;        // listed only
  int16_t conc;          // MCONC record of foundation members
  int16_t bar;           // MTETSU record
  int8_t bar_size[2];    // mm
  uint8_t res_34[4];
  int8_t mat_method;     // 0 per zone, 1 zone weight / area, 2 whole average
  int8_t slab_support;   // 0 automatic, else fixed on four sides
  uint8_t res_40[4];
  int8_t n_cap;          // 2: tip N at most 60, else 50
  uint8_t res_45[3];
  int8_t pc_limit;
  uint8_t res_49[2];
  int8_t pile_master;    // 0 FTPMAS, 1 FTPMAS2
  int8_t drop_tension;   // drop mat panels under tension
  int8_t slab_dia;       // mm (0 reads D10)
  int8_t slab_dia2;      // mm (0 none)
  int8_t slab_pitch;     // cm (0 reads 20)
  float fe;              // long-term allowable ground pressure (mat slab, direct footings), kN/m2
  float fe_short;        // short-term allowable ground pressure of the direct footings, kN/m2
  uint8_t res_64[320];
};
static_assert(sizeof(ftkyopi_rec) == 384);
static_assert(offsetof(ftkyopi_rec, conc) == 28 && offsetof(ftkyopi_rec, bar_size) == 32 &&
              offsetof(ftkyopi_rec, mat_method) == 38 && offsetof(ftkyopi_rec, n_cap) == 44 &&
              offsetof(ftkyopi_rec, pc_limit) == 48 && offsetof(ftkyopi_rec, pile_master) == 51 &&
              offsetof(ftkyopi_rec, slab_pitch) == 55 && offsetof(ftkyopi_rec, fe) == 56 &&
              offsetof(ftkyopi_rec, fe_short) == 60);

// ---- MCONC (101): concrete -----------------------------------------------------------------
// Stresses in N/cm2 (N/mm2 x 100), E and G in kN/cm2 (the frame solver's units); the list
// screen shows them / 100.
struct mconc_rec {
  char name[10];         // first byte 0: free record
  int16_t kind;          // 1 normal, 2 lightweight type 1, other lightweight type 2
  float fc;              // design strength
  float gamma;           // unit weight, kN/m3 (not scaled)
  float e;               // Young's modulus
  float g;               // shear modulus
  float fc_long, fc_short;          // allowable compression
  float fs_long, fs_short;          // allowable shear
  float fa_long_top, fa_long_other; // allowable bond, long term
  float fa_short_top, fa_short_other;
  uint8_t res_60[32];
};
static_assert(sizeof(mconc_rec) == 92);
static_assert(offsetof(mconc_rec, fc) == 12 && offsetof(mconc_rec, e) == 20 &&
              offsetof(mconc_rec, fc_long) == 28 && offsetof(mconc_rec, fa_short_other) == 56);

// ---- MTETSU (102): reinforcing bars and bolt steel ----------------------------------------
// Stresses in N/cm2 (N/mm2 x 100).
struct mtetsu_rec {
  char name[12];
  int32_t f;             // strength F
  int32_t ft_long, ft_short;   // allowable tension
  int32_t wft_long, wft_short; // allowable tension of shear reinforcement
  uint8_t used;          // used-in-job mark (model generation)
  uint8_t res_33[19];
};
static_assert(sizeof(mtetsu_rec) == 52);
static_assert(offsetof(mtetsu_rec, f) == 12 && offsetof(mtetsu_rec, wft_short) == 28 &&
              offsetof(mtetsu_rec, used) == 32);

// ---- MLOAD (103): live and snow loads ------------------------------------------------------
enum { WF_MLOAD = 103 };
struct mload_rec {
  char name[10];
  char text[26];         // load-set description (copied into SLIST)
  int32_t snow;          // N/m2
  int32_t live[4];       // N/m2: floor, small beams, frame, seismic
  uint8_t res_56[20];
};
static_assert(sizeof(mload_rec) == 76);
static_assert(offsetof(mload_rec, snow) == 36 && offsetof(mload_rec, live) == 40);

// ---- MLWLL (104): web reinforcement of RC walls -------------------------------------------
struct mlwll_rec {
  char name[12];
  int16_t layout;        // 1 single, 2 double, 3 staggered
  int16_t v_size[2];     // vertical bar sizes, mm (0 none)
  int16_t h_size[2];     // horizontal bar sizes
  int16_t v_pitch, h_pitch; // mm
  int16_t grade;         // MTETSU record
  uint8_t res_28[36];
};
static_assert(sizeof(mlwll_rec) == 64);
static_assert(offsetof(mlwll_rec, v_size) == 14 && offsetof(mlwll_rec, h_size) == 18 &&
              offsetof(mlwll_rec, v_pitch) == 22 && offsetof(mlwll_rec, grade) == 26);

// ---- MLGIR (105): wall-beam and foundation-beam bars --------------------------------------
struct mlgir_rec {
  char name[10];
  int16_t bar_size;      // main bars, first row, mm
  int16_t old_counts[6]; // older count fields
  int16_t bar_grade;     // MTETSU record
  int16_t stp_size;      // stirrups, mm
  int16_t stp_legs;
  int16_t stp_pitch;     // mm
  int16_t stp_grade;     // MTETSU record
  uint8_t res_34[2];
  int16_t counts[12];    // per position (left, centre, right): top 1, top 2, bottom 1, bottom 2
  float row_gap;         // clear distance of the rows, mm (0 computed)
  int16_t bar_size2;     // second row (0 = first-row size)
  uint8_t res_66[6];
};
static_assert(sizeof(mlgir_rec) == 72);
static_assert(offsetof(mlgir_rec, bar_grade) == 24 && offsetof(mlgir_rec, stp_grade) == 32 &&
              offsetof(mlgir_rec, counts) == 36 && offsetof(mlgir_rec, row_gap) == 60 &&
              offsetof(mlgir_rec, bar_size2) == 64);

// ---- MHIWLL (106): end bars of RC wall piers -----------------------------------------------
struct mhiwll_rec {
  char name[12];
  int16_t size[2];       // rows 1, 2 (low byte used), mm
  uint8_t res_16[4];
  int16_t count[2];
  uint8_t res_24[2];
  int16_t grade[2];      // MTETSU record of rows 1, 2
  uint8_t res_30[50];
};
static_assert(sizeof(mhiwll_rec) == 80);
static_assert(offsetof(mhiwll_rec, size) == 12 && offsetof(mhiwll_rec, count) == 20 &&
              offsetof(mhiwll_rec, grade) == 26);

// ---- MSLBDL (109): dead-load items --------------------------------------------------------
struct mslbdl_rec {
  char name[10];
  int16_t per_area;      // non-0: value in N/m2; 0: unit weight in N/m3 times thickness
  char text[24];         // description (23 bytes shown)
  int32_t value;
  uint8_t res_40[32];
};
static_assert(sizeof(mslbdl_rec) == 72);
static_assert(offsetof(mslbdl_rec, text) == 12 && offsetof(mslbdl_rec, value) == 36);

// ---- WK_KYODO (110): lumber species and grades ---------------------------------------------
struct wk_kyodo_rec {
  char name[10];
  uint8_t res_10[2];
  char text[24];
  int16_t species;       // 0 S-P-F, 1 WDCedar, 2 Hem-Fir, 3 Hem-Tam, 4 D Fir-L, 6-8 JS, 9 SYP
  int16_t stress_class;  // listed only
  int16_t grading;       // 0, 1, 2 (2 selects the size's second WK_KDKEI)
  int16_t grade;         // 0-3
  int16_t makeup;        // 0 solid sawn, 1 glulam, 2 LVL
  int16_t symmetric;     // glulam layup
  float fc, ft, fb;      // N/mm2
  float value_60;        // listed only
  float fs;              // N/mm2
  float e;               // kN/mm2
  uint8_t res_72[4];
  float fcv;             // bearing, N/mm2
  uint8_t res_80[20];
};
static_assert(sizeof(wk_kyodo_rec) == 100);
static_assert(offsetof(wk_kyodo_rec, text) == 12 && offsetof(wk_kyodo_rec, species) == 36 &&
              offsetof(wk_kyodo_rec, grading) == 40 && offsetof(wk_kyodo_rec, symmetric) == 46 &&
              offsetof(wk_kyodo_rec, fc) == 48 && offsetof(wk_kyodo_rec, fs) == 64 &&
              offsetof(wk_kyodo_rec, e) == 68 && offsetof(wk_kyodo_rec, fcv) == 76);

// ---- WK_KGTAI (111): nails ---------------------------------------------------------------
struct wk_kgtai_rec {
  char name[10];
  int16_t board;         // 0 plywood/panel, 1 gypsum board, 2 reinforced gypsum board
  int16_t nail;          // 1 BN, 2 GN, 3 CNZ, 4 GNF, other CN
  int16_t species;       // framing species group
  int16_t size;          // nail length code
  int16_t value_18;      // listed only
  float shear;           // shear per nail per face, N
  uint8_t res_24[16];
  float slip;            // slip modulus
  uint8_t res_44[16];
  float value_60;        // listed only
  float capacity;        // capacity of one nail, N
  uint8_t res_68[16];
};
static_assert(sizeof(wk_kgtai_rec) == 84);
static_assert(offsetof(wk_kgtai_rec, shear) == 20 && offsetof(wk_kgtai_rec, slip) == 40 &&
              offsetof(wk_kgtai_rec, value_60) == 60 && offsetof(wk_kgtai_rec, capacity) == 64);

// ---- WK_MENSEN (112): sheathing boards -----------------------------------------------------
struct wk_mensen_rec {
  char name[10];
  int16_t kind;          // 0-5 board kind
  char text[24];
  float t;               // allowable in-plane shear stress, N/mm2
  float value_40;        // listed only
  float g;               // shear modulus, N/mm2
  uint8_t res_48[24];
};
static_assert(sizeof(wk_mensen_rec) == 72);
static_assert(offsetof(wk_mensen_rec, text) == 12 && offsetof(wk_mensen_rec, t) == 36 &&
              offsetof(wk_mensen_rec, g) == 44);

// ---- WK_KDKEI (113): size adjustment factors -----------------------------------------------
struct wk_kdkei_rec {
  char name[12];
  float fc, fb, ft, fs;  // factors on Fc, Fb, Ft, Fs
  uint8_t res_28[24];
};
static_assert(sizeof(wk_kdkei_rec) == 52);
static_assert(offsetof(wk_kdkei_rec, fc) == 12 && offsetof(wk_kdkei_rec, fs) == 24);

// ---- WK_SUNPO (114): lumber sizes ---------------------------------------------------------
struct wk_sunpo_rec {
  char name[10];
  int16_t b;             // width (thickness), mm
  int16_t d;             // depth, mm
  int16_t kdkei;         // WK_KDKEI record
  int16_t kdkei_stud;    // WK_KDKEI record for stud-grade lumber
  uint8_t res_18[14];
};
static_assert(sizeof(wk_sunpo_rec) == 32);
static_assert(offsetof(wk_sunpo_rec, b) == 10 && offsetof(wk_sunpo_rec, kdkei_stud) == 16);

// ---- WK_SEINO (115): one-face wall performance ---------------------------------------------
struct wk_seino_rec {
  char name[10];
  int16_t material;      // 0 plywood/panel, 1 gypsum board, 2 CLT
  float thick;           // board thickness, mm
  int16_t width;         // reference width, mm
  uint8_t direct;        // direct input switch
  uint8_t res_19;
  int16_t height[2];     // board 1, board 2 (second when > 0), mm
  int16_t pitch[2];      // nail pitch of board 1, 2, mm
  int16_t nails[4];      // derived nail counts
  int16_t nail;          // WK_KGTAI record
  int16_t board;         // WK_MENSEN record
  float derived[9];      // derived capacities and stiffness
  float multiplier;      // wall multiplier of the face
  float face_factor;
  float p_direct;        // kN / 1000
  float k_direct;        // / 10000
  float ultimate;        // own ultimate factor
};
static_assert(sizeof(wk_seino_rec) == 96);
static_assert(offsetof(wk_seino_rec, thick) == 12 && offsetof(wk_seino_rec, direct) == 18 &&
              offsetof(wk_seino_rec, height) == 20 && offsetof(wk_seino_rec, nails) == 28 &&
              offsetof(wk_seino_rec, nail) == 36 && offsetof(wk_seino_rec, derived) == 40 &&
              offsetof(wk_seino_rec, multiplier) == 76 && offsetof(wk_seino_rec, ultimate) == 92);

// ---- WK_KANA (116): hardware ---------------------------------------------------------------
enum { WF_WK_KANA = 116 };
struct wk_kana_rec {
  char name[10];
  uint8_t res_10[2];
  char text[24];
  float capacity[4];     // kN, stud species group D Fir-L, Hem-Fir, S-P-F, others
  uint8_t res_52[16];
  float steel_f;         // N/mm2 (bolts, tie rods)
  float diameter;        // mm
  uint8_t short_term;    // non-0: capacities are short-term values
  uint8_t class_code;    // matched against the storey's allowed classes
  uint8_t tie_rod;       // non-0: capacity = strength x area
  uint8_t res_79;
  float k;               // capacity-case factor (near 0 reads 1.5)
  int16_t rod_studs;     // studs engaged at a tie rod
  int16_t value_86;      // listed only
  float area;            // bolt area, mm2 (0 computes it)
  uint8_t res_92[8];
};
static_assert(sizeof(wk_kana_rec) == 100);
static_assert(offsetof(wk_kana_rec, text) == 12 && offsetof(wk_kana_rec, capacity) == 36 &&
              offsetof(wk_kana_rec, steel_f) == 68 && offsetof(wk_kana_rec, short_term) == 76 &&
              offsetof(wk_kana_rec, k) == 80 && offsetof(wk_kana_rec, rod_studs) == 84 &&
              offsetof(wk_kana_rec, area) == 88);

// ---- KLIST2X4 (192): opening list ---------------------------------------------------------
struct klist_opening {
  int16_t x;             // from the edge's first node, mm
  int16_t sill;          // mm
  int16_t width, height; // mm
  int16_t group;         // inclusive number
  uint8_t res_10[2];
  int16_t lintels;       // lintel count
  int16_t lintel_size;   // WK_SUNPO record
  int16_t lintel_grade;  // WK_KYODO record
  uint8_t res_18;
  uint8_t not_in_wall;
  float sum_n;           // end studs beside the opening
  int16_t clt_column;    // CLIST record (CLT)
  uint8_t res_26[18];
};
static_assert(sizeof(klist_opening) == 44);
static_assert(offsetof(klist_opening, lintels) == 12 && offsetof(klist_opening, not_in_wall) == 19 &&
              offsetof(klist_opening, sum_n) == 20 && offsetof(klist_opening, clt_column) == 24);

struct klist2x4_rec {
  char name[10];         // 8 characters and NUL
  int16_t count;         // openings 1-5
  int16_t weight;        // sash weight, N/m2
  uint8_t res_14[2];
  klist_opening opening[5];
  uint8_t res_236[20];
};
static_assert(sizeof(klist2x4_rec) == 256);
static_assert(offsetof(klist2x4_rec, count) == 10 && offsetof(klist2x4_rec, opening) == 16);

// ---- LAMINA (217): CLT lamina grades -------------------------------------------------------
struct lamina_rec {
  char name[36];
  char text[24];         // not NUL-terminated in the file
  uint8_t res_60[76];
  int16_t grading;       // 0 machine, other visual
  int16_t grade;         // 0 first, other second
  uint8_t res_140[24];
  float fc, ft, fb;      // N/mm2
  float value_176;
  float e;               // N/mm2
  uint8_t res_184[4];
  float value_188;
  uint8_t res_192[40];
};
static_assert(sizeof(lamina_rec) == 232);
static_assert(offsetof(lamina_rec, text) == 36 && offsetof(lamina_rec, grading) == 136 &&
              offsetof(lamina_rec, fc) == 164 && offsetof(lamina_rec, e) == 180 &&
              offsetof(lamina_rec, value_188) == 188);

// ---- CLT (218): CLT panels -----------------------------------------------------------------
struct clt_ply {
  uint8_t direction;     // 0 strong axis, 1 weak axis
  uint8_t res_1[63];
  int16_t lamina;        // LAMINA record
  uint8_t res_66[22];
  float i_own;
  float z;
  float ea[2], eaz2[2], ei[2];
  uint8_t res_120[48];
};
static_assert(sizeof(clt_ply) == 168);
static_assert(offsetof(clt_ply, lamina) == 64 && offsetof(clt_ply, i_own) == 88 &&
              offsetof(clt_ply, ea) == 96 && offsetof(clt_ply, ei) == 112);

struct clt_rec {
  char name[100];
  int16_t layers;        // m, layers considered for the shear factor
  int16_t plies;         // L, at most 15
  int16_t width, width2; // mm
  int16_t ply_thick;     // t, mm
  int16_t thick;         // T = t L, mm
  int16_t n, s;          // inputs of the in-plane shear formula
  uint8_t res_116[16];
  float eff_area[2];
  float area;
  float eff_i[2];
  float gross_i;
  float fc[2], ft[2], fb_in[2], fb_out[2];
  float fs_in, fs_out;
  float beta[2];
  float e_in[2], e_out[2];
  float g[2];
  float value_228[2];
  uint8_t res_236[16];
  clt_ply ply[15];
};
static_assert(sizeof(clt_rec) == 2772);
static_assert(offsetof(clt_rec, layers) == 100 && offsetof(clt_rec, s) == 114 &&
              offsetof(clt_rec, eff_area) == 132 && offsetof(clt_rec, gross_i) == 152 &&
              offsetof(clt_rec, fc) == 156 && offsetof(clt_rec, fs_in) == 188 &&
              offsetof(clt_rec, beta) == 196 && offsetof(clt_rec, g) == 220 &&
              offsetof(clt_rec, value_228) == 228 && offsetof(clt_rec, ply) == 252);

#pragma pack(pop)

// The wall-list entry 1 that the DXF import writes into an empty wall list (and that a master
// set keeps as its first wall so that imports behave alike with or without a list): bearing
// wall "5.0-204 " of size record 4, grade record 3, one stud at 455 mm, WK_SEINO 1 on both
// faces, multiplier 5.0.
inline wlist_rec wlist_default_wall() {
  wlist_rec w;
  std::memset(&w, 0, sizeof w);
  std::memcpy(w.name, "5.0-204 ", 8);
  w.kind = 1;
  w.end_studs = 1;
  w.position = 1;
  for (int16_t& f : w.finish) f = 1;
  w.stud_size = 4;
  w.stud_grade = 3;
  w.studs = 1;
  w.stud_pitch = 455;
  w.face[0] = w.face[1] = 1;
  w.multiplier = 5.0f;
  w.copy_size = 4;
  w.copy_grade = 3;
  return w;
}
