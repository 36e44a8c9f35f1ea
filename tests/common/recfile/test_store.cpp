#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "common/recfile/reccheck.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "platform/plat_file.h"
#include "tests/common/recfile/fixture.h"

namespace {
const char* kWkibo = "C:\\DATA\\zd001\\WKIBO.DAT";
}

TEST_F(Install, CountOfAMissingFileCreatesItWithItsHeader) {
  EXPECT_EQ(wfc_rcnt(6), 0);
  EXPECT_EQ(wfc_closeall(), 0);
  EXPECT_EQ(file(kWkibo), header("WKIBO", 76, 0, 40, 1, 3));
}

// A new file is made where it stands: one whose making was cut off holds the start of its
// header, or zeros no longer than a header (a crash kept its header from the disk), and opens
// as a new file; a short file of other bytes is refused and left as it is.
TEST_F(Install, ANewFileCutOffWhileMadeOpensAsNew) {
  const std::string whole = header("WKIBO", 76, 0, 40, 1, 3);
  for (const std::string& cut : {whole.substr(0, 1), whole.substr(0, 20), whole.substr(0, 39),
                                 std::string(40, '\0'), std::string(7, '\0')}) {
    SCOPED_TRACE(cut.size());
    put(kWkibo, cut);
    EXPECT_EQ(wfc_rcnt(6), 0);
    EXPECT_EQ(wfc_closeall(), 0);
    EXPECT_EQ(file(kWkibo), whole);
    wfc_clear(6);
  }
  put(kWkibo, "WKIBX");
  comp_log(nullptr);
  char rec[76];
  EXPECT_EQ(wfc_read(6, 0, 1, rec), -1);
  EXPECT_NE(runlog().find("shorter than the header"), std::string::npos) << runlog();
  EXPECT_EQ(file(kWkibo), "WKIBX");
  // Zeros beyond a header's length are a damaged file, not a new one.
  wfc_closeall();
  put(kWkibo, std::string(41, '\0'));
  EXPECT_EQ(wfc_read(6, 0, 1, rec), -1);
  EXPECT_EQ(file(kWkibo), std::string(41, '\0'));
}

TEST_F(Install, WritesRaiseTheCountOnDiskOnlyAtClose) {
  std::vector<char> rec(76 * 8, 'a');
  ASSERT_EQ(wfc_writ(6, 0, 2, rec.data()), 152);
  wfc_closeall();
  ASSERT_EQ(wfc_writ(6, 5, 3, rec.data()), 228);
  EXPECT_EQ(wfc_rcnt(6), 8);
  EXPECT_EQ(file(kWkibo).substr(24, 4), std::string("\x02\0\0\0", 4));
  wfc_closeall();
  EXPECT_EQ(file(kWkibo).substr(24, 4), std::string("\x08\0\0\0", 4));
  EXPECT_EQ(file(kWkibo).size(), 40u + 8 * 76);
}

TEST_F(Install, ReadsMoveInPiecesAndReturnTheRemainder) {
  // KW_TRUSS (49) has 213792-byte records: 2 records are 427584 bytes = 13 pieces + 11584.
  std::vector<char> big(213792 * 2);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  ASSERT_EQ(wfc_writ(49, 0, 2, big.data()), 427584 % 32000);
  std::vector<char> back(big.size());
  ASSERT_EQ(wfc_read(49, 0, 2, back.data()), 11584);
  EXPECT_EQ(back, big);
  // 1000 records of 32 bytes (DMSUMIPT) come out even.
  std::vector<char> r(32 * 1000, 1);
  ASSERT_EQ(wfc_writ(48, 0, 1000, r.data()), 0);
  EXPECT_EQ(wfc_read(48, 0, 1000, r.data()), 0);
  // SYSTRP's catalogued size is 384: an 8000-byte header is no size that file has had.
  put("C:\\DATA\\zd001\\SYSTRP.DAT", header("SYSTRP", 8000, 4) + std::string(32000, 'z'));
  EXPECT_EQ(wfc_read(8, 0, 4, r.data()), -1);
  EXPECT_NE(runlog().find("SYSTRP File Header Error: record size 8000"), std::string::npos);
  EXPECT_EQ(file("C:\\DATA\\zd001\\SYSTRP.DAT").size(), 40u + 32000);  // untouched
}

TEST_F(Install, ReadPastTheEndFailsAndKeepsTheBuffer) {
  std::vector<char> rec(76 * 3, 'r');
  wfc_writ(6, 0, 3, rec.data());
  std::vector<char> buf(76, 'k');
  EXPECT_EQ(wfc_read(6, 10, 1, buf.data()), -1);
  EXPECT_EQ(buf, std::vector<char>(76, 'k'));
  EXPECT_NE(runlog().find("(1) WKIBO seek=76 read 0.bytes error\r\n"), std::string::npos);
  EXPECT_EQ(wfc_read(6, 2, 1, buf.data()), 76);
  EXPECT_EQ(wfc_read(6, -1, 1, buf.data()), -1);
}

// The typed reader: the whole record on success; on every failure a zeroed record (never the
// caller's earlier bytes) and a code that says why.
TEST_F(Install, TypedReaderChecksSizeAndCountAndZeroesOnFailure) {
  std::vector<wkibo_rec> recs(3);
  for (size_t i = 0; i < recs.size(); ++i) {
    unsigned char* b = reinterpret_cast<unsigned char*>(&recs[i]);
    for (size_t k = 0; k < sizeof(wkibo_rec); ++k) b[k] = static_cast<unsigned char>(1 + i * 80 + k);
  }
  ASSERT_EQ(wfc_writ(WF_WKIBO, 0, 3, recs.data()), 3 * 76);
  const wkibo_rec zero{};
  auto stale = [] {
    wkibo_rec r;
    std::memset(&r, 0x5a, sizeof r);
    return r;
  };
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };

  for (int32_t r = 0; r < 3; ++r) {  // every byte of the record, the last one included
    wkibo_rec got = stale();
    EXPECT_EQ(wfc_get(WF_WKIBO, r, got), WFC_GET_OK);
    EXPECT_TRUE(same(got, recs[static_cast<size_t>(r)])) << r;
  }
  for (int32_t r : {-1, 3, 100}) {
    wkibo_rec got = stale();
    EXPECT_EQ(wfc_get(WF_WKIBO, r, got), WFC_GET_ABSENT) << r;
    EXPECT_TRUE(same(got, zero)) << r;
  }
  wkibo_rec got = stale();
  EXPECT_EQ(wfc_get(300, 0, got), WFC_GET_ABSENT);
  EXPECT_TRUE(same(got, zero));

  // A layout of another size than the stored records: refused before reading, and logged,
  // also when the layout is larger than the record (a read would run past it).
  struct wider { char b[77]; } w;
  std::memset(&w, 'k', sizeof w);
  EXPECT_EQ(wfc_get(WF_WKIBO, 0, w), WFC_GET_SIZE);
  EXPECT_TRUE(same(w, wider{}));
  struct narrower { char b[75]; } n;
  std::memset(&n, 'k', sizeof n);
  EXPECT_EQ(wfc_get(WF_WKIBO, 0, n), WFC_GET_SIZE);
  EXPECT_TRUE(same(n, narrower{}));
  EXPECT_NE(runlog().find("WKIBO Record Size Error: 76 bytes, the layout has 77"), std::string::npos);

  // The file cut short under an open stream: it was read whole when it opened, so its records
  // are those it held then.
  wfc_closeall();
  ASSERT_EQ(wfc_rcnt(WF_WKIBO), 3);
  const std::string bytes = file(kWkibo);
  put(kWkibo, bytes.substr(0, bytes.size() - 10));
  got = stale();
  EXPECT_EQ(wfc_get(WF_WKIBO, 2, got), WFC_GET_OK);
  EXPECT_TRUE(same(got, recs[2]));
  // Opened again, its header counts a record beyond its end: refused, nothing read.
  wfc_closeall();
  got = stale();
  EXPECT_EQ(wfc_get(WF_WKIBO, 1, got), WFC_GET_FAILED);
  EXPECT_TRUE(same(got, zero));
  EXPECT_NE(runlog().find("WKIBO File Header Error: record count 3 is beyond the file's 2 records"),
            std::string::npos);
}

