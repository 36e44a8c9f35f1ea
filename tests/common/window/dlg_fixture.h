// A headless installation with project 1 current for the dialog tests, and the snapshot of
// a dialog taken by the run script and checked against the PNG kept beside the tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/window/win_dialogs.h"
#include "platform/plat_script.h"
#include "toolkit/raster.h"
#include "tests/common/recfile/fixture.h"
#include "tests/support/snapshot.h"

class DialogTest : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    win_dialogs_load();
  }
  void script(const std::string& s) { ASSERT_TRUE(plat_script_load_text(s)); }
  // Script line that writes the image of the open dialog; check_snapshot compares it.
  std::string snapshot_line(const std::string& dialog) {
    return "dlg_snapshot " + dialog + " \"" + root.host() + "/" + dialog + ".png\"\n";
  }
  void check_snapshot(const std::string& dialog) {
    plat_surface img;
    ASSERT_TRUE(ras_load_png(root.host() + "/" + dialog + ".png", img));
    EXPECT_TRUE(kobu_test::snapshot_check(img, "tests/common/window/snapshots/" + dialog + ".png"));
  }
  // Message boxes the run showed, as "caption | text" (UTF-8).
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& r : plat_recorded())
      if (r.rfind("mbox ", 0) == 0) out.push_back(r.substr(5));
    return out;
  }
};
