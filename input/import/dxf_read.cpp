#include "input/import/dxf_read.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "input/import/import_text.h"
#include "platform/plat_number.h"
#include "platform/plat_text.h"

// What an entity's pairs gave. bad: a coordinate that is no finite number.
struct dxf_entity {
  std::string layer;
  std::string name;  // INSERT: the block
  double x[2] = {0, 0}, y[2] = {0, 0};
  double sx = 1, sy = 1, rot = 0;  // INSERT: scales and rotation in degrees
  int attribs = 0;                 // INSERT: attributes follow
  bool bad = false;
};

// The codes an entity reader takes; the others are ignored or counted as errors.
struct dxf_code_set {
  std::initializer_list<int> codes;
  bool has(int c) const { return std::find(codes.begin(), codes.end(), c) != codes.end(); }
};
namespace {

// Group-0 keywords and their numbers.
enum {
  K_NONE,
  K_SECTION,
  K_ENDSEC,
  K_BLOCK,
  K_ENDBLK,
  K_TABLE,
  K_ENDTAB,
  K_VERTEX,
  K_VPORT,
  K_INSERT,
  K_SEQEND,
  K_LAYER,
  K_POLYLINE,
  K_LTYPE,
  K_STYLE,
  K_LINE,
  K_CIRCLE,
  K_EOF,
  K_ARC,
  K_APPID,
  K_TEXT,
  K_ATTDEF,
  K_ATTRIB,
  K_VIEW,
  K_3DLINE,
  K_3DFACE,
  K_DIMENSION,
  K_UCS,
  K_DWGMR,
  K_POINT,
  K_TRACE,
  K_SOLID,
  K_SHAPE,
};
constexpr const char* kKeywords0[] = {
    "",       "SECTION", "ENDSEC", "BLOCK",    "ENDBLK", "TABLE", "ENDTAB", "VERTEX", "VPORT",
    "INSERT", "SEQEND",  "LAYER",  "POLYLINE", "LTYPE",  "STYLE", "LINE",   "CIRCLE", "EOF",
    "ARC",    "APPID",   "TEXT",   "ATTDEF",   "ATTRIB", "VIEW",  "3DLINE", "3DFACE", "DIMENSION",
    "UCS",    "DWGMR",   "POINT",  "TRACE",    "SOLID",  "SHAPE",
};
static_assert(std::size(kKeywords0) == K_SHAPE + 1);

// Group-2 names and their numbers.
enum {
  N_NONE,
  N_ACTIVE,
  N_0,
  N_BLOCKS,
  N_BORDER,
  N_CONTINUOUS,
  N_DWGMGR,
  N_ENTITIES,
  N_HEADER,
  N_LAYER,
  N_LTYPE,
  N_STANDARD,
  N_STYLE,
  N_TABLES,
  N_UCS,
  N_VIEW,
  N_VPORT,
  N_APPID,
  N_ACAD,
  N_DIMSTYLE,
};
constexpr const char* kKeywords2[] = {
    "",         "*ACTIVE", "0",     "BLOCKS", "BORDER",   "CONTINUOUS", "DWGMGR",
    "ENTITIES", "HEADER",  "LAYER", "LTYPE",  "STANDARD", "STYLE",      "TABLES",
    "UCS",      "VIEW",    "VPORT", "APPID",  "ACAD",     "DIMSTYLE",
};
static_assert(std::size(kKeywords2) == N_DIMSTYLE + 1);

int lookup(const char* const* table, size_t n, std::string_view word) {
  for (size_t i = 1; i < n; ++i)
    if (word == table[i]) return static_cast<int>(i);
  return 0;
}

// The header variables of Release 12 with the group codes of their values (0: none).
struct header_var {
  const char* name;
  int codes[3];
};
constexpr header_var kHeaderVars[] = {
    {"$ACADVER", {1, 0, 0}},     {"$ANGBASE", {50, 0, 0}},     {"$ANGDIR", {70, 0, 0}},
    {"$ATTDIA", {70, 0, 0}},     {"$ATTMODE", {70, 0, 0}},     {"$ATTREQ", {70, 0, 0}},
    {"$AUNITS", {70, 0, 0}},     {"$AUPREC", {70, 0, 0}},      {"$AXISMODE", {70, 0, 0}},
    {"$AXISUNIT", {10, 20, 0}},  {"$BLIPMODE", {70, 0, 0}},    {"$CECOLOR", {62, 0, 0}},
    {"$CELTYPE", {6, 0, 0}},     {"$CHAMFERA", {40, 0, 0}},    {"$CHAMFERB", {40, 0, 0}},
    {"$CLAYER", {8, 0, 0}},      {"$COORDS", {70, 0, 0}},      {"$DIMALT", {70, 0, 0}},
    {"$DIMALTD", {70, 0, 0}},    {"$DIMALTF", {40, 0, 0}},     {"$DIMAPOST", {1, 0, 0}},
    {"$DIMASO", {70, 0, 0}},     {"$DIMASZ", {40, 0, 0}},      {"$DIMBLK", {1, 0, 0}},
    {"$DIMBLK1", {1, 0, 0}},     {"$DIMBLK2", {1, 0, 0}},      {"$DIMCEN", {40, 0, 0}},
    {"$DIMDLE", {40, 0, 0}},     {"$DIMDLI", {40, 0, 0}},      {"$DIMEXE", {40, 0, 0}},
    {"$DIMEXO", {40, 0, 0}},     {"$DIMLFAC", {40, 0, 0}},     {"$DIMLIM", {70, 0, 0}},
    {"$DIMPOST", {1, 0, 0}},     {"$DIMRND", {40, 0, 0}},      {"$DIMSAH", {70, 0, 0}},
    {"$DIMSCALE", {40, 0, 0}},   {"$DIMSE1", {70, 0, 0}},      {"$DIMSE2", {70, 0, 0}},
    {"$DIMSHO", {70, 0, 0}},     {"$DIMSOXD", {70, 0, 0}},     {"$DIMTAD", {70, 0, 0}},
    {"$DIMTIH", {70, 0, 0}},     {"$DIMTIX", {70, 0, 0}},      {"$DIMTM", {40, 0, 0}},
    {"$DIMTOFL", {70, 0, 0}},    {"$DIMTOH", {70, 0, 0}},      {"$DIMTOL", {70, 0, 0}},
    {"$DIMTP", {40, 0, 0}},      {"$DIMTSZ", {40, 0, 0}},      {"$DIMTVP", {40, 0, 0}},
    {"$DIMTXT", {40, 0, 0}},     {"$DIMZIN", {70, 0, 0}},      {"$DRAGMODE", {70, 0, 0}},
    {"$ELEVATION", {40, 0, 0}},  {"$EXTMAX", {10, 20, 30}},    {"$EXTMIN", {10, 20, 30}},
    {"$FASTZOOM", {70, 0, 0}},   {"$FILLETRAD", {40, 0, 0}},   {"$FILLMODE", {70, 0, 0}},
    {"$FLATLAND", {70, 0, 0}},   {"$GRIDMODE", {70, 0, 0}},    {"$GRIDUNIT", {10, 20, 0}},
    {"$HANDLING", {70, 0, 0}},   {"$HANDSEED", {5, 0, 0}},     {"$INSBASE", {10, 20, 30}},
    {"$LIMCHECK", {70, 0, 0}},   {"$LIMMAX", {10, 20, 0}},     {"$LIMMIN", {10, 20, 0}},
    {"$LTSCALE", {40, 0, 0}},    {"$LUNITS", {70, 0, 0}},      {"$LUPREC", {70, 0, 0}},
    {"$MENU", {1, 0, 0}},        {"$MIRRTEXT", {70, 0, 0}},    {"$ORTHOMODE", {70, 0, 0}},
    {"$OSMODE", {70, 0, 0}},     {"$PDMODE", {70, 0, 0}},      {"$PDSIZE", {40, 0, 0}},
    {"$PLINEWID", {40, 0, 0}},   {"$QTEXTMODE", {70, 0, 0}},   {"$REGENMODE", {70, 0, 0}},
    {"$SKETCHINC", {40, 0, 0}},  {"$SKPOLY", {70, 0, 0}},      {"$SNABASE", {10, 20, 0}},
    {"$SNAPANG", {50, 0, 0}},    {"$SNAPISOPAIR", {70, 0, 0}}, {"$SNAPMODE", {70, 0, 0}},
    {"$SNAPSTYLE", {70, 0, 0}},  {"$SNAPUNIT", {10, 20, 0}},   {"$SPLFRAME", {70, 0, 0}},
    {"$SPLINESEGS", {70, 0, 0}}, {"$SPLINETYPE", {70, 0, 0}},  {"$SURFTAB1", {70, 0, 0}},
    {"$SURFTAB2", {70, 0, 0}},   {"$SURFTYPE", {70, 0, 0}},    {"$SURFU", {70, 0, 0}},
    {"$SURFV", {70, 0, 0}},      {"$TDCREATE", {40, 0, 0}},    {"$TDINDWG", {40, 0, 0}},
    {"$TDUPDATE", {40, 0, 0}},   {"$TDUSRTIMER", {40, 0, 0}},  {"$TEXTSIZE", {40, 0, 0}},
    {"$TEXTSTYLE", {7, 0, 0}},   {"$THICKNESS", {40, 0, 0}},   {"$TRACEWID", {40, 0, 0}},
    {"$UCSNAME", {2, 0, 0}},     {"$UCSORG", {10, 20, 30}},    {"$UCSXDIR", {10, 20, 30}},
    {"$UCSYDIR", {10, 20, 30}},  {"$USERI1", {70, 0, 0}},      {"$USERI2", {70, 0, 0}},
    {"$USERI3", {70, 0, 0}},     {"$USERI4", {70, 0, 0}},      {"$USERI5", {70, 0, 0}},
    {"$USERR1", {40, 0, 0}},     {"$USERR2", {40, 0, 0}},      {"$USERR3", {40, 0, 0}},
    {"$USERR4", {40, 0, 0}},     {"$USERR5", {40, 0, 0}},      {"$USRTIMER", {70, 0, 0}},
    {"$VIEWCTR", {10, 20, 0}},   {"$VIEWDIR", {10, 20, 30}},   {"$VIEWSIZE", {40, 0, 0}},
    {"$WORLDVIEW", {70, 0, 0}},  {"$DIMSTYLE", {2, 0, 0}},     {"$DIMCLRD", {70, 0, 0}},
    {"$DIMCLRE", {70, 0, 0}},    {"$DIMCLRT", {70, 0, 0}},     {"$DIMTFAC", {40, 0, 0}},
    {"$DIMGAP", {40, 0, 0}},     {"$PELEVATION", {40, 0, 0}},  {"$PUCSNAME", {2, 0, 0}},
    {"$PUCSORG", {10, 20, 30}},  {"$PUCSXDIR", {10, 20, 30}},  {"$PUCSYDIR", {10, 20, 30}},
    {"$SHADEDGE", {70, 0, 0}},   {"$SHADEDIF", {70, 0, 0}},    {"$TILEMODE", {70, 0, 0}},
    {"$MAXACTVP", {70, 0, 0}},   {"$PINSBASE", {10, 20, 30}},  {"$PLIMCHECK", {70, 0, 0}},
    {"$PEXTMIN", {10, 20, 30}},  {"$PEXTMAX", {10, 20, 30}},   {"$PLIMMAX", {10, 20, 0}},
    {"$PLIMMIN", {10, 20, 0}},   {"$UNITMODE", {70, 0, 0}},    {"$VISRETAIN", {70, 0, 0}},
};
static_assert(std::size(kHeaderVars) == 147);

const header_var* header_find(std::string_view name) {
  for (const header_var& v : kHeaderVars)
    if (name == v.name) return &v;
  return nullptr;
}

const dxf_code_set kLineCodes{{6, 8, 10, 20, 30, 11, 21, 31, 62}};
const dxf_code_set kPolyCodes{{8, 10, 20, 30, 40, 41, 62, 66, 70, 71, 72, 73, 74, 75}};
const dxf_code_set kVertexCodes{{8, 10, 20, 30, 40, 41, 42, 50, 62, 70}};
const dxf_code_set kInsertCodes{{2, 8, 10, 20, 30, 41, 42, 43, 44, 45, 50, 62, 66, 70, 71}};
const dxf_code_set kCircleCodes{{6, 8, 10, 20, 30, 40, 62}};
const dxf_code_set kArcCodes{{6, 8, 10, 20, 30, 40, 50, 51, 62}};
const dxf_code_set kTextCodes{{1, 7, 8, 10, 11, 20, 21, 30, 31, 40, 41, 50, 51, 62, 71, 72}};
const dxf_code_set kAttdefCodes{
    {1, 2, 3, 7, 8, 10, 11, 20, 21, 30, 31, 40, 41, 50, 51, 62, 70, 71, 72, 73}};
const dxf_code_set kAttribCodes{
    {1, 2, 7, 8, 10, 11, 20, 21, 30, 31, 40, 41, 50, 51, 62, 70, 71, 72, 73}};
const dxf_code_set kPointCodes{{8, 10, 20, 62}};

enum others { OTHERS_IGNORED, OTHERS_COUNTED, OTHERS_LOGGED };

constexpr double kDegree = 0.017453292519943295;

// A real value of a pair; false when it is no finite number, or more than a number (the
// entity's line is dropped).
bool real_of(const std::string& v, double& out) {
  size_t used = 0;
  return plat_read_real(v, out, &used) == PLAT_NUM_OK && v.find_first_not_of(" \t", used) == std::string::npos;
}

int int_of(const std::string& v) {
  int32_t n = 0;
  plat_read_int32(v, n);
  return n;
}

// A name cut to the room of a layer row, not splitting a double-byte character.
std::string layer_name_cut(std::string_view s) {
  const size_t room = sizeof(dxf_layer_rec::name) - 1;
  return std::string(s.substr(0, plat_cp932_cut(s.data(), s.size(), room)));
}

}  // namespace