TEST_F(Install, NinthOpenClosesTheOthersFirst) {
  for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);
  EXPECT_EQ(wfc_env.open_streams, 8);
  // A new file appears whole with its header, so that a process ended before closing it
  // leaves a work file that still opens.
  EXPECT_EQ(file("C:\\DATA\\zd001\\WEBASE.DAT"), header("WEBASE", 364, 0));
  wfc_rcnt(28);
  EXPECT_EQ(wfc_env.open_streams, 1);
  EXPECT_EQ(file("C:\\DATA\\zd001\\WEBASE.DAT"), header("WEBASE", 364, 0));
}

// A stream closed to make room keeps its handle: opening it again reads nothing from the
// folder, and sees what was written through it, through another slot naming the same file,
// or by a replacement of the file.
TEST_F(Install, AFileClosedToMakeRoomOpensAgainWithoutALookUp) {
  std::vector<char> rec(76 * 4, 'q');
  ASSERT_EQ(wfc_writ(6, 2, 3, rec.data()), 228);
  for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);  // the ninth closes WKIBO
  EXPECT_EQ(file(kWkibo), header("WKIBO", 76, 5) + std::string(76 * 2, '\0') + std::string(76 * 3, 'q'));
  plat_fault_clear();
  EXPECT_EQ(wfc_rcnt(6), 5);
  EXPECT_EQ(plat_fault_counters().opens, 0);
  EXPECT_EQ(plat_fault_counters().reads, 0);
  std::vector<char> back(76 * 5, 'x');
  ASSERT_EQ(wfc_read(6, 0, 5, back.data()), 380);
  EXPECT_EQ(back[76 * 4], 'q');

  // KW_WARN through 158, closed to make room, then grown through 254 (the same file).
  put("C:\\DATA\\zd001\\KW_WARN.DAT", header("KW_WARN", 336, 1) + std::string(336, 'w'));
  EXPECT_EQ(wfc_rcnt(158), 1);
  for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);
  std::vector<char> warn(336 * 2, 'v');
  ASSERT_EQ(wfc_writ(254, 1, 1, warn.data()), 336);
  for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);
  EXPECT_EQ(wfc_rcnt(158), 2);
  std::vector<char> got(336 * 2, 'x');
  ASSERT_EQ(wfc_read(158, 0, 2, got.data(), got.size()), 672);
  EXPECT_EQ(got[0], 'w');
  EXPECT_EQ(got[336], 'v');

  // WKIBO closed to make room, then replaced whole by name: the new file is read.
  for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);
  ASSERT_TRUE(plat_file_replace(kWkibo, header("WKIBO", 76, 1) + std::string(76, 'n')));
  EXPECT_EQ(wfc_rcnt(6), 1);
  ASSERT_EQ(wfc_read(6, 0, 1, back.data()), 76);
  EXPECT_EQ(back[0], 'n');
}

// A hand-over (a window's close) keeps the handle of a file that stands: its next open looks
// nothing up and reads nothing. A file another program writes after the hand-over, in place
// and keeping its length, is read anew.
TEST_F(Install, AHandOverKeepsTheHandlesOfFilesThatStandOnly) {
  std::vector<char> rec(76 * 3, 'a');
  ASSERT_EQ(wfc_writ(6, 0, 3, rec.data()), 228);
  ASSERT_EQ(wfc_closeall(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(PLAT_SETTLE_NS / 1'000'000 + 20));
  ASSERT_EQ(wfc_rcnt(6), 3);
  ASSERT_EQ(wfc_handover(), 0);
  plat_fault_clear();
  EXPECT_EQ(wfc_rcnt(6), 3);
  EXPECT_EQ(plat_fault_counters().opens, 0);
  EXPECT_EQ(plat_fault_counters().reads, 0);
  ASSERT_EQ(wfc_handover(), 0);
  {
    std::fstream f(plat_host_path(kWkibo), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(40 + 76);
    f.put('b');
  }
  std::vector<char> back(76);
  ASSERT_EQ(wfc_read(6, 1, 1, back.data()), 76);
  EXPECT_EQ(back[0], 'b');
}

// A work file is read once, whole, however its records are asked for: record by record, by
// the file check before them, after writes through its slot, after a save of it put in place
// and after the ninth open closed it to make room. Only a file replaced by another name is
// read again.
TEST_F(Install, EachFileIsReadOnceWhateverAsksForItsRecords) {
  std::vector<char> recs(76 * 300);
  for (size_t i = 0; i < recs.size(); ++i) recs[i] = static_cast<char>(i % 251);
  ASSERT_EQ(wfc_writ(6, 0, 300, recs.data()), static_cast<int32_t>(recs.size() % 32000));
  ASSERT_EQ(wfc_closeall(), 0);
  plat_fault_clear();
  reccheck_gate_on(true);
  std::vector<char> rec(76);
  for (int32_t r = 0; r < 300; ++r) {
    ASSERT_EQ(wfc_read(6, r, 1, rec.data()), 76) << r;
    ASSERT_EQ(std::memcmp(rec.data(), recs.data() + 76 * r, 76), 0) << r;
  }
  reccheck_gate_on(false);
  EXPECT_EQ(plat_fault_counters().reads, 1);
  // A record changed where it stands, and the whole file written anew with one changed.
  std::vector<char> other(76, 'c');
  ASSERT_EQ(wfc_writ(6, 7, 1, other.data()), 76);
  ASSERT_EQ(wfc_read(6, 7, 1, rec.data()), 76);
  EXPECT_EQ(rec, other);
  std::memcpy(recs.data() + 76 * 9, other.data(), 76);
  std::memcpy(recs.data() + 76 * 7, other.data(), 76);
  ASSERT_GE(wfc_writ(6, 0, 300, recs.data()), 0);
  for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);  // the ninth puts WKIBO in place
  const int64_t reads = plat_fault_counters().reads;
  std::vector<char> all(recs.size());
  ASSERT_GE(wfc_read(6, 0, 300, all.data()), 0);
  EXPECT_EQ(all, recs);
  EXPECT_EQ(plat_fault_counters().reads, reads);
  // Replaced by another name: read anew.
  for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);
  ASSERT_TRUE(plat_file_replace(kWkibo, header("WKIBO", 76, 1) + std::string(76, 'n')));
  ASSERT_EQ(wfc_read(6, 0, 1, rec.data()), 76);
  EXPECT_EQ(rec, std::vector<char>(76, 'n'));
  EXPECT_EQ(plat_fault_counters().reads, reads + 1);
  // Replaced while its stream is open, then closed to make room: read anew too.
  ASSERT_TRUE(plat_file_replace(kWkibo, header("WKIBO", 76, 1) + std::string(76, 'm')));
  for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);
  ASSERT_EQ(wfc_read(6, 0, 1, rec.data()), 76);
  EXPECT_EQ(rec, std::vector<char>(76, 'm'));
}

