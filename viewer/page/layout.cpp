// Item pages on the screen (into a page picture) and in print (on the print job's grid):
// the page lines of the template as words, bars and rules, then the data by the template's
// end marker: a single form (END), a list with group separators (HEND, one or two records a
// printed row), records across (TEND) and the page lines repeated per record (YEND).
#include <algorithm>
#include <cstring>

#include "common/recfile/records/project.h"
#include "common/recfile/records/siyo.h"
#include "common/recfile/version.h"
#include "platform/plat_text.h"
#include "viewer/core/read.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/legends.h"
#include "viewer/lists/listdata.h"
#include "viewer/page/calout.h"
#include "viewer/print/figure.h"
#include "viewer/print/prnjob.h"

namespace {

constexpr int kSecondColumn = 82;  // the second record of a two-per-row list
constexpr int kOverviewItem = 91, kContentsItem = 161, kEndMessageItem = 160;

// Where the page goes: the screen picture, or the print job's grid. In print, the texts of a
// page line that would pass the page's last row are kept in `carried` to go on on the next page
// (bars and rules are kept off such lines by the template lint).
struct target {
  item_picture* pic = nullptr;  // nullptr: print
  std::vector<legend_cell>* carried = nullptr;
  void text(int col, int row, const std::string& s) {
    if (s.empty()) return;
    if (pic)
      pic->ops.push_back({pic_op::TEXT, col, row, 0, s});
    else if (carried && row > page_rows() - 1)
      carried->push_back({row, col, s});
    else
      page_text(col, row, s);
  }
  void hrule(int col, int row, int n) {
    if (pic)
      pic->ops.push_back({pic_op::HRULE, col, row, n, {}});
    else
      page_hrule(col, row, n);
  }
  void vrule(int col, int row) {
    if (pic)
      pic->ops.push_back({pic_op::VRULE, col, row, 1, {}});
    else
      page_vrule(col, row, 1);
  }
};

// What one layout or print pass of an item keeps.
struct pass {
  int16_t item = 0;
  item_page* p = nullptr;
  target out;
  int per_row = 1;        // the item's records a row for this pass only
  int yend_repeat = 0;
  std::vector<legend_cell> carried;  // page lines past the page, records across in print
};

std::string stored_line(const item_page& p, int j) {
  const auto& a = p.page_line[static_cast<size_t>(j)];
  return std::string(a.data(), strnlen(a.data(), a.size()));
}

// Item 160 leaves out the drift lines (13, 14) and the stiffness lines (15, 16) with their
// fields when the building does not require them.
struct end_message_rules {
  bool on = false, drop_drift = false, drop_stiff = false;
};
end_message_rules end_rules(int16_t item) {
  end_message_rules r;
  if (item != kEndMessageItem) return r;
  siyo_rec s{};
  view_read(WF_SIYO, 0, s);
  if (s.answer[4] == 0) return r;
  const uint8_t c = view().job.calc_state;
  r.on = true;
  r.drop_drift = !(c & (CALC_DRIFT_SEISMIC | CALC_DRIFT_WIND));
  r.drop_stiff = !(c & (CALC_STIFFNESS | CALC_ECCENTRIC));
  return r;
}
// Rows field s moves up, or -1 when it is left out.
int field_shift(const end_message_rules& r, int s) {
  if (!r.on) return 0;
  if (r.drop_drift && s >= 14 && s <= 17) return -1;
  if (r.drop_stiff && s >= 18 && s <= 21) return -1;
  int up = 0;
  if (r.drop_drift && s > 17) up += 2;
  if (r.drop_stiff && s > 21) up += 2;
  return up;
}

// Line j of the page lines with what the item appends to it.
std::string head_text(const pass& ps, int j, const wkhan2_rec& h) {
  std::string t = stored_line(*ps.p, j);
  const int16_t code = ps.p->code;
  if (code == 729 && j == 5) {
    char v[48];
    plat_snprintf(v, sizeof v, "%.2f", static_cast<double>(h.wall_qty_factor));
    t += v;
  }
  static const int16_t route2_codes[] = {711, 712, 713, 714, 184, 196, 188, 185, 195, 189};
  if (j == 0 && h.route2 != 0 &&
      std::find(std::begin(route2_codes), std::end(route2_codes), code) != std::end(route2_codes))
    t += sj("      応力割増し係数によるルート２で設計");
  return t.substr(0, PAGE_LINE_CHARS);
}

// One page line as words, bars and rules on row k; raises head_right. In print with two
// records a row, everything from the first rule on is drawn again 82 columns to the right.
void head_line(pass& ps, const std::string& t, int k, bool& ruled) {
  item_page& p = *ps.p;
  const bool twice = !ps.out.pic && ps.per_row == 2 && p.dnt >= 2;
  auto raise = [&p](int c) { p.head_right = std::max(p.head_right, c); };
  auto dash2 = [&t](size_t i) { return i + 1 < t.size() && t[i] == '-' && t[i + 1] == '-' && i < 239; };
  for (size_t i = 0; i < t.size();) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    const int col = static_cast<int>(i);
    if (dash2(i)) {
      size_t j = i;
      while (j < t.size() && t[j] == '-') ++j;
      const int n = static_cast<int>(j - i);
      ruled = true;
      ps.out.hrule(col, k, n);
      if (twice) ps.out.hrule(col + kSecondColumn, k, n);
      raise(static_cast<int>(j));
      i = j;
    } else if (c == '|') {
      ps.out.vrule(col, k);
      if (twice && ruled) ps.out.vrule(col + kSecondColumn, k);
      raise(col);
      ++i;
    } else if (c == ' ' || c == '\t') {
      ++i;
    } else {
      size_t j = i;
      while (j < t.size() && t[j] != ' ' && t[j] != '\t' && t[j] != '|' && !dash2(j))
        j += plat_is_lead_byte(static_cast<unsigned char>(t[j])) && j + 1 < t.size() ? 2 : 1;
      const std::string word = t.substr(i, j - i);
      ps.out.text(col, k, word);
      if (twice && ruled) ps.out.text(col + kSecondColumn, k, word);
      raise(static_cast<int>(j) - 1);
      i = j;
    }
  }
}

