// Roof loads of a floor-division pass: after each pass has written its member-load records,
// the loads of the roof model are added to them (support lines, struts, roof-beam ends) and
// the members that take them are marked.
#pragma once

// The roof loads of floor pass `pass` (0 plain, 1 B, 2 J) into that pass's member-load files;
// in pass 0 the strut totals are written back into the roof data set. Returns 0.
int floor_load_pass(int pass);
// Binds floor_load_pass to its entry of the pass table, and the member-load warnings of this
// program to its warnings record.
void roofload_bind();
