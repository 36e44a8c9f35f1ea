// The one reader of decimal numbers typed into boxes or read from foreign text files: C locale
// whatever the process's locale, decimal digits only (no "inf", "nan", hexadecimal or digit
// group marks), finite results only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// A decimal number at the start of text after leading blanks (spaces and tabs): an optional
// sign, digits with an optional point and fraction (at least one digit), an optional
// exponent. true with the value and, in *used, the bytes taken (blanks included); false (value
// and *used untouched) when no number starts there or its value is not finite.
bool plat_decimal(std::string_view text, double& value, size_t* used = nullptr);
// The same reading with the two failures apart: 1 a number (value, *used set), 0 no number
// starts there, -1 a number too large for a double.
int plat_decimal_scan(std::string_view text, double& value, size_t* used = nullptr);
// The same, but the whole text (trailing blanks allowed) must be the number.
bool plat_decimal_whole(std::string_view text, double& value);
// A box's value as the form programs read it: the number at the start of the text, 0 when
// none starts there.
double plat_box_real(std::string_view text);
// A box's whole number: leading blanks, an optional sign and digits, clamped to the int32
// range; 0 when no digit follows.
int32_t plat_box_int(std::string_view text);
