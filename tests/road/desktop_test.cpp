// The documented command of a desktop installation (scripts/desktop.sh) on an empty root
// folder, with this build: it installs the suite, lays out the settings chain and the data
// folder and starts the input program, here headless on a run script, through which the
// designer enters sample 1 (its roof laid out by the roof program); the input program started
// again calculates it (command 53: the model generation and the engine).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/model.h"
#include "tests/support/job_spawn.h"
#include "tests/support/temp_root.h"

namespace fs = std::filesystem;
using kobu_test::TempRoot;

namespace {

// The roof program's run script of a sample: its lines marked "#@yane ".
std::string roof_script_of(const std::string& sample) {
  std::istringstream in(sample);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#@yane ", 0) == 0) out += line.substr(7) + "\n";
  }
  return out;
}

TEST(FreshInstall, TheDocumentedCommandMakesAWorkingInstallationInAnEmptyRoot) {
  TempRoot root;
  const std::string r = root.host(), inst = r + "/c/KOBU";
  const std::string sample = std::string(KOBU_SOURCE_DIR) + "/samples/sample1.txt";
  TempRoot::write_file(r + "/roof.txt", roof_script_of(TempRoot::read_file(sample)));
  // The engine the sample's own generation starts is closed unrun; the calculation ticks
  // every stage up to the column checks.
  TempRoot::write_file(r + "/closed.txt", "dlg_press COMPUTATION 2\n");
  std::string ticks;
  for (int id = 1001; id <= 1009; ++id) ticks += "dlg_tick COMPUTATION " + std::to_string(id) + " on\n";
  TempRoot::write_file(r + "/engine.txt", ticks + "dlg_press COMPUTATION 1\nanswer ok\n");
  TempRoot::write_file(r + "/calc.txt", "key Enter\nkey Enter\nmenu 6 1\nkey Esc\nanswer yes\n");
  const std::vector<std::string> env = {"KOBU_ROOT=" + r, "KOBU_DEADLINE=300", "KOBU_DISPLAY=",
                                        "KOBU_SCRIPT_YANE=" + r + "/roof.txt"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), env.begin(), env.end());
    return more;
  };
  ASSERT_FALSE(fs::exists(r + "/c"));
  const int rc = kobu_test::spawn_job(
      {"/bin/bash", std::string(KOBU_SOURCE_DIR) + "/scripts/desktop.sh"},
      with({"KOBU_BUILD_DIR=" + std::string(KOBU_BUILD_DIR), "KOBU_SCRIPT=" + sample,
            "KOBU_SCRIPT_KOBUWORK=" + r + "/closed.txt"}),
      r + "/desktop.txt");
  const std::string said = TempRoot::read_file(r + "/desktop.txt");
  ASSERT_EQ(rc, 0) << said;
  EXPECT_NE(said.find("kobusetup: " + inst + " is ready"), std::string::npos) << said;
  EXPECT_EQ(TempRoot::read_file(r + "/c/WINDOWS/KOBU_3.INI").substr(0, 9), "C:\\KOBU\r\n");
  EXPECT_EQ(TempRoot::read_file(inst + "/CRDIR.DAT"), "C:\\KOBUDATA\\\r\n");
  ASSERT_TRUE(fs::is_directory(r + "/c/KOBUDATA/zd001")) << said;

  ASSERT_EQ(kobu_test::spawn_job({inst + "/KOBU"},
                                 with({"KOBU_SCRIPT=" + r + "/calc.txt", "KOBU_SCRIPT_KOBUWORK=" + r + "/engine.txt"}),
                                 r + "/calc-out.txt"),
            0)
      << TempRoot::read_file(r + "/calc-out.txt");
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  ASSERT_EQ(ccpm.size(), 1u);
  EXPECT_EQ(ccpm[0].done & (CCPM_STAGE1 << 7), CCPM_STAGE1 << 7) << std::hex << ccpm[0].done;
  wfc_closeall();
}

}  // namespace
