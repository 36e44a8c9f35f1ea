#include "common/memload/yaned.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "common/recfile/reccheck.h"
#include "common/recfile/recfile.h"
#include "common/memload/kj.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"

namespace {

int g_pause_ms = 500;

struct kind_desc {
  int kind;
  size_t size;
  int cap;
};
constexpr kind_desc kKinds[5] = {{YK_PLANE, sizeof(yane_plane), YANE_MAX_PLANES},
                                 {YK_BEAM, sizeof(yane_beam), YANE_MAX_BEAMS},
                                 {YK_STRUT, sizeof(yane_strut), YANE_MAX_STRUTS},
                                 {YK_LINE, sizeof(yane_line), YANE_MAX_LINES},
                                 {YK_POLY, sizeof(yane_poly), YANE_MAX_POLYS}};

// Item array of kind k (1-5) of an image.
uint8_t* items(yane_image& im, int k) {
  switch (k) {
    case YK_PLANE: return reinterpret_cast<uint8_t*>(im.planes);
    case YK_BEAM: return reinterpret_cast<uint8_t*>(im.beams);
    case YK_STRUT: return reinterpret_cast<uint8_t*>(im.struts);
    case YK_LINE: return reinterpret_cast<uint8_t*>(im.lines);
    default: return reinterpret_cast<uint8_t*>(im.polys);
  }
}
const uint8_t* items(const yane_image& im, int k) { return items(const_cast<yane_image&>(im), k); }

int32_t count_of(const yane_image& im, int k) {
  switch (k) {
    case YK_PLANE: return im.plane_count;
    case YK_BEAM: return im.beam_count;
    case YK_STRUT: return im.strut_count;
    case YK_LINE: return im.line_count;
    default: return im.poly_count;
  }
}

int point_records(int32_t points) { return (points + YANE_POINTS_PER_REC - 1) / YANE_POINTS_PER_REC; }

bool counts_fit(const yaned_floor_hdr& h) {
  const int32_t c[6] = {h.planes, h.beams, h.struts, h.lines, h.polys, h.points};
  const int32_t cap[6] = {YANE_MAX_PLANES, YANE_MAX_BEAMS, YANE_MAX_STRUTS,
                          YANE_MAX_LINES, YANE_MAX_POLYS, YANE_MAX_POINTS};
  for (int i = 0; i < 6; ++i)
    if (c[i] < 0 || c[i] > cap[i]) return false;
  return true;
}

void header_to_image(const yaned_floor_hdr& h, yane_image& im) {
  im.plane_count = h.planes;
  im.beam_count = h.beams;
  im.strut_count = h.struts;
  im.line_count = h.lines;
  im.poly_count = h.polys;
  im.point_count = h.points;
  im.plane_word = h.plane_word;
  im.beam_word = h.beam_word;
  std::memcpy(im.set1, h.set1, sizeof h.set1);
  std::memcpy(im.set2, h.set2, sizeof h.set2);
  std::memcpy(im.set3, h.set3, sizeof h.set3);
  std::memcpy(im.set4, h.set4, sizeof h.set4);
  std::memcpy(im.set5, h.set5, sizeof h.set5);
}

void image_to_header(const yane_image& im, yaned_floor_hdr& h) {
  h = {};
  h.planes = im.plane_count;
  h.beams = im.beam_count;
  h.struts = im.strut_count;
  h.lines = im.line_count;
  h.polys = im.poly_count;
  h.points = im.point_count;
  h.plane_word = im.plane_word;
  h.beam_word = im.beam_word;
  std::memcpy(h.set1, im.set1, sizeof h.set1);
  std::memcpy(h.set2, im.set2, sizeof h.set2);
  std::memcpy(h.set3, im.set3, sizeof h.set3);
  std::memcpy(h.set4, im.set4, sizeof h.set4);
  std::memcpy(h.set5, im.set5, sizeof h.set5);
}

}  // namespace

void yane_image_clear(yane_image& im) {
  for (const kind_desc& d : kKinds) {
    const int32_t n = std::clamp<int32_t>(count_of(im, d.kind), 0, d.cap);
    std::memset(items(im, d.kind), 0, d.size * static_cast<size_t>(n));
  }
  const int32_t points = std::clamp<int32_t>(point_records(std::max(im.point_count, 0)) *
                                                 YANE_POINTS_PER_REC, 0, YANE_MAX_POINTS);
  std::memset(static_cast<void*>(im.points), 0, sizeof(yane_point) * static_cast<size_t>(points));
  header_to_image(yaned_floor_hdr{}, im);
  im.strut_extra = 0;
}

