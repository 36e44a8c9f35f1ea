// The truss stage: one model per marked WK_TRUSS entry, solved and checked, one KW_TRUSS
// record appended per truss that could be designed.
#include "engine/special/truss.h"

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_load.h"
#include "common/numerics/frame/frame_work.h"
#include "common/recfile/recfile.h"
#include "engine/control/calc_io.h"
#include "engine/control/driver.h"
#include "engine/special/truss_util.h"
#include "platform/plat_text.h"

namespace {
truss_state g_truss;

constexpr int kNoMemory = 26000;   // the record or the model tables could not be had
constexpr int kSolveFailed = 26001;
}  // namespace

truss_state& truss() { return g_truss; }
void truss_reset() { g_truss = truss_state{}; }

int truss_design() {
  truss_reset();
  wfc_clear(WF_KW_TRUSS);
  for (int32_t i = 0; i < wfc_rcnt(WF_WK_TRUSS); ++i) {
    g_truss.current = static_cast<int16_t>(i + 1);
    wk_truss_rec entry{};
    if (calc_read(WF_WK_TRUSS, i, 1, &entry) != 1) continue;
    if (entry.design == 1) truss_calc(entry);
  }
  return 0;
}

int truss_calc(wk_truss_rec& entry) {
  const calc_block<kw_truss_rec> rec(1, kNoMemory, "truss record malloc error\n");
  if (!rec.p) return -1;
  frame_com_clear();
  if (frame_model_alloc(1) != 0) {
    frame_model_alloc(0);
    progress_line("truss model malloc error\n");
    err_regist(kNoMemory, g_truss.current, -1, -1);
    return -1;
  }
  if (truss_model_build(entry, *rec.p) == 0) {
    if (q7load() == 0) {
      truss_member_check(entry, *rec.p);
      calc_write(WF_KW_TRUSS, wfc_rcnt(WF_KW_TRUSS), 1, rec.p);
    } else {
      // The results of a failed solve are not read: the truss gets no record.
      progress_linef(sj("トラス No.%d [%s]：応力解析ができません（結果を保存しません）\n"),
                     g_truss.current, truss_text(entry.name, sizeof entry.name).c_str());
      err_regist(kSolveFailed, g_truss.current, -1, -1);
    }
    frame_result_alloc(0);
    frame_work_alloc(0);
  }
  frame_model_alloc(0);
  return 0;
}

void truss_bind() {
  calc_routine_bind(CR_TRUSS_DESIGN, [](const calc_run&, const calc_args&) { return truss_design(); });
  calc_reset_bind(truss_reset);
}
