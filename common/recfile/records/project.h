// Record layouts of the project records around the building model: the base records WEBASE
// and WEBASE2, the storey list WEKST, the named lists not kept in a master set (GLIST, TLIST,
// CTLST, ALOD, KSLIST, CLIST, WKLIST), the single records the migration of older projects
// touches (WKHAN2, KI_GH), the older record forms it converts (KLIST, the 120-byte WLIST,
// the 336-byte KW_WARN), the engine's warnings record KW_WARN and the calculation summary
// KW_EDMS. The project header WKIBO and the master lists are in masters.h; WKAI, WSPX/WSPY
// and DRAW in input.h. Every reader and writer uses these definitions.
//
// All numbers are little-endian. A named-list record starts with its 9-byte name (first
// byte 0: an empty entry); records elsewhere refer to list record k as k + 1, 0 none.
// Bytes not named here are carried unchanged (res_ members).
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/limits.h"
#include "common/recfile/records/masters.h"

// Work-file numbers of the project records.
enum {
  WF_WEBASE = 20, WF_WEKST = 21, WF_WKAI = 22, WF_WSPX = 23, WF_WSPY = 24, WF_CDK = 40,
  WF_GHAN = 37, WF_WLIST = 50, WF_SLIST = 51, WF_KLIST = 52, WF_GLIST = 53, WF_TLIST = 54,
  WF_CTLST = 55, WF_SLKL = 56, WF_HOSF = 58, WF_ALOD = 61, WF_GDLIST = 62, WF_KSLIST = 63, WF_FTPIND = 65,
  WF_KST = 66, WF_FTKYOPI = 68, WF_FTFTIN = 69, WF_WKLIST = 72, WF_WK_DODAI = 73, WF_KMM = 77,
  WF_WKHAN2 = 84, WF_WLIST120 = 91, WF_WEBASE2 = 96, WF_MLGIR = 105, WF_WK_TRUSS = 47,
  WF_DMSUMIPT = 48, WF_WK_2JIZAI = 191, WF_BOX_INP = 237, WF_OHAN_INP = 239, WF_KW_WARN = 158,
  WF_KW_EDMS = 159, WF_DRAW = 182, WF_KLIST2X4 = 192, WF_SIYO = 214, WF_KI_GH = 215,
  WF_JINTSU = 216, WF_CLIST = 219, WF_KW_WARN336 = 254
};

// The counts a project may hold (MAX_STOREYS, MAX_SPANS, ...) are in limits.h.

#pragma pack(push, 1)

// ---- WEBASE (20): building base record, one record ----------------------------------------
// Also the first 364 bytes of WEBASE2, which the output-scale form copies into WEBASE.
struct webase_rec {
  char name[32];          // copy of the WKIBO name; the building name of the cover page
  uint8_t res_32[32];
  char place[64];         // 建築場所 of the outline sheet
  char use[64];           // 主要用途 of the outline sheet
  char owner[64];         // 建築主 of the outline sheet
  char side_text[64];     // the side text of the printed page headings
  int16_t storeys;        // above ground (the story table later stores groups)
  int16_t basements;
  int16_t penthouses;
  int16_t xspans;
  int16_t yspans;
  uint8_t res_330[10];
  uint8_t found_kind;     // WEBASE2: the overview's foundation kind when no foundation entry
                          // gives it: 0 strip, 1 mat, 2 piles (the 1.22 migration: 1 when
                          // WKHAN2's float at 28 is at most 0.0001, else 0)
  uint8_t res_341[7];
  int32_t ftkyopi_mm;     // WEBASE2: FTKYOPI's float at 4 x 1000, rounded half up
  uint8_t res_352[12];
};
static_assert(sizeof(webase_rec) == 364);
static_assert(offsetof(webase_rec, place) == 64 && offsetof(webase_rec, use) == 128 &&
              offsetof(webase_rec, owner) == 192);
static_assert(offsetof(webase_rec, side_text) == 256 && offsetof(webase_rec, storeys) == 320 &&
              offsetof(webase_rec, yspans) == 328 && offsetof(webase_rec, found_kind) == 340 &&
              offsetof(webase_rec, ftkyopi_mm) == 348);

// ---- WEBASE2 (96): output-scale record, one record ----------------------------------------
struct webase2_rec {
  webase_rec head;        // the part copied into WEBASE
  char entry[4][3][64];   // the designer entry columns of the outline sheet, four of three lines
  char designer[64];      // the structural designer's name of the cover page
  char summary_use[176];  // 主要用途 as the structural overview sheet prints it
};
static_assert(sizeof(webase2_rec) == 1372);
static_assert(offsetof(webase2_rec, entry) == 364 && offsetof(webase2_rec, designer) == 1132 &&
              offsetof(webase2_rec, summary_use) == 1196);

// ---- WEKST (21): storey list of the engine, one row per WKAI row --------------------------
struct wekst_rec {
  char beam_level[8];     // as WKAI
  char storey[8];
  int32_t height;         // mm
  int16_t group;
  int16_t kind;           // -1 basement, 1 above ground, 2 penthouse, 0 the row at index
                          // above + penthouse
  int16_t group_index;
  uint8_t res_26[34];
};
static_assert(sizeof(wekst_rec) == 60);
static_assert(offsetof(wekst_rec, group) == 20 && offsetof(wekst_rec, kind) == 22 &&
              offsetof(wekst_rec, group_index) == 24);

