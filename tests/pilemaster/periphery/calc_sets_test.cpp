// The data sets of the calculation arrays, the matrix writers and the dumps: the member tables
// against the af catalogue, loading, releasing and empty set-up with their messages, the
// members that differ from the rules, the refusal of a damaged file, and the writers' records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "pilemaster/dataset/ds_read.h"
#include "pilemaster/dataset/pm_image.h"
#include "pilemaster/periphery/calc_sets.h"
#include "pilemaster/periphery/mat_write.h"
#include "platform/plat_path.h"
#include "tests/pilemaster/af_folder.h"

namespace {

constexpr int kFolder = pm_test::AfFolder::kFolder;

class CalcSets : public pm_test::AfFolder {
 protected:
  void TearDown() override {
    cs_reset();
    af_close_every();
  }
};

// Every member reads the file the catalogue names, with the record size of its element; the
// sets have the members the layer lists.
TEST_F(CalcSets, MembersNameTheirFilesAsTheCatalogueDoes) {
  const struct {
    cs_set set;
    size_t members;
  } sets[] = {{cs_set::zcm2, 152}, {cs_set::op1, 10}, {cs_set::cmt, 35}};
  for (const auto& s : sets) {
    const std::vector<cs_member>& t = cs_table(s.set);
    ASSERT_EQ(t.size(), s.members);
    std::set<int> numbers;
    for (const cs_member& m : t) {
      SCOPED_TRACE(m.name);
      EXPECT_TRUE(numbers.insert(m.mno).second) << "twice";
      EXPECT_STREQ(af_table[m.file].name, m.fname);
      EXPECT_EQ(af_recsize(m.file), m.size);
      EXPECT_EQ(cs_find(s.set, m.mno), &m);
    }
  }
  // The files 92-97 have 64-byte records (their members' elements).
  for (int f = 92; f <= 97; ++f) EXPECT_EQ(af_recsize(f), 64) << f;
  EXPECT_EQ(cs_find(cs_set::zcm2, 20), nullptr);
}

TEST_F(CalcSets, ALoadKeepsItsArrayAndAReleaseFreesOnlyItsMember) {
  make(127, 3);  // CNEL, 328-byte records
  make(81, 2);   // WWL
  EXPECT_EQ(CM2DSET(1, 1, 1, 18, 1), 0);
  EXPECT_EQ(CM2DSET(1, 1, 1, 21, 1), 0);
  auto* cnel = static_cast<unsigned char*>(cs_data(cs_set::zcm2, 18));
  ASSERT_NE(cnel, nullptr);
  EXPECT_EQ(cs_count(cs_set::zcm2, 18), 3);
  EXPECT_EQ(cnel[2 * 328 + 5], 3);
  // Loaded again, with other counts: the first array stays.
  cnel[0] = 99;
  EXPECT_EQ(CM2DSET(4, 4, 9, 18, 1), 0);
  EXPECT_EQ(cs_data(cs_set::zcm2, 18), cnel);
  EXPECT_EQ(cnel[0], 99);
  EXPECT_EQ(CM2DSET(1, 1, 1, 18, 0), 0);
  EXPECT_EQ(cs_data(cs_set::zcm2, 18), nullptr);
  EXPECT_NE(cs_data(cs_set::zcm2, 21), nullptr);
  // A file without records: the not-found line, the member absent; FLR and SSC say nothing.
  make(132, 0);
  EXPECT_EQ(printed([] { EXPECT_EQ(CM2DSET(1, 1, 1, 40, 1), 0); }), "");
  make(83, 0);
  EXPECT_EQ(printed([] { EXPECT_EQ(CM2DSET(1, 1, 1, 22, 1), 0); }), "=====<< File not find MNO[22] >>=======\n");
  EXPECT_EQ(cs_data(cs_set::zcm2, 22), nullptr);
}

TEST_F(CalcSets, ModesAndNumbersNotListedSaySo) {
  const struct {
    int (*fn)(int, int, int, int, int);
    int mno, mode;
    const char* said;
  } cases[] = {
      {CM2DSET, 18, 3, ""},
      {OP1DSET, 200, 3, "=====<<<< Function PARA ERROR in OP1DSET[200]\n"},
      {CMTDSET, 230, -1, "=====<<<< Function PARA ERROR in CMTDSET[230]\n"},
      {CM2DSET, 20, 0, "=====<<<<(111) PARA ERROR in CM2DSET[20]\n"},
      {CM2DSET, 20, 1, "=====<<<< PARA ERROR in CM2DSET[20]\n"},
      {CM2DSET, 21, 2, "=====<<<<(222) PARA ERROR in CM2DSET[21]\n"},  // WWL has no empty set-up
      {OP1DSET, 210, 0, "=====<<<< (FREE)PARA ERROR in OP1DSET[210]\n"},
      {OP1DSET, 210, 1, "=====<<<< (READ)PARA ERROR in OP1DSET[210]\n"},
      {CMTDSET, 258, 2, "=====<<<< (ALLOC)PARA ERROR in CMTDSET[258]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mno) + " mode " + std::to_string(c.mode));
    EXPECT_EQ(printed([&] { EXPECT_EQ(c.fn(2, 2, 2, c.mno, c.mode), 0); }), c.said);
  }
}

TEST_F(CalcSets, AnEmptySetUpOfNoStoreys) {
  // Flat members stay absent: A! members say so, A members do not; grids keep their margins.
  EXPECT_EQ(printed([] { EXPECT_EQ(CM2DSET(0, 0, 0, 212, 2), 0); }), "=====<< File not find MNO[212] >>=======\n");
  EXPECT_EQ(printed([] { EXPECT_EQ(CM2DSET(0, 0, 0, 18, 2), 0); }), "");
  EXPECT_EQ(cs_data(cs_set::zcm2, 18), nullptr);
  EXPECT_EQ(printed([] { EXPECT_EQ(CMTDSET(0, 0, 0, 250, 2), 0); }), "=====<< File not find MNO[250] >>=======\n");
  EXPECT_EQ(CM2DSET(0, 0, 0, 41, 2), 0);  // FCX: 2 x 2 x 2 records
  auto* fcx = static_cast<ds_grid3>(cs_data(cs_set::zcm2, 41));
  ASSERT_NE(fcx, nullptr);
  EXPECT_EQ(fcx[1][1][320 + 319], 0);
  // WHQT: two rows of nst + 2 records, as loaded.
  EXPECT_EQ(CM2DSET(0, 0, 3, 76, 2), 0);
  auto* whqt = static_cast<ds_grid2>(cs_data(cs_set::zcm2, 76));
  ASSERT_NE(whqt, nullptr);
  EXPECT_EQ(whqt[1][4 * 8 + 7], 0);  // the last of its nst + 2 records
  // A member there: the warning, but for CMT members 248-257.
  EXPECT_EQ(printed([] { EXPECT_EQ(CM2DSET(0, 0, 3, 76, 2), 0); }),
            "WARNING:MF[76] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n");
  EXPECT_EQ(CMTDSET(0, 0, 2, 250, 2), 0);
  EXPECT_EQ(printed([] { EXPECT_EQ(CMTDSET(0, 0, 2, 250, 2), 0); }), "");
  // TSSRCL takes nx + ny records: none for nx = ny = 0, silently.
  EXPECT_EQ(printed([] { EXPECT_EQ(CMTDSET(0, 0, 5, 398, 2), 0); }), "");
  EXPECT_EQ(cs_data(cs_set::cmt, 398), nullptr);
  EXPECT_EQ(CMTDSET(2, 3, 0, 398, 2), 0);
  EXPECT_EQ(cs_count(cs_set::cmt, 398), 5);
  EXPECT_EQ(printed([] { EXPECT_EQ(CMTDSET(2, 3, 0, 398, 2), 0); }),
            "WARNING:MF[398] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n");
  // FTGP97S: one record, whatever the counts.
  EXPECT_EQ(CMTDSET(9, 9, 9, 399, 2), 0);
  EXPECT_EQ(cs_count(cs_set::cmt, 399), 1);
}

TEST_F(CalcSets, MembersThatReadOtherwise) {
  // bahyo: nst records when its file holds fewer, the first ones from the file.
  make(212, 2);
  EXPECT_EQ(CM2DSET(1, 1, 5, 212, 1), 0);
  EXPECT_EQ(cs_count(cs_set::zcm2, 212), 5);
  const auto* bahyo = static_cast<const unsigned char*>(cs_data(cs_set::zcm2, 212));
  EXPECT_EQ(bahyo[104 + 7], 2);
  EXPECT_EQ(bahyo[2 * 104 + 7], 0);
  // FO1SRKE: set up empty, then its records read.
  make(206, 3);
  EXPECT_EQ(OP1DSET(0, 0, 4, 206, 2), 0);
  const auto* srke = static_cast<const unsigned char*>(cs_data(cs_set::op1, 206));
  EXPECT_EQ(srke[2 * 1152], 3);
  EXPECT_EQ(srke[3 * 1152], 0);
  // FTCSTL: as many records as Q5CSTL.DAT holds, from TCSTL.DAT.
  make(44, 2);
  make(235, 4);
  EXPECT_EQ(CMTDSET(0, 0, 0, 235, 1), 0);
  EXPECT_EQ(cs_count(cs_set::cmt, 235), 2);
  // CNT's progress lines.
  make(121, 1);
  EXPECT_EQ(printed([] { EXPECT_EQ(CM2DSET(0, 0, 0, 19, 1), 0); }),
            "cm2dset(MCNT)======(1)\ncm2dset(MCNT)======(2)\nrcnt=[1]\ncm2dset(MCNT)======(3)\n"
            "cm2dset(MCNT)======(4)\ncm2dset(MCNT)======(5)\nmalloc size=[48]\ncm2dset(MCNT)======(6)\n"
            "cm2dset(MCNT)======(7)\ncm2dset(MCNT)======(8)\ncm2dset(MCNT)======(9)\n");
  EXPECT_EQ(printed([] { EXPECT_EQ(CM2DSET(0, 0, 0, 19, 1), 0); }), "cm2dset(MCNT)======(1)\ncm2dset(MCNT)======(9)\n");
  // CRSL says its storeys first.
  make(88, 0);
  const std::string crsl = printed([] { EXPECT_EQ(CM2DSET(0, 0, 2, 123, 1), 0); });
  EXPECT_EQ(crsl.rfind("ZZZZZ[2]\n", 0), 0u) << crsl;
}

// Q5WHQ.DAT holds WHQX (nst rows of ny + 1), WHQT's X row (nst), WHQY (nst rows of nx + 1) and
// WHQT's Y row: each member takes its part.
TEST_F(CalcSets, TheThreeWhqMembersShareTheirFile) {
  const int nx = 2, ny = 1, nst = 2;
  const int total = nst * (nx + ny + 3) + nst;  // 14
  ASSERT_EQ(af_open_path(131, kFolder, 1, path(131).c_str()), 0);
  for (int r = 0; r < total; ++r) {
    const int32_t v[2] = {r, -r};
    ASSERT_EQ(af_writn(131, r, const_cast<int32_t*>(v), 1), 1);
  }
  ASSERT_EQ(CM2DSET(nx, ny, nst, 39, 1), 0);
  ASSERT_EQ(CM2DSET(nx, ny, nst, 75, 1), 0);
  ASSERT_EQ(CM2DSET(nx, ny, nst, 76, 1), 0);
  auto rec = [](int mno, int row, int k) {
    int32_t v = 0;
    std::memcpy(&v, static_cast<ds_grid2>(cs_data(cs_set::zcm2, mno))[row] + 8 * k, 4);
    return v;
  };
  EXPECT_EQ(rec(39, 0, 0), 0);
  EXPECT_EQ(rec(39, 1, 1), 3);                 // storey 1, position 1: record (ny + 1) + 1
  EXPECT_EQ(rec(76, 0, 0), nst * (ny + 1));    // WHQT's X row from record 4
  EXPECT_EQ(rec(75, 0, 0), nst * (ny + 2));    // WHQY from record 6
  EXPECT_EQ(rec(75, 1, 2), nst * (ny + 2) + 5);
  EXPECT_EQ(rec(76, 1, 1), nst * (nx + ny + 3) + 1);  // WHQT's Y row from record 12
}

TEST_F(CalcSets, ADamagedFileAndAnAllocationFailureLeaveTheMemberAbsent) {
  make(127, 3);
  af_close(127, kFolder);
  // The header claims 3 records; the file is cut to hold one.
  std::filesystem::resize_file(root_.host(path(127)), 32 + 328);
  ASSERT_EQ(af_open_path(127, kFolder, 0, path(127).c_str()), 0);
  const std::string said = printed([] { EXPECT_EQ(CM2DSET(1, 1, 1, 18, 1), -2); });
  EXPECT_EQ(said, "=====<< File size error MNO[18] CNT[3] RECORDS[1] >>=======\n");
  EXPECT_EQ(cs_data(cs_set::zcm2, 18), nullptr);
  // More memory than a set may take: the allocation message, -1.
  EXPECT_EQ(printed([] { EXPECT_EQ(CM2DSET(0, 0, 100000000, 214, 2), -1); }), "== Malloc Eroor !! in cm2dset(bma) ==\n");
  EXPECT_EQ(cs_data(cs_set::zcm2, 214), nullptr);
  EXPECT_EQ(printed([] { EXPECT_EQ(CMTDSET(30000, 30000, 30000, 231, 2), -1); }),
            "== Malloc Eroor !! in cmtdset(TFRM60) ==\n");
  EXPECT_EQ(printed([] { EXPECT_EQ(CM2DSET(0, 0, 100, 29, 2), 0); }), "");  // GCMQ
  EXPECT_EQ(printed([] { EXPECT_EQ(CM2DSET(0, 0, 100000000, 36, 2), -1); }), "== Malloc Eroor !! in frmdset(FCRG) ==\n");
}

TEST_F(CalcSets, AClearForgetsWithoutFreeing) {
  EXPECT_EQ(CM2DSET(0, 0, 2, 18, 2), 0);
  void* kept = cs_data(cs_set::zcm2, 18);
  ASSERT_NE(kept, nullptr);
  cm2_clear();
  EXPECT_EQ(cs_data(cs_set::zcm2, 18), nullptr);
  std::free(kept);  // nothing else holds it now
}

// The writers work on the folder's own files (ad001 of the current directory), which a delete
// removes.
TEST_F(CalcSets, TheWritersPackTheGridInOneWrite) {
  af_close_every();
  char buf[4096];
  const std::string cwd = getcwd(buf, sizeof buf) ? buf : ".";
  ASSERT_EQ(chdir(root_.host().c_str()), 0);
  struct back {
    std::string to;
    ~back() {
      af_close_every();
      if (chdir(to.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << to;
    }
  } going_back{cwd};
  std::filesystem::create_directories(root_.host() + "/ad001");
  auto make = [](int file, int n) {
    ASSERT_EQ(af_open(file, kFolder, 1), 0);
    std::vector<unsigned char> rec(static_cast<size_t>(af_recsize(file)));
    for (int r = 0; r < n; ++r) {
      std::memset(rec.data(), r + 1, rec.size());
      ASSERT_EQ(af_writn(file, r, rec.data(), 1), 1);
    }
  };
  make(127, 5);  // 328-byte records
  const int rows = 2, per_row = 1;
  std::vector<unsigned char> a(328, 0xAA), b(328, 0xBB);
  const unsigned char* grid[2] = {a.data(), b.data()};
  // Deleted first, from record 0: exactly the grid's records.
  EXPECT_EQ(af_matwrit2(127, rows, per_row, 0, 1, grid), 0);
  EXPECT_EQ(af_rcnt(127), 2);
  std::vector<unsigned char> got(2 * 328);
  af_readn(127, 0, got.data(), 2);
  EXPECT_EQ(got[0], 0xAA);
  EXPECT_EQ(got[328], 0xBB);
  // Not deleted, from record 1: records 1 and 2 overwritten, the rest kept.
  make(81, 4);  // 68-byte records
  std::vector<unsigned char> c(68, 0xCC), d(68, 0xDD);
  const unsigned char* g2[2] = {c.data(), d.data()};
  EXPECT_EQ(af_matwrit2(81, 2, 1, 1, 0, g2), 0);
  EXPECT_EQ(af_rcnt(81), 4);
  std::vector<unsigned char> w(4 * 68);
  af_readn(81, 0, w.data(), 4);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[68], 0xCC);
  EXPECT_EQ(w[2 * 68], 0xDD);
  EXPECT_EQ(w[3 * 68], 4);
  // Three levels: rows in the order i, then j.
  std::vector<unsigned char> r00(68, 1), r01(68, 2), r10(68, 3), r11(68, 4);
  const unsigned char* row0[2] = {r00.data(), r01.data()};
  const unsigned char* row1[2] = {r10.data(), r11.data()};
  const unsigned char* const* g3[2] = {row0, row1};
  EXPECT_EQ(af_matwrit3(81, 2, 2, 1, 0, 1, g3), 0);
  EXPECT_EQ(af_rcnt(81), 4);
  af_readn(81, 0, w.data(), 4);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[68], 2);
  EXPECT_EQ(w[2 * 68], 3);
  EXPECT_EQ(w[3 * 68], 4);
  // No grid to pack: the message, 1, the file untouched.
  EXPECT_EQ(printed([] { EXPECT_EQ(af_matwrit2(81, 2, 1, 0, 1, nullptr), 1); }),
            "=====<<< Malocc Eroor !! in af_matwrit2() \n");
  EXPECT_EQ(af_rcnt(81), 4);
}

TEST_F(CalcSets, TheDumpsShowEveryMember) {
  std::string out = printed([] { cm2_dump(); });
  ASSERT_EQ(out.rfind("======<< CM2 DATA START >>===================\nZCM2.CNT=[0]\nZCM2.CNEL=[0]\n", 0), 0u) << out;
  EXPECT_NE(out.find("ZCM2.SSK=[0]\n======<< CM2 DATA END >>===================\n"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 111);  // 109 members
  EXPECT_EQ(out.find("ZCM2.WHQY"), std::string::npos);
  EXPECT_EQ(CM2DSET(0, 0, 1, 18, 2), 0);
  char line[64];
  std::snprintf(line, sizeof line, "ZCM2.CNEL=[%llx]\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(cs_data(cs_set::zcm2, 18))));
  EXPECT_NE(printed([] { cm2_dump(); }).find(line), std::string::npos);
  out = printed([] { cmf_dump(); });
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 21);
  EXPECT_NE(out.find("CMF.FRM17=[0]\n======<< CMF DATA END"), std::string::npos);
  EXPECT_EQ(out.find("FRM18"), std::string::npos);
  out = printed([] { cm0_dump(); });
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 19);
  EXPECT_NE(out.find("CM0.RAIN=[0]\n"), std::string::npos);
}

}  // namespace