// The page lines from row k on; top_row and height of the item are set. Returns the row
// after the last line drawn.
int head_lines(pass& ps, int k) {
  item_page& p = *ps.p;
  wkhan2_rec h{};
  view_read(WF_WKHAN2, 0, h);
  p.head_right = 0;
  p.top_row = k;
  const end_message_rules r = end_rules(ps.item);
  const int blocks = ps.out.pic && p.end_kind == END_REPEAT ? std::max<int>(p.dnt, 1) : 1;
  bool ruled = false;
  for (int b = 0; b < blocks; ++b)
    for (int j = 0; j <= p.last_line; ++j) {
      if (r.on && ((r.drop_drift && (j == 13 || j == 14)) || (r.drop_stiff && (j == 15 || j == 16))))
        continue;
      head_line(ps, head_text(ps, j, h), k, ruled);
      ++k;
    }
  ps.yend_repeat = blocks;
  p.height = k;
  return k;
}

// ---- Data -----------------------------------------------------------------------------------

// The fields a list lays out: the template's field count, which a list builder may lower (the
// foundation list lays out its load items up to the highest one in use).
size_t laid_fields(const item_page& p) {
  return p.nfld > 0 ? std::min(p.fld.size(), static_cast<size_t>(p.nfld)) : p.fld.size();
}
// Whether field s ends its row: its own row break, unless it is the last field laid out (the
// record's end moves on a row of its own).
bool row_ends(const item_page& p, size_t s) { return p.fld[s].brk == 1 && s + 1 < laid_fields(p); }

