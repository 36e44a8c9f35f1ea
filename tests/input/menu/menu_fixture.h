// The input program's editing screen in process, with the menu and the dispatcher bound.
#pragma once
#include <filesystem>
#include <string>

#include "common/window/draw.h"
#include "common/window/win_dialogs.h"
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "input/menu/menu.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "tests/common/window/win_double.h"
#include "tests/input/shell/shell_fixture.h"
#include "tests/support/building.h"

class Menu : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    gr_init();
    win_dialogs_load();
    app_bind_hooks();
    menu_bind();
  }
  // A left press in the menu window at (x, y).
  void press(int x, int y) {
    win_event_rec ev{};
    ev.slot = 3;
    ev.code = WIN_EV_LDOWN;
    ev.x = static_cast<int16_t>(x);
    ev.y = static_cast<int16_t>(y);
    menu_event(&ev);
  }
  void group(int g) { press(MENU_GROUP_X + 4, menu_y(g) + 12); }
  void row(int r) { press(MENU_ROW_X + 4, menu_y(r) + 12); }
  // A program of the installation folder that is the launch stub.
  void install(const std::string& name) {
    std::filesystem::path dst = root.host("C:\\KOBU") + "/" + name;
    std::filesystem::create_directories(dst.parent_path());
    std::filesystem::create_symlink(KOBU_TEST_STUB, dst);
  }
  // Text of the last message box, without its caption.
  std::string box() {
    const auto b = boxes();
    if (b.empty()) return "";
    const size_t bar = b.back().find(" | ");
    return bar == std::string::npos ? b.back() : b.back().substr(bar + 3);
  }
  std::vector<std::string> recorded(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& r : plat_recorded())
      if (r.rfind(prefix, 0) == 0) out.push_back(r.substr(prefix.size()));
    return out;
  }
};
