// Record layouts of the output viewer's own settings: OUT_MEMO, the last output selection
// with its print options, and OUT0_MEMO, the viewer's settings and the check states of items
// 200 to 269. All numbers are little-endian; bytes not named are 0.
#pragma once
#include <cstddef>
#include <cstdint>

enum { WF_MOKUP = 149, WF_OUT_MEMO = 181, WF_OUT0_MEMO = 255 };

#pragma pack(push, 1)

// ---- OUT_MEMO (181): the last output selection, one record ------------------------------
struct out_memo_rec {
  uint8_t checked[200];   // items 0-199 (1 checked)
  uint8_t not_display;    // 1 when the destination was the printer or the submission print
  uint8_t date_shown;     // 日付の表示
  uint8_t save_setting;   // 設定を保存: the selection is restored only when not 0
  uint8_t set3;           // 1 for submission set 3, 0 for set 1
  uint8_t options[34];    // bytes 204-237: the figure options of the selection's dialogs
  uint8_t res_238[18];
  int32_t start_page;     // at least 1
  int32_t paper_pos;      // position of the chosen paper in the paper drop-down
  uint8_t stress_flags[216];  // stress-frame table rows (Y spans + X spans + 2)
  uint8_t storey_flags[16];   // storey table rows 0 to nS
  uint8_t frame_flags[216];   // frame-elevation table rows (Y spans + X spans + 2)
  uint8_t margin;             // 0-5
  uint8_t res_713[39];
};
static_assert(sizeof(out_memo_rec) == 752);
static_assert(offsetof(out_memo_rec, not_display) == 200 && offsetof(out_memo_rec, options) == 204 &&
              offsetof(out_memo_rec, start_page) == 256 && offsetof(out_memo_rec, paper_pos) == 260 &&
              offsetof(out_memo_rec, stress_flags) == 264 &&
              offsetof(out_memo_rec, storey_flags) == 480 &&
              offsetof(out_memo_rec, frame_flags) == 496 && offsetof(out_memo_rec, margin) == 712);
// Offsets of the figure options within options[] (byte 204 + k).
enum out_memo_option : int {
  OMO_552_AXIAL = 0, OMO_552_SEISMIC = 1, OMO_557_STRESS = 2, OMO_557_CASES = 3,  // 7 cases
  OMO_CAL2_1360 = 10, OMO_CAL2_1363 = 11, OMO_DAT2_WALL = 12, OMO_DAT2_BEAM = 13,
  OMO_558_STRESS = 14, OMO_558_CASES = 15, OMO_559_STRESS = 22, OMO_559_CASES = 23,
  OMO_559_PER_SHEET = 30, OMO_560_WEIGHT = 31, OMO_560_GROUND = 32, OMO_561_MASTER_NO = 33,
  OMO_COUNT = 34
};

// ---- OUT0_MEMO (255): the viewer's own settings, one record -----------------------------
struct out0_memo_rec {
  int16_t font_height;    // text pages, -24 to -11 (default -16)
  int16_t ortho;          // 応力図直交部材描画, 0 or 1
  uint8_t res_4[396];
  int16_t checked[70];    // items 200-269: item i at byte 2 i
  uint8_t res_540[484];
};
static_assert(sizeof(out0_memo_rec) == 1024);
static_assert(offsetof(out0_memo_rec, ortho) == 2 && offsetof(out0_memo_rec, checked) == 400);

// ---- MOKUP (149): the page table of the contents page, one record ----------------------
// Written at every build of the contents page; nothing reads it back.
struct mokup_rec {
  int32_t first_page[300];  // page on which item i began when last printed, 0 not printed
  uint8_t res_1200[848];
};
static_assert(sizeof(mokup_rec) == 2048);

#pragma pack(pop)
