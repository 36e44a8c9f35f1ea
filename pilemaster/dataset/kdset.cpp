/*
 * Loads numbered data sets from af files on request, hands out their arrays and frees them,
 * through two managers built on the same slot type: kdset with the table kKd and frmdset with the
 * table kFr. Row i of a table goes with slot i. A load tests the slot's visible pointer, allocates
 * zeroed storage, registers it with keep and reads the file. Where a row names a CM0 or CMF
 * member, the visible pointer is that member's data field, so a change made through the member is
 * seen by the manager too. A clear only nulls visible pointers; storage replaced after a clear
 * waits in a list that both managers share until either one is reset.
 */
#include "pilemaster/dataset/kdset.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/afile/afile.h"
#include "pilemaster/dataset/cmftdset.h"
#include "pilemaster/dataset/ds_read.h"
#include "pilemaster/dataset/pm_trace.h"

namespace {

// ---- Storage ---------------------------------------------------------------------------------

enum class shape : uint8_t { one, records, grid, cse, gse, wse, sse };

// A set's storage (two grids for girders and walls) as its manager made it, the pointers the
// program sees (those of the CM0 and CMF members are the members' own), and its record count.
struct slot {
  void* own[2] = {};
  void* seen[2] = {};
  void** where[2] = {&seen[0], &seen[1]};
  int32_t count = 0;
  void* data(int k) const { return *where[k]; }
};

void release(shape s, void* p) {
  if (!p) return;
  // The shape picks the matching free: record storage is one block from zalloc, while a grid
  // pointer lies behind its stored dimensions and has blocks of its own, so it must go through
  // ds_free3.
  if (s == shape::one || s == shape::records)
    std::free(p);
  else
    ds_free3(0, 0, 0, 0, static_cast<ds_grid3>(p));
}

// Frees what the manager made of the set; the pointers seen become null.
void release(shape s, slot& x) {
  for (int k = 0; k < 2; ++k) {
    // A visible pointer that someone has set to other storage is left as it is; only own is freed,
    // so storage the manager did not make is never released here.
    if (*x.where[k] == x.own[k]) *x.where[k] = nullptr;
    release(s, x.own[k]);
    x.own[k] = nullptr;
  }
  x.count = 0;
}

// Storage a clear let go of (shape, pointer): freed by the resets.
std::vector<std::pair<shape, void*>>& dropped() {
  static std::vector<std::pair<shape, void*>> d;
  return d;
}

// The set's new storage; what a clear let go of before is kept for the reset.
void keep(shape s, slot& x, int k, void* p) {
  // own is still set here when a clear has nulled the visible pointer since the last load. The old
  // storage is parked instead of freed, so pointers copied before the clear stay valid.
  if (x.own[k]) dropped().emplace_back(s, x.own[k]);
  x.own[k] = p;
  *x.where[k] = p;
}

// The pointers a clear makes null (the storage stays until the reset).
void forget(slot& x) {
  // own stays set, so a free of the set still finds the storage, and a new load passes it to
  // dropped through keep.
  for (void** w : x.where) *w = nullptr;
  x.count = 0;
}

// One record (record 0) or all records of a file into zeroed storage of at least size bytes a
// record; 0 with the set loaded, or left unloaded when the file has no records; -2 for a
// header that claims more records than the file holds; 1 when memory runs out.
int load_records(slot& x, shape s, int set, int file, int32_t size, bool one) {
  const int32_t count = af_rcnt(file), rs = af_recsize(file);
  // The larger size is allocated per record: a file with shorter records still leaves room for the
  // full structure, and one with longer records cannot overrun the block. With rs 36, size 40 and
  // 3 records, 120 bytes are taken.
  const int32_t stride = rs > size ? rs : size;
  const int64_t bytes = af_size(file, af_bget());
  const int64_t held = rs > 0 && bytes >= AF_HEADER_SIZE ? (bytes - AF_HEADER_SIZE) / rs : 0;
  // The header count is checked against the file length before anything is allocated. With 40-byte
  // records and 130 bytes after the header, held is 3, so a count of 4 is refused. A record size
  // of 0 gives held 0 and refuses any positive count.
  if (count < 0 || count > held) {
    pm_trace("=====<< File size error MNO[%d] CNT[%d] RECORDS[%lld] >>=======\n", set, count,
             static_cast<long long>(held));
    return -2;
  }
  if (count == 0) return 0;
  const int32_t n = one ? 1 : count;
  void* p = zalloc(static_cast<size_t>(n) * static_cast<size_t>(stride));
  // 1 is not a result of the managers; it lets the caller write its own message and choose its own
  // code.
  if (!p) return 1;
  if (one)
    af_read(file, 0, p);
  else
    af_readn(file, 0, p, n);
  keep(s, x, 0, p);
  x.count = n;
  return 0;
}

// ---- kdset -----------------------------------------------------------------------------------

struct kd_row {
  int16_t set;
  shape s;
  int16_t file;  // af file of a record set
  int32_t size;
  const char* name;
  const char* name2;   // of the second grid
  const char* member;  // the CM0 member it is, or null
};
constexpr kd_row kKd[] = {
    {0, shape::one, 20, 504, "COM0", nullptr, "COM0"},
    {10, shape::cse, 48, 140, "FCSE", nullptr, nullptr},
    {11, shape::records, 49, 40, "FCDT", nullptr, "CDT"},
    {12, shape::records, 45, 48, "FCLL", nullptr, "CLL"},
    {13, shape::records, 44, 92, "FCSTL", nullptr, "CSTL"},
    {20, shape::gse, 56, 80, "FGSEX", "FGSEY", nullptr},
    {21, shape::records, 58, 40, "FGDT", nullptr, "GDT"},
    {22, shape::records, 47, 88, "FGRL", nullptr, "GRL"},
    {23, shape::records, 46, 188, "FGSTL", nullptr, "GSTL"},
    {30, shape::wse, 73, 40, "FWSEX", "WSEY", nullptr},
    {40, shape::sse, 75, 56, "FSSE", nullptr, nullptr},
    {41, shape::records, 76, 32, "FSDT0", nullptr, nullptr},
    {42, shape::records, 86, 104, "FSDT1", nullptr, nullptr},
    {50, shape::records, 51, 100, "FCGD", nullptr, nullptr},
    {51, shape::records, 39, 60, "FCGL", nullptr, nullptr},
    {52, shape::records, 99, 348, "FBSL", nullptr, nullptr},
};
constexpr int kKdSets = sizeof kKd / sizeof kKd[0];

struct kd_state {
  slot s[kKdSets];
};
kd_state& kd();

int kd_index(int set) {
  for (int i = 0; i < kKdSets; ++i)
    if (kKd[i].set == set) return i;
  return -1;
}

// The kinds give the record sizes of ds_kind_size: cse 140, gse 80, sse 56 and, as the remaining
// case, wse 40. Only grid shapes may be passed.
int element_kind(shape s) { return s == shape::cse ? 1 : s == shape::gse ? 2 : s == shape::sse ? 3 : 4; }

int kd_load(const kd_row& r, slot& x, int nx, int ny, int nst) {
  // A set that is visible is not read again, even when nx, ny or nst differ; it has to be freed or
  // cleared first for new counts to take effect.
  if (x.data(0)) return 0;
  if (r.s == shape::one || r.s == shape::records) {
    const int rc = load_records(x, r.s, r.set, r.file, r.size, r.s == shape::one);
    if (rc != 1) return rc;
    pm_trace("== Malloc Eroor !! in kdset(%s) ==\n", r.name);
    return -1;
  }
  const bool pair = r.s == shape::gse || r.s == shape::wse;
  for (int k = 0; k < (pair ? 2 : 1); ++k) {
    // The level is the innermost index here, as the pointer readers store it: P[k][j] + size x i.
    // With nx 3, ny 2, nst 4 the grid is 5 x 4 blocks of 6 records, while indexes run at most to
    // 3, 2 and 4, so a zeroed margin remains. A count of -2 or less makes the allocation fail.
    void* g = ds_alloc3(nx + 2, ny + 2, nst + 2, element_kind(r.s), 0);
    if (!g) {
      pm_trace("== Malloc Eroor !! in kdset(%s) ==\n", k == 0 ? r.name : r.name2);
      // When the second grid fails this also frees the first, so a pair is never left half set up.
      release(r.s, x);
      return -1;
    }
    keep(r.s, x, k, g);
  }
  const auto g0 = static_cast<ds_grid3>(x.data(0)), g1 = static_cast<ds_grid3>(x.data(1));
  const int rc = r.s == shape::cse ? af_gxread_cse_p(nx, ny, nst, g0)
                 : r.s == shape::gse ? af_gxread_gse_p(nx, ny, nst, g0, g1)
                 : r.s == shape::wse ? af_gxread_wse_p(nx, ny, nst, g0, g1)
                                     : af_gxread_sse_p(nx, ny, nst, g0);
  if (rc != 0) {
    release(r.s, x);
    return -1;
  }
  return 0;
}

// ---- frmdset ---------------------------------------------------------------------------------

// The counts handed to af_frmread: (nx + 1, ny + 1), (nx, ny + 1), (nx, ny) or along Y
// (ny, nx + 1), each with nst + 1 levels.
enum class counts : uint8_t { nodes, x_members, panels, y_members };

struct fr_row {
  int16_t set;
  shape s;
  int16_t file;
  int32_t size;
  const char* tag;  // of the Malloc line
  int8_t fail;      // the result when memory runs out
  counts c;
  // Kind 10 takes the record size from size; kind 5 fixes it at 120 bytes whatever size says.
  int kind;            // of the grid (10: the size)
  const char* member;  // the CMF member it is, or null
};
constexpr fr_row kFr[] = {
    {0, shape::one, 103, 32, "frmdset(FRM0)", -1, counts::nodes, 0, "FRM0"},
    {1, shape::one, 104, 104, "frmdset(FRM1)", -1, counts::nodes, 0, "FRM1"},
    {2, shape::one, 105, 116, "frmdset(FRM2)", -2, counts::nodes, 0, "FRM2"},
    {3, shape::one, 106, 92, "frmdset(FRM3)", -3, counts::nodes, 0, "FRM3"},
    {4, shape::grid, 107, 64, "kdset(FRM4)", -1, counts::nodes, 10, "FRM4"},
    {5, shape::grid, 108, 96, "kdset(FRM5)", -1, counts::nodes, 10, "FRM5"},
    {6, shape::grid, 109, 120, "kdset(FRM6)", -1, counts::nodes, 5, "FRM6"},
    {7, shape::grid, 110, 92, "kdset(FRM7)", -1, counts::x_members, 10, "FRM7"},
    {8, shape::grid, 111, 92, "kdset(FRM8)", -1, counts::y_members, 10, "FRM8"},
    {9, shape::grid, 112, 92, "kdset(FRM9)", -1, counts::panels, 10, "FRM9"},
    {10, shape::grid, 113, 44, "kdset(FRM10)", -1, counts::x_members, 10, "FRM10"},
    {11, shape::grid, 114, 44, "kdset(FRM11)", -1, counts::y_members, 10, "FRM11"},
    {12, shape::grid, 115, 16, "kdset(FRM12)", -1, counts::nodes, 10, "FRM12"},
    {13, shape::grid, 116, 32, "kdset(FRM13)", -1, counts::nodes, 10, "FRM13"},
    {14, shape::grid, 117, 32, "kdset(FRM14)", -1, counts::nodes, 10, "FRM14"},
    {15, shape::grid, 118, 48, "kdset(FRM15)", -1, counts::x_members, 10, "FRM15"},
    {16, shape::grid, 119, 48, "kdset(FRM16)", -1, counts::y_members, 10, "FRM16"},
    {17, shape::grid, 120, 48, "kdset(FRM17)", -1, counts::nodes, 10, "FRM17"},
    {20, shape::records, 130, 284, "kdset(FWAL)", -1, counts::nodes, 0, "WAL"},
    {142, shape::records, 100, 44, "frmdset(FRM18)", -1, counts::nodes, 0, "FRM18"},
    {148, shape::records, 198, 32, "frmset(FSLBB)", -1, counts::nodes, 0, nullptr},
};
constexpr int kFrSets = sizeof kFr / sizeof kFr[0];
constexpr int kSlbb = 148;

// A function that returns a reference to the array of kFrSets slots, not an array; its slot i
// belongs to kFr[i].
slot (&fr())[kFrSets];

int fr_index(int set) {
  for (int i = 0; i < kFrSets; ++i)
    if (kFr[i].set == set) return i;
  return -1;
}

int fr_load(const fr_row& r, slot& x, int nx, int ny, int nst) {
  if (r.set == 11) pm_trace("CALL FRM_DSET( FRM11 )\n");
  if (x.data(0)) return 0;
  if (r.s != shape::grid) {
    const int rc = load_records(x, r.s, r.set, r.file, r.size, r.s == shape::one);
    if (rc != 1) return rc;
    pm_trace("== Malloc Eroor !! in %s ==\n", r.tag);
    return r.fail;
  }
  const bool along_y = r.c == counts::y_members;
  // Unlike the kdset grids, the level is the outermost index. Sets along Y swap the inner two:
  // with nx 3, ny 2, nst 4 they get 6 x 5 x 4 records, the others 6 x 4 x 5.
  const ds_grid3 g = ds_alloc3(nst + 2, along_y ? nx + 2 : ny + 2, along_y ? ny + 2 : nx + 2, r.kind, r.size);
  if (!g) {
    pm_trace("== Malloc Eroor !! in %s ==\n", r.tag);
    return r.fail;
  }
  keep(r.s, x, 0, g);
  // cx is the number of records in a row and cy the number of rows. For nx 3 and ny 2, nodes give
  // 4 and 3, x_members 3 and 3, panels 3 and 2, y_members 2 and 4, each within the grid allocated
  // above.
  const int cx = r.c == counts::nodes ? nx + 1 : r.c == counts::y_members ? ny : nx;
  const int cy = r.c == counts::x_members || r.c == counts::nodes ? ny + 1 : r.c == counts::y_members ? nx + 1 : ny;
  // When the file holds too few records the grid stays zeroed, yet the set counts as set up and
  // the result is 0.
  af_frmread(cx, cy, nst + 1, g, r.file);
  return 0;
}

// ---- The CM0 and CMF sets -------------------------------------------------------------------

// The members of both sets, by name. The CM0 members that kdset loads and the CMF members that
// frmdset loads are the pointers of those sets themselves.
cs_named g_cm0[CM0_MEMBERS] = {{"COM0", nullptr}, {"COM1", nullptr}, {"COM2", nullptr}, {"COM4", nullptr},
                               {"FCDF", nullptr}, {"CTL1", nullptr}, {"CTL2", nullptr}, {"MAX", nullptr},
                               {"CSTL", nullptr}, {"CLL", nullptr},  {"GSTL", nullptr}, {"GRL", nullptr},
                               {"CDT", nullptr},  {"GDT", nullptr},  {"CONC", nullptr}, {"SSSS", nullptr},
                               {"RAIN", nullptr}};
cs_named g_cmf[CMF_MEMBERS] = {{"WAL", nullptr},   {"FRM0", nullptr},  {"FRM1", nullptr},  {"FRM2", nullptr},
                               {"FRM3", nullptr},  {"FRM4", nullptr},  {"FRM5", nullptr},  {"FRM6", nullptr},
                               {"FRM7", nullptr},  {"FRM8", nullptr},  {"FRM9", nullptr},  {"FRM10", nullptr},
                               {"FRM11", nullptr}, {"FRM12", nullptr}, {"FRM13", nullptr}, {"FRM14", nullptr},
                               {"FRM15", nullptr}, {"FRM16", nullptr}, {"FRM17", nullptr}, {"FRM18", nullptr}};

// Null when the name is not in the set. kd and fr use the result unchecked, so each member name in
// kKd and kFr must match an entry exactly.
cs_named* member(cs_named* set, int n, const char* name) {
  for (int i = 0; i < n; ++i)
    if (std::strcmp(set[i].name, name) == 0) return &set[i];
  return nullptr;
}

kd_state& kd() {
  static kd_state k = [] {
    kd_state s;
    for (int i = 0; i < kKdSets; ++i)
      if (kKd[i].member) s.s[i].where[0] = &member(g_cm0, CM0_MEMBERS, kKd[i].member)->data;
    return s;
  }();
  return k;
}

slot (&fr())[kFrSets] {
  static slot s[kFrSets];
  // The initializer runs once, on the first call, and ties where[0] to the CMF members before any
  // slot is used. A set without a member keeps its pointer in seen.
  static const bool hooked = [] {
    for (int i = 0; i < kFrSets; ++i)
      if (kFr[i].member) s[i].where[0] = &member(g_cmf, CMF_MEMBERS, kFr[i].member)->data;
    return true;
  }();
  (void)hooked;
  return s;
}

}  // namespace