namespace {

// The floors a set holds: 1 + the highest floor level whose header is not all zero.
int floors_of(const yaned_rec0& rec0) {
  int floors = 0;
  for (int k = 0; k < YANE_FLOORS; ++k) {
    const auto* b = reinterpret_cast<const uint8_t*>(&rec0.floor[k]);
    if (std::any_of(b, b + sizeof rec0.floor[k], [](uint8_t c) { return c != 0; })) floors = k + 1;
  }
  return floors;
}

// The items of floor level `level` from records 1 .. count - 1 into the image's arrays, in
// order; items beyond an array's capacity are skipped. used[k - 1] counts the items of kind k
// copied (kind 6: the chunks of 64 points copied).
void unpack_items(const yaned_rec* buf, int32_t count, int level, yane_image& im, int used[6]) {
  // Items beyond the header's counts are never counted: they are not copied either, so that
  // an image holds nothing beyond its counts (yane_image_clear relies on it).
  const yaned_floor_hdr& h = reinterpret_cast<const yaned_rec0*>(buf)->floor[level];
  const int32_t want[6] = {h.planes, h.beams, h.struts, h.lines, h.polys, point_records(h.points)};
  for (int32_t r = 1; r < count; ++r) {
    const yaned_rec& rec = buf[r];
    if (rec.head.floor != level + 1) continue;
    const int kind = rec.head.kind;
    if (kind >= YK_PLANE && kind <= YK_POLY) {
      const kind_desc& d = kKinds[kind - 1];
      if (used[kind - 1] >= d.cap || used[kind - 1] >= want[kind - 1]) continue;
      std::memcpy(items(im, kind) + d.size * used[kind - 1]++, rec.payload, d.size);
    } else if (kind == YK_POINT) {
      if (used[5] >= YANE_MAX_POINTS / YANE_POINTS_PER_REC || used[5] >= want[5]) continue;
      std::memcpy(&im.points[used[5]++ * YANE_POINTS_PER_REC], rec.payload,
                  sizeof(yane_point) * YANE_POINTS_PER_REC);
    }
  }
}

// Floor levels first .. first + n - 1 into image[0 .. n - 1], each cleared by its counts
// first; yaned_read's result.
int read_levels(int first, int n, yane_image* image) {
  for (int k = 0; k < n; ++k) yane_image_clear(image[k]);
  if (yaned_check() != 0) return -1;
  const int32_t count = wfc_rcnt(WF_YANED);
  const wfc_slot_rec* slot = wfc_slot(WF_YANED);
  if (!slot || !(slot->flags & WFC_OPEN)) {
    // The file is there but its header could not be trusted (the store has logged why).
    comp_log("YANED: roof data set refused\n");
    return -1;
  }
  if (count < 1) return 0;
  if (wfc_recsize(WF_YANED) != YANED_RECSIZE) {
    comp_logf("YANED: record size %d, not %d\n", wfc_recsize(WF_YANED), YANED_RECSIZE);
    return -1;
  }
  const size_t bytes = static_cast<size_t>(count) * YANED_RECSIZE;
  auto* buf = static_cast<yaned_rec*>(seam_alloc(bytes));
  if (!buf) {
    comp_log("YANED: memory for the roof data set not available\n");
    return -1;
  }
  auto refuse = [&](const char* why) {
    comp_logf("YANED: %s\n", why);
    mem_free(buf);
    for (int k = 0; k < n; ++k) yane_image_clear(image[k]);
    return -1;
  };
  if (wfc_read(WF_YANED, 0, count, buf, bytes) < 0) return refuse("read error");
  const auto* rec0 = reinterpret_cast<const yaned_rec0*>(buf);
  for (int k = 0; k < n; ++k) {
    const yaned_floor_hdr& h = rec0->floor[first + k];
    if (!counts_fit(h)) return refuse("item count of a floor beyond capacity");
    yane_image& im = image[k];
    header_to_image(h, im);
    int used[6] = {};
    unpack_items(buf, count, first + k, im, used);
  }
  mem_free(buf);
  return count;
}

}  // namespace

