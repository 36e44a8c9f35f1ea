// The installer on a temporary installation: the version gate, the confirmation, the copy of
// every item with the renames and the version store, Cancel, a source folder typed in the
// insert-disk dialog, errors of the destination, files in use, version conflicts, and
// information files that lead outside the installation (nothing changes).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/version.h"
#include "toolkit/dialog.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "platform/plat_png.h"
#include "toolkit/raster.h"
#include "tests/support/snapshot.h"
#include "tests/support/temp_root.h"
#include "updater/patch.h"
#include "updater/verinfo.h"
#include "updater/verinst.h"

namespace fs = std::filesystem;
using kobu_test::TempRoot;

namespace {

struct stopped {
  std::string why;
};

std::string u8(std::string_view cp932) { return plat_cp932_to_utf8(cp932); }

// Every file below a host folder: relative path -> bytes.
std::map<std::string, std::string> tree(const std::string& dir) {
  std::map<std::string, std::string> m;
  if (!fs::exists(dir)) return m;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string rel = fs::relative(e.path(), dir).string();
    m[rel] = e.is_regular_file() ? TempRoot::read_file(e.path().string()) : "<folder>";
  }
  return m;
}

// A release of three items on the medium and an installation of an older release at C:\KOBU.
class Patch : public ::testing::Test {
 protected:
  TempRoot root;
  std::string medium, inst;

  void SetUp() override {
    plat_set_fail_handler([](const std::string& m) { throw stopped{m}; });
    static bool loaded = false;
    if (!loaded) patch_dialogs_load();
    loaded = true;
    medium = root.host() + "/medium";
    inst = root.host() + "/c/KOBU";
    TempRoot::write_file(root.host() + "/c/WINDOWS/KOBU_3.INI", "C:\\KOBU\r\n");
    TempRoot::write_file(inst + "/CRDIR.DAT", "C:\\KOBUDATA\r\n");
    TempRoot::write_file(inst + "/KOBU", "old program");
    TempRoot::write_file(inst + "/wsr/Wk_2jiza.ws", "old template");
    TempRoot::write_file(inst + "/zmast/m1/WK_MENSE.dat", "old master");
    TempRoot::write_file(inst + "/kobuview.exe", "older viewer");
    TempRoot::write_file(medium + "/KOBU", "new program");
    TempRoot::write_file(medium + "/wsr/A.ws", "new template");
    TempRoot::write_file(medium + "/kobuvw.exe", "new viewer");
    release("3.10", files());
    // The installation older than the release (the clock may not tick between the writes).
    for (const auto& e : fs::recursive_directory_iterator(inst))
      if (e.is_regular_file()) fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(2));
  }
  void TearDown() override {
    patch_reset();
    dlg_reset();
    ver_set_in_use(nullptr);
    plat_fault_clear();
    plat_set_fail_handler(nullptr);
  }
  static std::string files() {
    return "KOBU, 1 - 1 : KOBU, 1 : KOBU, N\r\n"
           "A, 1 - 2 : A.ws, 2 : A.ws, N\r\n"
           "viewer, 1 - 1 : kobuvw.exe, 1 : kobuvw.exe, N\r\n";
  }
  void release(const std::string& version, const std::string& items,
               const std::string& dst_dirs = "1=.\r\n2=wsr\r\n") {
    TempRoot::write_file(medium + "/kobupatch.INF",
                         "[App]\r\nAppName=Update\r\nVersion=" + version +
                             "\r\n[Disks]\r\n1=Disk 1\r\n[SrcDirs]\r\n1=.\r\n2=wsr\r\n[DstDirs]\r\n" +
                             dst_dirs + "[Files]\r\n" + items + "[End]\r\n");
  }
  // The installer on the medium with the run script; the message boxes it showed.
  std::vector<std::string> run(const std::string& script, int* rc = nullptr) {
    plat_script_reset();
    std::string err;
    EXPECT_TRUE(plat_script_load_text(script, &err)) << err;
    int r = -1;
    try {
      r = patch_start(medium);
    } catch (const stopped& s) {
      ADD_FAILURE() << "stopped: " << s.why;
    }
    if (rc) *rc = r;
    EXPECT_EQ(plat_script_peek(), nullptr) << "the script was not used up";
    std::vector<std::string> boxes;
    for (const std::string& l : plat_recorded())
      if (l.rfind("mbox ", 0) == 0) boxes.push_back(l.substr(l.find("| ") + 2));
    return boxes;
  }
  std::string file(const std::string& rel) { return TempRoot::read_file(inst + "/" + rel); }
  bool exists(const std::string& rel) { return fs::exists(inst + "/" + rel); }
};

