// An installation of an older release upgraded by the installer from the release tree the
// build makes: every file of the release installed, the files of older releases renamed, the
// version store holding the release's version, and the main job then running on it with the
// input program stamping that version into the project.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/model.h"
#include "common/recfile/version.h"
#include "platform/plat_file.h"
#include "tests/support/job_spawn.h"
#include "tests/support/sample_job.h"
#include "tests/support/temp_root.h"

namespace fs = std::filesystem;
using kobu_test::TempRoot;

TEST(PatchUpgrade, OlderInstallationTakesTheReleaseTree) {
  TempRoot root;
  ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
  const std::string inst = root.host() + "/c/KOBU", medium = root.host() + "/medium";
  // The older release: its files a day older, one template missing, and the names that
  // releases before it used.
  fs::remove(inst + "/wsdir/" + fs::directory_iterator(inst + "/wsdir")->path().filename().string());
  TempRoot::write_file(inst + "/kobuwork", "engine of an older release");
  fs::permissions(inst + "/kobuwork", fs::perms::owner_read | fs::perms::owner_write);
  TempRoot::write_file(inst + "/kobuvw.exe", "viewer of an older release");
  // The older release's record sheet and master under their old names (the renames put them
  // over what the copy brings, so they are the files of the new names).
  fs::rename(inst + "/wsr/wk_2jizai.ws", inst + "/wsr/Wk_2jiza.ws");
  fs::rename(inst + "/zmast/m1/WK_MENSEN.DAT", inst + "/zmast/m1/WK_MENSE.dat");
  // The programs are the build's own files, linked: they get copies before their times change.
  ASSERT_TRUE(kobu_test::own_files(inst));
  const auto day_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& e : fs::recursive_directory_iterator(inst))
    if (e.is_regular_file()) fs::last_write_time(e.path(), day_ago);
  TempRoot::write_file(root.host() + "/c/WINDOWS/KOBU_3.INI", "C:\\KOBU\r\n");

  // The release tree of this build on the medium (linked, not copied), its version 3.11.
  ASSERT_EQ(kobu_test::spawn_job({"cp", "-al", KOBU_RELEASE_TREE, medium}, {}, root.host() + "/cp.txt"), 0);
  std::string inf = TempRoot::read_file(medium + "/kobupatch.INF");
  const size_t at = inf.find("Version=" + std::string(KOBU_VERSION_TEXT) + "\r\n");
  ASSERT_NE(at, std::string::npos);
  inf.replace(at, 8 + std::strlen(KOBU_VERSION_TEXT), "Version=3.11");
  ASSERT_TRUE(plat_file_replace_host(medium + "/kobupatch.INF", inf));

  TempRoot::write_file(root.host() + "/patch.txt", "dlg_press 12 1\nbox \"Lumira3 VersionUp\" ok\n");
  const int rc = kobu_test::spawn_job({medium + "/kobupatch"},
                                      {"KOBU_ROOT=" + root.host(), "KOBU_SCRIPT=" + root.host() + "/patch.txt",
                                       "KOBU_RECORD=" + root.host() + "/record.txt"},
                                      root.host() + "/patch-out.txt");
  ASSERT_EQ(rc, 0) << TempRoot::read_file(root.host() + "/patch-out.txt");
  EXPECT_NE(TempRoot::read_file(root.host() + "/record.txt").find("バージョンアップが完了しました。"), std::string::npos);

  // Every file of the release is installed, programs stay programs.
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(medium)) {
    if (!e.is_regular_file() || e.path().filename() == "kobupatch.INF") continue;
    const std::string rel = fs::relative(e.path(), medium).string();
    ASSERT_TRUE(TempRoot::read_file(inst + "/" + rel) == TempRoot::read_file(e.path().string())) << rel;
    EXPECT_EQ(fs::status(inst + "/" + rel).permissions(), e.status().permissions()) << rel;
    ++files;
  }
  EXPECT_GT(files, 100u);
  EXPECT_FALSE(fs::exists(inst + "/kobuvw.exe"));
  EXPECT_EQ(TempRoot::read_file(inst + "/kobuview.exe"), "viewer of an older release");
  EXPECT_FALSE(fs::exists(inst + "/wsr/Wk_2jiza.ws"));
  EXPECT_FALSE(fs::exists(inst + "/zmast/m1/WK_MENSE.dat"));
  EXPECT_EQ(TempRoot::read_file(inst + "/VERSION.DAT"), "3.11\r\n");

  // The main job on the upgraded installation; the input program stamps the stored version
  // into the project, the model generation into its completion record.
  ASSERT_NO_FATAL_FAILURE(kobu_test::run_script_job(root, inst + "/samples/sample1.txt"));
  EXPECT_EQ(installed_version_text(), "3.11");
  const auto rcnt = wfc_read_all<rcnt_rec>(WF_RCNT);
  ASSERT_EQ(rcnt.size(), 1u);
  EXPECT_EQ(rcnt[0].version, 3.11f);
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  ASSERT_EQ(ccpm.size(), 1u);
  EXPECT_STREQ(ccpm[0].version, "3.11");
}