struct dxf_insert {
  int layer;
  double ix, iy, sx, sy, rot;
};

dxf_reader::dxf_reader(import_log_fn log) : log_(std::move(log)) {}

void dxf_reader::clear_lines() {
  lines_.clear();
  lines_full_logged_ = false;
}

void dxf_reader::log(const char* a, const char* b) {
  if (log_) log_(import_log_line(sj(a), sj(b)));
}

int dxf_reader::read(std::string_view win_path, int floor) {
  std::unique_ptr<import_text> in;
  if (!win_path.empty()) in = import_text::from_file(win_path);
  if (!in) {
    log("　ＤＸＦ", "名称再入力");
    return 1;
  }
  return read_text(*in, floor);
}

std::string dxf_reader::line_text(const char* why_utf8) const {
  char head[48];
  plat_snprintf(head, sizeof head, sj("%lld行: "), static_cast<long long>(in_ ? in_->lines_read() : 0));
  return head + std::string(sj(why_utf8));
}

void dxf_reader::refuse(const char* why_utf8) {
  if (refusal_.empty()) refusal_ = line_text(why_utf8);
}

int dxf_reader::read_bytes(std::string_view bytes, int floor) {
  import_text in(bytes);
  return read_text(in, floor);
}

int dxf_reader::next() {
  if (replay_) {
    if (replay_at_ >= replay_->codes.size()) return -1;
    value_ = replay_->values[replay_at_];
    return replay_->codes[replay_at_++];
  }
  for (;;) {
    if (!refusal_.empty() || !in_->line(code_line_, 64)) return -1;
    int32_t code = 0;
    size_t used = 0;
    if (plat_read_int32(code_line_, code, &used) != PLAT_NUM_OK ||
        code_line_.find_first_not_of(" \t", used) != std::string::npos) {
      refuse("グループコードが数値ではないため読み込めません");
      return -1;
    }
    if (!in_->line(value_, DXF_VALUE_CHARS + 1)) return -1;
    int line = 0;
    if (std::string why; plat_cp932_fault(value_, line, why)) {
      refuse(("文字コードが CP932 ではないため読み込めません (" + why + ")").c_str());
      return -1;
    }
    if (value_.size() > DXF_VALUE_CHARS)
      value_.resize(plat_cp932_cut(value_.data(), value_.size(), DXF_VALUE_CHARS));
    if (code != 999) return code;
  }
}

