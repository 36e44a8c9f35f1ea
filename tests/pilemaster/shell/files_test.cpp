// Work-file access of the pile master program: the settings line, the paths of the master
// folder and of project folders, opens that create a missing file, appends and positions past
// the end, the sweep of the open table, and a missing settings file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "pilemaster/dataset/pm_image.h"
#include "pilemaster/shell/pm_files.h"
#include "tests/pilemaster/pm_harness.h"

namespace {

using pm_test::Program;

uint32_t be32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

TEST(WorkFiles, SettingsLinesAndPaths) {
  pm_af_init();
  const struct {
    const char* line;
    bool ok;
    const char *drive, *folder;
  } lines[] = {{"D:\\\\BRIXO\\", true, "D:", "BRIXO"},
               {"C:\\BRIXO", true, "C:", "BRIXO"},
               {"E:KOBU\\", true, "E:", "KOBU"},
               {"", false, "", ""},
               {"\\KOBU", false, "", ""}};
  for (const auto& l : lines) {
    std::string drive, folder;
    EXPECT_EQ(pm::wks_ini_parse(l.line, drive, folder), l.ok) << l.line;
    if (!l.ok) continue;
    EXPECT_EQ(drive, l.drive) << l.line;
    EXPECT_EQ(folder, l.folder) << l.line;
  }
  const struct {
    int file, folder;
    const char* name;
    pm::wks_settings s;
    const char* path;
  } paths[] = {{AF_PMAS, 0, nullptr, {"C:", "BRIXO", "", ""}, "C:/BRIXO/Zmast/FTPMAS.DAT"},
               {AF_PMAS2, 12, nullptr, {"C:", "BRIXO", "E:\\DATA\\", ""}, "E:\\DATA\\zd012/FTPMAS2.DAT"},
               {AF_PMAS, 0, "F:\\OTHER", {"C:", "BRIXO", "", ""}, "F:\\OTHER/Zmast/FTPMAS.DAT"}};
  for (const auto& p : paths) EXPECT_EQ(pm::wks_path(p.file, p.folder, p.name, p.s), p.path) << p.path;
}

class WorkFileOpens : public Program {};

TEST_F(WorkFileOpens, CreateAppendRefuseAndSweep) {
  EXPECT_EQ(inside("", [this] {
              pm_af_init();
              af_bset(0);
              const std::string master = "C:\\KOBU\\Zmast\\FTPMAS.DAT";
              // A missing master is created with a header of count 0.
              ASSERT_FALSE(exists(master));
              EXPECT_EQ(pm::Wks_rcnt(AF_PMAS), 0);
              EXPECT_EQ(file(master).size(), 32u);
              EXPECT_EQ(pm::wks_last().path, "C:/KOBU/Zmast/FTPMAS.DAT");

              // r equal to the count appends; one beyond it writes nothing.
              std::vector<unsigned char> rec(static_cast<size_t>(af_recsize(AF_PMAS)), 7);
              EXPECT_EQ(pm::Wks_writn(AF_PMAS, 0, rec.data(), 1, nullptr), 1);
              EXPECT_EQ(pm::Wks_writn(AF_PMAS, 2, rec.data(), 1, nullptr), -2);
              EXPECT_EQ(pm::Wks_rcnt(AF_PMAS), 1);
              EXPECT_EQ(pm::Wks_writn(AF_PMAS, 0, rec.data(), 0, nullptr), -4);
              EXPECT_EQ(pm::Wks_writn(AF_PMAS, 0, nullptr, 1, nullptr), -6);
              EXPECT_EQ(be32(file(master), 0), 0u) << "the count reaches the header when the file is closed";
              EXPECT_EQ(pm::Wks_writn(AF_PMAS, 1, rec.data(), 1, nullptr), 1);

              // Twelve files open since the last sweep (the one that opened file 272 first): the
              // thirteenth open closes all twelve first, their headers written back.
              const int others[] = {260, 261, 262, 263, 264, 265, 266, 267, 268, 269};
              for (int n : others) ASSERT_EQ(pm::Wks_OPEN(n, 0, 1, nullptr), 0) << n;
              for (int n : {271, 272}) ASSERT_EQ(pm::Wks_OPEN(n, 0, 1, nullptr), 0) << n;
              do ASSERT_EQ(pm::Wks_OPEN(272, 0, 0, nullptr), 0);
              while (af_open_count() != 1);
              EXPECT_FALSE(af_is_open(AF_PMAS, 0)) << "the sweep closed the master";
              EXPECT_EQ(be32(file(master), 0), 2u);
              EXPECT_EQ(pm::Wks_writn(AF_PMAS, 2, rec.data(), 1, nullptr), 1);
              for (int n : others) ASSERT_EQ(pm::Wks_OPEN(n, 0, 0, nullptr), 0) << n;
              EXPECT_EQ(af_open_count(), 12);
              EXPECT_TRUE(af_is_open(AF_PMAS, 0));
              EXPECT_TRUE(af_is_open(272, 0));
              EXPECT_EQ(be32(file(master), 0), 2u);
              ASSERT_EQ(pm::Wks_OPEN(271, 0, 0, nullptr), 0);
              EXPECT_FALSE(af_is_open(AF_PMAS, 0));
              EXPECT_FALSE(af_is_open(272, 0));
              for (int n : others) EXPECT_FALSE(af_is_open(n, 0)) << n;
              EXPECT_TRUE(af_is_open(271, 0));
              EXPECT_EQ(be32(file(master), 0), 3u);
              EXPECT_EQ(file(master).size(), 32u + 3 * rec.size());

              // A project folder's file lies under the data root of CRDIR.DAT.
              write("C:\\KOBU\\CRDIR.DAT", "C:\\DATA\\\r\n");
              plat_mkdir("C:\\DATA");
              plat_mkdir("C:\\DATA\\zd003");
              EXPECT_EQ(pm::Wks_OPEN(AF_PMAS2, 3, 0, nullptr), 0);
              EXPECT_TRUE(exists("C:\\DATA\\zd003\\FTPMAS2.DAT"));
              EXPECT_EQ(af_bget(), 3);
              af_close_every();
            }),
            "");
}

TEST_F(WorkFileOpens, AMissingSettingsFileIsSaidAndOpensNothing) {
  plat_remove("C:\\WINDOWS\\KOBU.INI");
  EXPECT_EQ(inside("box 確認 イニシャライズ出来ません ok\n", [] {
              pm_af_init();
              af_bset(0);
              EXPECT_EQ(pm::Wks_OPEN(AF_PMAS, 0, 0, nullptr), -1);
              EXPECT_EQ(pm::wks_last().folder, "BRIXO");
              EXPECT_FALSE(af_is_open(AF_PMAS, 0));
            }),
            "");
}

}  // namespace
