// Sample 3 calculated by the main job, then its work files damaged one at a time: the stage
// that reads the damaged file stops before it writes anything, with the error register's
// entry naming the file, record and byte, its completion bit clear and kobuwork's exit code 1,
// and every other file of the project as it was (the element file WL_ELM and the warnings
// record KW_WARN among them). The viewer offers no item whose files fail the check and gives
// the file and record as the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "common/recfile/records/wallqty.h"
#include "common/recfile/records/yaned.h"
#include "platform/plat_text.h"
#include "tests/support/sample_job.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using kobu_test::TempRoot;

// How a file is damaged: a NaN, an integer or a float written at a byte of a record, the file
// cut by some bytes, or removed.
enum damage_kind { NAN_AT, I16_AT, I32_AT, F32_AT, CUT, REMOVED };
struct damage {
  int stage;           // the stage that reads the file, run on its own
  const char* file;    // work-file name
  damage_kind kind;
  int32_t record = 0, offset = 0, value = 0;
  const char* fault;   // the error register's place: file, record, byte and why
};

std::map<std::string, std::string> read_folder(const std::string& dir) {
  std::map<std::string, std::string> m;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".DAT") m[e.path().filename()] = TempRoot::read_file(e.path());
  return m;
}

class Damaged : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = std::make_unique<TempRoot>();
    kobu_test::run_sample_job(*root_, 3);
    wfc_closeall();
    char dir[160];
    ASSERT_TRUE(wfc_project_dir(1, dir, sizeof dir));
    project_ = root_->host(dir);
    snapshot_ = read_folder(project_);
  }
  static void TearDownTestSuite() {
    wfc_closeall();
    root_.reset();
  }
  void SetUp() override {
    if (!root_ || snapshot_.empty()) GTEST_SKIP() << "sample 3 did not calculate";
  }

  // The project as the main job left it.
  static void restore() {
    wfc_closeall();
    for (const auto& e : fs::directory_iterator(project_)) fs::remove_all(e.path());
    for (const auto& [name, bytes] : snapshot_) TempRoot::write_file(project_ + "/" + name, bytes);
  }
  static void apply(const damage& d) {
    const std::string path = project_ + "/" + d.file + ".DAT";
    std::string b = TempRoot::read_file(path);
    ASSERT_GE(b.size(), 40u) << d.file;
    int32_t size;
    std::memcpy(&size, b.data() + 20, sizeof size);
    const size_t at = 40 + static_cast<size_t>(d.record) * size + d.offset;
    switch (d.kind) {
      case NAN_AT: {
        const float v = std::numeric_limits<float>::quiet_NaN();
        ASSERT_LE(at + sizeof v, b.size()) << d.file;
        std::memcpy(b.data() + at, &v, sizeof v);
        break;
      }
      case I16_AT: {
        const auto v = static_cast<int16_t>(d.value);
        ASSERT_LE(at + sizeof v, b.size()) << d.file;
        std::memcpy(b.data() + at, &v, sizeof v);
        break;
      }
      case I32_AT: {
        ASSERT_LE(at + sizeof d.value, b.size()) << d.file;
        std::memcpy(b.data() + at, &d.value, sizeof d.value);
        break;
      }
      case F32_AT: {
        const float v = d.value == 0 ? 1e30f : static_cast<float>(d.value);
        ASSERT_LE(at + sizeof v, b.size()) << d.file;
        std::memcpy(b.data() + at, &v, sizeof v);
        break;
      }
      case CUT: b.resize(b.size() - static_cast<size_t>(d.value)); break;
      case REMOVED: fs::remove(path); return;
    }
    TempRoot::write_file(path, b);
  }
  // kobuplan on the project; its exit code.
  static int generation() {
    const std::string inst = root_->host() + "/c/KOBU";
    return kobu_test::spawn_job({inst + "/kobuplan", "1"}, {"KOBU_ROOT=" + root_->host(), "KOBU_DEADLINE=120"},
                                root_->host() + "/plan.txt");
  }
  // The viewer printing the submission document; its exit code.
  static int viewer_print() {
    const std::string inst = root_->host() + "/c/KOBU";
    TempRoot::write_file(root_->host() + "/print.txt", "select submission 1\nprint submission\nclose 0\n");
    return kobu_test::spawn_job({inst + "/kobuview", "1"},
                                {"KOBU_ROOT=" + root_->host(), "KOBU_DEADLINE=120",
                                 "KOBU_SCRIPT=" + root_->host() + "/print.txt"},
                                root_->host() + "/viewer.txt");
  }
  // The last line a program said.
  static std::string last_line(const std::string& said) {
    return said.substr(said.rfind('\n', said.size() - 2) + 1);
  }
  // kobuwork with only stage s ticked; its exit code.
  static int engine(int s) {
    const std::string inst = root_->host() + "/c/KOBU";
    std::string script;
    for (int b = 0; b < 11; ++b)
      script += "dlg_tick COMPUTATION " + std::to_string(1001 + b) + (b == s ? " on\n" : " off\n");
    script += "dlg_press COMPUTATION 1\nanswer ok\n";
    TempRoot::write_file(root_->host() + "/stage.txt", script);
    return kobu_test::spawn_job({inst + "/kobuwork", "1"},
                                {"KOBU_ROOT=" + root_->host(), "KOBU_DEADLINE=120",
                                 "KOBU_SCRIPT=" + root_->host() + "/stage.txt"},
                                root_->host() + "/engine.txt");
  }
  // The viewer's job dump on the project as it stands.
  static std::string viewer_dump() {
    const std::string inst = root_->host() + "/c/KOBU";
    const std::string dump = project_ + "/VIEWJOB.TXT";
    TempRoot::write_file(root_->host() + "/view.txt", "dump \"" + dump + "\"\nclose 0\n");
    kobu_test::spawn_job({inst + "/kobuview", "1"},
                         {"KOBU_ROOT=" + root_->host(), "KOBU_DEADLINE=120",
                          "KOBU_SCRIPT=" + root_->host() + "/view.txt"},
                         root_->host() + "/viewer.txt");
    return plat_cp932_to_utf8(TempRoot::read_file(dump));
  }
  static int32_t done_bits() {
    ccpm_rec c{};
    const std::string b = TempRoot::read_file(project_ + "/CCPM.DAT");
    if (b.size() >= 40 + sizeof c) std::memcpy(&c, b.data() + 40, sizeof c);
    return c.done;
  }

  static std::unique_ptr<TempRoot> root_;
  static std::string project_;
  static std::map<std::string, std::string> snapshot_;
};
std::unique_ptr<TempRoot> Damaged::root_;
std::string Damaged::project_;
std::map<std::string, std::string> Damaged::snapshot_;

