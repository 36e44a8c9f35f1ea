// X11 display backend: windows, input, cursors, signals and the X CLIPBOARD.
#include "toolkit/plat_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/plat_env.h"
#include "toolkit/dialog.h"
#include "platform/plat_clip.h"
#include "platform/plat_file.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_text.h"
#include "toolkit/x11_internal.h"

namespace x11 {

// Lives apart from g, which plat_x11_open creates and plat_x11_close deletes, so a lost handler
// can be set before a connection exists and outlasts it. It also carries the nesting depth of pump
// and the time of the last present_all, which on_poll uses as its throttle.
Backend backend;

namespace {

using steady = std::chrono::steady_clock;

// The platform's double-click time and distance.
constexpr long kDoubleClickMs = 500;
constexpr int kDoubleClickPx = 4;

// Xlib calls this when the connection itself has failed. Xlib would end the process if it
// returned, so it leaves through _exit after giving the program's handler one chance to run.
int on_io_error(Display*) {
  // Nothing may talk to the server any more: the backend goes quiet, then the program ends
  // through its own end path.
  if (g) g->lost = true;
  // The flag is set before the handler runs, so a handler that hits the dead connection again and
  // re-enters here does not report or run a second time.
  if (!backend.lost_reported) {
    backend.lost_reported = true;
    std::fputs("kobu: the connection to the X display was lost; the program ends\n", stderr);
    if (backend.lost_handler) backend.lost_handler();
  }
  // Skips atexit handlers and static destructors, which might otherwise reach Xlib again. Status 3
  // is also what plat_x11_start_from_env uses.
  _exit(3);
}

// Replaces Xlib's default handler, which would end the program on a protocol error. Errors arrive
// asynchronously, so the failing request may lie well before the call during which this runs. The
// return value is ignored by Xlib.
int on_error(Display*, XErrorEvent* e) {
  // Requests on windows the window manager or the user already removed are harmless.
  if (e->error_code == BadWindow || e->error_code == BadMatch) return 0;
  char text[128];
  XGetErrorText(e->display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "kobu: X error: %s (request %d)\n", text, e->request_code);
  return 0;
}

// False means the atom is created when the server does not know it yet, so the result can be used
// as a property name without a check for None.
Atom atom(const char* name) { return XInternAtom(g->dpy, name, False); }

}  // namespace

// False before plat_x11_open, after plat_x11_close and once on_io_error has marked the connection
// lost. The window layer's callbacks test it before they make X requests.
bool live() { return g && !g->lost; }

// The pointer goes straight into g->wins and is invalid once on_destroyed erases the entry. It
// needs a non-null g, but not a working connection.
XWin* by_hwnd(plat_hwnd w) {
  auto it = g->wins.find(w);
  return it == g->wins.end() ? nullptr : &it->second;
}

// Searches by X window, the reverse of the map's key. 0 stands for a window that is not in
// g->wins, such as a dialog's or the helper's.
plat_hwnd hwnd_of(Window xw) {
  for (auto& [h, x] : g->wins)
    if (x.xw == xw) return h;
  return 0;
}

// Builds the window with its properties but leaves it unmapped, so the window manager finds title,
// type and hints complete when the window is first shown. x and y are root coordinates; w and h
// are the client size without the frame.
Window make_window(int x, int y, int w, int h, const std::string& title_cp932, Window owner,
                   bool decorated, bool fixed, Kind kind) {
  XSetWindowAttributes a;
  std::memset(&a, 0, sizeof a);
  a.background_pixel = WhitePixel(g->dpy, g->screen);
  a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                 ButtonReleaseMask | PointerMotionMask | StructureNotifyMask | FocusChangeMask;
  a.cursor = g->cursors[g->cursor_shape];
  unsigned long mask = CWBackPixel | CWEventMask | CWCursor;
  // Set when the chosen visual is not the screen's default. Such a window cannot inherit the
  // root's colormap or border, and without both values here the server would answer with BadMatch.
  if (g->colormap) {
    a.colormap = g->colormap;
    a.border_pixel = 0;
    mask |= CWColormap | CWBorderPixel;
  }
  // X rejects a zero width or height with BadValue, so an empty client area becomes one pixel.
  Window xw = XCreateWindow(g->dpy, g->root, x, y, static_cast<unsigned>(w > 0 ? w : 1),
                            static_cast<unsigned>(h > 0 ? h : 1), 0, g->depth, InputOutput,
                            g->visual, mask, &a);
  // With this protocol registered, the close box sends a ClientMessage, which slot_event turns
  // into PLAT_WM_CLOSE. Without it the window manager may cut the whole connection.
  XSetWMProtocols(g->dpy, xw, &g->wm_delete, 1);
  XSizeHints* sh = XAllocSizeHints();
  // USPosition claims the position as the user's choice; many window managers place a window
  // themselves when they see just PPosition.
  sh->flags = USPosition | PPosition | PSize;
  sh->x = x;
  sh->y = y;
  sh->width = w;
  sh->height = h;
  // Equal minimum and maximum sizes are how a client tells the window manager that a window cannot
  // be resized.
  if (fixed) {
    sh->flags |= PMinSize | PMaxSize;
    sh->min_width = sh->max_width = w;
    sh->min_height = sh->max_height = h;
  }
  XSetWMNormalHints(g->dpy, xw, sh);
  XFree(sh);
  XClassHint ch;
  char res_name[] = "kobu", res_class[] = "Kobu";
  ch.res_name = res_name;
  ch.res_class = res_class;
  XSetClassHint(g->dpy, xw, &ch);
  // Xlib takes format 32 property data as an array of long, even where long has 64 bits. An int
  // here would make it read past the value.
  long pid = static_cast<long>(getpid());
  XChangeProperty(g->dpy, xw, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  set_title(xw, title_cp932);
  if (owner) XSetTransientForHint(g->dpy, xw, owner);
  const char* type = kind == Kind::utility ? "_NET_WM_WINDOW_TYPE_UTILITY"
                     : kind == Kind::normal ? "_NET_WM_WINDOW_TYPE_NORMAL"
                                            : "_NET_WM_WINDOW_TYPE_DIALOG";
  Atom type_atom = atom(type);
  XChangeProperty(g->dpy, xw, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type_atom), 1);
  // Motif hints: flags (1 functions, 2 decorations), functions, decorations. A window without
  // a caption has no decorations; a dialog or a fixed-size window can only be moved and
  // closed (no minimize or maximize box), as on the original platform.
  long hints[5] = {0, 0, 0, 0, 0};
  if (!decorated) {
    hints[0] = 2;
  } else if (fixed || kind == Kind::dialog || kind == Kind::modal) {
    // A fixed window gets {3, 36, 26}: both fields valid, move and close, border with title and
    // menu. A dialog with a sizing frame gets {3, 38, 30}, which adds resize and its handles.
    hints[0] = 1 | 2;
    hints[1] = 4 | 32 | (fixed ? 0 : 2);  // move, close (and resize when it has a sizing frame)
    hints[2] = 2 | 8 | 16 | (fixed ? 0 : 4);  // border, title, menu (and resize handles)
  }
  if (hints[0]) {
    // The atom serves as both the property's name and its type. The last two of the five values
    // stay 0.
    Atom m = atom("_MOTIF_WM_HINTS");
    XChangeProperty(g->dpy, xw, m, m, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints),
                    5);
  }
  // Writing the state property directly works because the window is not mapped yet; for a mapped
  // window the window manager expects a client message instead.
  if (kind == Kind::modal) {
    Atom st = atom("_NET_WM_STATE_MODAL");
    XChangeProperty(g->dpy, xw, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&st), 1);
  }
  return xw;
}

