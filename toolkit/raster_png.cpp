// Reading PNG files into pixel surfaces through cairo.
#include <cairo.h>

#include "toolkit/raster.h"

// Decodes a PNG through cairo and copies it row by row into the caller's surface, which stays
// untouched when loading fails.
bool ras_load_png(const std::string& host_path, plat_surface& out) {
  cairo_surface_t* cs = cairo_image_surface_create_from_png(host_path.c_str());
  bool ok = cairo_surface_status(cs) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_surface_flush(cs);
    int w = cairo_image_surface_get_width(cs), h = cairo_image_surface_get_height(cs);
    int stride = cairo_image_surface_get_stride(cs);
    const unsigned char* data = cairo_image_surface_get_data(cs);
    out.resize(w, h);
    for (int y = 0; y < h; ++y) {
      const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      // Clears the alpha byte, so 0xFF102030 is stored as 0x00102030.
      for (int x = 0; x < w; ++x) out.row(y)[x] = src[x] & 0x00FFFFFFu;
    }
  }
  // Needed after failure too: cairo returns an error surface, never null.
  cairo_surface_destroy(cs);
  return ok;
}