int dxf_reader::key0(std::string_view word) {
  const int k = lookup(kKeywords0, std::size(kKeywords0), word);
  if (k == K_NONE) {
    ++errors_;
    log("グループ０", "名称未登録");
  }
  return k;
}

int dxf_reader::key2(std::string_view word) {
  const int k = lookup(kKeywords2, std::size(kKeywords2), word);
  if (k == N_NONE) {
    ++errors_;
    log("グループ２", "名称未登録");
  }
  return k;
}

int dxf_reader::read_text(import_text& in, int floor) {
  in_ = &in;
  floor_ = floor;
  log("　ＤＸＦ", "読み込み中");
  layers_.clear();
  layers_full_logged_ = false;
  ltypes_.clear();
  blocks_.clear();
  block_bytes_ = 0;
  chain_ = {};
  errors_ = 0;
  refusal_.clear();
  bad_lines_ = 0;
  first_bad_ = 0;
  bool ended = false, stopped = false;
  const size_t first_line = lines_.size();
  int code = next();
  while (code != -1) {
    if (code != 0) {
      // What the reader does not know ends the reading: the lines before it are taken.
      log("セクション", "処理未登録");
      if (log_) log_(line_text("ここから先は読み込みません (読み込めない組があります)"));
      stopped = true;
      break;
    }
    const int kw = key0(value_);
    if (kw == K_EOF) {
      ended = true;
      break;
    }
    if (kw != K_SECTION) {
      code = next();
      continue;
    }
    code = next();
    if (code != 2) continue;
    switch (key2(value_)) {
      case N_HEADER:
        code = header();
        break;
      case N_TABLES:
        code = tables();
        break;
      case N_BLOCKS:
        code = blocks();
        break;
      case N_ENTITIES:
        code = entities();
        break;
      default:
        code = next();
        break;
    }
  }
  // A file cut short, empty or no DXF at all ends before its EOF.
  if (!ended && !stopped) refuse("EOF の前でファイルが終わるため読み込めません (空か途中で切れたファイルです)");
  in_ = nullptr;
  blocks_.clear();
  block_bytes_ = 0;
  if (!refusal_.empty()) {
    lines_.resize(first_line);  // nothing of a refused file is taken
    if (log_) log_(refusal_);
    return 2;
  }
  if (bad_lines_ > 0 && log_) {
    char text[160];
    plat_snprintf(text, sizeof text, sj("数値が読めない線 %d 本を除きました (最初は %lld行)"), bad_lines_,
                  static_cast<long long>(first_bad_));
    log_(text);
  }
  if (errors_ == 0) log("　ＤＸＦ", "読み込み完了");
  return 0;
}

