// Record layouts of the wall-frame model: the line record WT_CTL, the element record WT_ELM
// with its joints WTJT, the section record KW_GOST (KW_GOSTC piers, KW_GOSTG beams), and the
// parts of the stiffness records KW_NEZI and of the capacity records KW_SENAI that the
// wall-frame builder reads. The wall-frame builder writes WT_CTL, WTJT and WT_ELM; the beam,
// column, capacity and foundation stages and the output viewer read them.
//
// All numbers are little-endian; lengths are whole millimetres unless a float is stated.
// Bytes not named here are written 0 by the wall-frame builder (res_ members).
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  WF_KW_GOSTC = 125, WF_KW_GOSTG = 126, WF_KW_NEZI = 135, WF_WT_CTL = 138, WF_WT_ELM = 139,
  WF_WTJT = 143, WF_KW_SENAI = 298
};

#pragma pack(push, 1)

// ---- WT_CTL (138): one record per frame line, X lines first, then Y lines ------------------
// An X line runs along X, so it lies on a Y grid line; its line number is y / 2 of the lattice.
struct wt_ctl_rec {
  uint8_t dir;            // 0 X, 1 Y
  uint8_t line;           // 0-based grid line: y / 2 in the X pass, x / 2 in the Y pass
  uint8_t levels;         // output levels of the model
  uint8_t res_3;
  int16_t piers;          // live atoms that are wall piers (narrow piers included)
  int16_t others;         // the other live atoms
  int32_t first;          // WT_ELM record of the line's first atom
  uint8_t res_12[36];
};
static_assert(sizeof(wt_ctl_rec) == 48);
static_assert(offsetof(wt_ctl_rec, piers) == 4 && offsetof(wt_ctl_rec, others) == 6 &&
              offsetof(wt_ctl_rec, first) == 8);

// ---- WT_ELM (139): one record per element of the wall frame model --------------------------
// Element kinds (byte 69). Kind 2 is a wall pier too (a narrow one): every reader that asks
// for piers takes kinds 0 and 2, the searches of pier neighbours only kind 0.
enum : uint8_t { WT_PIER = 0, WT_BEAM = 1, WT_NARROW_PIER = 2 };
// Corners of an element (wza): position along the frame line and height, mm.
enum { WZ_LD = 0, WZ_RD = 1, WZ_RU = 2, WZ_LU = 3 };