TEST_F(Patch, InstallsEveryItemRenamesAndStoresTheVersion) {
  release("3.20", files());
  int rc = -1;
  const auto boxes = run("dlg_press 12 1\nanswer ok\n", &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"バージョンアップが完了しました。"});
  EXPECT_EQ(file("KOBU"), "new program");
  EXPECT_EQ(file("wsr/A.ws"), "new template");
  // The renames of older releases' files.
  EXPECT_EQ(file("kobuview.exe"), "new viewer");
  EXPECT_FALSE(exists("kobuvw.exe"));
  EXPECT_EQ(file("wsr/Wk_2jizai.ws"), "old template");
  EXPECT_FALSE(exists("wsr/Wk_2jiza.ws"));
  EXPECT_EQ(file("zmast/m1/WK_MENSEN.dat"), "old master");
  for (int m = 1; m <= 5; ++m) EXPECT_TRUE(fs::is_directory(inst + "/zmast/m" + std::to_string(m)));
  // The one version store, as every program reads it.
  EXPECT_EQ(file("VERSION.DAT"), "3.20\r\n");
  ASSERT_EQ(wfc_ini_read(), 0);
  EXPECT_EQ(installed_version_text(), "3.20");
  // An installed file keeps its source's time and mode, and no temporary file is left.
  struct stat a {}, b {};
  ASSERT_EQ(stat((medium + "/KOBU").c_str(), &a), 0);
  ASSERT_EQ(stat((inst + "/KOBU").c_str(), &b), 0);
  EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec);
  EXPECT_EQ(a.st_mtim.tv_nsec, b.st_mtim.tv_nsec);
  for (const auto& [rel, bytes] : tree(inst)) EXPECT_EQ(rel.find("kobutmp"), std::string::npos) << rel;

  // Again: every existing copy has the source's time, so nothing is written.
  const auto before = tree(inst);
  EXPECT_EQ(run("dlg_press 12 1\nanswer ok\n"), std::vector<std::string>{"バージョンアップが完了しました。"});
  EXPECT_EQ(tree(inst), before);
  struct stat again {};
  ASSERT_EQ(stat((inst + "/KOBU").c_str(), &again), 0);
  EXPECT_EQ(again.st_ino, b.st_ino);
}

