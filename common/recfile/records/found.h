// Record layouts of the foundation stage: the footing records FTOUTP, the pile result records
// S_KIHON, FTSIGX/FTSIGY, FTS_SUI, K_PSAN and FTVERP, the SI copy of the 2001 pile masters
// SISIN_MAST and the foundation-beam moments KW_FOGKM. Only the fields that the foundation
// stage and its readers use are named; the other bytes belong to the pile steps and are
// carried unchanged (res_ members). Where a record is converted between gravitational and SI
// units field by field, the converting routine lists its fields by byte offset.
//
// All numbers are little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  WF_FTPIL = 64, WF_FTOUTP = 67, WF_SISIN_MAST = 108, WF_S_KIHON = 165,
  WF_KW_BETA = 172, WF_FTSIGX = 166, WF_FTSIGY = 167, WF_FTS_SUI = 168, WF_K_PSAN = 169, WF_KW_BTB = 174,
  WF_T_DKISO = 175, WF_KW_FOGKM = 176, WF_KW_BETAN = 177, WF_KW_BTSN = 178, WF_KW_BTBN = 180,
  WF_FTVERP = 183
};

#pragma pack(push, 1)

// ---- FTOUTP (67): one footing record per pile footing and member, 660 bytes ---------------
// Float pair d (0 X, 1 Y) of the pile footing torsion and shear check.
struct ftoutp_check {
  float B[2];       // width across the direction, cm
  float other[2];   // the other width, cm
  float j[2];       // (H - c) 7/8, cm
  float s[2];       // (H - 2c) / n, cm
  float u[2];       // (B - 2c + s) / 2, cm
  float Ac[2];      // (B - 2c)(H - 2c), cm2
  float bar_s[2];   // T s / (2 ft Ac), cm2
  float bar_u[2];   // T u / (2 ft Ac), cm2
  float a1[2];      // area of one torsion bar, cm2
  float pitch[2];   // 2 ft Ac a1 / T, cm
  float ft[2];      // allowable tension of the bars
  float fs[2];      // allowable shear of the concrete
  float tau_t[2];   // torsional shear stress
  float tau[2];     // shear stress
  float sig_n[2];   // axial stress term N' / (B j)
  float T[2];       // torsion moment
  float Mo[2];      // pile-head moment per pile
  float Q[2];       // pile-head shear per pile
  float Qt[2];      // n_p Q
  float Nd[2];      // N' = N / n_p, N the axial force of the seismic case (NL + its snow share)
};
static_assert(sizeof(ftoutp_check) == 160);

struct ftoutp_rec {
  char name[8];           // KSLIST entry name
  uint8_t res_8[4];
  char ich_n[8];          // the same name
  uint8_t res_20[4];
  float w;                // FTFTIN load on the footing
  float Df;               // FTFTIN embedment depth, m
  float ganma;            // FTFTIN unit weight
  float NL;               // n_t of the KSLIST entry
  float f40;              // KSLIST force 636
  float f44;              // KSLIST force 644
  float NS;               // snow axial force S of the KSLIST entry (its second load value)
  uint8_t res_52[4];
  float cover[2];         // cm
  float width[2];         // X, Y, m
  float depth[2];         // m
  uint8_t res_80[158];
  int16_t grp;            // pile group (KSLIST)
  int16_t dan;
  int16_t s_ahon;         // FTPIND entry (KSLIST)
  int16_t s_hon;
  uint8_t res_246[2];
  int16_t shon;           // S_KIHON record (1-based), pile steps
  int16_t kkihon;         // second pile-count record (1-based), pile steps
  int16_t psan;           // K_PSAN record (1-based), pile steps
  uint8_t res_254[2];
  int16_t ssui;           // FTS_SUI record (1-based), pile steps
  uint8_t res_258[4];
  int16_t ssig;           // FTSIGX/FTSIGY record, pile steps
  uint8_t res_264[2];
  int16_t f266;
  int16_t ksl;            // KSLIST entry (1-based)
  uint8_t res_270[64];
  uint8_t bar_size;       // FTFTIN 308
  uint8_t bar_code2;      // FTFTIN 309
  uint8_t conc;           // MCONC record
  uint8_t steel;          // MTETSU record
  uint8_t res_338[3];
  uint8_t teigen;         // KSLIST 635
  uint8_t res_342[2];
  int32_t lflg;
  uint8_t res_348[8];
  float f356;             // KSLIST force 640
  float f360;             // KSLIST force 648
  int8_t try_;            // grid line index of the footing's row or column
  uint8_t ichi;           // 1-based position along that line on its level
  uint8_t res_366[129];
  uint8_t edge_y;         // 1 on an edge along Y
  ftoutp_check chk;
  int16_t gw, gh;         // width and depth of the beam on the footing's edge (GLIST)
};
static_assert(sizeof(ftoutp_rec) == 660);
static_assert(offsetof(ftoutp_rec, ich_n) == 12 && offsetof(ftoutp_rec, w) == 24 &&
              offsetof(ftoutp_rec, NL) == 36 && offsetof(ftoutp_rec, NS) == 48 &&
              offsetof(ftoutp_rec, cover) == 56 &&
              offsetof(ftoutp_rec, depth) == 72 && offsetof(ftoutp_rec, grp) == 238 &&
              offsetof(ftoutp_rec, shon) == 248 && offsetof(ftoutp_rec, psan) == 252 &&
              offsetof(ftoutp_rec, ssui) == 256 && offsetof(ftoutp_rec, ssig) == 262 &&
              offsetof(ftoutp_rec, f266) == 266 && offsetof(ftoutp_rec, ksl) == 268 &&
              offsetof(ftoutp_rec, bar_size) == 334 && offsetof(ftoutp_rec, teigen) == 341 &&
              offsetof(ftoutp_rec, lflg) == 344 && offsetof(ftoutp_rec, f356) == 356 &&
              offsetof(ftoutp_rec, try_) == 364 && offsetof(ftoutp_rec, ichi) == 365 &&
              offsetof(ftoutp_rec, edge_y) == 495 && offsetof(ftoutp_rec, chk) == 496 &&
              offsetof(ftoutp_rec, chk) + offsetof(ftoutp_check, ft) == 576 &&
              offsetof(ftoutp_rec, chk) + offsetof(ftoutp_check, T) == 616 &&
              offsetof(ftoutp_rec, gw) == 656);

