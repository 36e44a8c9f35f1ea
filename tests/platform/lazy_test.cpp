// The drawing, text-layout and display libraries are mapped at the first call of one of their
// routines. Each case runs in a fresh process (a death test re-runs the test program), where
// nothing was drawn before it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/plat_png.h"
#include "tests/support/temp_root.h"

namespace {

bool mapped(const char* lib) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream all;
  all << maps.rdbuf();
  return all.str().find(lib) != std::string::npos;
}

plat_surface small_picture() {
  plat_surface s;
  s.resize(3, 2, 0x00123456);
  return s;
}

// The child's checks, each a line on its standard error and a distinct exit code.
[[noreturn]] void fail_child(const char* why, int code) {
  std::fprintf(stderr, "%s\n", why);
  std::exit(code);
}

}  // namespace

TEST(LazyLibraries, APngWriteMapsTheDrawingLibraryOnlyThenAndNotTheTextLayout) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  kobu_test::TempRoot root;
  const std::string file = root.host() + "/p.png";
  EXPECT_EXIT(
      {
        for (const char* lib : {"libcairo", "libpango", "libX11", "libfontconfig"})
          if (mapped(lib)) fail_child(lib, 2);
        if (!plat_save_png(small_picture(), file)) fail_child("the picture was not written", 3);
        if (!mapped("libcairo.so")) fail_child("cairo was not mapped", 4);
        if (mapped("libpango")) fail_child("the text layout was mapped too", 5);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A library that cannot be loaded (a damaged file found first) ends the program with the
// library, what it serves and the loader's reason on its last line, with the loader's code 127.
TEST(LazyLibraries, ALibraryThatCannotBeLoadedEndsTheProgramWithItsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  kobu_test::TempRoot root;
  kobu_test::TempRoot::write_file(root.host() + "/libcairo.so.2", "not a library");
  const char* was = std::getenv("LD_LIBRARY_PATH");
  const std::string kept = was ? was : "";
  setenv("LD_LIBRARY_PATH", root.host().c_str(), 1);
  const std::string file = root.host() + "/p.png";
  EXPECT_EXIT(plat_save_png(small_picture(), file), ::testing::ExitedWithCode(127),
              ::testing::EndsWith(": the library libcairo.so.2 (drawing, PDF and PNG files) cannot be loaded: " +
                                  root.host() + "/libcairo.so.2: file too short\n"));
  if (was)
    setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
  else
    unsetenv("LD_LIBRARY_PATH");
}
