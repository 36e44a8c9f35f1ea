// Small helpers of the truss stage: bounded texts of fixed fields and the saturating nail count.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>


// A fixed text field up to its first NUL, never beyond its width.
inline std::string truss_text(const char* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n] != '\0') ++n;
  return std::string(field, n);
}

// trunc(force / per_nail) + 1 as a 16-bit count, at least min_nails: a capacity of 0 or less
// (no nail kind) gives the minimum, and a count beyond the 16-bit range stays at its top.
inline int16_t truss_nail_count(double force, double per_nail, int min_nails) {
  double c = 1;
  if (per_nail > 0) {
    const double t = std::trunc(std::fabs(force) / per_nail) + 1;
    c = std::isfinite(t) ? std::fmin(t, 32767.0) : 32767.0;
  }
  int16_t n = static_cast<int16_t>(c);
  if (n < min_nails) n = static_cast<int16_t>(min_nails);
  return n;
}
