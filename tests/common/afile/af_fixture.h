// Test support for the af layer: a fresh platform root that is also the current directory,
// and explicit big-endian byte builders that do not use the layer's own conversion.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "common/afile/afile.h"
#include "tests/support/temp_root.h"

class AfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    old_cwd_ = getcwd(buf, sizeof buf) ? buf : ".";
    ASSERT_EQ(chdir(root_.host().c_str()), 0);
    af_init();
  }
  void TearDown() override {
    af_closeall();
    af_setfcv_si(0);
    ASSERT_EQ(chdir(old_cwd_.c_str()), 0);
  }
  // Host path of a file relative to the current directory.
  std::string host(const std::string& rel) const { return root_.host() + "/" + rel; }
  std::string read(const std::string& rel) const { return kobu_test::TempRoot::read_file(host(rel)); }
  void write(const std::string& rel, const std::string& bytes) const {
    kobu_test::TempRoot::write_file(host(rel), bytes);
  }

  kobu_test::TempRoot root_;
  std::string old_cwd_;
};

inline std::string be32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
  return s;
}
inline std::string be_float(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return be32(u);
}
inline uint32_t get_be32(const std::string& s, size_t off) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[off + i]);
  return v;
}
// A 32-byte header in file order.
inline std::string be_header(int32_t count, int32_t hv, const std::string& rest = std::string(24, '\0')) {
  return be32(static_cast<uint32_t>(count)) + be32(static_cast<uint32_t>(hv)) + rest;
}