// ---- GLIST (53): beams and small beams ----------------------------------------------------
struct glist_rec {
  char name[10];
  int16_t kind;           // 1 girder, 2 foundation beam, 3 small beam, 4 dimension-lumber
                          // girder, 5 dimension-lumber small beam, 6 exempt from the checks
  int16_t width, depth;   // mm
  int16_t finish_shape;   // 1-6: faces the finish load covers (member-load self weight)
  uint8_t res_18[2];
  int32_t finish_load;    // N/m2
  int16_t slab_thick;     // slab thickness at the beam, mm
  uint8_t res_26[2];
  uint8_t conc[11];       // per storey MCONC record (engine stage 0)
  uint8_t sill;           // 1: the beam carries a sill, checked with its anchor bolts
  int16_t sunpo;          // WK_SUNPO entry
  uint8_t res_42[2];
  int16_t plies;
  int16_t dodai;          // WK_DODAI entry of the sill (1-based, 0 none)
  int32_t unit_load;      // dimension-lumber beam: the lumber's unit weight, N/m3 (0: not given)
  uint8_t res_52[8];
};
static_assert(sizeof(glist_rec) == 60);
static_assert(offsetof(glist_rec, unit_load) == 48 && offsetof(glist_rec, conc) == 28);
static_assert(offsetof(glist_rec, kind) == 10 && offsetof(glist_rec, depth) == 14 &&
              offsetof(glist_rec, finish_shape) == 16 && offsetof(glist_rec, finish_load) == 20 &&
              offsetof(glist_rec, slab_thick) == 24 &&
              offsetof(glist_rec, sunpo) == 40 && offsetof(glist_rec, plies) == 44 &&
              offsetof(glist_rec, sill) == 39 && offsetof(glist_rec, dodai) == 46);
// The unit weight of sawn lumber and glulam of the two-by-four species groups (S-P-F, Hem-Fir,
// D Fir-L), kN/m3: 5 kN/m3 for spruce and Douglas fir (docs/masters-review.md, source S12).
// The lumber masters give no unit weight and the beam list's sheet no field for it.
constexpr double kLumberUnitWeight = 5.0;
// The unit weight (kN/m3) by which a dimension-lumber beam of entry g is weighed: the entry's
// own when it gives one, else kLumberUnitWeight.
inline double glist_lumber_gamma(const glist_rec& g) {
  return g.unit_load > 0 ? g.unit_load * 0.001 : kLumberUnitWeight;
}
// Whether beam-list entry g is of dimension lumber (a girder or a small beam): it weighs as its
// lumber, never as the storey's beam concrete.
inline bool glist_lumber(const glist_rec& g) { return g.kind == 4 || g.kind == 5; }
// The weight per metre (kN/m) of dimension-lumber beam g of size s: the section of its pieces
// (the size master's b x d, the entry's piece count) by the lumber's unit weight.
inline double glist_lumber_line_weight(const glist_rec& g, const wk_sunpo_rec& s) {
  return s.b * 0.001 * g.plies * (s.d * 0.001) * glist_lumber_gamma(g);
}
// The WK_KYODO entry (1-based, 0 none) of a dimension-lumber beam, the int16 at byte 42.
inline int16_t glist_kyodo(const glist_rec& g) {
  return static_cast<int16_t>(g.res_42[0] | (g.res_42[1] << 8));
}

// ---- TLIST (54): special loads -----------------------------------------------------------
struct tlist_rec {
  char name[10];
  uint8_t res_10[94];
};
static_assert(sizeof(tlist_rec) == 104);

// ---- CTLST (55): cantilever special loads ------------------------------------------------
struct ctlst_rec {
  char name[10];
  uint8_t kind;           // 1: a specified distance applies
  uint8_t res_11[9];
  int32_t distance;       // specified distance, mm
  uint8_t res_24[40];
};
static_assert(sizeof(ctlst_rec) == 64);
static_assert(offsetof(ctlst_rec, kind) == 10 && offsetof(ctlst_rec, distance) == 20);

// ---- SLKL (56): slab bars counted with the top bars of the beams under the slab --------
struct slkl_rec {
  char name[10];
  uint8_t res_10[2];
  int16_t bar_size;       // nominal diameter code (D10 = 10 ... D41 = 41)
  int16_t bar_count;
  float area;             // cm2; 0: from the bar size and count
  int16_t steel;          // MTETSU record number (1-based)
  uint8_t res_22[50];
};
static_assert(sizeof(slkl_rec) == 72);
static_assert(offsetof(slkl_rec, bar_size) == 12 && offsetof(slkl_rec, bar_count) == 14 &&
              offsetof(slkl_rec, area) == 16 && offsetof(slkl_rec, steel) == 20);

