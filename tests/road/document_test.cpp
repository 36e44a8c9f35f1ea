// The submission document of every sample as a reviewer reads it, through the installed
// programs: the main job enters and calculates the sample, the installed viewer prints the
// submission document again with its page extents recorded (script verb extents: every word
// and every drawing of a page, box by box), and both are read here.
//
// The text: no column heading that is a field's byte number ("値 24", "力 40"), no sentinel
// printed as a value (the pile position 9999999, a bar pitch of 999 mm and more), no signed
// zero ("-0.00"), no 0.0 where a pile sheet gives a capacity.
// The boxes: nothing outside its page's printable area, no word over another word, no figure's
// line or fill over a text of the page grid (its legends, titles and headings), and no figure
// page that shows nothing but its grid and rulers, or a diagram page without a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/suite_install.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/pdf_check.h"

namespace {

struct box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
};
// A drawing of a page: its kind (g a word on the page grid, t a figure's word, r a grid rule,
// l a figure's line, f a filled shape, i a picture), its box, its text.
struct mark {
  char kind = 0;
  box b;
  std::string text;
};
struct page {
  int n = 0;
  double w = 0, h = 0;
  std::vector<mark> marks;
};

std::vector<page> read_extents(const std::string& all) {
  std::vector<page> pages;
  std::istringstream in(all);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("page ", 0) == 0) {
      page p;
      std::sscanf(l.c_str(), "page %d %lf %lf", &p.n, &p.w, &p.h);
      pages.push_back(p);
      continue;
    }
    mark m;
    int used = 0;
    if (pages.empty() || std::sscanf(l.c_str(), "%c %lf %lf %lf %lf%n", &m.kind, &m.b.x0, &m.b.y0, &m.b.x1, &m.b.y1, &used) < 5)
      continue;
    if (used < static_cast<int>(l.size())) m.text = l.substr(static_cast<size_t>(used) + 1);
    pages.back().marks.push_back(m);
  }
  return pages;
}

// Two words stand over each other by more than a quarter of the thinner one's height each way
// (lines set closer than their height are not over each other).
bool over(const box& a, const box& b) {
  const double tol = 0.25 * std::min({a.w(), a.h(), b.w(), b.h()});
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > tol && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > tol;
}

// A figure's line or fill that crosses a word's box (by more than half a unit).
bool crosses(const mark& d, const box& t) {
  const box r{t.x0 + 0.5, t.y0 + 0.5, t.x1 - 0.5, t.y1 - 0.5};
  if (d.kind == 'f') return std::min(d.b.x1, r.x1) > std::max(d.b.x0, r.x0) && std::min(d.b.y1, r.y1) > std::max(d.b.y0, r.y0);
  // A line: its two ends are corners of its box; either diagonal.
  const auto hits = [&](double ax, double ay, double bx, double by) {
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {ax - r.x0, r.x1 - ax, ay - r.y0, r.y1 - ay};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      const double u = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, u);
      else t1 = std::min(t1, u);
      if (t0 > t1) return false;
    }
    return true;
  };
  return hits(d.b.x0, d.b.y0, d.b.x1, d.b.y1) || hits(d.b.x0, d.b.y1, d.b.x1, d.b.y0);
}

// The words of the rulers and grids: grid-line names, spans in mm, storey and level names.
bool axis_word(const std::string& t) {
  static const std::regex re("^([XY]\\d+|\\d{3,5}|\\d*F|RF|PH\\d*F?|B\\d*F?)$");
  return std::regex_match(t, re);
}

class Document : public ::testing::TestWithParam<int> {
 protected:
  kobu_test::TempRoot root;