struct wt_elm_rec {
  uint8_t dir;            // 0 X, other Y
  uint8_t line;           // grid line (as WT_CTL)
  uint8_t level;          // frame level from the lowest (0 the foundation beams); the piers
                          // of level z stand on the beams of level z - 1
  uint8_t index;          // index within the level (live elements in position order)
  int32_t wza[4][2];      // corners WZ_*: position, height
  float section;          // section measure, m2 (see the builder)
  float n_long;           // long-term axial force of a pier
  float n_snow;           // snow axial force of a pier
  float tau;              // torsion value of the level (KW_NEZI)
  int32_t cl_start[2];    // centre line start: pier mid-bottom, beam L_U
  int32_t cl_end[2];      // centre line end: pier mid-top, beam R_U
  uint8_t sp;             // support mark: 0 in the file
  uint8_t kind;           // WT_PIER, WT_BEAM, WT_NARROW_PIER
  uint8_t slope_change;   // 1 when joined pieces' top edges differ by more than 2 degrees
  uint8_t reduced;        // 1 when the two-by-four opening reduction applies
  float thick;            // mm
  int32_t length;         // mm (end additions and column deductions included)
  int16_t h_left;         // L_U - L_D
  int16_t h_right;        // R_U - R_D
  uint8_t res_84[4];
  double plan_angle;      // degrees
  double lean_angle;      // degrees, 90 plumb
  int32_t force_rec;      // running number in the pier or the beam series: force-file record
  int16_t nb_left;        // neighbours: n > 0 record n - 1 on the level, n < 0 record -n - 1
  int16_t nb_right;       //   on the level above, 0 none; for a beam the pier under that end
  // The design stages' record of the element (KW_CDAW piers, KW_GDAW beams, -1 none): the
  // wall frame writes 0, the design stages fill it.
  int32_t check_rec;
  int16_t joint_first;    // first WTJT record of the element
  int16_t joints;         // its joint count (at most WT_JOINTS)
  int32_t end_left;       // beam end distances to the linked piers' midpoints, mm
  int32_t end_right;
  float han;              // inflection-point ratio
  int32_t capacity_rec;   // CKW_PCW for piers, CKW_PCG for beams
  int32_t drop_top;       // drop distances in force, mm
  int32_t drop_bottom;
  // Byte 144: the load-path mark of the wall frame (set by its load paths, 0 without them);
  // the stress and capacity checks read it as the support mark of load cases 0 and 1, and
  // byte 147 as that of load case 2.
  uint8_t path_mark;
  uint8_t member;         // number of the pier within its series (wall-end forces)
  uint8_t post_mark;      // set by the post step on piers whose foot moment it fixes
  uint8_t support2;       // support mark of load case 2 (capacity stage)
  int16_t opening_h;      // opening height beside a pier
  int16_t sill_h;         // sill height beside a pier
  int16_t fogkm;          // KW_FOGKM record (1-based) of a foundation beam, set by the foundation stage
  int16_t found_rec;      // KM_GDAW / KM_GDAW2 record of a foundation beam, -1 none (foundation stage)
  // Beam links from the load paths (positive ones); the foundation stage reads a linked end
  // as fixed when it halves the end moments of a foundation beam.
  int16_t beam_left;
  int16_t beam_right;
  int32_t cd2x4_rec;      // record of the element's check in KW_CD2X4
  float n_seismic;        // seismic-weight axial force of a pier
  float qa;               // two-by-four pier: allowable shear
  float stiffness;
  float delta;            // deformation at the allowable shear
  float rating;           // wall rating of the wall list
  int32_t hstw_rec;       // KW_HSTW record + 1 of a two-by-four pier (capacity stage), 0 none
  int32_t split_chain;    // beam: first KW_GSEPA record + 1 of its splits, 0 none (post step)
  int32_t wallend_rec;    // KW_HSTWJ / KW_HSTWW record + 1, 0 none
  int32_t ovh_first;      // KW_OVH record + 1 of the first offset pier standing on it (post step)
  float face_shear;       // total face shear
  float face_factor[2];
  int16_t face_spec[2];   // WK_SEINO records of the faces from the wall list
  float q_ult;            // ultimate shear
  int32_t ovh_more;       // KW_OVH record + 1 of a further offset pier standing on it
  float opening_reduction;
  float dir_factor;
  uint8_t res_232[4];
  uint8_t col_deduct;     // 1 when the wall list asks for column deductions
  uint8_t narrow_clist;   // 1 for a narrow pier whose wall list has a kind-2 thickness
  uint8_t res_238[2];
  int32_t extra_len;      // member extra length, mm
  uint8_t res_244[4];
};
constexpr int WT_JOINTS = 128;  // the most joints a reader takes of one element
static_assert(sizeof(wt_elm_rec) == 248);
static_assert(offsetof(wt_elm_rec, wza) == 4 && offsetof(wt_elm_rec, section) == 36 &&
              offsetof(wt_elm_rec, tau) == 48 && offsetof(wt_elm_rec, cl_start) == 52 &&
              offsetof(wt_elm_rec, cl_end) == 60 && offsetof(wt_elm_rec, sp) == 68 &&
              offsetof(wt_elm_rec, kind) == 69 && offsetof(wt_elm_rec, reduced) == 71 &&
              offsetof(wt_elm_rec, thick) == 72 && offsetof(wt_elm_rec, length) == 76 &&
              offsetof(wt_elm_rec, h_left) == 80 && offsetof(wt_elm_rec, plan_angle) == 88 &&
              offsetof(wt_elm_rec, lean_angle) == 96 && offsetof(wt_elm_rec, force_rec) == 104 &&
              offsetof(wt_elm_rec, nb_left) == 108 && offsetof(wt_elm_rec, check_rec) == 112 &&
              offsetof(wt_elm_rec, joint_first) == 116 && offsetof(wt_elm_rec, joints) == 118 &&
              offsetof(wt_elm_rec, end_left) == 120 && offsetof(wt_elm_rec, han) == 128 &&
              offsetof(wt_elm_rec, capacity_rec) == 132 && offsetof(wt_elm_rec, drop_top) == 136 &&
              offsetof(wt_elm_rec, path_mark) == 144 && offsetof(wt_elm_rec, member) == 145 &&
              offsetof(wt_elm_rec, post_mark) == 146 && offsetof(wt_elm_rec, opening_h) == 148 &&
              offsetof(wt_elm_rec, fogkm) == 152 && offsetof(wt_elm_rec, found_rec) == 154 && offsetof(wt_elm_rec, beam_left) == 156 && offsetof(wt_elm_rec, cd2x4_rec) == 160 &&
              offsetof(wt_elm_rec, n_seismic) == 164 && offsetof(wt_elm_rec, qa) == 168 &&
              offsetof(wt_elm_rec, rating) == 180 && offsetof(wt_elm_rec, hstw_rec) == 184 && offsetof(wt_elm_rec, split_chain) == 188 &&
              offsetof(wt_elm_rec, wallend_rec) == 192 && offsetof(wt_elm_rec, ovh_first) == 196 &&
              offsetof(wt_elm_rec, ovh_more) == 220 &&
              offsetof(wt_elm_rec, face_shear) == 200 && offsetof(wt_elm_rec, face_spec) == 212 &&
              offsetof(wt_elm_rec, q_ult) == 216 && offsetof(wt_elm_rec, opening_reduction) == 224 &&
              offsetof(wt_elm_rec, dir_factor) == 228 && offsetof(wt_elm_rec, col_deduct) == 236 &&
              offsetof(wt_elm_rec, narrow_clist) == 237 && offsetof(wt_elm_rec, extra_len) == 240);

