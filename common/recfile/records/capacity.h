// Record layouts of the horizontal capacity stage: the capacity of every wall pier (CKW_PCW)
// and beam (CKW_PCG) at the collapse mechanism, the capacity of every frame line per storey
// (CKW_TR) and the storey judgement (CKW_KAI). The capacity stage writes them; the viewer's
// capacity lists, moment figures and capacity graph read them.
//
// Little-endian; unnamed bytes are 0. Load index k: 0 loading from the left, 1 from the right.
// Forces in kN, moments in kN·m, strengths in N/cm2.
#pragma once
#include <cstddef>
#include <cstdint>

enum { WF_CKW_PCW = 152, WF_CKW_PCG = 153, WF_CKW_TR = 154, WF_CKW_KAI = 155 };

#pragma pack(push, 1)

// ---- CKW_PCW (152): one wall pier above ground, in the order the frame lines meet them ----
// End / section index e: 0 the top (upper section), 1 the bottom (lower section).
struct ckw_pcw_rec {
  char name[10];          // name of the pier's wall section check record
  uint8_t res_10[2];
  int16_t kai;            // storey of the wall section check record
  int16_t tri;            // grid line of the element
  int16_t iti;            // position of the wall section check record
  int16_t hoko;           // direction 0 X, 1 Y
  int32_t sy;             // edge-bar strength
  int32_t fc;             // concrete strength
  uint8_t esize[2][3];    // edge-bar size codes [section][row]
  uint8_t ecount[2][3];   // edge-bar counts [section][row]
  uint8_t vsize;          // vertical web bar size code
  uint8_t hsize;          // horizontal web bar size code
  uint8_t layers[2];      // web bar layers per section
  int16_t hpitch;         // horizontal web bar spacing, mm
  int16_t tw[2];          // thickness per section, mm
  int16_t lw[2];          // length per section, mm
  int16_t dw[2];          // lw less the cover, mm
  uint8_t meka[2][2];     // 1 when the end hinges in the mechanism [load][end]
  int16_t mek_l[2];       // rigid zones at the top and the bottom, mm
  uint8_t res_66[2];
  float muf[2][2];        // ultimate moment [load][end]
  float mus[2][2];        // moment at the node [load][end]
  float mcs[2][2];        // node moment in the collapse mechanism [load][end]
  float qsu[2][2];        // ultimate shear strength [load][section]
  float qmu[2];           // shear at flexural yielding of both ends [load]
  float q[2];             // shear of the pier [load]
  float nlk[3];           // long-term axial force, added axial force of load 0 and of load 1
  float inmu[2][2];       // moment sums of mechanism 1 [0][k] and mechanism 2 [1][k]
  float mb[2];            // node moments of the beams framing into the pier stack [load]
  float qw[2];            // pier shear at the collapse mechanism [load]
  uint8_t res_192[20];
};
static_assert(sizeof(ckw_pcw_rec) == 212);
static_assert(offsetof(ckw_pcw_rec, kai) == 12 && offsetof(ckw_pcw_rec, sy) == 20 &&
              offsetof(ckw_pcw_rec, esize) == 28 && offsetof(ckw_pcw_rec, ecount) == 34 &&
              offsetof(ckw_pcw_rec, vsize) == 40 && offsetof(ckw_pcw_rec, layers) == 42 &&
              offsetof(ckw_pcw_rec, hpitch) == 44 && offsetof(ckw_pcw_rec, tw) == 46 &&
              offsetof(ckw_pcw_rec, lw) == 50 && offsetof(ckw_pcw_rec, dw) == 54 &&
              offsetof(ckw_pcw_rec, meka) == 58 && offsetof(ckw_pcw_rec, mek_l) == 62 &&
              offsetof(ckw_pcw_rec, muf) == 68 && offsetof(ckw_pcw_rec, mus) == 84 &&
              offsetof(ckw_pcw_rec, mcs) == 100 && offsetof(ckw_pcw_rec, qsu) == 116 &&
              offsetof(ckw_pcw_rec, qmu) == 132 && offsetof(ckw_pcw_rec, q) == 140 &&
              offsetof(ckw_pcw_rec, nlk) == 148 && offsetof(ckw_pcw_rec, inmu) == 160 &&
              offsetof(ckw_pcw_rec, mb) == 176 && offsetof(ckw_pcw_rec, qw) == 184);

