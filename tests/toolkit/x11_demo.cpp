// A small program of the window layer for the display tests; argv[1] says what it does.
//   slot    a slot window with a drawing; a left click marks the point, keys are written
//           out, "q" closes it
//   kanji   dialog 101 over a slot window; the text typed is written out in hex
//   launch  starts "kobuview child" with exec_wait and writes its result
//   child   a window that closes at the first left click
// Lines of what happened go to the host file named by KOBU_X11_DEMO_OUT.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/window/draw.h"
#include "common/window/win_dialogs.h"
#include "common/window/win_launch.h"
#include "common/window/win_slot.h"
#include "platform/plat_text.h"

namespace {

void out(const std::string& line) {
  const char* path = std::getenv("KOBU_X11_DEMO_OUT");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

std::vector<gr_pt> g_marks;

void paint() {
  win_select(0);
  gr_bkcolor(7);
  gr_color(7);
  gr_fill_rect(0, 0, 320, 200);
  gr_color(1);
  gr_line(10, 10, 300, 180);
  gr_rect(20, 20, 100, 60);
  gr_text(30, 150, sj("木造 x11"));
  gr_color(4);
  for (const gr_pt& p : g_marks) gr_fill_rect(p.x - 3, p.y - 3, 7, 7);
}

void on_destroy() { out("destroyed"); }

int demo_main(const char* cmd) {
  std::string mode = cmd;
  gr_init();
  win_set_destroy_cb(on_destroy);
  if (mode == "slot" || mode == "child") {
    bool child = mode == "child";
    win_open(0, child ? 400 : 40, child ? 300 : 30, 320, 200, 2, child ? "x11 child" : "x11 demo");
    paint();
    out("ready " + std::to_string(getpid()));
    win_event_rec ev{};
    for (;;) {
      int code = static_cast<int>(win_wait_event(&ev));
      if (code == WIN_EV_LDOWN) {
        out("click " + std::to_string(ev.x) + " " + std::to_string(ev.y));
        if (mode == "child") break;
        g_marks.push_back(gr_pt{ev.x, ev.y});
        paint();
      } else if (code == WIN_EV_DBLCLK) {
        out("dblclick");
      } else if (code == WIN_EV_PAINT) {
        paint();
      } else if (code == WIN_EV_KEY && ev.key == 'q') {
        break;
      } else if (code == WIN_EV_KEY) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "key %02X", ev.key);
        out(hex);
      }
    }
  } else if (mode == "kanji") {
    win_open(0, 40, 30, 320, 200, 2, "x11 kanji");
    paint();
    char buf[32] = {};
    kanji_input(0, 20, buf);
    std::string hex;
    for (const char* p = buf; *p; ++p) {
      char h[4];
      std::snprintf(h, sizeof h, "%02X", static_cast<unsigned char>(*p));
      hex += h;
    }
    out("kanji " + hex);
  } else if (mode == "launch") {
    wfc_ini_read();
    win_open(0, 40, 30, 320, 200, 2, "x11 launcher");
    paint();
    out("exec_wait " + std::to_string(exec_wait("C:\\KOBU\\kobuview.exe child")));
  }
  win_close(0);
  out("end");
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return win_run(argc, argv, demo_main); }
