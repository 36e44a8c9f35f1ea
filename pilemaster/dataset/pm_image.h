// The pile master images of the program: FTPMAS (data set 296, af file 296, the 1991 guideline
// set) and FTPMAS2 (data set 390, af file 532, the 2001 set), six guideline records each in
// native order (common/afile/pmas.h gives the layout), set up through CMFTDSET.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/afile/pmas.h"

inline constexpr size_t PMAS_IMAGE_BYTES = sizeof(pmas_rec) * PMAS_RECORDS;  // 1,239,504
inline constexpr int PMAS_SET_1991 = 296;  // data set of FTPMAS
inline constexpr int PMAS_SET_2001 = 390;  // data set of FTPMAS2 (af file 532)

// The data set and the af file of a master set (0 the 1991 set, 1 the 2001 set).
int pmas_dataset(int set);
int pmas_file(int set);
// The shell's image of a master set, null while it is not set up.
pmas_rec* pmas_image(int set);

// The default content of a fresh image (all six records): zeros; guideline numbers 1-5 and 0;
// the six guideline names; the reserved integer 1 of every record; "-" in the kind names of
// every group and in the four texts of every item.
void pmas_defaults(pmas_rec* image);

// af_init with the record sizes of the pile master program's own data files (twenty files
// whose records differ from the calculation program's).
int pm_af_init();

// A text field of width bytes: up to its first NUL, never past the field.
std::string_view pm_field(const char* field, size_t width);
template <size_t N>
std::string_view pm_field(const char (&field)[N]) {
  return pm_field(field, N);
}
// Copies at most width bytes of text into the field, the rest NUL (no NUL when text fills it).
void pm_field_put(char* field, size_t width, std::string_view text);
template <size_t N>
void pm_field_put(char (&field)[N], std::string_view text) {
  pm_field_put(field, N, text);
}