TEST_F(Install, TheFileHeaderWinsOverTheCatalogue) {
  // An old KW_WARN.DAT of one 336-byte record, opened through 158 (catalogued 660).
  put("C:\\DATA\\zd001\\KW_WARN.DAT", header("KW_WARN", 336, 1) + std::string(336, 'w'));
  EXPECT_EQ(wfc_recsize(158), 336);
  std::vector<char> buf(660, 0);
  EXPECT_EQ(wfc_read(158, 0, 1, buf.data()), 336);
  EXPECT_EQ(buf[335], 'w');
  wfc_closeall();
  // A 660-byte file read through 254 (336) without a buffer size would overrun: refused.
  put("C:\\DATA\\zd001\\KW_WARN.DAT", header("KW_WARN", 660, 1) + std::string(660, 'v'));
  std::vector<char> small(336, 'k');
  EXPECT_EQ(wfc_read(254, 0, 1, small.data()), -1);
  EXPECT_EQ(small[0], 'k');
  EXPECT_EQ(wfc_read(254, 0, 1, buf.data(), buf.size()), 660);
}

TEST_F(Install, AHeaderWithoutFlagsStillOpensAfterItsFirstClose) {
  put(kWkibo, header("WKIBO", 76, 1, 40, 1, 0) + std::string(76, 'a'));
  std::vector<char> buf(76, 0);
  ASSERT_EQ(wfc_read(6, 0, 1, buf.data()), 76);
  wfc_closeall();
  buf.assign(76, 'b');
  EXPECT_GE(wfc_writ(6, 1, 1, buf.data()), 0);
  wfc_closeall();
  EXPECT_EQ(wfc_rcnt(6), 2);
  EXPECT_EQ(wfc_read(6, 1, 1, buf.data()), 76);
  EXPECT_EQ(buf[75], 'b');
}

TEST_F(Install, ForeignOrCorruptHeadersAreRefusedAndLeftAlone) {
  const struct {
    std::string bytes;
    const char* why;
  } cases[] = {
      {std::string(10, 'x'), "shorter than the header"},
      {header("CCPM", 76, 0), "names another file"},
      {header("WKIBO", 75, 0), "record size 75"},
      {header("WKIBO", 76, 0, 48), "data offset 48"},
      {header("WKIBO", 76, 5) + std::string(76 * 2, 'd'), "record count 5"},
  };
  for (const auto& c : cases) {
    put(kWkibo, c.bytes);
    comp_log(nullptr);
    std::vector<char> buf(76, 'k');
    EXPECT_EQ(wfc_read(6, 0, 1, buf.data()), -1) << c.why;
    EXPECT_EQ(wfc_writ(6, 0, 1, buf.data()), -1) << c.why;
    wfc_closeall();
    EXPECT_EQ(file(kWkibo), c.bytes) << c.why;
    EXPECT_NE(runlog().find(c.why), std::string::npos) << runlog();
  }
}

TEST_F(Install, NumbersOutsideTheCatalogue) {
  char buf[64];
  for (int n : {-1, 300, 32767}) {
    EXPECT_EQ(wfc_read(n, 0, 1, buf), -1);
    EXPECT_EQ(wfc_writ(n, 0, 1, buf), -1);
    EXPECT_EQ(wfc_rcnt(n), -1);
    EXPECT_EQ(wfc_slot(n), nullptr);
    EXPECT_EQ(wfc_open(n), -1);
  }
  EXPECT_EQ(wfc_open(11), 0);  // not catalogued: nothing opened
  EXPECT_EQ(wfc_read(11, 0, 1, buf), -1);
}

TEST_F(Install, FailedWriteNeverClaimsMissingRecords) {
  std::vector<char> rec(76 * 5, 'a');
  ASSERT_EQ(wfc_writ(6, 0, 2, rec.data()), 152);
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit lim = old;
  lim.rlim_cur = 40 + 76 * 3 + 10;  // room for one more record and a bit
  setrlimit(RLIMIT_FSIZE, &lim);
  int32_t r = wfc_writ(6, 2, 3, rec.data());
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(r, -1);
  EXPECT_LE(wfc_rcnt(6), 3);
  wfc_closeall();
  std::string disk = file(kWkibo);
  uint32_t count;
  std::memcpy(&count, disk.data() + 24, 4);
  EXPECT_LE(40 + static_cast<size_t>(count) * 76, disk.size());
}

TEST_F(Install, NamesClearAndProjectChange) {
  EXPECT_EQ(wfc_ftn("WLIST"), 50);
  EXPECT_EQ(wfc_ftn("wlist"), -1);
  EXPECT_EQ(wfc_ftn("KI_WL"), 10);
  EXPECT_EQ(wfc_ftn("KW_WARN"), 158);
  // Entries of a list file: the 9-byte name at the start of each record.
  std::vector<char> wl(188 * 2, 0);
  std::memcpy(wl.data(), "ABCDEFGHI", 9);
  std::memcpy(wl.data() + 188, "W2", 2);
  wfc_writ(50, 0, 2, wl.data());
  char names[2][9];
  ASSERT_EQ(wfc_namelist(50, names, 2), 0);
  EXPECT_EQ(std::string(names[0], 9), "ABCDEFGHI");
  EXPECT_STREQ(names[1], "W2");
  // Clearing an open file closes every open file first.
  wfc_rcnt(6);
  wfc_clear(50);
  EXPECT_EQ(wfc_env.open_streams, 0);
  EXPECT_EQ(file(kWkibo), header("WKIBO", 76, 0));
  EXPECT_FALSE(plat_exists("C:\\DATA\\zd001\\WLIST.DAT"));
  // Changing project writes the headers of the old project's open files.
  std::vector<char> rec(76, 'p');
  wfc_writ(6, 0, 1, rec.data());
  plat_mkdir("C:\\DATA\\zd002");
  ASSERT_EQ(wfc_project_set(2), 0);
  EXPECT_EQ(file(kWkibo).substr(24, 4), std::string("\x01\0\0\0", 4));
}

