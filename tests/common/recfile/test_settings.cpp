#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/plat_file.h"
#include "platform/plat_ini.h"
#include "tests/common/recfile/fixture.h"

namespace {
struct Line1Case {
  const char* line;
  const char* folder;
};
}  // namespace

TEST_F(Install, FirstLineOfTheSettingsFile) {
  const Line1Case cases[] = {
      {"D:\\BRIXO", "BRIXO"},
      {"D:\\\\\\BRIXO\\", "BRIXO"},
      {"D:BRIXO", "BRIXO"},
      {"D:\\A\\B\\", "A\\B"},
      {"D:", ""},
      {"D:\\", ""},
  };
  for (const auto& c : cases) {
    put("C:\\WINDOWS\\KOBU_3.INI", std::string(c.line) + "\r\n[WINDOW]\r\nw_zoom_x=3\r\n");
    wfc_ini_read();
    EXPECT_STREQ(wfc_drive(), "D:") << c.line;
    EXPECT_STREQ(wfc_folder(), c.folder) << c.line;
  }
  // Line 1 is read to 49 characters.
  put("C:\\WINDOWS\\KOBU_3.INI", "C:\\" + std::string(60, 'F') + "\r\n");
  wfc_ini_read();
  EXPECT_EQ(std::string(wfc_folder()), std::string(46, 'F'));
}

TEST_F(Install, DataRootAndScratchPath) {
  EXPECT_STREQ(wfc_dataroot(), "C:\\DATA\\");
  EXPECT_STREQ(wfc_scrdir(), "C:\\KOBU\\scr");
  plat_remove("C:\\KOBU\\CRDIR.DAT");
  EXPECT_EQ(wfc_ini_read(), 1);
  EXPECT_STREQ(wfc_dataroot(), "");
}

TEST_F(Install, MissingSettingsFileWarnsAndDefaults) {
  plat_remove("C:\\WINDOWS\\KOBU_3.INI");
  ASSERT_TRUE(plat_script_load_text("answer ok\n"));
  EXPECT_EQ(wfc_ini_read(), -1);
  EXPECT_STREQ(wfc_drive(), "C:");
  EXPECT_STREQ(wfc_folder(), "KOBU");
  EXPECT_EQ(plat_recorded().back(), "mbox ！！！ | イニシャライズ出来ません");
  // A garbled first line (a control character for the drive) takes the same defaults.
  put("C:\\WINDOWS\\KOBU_3.INI", "\x01:\\x\r\n");
  ASSERT_TRUE(plat_script_load_text("answer ok\n"));
  EXPECT_EQ(wfc_ini_read(), -1);
  EXPECT_STREQ(wfc_folder(), "KOBU");
}

TEST_F(Install, CurrentProjectNumber) {
  EXPECT_EQ(wfc_bukno(0), 1);  // no WBUK.DAT
  put("C:\\DATA\\WBUK.DAT", "12");
  EXPECT_EQ(wfc_bukno(0), 12);
  put("C:\\DATA\\WBUK.DAT", "abc");
  EXPECT_EQ(wfc_bukno(0), 0);
  EXPECT_EQ(wfc_bukno(7), 1);
  EXPECT_EQ(file("C:\\DATA\\WBUK.DAT"), "7");
  // Numbers that name no project folder are refused before any path is built.
  for (int16_t bad : {0, -1, 301, 980, 986, 1000}) EXPECT_EQ(wfc_project_set(bad), -1) << bad;
  EXPECT_EQ(wfc_env.project, 1);
  for (int16_t good : {300, 999, 981, 985}) EXPECT_EQ(wfc_project_set(good), 0) << good;
}

