// The pile master program run whole on its run script: the masters and the control file made
// on an empty master folder, a run that changes nothing leaving the files as they were, the
// bytes a guideline name and a pile kind change, the master copy and the transfer on the
// master folder itself, and the first menu as drawn.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "common/afile/pmas.h"
#include "pilemaster/master/pm_menu.h"
#include "pilemaster/master/pm_table.h"
#include "pilemaster/screen/xw_screen.h"
#include "pilemaster/shell/pm_shell.h"
#include "platform/plat_file.h"
#include "toolkit/raster.h"
#include "tests/pilemaster/pm_harness.h"
#include "tests/support/snapshot.h"

namespace {

using pm_test::Program;

constexpr const char* kMaster = "C:\\KOBU\\Zmast\\FTPMAS.DAT";
constexpr const char* kMaster2 = "C:\\KOBU\\Zmast\\FTPMAS2.DAT";
constexpr size_t kMasterBytes = 1239536;  // 32 + 6 records of 206584

uint32_t be32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

// The keys that leave the first menu and the bar: the program ends by itself.
constexpr const char* kLeave = "key Escape\nkey Escape\n";

class Master : public Program {
 protected:
  // Runs the program afresh on the master folder and checks that it ended by itself. The files
  // are looked at as the run left them: nothing of the test closes what the program left open.
  void run_ok(const std::string& script) {
    fresh();
    const std::string why = run(script);
    ASSERT_EQ(why, "") << out_;
  }
};

TEST_F(Master, AnEmptyMasterFolderGetsBothMastersAndTheControlFile) {
  for (bool ad000 : {true, false}) {
    SCOPED_TRACE(ad000);
    plat_remove(kMaster);
    plat_remove(kMaster2);
    plat_remove("C:\\KOBU\\ad000\\KSCTL.DAT");
    if (ad000) plat_mkdir("C:\\KOBU\\ad000");
    else plat_remove_tree("C:\\KOBU\\ad000");
    fresh();
    EXPECT_EQ(run(kLeave, {":0", "5"}), "") << out_;
    for (const char* m : {kMaster, kMaster2}) {
      const std::string b = file(m);
      ASSERT_EQ(b.size(), kMasterBytes) << m;
      EXPECT_EQ(be32(b, 0), 6u) << m << ": the header holds the six records";
    }
    // The control file of folder 0, its folder made when the installation lacks it.
    EXPECT_EQ(file("C:\\KOBU\\ad000\\KSCTL.DAT"), std::string(1024, '\0'));
    EXPECT_EQ(out_.find("fopen error"), std::string::npos) << out_;
  }

  // A second run that changes nothing leaves both masters byte for byte.
  const std::string one = file(kMaster), two = file(kMaster2);
  run_ok(kLeave);
  EXPECT_TRUE(file(kMaster) == one);
  EXPECT_TRUE(file(kMaster2) == two);
}

// The pointer is moved onto the screen's root window first: key events carry the window of the
// last pointer event, and the sheets end on an event of another window. A click is a press and
// a release taken apart: the event slot keeps only the last of what arrives together.
constexpr const char* kNameGuideline1AndKind1 =
    "move Form1.wi00 400 100\n"
    "key F2\n"                                        // the guideline list sheet
    "key F5\n"                                        // the full-width box on guideline 1's name
    "type Form2.Edit1 ABC\nmodal 全角入力 入力\n"
    "move Form1.wi00 400 100\n"
    "key Escape\n"                                    // the list sheet ends, the name stored
    "key Enter\n"                                     // guideline 1's pile-kind menu
    "key F2\n"                                        // the pile-kind list sheet
    "press Form1.wi00 804 70\nrelease Form1.wi00 804 70\n"  // group 0's kind number, leaving its name
    "key 1\nkey Escape\n"
    "key Escape\nkey Escape\nkey Escape\n";

TEST_F(Master, AGuidelineNameAndAPileKindChangeOnlyTheirBytes) {
  run_ok(kLeave);
  const std::string before = file(kMaster2), before1991 = file(kMaster);
  ASSERT_EQ(before.size(), kMasterBytes);
  run_ok(kNameGuideline1AndKind1);
  const std::string after = file(kMaster2);
  ASSERT_EQ(after.size(), kMasterBytes);
  // Offsets in record 0: the guideline name, group 0's kind number and name, and the kind
  // copied into each of the group's 20 items.
  std::set<size_t> want;
  for (size_t i = 12; i <= 43; ++i) want.insert(i);
  want.insert(56);
  for (size_t i = 68; i <= 99; ++i) want.insert(i);
  for (size_t i = 0; i < PMAS_ITEMS; ++i) want.insert(112 + sizeof(pmas_item) * i + 125);
  std::set<size_t> got;
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) got.insert(i - 32);
  EXPECT_EQ(got, want) << out_;
  EXPECT_EQ(after.substr(32 + 12, 32), "ABC" + std::string(29, ' '));
  EXPECT_EQ(after[32 + 56], 1);
  EXPECT_TRUE(file(kMaster) == before1991) << "the 1991 set is not edited";
}