// Sets the title twice: as UTF-8 in _NET_WM_NAME for current window managers, and as WM_NAME in
// the older text encoding for those that read nothing else.
void set_title(Window xw, const std::string& cp932) {
  std::string u = plat_cp932_to_utf8(cp932);
  XChangeProperty(g->dpy, xw, atom("_NET_WM_NAME"), g->utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(u.data()), static_cast<int>(u.size()));
  XTextProperty tp;
  char* list[1] = {u.data()};
  // A positive result counts characters that could not be converted, and the property is still
  // usable. A negative one means failure, with no value to set or free.
  if (Xutf8TextListToTextProperty(g->dpy, list, 1, XStdICCTextStyle, &tp) >= 0) {
    XSetWMName(g->dpy, xw, &tp);
    XFree(tp.value);
  }
}

// Sends the w by h rectangle at (sx, sy) of the surface to column 0, row dy of the window. A
// rectangle that is empty or reaches outside the surface is dropped whole, not clipped.
void put_pixels(Window xw, const plat_surface& s, int sx, int sy, int w, int h, int dy) {
  if (w <= 0 || h <= 0 || sx < 0 || sy < 0 || sx + w > s.width || sy + h > s.height) return;
  ++g->stats.images;
  g->stats.image_bytes += static_cast<long>(w) * h * 4;
  // The rows are packed without gaps because the image below declares a stride of w * 4 bytes,
  // while the surface's rows are s.width pixels apart.
  std::vector<uint32_t> buf(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(&buf[static_cast<size_t>(y) * static_cast<size_t>(w)],
                s.px.data() + static_cast<size_t>(sy + y) * static_cast<size_t>(s.width) +
                    static_cast<size_t>(sx),
                static_cast<size_t>(w) * sizeof(uint32_t));
  XImage* img = XCreateImage(g->dpy, g->visual, static_cast<unsigned>(g->depth), ZPixmap, 0,
                             reinterpret_cast<char*>(buf.data()), static_cast<unsigned>(w),
                             static_cast<unsigned>(h), 32, w * 4);
  if (!img) return;
  // Pixels are 0x00RRGGBB words in the host's byte order; Xlib swaps for the server.
  const uint32_t one = 1;
  img->byte_order = *reinterpret_cast<const unsigned char*>(&one) ? LSBFirst : MSBFirst;
  // Xlib chose the image's pixel routines from the old byte order, so they have to be set up again
  // after the field changes.
  XInitImage(img);
  XPutImage(g->dpy, xw, g->gc, img, 0, 0, 0, dy, static_cast<unsigned>(w), static_cast<unsigned>(h));
  img->data = nullptr;  // the buffer is ours
  XDestroyImage(img);
}

// Compares the surface with x.shown, a copy of what was last sent, and puts just the rows between
// the first and last difference. force skips the comparison for an Expose, where the server has
// lost pixels although the surface did not change.
void present_window(plat_hwnd h, XWin& x, bool force) {
  if (!x.mapped) return;
  const plat_surface* s = plat_window_surface(h);
  if (!s || s->width <= 0 || s->height <= 0) return;
  int top = 0, bottom = s->height;  // rows [top, bottom) are put
  if (!force && s->width == x.shown_w && s->height == x.shown_h &&
      x.shown.size() == s->px.size()) {
    // Only the band of rows that changed since the last put goes to the server.
    const size_t row = static_cast<size_t>(s->width) * sizeof(uint32_t);
    // Tells whether row y is unchanged. With 100 rows of which 40 to 59 changed, the loops end at
    // top 40 and bottom 60, and 20 rows are sent.
    auto same = [&](int y) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(s->width);
      return std::memcmp(s->px.data() + at, x.shown.data() + at, row) == 0;
    };
    while (top < bottom && same(top)) ++top;
    // No row differs, so nothing is sent and x.shown is already right.
    if (top == bottom) return;
    while (bottom > top && same(bottom - 1)) --bottom;
  }
  put_pixels(x.xw, *s, 0, top, s->width, bottom - top, top);
  // A full put also covers a surface whose shape changed while its pixel count did not, say
  // 200x100 to 100x200: the size test above fails, top and bottom keep their full range, and the
  // copy is replaced whole.
  if (x.shown.size() != s->px.size() || (top == 0 && bottom == s->height)) {
    x.shown = s->px;
  } else {
    const size_t from = static_cast<size_t>(top) * static_cast<size_t>(s->width);
    const size_t n = static_cast<size_t>(bottom - top) * static_cast<size_t>(s->width);
    std::memcpy(x.shown.data() + from, s->px.data() + from, n * sizeof(uint32_t));
  }
  x.shown_w = s->width;
  x.shown_h = s->height;
}

// Sends pending changes of slot windows, modal dialogs and modeless dialogs. The requests may
// still sit in Xlib's buffer afterwards, so callers flush. Recording the time here makes on_poll
// wait its interval after a present from elsewhere too.
void present_all() {
  for (auto& [h, x] : g->wins) present_window(h, x, false);
  for (Dialog* d : g->dialogs) dialog_present(*d, false);
  for (auto& d : g->modeless) dialog_present(*d, false);
  backend.last_flush = steady::now();
}

// ---- Clipboard -----------------------------------------------------------------------------

namespace {

// PNG bytes of 0x00RRGGBB pixels.
std::string png_of(int w, int h, const std::string& pixels) {
  // Stays empty when cairo refuses the surface, which clipboard_follow takes to mean that there is
  // no image to offer. pixels has to hold w * h * 4 bytes, since cairo is given no length.
  std::string out;
  std::string copy = pixels;  // cairo wants writable rows
  // Cairo uses the given memory in place, so copy has to live until the surface is destroyed.
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(copy.data()), CAIRO_FORMAT_RGB24, w, h, w * 4);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int n) {
          // Cairo delivers the file in pieces, and appending them in order yields the complete
          // PNG.
          static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), n);
          return CAIRO_STATUS_SUCCESS;
        },
        &out);
  cairo_surface_destroy(s);
  return out;
}

}  // namespace

