// The conversion tables of the foundation records: for each record the byte ranges of its
// float fields with their factors, the conditions under which a record or an item of it is
// converted, and the routines on the zcmft arrays.
#include "engine/foundation/si_conv.h"

#include <algorithm>
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/afile/pmas.h"
#include "common/recfile/records/limits.h"

namespace {

// The SI constants are narrowed to float once here, so the record routines and the single-value
// functions scale by exactly the same factor.
constexpr float kForce = static_cast<float>(KOBU_GRAVITY);    // t -> kN, tf/m2 -> kN/m2, t m -> kN m
constexpr float kStress = static_cast<float>(KOBU_KGF_CM2);  // kgf/cm2 -> N/mm2
constexpr float kModulus = static_cast<float>(KOBU_TF_CM2);  // kgf/cm2 -> kN/m2, t/cm2 -> N/mm2

bool valid(int direction) { return direction == 0 || direction == 1; }

// The product of two floats is exact in the wider type, so the store is the only rounding. Any
// direction but 0 divides here, so callers must have checked valid() first.
float scaled(float v, float factor, int direction) {
  const long double x = v, f = factor;
  return static_cast<float>(direction == 0 ? x * f : x / f);
}

// The float at byte off of a record.
void conv_at(void* rec, size_t off, float factor, int direction) {
  // The field is reached by byte offset and copied with memcpy, which needs neither a
  // float-aligned address nor a float object at that place.
  auto* p = static_cast<unsigned char*>(rec) + off;
  float v;
  std::memcpy(&v, p, sizeof v);
  v = scaled(v, factor, direction);
  std::memcpy(p, &v, sizeof v);
}

float float_at(const void* rec, size_t off) {
  float v;
  std::memcpy(&v, static_cast<const unsigned char*>(rec) + off, sizeof v);
  return v;
}

// Every float from byte first to byte last (both included).
struct span {
  // last is the offset where the last float starts, not its final byte: {24, 24} is one float and
  // {32, 48} is five, at 32, 36, 40, 44 and 48.
  uint16_t first, last;
  float factor;
};

// Spans of one table must not overlap, since a float covered twice would be scaled twice. Their
// order does not matter.
void conv_spans(void* rec, const span* spans, size_t n, int direction) {
  for (size_t i = 0; i < n; ++i)
    for (size_t off = spans[i].first; off <= spans[i].last; off += 4)
      conv_at(rec, off, spans[i].factor, direction);
}

// N comes from the table itself, so a span added to a table is picked up without another edit. A
// null array, a count of 0 or less, or an unknown direction changes nothing.
template <class T, size_t N>
void conv_records(T* recs, int32_t n, const span (&spans)[N], int direction) {
  if (!recs || !valid(direction)) return;
  for (int32_t r = 0; r < n; ++r) conv_spans(&recs[r], spans, N, direction);
}

constexpr span kOutp[] = {{24, 24, kForce},   {32, 48, kForce},   {356, 360, kForce},
                          {616, 652, kForce}, {576, 612, kStress}};
constexpr span kSkihon[] = {{8, 84, kForce}, {112, 120, kForce}};
constexpr span kSsui[] = {{92, 96, kForce},   {140, 140, kForce}, {276, 276, kForce},
                          {316, 344, kForce}, {380, 408, kForce}, {444, 536, kForce},
                          {572, 600, kForce}, {348, 360, kModulus}};
constexpr span kKyopi[] = {{0, 0, kForce}, {8, 8, kForce}};
constexpr span kLbgrp[] = {{1028, 1032, kForce}};
// The floats from 244 up to 340 are left out because their factor depends on the pile kind;
// psan_conv converts them separately.
constexpr span kPsan[] = {{484, 1032, kForce},   {72, 96, kStress},     {148, 240, kStress},
                          {340, 384, kStress},   {1036, 1060, kStress}, {1096, 1116, kStress},
                          {64, 68, kModulus}};
constexpr span kDkiso[] = {{16, 16, kForce},     {24, 24, kForce},     {64, 68, kForce},
                           {96, 132, kForce},    {136, 212, kForce},   {216, 292, kForce},
                           {296, 372, kForce},   {776, 1172, kForce},  {1576, 2052, kForce},
                           {2376, 2452, kForce}, {2536, 2612, kForce}, {88, 92, kStress},
                           {2456, 2532, kStress}};
// The float at 88 and the floats from 1160 are missing here on purpose: verp_conv converts them
// under conditions of each record.
constexpr span kVerp[] = {{104, 132, kForce}, {2192, 2192, kForce}, {2292, 2292, kForce},
                          {2300, 2308, kStress}};

// Pile list: sub-item S = 256 + 880 j + 88 k of the three specifications and ten sizes.
constexpr size_t kPlstFirst = 256, kPlstSpec = 880, kPlstSize = 88;
// These offsets count from the start of a sub-item, not of the record. For j = 1 and k = 2 the
// sub-item starts at 256 + 880 + 176 = 1312, so its first converted float is at 1316.
constexpr span kPlstItem[] = {{4, 8, kForce},    {44, 48, kForce},
                              {32, 32, kModulus}, {60, 60, kModulus}};

// Allowable moments of K_PSAN: 24 floats from 244, specification n mod 3.
constexpr size_t kPsanAllow = 244;
constexpr int kPsanAllowN = 24;
// For these two kinds the allowable values are moments and take the force factor; for the others
// they are stresses.
bool psan_moment_kind(uint8_t kind) { return kind == PK_SC || kind == PK_PRC; }

// The smaller count wins, so the loop neither leaves the array nor touches elements that have no
// record in the work file.
int32_t file_count(int n, int32_t have) { return std::min(wfc_rcnt(n), have); }

}  // namespace

