// A new project made from master set m1 through the record layer.
#include <cstring>
#include <vector>

#include "common/afile/afile.h"
#include "common/afile/pmas.h"
#include "masters/build.h"
#include "platform/plat_text.h"
#include "tests/common/recfile/fixture.h"

namespace {

class ProjectFromM1 : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    master_diag diag;
    const std::string src = kobu_test::source_dir() + "/masters";
    ASSERT_TRUE(load_master_set(src + "/m1", set, diag) && load_pile_masters(src + "/piles", set, diag))
        << diag.errors.front();
    std::string err;
    ASSERT_TRUE(write_master_set(set, 1, install_host_dir("C:\\KOBU"), err)) << err;
    wfc_hooks h{};
    h.lz_file_copy = wfc_plain_copy;
    wfc_set_hooks(h);
    ASSERT_EQ(wfc_project_make(1, 1), 0);
  }
  master_set set;
};

TEST_F(ProjectFromM1, EveryMasterReadsBackThroughTheStore) {
  EXPECT_EQ(runlog().find("Copy Error"), std::string::npos);
  for (const auto& t : set.tables) {
    if (!t.def->copied) continue;
    const int n = t.def->number;
    SCOPED_TRACE(t.def->table);
    ASSERT_EQ(wfc_open(n), 0);
    const wfc_slot_rec* s = wfc_slot(n);
    ASSERT_NE(s, nullptr);
    // Once open, the slot holds the file's header.
    EXPECT_STREQ(s->name, wfc_cat_find(n)->name);
    EXPECT_EQ(wfc_recsize(n), wfc_cat_find(n)->recsize);
    ASSERT_EQ(wfc_rcnt(n), static_cast<int32_t>(t.records.size()));
    std::vector<uint8_t> buf(static_cast<size_t>(t.def->recsize));
    for (size_t r = 0; r < t.records.size(); ++r) {
      ASSERT_GE(wfc_read(n, static_cast<int32_t>(r), 1, buf.data(), buf.size()), 0);
      EXPECT_EQ(buf, t.records[r]) << "record " << r + 1;
    }
    wfc_closeall();
  }
}

TEST_F(ProjectFromM1, PileMastersReadBackThroughTheAfLayer) {
  af_init();
  for (int no : {AF_PMAS, AF_PMAS2}) {
    SCOPED_TRACE(no);
    ASSERT_EQ(Wks_open(no, 1, 0, "root"), 0);
    EXPECT_EQ(af_rcntb(no, 1), PMAS_RECORDS);
    std::vector<pmas_rec> recs(PMAS_RECORDS);
    ASSERT_EQ(af_readnb(no, 1, 0, recs.data(), PMAS_RECORDS), PMAS_RECORDS);
    const int8_t gl[PMAS_RECORDS] = {1, 2, 3, 4, 5, 0};
    for (int r = 0; r < PMAS_RECORDS; ++r) {
      EXPECT_EQ(recs[r].gl_no, gl[r]);
      EXPECT_EQ(recs[r].reserved2, 1);
      EXPECT_EQ(recs[r].groups[7].kind_no, 0);
      EXPECT_EQ(std::string(recs[r].groups[7].kind_name, 32), std::string(32, '-'));
      EXPECT_EQ(std::string(recs[r].groups[0].items[19].approval_date, 24), std::string(24, '-'));
      EXPECT_EQ(recs[r].groups[0].items[0].f[0], 0.0f);
    }
    EXPECT_EQ(std::string(recs[2].gl_name, 22), std::string(sj("構造設計指針（大阪）")) + "  ");
    EXPECT_EQ(recs[2].gl_name[22], '\0');
    af_close(no, 1);
  }
}

}  // namespace