// A header may not claim more records than a signed 32-bit count holds, even in a (sparse)
// file long enough for them; the store never writes such a count either.
TEST_F(Install, RecordCountsStayWithinSignedThirtyTwoBits) {
  const char* path = "C:\\DATA\\zd001\\KW_KJCW_SAT.DAT";  // number 89, 20-byte records
  const std::string head = header("KW_KJCW_SAT", 20, 0x80000000u);
  put(path, head);
  std::filesystem::resize_file(root.host(path), 40 + 20 * (uintmax_t{1} << 31));
  comp_log(nullptr);
  EXPECT_LE(wfc_rcnt(89), 0);
  char buf[20];
  EXPECT_EQ(wfc_read(89, 0, 1, buf), -1);
  EXPECT_NE(runlog().find("record count 2147483648 is beyond the 2147483647 records"),
            std::string::npos);
  wfc_closeall();
  EXPECT_EQ(std::filesystem::file_size(root.host(path)), 40 + 20 * (uintmax_t{1} << 31));
  std::string kept(40, '\0');
  FILE* f = plat_fopen(path, "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fread(kept.data(), 1, 40, f), 40u);
  std::fclose(f);
  EXPECT_EQ(kept, head);
  plat_remove(path);
  std::vector<char> rec(76 * 2, 'r');
  EXPECT_EQ(wfc_writ(6, INT32_MAX, 1, rec.data()), -1);
  EXPECT_EQ(wfc_writ(6, INT32_MAX - 1, 2, rec.data()), -1);
  EXPECT_EQ(wfc_rcnt(6), 0);
}

// A file cleared and written again by a process that ends before closing it still opens and
// takes writes: it appears whole with its header. A save cut off part-way leaves the old
// records, not a mixture.
TEST_F(Install, AProcessEndedBeforeClosingLeavesFilesThatOpen) {
  std::vector<char> old_recs(76 * 3, 'o');
  ASSERT_EQ(wfc_writ(6, 0, 3, old_recs.data()), 228);
  ASSERT_EQ(wfc_closeall(), 0);
  const std::string before = file(kWkibo);
  for (int cut : {1, 2}) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::vector<char> recs(76 * 500, 'n');
      if (cut == 1) {
        wfc_clear(6);
        wfc_writ(6, 0, 500, recs.data());
      } else {
        plat_fault f;
        f.kind = PLAT_FAULT_EXIT;  // half of the save's write, then the process ends
        f.at = 1;
        plat_fault_set(f);
        wfc_writ(6, 0, 500, recs.data());
      }
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    wfc_project_set(1);
    SCOPED_TRACE(cut);
    if (cut == 1) {
      EXPECT_EQ(file(kWkibo), header("WKIBO", 76, 0));
      std::vector<char> rec(76, 'w');
      EXPECT_EQ(wfc_writ(6, 0, 1, rec.data()), 76);
      EXPECT_EQ(wfc_closeall(), 0);
      ASSERT_EQ(wfc_writ(6, 0, 3, old_recs.data()), 228);
      ASSERT_EQ(wfc_closeall(), 0);
    } else {
      EXPECT_EQ(file(kWkibo), before);
    }
  }
}

// The completion bits in CCPM are put in place after every other file written, whatever the
// slot order, and not at all when one of those files cannot be put in place.
TEST_F(Install, CompletionBitsArePutInPlaceLastAndOnlyAfterTheOthers) {
  const char* kCcpm = "C:\\DATA\\zd001\\CCPM.DAT";
  ccpm_rec c{};
  c.done = CCPM_WALLS | CCPM_FLOORS;
  std::vector<char> elm(static_cast<size_t>(wfc_cat_find(51)->recsize) * 2, 'e');
  // CCPM (slot 7) is written first, a file of a higher slot (SLIST, 51) after it.
  ASSERT_GE(wfc_writ(WF_CCPM, 0, 1, &c), 0);
  ASSERT_GE(wfc_writ(51, 0, 2, elm.data()), 0);
  // The process ends inside the close, at the second file it puts in place: that must be
  // CCPM, whose record then is not on disk.
  pid_t pid = fork();
  if (pid == 0) {
    plat_fault f;
    f.kind = PLAT_FAULT_CALL_EXIT;
    f.call = PLAT_CALL_RENAME;
    f.at = 2;
    plat_fault_set(f);
    wfc_closeall();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 86);
  EXPECT_EQ(file(kCcpm).size(), 40u) << "CCPM went first";
  // A failed commit of the other file keeps CCPM's new record out.
  plat_fault f;
  f.kind = PLAT_FAULT_CALL;
  f.call = PLAT_CALL_RENAME;
  f.at = 1;
  plat_fault_set(f);
  EXPECT_NE(wfc_closeall(), 0);
  plat_fault_clear();
  EXPECT_TRUE(wfc_write_failed());
  EXPECT_EQ(file(kCcpm).size(), 40u);
  wfc_fault_clear();
  // Without a fault both are put in place.
  ASSERT_GE(wfc_writ(WF_CCPM, 0, 1, &c), 0);
  ASSERT_GE(wfc_writ(51, 0, 2, elm.data()), 0);
  EXPECT_EQ(wfc_closeall(), 0);
  EXPECT_EQ(wfc_read_all<ccpm_rec>(WF_CCPM).at(0).done, CCPM_WALLS | CCPM_FLOORS);
  // Clearing bits puts CCPM in place at once; other bits stay.
  ASSERT_EQ(wfc_done_clear(CCPM_FLOORS), 0);
  EXPECT_FALSE(wfc_slot_table()[WF_CCPM].flags & WFC_OPEN);
  ccpm_rec disk{};
  std::memcpy(&disk, file(kCcpm).data() + 40, sizeof disk);
  EXPECT_EQ(disk.done, CCPM_WALLS);
}

