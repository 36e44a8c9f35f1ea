// The installer's confirmation and a refusal on the X11 display under a private Xvfb, as the
// screen shows them (placed centred across and a third down), kept as pictures: Enter in the
// confirmation chooses いいえ and the run ends without a box, changing nothing.
#include <filesystem>
#include <string>

#include "platform/plat_png.h"
#include "platform/plat_script.h"
#include "toolkit/raster.h"
#include "tests/support/snapshot.h"
#include "tests/support/temp_root.h"
#include "updater/patch.h"

#include "tests/support/x11_here.h"

namespace {

namespace fs = std::filesystem;
using kobu_test::TempRoot;

TEST(DesktopPatch, ConfirmationAndRefusal) {
  TempRoot root;
  kobu_test::x11_here x;
  if (const std::string why = x.open(); !why.empty()) GTEST_SKIP() << why;
  patch_dialogs_load();
  const std::string medium = root.host() + "/medium", inst = root.host() + "/c/KOBU";
  TempRoot::write_file(root.host() + "/c/WINDOWS/KOBU_3.INI", "C:\\KOBU\r\n");
  TempRoot::write_file(inst + "/KOBU", "old program");
  TempRoot::write_file(medium + "/KOBU", "new program");
  TempRoot::write_file(medium + "/kobupatch.INF",
                       "[App]\r\nAppName=Update\r\nVersion=3.10\r\n[Disks]\r\n1=d\r\n[SrcDirs]\r\n1=.\r\n"
                       "[DstDirs]\r\n1=.\r\n[Files]\r\nKOBU, 1 - 1 : KOBU, 1 : KOBU, N\r\n[End]\r\n");
  const std::string confirm = root.host() + "/12.png";
  pid_t watcher = x.shoot("Update", confirm, "Return", true);
  EXPECT_EQ(patch_start(medium), 0);
  ASSERT_EQ(kobu_test::x11_here::done(watcher), 0);
  EXPECT_EQ(TempRoot::read_file(inst + "/KOBU"), "old program");
  EXPECT_FALSE(fs::exists(inst + "/VERSION.DAT"));
  plat_surface screen;
  ASSERT_TRUE(ras_load_png(confirm, screen));
  EXPECT_TRUE(kobu_test::snapshot_check(screen, "tests/updater/snapshots/12_x11.png"));

  // An information file that leads outside: the refusal box, OK pressed.
  TempRoot::write_file(medium + "/kobupatch.INF",
                       "[App]\r\nVersion=3.10\r\n[DstDirs]\r\n1=..\\x\r\n[End]\r\n");
  const std::string refused = root.host() + "/1003.png";
  watcher = x.shoot("Lumira3 VersionUp", refused, "Return", true);
  EXPECT_EQ(patch_start(medium), 1);
  ASSERT_EQ(kobu_test::x11_here::done(watcher), 0);
  // The box names the medium's temporary path, so its picture is not kept.
  EXPECT_TRUE(ras_load_png(refused, screen));
  patch_reset();
}

}  // namespace