// Text and saved screen areas this process put on the shared clipboard are offered as the X
// CLIPBOARD too; once another process has changed it, this one stops offering.
void clipboard_follow() {
  // Runs on each pump, so an unchanged sequence number returns at once without opening the
  // clipboard.
  uint64_t seq = plat_clip_sequence();
  if (seq == g->clip_seq) return;
  // The number was read before the contents. If the clipboard changes in between, the next call
  // sees a different number and reads again.
  g->clip_seq = seq;
  const long me = static_cast<long>(getpid());
  std::string text, pixels;
  int w = 0, h = 0;
  bool text_ours = false, bitmap_ours = false;
  if (plat_clip_open()) {
    // Text that another process put there is not offered from here, so the X selection is claimed
    // just for this process's own data.
    text_ours = plat_clip_get_text(text) && plat_clip_text_owner() == me;
    bitmap_ours = plat_clip_bitmap_owner() == me && plat_clip_get_bitmap(w, h, pixels);
    plat_clip_close();
  }
  g->clip_has_text = text_ours;
  g->clip_utf8 = text_ours ? plat_cp932_to_utf8(text) : std::string();
  // The PNG is made now, while the clipboard's contents are at hand, so answer_selection can serve
  // a request from memory.
  g->clip_png = bitmap_ours ? png_of(w, h, pixels) : std::string();
  // Ownership sits with the helper window, so it does not depend on a program window staying open.
  // It is given up only if the helper still holds it; otherwise the None request would take the
  // selection away from another application.
  if (text_ours || !g->clip_png.empty())
    XSetSelectionOwner(g->dpy, g->clipboard, g->helper, CurrentTime);
  else if (XGetSelectionOwner(g->dpy, g->clipboard) == g->helper)
    XSetSelectionOwner(g->dpy, g->clipboard, None, CurrentTime);
}

// Writes the requested form into a property on the requestor's window, then sends SelectionNotify.
// The notice goes out on refusal as well, with property None, because the requestor would
// otherwise wait for an answer.
void answer_selection(const XSelectionRequestEvent& r) {
  XSelectionEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.type = SelectionNotify;
  ev.requestor = r.requestor;
  ev.selection = r.selection;
  ev.target = r.target;
  ev.time = r.time;
  ev.property = None;
  // Old clients may leave the property as None; the convention is then to use the target atom as
  // its name.
  Atom prop = r.property != None ? r.property : r.target;
  if (r.selection == g->clipboard && XGetSelectionOwner(g->dpy, g->clipboard) == g->helper) {
    // Larger than one request could carry: refused (no incremental transfer).
    long room = XExtendedMaxRequestSize(g->dpy);
    // XExtendedMaxRequestSize gives 0 when the server lacks big requests. Both sizes count
    // four-byte units and 1024 bytes are kept back for the request itself: 65535 units give a
    // limit of 261116 bytes.
    if (room == 0) room = XMaxRequestSize(g->dpy);
    const size_t limit = static_cast<size_t>(room) * 4 - 1024;
    if (r.target == g->targets) {
      // TARGETS names the forms that can be had right now, so text and image appear in the list
      // just while they are held.
      std::vector<Atom> list = {g->targets};
      if (g->clip_has_text) list.insert(list.end(), {g->utf8, XA_STRING});
      if (!g->clip_png.empty()) list.push_back(g->png);
      XChangeProperty(g->dpy, r.requestor, prop, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(list.data()), static_cast<int>(list.size()));
      ev.property = prop;
    } else if (r.target == g->png && !g->clip_png.empty() && g->clip_png.size() <= limit) {
      XChangeProperty(g->dpy, r.requestor, prop, g->png, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(g->clip_png.data()),
                      static_cast<int>(g->clip_png.size()));
      ev.property = prop;
    } else if (g->clip_has_text && (r.target == g->utf8 || r.target == XA_STRING)) {
      std::string out = g->clip_utf8;
      if (r.target == XA_STRING) {
        // Latin-1: what has no Latin-1 form becomes '?'.
        std::string l1;
        // Lead bytes 0xC2 and 0xC3 cover U+0080 to U+00FF. For C3 A9 the sum is (3 << 6) | 0x29 =
        // 0xE9, the Latin-1 code of the same letter.
        for (size_t i = 0; i < out.size();) {
          unsigned char c = static_cast<unsigned char>(out[i]);
          if (c < 0x80) {
            l1 += static_cast<char>(c);
            ++i;
          } else if ((c & 0xE0) == 0xC0 && i + 1 < out.size() && c <= 0xC3) {
            l1 += static_cast<char>(((c & 0x1F) << 6) | (out[i + 1] & 0x3F));
            i += 2;
          } else {
            // Skipping the continuation bytes gives one '?' per character and not one per byte: E3
            // 81 82 becomes a single '?'.
            l1 += '?';
            ++i;
            while (i < out.size() && (static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) ++i;
          }
        }
        out = l1;
      }
      XChangeProperty(g->dpy, r.requestor, prop, r.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(out.data()),
                      static_cast<int>(out.size()));
      ev.property = prop;
    }
  }
  XSendEvent(g->dpy, r.requestor, False, 0, reinterpret_cast<XEvent*>(&ev));
}

// ---- Keys ------------------------------------------------------------------------------------

unsigned vk_of(KeySym k) {
  if (k >= XK_a && k <= XK_z) return static_cast<unsigned>('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return static_cast<unsigned>('A' + (k - XK_A));
  if (k >= XK_0 && k <= XK_9) return static_cast<unsigned>('0' + (k - XK_0));
  if (k >= XK_F1 && k <= XK_F12) return PLAT_VK_F1 + static_cast<unsigned>(k - XK_F1);
  struct Pair {
    KeySym sym;
    unsigned vk;
  };
  // Keypad keys share the codes of their counterparts on the main block, and left and right
  // modifiers are not told apart.
  static constexpr Pair kKeys[] = {
      {XK_Return, PLAT_VK_RETURN},     {XK_KP_Enter, PLAT_VK_RETURN},
      {XK_Escape, PLAT_VK_ESCAPE},     {XK_BackSpace, PLAT_VK_BACK},
      {XK_Tab, PLAT_VK_TAB},           {XK_ISO_Left_Tab, PLAT_VK_TAB},
      {XK_space, PLAT_VK_SPACE},       {XK_Left, PLAT_VK_LEFT},
      {XK_KP_Left, PLAT_VK_LEFT},      {XK_Right, PLAT_VK_RIGHT},
      {XK_KP_Right, PLAT_VK_RIGHT},    {XK_Up, PLAT_VK_UP},
      {XK_KP_Up, PLAT_VK_UP},          {XK_Down, PLAT_VK_DOWN},
      {XK_KP_Down, PLAT_VK_DOWN},      {XK_Delete, PLAT_VK_DELETE},
      {XK_KP_Delete, PLAT_VK_DELETE},  {XK_KP_Decimal, PLAT_VK_DECIMAL},
      {XK_Home, PLAT_VK_HOME},         {XK_KP_Home, PLAT_VK_HOME},
      {XK_End, PLAT_VK_END},           {XK_KP_End, PLAT_VK_END},
      {XK_Prior, PLAT_VK_PRIOR},       {XK_KP_Prior, PLAT_VK_PRIOR},
      {XK_Next, PLAT_VK_NEXT},         {XK_KP_Next, PLAT_VK_NEXT},
      {XK_Insert, PLAT_VK_INSERT},     {XK_KP_Insert, PLAT_VK_INSERT},
      {XK_Shift_L, PLAT_VK_SHIFT},     {XK_Shift_R, PLAT_VK_SHIFT},
      {XK_Control_L, PLAT_VK_CONTROL}, {XK_Control_R, PLAT_VK_CONTROL},
      {XK_Alt_L, PLAT_VK_MENU},        {XK_Alt_R, PLAT_VK_MENU},
      {XK_Meta_L, PLAT_VK_MENU},       {XK_Meta_R, PLAT_VK_MENU},
  };
  for (const Pair& p : kKeys)
    if (p.sym == k) return p.vk;
  return 0;
}

namespace {

// UTF-8 of a keysym (Latin-1 and Unicode keysyms); empty for others.
std::string keysym_text(KeySym k) {
  // 0 marks a keysym without a character, such as an arrow or a function key.
  unsigned long u = 0;
  if ((k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF))
    u = k;
  else if ((k & 0xFF000000UL) == 0x01000000UL)
    u = k & 0x00FFFFFFUL;
  if (u == 0 || u > 0x10FFFF) return {};
  std::string s;
  // Encodes the code point in one to four bytes. Keysym 0x010020AC carries U+20AC and takes the
  // three-byte branch, giving E2 82 AC.
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (u >> 18));
    s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
  return s;
}

}  // namespace

// Returns the keysym and fills cp932 with the text of the press, which may be empty. With an input
// context the text comes from the input method and can be longer than one character; sym may then
// be NoSymbol, so callers must handle text without a key.
KeySym key_press(XKeyEvent& e, std::string& cp932) {
  cp932.clear();
  char buf[64];
  KeySym sym = NoSymbol;
  std::string utf8;
  if (XIC ic = ic_for(e.window)) {
    Status st = 0;
    int n = Xutf8LookupString(ic, &e, buf, sizeof buf, &sym, &st);
    // On overflow the call returns the size it needs and buf holds nothing usable, so the lookup
    // is repeated with a buffer of that size.
    if (st == XBufferOverflow && n > 0) {  // a long text committed by the input method
      std::vector<char> big(static_cast<size_t>(n));
      n = Xutf8LookupString(ic, &e, big.data(), n, &sym, &st);
      if ((st == XLookupChars || st == XLookupBoth) && n > 0)
        utf8.assign(big.data(), static_cast<size_t>(n));
    } else if ((st == XLookupChars || st == XLookupBoth) && n > 0) {
      utf8.assign(buf, static_cast<size_t>(n));
    }
    // The lookup sets sym for these two statuses; with others its value means nothing.
    if (st != XLookupKeySym && st != XLookupBoth) sym = NoSymbol;
  } else {
    // XLookupString yields Latin-1, which matches UTF-8 just below 0x80. Higher characters are
    // left out here and come from keysym_text instead.
    int n = XLookupString(&e, buf, sizeof buf - 1, &sym, nullptr);
    if (n > 0 && static_cast<unsigned char>(buf[0]) < 0x80)
      utf8.assign(buf, static_cast<size_t>(n));
  }
  if (utf8.empty() && sym != NoSymbol) utf8 = keysym_text(sym);
  // Control characters other than backspace, tab, enter and escape give no character.
  std::string kept;
  // Works on bytes, which is fine for UTF-8: the bytes of multi-byte characters are 0x80 or above
  // and pass. Ctrl+C gives byte 3 and is dropped, while its key-down message still reaches the
  // program.
  for (char c : utf8) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F)
      kept += c;
    else if (u == 8 || u == 9 || u == 13 || u == 27)
      kept += c;
  }
  // Both Enter keys give one carriage return, whatever the lookup produced.
  if (sym == XK_Return || sym == XK_KP_Enter) kept = "\r";
  cp932 = plat_utf8_to_cp932(kept);
  return sym;
}