// A write that fails names its file and the cause; so does an open the system refuses.
TEST_F(Install, FaultsNameTheFileAndTheCause) {
  std::vector<char> rec(76, 'a');
  plat_fault f;
  f.kind = PLAT_FAULT_NOSPACE;
  f.at = 0;
  plat_fault_set(f);
  EXPECT_LT(wfc_writ(6, 0, 1, rec.data()), 0);
  plat_fault_clear();
  EXPECT_TRUE(wfc_write_failed());
  EXPECT_EQ(std::string(wfc_fault()), "WKIBO.DAT: No space left on device");
  wfc_closeall();
  wfc_fault_clear();
  EXPECT_FALSE(wfc_write_failed());
  EXPECT_EQ(std::string(wfc_fault()), "");
  // A work file the system will not open for writing (a read-only folder or file).
  put("C:\\DATA\\zd001\\SLIST.DAT", header("SLIST", wfc_cat_find(51)->recsize, 0));
  f = plat_fault{};
  f.kind = PLAT_FAULT_OPEN;
  f.at = 1;
  plat_fault_set(f);
  EXPECT_NE(wfc_open(51), 0);
  plat_fault_clear();
  EXPECT_EQ(wfc_open_errno(), EACCES);
  EXPECT_EQ(std::string(wfc_fault()), "SLIST.DAT: Permission denied");
}

// A project folder or work file that is a symbolic link is refused, and nothing is written
// where it points.
TEST_F(Install, LinkedProjectFoldersAndWorkFilesAreRefused) {
  namespace fs = std::filesystem;
  const std::string outside = root.host() + "/outside";
  fs::create_directories(outside);
  fs::create_symlink(outside + "/target.DAT", root.host("C:\\DATA\\zd001\\WKIBO.DAT"));
  EXPECT_NE(wfc_open(6), 0);
  EXPECT_EQ(wfc_open_errno(), ELOOP);
  std::vector<char> rec(76, 'a');
  EXPECT_LT(wfc_writ(6, 0, 1, rec.data()), 0);
  wfc_closeall();
  fs::create_symlink(outside, root.host("C:\\DATA\\zd002"));
  ASSERT_EQ(wfc_project_set(2), 0);
  EXPECT_LT(wfc_writ(6, 0, 1, rec.data()), 0);
  EXPECT_EQ(wfc_rcnt(51), 0);
  EXPECT_EQ(std::string(wfc_fault()), "SLIST.DAT: C:\\DATA\\zd002 is a symbolic link, refused");
  wfc_closeall();
  // The data folder itself a link (found so by the next run): no project below it opens, and
  // the fault names the link.
  fs::create_directories(root.host("C:\\DATA") + "/zd003");
  fs::rename(root.host("C:\\DATA"), root.host() + "/c/REAL");
  fs::create_symlink(root.host() + "/c/REAL", root.host() + "/c/DATA");
  plat_set_root(root.host());
  ASSERT_EQ(wfc_project_set(3), 0);
  EXPECT_LT(wfc_writ(6, 0, 1, rec.data()), 0);
  EXPECT_EQ(wfc_open_errno(), ELOOP);
  EXPECT_EQ(std::string(wfc_fault()), "WKIBO.DAT: C:\\DATA is a symbolic link, refused");
  wfc_closeall();
  EXPECT_TRUE(fs::is_empty(outside)) << "written through a link";
  EXPECT_TRUE(fs::is_empty(root.host() + "/c/REAL/zd003")) << "written through a link";
}

// Temporaries of whole-file writes that a killed run left behind go when the project opens;
// other files stay.
TEST_F(Install, SweepRemovesOnlyTheTemporariesOfWholeFileWrites) {
  put("C:\\DATA\\zd001\\.WKIBO.DAT.kobutmp-Ab12Cd", "torn");
  put("C:\\DATA\\zd001\\.notes.txt", "mine");
  put("C:\\DATA\\zd001\\kobutmp-like.DAT", "mine too");
  EXPECT_EQ(wfc_project_sweep(), 1);
  EXPECT_FALSE(plat_exists("C:\\DATA\\zd001\\.WKIBO.DAT.kobutmp-Ab12Cd"));
  EXPECT_TRUE(plat_exists("C:\\DATA\\zd001\\.notes.txt"));
  EXPECT_TRUE(plat_exists("C:\\DATA\\zd001\\kobutmp-like.DAT"));
}

// A program of results puts its files in place without syncs of their own; the completion
// bits follow one synced claim of them all, and when that sync fails the bits stay clear while
// the files stay whole.
TEST_F(Install, ResultFilesAreSyncedOnceBeforeTheBitsThatClaimThem) {
  put("C:\\DATA\\zd001\\CCPM.DAT", header("CCPM", 296, 0));
  wfc_sync_at_bits(true);
  std::vector<char> rec(76 * 2, 'a');
  ccpm_rec c{};
  c.done = 1;
  plat_fault f;
  f.kind = PLAT_FAULT_CALL;
  f.call = PLAT_CALL_SYNC;
  f.at = 1;
  plat_fault_set(f);
  ASSERT_EQ(wfc_writ(6, 0, 2, rec.data()), 152);
  ASSERT_EQ(wfc_writ(WF_CCPM, 0, 1, &c), 296);
  EXPECT_EQ(wfc_closeall(), -1);
  EXPECT_TRUE(plat_fault_counters().fired);
  plat_fault_clear();
  EXPECT_EQ(file(kWkibo).size(), 40u + 2 * 76) << "the result file is in place";
  EXPECT_EQ(file("C:\\DATA\\zd001\\CCPM.DAT"), header("CCPM", 296, 0)) << "the bits were written";
  EXPECT_NE(runlog().find("could not be synced"), std::string::npos) << runlog();
  // With the sync in order the bits are written; no file had a sync of its own.
  ASSERT_EQ(wfc_writ(6, 0, 2, rec.data()), 152);
  ASSERT_EQ(wfc_rcnt(20), 0);  // made new, holding its header only
  ASSERT_EQ(wfc_writ(WF_CCPM, 0, 1, &c), 296);
  EXPECT_EQ(wfc_closeall(), 0);
  // The claim of the result file and of CCPM with its bytes, and the folder with every name
  // (never the whole file system): CCPM needs no sync of its own; the file made new holding
  // only its header is not claimed (lost, it opens as new again).
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_SYNC], 2);
  EXPECT_EQ(wfc_rcnt(WF_CCPM), 1);
  wfc_sync_at_bits(false);
}