double si_force(double t) { return t * static_cast<double>(kForce); }
double grav_force(double kn) { return kn / static_cast<double>(kForce); }
double grav_stress(double n_mm2) { return n_mm2 / static_cast<double>(kStress); }
double si_stress(double kgf_cm2) { return kgf_cm2 * static_cast<double>(kStress); }

// Converts a pile list in three steps: skip unused records, convert the one record-level float,
// then convert only the sub-items that are filled.
void plst_conv(ftpil_rec* recs, int32_t n, int direction) {
  if (!recs || !valid(direction)) return;
  for (int32_t r = 0; r < n; ++r) {
    // The byte is read as signed, so values from 128 up count as negative and are skipped like 0.
    if (static_cast<int8_t>(recs[r].group[0]) <= 0) continue;
    conv_at(&recs[r], 220, kForce, direction);
    for (int j = 0; j < FTPIL_SPECS; ++j)
      for (int k = 0; k < FTPIL_SIZES; ++k) {
        const size_t s = kPlstFirst + kPlstSpec * j + kPlstSize * k;
        // The test is negated so that a NaN also skips the sub-item. The float at s + 20 is not
        // among the converted ones, so the same sub-items are chosen in both directions and a
        // round trip stays complete.
        if (!(float_at(&recs[r], s + 20) >= 0.001f)) continue;
        for (const span& sp : kPlstItem)
          for (size_t off = sp.first; off <= sp.last; off += 4)
            conv_at(&recs[r], s + off, sp.factor, direction);
      }
  }
}

void outp_conv(ftoutp_rec* recs, int32_t n, int direction) {
  conv_records(recs, n, kOutp, direction);
}
void skihon_conv(s_kihon_rec* recs, int32_t n, int direction) {
  conv_records(recs, n, kSkihon, direction);
}
void ssui_conv(fts_sui_rec* recs, int32_t n, int direction) {
  conv_records(recs, n, kSsui, direction);
}
void kyopi_conv(ftkyopi_rec* recs, int32_t n, int direction) {
  conv_records(recs, n, kKyopi, direction);
}
void lbgrp_conv(lbgrp_rec* recs, int32_t n, int direction) {
  conv_records(recs, n, kLbgrp, direction);
}

void dkiso_conv(t_dkiso_rec* recs, int32_t n, int direction) {
  conv_records(recs, n, kDkiso, direction);
}

void sig_conv(ftsig_rec* recs, int32_t n, int direction) {
  if (!recs || !valid(direction)) return;
  for (int32_t r = 0; r < n; ++r) {
    // Only the nodes in use are converted, and the clamp keeps a stored count outside the range
    // from indexing past the node array.
    const int nodes = std::clamp<int>(recs[r].n, 0, FTSIG_NODES);
    for (int j = 0; j < nodes; ++j) {
      recs[r].node[j].M = scaled(recs[r].node[j].M, kForce, direction);
      recs[r].node[j].S = scaled(recs[r].node[j].S, kForce, direction);
    }
  }
}