// ---- ALOD (61): arbitrary point loads ----------------------------------------------------
struct alod_rec {
  char name[10];
  uint8_t active;         // byte 10: 0 the load is ignored
  uint8_t res_11[3];
  int16_t storey;         // WKAI record number (1 the top storey)
  float gravity_load;     // kN, used for the centre of gravity
  float weight_load;      // kN, added to the storey's seismic weight
  int32_t x, y;           // position, mm
  uint8_t res_32[32];
};
static_assert(sizeof(alod_rec) == 64);
static_assert(offsetof(alod_rec, active) == 10 && offsetof(alod_rec, storey) == 14 &&
              offsetof(alod_rec, gravity_load) == 16 && offsetof(alod_rec, weight_load) == 20 &&
              offsetof(alod_rec, x) == 24 && offsetof(alod_rec, y) == 28);

// ---- GDLIST (62): beam sections, a beam-list entry with its reinforcement per storey -----
struct gdlist_rec {
  char name[10];
  uint8_t res_10[2];
  int16_t glist;          // GLIST entry (1-based)
  int16_t mlgir;          // MLGIR record (1-based)
  int16_t storey;         // WKAI record number (1 the top row)
  uint8_t res_18[34];
};
static_assert(sizeof(gdlist_rec) == 52);
static_assert(offsetof(gdlist_rec, glist) == 12 && offsetof(gdlist_rec, mlgir) == 14 &&
              offsetof(gdlist_rec, storey) == 16);

// ---- KSLIST (63): foundations ------------------------------------------------------------
constexpr int32_t KSLIST_MIDDLE = 9999999;  // pile position: the middle of the element
enum { KSLIST_COLUMNS = 100 };
struct kslist_rec {
  char name[10];
  int16_t count;          // column references in use, 0-100
  int32_t pile_pos;       // pile position along the element, mm, or KSLIST_MIDDLE
  int16_t column[KSLIST_COLUMNS];   // column load-record number + 1 (0 none)
  float percent[KSLIST_COLUMNS];    // share of each column's axial force, %
  int16_t grp;            // pile group: FTPIL entry (1-based) of the foundation
  int16_t s_ahon;         // FTPIND entry (1-based)
  uint8_t res_620[8];
  float base_load;        // added to n_t, kN
  int16_t ftftin;         // FTFTIN entry
  uint8_t found_kind;     // 0 pile foundation, 1 direct foundation
  uint8_t teigen;
  float force[4];         // kN, copied to the footing record
  float n_t;              // axial force of the entry, kN (foundation stage)
  int16_t footing;        // footing record (1-based) that last took the entry (foundation stage)
  uint8_t res_658[2];
  float snow_n;           // shared snow axial force of the listed columns, kN (foundation stage)
  int16_t dkiso;          // T_DKISO record (1-based)
  uint8_t res_666[110];
};
static_assert(sizeof(kslist_rec) == 776);
static_assert(offsetof(kslist_rec, grp) == 616 && offsetof(kslist_rec, base_load) == 628 &&
              offsetof(kslist_rec, teigen) == 635 && offsetof(kslist_rec, force) == 636 &&
              offsetof(kslist_rec, n_t) == 652 && offsetof(kslist_rec, footing) == 656 &&
              offsetof(kslist_rec, snow_n) == 660 && offsetof(kslist_rec, dkiso) == 664);
static_assert(offsetof(kslist_rec, count) == 10 && offsetof(kslist_rec, pile_pos) == 12 &&
              offsetof(kslist_rec, column) == 16 && offsetof(kslist_rec, percent) == 216 &&
              offsetof(kslist_rec, ftftin) == 632 && offsetof(kslist_rec, found_kind) == 634);

// ---- FTPIND (65): pile counts of a foundation; 99 leaves the count to the design ---------
constexpr int16_t FTPIND_DESIGNED = 99;
struct ftpind_rec {
  int16_t total;          // piles under the footing (FTPIND_DESIGNED: from the design)
  uint8_t res_2[2];
  int16_t resisting[2];   // piles resisting horizontal forces in X and in Y
  uint8_t res_8[36];
};
static_assert(sizeof(ftpind_rec) == 44);
static_assert(offsetof(ftpind_rec, resisting) == 4);

// ---- KMM (77): foundation beam data --------------------------------------------------------
struct kmm_rec {
  char name[10];
  int16_t spans;          // spans between the two footings (1 one span)
  int16_t kslist[2];      // KSLIST entries (1-based) of the footings at ends I and J
  uint8_t res_16[4];      // a float without a name that the grade-beam data list prints as stored
  float m_long[3];        // moment factors at end I, end J and the centre, long-term and snow
  float m_seismic[2];     // moment factors at ends I and J, seismic and pile-head cases
  uint8_t res_40[4];
  float arm;              // arm between the pile-head shear and moment, m
  uint8_t res_48[24];
};
static_assert(sizeof(kmm_rec) == 72);
static_assert(offsetof(kmm_rec, spans) == 10 && offsetof(kmm_rec, kslist) == 12 &&
              offsetof(kmm_rec, m_long) == 20 && offsetof(kmm_rec, m_seismic) == 32 &&
              offsetof(kmm_rec, arm) == 44);