  // The job on the sample, then the viewer printing the submission document again with its
  // extents: the PDF's host path, its page texts and the extents.
  void print(std::string& pdf, std::vector<std::string>& texts, std::vector<page>& pages) {
    const std::string inst = root.host() + "/c/KOBU";
    ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
    const std::vector<std::string> env = {"env", "-u", "DISPLAY", "-u", "KOBU_SCRIPT", "-u", "KOBU_SCRIPT_KOBUVIEW",
                                          "KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=120"};
    std::string out;
    std::vector<std::string> job = env;
    job.insert(job.end(), {inst + "/kobujob", inst + "/samples/sample" + std::to_string(GetParam()) + ".txt"});
    ASSERT_EQ(pdf_check::run(job, out), 0) << out;
    const std::string extents = root.host() + "/extents.txt", script = root.host() + "/print.txt";
    kobu_test::TempRoot::write_file(script, "extents \"" + extents + "\"\nselect submission 1\nprint submission\nclose 0\n");
    std::vector<std::string> view = env;
    view.back() = "KOBU_SCRIPT=" + script;
    view.insert(view.end(), {inst + "/kobuview", "1"});
    ASSERT_EQ(pdf_check::run(view, out), 0) << out;
    pdf = root.host("C:\\KOBUDATA\\zd001\\PRINT002.PDF");
    texts = pdf_check::page_texts(pdf);
    pages = read_extents(kobu_test::TempRoot::read_file(extents));
    ASSERT_FALSE(pages.empty()) << "no page extents recorded";
    ASSERT_EQ(static_cast<int>(pages.size()), pdf_check::pages(pdf)) << "every page is drawn on";
  }
};

// The text of every page.
void check_text(const std::string& s, const std::vector<std::string>& texts) {
  const struct {
    const char* what;
    std::regex re;
  } kFaults[] = {
      {"a heading that is a field's byte number", std::regex("(^|\\s)(値|力) \\d+")},
      {"the pile position's sentinel", std::regex("9999999")},
      {"a bar pitch no bar reaches", std::regex("@\\s*(999|\\d{4,})(?![\\d.])")},
      {"a signed zero", std::regex("(^|[^\\w.])-0(\\.0+)?(?![\\d.])")},
  };
  for (size_t p = 0; p < texts.size(); ++p) {
    std::istringstream in(texts[p]);
    for (std::string l; std::getline(in, l);)
      for (const auto& f : kFaults)
        if (std::regex_search(l, f.re)) ADD_FAILURE() << s << " page " << p + 1 << ": " << f.what << ": " << l;
  }
  // The pile sheets: the ground's capacity of the master's sheet, the capacities of the pile
  // list's sizes and of the bearing table show a value or "－", never a capacity of 0.0.
  const std::regex zero("(^|\\s)0\\.0(\\s|$)");
  const std::regex size_row("^\\s*\\d{1,2}\\s+\\*?\\s*\\d+(\\.\\d)?\\s+\\d+(\\.\\d)?\\s+(\\S+)\\s+(\\S+)\\s");
  const std::regex bearing_row("^\\s*\\d+\\.\\d(\\(\\d+\\.\\d\\))?\\s+\\d+\\s+.*?(\\s\\d+){3}((\\s+\\S+){8})\\s*$");
  for (size_t p = 0; p < texts.size(); ++p) {
    const bool list = texts[p].find("＊ 杭リスト ＊") != std::string::npos;
    const bool table = texts[p].find("鉛直支持力表") != std::string::npos;
    std::istringstream in(texts[p]);
    for (std::string l; std::getline(in, l);) {
      std::smatch m;
      if (l.find("地盤許容支持力") != std::string::npos && std::regex_search(l, zero))
        ADD_FAILURE() << s << " page " << p + 1 << ": a capacity of 0.0: " << l;
      if (list && std::regex_search(l, m, size_row) && (m[3] == "0.0" || m[4] == "0.0"))
        ADD_FAILURE() << s << " page " << p + 1 << ": a pile list's capacity of 0.0: " << l;
      if (table && std::regex_search(l, m, bearing_row) && std::regex_search(m[4].str(), zero))
        ADD_FAILURE() << s << " page " << p + 1 << ": a bearing capacity of 0.0: " << l;
    }
  }
}

