// Reinforcing-bar tables: deformed bars D10 to D41, round bars 6 to 32 mm, bar counts for a
// required area, neighbouring sizes, steps of 2.5 and material-code indexes.
// A size is the nominal diameter in mm; areas in cm2, perimeters in cm.
#pragma once
#include <cstdint>

// Bars needed for the area: one more than the whole quotient, at least 2.
// An unknown size counts with the D13 area.
int32_t rebar_count(double area, int32_t size);
double rebar_perim(int32_t n, int32_t size);  // 0 for an unknown size
double rebar_area(int32_t n, int32_t size);   // an unknown size has the D10 area
double rebar_perim_for_area(double area, int32_t size);
int32_t rebar_size_down(int32_t size);        // 10 for an unknown size

// As rebar_count for round bars of 9 to 32 mm; 0 for a diameter without an area there.
int32_t round_bar_count(double area, int32_t dia);
double round_bar_perim(int32_t n, int32_t dia);
double round_bar_area(int32_t n, int32_t dia);
double round_bar_perim_for_area(double area, int32_t dia);
int32_t round_bar_swap(int32_t dia);  // 13 for 9, else 9

double bar_area_b(int32_t n, int32_t dia);
int32_t bar_size_up_b(int32_t dia);

// The value rounded down to a multiple of 2.5 (for values of 0 or more).
double floor_to_2_5(double v);

// Table index of a material code (group * 1000 + number): 0 with the index, or -1 with 0.
int matcode_index(int32_t code, int32_t& index);
// The same for the groups 1 to 5 with numbers 1 to 100 each.
int matcode_index5(int32_t code, int32_t& index);
