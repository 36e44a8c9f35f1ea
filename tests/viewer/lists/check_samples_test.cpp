// The check lists of the shipped concrete sample as the designer prints them (the suite
// installed into a fresh root, the main job calculating the sample, the installed viewer
// printing to PDF), checked against relations that hold whatever the engine computed:
//   the beam sheets of the design: the allowable moments and shears recomputed by hand from
//     the sheet's section, bars and stirrups and the printed allowable stresses;
//   the beam sheets of the design and of the capacity forces: the short-term moment is the
//     long-term one with the seismic one added or taken off, the larger in magnitude; the
//     design shears are at most QL ± n QE; a sheet says NG exactly where one of its allowable
//     moments or shears is marked, and the warnings count the failing beams of each
//     direction;
//   the wall quantity: 2.5 ΣAw from the wall ratio and the floor area of the wall-ratio
//     list, Z ΣWi Ai α from the capacity table's weights and the concrete's Fc;
//   the wind drift: its storey shear is the wind pressure list's, δ = Q / K and 1/n = δ / h,
//     judged at 1/150 (the concrete storey at the stiffness stage's 1/2000);
//   the capacity: Qun = Ds Fs Fe Qud, the ratio Qu / Qun judged at 1.0 and recomputed from
//     the capacity stage's storey records, and a concrete
//     storey's capacity the sum of its frame lines' by direction and loading sense.
// The two-by-four sample's wind pressure list: q Cf = q x Cf, P = q Cf A, a storey's wind
// force the sum of its parts' P and its storey shear the sum of the forces from the top; its
// warnings and calculation summary as pages. Every page matches its reference image.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/lists/sample_print.h"
#include "tests/viewer/pdf_check.h"

namespace {

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool is_number(const std::string& w) {
  static const std::regex number("-?\\d+(\\.\\d+)?");
  return std::regex_match(w, number);
}

// The text of a line after its label (the label's words separated by any blanks); empty
// when the line does not start with it. Each label's pattern is made once: the sheets are
// read line by line against every label.
bool after_label(const std::string& line, const std::string& label, std::string& rest) {
  static std::map<std::string, std::regex> patterns;
  auto pattern = patterns.find(label);
  if (pattern == patterns.end()) {
    static const std::regex special("[()*+.?]");
    std::string re = "^\\s*";
    for (const std::string& w : words(label)) re += std::regex_replace(w, special, "\\$&") + "\\s*";
    pattern = patterns.emplace(label, std::regex(re)).first;
  }
  std::smatch m;
  if (!std::regex_search(line, m, pattern->second)) return false;
  rest = m.suffix().str();
  return true;
}

// Values of a sheet row with the mark behind each ("*", "$", "S" or none).
struct marked {
  double v;
  bool mark;
};
std::vector<marked> marked_values(const std::string& s) {
  std::vector<marked> out;
  static const std::regex num("(-?\\d+\\.\\d+)([*$S]?)");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), num); it != std::sregex_iterator(); ++it)
    out.push_back({std::stod((*it)[1]), (*it)[2].length() > 0});
  return out;
}

// Main bars "2D19" or "2D19,1D16" of a sheet row (a second row makes the bars' centroid
// differ from the sheet's d).
struct bars {
  int n = 0, dia = 0;
  bool second = false;
};
std::vector<bars> bar_texts(const std::string& s) {
  std::vector<bars> out;
  static const std::regex re("(\\d+)D\\s*(\\d+)(,\\d+D\\s*\\d+)?");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3].matched});
  return out;
}

// The nominal area of a deformed bar (cm2) by its diameter name.
double bar_area(int dia) {
  switch (dia) {
    case 10: return 0.71;
    case 13: return 1.27;
    case 16: return 1.99;
    case 19: return 2.87;
    case 22: return 3.87;
    case 25: return 5.07;
    default: return std::nan("");
  }
}

