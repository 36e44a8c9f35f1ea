// Checks the installed form data of the input program through the input program's own
// readers: every record sheet, picture selection and parameter form parses within its limits;
// every sheet item lies on a field of its record's layout with the field's type and size, no
// two items share a byte, every default lies in its field's range (a choice among its
// options) and, for one-record files, equals the standard value of master set m1; every
// picture and every record form a file names exists; every label, field, option, list and
// fixed text lies inside the sheet's frame and off the cells the program paints itself; and
// every form that the input program opens is installed.
// Usage: formlint [--table] <installation folder> [<master set m1 source folder>]; --table
// prints the field table of docs/installed-forms.md instead of the summary.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "input/forms/forms.h"
#include "input/forms/installed/layouts.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"

namespace {

int g_errors = 0;
void fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "formlint: %s: %s\n", where.c_str(), what.c_str());
  ++g_errors;
}

// Forms the input program opens: the list screens, the one-record commands, the per-storey
// floor selections, the list-pick record forms, and the parameter forms of the commands.
const char* const kSheets[] = {
    "wlist", "klist", "slist", "glist", "wklist", "wk_dodai", "wk_ohang",
    "box_inp", "mlwll", "mlgir", "gdlist", "jintsu", "clist", "mconc", "mtetsu", "mload",
    "mhiwll", "mslbdl", "wk_kyodo", "wk_kdkei", "wk_kgtai", "wk_mensen", "wk_sunpo", "wk_seino",
    "wk_kana", "ftpind", "kslist", "ftftin", "kmm",
    "jis_k", "snows", "sl_go", "our_k", "ghan", "gdxy", "cdk", "cski", "wkhan2", "webase2",
    "hoke", "ftkyopi", "kst",
    "ki_wl", "so_gs", "o_wari", "s_s", "so_gp", "ki_mc", "ki_mg", "ki_qi", "wind", "ki_hy",
    "ki_gh", "gr_prs", "wkibo"};
const char* const kPictureLists[] = {"ctlst", "tlist", "wk_2jizai", "dmsumipt", "wk_truss"};
const char* const kParamForms[] = {"cs.wv", "bml.wv", "cg.wv", "xy.wv", "slist.wv",
                                   "wcset.wv", "outw.wv", "han.wv", "gotei.wv", "atm.wv",
                                   "dt.wv", "tawa.wv", "wlen.wv", "ntkana.wv", "cadkana.wv"};
const char* const kScreenBitmaps[] = {"moku.bmp", "uparr2.bmp", "dwarr2.bmp", "uparr.bmp",
                                      "dwarr.bmp", "lfarr.bmp", "ya.bmp"};

// Forms not written yet: reported, not failed. Everything else above must be installed.
const std::set<std::string> kNotYet = {};

std::string g_root;
// With --table: the rows of the field table of docs/installed-forms.md.
bool g_table = false;
std::vector<std::string> g_rows;
bool exists(const std::string& dir, const std::string& name) {
  return plat_host_exists(g_root + "/" + dir + "/" + name);
}
void need_bitmap(const std::string& where, const std::string& name) {
  if (!exists("scr", name)) fail(where, "picture " + name + " is not in scr");
}

// The standard record of a one-record file in master set m1: column name -> value texts.
std::map<std::string, std::vector<std::string>> m1_record(const std::string& dir,
                                                         const std::string& file) {
  std::map<std::string, std::vector<std::string>> out;
  std::string text;
  if (dir.empty() || !plat_file_read_all_host(dir + "/" + file + ".tsv", text)) return out;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> head;
  auto split = [](const std::string& s, char sep) {
    std::vector<std::string> v;
    std::string cur;
    for (char ch : s) {
      if (ch == sep) { v.push_back(cur); cur.clear(); } else if (ch != '\r') cur += ch;
    }
    v.push_back(cur);
    return v;
  };
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (head.empty()) { head = split(line, '\t'); continue; }
    const auto cols = split(line, '\t');
    for (size_t i = 0; i < cols.size() && i < head.size(); ++i) {
      std::vector<std::string> vals;
      for (std::string v : split(cols[i], ',')) {
        const size_t q = v.find('?');  // source mark of a value
        if (q != std::string::npos) v.resize(q);
        vals.push_back(v);
      }
      out[head[i]] = vals;
    }
    break;  // record 1
  }
  return out;
}
std::string g_m1;

