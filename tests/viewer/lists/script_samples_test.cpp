// The input-condition lists of the shipped samples against the samples' own input scripts:
// the suite installed into a fresh root, the main job entering and calculating sample N from
// samples/sampleN.txt, the installed viewer printing the lists to PDF. The test reads the
// script the job ran and finds in the printed text what it entered:
//   every value the script types into the two-by-four design conditions, the wall-end
//     hardware list, the truss, overhang and basement lists appears in that list's part of
//     the text with the value typed (names as typed, numbers as equal numbers);
//   every wall, opening and beam the script places (a drag from node to node along a grid
//     line with a list entry chosen, on every level switched on, a later placement on the
//     same edge replacing the earlier) is listed by its placement list under its entry
//     number on that storey, grid line and span, and the lists hold no other placement.
// The chapter of sample 3 matches its reference images page by page.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/lists/sample_print.h"
#include "tests/viewer/pdf_check.h"

namespace {

// The lists of the script's commands whose typed values are checked: the command's menu
// and the heading of its list.
struct typed_list {
  int menu, command;
  const char* heading;
};
const typed_list kTyped[] = {
    {1, 6, "＊ 枠 組 壁 工 法 の 判 定 条 件 ＊"}, {3, 5, "＊ 壁 端 部 金 物 リ ス ト ＊"},
    {3, 12, "＊ ト ラ ス ＊"},                     {3, 13, "＊ オ ー バ ー ハ ン グ ＊"},
    {3, 14, "＊ 地 下 室 の 設 計 ＊"},
};
// Values a script types into fields its list does not show: the truss's short-term snow (the
// truss list shows the long-term one).
struct unlisted {
  int sample, menu, command;
  const char* value;
};
const unlisted kUnlisted[] = {{5, 3, 12, "600"}};
bool is_unlisted(int sample, const std::pair<int, int>& menu, const std::string& v) {
  for (const unlisted& u : kUnlisted)
    if (u.sample == sample && u.menu == menu.first && u.command == menu.second && v == u.value) return true;
  return false;
}

// The placing commands: walls, openings, beams.
enum kind : int { WALL, OPENING, BEAM, KINDS };
const char* const kPlaceHeading[KINDS] = {"＊ 壁 リ ス ト の 配 置 ＊", "＊ 開 口 リ ス ト の 配 置 ＊",
                                          "＊ 梁 リ ス ト の 配 置 ＊"};

// One placed edge: the level, the direction (0 along X, on a Y grid line), its grid line and
// span (1-based).
using edge = std::tuple<int, int, int, int>;

// What a sample's script enters, read from the script.
struct script {
  int storeys = 0;
  std::map<std::pair<int, int>, std::vector<std::string>> typed;  // by (menu, command)
  std::map<edge, int> placed[KINDS];                              // edge -> list entry
};

script read_script(const std::string& path) {
  script s;
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::pair<int, int> menu{0, 0};
  std::set<int> levels;
  int entry = 0;
  bool levels_known = false;
  int px = -1, py = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream w(line);
    std::string op;
    w >> op;
    if (op == "dlg_type") {
      int dlg = 0, ctl = 0;
      w >> dlg >> ctl;
      std::string v;
      std::getline(w, v);
      v = std::regex_replace(v, std::regex("^\\s*\"?|\"?\\s*$"), "");
      if (dlg == 120 && ctl == 1086) s.storeys = std::stoi(v);
      s.typed[menu].push_back(v);
    } else if (op == "type") {
      std::string v;
      std::getline(w, v);
      s.typed[menu].push_back(std::regex_replace(v, std::regex("^\\s+|\\s+$"), ""));
    } else if (op == "menu") {
      w >> menu.first >> menu.second;
      entry = 0;
    } else if (op == "level") {
      // Text row r of the level list shows level storeys + 2 - r (the top level on row 2);
      // at the start the top level alone is switched on.
      if (!levels_known) levels = {s.storeys}, levels_known = true;
      int r = 0;
      w >> r;
      const int lv = s.storeys + 2 - r;
      if (!levels.erase(lv)) levels.insert(lv);
    } else if (op == "click") {
      std::string button;
      int slot = 0, x = 0, y = 0;
      w >> button >> slot >> x >> y;
      // The list of slot 4: entry 1 on the row at y 132, each next entry 16 pixels above.
      if (slot == 4 && x == 28) entry = (148 - y) / 16;
    } else if (op == "node") {
      int x = 0, y = 0;
      std::string act;
      w >> x >> y >> act;
      if (act == "press") {
        px = x, py = y;
        continue;
      }
      if (act != "release" || px < 0) continue;
      const int k = menu == std::make_pair(2, 0) ? WALL : menu == std::make_pair(2, 1) ? OPENING
                                                        : menu == std::make_pair(2, 2) ? BEAM : -1;
      if (!levels_known) levels = {s.storeys}, levels_known = true;
      // Along a grid line from node to node (odd lattice numbers are the grid lines): the
      // spans between.
      if (k >= 0 && entry > 0 && (px == x || py == y)) {
        const int dir = py == y ? 0 : 1;
        const int line_no = ((dir == 0 ? y : x) + 1) / 2;
        const int a = std::min(dir == 0 ? px : py, dir == 0 ? x : y), b = std::max(dir == 0 ? px : py, dir == 0 ? x : y);
        for (int lv : levels)
          for (int span = (a + 1) / 2; span <= (b - 1) / 2; ++span) s.placed[k][{lv, dir, line_no, span}] = entry;
      }
      px = py = -1;
    }
  }
  return s;
}

