#include "tests/common/window/win_double.h"

#include <map>

#include "common/window/win_surface.h"

namespace {
std::map<int, plat_surface> g_slots;
int g_current = 0;
std::vector<int> g_closed;
}  // namespace

namespace win_double {
plat_surface& open(int slot, int w, int h) {
  plat_surface& s = g_slots[slot];
  s.resize(w, h);
  return s;
}
void select(int slot) { g_current = slot; }
void reset() {
  g_slots.clear();
  g_current = 0;
  g_closed.clear();
}
const std::vector<int>& closed() { return g_closed; }
}  // namespace win_double

plat_surface* win_slot_surface(int slot) {
  auto it = g_slots.find(slot);
  return it == g_slots.end() ? nullptr : &it->second;
}
plat_surface* win_current_surface() { return win_slot_surface(g_current); }
void win_surface_changed(int) {}
int win_close(int slot) {
  if (g_slots.erase(slot)) g_closed.push_back(slot);
  return 0;
}
int win_select(int slot) {
  g_current = slot;
  return slot;
}
int win_current() { return g_current; }
int win_open(int slot, int, int, int width, int height, int, const char*) {
  win_double::open(slot, width, height);
  return slot;
}