// The records of a master of set m1 (its table's rows), -1 when m1 has no table of that name.
int m1_records(const std::string& file) {
  std::string text;
  if (g_m1.empty() || !plat_file_read_all_host(g_m1 + "/" + file + ".tsv", text)) return -1;
  std::istringstream in(text);
  std::string line;
  int rows = -1;  // the first row not a comment names the columns
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#' && line != "\r") ++rows;
  return std::max(rows, 0);
}

double type_low(char t) { return t == 'b' ? 0 : t == 's' ? -32768 : t == 'l' ? -2147483648.0 : -1e15; }
double type_high(char t) { return t == 'b' ? 255 : t == 's' ? 32767 : t == 'l' ? 2147483647.0 : 1e15; }

void lint_sheet_items(const std::string& where, const ws_form_rec& form, const form_layout& l) {
  std::vector<int> owner(static_cast<size_t>(l.size), -1);
  const auto m1 = l.one_record ? m1_record(g_m1, l.file) : decltype(m1_record("", "")){};
  if (l.one_record && m1.empty()) fail(where, "no standard record of " + l.file + " in m1");
  for (size_t k = 0; k < form.items.size(); ++k) {
    const ws_item& it = form.items[k];
    const std::string at =
        where + " item " + std::to_string(k) + " \"" + plat_cp932_to_utf8(it.label) + "\"";
    const int32_t size = ws_field_size(it.type, it.width);
    int32_t index = 0;
    const form_field* f = form_field_at(l, it.offset, &index);
    if (!f) {
      fail(at, "offset " + std::to_string(it.offset) + " is no field of " + l.file);
      continue;
    }
    if (f->letter != it.type) {
      fail(at, std::string("type ") + it.type + " on field " + f->name + " of type " + f->letter);
      continue;
    }
    if (it.type == 'c') {
      if (it.offset + size > f->offset + f->elem) fail(at, "text passes the end of " + f->name);
    } else if ((it.offset - f->offset) % f->elem != 0 || size != f->elem) {
      fail(at, "offset " + std::to_string(it.offset) + " is inside an element of " + f->name);
      continue;
    }
    for (int32_t b = it.offset; b < it.offset + size && b < l.size; ++b) {
      if (owner[static_cast<size_t>(b)] >= 0)
        fail(at, "shares byte " + std::to_string(b) + " with item " +
                     std::to_string(owner[static_cast<size_t>(b)]));
      owner[static_cast<size_t>(b)] = static_cast<int>(k);
    }
    // Defaults.
    if (it.kind <= 1 && it.type != 'c') {
      if (it.minimum > it.maximum) fail(at, "minimum above maximum");
      if (it.def < it.minimum || it.def > it.maximum) fail(at, "default outside its range");
      if (it.minimum < type_low(it.type) || it.maximum > type_high(it.type))
        fail(at, "range wider than the field's type");
    } else if (it.kind == 2 || it.kind == 3) {
      bool found = false;
      for (const ws_option& o : it.options) found |= o.value == static_cast<int16_t>(it.def);
      if (!found) fail(at, "default is none of its options");
      if (it.kind == 3)
        for (const ws_option& o : it.options) need_bitmap(at, o.label);
    } else if (it.kind >= 4) {
      if (it.file < 0) fail(at, "list over a file the catalogue does not know");
      if (it.def < 0) fail(at, "default entry below 0");
      // A new project's record names a master record m1 has, so that it meets no missing one
      // (a master m1 leaves empty, as LAMINA, is the designer's to fill).
      const wfc_cat_entry* c = wfc_cat_find(it.file);
      const int have = c && c->name ? m1_records(c->name) : -1;
      if (have > 0 && it.def > have)
        fail(at, "default names record " + std::to_string(static_cast<int>(it.def)) + " of " + c->name +
                     ", which m1 gives " + std::to_string(have));
    }
    if (g_table) {
      std::string field = f->name;
      if (f->count > 1) field += "[" + std::to_string(index) + "]";
      g_rows.push_back("| " + form.name + " | " + l.file + " | " + std::to_string(k) + " | " +
                       plat_cp932_to_utf8(it.label) + " | " + std::to_string(it.offset) + " | " +
                       std::string(1, it.type) + " | " + field + " |");
    }
    if (l.one_record && it.type != 'c') {
      const auto c = m1.find(f->name);
      if (c == m1.end() || index >= static_cast<int32_t>(c->second.size())) {
        fail(at, "field " + f->name + " has no standard value in m1");
      } else {
        const double want = std::strtod(c->second[static_cast<size_t>(index)].c_str(), nullptr);
        if (std::fabs(want - it.def) > 1e-6 * std::max(1.0, std::fabs(want)))
          fail(at, "default " + std::to_string(it.def) + " is not m1's " +
                       c->second[static_cast<size_t>(index)]);
      }
    }
  }
  for (const ws_fixed& p : form.pictures) need_bitmap(where, p.text);
}

