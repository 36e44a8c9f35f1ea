// The concrete beam design of the capacity stage on a small frame written record by record:
// the capacity frame forces are the only lateral case (no wind values in the record), every
// beam gets its record at the beam stage's number, and the beam stage's files and the
// elements' result numbers are left as they were.
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/wallframe.h"
#include "engine/beam/rc_beam.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "tests/engine/beam/rc_frame.h"
#include "tests/engine/control/engine_test.h"

namespace {

class RcHoyu : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rc_reset();
  }
  void TearDown() override {
    rc_reset();
    EngineTest::TearDown();
  }
  rc_frame f;
};

// Fixed-end gravity moments -60 / 60 kN·m, 40 at mid-span, end shears -30 / 30; lateral end
// moments `lateral` and a lateral shear of 0.4 x it.
kw_fog_rec frame_forces(float lateral) {
  kw_fog_rec g{};
  g.ML[0] = -60, g.MC[0] = 40, g.MR[0] = 60, g.QL[0] = -30, g.QR[0] = 30;
  g.ML[2] = g.MR[2] = lateral;
  g.QL[2] = g.QR[2] = lateral * 0.4f;
  return g;
}

TEST_F(RcHoyu, CapacityForcesAloneInTheBeamStagesNumbering) {
  f.beams = 2;
  f.seismic = frame_forces(80);
  f.wind = frame_forces(10);
  f.write();
  Building::put(WF_KW_HFOG, std::vector<kw_fog_rec>(2, frame_forces(120)));
  wfc_closeall();
  ASSERT_EQ(calc_model_load(), 0) << runlog();
  ASSERT_EQ(stor_load(0), 0) << runlog();
  ASSERT_EQ(elms_load(), 0) << runlog();
  ASSERT_EQ(hari_dan_rc(), 0) << runlog();
  const std::string gdaw = records("KW_GDAW"), elm = records("WT_ELM");
  ASSERT_EQ(hari_dan_rc_hoyu(), 0) << runlog();
  EXPECT_EQ(records("KW_GDAW"), gdaw);
  EXPECT_EQ(records("WT_ELM"), elm);
  const auto beam = read<kw_gdaw_rec>("KW_GDAW");
  const auto cap = read<kw_gdaw_rec>("KW_GDAWY");
  ASSERT_EQ(beam.size(), 2u);
  ASSERT_EQ(cap.size(), beam.size());
  for (const wt_elm_rec& e : read<wt_elm_rec>("WT_ELM")) {
    if (e.kind != WT_BEAM) continue;
    ASSERT_GE(e.check_rec, 0);
    const kw_gdaw_rec& b = beam[static_cast<size_t>(e.check_rec)];
    const kw_gdaw_rec& c = cap[static_cast<size_t>(e.check_rec)];
    EXPECT_EQ(std::memcmp(b.head.label, c.head.label, sizeof b.head.label), 0);
    EXPECT_EQ(b.head.level, c.head.level);
    EXPECT_EQ(b.head.line, c.head.line);
    // The lateral line from -120 to 120 between the support centres (500 + 4000 + 500 mm):
    // -96 and 96 at the faces; the capacity shear 48 kN; no wind values.
    EXPECT_NEAR(c.mk[0], -96, 1e-4);
    EXPECT_NEAR(c.mk[2], 96, 1e-4);
    EXPECT_NEAR(c.m[0][2], 96 + 60, 1e-4);
    EXPECT_NEAR(c.qk_case[0][0], 48, 1e-4);
    for (int pos = 0; pos < 3; ++pos) {
      EXPECT_EQ(c.mk_case[pos][1], 0.0f);
      EXPECT_EQ(c.qk_case[pos][1], 0.0f);
    }
    EXPECT_NEAR(b.mk[0], -64, 1e-4);  // the beam stage's seismic case, unchanged
  }
}

}  // namespace