namespace {

// Floor f (or all ten when f < 0) from the records into image[0 ..], the images cleared;
// header counts are clamped to the items present.
void unpack_records(const yaned_rec* buf, int32_t count, int f, yane_image* image) {
  const auto* rec0 = reinterpret_cast<const yaned_rec0*>(buf);
  const int floors = f < 0 ? YANE_FLOORS : 1;
  for (int k = 0; k < floors; ++k) {
    const int level = f < 0 ? k : f;
    yane_image& im = image[k];
    header_to_image(rec0->floor[level], im);
    int used[6] = {};
    unpack_items(buf, count, level, im, used);
    // A header count is never trusted beyond the items present (nor, through them, beyond
    // the arrays), so a damaged header cannot make the writer read past an array.
    auto clamp = [](int32_t& c, int32_t present) { c = c < 0 ? 0 : (c > present ? present : c); };
    clamp(im.plane_count, used[0]);
    clamp(im.beam_count, used[1]);
    clamp(im.strut_count, used[2]);
    clamp(im.line_count, used[3]);
    clamp(im.poly_count, used[4]);
    clamp(im.point_count, used[5] * YANE_POINTS_PER_REC);
  }
}

}  // namespace

void yaned_set_pause(int ms) { g_pause_ms = ms; }

int yaned_check(std::string* why) {
  rc_fault f;
  if (reccheck_gate_is_on()) {
    if (reccheck_gate_check(WF_YANED) == 0) return 0;
    if (const rc_fault* held = reccheck_gate_fault_of(WF_YANED)) f = *held;
  } else if (reccheck_file(WF_YANED, f) == 0) {
    return 0;
  } else {
    comp_logf("%s\n", f.text().c_str());
  }
  if (why) *why = f.text();
  return -1;
}

int yaned_read(int f, yane_image* image) {
  if (f >= YANE_FLOORS) return -1;
  // The caller's images may hold anything: cleared whole.
  std::memset(static_cast<void*>(image), 0, sizeof(yane_image) * (f < 0 ? YANE_FLOORS : 1));
  return f < 0 ? read_levels(0, YANE_FLOORS, image) : read_levels(f, 1, image);
}

int yaned_read_floors(int floors, yane_image* image) {
  return read_levels(0, std::clamp(floors, 0, int(YANE_FLOORS)), image);
}

int yaned_floors(int& floors) {
  floors = 0;
  const int32_t count = wfc_rcnt(WF_YANED);
  const wfc_slot_rec* slot = wfc_slot(WF_YANED);
  if (!slot || !(slot->flags & WFC_OPEN)) return -1;
  if (count < 1) return 0;
  if (wfc_recsize(WF_YANED) != YANED_RECSIZE) return -1;
  yaned_rec0 rec0;
  if (wfc_read(WF_YANED, 0, 1, &rec0, sizeof rec0) < 0) return -1;
  floors = floors_of(rec0);
  return count;
}

int yaned_pack(const yane_image* images, std::string& records, int floors) {
  floors = std::clamp(floors, 0, int(YANE_FLOORS));
  int32_t count = 1;
  for (int f = 0; f < floors; ++f) {
    yaned_floor_hdr h;
    image_to_header(images[f], h);
    if (!counts_fit(h)) {
      comp_logf("YANED: item count of floor %d out of range, not written\n", f + 1);
      return -1;
    }
    count += h.planes + h.beams + h.struts + h.lines + h.polys + point_records(h.points);
  }
  records.assign(static_cast<size_t>(count) * YANED_RECSIZE, '\0');
  auto* buf = reinterpret_cast<yaned_rec*>(records.data());
  auto* rec0 = reinterpret_cast<yaned_rec0*>(buf);
  int32_t r = 1;
  for (int f = 0; f < floors; ++f) {
    const yane_image& im = images[f];
    image_to_header(im, rec0->floor[f]);
    for (const kind_desc& d : kKinds)
      for (int32_t i = 0; i < count_of(im, d.kind); ++i, ++r) {
        buf[r].head = {f + 1, d.kind};
        std::memcpy(buf[r].payload, items(im, d.kind) + d.size * i, d.size);
      }
    for (int32_t p = 0; p < im.point_count; p += YANE_POINTS_PER_REC, ++r) {
      const int32_t n = im.point_count - p < YANE_POINTS_PER_REC ? im.point_count - p
                                                                 : YANE_POINTS_PER_REC;
      buf[r].head = {f + 1, YK_POINT};
      std::memcpy(buf[r].payload, &im.points[p], sizeof(yane_point) * n);
    }
  }
  return count;
}

int yaned_write(const yane_image* images, int floors) {
  std::string records;
  const int32_t count = yaned_pack(images, records, floors);
  if (count < 0) return -1;
  int result = -1;
  // A write that failed is tried again after a growing pause (22 s in all), except on a full
  // disk, an exhausted quota or a read-only file system, which a pause does not mend.
  for (int attempt = 0; attempt < 10 && result < 0; ++attempt) {
    if (attempt > 0 && g_pause_ms > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(g_pause_ms * attempt));
    errno = 0;
    result = ml_file_replace(WF_YANED, records.data(), count);
    if (result < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EROFS)) break;
  }
  if (result < 0) {
    const int err = errno;  // the cause, for the caller's message
    comp_log("YANED: the roof data set could not be written; the previous set is kept\n");
    errno = err;
    return -1;
  }
  return count;
}