// ---- Input method ----------------------------------------------------------------------------
//
// The input method server can end (or crash) while the program runs: its input contexts are
// then gone, and using one would crash or hang the program. The destroy callback and a check
// of the server's selection before each key event drop them; keys are looked up plainly until
// a server appears again, which the instantiate callback reports.

namespace {

void im_instantiated(Display* dpy, XPointer, XPointer);

void im_gone_cb(XIM, XPointer, XPointer) { im_gone(); }

// Opens the input method for the current locale and modifiers and asks to be told when it ends.
// False leaves g->im untouched.
bool im_open() {
  XIM im = XOpenIM(g->dpy, nullptr, nullptr, nullptr);
  if (!im) return false;
  XIMCallback cb;
  cb.client_data = nullptr;
  cb.callback = im_gone_cb;
  XSetIMValues(im, XNDestroyCallback, &cb, nullptr);
  g->im = im;
  // XOpenIM can succeed with Xlib's built-in method although the named server is not running. The
  // server's selection having an owner tells the two cases apart.
  g->im_remote = g->im_server && XGetSelectionOwner(g->dpy, g->im_server) != None;
  return true;
}

// Asks Xlib to call im_instantiated once an input method is available. The unregister calls have
// to pass the same arguments to match this one.
void im_wait_for_server() {
  XRegisterIMInstantiateCallback(g->dpy, nullptr, nullptr, nullptr, im_instantiated, nullptr);
}

// Input contexts for every window there is; the focused one gets the context's focus.
void im_attach_all() {
  // Called for its side effect: ic_for creates the missing context and stores it in g->ics.
  for (auto& [h, x] : g->wins) ic_for(x.xw);
  for (Dialog* d : g->dialogs) ic_for(d->xw);
  for (auto& d : g->modeless) ic_for(d->xw);
  // A window that already has the focus gets no new FocusIn, so dispatch would not activate its
  // fresh context. If another program has the focus, the lookup below finds nothing.
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(g->dpy, &focus, &revert);
  if (auto it = g->ics.find(focus); it != g->ics.end() && it->second) XSetICFocus(it->second);
}

// Does nothing when a server is already in use. Otherwise it opens the method again, and stays
// registered as long as just the local method answers, so that a server started later is still
// noticed.
void im_instantiated(Display* dpy, XPointer, XPointer) {
  if (!g || (g->im && g->im_remote)) return;
  if (g->im) {
    // The local method in use until now gives way to the server.
    for (auto& [w, ic] : g->ics)
      if (ic) XDestroyIC(ic);
    // The contexts belong to the method and go before it is closed. The emptied map makes ic_for
    // create new ones for the same windows.
    g->ics.clear();
    XCloseIM(g->im);
    g->im = nullptr;
  }
  if (!im_open()) return;
  if (g->im_remote)
    XUnregisterIMInstantiateCallback(dpy, nullptr, nullptr, nullptr, im_instantiated, nullptr);
  im_attach_all();
  std::fputs("kobu: the input method is connected\n", stderr);
}

}  // namespace

// Reached from the destroy callback and from dispatch; the test for g->im makes a second call
// harmless. With g->im null, ic_for returns null and key_press falls back to plain lookup.
void im_gone() {
  if (!g || !g->im) return;
  // The method and its contexts went with the server: forget them, never use them again.
  g->im = nullptr;
  g->im_remote = false;
  g->ics.clear();
  std::fputs("kobu: the input method ended; keys are taken without it until it is back\n", stderr);
  im_wait_for_server();
}

