// Record layout of the roof-truss results KW_TRUSS (49): one record per designed truss, read by
// the output viewer's truss lists and drawings. A record is a header with five member-kind
// entries, then seven load-case blocks of 100 member records each.
//
// All numbers are little-endian; texts CP932, NUL-padded. Marks: 0 not set, 1 OK, 2 NG.
// Bytes not named are 0.
#pragma once
#include <cstddef>
#include <cstdint>

enum { WF_KW_TRUSS = 49 };

enum {
  TRUSS_CASES = 7,     // load cases of every truss
  TRUSS_KINDS = 5,     // member kinds: 1 bottom chord, 2 top chord, 3 strut, 4 diagonal, 5 parallel
  TRUSS_MEMBERS = 100, // member records per load case
};

// Member kinds (the member table's kind byte and the kind entries' order).
enum : uint8_t {
  TRUSS_BOTTOM = 1, TRUSS_TOP = 2, TRUSS_STRUT = 3, TRUSS_DIAGONAL = 4, TRUSS_PARALLEL = 5
};

#pragma pack(push, 1)

// Member-kind entry: the section of the kind's last checked member.
struct truss_kind_rec {
  int16_t plies;          // at least 1
  int16_t sunpo;          // WK_SUNPO record
  int16_t kyodo;          // WK_KYODO record
  uint8_t res_6[26];
  float b, h;             // one ply, cm
  float e;                // N/mm2
  float a, z, i;          // all plies: cm2, cm3, cm4
  float gyration;         // h / (2√3), cm
  float f_sys;            // system factor
  float size_factor;      // glulam size factor
  uint8_t res_68[28];
};
static_assert(sizeof(truss_kind_rec) == 96);
static_assert(offsetof(truss_kind_rec, b) == 32 && offsetof(truss_kind_rec, a) == 44 &&
              offsetof(truss_kind_rec, gyration) == 56 && offsetof(truss_kind_rec, size_factor) == 64);

// One member in one load case. Forces in N, moments in N·cm, stresses in N/mm2.
struct truss_member_rec {
  int8_t kind;            // 1-5; 0 not checked
  int8_t end_code;        // 0 rigid, 10 pinned at I, 1 pinned at J, 11 pinned at both
  int8_t buckling_mark;   // N against Na (compression only)
  int8_t compression_mark;// σc against fk (compression only)
  int8_t combined_mark;   // σ against fk or ft
  int8_t shear_mark;      // τ against fs
  uint8_t res_6[10];
  int16_t member, node_i, node_j;
  int16_t nails_i, nails_j;              // from the member's own axial force
  int16_t joint_nails_i, joint_nails_j;  // at the joints of nodes I and J
  uint8_t res_30[18];
  float length;           // cm
  float kc, kb, kt, ks;   // adjustment factors
  float fc_base, ft_base, fb_base, fs_base;  // strengths after the size factor
  float duration;         // load-duration factor L of the case
  float fc, ft, fb, fs;   // allowable stresses of the case
  float eta, lambda;      // buckling factor, slenderness
  float fk;               // allowable buckling stress
  float na;               // buckling capacity, N
  float theta;            // direction I -> J, rad
  float n_h, n_v;         // horizontal and vertical components of N (sign of N)
  uint8_t res_132[44];
  float n_i, n_j, q_i, q_j;
  float m_i, m_0, m_j;
  float m_max, q_max;
  float n;                // design axial force, compression positive
  float dx_i, dy_i, dx_j, dy_j;  // cm
  float sigma, sigma_c, tau;
  uint8_t res_244[4];
  float x_i, y_i, x_j, y_j;      // m
  uint8_t res_264[40];
};
static_assert(sizeof(truss_member_rec) == 304);
static_assert(offsetof(truss_member_rec, member) == 16 && offsetof(truss_member_rec, joint_nails_j) == 28 &&
              offsetof(truss_member_rec, length) == 48 && offsetof(truss_member_rec, fc_base) == 68 &&
              offsetof(truss_member_rec, duration) == 84 && offsetof(truss_member_rec, eta) == 104 &&
              offsetof(truss_member_rec, na) == 116 && offsetof(truss_member_rec, n_v) == 128 &&
              offsetof(truss_member_rec, n_i) == 176 && offsetof(truss_member_rec, m_0) == 196 &&
              offsetof(truss_member_rec, n) == 212 && offsetof(truss_member_rec, dx_i) == 216 &&
              offsetof(truss_member_rec, sigma) == 232 && offsetof(truss_member_rec, tau) == 240 &&
              offsetof(truss_member_rec, x_i) == 248 && offsetof(truss_member_rec, y_j) == 260);