// A release item that is a link, or lies in a folder of the release that is one, is never
// read: it is refused with its box and named, the file outside stays where it is and is not
// installed, and the run fails.
TEST_F(Patch, ALinkInTheReleaseIsRefused) {
  const std::string outside = root.host() + "/outside";
  TempRoot::write_file(outside + "/KOBU", "a program from outside");
  TempRoot::write_file(outside + "/A.ws", "a template from outside");
  struct {
    const char* what;
    std::function<void()> make;
    const char* item;
    std::string box;
  } cases[] = {
      {"file", [&] { fs::remove(medium + "/KOBU"); fs::create_symlink(outside + "/KOBU", medium + "/KOBU"); },
       "KOBU", medium + "/KOBU はリンクのため、インストールしません。"},
      {"folder", [&] { fs::remove_all(medium + "/wsr"); fs::create_symlink(outside, medium + "/wsr"); },
       "wsr/A.ws", medium + "/wsr/A.ws はリンクのため、インストールしません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const std::string before = file(c.item);
    int rc = -1;
    const auto boxes = run("dlg_press 12 1\nanswer ok\nanswer ok\n", &rc);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], c.box);
    EXPECT_EQ(boxes[1].rfind("次のファイルはインストールされませんでした。", 0), 0u) << boxes[1];
    EXPECT_EQ(rc, 1);
    EXPECT_NE(u8(plat_run_failure()).find(c.box.substr(0, c.box.find(' ')) + " はリンク"), std::string::npos)
        << u8(plat_run_failure());
    EXPECT_EQ(file(c.item), before);
    EXPECT_FALSE(exists("VERSION.DAT"));
    fs::remove(medium + "/KOBU");
    TempRoot::write_file(medium + "/KOBU", "new program");
  }
  // The installer's own look at a link leaf refuses it too.
  fs::remove(medium + "/KOBU");
  fs::create_symlink(outside + "/KOBU", medium + "/KOBU");
  std::string tmp;
  EXPECT_EQ(ver_install_file(0, "KOBU", "KOBU", medium, "C:\\KOBU", "", "", "", tmp), VIF_SRCLINK);
}

// Folders the release copies into that the installation lacks are made, down from the
// install folder.
TEST_F(Patch, FoldersTheInstallationLacksAreMade) {
  TempRoot::write_file(medium + "/samples/deep/s1.txt", "sample");
  release("3.10", files() + "s1, 1 - 3 : s1.txt, 3 : s1.txt, N\r\n", "1=.\r\n2=wsr\r\n3=samples\\deep\r\n");
  std::string inf = TempRoot::read_file(medium + "/kobupatch.INF");
  inf.replace(inf.find("2=wsr\r\n[DstDirs]"), 7, "2=wsr\r\n3=samples\\deep\r\n");
  TempRoot::write_file(medium + "/kobupatch.INF", inf);
  fs::remove_all(inst + "/wsr");
  int rc = -1;
  EXPECT_EQ(run("dlg_press 12 1\nanswer ok\n", &rc), std::vector<std::string>{"バージョンアップが完了しました。"});
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(file("samples/deep/s1.txt"), "sample");
  EXPECT_EQ(file("wsr/A.ws"), "new template");
}

TEST_F(Patch, VersionGate) {
  const struct {
    const char* installed;  // VERSION.DAT, nullptr for none
    const char* release;
    bool passes;
  } cases[] = {{"3.40", "3.38", false}, {"3.38", "3.38", true}, {"3.3", "3.38", true},
               {nullptr, "3.10", true},  // an installation before the store: its programs' version
               {"3.11", "3.10", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.installed ? c.installed : "none") + " -> " + c.release);
    if (c.installed)
      TempRoot::write_file(inst + "/VERSION.DAT", std::string(c.installed) + "\r\n");
    else
      fs::remove(inst + "/VERSION.DAT");
    release(c.release, files());
    const auto before = tree(inst);
    int rc = -1;
    // The gate passes on to the confirmation, answered いいえ: the run ends without a box.
    const auto boxes = run(c.passes ? "dlg_press 12 2\n" : "answer ok\n", &rc);
    if (c.passes) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(rc, 0);
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{"既存のLumiraの方が新しいバージョンです。"});
      EXPECT_EQ(rc, 1);
    }
    EXPECT_EQ(tree(inst), before);
  }
  // A stored text that is no number counts as the programs' own version; Enter chooses いいえ.
  TempRoot::write_file(inst + "/VERSION.DAT", "abc\r\n");
  release("3.10", files());
  EXPECT_TRUE(run("dlg_key 12 enter\n").empty());
  EXPECT_EQ(file("KOBU"), "old program");
  // The store is read by every program, never below their own version.
  ASSERT_EQ(wfc_ini_read(), 0);
  for (const char* stored : {"abc", "1.00", "3.09"}) {
    TempRoot::write_file(inst + "/VERSION.DAT", std::string(stored) + "\r\n");
    EXPECT_EQ(installed_version_text(), KOBU_VERSION_TEXT) << stored;
  }
  TempRoot::write_file(inst + "/VERSION.DAT", "3.5\r\n");
  EXPECT_EQ(installed_version_text(), "3.5");
}

