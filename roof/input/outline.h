// Roof outlines and the shapes made from them: the turning-direction step that puts an
// outline counter-clockwise, the ridge height of the whole-roof dialog, and the gable and
// hipped roofs cut from an outline (the flat roof is the outline itself). Pure geometry on
// plan millimetres; the messages the cut raises are returned for the caller to show.
#pragma once
#include <string>
#include <vector>

#include "common/numerics/geom.h"

// The values of the whole-roof dialog "屋根一括" as its controls hold them.
struct whole_roof {
  int shape = 0;              // 0 寄せ棟 hipped, 1 切り妻 gable, 2 板状 flat
  int slist = 1;              // floor list of the new planes (1-based)
  std::string ridge = "0";    // ridge height, absolute or above the eaves
  bool difference = true;     // 差分で入力
  bool by_slope = false;      // 勾配で入力
  std::string slope = "0";    // rise per 10 of run
  int gable_dir = 0;          // 0 ridge along X, 1 along Y
  bool by_angle = false;      // X軸との角度より
  std::string angle = "0";    // degrees from the X axis
};

// The turning-direction step: reverses the points unless a test point 8 mm left of the
// middle of the first edge lies inside the outline (a 5 mm border counts). Two points always
// come out reversed.
void outline_ccw(std::vector<pt3d>& pts);
// The ridge height over eaves z0 for an outline of depth d across the ridge.
double ridge_height(const whole_roof& w, double z0, double d);

// Why the whole-roof command must not make a roof of the outline with these values (CP932),
// "" when it may: fewer than 3 points, edges that cross, no plan area; for the hipped and
// gable shapes a ridge below the eaves (or an absolute ridge height of 0 or below), a slope
// of 0 or below, or heights or angles beyond 1,000,000.
std::string whole_roof_refusal(const std::vector<pt3d>& outline, const whole_roof& w, double z0);

struct roof_planes {
  std::vector<std::vector<pt3d>> planes;  // in creation order
  std::vector<std::string> messages;      // CP932, information boxes in order
};
// Gable and hipped roofs over a counter-clockwise outline with eaves z0.
roof_planes gable_planes(const std::vector<pt3d>& outline, const whole_roof& w, double z0);
roof_planes hipped_planes(const std::vector<pt3d>& outline, const whole_roof& w, double z0);
