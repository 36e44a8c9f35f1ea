// The stud check's run state and its member work record (in memory only), shared by its
// files: member data and hardware (stud_data.cpp), forces and judgement (stud_judge.cpp) and
// the driver (stud_check.cpp).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallforce.h"
#include "engine/column/hoyu_verdict.h"
#include "engine/column/stud.h"
#include "engine/wallframe/frame_lines.h"
#include "engine/control/calc_io.h"

constexpr int STUD_BEAMS = 10000;  // the beam-element table

// One call's state (reset at each entry).
struct stud_state {
  int mode = 1, variant = 0;
  std::vector<wt_elm_rec> beams;       // beam elements joining wall beams or girders
  int16_t hw_ng[2] = {}, hw_ng_cap[2] = {};  // hardware NG: ordinary X, Y; capacity X, Y
  bool designated = false;
  jis_k_rec jis{};
  snows_rec snows{};
  cdk_rec cdk{};
  wkhan2_rec han2{};
  cski_rec cski{};
  std::vector<o_wari_rec> owari;
  // The whole wall frame, for the walls joining a pier's ends (loaded when first needed).
  bool frame_loaded = false;
  std::vector<wt_elm_rec> frame;
  std::vector<wtjt_rec> frame_joints;
  std::vector<std::pair<int32_t, int32_t>> frame_rows;  // per element: its frame line's first record and count
  int32_t levels = 0;                  // floor levels of the model
  std::vector<int> missing_connectors; // WK_KGTAI numbers already reported as missing
  std::vector<capacity_joints> capacity; // piers checked at the capacity forces (mode 2)
};
stud_state& stud_st();

// The member work record of the element in hand.
struct stud_work {
  const wt_elm_rec* e = nullptr;
  const wt_line_index* line = nullptr;  // the searches on the pier's frame line (none: a scan)
  const wtjt_rec* jt = nullptr;
  int joints = 0;
  int dir = 0, jx = 0, jy = 0, jz = 0;
  double Lset[3] = {}, tset[3] = {};
  bool exterior = false, clt = false, column = false;
  uint8_t cls[5] = {};
  char size_name[8] = {}, grade_name[8] = {};
  int16_t sunpo = 0, kyodo = 0, plate = 0, bearing = 0, clist[2] = {}, kdkei = 0;
  int16_t conn = 0, conn_max = 0, corner = 0, corner_max = 0;
  int16_t open_entry[2] = {};
  int8_t open_item[2] = {};
  int beam[2] = {-1, -1};
  int16_t wlist = 0, glist = 0, wklist = 0, hold[2] = {}, clt_hw[2] = {};
  double ne = 1, ns = 0, side[2] = {}, m[2] = {1, 1}, s = 45.5;
  double L = 0, pier_h = 0, wall_h = 0, stud_len = 0, lk = 0;
  double b = 0, d = 0;
  stud_section sec;
  double E = 0, F[4] = {}, Fcv = 0, sf = 1, k[4] = {1, 1, 1, 1};
  int group = 0;
  stud_allow al;
  double na[2] = {}, nb[2] = {}, med_na[2] = {}, med_nb[2] = {};
  double beam_len[2] = {}, ratio[4] = {1, 1, 1, 1};
  // CLT end columns, per end (left, right)
  struct end_column {
    bool on = false;
    double b = 0, d = 0, lk = 0, E = 0, Fc = 0, Fb = 0, Fs = 0;
    stud_section sec;
    double fc_long = 0, fc_short = 0, fb_short = 0, fs_short = 0, med_fc[2] = {};
    double na_long = 0, na_short = 0, med_na[2] = {};
    int group = 0;
  } col[2];
  // forces
  kw_fow_rec fow{}, wfow{};
  kw_mow_rec mow{};
  int32_t force_rec = 0;
  double seis4[4] = {}, wind4[4] = {}, end_factor = 0, heights[5] = {};
  double ft[7][SF_COLUMNS] = {};
  double n_snow = 0, n_snow_stud = 0, n_stud = 0;
  double tau[3][SF_COLUMNS] = {};
  uint8_t tau_over[3][SF_COLUMNS] = {};
  double wind_q = 0, oop_b[3] = {}, oop_w[3] = {}, oop_M[3] = {}, oop_Q[3] = {};
  int16_t nails = 0;
  // wall ends
  double orth = 0;
  bool corner_end[2] = {};
  double nt[STUD_CASES][2] = {}, nc[STUD_CASES][2] = {}, U1 = 0, U2 = 0;
  double hw_factor[2] = {1, 1}, hd_cap[2] = {}, hd_raw[2] = {}, hd_factor[2] = {1.5, 1.5};
  double clt_cap[2] = {}, clt_factor[2] = {};
  double tie_cap[4] = {};
  int16_t ties[STUD_CASES][2] = {};
  int16_t anchors[2] = {}, dia[2] = {};
  double bolt_f[2] = {}, pt[2] = {};
  int16_t anchor_req[STUD_CASES][2] = {}, yield_req[STUD_CASES][2] = {};
  bool yield_none[2] = {};
};

// Record n (1-based) of a list or master file into out; false (out zero) for 0 or a number the
// file lacks.
template <class T>
bool stud_list(int file, int n, T& out) {
  out = T{};
  if (n < 1 || n > wfc_rcnt(file)) return false;
  return calc_read(file, n - 1, 1, &out) == 1;
}

// Member data, hardware and the force steps of one element; 0.
int tatewaku_data(stud_work& w, int index, int count, const wt_elm_rec* elems);
// The orthogonal share at the pier's ends (kN, 0 when no wall of the other direction joins or
// the design conditions leave it out) and the corner flags of its two ends, into w.
double chokko_axial(stud_work& w);
int tatewaku_force(stud_work& w, int index, int count, const wt_elm_rec* elems);
int tatewaku_tau(stud_work& w);
int tatewaku_judge(stud_work& w, kw_cd2x4_rec& r);
// The hold-down of end e is of the bolt type.
bool stud_bolt_type(int16_t kana);
// Bytes of the wall-end record.
uint8_t* mow_bytes(kw_mow_rec& m);