TEST_F(Install, SettingsFileWriteAndDataRootChange) {
  EXPECT_EQ(wfc_ini_write("C"), 1);
  EXPECT_EQ(file("C:\\WINDOWS\\KOBU_3.INI"), "C:\\BRIXO\r\n");
  EXPECT_EQ(wfc_ini_write("E:\\KOBU"), 1);
  EXPECT_EQ(file("C:\\WINDOWS\\KOBU_3.INI"), "E:\\KOBU\r\n");
  put("C:\\WINDOWS\\KOBU_3.INI", "C:\\KOBU\r\n");
  wfc_ini_read();
  plat_mkdir("C:\\OTHER");
  EXPECT_EQ(wfc_root_set("C:\\OTHER\\"), 0);
  EXPECT_EQ(file("C:\\KOBU\\CRDIR.DAT"), "C:\\OTHER\\\r\n");
  EXPECT_EQ(file("C:\\OTHER\\KOBU.WBD"), "C:\\OTHER\\\r\n1\r\n");
  char dir[128];
  ASSERT_TRUE(wfc_project_dir(3, dir, sizeof dir));
  EXPECT_STREQ(dir, "C:\\OTHER\\zd003");
  EXPECT_EQ(wfc_root_set(std::string(101, 'x').c_str()), -1);  // no room for project paths
  EXPECT_STREQ(wfc_dataroot(), "C:\\OTHER\\");
  // A CRDIR.DAT that cannot be written is reported, and the data root stays with the file.
  plat_fault f;
  f.kind = PLAT_FAULT_OPEN;
  f.at = 1;
  plat_fault_set(f);
  EXPECT_EQ(wfc_root_set("C:\\THIRD\\"), -1);
  plat_fault_clear();
  EXPECT_STREQ(wfc_dataroot(), "C:\\OTHER\\");
  EXPECT_EQ(file("C:\\KOBU\\CRDIR.DAT"), "C:\\OTHER\\\r\n");
}

// A root set in the settings chain stays inside the root folder, however many ".." it holds.
TEST_F(Install, SettingsWithDotDotStayInsideTheRoot) {
  const std::string r = root.host() + "/r1/r2";
  const std::string outside = root.host() + "/outside";
  std::filesystem::create_directories(r);
  plat_set_root(r);
  put("C:\\WINDOWS\\KOBU_3.INI", "C:\\..\\..\\..\\outside\r\n");
  put("C:\\outside\\CRDIR.DAT", "C:\\..\\..\\..\\outside\\\r\n");
  ASSERT_EQ(wfc_ini_read(), 0);
  comp_log(nullptr);
  EXPECT_TRUE(std::filesystem::exists(r + "/c/outside/WCOMP.LOG"));
  ASSERT_EQ(wfc_project_make(1, 1), 0);
  EXPECT_TRUE(std::filesystem::exists(r + "/c/outside/zd001/WKIBO.DAT"));
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_FALSE(std::filesystem::exists(root.host() + "/c/outside"));
}

// A data root without a drive letter is anchored in the installation folder (relative) or on
// the drive (leading backslash): its ".." resolve on the drive and never leave it, however
// the process's current folder lies.
TEST_F(Install, RelativeDataRootsStayOnTheDrive) {
  const std::string r = root.host() + "/r1/r2";
  std::filesystem::create_directories(r + "/cwd/a/b/c/d");
  for (const char* d : {"/c/outside_rel", "/c/KOBU/data", "/c/top", "/c/set_rel"})
    std::filesystem::create_directories(r + d);
  plat_set_root(r);
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(r + "/cwd/a/b/c/d");
  put("C:\\WINDOWS\\KOBU_3.INI", "C:\\KOBU\r\n");
  struct { const char* crdir; const char* lands; } cases[] = {
      {"..\\..\\..\\..\\outside_rel\\", "/c/outside_rel/zd001"},
      {"data\\", "/c/KOBU/data/zd001"},
      {"\\..\\top\\", "/c/top/zd001"},
  };
  for (const auto& c : cases) {
    put("C:\\KOBU\\CRDIR.DAT", std::string(c.crdir) + "\r\n");
    ASSERT_EQ(wfc_ini_read(), 0) << c.crdir;
    ASSERT_EQ(wfc_project_make(1, 1), 0) << c.crdir;
    EXPECT_TRUE(std::filesystem::exists(r + c.lands + "/WKIBO.DAT")) << c.crdir;
  }
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(std::filesystem::exists(r + "/cwd/outside_rel"));
  EXPECT_FALSE(std::filesystem::exists(root.host() + "/outside_rel"));
  EXPECT_FALSE(std::filesystem::exists(r + "/outside_rel"));
  // Set through the settings, a relative root is anchored the same way.
  ASSERT_EQ(wfc_root_set("..\\..\\..\\set_rel\\"), 0);
  EXPECT_EQ(std::string(wfc_dataroot()), "C:\\KOBU\\..\\..\\..\\set_rel\\");
  EXPECT_TRUE(std::filesystem::exists(r + "/c/set_rel/KOBU.WBD"));
}

