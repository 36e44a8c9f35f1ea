// The output selection's logic and the viewer's saved settings: OUT_MEMO (the last selection
// and its print options, written at every display or print from the selection and restored
// when it opens again), OUT0_MEMO (the text font height, the orthogonal-member flag and the
// check states of items 200-269, read at start-up and written at exit), the pre-selection of
// the submission items and the paper list filter.
#pragma once
#include <string>
#include <vector>

#include "viewer/core/ctx.h"

// Writes view().sel and the frame-line and storey table flags as OUT_MEMO (items 200-269 into
// the OUT0_MEMO image). 0, -1 when the record could not be written (not reported further).
int out_memo_save();
// Restores view().sel from OUT_MEMO: the figure options always, the rest only when the record
// was saved with 設定を保存. 0, or -1 when OUT_MEMO has no sound record (nothing changed).
int out_memo_restore();

// Default and limits of the text pages' font height in OUT0_MEMO.
enum : int { FONT_HEIGHT_DEFAULT = -16, FONT_HEIGHT_MIN = -24, FONT_HEIGHT_MAX = -11 };
// OUT0_MEMO into view().out0 at start-up: without a sound record the defaults, written at
// once; a font height outside -24 ... -11 becomes -16. 0, or 1 when the defaults were made.
int out0_memo_load();
// The image as record 0 of OUT0_MEMO at exit (the caller put the font height and flag in).
// 0, -1 when it could not be written.
int out0_memo_store();

// True when the submission order (of the job's SI flag) prints item i.
bool subm_prints(int item);
// 提出用出力選択: ticks every offered item of the nine pages whose pre-selection class is 1 or
// the submission set and that the submission order prints, unless the calculation state
// leaves it out (115 stiffness ratio, 116 eccentricity, 198 wind drift, 180-193 and 201-204
// capacity, 199 toughness); items already ticked stay. The number of items ticked by it.
int subm_preselect();
// Why 提出用出力選択 of the current set leaves offered item `item` unticked (English, for the
// record); nullptr when it ticks it.
const char* subm_unticked_why(int item);
// The record of a print that wrote its document: "printed <path>", then every offered item
// the document does not hold, "not printed item N <name>: <why>".
void print_record();

// One paper of the printer's paper list (sizes in tenths of a millimetre).
struct paper_entry {
  int id = 0;
  std::string name;
  int width = 0, length = 0;
};
constexpr int PAPER_LIST_MAX = 256;
// Keeps the papers of at least 200 x 290 mm, in order (the list ends at 256 entries or at an
// entry with id 0); *default_pos becomes the position of A4 (id 9) among the kept, -1 when
// there is none. The number kept.
int paper_list_filter(std::vector<paper_entry>& papers, int* default_pos);