// ---- Fit: every text and field inside the sheet's frame ----------------------------------------
//
// A sheet is a window of width x height cells (8 x 16 pixels), framed one pixel inside its
// edge: the frame crosses the outer cells, so what is shown lies in columns 1 to width - 2 and
// rows 1 to height - 2. Pictures hang from the top of their cell.

// Areas the input program paints over a sheet's cells (the fixed loads of a wall or floor
// entry): columns [x0, x1), rows [y0, y1).
struct cell_area {
  const char* sheet;
  int x0, y0, x1, y1;
};
constexpr cell_area kDerived[] = {{"wlist", 27, 2, 107, 14}, {"slist", 27, 7, 107, 19}};

// Pixel size of an installed picture (its BMP header); false when it cannot be read.
bool bitmap_size(const std::string& name, int& w, int& h) {
  std::string b;
  if (!plat_file_read_all_host(g_root + "/scr/" + name, b) || b.size() < 26 || b[0] != 'B' ||
      b[1] != 'M')
    return false;
  auto le32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return static_cast<int32_t>(v);
  };
  w = le32(18);
  h = std::abs(le32(22));
  return true;
}

struct fit_check {
  const std::string& where;
  const ws_form_rec& form;
  // Text of len cells at column x, row y.
  void text(const std::string& what, int x, int y, int len) const {
    if (len <= 0) return;
    if (x < 1 || x + len > form.width - 1 || y < 1 || y > form.height - 2)
      fail(where, what + " at column " + std::to_string(x) + " row " + std::to_string(y) + ", " +
                      std::to_string(len) + " wide, is not inside the " +
                      std::to_string(form.width) + " x " + std::to_string(form.height) +
                      " sheet's frame");
    for (const cell_area& a : kDerived)
      if (form.name == a.sheet && y >= a.y0 && y < a.y1 && x < a.x1 && x + len > a.x0)
        fail(where, what + " at column " + std::to_string(x) + " row " + std::to_string(y) +
                        " lies under the sheet's derived display (columns " +
                        std::to_string(a.x0) + "-" + std::to_string(a.x1 - 1) + ", rows " +
                        std::to_string(a.y0) + "-" + std::to_string(a.y1 - 1) + ")");
  }
  void picture(const std::string& what, int x, int y, const std::string& name) const {
    int w = 0, h = 0;
    if (!bitmap_size(name, w, h)) return;  // a missing picture is reported on its own
    const int left = x * 8, top = y * 16;
    if (left < 8 || left + w > (form.width - 1) * 8 || top < 16 || top + h > (form.height - 1) * 16)
      fail(where, what + " picture " + name + " (" + std::to_string(w) + " x " +
                      std::to_string(h) + " pixels) at column " + std::to_string(x) + " row " +
                      std::to_string(y) + " is not inside the sheet's frame");
  }
};

