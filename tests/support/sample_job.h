// Test support: a sample building calculated by the main job in a fresh root. The suite of
// this build is installed into root's C:\KOBU, the job enters the sample named by its number
// and calculates it as far as the engine's stages are built, and the current project is then
// opened in this process with the stress stage (6) done and the engine's model loaded.
// The including target defines KOBU_BUILD_DIR and KOBU_CMAKE (and depends on the programs).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "engine/control/calc_start.h"
#include "tests/support/job_spawn.h"
#include "tests/support/suite_install.h"
#include "tests/support/temp_root.h"

namespace kobu_test {

// The main job on the input program's run script at host path `script` of an installed
// suite. Fatal failures when the job did not get through the stress stage; *job the job's
// output; env more variables of the job's environment.
inline void run_script_job(const TempRoot& root, const std::string& script,
                           std::string* job = nullptr, const std::vector<std::string>& env = {}) {
  const std::string inst = root.host() + "/c/KOBU";
  const std::string out = root.host() + "/job.txt";
  std::vector<std::string> all = {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=300"};
  all.insert(all.end(), env.begin(), env.end());
  spawn_job({inst + "/kobujob", script}, all, out);
  const std::string text = TempRoot::read_file(out);
  if (job) *job = text;
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  ASSERT_EQ(ccpm.size(), 1u);
  ASSERT_TRUE(ccpm[0].done & (CCPM_STAGE1 << 5)) << text;
  ASSERT_EQ(calc_model_load(), 0);
}

// The same on the sample named by its number, the suite installed first.
inline void run_sample_job(const TempRoot& root, int sample, std::string* job = nullptr) {
  ASSERT_NO_FATAL_FAILURE(install_suite(root));
  ASSERT_NO_FATAL_FAILURE(
      run_script_job(root, root.host() + "/c/KOBU/samples/sample" + std::to_string(sample) + ".txt", job));
}

}  // namespace kobu_test