// ---- KST (66): horizontal force groups of the piles, one record -------------------------
// Group q lists KSLIST entries ("1-3,5": numbers and ranges separated by commas or blanks) and
// gives the group's design horizontal force in X and Y.
enum { KST_GROUPS = 20 };
struct kst_group {
  char text[32];
};
struct kst_rec {
  kst_group group[KST_GROUPS];
  float force[KST_GROUPS][2];   // kN
  uint8_t res_800[640];
};
static_assert(sizeof(kst_rec) == 1440);
static_assert(offsetof(kst_rec, force) == 640);

// ---- FTFTIN (69): footings -----------------------------------------------------------------
struct ftftin_rec {
  char name[12];
  float surcharge;        // load on the footing, kN/m2
  float df;               // embedment depth Df, m
  float gamma;            // unit weight of footing and soil, kN/m3
  float alpha;            // factor on the ground pressure
  float cover;            // cm
  float arm;              // distance a of the pile heads in the moment arm, m
  float size_x, size_y;   // footing size in X and in Y, m
  float thick;            // depth of the footing, m
  float cantilever;       // cantilever length of the footing slab, m
  uint8_t res_52[124];
  uint8_t conc;           // MCONC record (1-based)
  uint8_t res_177;
  uint8_t steel;          // MTETSU record (1-based)
  uint8_t res_179[129];
  uint8_t bar_size;       // bar size code of the footing bars
  uint8_t bar_code2;      // second bar code (copied to the footing record)
  int8_t divisions;       // divisions of the footing depth in the torsion check
  uint8_t res_311[129];
};
static_assert(sizeof(ftftin_rec) == 440);
static_assert(offsetof(ftftin_rec, surcharge) == 12 && offsetof(ftftin_rec, size_x) == 36 &&
              offsetof(ftftin_rec, cantilever) == 48 && offsetof(ftftin_rec, conc) == 176 &&
              offsetof(ftftin_rec, steel) == 178 && offsetof(ftftin_rec, bar_size) == 308 &&
              offsetof(ftftin_rec, divisions) == 310);
static_assert(offsetof(ftftin_rec, size_x) == 36 && offsetof(ftftin_rec, thick) == 44);

// ---- JINTSU (216): access openings in beams ---------------------------------------------
// The section at the opening: the beam's depth less the two deductions (the opening height
// first), its bars in two groups per face, and its width.
struct jintsu_rec {
  char name[12];
  int16_t pos;            // from the edge's start node, mm
  int16_t width, height;  // mm; the height is the first depth deduction
  int16_t bar_size[2][2]; // [face][group] bar size codes, face 0 top, 1 bottom
  int16_t bar_count[2][2];
  int16_t bar_mat[2][2];  // MTETSU records (1-based), 0 none
  int16_t deduct2;        // second depth deduction, mm
  int16_t width_o;        // width of the section at the opening, mm (0 or less: the beam's)
  uint8_t res_46[28];
};
static_assert(sizeof(jintsu_rec) == 74);
static_assert(offsetof(jintsu_rec, pos) == 12 && offsetof(jintsu_rec, height) == 16 &&
              offsetof(jintsu_rec, bar_size) == 18 && offsetof(jintsu_rec, bar_count) == 26 &&
              offsetof(jintsu_rec, bar_mat) == 34 && offsetof(jintsu_rec, deduct2) == 42 &&
              offsetof(jintsu_rec, width_o) == 44);

// ---- WKLIST (72): wall-end hardware list; the 1.10 migration sets the floats at 40, 44 ---
struct wklist_rec {
  char name[10];
  uint8_t res_10[2];
  // Pairs by wall end: 0 the right (upper) end, 1 the left (lower) end.
  int16_t hold_down[2];     // WK_KANA record (1-based) of the hold-down hardware
  int16_t anchors[2];       // anchor bolt count
  int16_t anchor_dia[2];    // anchor bolt diameter, mm
  int16_t no_hardware[2];   // not 0: the end has no hold-down hardware
  int16_t hw_factor[2];     // capacity factor of the hardware (0: 1.0)
  int32_t anchor_fb[2];     // anchor bolt strength, N/mm2 (below 0.001: 235)
  float factor[2];          // factor on the anchor bolt strength; 1.0 after the 1.10 migration
  uint8_t res_48[28];
};
static_assert(sizeof(wklist_rec) == 76);
static_assert(offsetof(wklist_rec, hold_down) == 12 && offsetof(wklist_rec, anchors) == 16 &&
              offsetof(wklist_rec, anchor_dia) == 20 && offsetof(wklist_rec, no_hardware) == 24 &&
              offsetof(wklist_rec, hw_factor) == 28 && offsetof(wklist_rec, anchor_fb) == 32);
static_assert(offsetof(wklist_rec, factor) == 40);

