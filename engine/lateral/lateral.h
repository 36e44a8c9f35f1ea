// The seismic stages of the engine: the seismic weights per frame line and level (stage 1),
// the seismic force per storey with the below-ground rows (stage 2), the wall quantity of
// wall-type concrete storeys (stage 3, after the wall frame of its case) and their wall
// shear reinforcement (stage 5). Each entry reads the model through the engine's tables,
// writes its work files whole and returns 0; a failure returns -1 after its reason is on the
// progress area and in the error register, and writes no record with a value that is not a
// number.
#pragma once
#include <cstdint>

#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"

// Stage 1: KW_SUI from the wall piers' column loads; then the self-weight shares of the
// piers' column loads. The driver runs stage 0 again before a run that starts at stage 1, so
// the shares always start from stage 0's values.
int horizontal_load_sum();
int kjc_sui_adjust();
// Record of direction d (0 line along X, 1 along Y) of the line through cell (x, y) at level
// z: the line comes from x for direction 1 and from y for direction 0.
int32_t touri_rec_index(int d, int x, int y, int z);

// Stage 2: KW_JIST, KW_JIS, then the wind loads.
int seismic_force();
// Vibration factor Rt of period t for ground period tc (tc > 0).
double vibration_factor(double t, double tc);
// Distribution factor Ai of weight ratio alpha (0 < alpha) at period t.
double distribution_factor(double alpha, double t);
// Horizontal coefficient of the row above a basement storey at depth d (m, counted up to
// 20 m) for zone factor z, importance i and the seismic-grade factor.
double basement_coefficient(double d, double z, double i, double grade);

// Stage 3 after the wall frame: KW_2IAW and warnings 22 and 23.
int WKWALK();
// Concrete factor of the wall-area ratio for strength f (N/mm2, truncated).
double concrete_factor(int f);

// Stage 5: KW_YOKO, then KW_TATE, both trimmed to the wall-type concrete storeys.
int ps_yoko_calc();
int ps_tate_calc();
// Area of a deformed bar of nominal diameter d, cm2.
double ps_bar_area(int d);

// Number of arbitrary point-load sums per storey.
constexpr int POINT_LOAD_STOREYS = 21;

// Run state of the seismic stages: the arrays that live from a stage's set-up to its output.
struct lateral_state {
  kw_sui_rec* sui = nullptr;      // stage 1 and 2: the KW_SUI records
  int32_t sui_count = 0;
  kw_jis_rec* jis = nullptr;      // stage 2: 2n storey records
  ki_qi_rec* kiqi = nullptr;      // stage 2: the override record of each storey
  int32_t storeys = 0;            // n
  double grade = 1.0;             // seismic-grade factor
  double point[POINT_LOAD_STOREYS] = {};
};
lateral_state& lateral();
// Frees the arrays and forgets the state (the end of every stage).
void lateral_reset();
// The whole run state of this library (seismic stages, stiffness stage, wall-frame builder)
// forgotten and its arrays freed; lateral_bind registers it with the engine's resets.
void lateral_module_reset();