// ---- S_KIHON (165): pile count calculation per footing, 172 bytes -------------------------
// One column per pile specification p (0-2); a specification that is not evaluated stays 0.
// Forces in t while the pile steps run, kN in the file.
struct s_kihon_rec {
  char name[8];           // footing name
  float NL;               // long-term axial force (case 0)
  float inc[4];           // increments over NL of the cases 1, 2, 5 and 6: the seismic axial
                          // force with the snow share of G + P (+ 0.35 S) + K
  float long_load[3];     // long-term design load NL + Wf
  float short_load[3][2]; // largest and smallest design load of the cases 1, 2, 5, 6
  float design[3][2];     // long-term and short-term design capacity of the n piles
  float ratio[3][2];      // long load / long capacity, largest short load / short capacity
  float Wf[3];            // footing weight
  float D[3];             // pile diameter, mm
  int16_t pile_list;      // FTPIL entry (1-based)
  int16_t n[3];           // pile count (0: no pile found)
  int16_t dia_no[3];      // diameter number: size entry + 1 (0: no pile found)
  int16_t try_;           // footing's grid line index
  int16_t ksl;            // footing's KSLIST entry
  uint8_t kind[3];        // pile kind code
  uint8_t f2001;          // 1: the capacities follow the 2001 guideline formulas
  uint8_t res_158[14];
};
static_assert(sizeof(s_kihon_rec) == 172);
static_assert(offsetof(s_kihon_rec, NL) == 8 && offsetof(s_kihon_rec, inc) == 12 &&
              offsetof(s_kihon_rec, long_load) == 28 && offsetof(s_kihon_rec, short_load) == 40 &&
              offsetof(s_kihon_rec, design) == 64 && offsetof(s_kihon_rec, ratio) == 88 &&
              offsetof(s_kihon_rec, Wf) == 112 && offsetof(s_kihon_rec, D) == 124 &&
              offsetof(s_kihon_rec, pile_list) == 136 && offsetof(s_kihon_rec, n) == 138 &&
              offsetof(s_kihon_rec, dia_no) == 144 && offsetof(s_kihon_rec, try_) == 150 &&
              offsetof(s_kihon_rec, ksl) == 152 && offsetof(s_kihon_rec, kind) == 154 &&
              offsetof(s_kihon_rec, f2001) == 157);

// ---- FTSIGX (166), FTSIGY (167): the deflection line of one pile case, 4688 bytes ---------
// Nodes of 36 bytes from byte 8; the node count (130 when filled) at byte 0.
constexpr int FTSIG_NODES = 130;
struct ftsig_node {
  float depth;            // m
  float y;                // horizontal displacement, cm
  float rotation;         // radians
  float M;                // bending moment, t m (kN m in the file)
  float S;                // shear, t (kN in the file)
  uint8_t res_20[16];
};
struct ftsig_rec {
  int16_t n;              // nodes in use
  uint8_t res_2[2];
  float L;                // pile length, m (the depth of the deepest node)
  ftsig_node node[FTSIG_NODES];
};
static_assert(sizeof(ftsig_node) == 36);
static_assert(sizeof(ftsig_rec) == 4688 && offsetof(ftsig_rec, L) == 4 &&
              offsetof(ftsig_rec, node) == 8);
