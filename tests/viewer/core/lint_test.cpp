// The template lint: each finding on a small template, and every installed template of the
// template folder checked against the field schema of its codes.
#include <gtest/gtest.h>

#include <filesystem>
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
  EXPECT_TRUE(template_lint(729, good, &kinds).empty());
  EXPECT_TRUE(template_lint(729, good, nullptr).empty());
  // Kinds and count against the builder's schema.
  const std::vector<int16_t> other = {1, 2, 4};
  const auto k = template_lint(729, good, &other);
  EXPECT_TRUE(has(k, "fields 2, the list builder writes 3"));
  EXPECT_TRUE(has(k, "field 1 is of kind 3, the list builder writes kind 2"));
  // A refusal of the reader is a finding.
  EXPECT_TRUE(has(template_lint(729, "1\n1\n2.1.\nDDEF\n XX XX\nEND\n", nullptr), "more X runs"));
  // A hidden numeric field in a single form; a hidden text field is fine.
  EXPECT_TRUE(has(template_lint(729, "2\n1\n1.0.0.\n2.0.\nDDEF\n T\nEND\n", nullptr), "hidden numeric field 1"));
  EXPECT_FALSE(has(template_lint(729, "1\n1\n1.0.0.\nDDEF\n T\nYEND\n", nullptr), "hidden"));
  // Patched lines that the template lacks.
  EXPECT_TRUE(has(template_lint(123, "0\n1\nDDEF\n a\nEND\n", nullptr), "patched line 4"));
  // The axial total of code 123 and the limit of code 133 go behind the text of their line:
  // a line that ends before the column would hide them.
  EXPECT_TRUE(has(template_lint(123, "0\n1\nDDEF\n1\n2\n3\n4\n5\nEND\n", nullptr), "patched line 4 ends before column 94"));
  const std::string reach = "0\n1\nDDEF\n1\n2\n3\n4\n" + std::string(94, ' ') + "T\nEND\n";
  EXPECT_TRUE(template_lint(123, reach, nullptr).empty());
  EXPECT_TRUE(has(template_lint(133, reach, nullptr), "patched line 4 ends before column 113"));
  // Two records a row wider than 82 columns.
  const std::string wide = "1\n2\n1.0.1.\nDDEF\n" + std::string(90, '-') + "\nHEND\n|XX|\n" +
                           std::string(84, '-') + "\nEND\n";
  const auto w = template_lint(729, wide, nullptr);
  EXPECT_TRUE(has(w, "data rule ends at 84"));
  EXPECT_TRUE(has(w, "page line 0 is wider than 82"));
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

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(Lint, InstalledTemplates) {
  const std::filesystem::path dir = std::filesystem::path(kobu_test::source_dir()) / "viewer/templates";
  std::ifstream sf(dir / "schema.txt");
  ASSERT_TRUE(sf) << "viewer/templates/schema.txt";
  std::stringstream ss;
  ss << sf.rdbuf();
  std::vector<std::string> problems;
  const auto schema = field_schema_parse(ss.str(), &problems);
  const auto variants = variant_schema_parse(ss.str(), &problems);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
  for (int i = 0; i < VIEW_ITEMS; ++i)
    for (const std::string& n : template_names(i)) {
      std::filesystem::path file;
      for (const auto& e : std::filesystem::directory_iterator(dir))
        if (lower(e.path().filename().string()) == lower(n)) file = e.path();
      if (file.empty()) continue;  // listed as not written (the item table's test checks)
      std::ifstream t(file, std::ios::binary);
      std::stringstream ts;
      ts << t.rdbuf();
      const int16_t code = outlst(i).code;
      const auto it = schema.find(code);
      const auto vt = variants.find(lower(n));
      const std::vector<int16_t>* kinds =
          vt != variants.end() ? &vt->second : it == schema.end() ? nullptr : &it->second;
      // The sources are UTF-8; the installation holds them as CP932, and so does the lint.
      const std::string installed = plat_utf8_to_cp932(ts.str());
      for (const std::string& p : template_lint(code, installed, kinds))
        ADD_FAILURE() << n << " (code " << code << "): " << p;
    }
}

}  // namespace