TEST_F(Patch, RefusedInformationFilesChangeNothing) {
  const struct {
    const char* what;
    std::string dst_dirs, items;
  } cases[] = {
      {"..\\..\\x", "1=.\r\n2=..\\..\\x\r\n", files()},
      {"absolute destination", "1=.\r\n2=\\WINDOWS\r\n", files()},
      {"drive letter", "1=.\r\n2=D:\\x\r\n", files()},
      {"name with a folder", "1=.\r\n2=wsr\r\n", "x, 1 - 1 : KOBU, 1 : ..\\KOBU, N\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    release("3.10", c.items, c.dst_dirs);
    const auto before = tree(root.host());
    int rc = -1;
    const auto boxes = run("answer ok\n", &rc);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("ファイル " + medium + "/kobupatch.INF が見つかりません", 0), 0u) << boxes[0];
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(tree(root.host()), before);
  }
  fs::remove(medium + "/kobupatch.INF");
  EXPECT_EQ(run("answer ok\n").size(), 1u);
  // The upgrade cannot be marked as begun: 1005 with the file and the cause, and nothing is
  // copied.
  release("3.10", files());
  plat_fault store;
  store.kind = PLAT_FAULT_CALL;
  store.call = PLAT_CALL_RENAME;
  store.at = 1;
  plat_fault_set(store);
  EXPECT_EQ(run("dlg_press 12 1\nanswer ok\n"), std::vector<std::string>{"バージョンアップに失敗しました。\n[1005]"});
  plat_fault_clear();
  EXPECT_EQ(u8(plat_run_failure()), "the upgrade cannot be begun: C:\\KOBU\\VERSION.NEW cannot be written (Input/output error)");
  EXPECT_EQ(file("KOBU"), "old program");
  EXPECT_FALSE(exists("VERSION.DAT"));
  // The version store cannot be written after the copy: 1005 with its file and cause; the
  // files are new, the version and the mark stay for the next run to finish.
  fs::create_directory(inst + "/VERSION.DAT");  // what the store's rename cannot replace
  EXPECT_EQ(run("dlg_press 12 1\nanswer ok\n"), std::vector<std::string>{"バージョンアップに失敗しました。\n[1005]"});
  EXPECT_EQ(u8(plat_run_failure()), "the new version cannot be stored: C:\\KOBU\\VERSION.DAT cannot be written (Is a directory)");
  EXPECT_EQ(file("KOBU"), "new program");
  EXPECT_TRUE(exists("VERSION.NEW"));
  fs::remove(inst + "/VERSION.DAT");
  // No settings file: no warning at the start, then 1029.
  release("3.10", files());
  fs::remove(root.host() + "/c/WINDOWS/KOBU_3.INI");
  EXPECT_EQ(run("answer ok\n"), std::vector<std::string>{"ヴァージョンアップに必要なファイルがありません。"});
}