constexpr int FTSIG_PER_FOOTING = 4;

// ---- FTS_SUI (168): pile horizontal results per pile item, 672 bytes ---------------------
// [d][c]: direction (0 X, 1 Y) and pile case (0-3). Gravitational units while the pile steps
// run (t, t m, t/cm2), SI units in the file.
struct fts_sui_rec {
  char name[8];
  uint8_t linked;         // 0 on the frame, 1 off the frame
  int8_t y;               // grid line, -1 off the frame
  uint8_t x;              // grid position; the footing's KSLIST number (low byte) after the stage
  uint8_t res_11[3];
  int16_t sui_no;         // horizontal resistance group (1-based)
  int16_t sui_max;
  int16_t lst_no;         // pile group
  int16_t hon[4];         // piles per case
  int16_t outp;           // footing record (1-based)
  uint8_t res_30[4];
  int16_t cls;            // pile class of the last case computed: 1 long, 2 short
  int16_t kei_no[4];      // diameter number per case
  int16_t resisting[2][4];  // all_hon: piles resisting the horizontal force
  float t[4];             // wall thickness, mm
  float kei[4];           // outer diameter, mm
  float total_shear[2];   // design shear of the resistance group, t
  float ar[2];            // pile head fixity
  float bl[4];            // β l
  float beta[4];          // 1/cm
  float kh;               // kgf/cm3
  uint8_t res_144[4];
  float yo_coef[2][4], mo_coef[2][4], mmax_coef[2][4], lm_coef[2][4];
  float res_276;
  float L;                // pile length, m
  float ng_depth[2][4];   // m
  float shear[2][4];      // horizontal force per pile Q, t
  float E[4];             // t/cm2
  float I[4];             // cm4
  float axial[2][4];      // t
  float yo[2][4];         // cm
  float head_moment[2][4];  // t m
  float mmax[2][4];       // t m
  float tip_moment[2][4]; // t m
  float lm[2][4];         // m
  float all_shear[2][4];  // Q all_hon, t
  int32_t sigl[2][4];     // FTSIGX, FTSIGY records (1-based)
  int8_t kind[3];
  int8_t prc_class[3];
  int8_t okf;             // 1 data error
  uint8_t res_643[29];
};
static_assert(sizeof(fts_sui_rec) == 672);
static_assert(offsetof(fts_sui_rec, linked) == 8 && offsetof(fts_sui_rec, x) == 10 &&
              offsetof(fts_sui_rec, sui_no) == 14 && offsetof(fts_sui_rec, lst_no) == 18 &&
              offsetof(fts_sui_rec, hon) == 20 && offsetof(fts_sui_rec, outp) == 28 &&
              offsetof(fts_sui_rec, cls) == 34 && offsetof(fts_sui_rec, kei_no) == 36 &&
              offsetof(fts_sui_rec, resisting) == 44 && offsetof(fts_sui_rec, t) == 60 &&
              offsetof(fts_sui_rec, kei) == 76 && offsetof(fts_sui_rec, total_shear) == 92 &&
              offsetof(fts_sui_rec, ar) == 100 && offsetof(fts_sui_rec, bl) == 108 &&
              offsetof(fts_sui_rec, beta) == 124 && offsetof(fts_sui_rec, kh) == 140 &&
              offsetof(fts_sui_rec, yo_coef) == 148 && offsetof(fts_sui_rec, mo_coef) == 180 &&
              offsetof(fts_sui_rec, mmax_coef) == 212 && offsetof(fts_sui_rec, lm_coef) == 244 &&
              offsetof(fts_sui_rec, L) == 280 && offsetof(fts_sui_rec, ng_depth) == 284 &&
              offsetof(fts_sui_rec, shear) == 316 && offsetof(fts_sui_rec, E) == 348 &&
              offsetof(fts_sui_rec, I) == 364 && offsetof(fts_sui_rec, axial) == 380 &&
              offsetof(fts_sui_rec, yo) == 412 && offsetof(fts_sui_rec, head_moment) == 444 &&
              offsetof(fts_sui_rec, mmax) == 476 && offsetof(fts_sui_rec, tip_moment) == 508 &&
              offsetof(fts_sui_rec, lm) == 540 && offsetof(fts_sui_rec, all_shear) == 572 &&
              offsetof(fts_sui_rec, sigl) == 604 && offsetof(fts_sui_rec, kind) == 636 &&
              offsetof(fts_sui_rec, prc_class) == 639 && offsetof(fts_sui_rec, okf) == 642);