// The boxes of every page.
void check_boxes(const std::string& s, const std::vector<std::string>& texts, const std::vector<page>& pages) {
  constexpr double kTol = 1.0;  // device units (300 dpi)
  int figure_pages = 0;
  for (const page& p : pages) {
    const std::string at = s + " page " + std::to_string(p.n) + ": ";
    std::vector<const mark*> words, grid, drawn;
    for (const mark& m : p.marks) {
      if (m.b.x0 < -kTol || m.b.y0 < -kTol || m.b.x1 > p.w + kTol || m.b.y1 > p.h + kTol)
        ADD_FAILURE() << at << m.kind << " [" << m.b.x0 << ", " << m.b.y0 << ", " << m.b.x1 << ", " << m.b.y1
                      << "] outside the printable area " << p.w << " x " << p.h << " " << m.text;
      if (m.kind == 'g' || m.kind == 't') words.push_back(&m);
      if (m.kind == 'g') grid.push_back(&m);
      if (m.kind == 'l' || m.kind == 'f') drawn.push_back(&m);
    }
    std::sort(words.begin(), words.end(), [](const mark* a, const mark* b) { return a->b.x0 < b->b.x0; });
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t j = i + 1; j < words.size() && words[j]->b.x0 < words[i]->b.x1; ++j)
        if (over(words[i]->b, words[j]->b)) ADD_FAILURE() << at << "\"" << words[i]->text << "\" over \"" << words[j]->text << "\"";
    for (const mark* d : drawn)
      for (const mark* g : grid)
        if (crosses(*d, g->b)) ADD_FAILURE() << at << "a figure's " << (d->kind == 'l' ? "line" : "fill") << " over \"" << g->text << "\"";
    // A figure page (one with a figure's text): something of a figure beyond its grid and
    // rulers. A text's white ground is part of its text.
    const auto ground = [&](const mark& f) {
      return std::any_of(p.marks.begin(), p.marks.end(), [&](const mark& t) {
        return t.kind == 't' && std::fabs(t.b.x0 - f.b.x0) < 3 && t.b.y0 >= f.b.y0 - 3 && t.b.y1 <= f.b.y1 + 3;
      });
    };
    int figure = 0, values = 0, fills = 0;
    for (const mark& m : p.marks) {
      if (m.kind == 't') ++figure;
      if (m.kind == 't' && !axis_word(m.text)) ++values;
      if (m.kind == 'f' && !ground(m)) ++fills;
    }
    if (figure == 0) continue;
    ++figure_pages;
    const std::string& t = texts[static_cast<size_t>(p.n - 1)];
    const std::string title = t.substr(0, t.find('\n'));
    if (values == 0 && fills == 0) ADD_FAILURE() << at << "a figure page with its grid alone: " << title;
    for (const char* diagram : {"ﾓｰﾒﾝﾄ図", "モーメント図", "応力図", "Ｃ,Ｍｏ,Ｑ図", "検定比図"})
      if (title.find(diagram) != std::string::npos && values == 0) ADD_FAILURE() << at << "a diagram without a value: " << title;
  }
  EXPECT_GT(figure_pages, 0);
}

TEST_P(Document, ReadsAsCalculatedAndHoldsItsDrawingsApart) {
  std::string pdf;
  std::vector<std::string> texts;
  std::vector<page> pages;
  ASSERT_NO_FATAL_FAILURE(print(pdf, texts, pages));
  const std::string s = "sample " + std::to_string(GetParam());
  check_text(s, texts);
  check_boxes(s, texts, pages);
}

INSTANTIATE_TEST_SUITE_P(Samples, Document, ::testing::Values(1, 2, 3, 4, 5, 6, 7),
                         [](const ::testing::TestParamInfo<int>& i) { return "Sample" + std::to_string(i.param); });

}  // namespace
