// The roof program started from the input program's menu (屋根, command 45) on a project
// with roof data: both programs headless on their own run scripts, the input program
// waiting for the roof program to end.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/memload/yaned.h"
#include "common/recfile/recfile.h"
#include "tests/support/building.h"
#include "tests/support/roof_data.h"
#include "tests/support/temp_root.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class RoofLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    yaned_set_pause(0);
    ASSERT_EQ(kobu_test::install_layout(), "");
    kobu_test::building b;
    b.above = 2;
    b.xspans = {1820, 1820};
    b.yspans = {1820};
    b.masters = true;
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    wfc_bukno(1);
    wfc_project_set(1);
    std::vector<yane_image> blocks(YANE_FLOORS);
    kobu_test::gable_roof(blocks[2], 0, 0, 3640, 1820, 5400, 6400);
    set_input_height(blocks[1], 2700);
    ASSERT_EQ(kobu_test::write_roof(blocks.data()), "");
    wfc_closeall();
    fs::create_symlink(KOBU_TEST_KOBU, root.host("C:\\KOBU") + "/KOBU");
    fs::create_symlink(KOBU_TEST_YANE, root.host("C:\\KOBU") + "/yane");
  }
  static void set_input_height(yane_image& y, double h) { std::memcpy(y.set1, &h, sizeof h); }
  std::string yaned() const { return kobu_test::TempRoot::read_file(root.host("C:\\DATA\\zd001\\YANED.DAT")); }
  // The input program on its script, the roof program on its own; the input program's exit
  // code.
  int run(const std::string& input, const std::string& roof) {
    const std::string s = root.host() + "/input.txt", r = root.host() + "/roof.txt",
                      rec = root.host() + "/record.txt";
    kobu_test::TempRoot::write_file(s, input);
    kobu_test::TempRoot::write_file(r, roof);
    std::vector<std::string> env = {"KOBU_ROOT=" + root.host(), "KOBU_SCRIPT=" + s, "KOBU_SCRIPT_YANE=" + r,
                                    "KOBU_RECORD=" + rec, "KOBU_DEADLINE=60"};
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "KOBU_", 5) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string prog = root.host("C:\\KOBU") + "/KOBU";
    char* argv[] = {prog.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    record = fs::exists(rec) ? kobu_test::TempRoot::read_file(rec) : "";
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // The roof program alone on its script; its exit code, its output in *said.
  int run_roof(const std::string& roof, std::string* said) {
    const std::string r = root.host() + "/roof.txt", out = root.host() + "/roof-out.txt";
    kobu_test::TempRoot::write_file(r, roof);
    const std::string cmd = "env KOBU_ROOT='" + root.host() + "' KOBU_SCRIPT='" + r + "' KOBU_DEADLINE=60 '" +
                            root.host("C:\\KOBU") + "/yane' > '" + out + "' 2>&1";
    const int status = std::system(cmd.c_str());
    *said = kobu_test::TempRoot::read_file(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }
  kobu_test::TempRoot root;
  std::string record;
};

// Roof data whose header counts records the file lost: the program says so and ends with 1,
// the file as it was.
TEST_F(RoofLaunch, DamagedRoofDataEndsTheProgramAndStaysAsItIs) {
  std::string bytes = yaned();
  ASSERT_GT(bytes.size(), 40u + 2u * YANED_RECSIZE);
  bytes.resize(bytes.size() - YANED_RECSIZE);
  uint32_t n;
  std::memcpy(&n, bytes.data() + 24, sizeof n);
  --n;
  std::memcpy(bytes.data() + 24, &n, sizeof n);
  kobu_test::TempRoot::write_file(root.host("C:\\DATA\\zd001\\YANED.DAT"), bytes);
  std::string said;
  EXPECT_EQ(run_roof("answer ok\n", &said), 1) << said;
  const std::string last = said.substr(said.rfind('\n', said.size() - 2) + 1);
  EXPECT_NE(last.find("yane: the roof data YANED.DAT cannot be read whole (YANED: holds "), std::string::npos) << said;
  EXPECT_TRUE(yaned() == bytes);
}

TEST_F(RoofLaunch, TheMenuRunsTheRoofProgramAndItsRoofDataStays) {
  const std::string before = yaned();
  ASSERT_FALSE(before.empty());
  const int rc = run("key Enter\nkey Enter\n"
                     "menu 3 10\n"  // 入力 / 屋根: waits for the roof program
                     "menu 15\n"    // Ｑｕｉｔ
                     "answer yes\n",
                     "choose ListBox1 index 1\n"
                     "choose ListBox1 index 0\n"
                     "click Panel13\n"
                     "click Button11\n"
                     "modal 屋根配置入力データのチェック結果 終了\n"
                     "close TForm1\n");
  EXPECT_EQ(rc, 0) << record;
  EXPECT_NE(record.find("modal 屋根配置入力データのチェック結果"), std::string::npos) << record;
  EXPECT_TRUE(yaned() == before);
  // The engine's reader takes the roof back.
  wfc_project_set(1);
  std::vector<yane_image> back(YANE_FLOORS);
  EXPECT_GT(yaned_read_floors(YANE_FLOORS, back.data()), 1);
  EXPECT_EQ(back[2].plane_count, 2);
}

}  // namespace