// ---- CKW_PCG (153): one concrete beam of at least 150 mm depth, base level to the top ------
// End index e: 0 left, 1 right; position p: 0 left end, 1 centre, 2 right end; row r: 0 top
// bars, 1 bottom bars; layer l: 0 first, 1 second. The bond fields stay 0 unless the bond
// check runs.
struct ckw_pcg_rec {
  char name[10];          // name of the beam section check record
  uint8_t res_10[2];
  int16_t kai;
  int16_t tri;
  int16_t iti;
  int16_t hoko;
  int32_t sy;             // main-bar strength
  int32_t fc;             // concrete strength
  uint8_t csize[2];       // size codes of the two layers of centre top bars
  uint8_t bars[3][2][2];  // bar counts [position][row][layer]
  uint8_t ssize;          // stirrup size code
  uint8_t legs[3];        // stirrup legs per position
  uint8_t res_46[6];
  float slab;             // slab bars counted with the top bars, cm2
  int16_t bw[3];          // width per position, mm
  int16_t dd[3];          // depth per position, mm
  int16_t de[3];          // effective depth per position, mm
  uint8_t res_74[2];
  uint8_t meka[2][2];     // hinge flag [load][end]
  int16_t mek_l[2];       // rigid zones at the left and the right end, mm
  float muf[2][2];        // ultimate moment [load][end]
  float mus[2][2];        // moment at the node [load][end]
  float mcs[2][2];        // node moment in the collapse mechanism [load][end]
  float qu[2][2];         // ultimate shear strength [load][end]
  float q[2];             // shear at flexural yielding [load]
  float qm[2];            // shear from the mechanism moments [load]
  int16_t span;           // clear span, mm
  int16_t pitch[3];       // stirrup spacing per position, mm
  float pw;               // shear reinforcement ratio at the centre, %
  float ql[2];            // long-term shear at the left and the right end
  uint8_t han[2][2];      // shear failure [load][end]
  float alpha[2];         // shear amplification per load (1.1 or 1.2)
  uint8_t res_196[48];
  float bc[3][2][2];      // bond: cover term Cb [position][row][layer]
  float bwt[3][2][2];     // bond: transverse reinforcement term W
  float bk[3][2][2];      // bond: splitting index K
  float bfb[3][2][2];     // bond: bond strength fb
  float bsy[3][2][2];     // bond: bar strength
  float bld[3][2][2];     // bond: anchorage length value
  float bl0[3][2][2];     // bond: length deducted from it
  float btau[3][2][2];    // bond: bond stress demand
  uint8_t bng[3][2][2];   // bond NG flags
  uint8_t bflag[3];       // bond: per-position flag of the beam record
  uint8_t res_643;
};
static_assert(sizeof(ckw_pcg_rec) == 644);
static_assert(offsetof(ckw_pcg_rec, csize) == 28 && offsetof(ckw_pcg_rec, bars) == 30 &&
              offsetof(ckw_pcg_rec, ssize) == 42 && offsetof(ckw_pcg_rec, legs) == 43 &&
              offsetof(ckw_pcg_rec, slab) == 52 && offsetof(ckw_pcg_rec, bw) == 56 &&
              offsetof(ckw_pcg_rec, dd) == 62 && offsetof(ckw_pcg_rec, de) == 68 &&
              offsetof(ckw_pcg_rec, meka) == 76 && offsetof(ckw_pcg_rec, mek_l) == 80 &&
              offsetof(ckw_pcg_rec, muf) == 84 && offsetof(ckw_pcg_rec, mus) == 100 &&
              offsetof(ckw_pcg_rec, mcs) == 116 && offsetof(ckw_pcg_rec, qu) == 132 &&
              offsetof(ckw_pcg_rec, q) == 148 && offsetof(ckw_pcg_rec, qm) == 156 &&
              offsetof(ckw_pcg_rec, span) == 164 && offsetof(ckw_pcg_rec, pitch) == 166 &&
              offsetof(ckw_pcg_rec, pw) == 172 && offsetof(ckw_pcg_rec, ql) == 176 &&
              offsetof(ckw_pcg_rec, han) == 184 && offsetof(ckw_pcg_rec, alpha) == 188 &&
              offsetof(ckw_pcg_rec, bc) == 244 && offsetof(ckw_pcg_rec, bwt) == 292 &&
              offsetof(ckw_pcg_rec, bk) == 340 && offsetof(ckw_pcg_rec, bfb) == 388 &&
              offsetof(ckw_pcg_rec, bsy) == 436 && offsetof(ckw_pcg_rec, bld) == 484 &&
              offsetof(ckw_pcg_rec, bl0) == 532 && offsetof(ckw_pcg_rec, btau) == 580 &&
              offsetof(ckw_pcg_rec, bng) == 628 && offsetof(ckw_pcg_rec, bflag) == 640);

