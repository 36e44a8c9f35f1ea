// The overhang step: the loop over the OHAN_INP entries, the member and the hardware design of
// each marked entry, the error report and the two result files.
#include "engine/special/overhang.h"

#include <cstring>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_work.h"
#include "common/recfile/recfile.h"
#include "engine/control/calc_io.h"
#include "engine/special/box.h"
#include "platform/plat_text.h"

namespace {

overhang_state g_ohan;

void line(const char* utf8) { progress_line(sj(utf8)); }

// The error line of the mode and one line per flag set in the record.
void report(const ohan_res_rec& rec, int entry, const char* mode_text) {
  progress_linef(sj("リストＮｏ.%02d  オーバーハング計算エラー（%s）\n"), entry, sj(mode_text));
  static const char* const kFlags[OHAN_ERRORS] = {
      "[0] マスターエラー\n", "[1] 部材寸法エラー\n", "[2] 部材強度エラー\n",
      "[3] 金物強度エラー\n", "[4] 部材長さエラー\n"};
  for (int k = 0; k < OHAN_ERRORS; ++k)
    if (rec.err[k] != 0) line(kFlags[k]);
}

// One mode of the entry: 0, or -2 when its frame could not be solved.
int run_mode(int mode, ohan_res_rec& rec, int entry, const char* mode_text) {
  g_ohan.mode = mode;
  const int r = overhang_calc(g_ohan.inp, rec);
  if (r == -1) report(rec, entry, mode_text);
  return r == -2 ? -2 : 0;
}

}  // namespace

overhang_state& overhang() { return g_ohan; }
void overhang_reset() {
  g_ohan.mode = OHAN_MEMBER_DESIGN;
  g_ohan.list_no = 0;
  std::memset(&g_ohan.inp, 0, sizeof g_ohan.inp);
  std::memset(&g_ohan.member, 0, sizeof g_ohan.member);
  std::memset(&g_ohan.hardware, 0, sizeof g_ohan.hardware);
}

int overhang_design() {
  frame_com_clear();
  frame_model_alloc(1);
  wfc_clear(WF_OHAN_BSAN);
  wfc_clear(WF_OHAN_KSAN);
  const int32_t count = wfc_rcnt(WF_OHAN_INP);
  int32_t r = 0;
  for (int32_t i = 0; i < count; ++i) {
    progress_linef("----[%3d/%3d]----\n", static_cast<int>(i + 1), static_cast<int>(count));
    std::memset(&g_ohan.member, 0, sizeof g_ohan.member);
    std::memset(&g_ohan.hardware, 0, sizeof g_ohan.hardware);
    std::memset(&g_ohan.inp, 0, sizeof g_ohan.inp);
    calc_read(WF_OHAN_INP, i, 1, &g_ohan.inp);
    g_ohan.inp.spans = 2;
    g_ohan.inp.free_end = 1;
    g_ohan.list_no = i + 1;
    if (g_ohan.inp.design != 1) continue;
    const int a = run_mode(OHAN_MEMBER_DESIGN, g_ohan.member, i + 1, "部材算定");
    const int b = run_mode(OHAN_HARDWARE_DESIGN, g_ohan.hardware, i + 1, "金物算定");
    // A frame the solver cannot solve has no results: the entry keeps no records, so that
    // record r of both files stays one entry.
    if (a != 0 || b != 0) {
      progress_linef(sj("リストＮｏ.%02d  オーバーハング応力解析エラー\n"), static_cast<int>(i + 1));
      err_regist(BOX_ERR_SOLVE, static_cast<int16_t>(i + 1), -1, -1);
      continue;
    }
    calc_write(WF_OHAN_BSAN, r, 1, &g_ohan.member);
    calc_write(WF_OHAN_KSAN, r, 1, &g_ohan.hardware);
    ++r;
  }
  frame_result_alloc(0);
  frame_work_alloc(0);
  return frame_model_alloc(0);
}
