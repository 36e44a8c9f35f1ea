// The shipped samples' roofs, laid out by the roof program from the samples' own run scripts
// (the lines the main job hands the roof program): each roof's planes have the true area of
// its outline on its slope, its load areas tile its planes, and the top storey's seismic
// weight exceeds that of the same sample without its roof by the roof's true area times the
// unit load of the roof's floor list entry, so that no roof load is lost or counted twice
// between the roof program, the model generation and the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/memload/roofgeom.h"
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

// The sample's run script without its roof: the roof program's start and its lines left out.
std::string without_roof(const std::string& sample) {
  std::string out;
  size_t removed = 0;
  for (size_t p = 0; p < sample.size();) {
    size_t q = sample.find('\n', p);
    if (q == std::string::npos) q = sample.size();
    const std::string line = sample.substr(p, q - p);
    p = q + 1;
    if (line == "menu 3 10" || line.rfind("#@yane ", 0) == 0) {
      ++removed;
      continue;
    }
    out += line + "\n";
  }
  EXPECT_GT(removed, 1u) << "the sample lays out no roof";
  return out;
}

double true_area(int n, const double (*v)[3]) {
  std::vector<pt3d> p;
  for (int k = 0; k < n; ++k) p.push_back({v[k][0], v[k][1], v[k][2]});
  double t = 0, a = 0;
  poly3_areas(n, p.data(), t, a);
  return t * 1e-6;
}

struct roof_case {
  int sample;
  int level;              // the floor level of the roof data that holds the roof
  int planes;
  double width, depth;    // the roof's outline in plan, eaves included (m)
  double unit;            // the long-term load of the roof's floor list entry, kN/m2
};

void PrintTo(const roof_case& c, std::ostream* os) { *os << "sample " << c.sample; }

class SampleRoof : public ::testing::TestWithParam<roof_case> {};

TEST_P(SampleRoof, TheEngineCarriesTheRoofTheRoofProgramLaidOut) {
  const roof_case& c = GetParam();
  float without = 0;
  {
    TempRoot plain;
    ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(plain));
    const std::string sample = TempRoot::read_file(plain.host() + "/c/KOBU/samples/sample" + std::to_string(c.sample) + ".txt");
    const std::string script = plain.host() + "/no-roof.txt";
    TempRoot::write_file(script, without_roof(sample));
    ASSERT_NO_FATAL_FAILURE(kobu_test::run_script_job(plain, script));
    without = top_storey_weight();
    wfc_closeall();
  }
  TempRoot root;
  std::string job;
  ASSERT_NO_FATAL_FAILURE(kobu_test::run_sample_job(root, c.sample, &job));
  const float with = top_storey_weight();
  auto roof = std::make_unique<yane_image[]>(YANE_FLOORS);
  ASSERT_GT(yaned_read_floors(YANE_FLOORS, roof.get()), 1);
  for (int f = 0; f < YANE_FLOORS; ++f)
    EXPECT_TRUE(f == c.level || roof[f].plane_count == 0) << "floor level " << f;
  const yane_image& y = roof[c.level];
  ASSERT_EQ(y.plane_count, c.planes) << job;
  // The planes cover the outline on the slope 4/10: true area = plan area x sqrt(1 + 0.16).
  double planes = 0;
  for (int i = 0; i < y.plane_count; ++i) planes += true_area(y.planes[i].n, y.planes[i].v);
  EXPECT_NEAR(planes, c.width * c.depth * std::sqrt(1.16), 1e-6 * planes);
  // The load areas tile the planes: none lost, none twice.
  double areas = 0;
  int polygons = 0;
  for (int i = 0; i < y.poly_count; ++i)
    if (y.polys[i].free_mark == 0) {
      EXPECT_EQ(y.polys[i].slist, y.planes[0].slist) << "polygon " << i;
      areas += true_area(y.polys[i].n, y.polys[i].v);
      ++polygons;
    }
  EXPECT_GE(polygons, c.planes);
  EXPECT_NEAR(areas, planes, 1e-4 * planes);
  EXPECT_NEAR(with - without, planes * c.unit, 1e-4 * planes * c.unit) << without << " " << with;
  // The summary shows the same roof.
  char line[96];
  std::snprintf(line, sizeof line, "roof               %.2f m2 of true area on %d planes, %.2f kN", planes, c.planes,
                planes * c.unit);
  EXPECT_NE(job.find(line), std::string::npos) << line << "\n" << job;
  wfc_closeall();
}

// Floor list entry 2 (屋根) of the samples, per unit of true area: the slate 330 and the plywood
// 66 of its build-up, the ceiling 150 and the rafters 50 as its finish weight (sample 5: its
// trusses 90).
INSTANTIATE_TEST_SUITE_P(Shipped, SampleRoof,
                         ::testing::Values(roof_case{1, 1, 2, 4.840, 3.930, 0.596},
                                           roof_case{2, 2, 2, 8.480, 7.570, 0.596},
                                           roof_case{3, 2, 2, 11.210, 8.480, 0.596},
                                           roof_case{4, 3, 2, 8.480, 6.660, 0.596},
                                           roof_case{5, 1, 2, 8.480, 6.660, 0.636}),
                         [](const auto& info) { return "Sample" + std::to_string(info.param.sample); });

}  // namespace