// ---- CKW_TR (154): one frame line in one above-ground storey, record nkai x L + s -----------
// Lines are numbered with the Y grid lines first (direction 0), then the X grid lines.
struct ckw_tr_rec {
  int16_t tri;            // line number within its direction
  int16_t kai;            // storey s + basement count
  uint8_t hou;            // direction
  uint8_t res_5[3];
  double Qu[2];           // capacity of the line in the storey [load]
  double Pi1[2];          // storey shear of the line under mechanism 1 [load]
  double Pi2[2];          // under mechanism 2
  double MW1[2];          // resisting moment of mechanism 1 [load]
  double MW2[2];          // of mechanism 2
  double alph1[2];        // load factor of mechanism 1 [load]
  double alph2[2];        // of mechanism 2
  double Qihi[2];         // overturning moments of the design forces about the two bases
  int16_t face[2];        // two-by-four: face wall codes of the last wall counted
  float pa;               // two-by-four: summed wall capacity length terms
  float wall_h;           // two-by-four: height of the last wall counted, m
  float qh;               // two-by-four: capacity times height
  float qhpa;             // two-by-four: qh / pa
  uint8_t res_156[36];
};
static_assert(sizeof(ckw_tr_rec) == 192);
static_assert(offsetof(ckw_tr_rec, hou) == 4 && offsetof(ckw_tr_rec, Qu) == 8 &&
              offsetof(ckw_tr_rec, Pi1) == 24 && offsetof(ckw_tr_rec, Pi2) == 40 &&
              offsetof(ckw_tr_rec, MW1) == 56 && offsetof(ckw_tr_rec, MW2) == 72 &&
              offsetof(ckw_tr_rec, alph1) == 88 && offsetof(ckw_tr_rec, alph2) == 104 &&
              offsetof(ckw_tr_rec, Qihi) == 120 && offsetof(ckw_tr_rec, face) == 136 &&
              offsetof(ckw_tr_rec, pa) == 140 && offsetof(ckw_tr_rec, qh) == 148 &&
              offsetof(ckw_tr_rec, qhpa) == 152);

