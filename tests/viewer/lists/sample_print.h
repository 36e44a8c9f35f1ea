// The shipped samples through the installed programs: the suite installed into a fresh root
// folder, the main job entering and calculating sample `number`, the installed viewer
// printing the items (" 99 101 ...") in the submission order to PDF; and the readers of the
// printed text.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/plat_text.h"
#include "tests/support/suite_install.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/pdf_check.h"

// The host path of the PDF: the job printed the submission document first (PRINT001.PDF),
// this print is the next.
inline std::string print_sample_items(kobu_test::TempRoot& root, int number, const std::string& items) {
  const std::string inst = root.host() + "/c/KOBU";
  std::string out;
  EXPECT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
  const std::vector<std::string> env = {"env", "-u", "DISPLAY", "-u", "KOBU_SCRIPT", "-u", "KOBU_SCRIPT_KOBUVIEW",
                                        "KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=120"};
  std::vector<std::string> job = env;
  job.insert(job.end(), {inst + "/kobujob", inst + "/samples/sample" + std::to_string(number) + ".txt"});
  EXPECT_EQ(pdf_check::run(job, out), 0) << out;
  const std::string script = root.host() + "/print.txt";
  kobu_test::TempRoot::write_file(script, "print submission" + items + "\nclose 0\n");
  std::vector<std::string> view = env;
  view.back() = "KOBU_SCRIPT=" + script;
  view.insert(view.end(), {inst + "/kobuview", "1"});
  EXPECT_EQ(pdf_check::run(view, out), 0) << out;
  return root.host("C:\\KOBUDATA\\zd001\\PRINT002.PDF");
}

// Each page of the PDF against its reference image tests/viewer/lists/ref/<prefix><page>.png,
// and no reference of the prefix left over.
inline void pages_match_references(const std::string& pdf, int pages, const std::string& prefix) {
  for (int p = 1; p <= pages; ++p) {
    const std::string name = prefix + std::to_string(p);
    pdf_check::matches_reference(pdf_check::render(pdf, p, 50, name), "lists", name);
  }
  int refs = 0;
  for (const auto& e : std::filesystem::directory_iterator(kobu_test::source_dir() + "/tests/viewer/lists/ref"))
    refs += e.path().filename().string().rfind(prefix, 0) == 0;
  EXPECT_EQ(refs, pages) << "reference images of " << prefix;
}

// The text of every page of the PDF (pdftotext's layout); pages gets the page count, 0 or
// less when there is no such document.
inline std::string all_pages_text(const std::string& pdf, int& pages) {
  pages = std::filesystem::exists(pdf) ? pdf_check::pages(pdf) : 0;
  std::string all;
  for (int p = 1; p <= pages; ++p) all += pdf_check::text(pdf, p);
  return all;
}

// ---- Reading the printed text --------------------------------------------------------------

// A fixed-size CP932 text of a record in UTF-8, without its trailing blanks.
inline std::string trimmed(const char* p, size_t n) {
  std::string s = plat_cp932_to_utf8(std::string(p, strnlen(p, n)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The lines of every part of the text that starts at the heading (a list continued on later
// pages repeats its heading), each part up to the next heading "＊ ".
inline std::vector<std::string> lines_of(const std::string& all, const std::string& heading) {
  std::vector<std::string> out;
  for (size_t a = all.find(heading); a != std::string::npos; a = all.find(heading, a + 1)) {
    const size_t b = all.find("\n＊ ", a + heading.size());
    std::istringstream in(all.substr(a, b == std::string::npos ? std::string::npos : b - a));
    for (std::string l; std::getline(in, l);) out.push_back(l);
  }
  return out;
}

// The decimal numbers of a text, in order.
inline std::vector<double> numbers(const std::string& s) {
  std::vector<double> v;
  static const std::regex num("-?\\d+\\.\\d+");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), num); it != std::sregex_iterator(); ++it)
    v.push_back(std::stod(it->str()));
  return v;
}

// The number after "label =" in the text; NaN when there is none.
inline double heading_value(const std::string& all, const std::string& label) {
  std::smatch m;
  const std::regex re(label + "\\s*=\\s*(-?\\d+\\.\\d+)");
  return std::regex_search(all, m, re) ? std::stod(m[1]) : std::nan("");
}