TEST_F(Patch, CancelAnsweredYesStopsBeforeTheNextItem) {
  // KOBU is in use at the first look: dialog 6, retried, installs it; then Cancel of dialog 4
  // is confirmed: the next item does not start.
  static int looks;
  looks = 0;
  ver_set_in_use([](const std::string& p) { return plat_path_leaf(p) == "KOBU" && looks++ == 0; });
  int rc = -1;
  const auto boxes = run("dlg_press 12 1\n"
                         "dlg_press 6 1\n"
                         "dlg_press 4 2\nanswer yes\n"
                         "answer ok\n", &rc);
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "バージョンアップが正常に完了しませんでした．中止しますか?",
                       "バージョンアップに失敗しました。\n[1011]"}));
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(file("KOBU"), "new program");  // installed before the cancel, it stays
  EXPECT_FALSE(exists("wsr/A.ws"));
  EXPECT_TRUE(exists("wsr/Wk_2jiza.ws"));  // no rename
  EXPECT_EQ(file("kobuview.exe"), "older viewer");
  // The version is stamped last: the installation keeps its own; the upgrade is marked as
  // under way, and the next run finishes it.
  EXPECT_FALSE(exists("VERSION.DAT"));
  EXPECT_EQ(file("VERSION.NEW"), "3.10\r\n");
  ver_set_in_use(nullptr);
  EXPECT_EQ(run("dlg_press 12 1\nanswer ok\n", &rc), std::vector<std::string>{"バージョンアップが完了しました。"});
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(file("wsr/A.ws"), "new template");
  EXPECT_EQ(file("kobuview.exe"), "new viewer");
  EXPECT_EQ(file("VERSION.DAT"), "3.10\r\n");
  EXPECT_FALSE(exists("VERSION.NEW"));
  EXPECT_NE(TempRoot::read_file(inst + "/WCOMP.LOG").find("the upgrade to 3.10 did not finish; this run of 3.10 finishes it"),
            std::string::npos);
}

TEST_F(Patch, TypedSourceFolderServesTheLaterItems) {
  // The first item is not on the medium: dialog 3 asks for the disk; the folder typed there
  // holds all three, and the later items come from it too.
  const std::string other = root.host() + "/other";
  for (const char* f : {"KOBU", "wsr/A.ws", "kobuvw.exe"}) TempRoot::write_file(other + "/" + f, std::string("other ") + f);
  fs::remove(medium + "/KOBU");
  const auto boxes = run("dlg_press 12 1\n"
                         "dlg_type 3 105 \"relative\"\ndlg_press 3 1\n"  // refused: the dialog stays
                         "dlg_type 3 105 \"" + other + "\"\ndlg_press 3 1\n"
                         "answer ok\n");
  EXPECT_EQ(boxes, std::vector<std::string>{"バージョンアップが完了しました。"});
  EXPECT_EQ(file("KOBU"), "other KOBU");
  EXPECT_EQ(file("wsr/A.ws"), "other wsr/A.ws");
  EXPECT_EQ(file("kobuview.exe"), "other kobuvw.exe");
  // Cancel of dialog 3 confirmed: 1011.
  const auto cancelled = run("dlg_press 12 1\ndlg_press 3 2\nanswer yes\nanswer ok\n");
  EXPECT_EQ(cancelled.back(), "バージョンアップに失敗しました。\n[1011]");
}