// ---- WK_DODAI (73): sills on a foundation and their anchor bolts -------------------------
struct wk_dodai_rec {
  char name[10];
  uint8_t res_10[2];
  float bolt_dia;         // anchor bolt diameter d, mm
  int16_t bolt_steel;     // MTETSU record (1-based) of the bolt
  int16_t kyodo;          // WK_KYODO record of the sill
  int16_t sunpo;          // WK_SUNPO record of the sill
  uint8_t res_22[2];
  float bolt_length;      // bolt length in the sill, mm (0: the sill depth less 30 mm)
  uint8_t res_28[32];
};
static_assert(sizeof(wk_dodai_rec) == 60);
static_assert(offsetof(wk_dodai_rec, bolt_dia) == 12 && offsetof(wk_dodai_rec, bolt_steel) == 16 &&
              offsetof(wk_dodai_rec, sunpo) == 20 && offsetof(wk_dodai_rec, bolt_length) == 24);

// ---- WK_TRUSS (47): roof trusses -----------------------------------------------------------
// Member blocks: 0 top chord, 1 bottom chord, 2 struts, 3 diagonals, 4 parallel chord.
struct wk_truss_block {
  int16_t plies;          // below 1: 1
  int16_t sunpo;          // WK_SUNPO record (0: the block has no members)
  uint8_t res_4[28];
  float f_sys;            // system factor
  uint8_t res_36[60];
};
static_assert(sizeof(wk_truss_block) == 96);
struct wk_truss_rec {
  char name[10];
  char title[20];
  int8_t shape;           // 1 king, 2 queen, 3 fink, 4 howe, 5 attic, 6 scissors, 7 flat top
  int8_t nails_min;       // fewest nails of a connection
  int8_t nail_faces;      // 1 or 2
  int8_t design;          // 1: the truss is designed
  uint8_t res_34[26];
  int16_t kyodo;          // WK_KYODO record of all members
  int16_t kgtai;          // WK_KGTAI record of the nails (0 none)
  int16_t divisions;      // divided spans
  uint8_t res_66[54];
  float span, height, height2, spacing;            // cm
  uint8_t res_136[12];
  float dead, live, snow, snow_short;              // N/m2
  float wind_height;                               // m
  float cp_left, cp_right;                         // wind pressure coefficients
  float shear_form;
  float creep;                                     // N/m2
  float defl_factor;
  float slope;                                     // rise per 10 of run
  uint8_t res_192[8];
  float point[8];         // kN: dead and live A, B; snow A, B; wind A, B; creep A, B
  uint8_t res_232[32];
  wk_truss_block block[6];
};
static_assert(sizeof(wk_truss_rec) == 840);
static_assert(offsetof(wk_truss_rec, shape) == 30 && offsetof(wk_truss_rec, kyodo) == 60 &&
              offsetof(wk_truss_rec, span) == 120 && offsetof(wk_truss_rec, dead) == 148 &&
              offsetof(wk_truss_rec, slope) == 188 && offsetof(wk_truss_rec, point) == 200 &&
              offsetof(wk_truss_rec, block) == 264);

// ---- DMSUMIPT (48): corner types of the nodes ---------------------------------------------
struct dmsumipt_rec {
  char name[10];
  uint8_t type;           // 1 L corner, 2 T junction, 3 cross, 4 wall end
  uint8_t res_11[21];
};
static_assert(sizeof(dmsumipt_rec) == 32);

// ---- WK_2JIZAI (191): secondary members -------------------------------------------------
struct wk_2jizai_rec {
  char name[10];
  uint8_t kind;           // 0 rafter, 1 eaves rafter, 2 beam, 3 cantilever beam, 4 beam (short-term
                          // snow), 5 joist, 6 built-up stud, 7 wind beam
  uint8_t swap6;          // kind 6: width and depth exchanged
  uint8_t res_12[2];
  uint8_t pieces;
  uint8_t swap;           // other kinds: width and depth exchanged
  char remark[20];
  int16_t sunpo;          // WK_SUNPO record (0: not checked)
  int16_t kyodo;          // WK_KYODO record (0: not checked)
  int16_t defl_div;       // n of the deflection limit l/n of the creep (kind 7: the short-term)
  uint8_t res_42[38];
  float cantilever, span, width;                   // cm
  float pitch;                                     // rise per 10 of run
  float e_percent;                                 // E coefficient, % (0: 100)
  float dead, live, snow, snow_short;              // N/m2
  float wind_height;                               // m
  float wind_c;                                    // wind force coefficient
  uint8_t res_124[4];
  float bending;                                   // factor on the bending strength
  float live_defl;                                 // live load of the deflection, N/m2
  float shear_form;                                // (0: 1)
  float creep;                                     // deflection increase factor (0: 1)
  float axial[4];                                  // kind 6: a, b, c, d, kN
  uint8_t res_160[40];
};
static_assert(sizeof(wk_2jizai_rec) == 200);
static_assert(offsetof(wk_2jizai_rec, pieces) == 14 && offsetof(wk_2jizai_rec, remark) == 16 &&
              offsetof(wk_2jizai_rec, defl_div) == 40 &&
              offsetof(wk_2jizai_rec, sunpo) == 36 && offsetof(wk_2jizai_rec, cantilever) == 80 &&
              offsetof(wk_2jizai_rec, bending) == 128 && offsetof(wk_2jizai_rec, axial) == 144);

