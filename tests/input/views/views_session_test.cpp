// The views in the input program itself: the program started headless on the fixture
// building draws its plan at start as the in-process views do, and an arrow key pans it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/recfile/recfile.h"
#include "platform/plat_clip.h"
#include "platform/plat_process.h"
#include "toolkit/raster.h"
#include "tests/input/views/views_fixture.h"
#include "tests/support/snapshot.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

TEST(ViewsSession, TheProgramDrawsThePlanAtStartAndPansWithTheArrowKey) {
  kobu_test::TempRoot root;
  ASSERT_EQ(kobu_test::install_layout(), "");
  ASSERT_EQ(kobu_test::make_project(views_fixture::fixture(), 1), "");
  wfc_bukno(1);
  wfc_closeall();
  fs::create_symlink(KOBU_TEST_KOBU, root.host("C:\\KOBU") + "/KOBU");
  const std::string dir = root.host(), s = dir + "/script.txt";
  const std::string png0 = dir + "/plan0.png", png1 = dir + "/plan1.png";
  kobu_test::TempRoot::write_file(
      s, "key Enter\nkey Enter\nsnapshot 0 \"" + png0 + "\"\nkey Right\nsnapshot 0 \"" + png1 +
             "\"\nkey Esc\nanswer no\n");
  setenv("KOBU_ROOT", dir.c_str(), 1);
  setenv("KOBU_SCRIPT_KOBU", s.c_str(), 1);
  setenv("KOBU_DEADLINE", "60", 1);
  unsetenv("KOBU_DISPLAY");
  long pid = 0;
  ASSERT_GE(plat_exec("C:\\KOBU\\KOBU", "C:\\KOBU", &pid), 32);
  int status = 0;
  while (plat_child_wait(pid, plat_clip_sequence(), 60000, &status) == plat_wake::clipboard) {}
  unsetenv("KOBU_SCRIPT_KOBU");
  EXPECT_TRUE(plat_status_ok(status)) << plat_status_text(status);
  plat_surface a, c;
  ASSERT_TRUE(ras_load_png(png0, a));
  ASSERT_TRUE(ras_load_png(png1, c));
  EXPECT_TRUE(kobu_test::snapshot_check(a, "tests/input/views/snapshots/plan.png"));
  // Right arrow: the picture moves 5 pixels to the left.
  ASSERT_EQ(a.width, c.width);
  size_t same = 0, drawn = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 5; x < a.width; ++x) {
      const uint32_t p = a.px[static_cast<size_t>(y) * a.width + x] & 0xFFFFFF;
      if (p == 0) continue;
      ++drawn;
      same += (c.px[static_cast<size_t>(y) * a.width + x - 5] & 0xFFFFFF) == p;
    }
  EXPECT_GT(drawn, 1000u);
  EXPECT_GT(same, drawn * 95 / 100);
}

}  // namespace