int kdset(int nx, int ny, int nst, int set, int load) {
  const int i = kd_index(set);
  if (i < 0) return 0;
  slot& x = kd().s[i];
  if (load == 1) return kd_load(kKd[i], x, nx, ny, nst);
  if (load == 0) release(kKd[i].s, x);
  return 0;
}

// Sets 0 and 52 keep their pointers through a clear; the others read as not set up and are loaded
// afresh on the next request.
int kdset_clear() {
  for (int i = 0; i < kKdSets; ++i)
    if (kKd[i].set != 0 && kKd[i].set != 52) forget(kd().s[i]);
  return 0;
}

void* kdset_data(int set, int which) {
  const int i = kd_index(set);
  return i < 0 || which < 0 || which > 1 ? nullptr : kd().s[i].data(which);
}

int32_t kdset_count(int set) {
  const int i = kd_index(set);
  // The pointer is tested as well because a member can be nulled from outside while count keeps
  // its old value. Grid sets give 0, since only record loads set a count.
  return i < 0 || !kd().s[i].data(0) ? 0 : kd().s[i].count;
}

void kdset_reset() {
  for (int i = 0; i < kKdSets; ++i) release(kKd[i].s, kd().s[i]);
  // The list also holds storage let go of by frmdset, which is freed here too. Nothing is freed
  // twice, because keep replaces own as it moves the old pointer to the list.
  for (auto& [sh, p] : dropped()) release(sh, p);
  dropped().clear();
}