TEST_F(Patch, DestinationErrorsAskAbortRetryIgnore) {
  // The disk fills at the first write: 1012 with the target; Retry fails again, Ignore skips
  // the item and the run still ends with the renames and 1028.
  plat_fault f;
  f.kind = PLAT_FAULT_NOSPACE;
  f.at = 6;  // the version store's "3.10\r\n" is written, nothing after it
  plat_fault_set(f);
  int rc = -1;
  const auto boxes = run("dlg_press 12 1\nanswer retry\nanswer ignore\nanswer ignore\nanswer ignore\nanswer ok\n", &rc);
  plat_fault_clear();
  ASSERT_EQ(boxes.size(), 5u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(boxes[i], "コピー先のドライブに必要な空きスペースがありません．");
  // The items left out are named with the cause, the run fails and the version stays.
  EXPECT_EQ(boxes[4], "次のファイルはインストールされませんでした。バージョンアップは完了していません。\n"
                      "C:\\KOBU\\KOBU (No space left on device)\n"
                      "C:\\KOBU\\wsr\\A.ws (No space left on device)\n"
                      "ほか 1 個");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(u8(plat_run_failure()), "3 files of the release 3.10 were not installed: "
                                    "C:\\KOBU\\KOBU (No space left on device), C:\\KOBU\\wsr\\A.ws (No space left on device), "
                                    "C:\\KOBU\\kobuvw.exe (No space left on device)");
  EXPECT_FALSE(exists("VERSION.DAT"));
  EXPECT_EQ(file("KOBU"), "old program");
  for (const auto& [rel, bytes] : tree(inst)) EXPECT_EQ(rel.find("kobutmp"), std::string::npos) << rel;
  // Abort stops the run: 1011 and no rename.
  TempRoot::write_file(inst + "/wsr/Wk_2jiza.ws", "old template");
  plat_fault_set(f);
  const auto aborted = run("dlg_press 12 1\nanswer abort\nanswer ok\n");
  plat_fault_clear();
  EXPECT_EQ(aborted.back(), "バージョンアップに失敗しました。\n[1011]");
  EXPECT_EQ(u8(plat_run_failure()), "the copy was aborted at C:\\KOBU\\KOBU (No space left on device)");
  EXPECT_TRUE(exists("wsr/Wk_2jiza.ws"));

  const struct {
    int err;
    unsigned flag;
  } errnos[] = {{ENOSPC, VIF_OUTOFSPACE}, {EDQUOT, VIF_OUTOFSPACE}, {EACCES, VIF_ACCESSVIOLATION},
                {EPERM, VIF_ACCESSVIOLATION}, {EROFS, VIF_WRITEPROT}, {ETXTBSY, VIF_FILEINUSE},
                {ENOMEM, VIF_OUTOFMEMORY}, {EIO, VIF_CANNOTCREATE}};
  for (const auto& e : errnos) EXPECT_EQ(ver_errno_flags(e.err, VIF_CANNOTCREATE), e.flag) << e.err;
}

TEST_F(Patch, FilesInUse) {
  // KOBU is in use and its source newer: dialog 6; "do not install" skips it.
  ver_set_in_use([](const std::string& p) { return plat_path_leaf(p) == "KOBU"; });
  EXPECT_EQ(run("dlg_press 12 1\ndlg_tick 6 5\ndlg_press 6 1\nanswer ok\n").back(),
            "次のファイルはインストールされませんでした。バージョンアップは完了していません。\nC:\\KOBU\\KOBU (使用中)");
  EXPECT_EQ(file("KOBU"), "old program");
  EXPECT_EQ(file("wsr/A.ws"), "new template");
  // Equal times skip the item without a question, also while it is in use.
  fs::last_write_time(inst + "/KOBU", fs::last_write_time(medium + "/KOBU"));
  EXPECT_EQ(run("dlg_press 12 1\nanswer ok\n").size(), 1u);
  // Abort in dialog 6, confirmed: 1011.
  fs::last_write_time(inst + "/KOBU", fs::last_write_time(medium + "/KOBU") - std::chrono::hours(1));
  EXPECT_EQ(run("dlg_press 12 1\ndlg_tick 6 3\ndlg_press 6 1\nanswer yes\nanswer ok\n").back(),
            "バージョンアップに失敗しました。\n[1011]");
}

TEST_F(Patch, SharedItemsGoToTheSharedFolderNeverASystemFolder) {
  TempRoot::write_file(medium + "/SHR.DLL", "new shared");
  release("3.10", "shared, 1 - 1 : SHR.DLL, 1 : SHR.DLL, Y\r\n");
  for (const char* dir : {"SHARED", "WINDOWS/SYSTEM"}) {
    SCOPED_TRACE(dir);
    const std::string host = root.host() + "/c/" + dir;
    TempRoot::write_file(host + "/SHR.DLL", "old shared");
    fs::last_write_time(host + "/SHR.DLL", fs::last_write_time(medium + "/SHR.DLL") - std::chrono::hours(1));
    std::string win = std::string("C:\\") + dir;
    std::replace(win.begin(), win.end(), '/', '\\');
    setenv("KOBU_SHARED_DIR", win.c_str(), 1);
    run("dlg_press 12 1\nanswer ok\n");
    unsetenv("KOBU_SHARED_DIR");
    const bool system = std::string(dir) != "SHARED";
    EXPECT_EQ(TempRoot::read_file(host + "/SHR.DLL"), system ? "old shared" : "new shared");
    EXPECT_EQ(exists("SHR.DLL"), system);
    fs::remove(inst + "/SHR.DLL");
  }
}

TEST_F(Patch, VersionConflicts) {
  // The installation's manifest has a later version of KOBU than the release's: dialog 7.
  TempRoot::write_file(medium + "/kobupatch.VER", ".\\KOBU\t2.0\n");
  TempRoot::write_file(inst + "/kobupatch.VER", ".\\KOBU\t2.1\n");
  EXPECT_EQ(run("dlg_press 12 1\ndlg_press 7 7\nanswer ok\n").back(),
            "次のファイルはインストールされませんでした。バージョンアップは完了していません。\n"
            "C:\\KOBU\\KOBU (既存のファイルを残しました)");
  EXPECT_EQ(file("KOBU"), "old program");  // kept
  EXPECT_EQ(run("dlg_press 12 1\ndlg_press 7 6\nanswer ok\n").back(), "バージョンアップが完了しました。");
  EXPECT_EQ(file("KOBU"), "new program");  // installed by force
  EXPECT_LT(ver_compare("2.9", "2.10"), 0);
  EXPECT_EQ(ver_compare("3.1", "3.1.0"), 0);
}

}  // namespace