// ---- CKW_KAI (155): storey judgement, one above-ground storey, the lowest first -------------
struct ckw_kai_rec {
  int16_t kai;            // storey s + basement count
  uint8_t res_2[6];
  double Ds[2];           // structural characteristic factor [direction]
  double Qu[2][2];        // horizontal capacity [direction][load]
  double Qun[2][2];       // required capacity [direction][load]
  double tWi[2];          // weight above the storey [direction]
  double Ai[2];
  double Qi[2];           // lateral force distribution value [direction]
  float Qud[2];
  float fs[2];            // shape factor Fs
  float fe[2];            // eccentricity factor Fe
  uint8_t res_160[32];
};
static_assert(sizeof(ckw_kai_rec) == 192);
static_assert(offsetof(ckw_kai_rec, Ds) == 8 && offsetof(ckw_kai_rec, Qu) == 24 &&
              offsetof(ckw_kai_rec, Qun) == 56 && offsetof(ckw_kai_rec, tWi) == 88 &&
              offsetof(ckw_kai_rec, Ai) == 104 && offsetof(ckw_kai_rec, Qi) == 120 &&
              offsetof(ckw_kai_rec, Qud) == 136 && offsetof(ckw_kai_rec, fs) == 144 &&
              offsetof(ckw_kai_rec, fe) == 152);

// ---- KW_HSTW (197): capacity of one two-by-four wall pier, in the order the piers are met ---
// The element keeps the record number + 1 (WT_ELM hstw_rec). Shares in N, Qu in kN, lengths in
// m, end forces in N (tension negative at the left end under a positive moment).
enum { WF_KW_HSTW = 197 };
struct kw_hstw_rec {
  int16_t level;          // output level of the element
  int16_t dir;            // 0 X, 1 Y
  int16_t line;           // grid line of the element
  uint8_t res_6[2];
  int16_t face[2];        // sheathing codes of the two faces (WK_SEINO record + 1)
  float pa;               // wall length x the element's direction factor, m
  float Qa[2];            // per face: sheathing capacity x 910 / test length
  float Qy0;              // capacity share of the faces of sheathing kinds 0 and 2
  float Qy1;              // of the other kinds
  float Qu;               // capacity shear of the pier, kN
  float h;                // pier height, m
  float NL, NR;           // wall-end axial forces at the left and the right end
  float M;                // Qu x h
  uint8_t res_52[36];
};
static_assert(sizeof(kw_hstw_rec) == 88);
static_assert(offsetof(kw_hstw_rec, face) == 8 && offsetof(kw_hstw_rec, pa) == 12 &&
              offsetof(kw_hstw_rec, Qa) == 16 && offsetof(kw_hstw_rec, Qy0) == 24 &&
              offsetof(kw_hstw_rec, Qu) == 32 && offsetof(kw_hstw_rec, h) == 36 &&
              offsetof(kw_hstw_rec, NL) == 40 && offsetof(kw_hstw_rec, M) == 48);

// ---- KW_SENAI (298) seen by the capacity stage: the level table, one record per floor level
// 0 to the top, written as one block. Per level L2 above this level: ratio = Qi(L2) / Qi(this),
// moment = Q(this) x ratio x Fs(L2), factor = moment / Q(L2) at most 1.
constexpr int SENAI_LEVELS = 10;  // base, a basement, seven storeys and a penthouse
struct senai_level_rec {
  float Qi[2];            // lateral force distribution value [direction]
  float Q[2];             // capacity of the level
  float Fs[2];            // shape factor
  float ratio[SENAI_LEVELS][2];
  float moment[SENAI_LEVELS][2];
  float factor[SENAI_LEVELS][2];
};
static_assert(sizeof(senai_level_rec) == 264);
static_assert(offsetof(senai_level_rec, ratio) == 24 && offsetof(senai_level_rec, moment) == 104 &&
              offsetof(senai_level_rec, factor) == 184);

// Capacity-case frame forces: girders (KW_FOG layout) and walls (KW_FOW layout); those of the
// storey-by-storey capacity runs of level n (1 to 9) in KW_HFOGn and KW_HFOWn (280 to 297).
enum { WF_KW_HFOG = 248, WF_KW_HFOW = 249, WF_KW_HFOG1 = 280, WF_KW_HFOW1 = 281, WF_KW_HFOW9 = 297 };
constexpr int kw_hfog_level_file(int level) { return WF_KW_HFOG1 + 2 * (level - 1); }
constexpr int kw_hfow_level_file(int level) { return WF_KW_HFOW1 + 2 * (level - 1); }

#pragma pack(pop)
