// The template lint: each finding on a small template, and every installed template of the
// template folder checked against the field schema of its codes.
#include <gtest/gtest.h>
#include <strings.h>

#include <filesystem>
#include <functional>
#include <set>
#include <fstream>
#include <sstream>

#include "platform/plat_text.h"
#include "tests/support/temp_root.h"
#include "viewer/core/items.h"
#include "viewer/core/lint.h"

namespace {

bool has(const std::vector<std::string>& v, const std::string& part) {
  for (const std::string& s : v)
    if (s.find(part) != std::string::npos) return true;
  return false;
}

TEST(Lint, FindingsOfSmallTemplates) {
  const std::string good = "2\n1\n1.0.1.\n3.2.\nDDEF\n NAME XXXX VALUE XXX.X\nEND\n";
  const std::vector<int16_t> kinds = {1, 3};
  EXPECT_TRUE(template_lint(50, good, &kinds).empty());
  EXPECT_TRUE(template_lint(50, good, nullptr).empty());
  // Kinds and count against the builder's schema.
  const std::vector<int16_t> other = {1, 2, 4};
  const auto k = template_lint(50, good, &other);
  EXPECT_TRUE(has(k, "fields 2, the list builder writes 3"));
  EXPECT_TRUE(has(k, "field 1 is of kind 3, the list builder writes kind 2"));
  // A hidden text field is fine in a repeated form.
  EXPECT_FALSE(has(template_lint(50, "1\n1\n1.0.0.\nDDEF\n T\nYEND\n", nullptr), "hidden"));
  // Two records a row wider than 82 columns.
  const std::string wide = "1\n2\n1.0.1.\nDDEF\n" + std::string(90, '-') + "\nHEND\n|XX|\n" +
                           std::string(84, '-') + "\nEND\n";
  const auto w = template_lint(50, wide, nullptr);
  EXPECT_TRUE(has(w, "data rule ends at 84"));
  EXPECT_TRUE(has(w, "line 5: two records a row, but page line 0 is wider than 82"));
}

// Page lines of a template: n lines, line j given by at(j) (a blank line where it gives "").
std::string page_lines(int n, const std::function<std::string(int)>& at = nullptr) {
  std::string t;
  for (int j = 0; j < n; ++j) t += (at ? at(j) : std::string()) + (at && !at(j).empty() ? "" : " .") + "\n";
  return t;
}

// Each kind of finding on one small broken template, named with the line of the file that
// holds the fault.
TEST(Lint, EachFaultNamesItsFileLine) {
  const std::string c594 = std::string(94, ' ') + "T";
  struct broken {
    const char* what;
    int16_t code;
    std::string text;
    const char* finding;
  };
  const broken cases[] = {
      {"more X runs than fields", 50, "1\n1\n2.1.\nDDEF\n XX XX\nEND\n", "line 6: refused"},
      {"a line wider than the page", 50, ":c\n0\n1\nDDEF\n" + std::string(199, 'a') + "\nEND\n",
       "line 5 is 199 columns wide"},
      {"a hidden numeric field", 50, "2\n1\n1.0.0.\n2.0.\nDDEF\n T\nEND\n", "line 4: hidden numeric field 1"},
      {"a patched line missing", 123, "0\n1\nDDEF\n a\nEND\n", "patched line 4 is not among"},
      {"a patched line too short", 123, "0\n1\nDDEF\n1\n2\n3\n4\n5\nEND\n",
       "line 8: patched line 4 ends before column 94"},
      {"a limit behind its line", 133, "0\n1\nDDEF\n1\n2\n3\n4\n" + c594 + "\nEND\n",
       "line 8: patched line 4 ends before column 113"},
      {"a sheet heading too short", 156, "0\n1\nDDEF\n head\nEND\n", "line 4: patched line 0 ends before column 27"},
      {"no room for the route 2 remark", 185, "1\n1\n1.0.1.\nDDEF\n" + std::string(170, 'a') + "\nHEND\n|X|\nEND\n",
       "line 5: page line 0 leaves no room for the route 2 remark"},
      {"no line for the wall quantity factor", 729, "0\n1\nDDEF\n a\nEND\n",
       "page line 5, which the wall quantity factor follows, is missing"},
      {"an end message field off its lines", 159,
       "16\n1\n" + [] {
         std::string d;
         for (int f = 0; f < 16; ++f) d += "1.0." + std::to_string(f + 1) + ".1.\n";
         return d;
       }() + "DDEF\n" + page_lines(20, [](int j) { return j == 2 ? std::string(" XX XX XX XX XX XX XX XX XX XX XX XX XX XX XX XX") : std::string(); }) + "END\n",
       "line 17: field 14 stands on page line 2, not on lines 13-14"},
      {"page lines past the page at heading row 5", 50, "0\n1\nDDEF\n" + page_lines(62) + "END\n",
       "line 65: with the heading on row 5 the page lines pass the 69-row page"},
      {"a list whose first record passes the page at heading row 2", 50,
       "1\n1\n1.0.1.\nDDEF\n" + page_lines(62) + "HEND\n|X|\n|  |\nEND\n",
       "line 66: with the heading on row 2 the page lines and a record pass"},
  };
  for (const broken& b : cases) {
    const auto found = template_lint(b.code, b.text, nullptr);
    EXPECT_TRUE(has(found, b.finding)) << b.what << ": " << (found.empty() ? "no finding" : found.front());
  }
  // A heading naming a record's byte, alone or after a bar; a quantity with 値 or 力 in its
  // name is none.
  for (const char* h : {" かぶり  値 24", "|値 636 |", " 力 40, 44"})
    EXPECT_TRUE(has(template_lint(50, std::string("0\n1\nDDEF\n") + sj(h) + "\nEND\n", nullptr), "line 4: a heading names a byte"))
        << h;
  for (const char* h : {" Ｎ値 10", " 圧力 2", " 値の単位 kN"})
    EXPECT_TRUE(template_lint(50, std::string("0\n1\nDDEF\n") + sj(h) + "\nEND\n", nullptr).empty()) << h;
  // Just inside: 61 page lines reach row 68 with the heading on row 5; a list of 58 page lines
  // and its first record end on row 66.
  EXPECT_TRUE(template_lint(50, "0\n1\nDDEF\n" + page_lines(61) + "END\n", nullptr).empty());
  EXPECT_TRUE(template_lint(50, "1\n1\n1.0.1.\nDDEF\n" + page_lines(58) + "HEND\n|X|\n|  |\nEND\n", nullptr).empty());
}

// Records across keep their rows; the plain lines of notes below them may pass the page, as the
// print carries them to the next page: not when a carried line holds a bar, a record reaches
// a carried row, or the carried lines do not fit below the next page's heading.
TEST(Lint, NotesBelowRecordsAcrossMayPassThePage) {
  // 64 page lines: a label column of 60 lines, then four notes (lines 60-63 pass the page from
  // a heading on row 3 on).
  auto sheet = [](int note_bar, int data_lines, int lines = 64) {
    return "1\n1\n1.0.1.\nDDEF\n" + page_lines(lines, [&](int j) {
             return j == note_bar ? std::string(" |N") : j < 60 ? std::string(" |L|") : std::string(" N");
           }) +
           "TEND\n" + page_lines(data_lines - 2, [](int) { return std::string("|  |"); }) + "|X|\n-----\nEND\n";
  };
  // A record of 61 rows: its closing rule on row 60, above the notes that go on from a heading
  // on row 5.
  EXPECT_TRUE(template_lint(50, sheet(-1, 2), nullptr).empty());
  EXPECT_TRUE(template_lint(50, sheet(-1, 61), nullptr).empty());
  const std::pair<std::string, std::string> cases[] = {
      {sheet(63, 2), "with the heading on row 3 the page lines pass the 69-row page"},
      {sheet(62, 2), "with the heading on row 4 the page lines pass the 69-row page"},
      {sheet(-1, 62), "with the heading on row 5 the page lines pass the 69-row page"},
      {sheet(-1, 2, 128), "with the heading on row 3 the page lines pass the 69-row page"},
  };
  for (const auto& [text, finding] : cases) {
    const auto found = template_lint(50, text, nullptr);
    EXPECT_TRUE(has(found, finding)) << finding << ": " << (found.empty() ? "no finding" : found.front());
  }
}

// A planted fault in the wall list's template: a field the builder does not write, and a
// data line past the page's 198 columns, each found with its line.
TEST(Lint, PlantedFaultsNameTheirLine) {
  const std::vector<int16_t> kinds = {1, 4};
  const std::string ok = ":wall list\n2\n1\n1.0.1.1.\n4.2.0.\nDDEF\n HEAD\nHEND\n|XXXXXX|XXX|\n-------\nEND\n";
  EXPECT_TRUE(template_lint(50, ok, &kinds).empty());
  const std::string extra = ":wall list\n3\n1\n1.0.1.1.\n4.2.0.\n1.3.1.\nDDEF\n HEAD\nHEND\n|XXXXXX|XXX|XX|\nEND\n";
  EXPECT_TRUE(has(template_lint(50, extra, &kinds), "line 6: fields 3, the list builder writes 2"));
  const std::string wide = ":wall list\n2\n1\n1.0.1.1.\n4.2.0.\nDDEF\n HEAD\nHEND\n|XXXXXX|" +
                           std::string(190, ' ') + "XXX|\nEND\n";
  EXPECT_TRUE(has(template_lint(50, wide, &kinds), "line 9 is 202 columns wide, past the 198-column page"));
  const std::vector<int16_t> other = {1, 1};
  EXPECT_TRUE(has(template_lint(50, ok, &other), "line 5: field 1 is of kind 4"));
}

TEST(Lint, SchemaLines) {
  std::vector<std::string> problems;
  const auto s = field_schema_parse("# comment\n729 1 3\n\n727 1 1 2 4\n729 1\n12 5\nx\n", &problems);
  EXPECT_EQ(s.size(), 2u);
  EXPECT_EQ(s.at(727), (std::vector<int16_t>{1, 1, 2, 4}));
  EXPECT_EQ(problems.size(), 3u);  // the repeated code, kind 5, no code
  // Variant lines are the variants' own and pass by the codes' lines.
  problems.clear();
  const std::string text = "729 1\n@Abc.ws 1 1 4\n@abc.WS 1\n@x.ws\n@y.ws 1 7\n";
  EXPECT_EQ(field_schema_parse(text, &problems).size(), 1u);
  EXPECT_TRUE(problems.empty());
  const auto v = variant_schema_parse(text, &problems);
  EXPECT_EQ(v.size(), 1u);
  EXPECT_EQ(v.at("abc.ws"), (std::vector<int16_t>{1, 1, 4}));
  EXPECT_EQ(problems.size(), 3u);  // the repeated template, no kinds, kind 7
}

std::string file_text(const std::filesystem::path& f) {
  std::ifstream t(f, std::ios::binary);
  std::stringstream ts;
  ts << t.rdbuf();
  return ts.str();
}

// Every installed template against the field schema of its codes, as the installation's
// build checks them; findings only those of the known list.
TEST(Lint, InstalledTemplates) {
  const std::filesystem::path dir = std::filesystem::path(kobu_test::source_dir()) / "viewer/templates";
  std::vector<std::string> problems;
  const template_schema schema = template_schema_parse(file_text(dir / "schema.txt"), &problems);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
  EXPECT_FALSE(schema.codes.empty());
  std::vector<std::string> found;
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (strcasecmp(e.path().extension().c_str(), ".ws") != 0) continue;
    ++files;
    // The sources are UTF-8; the installation holds them as CP932, and so does the lint.
    for (const std::string& f : installed_template_lint(n, plat_utf8_to_cp932(file_text(e.path())), schema))
      found.push_back(f);
  }
  EXPECT_EQ(files, 178 + 26);
  for (const std::string& f : lint_unknown(found, file_text(dir / "lint-known.txt"))) ADD_FAILURE() << f;
}

TEST(Lint, KnownFindingsAndFilesOfNoItem) {
  const template_schema schema = template_schema_parse("50 1\n");
  // A file that no item takes; a code without a schema line (the building size's D-1.WS,
  // code 6, has none here), found whatever the case of the name.
  EXPECT_TRUE(has(installed_template_lint("X-99.WS", "0\n1\nDDEF\nEND\n", schema), "X-99.WS: no item of the table"));
  EXPECT_TRUE(has(installed_template_lint("d-1.ws", "0\n1\nDDEF\nEND\n", schema), "has no line in the field schema"));
  const std::vector<std::string> findings = {"A.WS: line 3: x", "B.WS: line 4: y"};
  const auto left = lint_unknown(findings, "# known\nA.WS: line 3: x\nC.WS: line 1: z\n");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0], "B.WS: line 4: y");
  EXPECT_EQ(left[1], "lint-known.txt: a finding no longer found (take it off the list): C.WS: line 1: z");
}

}  // namespace
