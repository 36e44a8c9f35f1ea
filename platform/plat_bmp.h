// Windows bitmap files (BMP) of pixel surfaces: the pictures the form programs load into and
// save from their images.
//
// Read: uncompressed bottom-up or top-down pictures of 1, 4, 8 or 24 bits a pixel with a
// 40-byte (or longer) information header. Every field is checked against the bytes there are
// before anything is allocated: a file too short for its header, its palette or its rows, a
// size of 0 or beyond PLAT_SURFACE_MAX either way, or a palette larger than the pixels can
// index is refused with the reason. Written: 1 bit a pixel with a two-colour palette, or 24.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/plat_surface.h"

struct plat_bmp {
  plat_surface px;
  int bits = 24;                                  // 1 or 24 (4 and 8 are read as 24)
  uint32_t palette[2] = {0x000000, 0xFFFFFF};     // the two colours of a 1-bit picture
};

// The picture in the bytes of a file; false with the reason when they are not one.
bool plat_bmp_decode(std::string_view bytes, plat_bmp& out, std::string* why = nullptr);
// The bytes of the file: 14-byte file header, 40-byte information header, the palette of a
// 1-bit picture (each pixel takes the nearer of its two colours), rows bottom first, each
// padded to 4 bytes. Empty for a picture without pixels.
std::string plat_bmp_encode(const plat_bmp& b);

// The same on files (Windows paths); false with the reason when the file cannot be read or
// written, or is no picture of the forms above.
bool plat_bmp_load(std::string_view win_path, plat_bmp& out, std::string* why = nullptr);
bool plat_bmp_save(std::string_view win_path, const plat_bmp& b);
