// The one-line field editors of the sheets: fld_input for one-byte texts and numbers,
// fld_input_kanji for texts that may hold double-byte (CP932) characters and take full-width
// input through the input box (F5). An editor draws the field at pixel x, baseline y of the
// current window in fg on bg (the cursor character in the colours swapped), reads events with
// tw_poll and ends on a key or a mouse button; it returns the ending code and stores the
// event's x, y and window entry through the pointers (each may be null). The text is edited in
// place; text holds room bytes (the field is cut to fit, at most 99 bytes wide).
//
// Ending codes: 13 Enter, 27 Escape, 242 Up, 243 Down (on their release), 224-227 F1-F4, 231 F8,
// 144 F9, 145 F10 (on their press), 3, 4, 5 a left, middle or right press and, for fld_input
// only, -5 a right release.
#pragma once
#include <cstddef>

inline constexpr int FLD_WIDTH_MAX = 99;

// Typing starts over a blank line: when anything was typed, the first pos + 1 bytes of text take
// the typed line's (the rest keeps its bytes), so a number typed from the first position and
// ended with Enter reads back as that number.
int fld_input(int x, int y, int width, int fg, int bg, int* ex, int* ey, int* ewin, char* text, size_t room);
// The line starts as text blank-padded to the width; when it changed, text becomes the whole
// line. The cursor never rests on the second byte of a double-byte character.
int fld_input_kanji(int x, int y, int width, int fg, int bg, int* ex, int* ey, int* ewin, char* text,
                    size_t room);
// The full-width box on an empty text: at most room bytes of what was typed into out, without a
// terminating byte (cut by bytes). Returns 1.
int fld_kanji_box(int column, int row, int room, char* out);