// ---- OHAN_INP (239): overhangs ----------------------------------------------------------
struct ohan_inp_rec {
  char name[10];
  char remark[20];
  uint8_t pieces;
  uint8_t design;         // 1: the overhang is designed
  uint8_t res_32[16];
  int16_t sunpo, kyodo, kana;                      // WK_SUNPO, WK_KYODO, WK_KANA records
  int16_t spans;          // the engine's copy: 2
  int16_t free_end;       // the engine's copy: 1 (the free end is the first node)
  uint8_t res_58[22];
  float back_span, overhang, width;                // cm
  float pitch;                                     // rise per 10 of run
  float dead;                                      // N/m2
  float live[2];          // back span, overhang: member design
  float live_hw[2];       // back span, overhang: hardware design
  float snow[2];          // long-term snow, back span and overhang
  float snow_short[2];
  float creep;
  float tip[6];           // kN: live, long-term snow, wind, seismic, creep, short-term snow
  uint8_t res_160[4];
  float shear_form;       // (0: 1.5)
  float defl_factor;      // (0: 2.0)
  float bending;          // factor on the bending strength
  float wind_height;      // m
  float wind_c;
  uint8_t res_184[88];
};
static_assert(sizeof(ohan_inp_rec) == 272);
static_assert(offsetof(ohan_inp_rec, sunpo) == 48 && offsetof(ohan_inp_rec, back_span) == 80 &&
              offsetof(ohan_inp_rec, live) == 100 && offsetof(ohan_inp_rec, tip) == 136 &&
              offsetof(ohan_inp_rec, shear_form) == 164 && offsetof(ohan_inp_rec, wind_c) == 180 &&
              offsetof(ohan_inp_rec, spans) == 54 && offsetof(ohan_inp_rec, free_end) == 56 &&
              offsetof(ohan_inp_rec, pieces) == 30 && offsetof(ohan_inp_rec, design) == 31);

// ---- BOX_INP (237): basement boxes --------------------------------------------------------
// Member kinds k (index k - 1): left wall, middle wall, right wall, top slab, middle slab,
// bottom slab.
struct box_point_rec {
  int16_t on_bottom;      // 0 on the top slab, 1 on the bottom slab
  int16_t applied_h;      // set by the engine: 1 = the horizontal load went on as a nodal load
  int16_t applied_v;      // set by the engine: 1 = the vertical load was applied
  uint8_t res_6[10];
  float x;                // from the axis of the left wall, m
  float vertical;         // kN, downward positive
  float horizontal;       // kN
  uint8_t res_28[20];
};
static_assert(sizeof(box_point_rec) == 48 && offsetof(box_point_rec, applied_v) == 4 &&
              offsetof(box_point_rec, x) == 16 && offsetof(box_point_rec, horizontal) == 24);
struct box_inp_rec {
  char name[10];
  char title[20];
  int8_t pressure_side;   // 0 from the left, 1 from the right, 2 both
  int8_t first_open, last_open;                    // not 0: the span has no top slab
  int8_t points;          // point loads, at most 11
  int8_t design;          // 1: the box is designed
  int8_t buoyancy;        // 2: not considered
  int8_t stress_set;      // 1 long-term, 2 short-term
  int8_t snow_on;         // 1 considered, 2 not
  uint8_t res_38[10];
  int16_t engine_one;     // set to 1 by the engine
  int16_t slab_members;   // members per slab span: set to 8 by the engine
  int16_t wall_members;   // members per wall height: set to 8 by the engine
  int16_t spans;          // 1-4
  int16_t cover;          // mm
  int16_t mconc, mtetsu;  // MCONC, MTETSU records
  int16_t bar_d1[6], bar_pitch_end[6], bar_d2[6], bar_spacing_max[6];   // mm
  uint8_t res_110[2];
  float span_len[4];      // m
  float height;           // m, between the slab axes
  float thick[6];         // cm
  float spring;           // horizontal spring constant of the supports
  uint8_t res_160[4];
  float k0;               // earth pressure at rest
  float hs_left, hw_left; // soil and water heights on the left, m
  float dead_top, dead_bottom, live_top, live_bottom;   // N/m
  float gamma_s, gamma_w, gamma_c;                      // kN/m3 (gamma_c from the master)
  float zero_204;         // set to 0 by the engine
  float depth;            // m, across the frame
  float hs_right, hw_right;
  float bearing;          // allowable ground bearing pressure, kN/m2
  float friction;
  float snow_long, snow_short;                          // snow coefficients
  uint8_t res_236[68];
  box_point_rec point[11];
  int16_t snow_weight;    // N/m2 per cm
  int16_t snow_depth;     // cm
  int16_t bar_pitch_mid[6];                             // mm (0: the end pitch)
  uint8_t res_848[272];
};
static_assert(sizeof(box_inp_rec) == 1120);
static_assert(offsetof(box_inp_rec, spans) == 54 && offsetof(box_inp_rec, bar_spacing_max) == 98 &&
              offsetof(box_inp_rec, span_len) == 112 && offsetof(box_inp_rec, spring) == 156 &&
              offsetof(box_inp_rec, k0) == 164 && offsetof(box_inp_rec, depth) == 208 &&
              offsetof(box_inp_rec, snow_short) == 232 && offsetof(box_inp_rec, point) == 304 &&
              offsetof(box_inp_rec, snow_weight) == 832 && offsetof(box_inp_rec, bar_pitch_mid) == 836 &&
              offsetof(box_inp_rec, engine_one) == 48 && offsetof(box_inp_rec, wall_members) == 52 &&
              offsetof(box_inp_rec, gamma_c) == 200 && offsetof(box_inp_rec, zero_204) == 204 &&
              offsetof(box_inp_rec, pressure_side) == 30 && offsetof(box_inp_rec, snow_on) == 37);

