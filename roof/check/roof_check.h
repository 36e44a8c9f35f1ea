// The roof data check: eighteen tests over the roof items of every storey block, each finding
// one line of a fixed 51-byte message (item tag, check name, description, grade) with the
// storey and the item numbers. The check reads the blocks and the storey table only.
#pragma once
#include <string>
#include <vector>

#include "common/numerics/geom.h"

struct yane_image;

enum { ROOF_CHECK_MESSAGES = 42, ROOF_CHECK_MESSAGE_BYTES = 51 };
// Row r (1-42) of the message table, CP932.
const char* roof_check_message(int row);

struct roof_check_result {
  std::vector<std::string> lines;  // CP932, the closing line last
  int count = 0;                   // lines counted (the reference rows 41 and 42 are not)
};
// The check of blocks[0 .. storeys - 1] (storeys: the storey table's record count, at most
// ten blocks visited); name(f) gives the storey name of block f.
roof_check_result roof_check(const yane_image* blocks, int storeys, std::string (*name)(int));

// The measures the tests use.
// 0 planar, -1 point-like, -2 line-like, 1 not planar (a vertex more than 50 mm off).
int poly_planarity(int n, const pt3d* v);
void seg_lengths(const pt3d& a, const pt3d& b, double& true_len, double& plan_len);
// 1 when the segments cross in plan at least 1 mm from all four ends.
int seg_cross_xy(const pt3d& a1, const pt3d& a2, const pt3d& b1, const pt3d& b2);
// 0 apart, 1 overlapping, 2 A inside B, 3 B inside A, 4 the same outline (plan).
int poly_relation_xy(int na, const pt3d* a, int nb, const pt3d* b);