int frmdset(int nx, int ny, int nst, int set, int mode) {
  const int i = fr_index(set);
  if (i < 0) return 0;
  slot& x = fr()[i];
  if (mode == 1) return fr_load(kFr[i], x, nx, ny, nst);
  // Sets up set 148 without a file, with nst as the record count: nst 5 gives 5 zeroed records of
  // 32 bytes, 160 in all. Other sets, and a set 148 already visible, are left alone.
  if (mode == 2) {
    if (set != kSlbb || x.data(0)) return 0;
    if (nst <= 0) {
      pm_trace("=====<< File not find MNO[%d] >>=======\n", kSlbb);
      return 0;
    }
    void* p = zalloc(static_cast<size_t>(nst) * static_cast<size_t>(kFr[i].size));
    if (!p) {
      pm_trace("== Malloc Eroor !! in frmdset(slbb) ==\n");
      return -1;
    }
    keep(shape::records, x, 0, p);
    x.count = nst;
    return 0;
  }
  // Every mode other than 1 and 2 frees the set, whereas kdset frees only on 0.
  release(kFr[i].s, x);
  return 0;
}

void* frmdset_data(int set) {
  const int i = fr_index(set);
  return i < 0 ? nullptr : fr()[i].data(0);
}

int32_t frmdset_count(int set) {
  const int i = fr_index(set);
  return i < 0 || !fr()[i].data(0) ? 0 : fr()[i].count;
}

void frmdset_reset() {
  for (int i = 0; i < kFrSets; ++i) release(kFr[i].s, fr()[i]);
  for (auto& [sh, p] : dropped()) release(sh, p);
  dropped().clear();
}

// The table itself is handed out, not a copy: nulling a data field here makes the matching set
// look not set up, and storing a pointer makes it look loaded.
cs_named* cmf_set() { return g_cmf; }
cs_named* cm0_set() { return g_cm0; }

int cmf_clear() {
  // Set 148 is spared, and as it has no CMF member the loop over g_cmf does not touch it either.
  for (int i = 0; i < kFrSets; ++i)
    if (kFr[i].set != kSlbb) forget(fr()[i]);
  for (cs_named& m : g_cmf) m.data = nullptr;
  return 0;
}
