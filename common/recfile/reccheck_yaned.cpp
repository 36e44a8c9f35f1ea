// The file check of the roof data set YANED: its records have a layout per item kind, and
// the item counts of record 0 must match the records that follow. Record 0 holds the ten
// floor headers; every later record is one item of a floor (or 64 registered points), in
// any order. A set that fails is refused whole by every reader: a roof read in part and
// written back would lose the rest.
#include <cstring>
#include <string>

#include "common/recfile/reccheck_layout.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/yaned.h"

namespace {

constexpr const char* kKindNames[6] = {"roof planes", "roof beams", "struts", "support lines",
                                       "load polygons", "records of registered points"};
constexpr int32_t kCaps[6] = {YANE_MAX_PLANES, YANE_MAX_BEAMS, YANE_MAX_STRUTS,
                              YANE_MAX_LINES,  YANE_MAX_POLYS, YANE_MAX_POINTS};
// A roof coordinate lies within 10 km of the building's origin (mm).
constexpr double kReach = 1e7;

// The entries a named list holds at most (its catalogue capacity).
int32_t capacity_of(int file) {
  const wfc_cat_entry* e = wfc_cat_find(file);
  return e && e->capacity > 0 ? e->capacity : INT16_MAX;
}

template <class T>
T field_at(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// count doubles from byte `at` of the record: finite, of a work file's magnitude and, for
// coordinates, within reach.
std::string doubles_fault(const unsigned char* rec, size_t at, size_t count, bool coordinates, int32_t& offset) {
  for (size_t i = 0; i < count; ++i) {
    const double v = field_at<double>(rec + at + i * sizeof(double));
    std::string why = rc_number_why(v, sizeof(double));
    if (why.empty() && coordinates && (v < -kReach || v > kReach))
      why = "a coordinate of " + std::to_string(static_cast<long long>(v)) + " mm lies beyond 10 km";
    if (!why.empty()) {
      offset = static_cast<int32_t>(at + i * sizeof(double));
      return why;
    }
  }
  return "";
}

// An integer field of the record within lo-hi.
template <class T>
std::string int_fault(const unsigned char* rec, size_t at, int64_t lo, int64_t hi, const char* what, int32_t& offset) {
  const int64_t v = field_at<T>(rec + at);
  if (v >= lo && v <= hi) return "";
  offset = static_cast<int32_t>(at);
  return std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) + "-" + std::to_string(hi);
}

// The allocation list of a member: load polygons of its floor (1-based), 0 or less none.
std::string alloc_fault(const unsigned char* rec, size_t at, int32_t& offset) {
  for (int k = 0; k < YANE_ALLOC; ++k) {
    const std::string why =
        int_fault<int16_t>(rec, at + k * sizeof(int16_t), INT16_MIN, YANE_MAX_POLYS, "a load polygon", offset);
    if (!why.empty()) return why;
  }
  return "";
}

class yaned_tally final : public rc_tally {
 public:
  std::string record(const unsigned char* rec, int32_t r, int32_t& offset) override {
    const yaned_head head = field_at<yaned_head>(rec);
    if (r == 0) return floor_headers(rec, head, offset);
    if (head.floor < 1 || head.floor > YANE_FLOORS) {
      offset = offsetof(yaned_head, floor);
      return "floor " + std::to_string(head.floor) + " is outside 1-" + std::to_string(YANE_FLOORS);
    }
    if (head.kind < YK_PLANE || head.kind > YK_POINT) {
      offset = offsetof(yaned_head, kind);
      return "item kind " + std::to_string(head.kind) + " is outside 1-6";
    }
    const int f = head.floor - 1, k = head.kind - 1;
    if (++seen_[f][k] > want_[f][k]) {
      offset = offsetof(yaned_head, kind);
      return "one of " + std::to_string(seen_[f][k]) + " " + kKindNames[k] + " where the header of floor " +
             std::to_string(head.floor) + " counts " + std::to_string(want_[f][k]);
    }
    return item(rec + YANED_HEAD, head.kind, offset);
  }

  std::string end(int32_t, int32_t& record) override {
    record = -1;
    for (int f = 0; f < YANE_FLOORS; ++f)
      for (int k = 0; k < 6; ++k)
        if (seen_[f][k] != want_[f][k])
          return "holds " + std::to_string(seen_[f][k]) + " of the " + std::to_string(want_[f][k]) + " " +
                 kKindNames[k] + " the header of floor " + std::to_string(f + 1) + " counts";
    return "";
  }

