// Test support: the pixels of an X window read back with XGetImage, for comparison with the
// headless render of the same window, and top-level windows found by their titles. Include it
// after every header of the suite (Xlib's macros would clash with their names).
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "platform/plat_surface.h"

namespace kobu_test {

// The window's client pixels (0x00RRGGBB); an empty surface when it cannot be read.
inline plat_surface x11_grab(Display* dpy, Window w) {
  plat_surface s;
  XWindowAttributes wa;
  if (!XGetWindowAttributes(dpy, w, &wa)) return s;
  XImage* img = XGetImage(dpy, w, 0, 0, static_cast<unsigned>(wa.width),
                          static_cast<unsigned>(wa.height), AllPlanes, ZPixmap);
  if (!img) return s;
  s.resize(wa.width, wa.height);
  for (int y = 0; y < wa.height; ++y)
    for (int x = 0; x < wa.width; ++x)
      s.px[static_cast<size_t>(y * wa.width + x)] =
          static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF;
  XDestroyImage(img);
  return s;
}

// A window's title (_NET_WM_NAME, UTF-8); empty without one.
inline std::string x11_title(Display* dpy, Window w) {
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  std::string t;
  if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), 0, 256, False,
                         XInternAtom(dpy, "UTF8_STRING", False), &type, &format, &n, &after,
                         &data) == Success &&
      data) {
    t.assign(reinterpret_cast<char*>(data), n);
    XFree(data);
  }
  return t;
}

// A viewable top-level window of that title, as the server has it now; 0 when none.
inline Window x11_window_titled(Display* dpy, const std::string& utf8_title) {
  Window found = 0, root, parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    XWindowAttributes wa;
    if (XGetWindowAttributes(dpy, kids[i], &wa) && wa.map_state == IsViewable &&
        x11_title(dpy, kids[i]) == utf8_title)
      found = kids[i];
  }
  if (kids) XFree(kids);
  return found;
}

}  // namespace kobu_test
