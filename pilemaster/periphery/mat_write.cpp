/*
 * Packs a record grid, whose rows lie behind separate pointers, into one contiguous buffer and
 * stores it in an af file with a single write. The two writers differ in the depth of the grid;
 * both get the record size from af_recsize, take a zeroed buffer and hand it to a common last step
 * that deletes, writes and frees. The dumps go through the member tables of the data sets and
 * trace each pointer, not the data behind it.
 */
#include "pilemaster/periphery/mat_write.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/afile/afile.h"
#include "pilemaster/dataset/cmftdset.h"
#include "pilemaster/dataset/pm_trace.h"
#include "pilemaster/periphery/calc_sets.h"

namespace {

// Upper bound of one packing buffer, 2^34 bytes; the shift is made in 64 bits because it would
// overflow an int.
constexpr int64_t kBytesMax = int64_t{1} << 34;

// A zeroed packing buffer of n bytes, null when it cannot be had.
unsigned char* buffer(int64_t n) {
  if (n <= 0 || n > kBytesMax) return nullptr;
  return static_cast<unsigned char*>(zalloc(static_cast<size_t>(n)));
}

// Takes buf over and frees it, so a caller must not touch it afterwards. The rows are already
// packed when this runs, so the deletion comes after the last read of the grid. With 0 records and
// delete_first the file is deleted and nothing is written.
int write_packed(int file, int start, int delete_first, unsigned char* buf, int64_t records) {
  if (delete_first) af_delete(file);
  if (records > 0) af_writn(file, start, buf, static_cast<int32_t>(records));
  std::free(buf);
  return 0;
}

void member_line(const char* set, const char* name, const void* p) {
  pm_trace("%s.%s=[%llx]\n", set, name, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
}

}  // namespace

int af_matwrit2(int file, int rows, int per_row, int start, int delete_first, const unsigned char* const* grid) {
  const int64_t r = af_recsize(file);
  const int64_t records = static_cast<int64_t>(rows) * per_row;
  // The two spare records keep the size above zero for an empty grid: with 0 rows the buffer is
  // still had, and the call goes on to the deletion. pm_backup_restore uses this to empty a
  // target.
  unsigned char* buf = rows >= 0 && per_row >= 0 && r > 0 && grid ? buffer(r * (records + 2)) : nullptr;
  if (!buf) {
    pm_trace("=====<<< Malocc Eroor !! in af_matwrit2() \n");
    std::fflush(stdout);
    return 1;
  }
  for (int i = 0; i < rows; ++i) std::memcpy(buf + i * per_row * r, grid[i], static_cast<size_t>(per_row * r));
  return write_packed(file, start, delete_first, buf, records);
}

int af_matwrit3(int file, int d1, int d2, int per_row, int start, int delete_first,
                const unsigned char* const* const* grid) {
  const int64_t r = af_recsize(file);
  const int64_t records = static_cast<int64_t>(d1) * d2 * per_row;
  unsigned char* buf = d1 >= 0 && d2 >= 0 && per_row >= 0 && r > 0 && grid ? buffer(r * records) : nullptr;
  if (!buf) {
    pm_trace("=====<<< Malocc Eroor !! in af_matwrit3() \n");
    return 1;
  }
  // Row (i, j) lands at row number i * d2 + j. With d2 = 3 and per_row = 4, grid[1][2] is row 5
  // and starts at record 20.
  for (int i = 0; i < d1; ++i)
    for (int j = 0; j < d2; ++j)
      std::memcpy(buf + (static_cast<int64_t>(i) * d2 + j) * per_row * r, grid[i][j], static_cast<size_t>(per_row * r));
  return write_packed(file, start, delete_first, buf, records);
}

int cmf_dump() {
  pm_trace("======<< CMF DATA START >>===================\n");
  // The set's last member, FRM18, is not written.
  for (int i = 0; i < CMF_MEMBERS - 1; ++i) member_line("CMF", cmf_set()[i].name, cmf_set()[i].data);
  pm_trace("======<< CMF DATA END >>===================\n");
  return 0;
}

int cm2_dump() {
  static const char* const kOrder[] = {
      "CNT",   "CNEL",  "BSP",   "BSL",   "BML",   "SWL",    "SPL",    "JZAK",  "WWL",   "WLL",   "BOW",
      "SOW",   "CWD",   "CSW",   "CGD",   "CBMQ",  "GCMQ",   "CNF",    "HKOU",  "WSL",   "KJM",   "CCO",
      "GCO",   "OWD",   "KRL",   "AAB",   "PLOS",  "OLD",    "WHQX",   "CRG",   "GRG",   "FLR",   "FCX",
      "FCY",   "FGX",   "FGY",   "FBX",   "FBY",   "FWX",    "FWY",    "FRX",   "FRY",   "FDX",   "FDY",
      "FKX",   "FKY",   "LO1",   "LO2",   "LO3",   "LO4",    "LO5",    "SGX",   "SGY",   "SCX",   "SCY",
      "SWX",   "SWY",   "SBX",   "SBY",   "SPX",   "SPY",    "SCMX",   "SCMY",  "SGMX",  "SGMY",  "CMQ2",
      "SEN_M", "JYU_M", "BOLT_M", "JOINT_M", "SUM_M", "DAN", "GKAI",   "MBG",   "SPGDX", "SPGDY", "SPGUX",
      "SPGUY", "SPGKO", "JOILK", "GRCL",  "GRSL",  "SRL",    "GLB",    "RCG",   "RCGK",  "RCG2",  "SRCG",
      "SRCGK", "SSG",   "SSGK",  "CKAI",  "MBC",   "STC",    "SPCDX",  "SPCDY", "SPCUX", "SPCUY", "SPCKO",
      "CRCL",  "CRCLTS", "CRSL", "RCC",   "RCCK",  "RCC2",   "SRCC",   "SRCCK", "SSC",   "SSK"};
  pm_trace("======<< CM2 DATA START >>===================\n");
  // The lines follow kOrder, not the table: each name is looked up by a scan of the whole table. A
  // name the table lacks gives no line.
  const std::vector<cs_member>& t = cs_table(cs_set::zcm2);
  for (const char* name : kOrder)
    for (const cs_member& m : t)
      if (std::strcmp(m.name, name) == 0) member_line("ZCM2", name, cs_data(cs_set::zcm2, m.mno));
  pm_trace("======<< CM2 DATA END >>===================\n");
  return 0;
}

int cm0_dump() {
  pm_trace("======<< CM0 DATA START >>===================\n");
  for (int i = 0; i < CM0_MEMBERS; ++i) member_line("CM0", cm0_set()[i].name, cm0_set()[i].data);
  pm_trace("======<< CM0 DATA END >>===================\n");
  return 0;
}
