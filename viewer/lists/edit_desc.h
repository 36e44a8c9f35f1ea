// Numbers written into fixed places of a text line by edit descriptors: "Fw.d" for a real
// with d decimals in w places, "Iw" for a whole number in w places, each with an optional "k"
// after its letter or at its end for thousands separators ("F12.2k" of 1234567.891 is "1,234,567.89").
// The value is shown cut, not rounded, after one hundredth of its last unit is added to its
// magnitude (F5.1 of 1.25 and of 1.29 is "  1.2", of 1.299 "  1.3"); a value too wide for
// its places fills them with the byte 0xA5 (the half-width middle dot of CP932). Beside it two
// text routines for the lines the formatter fills.
#pragma once
#include <cstddef>

// Writes exactly w characters at dest (no terminator; the rest of the line stays): 1. -1,
// writing nothing, for a descriptor that is not of the forms above, an F descriptor whose
// w is not larger than d + 1, more than 6 decimals or more than 511 places.
int edit_desc_format(const char* desc, double value, char* dest);

// Removes the leading blanks of a zero-terminated text in place. 0.
int text_trim_left(char* text);
// A text longer than place bytes ends at place with "!" as its last character, the mark of a
// cut (a double-byte character the mark would split gives way to it whole, so the text stays
// valid CP932 and may end one byte earlier); a text not longer, or a negative place, stays. 0.
int text_cut_mark(char* text, int place);