 private:
  std::string floor_headers(const unsigned char* rec, const yaned_head& head, int32_t& offset) {
    if (head.floor != 0 || head.kind != 0) {
      offset = 0;
      return "record 0 is an item, not the floor headers";
    }
    for (int f = 0; f < YANE_FLOORS; ++f) {
      const size_t at = offsetof(yaned_rec0, floor) + f * sizeof(yaned_floor_hdr);
      const yaned_floor_hdr h = field_at<yaned_floor_hdr>(rec + at);
      const int32_t counts[6] = {h.planes, h.beams, h.struts, h.lines, h.polys, h.points};
      for (int k = 0; k < 6; ++k) {
        if (counts[k] < 0 || counts[k] > kCaps[k]) {
          offset = static_cast<int32_t>(at + k * sizeof(int32_t));
          return "floor " + std::to_string(f + 1) + " counts " + std::to_string(counts[k]) + " " + kKindNames[k] +
                 (k == 5 ? " (points)" : "") + ", outside 0-" + std::to_string(kCaps[k]);
        }
        want_[f][k] = k == 5 ? (counts[k] + YANE_POINTS_PER_REC - 1) / YANE_POINTS_PER_REC : counts[k];
      }
      const std::string why = doubles_fault(rec, at + offsetof(yaned_floor_hdr, set1), 4, false, offset);
      if (!why.empty()) return why;
    }
    return "";
  }

  // The payload of an item of kind `kind`, offsets counted from the record's start.
  static std::string item(const unsigned char* p, int kind, int32_t& offset) {
    std::string why;
    auto field = [&](auto&& check) {
      if (why.empty()) why = check();
    };
    int32_t at = -1;
    switch (kind) {
      case YK_PLANE:
        field([&] { return doubles_fault(p, offsetof(yane_plane, v), 3 * YANE_PLANE_VERTICES, true, at); });
        field([&] { return int_fault<int32_t>(p, offsetof(yane_plane, n), 0, YANE_PLANE_VERTICES, "the vertex count", at); });
        field([&] { return int_fault<int16_t>(p, offsetof(yane_plane, slist), 0, capacity_of(WF_SLIST), "the floor list", at); });
        break;
      case YK_BEAM:
        field([&] { return doubles_fault(p, offsetof(yane_beam, p1), 6, true, at); });
        field([&] { return alloc_fault(p, offsetof(yane_beam, alloc), at); });
        field([&] { return int_fault<int16_t>(p, offsetof(yane_beam, glist), 0, capacity_of(WF_GLIST), "the beam list", at); });
        break;
      case YK_STRUT: {
        field([&] { return doubles_fault(p, offsetof(yane_strut, pos), 3, true, at); });
        field([&] { return alloc_fault(p, offsetof(yane_strut, alloc), at); });
        for (int k = 0; k < 3 && why.empty(); ++k) {
          why = rc_number_why(field_at<float>(p + offsetof(yane_strut, total) + k * sizeof(float)), sizeof(float));
          if (!why.empty()) at = static_cast<int32_t>(offsetof(yane_strut, total) + k * sizeof(float));
        }
        break;
      }
      case YK_LINE:
        field([&] { return doubles_fault(p, offsetof(yane_line, p1), 6, true, at); });
        field([&] { return alloc_fault(p, offsetof(yane_line, alloc), at); });
        break;
      case YK_POLY:
        field([&] { return doubles_fault(p, offsetof(yane_poly, v), 3 * YANE_POLY_VERTICES, true, at); });
        field([&] { return int_fault<int16_t>(p, offsetof(yane_poly, free_mark), 0, 1, "the deleted mark", at); });
        field([&] { return int_fault<int16_t>(p, offsetof(yane_poly, slist), 0, capacity_of(WF_SLIST), "the floor list", at); });
        field([&] { return int_fault<int16_t>(p, offsetof(yane_poly, n), 0, YANE_POLY_VERTICES, "the vertex count", at); });
        field([&] { return int_fault<int16_t>(p, offsetof(yane_poly, target), 0, 3, "the receiving kind", at); });
        break;
      default:
        for (int k = 0; k < YANE_POINTS_PER_REC && why.empty(); ++k)
          why = doubles_fault(p, k * sizeof(yane_point) + offsetof(yane_point, pos), 3, true, at);
        break;
    }
    if (!why.empty()) offset = YANED_HEAD + at;
    return why;
  }

  int32_t want_[YANE_FLOORS][6] = {};
  int32_t seen_[YANE_FLOORS][6] = {};
};

}  // namespace

std::unique_ptr<rc_tally> rc_yaned_tally() { return std::make_unique<yaned_tally>(); }
