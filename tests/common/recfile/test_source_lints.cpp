// The lints of the source tree, each on planted cases and then on the tree itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/afile/pmas.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/found_beam.h"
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

std::vector<std::string> layout_headers() {
  std::vector<std::string> texts;
  for (const std::string& f : source_lint::tree_sources(source_dir()))
    if ((f.rfind("common/recfile/records/", 0) == 0 && f.size() > 2 && f.substr(f.size() - 2) == ".h") ||
        f == "common/afile/pmas.h")
      texts.push_back(read(source_dir() + "/" + f));
  return texts;
}

// The layouts read from the headers' text agree with the compiler's: sizes and the offsets of
// fields of plain, nested and method-carrying records.
TEST(SourceLint, LayoutsOfTheRecordHeadersAgreeWithTheCompiler) {
  ASSERT_FALSE(source_dir().empty()) << "KOBU_SOURCE_DIR is not set";
  const source_lint::record_layouts l = source_lint::parse_layouts(layout_headers());
  ASSERT_GT(l.size(), 150u);
  EXPECT_EQ(l.at("k_psan_rec").size, sizeof(k_psan_rec));
  EXPECT_EQ(l.at("ftverp_rec").size, sizeof(ftverp_rec));
  EXPECT_EQ(l.at("pmas_item").size, sizeof(pmas_item));
  EXPECT_EQ(l.at("pmas_rec").size, sizeof(pmas_rec));
  EXPECT_EQ(l.at("km_gdaw_rec").size, sizeof(km_gdaw_rec));
  EXPECT_EQ(source_lint::named_field_at(l, "k_psan_rec", offsetof(k_psan_rec, Ec)), "Ec");
  EXPECT_EQ(source_lint::named_field_at(l, "k_psan_rec", offsetof(k_psan_rec, corr) + 4), "corr[0][1]");
  EXPECT_EQ(source_lint::named_field_at(l, "k_psan_rec", offsetof(k_psan_rec, ag) + 8), "ag[1][0]");
  EXPECT_EQ(source_lint::named_field_at(l, "k_psan_rec", offsetof(k_psan_rec, res_364)), "");  // unnamed bytes
  EXPECT_EQ(source_lint::named_field_at(l, "pmas_rec", offsetof(pmas_rec, groups) + sizeof(pmas_kind) +
                                                           offsetof(pmas_kind, items) + offsetof(pmas_item, f) + 8),
            "groups[1].items[0].f[2]");
}

// A read by offset of a field the layout names is found, in each form a reader takes; reads
// of unnamed bytes, of records outside the layouts and by computed offsets are not.
TEST(SourceLint, NamedFieldsReadByOffsetInAPlantedFile) {
  const source_lint::record_layouts l = source_lint::parse_layouts(
      {"constexpr int N_ = 2, M_ = 3;\nstruct a_rec {\n  float x;\n  int16_t y[N_];\n  uint8_t res_8[4];\n"
       "  float z[M_ * N_];\n  float size() const { return x; }\n};\n"});
  ASSERT_EQ(l.at("a_rec").size, 36u);
  const std::string planted =
      "float F(const a_rec& r, size_t o);\n"
      "struct reader {\n  const a_rec& r;\n  float F(size_t n) const;\n};\n"
      "void f(const a_rec& p, const b_rec& q, size_t k) {\n"
      "  float v = result_at<float>(p, 0) + F(p, 16);\n"  // x, z[1]
      "  v += F(p, 8) + F(q, 0) + F(p, 16 + k);\n"          // unnamed, not a layout, computed
      "  const reader g{p}, j{p};\n  const at_of<a_rec> h{p};\n"
      "  v += g.F(4) + h.S(6) + g.F(9) + j.F(0);\n"       // y[0], y[1], unnamed, x
      "  // F(p, 0) in a comment\n}\n";
  const std::vector<std::string> want = {
      "viewer/lists/planted.cpp:7: result_at<float>(p, 0) reads a_rec.x by offset",
      "viewer/lists/planted.cpp:7: F(p, 16) reads a_rec.z[1] by offset",
      "viewer/lists/planted.cpp:11: g.F(4) reads a_rec.y[0] by offset",
      "viewer/lists/planted.cpp:11: h.S(6) reads a_rec.y[1] by offset",
      "viewer/lists/planted.cpp:11: j.F(0) reads a_rec.x by offset",
  };
  EXPECT_EQ(source_lint::named_offset_reads("viewer/lists/planted.cpp", planted, l), want);
}

// Fields a record layout names are read by name; offsets are left for the bytes it leaves unnamed.
TEST(SourceLint, NoSourceReadsANamedFieldByOffset) {
  ASSERT_FALSE(source_dir().empty()) << "KOBU_SOURCE_DIR is not set";
  const source_lint::record_layouts l = source_lint::parse_layouts(layout_headers());
  std::vector<std::string> found;
  for (const std::string& f : source_lint::tree_sources(source_dir())) {
    if (f.rfind("tests/", 0) == 0 || f.rfind("bench/", 0) == 0 || f.rfind("fuzz/", 0) == 0) continue;
    for (const std::string& d : source_lint::named_offset_reads(f, read(source_dir() + "/" + f), l)) found.push_back(d);
  }
  std::string shown;
  for (const std::string& d : found) shown += "\n  " + d;
  EXPECT_TRUE(found.empty()) << found.size() << " named fields read by offset:" << shown;
}

}  // namespace