namespace {

// The roof data set's records read whole into memory of the allocation seam (count of them),
// nullptr for an empty, missing or unreadable set.
yaned_rec* set_read(int32_t& count) {
  count = wfc_rcnt(WF_YANED);
  if (count < 1 || wfc_recsize(WF_YANED) != YANED_RECSIZE) return nullptr;
  const size_t bytes = static_cast<size_t>(count) * YANED_RECSIZE;
  auto* buf = static_cast<yaned_rec*>(seam_alloc(bytes));
  if (buf && wfc_read(WF_YANED, 0, count, buf, bytes) < 0) {
    mem_free(buf);
    return nullptr;
  }
  return buf;
}

// The set read whole and unpacked into cleared images (floor f, or all ten when f < 0); its
// record count, 0 when it cannot be read.
int unpack_set(int f, yane_image* image) {
  int32_t count = 0;
  yaned_rec* buf = set_read(count);
  if (!buf) return 0;
  unpack_records(buf, count, f, image);
  mem_free(buf);
  return count;
}

}  // namespace

int yaned_unpack(int f, yane_image* image) {
  const int floors = f < 0 ? YANE_FLOORS : 1;
  if (f >= YANE_FLOORS) return 0;
  std::memset(static_cast<void*>(image), 0, sizeof(yane_image) * floors);
  return unpack_set(f, image);
}

int yaned_unpack_held(yane_image* image, int f) {
  if (f >= YANE_FLOORS) return 0;
  const int floors = f < 0 ? YANE_FLOORS : 1;
  for (int k = 0; k < floors; ++k) yane_image_clear(image[k]);
  return unpack_set(f, image);
}

int yaned_unpack_mem(const void* records, int32_t count, yane_image* image) {
  for (int k = 0; k < YANE_FLOORS; ++k) yane_image_clear(image[k]);
  if (!records || count < 1) return 0;
  unpack_records(static_cast<const yaned_rec*>(records), count, -1, image);
  return count;
}

int ml_result_replace(int n, const void* records, int32_t count) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  if (!e || !wfc_put_unsynced(n)) return ml_file_replace(n, records, count);
  if (wfc_clear(n) != 0 || (count > 0 && wfc_writ(n, 0, count, records) < 0)) {
    comp_logf("%.16s write error\n", e->name);
    return -1;
  }
  return 0;
}

int ml_file_replace(int n, const void* records, int32_t count) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  char dir[128];
  if (!e || !wfc_project_dir(wfc_env.project, dir, sizeof dir)) return -1;
  wfc_setfile(n);  // releases the stream, its header written
  wfc_slot_rec h = *wfc_slot(n);
  h.stream = 0;
  h.recsize = e->recsize;
  h.count = static_cast<uint32_t>(count);
  h.offset = WFC_HEADER;
  h.flags = WFC_CATALOGUED | WFC_OPEN;
  const std::string name(h.name, strnlen(h.name, sizeof h.name));
  const std::string path = std::string(dir) + "\\" + name + ".DAT";
  const std::string tmp = std::string(dir) + "\\" + name + ".TMP";
  plat_file* f = plat_file_open(tmp, PLAT_CREATE);
  bool ok = f != nullptr;
  int err = ok ? 0 : errno;  // the first failure's cause
  if (ok) {
    const int64_t bytes = static_cast<int64_t>(count) * e->recsize;
    ok = plat_file_pwrite(f, &h, sizeof h, 0) == static_cast<int64_t>(sizeof h) &&
         (bytes == 0 || plat_file_pwrite(f, records, static_cast<size_t>(bytes), sizeof h) == bytes);
    // On the disk before it takes the name, unless the store claims it before the completion
    // bits that rest on it.
    if (ok && !wfc_put_unsynced(n)) ok = plat_file_sync(f);
    if (!ok && err == 0) err = errno;
    if (!plat_file_close(f) && ok) {
      ok = false;
      err = errno;
    }
  }
  if (ok && !plat_rename(tmp, path)) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    plat_remove(tmp);
    comp_logf("%s write error\n", name.c_str());
    wfc_setfile(n);
    errno = err;
    return -1;
  }
  wfc_setfile(n);
  return 0;
}