void psan_conv(k_psan_rec* recs, int32_t n, int direction) {
  conv_records(recs, n, kPsan, direction);
  // conv_records returns quietly on bad arguments, so the loop below needs the same check of its
  // own.
  if (!recs || !valid(direction)) return;
  // The 24 floats run in groups of three, one for each specification: i = 4 is the float at 260
  // and takes its factor from kind[1]. The kinds are not converted, so the way back picks the same
  // factors.
  for (int32_t r = 0; r < n; ++r)
    for (int i = 0; i < kPsanAllowN; ++i)
      conv_at(&recs[r], kPsanAllow + 4 * static_cast<size_t>(i),
              psan_moment_kind(recs[r].kind[i % 3]) ? kForce : kStress, direction);
}

// The 64 floats at 1160 (the qu layers, already in kN/m2 in a filled record) are converted only
// in a record without a formula route (byte 15 is 0), in both directions, so that a record
// converted there and back is the record again.
void verp_conv(ftverp_rec* recs, int32_t n, int direction) {
  conv_records(recs, n, kVerp, direction);
  if (!recs || !valid(direction)) return;
  constexpr span layers[] = {{1160, 1412, kForce}};
  for (int32_t r = 0; r < n; ++r) {
    // The float at 88 is scaled for these two kinds only; in records of other kinds it stays as it
    // is in both directions.
    if (recs[r].kind == PK_CAST || recs[r].kind == PK_TB) conv_at(&recs[r], 88, kForce, direction);
    if (recs[r].route == 0) conv_spans(&recs[r], layers, 1, direction);
  }
}

void pmas_si_conv(int direction) {
  zcmft_rec& z = zcmft();
  // The si flag makes repeated calls harmless: a second call with direction 0 finds si set and
  // leaves the image alone, and direction 1 works only after a conversion to SI. An unknown
  // direction changes neither data nor flag.
  auto one = [direction](zc_array<pmas_rec>& a, bool loaded, bool& si) {
    if (direction == 0 ? !loaded || si : direction != 1 || !si) return;
    pmas_si_conv(a.data, a.count, direction);
    si = direction == 0;
  };
  one(z.pmas, z.pmas_loaded, z.pmas_si);
  one(z.pmas2, z.pmas2_loaded, z.pmas2_si);
}

namespace {

// Routine conv over the records of array a that the work file holds.
template <class T>
void file_conv(void (*conv)(T*, int32_t, int), const zc_array<T>& a, int file, int direction) {
  conv(a.data, file_count(file, a.count), direction);
}

}  // namespace

// The list needs no file bound because zcmft_alloc sizes it from the FTPIL record count. Unlike
// the master images, these arrays keep no flag of their present unit, so calls with 0 and 1 must
// alternate.
void plst_si_conv(int direction) { plst_conv(zcmft().plst.data, zcmft().plst.count, direction); }
void outp_si_conv(int direction) { file_conv(outp_conv, zcmft().outp, WF_FTOUTP, direction); }
void skihon_si_conv(int direction) {
  file_conv(skihon_conv, zcmft().skihon, WF_S_KIHON, direction);
}
void ssui_si_conv(int direction) { file_conv(ssui_conv, zcmft().ssui, WF_FTS_SUI, direction); }
void psan_si_conv(int direction) { file_conv(psan_conv, zcmft().psan, WF_K_PSAN, direction); }

void sig_si_conv(int direction) {
  zcmft_rec& z = zcmft();
  // The records of all footings are walked as one flat array, four to a footing, so 3 footings
  // give at most 12 records. The null check comes first because data->r is formed before sig_conv
  // could test it.
  if (z.sigx.data)
    sig_conv(z.sigx.data->r, file_count(WF_FTSIGX, z.sigx.count * FTSIG_PER_FOOTING), direction);
  if (z.sigy.data)
    sig_conv(z.sigy.data->r, file_count(WF_FTSIGY, z.sigy.count * FTSIG_PER_FOOTING), direction);
}

// Only the first record is converted, and none when the array is empty.
void kyopi_si_conv(int direction) {
  kyopi_conv(zcmft().kyopi.data, std::min(zcmft().kyopi.count, 1), direction);
}
void lbgrp_si_conv(int direction) {
  lbgrp_conv(zcmft().lbgrp.data, zcmft().lbgrp.count, direction);
}

// The result is 0 whether or not a record was converted.
int verp_si_conv(int direction) {
  file_conv(verp_conv, zcmft().verp, WF_FTVERP, direction);
  return 0;
}
