// The member checks of the two-by-four sample as the designer prints them: the suite installed
// into a fresh root, the main job calculating sample 3, the installed viewer printing the
// member check lists to PDF. The printed values of the first lintel and the first stud are
// recomputed by hand from their sections (the size and lumber masters the members name) and
// their loads, not read back from the lists:
//   the lintel: M and Q are the simple-beam mid-span moment and end shear of the loads on its
//     span (the girder load record's load rows; its frame ends carry no moment), sigma = M / Z
//     and tau = 1.5 Q / A of n pieces B x D, the long-term deflection 1e7 x (the load
//     record's deflection term, the 5 w L^4 / 384 of its loads) / (E I) times the job's
//     deflection increase factor, judged against l' / 300 of its clear span;
//   the stud: lambda = lk / i with i = D / sqrt(12), the buckling factor eta of lambda, the
//     allowable fc = eta Fc 1.1 / 3, and sigma = N / A with N the pier's long-term axial force
//     shared among its stud positions, judged against fc.
// Every page of the chapter matches its reference image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallframe.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/lists/sample_print.h"
#include "tests/viewer/pdf_check.h"

namespace {

// The master record whose name is `name` (the first 10 bytes), or none.
template <class T>
bool master_named(int file, const std::string& name, T& out) {
  for (const T& r : wfc_read_all<T>(file))
    if (trimmed(r.name, sizeof r.name) == name) {
      out = r;
      return true;
    }
  return false;
}

// The non-empty lines from the one holding `label` on (of the part of the text from the
// heading on); empty when no line holds it.
std::vector<std::string> block_of(const std::string& all, const std::string& heading, const std::string& label) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : lines_of(all, heading)) {
    if (!in && l.find(label) == std::string::npos) continue;
    in = true;
    if (l.find_first_not_of(' ') != std::string::npos) out.push_back(l);
  }
  return out;
}

double at(const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : std::nan(""); }

std::string ratio_text(double r) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5.2f", r);
  return buf;
}