// The allowable moment (kN·m) of a doubly reinforced rectangular section b x d (cm), the
// compression bars at dc from the compression face, tension bars at and compression bars
// ac (cm2), for the allowable stresses ft of the bars and fc of the concrete (N/mm2), with
// Young's modulus ratio n = 15 and the bars' area not taken off the concrete. The neutral
// axis xn1 d from the balance of forces, xn1²/2 + n γ pt (xn1 - dc1) = n pt (1 - xn1); the
// moment about the tension bars M = σc b d² k, k = xn1 (3 - xn1) / 6 + n γ pt (xn1 - dc1)
// (1 - dc1) / xn1, at the concrete's limit σc = fc or at the bars' σc = ft xn1 / (n (1 - xn1)),
// whichever is smaller.
double allowable_moment(double b, double d, double dc, double at, double ac, double ft, double fc) {
  const double n = 15, pt = at / (b * d), g = ac / at, dc1 = dc / d;
  const double xn1 = n * pt * (std::sqrt((1 + g) * (1 + g) + 2 * (1 + g * dc1) / (n * pt)) - (1 + g));
  const double k = xn1 * (3 - xn1) / 6 + n * g * pt * (xn1 - dc1) * (1 - dc1) / xn1;
  const double sigma_c = std::min(fc, ft * xn1 / (n * (1 - xn1)));
  return sigma_c * k * b * d * d / 1000;
}

// One beam's sheet: the values of its rows at the left end, the centre and the right end.
struct sheet {
  std::string label, line;
  bool capacity = false;  // the check at the capacity forces
  bool ng = false, marked_fail = false;
  double alpha = 0;
  int choice = 0;
  std::map<std::string, std::vector<double>> row;
  std::vector<bars> top, bottom;
  std::vector<int> legs, stirrup, pitch;
};

