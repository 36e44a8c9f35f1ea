// A headless installation for record-file tests: Windows folder with KOBU_3.INI naming C:\KOBU,
// CRDIR.DAT naming C:\DATA\, and project 1 current.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "common/recfile/recfile.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "tests/support/script_failure.h"
#include "tests/support/temp_root.h"

using kobu_test::ScriptFailure;

// Gives each test its own folder tree and a freshly selected project, then puts the global
// record-file state back. Tests use Windows paths, and root.host turns them into paths on the
// host.
class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    kobu_test::throw_on_script_failure();
    kobu_test::TempRoot::write_file(root.host("C:\\WINDOWS\\KOBU_3.INI"), "C:\\KOBU\r\n");
    kobu_test::TempRoot::write_file(root.host("C:\\KOBU\\CRDIR.DAT"), "C:\\DATA\\\r\n");
    plat_mkdir("C:\\DATA");
    // The INI file, CRDIR.DAT and the data folder must exist before this call, just as zd001 must
    // exist before project 1 is selected.
    ASSERT_EQ(wfc_ini_read(), 0);
    plat_mkdir("C:\\DATA\\zd001");
    ASSERT_EQ(wfc_project_set(1), 0);
    comp_log(nullptr);
  }
  void TearDown() override {
    // Files are closed while root still exists: it is a member, so it is destroyed only after
    // TearDown.
    wfc_closeall();
    wfc_set_hooks(wfc_hooks{});
    seam_alloc_bind(nullptr);
    wfc_env.err_suppress = 0;
    plat_set_fail_handler(nullptr);
  }
  std::string file(const std::string& win) { return kobu_test::TempRoot::read_file(root.host(win)); }
  void put(const std::string& win, const std::string& bytes) {
    kobu_test::TempRoot::write_file(root.host(win), bytes);
  }
  std::string runlog() { return file("C:\\KOBU\\WCOMP.LOG"); }

  kobu_test::TempRoot root;
};

// A 40-byte header image.
inline std::string header(const char* name, int32_t size, uint32_t count, int32_t offset = 40,
                          int32_t cap = 1, uint8_t flags = 3) {
  // Zero-filled first, so a name shorter than the field is padded with NULs.
  wfc_slot_rec h{};
  std::memcpy(h.name, name, strnlen(name, sizeof h.name));  // a full name has no NUL
  h.recsize = size;
  h.count = count;
  h.offset = offset;
  h.capacity = cap;
  h.flags = flags;
  // The explicit length keeps the embedded NUL bytes in the string.
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}
