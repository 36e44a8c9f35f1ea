// Fixture of the concrete beam tests on generated buildings: a house whose lower storey is of
// reinforced-concrete wall construction, its model generated and run by the engine program
// through the stress stage, the beam stage's concrete check run in this process, and the
// records of the project that the design forces are worked from.
#pragma once
#include <vector>

#include "common/progress/warn.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/beam/rc_beam.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "tests/engine/control/generated_run.h"

// The project's records behind the beams' design forces.
struct rc_project_forces {
  std::vector<wt_elm_rec> elm;
  std::vector<kw_gdaw_rec> gdaw;
  std::vector<kw_fog_rec> fog, wfog;
  std::vector<o_wari_rec> owari;
  jis_k_rec jk{};
  snows_rec sn{};
  int levels = 0;
};

class RcGeneratedRun : public GeneratedRun {
 protected:
  void TearDown() override {
    rc_reset();
    calc_control_reset();
    warn_reset();
    GeneratedRun::TearDown();
  }
  // The house with its lower storey of concrete walls, every beam edge given reinforcement
  // master `bars`, run through the stress stage.
  void run_to_stage6(const kobu_test::building& b, int16_t bars) {
    generate(b);
    std::vector<wkai_rec> kai = all<wkai_rec>(WF_WKAI);
    ASSERT_GE(kai.size(), 3u);
    kai[kai.size() - 2].kind = 1;  // the lowest storey (rows run from the top)
    ASSERT_GE(wfc_writ(WF_WKAI, 0, static_cast<int32_t>(kai.size()), kai.data()), 0);
    std::vector<wseg_rec> seg = all<wseg_rec>(WF_WSEG);
    for (wseg_rec& s : seg)
      if (s.slot[WS_BEAM] != 0 || s.slot[WS_WALL] != 0) s.slot[WS_MLGIR] = bars;
    ASSERT_GE(wfc_writ(WF_WSEG, 0, static_cast<int32_t>(seg.size()), seg.data()), 0);
    wfc_closeall();
    engine({1001, 1002, 1003, 1004, 1005, 1006, 1007});
    ccpm_rec cc{};
    ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &cc), 0);
    ASSERT_TRUE(cc.done & (CCPM_STAGE1 << 5)) << runlog();
  }
  // The beam check in this process, on the project as the stage driver has it.
  void check() {
    ASSERT_EQ(calc_model_load(), 0) << runlog();
    ASSERT_EQ(stor_load(7), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
    ASSERT_EQ(hari_dan_rc(), 0) << runlog();
  }
  rc_project_forces project_forces() {
    rc_project_forces p;
    p.elm = all<wt_elm_rec>(WF_WT_ELM);
    p.gdaw = all<kw_gdaw_rec>(WF_KW_GDAW);
    p.fog = all<kw_fog_rec>(WF_KW_FOG);
    p.wfog = all<kw_fog_rec>(WF_KW_WFOG);
    p.owari = all<o_wari_rec>(WF_O_WARI);
    wfc_read(WF_JIS_K, 0, 1, &p.jk);
    wfc_read(WF_SNOWS, 0, 1, &p.sn);
    p.levels = static_cast<int>(all<rcnt_rec>(WF_RCNT).at(0).nz);
    return p;
  }
};