int cells(const std::string& cp932) { return static_cast<int>(cp932.size()); }

void lint_sheet_fit(const std::string& where, const ws_form_rec& form) {
  const fit_check fit{where, form};
  for (size_t k = 0; k < form.items.size(); ++k) {
    const ws_item& it = form.items[k];
    const std::string at =
        "item " + std::to_string(k) + " \"" + plat_cp932_to_utf8(it.label) + "\"";
    fit.text(at + " label", it.x, it.y, cells(it.label));
    switch (it.kind) {
      case 0:
      case 1:
        fit.text(at + " field", it.x + cells(it.label), it.y, it.width);
        break;
      case 2:
        for (const ws_option& o : it.options)
          fit.text(at + " option \"" + plat_cp932_to_utf8(o.label) + "\"", o.x, o.y,
                   cells(o.label));
        break;
      case 3:
        for (const ws_option& o : it.options) fit.picture(at + " option", o.x, o.y, o.label);
        break;
      case 4:  // a list box: arrow, number and name per row (kana lists add a column)
        for (int r = 0; r < std::max<int>(1, it.rows); ++r)
          fit.text(at + " list row " + std::to_string(r), it.lx, it.ly + r,
                   it.file == 116 ? 20 : 17);  // 116: WK_KANA
        break;
      default:  // 5, 6: number and name on one line
        fit.text(at + " list", it.lx, it.ly, 14);
        break;
    }
  }
  for (const ws_fixed& t : form.texts)
    fit.text("text \"" + plat_cp932_to_utf8(t.text) + "\"", t.x, t.y, cells(t.text));
  for (const ws_fixed& p : form.pictures) fit.picture("fixed", p.x, p.y, p.text);
  if (form.name == "clt") {  // the derived table the program writes on the sheet
    const std::vector<uint8_t> zero(sizeof(clt_rec), 0);
    for (const auto& [row, line] : clt_table(zero.data(), false))
      fit.text("derived row", kCltTableColumn, row, cells(line));
  }
}

bool read(const std::string& dir, const std::string& name, std::string& text) {
  if (plat_file_read_all_host(g_root + "/" + dir + "/" + name, text)) return true;
  fail(dir + "/" + name, "cannot be read");
  return false;
}

// A record sheet over the layout of its own name or of the picture list that names it.
void lint_sheet(const std::string& sheet, const form_layout* l) {
  const std::string where = "wsr/" + sheet + ".ws";
  if (!l) {
    fail(where, "no record layout is known for this sheet");
    return;
  }
  if (const wfc_cat_entry* c = wfc_cat_find(wfc_cat_in_use(wfc_ftn(l->file.c_str())));
      !c || c->recsize != l->size) {
    fail(where, "record of " + l->file + " is not the catalogue's size");
    return;
  }
  std::string text;
  if (!read("wsr", sheet + ".ws", text)) return;
  ws_form_rec form;
  const std::string err = ws_parse(text, sheet.c_str(), l->size, form);
  if (!err.empty()) {
    fail(where, err);
    return;
  }
  lint_sheet_items(where, form, *l);
  lint_sheet_fit(where, form);
}