// ---- K_PSAN (169): pile section design result per footing, 1220 bytes ---------------------
// l the pile specification (0-2), k the direction (0 X, 1 Y), i the bar position of
// cast-in-place piles (0 pile head, 1 middle). Gravitational units (t, t m, kgf/cm2) while
// the pile steps run, SI units in the file.
struct k_psan_rec {
  float L;                // pile length, m
  float D[3];             // diameter, mm
  float t[3];             // wall thickness, mm
  float ts[3];            // steel pipe part of SC piles, mm
  float corr[3][2];       // corrosion allowances, outer and inner, mm
  float Ec, Es;           // t/cm2
  float sigma_e[3];       // effective prestress
  float Fc[3];
  float F;
  float Ae[3];            // cm2
  float As[3];            // effective steel area, cm2
  float Ie[3];            // cm4
  float So[3];            // cm3
  float fb[3], fc[3], sd[3];
  float ta[2][3];         // allowable shear (fs of steel for steel pipe and SC)
  float fsc[3], ft[3], fs[3];  // allowable compression, tension and shear of steel
  float st[2][3];         // governing tension edge stress; SC, PRC: Ma at the minimum force
  float st2[2][3];        // under the underground maximum moment
  float sc[2][3];         // governing compression edge stress; SC, PRC: Ma at the maximum force
  float sc2[2][3];
  float sg[2][3];         // axial stress
  float res_364[2][3];
  float r_t[2][3], r_c[2][3], r_s[2][3];  // ratios: tension, compression, shear
  float ng_depth[2][3];   // m
  float Nkmin[2][3];
  float NL[3];            // long-term axial force per pile
  float Nk[2][12];        // seismic axial forces per pile, as increments over NL with the snow
                          // share of G + P (+ 0.35 S) + K: Nk1 at 520 + 48 k, Nk2 at 532 + 48 k
  float head_m[2][12];    // pile-head moments at 616 + 48 k, negated at 628 + 48 k
  float lm_m[2][12];      // underground maximum moments at 712 + 48 k, negated at 724 + 48 k
  float head_q[2][12];    // pile-head shears at 808 + 48 k, negated at 820 + 48 k
  float res_904[24];
  float QD[2][3];         // design shear
  float wf[3];            // footing weight per pile
  float fcL, fcS, sfs;
  float ftL[2], ftS[2];   // allowable bar stresses per bar position
  float pg[2][2];         // provided bar ratio, %: [k][i]
  float ag[2][2];         // provided bar area, cm2
  float tmax[2][3];       // shear stress
  float spacing[2];       // main-bar spacing, mm
  uint8_t bar_size[2];
  uint8_t bar_count[2];
  int16_t sui_no;
  int16_t list_no;
  int16_t dia_no[3];
  uint8_t res_1142[2];
  float dt;               // cover to the main bars, cm
  int16_t dia_no2[3];
  int16_t n[3];           // piles per specification
  int16_t np[6];          // piles resisting the horizontal force at 1160 + 6 k
  uint8_t res_1172[2];
  uint8_t kind[3];        // pile kind code of each specification
  uint8_t cls2[3];        // pile class byte of the master item
  int16_t try_;
  uint8_t res_1182[2];
  int16_t ksl;
  int16_t verdict;        // 1 all pass, -1 some NG, 0 nothing stored
  char name[8];
  uint8_t res_1196[8];
  uint8_t ng[8];          // NG codes: 11 bending, 12 shear, 0-terminated
  uint8_t incomplete;     // 1 when some specification lacked its data
  uint8_t res_1213[7];
};
static_assert(sizeof(k_psan_rec) == 1220);
static_assert(offsetof(k_psan_rec, corr) == 40 && offsetof(k_psan_rec, Ec) == 64 &&
              offsetof(k_psan_rec, sigma_e) == 72 && offsetof(k_psan_rec, F) == 96 &&
              offsetof(k_psan_rec, Ae) == 100 && offsetof(k_psan_rec, So) == 136 &&
              offsetof(k_psan_rec, fb) == 148 && offsetof(k_psan_rec, ta) == 184 &&
              offsetof(k_psan_rec, fsc) == 208 && offsetof(k_psan_rec, st) == 244 &&
              offsetof(k_psan_rec, st2) == 268 && offsetof(k_psan_rec, sc) == 292 &&
              offsetof(k_psan_rec, sg) == 340 && offsetof(k_psan_rec, r_t) == 388 &&
              offsetof(k_psan_rec, r_s) == 436 && offsetof(k_psan_rec, ng_depth) == 460 &&
              offsetof(k_psan_rec, Nkmin) == 484 && offsetof(k_psan_rec, NL) == 508 &&
              offsetof(k_psan_rec, Nk) == 520 && offsetof(k_psan_rec, head_m) == 616 &&
              offsetof(k_psan_rec, lm_m) == 712 && offsetof(k_psan_rec, head_q) == 808 &&
              offsetof(k_psan_rec, QD) == 1000 && offsetof(k_psan_rec, wf) == 1024 &&
              offsetof(k_psan_rec, fcL) == 1036 && offsetof(k_psan_rec, ftL) == 1048 &&
              offsetof(k_psan_rec, pg) == 1064 && offsetof(k_psan_rec, ag) == 1080 &&
              offsetof(k_psan_rec, tmax) == 1096 && offsetof(k_psan_rec, spacing) == 1120 &&
              offsetof(k_psan_rec, bar_size) == 1128 && offsetof(k_psan_rec, sui_no) == 1132 &&
              offsetof(k_psan_rec, dia_no) == 1136 && offsetof(k_psan_rec, dt) == 1144 &&
              offsetof(k_psan_rec, dia_no2) == 1148 && offsetof(k_psan_rec, n) == 1154 &&
              offsetof(k_psan_rec, np) == 1160 && offsetof(k_psan_rec, kind) == 1174 &&
              offsetof(k_psan_rec, cls2) == 1177 && offsetof(k_psan_rec, try_) == 1180 &&
              offsetof(k_psan_rec, ksl) == 1184 && offsetof(k_psan_rec, verdict) == 1186 &&
              offsetof(k_psan_rec, name) == 1188 && offsetof(k_psan_rec, ng) == 1204 &&
              offsetof(k_psan_rec, incomplete) == 1212);