// ---- HEADER ------------------------------------------------------------------------------
// Every variable is checked against the table; nothing of the import uses the values.
int dxf_reader::header() {
  auto skip = [this](int code) {
    while (code != 9 && code != 0 && code != -1) code = next();
    return code;
  };
  int code = next();
  while (code != 0 && code != -1) {
    if (code != 9) {
      code = next();
      continue;
    }
    const header_var* v = header_find(value_);
    if (!v) {
      log("グループ９", "名称未登録");
      code = skip(next());
      continue;
    }
    code = next();
    while (code != 9 && code != 0 && code != -1) {
      if (code != v->codes[0] && code != v->codes[1] && code != v->codes[2]) {
        log("グループ９", "項目未登録");
        code = skip(next());
        break;
      }
      code = next();
    }
  }
  return code;
}

// ---- TABLES ------------------------------------------------------------------------------
int dxf_reader::tables() {
  int code = next();
  while (code == 0) {
    const int kw = key0(value_);
    if (kw == K_ENDTAB) {
      code = next();
      continue;
    }
    if (kw != K_TABLE) break;
    code = next();
    const int name = code == 2 ? key2(value_) : N_NONE;
    if (name == N_LTYPE || name == N_LAYER) {
      code = table_rows(name == N_LAYER);
      continue;
    }
    while (code != -1 && !(code == 0 && value_ == "ENDTAB")) code = next();
  }
  return code;
}