bool group_key(const page_field& f) { return f.xord == 0 && f.opt > 0 && f.kind == FIELD_INT16; }

void bars(pass& ps, int row, int shift) {
  for (int32_t b : ps.p->bar_x) {
    if (b < 0) break;
    ps.out.vrule(b + shift, row);
  }
}

// END and YEND: every shown field of data line L, `step` rows further down per line.
void single_form(pass& ps, int step) {
  item_page& p = *ps.p;
  const end_message_rules r = end_rules(ps.item);
  for (int L = 0; L < p.dnt; ++L)
    for (size_t s = 0; s < p.fld.size(); ++s) {
      const page_field& f = p.fld[s];
      const int up = field_shift(r, static_cast<int>(s));
      // A field without a run of its own has no place on the page.
      if (f.xord <= 0 || up < 0) continue;
      ps.out.text(f.col, p.top_row + f.line - up + step * L, field_text(p, static_cast<int>(s), L));
    }
}

// The group keys of data line L: a key whose value changes before the next line asks for a
// separator from its bar column; keep is the last key of an unbroken run of equal keys.
void group_keys(const item_page& p, int L, int& sep, int& keep) {
  bool mismatch = false;
  for (size_t s = 0; s < p.fld.size(); ++s) {
    const page_field& f = p.fld[s];
    if (!group_key(f) || L >= p.dnt - 1 || static_cast<size_t>(L + 1) >= f.sval.size()) continue;
    const bool differ = f.sval[static_cast<size_t>(L)] != f.sval[static_cast<size_t>(L) + 1];
    if (differ && sep == -1) sep = (static_cast<int>(s) - 1) / 2;
    if (!differ && !mismatch)
      keep = static_cast<int>(s);
    else
      mismatch = true;
  }
}

int bar_col(const item_page& p, int sep) {
  const int32_t b = sep >= 0 && sep < PAGE_BARS ? p.bar_x[static_cast<size_t>(sep)] : -1;
  return b >= 0 ? b : p.rule_x0;
}

void list_screen(pass& ps, int row) {
  item_page& p = *ps.p;
  int sep = -1, keep = 0, prev = 0;
  for (int L = 0; L < p.dnt; ++L) {
    if (sep >= 0) {
      const int c = bar_col(p, sep);
      ps.out.hrule(c, row, p.rule_x1 - c);
      ++row;
      sep = -1;
    }
    prev = keep;
    keep = 0;
    bars(ps, row, 0);
    group_keys(p, L, sep, keep);
    for (size_t s = 0; s < laid_fields(p); ++s) {
      const page_field& f = p.fld[s];
      if (f.xord <= 0 || (L > 0 && static_cast<int>(s) < prev)) continue;
      ps.out.text(f.col, row, field_text(p, static_cast<int>(s), L));
      if (row_ends(p, s)) {
        ++row;
        bars(ps, row, 0);
      }
    }
    ++row;
  }
  ps.out.hrule(p.rule_x0, row, p.rule_x1 - p.rule_x0);
  p.height = row + 1;
}

// One record of a records-across item at column x0 (texts one column further in print).
void across_block(pass& ps, int L, int x0, int text_shift) {
  item_page& p = *ps.p;
  const int w = p.rule_x1 - p.rule_x0;
  for (int r = 0; r < p.nrule; ++r) ps.out.hrule(x0, p.top_row + p.rule_row[static_cast<size_t>(r)], w);
  std::vector<int32_t> rows;
  // Bars on the rows that show a field (a field without a run has no row).
  for (const page_field& f : p.fld)
    if (f.xord > 0 && std::find(rows.begin(), rows.end(), f.line) == rows.end()) rows.push_back(f.line);
  for (int32_t line : rows) bars(ps, p.top_row + line, x0);
  for (size_t s = 0; s < p.fld.size(); ++s) {
    const page_field& f = p.fld[s];
    if (f.xord > 0)
      ps.out.text(x0 + f.col + text_shift, p.top_row + f.line, field_text(p, static_cast<int>(s), L));
  }
}

