/*
 * Keeps packed snapshots of the roof blocks in a ring and steps through them by two running
 * numbers. count_ grows with each snapshot kept, and pos_ stands one past the snapshot on show, so
 * a step back restores pos_ - 2 and a step forward restores pos_.
 */
#include "roof/items/roof_hist.h"

#include "common/memload/yaned.h"

void roof_history::clear() {
  for (int i = 0; i < HIST_SLOTS; ++i) {
    std::string().swap(slot_[i]);
    records_[i] = 0;
  }
  std::string().swap(scratch_);
  count_ = pos_ = 0;
}

int roof_history::record(const yane_image* blocks) {
  const int32_t n = yaned_pack(blocks, scratch_);
  if (n < 0) return count_;  // a block out of range: nothing recorded (the pack logged it)
  if (count_ > 0) {
    const int last = (count_ - 1) % HIST_SLOTS;
    if (records_[last] == n && slot_[last] == scratch_) {
      pos_ = count_;
      return count_;
    }
  }
  const int s = count_ % HIST_SLOTS;
  slot_[s].swap(scratch_);
  records_[s] = n;
  ++count_;
  pos_ = count_;
  return count_;
}

int roof_history::restore(int n, yane_image* blocks) {
  if (n < 0) return -1;
  const int s = n % HIST_SLOTS;
  if (slot_[s].empty()) return -1;
  yaned_unpack_mem(slot_[s].data(), records_[s], blocks);
  return s;
}

roof_history::buttons roof_history::back(yane_image* blocks) {
  buttons b;
  const int p = pos_;
  if (p <= 0) {
    b.back = 0;
    pos_ = 0;
    return b;
  }
  pos_ = p - 1;
  if (p >= 2) restore(p - 2, blocks);
  if (pos_ < 2) {
    pos_ = 1;
    b.back = 0;
  } else if (count_ - pos_ > HIST_SLOTS - 2) {
    // With 40 taken the ring holds 10 to 39. The step that restores 10 leaves pos_ at 11, and 40 -
    // 11 = 29 exceeds 28, so back is hidden at the oldest snapshot.
    pos_ = count_ - (HIST_SLOTS - 1);
    b.back = 0;
  }
  b.forward = 1;
  return b;
}

roof_history::buttons roof_history::forward(yane_image* blocks) {
  buttons b;
  restore(pos_, blocks);
  ++pos_;
  if (pos_ >= count_) {
    pos_ = count_;
    b.forward = 0;
  }
  b.back = 1;
  return b;
}

size_t roof_history::bytes() const {
  size_t n = 0;
  for (const std::string& s : slot_) n += s.size();
  return n;
}