void lint_picture_list(const std::string& list, std::set<std::string>& done) {
  const std::string where = "wsr/" + list + ".ws";
  const form_layout* l = form_layout_find(list);
  if (!l) {
    fail(where, "no record layout is known for this list");
    return;
  }
  std::string text;
  if (!read("wsr", list + ".ws", text)) return;
  pic_file_rec pic;
  const std::string err = pic_parse(text, list.c_str(), l->size, pic);
  if (!err.empty()) {
    fail(where, err);
    return;
  }
  int32_t index = 0;
  const form_field* f = form_field_at(*l, pic.type_offset, &index);
  if (!f || f->letter != 'b') fail(where, "type byte offset is no byte field of " + l->file);
  bool default_found = false;
  for (const pic_entry& e : pic.pictures) {
    need_bitmap(where, e.bitmap);
    default_found |= e.value == pic.type_default;
    if (!exists("wsr", std::string(e.form) + ".ws")) {
      fail(where, std::string("record form ") + e.form + " is not installed");
    } else if (done.insert(e.form).second) {
      lint_sheet(e.form, l);
    }
  }
  if (!default_found) fail(where, "default type is none of its pictures");
}

void lint_param_form(const std::string& name) {
  const std::string where = "wvr/" + name;
  std::string text;
  if (!read("wvr", name, text)) return;
  wv_form_rec form;
  const std::string err = wv_parse(text, name.c_str(), form);
  if (!err.empty()) {
    fail(where, err);
    return;
  }
  for (const wv_bitmap& b : form.bitmaps) need_bitmap(where, b.name);
  for (size_t k = 0; k < form.items.size(); ++k) {
    const wv_item& it = form.items[k];
    const std::string at = where + " item " + std::to_string(k);
    if (it.type == 1 && (it.def < it.smallest || it.def > it.largest))
      fail(at, "default outside its range");
    if (it.type == 3)
      for (const wv_option& o : it.options) need_bitmap(at, o.text);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--table") {
    g_table = true;
    args.erase(args.begin());
  }
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: formlint [--table] <installation folder> [<master set m1 folder>]\n");
    return 2;
  }
  g_root = args[0];
  if (args.size() == 2) g_m1 = args[1];
  std::set<std::string> done;
  std::vector<std::string> missing;
  for (const char* list : kPictureLists) {
    if (!exists("wsr", std::string(list) + ".ws")) { missing.push_back(list); continue; }
    lint_picture_list(list, done);
    done.insert(list);
  }
  for (const char* s : kSheets) {
    if (!exists("wsr", std::string(s) + ".ws")) { missing.push_back(s); continue; }
    if (done.insert(s).second) lint_sheet(s, form_layout_find(s));
  }
  // Installed sheets no command opens are checked too.
  for (const std::string& f : plat_host_list(g_root + "/wsr")) {
    if (f.size() < 4 || f.compare(f.size() - 3, 3, ".ws") != 0) continue;
    const std::string s = f.substr(0, f.size() - 3);
    if (done.insert(s).second) lint_sheet(s, form_layout_find(s));
  }
  for (const char* w : kParamForms) {
    if (!exists("wvr", w)) { missing.push_back(w); continue; }
    lint_param_form(w);
  }
  for (const char* b : kScreenBitmaps) need_bitmap("screen", b);
  int pending = 0;
  for (const std::string& m : missing) {
    if (kNotYet.count(m)) {
      ++pending;
      std::printf("formlint: not written yet: %s\n", m.c_str());
    } else {
      fail(m, "is not installed");
    }
  }
  for (const std::string& m : kNotYet)
    if (std::find(missing.begin(), missing.end(), m) == missing.end())
      fail(m, "is installed: take it off the list of forms not written yet");
  if (g_table) {
    std::stable_sort(g_rows.begin(), g_rows.end(), [](const std::string& a, const std::string& b) {
      return a.substr(0, a.find(" | ", 2)) < b.substr(0, b.find(" | ", 2));
    });
    std::printf("| sheet | record | item | label | offset | type | field |\n|---|---|---|---|---|---|---|\n");
    for (const std::string& r : g_rows) std::printf("%s\n", r.c_str());
    return g_errors ? 1 : 0;
  }
  std::printf("formlint: %zu forms checked, %d not written yet, %d errors\n", done.size(),
              pending, g_errors);
  return g_errors ? 1 : 0;
}