// ---- Print ----------------------------------------------------------------------------------

int& first_page(int item) { return view().job.page_table[static_cast<size_t>(item)]; }

// The page lines in print, three rows below what the page holds, on a new page when they do
// not fit (with one record and its rule for a list).
int head_lines_print(pass& ps) {
  item_page& p = *ps.p;
  int k = page_last_row() + 3;
  const int room = p.end_kind == END_LIST ? page_rows() - 5 - (p.last_line + p.rec_lines - 1)
                                          : page_rows() - 2 - p.last_line;
  // A page that holds only its heading line is no better after a break: the lines go there.
  if (k > room && page_last_row() > prn().heading_row) {
    if (ps.item == kOverviewItem || ps.item == kContentsItem)
      page_end();
    else
      page_break();
    k = page_last_row() + 3;
    if (ps.item != 134) first_page(ps.item) = page_number();
  }
  return head_lines(ps, k);
}

void list_print(pass& ps) {
  item_page& p = *ps.p;
  const int w = p.rule_x1 - p.rule_x0;
  int row = page_last_row() + 1;
  int sep = -1, keep = 0, prev = 0;
  bool fresh = true;  // no data line on this page yet
  for (int L = 0; L < p.dnt; ++L) {
    prev = keep;
    keep = 0;
    // Rows past this line's first that must fit: the whole record when it begins here
    // (a record is moved whole to the next page, unless it begins a page).
    int more = p.rec_lines;
    if (ps.per_row == 1 && !fresh && !line_joined(p, L)) {
      int n = 1;
      while (L + n < p.dnt && line_joined(p, L + n)) ++n;
      more = n * (p.rec_lines + 1) - 1;
    }
    if (row + more - 1 > page_rows() - 3) {
      page_hrule(p.rule_x0, row, w);
      if (ps.per_row == 2) page_hrule(p.rule_x0 + kSecondColumn, row, w);
      if (L == p.dnt - 1) ps.per_row = 1;  // the last record alone, in the left column
      page_break();
      head_lines_print(ps);
      row = page_last_row() + 1;
      prev = 0;
      sep = -1;
    } else if (sep >= 0) {
      const int c = bar_col(p, sep);
      page_hrule(c, row, p.rule_x1 - c);
      ++row;
      sep = -1;
    }
    const bool right = ps.per_row == 2 && (L % 2) == 1;
    bars(ps, row, right ? kSecondColumn : 0);
    group_keys(p, L, sep, keep);
    for (size_t s = 0; s < laid_fields(p); ++s) {
      const page_field& f = p.fld[s];
      if (f.xord <= 0 || (L > 0 && static_cast<int>(s) < prev)) continue;
      const std::string t = field_text(p, static_cast<int>(s), L);
      if (ps.per_row == 1) {
        ps.out.text(f.col, row, t);
        if (row_ends(p, s)) {
          ++row;
          bars(ps, row, 0);
        }
      } else {
        ps.out.text(f.col + (right ? kSecondColumn : 0), row, t);
      }
    }
    if (ps.per_row == 1 || right || L == p.dnt - 1) ++row;
    fresh = false;
  }
  page_hrule(p.rule_x0, row, w);
  if (ps.per_row == 2 && p.dnt >= 2) page_hrule(p.rule_x0 + kSecondColumn, p.dnt % 2 == 0 ? row : row - 1, w);
}

// The page lines that passed the page under the records across: on the next page, three rows
// below its heading line as page lines begin, with a run-log line.
void carried_print(pass& ps) {
  if (ps.carried.empty()) return;
  page_cells_carried(ps.carried, 0, 3,
                     "page lines of item " + std::to_string(ps.item) + " (code " + std::to_string(ps.p->code) + ")");
  ps.carried.clear();
}

