// Record layouts of the building model files: the count record RCNT, the lattice cells IDSEG,
// the node, edge, panel and axis records P_SEG, W_SEG, W_SEG2, S_SEG, A_SEG, and the progress
// record CCPM. The input program writes them; the model generation program, the engine, the
// viewer and the roof program read them. Every reader and writer uses these definitions.
//
// All numbers are little-endian. Named-list entries are stored as entry index + 1, 0 none.
// Bytes not named here are carried unchanged (res_ members).
#pragma once
#include <cstddef>
#include <cstdint>

// Work-file numbers of the model files.
enum {
  WF_RCNT = 0, WF_IDSEG = 1, WF_PSEG = 2, WF_WSEG = 3, WF_SSEG = 4, WF_ASEG = 5,
  WF_WKIBO = 6, WF_CCPM = 7, WF_WSEG2 = 9
};

#pragma pack(push, 1)

// ---- RCNT (0): lattice counts and sizes, one record --------------------------------------
struct rcnt_rec {
  int16_t nx, ny, nz;          // X lines, Y lines, floor levels
  int16_t above, basement, penthouse;  // storey counts
  int32_t nx2, ny2, nz2;       // lattice size (nz2 = nz)
  int32_t idseg_count;         // records of IDSEG
  int32_t pseg_count;          // P_SEG
  int32_t wseg_count;          // W_SEG and W_SEG2
  int32_t sseg_count;          // S_SEG
  int32_t aseg_count;          // A_SEG
  int32_t len_x, len_y;        // sums of the X and Y span lengths, mm
  int32_t height;              // sum of the storey heights, mm
  float version;               // data version: the installed version at every load
  uint8_t res_60[28];          // 0 in a new model
};
static_assert(sizeof(rcnt_rec) == 88);
static_assert(offsetof(rcnt_rec, above) == 6 && offsetof(rcnt_rec, penthouse) == 10 &&
              offsetof(rcnt_rec, nx2) == 12 && offsetof(rcnt_rec, nz2) == 20 &&
              offsetof(rcnt_rec, idseg_count) == 24 && offsetof(rcnt_rec, pseg_count) == 28 &&
              offsetof(rcnt_rec, wseg_count) == 32 && offsetof(rcnt_rec, sseg_count) == 36 &&
              offsetof(rcnt_rec, aseg_count) == 40 && offsetof(rcnt_rec, len_x) == 44 &&
              offsetof(rcnt_rec, len_y) == 48 && offsetof(rcnt_rec, height) == 52 &&
              offsetof(rcnt_rec, version) == 56 && offsetof(rcnt_rec, res_60) == 60);

// ---- IDSEG (1): one record per lattice cell, in index order ------------------------------
// Cell kinds (by the parity of x and y, margins included).
enum : uint8_t { CELL_NODE = 1, CELL_EDGE = 2, CELL_PANEL = 4, CELL_INSERTED = 8 };

// Flag word of a node cell.
enum : uint32_t {
  NODE_CANT_BEAM = 0x1, NODE_CORNER = 0x2, NODE_CANT_LOAD1 = 0x10, NODE_CANT_LOAD2 = 0x20,
  NODE_X_ONLY = 0x100, NODE_Y_ONLY = 0x200,
  NODE_MERGED_XM = 0x10000000, NODE_MERGED_XP = 0x20000000,
  NODE_MERGED_YM = 0x40000000, NODE_MERGED_YP = 0x80000000
};
// A node merged into a neighbour toward any side (its record is the merged one's).
constexpr uint32_t NODE_MERGED = NODE_MERGED_XM | NODE_MERGED_XP | NODE_MERGED_YM | NODE_MERGED_YP;
// Flag word of an edge cell.
enum : uint32_t {
  EDGE_WALL = 0x1, EDGE_OPENING = 0x2, EDGE_BEAM = 0x4, EDGE_CANT_FLOOR = 0x8,
  EDGE_LOAD0 = 0x10, EDGE_LOAD1 = 0x20, EDGE_LOAD2 = 0x40, EDGE_LOAD3 = 0x80,
  EDGE_LOWER_CANT_FLOOR = 0x400, EDGE_ACCESS = 0x800,
  EDGE_WALL_OFFSET = 0x10000, EDGE_BEAM_OFFSET = 0x20000,
  EDGE_START_SHIFT = 0x1000000, EDGE_END_SHIFT = 0x2000000
};
// Flag word of a panel cell.
enum : uint32_t {
  PANEL_FLOOR = 0x1, PANEL_SMALL_BEAMS = 0x2, PANEL_FLOOR_MEMBER = 0x4, PANEL_MAT = 0x8,
  PANEL_LOWER_FLOOR = 0x10, PANEL_LOWER_DIVIDED = 0x20, PANEL_TOP_PLATE = 0x40,
  PANEL_SHEATHING = 0x80, PANEL_SHEATHING_MEMBER = 0x100
};
// Any cell: an edge or panel collapsed by a node merge.
constexpr uint32_t CELL_HIDDEN = 0x8000000;