TEST_F(Damaged, TheStageReadingADamagedFileStopsAndChangesNothingElse) {
  const std::vector<damage> cases = {
      {0, "WLIST", NAN_AT, 1, offsetof(wlist_rec, conc_thick), 0,
       "WLIST record 1 byte 104: is not a finite number"},
      {2, "KW_SUI", NAN_AT, 3, offsetof(kw_sui_rec, w), 0, "KW_SUI record 3 byte 20: is not a finite number"},
      {3, "KW_JIS", REMOVED, 0, 0, 0, "KW_JIS: holds 0 records of the 6 records of the levels in both directions"},
      {4, "WT_ELM", I16_AT, 2, offsetof(wt_elm_rec, joints), WT_JOINTS + 1,
       "WT_ELM record 2 byte 118: 129 is outside 0-128"},
      {5, "WK_ELM", NAN_AT, 0, offsetof(wk_elm_rec, wa), 0, "WK_ELM record 0 byte 8: is not a finite number"},
      {6, "KW_NEZI", NAN_AT, 1, offsetof(kw_nezi_rec, d), 0, "KW_NEZI record 1 byte 64: is not a finite number"},
      {7, "KW_FOG", CUT, 0, 0, 10,
       "KW_FOG: cannot be read (KW_FOG.DAT: record count 16 is beyond the file's 15 records)"},
      {8, "KW_FOW", REMOVED, 0, 0, 0, "KW_FOW: holds 0 records of the 17 pier forces WT_ELM numbers"},
      {8, "KW_MOW", NAN_AT, 16, offsetof(kw_mow_rec, n_copy) + 4, 0,
       "KW_MOW record 16 byte 1028: is not a finite number"},
      {9, "KW_CDAW", NAN_AT, 0, offsetof(kw_cdaw_rec, wall_factor), 0, ""},
      {10, "KSLIST", I16_AT, 0, offsetof(kslist_rec, count), KSLIST_COLUMNS + 1,
       "KSLIST record 0 byte 10: 101 is outside 0-100"},
  };
  for (const damage& d : cases) {
    SCOPED_TRACE(std::string("stage ") + std::to_string(d.stage) + ", " + d.file);
    restore();
    ASSERT_NO_FATAL_FAILURE(apply(d));
    EXPECT_EQ(engine(d.stage), 1) << TempRoot::read_file(root_->host() + "/engine.txt");
    const std::string cerr = TempRoot::read_file(project_ + "/CERR.DAT");
    std::string fault = d.fault;
    if (fault.empty()) {
      fault = std::string(d.file) + " record " + std::to_string(d.record) + " byte " +
              std::to_string(d.offset) + ": is not a finite number";
    }
    // kobuwork's last line gives the same reason.
    const std::string said = TempRoot::read_file(root_->host() + "/engine.txt");
    EXPECT_NE(said.substr(said.rfind('\n', said.size() - 2) + 1).find(fault), std::string::npos) << said;
    const std::string entry = std::to_string(7030 + d.stage) + " " + err_message(7030 + d.stage) + "\t" + fault;
    EXPECT_NE(cerr.find(entry), std::string::npos) << plat_cp932_to_utf8(cerr);
    EXPECT_EQ(done_bits() & ccpm_stage_bits(d.stage), 0);
    const auto after = read_folder(project_);
    for (const auto& [name, bytes] : snapshot_) {
      if (name == "CCPM.DAT" || name == "CERR.DAT" || name == std::string(d.file) + ".DAT") continue;
      EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " changed";
    }
  }
}

