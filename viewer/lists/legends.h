// The legend blocks printed before lists and two figures: fixed texts that explain the
// symbols and units of a list's columns, from the installed legend texts (HANREI.TXT in the
// template folder, viewer/core/legend.h), written on the print page's character grid.
//
// A block of a list starts on a page that holds only its heading line (a page with lines on
// it is ended first): its title on row T + 3 (T the heading row of the print run), its body
// from row T + 4 or T + 5 at the columns of the texts. A block longer than the page goes on
// after a page break under the heading line, and the run log says so. The list's lines follow
// it from the row after its last. The bond check of GHAN (byte 30) chooses the concrete
// blocks' bond keys. A legend file that is missing or malformed prints the list without its
// legend, with a run-log line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/core/legend.h"

// Codes 150, 151, 156, 157, 160, 161, 184, 188, 196, 269; nothing for other codes. 0.
int print_check_legend(int16_t code);
// Codes 67, 169, 603, 606, 608. 0.
int print_found_legend(int16_t code, int16_t item);
// Codes 185, 189, 195, 720, 721, 728, 731-733, 737-740, printed only for an item with data
// lines: the shape sketches of the trusses (728, 731, 732) and basement boxes (737) first,
// then the block (none for 731 and 732). 0, -1 when a sketch's records cannot be read.
int print_member_legend(int16_t code, int16_t item);
// Items 194 and 196: the sketch on the current page from row T + 5, then a page break so
// that the figure starts on a page of its own. 0.
int print_figure_legend(int16_t item);

// The page a block starts on: when the last row written is the heading row T or above, the
// heading line; then, when anything stands below it, a new page.
void legend_page_check(int top);

// Texts printed as one block (a legend's cells, the page lines of an item that pass the page),
// in row order: each at its column on row base + its row. A text past the page's last row goes
// on after a page break and its heading line, `resume` rows below the heading, the texts after
// it keeping their rows' spacing; the run log names `what` once. True when the block went on.
bool page_cells_carried(const std::vector<legend_cell>& cells, int base, int resume, const std::string& what);

// Binds the four as hooks of the page engine and the figure print.
void legends_bind();
