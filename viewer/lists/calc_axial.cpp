// The wall axial force tables (711-716): for every two-by-four wall pier the axial forces at
// its two ends in one load case, from the wall-end force record with the frame's axial force,
// the long-term and seismic-weight axial forces and the share an orthogonal wall passes on,
// and the end hardware, anchor bolts and nails that resist them, with their judgements.
// End 1 is the pier's end at its first joint (left of the bar), end 2 the end at its last.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_piers.h"

namespace {

// ---- The family ---------------------------------------------------------------------------

struct axial_case {
  int16_t code;
  int block;          // case block of the wall-end force record
  const char* title;  // the first 56 bytes of page line 1
  bool snow;          // the snow family (713, 714, 716)
  bool capacity;      // the capacity cases (715, 716)
  bool wind;          // the wind force files
};
constexpr axial_case kCases[] = {
    {711, 0, "        [地震時]                                    (kN)", false, false, false},
    {712, 1, "        [風時]                                      (kN)", false, false, true},
    {713, 2, "        [長期雪＋地震時]                            (kN)", true, false, false},
    {714, 3, "        [長期雪＋風時]                              (kN)", true, false, true},
    {715, 4, "        [保有時]                                    (kN)", false, true, false},
    {716, 5, "        [長期雪＋保有時]                            (kN)", true, true, false},
};
constexpr size_t kTitleBytes = 56;
constexpr int16_t kSnowBoth = 2;  // SNOWS kind: snow in the short and the long term

const axial_case* case_of(int16_t code) {
  for (const axial_case& c : kCases)
    if (c.code == code) return &c;
  return nullptr;
}

// Dash texts of a row without values and the end hardware defaults.
constexpr const char* kD1 = "   ―      ―   |   ―      ―  ";
constexpr const char* kD2 = "   ―           |          ―   ";
constexpr const char* kNoHardware[2] = {"―          ", "         ―    "};

const char* mark(uint8_t judge) {
  static const char* const kMarks[3] = {" ― ", "ＯＫ", "ＮＧ"};
  return judge < 3 ? sj(kMarks[judge]) : "";
}

template <class T>
T at(const kw_mow_rec& m, size_t off) {
  return result_at<T>(m, off);
}

std::string name_of(const char* s, size_t n) { return std::string(s, strnlen(s, n)); }

// ---- The orthogonal walls -------------------------------------------------------------------

// The wall frame as the orthogonal-wall search reads it: every element and joint, read once
// per item, and the frame line (WT_CTL range) of each element.
struct frame_copy {
  std::vector<wt_elm_rec> elm;
  std::vector<wtjt_rec> joints;
  std::vector<std::pair<int32_t, int32_t>> line_of;  // first element and count of its line
};

frame_copy frame_read() {
  frame_copy f;
  const int32_t ne = std::max(wfc_rcnt(WF_WT_ELM), 0), nj = std::max(wfc_rcnt(WF_WTJT), 0);
  if (!view_alloc_probe(static_cast<size_t>(ne) * (sizeof(wt_elm_rec) + 8) + static_cast<size_t>(nj) * sizeof(wtjt_rec) + 1))
    return f;
  f.elm.resize(static_cast<size_t>(ne));
  f.joints.resize(static_cast<size_t>(nj));
  f.line_of.assign(static_cast<size_t>(ne), {0, 0});
  for (int32_t i = 0; i < ne; ++i) view_read(WF_WT_ELM, i, f.elm[static_cast<size_t>(i)]);
  for (int32_t i = 0; i < nj; ++i) view_read(WF_WTJT, i, f.joints[static_cast<size_t>(i)]);
  for (int32_t g = 0; g < wfc_rcnt(WF_WT_CTL); ++g) {
    wt_ctl_rec c{};
    if (view_read(WF_WT_CTL, g, c) < 0 || c.first < 0 || c.first >= ne) continue;
    const int32_t count = std::min<int32_t>(int32_t{c.piers} + c.others, ne - c.first);
    for (int32_t i = 0; i < count; ++i) f.line_of[static_cast<size_t>(c.first + i)] = {c.first, count};
  }
  return f;
}

// The neighbour n (1-based number within the level of its frame line, as the wall frame
// numbers them) of element q on q's own level; null when there is none.
const wt_elm_rec* level_neighbour(const frame_copy& f, size_t q, int16_t n) {
  if (n <= 0) return nullptr;
  const auto [first, count] = f.line_of[q];
  for (int32_t k = first; k < first + count; ++k) {
    const wt_elm_rec& e = f.elm[static_cast<size_t>(k)];
    if (e.level == f.elm[q].level && e.index == n - 1) return &e;
  }
  return nullptr;
}

// The element record of the lattice cell of a joint; false when it has none.
bool cell_element(const wtjt_rec& j, elm_rec& e) {
  const idseg_rec* c = model_cell(view().job.model, j.x, j.y, j.level);
  return c && c->element >= 0 && c->element < wfc_rcnt(WF_WL_ELM) && view_read(WF_WL_ELM, c->element, e) == 0;
}

// Neighbour slots of an element: the bit of the three masks and the end the slot belongs to.
enum slot_end : uint8_t { SLOT_NONE, SLOT_START, SLOT_END };
struct neighbour_slot {
  uint16_t bit;
  slot_end end;
};
constexpr neighbour_slot kSlots[ELM_LINK_PAIRS] = {
    {0x4, SLOT_NONE},     {0x2, SLOT_START},    {0x1, SLOT_START},    {0x100, SLOT_START},
    {0x200, SLOT_START},  {0x400, SLOT_START},  {0x800, SLOT_START},  {0x8, SLOT_NONE},
    {0x20, SLOT_END},     {0x10, SLOT_END},     {0x1000, SLOT_END},   {0x2000, SLOT_END},
    {0x4000, SLOT_END},   {0x8000, SLOT_END}};

// The first wall (not a beam) with a joint at cell (x, y) of the level whose member index is
// `last` ? the last member of that cell's element : 0; -1 when none.
int32_t connected_wall(const frame_copy& f, int16_t x, int16_t y, int16_t level, bool last) {
  const int32_t nj = static_cast<int32_t>(f.joints.size());
  for (size_t q = 0; q < f.elm.size(); ++q) {
    const wt_elm_rec& e = f.elm[q];
    if (e.kind == WT_BEAM) continue;
    const int count = std::clamp<int>(e.joints, 0, WT_JOINTS);
    for (int t = 0; t < count; ++t) {
      const int32_t ji = e.joint_first + t;
      if (ji < 0 || ji >= nj) break;
      const wtjt_rec& u = f.joints[static_cast<size_t>(ji)];
      if (u.x != x || u.y != y || u.level != level) continue;
      int want = 0;
      if (last) {
        elm_rec own{};
        if (!cell_element(u, own)) continue;
        want = own.N - 1;
      }
      if (u.sub == want) return static_cast<int32_t>(q);
    }
  }
  return -1;
}

// The axial force (kN) that an orthogonal wall connected at one of the pier's ends passes on:
// the connected wall's seismic-weight axial force Q / r / 2, r its length with the halves of
// the beams beside it on its level over the base length (1 below it, or without a base
// length), the smallest over the connected walls; 0 when none is connected.
double ortho_wall_axial(const frame_copy& f, const wt_elm_rec& pier, int32_t base) {
  const int count = std::clamp<int>(pier.joints, 0, WT_JOINTS);
  const int32_t nj = static_cast<int32_t>(f.joints.size());
  if (count == 0 || pier.joint_first < 0 || pier.joint_first >= nj) return 0.0;
  const int16_t level = f.joints[static_cast<size_t>(pier.joint_first)].level;
  constexpr double kNone = 9999999.0;
  double best = kNone;
  bool found = false;
  for (int t = 0; t < count; ++t) {
    const int32_t ji = pier.joint_first + t;
    if (ji >= nj) break;
    const wtjt_rec& j = f.joints[static_cast<size_t>(ji)];
    elm_rec E{};
    if (!cell_element(j, E)) continue;
    for (int i = 0; i < ELM_LINK_PAIRS; ++i) {
      const neighbour_slot& s = kSlots[i];
      if (s.end == SLOT_NONE) continue;
      if (s.end == SLOT_START && (t != 0 || j.sub != 0)) continue;
      if (s.end == SLOT_END && (t != count - 1 || j.sub != E.N - 1)) continue;
      if ((E.link_mask & s.bit) == 0 || (E.support_mask & s.bit) == 0) continue;
      const int32_t q = connected_wall(f, E.link[i].x, E.link[i].y, level, (E.joint_mask & s.bit) != 0);
      if (q < 0) continue;
      const wt_elm_rec& w = f.elm[static_cast<size_t>(q)];
      int64_t lq = w.length;
      for (int16_t nb : {w.nb_left, w.nb_right}) {
        const wt_elm_rec* b = level_neighbour(f, static_cast<size_t>(q), nb);
        if (b && b->kind == WT_BEAM) lq += b->length / 2;
      }
      const double len = std::fabs(static_cast<double>(lq));
      const double r = base > 0 && len >= base ? len / base : 1.0;
      kw_fow_rec fw{};
      view_read(WF_KW_FOW, w.force_rec, fw);
      const double v = std::fabs(fw.n_seismic / r / 2.0);
      if (!std::isfinite(v)) continue;
      best = std::min(best, v);
      found = std::fabs(best - kNone) > 0.001;
    }
  }
  return found ? best : 0.0;
}

// ---- The rows ---------------------------------------------------------------------------------

// The name of a wall end: the grid line crossing the pier at its first joint (x or y halved,
// less 1, not below 0) or at its last (halved); empty when the joint cannot be read.
std::string end_name(const wt_elm_rec& e, const wtjt_rec& j, bool ok, bool first) {
  if (!ok) return "";
  const int32_t half = (e.dir == 0 ? j.x : j.y) / 2;
  const int32_t line = first ? std::max(half - 1, 0) : half;
  return result_line_name(e.dir == 0 ? 1 : 0, line);
}

// The name of a master record (1-based number); empty when the number names none.
template <class R>
std::string master_name(int file, int16_t n) {
  R r{};
  if (n <= 0 || n > wfc_rcnt(file) || view_read(file, n - 1, r) < 0) return "";
  return name_of(r.name, sizeof r.name);
}

// "%7.2f" texts over the bar: a left and a right value, or a dash on a side without one.
std::string pair_text(const double* l, const double* r) {
  char b[64];
  if (l && r)
    plat_snprintf(b, sizeof b, "%7.2f         |        %7.2f", *l, *r);
  else if (l)
    plat_snprintf(b, sizeof b, sj("%7.2f         |          ―   "), *l);
  else if (r)
    plat_snprintf(b, sizeof b, sj("   ―           |        %7.2f"), *r);
  else
    return sj(kD2);
  return b;
}
std::string mark_text(const uint8_t* l, const uint8_t* r) {
  char b[64];
  if (l && r)
    plat_snprintf(b, sizeof b, "  %4s          |         %4s  ", mark(*l), mark(*r));
  else if (l)
    plat_snprintf(b, sizeof b, sj("  %4s          |          ―   "), mark(*l));
  else if (r)
    plat_snprintf(b, sizeof b, sj("   ―           |         %4s  "), mark(*r));
  else
    return sj(kD2);
  return b;
}

// The bracketed value P over position `pos` of a hardware row.
void put_bracketed(std::string& row, size_t pos, double p) {
  char b[32];
  plat_snprintf(b, sizeof b, "(%7.2f)", p);
  const size_t n = std::min<size_t>(9, strlen(b));
  if (row.size() < pos + n) row.resize(pos + n, ' ');
  row.replace(pos, n, b, n);
}

struct pier_records {
  kw_fow_rec F{};
  kw_mow_rec mow{}, mowa{};
  kw_cd2x4_rec stud{};
};

struct axial_job {
  const axial_case* c = nullptr;
  wkhan2_rec o{};
  snows_rec snow{};
  bool hide_seismic = false;  // the seismic row shows dashes
  bool ortho = false;         // orthogonal walls add their axial force
  bool brackets = false;      // the rows of the alternative wall-end forces
  int force = WF_KW_FOW, mow = WF_KW_MOW, stud = WF_KW_CD2X4;
  double S = 1.0;             // snow factor of the snow family
  frame_copy frame;
};

void pier_rows(result_list& rl, const axial_job& job, int32_t s, const calc_pier& p, const pier_records& r) {
  const axial_case& c = *job.c;
  const wt_elm_rec& e = p.e;
  const size_t b = static_cast<size_t>(c.block) * sizeof(mow_slot);
  const kw_mow_rec& a = r.mow;
  const kw_mow_rec& m = r.mowa;
  auto av = [&](size_t off) { return static_cast<double>(at<float>(a, b + off)); };
  auto mv = [&](size_t off) { return static_cast<double>(at<float>(m, b + off)); };
  auto tail = [&](size_t off) { return static_cast<double>(at<float>(a, off)); };
  auto tail16 = [&](size_t off) { return at<int16_t>(a, off); };
  auto byte = [&](size_t off) { return at<uint8_t>(a, b + off); };
  constexpr size_t kA4 = MOW_T_POS * sizeof(float), kA8 = MOW_T_NEG * sizeof(float);
  constexpr size_t kA96 = MOW_N_FRAME * sizeof(float), kA100 = kA96 + sizeof(float);

  // Joints and the orthogonal walls.
  wtjt_rec j0{}, j1{};
  const bool ok0 = e.joint_first >= 0 && e.joint_first < wfc_rcnt(WF_WTJT) && view_read(WF_WTJT, e.joint_first, j0) == 0;
  const int32_t last = e.joint_first + e.joints - 1;
  const bool ok1 = e.joints > 0 && last >= 0 && last < wfc_rcnt(WF_WTJT) && view_read(WF_WTJT, last, j1) == 0;
  const double o = job.ortho ? ortho_wall_axial(job.frame, e, job.o.ortho_length) : 0.0;

  // Capacity factors.
  double f1 = 1.0, f2 = 1.0, g1 = 1.0, g2 = 1.0, h = 1.0;
  if (c.capacity) {
    auto factor = [&](size_t off) {
      const double v = tail(off);
      return std::isfinite(v) && std::fabs(v) >= 0.0001 ? v : 1.5;
    };
    f1 = factor(MOW_T_CAP_FACTOR0);
    f2 = factor(MOW_T_CAP_FACTOR1);
    if (!c.snow) {
      g1 = factor(MOW_T_CLT_FACTOR);
      g2 = factor(MOW_T_CLT_FACTOR + sizeof(float));
    }
    h = 1.1;
  }

  int k = 0;  // field of the row
  auto row = [&](const std::string& t) { rl.text(k++, "%s", t.c_str()); };
  char t[128];

  rl.text(k++, "   %s  %s  %s", name_of(r.stud.name, sizeof r.stud.name).c_str(), calc_storey_name(s).c_str(),
          result_line_name(e.dir == 0 ? 0 : 1, e.line).c_str());
  rl.text(k++, "    %s       |    %s    ", end_name(e, j0, ok0, true).c_str(), end_name(e, j1, ok1, false).c_str());
  row(sj("   Ｒ　    Ｌ   |   Ｒ      Ｌ"));
  const double t1 = -av(kA8) / 1000.0, t2 = av(kA8) / 1000.0, t3 = av(kA4) / 1000.0, t4 = -av(kA4) / 1000.0;
  rl.text(k++, "%7.2f %7.2f |%7.2f %7.2f", t1, t2, t3, t4);
  const bool frame_terms = !(c.snow && c.capacity);
  const double n1 = frame_terms ? av(kA96) / 2.0 : 0.0, n2 = frame_terms ? av(kA100) / 2.0 : 0.0;
  if (job.hide_seismic || !frame_terms)
    row(sj(kD1));
  else
    rl.text(k++, "%7.2f %7.2f |%7.2f %7.2f", n1, -n1, n2, -n2);
  rl.text(k++, "%7.2f %7.2f |%7.2f %7.2f", t1 + n1, t2 - n1, t3 + n2, t4 - n2);
  const double seismic_n = static_cast<double>(r.F.n_seismic), snow_n = static_cast<double>(r.F.N[1]);
  const double half_n = c.snow ? (snow_n * job.S + seismic_n) / 2.0 : seismic_n / 2.0;
  rl.text(k++, "%7.2f         |        %7.2f", half_n, half_n);
  if (job.ortho)
    rl.text(k++, "%7.2f         |        %7.2f", o, o);
  else
    row("                | ");
  rl.text(k++, "%7.2f         |        %7.2f", av(MOW_B_NT0) / 1000.0 + o, av(MOW_B_NT1) / 1000.0 + o);
  const bool brackets = job.brackets && !c.capacity;
  if (brackets) rl.text(k++, "(%6.2f)        |        (%6.2f)", mv(MOW_B_NT0) / 1000.0 + o, mv(MOW_B_NT1) / 1000.0 + o);
  const double n0 = static_cast<double>(r.F.N[0]), f_long = static_cast<double>(job.snow.f_long);
  double G = job.snow.kind == kSnowBoth ? n0 - snow_n * f_long : n0;
  if (c.snow) G = snow_n * job.S + n0 - snow_n * f_long;
  rl.text(k++, "        %7.2f |%7.2f        ", G / 2.0, G / 2.0);
  rl.text(k++, "        %7.2f |%7.2f        ", av(MOW_B_NC1) / 1000.0, av(MOW_B_NC0) / 1000.0);
  if (brackets) rl.text(k++, "        (%6.2f)|(%6.2f)       ", mv(MOW_B_NC1) / 1000.0, mv(MOW_B_NC0) / 1000.0);

  // End hardware.
  const int16_t hw[2] = {tail16(MOW_T_HOLD), tail16(MOW_T_HOLD + 2)};
  std::string hw_text[2] = {sj(kNoHardware[0]), sj(kNoHardware[1])};
  for (int i = 0; i < 2; ++i) {
    const std::string n = hw[i] > 0 ? master_name<wk_kana_rec>(WF_WK_KANA, hw[i]) : "";
    if (!n.empty()) {
      plat_snprintf(t, sizeof t, "%2d-%s", tail16(MOW_T_FACTOR + 2 * static_cast<size_t>(i)), n.c_str());
      hw_text[i] = t;
    }
  }
  rl.text(k++, "%15s | %15s", hw_text[0].c_str(), hw_text[1].c_str());
  const double p_value = tail(c.capacity ? MOW_T_SCALED45 : MOW_T_SCALED03) / 1000.0;
  const double v1 = tail(MOW_T_HD_CAP) * f1 / 1000.0, v2 = tail(MOW_T_HD_CAP + 4) * f2 / 1000.0;
  const uint8_t j1m = byte(MOW_B_HOLD), j2m = byte(MOW_B_HOLD + 1);
  const bool has1 = hw[0] != 0, has2 = hw[1] != 0;
  std::string hw_row = pair_text(has1 ? &v1 : nullptr, has2 ? &v2 : nullptr);
  if (has1 && byte(MOW_B_SCALED) != 0) put_bracketed(hw_row, 7, p_value);
  if (has2 && byte(MOW_B_SCALED + 1) != 0) put_bracketed(hw_row, 17, p_value);
  row(hw_row);
  row(mark_text(has1 ? &j1m : nullptr, has2 ? &j2m : nullptr));

  // Anchor bolts of the wall-end list entry.
  wklist_rec wk{};
  const int16_t wk_n = tail16(MOW_T_WKLIST);
  if (wk_n > 0 && (wk_n > wfc_rcnt(WF_WKLIST) || view_read(WF_WKLIST, wk_n - 1, wk) < 0)) wk = wklist_rec{};
  const bool bolts1 = wk.anchors[0] != 0, bolts2 = wk.anchors[1] != 0;
  const double b1 = tail(MOW_T_BOLT_PT) / 1000.0 * (c.snow ? 1.0 : wk.anchors[0]) * h;
  const double b2 = tail(MOW_T_BOLT_PT + 4) / 1000.0 * (c.snow ? 1.0 : wk.anchors[1]) * h;
  const uint8_t tie1 = byte(MOW_B_TIE), tie2 = byte(MOW_B_TIE + 1);
  if (bolts1 && bolts2)
    rl.text(k++, "  %2d-%2d         |          %2d-%2d", wk.anchors[0], wk.anchor_dia[0], wk.anchors[1], wk.anchor_dia[1]);
  else if (bolts1)
    rl.text(k++, sj("  %2d-%2d         |          ―   "), wk.anchors[0], wk.anchor_dia[0]);
  else if (bolts2)
    rl.text(k++, sj("   ―           |          %2d-%2d"), wk.anchors[1], wk.anchor_dia[1]);
  else
    row(sj(kD2));
  row(pair_text(bolts1 ? &b1 : nullptr, bolts2 ? &b2 : nullptr));
  row(mark_text(bolts1 ? &tie1 : nullptr, bolts2 ? &tie2 : nullptr));

  // Nails of the ends without hardware.
  const int16_t nails[2] = {at<int16_t>(a, b + MOW_B_TIES), at<int16_t>(a, b + MOW_B_TIES + 2)};
  const std::string nail[2] = {master_name<wk_kgtai_rec>(WF_WK_KGTAI, tail16(MOW_T_CONNECTOR)),
                               master_name<wk_kgtai_rec>(WF_WK_KGTAI, tail16(MOW_T_CONNECTOR + 2))};
  if (has1 && !has2 && nails[1] != 0) {
    rl.text(k++, sj("   ―           |     %10s"), nail[1].c_str());
    rl.text(k++, sj("   ―           |         %4d  "), nails[1]);
  } else if (!has1 && has2 && nails[0] != 0) {
    rl.text(k++, sj("%10s      |          ―   "), nail[0].c_str());
    rl.text(k++, sj(" %4d           |          ―   "), nails[0]);
  } else if (!has1 && !has2 && (nails[0] != 0 || nails[1] != 0)) {
    rl.text(k++, "%10s      |     %10s", nail[0].c_str(), nail[1].c_str());
    rl.text(k++, " %4d           |         %4d  ", nails[0], nails[1]);
  } else {
    row(sj(kD2));
    row(sj(kD2));
  }

  // The second hardware set (the end columns of a CLT wall).
  if (!c.snow && r.stud.clt != 0) {
    const int16_t hw2[2] = {tail16(MOW_T_CLT_HW), tail16(MOW_T_CLT_HW + 2)};
    std::string text2[2] = {sj(kNoHardware[0]), sj(kNoHardware[1])};
    for (int i = 0; i < 2; ++i) {
      const std::string n = hw2[i] > 0 ? master_name<wk_kana_rec>(WF_WK_KANA, hw2[i]) : "";
      if (!n.empty()) text2[i] = n;
    }
    rl.text(k++, "%15s | %15s", text2[0].c_str(), text2[1].c_str());
    const double w1 = tail(MOW_T_CLT_CAP) * g1 / 1000.0, w2 = tail(MOW_T_CLT_CAP + 4) * g2 / 1000.0;
    const uint8_t m1 = byte(MOW_B_CLT_HOLD), m2 = byte(MOW_B_CLT_HOLD + 1);
    row(pair_text(has1 ? &w1 : nullptr, has2 ? &w2 : nullptr));
    row(mark_text(has1 ? &m1 : nullptr, has2 ? &m2 : nullptr));
  }
}

int wall_axial(result_list& rl) {
  axial_job job;
  job.c = case_of(rl.code);
  if (!job.c) return -1;
  const axial_case& c = *job.c;
  hoke_rec hoke{};
  view_read(WF_HOKE, 0, hoke);
  view_read(WF_SNOWS, 0, job.snow);
  std::string title = sj(c.title);
  title.resize(kTitleBytes, ' ');
  result_patch(*rl.page, 1, 0, title);
  if (c.snow && job.snow.kind != kSnowBoth) return 0;
  if (view_read(WF_WKHAN2, 0, job.o) < 0) return -1;
  const wkhan2_rec& o = job.o;
  const bool second = o.shear_set == 2;
  job.force = c.capacity ? WF_KW_FOW : c.wind ? (second ? WF_KW_WFOW2 : WF_KW_WFOW) : (second ? WF_KW_FOW2 : WF_KW_FOW);
  const bool set2 = c.snow ? second && !c.capacity : !c.capacity;
  job.mow = set2 ? WF_KW_MOW2 : WF_KW_MOW;
  job.stud = set2 ? WF_KW_CD24K : WF_KW_CD2X4;
  job.hide_seismic = c.capacity ? hoke.capacity_forces == 0 : o.head.model != 0;
  job.ortho = o.head.effective == 1;
  job.brackets = o.route2 != 0;
  job.S = c.code == 713 ? job.snow.f_seismic_beam : c.code == 714 ? job.snow.f_wind : 1.0;
  if (job.ortho) job.frame = frame_read();

  for (int32_t s = calc_storeys(); s >= 1; --s) {
    const int skip = calc_storey_skipped(s);
    if (skip < 0) rl.skip(WF_WKAI, calc_wkai_row(s), "no storey row");
    if (skip != 0) continue;
    int32_t failed_group = -1;
    calc_pier_walk(rl, s, [&](const calc_pier& p) {
      if (p.group == failed_group || !rl.room()) return;
      pier_records r;
      const int32_t n = p.e.force_rec;
      const bool ok = view_read(job.force, n, r.F) == 0 && view_read(job.mow, n, r.mow) == 0 &&
                      view_read(job.stud, p.e.cd2x4_rec, r.stud) == 0 && view_read(WF_KW_MOWA, n, r.mowa) == 0;
      if (!ok) {
        rl.skip(WF_WT_ELM, p.rec, "its force, wall-end or stud records cannot be read: the rest of its line is left out");
        failed_group = p.group;
        return;
      }
      pier_rows(rl, job, s, p, r);
      rl.next();
    });
  }
  return 0;
}

}  // namespace

void calc_axial_bind() {
  for (const axial_case& c : kCases) calc_case_bind(c.code, wall_axial);
}
