// The type faces of the suite's text, for the raster drawing and the PDF documents alike.
#pragma once

#include <string_view>

// Font faces available to text output: the fixed-width Gothic and Mincho, whose characters
// sit in cells, and the proportional ones, whose characters take their own advance.
enum ras_face { RAS_GOTHIC, RAS_MINCHO, RAS_PGOTHIC, RAS_PMINCHO };

// Face for a CP932 face name: a proportional name ("ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝",
// "IPAPGothic" ...) maps to the proportional substitute, any other to the fixed one; Mincho
// names to Mincho, everything else to Gothic.
ras_face ras_face_for(std::string_view cp932_name);
bool ras_face_proportional(ras_face f);
