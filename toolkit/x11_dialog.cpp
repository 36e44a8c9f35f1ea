// Modal dialogs and message boxes on the X11 display: the dialog's rendered client area in a
// window of its own, the user's clicks and keys turned into the dialog's acts.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "toolkit/dialog.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "toolkit/x11_internal.h"

namespace x11 {

namespace {

constexpr int kCaption = 24;  // caption bar of a rendered dialog; the window manager's here

void press(Dialog& d, const XButtonEvent& e) {
  dlg_box& b = *d.box;
  switch (e.button) {
    case Button1: b.mouse(DLG_M_DOWN, e.x, e.y); break;
    case Button3: b.mouse(DLG_M_RIGHT, e.x, e.y); break;
    case Button4: b.mouse(DLG_M_WHEEL_UP, e.x, e.y); break;
    case Button5: b.mouse(DLG_M_WHEEL_DOWN, e.x, e.y); break;
    default: break;
  }
}

void release(Dialog& d, const XButtonEvent& e) {
  if (e.button == Button1) d.box->mouse(DLG_M_UP, e.x, e.y);
}

// The dialog key of a keysym; 0 for keys that only give text.
int dialog_key(KeySym sym, unsigned state) {
  const int shift = (state & ShiftMask) ? DLG_K_SHIFT : 0;
  if ((state & ControlMask) && (sym == XK_a || sym == XK_A)) return DLG_K_SELECT_ALL;
  switch (sym) {
    case XK_Return: case XK_KP_Enter: return DLG_K_ENTER;
    case XK_Escape: return DLG_K_ESC;
    case XK_Tab: return (state & ShiftMask) ? DLG_K_BACKTAB : DLG_K_TAB;
    case XK_ISO_Left_Tab: return DLG_K_BACKTAB;
    case XK_BackSpace: return DLG_K_BACK;
    case XK_Delete: case XK_KP_Delete: return DLG_K_DELETE;
    case XK_Left: case XK_KP_Left: return shift | DLG_K_LEFT;
    case XK_Right: case XK_KP_Right: return shift | DLG_K_RIGHT;
    case XK_Up: case XK_KP_Up: return DLG_K_UP;
    case XK_Down: case XK_KP_Down: return (state & Mod1Mask) ? DLG_K_F4 : DLG_K_DOWN;
    case XK_Home: case XK_KP_Home: return shift | DLG_K_HOME;
    case XK_End: case XK_KP_End: return shift | DLG_K_END;
    case XK_Prior: case XK_KP_Prior: return DLG_K_PRIOR;
    case XK_Next: case XK_KP_Next: return DLG_K_NEXT;
    case XK_F4: return DLG_K_F4;
    case XK_F1: return DLG_K_F1;
    case XK_space: return DLG_K_SPACE;
    default: return 0;
  }
}

void key(Dialog& d, XKeyEvent& e) {
  std::string text;
  KeySym sym = key_press(e, text);
  dlg_box& b = *d.box;
  // A key the input method took gives no symbol; text committed by it is typed.
  if (int k = dialog_key(sym, e.state)) {
    b.key(k);
    return;
  }
  if (!text.empty() && static_cast<unsigned char>(text[0]) >= 0x20) b.chars(text);
}

}  // namespace

void dialog_present(Dialog& d, bool force) {
  if (!d.mapped || !d.box) return;
  plat_surface s = d.box->render();
  if (!force && s.px == d.shown) return;
  put_pixels(d.xw, s, 1, kCaption, std::min(d.w, s.width - 1), std::min(d.h, s.height - kCaption));
  d.shown = std::move(s.px);
}

void dialog_event(Dialog& d, XEvent& ev, bool innermost) {
  if (!d.box) return;
  switch (ev.type) {
    case MapNotify:
      d.mapped = true;
      if (!d.focused) {
        d.focused = true;
        XSetInputFocus(g->dpy, d.xw, RevertToParent, CurrentTime);
      }
      dialog_present(d, true);
      break;
    case UnmapNotify:
      d.mapped = false;
      break;
    case Expose:
      if (ev.xexpose.count == 0) dialog_present(d, true);
      break;
    case ClientMessage:
      if (innermost && static_cast<Atom>(ev.xclient.data.l[0]) == g->wm_delete) d.box->close_box();
      break;
    case ButtonPress:
      if (innermost) press(d, ev.xbutton);
      break;
    case ButtonRelease:
      if (innermost) release(d, ev.xbutton);
      break;
    case KeyPress:
      if (innermost) key(d, ev.xkey);
      break;
    default:
      break;
  }
}

namespace {

// The dialog's window, placed on its owner (the innermost modal dialog, else the window with
// the focus) or the screen.
void open_window(Dialog& d, bool modal) {
  dlg_box& box = *d.box;
  d.w = box.client_width();
  d.h = box.client_height();
  Window owner = 0;
  if (!g->dialogs.empty())
    owner = g->dialogs.back()->xw;
  else if (XWin* w = by_hwnd(plat_get_focus()))
    owner = w->xw;
  // With no window focused the dialog still belongs to the program: to its first shown window.
  for (auto it = g->wins.begin(); !owner && it != g->wins.end(); ++it)
    if (it->second.mapped) owner = it->second.xw;
  int ox = 0, oy = 0, ow = DisplayWidth(g->dpy, g->screen), oh = DisplayHeight(g->dpy, g->screen);
  if (owner) {
    Window rootw, child;
    unsigned bw, depth, uw, uh;
    int gx, gy;
    if (XGetGeometry(g->dpy, owner, &rootw, &gx, &gy, &uw, &uh, &bw, &depth)) {
      XTranslateCoordinates(g->dpy, owner, g->root, 0, 0, &ox, &oy, &child);
      ow = static_cast<int>(uw);
      oh = static_cast<int>(uh);
    }
  }
  const dlg_template& t = box.tpl();
  const ras_rect at = dlg_place({ox, oy, ox + ow, oy + oh},
                                {0, 0, DisplayWidth(g->dpy, g->screen), DisplayHeight(g->dpy, g->screen)}, d.w,
                                d.h, t.x, t.y, box.base_x(), box.base_y());
  d.owner = owner;
  d.xw = make_window(at.left, at.top, d.w, d.h, t.caption, owner, true, true, modal ? Kind::modal : Kind::dialog);
  ic_for(d.xw);
  XMapRaised(g->dpy, d.xw);
}

void close_window(Dialog& d) {
  if (!live()) return;
  forget_window(d.xw);
  XDestroyWindow(g->dpy, d.xw);
  // The keyboard focus goes back to the window the dialog was opened over, as it would on
  // the original platform, not to wherever the window manager puts it.
  XWindowAttributes wa;
  if (d.owner && XGetWindowAttributes(g->dpy, d.owner, &wa) && wa.map_state == IsViewable)
    XSetInputFocus(g->dpy, d.owner, RevertToParent, CurrentTime);
  // What the dialog covered is shown again at once, not when the program next waits (it may
  // work for a while first). The server has removed the window before it takes these.
  for (auto& [h, x] : g->wins) present_window(h, x, true);
  XFlush(g->dpy);
}

}  // namespace

void dialog_run_modal(dlg_box& box) {
  if (!live()) {
    box.end(0);
    return;
  }
  Dialog d;
  d.box = &box;
  open_window(d, true);
  g->dialogs.push_back(&d);
  while (!box.ended() && live()) pump(250);
  std::erase(g->dialogs, &d);
  close_window(d);
}

void dialog_modeless(dlg_box& box, bool open) {
  if (!live()) return;
  if (open) {
    auto d = std::make_unique<Dialog>();
    d->box = &box;
    open_window(*d, false);
    g->modeless.push_back(std::move(d));
    return;
  }
  for (auto it = g->modeless.begin(); it != g->modeless.end(); ++it)
    if ((*it)->box == &box) {
      close_window(**it);
      // The box may go from inside its own event: the record is freed at the next pump.
      (*it)->box = nullptr;
      g->gone.push_back(std::move(*it));
      g->modeless.erase(it);
      return;
    }
}

// ---- Message boxes ---------------------------------------------------------------------------

int message_box(const char* text, const char* caption, unsigned type) {
  dlg_template t = dlg_msgbox_template(text ? text : "", caption ? caption : "", type);
  dlg_box box(
      t, [type](dlg_box& b, dlg_msg m, int id, int) { return dlg_msgbox_proc(type, b, m, id); },
      nullptr);
  box.set_focus(box.default_id());
  dialog_run_modal(box);
  return box.ended() ? box.result() : dlg_msgbox_unanswered(type);
}

}  // namespace x11
