#include "viewer/print/prnjob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

prn_state g_prn;

const prn_paper kPapers[] = {
    {9, "A4", 2100, 2970}, {8, "A3", 2970, 4200}, {12, "B4", 2570, 3640},
    {13, "B5", 1820, 2570}, {1, "Letter", 2159, 2794},
};

// The page text font of a fresh page: "ＭＳ 明朝", 34 units at 300 dpi.
prn_font page_font() {
  prn_font f;
  f.face = sj("ＭＳ 明朝");
  f.height = 34 * PRN_DPI / 300;
  return f;
}
// The figure font of a fresh page: "ＭＳ ゴシック", height 20.
prn_font figure_font() {
  prn_font f;
  f.face = sj("ＭＳ ゴシック");
  f.height = 20;
  return f;
}

// The page extents of the current job, kept apart from the job's state so that a job's start
// leaves the file named.
struct extents_state {
  std::string host;   // the file, empty when none
  std::string lines;  // of the current job
  int page = 0;       // the page whose line was written last
} g_extents;

void row_written(int row) {
  if (row > g_prn.last_row) g_prn.last_row = row;
}

}  // namespace

prn_state& prn() { return g_prn; }

void prn_reset() {
  if (g_prn.doc) plat_pdf_abort(g_prn.doc);
  g_prn = prn_state{};
}

const prn_paper& prn_paper_of(int code) {
  for (const prn_paper& p : kPapers)
    if (p.code == code) return p;
  return kPapers[0];
}

namespace {

// The face of a font name, kept for the last name asked: the texts of a page come in one or two
// fonts, and finding the face in the name costs more than drawing most texts.
ras_face face_of(const std::string& name) {
  thread_local std::string last;
  thread_local ras_face face = ras_face_for("");
  if (name != last) {
    last = name;
    face = ras_face_for(name);
  }
  return face;
}

}  // namespace

plat_pdf_font prn_pdf_font(const prn_font& f, double unit) {
  plat_pdf_font o;
  o.face = face_of(f.face);
  o.em = (f.height < 0 ? -f.height : f.height) * unit;
  o.angle = -f.escapement / 10.0;
  o.bold = f.weight >= 600;
  o.italic = f.italic;
  return o;
}

int prn_start_job(const std::string& path, int first_page, int note_on, const std::string& version,
                  int paper_code, const std::string& note, int margin_rows) {
  // The run names the project (and maybe the title) before it starts the job.
  const std::string project = g_prn.project_name, title = g_prn.head_title;
  prn_reset();
  g_prn.project_name = project;
  g_prn.head_title = title;
  const prn_paper& paper = prn_paper_of(paper_code);
  plat_pdf_geometry g;
  g.dpi = PRN_DPI;
  // Landscape: the sheet's long side across.
  g.page_w = static_cast<int>(paper.height / 254.0 * PRN_DPI);
  g.page_h = static_cast<int>(paper.width / 254.0 * PRN_DPI);
  g.margin = PRN_MARGIN;
  plat_pdf* doc = plat_pdf_open(path, g);
  if (!doc) return -1;
  prn_state& s = g_prn;
  s.doc = doc;
  s.path = path;
  s.horz_res = static_cast<int>(g.page_w) - 2 * PRN_MARGIN;
  s.vert_res = static_cast<int>(g.page_h) - 2 * PRN_MARGIN;
  s.horz_mm = static_cast<int>(s.horz_res * 25.4 / PRN_DPI);
  s.vert_mm = static_cast<int>(s.vert_res * 25.4 / PRN_DPI);
  s.heading_row = margin_rows < 0 ? 0 : (margin_rows > 5 ? 5 : margin_rows);
  // The version text ends at its first blank; the note is cut to fit the heading.
  const std::string ver = version.substr(0, version.find(' '));
  s.head_note_on = note_on;
  char head[160];
  plat_snprintf(head, sizeof head, sj("【 Lumira3 Ver%s 】 物件 [ %-30s ]"), ver.c_str(),
                s.project_name.c_str());
  s.head_project = head;
  s.head_note = note.substr(0, plat_cp932_cut(note.data(), note.size(), PRN_NOTE_MAX));
  s.page_no = first_page;
  g_extents.lines.clear();
  g_extents.page = 0;
  return 0;
}