struct idseg_rec {
  uint8_t kind;          // CELL_NODE, CELL_EDGE, CELL_PANEL (CELL_INSERTED after a grid edit)
  uint8_t res_1[3];
  int32_t index;         // P_SEG, W_SEG/W_SEG2 or S_SEG record; A_SEG record on margin cells
  int32_t merged;        // a merged node's own P_SEG record
  uint32_t flags;        // NODE_*, EDGE_*, PANEL_*, CELL_HIDDEN
  int32_t element;       // WL_ELM / WL_SQAR record of a wall edge (model generation)
  uint8_t res_20[16];
};
static_assert(sizeof(idseg_rec) == 36);
static_assert(offsetof(idseg_rec, index) == 4 && offsetof(idseg_rec, merged) == 8 &&
              offsetof(idseg_rec, flags) == 12 && offsetof(idseg_rec, element) == 16 &&
              offsetof(idseg_rec, res_20) == 20);

// ---- P_SEG (2): grid nodes ---------------------------------------------------------------
struct cant_beam_blk {
  int16_t glist;         // GLIST entry (0 none)
  int16_t length;        // mm
  int16_t angle;         // fine angle, 1/100 degree
  int16_t dir;           // 0 +X, 1 +Y, 2 -X, 3 -Y
  int16_t root_x;        // root offset along the X line, mm
  int16_t root_y;        // along the Y line
  int16_t tip_dx, tip_dy;// tip = root + (dx, dy)
  uint8_t res_16[16];
};
static_assert(sizeof(cant_beam_blk) == 32);
static_assert(offsetof(cant_beam_blk, dir) == 6 && offsetof(cant_beam_blk, tip_dx) == 12);

struct pseg_rec {
  int16_t cant_load[2];  // CTLST entries of the cantilever special loads of attribute 1, 2
  int32_t x, y, z;       // mm
  cant_beam_blk cant[2]; // cantilever beam blocks 0, 1
  uint8_t corner;        // DMSUMIPT entry
  uint8_t res_81;
  uint8_t dir_mark;      // 1 X, 2 Y, other both
  uint8_t hardware_type; // 1-4
  int16_t hardware[4];   // hardware entries (entry + 1, 0 none)
  uint8_t res_92[4];
};
static_assert(sizeof(pseg_rec) == 96);
static_assert(offsetof(pseg_rec, x) == 4 && offsetof(pseg_rec, z) == 12 &&
              offsetof(pseg_rec, cant) == 16 && offsetof(pseg_rec, corner) == 80 &&
              offsetof(pseg_rec, dir_mark) == 82 && offsetof(pseg_rec, hardware_type) == 83 &&
              offsetof(pseg_rec, hardware) == 84 && offsetof(pseg_rec, res_92) == 92);

// ---- W_SEG (3): grid edges, 37 int32 slots -----------------------------------------------
// Slots of W_SEG.
enum {
  WS_WALL = 0, WS_OPENING = 1, WS_BEAM = 2, WS_LOAD0 = 3, WS_WALL_OFFSET = 7,
  WS_BEAM_OFFSET = 8, WS_MLWLL = 10, WS_MLGIR = 11, WS_SLKL = 12, WS_SLOT13 = 13,
  WS_END_COLUMNS = 14, WS_ACCESS = 15
};

struct cant_floor_blk {
  int16_t side;          // 0 left of the edge direction, else right
  int16_t slist;         // SLIST entry (0 none)
  int16_t start;         // start offset along the edge, mm
  int16_t length;        // mm
  int16_t depth;         // mm
  uint8_t res_10[2];
  int32_t value;         // further value of the form
  uint8_t res_16[12];
};
static_assert(sizeof(cant_floor_blk) == 28);
static_assert(offsetof(cant_floor_blk, depth) == 8 && offsetof(cant_floor_blk, value) == 12);

struct wseg_rec {
  int32_t slot[16];      // WS_* slots; special loads: low 16 bits TLIST entry, high 16 bits
                         // further spans covered
  cant_floor_blk cant[2];// cantilever floor blocks 0, 1
  int16_t shift[4];      // sideways shifts: start dx, start dy, end dx, end dy
  uint8_t res_128[4];
  uint8_t outer;         // outer wall mark 0/1
  uint8_t res_133[3];
  int16_t joist_hw[2];   // joist hardware entries of the two sides (entry + 1)
  uint8_t res_140[8];
};
static_assert(sizeof(wseg_rec) == 148);
static_assert(offsetof(wseg_rec, cant) == 64 && offsetof(wseg_rec, shift) == 120 &&
              offsetof(wseg_rec, outer) == 132 && offsetof(wseg_rec, joist_hw) == 136 &&
              offsetof(wseg_rec, res_140) == 140);