// ---- WKHAN2 (84): two-by-four design conditions, one record -----------------------------
// The first 48 bytes are WKHAN (43), which is rewritten from them whenever this record's
// form closes.
struct wkhan2_rec {
  wkhan_rec head;
  uint8_t ductility_off;  // 0 yield shear times the ductility reduction, 1 the yield shear
  uint8_t defl_increase;  // not 0: deflections are increased by defl_factor
  uint8_t wrc_drift;      // not 0: concrete wall storeys join the mean drift ratio
  uint8_t end_demand;     // wall-end demand: 0 tension, 1 from the shear (Q*H/L), 2 the larger
  float ductility;        // ductility factor
  float defl_factor;      // deflection increase factor
  float wall_qty_factor;  // factor of the floor-area wall quantity requirement
  uint8_t shear_set;      // pier shears: 0 from the forces, 1 yield shear, 2 yield shear at ends
  uint8_t fes_shear;      // not 0: storey shears are scaled by Fes
  uint8_t route2;         // not 0: route 2; 1 also selects the end values of the wall-end forces
  uint8_t res_67;
  int32_t ortho_length;   // base length of the orthogonal-wall axial force, mm
  float strip_width_y;    // footing width of the strips used for overturning in Y, m
  int16_t drift_limit;    // storey drift limit 1/n (0: 150); 150 after the 1.34 migration
  uint8_t res_78[106];
};
static_assert(sizeof(wkhan2_rec) == 184);
static_assert(offsetof(wkhan2_rec, ductility_off) == 48 && offsetof(wkhan2_rec, ductility) == 52 &&
              offsetof(wkhan2_rec, wall_qty_factor) == 60 && offsetof(wkhan2_rec, shear_set) == 64 &&
              offsetof(wkhan2_rec, route2) == 66 && offsetof(wkhan2_rec, ortho_length) == 68 &&
              offsetof(wkhan2_rec, strip_width_y) == 72 &&
              offsetof(wkhan2_rec, drift_limit) == 76);
// The storey drift limits n (drift angle 1/n) the stiffness stage judges by: a two-by-four
// storey by the WKHAN2 limit, 150 when it gives none (0, or a value that is no limit); a
// wall-type concrete storey by 1/2000. The drift sheets print these limits.
constexpr int32_t kTimberDriftDefault = 150, kConcreteDriftLimit = 2000;
inline int32_t wkhan2_drift_limit(const wkhan2_rec& r) {
  return r.drift_limit > 0 ? r.drift_limit : kTimberDriftDefault;
}

// ---- KI_GH (215): per-storey record, written as zeros by the 1.01 migration -------------
// Stiffness ratio Rs and eccentricity ratio Re given by the designer, per storey from the top;
// pairs X, Y; each pair is used only when its switch is not 0.
struct ki_gh_rec {
  float rs[2];
  float re[2];
  int16_t rs_given;       // byte 16
  int16_t re_given;       // byte 18
  uint8_t res_20[32];
};
static_assert(sizeof(ki_gh_rec) == 52);
static_assert(offsetof(ki_gh_rec, re) == 8 && offsetof(ki_gh_rec, rs_given) == 16 &&
              offsetof(ki_gh_rec, re_given) == 18);

// ---- CLIST (219): column list; record 0 gets the "C90" default of the 1.28 migration ----
struct clist_rec {
  char name[12];          // "C90     " and NUL padding
  uint8_t kind;           // byte 12
  uint8_t res_13[7];
  int16_t b, d;           // int16 at 20, 22
  int16_t value_24, value_26;
  uint8_t res_28[60];
};
static_assert(sizeof(clist_rec) == 88);
static_assert(offsetof(clist_rec, kind) == 12 && offsetof(clist_rec, b) == 20 &&
              offsetof(clist_rec, value_26) == 26);

// ---- KLIST (52): the older opening list, five openings of 42 bytes -----------------------
struct klist_old_opening {
  int16_t value[5];       // position, sill, width, height, fifth value
  uint8_t res_10[32];
};
static_assert(sizeof(klist_old_opening) == 42);

struct klist_old_rec {
  char name[10];
  int16_t count;          // int16 at 10
  int16_t value_12;
  klist_old_opening opening[5];
  uint8_t res_224[32];
};
static_assert(sizeof(klist_old_rec) == 256);
static_assert(offsetof(klist_old_rec, count) == 10 && offsetof(klist_old_rec, opening) == 14);

// ---- WLIST.DAT in its older 120-byte form (catalogue number 91) --------------------------
struct wlist120_rec {
  uint8_t head[96];
  int16_t stud_size;      // int16 at 96
  int16_t stud_grade;     // int16 at 98
  uint8_t res_100[20];
};
static_assert(sizeof(wlist120_rec) == 120);
static_assert(offsetof(wlist120_rec, stud_size) == 96 && offsetof(wlist120_rec, stud_grade) == 98);

