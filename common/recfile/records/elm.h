// Record layouts of the analysis model: the element record ELM of a wall edge with its member
// entries ELM_ATM, attached-beam items and opening entries ELM_OPN (WL_ELM), the beam-element
// record GL_ELM, the cantilever file IRCG, the floor and lower-floor division records SLC and
// SLC2 and the partition-wall loads of floor regions KW_MJS. The model generation program
// writes them; the engine, the member-load distribution, the viewer and the input program
// read them. Every reader and writer uses these definitions.
//
// All numbers are little-endian; lengths are whole millimetres unless a float is stated.
// Bytes not named here are carried unchanged (res_ members).
#pragma once
#include <cstddef>
#include <cstdint>

// Work-file numbers of the analysis model.
enum {
  WF_WL_ELM = 70, WF_GL_ELM = 71, WF_SLC = 74, WF_SLC2 = 78, WF_IRCG = 81, WF_KW_MJS = 242
};

// Capacities of an element.
enum { ELM_MEMBERS = 22, ELM_OPENINGS = 5, ATM_CGA_ITEMS = 4, ELM_LINK_PAIRS = 14 };

// Member flag word ELM_ATM::P.
enum : uint32_t {
  ATM_WALL_COLUMN = 0x1,      // 壁柱
  ATM_WALL_BEAM = 0x2,        // 壁梁
  ATM_GIRDER = 0x4,           // 大梁
  ATM_WAIST_WALL = 0x8,       // 雑壁(腰壁)
  ATM_HANGING_WALL = 0x10,    // 雑壁(垂壁)
  ATM_BEAM_ON_COLUMN = 0x20,  // 柱上梁型
  ATM_CANT_START = 0x40,      // 片持梁左
  ATM_CANT_END = 0x80,        // 片持梁右
  ATM_BEAM_FIRST = 0x100,     // 梁左端有効
  ATM_BEAM_LAST = 0x200,      // 梁右端有効
  ATM_BEAM_MIDDLE = 0x400,    // 梁中間有効
  ATM_SMALL_BEAM = 0x800,     // 小梁
  ATM_FOUNDATION = 0x1000,    // 基礎梁
  ATM_FLOOR_FWD = 0x2000,     // 床荷重(L,U)
  ATM_FLOOR_REV = 0x4000,     // 床荷重(R,D)
  ATM_STRESS_WALL = 0x8000,   // 応力壁
  ATM_NON_BEARING = 0x10000,  // 非耐力壁
  ATM_AXIAL_WALL = 0x20000,   // 軸力伝達壁
  ATM_SPECIAL_LOAD = 0x40000, // 特殊荷重
  ATM_OPENING = 0x80000,      // 開口
  ATM_TWO_BY_FOUR = 0x100000,
  ATM_INCL_SPANDREL = 0x200000,
  ATM_WALL_ON_FLOOR = 0x400000,
  ATM_ROOF_LOAD = 0x800000,
  ATM_FLOOR_NEW = 0x1000000,
  ATM_LIST118 = 0x4000000
};
// Member kind bits of the flag word (the element walk's member kind).
constexpr uint32_t ATM_KIND_MASK = 0x807;

// Link-slot bits of the three masks of ELM (end 0 slot j, end 1 slot j).
constexpr uint16_t ELM_LINK_BIT[2][7] = {
    {0x0004, 0x0002, 0x0001, 0x0100, 0x0200, 0x0400, 0x0800},
    {0x0008, 0x0020, 0x0010, 0x1000, 0x2000, 0x4000, 0x8000}};
constexpr uint16_t ELM_LINK_END0 = 0x0F07, ELM_LINK_END1 = 0xF038;

#pragma pack(push, 1)

struct elm_pt {
  int32_t u, v;
};
static_assert(sizeof(elm_pt) == 8);

struct elm_cell {
  int16_t x, y;
};
static_assert(sizeof(elm_cell) == 4);

