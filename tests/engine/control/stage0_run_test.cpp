// The first stage on a generated building: the model generation program and the engine run
// as programs on a project made by the test-support builder; the loads of the member-load
// records then add up to the own weights by hand and the floor loads handed over.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "platform/plat_file.h"
#include "tests/engine/control/generated_run.h"
#include "tests/support/folder_files.h"

namespace {

using Stage0Run = GeneratedRun;

TEST_F(Stage0Run, LoadsOfTheRecordsAddUpToTheOwnWeightsAndTheFloorLoads) {
  struct Case {
    int above;
    std::vector<int32_t> xs, ys;
    double perimeter;  // m of walls per storey
  };
  // Walls of dimension lumber weigh their finishes only: storeys x perimeter x 2.7 x 0.5.
  for (const Case& c : {Case{1, {910}, {910}, 3.64}, Case{2, {910, 1820, 910}, {1820, 1820}, 14.56}}) {
    SCOPED_TRACE(c.above);
    generate(walls_all_round(c.above, c.xs, c.ys));
    engine({1001});
    const auto col = all<kw_kjc_rec>(WF_KW_KJC);
    const auto gir = all<kw_kjg_rec>(WF_KW_KJG);
    double load = 0, own = 0;
    for (const kw_kjc_rec& r : col) load += r.N_K, own += r.own_weight;
    for (const kw_kjg_rec& g : gir) load += g.N_K[0] + g.N_K[1], own += g.own[0] + g.own[1];
    double floors = 0;
    for (const kjcw_rec& r : all<kjcw_rec>(WF_KW_KJCW)) floors += r.B_D + r.S_K + r.YS_K + r.CSK + r.T_K;
    for (const kjgw_rec& g : all<kjgw_rec>(WF_KW_KJGW))
      for (int e = 0; e < 2; ++e) floors += g.B_D[e] + g.S_K[e] + g.YS_K[e] + g.CSK[e] + g.T_K[e];
    const double hand = c.above * c.perimeter * 2.7 * 0.5;
    EXPECT_NEAR(own, hand, 1e-4 * hand) << runlog();
    EXPECT_NEAR(load, hand + floors, 1e-4 * (hand + floors));
    wfc_closeall();
    std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
  }
}

// A window (entry W780 of master set 1: sill 900, 780 x 1170, sash 0.4 kN/m2) in the middle
// of the front wall of both storeys. Handed over without bending (wall list mode 2) the waist
// wall and the sash reach the lintel's end reactions hand[] only; the axial transfer carries
// them on to the wall columns, so the lowest storey takes every load entered, as it does when
// the lintel takes them with bending (mode 4).
TEST_F(Stage0Run, WallWeightHandedOverWithoutBendingReachesTheLowestStorey) {
  const double perimeter = 2 * (3.64 + 1.82), opening = 0.78 * 1.17;
  const double storey = 0.5 * (perimeter * 2.7 - opening) + 0.4 * opening;
  const double handed = 0.5 * 0.78 * 0.9 + 0.4 * opening;  // per lintel, half at each end
  for (const int mode : {2, 4}) {
    SCOPED_TRACE(mode);
    kobu_test::building b = walls_all_round(2, {910, 1820, 910}, {1820});
    b.opening(kobu_test::x_edge(1, 0, 1), 1).opening(kobu_test::x_edge(1, 0, 2), 1);
    generate(b);
    ASSERT_EQ(wfc_project_set(1), 0);
    wlist_rec w{};
    ASSERT_GE(wfc_read(WF_WLIST, 0, 1, &w), 0);
    w.position = static_cast<int16_t>(mode);
    ASSERT_GE(wfc_writ(WF_WLIST, 0, 1, &w), 0);
    wfc_closeall();
    engine({1001});
    const auto gir = all<kw_kjg_rec>(WF_KW_KJG);
    ASSERT_EQ(gir.size(), 2u);
    for (const kw_kjg_rec& g : gir)
      for (int e = 0; e < 2; ++e) {
        EXPECT_NEAR(g.hand[e], mode == 2 ? handed / 2 : 0, 1e-5);
        EXPECT_NEAR(g.wall[e], mode == 4 ? handed / 2 : 0, 1e-5);
      }
    // Storey number 1 is the ground storey; 0 is the foundation level below it.
    double lowest = 0;
    int columns = 0;
    for (const kw_kjc_rec& r : all<kw_kjc_rec>(WF_KW_KJC))
      if (r.head.level == 1) lowest += r.N_T, ++columns;
    EXPECT_GT(columns, 0);
    EXPECT_NEAR(lowest, 2 * storey, 1e-4 * storey) << runlog();
    wfc_closeall();
    std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
  }
}

using kobu_test::done_bits;
using kobu_test::folder_files;

// The files of a folder but the temporaries of whole-file writes a cut run may leave.
std::map<std::string, std::string> lasting_files(const std::string& host) {
  auto m = folder_files(host);
  std::erase_if(m, [](const auto& f) { return plat_file_is_temp(f.first); });
  return m;
}

// The completion bits on disk once the project is opened as after another boot of the machine
// (its claim checked, and gone).
int32_t done_after_another_boot() {
  plat_boot_id_set("another boot");
  const bool opened = wfc_project_set(1) == 0;
  const auto c = wfc_read_all<ccpm_rec>(WF_CCPM);
  wfc_closeall();
  plat_boot_id_set("");
  return opened && c.size() == 1 ? c[0].done : -1;
}

// The engine program ended at each of its writes in turn (half of the write's bytes written)
// while it runs the stages built, 0 to 5: the completion bits on disk are those from before
// the run or those of the whole run, and with the latter every file is the one an uncut run
// writes; a run started again after the cut writes the uncut run's files. The claim of the
// files also names what a cut run left, so after another boot the bits stand or all go.
TEST_F(Stage0Run, EndedAtAnyWriteTheBitsOnDiskClaimOnlyWholeFiles) {
  generate(walls_all_round(1, {910}, {910}));
  const std::filesystem::path prog = root.host("C:\\KOBU") + "/kobuwork";
  std::filesystem::remove(prog);
  std::filesystem::create_symlink(KOBU_TEST_KOBUWORK_CUT, prog);
  struct Env {
    ~Env() { unsetenv("KOBU_CUT_AT"), unsetenv("KOBU_CUT_COUNT"); }
  } env;
  const std::string host = root.host("C:\\DATA\\zd001"), counted = root.host() + "/writes.txt";
  setenv("KOBU_CUT_COUNT", counted.c_str(), 1);
  engine_script({1001, 1006});
  wfc_closeall();
  const auto before = lasting_files(host);
  const int32_t model_bits = CCPM_WALLS | CCPM_FLOORS;
  ASSERT_EQ(done_bits(before), model_bits);
  ASSERT_EQ(exec_wait_exit("C:\\KOBU\\kobuwork.exe"), 0);
  const auto after = lasting_files(host);
  const int64_t writes = std::atoll(kobu_test::TempRoot::read_file(counted).c_str());
  // Stage 0, its axial forces and stages 1, 2, 3 and 5 (stage 4 is not ticked).
  const int32_t run_bits = CCPM_LOADS | CCPM_AXIAL | CCPM_STAGE1 | (CCPM_STAGE1 << 1) |
                           (CCPM_STAGE1 << 2) | (CCPM_STAGE1 << 4);
  ASSERT_EQ(done_bits(after), model_bits | run_bits) << runlog();
  ASSERT_GT(writes, 20);
  // The uncut run claims every file as it left it: after another boot its bits stand.
  EXPECT_EQ(done_after_another_boot(), model_bits | run_bits);

  // Every write up to 36 of them, else 36 spread evenly over the run (each cut and rerun
  // costs two starts of the program), and always the last eight, where the files are put in
  // place and the bits go last.
  constexpr int64_t kSpread = 36;
  std::vector<int64_t> at;
  for (int64_t i = 0; i < std::min(kSpread, writes); ++i)
    at.push_back(writes <= kSpread ? i + 1 : 1 + i * (writes - 1) / (kSpread - 1));
  for (int64_t w = std::max<int64_t>(1, writes - 7); w <= writes; ++w) at.push_back(w);
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  int cut = 0, with_bits = 0;
  for (const int64_t n : at) {
    SCOPED_TRACE("ended at write " + std::to_string(n) + " of " + std::to_string(writes));
    kobu_test::folder_put(host, before);
    std::filesystem::remove(counted);
    setenv("KOBU_CUT_AT", std::to_string(n).c_str(), 1);
    EXPECT_EQ(exec_wait_exit("C:\\KOBU\\kobuwork.exe"), -1);
    cut += !std::filesystem::exists(counted);
    const auto now = lasting_files(host);
    const int32_t bits = done_bits(now);
    EXPECT_TRUE(bits == model_bits || bits == (model_bits | run_bits)) << std::hex << bits;
    if (bits & run_bits) {
      ++with_bits;
      for (const auto& [name, bytes] : after)
        EXPECT_TRUE(name == "CLAIM.TXT" || (now.count(name) && now.at(name) == bytes)) << name;
    }
    // Started again, uncut, over what the cut left.
    unsetenv("KOBU_CUT_AT");
    ASSERT_EQ(exec_wait_exit("C:\\KOBU\\kobuwork.exe"), 0);
    const auto again = lasting_files(host);
    for (const auto& [name, bytes] : after)
      EXPECT_TRUE(name == "CLAIM.TXT" || (again.count(name) && again.at(name) == bytes)) << name;
    EXPECT_EQ(again.size(), after.size());
    // The claim also names what the cut run left: after another boot the bits stand or all go.
    const int32_t checked = done_after_another_boot();
    EXPECT_TRUE(checked == (model_bits | run_bits) || checked == 0) << std::hex << checked;
  }
  EXPECT_EQ(cut, static_cast<int>(at.size()));
  RecordProperty("writes", static_cast<int>(writes));
  RecordProperty("ended_with_bits", with_bits);
}

}  // namespace
