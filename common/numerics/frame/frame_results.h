// Records of the plane-frame result files (work files WF_FQ7FOA to WF_FQ7FOO, 199 to 213). The result tables in memory
// have exactly these layouts and are written to the files byte for byte. Little-endian, int32
// signed, IEEE doubles; bytes not named are 0.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/engine.h"

struct fq7_counts_rec {     // 199 FQ7FOA, one record
  int32_t nodes, materials, members, supports, cases, shear;
  uint8_t zero[16];
};
struct fq7_node_rec {       // 200 FQ7FOB
  int32_t no;
  int32_t pad;
  double x, y;              // cm
  int32_t code[3];
  uint8_t zero[20];
};
struct fq7_eq_rec {         // 201 FQ7FOC
  int32_t id[3];            // equation of X, Y, rotation; 0 fixed, -e linked to equation e
  uint8_t zero[16];
};
struct fq7_mat_rec {        // 202 FQ7FOD
  int32_t no;
  int32_t pad;
  double e, g, a, i, as;
  uint8_t zero[16];
};
struct fq7_mem_rec {        // 203 FQ7FOE
  int32_t no, i, j, material;
  uint8_t digit_i, digit_j;
  uint8_t pad[6];
  double rigid_i, rigid_j;
  double spring_i, spring_j;  // as in the member table times 0.1
  uint8_t zero[16];
};
struct fq7_sup_rec {        // 204 FQ7FOF
  int32_t no, node;
  double k1, k2, k3;        // after normalisation (1.0 -> 1.0E30)
  double angle;             // degrees
  double kx, ky;
  uint8_t zero[16];
};
struct fq7_profile_rec {    // 205 FQ7FOG, one record
  int32_t neq, nterm, hmax, mean_height;
  uint8_t zero[16];
};
struct fq7_case_rec {       // 206 FQ7FOH
  int32_t np, nm, nd;       // nodal-load, member and prescribed-displacement entries
  uint8_t zero[16];
};
struct fq7_nload_rec {      // 207 FQ7FOI
  int32_t node;
  int32_t pad;
  double px, py, m;
  double angle;             // degrees
  double fx, fy;            // the load in global axes
  uint8_t zero[16];
};
struct fq7_mload_rec {      // 208 FQ7FOJ
  int32_t member, i, j;
  int32_t pad;
  double p1, mp2, p3, p4, p5, p6, p7;  // mp2 = -p2
  uint8_t zero[16];
};
struct fq7_pdisp_rec {      // 209 FQ7FOK
  int32_t support, node;
  double d1, d2, d3;
  double f1, f2, f3;        // spring forces in the support's axes
  uint8_t zero[16];
};
struct fq7_total_rec {      // 210 FQ7FOL
  int32_t node;
  int32_t pad;
  double fx, fy, m;         // total load at the node
  double sum_fx, sum_fy;    // in entry nc + 1 only
  uint8_t zero[16];
};
struct fq7_disp_rec {       // 211 FQ7FOM
  int32_t node;
  int32_t pad;
  double dx, dy;            // cm
  double rot;               // radians
  uint8_t zero[16];
};
struct fq7_force_rec {      // 212 FQ7FON
  int32_t member, i, j;
  int32_t pad;
  double ni, qi, mi, nj, qj, mj;
  double mmid;              // moment at mid-span
  uint8_t zero[16];
};
struct fq7_react_rec {      // 213 FQ7FOO
  int32_t support, node;
  double r1, r2, r3;        // spring forces in the support's axes
  double angle;             // degrees
  double rx, ry;            // reaction in global axes
  double sum_rx, sum_ry;    // in entry ns + 1 only
  uint8_t zero[16];
};

static_assert(sizeof(fq7_counts_rec) == 40 && offsetof(fq7_counts_rec, shear) == 20);
static_assert(sizeof(fq7_node_rec) == 56 && offsetof(fq7_node_rec, x) == 8 &&
              offsetof(fq7_node_rec, code) == 24);
static_assert(sizeof(fq7_eq_rec) == 28);
static_assert(sizeof(fq7_mat_rec) == 64 && offsetof(fq7_mat_rec, e) == 8 &&
              offsetof(fq7_mat_rec, as) == 40);
static_assert(sizeof(fq7_mem_rec) == 72 && offsetof(fq7_mem_rec, digit_i) == 16 &&
              offsetof(fq7_mem_rec, rigid_i) == 24 && offsetof(fq7_mem_rec, spring_j) == 48);
static_assert(sizeof(fq7_sup_rec) == 72 && offsetof(fq7_sup_rec, k1) == 8 &&
              offsetof(fq7_sup_rec, angle) == 32 && offsetof(fq7_sup_rec, ky) == 48);
static_assert(sizeof(fq7_profile_rec) == 32);
static_assert(sizeof(fq7_case_rec) == 28);
static_assert(sizeof(fq7_nload_rec) == 72 && offsetof(fq7_nload_rec, px) == 8 &&
              offsetof(fq7_nload_rec, fy) == 48);
static_assert(sizeof(fq7_mload_rec) == 88 && offsetof(fq7_mload_rec, p1) == 16 &&
              offsetof(fq7_mload_rec, p7) == 64);
static_assert(sizeof(fq7_pdisp_rec) == 72 && offsetof(fq7_pdisp_rec, d1) == 8 &&
              offsetof(fq7_pdisp_rec, f3) == 48);
static_assert(sizeof(fq7_total_rec) == 64 && offsetof(fq7_total_rec, fx) == 8 &&
              offsetof(fq7_total_rec, sum_fy) == 40);
static_assert(sizeof(fq7_disp_rec) == 48 && offsetof(fq7_disp_rec, dx) == 8 &&
              offsetof(fq7_disp_rec, rot) == 24);
static_assert(sizeof(fq7_force_rec) == 88 && offsetof(fq7_force_rec, ni) == 16 &&
              offsetof(fq7_force_rec, mmid) == 64);
static_assert(sizeof(fq7_react_rec) == 88 && offsetof(fq7_react_rec, r1) == 8 &&
              offsetof(fq7_react_rec, angle) == 32 && offsetof(fq7_react_rec, rx) == 40 &&
              offsetof(fq7_react_rec, sum_rx) == 56 && offsetof(fq7_react_rec, sum_ry) == 64);
