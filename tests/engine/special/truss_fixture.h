// A headless installation with the lumber masters, snow and wind conditions of a truss run,
// the progress lines captured and an empty frame model allocated.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_state.h"
#include "common/numerics/frame/frame_load.h"
#include "common/numerics/frame/frame_work.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "engine/special/truss.h"
#include "platform/plat_text.h"
#include "tests/common/recfile/fixture.h"
#include "tests/support/building.h"

class TrussTest : public Install {
 protected:
  static std::string& captured() {
    static std::string s;
    return s;
  }
  static int capture(const char* text) {
    captured() += text;
    return 0;
  }
  void SetUp() override {
    Install::SetUp();
    progress_line_bind(capture);
    captured().clear();
    truss_reset();
    // 2x6 lumber (38 x 140 mm), one grade, one nail kind.
    wk_sunpo_rec size{};
    std::memcpy(size.name, "206", 3);
    size.b = 38;
    size.d = 140;
    Building::put1(WF_WK_SUNPO, size);
    wk_kyodo_rec grade{};
    std::memcpy(grade.name, "SPF2", 4);
    grade.fc = 18.0f;
    grade.ft = 12.0f;
    grade.fb = 24.0f;
    grade.fs = 1.8f;
    grade.e = 9.6f;
    Building::put1(WF_WK_KYODO, grade);
    wk_kgtai_rec nail{};
    nail.shear = 500.0f;
    nail.capacity = 300.0f;
    Building::put1(WF_WK_KGTAI, nail);
    snows_rec snow{};
    snow.kind = 2;  // a multi-snow area: every snow case of the trusses
    snow.f_long = 0.7f;
    snow.f_short = 1.0f;
    snow.f_wind = 0.35f;
    Building::put1(WF_SNOWS, snow);
    jis_k_rec jis{};
    jis.height = 8000;
    jis.eaves_height = 8000;
    jis.roughness = 3;
    jis.v0 = 34;
    Building::put1(WF_JIS_K, jis);
    frame_solver_reset();
    ASSERT_EQ(frame_model_alloc(1), 0);
  }
  void TearDown() override {
    release();
    progress_line_bind(nullptr);
    Install::TearDown();
  }
  static void release() { frame_solver_reset(); }
  std::string take_progress() {
    std::string s;
    s.swap(captured());
    return s;
  }
  // A marked entry of the shape: span L and height H in cm, every member block of the 2x6.
  static wk_truss_rec entry(int shape, int n, float L, float H) {
    wk_truss_rec e{};
    std::memcpy(e.name, "T1", 2);
    std::memcpy(e.title, "ROOF", 4);
    e.shape = static_cast<int8_t>(shape);
    e.divisions = static_cast<int16_t>(n);
    e.span = L;
    e.height = H;
    e.spacing = 91;
    e.design = 1;
    e.kyodo = 1;
    e.kgtai = 1;
    e.nail_faces = 1;
    e.nails_min = 2;
    for (auto& b : e.block) {
      b.plies = 1;
      b.sunpo = 1;
    }
    return e;
  }

  // Results of case c.
  static const fq7_disp_rec& disp(int c, int n) { return frame_cases<fq7_disp_rec>(FT_RES_M)[c][n]; }
  static const fq7_force_rec& force(int c, int m) { return frame_cases<fq7_force_rec>(FT_RES_N)[c][m]; }
  static const fq7_react_rec& react(int c, int s) { return frame_cases<fq7_react_rec>(FT_RES_O)[c][s]; }
  static frame_header& head() { return *frame_head(); }
  static const frame_ci_row& ci(int k) { return frame_rows<frame_ci_row>(FT_CI)[k]; }
  static const frame_mi_row& mi(int m) { return frame_rows<frame_mi_row>(FT_MI)[m]; }
  static const frame_pl_row& pl(int k) { return frame_rows<frame_pl_row>(FT_PL)[k]; }
  static const frame_li_row& li(int k) { return frame_rows<frame_li_row>(FT_LI)[k]; }
};
