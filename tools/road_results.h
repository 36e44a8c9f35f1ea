// The results a designer looks at first, read from the work files of the current project after
// the engine has run: the seismic forces per storey and direction, the wall quantity, the
// stiffness and eccentricity ratios, the failing members per check, the horizontal capacity
// against the required one, the ground pressure against its allowable value or the pile
// result, and the printed document. Each part says when the stage that writes it did not run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Stages of the engine, 0-10, as the Computation dialog lists them.
constexpr int kRoadStages = 11;

// How far one stage got: done, or stopped / not run with the reason.
struct road_stage {
  bool done = false;
  bool needed = true;  // the route needs it (the capacity stage is not needed on route 2)
  std::string why;     // empty when done
};

// The stage of a routine whose not-built line names it, given the stages done: the first
// stage not done that calls it; -1 when no stage does.
int road_routine_stage(const std::string& routine, int32_t done_bits);

// Page count of a PDF document (its page tree's count); -1 when the file cannot be read or
// holds no page tree.
int road_pdf_pages(const std::string& host_path);

// The storey shear of wind an engineer expects in a storey, X and Y (kN), as the sample's
// comment states it: "The wind an engineer expects (storey shear, kN): 2F X 18.2, Y 25.1;
// 1F X 38.6, Y 53.1."
struct road_wind {
  std::string storey;
  double shear[2] = {0, 0};
};
// The storeys of that line of a sample's text; none when it states none.
std::vector<road_wind> road_wind_expected(const std::string& sample_text);

// Lines of the results for the stages done (done_bits of CCPM; foundation: whether stage 10
// ran). Reads the work files of the project, which is the one set in the record store; a file
// that is not there is not created.
std::vector<std::string> road_results(int16_t project, int32_t done_bits, bool foundation_done,
                                      const std::vector<road_wind>& wind_expected = {});
