// Mat foundation ground pressure of one lattice level as a rigid plate under eccentric load:
// the load and area centroids of the level's foundation columns (KW_BTB) and mat panels
// (KW_BTS), the second moments of the panels, the pressure at every column and panel, and
// the optional dropping of panels under tension; also the polygon centroid of the mat and
// strip foundation outlines and the support type of a panel.
#pragma once
#include <cstdint>

#include "common/recfile/records/found.h"
#include "common/recfile/records/memload.h"

// Pressure methods of FTKYOPI byte 38.
enum beta_method : int { BM_RIGID = 0, BM_TRIBUTARY = 1, BM_UNIFORM = 2 };

// Centroid of the polygon of n (X, Y) pairs by the triangles from its last point; a polygon
// without area gives its last point (0, 0 when n < 1).
void polygon_centroid(int n, const double* points, double out[2]);

// Support type of a panel from its continuous sides (1 bottom, 2 top, 0x10 left, 0x20
// right): the number of them, two opposite ones 5; 4 when all panels count as continuous.
int beta_support_type(uint8_t cont, bool all_continuous);

// The columns and panels of one level: cols[c0, c1) and panels[p0, p1) of the whole tables.
// Panels list columns by their number in the whole column table.
struct beta_level {
  kw_beta_rec& rec;
  kw_btb_rec* cols;
  int32_t c0, c1, ncols;
  kw_bts_rec* panels;
  int32_t p0, p1;
};

// Centroids, eccentricities (and σ0 on the first pass) of the level from its running sums.
void beta_centroid(beta_level& lv, bool first_pass);
// Second moments of a panel about the level's area centroid, added to the level's.
void beta_panel_inertia(beta_level& lv, kw_bts_rec& p);
void beta_inertia_sum(beta_level& lv);
void beta_column_sigma(beta_level& lv, kw_btb_rec& c, int method);
void beta_panel_sigma(beta_level& lv, kw_bts_rec& p, int method);
// The passes of one level: pressures of every column and panel taking part; with drop, the
// panel under the largest tension is dropped with its columns under tension and the level
// computed again, until none is under tension. Returns the number of panels dropped.
int beta_level_solve(beta_level& lv, int method, bool drop);

// The mat levels of the loaded model from the column loads of KW_KJC2: KW_BTB, KW_BTS and
// KW_BETA written, the panels linked into S_SEG and W_SEG2. 0; -1 when the tables cannot be
// allocated (the run-log line, the three files left empty).
int beta_mat_levels();

// The overturning of a mat (beta_tento, the last step of the mat stage when any panel was
// made): from level record 0 of KW_BETA and the beam stage's KW_TENTO values — the short-term
// allowable pressure σs (float at byte 48) and the seismic and wind overturning moments X, Y
// (bytes 76, 80, 84, 88) — the mat's extents, its largest distances from the area centroid,
// the resisting moments Iy / dX · σs and Ix / dY · σs and the four judgements. The caller
// writes them into the KW_TENTO record (bytes 0-3, 60-72, 92, 96; byte 4 = 1; the strip
// counts and the strip width and weight 0), whose layout comes with the beam stage's check.
struct beta_tento_result {
  uint8_t judge[4]{};  // 1 holds, 2 not: seismic X, seismic Y, wind X, wind Y
  float lx = 0, ly = 0;  // largest - smallest X, Y, m
  float dx = 0, dy = 0;  // largest distances from the area centroid, m
  float mr[2]{};         // resisting moments X, Y, kN m (0 for a zero distance)
};
beta_tento_result beta_tento_eval(const kw_beta_rec& lv, float sigma_s, const float mo[2],
                                  const float mw[2]);
// Rewrites record 0 of KW_TENTO with the mat's resisting side from level record 0 of KW_BETA
// (nothing when there is no mat level). -1 with a run-log line when the beam stage left no
// KW_TENTO record (nothing written) or the write fails.
int beta_tento_store();
