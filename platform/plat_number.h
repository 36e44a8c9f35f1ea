// Numbers read from text the same way on every host: decimal only, in the C locale whatever
// the process's locale, never "inf", "nan", hexadecimal or digit group marks (which the C
// library's strtod accepts in part), finite results only, integers clamped to their type
// instead of overflowing. The one reader of numbers typed into boxes (the dialogs' and the
// roof program's forms) and of numbers in imported files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

enum plat_num_status {
  PLAT_NUM_NONE,   // no digits where the number should begin: the value is 0
  PLAT_NUM_OK,     // a number
  PLAT_NUM_RANGE,  // digits whose value the type cannot hold: 0 for a real, clamped for ints
};

// A decimal real at the start of text: blanks (space, tab, CR, LF, VT, FF) skipped, an
// optional sign, digits with an optional point, an optional exponent ("e" or "E", a sign,
// digits; an "e" not followed by digits ends the number before it). A value too small to
// hold reads as 0 (OK); one too large reads as 0 with PLAT_NUM_RANGE. *used, when given, is
// the count of bytes taken (blanks included), 0 when there was no number.
plat_num_status plat_read_real(std::string_view text, double& out, size_t* used = nullptr);

// A decimal integer at the start of text: blanks skipped, an optional sign, digits up to the
// first other character (no point, no exponent). Beyond the type's range it reads as the
// nearest bound with PLAT_NUM_RANGE; a negative value reads as 0 for the unsigned form.
plat_num_status plat_read_int32(std::string_view text, int32_t& out, size_t* used = nullptr);
plat_num_status plat_read_uint32(std::string_view text, uint32_t& out, size_t* used = nullptr);

// The same reading for single-line boxes, where only spaces and tabs lead the number.
// plat_decimal: true with the value and, in *used, the bytes taken (blanks included); false
// (value and *used untouched) when no number starts there or its value is not finite.
bool plat_decimal(std::string_view text, double& value, size_t* used = nullptr);
// The same with the two failures apart: 1 a number (value, *used set), 0 no number starts
// there, -1 a number too large for a double.
int plat_decimal_scan(std::string_view text, double& value, size_t* used = nullptr);
// The same, but the whole text (trailing spaces and tabs allowed) must be the number.
bool plat_decimal_whole(std::string_view text, double& value);
// A box's value as the form programs read it: the number at the start of the text, 0 when
// none starts there.
double plat_box_real(std::string_view text);
// A box's whole number: leading spaces and tabs, an optional sign and digits, clamped to the
// int32 range; 0 when no digit follows.
int32_t plat_box_int(std::string_view text);