// The numbers of a text (whole or decimal).
std::vector<double> all_numbers(const std::string& t) {
  std::vector<double> v;
  static const std::regex num("-?\\d+(\\.\\d+)?");
  for (auto it = std::sregex_iterator(t.begin(), t.end(), num); it != std::sregex_iterator(); ++it)
    v.push_back(std::stod(it->str()));
  return v;
}

std::string part_of(const std::string& all, const std::string& heading) {
  std::string t;
  for (const std::string& l : lines_of(all, heading)) t += l + "\n";
  return t;
}

class ScriptSamples : public ::testing::TestWithParam<int> {
 protected:
  kobu_test::TempRoot root;
};

TEST_P(ScriptSamples, ListsShowWhatTheScriptEnters) {
  const int n = GetParam();
  const std::string path = kobu_test::source_dir() + "/samples/sample" + std::to_string(n) + ".txt";
  const script s = read_script(path);
  ASSERT_GT(s.storeys, 0);
  // The chapter of the input conditions: the masters (lumber, stress factors, nails,
  // sheathing, sizes, hardware, one-face performance, fixed loads, CLT panels and laminae),
  // the design conditions, the member lists, the special members, the placements, the stress
  // factors of the conditions, the tie rods and the CLT lists.
  const std::string pdf =
      print_sample_items(root, n, " 0 1 2 3 4 7 8 9 14 15 77 78 79 80 81 82 83 84 85 86 87 88 93 269 273 274");
  int pages = 0;
  const std::string all = all_pages_text(pdf, pages);
  ASSERT_GT(pages, 0) << pdf;

  for (const typed_list& t : kTyped) {
    const auto it = s.typed.find({t.menu, t.command});
    if (it == s.typed.end()) continue;
    const std::string part = part_of(all, t.heading);
    EXPECT_FALSE(part.empty()) << t.heading;
    const std::vector<double> printed = all_numbers(part);
    for (const std::string& v : it->second) {
      if (is_unlisted(n, it->first, v)) continue;
      if (std::regex_match(v, std::regex("-?\\d+(\\.\\d+)?"))) {
        const double d = std::stod(v);
        bool found = false;
        for (double p : printed) found = found || std::fabs(p - d) <= 1e-9 * (1 + std::fabs(d));
        EXPECT_TRUE(found) << t.heading << ": " << v << " typed, not printed\n" << part;
      } else {
        EXPECT_NE(part.find(v), std::string::npos) << t.heading << ": " << v << " typed, not printed\n" << part;
      }
    }
  }

  // The names of the storeys and grid lines the placement lists print.
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  const std::vector<wkai_rec> kai = wfc_read_all<wkai_rec>(WF_WKAI);
  const std::vector<wspn_rec> xs = wfc_read_all<wspn_rec>(WF_WSPX), ys = wfc_read_all<wspn_rec>(WF_WSPY);
  wfc_closeall();
  auto storey_name = [&](int k, int level) {
    // Walls and openings name the storey standing on the level, beams the level itself.
    const int row = k == BEAM ? s.storeys - level : s.storeys - level + 1;
    if (row < 0 || row >= static_cast<int>(kai.size())) return std::string("?");
    return k == BEAM ? trimmed(kai[static_cast<size_t>(row)].beam_level, sizeof kai[0].beam_level)
                     : trimmed(kai[static_cast<size_t>(row)].storey, sizeof kai[0].storey);
  };
  auto line_name = [&](int dir, int line_no) {
    const std::vector<wspn_rec>& t = dir == 0 ? ys : xs;
    if (line_no < 1 || line_no > static_cast<int>(t.size())) return std::string("?");
    return trimmed(t[static_cast<size_t>(line_no - 1)].name, sizeof t[0].name);
  };
  static const std::regex place_line("^\\s*(\\d+)\\s.*\\s(\\S+)\\s+(\\S+)\\s*-\\s*(\\d+)\\s*$");
  for (int k = 0; k < KINDS; ++k) {
    std::set<std::tuple<int, std::string, std::string, int>> want, got;
    for (const auto& [e, entry] : s.placed[k])
      want.insert({entry, storey_name(k, std::get<0>(e)), line_name(std::get<1>(e), std::get<2>(e)), std::get<3>(e)});
    for (const std::string& l : lines_of(all, kPlaceHeading[k])) {
      std::smatch m;
      if (std::regex_match(l, m, place_line)) got.insert({std::stoi(m[1]), m[2], m[3], std::stoi(m[4])});
    }
    if (k == WALL) {
      EXPECT_FALSE(want.empty()) << kPlaceHeading[k];
    }
    for (const auto& w : want)
      EXPECT_EQ(got.count(w), 1u) << kPlaceHeading[k] << ": entry " << std::get<0>(w) << " on " << std::get<1>(w) << " "
                                  << std::get<2>(w) << "-" << std::get<3>(w) << " not listed";
    for (const auto& g : got)
      EXPECT_EQ(want.count(g), 1u) << kPlaceHeading[k] << ": entry " << std::get<0>(g) << " on " << std::get<1>(g) << " "
                                   << std::get<2>(g) << "-" << std::get<3>(g) << " listed, not placed by the script";
  }
  if (n == 3) pages_match_references(pdf, pages, "inputs-sample3-");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScriptSamples, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "Sample" + std::to_string(i.param); });

}  // namespace
