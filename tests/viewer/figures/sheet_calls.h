// Reading the recorded calls of the stress sheets: the page points and the quoted text of a
// call, and the members of the diagrams with what is drawn for each.
#pragma once
#include <regex>
#include <string>
#include <vector>

#include "viewer/print/figure.h"

inline std::vector<fig_point> points_of(const std::string& l) {
  static const std::regex pt("\\((-?\\d+\\.\\d+),(-?\\d+\\.\\d+)\\)");
  std::vector<fig_point> out;
  for (auto it = std::sregex_iterator(l.begin(), l.end(), pt); it != std::sregex_iterator(); ++it)
    out.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  return out;
}

inline std::string quoted(const std::string& l) {
  const size_t a = l.find('"'), b = l.rfind('"');
  return a == std::string::npos || b <= a ? "" : l.substr(a + 1, b - a - 1);
}

inline bool starts(const std::string& l, const char* p) { return l.rfind(p, 0) == 0; }

// Each member of each diagram in drawing order (from its "sheet member" mark): its number, its
// line, the lines drawn after it (curve segments, value lines, closing lines) and its value
// labels (the texts of fig_label_rot).
struct sheet_block {
  int member = 0;
  fig_point i, j;
  std::vector<std::vector<fig_point>> lines;
  std::vector<std::string> labels;
};

inline std::vector<sheet_block> sheet_blocks(const std::vector<std::string>& c) {
  std::vector<sheet_block> out;
  bool fresh = false;
  for (const std::string& l : c) {
    if (starts(l, "sheet member")) {
      out.emplace_back();
      out.back().member = std::stoi(l.substr(13));
      fresh = true;
    } else if (starts(l, "page")) {
      fresh = false;
    } else if (!out.empty() && starts(l, "prt lines 2")) {
      const std::vector<fig_point> p = points_of(l);
      if (fresh) {
        out.back().i = p[0], out.back().j = p[1];
        fresh = false;
      } else {
        out.back().lines.push_back(p);
      }
    } else if (!out.empty() && starts(l, "fig fig_label_rot")) {
      out.back().labels.push_back(quoted(l));
    }
  }
  return out;
}
