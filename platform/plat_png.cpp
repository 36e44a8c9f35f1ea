/*
 * Copies the surface's pixels row by row into a buffer laid out as cairo wants, then has cairo
 * encode that as PNG.
 */
#include "platform/plat_png.h"

#include <cairo.h>

#include <cstring>
#include <vector>

bool plat_save_png(const plat_surface& s, const std::string& host_path) {
  // The count must match exactly, as the row copies below read width * height pixels unchecked.
  if (s.width <= 0 || s.height <= 0 ||
      s.px.size() != static_cast<size_t>(s.width) * static_cast<size_t>(s.height))
    return false;
  // Gives -1 when the width is too large for cairo.
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, s.width);
  if (stride <= 0) return false;
  std::vector<unsigned char> data(static_cast<size_t>(stride) * static_cast<size_t>(s.height));
  for (int y = 0; y < s.height; ++y)
    std::memcpy(data.data() + static_cast<size_t>(y) * static_cast<size_t>(stride),
                s.px.data() + static_cast<size_t>(y) * static_cast<size_t>(s.width),
                static_cast<size_t>(s.width) * 4);
  // cairo borrows the buffer without copying it, so data must outlive cs.
  cairo_surface_t* cs =
      cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_RGB24, s.width, s.height, stride);
  if (cairo_surface_status(cs) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(cs);
    return false;
  }
  cairo_status_t st = cairo_surface_write_to_png(cs, host_path.c_str());
  cairo_surface_destroy(cs);
  return st == CAIRO_STATUS_SUCCESS;
}