// The designer's lists, the beam elements, the roof data and the pile master, damaged one at a
// time, and results damaged with values no program writes: the program that reads the file
// first (the model generation, or the stage of the engine that reads it) stops with its exit
// code 1, the register's entry naming the file, record and byte, the same reason on its last
// line, and every other file of the project byte for byte as it was (so no result holds what
// the damaged file gave). A damaged foundation result and damaged legend texts make the
// printed document lose a part: the viewer ends with 1 and Error.dat names the file.
TEST_F(Damaged, EveryInputListIsCheckedBeforeItsReaderChangesAnything) {
  constexpr int kGen = -1;  // the model generation
  const size_t item = offsetof(klist2x4_rec, opening) + offsetof(klist_opening, sum_n);
  const int16_t pattern[2] = {-32768, -32768};
  int32_t bytes_8000;
  std::memcpy(&bytes_8000, pattern, sizeof bytes_8000);
  const std::vector<damage> cases = {
      {kGen, "MLOAD", I32_AT, 1, offsetof(mload_rec, live) + 4, -32768,
       "MLOAD record 1 byte 44: -32768 is outside 0-999999"},
      {kGen, "SNOWS", NAN_AT, 0, offsetof(snows_rec, f_long), 0, "SNOWS record 0 byte 12: is not a finite number"},
      {kGen, "SNOWS", F32_AT, 0, offsetof(snows_rec, f_wind), 2, "SNOWS record 0 byte 28: 2 is outside 0-1"},
      {kGen, "KLIST2X4", I16_AT, 0, offsetof(klist2x4_rec, count), 99, "KLIST2X4 record 0 byte 10: 99 is outside 0-5"},
      {kGen, "KLIST2X4", F32_AT, 0, static_cast<int32_t>(item), 0,
       "KLIST2X4 record 0 byte 36: 1e+30 is no value a program writes"},
      {kGen, "WKAI", I16_AT, 1, offsetof(wkai_rec, kind), 7, "WKAI record 1 byte 20: 7 is outside 0-1"},
      {kGen, "WKAI", REMOVED, 0, 0, 0, "WKAI: holds 0 records of the 4 rows of the floor levels of RCNT"},
      {kGen, "WKAI", I32_AT, 2, offsetof(wkai_rec, height), 0, "WKAI record 2: a storey whose height is 0"},
      {kGen, "YANED", CUT, 0, 0, YANED_RECSIZE, "YANED: cannot be read (YANED.DAT: record count 16 is beyond"},
      {2, "WIND", F32_AT, 0, offsetof(wind_rec, q), 0, "WIND record 0 byte 0: 1e+30 is no value a program writes"},
      {2, "WKAI", I32_AT, 2, offsetof(wkai_rec, height), -2700, "WKAI record 2 byte 16: -2700 is outside 0-99999"},
      {3, "WK_SEINO", F32_AT, 0, offsetof(wk_seino_rec, multiplier), 11,
       "WK_SEINO record 0 byte 76: 11 is outside 0-10"},
      {3, "WK_SEINO", I16_AT, 0, offsetof(wk_seino_rec, nail), 999,
       "WK_SEINO record 0 byte 36: 999 is beyond the "},
      {0, "GL_ELM", I32_AT, 0, offsetof(gl_elm_rec, L), -1, "GL_ELM record 0 byte 0: -1 is outside 0-65535"},
      {7, "KW_FOG", F32_AT, 3, offsetof(kw_fog_rec, MC), 0, "KW_FOG record 3 byte 16: 1e+30 is no value a program writes"},
      {8, "KW_FOW", I32_AT, 2, offsetof(kw_fow_rec, Q_top), bytes_8000,
       "KW_FOW record 2 byte 64: -4.59177e-41 is no value a program writes"},
      {10, "YANED", I32_AT, 1, offsetof(yaned_head, kind), 9, "YANED record 1 byte 4: item kind 9 is outside 1-6"},
  };
  for (const damage& d : cases) {
    SCOPED_TRACE(std::string(d.stage == kGen ? "generation" : "stage " + std::to_string(d.stage)) + ", " + d.file);
    restore();
    ASSERT_NO_FATAL_FAILURE(apply(d));
    const bool gen = d.stage == kGen;
    const std::string out = root_->host() + (gen ? "/plan.txt" : "/engine.txt");
    EXPECT_EQ(gen ? generation() : engine(d.stage), 1) << TempRoot::read_file(out);
    EXPECT_NE(last_line(TempRoot::read_file(out)).find(d.fault), std::string::npos) << TempRoot::read_file(out);
    const int code = gen ? 1900 : 7030 + d.stage;
    const std::string entry = std::to_string(code) + " " + err_message(static_cast<int16_t>(code)) + "\t" + d.fault;
    const std::string reg = TempRoot::read_file(project_ + (gen ? "/JERR.DAT" : "/CERR.DAT"));
    EXPECT_NE(reg.find(entry), std::string::npos) << plat_cp932_to_utf8(reg);
    const auto after = read_folder(project_);
    for (const auto& [name, bytes] : snapshot_) {
      if (name == "CCPM.DAT" || name == "CERR.DAT" || name == "JERR.DAT" || name == std::string(d.file) + ".DAT")
        continue;
      EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " changed";
    }
  }
}