// The records side by side from the page lines' right end; the page lines again above each
// band. Page lines below the records that pass the page's last row go on on a page of their
// own after the band's records, so that the records keep their rows.
void across_print(pass& ps) {
  item_page& p = *ps.p;
  const int w = std::max(1, p.rule_x1 - p.rule_x0);
  int n = 0;
  for (int L = 0; L < p.dnt; ++L) {
    if ((n + 1) * w + p.head_right > page_cols() - 5) {
      carried_print(ps);
      if (page_last_row() > page_rows() - 2 - p.last_line) page_break();
      head_lines_print(ps);
      n = 0;
    }
    across_block(ps, L, n * w + p.head_right, 1);
    ++n;
  }
  carried_print(ps);
}

void repeat_print(pass& ps) {
  item_page& p = *ps.p;
  for (int L = 0; L < p.dnt; ++L) {
    if (L > 0) {
      page_break();
      head_lines_print(ps);
    }
    for (size_t s = 0; s < p.fld.size(); ++s) {
      const page_field& f = p.fld[s];
      if (f.xord > 0) ps.out.text(f.col, p.top_row + f.line, field_text(p, static_cast<int>(s), L));
    }
  }
}

}  // namespace

void picture_play(const item_picture& pic, const ras_dc& dc, int vs, int hs) {
  const int cw = dc.font.width, lh = dc.font.height;
  if (cw <= 0 || lh <= 0) return;
  for (const pic_op& o : pic.ops) {
    const int x = (o.col - hs) * cw, y = (o.row - vs) * lh;
    switch (o.kind) {
      case pic_op::TEXT: ras_text(dc, x, y, o.text); break;
      case pic_op::HRULE: ras_line(dc, x + cw / 2, y + lh / 2, x + (std::max(o.n, 1) - 1) * cw + cw / 2, y + lh / 2); break;
      case pic_op::VRULE: ras_line(dc, x + cw / 2, y - lh / 2, x + cw / 2, y + 2 * lh - lh / 2); break;
    }
  }
}

void live_picture(int16_t item, int client_w, int client_h, int cw, int lh, int vs, int hs,
                  item_picture& pic) {
  pic.clear();
  item_page* p = view_page(item);
  if (!p || cw <= 0 || lh <= 0) return;
  pass ps{item, p, target{&pic}, p->per_row, 0, {}};
  head_lines(ps, 1);
  if (p->ddef_kind == DDEF_LIVE_COLS) {
    // Records across, from the block the horizontal scroll selects.
    const int visible = client_w / cw;
    const int w = std::max(1, p->rule_x1 - p->rule_x0);
    const int first = std::max(0, hs) / w;
    int i = 0;
    for (; first + i < p->dnt && (i + 1) * w + p->hdr_bar_x < visible; ++i)
      across_block(ps, first + i, i * w + p->head_right, 1);
    p->width = std::max(p->width, i * w + p->hdr_bar_x);
    return;
  }
  // Rows of records, from the record the vertical scroll selects.
  const int visible = client_h / lh - 1;
  const int per = std::max<int>(1, p->rec_lines);
  int j = p->last_line + 2;
  for (int L = std::max(0, vs) / per; L < p->dnt && j + p->rec_lines < visible; ++L, ++j) {
    bars(ps, j, 0);
    for (int32_t b : p->bar_x) {
      if (b < 0) break;
      p->width = std::max(p->width, b + 1);
    }
    bool stop = false;
    for (size_t s = 0; s < p->fld.size() && !stop; ++s) {
      const page_field& f = p->fld[s];
      if (f.xord <= 0) continue;
      ps.out.text(f.col, j, field_text(*p, static_cast<int>(s), L));
      if (f.brk == 1) {
        if (j >= visible - 1) {
          stop = true;
        } else {
          ++j;
          bars(ps, j, 0);
        }
      }
    }
  }
  ps.out.hrule(p->rule_x0, j, p->rule_x1 - p->rule_x0);
  p->height = j;
}