// The rows of a LTYPE or LAYER table, after its name: the entry count and the first code-0
// pair are passed over, then each row's pairs are read up to the next code 0.
int dxf_reader::table_rows(bool layer) {
  const char* const word = layer ? "LAYER" : "LTYPE";
  if (next() == -1) return -1;
  int code = next();
  // A table without rows goes on at its ENDTAB.
  if (code == 0 && value_ != word) return code;
  do {
    dxf_layer_rec lr;
    dxf_ltype_rec tr;
    int dashes = 0;
    code = next();
    for (; code != 0 && code != -1; code = next()) {
      if (layer) {
        if (code == 2) {
          const std::string n = layer_name_cut(value_);
          std::memcpy(lr.name, n.data(), n.size());
        } else if (code == 6) {
          lr.ltype_class = ltypes_.empty() ? 1 : ltypes_.front().ltype_class;
          for (const dxf_ltype_rec& t : ltypes_)
            if (value_ == t.name) {
              lr.ltype_class = t.ltype_class;
              break;
            }
        } else if (code == 62) {
          const int c = int_of(value_);
          lr.colour = c < 0 ? (c == INT32_MIN ? INT32_MAX : -c) : c;
        }
      } else {
        double d = 0;
        if (code == 2) {
          std::memcpy(tr.name, value_.data(), std::min(value_.size(), sizeof tr.name - 1));
        } else if (code == 73) {
          tr.elements = int_of(value_);
          if (tr.elements % 2 != 0) tr.elements -= 1;
        } else if (code == 40) {
          if (real_of(value_, d)) tr.length = d;
        } else if (code == 49) {
          if (real_of(value_, d) && dashes < static_cast<int>(std::size(tr.dash)))
            tr.dash[dashes] = d;
          ++dashes;
        }
      }
    }
    if (layer) {
      if (layers_.size() < static_cast<size_t>(DXF_LAYERS)) {
        layers_.push_back(lr);
      } else if (!layers_full_logged_) {
        layers_full_logged_ = true;
        log("　レイヤ", "登録数超過");
      }
    } else {
      tr.ltype_class = tr.elements == 2   ? (tr.dash[0] >= 0.2 ? 3 : 2)
                       : tr.elements == 4 ? 4
                       : tr.elements == 6 ? 5
                                          : 1;
      if (ltypes_.size() < static_cast<size_t>(DXF_LAYERS)) ltypes_.push_back(tr);
    }
  } while (code == 0 && value_ == word);
  return code;
}