// ---- W_SEG2 (9): second edge record, same index as W_SEG ----------------------------------
struct wseg2_rec {
  cant_floor_blk lower[2];  // lower cantilever floor blocks 0, 1
  int16_t lower_bts[2];     // KW_BTS record of lower block 0, 1 (foundation stage), 0 none
  int32_t line_length;      // mm, rows of the reduction table
  float reduction;          // percent, 0 automatic
  uint8_t res_68[20];
};
static_assert(sizeof(wseg2_rec) == 88);
static_assert(offsetof(wseg2_rec, lower) == 0 && offsetof(wseg2_rec, lower_bts) == 56 &&
              offsetof(wseg2_rec, line_length) == 60 &&
              offsetof(wseg2_rec, reduction) == 64);

// ---- S_SEG (4): panels ------------------------------------------------------------------
constexpr int SSEG_MAX_BEAMS = 5;
struct bay_line {
  int16_t x1, y1, z1, x2, y2, z2;  // relative to the reference point, mm
};
static_assert(sizeof(bay_line) == 12);

struct sseg_rec {
  int32_t slot[16];          // slot 0: attribute of the top-plate and sheathing commands
  int16_t layout;            // layout flags of a floor region origin
  int16_t beams;             // small beams n (0-5)
  int16_t beam_glist[SSEG_MAX_BEAMS];  // GLIST entries of the small beams
  int16_t slist[6];          // SLIST entries: 0 the whole region, 1 ... n the bays
  int16_t pitch[SSEG_MAX_BEAMS];       // small-beam pitches, mm
  int16_t far_x, far_y;      // far-corner panel (lattice x, y); members: the origin's
  int32_t ref_x, ref_y, ref_z;         // reference point, mm
  bay_line bay[SSEG_MAX_BEAMS + 2];    // bay lines 0 ... n+1
  int16_t lower_slist[6];    // lower-floor SLIST entries
  int16_t top1_x, top1_y;    // far corner of top-plate region 1
  float mat;                 // mat-slab value
  int16_t mat_bts;           // KW_BTS record of the lower floor (foundation stage), 0 none
  int16_t top2_x, top2_y;    // far corner of top-plate region 2
  int16_t sheath_x, sheath_y;// sheathing region far corner (members: the origin)
  uint8_t res_230[2];
};
static_assert(sizeof(sseg_rec) == 232);
static_assert(offsetof(sseg_rec, layout) == 64 && offsetof(sseg_rec, beams) == 66 &&
              offsetof(sseg_rec, beam_glist) == 68 && offsetof(sseg_rec, slist) == 78 &&
              offsetof(sseg_rec, pitch) == 90 && offsetof(sseg_rec, far_x) == 100 &&
              offsetof(sseg_rec, ref_x) == 104 && offsetof(sseg_rec, ref_z) == 112 &&
              offsetof(sseg_rec, bay) == 116 && offsetof(sseg_rec, lower_slist) == 200 &&
              offsetof(sseg_rec, top1_x) == 212 && offsetof(sseg_rec, mat) == 216 &&
              offsetof(sseg_rec, mat_bts) == 220 &&
              offsetof(sseg_rec, top2_x) == 222 && offsetof(sseg_rec, sheath_x) == 226);

// ---- A_SEG (5): axes (grid lines and levels) ---------------------------------------------
struct aseg_rec {
  char name[5];          // grid line or level name
  uint8_t name_end;      // 0
  uint8_t res_6[2];
  int32_t pos;           // position or elevation, mm
  uint8_t res_12[16];
};
static_assert(sizeof(aseg_rec) == 28);
static_assert(offsetof(aseg_rec, name_end) == 5 && offsetof(aseg_rec, pos) == 8);

// ---- CCPM (7): progress record shared with the model generation program and the engine ---
// Completion bits of word 0.
enum : int32_t {
  CCPM_WALLS = 0x1, CCPM_FLOORS = 0x2, CCPM_LOADS = 0x4, CCPM_AXIAL = 0x8,
  CCPM_STAGE1 = 0x10, CCPM_STAGE9 = 0x1000, CCPM_ALL = 0x1fff
};
// The completion bits of engine stage s (0 to 9; stage 10 sets none): stage 0 sets the loads
// and the axial forces, stage s >= 1 the bit CCPM_STAGE1 << (s - 1).
constexpr int32_t ccpm_stage_bits(int s) { return s == 0 ? (CCPM_LOADS | CCPM_AXIAL) : (CCPM_STAGE1 << (s - 1)); }
constexpr int EDIT_KINDS = 100;

struct ccpm_rec {
  int32_t done;                       // completion bits
  int32_t run;                        // run number, 0 when edits invalidated results
  uint8_t kind_changed[EDIT_KINDS];   // one change flag per edit kind 0-99
  uint8_t res_108[156];
  char date[12];                      // last model generation "mm/dd/yy", NUL-terminated
  char time[12];                      // and its time "hh:mm:ss"
  char version[8];                    // installed version text at that generation
};
static_assert(sizeof(ccpm_rec) == 296);
static_assert(offsetof(ccpm_rec, run) == 4 && offsetof(ccpm_rec, kind_changed) == 8 &&
              offsetof(ccpm_rec, res_108) == 108 && offsetof(ccpm_rec, date) == 264 &&
              offsetof(ccpm_rec, time) == 276 && offsetof(ccpm_rec, version) == 288);

#pragma pack(pop)
