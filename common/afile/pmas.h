// Pile bearing-capacity masters FTPMAS.DAT (af file 296) and FTPMAS2.DAT (532).
//
// A file is the 32-byte af header and six guideline records of 206,584 bytes. A record holds
// eight pile-kind groups, a group twenty items. Every 4-byte value is big-endian on disk and
// native in memory (the af layer converts by pmas_layout); byte and text fields are copied
// unchanged. Texts are CP932, NUL-padded, and a text that fills its field has no NUL: read
// them bounded by the field width.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/afile/afile.h"

// Pile kinds: the kind_no of a master group, as the pile list (FTPIL kind codes), the
// foundation stage's pile records (k_psan kind) and every program that reads them use it.
enum pile_kind : int {
  PK_NONE = 0, PK_PHC_DRIVEN = 1, PK_PHC_BORED = 2, PK_STEEL_PIPE = 3, PK_SC = 4,
  PK_CAST = 5, PK_TB = 6, PK_PRC = 7, PK_NODE = 8
};
inline constexpr int PILE_KINDS = 8;  // the largest kind code
constexpr bool pile_kind_valid(int kind) { return kind > PK_NONE && kind <= PILE_KINDS; }

inline constexpr int PMAS_RECORDS = 6;
inline constexpr int PMAS_GROUPS = 8;
inline constexpr int PMAS_ITEMS = 20;
inline constexpr int PMAS_ITEM_FLOATS = 287;
inline constexpr int PMAS_PILE_FLOATS = 47;  // floats 0-46: pile-level values
inline constexpr int PMAS_SIZE_COLUMNS = 10;
inline constexpr int PMAS_SIZE_FLOATS = 20;  // floats per size column
inline constexpr int PMAS_SIZE_FIRST = PMAS_PILE_FLOATS;  // float 47 starts column 0

// Pile-level floats of an item (index into pmas_item::f), as the pile-kind sheets name them.
// Stored in gravitational units: stresses kgf/cm2, Young's moduli t/cm2, corrosion mm.
inline constexpr int PMAS_PRESTRESS = 0;      // effective prestress
inline constexpr int PMAS_STEEL_FY = 1;       // steel design strength
inline constexpr int PMAS_CORR_OUT = 2;       // outer corrosion allowance
inline constexpr int PMAS_CORR_IN = 3;        // inner corrosion allowance
inline constexpr int PMAS_CONC_FC = 4;        // concrete design strength
inline constexpr int PMAS_LD_LIMIT = 11;      // length-diameter ratio limit
inline constexpr int PMAS_LD_REDUCE = 12;     // a of the reduction L/D - a (%)
inline constexpr int PMAS_JOINT_REDUCE = 13;  // joint reduction (%)
inline constexpr int PMAS_COEF = 16;          // c1-c6 of the long-term formula (kN based)
inline constexpr int PMAS_COEF_B = 22;        // tip coefficient of the second cast-in-place route
inline constexpr int PMAS_CERT_K = 22;        // 22-30: k0-k8 of a certified method with fixing liquid
inline constexpr int PMAS_CERT_K_DRY = 31;    // 31-39: k0-k8 of a certified method without it
inline constexpr int PMAS_E_CONC = 41;        // Young's modulus of the concrete
inline constexpr int PMAS_E_STEEL = 42;       // Young's modulus of the steel
inline constexpr int PMAS_E_PC = 43;          // Young's modulus of the prestressed concrete
inline constexpr int PMAS_E_DEMOULD = 44;     // Young's modulus of the concrete at demoulding
// Floats of a size column (pmas_item::size(k, j)).
inline constexpr int PMAS_DIA = 0;         // diameter: mm, cast-in-place piles m
inline constexpr int PMAS_THICK = 1;       // wall thickness, mm
inline constexpr int PMAS_LD_CAP = 2;      // 2-6: deduction per pile for L/D 9, 8, 7, 6, 5 (t)
inline constexpr int PMAS_AE = 8;          // effective section area, cm2
inline constexpr int PMAS_IE = 9;          // second moment of area, cm4
inline constexpr int PMAS_RA_LONG = 11;    // long-term allowable capacity of the pile, t
inline constexpr int PMAS_RA_SHORT = 12;   // short-term allowable capacity of the pile, t
inline constexpr int PMAS_RA_GROUND = 13;  // long-term allowable capacity of the ground, t
inline constexpr int PMAS_INIT_TENSION = 15;  // initial prestressing stress (PRC), kgf/cm2
inline constexpr int PMAS_PIPE_THICK = 16;    // steel pipe thickness (SC and TB piles), mm
inline constexpr int PMAS_NODE_DIA = 17;      // diameter at the nodes (nodular piles), mm
inline constexpr int PMAS_NODE_HEAD = 18;     // pile head to the node, mm
inline constexpr int PMAS_NODE_TIP = 19;      // pile tip to the node, mm

