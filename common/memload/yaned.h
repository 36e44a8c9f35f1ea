// The roof data set YANED: reading it into the in-memory roof model and writing the model
// back. The file is replaced whole through a temporary file, so a reader never sees a half
// written set and a failed write leaves the old set in place.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/recfile/records/yaned.h"

// The roof data set checked whole by the file check before any reader trusts it (through the
// gate when the program has it on): 0 when it may be read (also a missing or empty set), -1
// with why (the file, record and byte at fault) in *why and the run log. A refused set is
// read by none of the readers below but the tolerant ones, and written over by no program.
int yaned_check(std::string* why = nullptr);
// Reads floor level f (0-9) into image[0], or all ten floor levels into image[0..9] when
// f < 0; the images are cleared first. Returns the file's record count (header included),
// 0 for an empty or missing file, -1 (images cleared, run-log line) for a set that cannot be
// trusted: one that fails yaned_check, or a read that fails.
int yaned_read(int f, yane_image* image);
// Clears an image by its counts: its header fields and the items its counts cover (a whole
// image is 5 MB, of which a roof uses little).
void yane_image_clear(yane_image& image);
// Floor levels 0 .. floors - 1 into image[0 .. floors - 1], as yaned_read, but each image
// is cleared by its counts only: its items beyond them must be zero, as seam_alloc gives them
// and every read leaves them (the roof model's images are read again and again).
int yaned_read_floors(int floors, yane_image* image);
// The record count of the set, as yaned_read returns it, read from its header record alone;
// floors: the floor levels it holds (those up to the last whose header is not all zero).
int yaned_floors(int& floors);
// Writes the images of floor levels 0 .. floors - 1 of a building as the new set (the
// floors above with nothing). Returns the number of records
// written (header included), or -1 when the counts of an image are out of range or the set
// could not be written after 10 attempts (the old set is then kept).
int yaned_write(const yane_image* images, int floors = YANE_FLOORS);
// The roof data set as the records yaned_write writes (record 0 first) into `records`;
// the record count, or -1 when the counts of an image are out of range.
int yaned_pack(const yane_image* images, std::string& records, int floors = YANE_FLOORS);
// The ten floor levels' images (50 MB): zeroed by the allocation (fresh pages of the system's
// calloc are zero untouched), so a block counts as value-initialised without every page of
// it being written; the program touches only the pages of the items it holds.
template <class T>
struct zeroed_allocator {
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
  using value_type = T;
  zeroed_allocator() = default;
  template <class U>
  zeroed_allocator(const zeroed_allocator<U>&) {}
  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { std::free(p); }
  // A value-initialised element is the zero bytes it already is.
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <class U>
  bool operator==(const zeroed_allocator<U>&) const { return true; }
};

using yane_images = std::vector<yane_image, zeroed_allocator<yane_image>>;

// The tolerant unpacking of the input program: floor f (0-9) into image[0], or all ten into
// image[0..9] when f < 0, images cleared first. Items beyond an array's capacity are
// skipped and every header count is clamped to the items present. The set's record count;
// 0 for an empty, missing or unreadable set (the images then stay cleared).
int yaned_unpack(int f, yane_image* image);
// The same into images that hold nothing beyond their counts (fresh ones of yane_images, or
// images kept so): each is cleared by its counts, not whole. All ten floors into
// image[0..9], or floor f (0-9) alone into image[0] when f >= 0.
int yaned_unpack_held(yane_image* image, int f = -1);
// The same tolerant unpacking of all ten floors from records in memory (as yaned_pack makes
// them, count records); each image is first cleared by its counts (yane_image_clear), so the
// items beyond its counts must be zero. The record count used; 0 for none.
int yaned_unpack_mem(const void* records, int32_t count, yane_image* image);
// Pause between write attempts, milliseconds (tests set 0).
void yaned_set_pause(int ms);

// Replaces work file n of the current project by count records of the catalogue's record
// size: written to a temporary file beside it, then renamed over it. 0, or -1 with a run-log
// line (the old file kept).
int ml_file_replace(int n, const void* records, int32_t count);
// The same for a result file that the run makes again (a member-load set, its rebuilt _SAT
// file, the check results). Under the completion bits' rule, whose claim before the bits is
// the file's one durable point and whose cleared bits already say that its results are not
// whole, it is emptied where it stands and written through the store: no temporary name, no
// rename, and the store holds the records for the reads that follow. Otherwise as
// ml_file_replace.
int ml_result_replace(int n, const void* records, int32_t count);
