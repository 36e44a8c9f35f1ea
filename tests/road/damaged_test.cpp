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
#include "common/recfile/records/project.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "common/recfile/records/wallqty.h"
#include "platform/plat_text.h"
#include "tests/support/sample_job.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using kobu_test::TempRoot;

// How a file is damaged: a NaN or an integer written at a byte of a record, the file cut by
// some bytes, or removed.
enum damage_kind { NAN_AT, I16_AT, CUT, REMOVED };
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
      case CUT: b.resize(b.size() - static_cast<size_t>(d.value)); break;
      case REMOVED: fs::remove(path); return;
    }
    TempRoot::write_file(path, b);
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