// A corner of an opening piece in the element's plane: u along the element, v up the wall.
struct elm_uv {
  int16_t u, v;
};
static_assert(sizeof(elm_uv) == 4);

// ---- attached-beam item CGA (28 bytes): a cantilever beam leaving the side of a member -----
struct elm_cga {
  int16_t OT[3];      // cantilever length, beam depth, beam width
  int16_t LST;        // GLIST entry of the cantilever beam
  int16_t OFF;        // position along the member, mm from its start
  int16_t NS;         // direction of the cantilever (0 +x, 1 +y, 2 -x, 3 -y)
  uint8_t attach;     // 0x2 side offset from the far end, ORed with the block number 0/1
  uint8_t P;          // item flags of the member-load passes (floor load present)
  uint8_t res_14[2];
  int32_t R;          // direction angle, 1/100 degree
  int32_t FRD;        // girder load-record number
  int16_t IREC;       // IRCG record number
  uint8_t res_26[2];
};
static_assert(sizeof(elm_cga) == 28);
static_assert(offsetof(elm_cga, LST) == 6 && offsetof(elm_cga, OFF) == 8 &&
              offsetof(elm_cga, NS) == 10 && offsetof(elm_cga, attach) == 12 &&
              offsetof(elm_cga, P) == 13 && offsetof(elm_cga, R) == 16 &&
              offsetof(elm_cga, FRD) == 20 && offsetof(elm_cga, IREC) == 24);