// ---- BLOCKS ------------------------------------------------------------------------------
// Each definition is kept as its pairs, for the INSERTs.
int dxf_reader::blocks() {
  int code = next();
  while (code == 0 && key0(value_) == K_BLOCK) {
    for (int i = 0; i < 10; ++i) {
      code = next();
      if (code == -1) return -1;
      if (code == 2) break;
    }
    if (code != 2) return 1;
    const std::string name = value_;
    dxf_block body;
    bool fits = true;
    for (code = next(); code != -1 && !(code == 0 && value_ == "ENDBLK"); code = next()) {
      if (!fits) continue;
      body.codes.push_back(code);
      body.values.push_back(value_);
      body.bytes += sizeof(int) + sizeof(std::string) + value_.size();
      if (block_bytes_ + body.bytes > static_cast<size_t>(DXF_BLOCK_BYTES)) fits = false;
    }
    auto old = blocks_.find(name);
    if (old != blocks_.end()) {
      block_bytes_ -= old->second.bytes;
      blocks_.erase(old);
    }
    if (fits) {
      block_bytes_ += body.bytes;
      blocks_.emplace(name, std::move(body));
    } else {
      log("　ブロック", "容量超過");
    }
    if (code == -1) return -1;
    for (int i = 0; i < 10; ++i) {
      code = next();
      if (code == -1) return -1;
      if (code == 0) break;
    }
    if (code != 0) return 1;
  }
  return code;
}