// The first character of line 1 is the drive as it stands; a drive that is not a letter
// names no file, so nothing lands beside the current directory.
TEST_F(Install, ADigitDriveIsTakenAsItStands) {
  // No warning box: the fixture's script has no answer for one.
  put("C:\\WINDOWS\\KOBU_3.INI", "1:\\KOBU\r\n");
  EXPECT_EQ(wfc_ini_read(), 1);  // 1:\KOBU\CRDIR.DAT cannot be read
  EXPECT_STREQ(wfc_drive(), "1:");
  EXPECT_STREQ(wfc_folder(), "KOBU");
  EXPECT_STREQ(wfc_scrdir(), "1:\\KOBU\\scr");
  comp_log(nullptr);
  comp_log("x\n");
  EXPECT_FALSE(std::filesystem::exists("1:"));
}

// wfc_root_set writes CRDIR.DAT with CR LF; every root it accepts reads back as it was.
TEST_F(Install, DataRootRoundTrip) {
  for (size_t len : {size_t{8}, size_t{47}, size_t{48}, size_t{49}, size_t{99}, size_t{100}}) {
    std::string folder = "C:\\" + std::string(len - 4, 'R') + "\\";
    ASSERT_EQ(folder.size(), len);
    ASSERT_EQ(wfc_root_set(folder.c_str()), 0);
    wfc_env.dataroot[0] = '\0';
    EXPECT_EQ(wfc_ini_read(), 0);
    EXPECT_EQ(std::string(wfc_dataroot()), folder) << len;
  }
  // A 48-character root with CR LF, as a 49-character line cut used to leave its CR.
  const std::string f48 = "C:\\" + std::string(44, 'S') + "\\";
  put("C:\\KOBU\\CRDIR.DAT", f48 + "\r\n");
  wfc_ini_read();
  EXPECT_EQ(std::string(wfc_dataroot()), f48);
}

// The settings chain is read once in a run: later reads of KOBU_3.INI and CRDIR.DAT (line 1
// or a profile key) cost no open while the files stand; another program's change is read.
TEST_F(Install, SettingsAreReadOncePerRunAndAgainAfterAChange) {
  const std::string ini = "C:\\WINDOWS\\KOBU_3.INI";
  auto settle = [&](const std::string& win) {
    const timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, root.host(win).c_str(), old, 0), 0);
  };
  put(ini, "C:\\KOBU\r\n[WINDOW]\r\nw_zoom_x=3\r\n");
  settle(ini);
  settle("C:\\KOBU\\CRDIR.DAT");
  ::usleep(60'000);
  plat_fault_clear();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(wfc_ini_read(), 0);
    EXPECT_EQ(wfc_ini_fault(), "");
    EXPECT_EQ(plat_profile_get_int("WINDOW", "w_zoom_x", 0, ini), 3);
  }
  EXPECT_EQ(plat_fault_counters().opens, 2);  // KOBU_3.INI and CRDIR.DAT, once each
  // Another program (a child that has ended) rewrote it: read again.
  put(ini, "E:\\KOBU\r\n[WINDOW]\r\nw_zoom_x=4\r\n");
  EXPECT_EQ(plat_profile_get_int("WINDOW", "w_zoom_x", 0, ini), 4);
  wfc_ini_read();
  EXPECT_STREQ(wfc_drive(), "E:");
}
