// Whole headless sessions of the input program: the program itself started on an
// installation with project 1 and master set m1, driven by a run script.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/version.h"
#include "input/shell/shell.h"
#include "common/recfile/records/project.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "tests/support/building.h"
#include "tests/support/snapshot.h"
#include "tests/support/temp_root.h"
#include "tests/input/app/session_fixture.h"

namespace {

TEST_F(Session, NewProjectSavedWithYesReopensByteForByte) {
  ASSERT_EQ(run(new_project("answer yes\n")), 0) << record;
  EXPECT_NE(record.find("mbox ！！！ | 保存しますか？"), std::string::npos) << record;
  const wkibo_rec k = kibo("C:\\DATA\\zd002");
  EXPECT_STREQ(k.name, sj("試験"));
  EXPECT_EQ(k.storeys, 2);
  EXPECT_EQ(k.basements, 0);
  EXPECT_EQ(k.penthouses, 0);
  EXPECT_EQ(k.xspans, 3);
  EXPECT_EQ(k.yspans, 2);
  EXPECT_EQ(kobu_test::TempRoot::read_file(root.host("C:\\DATA\\WBUK.DAT")).substr(0, 1), "2");
  const folder_map saved = folder("C:\\DATA\\zd002");

  // The list opens on the WBUK slot: Return opens project 2 again.
  ASSERT_EQ(run("key Enter\nkey Enter\nkey Esc\nanswer yes\n"), 0) << record;
  EXPECT_EQ(folder("C:\\DATA\\zd002"), saved);
  ASSERT_EQ(run("key Enter\nkey Enter\nkey Esc\nanswer no\n"), 0) << record;
  EXPECT_EQ(folder("C:\\DATA\\zd002"), saved);
  // Layout of the windows stored at the end.
  EXPECT_NE(kobu_test::TempRoot::read_file(root.host("C:\\WINDOWS\\KOBU_3.INI")).find("w_menu_x=784"),
            std::string::npos);
}

TEST_F(Session, NoAtTheEndOfANewProjectsFirstRunKeepsItsMadeFiles) {
  ASSERT_EQ(run(new_project("answer no\n")), 0) << record;
  // The scratch copy was taken after the project was made: every file keeps its header.
  const folder_map files = folder("C:\\DATA\\zd002");
  ASSERT_GT(files.size(), 200u);
  for (const auto& [name, bytes] : files) EXPECT_GE(bytes.size(), 40u) << name;
  EXPECT_EQ(files.at("WKIBO.DAT").size(), 40u) << "no header record yet";
  // The next opening asks for the initial data again; cancelling it deletes the project.
  ASSERT_EQ(run("key Enter\nkey Enter\ndlg_press 120 1094\nkey Esc\n"), 0) << record;
  EXPECT_FALSE(fs::exists(root.host("C:\\DATA\\zd002")));
}

TEST_F(Session, TheTitleClosesOnTheFirstActFourSecondsAfterOpeningAndConsumesIt) {
  // 3: the list waits for an action the script does not have.
  struct {
    const char* script;
    int result;
  } cases[] = {
      // Without the clock Esc's release closes the title, the list then waits.
      {"move 0 10 10\nkey Esc\n", 3},
      // A pointer passing over it leaves it up: Esc closes it, and only it.
      {"clock 4\nmove 0 10 10\nkey Esc\n", 3},
      {"clock 4\nmove 0 10 10\nkey Esc\nkey Esc\n", 0},
      // The key's release went to the closed title: the next Return still opens the list's
      // project (Esc then leaves it and the save question is answered).
      {"clock 4\nkey Enter\nkey Enter\nkey Esc\nanswer yes\n", 0},
      // A press closes it and the title consumes the whole act: the release of a right press
      // would open the list's project (the save question then waits for an answer).
      {"clock 4\npress right 0 300 300\nrelease right 0 300 300\nkey Esc\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.script), c.result) << c.script << record;
}

// The title picture (400 rows) is lower than the window (478): the rows above it show the
// paper, not black.
TEST_F(Session, TheTitleHasNoBlackBand) {
  fs::create_directories(root.host("C:\\KOBU\\scr"));
  fs::copy_file(fs::path(KOBU_FORMS_INSTALL) / "scr" / "moku.bmp",
                root.host("C:\\KOBU\\scr") + "/moku.bmp", fs::copy_options::overwrite_existing);
  const std::string png = root.host() + "/title.png";
  ASSERT_EQ(run("snapshot 0 \"" + png + "\"\nkey Enter\nkey Esc\n"), 0) << record;
  plat_surface img;
  ASSERT_TRUE(ras_load_png(png, img));
  ASSERT_EQ(img.width, 616);
  ASSERT_EQ(img.height, 478);
  int black_rows = 0;
  for (int y = 0; y < img.height - 400; ++y) {
    bool black = true;
    for (int x = 0; x < img.width && black; ++x)
      black = (img.px[static_cast<size_t>(y * img.width + x)] & 0xFFFFFF) == 0;
    black_rows += black;
  }
  EXPECT_EQ(black_rows, 0);
  EXPECT_TRUE(kobu_test::snapshot_check(img, "tests/input/app/snapshots/title.png"));
}

TEST_F(Session, ClosingTheWindowOfAMasterSetRunsTheSaveAndWritesTheSetBack) {
  // Master set m1 holds the model of project 1, stored by an older version: opening it
  // stamps the installed version, which the save at the window's close writes.
  wfc_hooks h{};
  h.lz_file_copy = wfc_plain_copy;
  wfc_set_hooks(h);
  wfc_project_set(1);
  ASSERT_EQ(project_load(), LOAD_OK);
  g_model.rcnt.version = 3.0f;
  ASSERT_EQ(model_write(g_model), 0);
  model_free();
  wfc_closeall();
  ASSERT_EQ(wfc_master_copy(1, 1, 1), 0);
  wfc_set_hooks(wfc_hooks{});
  auto version = [&] {
    const std::string b = kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\zmast\\m1\\RCNT.DAT"));
    float v = 0;
    if (b.size() >= 40 + sizeof(rcnt_rec)) std::memcpy(&v, b.data() + 40 + offsetof(rcnt_rec, version), 4);
    return v;
  };
  ASSERT_EQ(version(), 3.0f);
  const std::string script =
      "press left 0 20 60\n"  // the title's " 標準マスター処理 "
      "dlg_choose 126 1128 0\n"
      "dlg_press 126 1\n"
      "close 0\n"
      "answer yes\n";
  EXPECT_EQ(run(script), 1) << record;
  EXPECT_EQ(version(), static_cast<float>(installed_version()));
  EXPECT_EQ(kobu_test::TempRoot::read_file(root.host("C:\\DATA\\WBUK.DAT")).substr(0, 3), "981");
}

TEST_F(Session, TheInstalledMasterSetWithoutABuildingGetsOneAtItsFirstOpening) {
  // Master set m1 as installed: a header of zero counts and model files without records.
  // Its counts are asked for with its name proposed, the new model's tables run, and the set
  // keeps the model.
  const std::string rcnt = root.host("C:\\KOBU\\zmast\\m1") + "/RCNT.DAT";
  ASSERT_EQ(fs::file_size(rcnt), 40u);
  const std::string script =
      "press left 0 20 60\n"  // the title's " 標準マスター処理 "
      "dlg_choose 126 1128 0\n"
      "dlg_press 126 1\n"
      "dlg_type 120 1086 1\n"
      "dlg_type 120 1089 2\n"
      "dlg_type 120 1090 1\n"
      "dlg_press 120 1\n"
      "key Esc\n"
      "key Esc\n"
      "key Esc\n"
      "answer yes\n";
  ASSERT_EQ(run(script), 0) << record;
  const wkibo_rec k = kibo("C:\\KOBU\\zmast\\m1");
  EXPECT_STREQ(k.name, sj("標準マスター１"));
  EXPECT_EQ(k.storeys, 1);
  EXPECT_EQ(k.xspans, 2);
  EXPECT_EQ(fs::file_size(rcnt), 40u + sizeof(rcnt_rec));
  // Opened again, it loads as a model: no dialog, straight to the editing run.
  ASSERT_EQ(run("press left 0 20 60\ndlg_choose 126 1128 0\ndlg_press 126 1\nkey Esc\nanswer yes\n"), 0)
      << record;
}

TEST_F(Session, ASettingsLineNamingAMissingDataFolderOpensTheFolderChoice) {
  kobu_test::TempRoot::write_file(root.host("C:\\KOBU\\CRDIR.DAT"), "C:\\NONE\\\r\n");
  // The first event opens the choice; a folder that does not exist is refused with a box.
  ASSERT_EQ(run("move 0 10 10\nfile \"C:\\NOWHERE\\KOBU.WBD\"\nanswer ok\nkey Esc\n"), 0) << record;
  EXPECT_NE(record.find("C:\\NOWHERE\\ はフォルダではありません"), std::string::npos) << record;
  // An existing folder becomes the data root, with its own marker file.
  ASSERT_EQ(run("move 0 10 10\nfile \"C:\\DATA\\KOBU.WBD\"\nkey Esc\n"), 0) << record;
  EXPECT_EQ(kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\CRDIR.DAT")).substr(0, 8), "C:\\DATA\\");
  EXPECT_TRUE(fs::exists(root.host("C:\\DATA\\KOBU.WBD")));
}

}  // namespace

namespace {

TEST_F(Session, TheListStartsAtTheWbukSlotAndWithinRange) {
  auto wbuk = [&](const char* text) {
    kobu_test::TempRoot::write_file(root.host("C:\\DATA\\WBUK.DAT"), text);
  };
  // 31: slot 31 is selected (empty: the master choice, cancelled, returns to the list).
  wbuk("31\r\n");
  const std::string png = root.host() + "/list31.png";
  EXPECT_EQ(run("key Enter\nkey Enter\ndlg_press 126 2\nsnapshot 0 \"" + png + "\"\nkey Esc\n"), 0)
      << record;
  EXPECT_FALSE(fs::exists(root.host("C:\\DATA\\zd031")));
  // The page of slots 31-60 with the marker on its first row.
  plat_surface img;
  ASSERT_TRUE(ras_load_png(png, img));
  EXPECT_TRUE(kobu_test::snapshot_check(img, "tests/input/app/snapshots/list31.png"));
  // Above 300 (and garbled): slot 1, the project, opens.
  for (const char* t : {"700\r\n", "x\r\n"}) {
    wbuk(t);
    EXPECT_EQ(run("key Enter\nkey Enter\nkey Esc\nanswer yes\n"), 0) << t << record;
    EXPECT_NE(record.find("保存しますか？"), std::string::npos) << t;
  }
}

TEST_F(Session, AGarbledProjectIsRefusedAndLeftAsItWas) {
  const std::string rcnt = root.host("C:\\DATA\\zd001\\RCNT.DAT");
  std::string bytes = kobu_test::TempRoot::read_file(rcnt);
  bytes.resize(50);  // shorter than its header says
  kobu_test::TempRoot::write_file(rcnt, bytes);
  const folder_map before = folder("C:\\DATA\\zd001");
  ASSERT_EQ(run("key Enter\nkey Enter\nanswer ok\nkey Esc\n"), 0) << record;
  EXPECT_NE(record.find("mbox ！！！ | RCNT"), std::string::npos) << record;
  EXPECT_EQ(folder("C:\\DATA\\zd001"), before);
}

}  // namespace

namespace {

TEST_F(Session, ListKeysCopyLeaveCopyModeAndDelete) {
  // 'C' then Esc only leaves copy mode; the second Esc ends the program.
  ASSERT_EQ(run("key Enter\ntype c\nkey Esc\nkey Esc\n"), 0) << record;
  EXPECT_FALSE(fs::exists(root.host("C:\\DATA\\zd002")));
  // 'C' starts at the first empty slot (2); Return copies project 1 there.
  ASSERT_EQ(run("key Enter\ntype c\nkey Enter\nkey Esc\n"), 0) << record;
  folder_map one = folder("C:\\DATA\\zd001"), two = folder("C:\\DATA\\zd002");
  EXPECT_EQ(two.at("WKIBO.DAT"), one.at("WKIBO.DAT"));
  EXPECT_EQ(two.at("IDSEG.DAT"), one.at("IDSEG.DAT"));
  // Up at slot 1 stays there; Delete asks and removes project 1.
  ASSERT_EQ(run("key Enter\nkey Up\nkey Delete\nanswer yes\nkey Esc\n"), 0) << record;
  EXPECT_NE(record.find("削除しますか"), std::string::npos);
  EXPECT_FALSE(fs::exists(root.host("C:\\DATA\\zd001")));
  EXPECT_TRUE(fs::exists(root.host("C:\\DATA\\zd002")));
}

}  // namespace