// ---- FTVERP (183): vertical bearing capacity table per footing, 2312 bytes ----------------
// The values of the last pile specification evaluated for the footing. Units as in the file
// (SI); the pile steps fill the record in gravitational units and convert it once written.
constexpr int FTVERP_LAYERS = 128, FTVERP_LAYERS2 = 64;
struct ftverp_rec {
  uint8_t res_0[8];
  uint8_t kind;           // pile kind code
  uint8_t res_9[3];
  uint8_t fixing;         // certified methods: 1 fixing liquid not used, 2 used; else 0
  uint8_t teigen;         // footing's adjacent-land mark (cast-in-place and TB piles)
  uint8_t specs;          // number of pile specifications
  uint8_t route;          // formula route: 1 route A, 2 route B (0: no specification)
  int16_t res_16;         // no name: the bearing table's first sort and group key, written 0
  int16_t pile_list;      // FTPIL entry (1-based)
  int16_t n;              // pile count (0: no pile found with a free count)
  int16_t dia_no;         // diameter number (0: no pile found)
  uint8_t res_24[8];
  int16_t tip_depth;      // (L + Df) x 100, cm
  uint8_t res_34[2];
  float D;                // pile diameter, mm
  uint8_t res_40[8];
  float D2;               // second diameter, mm
  uint8_t res_52[8];
  float Ap;               // tip area, m2
  float phi;              // perimeter, m
  float N;                // tip N after its cap (0 when both capacities are given)
  float L;                // pile length, m
  uint8_t res_76[8];
  float LD;               // L/D
  float ld_reduction;     // %; deduction per pile (kN) for cast-in-place and TB piles
  float joint;            // joint reduction, %
  float single;           // single-pile reduction, %
  float adjacent;         // adjacent-land reduction, %
  float Ra[2];            // per pile, long-term and short-term, kN
  float material[2];      // pile material capacity per pile, kN
  float ground[2];        // ground capacity of the master per pile, kN
  float design[2];        // design capacity per pile, kN
  float Ns[FTVERP_LAYERS];    // per layer; element 0 from the pile list
  float Ls[FTVERP_LAYERS];    // m
  float qu[FTVERP_LAYERS2];   // kN/m2
  float Nh[FTVERP_LAYERS2];
  float Lc[FTVERP_LAYERS2];   // m
  float Lh[FTVERP_LAYERS2];   // m
  uint8_t res_2184[8];
  float Wf;               // footing weight, kN
  float c[6];             // master coefficients c1-c6
  float k[9];             // certified k0-k8; route B of cast-in-place piles: alpha at 0
  float k2[9];            // certified k0-k8 again
  float W;                // self weight of cast-in-place piles, kN
  float beta;
  float Fc;               // N/mm2
  float fc_long;          // long-term allowable compression of the pile concrete, N/mm2
  float fs_long;          // long-term allowable shear of cast-in-place concrete, N/mm2
};
static_assert(sizeof(ftverp_rec) == 2312);
static_assert(offsetof(ftverp_rec, kind) == 8 && offsetof(ftverp_rec, fixing) == 12 &&
              offsetof(ftverp_rec, route) == 15 && offsetof(ftverp_rec, pile_list) == 18 &&
              offsetof(ftverp_rec, tip_depth) == 32 && offsetof(ftverp_rec, D) == 36 &&
              offsetof(ftverp_rec, D2) == 48 && offsetof(ftverp_rec, Ap) == 60 &&
              offsetof(ftverp_rec, L) == 72 && offsetof(ftverp_rec, LD) == 84 &&
              offsetof(ftverp_rec, adjacent) == 100 && offsetof(ftverp_rec, Ra) == 104 &&
              offsetof(ftverp_rec, design) == 128 && offsetof(ftverp_rec, Ns) == 136 &&
              offsetof(ftverp_rec, Ls) == 648 && offsetof(ftverp_rec, qu) == 1160 &&
              offsetof(ftverp_rec, Nh) == 1416 && offsetof(ftverp_rec, Lc) == 1672 &&
              offsetof(ftverp_rec, Lh) == 1928 && offsetof(ftverp_rec, Wf) == 2192 &&
              offsetof(ftverp_rec, c) == 2196 && offsetof(ftverp_rec, k) == 2220 &&
              offsetof(ftverp_rec, k2) == 2256 && offsetof(ftverp_rec, W) == 2292 &&
              offsetof(ftverp_rec, beta) == 2296 && offsetof(ftverp_rec, Fc) == 2300 &&
              offsetof(ftverp_rec, fs_long) == 2308);