int prn_end_job(int abort) {
  prn_state& s = g_prn;
  if (!s.doc) return -1;
  plat_pdf* doc = s.doc;
  s.doc = nullptr;
  s.page_open = 0;
  if (abort) {
    plat_pdf_abort(doc);
    return 0;
  }
  if (s.drawn) ++s.pages;
  if (!plat_pdf_close(doc)) return -1;
  if (!g_extents.host.empty() && !g_extents.lines.empty()) {
    std::string all;
    plat_file_read_all_host(g_extents.host, all);
    if (!plat_file_replace_host(g_extents.host, all + g_extents.lines)) return -1;
  }
  g_extents.lines.clear();
  return 0;
}

std::string prn_next_path(const std::string& folder) {
  for (int i = 1; i <= 999; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "PRINT%03d.PDF", i);
    const std::string p = folder + "\\" + name;
    if (!plat_exists(p)) return p;
  }
  return {};
}

void page_title_set(const std::string& cp932) { g_prn.head_title = cp932; }
void page_project_set(const std::string& cp932) { g_prn.project_name = cp932; }
void text_font_set(const prn_font& f) {
  g_prn.text_font = f;
  g_prn.obj_kind = PRN_OBJ_UNKNOWN;
}

int page_begin() {
  prn_state& s = g_prn;
  if (!s.doc) return -1;
  s.text_font = page_font();
  s.fig_font = figure_font();
  s.line_style[0] = s.line_style[1] = 1;
  s.line_style[2] = 1;
  s.fill_pattern = 1;
  s.char_w = PRN_CELL_W;
  s.line_h = PRN_CELL_H;
  s.rows = (s.vert_res - PRN_ORIGIN) / s.line_h;
  s.cols = (s.horz_res - PRN_ORIGIN) / s.char_w;
  s.figure_mode = false;
  s.obj_kind = PRN_OBJ_TEXT;
  s.page_open = 1;
  s.drawn = false;
  return 1;
}

int page_end() {
  prn_state& s = g_prn;
  if (!s.doc) return -1;
  if (s.page_open) {
    plat_pdf_page_end(s.doc);
    ++s.pages;
  }
  s.obj_kind = PRN_OBJ_UNKNOWN;
  s.page_open = 0;
  s.drawn = false;
  s.last_row = 0;
  return 0;
}

int page_last_row() { return g_prn.last_row; }
int page_rows() { return g_prn.rows; }
int page_cols() { return g_prn.cols; }

prn_point page_cell_centre(int col, int row) {
  const prn_state& s = g_prn;
  return {static_cast<double>(PRN_ORIGIN + col * s.char_w + s.char_w / 2),
          static_cast<double>(PRN_ORIGIN + row * s.line_h + s.line_h / 2)};
}

prn_point page_cell_corner(int col, int row) {
  const prn_state& s = g_prn;
  return {static_cast<double>(PRN_ORIGIN + col * s.char_w),
          static_cast<double>(PRN_ORIGIN + row * s.line_h)};
}

int page_prepare(int16_t kind, bool figure) {
  prn_state& s = g_prn;
  if (!s.page_open && page_begin() < 0) return -1;
  s.figure_mode = figure;
  s.obj_kind = kind;
  s.drawn = true;
  return 0;
}

namespace {

plat_pdf_pen grid_pen() { return plat_pdf_pen{true, PDF_SOLID, 1}; }

}  // namespace

int page_text(int col, int row, const std::string& cp932) {
  if (page_prepare(PRN_OBJ_TEXT, false) < 0) return -1;
  row_written(row);
  const prn_point p = page_cell_corner(col, row);
  const plat_pdf_font f = prn_pdf_font(g_prn.text_font, 1.0);
  const double advance = plat_pdf_text(g_prn.doc, p.x, p.y, plat_cp932_to_utf8(cp932), f);
  prn_text_extent(p.x, p.y, advance, f, cp932, 'g');
  return 0;
}