// ---- WTJT (143): joints of the wall frame elements -----------------------------------------
struct wtjt_rec {
  int16_t x, y;           // lattice cell of the joint
  int16_t level;          // lattice level z
  int16_t sub;            // member index within the cell's element
  uint8_t res_8[16];
};
static_assert(sizeof(wtjt_rec) == 24);
static_assert(offsetof(wtjt_rec, level) == 4 && offsetof(wtjt_rec, sub) == 6);

// ---- KW_GOSTC (125) / KW_GOSTG (126): section record of a pier or a beam ------------------
struct kw_gost_rec {
  char label[10];         // member name
  uint8_t res_10[4];
  int16_t span;           // beam: KW_KJG int16 at 12; pier: line number
  int16_t dir_flag;       // beam: KW_KJG int16 at 10; pier: direction
  int16_t value18;        // beam: KW_KJG int16 at 14; pier: output level
  int16_t b;              // width (beam) or thickness (pier), mm
  int16_t d;              // depth (beam) or length (pier), mm
  float span_m;           // beam span, m
  float a;                // area, m2
  uint8_t res_32[4];
  float i0;               // second moment of the bare rectangle, m4
  float i;                // of the whole section (slab included for beams), m4
  float a2;               // area again
  float zero;             // 0
  float ratio;            // stiffness ratio I / I0 (plus the slab term of beams)
};
static_assert(sizeof(kw_gost_rec) == 56);
static_assert(offsetof(kw_gost_rec, span) == 14 && offsetof(kw_gost_rec, b) == 20 &&
              offsetof(kw_gost_rec, span_m) == 24 && offsetof(kw_gost_rec, a) == 28 &&
              offsetof(kw_gost_rec, i0) == 36 && offsetof(kw_gost_rec, i) == 40 &&
              offsetof(kw_gost_rec, a2) == 44 && offsetof(kw_gost_rec, ratio) == 52);

// ---- KW_NEZI (135): stiffness record of one frame line of one storey ----------------------
// Record k * lines + i is frame line i (the Y grid lines first, then the X grid lines) of
// storey k (0 the lowest). Byte 28 is the mean shear stress of the line under the seismic
// force, not a torsion value, whatever its readers call it (the wall frame's TAU); 96 is the
// same under wind (W_TAU). Lengths in m, angles in degrees.
struct kw_nezi_rec {
  char level[10];         // first name of the storey's floor level
  char line_name[10];     // grid-line name
  float alpha;            // torsion correction factor
  float share;            // seismic shear share of the line, kN
  float tau;              // mean shear stress under the seismic force
  float area;             // wall cross-section area, cm2
  float a, b, c;          // the line a x + b y + c = 0, a2 + b2 = 1
  float start[2];         // wall extent on the line, (0, 0) twice without walls
  float end[2];
  float d;                // lateral stiffness of the line
  float from_rigid;       // signed distance from the centre of rigidity
  float theta;            // direction angle
  float from_origin;      // signed distance from the origin
  float from_gravity;     // signed distance from the centre of gravity
  float theta2;           // the angle again
  float res_88;
  float w_share;          // wind shear share, kN
  float w_tau;            // mean shear stress under wind
  int16_t x_line;         // 0 a Y grid line, 1 an X grid line
  int16_t floor_level;    // the storey's lowest floor level
  int16_t line;           // grid line within WSPY or WSPX
  uint8_t res_106[2];
};
static_assert(sizeof(kw_nezi_rec) == 108);
static_assert(offsetof(kw_nezi_rec, alpha) == 20 && offsetof(kw_nezi_rec, tau) == 28 &&
              offsetof(kw_nezi_rec, area) == 32 && offsetof(kw_nezi_rec, a) == 36 &&
              offsetof(kw_nezi_rec, start) == 48 && offsetof(kw_nezi_rec, end) == 56 &&
              offsetof(kw_nezi_rec, d) == 64 && offsetof(kw_nezi_rec, theta) == 72 &&
              offsetof(kw_nezi_rec, from_origin) == 76 && offsetof(kw_nezi_rec, theta2) == 84 &&
              offsetof(kw_nezi_rec, w_share) == 92 && offsetof(kw_nezi_rec, w_tau) == 96 &&
              offsetof(kw_nezi_rec, x_line) == 100 && offsetof(kw_nezi_rec, line) == 104);

// ---- KW_SENAI (298): per-storey capacity record, read whole by the capacity frames ---------
struct kw_senai_rec {
  uint8_t raw[264];
};
static_assert(sizeof(kw_senai_rec) == 264);

#pragma pack(pop)