// Under the bits' rule the ninth open makes room without putting CCPM in place: its bits are
// written once, at the end, with one sync of the files before them.
TEST_F(Install, MakingRoomForAStreamLeavesTheBitsForTheirEnd) {
  put("C:\\DATA\\zd001\\CCPM.DAT", header("CCPM", 296, 0));
  wfc_sync_at_bits(true);
  ccpm_rec c{};
  c.done = 1;
  ASSERT_EQ(wfc_writ(WF_CCPM, 0, 1, &c), 296);
  int opened = 0;
  for (int n = 0; n < WFC_SLOTS && opened < 2 * WFC_MAX_OPEN; ++n) {
    const wfc_cat_entry* e = wfc_cat_find(n);
    if (n == WF_CCPM || !e || wfc_cat_in_use(n) != n || e->recsize <= 0) continue;
    std::vector<char> rec(static_cast<size_t>(e->recsize), 'r');
    ASSERT_GE(wfc_writ(n, 0, 1, rec.data()), 0) << n;
    ++opened;
  }
  EXPECT_EQ(file("C:\\DATA\\zd001\\CCPM.DAT"), header("CCPM", 296, 0)) << "the bits wait for their end";
  plat_fault_clear();
  EXPECT_EQ(wfc_closeall(), 0);
  EXPECT_EQ(wfc_rcnt(WF_CCPM), 1);
  // The claim of the files written and of CCPM, and the folder with their names: one durable
  // point, whatever the number of files.
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_SYNC], 2);
  EXPECT_GE(opened, WFC_MAX_OPEN + 1);
  wfc_sync_at_bits(false);
}

// A whole-file write of the records a file holds, unchanged, writes nothing: no temporary
// file, no rename. A later write in the same open that changes something replaces the file
// whole, starting from the records written so far.
TEST_F(Install, AFileRewrittenUnchangedMakesNoTemporaryFile) {
  const std::string path = plat_host_path(kWkibo);
  std::vector<char> recs(76 * 3, 'o');
  ASSERT_EQ(wfc_writ(6, 0, 3, recs.data()), 228);
  ASSERT_EQ(wfc_closeall(), 0);
  const std::string held = file(kWkibo);
  auto inode = [&] {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  const ino_t was = inode();
  plat_fault_clear();
  ASSERT_EQ(wfc_writ(6, 0, 3, recs.data()), 228);
  ASSERT_EQ(wfc_writ(6, 1, 1, recs.data()), 76);  // again as it is
  ASSERT_EQ(wfc_closeall(), 0);
  EXPECT_EQ(file(kWkibo), held);
  EXPECT_EQ(inode(), was);
  EXPECT_EQ(plat_fault_counters().writes, 0);
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_RENAME], 0);

  // Unchanged at first, then record 1 changed and a record added: one replace.
  std::vector<char> one(76, 'x');
  ASSERT_EQ(wfc_writ(6, 0, 3, recs.data()), 228);
  ASSERT_EQ(wfc_writ(6, 1, 1, one.data()), 76);
  ASSERT_EQ(wfc_writ(6, 3, 1, one.data()), 76);
  char back[76];
  ASSERT_EQ(wfc_read(6, 2, 1, back), 76);
  EXPECT_EQ(std::string(back, 76), std::string(76, 'o'));
  ASSERT_EQ(wfc_closeall(), 0);
  const std::string o76(76, 'o'), x76(76, 'x');
  EXPECT_EQ(file(kWkibo), header("WKIBO", 76, 4) + o76 + x76 + o76 + x76);
  EXPECT_NE(inode(), was);
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_RENAME], 1);
}

// A whole-file write is compared with the file piece by piece: a change in the first byte, in
// the first byte of a later piece or in the last byte is written.
TEST_F(Install, AFileRewrittenWithOneByteChangedIsWritten) {
  constexpr int32_t kCount = 1000;  // 76,000 bytes of records: more than one piece
  for (const size_t at : {size_t{0}, size_t{65536}, size_t{76 * kCount - 1}}) {
    SCOPED_TRACE(at);
    std::vector<char> recs(76 * kCount, 'o');
    ASSERT_EQ(wfc_writ(6, 0, kCount, recs.data()), 76 * kCount % 32000);
    ASSERT_EQ(wfc_closeall(), 0);
    recs[at] = 'x';
    ASSERT_EQ(wfc_writ(6, 0, kCount, recs.data()), 76 * kCount % 32000);
    ASSERT_EQ(wfc_closeall(), 0);
    EXPECT_EQ(file(kWkibo), header("WKIBO", 76, kCount) + std::string(recs.begin(), recs.end()));
  }
}

// Under the one sync before the completion bits, a cleared file is emptied where it stands
// (the same file, the header of an empty one) and its next records go in place: no removal,
// no new file, no rename. A file with a second name is removed, the other name keeping its
// records; outside that rule a clear removes the file, as the input program's do.
TEST_F(Install, ClearedResultFilesAreEmptiedWhereTheyStand) {
  const std::string path = plat_host_path(kWkibo);
  const std::string empty = header("WKIBO", 76, 0, 40, 1, 3);
  std::vector<char> recs(76 * 3, 'o');
  auto inode = [&] {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  auto fill = [&] {
    ASSERT_EQ(wfc_writ(6, 0, 3, recs.data()), 228);
    ASSERT_EQ(wfc_closeall(), 0);
  };
  fill();
  wfc_sync_at_bits(true);
  const ino_t was = inode();
  plat_fault_clear();
  ASSERT_EQ(wfc_clear(6), 0);
  EXPECT_EQ(file(kWkibo), empty);
  EXPECT_EQ(inode(), was);
  EXPECT_EQ(wfc_rcnt(6), 0);
  std::vector<char> next(76 * 2, 'n');
  ASSERT_EQ(wfc_writ(6, 0, 2, next.data()), 152);
  ASSERT_EQ(wfc_closeall(), 0);
  EXPECT_EQ(file(kWkibo), header("WKIBO", 76, 2) + std::string(next.begin(), next.end()));
  EXPECT_EQ(inode(), was);
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_UNLINK], 0);
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_RENAME], 0);

  // A second name: removed, and the other name keeps what it held.
  const std::string other = path + ".other";
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  const std::string held = file(kWkibo);
  ASSERT_EQ(wfc_clear(6), 0);
  EXPECT_EQ(inode(), ino_t{0});
  std::string kept;
  ASSERT_TRUE(plat_file_read_all_host(other, kept));
  EXPECT_EQ(kept, held);
  ::unlink(other.c_str());

  wfc_sync_at_bits(false);
  fill();
  ASSERT_EQ(wfc_clear(6), 0);
  EXPECT_EQ(inode(), ino_t{0});
}

