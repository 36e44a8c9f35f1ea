// Checks of printed PDF documents through the poppler tools: pages rendered to PNG and
// compared with checked-in reference images (a missing reference fails; with
// KOBU_UPDATE_REFERENCES=1 the rendering becomes the reference), the words with their grid
// cells, the text and the fonts.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "toolkit/raster.h"
#include "viewer/print/prnjob.h"

namespace pdf_check {

inline std::string shell_quote(const std::string& s) {
  std::string o = "'";
  for (char c : s) o += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return o + "'";
}

// Standard output of a command (argv quoted here), and its exit status.
inline int run(const std::vector<std::string>& argv, std::string& out) {
  std::string cmd;
  for (const std::string& a : argv) cmd += shell_quote(a) + " ";
  FILE* p = popen((cmd + "2>/dev/null").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  out.clear();
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  return pclose(p);
}

inline std::string text(const std::string& pdf, int page) {
  std::string out;
  run({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), "-layout", pdf, "-"}, out);
  return out;
}

// The text of every page from one run over the document: page p is [p - 1], as text(pdf, p)
// gives it (each page's text ends in a form feed).
inline std::vector<std::string> page_texts(const std::string& pdf) {
  std::string out;
  run({"pdftotext", "-layout", pdf, "-"}, out);
  std::vector<std::string> texts;
  for (size_t at = 0; at < out.size();) {
    const size_t end = out.find('\f', at);
    const size_t next = end == std::string::npos ? out.size() : end + 1;
    texts.push_back(out.substr(at, next - at));
    at = next;
  }
  return texts;
}

inline int pages(const std::string& pdf) {
  std::string out;
  run({"pdfinfo", pdf}, out);
  std::smatch m;
  return std::regex_search(out, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

inline std::string fonts(const std::string& pdf) {
  std::string out;
  run({"pdffonts", pdf}, out);
  return out;
}

// A word of a page with the grid cell of its top-left corner.
struct word {
  std::string text;  // UTF-8
  int col = 0, row = 0;
};
inline std::vector<word> words(const std::string& pdf, int page) {
  std::string out;
  run({"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"}, out);
  std::vector<word> w;
  const std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  for (std::sregex_iterator i(out.begin(), out.end(), re), e; i != e; ++i) {
    const double x = std::stod((*i)[1]) * PRN_DPI / 72.0 - PRN_MARGIN - PRN_ORIGIN;
    const double y = std::stod((*i)[2]) * PRN_DPI / 72.0 - PRN_MARGIN - PRN_ORIGIN;
    w.push_back({(*i)[3], static_cast<int>(x / PRN_CELL_W + 0.5),
                 static_cast<int>((y + PRN_CELL_H / 2.0) / PRN_CELL_H)});
  }
  return w;
}
// The cell of the first word with this text, (-1, -1) when there is none.
inline std::pair<int, int> cell_of(const std::vector<word>& ws, const std::string& t, int nth = 0) {
  for (const word& w : ws)
    if (w.text == t && nth-- == 0) return {w.col, w.row};
  return {-1, -1};
}

// Page `page` rendered at `dpi` into a PNG beside the PDF; its path.
inline std::string render(const std::string& pdf, int page, int dpi, const std::string& name) {
  const std::string prefix = std::filesystem::path(pdf).parent_path().string() + "/" + name;
  std::string out;
  run({"pdftoppm", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l", std::to_string(page),
       "-singlefile", "-png", pdf, prefix},
      out);
  return prefix + ".png";
}

// Compares the rendering with tests/viewer/<dir>/ref/<name>.png: the sizes must agree and at
// most 0.5 % of the pixels may differ by more than 64 in a channel.
inline void matches_reference(const std::string& png, const std::string& dir, const std::string& name) {
  const char* src = std::getenv("KOBU_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  const std::string ref = std::string(src) + "/tests/viewer/" + dir + "/ref/" + name + ".png";
  if (const char* u = std::getenv("KOBU_UPDATE_REFERENCES"); u && std::string(u) == "1") {
    std::filesystem::create_directories(std::filesystem::path(ref).parent_path());
    std::filesystem::copy_file(png, ref, std::filesystem::copy_options::overwrite_existing);
  }
  plat_surface got, want;
  ASSERT_TRUE(ras_load_png(png, got)) << "no rendering " << png;
  ASSERT_TRUE(ras_load_png(ref, want)) << "no reference image " << ref;
  ASSERT_EQ(got.width, want.width) << name;
  ASSERT_EQ(got.height, want.height) << name;
  size_t differ = 0;
  for (size_t i = 0; i < got.px.size(); ++i)
    for (int sh : {0, 8, 16}) {
      const int a = static_cast<int>((got.px[i] >> sh) & 0xFF), b = static_cast<int>((want.px[i] >> sh) & 0xFF);
      if (std::abs(a - b) > 64) {
        ++differ;
        break;
      }
    }
  EXPECT_LE(differ, got.px.size() / 200) << name << ": " << differ << " pixels differ";
}

}  // namespace pdf_check