// ---- ELM_ATM member entry (328 bytes; member k at ELM offset 136 + 328k) -------------------
struct elm_atm {
  uint32_t P;           // flag word ATM_*
  int32_t MP;           // start position u, mm from the element start
  int32_t EP;           // end position u
  int32_t FRD;          // load-record number: column sets for a wall column, girder sets else
  int32_t GL_REC;       // GL_ELM record of the member's beam
  float OT[3];          // length (along the slope), height or depth, thickness or width, mm
  int16_t ST[3];        // top-edge length; beam-on-column depth, width
  int16_t ZA[2][3];     // waist wall, hanging wall: length, height, thickness
  int16_t LST;          // WLIST entry of a wall member, GLIST entry of a beam (1-based)
  int16_t cga_count;    // attached-beam items in use, 0-4
  uint8_t res_54[2];
  elm_cga CGA[ATM_CGA_ITEMS];
  float UP_Q[2];        // upper load case: end shear at the second end, at the first end
  float DN_Q[2];        // lower load case
  int32_t SLB_REC[2];   // slab values of the forward and reversed side (engine)
  int32_t GL_MP;        // distance of the member's start from its beam's start, mm
  int32_t CNO;          // engine's slab data step
  int32_t wk_elm;       // WK_ELM record of the member's wall run
  int32_t B_REC;        // engine's slab data step
  int16_t STLST;        // beam-on-column: GLIST entry; beams and wall beams: a depth, mm
  int16_t MD_L[2];      // end zones at the start and end, mm
  int16_t IREC;         // IRCG record number
  float ov_f68;         // member overrides (placement item fields; 0 not overridden)
  int16_t ov_f66;
  uint8_t res_222[2];
  float UP_M[2];        // upper load case: end moments at the second end, at the first end
  float DN_M[2];        // lower load case
  float UP_M0;          // upper load case: mid-span moment
  float DN_M0;          // lower load case
  uint8_t ov_f65;
  uint8_t res_249;
  uint8_t ov_f72;
  uint8_t split_beam;   // 1: made a beam by the splitting of walls without a wall below
  int16_t ov_f76;
  uint8_t res_254[2];
  int16_t ov_f82;
  int16_t ov_f84;
  uint8_t ov_f73;
  uint8_t join_done;    // done mark of the small-opening join
  int16_t ov_f78;       // foundation list (KSLIST) entry + 1, 0 none
  int16_t ov_f86;
  uint8_t res_266[2];
  float found_axial;    // foundation-list axial load (engine, axial transfer)
  int16_t fogkm;        // KW_FOGKM record (1-based) of a foundation beam (foundation stage)
  int16_t kyodo_no, kdkei_no, kgtai_no, mensen_no;  // master entry numbers
  int16_t wklist_no;    // override (item field 96)
  float UP_DEF;         // upper load case: deflection term
  float DN_DEF;         // lower load case
  float gotei;          // override (item field 100)
  uint8_t ov_f74;
  uint8_t res_297;
  int16_t ov_f98;
  float ov_f104;
  int16_t slist_fwd;    // SLIST entry of the floor loading the member from the forward side
  int16_t slist_rev;    // from the reverse side
  int32_t ov_f108;      // override (item field 108): extra length, mm
  uint8_t res_312[16];
};
static_assert(sizeof(elm_atm) == 328);
static_assert(offsetof(elm_atm, MP) == 4 && offsetof(elm_atm, EP) == 8 &&
              offsetof(elm_atm, FRD) == 12 && offsetof(elm_atm, GL_REC) == 16 &&
              offsetof(elm_atm, OT) == 20 && offsetof(elm_atm, ST) == 32 &&
              offsetof(elm_atm, ZA) == 38 && offsetof(elm_atm, LST) == 50 &&
              offsetof(elm_atm, cga_count) == 52 && offsetof(elm_atm, CGA) == 56 &&
              offsetof(elm_atm, UP_Q) == 168 && offsetof(elm_atm, DN_Q) == 176 &&
              offsetof(elm_atm, SLB_REC) == 184 && offsetof(elm_atm, GL_MP) == 192 &&
              offsetof(elm_atm, CNO) == 196 && offsetof(elm_atm, wk_elm) == 200 &&
              offsetof(elm_atm, B_REC) == 204 && offsetof(elm_atm, STLST) == 208 &&
              offsetof(elm_atm, MD_L) == 210 && offsetof(elm_atm, IREC) == 214 &&
              offsetof(elm_atm, ov_f68) == 216 && offsetof(elm_atm, ov_f66) == 220 &&
              offsetof(elm_atm, UP_M) == 224 && offsetof(elm_atm, DN_M) == 232 &&
              offsetof(elm_atm, UP_M0) == 240 && offsetof(elm_atm, DN_M0) == 244 &&
              offsetof(elm_atm, ov_f65) == 248 && offsetof(elm_atm, ov_f72) == 250 &&
              offsetof(elm_atm, split_beam) == 251 && offsetof(elm_atm, ov_f76) == 252 &&
              offsetof(elm_atm, ov_f82) == 256 && offsetof(elm_atm, ov_f84) == 258 &&
              offsetof(elm_atm, ov_f73) == 260 && offsetof(elm_atm, join_done) == 261 &&
              offsetof(elm_atm, ov_f78) == 262 && offsetof(elm_atm, ov_f86) == 264 &&
              offsetof(elm_atm, found_axial) == 268 && offsetof(elm_atm, fogkm) == 272 &&
              offsetof(elm_atm, kyodo_no) == 274 &&
              offsetof(elm_atm, mensen_no) == 280 && offsetof(elm_atm, wklist_no) == 282 &&
              offsetof(elm_atm, UP_DEF) == 284 && offsetof(elm_atm, DN_DEF) == 288 &&
              offsetof(elm_atm, gotei) == 292 && offsetof(elm_atm, ov_f74) == 296 &&
              offsetof(elm_atm, ov_f98) == 298 && offsetof(elm_atm, ov_f104) == 300 &&
              offsetof(elm_atm, slist_fwd) == 304 && offsetof(elm_atm, slist_rev) == 306 &&
              offsetof(elm_atm, ov_f108) == 308);