// On the master folder the individual master and the master are one file: an edit in either
// menu survives the other and the end of the run, and a transfer does nothing.
TEST_F(Master, OnTheMasterFolderNoEditIsLost) {
  run_ok(kLeave);
  run_ok(std::string("move Form1.wi00 400 100\nkey F2\nkey F5\ntype Form2.Edit1 ONE\nmodal 全角入力 入力\n"
                     "move Form1.wi00 400 100\nkey Escape\nkey Escape\n") +
         // The master's menu (f5): guideline 2 named there.
         "key F5\nkey Down\nkey F2\npress Form1.wi00 330 86\nrelease Form1.wi00 330 86\nkey F5\ntype Form2.Edit1 TWO\n"
         "modal 全角入力 入力\nmove Form1.wi00 400 100\nkey Escape\nkey Escape\n"
         // The transfer says it has nothing to do.
         "key F4\nbox 確認 個別支持力マスターと支持力マスターは同じファイルです。転送しません。 ok\n"
         "key Escape\n");
  const std::string b = file(kMaster2);
  ASSERT_EQ(b.size(), kMasterBytes);
  EXPECT_EQ(be32(b, 0), 6u);
  EXPECT_EQ(b.substr(32 + 12, 3), "ONE");
  EXPECT_EQ(b.substr(32 + sizeof(pmas_rec) + 12, 3), "TWO");
}

// On a project folder the master's menu edits the installation's master, which is saved whole
// with its count, and the transfer copies it into the project's own master.
TEST_F(Master, OnAProjectFolderTheMasterIsSavedAndTransferred) {
  write("C:\\KOBU\\CRDIR.DAT", "C:\\DATA\\\r\n");
  plat_mkdir("C:\\DATA");
  plat_mkdir("C:\\DATA\\zd003");
  const std::string project = "C:\\DATA\\zd003\\FTPMAS2.DAT";
  ASSERT_EQ(run("move Form1.wi00 400 100\nkey Escape\n"
                "key F5\nkey F2\nkey F5\ntype Form2.Edit1 MAS\nmodal 全角入力 入力\n"
                "move Form1.wi00 400 100\nkey Escape\nkey Escape\n"
                "key F4\nkey Enter\nkey Escape\n",
                {"3"}),
            "")
      << out_;
  for (const std::string& m : {std::string(kMaster2), project}) {
    const std::string b = file(m);
    ASSERT_EQ(b.size(), kMasterBytes) << m;
    EXPECT_EQ(be32(b, 0), 6u) << m;
    EXPECT_EQ(b.substr(32 + 12, 3), "MAS") << m;
  }
  // The control file goes to the installation's numbered folder 3, which nothing else makes.
  EXPECT_EQ(file("C:\\KOBU\\ad003\\KSCTL.DAT"), std::string(1024, '\0'));
  EXPECT_EQ(out_.find("fopen error"), std::string::npos) << out_;
}

// What a pile-kind sheet does with typed SI values: the callback steps store them in
// gravitational units; what the sheet then shows is kept for the check.
struct shown_t {
  double prestress, capacity, young, dia;
} g_shown;
int typing_sheet(pmas_item* it, int) {
  auto enter = [](const char* typed, float& stored, pm_unit u) {
    tbl_field f{};
    std::strcpy(f.fmt, "%.6g");
    std::strcpy(f.text, typed);
    EXPECT_EQ(tbl_store_float(f, stored, 1e6, u), 0) << typed;
    return pm_shown(stored, u, ks_in_si);
  };
  g_shown.prestress = enter("9.81", it->f[PMAS_PRESTRESS], pm_unit::stress);
  g_shown.young = enter("39200", it->f[PMAS_E_CONC], pm_unit::young);
  g_shown.capacity = enter("490.3", it->size(0, PMAS_RA_LONG), pm_unit::force);
  g_shown.dia = enter("400", it->size(0, PMAS_DIA), pm_unit::none);
  return 0;
}

