// Whole headless sessions of the input program: the program itself started on an
// installation with project 1 and master set m1, driven by a run script.
#pragma once
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/building.h"
#include "tests/support/temp_root.h"

extern char** environ;

namespace fs = std::filesystem;
using folder_map = std::map<std::string, std::string>;

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(kobu_test::install_layout(), "");
    kobu_test::building b;
    b.masters = true;  // also lays master set m1 into the installation
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    wfc_bukno(1);
    wfc_closeall();
    fs::create_symlink(KOBU_TEST_KOBU, root.host("C:\\KOBU") + "/KOBU");
  }
  // Run the program on the script; its exit code.
  int run(const std::string& script) {
    const std::string s = root.host() + "/script.txt", rec = root.host() + "/record.txt";
    kobu_test::TempRoot::write_file(s, script);
    fs::remove(rec);
    std::vector<std::string> env = {"KOBU_ROOT=" + root.host(), "KOBU_SCRIPT=" + s,
                                    "KOBU_RECORD=" + rec, "KOBU_DEADLINE=60"};
    for (char** e = environ; *e; ++e)
      if ((std::strncmp(*e, "KOBU_", 5) != 0 || std::strncmp(*e, "KOBU_NO_SYNC=", 13) == 0) &&
          std::strncmp(*e, "DISPLAY=", 8) != 0)
        env.push_back(*e);
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string prog = root.host("C:\\KOBU") + "/KOBU";
    argv = {prog.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    record = fs::exists(rec) ? kobu_test::TempRoot::read_file(rec) : "";
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  folder_map folder(const std::string& win) {
    folder_map out;
    for (const std::string& leaf : plat_list_dir(win))
      out[leaf] = kobu_test::TempRoot::read_file(root.host(win + "\\" + leaf));
    return out;
  }
  wkibo_rec kibo(const std::string& dir) {
    wkibo_rec k{};
    const std::string b = kobu_test::TempRoot::read_file(root.host(dir + "\\WKIBO.DAT"));
    if (b.size() >= 40 + sizeof k) std::memcpy(&k, b.data() + 40, sizeof k);
    return k;
  }
  static std::string new_project(const char* ending) {
    return std::string("key Enter\n"            // the title closes on the key's release
                       "key Down\n"             // slot 2, below the WBUK slot
                       "key Enter\n"            // an empty slot: master set choice
                       "dlg_choose 126 1128 0\n"
                       "dlg_press 126 1\n"
                       "dlg_type 120 1000 \"試験\"\n"
                       "dlg_type 120 1086 2\n"
                       "dlg_type 120 1087 0\n"
                       "dlg_type 120 1088 0\n"
                       "dlg_type 120 1089 3\n"
                       "dlg_type 120 1090 2\n"
                       "dlg_press 120 1\n"
                       "key Esc\n"             // the storey table of the new model
                       "key Esc\n"             // its span table
                       "key Esc\n") +
           ending;
  }

  kobu_test::TempRoot root;
  std::string record;
};
