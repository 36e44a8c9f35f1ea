// The layouts the file check reads (reccheck.cpp): for each work file with a record layout,
// the byte spans of its numbers (floats and doubles, which must be finite), the integers it
// bounds, the records it must hold and a check of its own where a field's meaning depends on
// another. The spans are taken from the record definitions by member, so that a layout can
// only name a float where the record has one.
#pragma once
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// `count` numbers of `width` bytes (4 float, 8 double) from `offset` on.
struct rc_span {
  uint32_t offset, count;
  uint8_t width;
};
using rc_spans = std::vector<rc_span>;

// The numbers of member type M at offset off (an array of any rank counts all its elements).
template <class M>
rc_spans rc_num(size_t off) {
  using E = std::remove_all_extents_t<M>;
  static_assert(std::is_same_v<E, float> || std::is_same_v<E, double>, "a number is a float or a double");
  return {{static_cast<uint32_t>(off), static_cast<uint32_t>(sizeof(M) / sizeof(E)),
           static_cast<uint8_t>(sizeof(E))}};
}
// The numbers of a member of record type S (or an array of them) at offset off.
template <class T>
rc_spans rc_spans_of();
template <class M, class S>
rc_spans rc_sub(size_t off) {
  static_assert(std::is_same_v<std::remove_all_extents_t<M>, S>, "the member is of the record type named");
  const rc_spans one = rc_spans_of<S>();
  rc_spans out;
  for (size_t k = 0; k < sizeof(M) / sizeof(S); ++k)
    for (const rc_span& s : one)
      out.push_back({static_cast<uint32_t>(off + k * sizeof(S) + s.offset), s.count, s.width});
  return out;
}
rc_spans rc_join(std::initializer_list<rc_spans> parts);

// The spans of record type T, each item RC_N(member) (a float or double member, or an array
// of them) or RC_S(member, S) (a member of record type S, or an array of them).
#define RC_SPANS(T, ...)             \
  template <>                        \
  rc_spans rc_spans_of<T>() {        \
    using R = T;                     \
    return rc_join({__VA_ARGS__});   \
  }
// A record type without numbers.
#define RC_NONE(T) \
  template <>      \
  rc_spans rc_spans_of<T>() { return {}; }
#define RC_N(m) rc_num<decltype(R::m)>(offsetof(R, m))
#define RC_S(m, S) rc_sub<decltype(R::m), S>(offsetof(R, m))

// An integer of the record: signed or unsigned, 1, 2 or 4 bytes, `count` of them.
struct rc_int {
  uint32_t offset;
  uint8_t width;
  bool is_signed;
  uint32_t count;
  int64_t lo, hi;     // the values it may take
  int ref = -1;       // when not -1: a record number of that file, base its first value
  int64_t base = 0;   //   (0 or 1); a value below base names none
};
template <class M>
rc_int rc_int_of(size_t off, int64_t lo, int64_t hi, int ref = -1, int64_t base = 0) {
  using E = std::remove_all_extents_t<M>;
  static_assert(std::is_integral_v<E> && sizeof(E) <= 4, "an integer of at most 4 bytes");
  return {static_cast<uint32_t>(off), static_cast<uint8_t>(sizeof(E)), std::is_signed_v<E>,
          static_cast<uint32_t>(sizeof(M) / sizeof(E)), lo, hi, ref, base};
}
// Member m of T within lo-hi.
#define RC_RANGE(T, m, lo, hi) rc_int_of<decltype(T::m)>(offsetof(T, m), lo, hi)
// Member m of T: a record number of file `file` counted from base (0 or 1); values from
// `none` up to base - 1 name no record.
#define RC_REF(T, m, file, none, base) \
  rc_int_of<decltype(T::m)>(offsetof(T, m), none, INT32_MAX, file, base)

// `count` numbers of `width` bytes from `offset` that lie within lo-hi (besides being
// finite and of the magnitude every number of the work files keeps, rc_magnitude).
struct rc_real {
  uint32_t offset, count;
  uint8_t width;
  double lo, hi;
};
template <class M>
rc_real rc_real_of(size_t off, double lo, double hi) {
  using E = std::remove_all_extents_t<M>;
  static_assert(std::is_same_v<E, float> || std::is_same_v<E, double>, "a number is a float or a double");
  return {static_cast<uint32_t>(off), static_cast<uint32_t>(sizeof(M) / sizeof(E)),
          static_cast<uint8_t>(sizeof(E)), lo, hi};
}
// Member m of T (a float or double, or an array of them) within lo-hi.
#define RC_REAL(T, m, lo, hi) rc_real_of<decltype(T::m)>(offsetof(T, m), lo, hi)

// The largest magnitude a number of a work file has: a value beyond it (1e30, a float of
// 0xFF bytes) or a subnormal one (the bytes of small integers, 0x8000 0x8000 ...) is never
// made by the programs and fails the check.
inline constexpr double rc_magnitude = 1e18;

// Why a number of width w (4 a float, 8 a double) cannot be a value of a work file: not
// finite, beyond rc_magnitude or subnormal; "" when it can.
std::string rc_number_why(double v, uint8_t width);
// Whether it can (rc_number_why gives ""): the test of every number read, without the text.
inline bool rc_number_sound(double v, uint8_t width) {
  const double a = std::fabs(v);
  const double tiny = width == sizeof(float) ? double{FLT_MIN} : DBL_MIN;
  return std::isfinite(v) && a <= rc_magnitude && (a == 0 || a >= tiny);
}

// A check of the file as a whole: fed every record in order (record 0 first), then asked
// once after the last; each returns "" or why, setting the offset (and at the end the
// record, -1 for the file as a whole).
struct rc_tally {
  virtual ~rc_tally() = default;
  virtual std::string record(const unsigned char* rec, int32_t r, int32_t& offset) = 0;
  virtual std::string end(int32_t count, int32_t& record) = 0;
};

// A layout: the size of its records, its numbers, the integers and numbers it bounds, the
// least record count the project asks of the file (nullptr: none; it says why in `why`), a
// check of its own (nullptr: none) that returns "" or why record `r` fails, setting
// `offset`, and a check of the whole file (nullptr: none).
struct rc_layout {
  size_t size = 0;
  rc_spans (*spans)() = nullptr;
  std::vector<rc_int> ints;
  std::vector<rc_real> reals;
  int32_t (*need)(std::string& why) = nullptr;
  std::string (*own)(const unsigned char* rec, int32_t r, int32_t& offset) = nullptr;
  std::unique_ptr<rc_tally> (*tally)() = nullptr;
};

// The check of the whole roof data set YANED (reccheck_yaned.cpp).
std::unique_ptr<rc_tally> rc_yaned_tally();

// The layout of work file n (the number the programs use it through), nullptr when none.
const rc_layout* rc_layout_of(int n);
