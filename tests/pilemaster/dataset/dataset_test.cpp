// The pile master program's data sets: set-up of record sets and grids from their af files,
// the refusal of a damaged master, the grid readers' bounds, the element files sorted by
// direction, the two managers of the frame model's sets, and the master images' texts and
// default content.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "common/afile/pmas.h"
#include "pilemaster/dataset/cmftdset.h"
#include "pilemaster/dataset/ds_read.h"
#include "pilemaster/dataset/kdset.h"
#include "pilemaster/dataset/pm_image.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/pilemaster/af_folder.h"

namespace {

constexpr int kFolder = pm_test::AfFolder::kFolder;

class DataSets : public pm_test::AfFolder {
 protected:
  void TearDown() override {
    cmft_reset();
    kdset_reset();
    frmdset_reset();
    af_gxfree_gse();
    af_gxfree_wse();
    af_gxfree_sse();
    af_gxfree_cse();
    af_close_every();
  }
  // The first byte of record k of block (i, j) of a grid of size-byte records (-1 outside).
  static int first(ds_grid3 g, int i, int j, int k, int size) {
    const unsigned char* p = ds_at3(g, i, j, static_cast<int64_t>(k) * size, size);
    return p ? *p : -1;
  }
};

TEST_F(DataSets, MasterSetTakesAtLeastItsRecordCountAndReadsWhatTheFileHolds) {
  const struct {
    int records, want;
  } cases[] = {{6, 6}, {3, 6}, {8, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    make(AF_PMAS, c.records);
    ASSERT_EQ(CMFTDSET(0, 0, 6, PMAS_SET_1991, 1), 0);
    EXPECT_EQ(cmft_count(PMAS_SET_1991), c.want);
    const auto* recs = static_cast<const unsigned char*>(cmft_data(PMAS_SET_1991));
    ASSERT_NE(recs, nullptr);
    for (int r = 0; r < c.want; ++r) {
      const unsigned char want = r < c.records ? static_cast<unsigned char>(r + 1) : 0;
      EXPECT_EQ(recs[static_cast<size_t>(r) * sizeof(pmas_rec) + 1000], want) << r;
    }
    CMFTDSET(0, 0, 6, PMAS_SET_1991, 0);
    EXPECT_EQ(cmft_data(PMAS_SET_1991), nullptr);
    af_close(AF_PMAS, kFolder);
  }
}

TEST_F(DataSets, SetNumbersFilesAndMessages) {
  make(AF_PMAS2, 2);
  // Set 390 is file 532; its messages name 390.
  std::string out = printed([] { EXPECT_EQ(CMFTDSET(0, 0, 6, PMAS_SET_2001, 1), 0); });
  EXPECT_EQ(cmft_count(PMAS_SET_2001), 6);
  EXPECT_EQ(static_cast<const unsigned char*>(cmft_data(PMAS_SET_2001))[5], 1);
  out = printed([] { EXPECT_EQ(CMFTDSET(0, 0, 6, PMAS_SET_2001, 2), 0); });
  EXPECT_EQ(out, "WARNING:MF[390] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n");
  // Freed, then set up again from the file: read afresh.
  static_cast<unsigned char*>(cmft_data(PMAS_SET_2001))[5] = 77;
  CMFTDSET(0, 0, 6, PMAS_SET_2001, 0);
  CMFTDSET(0, 0, 6, PMAS_SET_2001, 1);
  EXPECT_EQ(static_cast<const unsigned char*>(cmft_data(PMAS_SET_2001))[5], 1);

  EXPECT_EQ(printed([] { EXPECT_EQ(CMFTDSET(0, 0, 6, 360, 1), 0); }), "=====<<<< (READ)PARA ERROR in CMFTDSET[360]\n");
  EXPECT_EQ(printed([] { EXPECT_EQ(CMFTDSET(0, 0, 6, 296, 3), 0); }), "=====<<<< Function PARA ERROR in CMTDSET[296]\n");
  // An empty set with no least count: nothing is made.
  EXPECT_EQ(CMFTDSET(0, 0, 0, PMAS_SET_1991, 2), 0);
  EXPECT_EQ(cmft_data(PMAS_SET_1991), nullptr);
  EXPECT_EQ(cmft_table()[CMFT_SETS - 1].mno, cmft_table()[CMFT_SETS - 1].mno);
  EXPECT_EQ(cmft_find(296)->recsize, 206584);
  EXPECT_EQ(cmft_find(390)->file, 532);
  EXPECT_EQ(cmft_find(360), nullptr);
}

// A header that claims more records than the file holds: nothing is read, the set stays empty.
TEST_F(DataSets, MasterWhoseHeaderClaimsMoreThanTheFileHoldsIsRefused) {
  for (int claimed : {3, 4, 1000000, -1}) {
    SCOPED_TRACE(claimed);
    make(AF_PMAS, 3);
    af_close(AF_PMAS, kFolder);
    std::string bytes = kobu_test::TempRoot::read_file(root_.host(path(AF_PMAS)));
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(static_cast<uint32_t>(claimed) >> (24 - 8 * i));
    kobu_test::TempRoot::write_file(root_.host(path(AF_PMAS)), bytes);
    ASSERT_EQ(af_open_path(AF_PMAS, kFolder, 0, path(AF_PMAS).c_str()), 0);
    int r = 0;
    const std::string out = printed([&] { r = CMFTDSET(0, 0, 6, PMAS_SET_1991, 1); });
    if (claimed == 3) {
      EXPECT_EQ(r, 0);
      EXPECT_NE(cmft_data(PMAS_SET_1991), nullptr);
      CMFTDSET(0, 0, 6, PMAS_SET_1991, 0);
    } else {
      EXPECT_EQ(r, -2);
      EXPECT_EQ(cmft_data(PMAS_SET_1991), nullptr);
      EXPECT_NE(out.find("File size error MNO[296]"), std::string::npos) << out;
    }
    af_close(AF_PMAS, kFolder);
  }
}

TEST_F(DataSets, GridsAreReadWithinTheirOwnBounds) {
  // Set 303: ny + 2 rows of nx + 2 records, of which ny rows of nx are read.
  const cmft_set* s = cmft_find(303);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(af_recsize(303), s->recsize);
  const size_t rs = static_cast<size_t>(s->recsize);
  make(303, 12);
  ASSERT_EQ(CMFTDSET(2, 1, 0, 303, 1), 0);
  auto g = static_cast<ds_grid2>(cmft_data(303));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ((std::vector<int>{g[0][0], g[0][rs], g[0][2 * rs], g[1][0], g[2][3 * rs]}), (std::vector<int>{1, 2, 0, 0, 0}));
  // Counts past the file or past the grid: refused, the grid untouched.
  std::string out = printed([&] { EXPECT_EQ(frmread2(4, 4, g, 303), -2); });
  EXPECT_NE(out.find("DATA ERROR in frmread2(fno[303]) CNT[12] XYZ[16]"), std::string::npos) << out;
  out = printed([&] { EXPECT_EQ(frmread2(2, 5, g, 303), -2); });
  EXPECT_NE(out.find("the grid holds fewer"), std::string::npos) << out;
  EXPECT_EQ(g[1][0], 0);
  EXPECT_EQ(frmread2_at(1, 1, g, 303, 5), 0);
  EXPECT_EQ(g[0][0], 6);
  EXPECT_EQ(frmread2_at(1, 1, g, 303, 12), -2);

  ds_grid3 cube = ds_alloc3(2, 3, 4, 10, s->recsize);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(af_frmread(2, 3, 2, cube, 303), 0);  // 12 records: k fastest, then rows, then levels
  EXPECT_EQ(cube[1][2][rs], 1 * 6 + 2 * 2 + 1 + 1);
  EXPECT_EQ(af_frmread(4, 3, 1, cube, 303), 0);
  out = printed([&] { EXPECT_EQ(af_frmread(5, 2, 1, cube, 303), -2); });
  EXPECT_NE(out.find("the grid holds fewer"), std::string::npos) << "5 records a row pass the blocks of 4";
  ds_free3(0, 0, 0, 0, cube);
  EXPECT_EQ(ds_alloc3(2, 0, 4, 10, 8), nullptr);
  EXPECT_EQ(ds_alloc3(2, 2, 2, 7, 8), nullptr) << "unknown kind";
  EXPECT_EQ(ds_alloc3(1 << 20, 1 << 20, 1 << 20, 1, 0), nullptr) << "sizes that overflow";
  EXPECT_EQ(ds_alloc2(1 << 30, 1 << 20, 1 << 20), nullptr) << "sizes that overflow";
  EXPECT_EQ(ds_kind_size(3, 0), 56);
}

// The frame result grids need (nx + 1)(ny + 1)(nst + 2) records and name their file's reader;
// af_frmread (2, 3, 4) needs 24.
TEST_F(DataSets, FrameResultGridsNeedTheirCounts) {
  make(107, 23);
  ds_grid3 g = ds_alloc3(4, 3, 2, 10, 64);
  ASSERT_NE(g, nullptr);
  std::string out = printed([&] { EXPECT_EQ(af_frmread(2, 3, 4, g, 107), -2); });
  EXPECT_NE(out.find("=== DATA ERROR in af_frmread(fno[107]) CNT[23] XYZ[24]"), std::string::npos) << out;
  EXPECT_EQ(first(g, 0, 0, 0, 64), 0) << "untouched";
  out = printed([&] { EXPECT_EQ(af_f4read(1, 2, 2, g), -2); });  // 2 x 3 x 4 = 24 records
  EXPECT_NE(out.find("=== DATA ERROR in af_f4read() CNT[23] XYZ[24]"), std::string::npos) << out;
  make(107, 24);
  EXPECT_EQ(af_f4read(1, 2, 2, g), 0);
  // Level i, row j, column k is record 6 i + 2 j + k.
  EXPECT_EQ(first(g, 3, 2, 1, 64), 24);
  EXPECT_EQ(first(g, 1, 0, 1, 64), 8);
  make(107, 30);
  EXPECT_EQ(af_frmread(2, 3, 4, g, 107), 0) << "records past the counts are not used";
  EXPECT_EQ(first(g, 3, 2, 1, 64), 24);
  ds_free3(0, 0, 0, 0, g);
  out = printed([&] { EXPECT_EQ(af_f6read(0, 0, 0, nullptr), -2); });
  EXPECT_NE(out.find("=== DATA ERROR in af_f6read() CNT[0] XYZ[2]"), std::string::npos) << out;
}

// A girder level of 2 x 1 spans holds 2 x 2 + 1 x 3 = 7 records: 0, 1 and 5, 6 along X in rows 0
// and 1, 2-4 along Y between them. The flat reader puts the top level first; the pointer form
// keeps the levels as stored. Walls have one level fewer, and a file shorter than the grid
// gives zeros.
TEST_F(DataSets, ElementFilesSortedByDirection) {
  make(56, 14);  // two levels
  ASSERT_EQ(af_gxread_gse(2, 1, 1), 0);
  ds_grid3 x = af_gx_array(gx_file::gse, 0), y = af_gx_array(gx_file::gse, 1);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  // X [row][array level][member], array level 0 = file level 1 (records 7-13).
  EXPECT_EQ((std::vector<int>{first(x, 0, 1, 0, 80), first(x, 0, 1, 1, 80), first(x, 1, 1, 0, 80), first(x, 1, 1, 1, 80)}),
            (std::vector<int>{1, 2, 6, 7}));
  EXPECT_EQ(first(x, 0, 0, 0, 80), 8);
  // Y [line][array level][member]: lines 0, 1, 2 between rows 0 and 1.
  EXPECT_EQ((std::vector<int>{first(y, 0, 1, 0, 80), first(y, 1, 1, 0, 80), first(y, 2, 1, 0, 80)}),
            (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(first(y, 2, 0, 0, 80), 12);
  EXPECT_EQ(af_gxfree_gse(), 0);
  EXPECT_EQ(af_gx_array(gx_file::gse, 0), nullptr);

  ds_grid3 px = ds_alloc3(4, 3, 3, 2, 0), py = ds_alloc3(4, 3, 3, 2, 0);
  ASSERT_EQ(af_gxread_gse_p(2, 1, 1, px, py), 0);
  EXPECT_EQ((std::vector<int>{first(px, 0, 0, 0, 80), first(px, 1, 0, 0, 80), first(px, 1, 1, 0, 80), first(px, 1, 1, 1, 80)}),
            (std::vector<int>{1, 2, 7, 14}));
  EXPECT_EQ((std::vector<int>{first(py, 0, 0, 0, 80), first(py, 2, 0, 1, 80)}), (std::vector<int>{3, 12}));
  ds_free3(0, 0, 0, 0, px);
  ds_free3(0, 0, 0, 0, py);

  make(73, 7);  // the one wall level of a storey
  ASSERT_EQ(af_gxread_wse(2, 1, 1), 0);
  EXPECT_EQ(first(af_gx_array(gx_file::wse, 0), 1, 0, 1, 40), 7);
  EXPECT_EQ(first(af_gx_array(gx_file::wse, 0), 1, 1, 1, 40), 0) << "the array's top level stays zero";

  make(48, 8);  // columns of 1 x 1 spans: 4 a level, the second level short of its last
  ASSERT_EQ(af_gxread_cse(1, 1, 1), 0);
  ds_grid3 c = af_gx_array(gx_file::cse, 0);
  EXPECT_EQ((std::vector<int>{first(c, 0, 0, 0, 140), first(c, 0, 1, 1, 140), first(c, 1, 1, 1, 140)}),
            (std::vector<int>{5, 8, 4}));
  make(48, 7);
  ASSERT_EQ(af_gxread_cse(1, 1, 1), 0) << "a second read frees the first";
  EXPECT_EQ(first(af_gx_array(gx_file::cse, 0), 0, 1, 1, 140), 0);
  make(75, 2);  // slabs of 2 x 1 spans, one level
  ds_grid3 sl = ds_alloc3(4, 3, 2, 3, 0);
  ASSERT_EQ(af_gxread_sse_p(2, 1, 0, sl), 0);
  EXPECT_EQ((std::vector<int>{first(sl, 0, 0, 0, 56), first(sl, 1, 0, 0, 56), first(sl, 1, 1, 0, 56)}),
            (std::vector<int>{1, 2, 0}));
  ds_free3(0, 0, 0, 0, sl);
}

// kdset loads a set once and frees it on load 0; an empty record file leaves its set unloaded
// until records come; kdset_clear lets go of all but COM0 and FBSL.
TEST_F(DataSets, ElementSetsOfTheFrameModel) {
  make(49, 0);
  EXPECT_EQ(kdset(2, 1, 1, 11, 1), 0);
  EXPECT_EQ(kdset_data(11), nullptr);
  make(49, 3);
  EXPECT_EQ(kdset(2, 1, 1, 11, 1), 0);
  ASSERT_NE(kdset_data(11), nullptr);
  EXPECT_EQ(kdset_count(11), 3);
  EXPECT_EQ(static_cast<unsigned char*>(kdset_data(11))[2 * 40], 3);
  make(49, 5);
  EXPECT_EQ(kdset(2, 1, 1, 11, 1), 0);
  EXPECT_EQ(kdset_count(11), 3) << "a loaded set is kept";
  make(20, 2);
  make(56, 14);
  make(99, 1);
  EXPECT_EQ(kdset(2, 1, 1, 0, 1), 0);
  EXPECT_EQ(kdset(2, 1, 1, 20, 1), 0);
  EXPECT_EQ(kdset(2, 1, 1, 52, 1), 0);
  EXPECT_EQ(kdset_count(0), 1);
  // COM0 and FCDT are the CM0 set's COM0 and CDT, which its dump shows.
  EXPECT_EQ(cm0_set()[0].data, kdset_data(0));
  EXPECT_EQ(cm0_set()[12].data, kdset_data(11));
  EXPECT_STREQ(cm0_set()[12].name, "CDT");
  EXPECT_EQ(first(static_cast<ds_grid3>(kdset_data(20, 1)), 2, 0, 1, 80), 12);  // grids of nx + 2 x ny + 2
  EXPECT_NE(ds_at3(static_cast<ds_grid3>(kdset_data(20, 0)), 3, 2, 2 * 80, 80), nullptr);
  EXPECT_EQ(kdset_clear(), 0);
  EXPECT_NE(kdset_data(0), nullptr);
  EXPECT_NE(kdset_data(52), nullptr);
  EXPECT_EQ(kdset_data(11), nullptr);
  EXPECT_EQ(kdset_data(20, 1), nullptr);
  EXPECT_EQ(kdset(2, 1, 1, 0, 0), 0);
  EXPECT_EQ(kdset_data(0), nullptr);
  EXPECT_EQ(cm0_set()[0].data, nullptr);
  make(49, 5);  // open again (the af layer closes its files at every 13th open)
  EXPECT_EQ(kdset(2, 1, 1, 11, 1), 0) << "a cleared set loads afresh";
  EXPECT_EQ(kdset_count(11), 5);
  EXPECT_EQ(kdset(2, 1, 1, 99, 1), 0) << "no such set";
}

// frmdset: the result grids through af_frmread (FRM8 along Y), FRM11's trace on every load,
// FSLBB empty on mode 2 only with a positive count.
TEST_F(DataSets, FrameResultSets) {
  make(111, 2 * 3 * 2);  // FRM8 of 2 x 1 spans, one storey: ny x (nx + 1) x (nst + 1)
  ASSERT_EQ(frmdset(2, 1, 1, 8, 1), 0);
  ds_grid3 g = static_cast<ds_grid3>(frmdset_data(8));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(first(g, 1, 2, 0, 92), 6) << "level 1, line 2: record 3 + 2";
  EXPECT_NE(ds_at3(g, 2, 3, 2 * 92, 92), nullptr) << "(nst + 2, nx + 2, ny + 2)";
  EXPECT_EQ(cmf_set()[9].data, frmdset_data(8)) << "the CMF set's FRM8";
  EXPECT_EQ(cmf_clear(), 0);
  EXPECT_EQ(frmdset_data(8), nullptr);
  make(114, 0);
  std::string out = printed([&] {
    frmdset(2, 1, 1, 11, 1);
    frmdset(2, 1, 1, 11, 1);
  });
  // The first load makes the grid whatever af_frmread finds (here too few records); the
  // second keeps it. Both say so.
  EXPECT_EQ(out, "CALL FRM_DSET( FRM11 )\n=== DATA ERROR in af_frmread(fno[114]) CNT[0] XYZ[6]\nCALL FRM_DSET( FRM11 )\n");
  EXPECT_NE(frmdset_data(11), nullptr);
  make(198, 0);
  out = printed([&] { EXPECT_EQ(frmdset(2, 1, 0, 148, 2), 0); });
  EXPECT_NE(out.find("=====<< File not find MNO[148] >>======="), std::string::npos) << out;
  EXPECT_EQ(frmdset_data(148), nullptr);
  EXPECT_EQ(frmdset(2, 1, 3, 148, 2), 0);
  EXPECT_EQ(frmdset_count(148), 3);
  EXPECT_EQ(frmdset(2, 1, 1, 148, 0), 0);
  EXPECT_EQ(frmdset_data(148), nullptr);
  make(103, 1);
  EXPECT_EQ(frmdset(2, 1, 1, 0, 1), 0);
  EXPECT_EQ(static_cast<unsigned char*>(frmdset_data(0))[31], 1);
}

TEST(MasterImage, TextFieldsAreReadToTheirWidthWithoutATerminatingNul) {
  char f[8];
  std::memcpy(f, "ABCDEFGH", 8);
  EXPECT_EQ(pm_field(f), "ABCDEFGH");
  pm_field_put(f, "XY");
  EXPECT_EQ(std::string(f, 8), std::string("XY\0\0\0\0\0\0", 8));
  pm_field_put(f, "0123456789");
  EXPECT_EQ(pm_field(f), "01234567");
}

TEST(MasterImage, DefaultContent) {
  std::vector<pmas_rec> image(PMAS_RECORDS);
  pmas_defaults(image.data());
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
  EXPECT_EQ(sizeof(pmas_rec), 206584u);
  const int gl[PMAS_RECORDS] = {1, 2, 3, 4, 5, 0};
  for (int r = 0; r < PMAS_RECORDS; ++r) {
    const unsigned char* rec = bytes + static_cast<size_t>(r) * sizeof(pmas_rec);
    EXPECT_EQ(rec[0], gl[r]);
    int32_t one;
    std::memcpy(&one, rec + 52, 4);
    EXPECT_EQ(one, 1);
  }
  EXPECT_EQ(pm_field(image[0].gl_name), sj("構造設計指針（東京都）"));
  EXPECT_EQ(pm_field(image[5].gl_name), sj("（なし）              "));
  const pmas_kind& g = image[3].groups[7];
  EXPECT_EQ(std::string(g.kind_name, 32), std::string(32, '-'));
  EXPECT_EQ(std::string(g.kind_subname, 8), std::string(8, '-'));
  const unsigned char* item = reinterpret_cast<const unsigned char*>(&g.items[19]);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(item), 124), std::string(124, '-'));
  for (int i = 124; i < 1288; ++i) ASSERT_EQ(item[i], 0) << i;
  EXPECT_EQ(g.kind_no, 0);
}

}  // namespace