namespace {

// The dialogs and an error box as they are drawn (the same pictures the desktop shows).
TEST_F(Patch, DialogPictures) {
  const std::string pics = root.host() + "/pics";
  fs::create_directories(pics);
  ver_set_in_use([](const std::string& p) { return plat_path_leaf(p) == "KOBU"; });
  fs::remove(medium + "/wsr/A.ws");
  TempRoot::write_file(medium + "/kobupatch.VER", ".\\kobuvw.exe\t1.0\n");
  TempRoot::write_file(inst + "/kobupatch.VER", ".\\kobuvw.exe\t1.2\n");
  TempRoot::write_file(inst + "/kobuvw.exe", "viewer of a later version");
  fs::last_write_time(inst + "/kobuvw.exe", fs::last_write_time(medium + "/kobuvw.exe") - std::chrono::hours(1));
  plat_fault f;
  f.kind = PLAT_FAULT_CALL;
  f.call = PLAT_CALL_RENAME;
  f.err = EACCES;
  // The second item's rename is the first: the mark of the upgrade the first run left
  // unfinished holds its bytes already and is not written again.
  f.at = 1;
  run("dlg_snapshot 12 \"" + pics + "/12.png\"\ndlg_press 12 1\n"
      "dlg_snapshot 6 \"" + pics + "/6.png\"\ndlg_tick 6 5\ndlg_press 6 1\n"
      "dlg_snapshot 4 \"" + pics + "/4.png\"\n"
      "dlg_type 3 105 \"/media/kobu\"\ndlg_snapshot 3 \"" + pics + "/3.png\"\n"
      "dlg_type 3 105 \"" + medium + "\"\n"
      "dlg_press 3 1\n"
      "dlg_snapshot 3 \"" + pics + "/3b.png\"\ndlg_press 3 2\nanswer no\n"
      "dlg_type 3 105 \"" + root.host() + "/other\"\ndlg_press 3 2\nanswer yes\nanswer ok\n");
  for (const char* n : {"12", "6", "4", "3"}) {
    plat_surface img;
    ASSERT_TRUE(ras_load_png(pics + "/" + n + ".png", img)) << n;
    EXPECT_TRUE(kobu_test::snapshot_check(img, std::string("tests/updater/snapshots/") + n + ".png")) << n;
  }
  // The version conflict and an error box of the destination.
  fs::remove(inst + "/VERSION.DAT");
  TempRoot::write_file(medium + "/wsr/A.ws", "new template");
  plat_fault_set(f);
  run("dlg_press 12 1\ndlg_tick 6 5\ndlg_press 6 1\n"
      "mbox_snapshot \"" + pics + "/error.png\"\nanswer ignore\n"
      "dlg_snapshot 7 \"" + pics + "/7.png\"\ndlg_press 7 7\nanswer ok\n");
  plat_fault_clear();
  for (const char* n : {"7", "error"}) {
    plat_surface img;
    ASSERT_TRUE(ras_load_png(pics + "/" + n + ".png", img)) << n;
    EXPECT_TRUE(kobu_test::snapshot_check(img, std::string("tests/updater/snapshots/") + n + ".png")) << n;
  }
}

}  // namespace