int page_vrule(int col, int row, int n) {
  if (page_prepare(PRN_OBJ_TEXT, false) < 0) return -1;
  row_written(row + n);
  const prn_point a = page_cell_centre(col, row - 1), b = page_cell_centre(col, row + n);
  plat_pdf_line(g_prn.doc, a.x, a.y, b.x, b.y, grid_pen());
  prn_extent('r', a.x, a.y, b.x, b.y);
  return 0;
}

int page_hrule(int col, int row, int n) {
  if (page_prepare(PRN_OBJ_TEXT, false) < 0) return -1;
  row_written(row);
  // Over n cells: from the centre of the first to the centre of the last, so that a rule
  // ends on the bar of the frame's last column and not half a cell past it.
  const prn_point a = page_cell_centre(col, row), b = page_cell_centre(col + std::max(n, 1) - 1, row);
  plat_pdf_line(g_prn.doc, a.x, a.y, b.x, b.y, grid_pen());
  prn_extent('r', a.x, a.y, b.x, b.y);
  return 0;
}

int page_heading() {
  prn_state& s = g_prn;
  // A heading on a page that already holds drawing keeps that page's number.
  if (s.page_open && s.drawn) --s.page_no;
  page_text(2, s.heading_row, s.head_title);
  page_text(37, s.heading_row, s.head_project);
  if (s.head_note_on > 0) page_text(151, s.heading_row, s.head_note);
  char no[24];
  std::snprintf(no, sizeof no, "PAGE %04d", s.page_no);
  page_text(168, s.heading_row, no);
  ++s.page_no;
  return 0;
}

int page_break() {
  if (g_prn.last_row == 1) return 0;
  page_end();
  page_heading();
  return 0;
}

int page_start() {
  if (g_prn.last_row != 1) page_heading();
  return 0;
}

int page_number() { return g_prn.page_no - 1; }

void prn_extents_file(const std::string& host) {
  g_extents = extents_state{};
  g_extents.host = host;
}

bool prn_extents_on() { return !g_extents.host.empty(); }

namespace {

void extent_line(char kind, double x0, double y0, double x1, double y1, const std::string& utf8) {
  if (g_extents.host.empty() || !g_prn.doc) return;
  const int page = g_prn.pages + 1;
  char line[160];
  if (page != g_extents.page) {
    g_extents.page = page;
    plat_snprintf(line, sizeof line, "page %d %d %d\n", page, g_prn.horz_res, g_prn.vert_res);
    g_extents.lines += line;
  }
  plat_snprintf(line, sizeof line, "%c %.1f %.1f %.1f %.1f", kind, std::min(x0, x1), std::min(y0, y1),
                std::max(x0, x1), std::max(y0, y1));
  g_extents.lines += line;
  if (!utf8.empty()) g_extents.lines += " " + utf8;
  g_extents.lines += '\n';
}

}  // namespace

void prn_extent(char kind, double x0, double y0, double x1, double y1) { extent_line(kind, x0, y0, x1, y1, {}); }

void prn_text_extent(double x, double y, double advance, const plat_pdf_font& f, const std::string& cp932, char kind) {
  if (g_extents.host.empty() || cp932.empty()) return;
  // A box a word (a run without blanks), its share of the advance by its CP932 width, turned
  // clockwise by the font's angle about the text's corner.
  const double a = f.angle * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const double per = advance / static_cast<double>(cp932.size());
  size_t i = 0;
  while (i < cp932.size()) {
    if (cp932[i] == ' ') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < cp932.size() && cp932[j] != ' ') j += plat_is_lead_byte(static_cast<unsigned char>(cp932[j])) ? 2 : 1;
    j = std::min(j, cp932.size());
    const double u[4] = {per * static_cast<double>(i), per * static_cast<double>(j), per * static_cast<double>(j),
                         per * static_cast<double>(i)};
    const double v[4] = {0, 0, f.em, f.em};
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (int k = 0; k < 4; ++k) {
      const double px = x + u[k] * c - v[k] * s, py = y + u[k] * s + v[k] * c;
      x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
    extent_line(kind, x0, y0, x1, y1, plat_cp932_to_utf8(cp932.substr(i, j - i)));
    i = j;
  }
}