void im_start() {
  // The server XMODIFIERS names ("@im=<name>"), whose selection is "@server=<name>".
  if (const char* mods = plat_env("XMODIFIERS")) {
    std::string m = mods;
    // "@im=foo" gives the name foo and the selection "@server=foo". The name stops at the next
    // '@', where another modifier may begin. "none" and "local" name no server to watch for.
    size_t at = m.find("@im=");
    if (at != std::string::npos) {
      std::string name = m.substr(at + 4);
      name = name.substr(0, name.find('@'));
      if (!name.empty() && name != "none" && name != "local")
        g->im_server = XInternAtom(g->dpy, ("@server=" + name).c_str(), False);
    }
  }
  // The empty string makes Xlib take the modifiers from XMODIFIERS. XOpenIM uses them, so this has
  // to come before im_open.
  XSetLocaleModifiers("");
  // Also waits when a local method opened but the named server is absent, so that the server can
  // take over later.
  if (!im_open() || (g->im_server && !g->im_remote)) im_wait_for_server();
}

// Returns the window's input context, creating it on first use. A failed creation is stored as
// null too, so it is not tried again at each event; the entry goes when the window is forgotten or
// the map is cleared.
XIC ic_for(Window xw) {
  if (!g->im) return nullptr;
  auto it = g->ics.find(xw);
  if (it != g->ics.end()) return it->second;
  // This style leaves the display of composed text and status to the input method; the program
  // draws neither.
  XIC ic = XCreateIC(g->im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, xw,
                     XNFocusWindow, xw, nullptr);
  g->ics[xw] = ic;
  if (ic) {
    // The input method may need events the window did not select. XSelectInput replaces this
    // client's mask, so the current one is read and merged; otherwise the window would stop
    // receiving its own events.
    long mask = 0;
    XGetICValues(ic, XNFilterEvents, &mask, nullptr);
    XWindowAttributes wa;
    if (XGetWindowAttributes(g->dpy, xw, &wa)) XSelectInput(g->dpy, xw, wa.your_event_mask | mask);
  }
  return ic;
}

// Called before the X window is destroyed, since the context refers to it. A left-over entry could
// also be matched to a later window that gets the same id.
void forget_window(Window xw) {
  auto it = g->ics.find(xw);
  if (it != g->ics.end()) {
    if (it->second) XDestroyIC(it->second);
    g->ics.erase(it);
  }
}

// ---- Slot windows: events ------------------------------------------------------------------