// ---- KW_WARN (158): warnings of the engine, one record -----------------------------------
constexpr int KW_WARNINGS = 120;
struct kw_warn_rec {
  uint8_t flag[KW_WARNINGS];   // warning n set when its flag is not 0
  uint8_t res_120[4];
  float value[KW_WARNINGS];    // value of warning n
  float second[3];             // second values (warnings 50/51, 54, 75)
  uint8_t res_616[44];         // bytes 644-659 come from the older form's 312-327
};
static_assert(sizeof(kw_warn_rec) == 660);
static_assert(offsetof(kw_warn_rec, value) == 124 && offsetof(kw_warn_rec, second) == 604 &&
              offsetof(kw_warn_rec, res_616) == 616);

// The older 336-byte form of the same file (catalogue number 254).
constexpr int KW_WARNINGS_OLD = 60;
struct kw_warn336_rec {
  uint8_t flag[KW_WARNINGS_OLD];
  uint8_t res_60[4];
  float value[KW_WARNINGS_OLD];
  uint8_t res_304[8];
  uint8_t tail[16];            // bytes 312-327, carried to 644-659 of the new form
  uint8_t res_328[8];
};
static_assert(sizeof(kw_warn336_rec) == 336);
static_assert(offsetof(kw_warn336_rec, value) == 64 && offsetof(kw_warn336_rec, tail) == 312);

// ---- KW_EDMS (159): calculation summary for the viewer, one record ------------------------
struct kw_edms_rec {
  int16_t err_8000;       // error lines with codes 8000-14999
  int16_t err_1000;       // 1000-7999
  uint8_t res_4[2];
  int16_t err_20000;      // 20000-21999
  uint8_t res_8[2];
  int16_t err_15000;      // 15000-19999
  uint8_t res_12[2];
  int16_t err_22000;      // 22000-22999
  uint8_t res_16[16];
  int16_t n_general;      // set warnings among 0-4, 6-15, 58, 59, 62-65, 68-71
  int16_t n_loads;        // among 16-20
  uint8_t res_36[2];
  int16_t n_walls;        // among 32, 33, 34, 37, 55
  uint8_t res_40[2];
  int16_t n_torsion;      // among 30, 31
  uint8_t res_44[4];
  int16_t n_hoyu;         // among 56, 57
  uint8_t res_50[14];
  int16_t fc_ng;          // 1 when warning 5 is set
  uint8_t res_66[4];
  int16_t v70;            // not written by the summary; counted in the viewer's warning total
  int16_t v22_23[2];      // warnings 22, 23 (73, 74 when set)
  uint8_t res_76[4];
  int16_t v24_25[2];
  int16_t v35_36[2];
  int16_t v40_43[4];
  int16_t sum_hoyu;       // 50 + 51 + 54 + 56 + 75
  int16_t sum_second;     // seconds of 50, 51, 54, 75 and the value of 57
  int16_t v46_49[4];
  int16_t v44_45[2];
  int16_t v38_39[2];
  int16_t v26_27[2];
  uint8_t res_120[8];
  uint8_t stage[8];       // stage marks at 128-135
  uint8_t route;          // bit 0: flag of warning 52 is 2; bit 1: of warning 53
  uint8_t stage_hi[4];    // stage marks at 137-140
  uint8_t res_141[35];
};
static_assert(sizeof(kw_edms_rec) == 176);
static_assert(offsetof(kw_edms_rec, err_1000) == 2 && offsetof(kw_edms_rec, err_20000) == 6 &&
              offsetof(kw_edms_rec, err_15000) == 10 && offsetof(kw_edms_rec, err_22000) == 14 &&
              offsetof(kw_edms_rec, n_general) == 32 && offsetof(kw_edms_rec, n_loads) == 34 &&
              offsetof(kw_edms_rec, n_walls) == 38 && offsetof(kw_edms_rec, n_torsion) == 42 &&
              offsetof(kw_edms_rec, n_hoyu) == 48 && offsetof(kw_edms_rec, fc_ng) == 64 &&
              offsetof(kw_edms_rec, v70) == 70 &&
              offsetof(kw_edms_rec, v22_23) == 72 && offsetof(kw_edms_rec, v24_25) == 80 &&
              offsetof(kw_edms_rec, v35_36) == 84 && offsetof(kw_edms_rec, v40_43) == 88 &&
              offsetof(kw_edms_rec, sum_hoyu) == 96 && offsetof(kw_edms_rec, sum_second) == 98 &&
              offsetof(kw_edms_rec, v46_49) == 100 && offsetof(kw_edms_rec, v44_45) == 108 &&
              offsetof(kw_edms_rec, v38_39) == 112 && offsetof(kw_edms_rec, v26_27) == 116 &&
              offsetof(kw_edms_rec, stage) == 128 && offsetof(kw_edms_rec, route) == 136 &&
              offsetof(kw_edms_rec, stage_hi) == 137);

#pragma pack(pop)