// ---- KW_FOGKM (176): end moments and shears of a foundation beam, 424 bytes ---------------
// Case columns c: 0 long-term, 1 snow, 2 first seismic case, 3 unused.
struct fog_case {
  float endI, centre, endJ, q1, q2;
};
struct kw_fogkm_rec {
  float endI[4];
  float centre[4];
  float endJ[4];
  float q1[4];            // first shear (negative reaction at I)
  float q2[4];            // second shear (reaction at J)
  fog_case seismic2;      // second seismic case
  float pile_long;        // minus the long-term pile force of end I
  float pile_snow;        // minus the snow column's pile force per pile of end I over the
                          // long-term one (the rest of the short-term snow, G + P + S)
  fog_case head1;         // first pile-head moment case
  fog_case head2;         // second pile-head moment case
  float Sig[3];           // ground pressure: long-term, two seismic
  float L;                // span, m
  uint8_t res_164[128];
  int16_t spans;
  int16_t kmm;            // KMM record (1-based)
  uint8_t res_296[128];
};
static_assert(sizeof(kw_fogkm_rec) == 424);
static_assert(offsetof(kw_fogkm_rec, seismic2) == 80 && offsetof(kw_fogkm_rec, pile_long) == 100 &&
              offsetof(kw_fogkm_rec, head1) == 108 && offsetof(kw_fogkm_rec, head2) == 128 &&
              offsetof(kw_fogkm_rec, Sig) == 148 && offsetof(kw_fogkm_rec, L) == 160 &&
              offsetof(kw_fogkm_rec, spans) == 292 && offsetof(kw_fogkm_rec, kmm) == 294);

// ---- KW_BTB (174), KW_BTBN (180): ground pressure under a foundation column, 168 bytes ---
struct kw_btb_rec {
  int16_t x, y, z;        // cell of the column's edge
  int16_t member;         // member index in the cell's element record
  float N;                // axial force, kN
  int32_t X, Y;           // position, mm
  float NX, NY;           // N X / 1000, N Y / 1000, kN m
  float dX, dY;           // position minus the level's area centroid, m
  float pressure;         // kN/m2
  uint8_t active;         // 1 while the column takes part
  uint8_t res_41[3];
  int32_t load_rec;       // column load record (0-based)
  uint8_t res_48[120];
};
static_assert(sizeof(kw_btb_rec) == 168 && offsetof(kw_btb_rec, N) == 8 &&
              offsetof(kw_btb_rec, X) == 12 && offsetof(kw_btb_rec, NX) == 20 &&
              offsetof(kw_btb_rec, dX) == 28 && offsetof(kw_btb_rec, pressure) == 36 &&
              offsetof(kw_btb_rec, active) == 40 && offsetof(kw_btb_rec, load_rec) == 44);