namespace {

// What the version conflict lists of a file: its version from the version file, the product
// version of its release or installation, the item's label and names from the information
// file, its type from its first bytes and its last-write time; "Unknown" for what nothing
// knows. Without a version the one line of the Part; a file that cannot be read lists nothing.
TEST(VerInfo, ListsWhatTheReleaseAndTheInstallationKnow) {
  TempRoot root;
  const std::string prog = root.host() + "/kobuview", text = root.host() + "/Wk_mense.ws";
  TempRoot::write_file(prog, std::string("\x7f" "ELF\x02\x01\x01", 7));
  TempRoot::write_file(text, "template");
  fs::last_write_time(prog, fs::file_time_type::clock::now());
  struct stat st {};
  ASSERT_EQ(::stat(prog.c_str(), &st), 0);
  char when[32];
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  std::strftime(when, sizeof when, "%Y/%m/%d %H:%M:%S", &tm);
  const std::vector<std::string> lines = ver_info_lines({prog, "3.10", "3.10", "ビューア", "kobuview"});
  const std::vector<std::string> want = {
      "File version:\t3.10.0.0",    "Product version:\t3.10.0.0", "File flags:\tNo flags",
      "Operating sys:\tUnknown",    "File type:\tApplication",    "Language:\tJapanese",
      "Comments:\tUnknown",         "Company:\tUnknown",          "Description:\tビューア",
      "File version:\t3.10",        "Internal name:\tkobuview",   "Copyright:\tUnknown",
      "Trademarks:\tUnknown",       "Original name:\tkobuview",   "Private build:\tUnknown",
      "Product name:\tUnknown",     "Product version:\t3.10",     "Special build:\tUnknown",
      std::string("Last written:\t") + when};
  EXPECT_EQ(lines, want);
  const std::vector<std::string> ws = ver_info_lines({text, "2.1.7", "3.09", "", "wsr\\Wk_mense.ws"});
  ASSERT_EQ(ws.size(), 19u);
  EXPECT_EQ(ws[0], "File version:\t2.1.7.0");
  EXPECT_EQ(ws[4], "File type:\tUnknown");
  EXPECT_EQ(ws[8], "Description:\tUnknown");
  EXPECT_EQ(ws[10], "Internal name:\tWk_mense");
  EXPECT_EQ(ws[13], "Original name:\tWk_mense.ws");
  EXPECT_EQ(ver_info_lines({text, "", "3.09", "", "Wk_mense.ws"}),
            std::vector<std::string>{"Version information is not available."});
  EXPECT_TRUE(ver_info_lines({root.host() + "/none", "1.0", "1.0", "", "none"}).empty());
  EXPECT_TRUE(ver_info_lines({"", "1.0", "1.0", "", "none"}).empty());
}

}  // namespace