// A result file that holds no records is written in place: no temporary, no rename. Ended
// part-way, it still holds no records; one that holds records is replaced whole, so a cut
// leaves its old records.
TEST_F(Install, EmptyResultFilesAreWrittenInPlaceAndACutLeavesThemEmpty) {
  wfc_sync_at_bits(true);
  std::vector<char> old_recs(76 * 3, 'o');
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "holding records" : "empty");
    wfc_clear(6);
    ASSERT_EQ(wfc_closeall(), 0);
    if (held) {
      ASSERT_EQ(wfc_writ(6, 0, 3, old_recs.data()), 228);
      ASSERT_EQ(wfc_closeall(), 0);
    }
    const std::string before = file(kWkibo);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      plat_fault f;
      f.kind = PLAT_FAULT_EXIT;  // half of the write, then the process ends
      f.at = 1;
      plat_fault_set(f);
      std::vector<char> recs(76 * 500, 'n');
      wfc_writ(6, 0, 500, recs.data());
      wfc_closeall();  // the records held until the close are written there
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 86);
    wfc_project_set(1);
    EXPECT_EQ(wfc_rcnt(6), held ? 3 : 0);
    if (held) {
      EXPECT_EQ(file(kWkibo), before);
    }
    // Uncut, the write puts the records in place; renamed only when the file held some.
    plat_fault_clear();
    std::vector<char> recs(76 * 4, 'w');
    ASSERT_EQ(wfc_writ(6, 0, 4, recs.data()), 304);
    ASSERT_EQ(wfc_closeall(), 0);
    EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_RENAME], held ? 1 : 0);
    EXPECT_EQ(file(kWkibo), header("WKIBO", 76, 4) + std::string(recs.begin(), recs.end()));
  }
  wfc_sync_at_bits(false);
}

// Under the bits' rule a step's writes are held until the close, which writes each file in one
// piece: a full disk fails that close, which names the file and leaves it as it was.
// Under the bits' rule the ninth open sets the streams written in place aside: their records
// and headers are written once, at the real close, however often the stream is set aside and
// taken up again; another slot naming the same file, opened meanwhile, sees them.
TEST_F(Install, StreamsSetAsideByTheNinthOpenAreWrittenOnceAtTheirClose) {
  put("C:\\DATA\\zd001\\KW_WARN.DAT", header("KW_WARN", 336, 0));
  wfc_sync_at_bits(true);
  std::vector<char> recs(76 * 2, 'a');
  ASSERT_EQ(wfc_writ(6, 0, 2, recs.data()), 152);
  const std::string before = file(kWkibo);
  plat_fault_clear();
  for (int round = 0; round < 3; ++round) {
    for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);  // the ninth sets WKIBO aside
    EXPECT_LE(wfc_env.open_streams, WFC_MAX_OPEN);
    std::fill(recs.begin(), recs.end(), static_cast<char>('b' + round));
    ASSERT_EQ(wfc_writ(6, 1, 2, recs.data()), 152);  // taken up again
  }
  EXPECT_EQ(file(kWkibo), before) << "nothing written before the close";
  const int writes = plat_fault_counters().writes;
  std::vector<char> warn(336, 'w');
  ASSERT_EQ(wfc_writ(158, 0, 1, warn.data()), 336);
  for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);  // KW_WARN set aside through 158
  EXPECT_EQ(wfc_rcnt(254), 1) << "the same file through another slot";
  std::vector<char> got(336, 'x');
  ASSERT_EQ(wfc_read(254, 0, 1, got.data(), got.size()), 336);
  EXPECT_EQ(got[0], 'w');
  ASSERT_EQ(wfc_closeall(), 0);
  EXPECT_EQ(file(kWkibo), header("WKIBO", 76, 3) + std::string(76, 'a') + std::string(76 * 2, 'd'));
  EXPECT_LE(plat_fault_counters().writes - writes, 6) << "one write of records and header per file";
  wfc_sync_at_bits(false);

  // A program that ends without closing leaves a stream set aside as its close would have.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    wfc_sync_at_bits(true);
    std::vector<char> rec(76, 'e');
    wfc_writ(6, 3, 1, rec.data());  // in place, held
    for (int n : {20, 21, 22, 23, 24, 25, 26, 27}) wfc_rcnt(n);
    std::exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(file(kWkibo),
            header("WKIBO", 76, 4) + std::string(76, 'a') + std::string(76 * 2, 'd') + std::string(76, 'e'));
}

TEST_F(Install, HeldWritesFailAtTheCloseAndLeaveTheFileAsItWas) {
  wfc_sync_at_bits(true);
  std::vector<char> recs(76 * 3, 'o');
  ASSERT_EQ(wfc_writ(6, 0, 3, recs.data()), 228);
  ASSERT_EQ(wfc_closeall(), 0);
  const std::string before = file(kWkibo);
  std::fill(recs.begin(), recs.end(), 'n');
  plat_fault f;
  f.kind = PLAT_FAULT_NOSPACE;
  f.at = 0;
  plat_fault_set(f);
  EXPECT_EQ(wfc_writ(6, 1, 1, recs.data()), 76);  // in place, held
  EXPECT_EQ(plat_fault_counters().writes, 0);
  EXPECT_NE(wfc_closeall(), 0);
  plat_fault_clear();
  EXPECT_TRUE(wfc_write_failed());
  EXPECT_EQ(std::string(wfc_fault()), "WKIBO.DAT: No space left on device");
  EXPECT_EQ(file(kWkibo), before);
  wfc_fault_clear();
  wfc_sync_at_bits(false);
}

namespace {
const char* kClaim = "C:\\DATA\\zd001\\CLAIM.TXT";
const char* kSlist = "C:\\DATA\\zd001\\SLIST.DAT";

// The boot id as if the machine had started again, back to its own at the end of a test.
struct boot_as {
  explicit boot_as(const char* id) { plat_boot_id_set(id); }
  ~boot_as() { plat_boot_id_set(""); }
};

// A run of a program of results: records of slot n put in place and the bits set after them.
void results_run(int n, char fill, int32_t done) {
  wfc_sync_at_bits(true);
  std::vector<char> recs(static_cast<size_t>(wfc_cat_find(n)->recsize) * 3, fill);
  ASSERT_GE(wfc_writ(n, 0, 3, recs.data()), 0);
  ccpm_rec c{};
  c.done = done;
  ASSERT_GE(wfc_writ(WF_CCPM, 0, 1, &c), 0);
  ASSERT_EQ(wfc_closeall(), 0);
  wfc_sync_at_bits(false);
}
}  // namespace

