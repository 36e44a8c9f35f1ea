// The viewer's frame window (slot 0): a menu bar, the client area that holds the item windows
// and a status bar with the job and project texts. Item windows live inside the frame's
// client area (drawn by the frame, one of them active), each with a caption, a close box and
// two scroll bars. The frame owns the menus, the text font height, the orthogonal-member flag,
// the table of open item windows and the commands of the menus.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "common/window/win_slot.h"
#include "viewer/core/ctx.h"
#include "viewer/shell/itemwin.h"

// Menu and frame commands.
enum : int {
  CMD_EXIT = 40008, CMD_CASCADE = 40013, CMD_ARRANGE = 40015, CMD_CLOSE_ALL = 40016,
  CMD_CLOSE = 40017, CMD_OPEN_ITEM = 40018, CMD_ABOUT = 40019, CMD_FONT_8 = 40033,
  CMD_FONT_18 = 40037, CMD_TILE_ROWS = 40039, CMD_TILE_COLUMNS = 40040, CMD_SELECTION = 40042,
  CMD_LOG_MODEL = 40044, CMD_LOG_ENGINE = 40045, CMD_ERRORS = 40046, CMD_HELP = 40047, CMD_ORTHO = 40049,
  CMD_RELAYOUT = 555, CMD_WINDOW_LIST = 50000,
};
// Font heights of the five font commands 8, 10, 12, 14 and 18 P.
constexpr std::array<int, 5> kFontHeights = {-11, -13, -16, -19, -24};

// Pixel layout of the frame's client area and of an item window.
constexpr int FRAME_MENU_H = 20, FRAME_STATUS_H = 20, CHILD_CAPTION_H = 18, CHILD_BORDER = 2,
              CHILD_SCROLL = 16;

// One entry of the open window table: an item window and its place inside the frame's client
// area (outer rectangle, pixels from the top-left of the area below the menu bar).
struct open_wnd {
  bool used = false;
  item_window win;
  int x = 0, y = 0, w = 0, h = 0;
  std::string title;  // CP932
};

struct frame_drag {
  enum kind_t { NONE, MOVE, VTHUMB, HTHUMB } kind = NONE;
  int entry = -1;
  int x0 = 0, y0 = 0;     // press point (client pixels, y down)
  int pos0 = 0;           // scroll position at the press
};

// The frame's state: one per run, reset with the viewer's state.
struct view_frame {
  int font_height = -16;
  int ortho = 0;
  int to_open = -1;                         // item the next CMD_OPEN_ITEM opens
  std::array<open_wnd, VIEW_ITEMS> table{};
  std::vector<int> z;                       // used entries, bottom first: the active one last
  int wheel_mode = 0;                       // 0 vertical, 1 horizontal
  int dropped = -1;                         // menu popup shown dropped, -1 none
  bool ctrl = false;                        // Ctrl held
  frame_drag drag;
  bool closed = false;                      // the frame window is gone
  int client_w = 0, client_h = 0;           // frame client size, pixels
  bool loading = false;                     // an item window is being made
  std::string note;                         // status bar part 2: what the last print wrote
};
view_frame& frame();
void frame_reset();

// Text of status bar part 0, 1 or 2 as drawn (CP932): "Now Loding..." in part 0 before the
// job is loaded and while an item window is made, then the job number; part 1 the project
// name; part 2 what the last print run wrote.
std::string frame_status_text(int part);
// The help document of the installation (Windows path): a text file shown in the text viewer.
// Its sections "[n]" (n a control's id, its help context) hold the pop-up help of controls.
std::string frame_help_path();
// The lines of section "[context]" of the help document (CP932, CR LF ends dropped); empty
// when the document or the section is missing or the section has no text.
std::string frame_help_section(const std::string& document, int context);
// F1 on a dialog control: its help section in a pop-up box, or a box saying that there is none.
void frame_help_popup(int context);

// Commands of the menus, the accelerators and the output selection. 1 when handled.
int frame_command(int id);
// One event of the frame's slot (mouse, key, size); m is the message it came from.
void frame_event(const win_event_rec& ev, const plat_msg& m);
// Draws the whole frame into its window's surface.
void frame_paint();
// Opens item `item` in a window (the output selection's display); 0, -1 when it cannot.
int frame_open_item(int16_t item);
// The closing frame: every item window closed.
void frame_close_all();

// The active item window's entry, -1 when none.
int frame_active();
// The entry of the item's open window, -1 when it is not open.
int frame_entry_of(int item);
// Position of an entry in the window list of the menus (CMD_WINDOW_LIST + position).
int frame_list_position(int entry);
// Client size of an entry's item window (pixels, inside caption, borders and scroll bars).
void frame_child_client(const open_wnd& o, int* w, int* h);
// Lays a text window out again with the current font (command 555).
void frame_relayout(int entry);
// Scrolls the active window (a scroll bar act): 1 when a window took it.
int frame_scroll(bool vertical, scroll_code c, int thumb);
// Menu texts as drawn (CP932): the popup titles, and the entries of popup p with their ids
// (0 a separator) and check marks.
struct menu_entry {
  std::string text;
  int id = 0;
  bool checked = false;
  bool greyed = false;
};
std::vector<std::string> frame_menu_titles();
std::vector<menu_entry> frame_menu_popup(int p);
// Binds the item windows into the viewer's routines (item_open).
void frame_bind();