// The diameter of a size column (PMAS_DIA, and the pile list's diameters copied from it) is
// in mm, but in metres for cast-in-place piles: the one place that says so, and its
// conversions, each the arithmetic its readers have always done.
constexpr bool pile_dia_in_m(int kind) { return kind == PK_CAST; }
constexpr double pile_dia_mm(int kind, double dia) { return pile_dia_in_m(kind) ? dia * 1000.0 : dia; }
constexpr double pile_dia_m(int kind, double dia) { return pile_dia_in_m(kind) ? dia : dia / 1000.0; }
constexpr double pile_dia_cm(int kind, double dia) { return pile_dia_in_m(kind) ? dia * 100.0 : dia / 10.0; }

struct pmas_item {
  char name[48];
  char short_name[24];
  char approval_no[28];    // approved-method items
  char approval_date[24];  // approved-method items
  int8_t code0;            // per kind (approved-method items: fixing liquid)
  int8_t kind;             // copy of the group's kind_no
  int8_t kind2;
  int8_t method;           // cast-in-place items
  int8_t stratum;          // cast-in-place items
  int8_t company;          // prestressed reinforced concrete items
  int8_t codes[10];        // kept unchanged
  float f[PMAS_ITEM_FLOATS];  // float n at item offset 140 + 4 n

  // Float j (0-19) of size column k (0-9).
  float& size(int k, int j) { return f[PMAS_SIZE_FIRST + PMAS_SIZE_FLOATS * k + j]; }
  float size(int k, int j) const { return f[PMAS_SIZE_FIRST + PMAS_SIZE_FLOATS * k + j]; }
};

struct pmas_kind {
  int8_t kind_no;  // 0 empty, 1-8 pile kind
  uint8_t reserved[11];
  char kind_name[32];
  char kind_subname[8];
  int32_t reserved2;  // written 0
  pmas_item items[PMAS_ITEMS];
};

struct pmas_rec {
  int8_t gl_no;  // guideline number 0-5
  uint8_t reserved[11];
  char gl_name[32];
  char gl_subname[8];
  int32_t reserved2;  // 1 in a fresh image
  pmas_kind groups[PMAS_GROUPS];
};

static_assert(sizeof(pmas_item) == 1288);
static_assert(offsetof(pmas_item, short_name) == 48);
static_assert(offsetof(pmas_item, approval_no) == 72);
static_assert(offsetof(pmas_item, approval_date) == 100);
static_assert(offsetof(pmas_item, code0) == 124);
static_assert(offsetof(pmas_item, kind) == 125);
static_assert(offsetof(pmas_item, company) == 129);
static_assert(offsetof(pmas_item, codes) == 130);
static_assert(offsetof(pmas_item, f) == 140);
static_assert(offsetof(pmas_item, f) + 4 * PMAS_SIZE_FIRST == 328);
static_assert(offsetof(pmas_item, f) + 4 * 247 == 1128);
static_assert(sizeof(pmas_kind) == 25816);
static_assert(offsetof(pmas_kind, kind_name) == 12);
static_assert(offsetof(pmas_kind, kind_subname) == 44);
static_assert(offsetof(pmas_kind, reserved2) == 52);
static_assert(offsetof(pmas_kind, items) == 56);
static_assert(sizeof(pmas_rec) == 206584);
static_assert(offsetof(pmas_rec, gl_name) == 12);
static_assert(offsetof(pmas_rec, gl_subname) == 44);
static_assert(offsetof(pmas_rec, reserved2) == 52);
static_assert(offsetof(pmas_rec, groups) == 56);
static_assert(sizeof(pmas_rec) * PMAS_RECORDS + AF_HEADER_SIZE == 1239536);

// Item i of group t of guideline record g (all 0-based) of the n records of an image, or
// nullptr when any is out of range: the one way to a master item.
inline const pmas_item* pmas_item_at(const pmas_rec* recs, int n, int g, int t, int i) {
  if (!recs || g < 0 || g >= n || t < 0 || t >= PMAS_GROUPS || i < 0 || i >= PMAS_ITEMS) return nullptr;
  return &recs[g].groups[t].items[i];
}

// Byte-order layout of one record: 52 text bytes and one 4-byte value, then per group 52 text
// bytes and one 4-byte value and per item 140 text bytes and 287 4-byte values. Ends with {0,0}.
const af_layout_pair* pmas_layout();
// Swaps n whole records between file and native order (its own inverse).
void pmas_swap(pmas_rec* recs, int n);

// Unit conversion of n records of a pile master image in place: direction 0 multiplies
// (gravitational to SI: stresses x KOBU_KGF_CM2 to N/mm2, Young's moduli x KOBU_TF_CM2 to N/mm2,
// forces x KOBU_GRAVITY to kN), 1 divides, any other direction changes nothing. Only records with a
// guideline (gl_no not 0), groups with a pile kind and items with a first diameter are
// converted; the formula coefficients, lengths and section values are never converted.
void pmas_si_conv(pmas_rec* recs, int n, int direction);
