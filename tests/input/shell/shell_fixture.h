// A headless installation with project 1 current for the input shell tests, with readers of
// the bytes of the project's work files.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "input/bind/bind.h"
#include "input/shell/shell.h"
#include "platform/plat_script.h"
#include "common/recfile/records/siyo.h"
#include "tests/common/recfile/fixture.h"

class Shell : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    input_reset();
  }
  void TearDown() override {
    input_reset();
    Install::TearDown();
  }
  void script(const std::string& s) { ASSERT_TRUE(plat_script_load_text(s)); }
  // Whole file of project 1.
  std::string dat(const std::string& name) { return file("C:\\DATA\\zd001\\" + name + ".DAT"); }
  static int32_t i16(const std::string& b, size_t at) {
    int16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
  }
  static int32_t i32(const std::string& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  static float f32(const std::string& b, size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  // Every file of the project folder with its bytes.
  std::map<std::string, std::string> folder() {
    std::map<std::string, std::string> out;
    for (const std::string& leaf : plat_list_dir("C:\\DATA\\zd001"))
      out[leaf] = file("C:\\DATA\\zd001\\" + leaf);
    return out;
  }
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& r : plat_recorded())
      if (r.rfind("mbox ", 0) == 0) out.push_back(r.substr(5));
    return out;
  }
};