TEST(CheckSamples, ConcreteSampleListsHoldTheirRelations) {
  kobu_test::TempRoot root;
  // Concretes, bars, wind pressure, wall quantity, end bars, wind drift, beam and wall sheets, the
  // capacity tables, the wall ratios, the warnings.
  const std::string pdf = print_sample_items(root, 4, " 94 95 105 110 121 198 144 207 147 184 181 157 159");
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;

  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  std::set<std::string> beam_labels, y_lines;
  std::map<std::string, kw_gdaw_rec> beam_rec;  // the design check's record of each label
  for (int32_t r = 0; r < wfc_rcnt(WF_KW_GDAW); ++r) {
    kw_gdaw_rec g{};
    ASSERT_GE(wfc_read(WF_KW_GDAW, r, 1, &g, sizeof g), 0);
    if (g.head.label[0] == 0) continue;
    beam_labels.insert(trimmed(g.head.label, sizeof g.head.label));
    beam_rec.emplace(trimmed(g.head.label, sizeof g.head.label), g);
  }
  for (int32_t r = 0; r < wfc_rcnt(WF_WSPY); ++r) {
    wspn_rec y{};
    ASSERT_GE(wfc_read(WF_WSPY, r, 1, &y, sizeof y), 0);
    y_lines.insert(trimmed(y.name, sizeof y.name));
  }
  std::vector<ckw_kai_rec> kai(static_cast<size_t>(std::max(0, wfc_rcnt(WF_CKW_KAI))));
  for (size_t r = 0; r < kai.size(); ++r)
    ASSERT_GE(wfc_read(WF_CKW_KAI, static_cast<int32_t>(r), 1, &kai[r], sizeof kai[r]), 0);
  // The concretes the walls of the concrete storeys name (list numbers): KI_WL holds a row a
  // storey from the top and the foundation's last, the storey table WKAI a row more, the
  // roof's first.
  std::set<int> wall_concretes;
  for (int32_t r = 0; r + 1 < wfc_rcnt(WF_KI_WL) && r + 1 < wfc_rcnt(WF_WKAI); ++r) {
    ki_wl_rec w{};
    wkai_rec k{};
    ASSERT_GE(wfc_read(WF_KI_WL, r, 1, &w, sizeof w), 0);
    ASSERT_GE(wfc_read(WF_WKAI, r + 1, 1, &k, sizeof k), 0);
    if (k.kind == 1 && w.wall_conc != 0) wall_concretes.insert(w.wall_conc);
  }
  jis_k_rec jis{};
  ASSERT_GE(wfc_read(WF_JIS_K, 0, 1, &jis, sizeof jis), 0);
  ASSERT_FALSE(beam_labels.empty());

  // The printed concretes by their list number: Fc, then fc and fs long-term and short-term
  // (N/mm2).
  std::map<int, std::vector<double>> concrete;
  for (const std::string& l : lines_of(all, "＊ 使 用 コ ン ク リ ー ト の 許 容 応 力 度 ＊")) {
    const std::vector<std::string> w = words(l);
    if (w.size() == 11 && std::regex_match(w[0], std::regex("\\d+")))
      concrete[std::stoi(w[0])] = {std::stod(w[2]), std::stod(w[3]), std::stod(w[4]), std::stod(w[7]), std::stod(w[8])};
  }
  ASSERT_FALSE(concrete.empty());

  // ---- The beam sheets, band by band (up to four sheets across a page).
  std::vector<sheet> sheets;
  {
    static const char* const kRows[] = {"長期 ML (kN･m)", "地震 MK (kN･m)", "短期 M (kN･m)", "長期 QL (kN)",
                                        "地震 QK (kN)", "設計用 QD 左加力 (kN)", "設計用 QD 右加力 (kN)",
                                        "b (cm)", "D (cm)", "d (cm)", "j (cm)", "α 長期", "α 積雪",
                                        "α 左加力", "α 右加力"};
    static const char* const kMarked[] = {"長期 Ma 上端引張 (kN･m)", "長期 Ma 下端引張 (kN･m)", "短期 Ma 上端引張 (kN･m)",
                                          "短期 Ma 下端引張 (kN･m)", "長期 Qa (kN)", "積雪 Qa (kN)",
                                          "短期 Qa 左加力 (kN)", "短期 Qa 右加力 (kN)"};
    size_t band = 0;
    bool capacity = false;
    std::istringstream in(all);
    for (std::string l, rest; std::getline(in, l);) {
      if (l.find("＊") != std::string::npos) capacity = l.find("保有") != std::string::npos;
      if (after_label(l, "符号 リスト名 判定", rest)) {
        band = sheets.size();
        for (const std::string& w : words(rest)) {
          if (beam_labels.count(w)) {
            sheet b;
            b.label = w;
            b.capacity = capacity;
            sheets.push_back(b);
          }
          else if (w == "NG" && sheets.size() > band) sheets.back().ng = true;
        }
        continue;
      }
      // Another heading or the wall sheets' head row ends the band.
      if (l.find("＊") != std::string::npos || after_label(l, "符号", rest)) band = sheets.size();
      if (sheets.size() == band) continue;
      const size_t n = sheets.size() - band;
      if (after_label(l, "階 通り 位置", rest)) {
        const std::vector<std::string> w = words(rest);
        size_t s = band;
        for (size_t i = 1; i < w.size() && s < sheets.size(); ++i)
          if (w[i] == "通り") sheets[s++].line = w[i - 1];
      } else if (after_label(l, "設計用Qの式 / α / 終局強度式", rest)) {
        const std::vector<std::string> w = words(rest);
        std::vector<double> a = numbers(rest);
        std::vector<int> whole;
        for (const std::string& x : w)
          if (std::regex_match(x, std::regex("\\d"))) whole.push_back(std::stoi(x));
        ASSERT_EQ(a.size(), n) << l;
        ASSERT_EQ(whole.size(), 2 * n) << l;
        for (size_t s = 0; s < n; ++s) {
          sheets[band + s].alpha = a[s];
          sheets[band + s].choice = whole[2 * s];
        }
      } else if (after_label(l, "上端筋", rest) || after_label(l, "下端筋", rest)) {
        const std::vector<bars> b = bar_texts(rest);
        ASSERT_EQ(b.size(), 3 * n) << l;
        const bool top = after_label(l, "上端筋", rest);
        for (size_t i = 0; i < b.size(); ++i) (top ? sheets[band + i / 3].top : sheets[band + i / 3].bottom).push_back(b[i]);
      } else if (after_label(l, "あばら筋 組", rest)) {
        const std::vector<std::string> w = words(rest);
        std::vector<int> legs;
        for (const std::string& x : w)
          if (x != "|") legs.push_back(x == "single" ? 1 : x == "double" ? 2 : std::stoi(x));
        ASSERT_EQ(legs.size(), 3 * n) << l;
        for (size_t i = 0; i < legs.size(); ++i) sheets[band + i / 3].legs.push_back(legs[i]);
      } else if (after_label(l, "あばら筋 径・間隔 (mm)", rest)) {
        static const std::regex re("D(\\d+)-@(\\d+)");
        size_t i = 0;
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), re); it != std::sregex_iterator(); ++it, ++i) {
          ASSERT_LT(i, 3 * n) << l;
          sheets[band + i / 3].stirrup.push_back(std::stoi((*it)[1]));
          sheets[band + i / 3].pitch.push_back(std::stoi((*it)[2]));
        }
        ASSERT_EQ(i, 3 * n) << l;
      } else {
        for (const char* r : kRows)
          if (after_label(l, r, rest)) {
            const std::vector<double> v = numbers(rest);
            ASSERT_EQ(v.size(), 3 * n) << l;
            for (size_t s = 0; s < n; ++s) sheets[band + s].row[r] = {v[3 * s], v[3 * s + 1], v[3 * s + 2]};
          }
        for (const char* r : kMarked)
          if (after_label(l, r, rest)) {
            const std::vector<marked> v = marked_values(rest);
            ASSERT_EQ(v.size(), 3 * n) << l;
            for (size_t i = 0; i < v.size(); ++i) {
              sheets[band + i / 3].marked_fail |= v[i].mark;
              sheets[band + i / 3].row[r].push_back(v[i].v);
            }
          }
      }
    }
  }
  ASSERT_EQ(sheets.size(), 2 * beam_labels.size()) << "a sheet per concrete beam in each check";
  int ng[2][2] = {{0, 0}, {0, 0}};  // [capacity][direction]
  for (const sheet& s : sheets) {
    ASSERT_EQ(s.row.size(), 23u) << s.label;
    for (int p = 0; p < 3; ++p) {
      const double ml = s.row.at("長期 ML (kN･m)")[p], mk = s.row.at("地震 MK (kN･m)")[p];
      EXPECT_NEAR(s.row.at("短期 M (kN･m)")[p], std::max(std::fabs(ml + mk), std::fabs(ml - mk)), 0.011)
          << s.label << " position " << p;
      // Formula 2 of the design shear: QL + n QE with the factor of the sheet; the smaller of
      // formulas 2 and 3 never passes it.
      const double ql = s.row.at("長期 QL (kN)")[p], qk = s.row.at("地震 QK (kN)")[p];
      const double qd[2] = {s.row.at("設計用 QD 左加力 (kN)")[p], s.row.at("設計用 QD 右加力 (kN)")[p]};
      const double formula2[2] = {std::fabs(ql + s.alpha * qk), std::fabs(-ql + s.alpha * qk)};
      for (int k = 0; k < 2; ++k) {
        if (s.choice == 2) {
          EXPECT_NEAR(qd[k], formula2[k], 0.02) << s.label << " position " << p;
        } else if (s.choice == 1) {
          EXPECT_LE(qd[k], formula2[k] + 0.02) << s.label << " position " << p;
        }
      }
    }
    EXPECT_EQ(s.ng, s.marked_fail) << s.label << ": NG where a value is marked";
    if (s.ng) ++ng[s.capacity][y_lines.count(s.line) ? 0 : 1];
  }
  // The warnings count the failing beams by direction (a beam on a Y grid line runs along
  // X): the check at the capacity forces sets them again where it has failures.
  auto warned = [&](const std::string& text) {
    std::smatch m;
    return std::regex_search(all, m, std::regex(text + "\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
  };
  EXPECT_EQ(warned("梁断面検定でのＮＧ数\\(Ｘ\\)"), ng[1][0] != 0 ? ng[1][0] : ng[0][0]);
  EXPECT_EQ(warned("梁断面検定でのＮＧ数\\(Ｙ\\)"), ng[1][1] != 0 ? ng[1][1] : ng[0][1]);

  // ---- The allowable moments and shears of the design sheets by hand.
  {
    // The printed allowable stresses (N/mm2): the bars by their list number, long-term
    // tension and shear reinforcement, short-term the same.
    std::map<int, std::vector<double>> steel;
    for (const std::string& l : lines_of(all, "＊ 鉄 筋 許 容 応 力 度 ＊")) {
      const std::vector<std::string> w = words(l);
      if (w.size() == 6 && std::regex_match(w[0], std::regex("\\d+")))
        steel[std::stoi(w[0])] = {std::stod(w[2]) / 100, std::stod(w[3]) / 100, std::stod(w[4]) / 100, std::stod(w[5]) / 100};
    }
    int moments = 0, shears = 0;
    for (const sheet& s : sheets) {
      if (s.capacity) continue;
      ASSERT_EQ(beam_rec.count(s.label), 1u) << s.label;
      const kw_gdaw_rec& g = beam_rec[s.label];
      ASSERT_EQ(steel.count(g.head.main_mat + 1), 1u) << s.label << ": main bars of list number " << g.head.main_mat + 1;
      ASSERT_EQ(steel.count(g.head.stirrup_mat + 1), 1u) << s.label << ": stirrups of list number " << g.head.stirrup_mat + 1;
      ASSERT_EQ(concrete.count(g.head.conc + 1), 1u) << s.label << ": concrete of list number " << g.head.conc + 1;
      const std::vector<double>& main = steel[g.head.main_mat + 1];
      const double fc[2] = {concrete[g.head.conc + 1][1], concrete[g.head.conc + 1][3]};
      const double fs[2] = {concrete[g.head.conc + 1][2], concrete[g.head.conc + 1][4]};
      const std::vector<double>& shear = steel[g.head.stirrup_mat + 1];
      ASSERT_EQ(s.top.size(), 3u) << s.label;
      ASSERT_EQ(s.legs.size(), 3u) << s.label;
      for (size_t p = 0; p < 3; ++p) {
        const double b = s.row.at("b (cm)")[p], D = s.row.at("D (cm)")[p], d = s.row.at("d (cm)")[p];
        const double j = 7.0 / 8.0 * d;
        EXPECT_NEAR(s.row.at("j (cm)")[p], j, 0.051) << s.label << " position " << p;
        // Bars of one row on each face at the same depth: the sheet's d serves both faces.
        const bars& t = s.top[p];
        const bars& u = s.bottom[p];
        if (!t.second && !u.second && t.n > 0 && u.n > 0 && D - d > 0) {
          const double at = t.n * bar_area(t.dia), ab = u.n * bar_area(u.dia);
          const double ma[4] = {s.row.at("長期 Ma 上端引張 (kN･m)")[p], s.row.at("長期 Ma 下端引張 (kN･m)")[p],
                                s.row.at("短期 Ma 上端引張 (kN･m)")[p], s.row.at("短期 Ma 下端引張 (kN･m)")[p]};
          for (int k = 0; k < 4; ++k) {
            if (ma[k] == 0) continue;  // a face the check does not take at this position
            const int term = k / 2;
            const bool top_tension = k % 2 == 0;
            const double want = allowable_moment(b, d, D - d, top_tension ? at : ab, top_tension ? ab : at,
                                                 main[term == 0 ? 0 : 2], fc[term]);
            EXPECT_NEAR(ma[k], want, 0.006 + 0.0005 * want) << s.label << " position " << p << " Ma " << k;
            ++moments;
          }
        }
        // Qa = b j (α fs + 0.5 wft (pw - 0.002)), pw the stirrups' area over b x pitch.
        const double pw = s.legs[p] * bar_area(s.stirrup[p]) / (b * s.pitch[p] / 10.0);
        if (!(pw >= 0.002 && pw <= 0.012)) continue;
        const char* const kQa[4] = {"長期 Qa (kN)", "積雪 Qa (kN)", "短期 Qa 左加力 (kN)", "短期 Qa 右加力 (kN)"};
        const char* const kAlpha[4] = {"α 長期", "α 積雪", "α 左加力", "α 右加力"};
        for (int k = 0; k < 4; ++k) {
          const int term = k == 0 ? 0 : 1;
          const double want = b * j * (s.row.at(kAlpha[k])[p] * fs[term] + 0.5 * shear[term == 0 ? 1 : 3] * (pw - 0.002)) / 10;
          EXPECT_NEAR(s.row.at(kQa[k])[p], want, 0.006 + 0.0005 * want + b * j * fs[term] * 0.0005 / 10)
              << s.label << " position " << p << " " << kQa[k];
          ++shears;
        }
      }
    }
    EXPECT_GT(moments, 0);
    EXPECT_GT(shears, 0);
  }

  // ---- The capacity table: Qun = Ds Fs Fe Qud, the ratios judged at 1.0.
  struct storey_cap {
    double wi, ai, qu[2];
    bool concrete;
    double qun = 0, ratio[2] = {0, 0};
  };
  std::map<std::string, storey_cap> cap;  // "X1F"
  {
    const std::string v = "(-?\\d+\\.\\d+)";
    std::string re = "^\\s*([XY])?\\s+(\\S+)\\s+(WRC|2x4\\+CLT|2x4)";
    for (int i = 0; i < 11; ++i) re += "\\s+" + v;
    re += "\\s+(ＯＫ|ＮＧ)\\s+(ＯＫ|ＮＧ)\\s*$";
    const std::regex row(re);
    std::string dir;
    for (const std::string& l : lines_of(all, "＊ 保 有 水 平 耐 力 判 定 表 ＊")) {
      std::smatch m;
      if (!std::regex_match(l, m, row)) continue;
      if (m[1].matched) dir = m[1].str();
      double x[11];
      for (int i = 0; i < 11; ++i) x[i] = std::stod(m[4 + i]);
      const double qud = x[2], ds = x[3], fs = x[4], fe = x[5], qun = x[6];
      EXPECT_NEAR(qun, ds * fs * fe * qud, 0.006 * qud + 0.011) << l;
      for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(x[9 + k], x[7 + k] / qun, 0.0006 + 0.006 * x[7 + k] / qun / qun) << l;
        EXPECT_EQ(m[15 + k].str(), x[9 + k] >= 1.0 ? "ＯＫ" : "ＮＧ") << l;
      }
      storey_cap& c = cap[dir + m[2].str()];
      c.wi = x[0], c.ai = x[1], c.qu[0] = x[7], c.qu[1] = x[8], c.concrete = m[3].str() == "WRC";
      c.qun = qun, c.ratio[0] = x[9], c.ratio[1] = x[10];
    }
  }
  ASSERT_GE(cap.size(), 2u);
  // Each storey record of the capacity stage has its row in each direction: its capacities
  // and required capacity, and the ratios computed from them.
  {
    int found = 0;
    for (const ckw_kai_rec& k : kai)
      for (int d = 0; d < 2; ++d) {
        if (k.Qun[d][0] <= 0) continue;
        const double ratio[2] = {k.Qu[d][0] / k.Qun[d][0], k.Qu[d][1] / k.Qun[d][0]};
        for (const auto& [key, c] : cap) {
          if (key[0] != (d == 0 ? 'X' : 'Y') || std::fabs(c.qun - k.Qun[d][0]) > 0.006 ||
              std::fabs(c.qu[0] - k.Qu[d][0]) > 0.006 || std::fabs(c.qu[1] - k.Qu[d][1]) > 0.006)
            continue;
          ++found;
          for (int i = 0; i < 2; ++i) EXPECT_NEAR(c.ratio[i], ratio[i], 0.0051) << key;
        }
      }
    EXPECT_EQ(found, static_cast<int>(cap.size())) << "a printed storey row per capacity record and direction";
  }

  // ---- The frame lines' capacity adds up to the concrete storey's, per direction and sense.
  {
    std::map<std::string, double> sum;  // "0X1F": sense, direction, storey
    std::string sense, line;
    for (const std::string& l : lines_of(all, "＊ 通 り 別 耐 力 集 計 表 （壁 式 Ｒ Ｃ） ＊")) {
      std::vector<std::string> w = words(l);
      if (w.size() >= 3 && w[1] == "TO") {
        sense = w[0] == "L" ? "0" : "1";
        w.erase(w.begin(), w.begin() + 3);
      }
      if (w.size() < 10 || !is_number(w.back()) || is_number(w[0]) || sense.empty()) continue;
      if (w.size() == 11) line = w[0];
      const std::string storey = w[w.size() - 10];
      ASSERT_FALSE(line.empty()) << l;
      const std::string dir = y_lines.count(line) ? "X" : "Y";
      sum[sense + dir + storey] += std::stod(w.back());
    }
    int checked = 0;
    for (const auto& [key, c] : cap) {
      if (!c.concrete) continue;
      for (int k = 0; k < 2; ++k) {
        const std::string s = std::to_string(k) + key;
        ASSERT_EQ(sum.count(s), 1u) << s;
        EXPECT_NEAR(sum[s], c.qu[k], 0.011 * 6) << s;
        ++checked;
      }
    }
    EXPECT_GT(checked, 0);
  }

  // ---- The wall quantity against the wall ratios, the weights and the concrete.
  {
    ASSERT_EQ(wall_concretes.size(), 1u) << "the sample's concrete walls of one concrete";
    const int wall_concrete = *wall_concretes.begin();
    ASSERT_EQ(concrete.count(wall_concrete), 1u) << "the walls' concrete " << wall_concrete << " is listed";
    const double fc = concrete[wall_concrete][0];
    const double alpha = fc < 18 ? 1.0 : fc <= 36 ? std::sqrt(18.0 / fc) : std::sqrt(0.5);
    std::map<std::string, std::vector<double>> ratio;  // storey: area, ratio X, ratio Y
    const std::regex r312("^\\s*(\\S+)\\s+((?:-?\\d+\\.\\d+\\s+){6})(ＯＫ|ＮＧ)\\s+((?:-?\\d+\\.\\d+\\s+){1})(-?\\d+\\.\\d+)\\s+(ＯＫ|ＮＧ)\\s*$");
    for (const std::string& l : lines_of(all, "＊ 壁 率 ＊")) {
      std::smatch m;
      if (!std::regex_match(l, m, r312)) continue;
      const std::vector<double> a = numbers(m[2].str());
      ratio[m[1].str()] = {a[0], a[5], std::stod(m[5])};
    }
    const std::regex r311("^\\s*(\\S+)\\s+(-?\\d+\\.\\d+)\\s+(-?\\d+\\.\\d+)\\s+(-?\\d+\\.\\d+)\\s+(ＯＫ|ＮＧ)\\s+(-?\\d+\\.\\d+)\\s+"
                          "(-?\\d+\\.\\d+)\\s+(-?\\d+\\.\\d+)\\s+(ＯＫ|ＮＧ)\\s*$");
    int listed = 0;
    for (const std::string& l : lines_of(all, "＊ 壁 量 の 検 討 （２） ＊")) {
      std::smatch m;
      if (!std::regex_match(l, m, r311)) continue;
      ++listed;
      const std::string st = m[1].str();
      ASSERT_EQ(ratio.count(st), 1u) << st;
      ASSERT_EQ(cap.count("X" + st), 1u) << st;
      const double required = jis.z * cap["X" + st].wi * cap["X" + st].ai * alpha;
      for (int d = 0; d < 2; ++d) {
        const double provided = std::stod(m[2 + 4 * d]);
        // 2.5 N/mm2 on the walls' horizontal area (cm2): kN.
        EXPECT_NEAR(provided, 0.25 * ratio[st][1 + d] * ratio[st][0], 0.0025 * ratio[st][0] + 0.0025 * ratio[st][1 + d] + 0.01)
            << l;
        EXPECT_NEAR(std::stod(m[3 + 4 * d]), required, 0.0006 * required + 0.01) << l;
        EXPECT_NEAR(std::stod(m[4 + 4 * d]), alpha, 0.0006) << l;
        EXPECT_EQ(m[5 + 4 * d].str(), provided >= std::stod(m[3 + 4 * d]) ? "ＯＫ" : "ＮＧ") << l;
      }
    }
    EXPECT_EQ(listed, static_cast<int>(ratio.size()));
    EXPECT_GT(listed, 0);
  }

  // ---- The wind drift on the wind pressure list's storey shears.
  {
    std::map<std::string, double> shear;  // "X3F"
    std::string dir;
    for (const std::string& l : lines_of(all, "＊ 風 圧 力 ＊")) {
      std::vector<std::string> w = words(l);
      if (w.empty()) continue;
      if (w[0] == "Ｘ" || w[0] == "Ｙ") {
        dir = w[0] == "Ｘ" ? "X" : "Y";
        w.erase(w.begin());
      }
      const bool first_row = std::find(w.begin(), w.end(), "屋根") != w.end() || std::find(w.begin(), w.end(), "壁下") != w.end();
      if (!first_row || dir.empty() || w.size() < 10 || !is_number(w.back())) continue;
      shear[dir + w[0]] = std::stod(w.back());
    }
    const std::string v = "(-?\\d+\\.\\d+)";
    const std::regex row("^\\s*([XY])\\s+(\\S+)\\s+" + v + "\\s+" + v + "\\s+" + v + "\\s+" + v +
                         "\\s+1/(\\d+)\\s+1/(\\d+)\\s+(ＯＫ|ＮＧ)\\s*$");
    std::vector<std::pair<std::string, long>> limits;
    for (const std::string& l : lines_of(all, "＊ 層 間 変 形 角 （風 圧 力） ＊")) {
      std::smatch m;
      if (!std::regex_match(l, m, row)) continue;
      const std::string key = m[1].str() + m[2].str();
      ASSERT_EQ(shear.count(key), 1u) << key;
      const double q = std::stod(m[3]), k = std::stod(m[4]), h = std::stod(m[5]), delta = std::stod(m[6]);
      EXPECT_NEAR(q, shear[key], 0.011) << l;
      EXPECT_NEAR(delta, q / k, 0.0006 + 0.006 * q / k / k) << l;
      const long n = std::stol(m[7]), limit = std::stol(m[8]);
      if (delta >= 0.1) {
        EXPECT_NEAR(static_cast<double>(n), h / delta, h / delta * 0.0006 / delta + 1) << l;
      }
      EXPECT_EQ(m[9].str(), n >= limit ? "ＯＫ" : "ＮＧ") << l;
      limits.emplace_back(m[1].str(), limit);
    }
    ASSERT_GE(limits.size(), 2u);
    for (size_t i = 0; i < limits.size(); ++i) {
      const bool lowest = i + 1 == limits.size() || limits[i + 1].first != limits[i].first;
      EXPECT_EQ(limits[i].second, lowest ? 2000 : 150) << i;
    }
  }
  wfc_closeall();

  pages_match_references(pdf, pages, "checks-sample4-");
}