// ---- KW_BETA (172): mat ground pressure of one lattice level, 1244 bytes ------------------
constexpr int KW_BETA_PANELS = 513;
struct kw_beta_rec {
  int16_t level;          // lattice level
  uint8_t res_2[2];
  float W;                // total load: column forces and panel weights, kN
  float WX, WY;           // load moments, kN m
  float A;                // total area, m2
  float AX, AY;           // area moments of the panels taking part
  float gx, gy;           // load centroid, m
  float cx, cy;           // area centroid, m
  float Ix, Iy;           // m4
  float ex, ey;           // eccentricities, m
  float r;                // elastic radius sqrt((Ix + Iy) / A)
  float Ixy;              // Ix + Iy
  float ex_r, ey_r;       // e / sqrt(12 / r)
  float Mx, My;           // W ex, W ey, kN m
  float sigma0;           // W / A of the first pass, kN/m2
  int16_t npanels;
  int16_t panel[KW_BETA_PANELS];  // KW_BTS records (0-based)
  float xmin, xmax, ymin, ymax;   // the panels' outlines, m
  uint8_t res_1132[112];
};
static_assert(sizeof(kw_beta_rec) == 1244 && offsetof(kw_beta_rec, W) == 4 &&
              offsetof(kw_beta_rec, A) == 16 && offsetof(kw_beta_rec, gx) == 28 &&
              offsetof(kw_beta_rec, cx) == 36 && offsetof(kw_beta_rec, Ix) == 44 &&
              offsetof(kw_beta_rec, ex) == 52 && offsetof(kw_beta_rec, r) == 60 &&
              offsetof(kw_beta_rec, ex_r) == 68 && offsetof(kw_beta_rec, Mx) == 76 &&
              offsetof(kw_beta_rec, sigma0) == 84 && offsetof(kw_beta_rec, npanels) == 88 &&
              offsetof(kw_beta_rec, panel) == 90 && offsetof(kw_beta_rec, xmin) == 1116);

// ---- T_DKISO (175): direct foundation footing, 2856 bytes ----------------------------------
// q the direction (0 X, 1 Y), k the seismic loading (0, 1). Gravitational units (t, t/m2,
// kgf/cm2) while it is filled, SI units (kN, kN/m2, N/mm2) in the file.
// A block of two directions: the long-term value at v[q][0], seismic k at v[q][2 + 2k].
struct dkiso_block {
  float v[2][10];
  float& long_term(int q) { return v[q][0]; }
  float& seismic(int q, int k) { return v[q][2 + 2 * k]; }
  float long_term(int q) const { return v[q][0]; }
  float seismic(int q, int k) const { return v[q][2 + 2 * k]; }
};
static_assert(sizeof(dkiso_block) == 80);
struct t_dkiso_rec {
  float Bx, By;           // footing widths, m (positive when the footing was calculated)
  float D[2];             // footing depth, m, twice
  float w;                // load per area, kN/m2
  float Df;               // m
  float gamma;            // kN/m3
  uint8_t res_28[24];
  float cover[3];         // cm, three times
  float kyopi[2];         // long-term and short-term allowable ground pressure (FTKYOPI), kN/m2
  uint8_t res_72[8];
  float j[2];             // lever arm (D - cover) 7/8, m, twice
  float f88, f92;
  float NL[2];            // long-term total load N + W per direction, kN (G + P (+ 0.7 S))
  float Ns[2][4];         // seismic total load N + W + dN: [q][k], G + P (+ 0.35 S) + K
  float M_long[2];        // long-term moment, kN m per m
  float M_seis[2][4];
  float Q_long[2];        // long-term shear, kN per m
  float Q_seis[2][4];
  uint8_t res_216[1360];
  dkiso_block sig;        // ground pressure, kN/m2 (1576)
  dkiso_block sig_net;    // net pressure without the footing and soil weight (1656)
  uint8_t res_1736[320];
  dkiso_block bar;        // required bar area, cm2 per m (2056)
  uint8_t res_2136[80];
  dkiso_block phi;        // required bar perimeter Q / (fa j), cm per m (2216)
  uint8_t res_2296[160];
  dkiso_block tau;        // shear stress per metre of width Q / j, N/mm2 (2456)
  uint8_t res_2536[266];
  uint8_t ft308, ft309;   // FTFTIN bytes 308 and 309
  char name[8];           // KSLIST entry name
  uint8_t res_2812[40];
  int16_t ksl;            // KSLIST entry (1-based)
  uint8_t res_2854[2];
};
static_assert(sizeof(t_dkiso_rec) == 2856);
static_assert(offsetof(t_dkiso_rec, w) == 16 && offsetof(t_dkiso_rec, cover) == 52 &&
              offsetof(t_dkiso_rec, kyopi) == 64 && offsetof(t_dkiso_rec, j) == 80 &&
              offsetof(t_dkiso_rec, f88) == 88 && offsetof(t_dkiso_rec, NL) == 96 &&
              offsetof(t_dkiso_rec, Ns) == 104 && offsetof(t_dkiso_rec, M_long) == 136 &&
              offsetof(t_dkiso_rec, M_seis) == 144 && offsetof(t_dkiso_rec, Q_long) == 176 &&
              offsetof(t_dkiso_rec, Q_seis) == 184 && offsetof(t_dkiso_rec, sig) == 1576 &&
              offsetof(t_dkiso_rec, sig_net) == 1656 && offsetof(t_dkiso_rec, bar) == 2056 &&
              offsetof(t_dkiso_rec, phi) == 2216 && offsetof(t_dkiso_rec, tau) == 2456 &&
              offsetof(t_dkiso_rec, ft308) == 2802 && offsetof(t_dkiso_rec, name) == 2804 &&
              offsetof(t_dkiso_rec, ksl) == 2852);

