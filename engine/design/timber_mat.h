// Lumber of the timber member checks of every stage: the grade, size and size-factor masters
// read through the engine's checked readers, the section of a group of n pieces side by side,
// the allowable stresses of the four load durations with the member-count, size and glulam
// factors, and the buckling factor.
//
// Master numbers are 1-based as the lists store them; 0 names no record. Strengths are N/mm²,
// E is converted from the master's kN/mm² to N/mm², sizes from mm to cm.
#pragma once
#include <cstdint>
#include <cstring>

#include "common/recfile/records/masters.h"
#include "engine/control/calc_io.h"

// A lumber grade of WK_KYODO.
struct timber_grade {
  char name[10] = {};
  bool glulam = false;  // makeup 1: glued laminated timber
  double fc = 0, ft = 0, fb = 0, fs = 0;  // basic strengths, N/mm²
  double e = 0;                           // Young's modulus, N/mm²
};
// A lumber size of WK_SUNPO.
struct timber_size {
  char name[10] = {};
  double b = 0, d = 0;   // width and depth, cm
  int16_t kdkei = 0;     // WK_KDKEI record of its size factors, 0 none
  int16_t kdkei_stud = 0;
};
// Factors of a WK_KDKEI record on the four basic strengths (1.0 each when none is named).
struct timber_size_factors {
  double fc = 1.0, ft = 1.0, fb = 1.0, fs = 1.0;
};

// Reads grade `number`; false (out untouched) when the number is 0, out of the file's range,
// or the record cannot be read (the reader logs why).
bool timber_grade_read(int16_t number, timber_grade& out);
// Reads size `number`; false as timber_grade_read.
bool timber_size_read(int16_t number, timber_size& out);
// Reads size-factor record `number`; false and out untouched as timber_grade_read. The
// record's factors at bytes 12, 16, 20 and 24 apply to Fc, Ft, Fb and Fs in that order.
bool timber_size_factors_read(int16_t number, timber_size_factors& out);
// The record fields themselves, for callers that keep the raw record (name, cross references).
timber_grade timber_grade_of(const wk_kyodo_rec& r);
timber_size timber_size_of(const wk_sunpo_rec& r);
timber_size_factors timber_size_factors_of(const wk_kdkei_rec& r);

// Size adjustment of glued laminated timber: (30/D)^(1/9) for a glulam member deeper than
// 30 cm, else 1.0. Glulam takes this factor alone: the size factors of the size master
// (WK_KDKEI) are those of dimension lumber.
double glulam_size_factor(bool glulam, double depth_cm);
// Factor of a group of members side by side: 1.15 for three or more, else 1.0.
double timber_count_factor(int n);

// Load durations, with their factors on F/3: long-term 1.1, short-term 2.0, medium-short 1.6,
// medium-long 1.43.
enum timber_duration : int { TD_LONG, TD_SHORT, TD_MEDIUM_SHORT, TD_MEDIUM_LONG, TD_COUNT };
double timber_duration_factor(timber_duration d);
// F·k/3·factor: the allowable stress of basic strength f for duration d, factor being the
// product of the size, member-count and glulam factors that apply.
double timber_allowable(double f, timber_duration d, double factor = 1.0);

// Allowable stresses of the four strengths for every duration, [strength][duration] with the
// strengths in the order Fc, Ft, Fb, Fs.
enum timber_strength : int { TS_FC, TS_FT, TS_FB, TS_FS, TS_COUNT };
struct timber_allowables {
  double f[TS_COUNT][TD_COUNT] = {};
};
// Each strength of g times its size factor in s, the member-count factor c and the glulam
// factor gl.
timber_allowables timber_allowables_of(const timber_grade& g, const timber_size_factors& s,
                                       double c, double gl);

// Section of n pieces of B x D side by side (cm): A cm², I cm⁴, Z cm³; x is the strong axis
// (bending in the plane of the depth).
struct timber_section {
  double a = 0, ix = 0, iy = 0, zx = 0, zy = 0;
};
timber_section timber_section_of(double b, double d, int n);

// Record `number` (from 1) of master file wf into buf as the secondary members, trusses and
// overhangs read it; a number the file does not hold leaves buf zero (the member is then
// worked out with zero dimensions or strengths).
template <class T>
void lumber_record(int wf, int number, T& buf) {
  std::memset(&buf, 0, sizeof buf);
  if (number >= 1) calc_read(wf, number - 1, 1, &buf);
}
// Buckling factor of slenderness lambda: 1 up to 30, 1.3 - 0.01 lambda up to 100, then
// 3000 / lambda².
double buckling_eta(double lambda);
