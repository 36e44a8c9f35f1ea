#include <sys/stat.h>

#include <cstdlib>

#include "platform/plat_path.h"
#include "tests/common/afile/af_fixture.h"

namespace {

TEST_F(AfTest, CatalogueRows) {
  struct { int no; const char* name; int32_t size; int32_t hv; int32_t init; } rows[] = {
      {0, "Q5CONC.DAT", 104, 1, 15},    {3, "Q5BOLT.DAT", 192, 1, 5},
      {14, "Q5DATA.ENV", 82032, 1, 0},  {19, "Q5ROOM.DAT", 52, 1, 40},
      {40, "Q5CSL.DAT", 0, 1, 0},       {174, ".dazum", 4360, 1, 0},
      {274, "FTOUTF.DAT", 180, 2, 0},   {296, "FTPMAS.DAT", 206584, 1, 0},
      {390, "Q5CONC1.DAT", 104, 1, 15}, {402, "SKSWL.DAT", 549, 1, 0},
      {440, "B3DEV", 4, 1, 0},          {532, "FTPMAS2.DAT", 206584, 1, 0},
      {546, "TSTGP97S.DAT", 10416, 1, 0}, {547, "Q5DAMY.DAT", 4, 1, 0},
      {699, "Q5DAMY.DAT", 4, 1, 0}};
  for (const auto& r : rows) {
    EXPECT_STREQ(af_name(r.no), r.name);
    EXPECT_EQ(af_recsize(r.no), r.size) << r.no;
    EXPECT_EQ(af_table[r.no].hedval, r.hv) << r.no;
    EXPECT_EQ(af_table[r.no].initcount, r.init) << r.no;
  }
  int placeholders = 0;
  for (int no = 0; no < AF_FILES; ++no) placeholders += std::string(af_name(no)) == "Q5DAMY.DAT";
  EXPECT_EQ(placeholders, 153 + 6);
}

TEST(AfFlags, PackAndUnpack) {
  const int32_t f[3] = {1, 0, 5};
  EXPECT_EQ(flags_pack(f, 3), 5);
  int32_t out[20];
  EXPECT_EQ(flags_unpack(5, out), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(out[i], i == 0 || i == 2 ? 1 : 0) << i;
}

TEST_F(AfTest, KisoVersion) {
  unsetenv("Q5PROG");
  EXPECT_STREQ(kiso_version(), "2.45");
  write("FTVER.SYS", "  3.10 build\r\n");
  EXPECT_STREQ(kiso_version(), "3.10");
  write("prog/FTVER.SYS", std::string(300, 'v') + "\n");
  setenv("Q5PROG", "prog", 1);
  EXPECT_EQ(std::string(kiso_version()), std::string(127, 'v'));  // bounded word
  write("prog/FTVER.SYS", "   \n");
  EXPECT_STREQ(kiso_version(), "");
  unsetenv("Q5PROG");
}

TEST_F(AfTest, FolderMakeUsesOnlyCheckedFolderNumbers) {
  write("Q5A.DAT", "new");
  write("q5b.dat", "lower");
  write("OTHER.DAT", "x");
  write("ad004/OLD.DAT", "old");
  write("ad004/KEEP.TXT", "keep");
  ASSERT_EQ(af_writb(0, 4, 0, std::string(104, 'z').data()), 0);
  EXPECT_TRUE(af_is_open(0, 4));

  EXPECT_EQ(af_folder_make(4), 0);
  EXPECT_FALSE(af_is_open(0, 4));
  EXPECT_FALSE(plat_exists("ad004/OLD.DAT"));
  EXPECT_FALSE(plat_exists("ad004/Q5CONC.DAT"));
  EXPECT_TRUE(plat_exists("ad004/KEEP.TXT"));
  EXPECT_EQ(read("ad004/Q5A.DAT"), "new");
  EXPECT_EQ(read("ad004/q5b.dat"), "lower");
  EXPECT_FALSE(plat_exists("ad004/OTHER.DAT"));

  EXPECT_EQ(af_folder_make(0), 0);
  EXPECT_EQ(af_folder_make(-3), 0);
  EXPECT_EQ(af_folder_make(500), -1);
  EXPECT_FALSE(plat_exists("ad000"));
  EXPECT_FALSE(plat_exists("ad500"));
  EXPECT_EQ(af_system("mkdir x"), -1);
  EXPECT_FALSE(plat_exists("x"));
}

TEST_F(AfTest, DeleteAndAbsent) {
  af_rcnt(5);
  EXPECT_TRUE(plat_exists("Q5SENH.DAT"));
  EXPECT_EQ(af_deleteb(0, 5), 0);  // folder 0: the bare name
  EXPECT_FALSE(plat_exists("Q5SENH.DAT"));
  EXPECT_FALSE(af_is_open(5, 0));

  ASSERT_TRUE(plat_mkdir("ad002"));
  af_bset(2);
  af_rcnt(6);
  ASSERT_TRUE(plat_remove("ad002/Q5JYUS.DAT"));
  EXPECT_EQ(af_absent(6), 0);  // open, though gone from disk
  EXPECT_EQ(af_absent(7), 1);
  af_delete(6);
  EXPECT_EQ(af_absent(6), 1);
}

TEST_F(AfTest, CleanupRemovesOnlyScratchFilesHere) {
  for (const char* f : {"uprint1.dat", "core", "hoz.tmp", "other.dat", "UPRINT2.DAT"})
    write(f, "x");
  write("hozdir/inner", "x");
  write("sub/core", "x");
  EXPECT_EQ(af_cleanup(), 0);
  EXPECT_FALSE(plat_exists("uprint1.dat"));
  EXPECT_FALSE(plat_exists("core"));
  EXPECT_FALSE(plat_exists("hoz.tmp"));
  for (const char* f : {"other.dat", "UPRINT2.DAT", "hozdir/inner", "sub/core"})
    EXPECT_TRUE(plat_exists(f)) << f;
}

TEST_F(AfTest, EnvironmentCopyIsAlwaysTerminated) {
  setenv("VORMN", "ABCDEFGHIJ", 1);
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(env_vormn(buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "ABCDEFG");
  unsetenv("VORMN");
  env_vormn(buf, sizeof buf);
  EXPECT_STREQ(buf, "");
}

TEST_F(AfTest, ProcessFileAndControlValue) {
  prc_setname("PRC.TXT");
  EXPECT_EQ(prc_write3(1, -2, 30), 0);
  EXPECT_EQ(read("PRC.TXT"), "1 -2 30\r\n");
  prc_setname("missing/PRC.TXT");
  EXPECT_EQ(prc_write2(1, 2), -1);

  int32_t v = 99;
  EXPECT_EQ(af_ctl_value(&v), 0);
  EXPECT_EQ(v, 0);  // no record
  std::string rec(1432, '\0');
  const int32_t native = 4242;  // records of a file without a layout lie as stored
  rec.replace(1300, 4, std::string(reinterpret_cast<const char*>(&native), 4));
  af_close(34, 0);
  write("Q5CTL1.DAT", be_header(1, 1) + rec);
  EXPECT_EQ(af_ctl_value(&v), 0);
  EXPECT_EQ(v, 4242);
}

}  // namespace
