// The lints of the source tree, each on planted cases and then on the tree itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/recfile/source_lint.h"

namespace {

std::string source_dir() {
  const char* d = std::getenv("KOBU_SOURCE_DIR");
  return d ? d : "";
}

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SourceLint, CodeOnlyBlanksCommentsAndLiterals) {
  const std::string t = "int a = 1; // b = 2\nconst char* s = \"c = 3\"; /* d\n= 4 */ char q = 'x';\n";
  const std::string c = source_lint::code_only(t);
  EXPECT_EQ(c.size(), t.size());
  EXPECT_EQ(c.find("b = 2"), std::string::npos);
  EXPECT_EQ(c.find("c = 3"), std::string::npos);
  EXPECT_EQ(c.find("= 4"), std::string::npos);
  EXPECT_NE(c.find("int a = 1;"), std::string::npos);
  EXPECT_EQ(source_lint::line_of(c, c.find("char q")), 3);
}

// Each way of defining a catalogued number again is named once; numbers that are not work
// files, constants of other meanings and the words in comments and strings are not.
TEST(SourceLint, CatalogueRedefinitionsOfAPlantedFile) {
  const std::string planted =
      "enum { FILE_WKIBO = 6, ID_OK = 1 };\n"                     // named after the file
      "constexpr int kMslbdl = 109;  // MSLBDL\n"                 // named after the file
      "static constexpr int16_t WF_OWN = 22;\n"                   // the catalogue's prefix
      "enum : int { kBars = 102, kRows = 6 };\n"                  // passed as a file below
      "constexpr int kFooting = 64, kWidth = 450;\n"              // passed as a file below
      "constexpr int kStage = 3;\n"                               // a number of another kind
      "const int kSlot = 5;\n"                                    // a number of another kind
      "enum { kOver = 300 };\n"                                   // not a work-file number
      "// constexpr int kWkhan = 43;\n"                           // a comment
      "const char* kText = \"kSnows = 27\";\n"                   // a string
      "void f() { view_read(kBars, 0, r); wfc_rcnt(kFooting); dlg_read_records<rec>(kRows, 1); g(kStage, 1); }\n";
  const std::vector<std::string> found = source_lint::catalogue_redefinitions("viewer/lists/planted.cpp", planted);
  const std::vector<std::string> want = {
      "viewer/lists/planted.cpp:1: FILE_WKIBO = 6 (WKIBO)",
      "viewer/lists/planted.cpp:2: kMslbdl = 109 (MSLBDL)",
      "viewer/lists/planted.cpp:3: WF_OWN = 22 (WKAI)",
      "viewer/lists/planted.cpp:4: kBars = 102 (MTETSU)",
      "viewer/lists/planted.cpp:4: kRows = 6 (WKIBO)",
      "viewer/lists/planted.cpp:5: kFooting = 64 (FTPIL)",
  };
  EXPECT_EQ(found, want);
  // The record headers are where the numbers are defined.
  EXPECT_TRUE(source_lint::catalogue_redefinitions("common/recfile/records/planted.h", planted).empty());
}

// Work-file numbers come from the catalogue's names (WF_*, common/recfile/records/) only.
TEST(SourceLint, NoSourceDefinesACataloguedNumberAgain) {
  ASSERT_FALSE(source_dir().empty()) << "KOBU_SOURCE_DIR is not set";
  const std::vector<std::string> files = source_lint::tree_sources(source_dir());
  ASSERT_GT(files.size(), 1000u);
  std::vector<std::string> found;
  for (const std::string& f : files)
    for (const std::string& d : source_lint::catalogue_redefinitions(f, read(source_dir() + "/" + f))) found.push_back(d);
  std::string shown;
  for (const std::string& d : found) shown += "\n  " + d;
  EXPECT_TRUE(found.empty()) << "work-file numbers defined outside the catalogue's names:" << shown;
}

}  // namespace
