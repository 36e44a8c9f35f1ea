// The documented command of a desktop installation (scripts/desktop.sh) on an empty root
// folder starts the input program on the X display (a private Xvfb): its title window shows,
// Enter brings the project list of the fresh installation, Escape there ends the program
// normally.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "toolkit/raster.h"
#include "tests/support/temp_root.h"

#include "tests/support/x11_here.h"

namespace {

using kobu_test::TempRoot;

TEST(Desktop, TheDocumentedCommandStartsTheInputProgramOnTheDisplay) {
  TempRoot root;
  kobu_test::x11_here x;
  if (const std::string why = x.open(); !why.empty()) GTEST_SKIP() << why;
  const std::string r = root.host();
  const pid_t title = x.shoot("Lumira3", r + "/title.png", "Return");
  const pid_t list = x.shoot("Select Data", r + "/list.png", "Escape");
  const pid_t job = kobu_test::start_job({"/bin/bash", std::string(KOBU_SOURCE_DIR) + "/scripts/desktop.sh"},
                                         {"KOBU_BUILD_DIR=" + std::string(KOBU_BUILD_DIR), "KOBU_ROOT=" + r,
                                          "DISPLAY=" + x.display()},
                                         r + "/desktop.txt");
  ASSERT_GT(job, 0);
  EXPECT_EQ(kobu_test::x11_here::done(title), 0) << TempRoot::read_file(r + "/desktop.txt");
  EXPECT_EQ(kobu_test::x11_here::done(list), 0) << TempRoot::read_file(r + "/desktop.txt");
  EXPECT_EQ(kobu_test::wait_job(job, std::chrono::seconds(30)), 0) << TempRoot::read_file(r + "/desktop.txt");
  plat_surface shown;
  ASSERT_TRUE(ras_load_png(r + "/list.png", shown));
  EXPECT_EQ(shown.width, 616);
  EXPECT_EQ(shown.height, 528);
  EXPECT_TRUE(std::filesystem::is_directory(r + "/c/KOBUDATA"));
}

}  // namespace
