/*
 * Edits the item arrays of a storey block in place and finds the member that carries a load
 * polygon. Two templates serve the kinds that stay dense: an append works at the count and a
 * removal closes the gap. Load polygons differ: members hold them by number, slot index plus one,
 * so their slots are not shifted and a deleted one waits for the next append.
 */
#include "roof/items/roof_items.h"

#include <cstring>

double input_height(const yane_image& y) {
  double h;
  std::memcpy(&h, y.set1, sizeof h);
  return h;
}

void set_input_height(yane_image& y, double h) { std::memcpy(y.set1, &h, sizeof h); }

namespace {

template <class T>
int add_dense(T* items, int32_t& count, int cap) {
  // A negative or full count is refused here rather than clamped, since items[count] is written
  // next.
  if (count < 0 || count >= cap) return -1;
  std::memset(static_cast<void*>(&items[count]), 0, sizeof(T));
  return count++;
}

template <class T>
void remove_dense(T* items, int32_t& count, int cap, int i) {
  const int n = count < 0 ? 0 : (count > cap ? cap : count);
  if (i < 0 || i >= n) return;
  // With n = 5 and i = 2 the items 3 and 4 move to 2 and 3, then slot 4 is zeroed; for the last
  // item the move is zero bytes long.
  std::memmove(static_cast<void*>(&items[i]), &items[i + 1], sizeof(T) * static_cast<size_t>(n - 1 - i));
  std::memset(static_cast<void*>(&items[n - 1]), 0, sizeof(T));
  count = n - 1;
}

template <class T>
bool holds(const T& m, int k) {
  const int16_t* ids = load_ids(m);
  for (int j = 0; j < ROOF_LOAD_IDS; ++j)
    if (ids[j] == k) return true;
  return false;
}

}  // namespace

int roof_add_plane(yane_image& y) { return add_dense(y.planes, y.plane_count, YANE_MAX_PLANES); }
int roof_add_beam(yane_image& y) { return add_dense(y.beams, y.beam_count, YANE_MAX_BEAMS); }
int roof_add_strut(yane_image& y) { return add_dense(y.struts, y.strut_count, YANE_MAX_STRUTS); }
int roof_add_line(yane_image& y) { return add_dense(y.lines, y.line_count, YANE_MAX_LINES); }
int roof_add_point(yane_image& y) { return add_dense(y.points, y.point_count, YANE_MAX_POINTS); }

int roof_add_poly(yane_image& y) {
  const int n = n_polys(y);
  for (int i = 0; i < n; ++i)
    if (poly_deleted(y.polys[i])) {
      // Clearing the slot also drops free_mark, so the polygon counts as live again; poly_count
      // stays as it is.
      std::memset(static_cast<void*>(&y.polys[i]), 0, sizeof(yane_poly));
      return i;
    }
  return add_dense(y.polys, y.poly_count, YANE_MAX_POLYS);
}

bool roof_plane_push(yane_plane& p, const pt3d& v) {
  if (p.n < 0 || p.n >= YANE_PLANE_VERTICES) return false;
  set_pt(p.v[p.n++], v);
  return true;
}

bool roof_poly_push(yane_poly& p, const pt3d& v) {
  if (p.n < 0 || p.n >= YANE_POLY_VERTICES) return false;
  set_pt(p.v[p.n++], v);
  return true;
}

void roof_remove_plane(yane_image& y, int i) { remove_dense(y.planes, y.plane_count, YANE_MAX_PLANES, i); }
void roof_remove_beam(yane_image& y, int i) { remove_dense(y.beams, y.beam_count, YANE_MAX_BEAMS, i); }
void roof_remove_strut(yane_image& y, int i) { remove_dense(y.struts, y.strut_count, YANE_MAX_STRUTS, i); }
void roof_remove_line(yane_image& y, int i) { remove_dense(y.lines, y.line_count, YANE_MAX_LINES, i); }

void roof_remove_point(yane_image& y, int i) {
  // Registered points are stored in chunks of 64: the freed slot is cleared like the others.
  remove_dense(y.points, y.point_count, YANE_MAX_POINTS, i);
}

void roof_delete_poly(yane_image& y, int i) {
  if (i < 0 || i >= n_polys(y)) return;
  // Number i + 1 is not taken out of the member lists here.
  y.polys[i].free_mark = 1;
  y.polys[i].roof_3072 = 0;
}

load_owner load_owner_find(const yane_image& y, int k) {
  // 0 marks a free place in the lists, so a search for it would match a member with room left.
  if (k < 1) return {};
  for (int i = 0; i < n_beams(y); ++i)
    if (holds(y.beams[i], k)) return {XFER_BEAM, i};
  for (int i = 0; i < n_struts(y); ++i)
    if (holds(y.struts[i], k)) return {XFER_STRUT, i};
  for (int i = 0; i < n_lines(y); ++i)
    if (holds(y.lines[i], k)) return {XFER_LINE, i};
  return {};
}