// The 2001 master the program writes is read through the af layer as the foundation stage reads
// it, and the stage's conversion to SI gives the values the sheet showed.
TEST_F(Master, TheFoundationStageReadsTheValuesTheSheetShowed) {
  write("C:\\KOBU\\CRDIR.DAT", "C:\\DATA\\\r\n");
  plat_mkdir("C:\\DATA");
  plat_mkdir("C:\\DATA\\zd003");
  mas_sheet_bind(3, typing_sheet);
  const std::string why =
      run("move Form1.wi00 400 100\n"
          "key F2\npress Form1.wi00 804 70\nrelease Form1.wi00 804 70\nkey 1\nkey Escape\n"  // guideline 1 is No. 1
          "key Enter\nkey F2\npress Form1.wi00 804 100\nrelease Form1.wi00 804 100\nkey 3\nkey Escape\n"  // group 2 kind 3
          "key Down\nkey Down\nkey Enter\nkey Enter\n"  // group 2, item 0: the sheet
          "key Escape\nkey Escape\nkey Escape\nkey Escape\n",
          {"3"});
  mas_sheet_bind(3, nullptr);
  ASSERT_EQ(why, "") << out_;
  fresh();
  // Stored in gravitational units.
  af_init();
  af_bset(3);
  ASSERT_EQ(af_open_path(AF_PMAS2, 3, 0, "C:\\DATA\\zd003\\FTPMAS2.DAT"), 0);
  std::vector<pmas_rec> recs(PMAS_RECORDS);
  ASSERT_EQ(af_readn(AF_PMAS2, 0, recs.data(), PMAS_RECORDS), PMAS_RECORDS);
  af_close_every();
  pmas_item& it = recs[0].groups[2].items[0];
  EXPECT_NEAR(it.f[PMAS_PRESTRESS], 100.03, 0.01);  // 9.81 N/mm2 in kgf/cm2
  EXPECT_NEAR(it.size(0, PMAS_RA_LONG), 50.0, 0.01);  // 490.3 kN in t
  EXPECT_EQ(recs[0].gl_no, 1);
  EXPECT_EQ(recs[0].groups[2].kind_no, 3);
  pmas_si_conv(recs.data(), PMAS_RECORDS, 0);
  EXPECT_FLOAT_EQ(it.f[PMAS_PRESTRESS], static_cast<float>(g_shown.prestress));
  EXPECT_FLOAT_EQ(it.f[PMAS_E_CONC], static_cast<float>(g_shown.young));
  EXPECT_FLOAT_EQ(it.size(0, PMAS_RA_LONG), static_cast<float>(g_shown.capacity));
  EXPECT_FLOAT_EQ(it.size(0, PMAS_DIA), static_cast<float>(g_shown.dia));
  EXPECT_NEAR(g_shown.prestress, 9.81, 1e-5);
  EXPECT_NEAR(g_shown.capacity, 490.3, 1e-3);
}

