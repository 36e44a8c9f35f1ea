// The file check of the work files a program reads: the header as the store takes it, the
// record size the catalogue gives, a file that an earlier step must have filled holding the
// records its counterparts number, and in every record the values its layout names: numbers
// finite, counts and codes within their ranges, record numbers within the files they number.
//
// A program turns the gate on (reccheck_gate_on) to have every file checked whole before its
// first read: a file that fails is not read at all (the store's read fails, the buffer zeroed)
// and the gate keeps the fault, which the program then reports and stops on. A file the
// program writes is its own from then on and is not checked again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Why a file fails the check. record -1 and offset -1 when the file as a whole fails.
struct rc_fault {
  int file = -1;        // work-file number
  int32_t record = -1;  // 0-based record
  int32_t offset = -1;  // byte within the record
  std::string why;      // "is not a number", "12 is outside 0-100", ...
  // "KW_FOW record 3 byte 16: is not a number"; "KW_FOW: holds 0 of the 17 records ...".
  std::string text() const;
};

// Checks work file n of the current project whole. 0 when it passes (also a file the
// catalogue does not list, and an empty file that no other file numbers), -1 with the fault.
int reccheck_file(int n, rc_fault& fault);
// True when file n of the current project failed a check in this run and the program has not
// emptied it since: the store then leaves its header as it is on disk when it closes the file
// unwritten (a file that could not be read is never changed by reading it).
bool reccheck_refused(int n);

// ---- The gate -------------------------------------------------------------------------------
// On: every later read of a file the program has not written checks the file first (once per
// project). Off (the default) forgets what it had checked.
void reccheck_gate_on(bool on);
bool reccheck_gate_is_on();
// The store asks before reading file n: 0 when it may be read, -1 when the file failed (each
// fault is also written to the run log once).
int reccheck_gate_read(int n);
// The store says that the program wrote records of file n (emptied: cleared or removed it).
void reccheck_gate_written(int n, bool emptied);
// Checks file n now, through the gate (nothing is checked twice); 0 or -1 as above.
int reccheck_gate_check(int n);
// Checks the files of these catalogue names now, each through the number the programs use it
// by (a name the catalogue does not list is passed by); false when one of them failed.
bool reccheck_gate_check_files(const std::vector<const char*>& names);
// The fault of file n the gate holds (nullptr when none).
const rc_fault* reccheck_gate_fault_of(int n);
// Every fault the gate holds for the current project, by file number.
std::vector<rc_fault> reccheck_gate_faults();
// The first fault since reccheck_gate_fault_take last took one; taking it clears it (the
// files stay refused).
bool reccheck_gate_fault_pending();
rc_fault reccheck_gate_fault_take();
