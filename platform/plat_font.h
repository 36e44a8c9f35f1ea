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

// The advance in whole pixels of one character (UTF-8) in a proportional face at an em of em_px
// pixels, as the text layout gives it with hinted metrics: the advance in the face's own file,
// scaled to the em as the layout scales it. Read from the installed face file once per
// process, without the font configuration or the text layout. -1 for a fixed face, for text
// that is not one character, when the face's file is not installed (or is not that face) or
// has no glyph for the character: the text layout measures it then.
int plat_face_advance(ras_face f, std::string_view utf8_char, int em_px);
