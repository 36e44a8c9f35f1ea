// The print job of the viewer and the character grid of its pages.
//
// A print run writes one PDF document; every list, legend, figure and drawing goes onto its
// current page. Pages are A4 landscape (or the paper the run asks for) at 300 device units
// per inch, with an unprintable border of 50 units. Text pages are laid out on a grid of
// 17 x 34-unit cells counted from a point 30 units inside the printable area's top-left
// corner: 198 columns x 69 rows on A4. A page begins with its first drawing and ends
// explicitly; each list page carries one heading line at the top-margin row: the title at
// column 2, the product and project at 37, the note (the date) at 151, "PAGE %04d" at 168.
//
// Texts are CP932; they become UTF-8 only when drawn. "ＭＳ 明朝" is drawn with IPA Mincho,
// "ＭＳ ゴシック" with IPA Gothic.
#pragma once
#include <cstdint>
#include <string>

#include "platform/plat_pdf.h"

constexpr int PRN_DPI = 300;
constexpr int PRN_CELL_W = 17, PRN_CELL_H = 34;  // grid cell, device units
constexpr int PRN_ORIGIN = 30;                   // grid origin inside the printable area
constexpr int PRN_MARGIN = 50;                   // unprintable border of the paper
constexpr int PRN_NOTE_MAX = 59;                 // characters of the heading note

// Kinds of drawing objects selected into the page.
enum : int16_t { PRN_OBJ_UNKNOWN = -1, PRN_OBJ_TEXT = 0, PRN_OBJ_FIGURE = 1, PRN_OBJ_FILL = 2 };

// A font as a page selects it: face name (CP932), height in the units of its drawing (grid:
// device units; figures: tenths of a millimetre; negative: the character height without
// leading), width (0 natural), escapement in tenths of a degree counter-clockwise.
struct prn_font {
  std::string face;
  int height = 34;
  int width = 0;
  int escapement = 0;
  int weight = 400;
  bool italic = false;
};

// The one print job of the process.
struct prn_state {
  plat_pdf* doc = nullptr;
  std::string path;       // the document's file
  int page_open = 0;
  bool drawn = false;     // the open page has drawing
  int last_row = 0;       // largest grid row written on the current page
  int char_w = PRN_CELL_W, line_h = PRN_CELL_H;
  int rows = 0, cols = 0;           // grid rows and columns of the page
  int horz_res = 0, vert_res = 0;   // printable area, device units
  int horz_mm = 0, vert_mm = 0;     // printable area, millimetres
  int heading_row = 0;              // top margin rows 0-5
  int page_no = 1;                  // number the next heading prints
  int pages = 0;                    // pages ended in this job
  std::string head_title, head_project, head_note, project_name;
  int head_note_on = 0;
  bool figure_mode = false;         // the page is in millimetre mode
  int16_t obj_kind = PRN_OBJ_UNKNOWN;
  prn_font text_font, fig_font;
  int line_style[3] = {1, 1, 1};    // of the text, figure and fill slots
  int fill_pattern = 1;
};
prn_state& prn();
// Ends any job (its file dropped) and clears the state.
void prn_reset();

// Papers the job knows (Windows paper codes): A4 9 (also any unknown code), A3 8, B4 12,
// B5 13, Letter 1. Size of the whole sheet, tenths of a millimetre.
struct prn_paper {
  int code;
  const char* name;
  int width, height;
};
const prn_paper& prn_paper_of(int code);

// Starts a job writing the PDF at `path` (a Windows path; the run chooses it): landscape on
// the paper of `paper_code`; first page number, note switch and note (cut at 59 characters),
// version text (cut at its first blank), top margin rows (0-5). 0, or -1 when the file
// cannot be made (nothing is left open).
int prn_start_job(const std::string& path, int first_page, int note_on, const std::string& version,
                  int paper_code, const std::string& note, int margin_rows);
// Ends the job: abort non-zero drops the document; else the last page ends and the file is
// written. 0, or -1 when no job was open or the file could not be written.
int prn_end_job(int abort);
// The next free "PRINT%03d.PDF" of a folder (Windows path), so that a run never replaces the
// document of an earlier one; empty when all 999 are taken.
std::string prn_next_path(const std::string& folder);

void page_title_set(const std::string& cp932);
void page_project_set(const std::string& cp932);
// Replaces the page text font until the page ends (the grid keeps its metrics).
void text_font_set(const prn_font& f);

int page_begin();
int page_end();
int page_last_row();
int page_rows();
int page_cols();
int page_text(int col, int row, const std::string& cp932);
int page_vrule(int col, int row, int n);
// A rule over the n cells from col on, centre to centre (a run of n dashes).
int page_hrule(int col, int row, int n);
int page_heading();
int page_break();
int page_start();
int page_number();

// Grid point of cell (col, row): its centre, or its top-left corner; device units from the
// printable area's corner.
struct prn_point {
  double x = 0, y = 0;
};
prn_point page_cell_centre(int col, int row);
prn_point page_cell_corner(int col, int row);
// For the figure primitives: selects text (0), figure (1) or fill (2) drawing and leaves or
// enters millimetre mode; -1 when no page can begin.
int page_prepare(int16_t kind, bool figure);
// The font of a drawing slot as the PDF surface draws it, em in device units.
plat_pdf_font prn_pdf_font(const prn_font& f, double unit);

// ---- Page extents ----------------------------------------------------------------------------
// What the pages of the print runs hold, box by box, for a check of their layout. With a host
// file named, every job that ends with its document written appends to it, for each page
// drawn on, the line "page N W H" (N from 1 in the document, W x H the printable area) and a
// line per drawing "K x0 y0 x1 y1 [text]", device units from the printable area's corner,
// y down: K g a word of a text on the page grid and t of a figure's text (each with its UTF-8
// after the box: its share of the text's advance by the em, turned with the text), r a rule
// of the grid, l a line of a figure, f a filled shape, i a picture.
void prn_extents_file(const std::string& host);  // empty: none
bool prn_extents_on();
void prn_extent(char kind, double x0, double y0, double x1, double y1);
// The boxes of the words of a text drawn with its top-left corner at (x, y), `advance` long
// in font f.
void prn_text_extent(double x, double y, double advance, const plat_pdf_font& f, const std::string& cp932,
                     char kind = 't');