// The release tree installed into an empty installation folder: every folder it copies into
// is made and every file installed, with the version; then on an installation that lost a
// folder (the samples) the same release makes it again and installs what it held.
TEST(PatchUpgrade, AnEmptyInstallationAndOneMissingAFolderTakeTheWholeRelease) {
  TempRoot root;
  const std::string inst = root.host() + "/c/KOBU", medium = root.host() + "/medium";
  fs::create_directories(inst);
  TempRoot::write_file(root.host() + "/c/WINDOWS/KOBU_3.INI", "C:\\KOBU\r\n");
  ASSERT_EQ(kobu_test::spawn_job({"cp", "-al", KOBU_RELEASE_TREE, medium}, {}, root.host() + "/cp.txt"), 0);
  TempRoot::write_file(root.host() + "/patch.txt", "dlg_press 12 1\nbox \"Lumira3 VersionUp\" ok\n");
  auto patch = [&] {
    fs::remove(root.host() + "/record.txt");
    return kobu_test::spawn_job({medium + "/kobupatch"},
                                {"KOBU_ROOT=" + root.host(), "KOBU_SCRIPT=" + root.host() + "/patch.txt",
                                 "KOBU_RECORD=" + root.host() + "/record.txt"},
                                root.host() + "/patch-out.txt");
  };
  auto whole = [&] {
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(medium)) {
      if (!e.is_regular_file() || e.path().filename() == "kobupatch.INF") continue;
      // Read by its Windows name: the installer makes the master folder as "Zmast", which the
      // release names "zmast" (names match without regard to case).
      std::string rel = fs::relative(e.path(), medium).string(), got;
      std::replace(rel.begin(), rel.end(), '/', '\\');
      EXPECT_TRUE(plat_file_read_all("C:\\KOBU\\" + rel, got) && got == TempRoot::read_file(e.path().string())) << rel;
      ++files;
    }
    return files;
  };
  ASSERT_EQ(patch(), 0) << TempRoot::read_file(root.host() + "/patch-out.txt");
  EXPECT_NE(TempRoot::read_file(root.host() + "/record.txt").find("バージョンアップが完了しました。"), std::string::npos);
  EXPECT_GT(whole(), 100u);
  EXPECT_TRUE(fs::is_regular_file(inst + "/samples/sample1.txt"));
  EXPECT_EQ(TempRoot::read_file(inst + "/VERSION.DAT"), std::string(KOBU_VERSION_TEXT) + "\r\n");
  EXPECT_FALSE(fs::exists(inst + "/VERSION.NEW"));

  fs::remove_all(inst + "/samples");
  ASSERT_EQ(patch(), 0) << TempRoot::read_file(root.host() + "/patch-out.txt");
  EXPECT_NE(TempRoot::read_file(root.host() + "/record.txt").find("バージョンアップが完了しました。"), std::string::npos);
  EXPECT_GT(whole(), 100u);
  EXPECT_TRUE(fs::is_regular_file(inst + "/samples/sample1.txt"));
}
