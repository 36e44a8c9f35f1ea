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
  // A garbled first line (no drive letter) takes the same defaults.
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
}