// A master in file order behind a header claiming `count` records: the six records of img.
std::string master_bytes(std::vector<pmas_rec> img, uint32_t count) {
  pmas_swap(img.data(), PMAS_RECORDS);
  std::string s(32, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(count >> (24 - 8 * i));
  s.append(reinterpret_cast<const char*>(img.data()), img.size() * sizeof(pmas_rec));
  return s;
}

// The installation's masters as the build makes them come through a run byte for byte, and
// the first menu names the guidelines they hold.
TEST_F(Master, TheInstalledMastersComeThroughARunUnchanged) {
  const std::string built = std::string(KOBU_BUILD_DIR) + "/masters-install/zmast/";
  const std::string one = kobu_test::TempRoot::read_file(built + "FTPMAS.DAT"),
                    two = kobu_test::TempRoot::read_file(built + "FTPMAS2.DAT");
  ASSERT_EQ(one.size(), kMasterBytes);
  ASSERT_EQ(two.size(), kMasterBytes);
  write(kMaster, one);
  write(kMaster2, two);
  xw_log_enable(true);
  ASSERT_EQ(run(kLeave), "") << out_;
  EXPECT_TRUE(file(kMaster) == one);
  EXPECT_TRUE(file(kMaster2) == two);
  const std::string name(two.data() + 32 + 12, strnlen(two.data() + 32 + 12, 32));
  ASSERT_FALSE(name.empty());
  bool shown = false;
  for (const std::string& l : xw_log())
    shown |= l.rfind("text 0 32 80 78 \"" + pm_test::u8(name), 0) == 0;
  EXPECT_TRUE(shown) << pm_test::u8(name);
}

// A master of three records is read with six, the last three empty, and written back whole.
TEST_F(Master, AShortMasterComesBackWithSixRecords) {
  std::vector<pmas_rec> img(PMAS_RECORDS);
  std::memset(img.data(), 0, img.size() * sizeof(pmas_rec));
  for (int r = 0; r < 3; ++r) img[r].gl_no = static_cast<int8_t>(r + 1);
  const std::string six = master_bytes(img, PMAS_RECORDS);
  write(kMaster2, six.substr(0, 32 + 3 * sizeof(pmas_rec)));
  std::string bytes = file(kMaster2);
  bytes[3] = 3;
  write(kMaster2, bytes);
  run_ok(kLeave);
  EXPECT_TRUE(file(kMaster2) == six);
}

// A name that fills its field without a NUL and holds bytes that are no CP932 is drawn to the
// field's width, with a replacement glyph, and never with the field after it.
TEST_F(Master, ANameIsDrawnWithinItsFieldWhateverItsBytes) {
  std::vector<pmas_rec> img(PMAS_RECORDS);
  std::memset(img.data(), 0, img.size() * sizeof(pmas_rec));
  const std::string name = "AB\x81\x20" + std::string(28, 'C');
  std::memcpy(img[0].gl_name, name.data(), 32);
  std::memcpy(img[0].gl_subname, "SUBNAME!", 8);
  write(kMaster2, master_bytes(img, PMAS_RECORDS));
  xw_log_enable(true);
  ASSERT_EQ(run(kLeave), "") << out_;
  std::vector<std::string> lines;
  for (const std::string& l : xw_log())
    if (l.rfind("text 0 32 80 ", 0) == 0) lines.push_back(l);
  ASSERT_FALSE(lines.empty());
  for (const std::string& l : lines) EXPECT_EQ(l.substr(l.find('"')), "\"AB? " + std::string(28, 'C') + "\"") << l;
}

// A header that claims more records than the file holds: the box says so, the run fails with
// that reason, and neither master is written.
TEST_F(Master, AMasterClaimingMoreRecordsThanItHoldsIsRefusedAndNothingIsWritten) {
  plat_mkdir("C:\\KOBU\\ad000");
  run_ok(kLeave);
  plat_remove("C:\\KOBU\\ad000\\KSCTL.DAT");
  std::vector<pmas_rec> img(PMAS_RECORDS);
  std::memset(img.data(), 0, img.size() * sizeof(pmas_rec));
  const std::string damaged = master_bytes(img, 7), other = file(kMaster);
  write(kMaster2, damaged);
  fresh();
  ASSERT_EQ(run("box 確認 \"FTPMAS2.DAT のレコード数 7 がファイルの大きさを超えています。*\" ok\n"), "") << out_;
  EXPECT_EQ(pm_shell().result, 1);
  EXPECT_NE(pm_test::u8(pm_shell().reason).find("FTPMAS2.DAT"), std::string::npos);
  EXPECT_TRUE(file(kMaster2) == damaged);
  EXPECT_TRUE(file(kMaster) == other);
  EXPECT_FALSE(exists("C:\\KOBU\\ad000\\KSCTL.DAT"));
}

// A master file that is there and cannot be opened (a folder in its place, a link out of the
// root): the box names the file and the cause, the run fails with them, and neither master is
// written (no empty default master shown or saved in its place).
TEST_F(Master, AMasterThatCannotBeOpenedIsNamedAndNothingIsWritten) {
  run_ok(kLeave);
  const std::string one = file(kMaster), two = file(kMaster2), outside = root_.host() + "/outside.DAT";
  kobu_test::TempRoot::write_file(outside, two);
  struct {
    const char* what;
    std::function<void()> make;
    const char* cause;
  } cases[] = {
      {"folder", [&] { plat_remove(kMaster2); plat_mkdir(kMaster2); }, "Is a directory"},
      {"link", [&] { plat_remove_tree(kMaster2); std::filesystem::create_symlink(outside, root_.host(kMaster2)); },
       "is a symbolic link, refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    fresh();
    const std::string box = "杭マスター C:\\KOBU\\Zmast\\FTPMAS2.DAT を開けません（";
    ASSERT_EQ(run(std::string("box 確認 \"杭マスター *\" ok\n") + kLeave), "") << out_;
    EXPECT_EQ(pm_shell().result, 1);
    const std::string reason = pm_test::u8(pm_shell().reason);
    EXPECT_EQ(reason.rfind(box, 0), 0u) << reason;
    EXPECT_NE(reason.find(c.cause), std::string::npos) << reason;
    EXPECT_TRUE(file(kMaster) == one);
    EXPECT_TRUE(kobu_test::TempRoot::read_file(outside) == two);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(root_.host(kMaster2)));
}

// The program killed inside the write of its masters at the end of a run, at every write and
// at every rename: each master is then its old file or its new one, whole. The old masters
// hold three records, which the run writes back as six: a master rewritten in place and cut
// short would be neither.
TEST_F(Master, AKillInsideTheWriteOfTheMastersLeavesEachMasterOldOrNew) {
  std::vector<pmas_rec> img(PMAS_RECORDS);
  std::memset(img.data(), 0, img.size() * sizeof(pmas_rec));
  for (int r = 0; r < 3; ++r) img[r].gl_no = static_cast<int8_t>(r + 1);
  std::string old_bytes = master_bytes(img, PMAS_RECORDS).substr(0, 32 + 3 * sizeof(pmas_rec));
  old_bytes[3] = 3;
  // The run in a child process that ends at the fault: 86 when it struck, 0 when the run
  // ended before it.
  auto killed_run = [&](plat_fault_kind kind, int64_t at) {
    write(kMaster, old_bytes);
    write(kMaster2, old_bytes);
    const pid_t pid = fork();
    if (pid == 0) {
      fresh();
      plat_fault f;
      f.kind = kind;
      f.at = at;
      f.call = PLAT_CALL_RENAME;
      f.exit_code = 86;
      plat_fault_set(f);
      run(kLeave);
      _exit(plat_fault_counters().fired ? 87 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  };
  ASSERT_EQ(killed_run(PLAT_FAULT_NONE, 0), 0);
  const std::string new_bytes = master_bytes(img, PMAS_RECORDS);
  ASSERT_TRUE(file(kMaster) == new_bytes);
  int cuts = 0;
  for (const plat_fault_kind kind : {PLAT_FAULT_EXIT, PLAT_FAULT_CALL_EXIT}) {
    for (int64_t at = 1; at < 400; ++at) {
      const int rc = killed_run(kind, at);
      if (rc == 0) break;
      ASSERT_EQ(rc, 86) << at;
      ++cuts;
      for (const char* m : {kMaster, kMaster2}) {
        const std::string got = file(m);
        EXPECT_TRUE(got == old_bytes || got == new_bytes) << m << " " << kind << " " << at << ": " << got.size() << " bytes";
      }
    }
  }
  EXPECT_GT(cuts, 4);
  // What a killed run leaves beside the masters is only its temporary file, which is swept.
  for (const auto& e : std::filesystem::directory_iterator(root_.host("C:\\KOBU\\Zmast")))
    EXPECT_TRUE(e.path().filename() == "FTPMAS.DAT" || e.path().filename() == "FTPMAS2.DAT" ||
                plat_file_temp_orphaned(e.path().filename().string()))
        << e.path();
}

// The first menu as drawn: the individual master's guideline menu, with f4 and f5 tiled as
// disabled buttons, kept as the texts of its draw log and as a picture.
TEST_F(Master, TheFirstMenuAsDrawn) {
  const std::string png = root_.host() + "/first.png";
  xw_log_enable(true);
  ASSERT_EQ(run("move Form1.wi00 500 400\nsnapshot Form1 " + png + "\n" + kLeave), "") << out_;
  std::ostringstream texts;
  for (const std::string& l : xw_log())
    if (l.rfind("text ", 0) == 0) texts << l << "\n";
  const std::string kept = kobu_test::source_dir() + "/tests/pilemaster/master/golden/first_menu.txt";
  if (!std::filesystem::exists(kept) && !std::getenv("CI")) std::ofstream(kept) << texts.str();
  EXPECT_EQ(texts.str(), kobu_test::TempRoot::read_file(kept));
  plat_surface img;
  ASSERT_TRUE(ras_load_png(png, img));
  EXPECT_EQ(img.width, XW_SCREEN_W);
  EXPECT_EQ(img.height, XW_SCREEN_H);
  EXPECT_TRUE(kobu_test::snapshot_check(img, "tests/pilemaster/master/snapshots/first_menu.png"));
}

}  // namespace
