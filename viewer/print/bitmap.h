// Bitmap pages: a Windows bitmap file (BMP, a 40-byte information header or the older
// 12-byte core header; 1, 4, 8 or 24 bits a pixel, uncompressed) placed on the current print
// page at the full printable width below the heading rows.
#pragma once
#include <string>

#include "platform/plat_surface.h"

// The bitmap file (Windows path) as pixels; false, with the reason, when it cannot be read
// or is not a bitmap of the forms above (every size is checked against the file first).
bool bmp_read(const std::string& path, plat_surface& out, std::string* why = nullptr);
// The same from the file's bytes.
bool bmp_decode(const std::string& bytes, plat_surface& out, std::string* why = nullptr);

// Where a bitmap goes: top = (margin rows + 1) x row height, the page width, and the height
// that keeps the bitmap's proportion less the top (device units from the grid origin).
struct bitmap_box {
  int x = 0, top = 0, width = 0, height = 0;
};
bitmap_box bitmap_place(int margin_rows, int row_h, int page_w, int bmp_w, int bmp_h);

// Draws the bitmap file on the current page (begun when none is open). 0; -1 when no page can
// begin. A file that cannot be read draws nothing (the reason to *why when given).
int page_bitmap(const std::string& path, std::string* why = nullptr);