// ---- ENTITIES ----------------------------------------------------------------------------
int dxf_reader::entity_pairs(const dxf_code_set& taken, int others, dxf_entity& e) {
  int code = next();
  for (; code != 0 && code != -1; code = next()) {
    if (!taken.has(code)) {
      if (others != OTHERS_IGNORED) ++errors_;
      if (others == OTHERS_LOGGED) log("　未定義", "　データ");
      continue;
    }
    double* real = nullptr;
    switch (code) {
      case 8:
        e.layer = value_;
        break;
      case 2:
        e.name = value_;
        break;
      case 66:
        e.attribs = int_of(value_);
        break;
      case 10:
        real = &e.x[0];
        break;
      case 20:
        real = &e.y[0];
        break;
      case 11:
        real = &e.x[1];
        break;
      case 21:
        real = &e.y[1];
        break;
      case 41:
        real = &e.sx;
        break;
      case 42:
        real = &e.sy;
        break;
      case 50:
        real = &e.rot;
        break;
      default:
        break;
    }
    if (real && !real_of(value_, *real) && !e.bad) {
      e.bad = true;
      if (!replay_ && bad_lines_++ == 0) first_bad_ = in_->lines_read();
    }
  }
  return code;
}

int dxf_reader::entities() {
  int code = next();
  while (code == 0) {
    dxf_entity e;
    switch (key0(value_)) {
      case K_LINE:
        code = entity_pairs(kLineCodes, OTHERS_IGNORED, e);
        if (!e.bad) add_line(layer_number(e.layer), e.x[0], e.y[0], e.x[1], e.y[1]);
        break;
      case K_POLYLINE:
      case K_SOLID:
        code = polyline();
        break;
      case K_VERTEX:
        code = vertex();
        break;
      case K_INSERT:
        code = insert();
        break;
      case K_CIRCLE:
        code = entity_pairs(kCircleCodes, OTHERS_IGNORED, e);
        break;
      case K_ARC:
        code = entity_pairs(kArcCodes, OTHERS_IGNORED, e);
        break;
      case K_TEXT:
        code = entity_pairs(kTextCodes, OTHERS_COUNTED, e);
        break;
      case K_ATTDEF:
        code = entity_pairs(kAttdefCodes, OTHERS_COUNTED, e);
        break;
      case K_ATTRIB:
        code = entity_pairs(kAttribCodes, OTHERS_COUNTED, e);
        break;
      case K_POINT:
        code = entity_pairs(kPointCodes, OTHERS_IGNORED, e);
        break;
      default:
        return code;  // an entity the reader does not take ends the section
    }
  }
  return code;
}

// A polyline's header, its vertices and the SEQEND, which closes the chain back to the first
// vertex (on the SEQEND's layer): every polyline, open or closed, gives a closed chain.
int dxf_reader::polyline() {
  dxf_entity h;
  int code = entity_pairs(kPolyCodes, OTHERS_COUNTED, h);
  chain_ = {};
  while (code == 0 && value_ == "VERTEX") code = vertex();
  if (code == 0 && value_ == "SEQEND") {
    dxf_entity s;
    code = entity_pairs(kVertexCodes, OTHERS_COUNTED, s);
    if (chain_.count > 0 && chain_.first_ok && chain_.last_ok)
      add_line(layer_number(s.layer), chain_.lx, chain_.ly, chain_.fx, chain_.fy);
    chain_ = {};
  }
  return code;
}

// A vertex: the first of a chain is its start; each further one gives a line from the one
// before it, on its own layer.
int dxf_reader::vertex() {
  dxf_entity v;
  const int code = entity_pairs(kVertexCodes, OTHERS_COUNTED, v);
  const bool ok = !v.bad;
  if (chain_.count == 0) {
    chain_.fx = v.x[0];
    chain_.fy = v.y[0];
    chain_.first_ok = ok;
  } else if (ok && chain_.last_ok) {
    add_line(layer_number(v.layer), chain_.lx, chain_.ly, v.x[0], v.y[0]);
  }
  chain_.lx = v.x[0];
  chain_.ly = v.y[0];
  chain_.last_ok = ok;
  ++chain_.count;
  return code;
}

