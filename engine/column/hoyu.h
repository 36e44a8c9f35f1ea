// The horizontal capacity stage (保有水平耐力): the storey, frame-line and wall-area arrays of
// the stage, the capacity of every frame line from two collapse mechanisms of its first-storey
// piers, the member ultimate strengths of concrete wall piers and beams, and the storey
// judgement Qu against Qun = Fes·Ds·Qud·(importance). Results in CKW_PCW, CKW_PCG, CKW_TR and
// CKW_KAI (common/recfile/records/capacity.h), dumped to the run log.
//
// Units: kN, m, kN·m; concrete and bar strengths as the masters store them (N/cm2).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/wallframe.h"
#include "engine/control/calc_io.h"

constexpr int HOYU_ALLOC_ERROR = 23000;

// Record rec of work file `file` (a master, a section or a stiffness record); zero when the
// file does not hold it.
template <class T>
T hoyu_record(int file, int rec) {
  T r{};
  if (rec >= 0 && rec < wfc_rcnt(file)) calc_read(file, rec, 1, &r);
  return r;
}

// One above-ground storey of the stage (s = 0 the lowest).
struct hcap_storey {
  double Q[2] = {0, 0};    // lateral force distribution, Qud at load [direction]
  double H = 0;            // storey height, m
  double TWi[2] = {0, 0};
  double Ai[2] = {0, 0};
  double Qud[2] = {0, 0};
  float dsin[2] = {0, 0};  // per-storey Ds input [direction]
  uint8_t kind = 0;        // 0 two-by-four, 1 wall-type concrete
};
// Storey shear of the current frame line under the two mechanisms [load].
struct hcap_line_storey {
  double Pi1[2] = {0, 0};
  double Pi2[2] = {0, 0};
};
struct hcap_drop {
  int32_t d[2] = {0, 0};   // drop distances of a floor level, X and Y, mm
};

// Run state of the stage: one owner, one reset.
struct hoyu_state {
  int nb = 0, nkai = 0, np = 0, nlines = 0, ny = 0;
  std::vector<wt_ctl_rec> wct;
  std::vector<hcap_storey> kid;
  std::vector<hcap_line_storey> ktd;
  std::vector<double> aaw;      // wall area of line L in storey s at s x nlines + L, m2
  std::vector<hcap_drop> ksn;   // floor levels from the base, nkai + 1 entries
  uint8_t kind_buffer = 0;      // structure kind of the stage's storey record buffer
  int beam_shear_ng[2] = {0, 0};
  int wall_shear_ng[2] = {0, 0};
  int bond_ng[2] = {0, 0};
  int judge_ng[2] = {0, 0};
  int32_t pcw_next = 0, pcg_next = 0;  // running record numbers of CKW_PCW and CKW_PCG
};
hoyu_state& hoyu_run();
void hoyu_reset();
void hoyu_bind();

// ---- Stage flow -------------------------------------------------------------------------
// The stage step: 0, or -1 when the arrays cannot be had (error 23000 registered).
int hoyu_calc();
// Clears the four result files and loads the arrays; 0, or -1 (all freed).
int hcap_load();
void hcap_free();
int ckw_tr_index(int s, int L);
void ckw_tr_init();
// Fills and writes CKW_KAI; counts the judgement NGs of wall-type concrete storeys.
void storey_judgement();
// The four result files as the run-log text, and written to the run log.
std::string hcap_dump_text();
void hcap_dump();
// The importance factor of the required capacity from WKHAN bytes 12 and 13.
double hcap_importance(uint8_t performance, uint8_t grade);

// ---- Frame lines -----------------------------------------------------------------------
// Every frame line of WCT, then the storey judgement; 0.
int hcap_line_calc();
// Heights of the storeys for the overturning moments about the two mechanism bases, and
// their sums S[0] (about the first-storey base), S[1] (about the base of mechanism 2).
struct hcap_heights {
  std::vector<double> hA[2], hB[2];  // [direction][storey]
  double SA[2] = {0, 0}, SB[2] = {0, 0};
};
hcap_heights hcap_storey_heights(const std::vector<hcap_storey>& kid,
                                 const std::vector<hcap_drop>& ksn);

// A joint's node moments in the mechanism: the moment and hinge flag of each member.
struct joint_member {
  bool present = false;
  double mu = 0;        // moment at the node at the member's ultimate strength
  double k = 0;         // stiffness for the shares
  double mcs = 0;       // result: node moment in the mechanism
  uint8_t meka = 0;     // result: 1 when the member hinges
};
// Base joint of a first-storey pier W with the foundation beams left and right of it.
void base_joint(joint_member& w, joint_member& left, joint_member& right);
// Top joint of a pier W with the pier U above it and the beams b1 (left), b2 (right).
void top_joint(joint_member& w, joint_member& u, joint_member& b1, joint_member& b2);

// ---- Member ultimate strengths ------------------------------------------------------------
// Web bars of one layer over the length l (m) at spacing s (m) with the end zones c (m) and
// the spacing factor f of the wall-check settings.
int web_bar_count(double l, double s, double f, double c);
// Ultimate moment of a wall pier: (at·σe + 0.5·aw·σw + 0.5·N)·0.9·l + M/100, never negative
// (areas m2, strengths N/cm2 x 10 = kN/m2, N kN, l m, M kN·cm).
double wall_mu_value(double at, double sig_e, double aw, double sig_w, double n, double l,
                     double m_added);
// Mean ultimate shear strength, kN: (0.053·pt^0.23·(Fc + 1800)/(r + 0.12) + 8.5·√(pw·σw)
// + σ0)·b·j / 1000 with pt in %, Fc and σw in N/cm2, σ0 the axial term 0.1·N/A (N/cm2), b
// and j in cm; r clipped to 1..3 and pw to 0.002..0.012 here.
double ultimate_shear(double pt, double fc, double r, double pw, double sig_w, double sig0,
                      double b, double j);
double clip(double v, double lo, double hi);

// ---- Beams of the frame line (a wall-type concrete storey's beams) -----------------------
struct kw_gdaw_rec;
// Bits: 1 when the beam's left node meets a narrow pier, 2 when its right node does.
int beam_end_pin_check(const wt_elm_rec* a, int i, int n);
// The beam's capacity record from its section check record: bars, sections, ultimate
// moments, the shear at flexural yielding, the node moments and the ultimate shears.
void beam_ultimate_calc(ckw_pcg_rec& r, const kw_gdaw_rec& g, const wt_elm_rec* a, int i, int n);
// Ultimate shear strength of end e under load k.
double beam_qsu(int k, int e, const kw_gdaw_rec& g, const ckw_pcg_rec& r);
// Bond of the beam's main bars at the mechanism (splitting index K, bond strength fb against
// the bond stress of the bar's yield force over its anchorage length): fills the bond fields
// of r; true when a bar group fails.
bool bond_check(ckw_pcg_rec& r, const kw_gdaw_rec& g, const wt_elm_rec& e);
