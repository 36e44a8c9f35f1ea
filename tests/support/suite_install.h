// Test support: the suite of a build installed into a test's root. `cmake --install` runs once
// per build folder into a shared image (<build>/test-suite, under a lock, so that tests running
// side by side neither race on the build's install manifest nor each copy the programs); the
// image's programs are then hard-linked into the prefix and its data files copied, so that a
// test may change, remove or replace any installed file of its own. Where the prefix is on
// another file system than the build the programs are copied.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_root.h"

namespace kobu_test {

// Installs the suite of build folder `build` (with the cmake program `cmake`) into prefix;
// 0 on success, otherwise nonzero with the reason in the host file `log`.
int install_suite_into(const std::string& cmake, const std::string& build, const std::string& prefix,
                       const std::string& log);

// Every file under host folder dir that has other links (the programs of an installation made
// by install_suite_into) replaced by a copy of its own, for a test that changes files' times or
// modes in place; false when a copy failed.
bool own_files(const std::string& dir);

#if defined(KOBU_CMAKE) && defined(KOBU_BUILD_DIR)
// The suite of this build (the including target defines KOBU_CMAKE and KOBU_BUILD_DIR)
// installed into root's C:\KOBU; a fatal failure with the install's log when it cannot be.
inline void install_suite(const TempRoot& root) {
  ASSERT_EQ(install_suite_into(KOBU_CMAKE, KOBU_BUILD_DIR, root.host() + "/c/KOBU", root.host() + "/install.txt"), 0)
      << TempRoot::read_file(root.host() + "/install.txt");
}
#endif

}  // namespace kobu_test