void item_paint(int16_t item, const ras_dc& dc, int client_w, int client_h, int vs, int hs) {
  const item_page* p = view_page(item);
  if (!p) return;
  item_picture pic;
  live_picture(item, client_w, client_h, dc.font.width, dc.font.height, vs, hs, pic);
  picture_play(pic, dc, 0, p->ddef_kind == DDEF_LIVE_COLS ? 0 : hs);
}

int item_layout(int16_t item, item_picture& pic) {
  item_page* p = view_page(item);
  if (!p) return 0;
  if (p->dnt <= 0) {
    p->height = 0;
    return 0;
  }
  // A layout is repeated whenever the window's font changes: it starts from the template.
  p->width = p->text_width;
  pass ps{item, p, target{&pic}, p->per_row, 0, {}};
  const int row = head_lines(ps, 1);
  switch (p->end_kind) {
    case END_SINGLE: single_form(ps, 0); break;
    case END_LIST: list_screen(ps, row); break;
    case END_ACROSS: {
      const int w = p->rule_x1 - p->rule_x0;
      for (int L = 0; L < p->dnt; ++L) across_block(ps, L, L * w + p->head_right, 0);
      p->width += p->dnt * w;
      break;
    }
    case END_REPEAT: single_form(ps, p->last_line + 1); break;
    default: break;
  }
  return 1;
}

int item_print(int16_t item) {
  item_page* p = view_page(item);
  if (!p) return 1;
  if (page_last_row() < 1 && item != kOverviewItem && item != kContentsItem) page_heading();
  if (item == kContentsItem || item == 174) {
    if (item == kContentsItem && page_last_row() > 1) page_end();
    out_list_dispatch(p->code, item);
  }
  first_page(item) = page_number();
  pass ps{item, p, target{nullptr}, p->per_row, 0, {}};
  if (p->end_kind == END_ACROSS) ps.out.carried = &ps.carried;
  head_lines_print(ps);
  switch (p->end_kind) {
    case END_SINGLE: single_form(ps, 0); break;
    case END_LIST: list_print(ps); break;
    case END_ACROSS: across_print(ps); break;
    case END_REPEAT: repeat_print(ps); break;
    default: break;
  }
  if (item == kOverviewItem) page_text(0, page_rows() - 2, " ");
  return 1;
}

int cover_page() {
  prn_state& s = prn();
  if (!s.doc) return -1;
  if (page_last_row() > 0) page_end();
  webase2_rec w{};
  view_read(WF_WEBASE2, 0, w);
  const std::string name(w.head.name, strnlen(w.head.name, sizeof w.head.name));
  const std::string designer(w.designer, strnlen(w.designer, sizeof w.designer));
  prn_font f;
  f.face = sj("ＭＳ 明朝");
  f.weight = 700;
  f.italic = true;
  const int k = PRN_DPI / 300;
  page_text(1, 1, " ");
  f.height = 600 * k * 3 / 4;
  text_font_set(f);
  page_text(24, 20, sj("Lumira３"));
  f.height = 125 * k;
  text_font_set(f);
  char ver[64];
  plat_snprintf(ver, sizeof ver, "Version %s", installed_version_text().c_str());
  page_text(100, 38, ver);
  page_text(65, 42, sj("[ 枠組壁工法一貫計算プログラム ]"));
  f.height = 60 * k;
  text_font_set(f);
  page_text(40, 57, sj("建築物名称"));
  page_text(70, 57, name);
  page_text(40, 60, sj("構造設計者名"));
  page_text(70, 60, designer);
  for (int i = 0; i < 2; ++i) {
    const double a = 10 + 2 * i;
    const fig_point box[4] = {{a, a}, {a, s.vert_mm - a}, {s.horz_mm - a, s.vert_mm - a}, {s.horz_mm - a, a}};
    fig_lines(4, box);
  }
  return 0;
}
