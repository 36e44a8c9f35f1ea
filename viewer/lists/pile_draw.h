// The drawing calls of the pile diagram and table (-901, -911): the page and figure
// primitives of the print job, each also written to the figures' recorder when one is set
// (figs().rec: one line a call, texts in UTF-8, millimetres to 0.01), so that a test can keep
// the calls of a drawing.
#pragma once
#include <string>

#include "viewer/print/figure.h"

void pd_text(int col, int row, const std::string& cp932);
// A text of the sources (UTF-8) on the page grid.
void pd_say(int col, int row, const char* utf8);
void pd_vrule(int col, int row, int n);
void pd_hrule(int col, int row, int n);
void pd_break();
void pd_heading();
void pd_font(int points);
void pd_fig_text(fig_point p, const std::string& cp932);
void pd_style(int n);
void pd_lines(int n, const fig_point* pts);
void pd_fill(int pattern, int style);
void pd_polygon(int n, const fig_point* pts);
