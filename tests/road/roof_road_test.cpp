// Sample 3's road with its roof laid out by the roof program, started from the input program's
// menu (a gable roof of slope 4/10 over the house with the roof's floor list, support lines on
// the eaves' walls, a ridge beam on struts over the gable walls, the automatic load areas): the
// top storey's seismic weight grows by the roof's true area times the unit load of the roof's
// floor list, so that no roof load is lost or counted twice between the roof program, the model
// generation and the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/memload/yaned.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/yaned.h"
#include "tests/support/sample_job.h"
#include "tests/support/temp_root.h"

namespace {

using kobu_test::TempRoot;

// The seismic weight Wi (kN) of the top storey along X.
float top_storey_weight() {
  const auto jis = wfc_read_all<kw_jis_rec>(WF_KW_JIS);
  EXPECT_GE(jis.size(), 2u);
  return jis.size() >= 2 ? jis[jis.size() - 2].wi : 0.0f;
}

// The plan pixels of the roof program's start (1 px = 33.3 mm, the plan's origin at (100, 1900)):
// the house 0..10010 x 0..7280 snaps to its corner nodes, the ridge line y = 3640 to row 1791.
const char* const kRoofScript =
    "press Image1 100 1900\n"
    "move Image1 250 1800\n"
    "release Image1 400 1682\n"
    "choose Tykeijo.RadioGroup1 index 1\n"
    "choose Tykeijo.ComboBox1 index 1\n"
    "click Tykeijo.CheckBox2\n"
    "type Tykeijo.Edit1 4\n"
    "modal 屋根一括 決定\n"
    "click Panel20\n"
    "click Image1 100 1900\n"
    "click Image1 400 1900\n"
    "click Image1 100 1682\n"
    "click Image1 400 1682\n"
    "click Panel22\n"
    "click Image1 100 1791\n"
    "click Image1 400 1791\n"
    "click Panel21\n"
    "click Image1 100 1791\n"
    "click Image1 400 1791\n"
    "click Panel13\n"
    "click Button15\n"
    "modal 荷重割自動作成時の条件設定 作成実行\n"
    "close TForm1\n";

TEST(RoofRoad, Sample3TakesItsRoofFromTheRoofProgram) {
  float before = 0;
  {
    TempRoot plain;
    ASSERT_NO_FATAL_FAILURE(kobu_test::run_sample_job(plain, 3));
    before = top_storey_weight();
    wfc_closeall();
  }
  TempRoot root;
  ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
  // Sample 3 with the roof program started from the input program's menu (入力 / 屋根) once the
  // model has been generated; the job's calculation generates it again with the roof.
  std::string sample = TempRoot::read_file(root.host() + "/c/KOBU/samples/sample3.txt");
  const size_t at = sample.find("\nmenu 6 1");
  ASSERT_NE(at, std::string::npos);
  const size_t eol = sample.find('\n', at + 1);
  ASSERT_NE(eol, std::string::npos);
  sample.insert(eol + 1, "menu 3 10\n");
  const std::string script = root.host() + "/sample3-roof.txt", roof_script = root.host() + "/roof.txt";
  TempRoot::write_file(script, sample);
  TempRoot::write_file(roof_script, kRoofScript);
  std::string job;
  ASSERT_NO_FATAL_FAILURE(kobu_test::run_script_job(root, script, &job, {"KOBU_SCRIPT_YANE=" + roof_script}));
  const float after = top_storey_weight();
  std::vector<yane_image> roof(YANE_FLOORS);
  ASSERT_GT(yaned_read_floors(YANE_FLOORS, roof.data()), 1);
  const yane_image& y = roof[2];
  ASSERT_EQ(y.plane_count, 2) << job;
  ASSERT_GT(y.poly_count, 2);
  ASSERT_EQ(y.planes[0].slist, 2);
  // The two planes 10010 x 3640 in plan on the slope 4/10: true area = plan x sqrt(1 + 0.16).
  const double slope = std::sqrt(1.16);
  const double area = 10.010 * 7.280 * slope;
  // Floor list entry 2 (屋根) of the sample, per unit area (kN/m2): the slate 330 and the
  // plywood 66 of its build-up and its finish 186, which it takes on the slope itself, and the
  // ceiling 150. (The entry was made for the stand-in on the roof level's plan: on a roof
  // plane, whose true area is already the slope's, the slope counts twice.)
  const double unit = ((330 + 66 + 186) * slope + 150) / 1000.0;
  EXPECT_NEAR(after - before, area * unit, 1e-4 * area * unit) << before << " " << after;
  wfc_closeall();
}

}  // namespace
