// The figures of the viewer as its shell reaches them: the routines bound into view().hooks
// (the start-up's check of every figure item, what an item lacks, the item windows' measure
// and paint, the print runs' figure printer) and the gallery of the run script.
#pragma once
#include <string>
#include <vector>

// Binds the figure routines into view().hooks (after every view_reset).
void figures_bind();

// The gallery of a project: every offered figure item whose drawing is built, drawn for every
// floor level or frame line into a PNG file as its item window would show it whole (the
// drawing at display size 10 with its rulers), then printed into one PDF document a layout
// (layouts 0-3 forced on every page): "FIGnnn-Lz.PNG" for plans (z the floor level),
// "FIGnnn-Xk.PNG" / "FIGnnn-Yk.PNG" for the frames along X and Y (k the lattice index),
// "FIGLl.PDF". win_folder is a Windows path (made when missing). The files written (Windows
// paths) go to *written; -1 when the folder cannot be made or a document cannot be written.
int figure_gallery(const std::string& win_folder, std::vector<std::string>* written);