// ---- ELM_OPN opening entry (52 bytes; entry k at ELM offset 7352 + 52k) -------------------
struct elm_opn {
  elm_uv ep[4];         // corners LD, RD, RU, LU relative to the element's lower start
  int16_t group;        // group code of the inclusive opening, 0 none
  int16_t weight;       // weight per area from the opening list record (/1000 when used)
  int32_t hftbl;        // HFTBL record of the inclusive opening
  int8_t hftbl_index;   // index of this element in that HFTBL record
  uint8_t res_25;
  int16_t klist;        // KLIST2X4 entry, 1-based
  int8_t klist_item;    // item within the opening list record, 1-5
  uint8_t res_29[3];
  float item_value;     // value carried from the opening list item
  uint8_t res_36[16];
};
static_assert(sizeof(elm_opn) == 52);
static_assert(offsetof(elm_opn, group) == 16 && offsetof(elm_opn, weight) == 18 &&
              offsetof(elm_opn, hftbl) == 20 && offsetof(elm_opn, hftbl_index) == 24 &&
              offsetof(elm_opn, klist) == 26 && offsetof(elm_opn, klist_item) == 28 &&
              offsetof(elm_opn, item_value) == 32);

// ---- ELM (70 WL_ELM): element record of a wall edge, 7644 bytes ---------------------------
struct elm_rec {
  uint8_t P;            // direction: 1 X element, 2 Y element
  uint8_t N;            // members in use, 0-22
  uint8_t FLG;          // opening entries in use, 0-5
  uint8_t KJ;           // shape: 0x1 top rises toward the end, 0x2 falls, 0x4 no height at one end
  uint16_t link_mask;   // ELM_LINK_BIT slots whose linked cell carries a beam or bearing wall
  uint16_t support_mask;// slots whose linked element has a wall column at the joint
  uint8_t CGB;          // cantilever element: 0 none, 1 from the start, 2 from the end
  uint8_t res_9;
  uint16_t joint_mask;  // slots whose joint lies at the linked element's last member
  int16_t WSID[2];      // wall-end extensions at the start and end, mm
  elm_pt PT[5];         // LD, RD, RU, LU outline corners (u, v); PT[4] line data
  int32_t O_PT[3];      // plan origin x, y, z of the lower start point, mm
  int32_t MP;           // start offset along the grid line, mm
  int32_t FCNT;         // shown by the element display only
  elm_cell link[ELM_LINK_PAIRS];  // linked cells, slot j of end e in pair 7e + j; (0,0) empty
  int32_t R;            // plan direction angle, 1/100 degree (margin and cantilever elements)
  elm_atm atm[ELM_MEMBERS];
  elm_opn opn[ELM_OPENINGS];
  int32_t KX;           // position along the grid line from the line's start on level 0, mm
  uint8_t res_7616[28];
};
static_assert(sizeof(elm_rec) == 7644);
static_assert(offsetof(elm_rec, N) == 1 && offsetof(elm_rec, FLG) == 2 &&
              offsetof(elm_rec, KJ) == 3 && offsetof(elm_rec, link_mask) == 4 &&
              offsetof(elm_rec, support_mask) == 6 && offsetof(elm_rec, CGB) == 8 &&
              offsetof(elm_rec, joint_mask) == 10 && offsetof(elm_rec, WSID) == 12 &&
              offsetof(elm_rec, PT) == 16 && offsetof(elm_rec, O_PT) == 56 &&
              offsetof(elm_rec, MP) == 68 && offsetof(elm_rec, FCNT) == 72 &&
              offsetof(elm_rec, link) == 76 && offsetof(elm_rec, R) == 132 &&
              offsetof(elm_rec, atm) == 136 && offsetof(elm_rec, opn) == 7352 &&
              offsetof(elm_rec, KX) == 7612 && offsetof(elm_rec, res_7616) == 7616);

// ---- GL_ELM (71): beam-element record, 36 bytes -------------------------------------------
struct gl_elm_rec {
  int32_t L[3];         // whole beam length, depth, width, mm
  int32_t FRD;          // girder load-record number
  int16_t MD_L[2];      // end zones at the beam's start and end, mm
  uint8_t res_20[16];
};
static_assert(sizeof(gl_elm_rec) == 36);
static_assert(offsetof(gl_elm_rec, FRD) == 12 && offsetof(gl_elm_rec, MD_L) == 16 &&
              offsetof(gl_elm_rec, res_20) == 20);