// ---- KW_BTSN (178): one strip footing, 960 bytes -------------------------------------------
constexpr int KW_BTSN_LOADS = 256;
struct kw_btsn_rec {
  int16_t x, y, z;        // cell of the wall edge
  uint8_t res_6[4];
  int16_t nref;           // load references in use (the KSLIST entry's count)
  int16_t ref[KW_BTSN_LOADS];  // column-load record numbers (0-based); -1 none
  float A;                // footing area, m2
  int32_t Xc, Yc;         // footing centre, mm
  float AX, AY;           // A Xc / 1000, A Yc / 1000
  float Ix, Iy;           // about the level's footing-area centroid, m4
  int32_t a, b;           // X and Y size, mm (whole cm)
  float pressure;         // mean contact pressure of the load points, kN/m2
  int32_t w;              // footing weight per area, 1/1000 kN/m2
  float Wf;               // footing weight, kN
  float WX, WY;           // Wf Xc / 1000, Wf Yc / 1000
  uint8_t kind;           // 2
  uint8_t active;         // 1
  uint8_t res_582[2];
  int16_t ksl;            // KSLIST entry (1-based)
  uint8_t res_586[11];
  uint8_t member;         // member index in the edge's element
  uint8_t res_598[266];
  float Nf;               // borne load, kN
  uint8_t res_868[92];
};
static_assert(sizeof(kw_btsn_rec) == 960 && offsetof(kw_btsn_rec, nref) == 10 &&
              offsetof(kw_btsn_rec, ref) == 12 && offsetof(kw_btsn_rec, A) == 524 &&
              offsetof(kw_btsn_rec, Xc) == 528 && offsetof(kw_btsn_rec, AX) == 536 &&
              offsetof(kw_btsn_rec, Ix) == 544 && offsetof(kw_btsn_rec, a) == 552 &&
              offsetof(kw_btsn_rec, pressure) == 560 && offsetof(kw_btsn_rec, w) == 564 &&
              offsetof(kw_btsn_rec, Wf) == 568 && offsetof(kw_btsn_rec, WX) == 572 &&
              offsetof(kw_btsn_rec, kind) == 580 && offsetof(kw_btsn_rec, active) == 581 &&
              offsetof(kw_btsn_rec, ksl) == 584 && offsetof(kw_btsn_rec, member) == 597 &&
              offsetof(kw_btsn_rec, Nf) == 864);

// ---- KW_BETAN (177): strip footing contact pressure of one level, 1244 bytes ---------------
// The sums and centroids have the layout of KW_BETA's first 88 bytes.
constexpr int KW_BETAN_FOOTINGS = 577;
struct kw_betan_rec {
  int16_t level;
  uint8_t res_2[2];
  float W;                // load points' N and footing weights, kN
  float WX, WY;           // kN m
  float A;                // footing area, m2
  float AX, AY;
  float xW, yW;           // centre of load, m
  float xA, yA;           // centroid of the footing area, m
  float Ix, Iy;           // m4
  float ex, ey;           // m
  float i;                // sqrt(Ip / A)
  float Ip;               // Ix + Iy
  float ex_i, ey_i;       // e / sqrt(12 / i)
  float Mx, My;           // W ex, W ey, kN m
  float sigma0;           // W / A, kN/m2
  int16_t nfoot;
  int16_t foot[KW_BETAN_FOOTINGS];  // KW_BTSN records (0-based)
};
static_assert(sizeof(kw_betan_rec) == 1244 && offsetof(kw_betan_rec, W) == 4 &&
              offsetof(kw_betan_rec, A) == 16 && offsetof(kw_betan_rec, xW) == 28 &&
              offsetof(kw_betan_rec, xA) == 36 && offsetof(kw_betan_rec, Ix) == 44 &&
              offsetof(kw_betan_rec, ex) == 52 && offsetof(kw_betan_rec, i) == 60 &&
              offsetof(kw_betan_rec, ex_i) == 68 && offsetof(kw_betan_rec, Mx) == 76 &&
              offsetof(kw_betan_rec, sigma0) == 84 && offsetof(kw_betan_rec, nfoot) == 88 &&
              offsetof(kw_betan_rec, foot) == 90);

#pragma pack(pop)
