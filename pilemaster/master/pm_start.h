// The start path of the pile master program: the command line, the af layer, the screen with
// the masters, the master maintenance, and the write-back at the end.
#pragma once

// The application code's main routine (started from the main form's timer): argument 1 gives
// the af folder of the masters (":0" and a missing one give folder 0, the installation's
// masters), argument 2 the title flag. 0; a folder outside 0-499 is refused with a box and
// the run's result (pm_shell) set to 1.
int pm_main(int argc, char** argv);
int pm_start(int title_flag);
// The view's scroll step, then the master tab.
int pm_master_entry();
int pm_master_tab();
// The master maintenance with the f2 tab pressed and the fixed windows out of the way (only
// for argument 1).
int pm_master_menu_run(int arg);
// The whole program on the form host: the forms, the message loop, then the result: 0, or 1
// with its reason written to standard error as the last line.
int pm_program(int argc, char** argv);
// Every piece of the program's run state afresh (tests run the program more than once): the
// screen emulation and its event slot, the widget table, the table engine, the shell, the
// maintenance, the data sets (freed) and the af files (closed).
void pm_program_reset();
