// Records of the engine's axial transfer: the transfer fields of the member-load records
// KW_KJG / KW_KJC (by byte offset, as the transfer moves them as components), the junction
// file KW_MTD and the mat-region ground pressures KW_CHIHAN.
//
// All numbers are little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

enum { WF_KW_CHIHAN = 164 };

// The 17 transfer components: the end-value pair of the girder record (end 0 at `girder`,
// end 1 four bytes on) and the column-record field that takes them (-1: component 11, which
// adds to KJC_COMP11_FIELDS instead).
struct kj_xfer_comp {
  int16_t girder;
  int16_t column;
};
enum { KJ_XFER_COMPONENTS = 17, KJ_XFER_EXTRA = 11 };
inline constexpr kj_xfer_comp KJ_XFER[KJ_XFER_COMPONENTS] = {
    {88, 64},  {96, 60},  {120, 76}, {128, 80}, {16, 24},  {32, 28},
    {40, 32},  {48, 36},  {72, 48},  {80, 56},  {24, 20},  {348, -1},
    {104, 72}, {112, 68}, {56, 40},  {64, 44},  {416, 128}};
inline constexpr int16_t KJC_COMP11_FIELDS[5] = {64, 60, 72, 68, 56};

// Transfer fields of KW_KJG (424 bytes).
enum : int16_t {
  KJG_SPAN = 336,       // float span length L, m
  KJG_DEPTH = 340,      // float beam depth, m
  KJG_CUT0 = 356,       // float cut length at end 0, m
  KJG_CUT1 = 360,       // float cut length at end 1, m
  KJG_STATE = 364,      // int32 transfer state word
  KJG_JUNCTION0 = 368,  // int16 junction number of end 0 (KW_MTD record + 1, 0 none)
  KJG_JUNCTION1 = 370   // int16 junction number of end 1
};
// Transfer state word bits.
enum : int32_t {
  KJG_SENT_WALL0 = 0x2, KJG_SENT_WALL1 = 0x4, KJG_SENT_BEAM0 = 0x10, KJG_SENT_BEAM1 = 0x20,
  KJG_WALKED0 = 0x1000, KJG_WALKED1 = 0x2000, KJG_CANT_DONE = 0x3030
};
// Transfer fields of KW_KJC (132 bytes).
enum : int16_t {
  KJC_OWN = 16,         // own weight of the column
  KJC_LONG = 64,        // long-term axial force
  KJC_SEISMIC = 72,     // seismic axial force
  KJC_SNOW = 76,        // snow axial force
  KJC_EXT_LEFT = 116,   // extension of the column's extent to the left, m
  KJC_EXT_RIGHT = 120,  // to the right, m
  KJC_OWN_ABOVE = 128   // own weight carried from the levels above
};

// Float and int fields of a record by byte offset (a record of `size` bytes; an offset that
// does not fit reads 0 and writes nothing).
inline float rec_f(const void* rec, size_t size, int off) {
  float v = 0;
  if (off >= 0 && static_cast<size_t>(off) + 4 <= size)
    std::memcpy(&v, static_cast<const unsigned char*>(rec) + off, 4);
  return v;
}
inline void rec_f_set(void* rec, size_t size, int off, float v) {
  if (off >= 0 && static_cast<size_t>(off) + 4 <= size)
    std::memcpy(static_cast<unsigned char*>(rec) + off, &v, 4);
}
inline void rec_f_add(void* rec, size_t size, int off, float v) {
  rec_f_set(rec, size, off, rec_f(rec, size, off) + v);
}
template <class T>
T rec_get(const void* rec, size_t size, int off) {
  T v{};
  if (off >= 0 && static_cast<size_t>(off) + sizeof(T) <= size)
    std::memcpy(&v, static_cast<const unsigned char*>(rec) + off, sizeof(T));
  return v;
}
template <class T>
void rec_put(void* rec, size_t size, int off, T v) {
  if (off >= 0 && static_cast<size_t>(off) + sizeof(T) <= size)
    std::memcpy(static_cast<unsigned char*>(rec) + off, &v, sizeof(T));
}

#pragma pack(push, 1)

// ---- KW_MTD (132): one node of a beam-only junction network, 88 bytes ---------------------
struct kw_mtd_rec {
  float v[KJ_XFER_COMPONENTS];  // transfer components (loads before solving, reactions after)
  uint8_t res_68[12];
  int16_t number;     // junction number (record + 1); in a cantilever-tip network the end code
  uint8_t supported;  // 1 when the node is supported
  uint8_t end;        // end code of the edge entry that reached the node
  int16_t x, y;       // lattice node
};
static_assert(sizeof(kw_mtd_rec) == 88);
static_assert(offsetof(kw_mtd_rec, number) == 80 && offsetof(kw_mtd_rec, supported) == 82 &&
              offsetof(kw_mtd_rec, end) == 83 && offsetof(kw_mtd_rec, x) == 84 &&
              offsetof(kw_mtd_rec, y) == 86);

// ---- KW_CHIHAN (164): ground pressure of a mat region, 56 bytes --------------------------
struct kw_chihan_rec {
  int16_t x, y;       // region origin panel, lattice coordinates halved
  int16_t z;          // storey level
  int16_t xe, ye;     // far-corner panel, halved
  uint8_t res_10[2];
  float perimeter;    // long-term axial forces of the wall columns on the perimeter, kN
  float area;         // m2
  float mat;          // the origin panel's mat-slab value, per m2
  float pressure;     // (perimeter + mat x area) / area; 0 when the area is 0
  uint8_t res_28[28];
};
static_assert(sizeof(kw_chihan_rec) == 56);
static_assert(offsetof(kw_chihan_rec, perimeter) == 12 && offsetof(kw_chihan_rec, area) == 16 &&
              offsetof(kw_chihan_rec, mat) == 20 && offsetof(kw_chihan_rec, pressure) == 24);

#pragma pack(pop)
