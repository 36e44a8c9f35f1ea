// The roof data that follows the storeys: ten floor images shifted with an inserted or
// deleted storey, or one copied to another storey with its heights raised.
#include <cstring>
#include <vector>

#include "common/memload/yaned.h"
#include "input/edit/edit.h"

namespace {

// Zeroing also sets the counts to 0, so raise finds nothing to do on a cleared image.
void clear(yane_image& im) { std::memset(static_cast<void*>(&im), 0, sizeof im); }

// Both the stored count and the array size bound each loop, so a count that is too large cannot
// run past its array. A negative dz lowers the image.
void raise(yane_image& im, int32_t dz) {
  const double d = dz;
  for (int32_t i = 0; i < im.plane_count && i < YANE_MAX_PLANES; ++i)
    for (auto& v : im.planes[i].v) v[2] += d;
  for (int32_t i = 0; i < im.beam_count && i < YANE_MAX_BEAMS; ++i) {
    im.beams[i].p1[2] += d;
    im.beams[i].p2[2] += d;
  }
  for (int32_t i = 0; i < im.strut_count && i < YANE_MAX_STRUTS; ++i) im.struts[i].pos[2] += d;
  for (int32_t i = 0; i < im.line_count && i < YANE_MAX_LINES; ++i) {
    im.lines[i].p1[2] += d;
    im.lines[i].p2[2] += d;
  }
  for (int32_t i = 0; i < im.poly_count && i < YANE_MAX_POLYS; ++i)
    for (auto& v : im.polys[i].v) v[2] += d;
  for (int32_t i = 0; i < im.point_count && i < YANE_MAX_POINTS; ++i) im.points[i].pos[2] += d;
}

}  // namespace

// operation -2 inserts at index, -1 deletes index, and 0 or more names the image to copy from.
// value is the height to add in a copy and the first image to clear in a deletion.
int roof_images_shift(yane_image* images, int index, int operation, int32_t value) {
  if (index == operation) return -4;
  if (index < 0 || index >= YANE_FLOORS) return -1;
  if (operation >= YANE_FLOORS) return -3;
  if (operation == -2) {
    // Runs from the top down so that each image is read before it is overwritten; the last one
    // drops out.
    for (int i = YANE_FLOORS - 1; i > index; --i) std::memcpy(static_cast<void*>(&images[i]), &images[i - 1], sizeof(yane_image));
    clear(images[index]);
  } else if (operation == -1) {
    for (int i = index; i < YANE_FLOORS - 1; ++i) std::memcpy(static_cast<void*>(&images[i]), &images[i + 1], sizeof(yane_image));
    // The shift leaves the last image standing twice. With ten floors, value 9 clears just that
    // one, and a negative value clears all ten.
    for (int i = value < 0 ? 0 : value; i < YANE_FLOORS; ++i) clear(images[i]);
  } else if (operation >= 0) {
    std::memcpy(static_cast<void*>(&images[index]), &images[operation], sizeof(yane_image));
    raise(images[index], value);
  }
  return 0;
}

int roof_storey_shift(int index, int operation, int32_t value) {
  if (index == operation) return -4;
  if (index < 0 || index >= YANE_FLOORS) return -1;
  if (operation >= YANE_FLOORS) return -3;
  // A set that cannot be read whole is left as it is.
  if (yaned_check() != 0) return -5;
  yane_images images;
  try {
    images.resize(YANE_FLOORS);
  } catch (...) {
    return -2;
  }
  yaned_unpack_held(images.data());
  // The result can be ignored, as the same three tests were passed above.
  roof_images_shift(images.data(), index, operation, value);
  return yaned_write(images.data()) < 0 ? -2 : 0;
}