// The pile master the foundation stage reads: a value of its first item that is no number
// stops the stage before it writes anything, the register naming the file, record and byte.
TEST_F(Damaged, APileMasterValueThatIsNoNumberStopsTheFoundationStage) {
  restore();
  const std::string path = project_ + "/FTPMAS2.DAT";
  std::string b = TempRoot::read_file(path);
  ASSERT_EQ(b.size(), 1239536u);
  const char nan_be[4] = {0x7f, static_cast<char>(0xc0), 0, 0};
  constexpr size_t kFirstValue = 56 + 56 + 140;  // record 0, group 0, item 0, float 0
  std::memcpy(b.data() + 32 + kFirstValue, nan_be, 4);
  TempRoot::write_file(path, b);
  engine(10);
  const std::string reg = TempRoot::read_file(project_ + "/CERR.DAT");
  EXPECT_NE(reg.find("FTPMAS2.DAT: record 0 byte 252: is not a finite number"), std::string::npos)
      << plat_cp932_to_utf8(reg);
  const auto after = read_folder(project_);
  for (const auto& [name, bytes] : snapshot_) {
    if (name == "CCPM.DAT" || name == "CERR.DAT" || name == "FTPMAS2.DAT") continue;
    EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " changed";
  }
}

// A foundation result the viewer cannot read, and legend texts it cannot read: the document
// loses a part, Error.dat says which file, and the viewer ends with 1 naming it.
TEST_F(Damaged, WhatThePrintCannotReadIsAnErrorOfTheRun) {
  restore();
  ASSERT_NO_FATAL_FAILURE(apply({0, "T_DKISO", NAN_AT, 1, offsetof(t_dkiso_rec, By), 0, ""}));
  EXPECT_EQ(viewer_print(), 1);
  EXPECT_NE(last_line(TempRoot::read_file(root_->host() + "/viewer.txt")).find("T_DKISO record 1 byte 4"),
            std::string::npos)
      << TempRoot::read_file(root_->host() + "/viewer.txt");
  EXPECT_NE(plat_cp932_to_utf8(TempRoot::read_file(project_ + "/Error.dat"))
                .find("データ T_DKISO: 読み込めません (T_DKISO record 1 byte 4: is not a finite number)"),
            std::string::npos);
  restore();
  const std::string legends = root_->host() + "/c/KOBU/wsdir/HANREI.TXT";
  const std::string sound = TempRoot::read_file(legends);
  ASSERT_FALSE(sound.empty());
  std::string many = sound + "[check 9999]\ncol 1 0\n";
  for (int i = 0; i < 200000; ++i) many += "x\n";
  TempRoot::write_file(legends, many);
  EXPECT_EQ(viewer_print(), 1);
  TempRoot::write_file(legends, sound);
  EXPECT_NE(plat_cp932_to_utf8(TempRoot::read_file(project_ + "/Error.dat")).find("凡例 HANREI.TXT の "),
            std::string::npos)
      << plat_cp932_to_utf8(TempRoot::read_file(project_ + "/Error.dat"));
}

// The wall list and the list that reads it: offered on the sound project; on the damaged one
// not offered, with the file, record and byte as the reason.
TEST_F(Damaged, TheViewerOffersNoItemWhoseFileIsDamaged) {
  restore();
  const std::string sound = viewer_dump();
  const std::string line = "item  33 code   50 ";
  ASSERT_NE(sound.find(line + "offered | "), std::string::npos) << sound;
  ASSERT_NO_FATAL_FAILURE(apply({0, "WLIST", NAN_AT, 1, offsetof(wlist_rec, conc_thick), 0, ""}));
  const std::string damaged = viewer_dump();
  EXPECT_NE(damaged.find(line + "a file it reads is damaged: WLIST record 1 byte 104: is not a finite number | "),
            std::string::npos)
      << damaged;
}

}  // namespace
