// The edit history of the roof program: a ring of 30 snapshots of all ten storey blocks,
// each the records of the roof data set as its writer packs them (yaned_pack), with the steps
// back ("戻る") and forward ("進む").
//
// A snapshot is taken after every mouse action. It is packed into a scratch image first and
// kept only when it differs from the latest snapshot, so an action that changes nothing
// never overwrites the oldest state the ring holds.
#pragma once
#include <cstdint>
#include <string>

#include "common/recfile/records/yaned.h"

enum { HIST_SLOTS = 30 };

class roof_history {
 public:
  void clear();  // every slot empty, no snapshot taken
  // A snapshot of the ten blocks; the number of snapshots taken (hist_count).
  int record(const yane_image* blocks);
  // Snapshot n (n mod 30) into the ten blocks: n mod 30, or -1 when that slot is empty (the
  // blocks unchanged).
  int restore(int n, yane_image* blocks);
  // One step back or forward, the blocks restored as the step says. Returns whether the
  // buttons "戻る" and "進む" are to be shown afterwards (-1 where the step leaves one as it
  // is).
  struct buttons {
    int back = -1, forward = -1;
  };
  buttons back(yane_image* blocks);
  buttons forward(yane_image* blocks);

  int count() const { return count_; }
  int pos() const { return pos_; }
  // Bytes the snapshots hold.
  size_t bytes() const;

 private:
  std::string slot_[HIST_SLOTS];
  int32_t records_[HIST_SLOTS] = {};
  std::string scratch_;
  int count_ = 0, pos_ = 0;
};