TEST(MemberSamples, SampleThreeLintelAndStudByHand) {
  kobu_test::TempRoot root;
  // The member check chapter: lintels and beams, studs (the other member lists of the chapter
  // have nothing to list for this house).
  const std::string pdf = print_sample_items(root, 3, " 134 137");
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  wkhan2_rec han{};
  ASSERT_GE(wfc_read(WF_WKHAN2, 0, 1, &han, sizeof han), 0);

  // ---- The first lintel -------------------------------------------------------------------
  const std::vector<kw_gd2x4_rec> members = wfc_read_all<kw_gd2x4_rec>(WF_KW_GD2X4);
  const kw_gd2x4_rec* lintel = nullptr;
  for (const kw_gd2x4_rec& g : members)
    if (g.lintel != 0 && !lintel) lintel = &g;
  ASSERT_NE(lintel, nullptr);
  const std::string label = trimmed(lintel->name, sizeof lintel->name);
  // Its section: n pieces of the size master's B x D, the lumber master's E.
  std::vector<wk_sunpo_rec> sizes = wfc_read_all<wk_sunpo_rec>(WF_WK_SUNPO);
  std::vector<wk_kyodo_rec> grades = wfc_read_all<wk_kyodo_rec>(WF_WK_KYODO);
  ASSERT_TRUE(lintel->sunpo >= 1 && lintel->sunpo <= static_cast<int>(sizes.size()));
  ASSERT_TRUE(lintel->kyodo >= 1 && lintel->kyodo <= static_cast<int>(grades.size()));
  const wk_sunpo_rec& size = sizes[static_cast<size_t>(lintel->sunpo - 1)];
  const double n = lintel->n, B = size.b / 10.0, D = size.d / 10.0;
  const double E = grades[static_cast<size_t>(lintel->kyodo - 1)].e * 1000.0;
  const double Z = n * B * D * D / 6, A = n * B * D, I = n * B * D * D * D / 12;
  // Its loads: the load rows of its girder load record.
  const kw_kjg_rec* load = nullptr;
  const std::vector<kw_kjg_rec> loads = wfc_read_all<kw_kjg_rec>(WF_KW_KJG);
  for (const kw_kjg_rec& k : loads)
    if (trimmed(k.head.label, sizeof k.head.label) == label) load = &k;
  ASSERT_NE(load, nullptr) << label;
  double M = 0, Q0 = 0, Q1 = 0;
  for (int r = 0; r < KJ_ROWS; ++r) {
    M += load->M[r];
    Q0 += load->Q[r][0];
    Q1 += load->Q[r][1];
  }
  const double Q = std::max(std::fabs(Q0), std::fabs(Q1));
  const double sigma = 1000.0 * M / Z, tau = 15.0 * Q / A;  // N/mm2 of kN m over cm3, kN over cm2
  const double delta = 1.0e7 * load->DFL[5] / (E * I) * han.defl_factor;
  const double limit = load->span * 100.0 / 300.0;

  const std::vector<std::string> b = block_of(all, "＊ まぐさ･梁の断面検定", label);
  ASSERT_GE(b.size(), 17u) << all;
  // Rows: title, l l' B D E I Zx Zy, allowables, heading, M, M with snow, Q, Q with snow, sigma,
  // sigma with snow, ratio, tau, tau with snow, ratio, deflections, deflection with snow,
  // limits and marks.
  const std::vector<double> sec = numbers(b[1]);
  EXPECT_NEAR(at(sec, 1), load->span, 0.006) << b[1];
  EXPECT_NEAR(at(sec, 2), B, 0.006);
  EXPECT_NEAR(at(sec, 3), D, 0.006);
  EXPECT_NEAR(at(sec, 4), E, 0.006);
  EXPECT_NEAR(at(sec, 5), I, 0.006 + 1e-6 * I);
  EXPECT_NEAR(at(sec, 6), Z, 0.006 + 1e-6 * Z);
  EXPECT_NEAR(std::fabs(at(numbers(b[4]), 0)), M, 0.006) << b[4];
  EXPECT_NEAR(std::fabs(at(numbers(b[6]), 0)), Q, 0.006) << b[6];
  EXPECT_NEAR(at(numbers(b[8]), 0), sigma, 0.006) << b[8];
  EXPECT_NEAR(at(numbers(b[11]), 0), tau, 0.006) << b[11];
  EXPECT_NEAR(at(numbers(b[14]), 0), delta, 0.006) << b[14];
  EXPECT_NEAR(at(numbers(b[16]), 0), limit, 0.006) << b[16];
  // Within l'/300 (and the job's own limit): no mark of the long-term deflection.
  ASSERT_LT(delta, limit);
  EXPECT_EQ(b[16].find('*'), std::string::npos) << b[16];

  // ---- The first stud ---------------------------------------------------------------------
  const std::vector<kw_cd2x4_rec> studs = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4);
  const std::vector<wt_elm_rec> elements = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  ASSERT_FALSE(studs.empty());
  const kw_cd2x4_rec& s = studs[0];
  const std::string stud = trimmed(s.name, sizeof s.name);
  const wt_elm_rec* pier = nullptr;
  for (const wt_elm_rec& e : elements)
    if (e.kind == WT_PIER && e.cd2x4_rec == 0) pier = &e;
  ASSERT_NE(pier, nullptr);
  wk_sunpo_rec stud_size{};
  wk_kyodo_rec stud_grade{};
  ASSERT_TRUE(master_named(WF_WK_SUNPO, trimmed(s.size_name, sizeof s.size_name), stud_size));
  ASSERT_TRUE(master_named(WF_WK_KYODO, trimmed(s.grade_name, sizeof s.grade_name), stud_grade));
  const double sd = stud_size.d / 10.0, sa = s.plies * stud_size.b / 10.0 * sd;
  const double i = sd / std::sqrt(12.0), lambda = s.lk / i;
  const double eta = lambda <= 30 ? 1.0 : lambda <= 100 ? 1.3 - 0.01 * lambda : 3000.0 / (lambda * lambda);
  const double fc = eta * stud_grade.fc * 1.1 / 3.0;
  const double N = pier->n_long * 1000.0 / s.studs;   // N a stud position
  const double sigma_c = N / (sa * 100.0);

  const std::vector<std::string> c = block_of(all, "＊ たて枠の断面検定", stud);
  ASSERT_GE(c.size(), 2u) << all;
  const std::vector<double> l1 = numbers(c[0]), l2 = numbers(c[1]);
  EXPECT_NEAR(at(l1, 0), pier->n_long, 0.006) << c[0];
  EXPECT_NEAR(at(l1, 2), sa, 0.006);
  EXPECT_NEAR(at(l1, 4), i, 0.006);
  EXPECT_NEAR(at(l1, 6), stud_grade.fc, 0.006);
  EXPECT_NEAR(at(l1, 9), N / 1000.0, 0.006);
  EXPECT_NEAR(at(l2, 2), lambda, 0.006) << c[1];
  EXPECT_NEAR(at(l2, 3), eta, 0.006);
  EXPECT_NEAR(at(l2, 4), fc, 0.006);
  EXPECT_NEAR(at(l2, 5), fc * 100.0 * sa / s.plies / 1000.0, 0.006);
  // N / Na: the stress against the buckling-reduced allowable.
  ASSERT_LT(sigma_c / fc, 1.0);
  EXPECT_NE(c[0].find(std::string("OK(") + ratio_text(sigma_c / fc) + ")"), std::string::npos)
      << c[0] << " against " << sigma_c / fc;
  // Every member the member stages checked is listed: each lintel and beam, each stud position.
  const std::string beams_text = [&] {
    std::string t;
    for (const std::string& l : lines_of(all, "＊ まぐさ･梁の断面検定")) t += l + "\n";
    return t;
  }();
  for (const kw_gd2x4_rec& g : members) {
    if (g.name[0] != 0) {
      EXPECT_NE(beams_text.find(trimmed(g.name, sizeof g.name)), std::string::npos) << g.name;
    }
  }
  const std::vector<std::string> stud_lines = lines_of(all, "＊ たて枠の断面検定");
  for (const kw_cd2x4_rec& r : studs) {
    if (r.name[0] == 0 || r.clt != 0) continue;
    const std::string l = trimmed(r.name, sizeof r.name);
    bool found = false;
    for (const std::string& line : stud_lines) found = found || line.find(l) != std::string::npos;
    EXPECT_TRUE(found) << l;
  }
  wfc_closeall();

  pages_match_references(pdf, pages, "members-sample3-");
}

}  // namespace