int dxf_reader::insert() {
  dxf_entity e;
  int code = entity_pairs(kInsertCodes, OTHERS_LOGGED, e);
  const auto b = blocks_.find(e.name);
  if (b != blocks_.end() && !e.bad)
    replay(b->second, dxf_insert{layer_number(e.layer), e.x[0], e.y[0], e.sx, e.sy, e.rot});
  if (e.attribs != 0) {
    while (code == 0 && value_ == "ATTRIB") {
      dxf_entity a;
      code = entity_pairs(kAttribCodes, OTHERS_COUNTED, a);
    }
    if (code == 0 && value_ == "SEQEND") {
      code = next();
      if (code == 8) code = next();
    }
  }
  return code;
}

// The lines of a block placed by an insert, on the insert's layer: each end point p becomes
// the insertion point plus p - base scaled by the insert's scales and turned by its rotation.
// Only one copy is placed (columns and rows are not applied).
void dxf_reader::replay(const dxf_block& body, const dxf_insert& ins) {
  const std::string outer_value = value_;
  const int outer_errors = errors_;
  replay_ = &body;
  replay_at_ = 0;
  double bx = 0, by = 0;
  bool base_ok = true;
  int code = next();
  for (; code != 0 && code != -1; code = next()) {
    if (code == 10) base_ok &= real_of(value_, bx);
    if (code == 20) base_ok &= real_of(value_, by);
  }
  auto place = [&](double px, double py, double& ox, double& oy) {
    const double dx = ins.sx * (px - bx), dy = ins.sy * (py - by);
    const double r = std::sqrt(dx * dx + dy * dy);
    const double a = std::atan2(dy, dx) + ins.rot * kDegree;
    ox = ins.ix + r * std::cos(a);
    oy = ins.iy + r * std::sin(a);
  };
  while (base_ok && code == 0 && !table_full()) {
    dxf_entity e;
    const int kw = lookup(kKeywords0, std::size(kKeywords0), value_);
    if (kw == K_LINE) {
      code = entity_pairs(kLineCodes, OTHERS_IGNORED, e);
      if (e.bad) continue;
      double x1, y1, x2, y2;
      place(e.x[0], e.y[0], x1, y1);
      place(e.x[1], e.y[1], x2, y2);
      add_line(ins.layer, x1, y1, x2, y2);
    } else if (kw == K_CIRCLE || kw == K_ARC || kw == K_TEXT) {
      code = entity_pairs(kLineCodes, OTHERS_IGNORED, e);
    } else if (kw == K_POLYLINE) {
      // A polyline of a block gives nothing: it is passed over with its vertices.
      code = entity_pairs(kLineCodes, OTHERS_IGNORED, e);
      while (code == 0 && value_ == "VERTEX") code = entity_pairs(kLineCodes, OTHERS_IGNORED, e);
      if (code == 0 && value_ == "SEQEND") code = entity_pairs(kLineCodes, OTHERS_IGNORED, e);
    } else {
      break;  // any other entity, a nested INSERT too, ends the block
    }
  }
  replay_ = nullptr;
  value_ = outer_value;
  errors_ = outer_errors;
}

void dxf_reader::add_line(int layer, double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  if (table_full()) return;
  dxf_line_rec r;
  r.floor = floor_;
  r.layer = layer < 0 ? 0 : layer;
  r.x1 = x1;
  r.y1 = y1;
  r.x2 = x2;
  r.y2 = y2;
  lines_.push_back(r);
}

// True when the line table has no room left; the first time, the log says so.
bool dxf_reader::table_full() {
  if (lines_.size() < static_cast<size_t>(DXF_LINES)) return false;
  if (!lines_full_logged_) log("　ＤＸＦ", "ライン数超過");
  lines_full_logged_ = true;
  return true;
}

int dxf_reader::layer_number(std::string_view name) const {
  if (layers_.empty()) return 0;
  const std::string cut = layer_name_cut(name);
  const char* first = layers_.front().name;
  const int offset = std::strcmp(first, "_0-0_") == 0 || std::strstr(first, "HOJO") ? 0 : 1;
  for (size_t i = 0; i < layers_.size(); ++i)
    if (cut == layers_[i].name) {
      const int n = static_cast<int>(i) + offset;
      return n > 20 ? -1 : n;
    }
  return 0;
}
