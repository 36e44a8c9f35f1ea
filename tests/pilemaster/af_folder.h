// Test support of the pile master's data-set layers: af files of folder 1 made in C:\D of a
// temporary root (the program's own af table), and the standard output of a call kept.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "pilemaster/dataset/pm_image.h"
#include "tests/support/temp_root.h"

namespace pm_test {

class AfFolder : public ::testing::Test {
 public:
  static constexpr int kFolder = 1;

 protected:
  void SetUp() override {
    pm_af_init();
    af_bset(kFolder);
    std::filesystem::create_directories(root_.host() + "/c/D");
  }
  static std::string path(int file) { return std::string("C:\\D\\") + af_name(file); }
  // File `file` of the folder made anew with n records, record r filled with byte r + 1, and
  // left open.
  static void make(int file, int n) {
    ASSERT_EQ(af_open_path(file, kFolder, 1, path(file).c_str()), 0);
    std::vector<unsigned char> rec(static_cast<size_t>(af_recsize(file)));
    for (int r = 0; r < n; ++r) {
      std::memset(rec.data(), r + 1, rec.size());
      ASSERT_EQ(af_writn(file, r, rec.data(), 1), 1);
    }
  }
  // Runs f with the standard output kept; what it printed.
  template <class F>
  static std::string printed(F f) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
  }
  kobu_test::TempRoot root_;
};

}  // namespace pm_test