TEST(CheckSamples, TwoByFourSampleWindPressureAndMessages) {
  kobu_test::TempRoot root;
  // Wind pressure, warnings, calculation summary.
  const std::string pdf = print_sample_items(root, 3, " 105 159 160");
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;
  for (const char* heading : {"ワ ー ニ ン グ メ ッ セ ー ジ", "計 算 終 了 メ ッ セ ー ジ"})
    EXPECT_NE(all.find(heading), std::string::npos) << heading;

  // A storey's first row: Z q Kz Cf Zb α H, its part, q Cf, A, P, wind force, storey shear;
  // a further part's row: Z q Kz Cf, its part, q Cf, A, P.
  struct storey {
    std::string dir;
    double force, shear, sum_p;
  };
  std::vector<storey> st;
  std::string dir;
  int parts = 0;
  for (const std::string& l : lines_of(all, "＊ 風 圧 力 ＊")) {
    std::vector<std::string> w = words(l);
    if (w.empty()) continue;
    if (w[0] == "Ｘ" || w[0] == "Ｙ") dir = w[0];
    // The part is the last word that is no number ("―" stands for a value the list does not
    // give); its row has three or five numbers after it.
    auto value = [](const std::string& x) { return is_number(x) || x == "―"; };
    size_t part = w.size();
    for (size_t i = w.size(); i-- > 0;)
      if (!value(w[i])) {
        part = i;
        break;
      }
    if (part == w.size() || dir.empty()) continue;
    std::vector<double> before, after;
    for (size_t i = 0; i < w.size(); ++i)
      if (value(w[i])) (i < part ? before : after).push_back(w[i] == "―" ? std::nan("") : std::stod(w[i]));
    if (!((before.size() == 7 && after.size() == 5) || (before.size() == 4 && after.size() == 3))) continue;
    const double q = before[1], cf = before[3], qcf = after[0], a = after[1], p = after[2];
    if (std::isfinite(cf)) {
      EXPECT_NEAR(qcf, q * cf, 1.0 + 0.0006 * q) << l;
    }
    EXPECT_NEAR(p, qcf * a / 1000, 0.006 + 0.0006 * p + 0.5 * a / 1000) << l;
    if (after.size() == 5) st.push_back({dir, after[3], after[4], 0});
    ASSERT_FALSE(st.empty()) << l;
    st.back().sum_p += p;
    ++parts;
  }
  ASSERT_GE(st.size(), 4u) << "two storeys in each direction";
  double shear = 0;
  for (size_t i = 0; i < st.size(); ++i) {
    if (i == 0 || st[i].dir != st[i - 1].dir) shear = 0;
    shear += st[i].force;
    EXPECT_NEAR(st[i].force, st[i].sum_p, 0.011 * 2) << st[i].dir << " storey " << i;
    EXPECT_NEAR(st[i].shear, shear, 0.011 * (i + 1)) << st[i].dir << " storey " << i;
  }
  EXPECT_GT(parts, static_cast<int>(st.size()));

  pages_match_references(pdf, pages, "checks-sample3-");
}

}  // namespace