namespace {

intptr_t point(int x, int y) { return plat_make_lparam(x, y); }

// Where the window's frame lies on the screen: the client's origin there less the frame the
// window manager put around it (none without one). false when the window is gone.
bool frame_origin(Window xw, int& x, int& y) {
  Window child;
  int cx = 0, cy = 0;
  if (!XTranslateCoordinates(g->dpy, xw, g->root, 0, 0, &cx, &cy, &child)) return false;
  Atom type;
  int format;
  unsigned long n = 0, after;
  unsigned char* data = nullptr;
  // Both stay 0 when the property is missing or malformed, and the client's origin then counts as
  // the frame's.
  long left = 0, top = 0;
  if (XGetWindowProperty(g->dpy, xw, g->frame_extents, 0, 4, False, XA_CARDINAL, &type, &format,
                         &n, &after, &data) == Success &&
      data) {
    if (format == 32 && n == 4) {
      // The order is left, right, top, bottom, each delivered as a long. A client at (105, 130)
      // with extents 5, 5, 30, 5 has its frame at (100, 100).
      const long* e = reinterpret_cast<const long*>(data);
      left = e[0];
      top = e[2];
    }
    XFree(data);
  }
  x = cx - static_cast<int>(left);
  y = cy - static_cast<int>(top);
  return true;
}

// The buttons and modifier keys held (X state: before the event) as mouse-message bits.
uintptr_t mouse_keys(unsigned state) {
  return ((state & Button1Mask) ? PLAT_MK_LBUTTON : 0) | ((state & Button3Mask) ? PLAT_MK_RBUTTON : 0) |
         ((state & Button2Mask) ? PLAT_MK_MBUTTON : 0) | ((state & ShiftMask) ? PLAT_MK_SHIFT : 0) |
         ((state & ControlMask) ? PLAT_MK_CONTROL : 0) | ((state & Mod1Mask) ? PLAT_MK_ALT : 0);
}

// Turns an X button event into the window layer's messages: wheel, middle button, then left and
// right with double-click detection. The cursor position is stored first, so it is current when
// the message is handled.
void mouse_button(plat_hwnd h, const XButtonEvent& b, bool press) {
  plat_set_cursor_pos(b.x_root, b.y_root);
  const unsigned bit = b.button == Button1 ? PLAT_MK_LBUTTON : b.button == Button3 ? PLAT_MK_RBUTTON
                       : b.button == Button2 ? PLAT_MK_MBUTTON : 0;
  // X reports the state before the event, while the message carries the state after it. A lone
  // left press thus has PLAT_MK_LBUTTON set, and its release has it cleared.
  const uintptr_t keys = press ? mouse_keys(b.state) | bit : mouse_keys(b.state) & ~uintptr_t{bit};
  // X sends a wheel notch as a press and a release of button 4 or 5, so the release is ignored.
  // The delta goes into the high 16 bits: -120 becomes 0xFF880000.
  if (b.button == Button4 || b.button == Button5) {
    if (!press) return;
    int delta = b.button == Button4 ? 120 : -120;
    plat_post_message(h, PLAT_WM_MOUSEWHEEL,
                      static_cast<uintptr_t>(static_cast<uint32_t>(delta) << 16), point(b.x, b.y));
    return;
  }
  if (b.button == Button2) {
    plat_post_message(h, press ? PLAT_WM_MBUTTONDOWN : PLAT_WM_MBUTTONUP, keys, point(b.x, b.y));
    return;
  }
  bool right = b.button == Button3;
  if (b.button != Button1 && !right) return;
  if (!press) {
    plat_post_message(h, right ? PLAT_WM_RBUTTONUP : PLAT_WM_LBUTTONUP, keys, point(b.x, b.y));
    return;
  }
  // The previous left or right press. The times are the server's milliseconds, so delays in
  // handling events do not affect the result.
  Conn::Click& c = g->last_click;
  bool dbl = c.window == h && c.button == b.button &&
             static_cast<long>(b.time - c.time) <= kDoubleClickMs &&
             std::abs(b.x - c.x) <= kDoubleClickPx && std::abs(b.y - c.y) <= kDoubleClickPx;
  if (dbl) {
    // Clearing the record keeps a third quick press from pairing with the second: three presses
    // give down, double-click, down.
    c = Conn::Click{};
  } else {
    c = Conn::Click{h, b.button, b.time, b.x, b.y};
  }
  plat_set_focus(h);
  unsigned msg = dbl ? (right ? PLAT_WM_RBUTTONDBLCLK : PLAT_WM_LBUTTONDBLCLK)
                     : (right ? PLAT_WM_RBUTTONDOWN : PLAT_WM_LBUTTONDOWN);
  plat_post_message(h, msg, keys, point(b.x, b.y));
}

// Applies an event to one program window. input_allowed is false while a modal dialog is open:
// keys, buttons and close requests are then dropped, but mapping, drawing and size changes are
// still followed.
void slot_event(plat_hwnd h, XWin& x, XEvent& ev, bool input_allowed) {
  switch (ev.type) {
    case MapNotify:
      // Set on the server's word and not when mapping is requested, because present_window,
      // on_focus and on_capture need a window that is really there.
      x.mapped = true;
      // The focus asked for before the window could take it.
      if (plat_get_focus() == h) XSetInputFocus(g->dpy, x.xw, RevertToParent, CurrentTime);
      break;
    case UnmapNotify:
      x.mapped = false;
      break;
    case Expose:
      // count tells how many Expose events are still to follow, so one full put after the last
      // serves the whole series.
      if (ev.xexpose.count == 0) present_window(h, x, true);
      break;
    case ConfigureNotify: {
      // A move keeps the window layer's position true (the layout saved at the end reads
      // it); a new size also resizes the surface and tells the program.
      int px, py, ow, oh, cw, ch;
      plat_window_rect(h, &px, &py, &ow, &oh);
      // Starting from the known position means that plat_move_window below keeps it if
      // frame_origin fails.
      int fx = px, fy = py;
      if (frame_origin(x.xw, fx, fy) && (fx != px || fy != py)) plat_window_moved(h, fx, fy);
      int w = ev.xconfigure.width, hh = ev.xconfigure.height;
      // A pure move ends here. So does the echo of a resize made by on_changed, which has already
      // stored the new size.
      if (w == x.w && hh == x.h) break;
      // Stored before plat_move_window, so that on_changed would find equal sizes and not send the
      // same resize back to the server.
      x.w = w;
      x.h = hh;
      plat_client_rect(h, nullptr, nullptr, &cw, &ch);
      // The window layer takes the outer height, so the part above the client area (oh - ch) is
      // added back. With outer 350 and client 300, a new client height of 400 gives 450.
      plat_move_window(h, fx, fy, w, hh + (oh - ch), true);
      plat_post_message(h, PLAT_WM_SIZE, 0, point(w, hh));
      break;
    }
    case ClientMessage:
      // Closing is just proposed: the message is posted and the X window stays until the window
      // layer destroys it.
      if (static_cast<Atom>(ev.xclient.data.l[0]) == g->wm_delete && input_allowed)
        plat_post_message(h, PLAT_WM_CLOSE, 0, 0);
      break;
    case FocusIn:
      if (x.urgent) {
        x.urgent = false;
        set_urgency(x.xw, false);
      }
      if (input_allowed) {
        // The focus came from the server, so the flag keeps on_focus from answering with
        // XSetInputFocus.
        g->setting_focus = true;
        plat_set_focus(h);
        g->setting_focus = false;
      }
      break;
    case ButtonPress:
    case ButtonRelease:
      if (input_allowed)
        mouse_button(h, ev.xbutton, ev.type == ButtonPress);
      else if (ev.type == ButtonPress)
        XBell(g->dpy, 0);  // a modal dialog is open
      break;
    case MotionNotify:
      plat_set_cursor_pos(ev.xmotion.x_root, ev.xmotion.y_root);
      if (input_allowed)
        plat_post_message(h, PLAT_WM_MOUSEMOVE, mouse_keys(ev.xmotion.state),
                          point(ev.xmotion.x, ev.xmotion.y));
      break;
    case KeyPress: {
      std::string text;
      KeySym sym = key_press(ev.xkey, text);
      if (!input_allowed) break;
      // Keys go to the window layer's focus, which may be a different window from the one that
      // received the X event.
      plat_hwnd to = plat_get_focus() ? plat_get_focus() : h;
      // Column 0 is the key without modifiers. On a US layout Shift+1 gives the key code of '1'
      // while the text holds '!'.
      KeySym base = XLookupKeysym(&ev.xkey, 0);
      unsigned vk = vk_of(base != NoSymbol ? base : sym);
      if (vk) plat_post_message(to, PLAT_WM_KEYDOWN, vk, 1 | PLAT_KEY_CHARS_POSTED);
      // Posts bytes, not characters: a double-byte CP932 character arrives as two messages, lead
      // byte first. The key-down message goes ahead of them.
      for (unsigned char c : text) plat_post_message(to, PLAT_WM_CHAR, c, 1);
      break;
    }
    case KeyRelease: {
      if (!input_allowed) break;
      // An auto-repeat release is followed at once by a press of the same key: skip it.
      if (XEventsQueued(g->dpy, QueuedAfterReading)) {
        XEvent next;
        XPeekEvent(g->dpy, &next);
        // The queue was checked first because XPeekEvent blocks on an empty one. The break leaves
        // the whole case, so a held key gives repeated key-downs and one key-up at the end.
        if (next.type == KeyPress && next.xkey.time == ev.xkey.time &&
            next.xkey.keycode == ev.xkey.keycode)
          break;
      }
      unsigned vk = vk_of(XLookupKeysym(&ev.xkey, 0));
      plat_hwnd to = plat_get_focus() ? plat_get_focus() : h;
      if (vk) plat_post_message(to, PLAT_WM_KEYUP, vk, 1 | PLAT_KEY_CHARS_POSTED);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Reads the hints, changes one bit and writes them back, so other hints on the window survive. A
// window without hints starts from a zeroed structure.
void set_urgency(Window xw, bool on) {
  XWMHints* hints = XGetWMHints(g->dpy, xw);
  XWMHints fresh;
  std::memset(&fresh, 0, sizeof fresh);
  XWMHints* h = hints ? hints : &fresh;
  if (on)
    h->flags |= XUrgencyHint;
  else
    h->flags &= ~XUrgencyHint;
  XSetWMHints(g->dpy, xw, h);
  if (hints) XFree(hints);
}

// Routes one event: the input method first, then events that belong to no particular window, then
// modal dialogs, modeless dialogs and program windows. An event for an unknown window is dropped.
void dispatch(XEvent& ev) {
  // A server that ended without a word (killed, crashed) is noticed before a key reaches it.
  if ((ev.type == KeyPress || ev.type == KeyRelease) && g->im && g->im_remote &&
      XGetSelectionOwner(g->dpy, g->im_server) == None)
    im_gone();
  // True means that the input method consumed the event. Composed text comes back later as a
  // KeyPress of its own.
  if (XFilterEvent(&ev, None)) return;
  switch (ev.type) {
    case MappingNotify:
      XRefreshKeyboardMapping(&ev.xmapping);
      return;
    case SelectionRequest:
      answer_selection(ev.xselectionrequest);
      return;
    // Nothing to undo, as answer_selection checks who owns the selection on each request.
    case SelectionClear:
      return;
    default:
      break;
  }
  Window xw = ev.xany.window;
  if (ev.type == FocusIn || ev.type == FocusOut) {
    if (XIC ic = ic_for(xw)) (ev.type == FocusIn ? XSetICFocus : XUnsetICFocus)(ic);
  }
  for (Dialog* d : g->dialogs)
    if (d->xw == xw) {
      // The last dialog in the list is the innermost one, and it alone is told that it may take
      // input.
      dialog_event(*d, ev, d == g->dialogs.back());
      return;
    }
  for (auto& d : g->modeless)
    if (d->xw == xw) {
      dialog_event(*d, ev, g->dialogs.empty());
      return;
    }
  plat_hwnd h = hwnd_of(xw);
  if (XWin* x = by_hwnd(h)) slot_event(h, *x, ev, g->dialogs.empty());
}

// Sends pending drawing, follows the clipboard, then handles events until the queue is empty.
// Waits at most timeout_ms for the first event and returns false if none came; 0 just looks.
bool pump(int timeout_ms) {
  // Pumps nest (a dialog opened from an event); closed dialogs go only at the outermost.
  if (backend.pump_depth == 0) g->gone.clear();
  // The destructor lowers the depth on each way out, including the early returns.
  struct nest {
    nest() { ++backend.pump_depth; }
    ~nest() { --backend.pump_depth; }
  } guard;
  present_all();
  clipboard_follow();
  XFlush(g->dpy);
  ++g->stats.flushes;
  // Events that Xlib has already read do not make the socket readable, so poll alone could sleep
  // while they wait in the queue.
  if (!XPending(g->dpy)) {
    if (timeout_ms <= 0) return false;
    struct pollfd p {
      ConnectionNumber(g->dpy), POLLIN, 0
    };
    ::poll(&p, 1, timeout_ms);
    // The poll can also end by timeout, by a signal or on data that holds no event.
    if (!XPending(g->dpy)) return false;
  }
  while (XPending(g->dpy)) {
    XEvent ev;
    XNextEvent(g->dpy, &ev);
    dispatch(ev);
  }
  return true;
}

namespace {

// ---- The window layer's backend ------------------------------------------------------------

void on_created(plat_hwnd h) {
  // Creates the X window for a new slot window, at the outer position but with the client size. It
  // stays unmapped until on_changed finds the slot visible.
  if (!live()) return;
  int x, y, ow, oh, cw, ch;
  plat_window_rect(h, &x, &y, &ow, &oh);
  plat_client_rect(h, nullptr, nullptr, &cw, &ch);
  unsigned style = plat_window_style(h);
  XWin* owner = by_hwnd(plat_window_owner(h));
  const bool fixed = !(style & PLAT_WS_SIZEFRAME);
  Window xw = make_window(x, y, cw, ch, plat_window_text(h), owner ? owner->xw : 0,
                          (style & PLAT_WS_CAPTION) != 0, fixed,
                          (fixed && owner) || (style & PLAT_WS_EX_TOOLWINDOW) ? Kind::utility : Kind::normal);
  // Has to be written before the first mapping to count as the initial state.
  if (style & PLAT_WS_EX_TOPMOST) {
    Atom above = atom("_NET_WM_STATE_ABOVE");
    XChangeProperty(g->dpy, xw, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&above), 1);
  }
  XWin& w = g->wins[h];
  w.xw = xw;
  w.w = cw;
  w.h = ch;
  ic_for(xw);
}

// The X part is skipped on a lost connection, but the entry is erased either way. x points into
// the map and must not be used after the erase.
void on_destroyed(plat_hwnd h) {
  XWin* x = by_hwnd(h);
  if (!x) return;
  if (live()) {
    forget_window(x->xw);
    XDestroyWindow(g->dpy, x->xw);
    XFlush(g->dpy);
  }
  g->wins.erase(h);
}

// One callback for title, size and visibility. The title is set again each time; size and mapping
// are compared with what was last asked for, so just differences are sent.
void on_changed(plat_hwnd h) {
  XWin* x = by_hwnd(h);
  if (!x || !live()) return;
  set_title(x->xw, plat_window_text(h));
  int cw, ch;
  plat_client_rect(h, nullptr, nullptr, &cw, &ch);
  if (cw > 0 && ch > 0 && (cw != x->w || ch != x->h)) {
    x->w = cw;
    x->h = ch;
    unsigned style = plat_window_style(h);
    // The old limits would make the window manager hold the window at its former size, so the new
    // ones go out before the resize.
    if (!(style & PLAT_WS_SIZEFRAME)) {
      XSizeHints* sh = XAllocSizeHints();
      sh->flags = PMinSize | PMaxSize;
      sh->min_width = sh->max_width = cw;
      sh->min_height = sh->max_height = ch;
      XSetWMNormalHints(g->dpy, x->xw, sh);
      XFree(sh);
    }
    XResizeWindow(g->dpy, x->xw, static_cast<unsigned>(cw), static_cast<unsigned>(ch));
  }
  // map_asked records the request and x.mapped the server's answer. Comparing with the request
  // avoids asking again while the answer is on its way.
  bool want = plat_is_visible(h) && !plat_is_iconic(h);
  if (want && !x->map_asked) {
    XMapRaised(g->dpy, x->xw);
    x->map_asked = true;
  } else if (!want && x->map_asked) {
    if (plat_is_iconic(h))
      XIconifyWindow(g->dpy, x->xw, g->screen);
    else
      XUnmapWindow(g->dpy, x->xw);
    x->map_asked = false;
  } else if (want) {
    XMapRaised(g->dpy, x->xw);  // also brings back a window the user iconified
  }
}

// Returns after 250 ms at the latest, or as soon as events have been handled, so the waiting code
// gets control back regularly.
void on_wait(const char*) {
  if (!live()) return;
  pump(250);
}

void on_poll() {
  if (!live()) return;
  // Programs poll in their long loops: look at the server now and then, not on every call.
  if (steady::now() - backend.last_flush < std::chrono::milliseconds(30)) return;
  pump(0);
}

// Accepts the three shapes there are cursors for. The shape is also stored for make_window, so
// windows created later start with it.
void on_cursor(int shape) {
  if (!live() || shape < 0 || shape > 2) return;
  g->cursor_shape = shape;
  for (auto& [h, x] : g->wins) XDefineCursor(g->dpy, x.xw, g->cursors[shape]);
  for (Dialog* d : g->dialogs) XDefineCursor(g->dpy, d->xw, g->cursors[shape]);
  for (auto& d : g->modeless) XDefineCursor(g->dpy, d->xw, g->cursors[shape]);
  XFlush(g->dpy);
}

// The mark stays until the window gets the focus, when slot_event clears both the flag and the
// hint.
void on_flash(plat_hwnd h) {
  XWin* x = by_hwnd(h);
  if (!x || !live()) return;
  x->urgent = true;
  set_urgency(x->xw, true);
  XFlush(g->dpy);
}

void on_beep(unsigned) {
  if (!live()) return;
  XBell(g->dpy, 0);
  XFlush(g->dpy);
}

// A mapped window gets the pointer grab; no window, or one not mapped, releases it. With
// owner_events False, the pointer events come relative to the grabbing window even when the
// pointer is outside it.
void on_capture(plat_hwnd h) {
  if (!live()) return;
  XWin* x = by_hwnd(h);
  if (x && x->mapped)
    XGrabPointer(g->dpy, x->xw, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  else
    XUngrabPointer(g->dpy, CurrentTime);
  XFlush(g->dpy);
}

// Skipped while slot_event passes on a focus change from the server. For an unmapped window X
// would refuse the request, so slot_event makes it again at MapNotify.
void on_focus(plat_hwnd h) {
  if (!live() || g->setting_focus) return;
  XWin* x = by_hwnd(h);
  if (x && x->mapped) XSetInputFocus(g->dpy, x->xw, RevertToParent, CurrentTime);
}

// Gives a caller a descriptor to wait on; -1 means that there is none.
int on_fd() { return live() ? ConnectionNumber(g->dpy) : -1; }

void on_service() {
  if (live()) pump(0);
}

void on_screen(int* w, int* h) {
  if (!live()) return;
  *w = DisplayWidth(g->dpy, g->screen);
  *h = DisplayHeight(g->dpy, g->screen);
}

// The entries are matched by position, so their order has to follow the fields of plat_display.
const plat_display kDisplay = {on_created, on_destroyed, on_changed, on_wait,  on_poll,    on_cursor,
                               on_flash,   on_beep,      on_capture, on_focus, on_fd,      on_service,
                               on_screen};

}  // namespace
}  // namespace x11

using namespace x11;

// Connects, fills in g and hooks the backend into the window layer. An existing g counts as
// success, and name is then ignored. On failure g stays null and error, if given, gets the reason.
bool plat_x11_open(const char* name, std::string* error) {
  if (g) return true;
  // Text of the input method arrives as UTF-8 whatever the program's locale.
  const char* loc = std::setlocale(LC_CTYPE, "");
  if (!loc || (!std::strstr(loc, "UTF-8") && !std::strstr(loc, "utf8")))
    std::setlocale(LC_CTYPE, "C.UTF-8");
  Display* dpy = XOpenDisplay(name);
  if (!dpy) {
    const char* shown = name ? name : plat_env("DISPLAY");
    if (error)
      *error = std::string("cannot open the X display \"") + (shown ? shown : "") + "\" (DISPLAY " +
               (shown && *shown ? "unreachable" : "not set") + ")";
    return false;
  }
  int screen = DefaultScreen(dpy);
  XVisualInfo vi;
  // put_pixels sends 0x00RRGGBB words unconverted, so a visual with another channel order cannot
  // be used even if it has 24 bits.
  if (!XMatchVisualInfo(dpy, screen, 24, TrueColor, &vi) || vi.red_mask != 0xFF0000 ||
      vi.green_mask != 0x00FF00 || vi.blue_mask != 0x0000FF) {
    if (error) *error = "the X display has no 24-bit true-colour visual";
    XCloseDisplay(dpy);
    return false;
  }
  // Created after the last failure return, so a failed open leaves nothing to clean up.
  g = new Conn;
  g->dpy = dpy;
  g->screen = screen;
  g->root = RootWindow(dpy, screen);
  g->visual = vi.visual;
  g->depth = vi.depth;
  g->wm_delete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  g->utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  g->clipboard = XInternAtom(dpy, "CLIPBOARD", False);
  g->targets = XInternAtom(dpy, "TARGETS", False);
  g->png = XInternAtom(dpy, "image/png", False);
  g->frame_extents = XInternAtom(dpy, "_NET_FRAME_EXTENTS", False);
  g->cursors[PLAT_CURSOR_ARROW] = XCreateFontCursor(dpy, XC_left_ptr);
  g->cursors[PLAT_CURSOR_WAIT] = XCreateFontCursor(dpy, XC_watch);
  g->cursors[PLAT_CURSOR_CROSS] = XCreateFontCursor(dpy, XC_crosshair);
  g->cursor_shape = plat_cursor();
  // The value indexes g->cursors when windows are created, so one outside the array falls back to
  // the arrow.
  if (g->cursor_shape < 0 || g->cursor_shape > 2) g->cursor_shape = PLAT_CURSOR_ARROW;
  // A one-pixel window that is not mapped. It exists to own the CLIPBOARD selection.
  g->helper = XCreateSimpleWindow(dpy, g->root, 0, 0, 1, 1, 0, 0, 0);
  if (vi.visual != DefaultVisual(dpy, screen)) {
    // Windows of another visual need a colormap of it.
    g->colormap = XCreateColormap(dpy, g->root, vi.visual, AllocNone);
  }
  g->gc = XCreateGC(dpy, g->root, 0, nullptr);
  im_start();
  // What is on the clipboard at start counts as already seen; just later changes are offered.
  g->clip_seq = plat_clip_sequence();
  XSetIOErrorHandler(on_io_error);
  XSetErrorHandler(on_error);
  // The hooks come last because the callbacks behind them expect a complete g.
  plat_set_display(&kDisplay);
  dlg_set_modal_runner(dialog_run_modal);
  dlg_set_modeless_hook(dialog_modeless);
  plat_set_msgbox_backend(message_box);
  return true;
}

// The hooks are removed first, so the window layer cannot call back into a half-closed g. On a
// lost connection the Xlib calls are skipped and just the memory is released.
void plat_x11_close() {
  if (!g) return;
  plat_set_display(nullptr);
  dlg_set_modal_runner(nullptr);
  dlg_set_modeless_hook(nullptr);
  plat_set_msgbox_backend(nullptr);
  if (!g->lost) {
    for (auto& [h, x] : g->wins) {
      forget_window(x.xw);
      XDestroyWindow(g->dpy, x.xw);
    }
    for (auto& d : g->modeless) {
      forget_window(d->xw);
      XDestroyWindow(g->dpy, d->xw);
    }
    // Comes after the loops above, which destroyed the windows' contexts while their method was
    // still open.
    if (g->im) XCloseIM(g->im);
    XUnregisterIMInstantiateCallback(g->dpy, nullptr, nullptr, nullptr, im_instantiated, nullptr);
    XFreeGC(g->dpy, g->gc);
    XCloseDisplay(g->dpy);
  }
  delete g;
  g = nullptr;
}

bool plat_x11_active() { return live(); }

// Returns false when the variable is unset or empty, and the program then goes on without this
// backend. A wrong name or a failed open ends the program, so an explicit request is not silently
// ignored.
bool plat_x11_start_from_env() {
  const char* want = plat_env("KOBU_DISPLAY");
  if (!want || !*want) return false;
  if (std::strcmp(want, "x11") != 0) {
    std::fprintf(stderr, "kobu: KOBU_DISPLAY=%s names no display backend (the one there is: x11)\n",
                 want);
    std::exit(3);
  }
  std::string why;
  if (!plat_x11_open(nullptr, &why)) {
    std::fprintf(stderr, "kobu: KOBU_DISPLAY=x11: %s\n", why.c_str());
    std::exit(3);
  }
  return true;
}

// The handler runs inside on_io_error, right before the process ends, so it must not count on X or
// on returning to the main loop.
void plat_x11_set_lost_handler(plat_x11_lost_fn fn) { backend.lost_handler = fn; }

unsigned long plat_x11_window_id(plat_hwnd w) {
  if (!g) return 0;
  XWin* x = by_hwnd(w);
  return x ? x->xw : 0;
}

plat_x11_stats plat_x11_counters() {
  if (!g) return {};
  plat_x11_stats st = g->stats;
  // Request numbers start at 1 and XNextRequest gives the one to come: 501 means that 500 have
  // been made.
  st.requests = static_cast<long>(XNextRequest(g->dpy)) - 1;
  return st;
}

void plat_x11_present(bool wait) {
  if (!live()) return;
  present_all();
  if (wait) {
    // Waits until the server has processed the requests, where XFlush merely sends them. False
    // keeps events that arrive meanwhile in the queue.
    XSync(g->dpy, False);
  } else {
    XFlush(g->dpy);
    ++g->stats.flushes;
  }
}
