// The input program's screens joined to its command dispatcher: the routine slots of
// menu_st().routines, the handlers of the codes whose whole action is another screen's routine,
// and the hooks by which one screen library calls another.
#pragma once

// Binds the tables, forms, views and pile transfer into the dispatcher and into each other.
// Called once from the program's entry after each library's own bind routine (menu_bind
// first: it resets the routine slots it owns).
void input_bind_all();

// The input program's run state as at its start, in one step: the open project's model freed,
// then every screen library's state owner reset (attributes, placing, forms, tables, the data
// check, menu, views, application, shell) and the window slots emptied. The hooks kept in
// the shell's state and the tables' hooks go with it (the bind routines set them again);
// callers bind what they drive afterwards. Tests call it before and after each case.
void input_reset();