struct kw_truss_rec {
  char name[8];           // list name
  uint8_t res_8[2];
  char title[20];         // data name
  int8_t shape;           // 1-7
  int8_t divisions;       // low byte
  int8_t nails_min;
  int8_t defl_mark_bottom[TRUSS_CASES];
  int8_t defl_mark_parallel[TRUSS_CASES];
  int8_t data_error[6];   // shape, divisions, span, height, second height, slope
  uint8_t res_53[2];
  int8_t nail_faces;
  uint8_t res_56[8];
  int16_t truss_no;       // WK_TRUSS record, from 1
  int16_t kgtai;          // nail kind, 0 none
  uint8_t res_68[2];
  int16_t nodes, members, cases;
  int16_t governing[TRUSS_CASES * TRUSS_KINDS];  // 5 (case - 1) + (kind - 1): member, 0 none
  int16_t key_node[5];    // apex, left support, right support, lower-chord centre, right corner
  uint8_t res_156[36];
  float spacing, span, height;  // m
  float slope;            // rise per 10 of run
  float theta, cos_theta; // roof angle, rad
  float wind_height;      // m
  uint8_t res_220[8];
  float q;                // kN/m2
  float dead, live, creep, snow, snow_short;  // N/m2
  float cp_left, cp_right;
  float w_left, w_right;  // kN/m2
  float shear_form;
  float defl_factor;      // of load case 7
  float nail_p;           // N
  float nail_p2;          // N
  float l1, l2;           // spans of the deflection ratios, cm
  float unit_left[TRUSS_CASES], unit_right[TRUSS_CASES], unit_flat[TRUSS_CASES];  // kN/m2
  float defl_bottom[TRUSS_CASES], defl_parallel[TRUSS_CASES];                     // cm
  uint8_t res_432[80];
  truss_kind_rec kind[TRUSS_KINDS];
  truss_member_rec member[TRUSS_CASES][TRUSS_MEMBERS];
};
static_assert(sizeof(kw_truss_rec) == 213792);
static_assert(offsetof(kw_truss_rec, title) == 10 && offsetof(kw_truss_rec, shape) == 30 &&
              offsetof(kw_truss_rec, defl_mark_bottom) == 33 && offsetof(kw_truss_rec, defl_mark_parallel) == 40 &&
              offsetof(kw_truss_rec, data_error) == 47 && offsetof(kw_truss_rec, nail_faces) == 55 &&
              offsetof(kw_truss_rec, truss_no) == 64 && offsetof(kw_truss_rec, nodes) == 70 &&
              offsetof(kw_truss_rec, governing) == 76 && offsetof(kw_truss_rec, key_node) == 146 &&
              offsetof(kw_truss_rec, spacing) == 192 && offsetof(kw_truss_rec, wind_height) == 216 &&
              offsetof(kw_truss_rec, q) == 228 && offsetof(kw_truss_rec, dead) == 232 &&
              offsetof(kw_truss_rec, snow_short) == 248 && offsetof(kw_truss_rec, w_right) == 264 &&
              offsetof(kw_truss_rec, shear_form) == 268 && offsetof(kw_truss_rec, nail_p2) == 280 &&
              offsetof(kw_truss_rec, l2) == 288 && offsetof(kw_truss_rec, unit_left) == 292 &&
              offsetof(kw_truss_rec, unit_right) == 320 && offsetof(kw_truss_rec, unit_flat) == 348 &&
              offsetof(kw_truss_rec, defl_bottom) == 376 && offsetof(kw_truss_rec, defl_parallel) == 404 &&
              offsetof(kw_truss_rec, kind) == 512 && offsetof(kw_truss_rec, member) == 992);

#pragma pack(pop)