// Result files are claimed, not synced: the bits follow a claim naming each file with its size
// and digest. After another boot the claim is checked before any bit is trusted: a file not as
// claimed clears every bit with one line saying why; in the same boot nothing is checked.
TEST_F(Install, AClaimOfAnotherBootKeepsTheBitsOnlyWhileEveryFileIsAsClaimed) {
  const std::string kWalls = kWkibo;
  const std::string kCcpm = "C:\\DATA\\zd001\\CCPM.DAT";
  std::string ccpm_before;
  struct change {
    const char* what;
    std::function<void()> make;
    const char* boot;    // the boot the project opens in
    bool kept;           // the bits stand
    const char* logged;  // in the line that says why, or nullptr for none
  };
  const std::vector<change> cases = {
      {"as claimed", [&]() {}, "boot-b", true, nullptr},
      {"a file changed", [&]() {
         std::string b = file(kWalls);
         b[50] ^= 1;
         put(kWalls, b);
       }, "boot-b", false, "WKIBO.DAT is not as it was written"},
      {"a file cut", [&]() { put(kWalls, file(kWalls).substr(0, 60)); }, "boot-b", false,
       "WKIBO.DAT holds 60 bytes"},
      {"a file missing", [&]() { plat_remove(kWalls); }, "boot-b", false, "WKIBO.DAT is missing"},
      {"a file of an earlier run of the boot changed", [&]() {
         put(kSlist, file(kSlist).substr(0, 41));
       }, "boot-b", false, "SLIST.DAT holds 41 bytes"},
      {"the claim damaged", [&]() { put(kClaim, "kobu claim 1\nboot boot-a\nrubbish\n"); }, "boot-b",
       false, "CLAIM.TXT is damaged"},
      {"no claim", [&]() {
         plat_remove(kClaim);
         put(kWalls, file(kWalls).substr(0, 60));
       }, "boot-b", true, nullptr},
      {"a file changed in the same boot", [&]() { put(kWalls, file(kWalls).substr(0, 60)); },
       "boot-a", true, nullptr},
      // CCPM is claimed with its bytes and synced only with its claim: lost, it is put back.
      {"the bits lost, left holding zeros", [&]() { put(kCcpm, std::string(300, '\0')); }, "boot-b", true, nullptr},
      {"the bits lost, the file before them kept", [&]() { put(kCcpm, ccpm_before); }, "boot-b", true, nullptr},
      // A save that put another CCPM in place since holds the bits it wrote.
      {"the bits replaced by a later save", [&]() { ASSERT_TRUE(plat_file_replace(kCcpm, ccpm_before)); }, "boot-b",
       false, nullptr},
      // A program that saves a claimed file with its own sync writes no claim: its save stands,
      // and the bits that rested on the file as claimed go.
      {"rewritten by a program that syncs its own", [&]() {
         std::vector<char> recs(76 * 2, 'd');
         ASSERT_GE(wfc_writ(6, 0, 2, recs.data()), 0);
         ASSERT_EQ(wfc_closeall(), 0);
       }, "boot-b", false, "WKIBO.DAT is not as it was written"},
  };
  for (const change& c : cases) {
    SCOPED_TRACE(c.what);
    boot_as first("boot-a");
    wfc_clear(6);
    wfc_clear(51);
    plat_remove(kClaim);
    ASSERT_EQ(wfc_closeall(), 0);
    results_run(51, 's', CCPM_WALLS);                // an earlier run of the boot
    ccpm_before = file(kCcpm);
    results_run(6, 'w', CCPM_WALLS | CCPM_FLOORS);  // and this one: the claim holds both
    const std::string claim = file(kClaim);
    ASSERT_NE(claim.find(" SLIST.DAT\n"), std::string::npos) << claim;
    ASSERT_NE(claim.find(" WKIBO.DAT\n"), std::string::npos) << claim;
    c.make();
    comp_log(nullptr);
    plat_boot_id_set(c.boot);
    ASSERT_EQ(wfc_project_set(1), 0);
    const bool replaced = std::string(c.what) == "the bits replaced by a later save";
    EXPECT_EQ(wfc_read_all<ccpm_rec>(WF_CCPM).at(0).done,
              replaced ? CCPM_WALLS : c.kept ? CCPM_WALLS | CCPM_FLOORS : 0);
    const std::string log = runlog();
    if (std::string(c.what).rfind("the bits lost", 0) == 0) {
      EXPECT_NE(log.find("CCPM.DAT put back as claimed before the machine last started"), std::string::npos) << log;
    }
    if (c.logged) {
      EXPECT_NE(log.find(std::string("every completion bit cleared, the steps run again: of the results "
                                     "claimed before the machine last started ") + c.logged),
                std::string::npos) << log;
    } else {
      EXPECT_EQ(log.find("completion bit"), std::string::npos) << log;
    }
    // Checked, the claim goes; in the same boot it stays for the next run to add to.
    EXPECT_EQ(plat_exists(kClaim), std::string(c.boot) == "boot-a");
  }
}

// A kill at any sync or rename of the bits' write leaves the old claim or the new one, and bits
// never newer than the claim: the project opens after another boot with the bits either left
// or set.
TEST_F(Install, AKillWhileClaimingLeavesTheOldClaimOrTheNewOneBeforeTheBits) {
  boot_as first("boot-a");
  results_run(51, 's', CCPM_WALLS);
  const std::string old_claim = file(kClaim);
  const std::string old_ccpm = file("C:\\DATA\\zd001\\CCPM.DAT");
  std::string new_claim;
  int kills = 0;
  for (plat_fs_call call : {PLAT_CALL_SYNC, PLAT_CALL_RENAME})
    for (int at = 1;; ++at) {
      SCOPED_TRACE(std::string(call == PLAT_CALL_SYNC ? "sync " : "rename ") + std::to_string(at));
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        plat_fault f;
        f.kind = PLAT_FAULT_CALL_EXIT;
        f.call = call;
        f.at = at;
        plat_fault_set(f);
        results_run(6, 'w', CCPM_WALLS | CCPM_FLOORS);
        _exit(0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      wfc_closeall();
      const std::string claim = file(kClaim);
      const int32_t done = wfc_read_all<ccpm_rec>(WF_CCPM).at(0).done;
      if (WEXITSTATUS(status) == 0) {  // past the last such call: the run ended
        EXPECT_EQ(done, CCPM_WALLS | CCPM_FLOORS);
        new_claim = claim;
      } else {
        ASSERT_EQ(WEXITSTATUS(status), 86);
        ++kills;
        EXPECT_TRUE(claim == old_claim || claim.find(" WKIBO.DAT\n") != std::string::npos) << claim;
        if (done != CCPM_WALLS) {
          EXPECT_EQ(done, CCPM_WALLS | CCPM_FLOORS);
          EXPECT_NE(claim.find(" WKIBO.DAT\n"), std::string::npos) << "bits set before their claim";
        }
        // After another boot, with the files as the kill left them, the bits stand as found.
        {
          boot_as other("boot-b");
          ASSERT_EQ(wfc_project_set(1), 0);
          EXPECT_EQ(wfc_read_all<ccpm_rec>(WF_CCPM).at(0).done, done);
          EXPECT_FALSE(plat_exists(kClaim));
          wfc_closeall();
        }
        plat_boot_id_set("boot-a");
      }
      // Back to the state before the run.
      wfc_clear(6);
      wfc_closeall();
      put(kClaim, old_claim);
      put("C:\\DATA\\zd001\\CCPM.DAT", old_ccpm);
      wfc_project_set(1);
      if (WEXITSTATUS(status) == 0) break;
    }
  EXPECT_GE(kills, 4);  // the claim's sync and rename, the folder's, CCPM's rename
  EXPECT_NE(new_claim.find(" WKIBO.DAT\n"), std::string::npos);
}
