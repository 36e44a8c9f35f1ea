// The error report Error.dat.
#include "viewer/shell/errreport.h"

#include <cstdlib>

#include "common/recfile/recfile.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"

namespace {

constexpr size_t kReadChunk = 199;  // characters of one line read; a longer line continues

// The code at the start of a line, 0 when it does not start with a number.
int line_code(const std::string& line) {
  const char* p = line.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  const long v = std::strtol(p, &end, 10);
  if (end == p || v < -2147483647L || v > 2147483647L) return 0;
  return static_cast<int>(v);
}

// One register under its header: false when it does not exist.
bool merge(const std::string& path, const char* header, std::string& out, int* group) {
  std::string text;
  if (!plat_file_read_all(path, text)) return false;
  out += header;
  // Read as a text file: CR LF is a line end.
  std::string lf;
  lf.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k)
    if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) lf += text[k];
  size_t pos = 0;
  while (pos < lf.size()) {
    size_t n = 0;
    while (n < kReadChunk && pos + n < lf.size() && lf[pos + n] != '\n') ++n;
    if (n < kReadChunk && pos + n < lf.size()) ++n;  // the line end belongs to the read
    const std::string piece = lf.substr(pos, n);
    error_line_write(out, line_code(piece), piece, group);
    pos += n;
  }
  return true;
}

}  // namespace

const char* error_group_title(int group) {
  static const char* const kTitles[24] = {
      "",
      "●開口分割\n",
      "●壁自動\n",
      "●床荷重分割\n",
      "",
      "●小梁荷重分割\n",
      "●荷重計算\n",
      "●計算イニシャライズ\n",
      "●荷重計算\n",
      "●軸力計算\n",
      "●地震力用荷重\n",
      "●地震力計算\n",
      "●壁量・壁率（基準）\n",
      "",
      "●壁量・壁率（基準案）\n",
      "●剛性率変心率層間変形角\n",
      "●剛性率変心率プリセット\n",
      "●------------\n",
      "●Ｐｓ算定Ａ\n",
      "●Ｐｓ算定Ｂ\n",
      "●応力計算\n",
      "●梁断面検定\n",
      "●柱断面検定\n",
      "●終了処理\n",
  };
  if (group < 1 || group > 23) return "";
  return sj(kTitles[group]);
}

void error_line_write(std::string& out, int code, const std::string& line, int* group) {
  const int g = code / 1000;
  if (g != *group) out += error_group_title(g);
  *group = g;
  out += line;
}

int error_report(int project, const std::vector<output_fault>& faults) {
  char dir[128];
  if (!wfc_project_dir(project, dir, sizeof dir)) return -1;
  const std::string base = dir;
  const std::string report = base + "\\Error.dat";
  std::string out;
  int group = 0;
  int rc = 0;
  if (!merge(base + "\\Jerr.dat", sj("\n------------- 自動処理 -------------\n"), out, &group))
    rc += 10;
  if (!merge(base + "\\Cerr.dat", sj("\n------------- 計算処理 -------------\n"), out, &group))
    rc += 1;
  if (!faults.empty()) {
    out += sj("\n------------- 出力処理 -------------\n");
    for (const output_fault& f : faults) {
      char line[400];
      if (f.kind == OF_WORK_FILE)
        plat_snprintf(line, sizeof line, sj("データ %s: 読み込めません (%s)\n"), f.file.c_str(), f.why.c_str());
      else
        plat_snprintf(line, sizeof line, sj(f.kind == OF_LEGEND ? "凡例 %s の %d 行目: 読み込めません (%s)\n"
                                                                : "帳票様式 %s の %d 行目: 読み込めません (%s)\n"),
                      f.file.c_str(), f.line, f.why.c_str());
      out += line;
    }
  } else if (rc == 11) {
    out += sj("\n   エラーはありません");
  }
  // Written as a text file: every line end becomes CR LF.
  std::string crlf;
  crlf.reserve(out.size() + out.size() / 16);
  for (char c : out) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // Made again from the project's logs by every run of the viewer: written without a sync.
  return plat_file_mirror_bytes(report, crlf) == 0 ? rc : -1;
}