// ---- IRCG (81): cantilever file, 22 bytes -------------------------------------------------
// Ties the cantilever block N of node P to the member (or attached-beam item) carrying it.
struct ircg_rec {
  int16_t P[3];         // lattice x, y, level of the node
  int16_t N;            // cantilever block of the node, 0 or 1
  int16_t EP[3];        // lattice x, y, level of the element carrying the cantilever
  int16_t EN;           // member index in that element
  int16_t ECN;          // CGA item index in that member
  int16_t F;            // 0 the member itself (cantilever element), 1 attached-beam item
  uint8_t res_20[2];
};
static_assert(sizeof(ircg_rec) == 22);
static_assert(offsetof(ircg_rec, N) == 6 && offsetof(ircg_rec, EP) == 8 &&
              offsetof(ircg_rec, EN) == 14 && offsetof(ircg_rec, ECN) == 16 &&
              offsetof(ircg_rec, F) == 18);

// ---- SLC2 (78): one piece of a lower floor's division, 404 bytes ---------------------------
enum { SLC2_MIN_POINTS = 3, SLC2_MAX_POINTS = 31 };
struct slc2_rec {
  uint16_t not_column;  // 1 the piece's member is not a wall column, 0 it is
  int16_t n;            // point count, 3-31
  int32_t pt[SLC2_MAX_POINTS][3];  // x, y, z mm: 0 and 1 the piece's ends, then far corners
  uint8_t res_376[28];
};
static_assert(sizeof(slc2_rec) == 404);
static_assert(offsetof(slc2_rec, n) == 2 && offsetof(slc2_rec, pt) == 4 &&
              offsetof(slc2_rec, res_376) == 376);
// SLC (74) below has the same layout for pieces of up to 31 points, which is what the
// floor split writes into it.

// ---- SLC (74): one floor load area of the floor division, 404 bytes ------------------------
enum { SLC_MAX_POINTS = 33 };
struct slc_rec {
  int16_t kind;         // area kind (coloured apart by the display): 1 not a wall column, 0 one
  int16_t n;            // point count, at most 33
  int32_t pt[SLC_MAX_POINTS][3];  // outline x, y, z mm
  uint8_t res_400[4];
};
static_assert(sizeof(slc_rec) == 404);
static_assert(offsetof(slc_rec, n) == 2 && offsetof(slc_rec, pt) == 4 &&
              offsetof(slc_rec, res_400) == 400);

// ---- KW_MJS (242): self weight of the partition walls standing on a floor region, 52 bytes --
struct kw_mjs_rec {
  int16_t x, y, z;      // lattice cell of the floor region's origin panel
  int16_t slist;        // the region's SLIST entry
  float total;          // weight of the walls on the region, kN
  float area;           // floor area of the region, m2 (set by the floor split)
  float weight;         // added slab load, kN/m2
  uint8_t res_20[32];
};
static_assert(sizeof(kw_mjs_rec) == 52);
static_assert(offsetof(kw_mjs_rec, slist) == 6 && offsetof(kw_mjs_rec, total) == 8 &&
              offsetof(kw_mjs_rec, area) == 12 && offsetof(kw_mjs_rec, weight) == 16);

// ---- WL_SQAR (85): one 112-byte element item, the fields the drawing of an item reads -------
struct sqar_item_rec {
  int32_t corner[4][3];  // the element's quadrilateral (x, y, z mm)
  uint8_t res_48[30];
  int16_t kslist;        // KSLIST entry (0 none)
  int16_t item;          // item number, 0-based
  uint8_t res_82[30];
};
static_assert(sizeof(sqar_item_rec) == 112);
static_assert(offsetof(sqar_item_rec, kslist) == 78 && offsetof(sqar_item_rec, item) == 80);

#pragma pack(pop)
