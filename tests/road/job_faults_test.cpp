// The installed programs on a root that leads outside or cannot be written, or whose files
// are damaged: nothing is written outside the root, and every program that does not do its
// job exits non-zero with the reason as its last line, which the main job passes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/job_spawn.h"
#include "tests/support/temp_root.h"

namespace fs = std::filesystem;
using kobu_test::TempRoot;

namespace {

// Every file below dir (relative path, bytes): equal before and after means nothing was
// written there.
std::map<std::string, std::string> tree(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = TempRoot::read_file(e.path().string());
  return out;
}

// The names of the files that differ between two trees (written, changed or removed).
std::string changed(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
  std::string out;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) out += name + " ";
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) out += name + " ";
  return out;
}

std::string last_line(std::string t) {
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t.substr(t.rfind('\n') + 1);
}

class JobFaults : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(outside); }
  void install() {
    ASSERT_EQ(kobu_test::spawn_job({KOBU_CMAKE, "--install", KOBU_BUILD_DIR, "--prefix", inst}, {},
                                   root.host() + "/install.txt"),
              0)
        << TempRoot::read_file(root.host() + "/install.txt");
  }
  // A program of the installation with its run script (text), from the installation folder;
  // its exit code, its output in out.
  int run(const std::string& program, const std::string& script, const std::vector<std::string>& args = {}) {
    TempRoot::write_file(root.host() + "/script.txt", script);
    std::vector<std::string> argv = {inst + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    const int rc = kobu_test::spawn_job(argv,
                                        {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=120",
                                         "KOBU_SCRIPT=" + root.host() + "/script.txt"},
                                        root.host() + "/out.txt");
    out = TempRoot::read_file(root.host() + "/out.txt");
    return rc;
  }
  int run_job() { return run("kobujob", "", {inst + "/samples/sample1.txt"}); }

  TempRoot root;
  const std::string inst = root.host() + "/c/KOBU";
  const std::string outside = root.host() + "/outside";
  std::string out;
};

// The scratch copy of a project (zd999) replaced by a link to a folder outside the root: the
// data check refuses it by name and writes nothing there.
TEST_F(JobFaults, ALinkedProjectFolderIsRefusedAndNothingIsWrittenOutside) {
  ASSERT_NO_FATAL_FAILURE(install());
  ASSERT_EQ(run_job(), 0) << out;
  TempRoot::write_file(outside + "/mine.txt", "mine");
  const std::string scratch = root.host() + "/c/KOBUDATA/zd999";
  fs::remove_all(scratch);
  fs::create_directory_symlink(outside, scratch);
  const auto before = tree(outside);
  run("KOBU", TempRoot::read_file(inst + "/KOBUJOB_CHECK.TXT"));
  EXPECT_EQ(changed(tree(outside), before), "");
  EXPECT_NE(out.find("C:\\KOBUDATA\\zd999 is a symbolic link"), std::string::npos) << out;
}

// The data folder itself a link in a fresh root: the job stops before any program runs, its
// last line names the link, and nothing is written outside.
TEST_F(JobFaults, ALinkedDataFolderStopsTheJobAndNothingIsWrittenOutside) {
  ASSERT_NO_FATAL_FAILURE(install());
  TempRoot::write_file(outside + "/mine.txt", "mine");
  fs::create_directory_symlink(outside, root.host() + "/c/KOBUDATA");
  const auto before = tree(outside);
  EXPECT_EQ(run_job(), 1) << out;
  EXPECT_EQ(changed(tree(outside), before), "");
  EXPECT_NE(last_line(out).find("C:\\KOBUDATA is a symbolic link, refused"), std::string::npos) << out;
}

}  // namespace
