#include "tools/road_results.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "common/model/model.h"
#include "common/model/wall_capacity.h"
#include "common/recfile/catalogue.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/anchor.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/box.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/nijizai.h"
#include "common/recfile/records/overhang.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/stiffness.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/truss.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/secondary_verdict.h"
#include "common/recfile/wall_ratio.h"
#include "common/recfile/warn_texts.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

namespace {

// The routines of each stage as the stage table calls them (a routine may serve several).
struct stage_routines {
  int stage;
  std::initializer_list<const char*> names;
};
const stage_routines kStageRoutines[] = {
    {0, {"stage0_prep", "stage0_loads", "axial_transfer", "wl_sqar_apply"}},
    {1, {"horizontal_load_sum", "kjc_sui_adjust"}},
    {2, {"seismic_force"}},
    {3, {"wall_frame_build", "WKWALK"}},
    {4, {"drift_rs_calc", "henshin_calc", "wk_gohen"}},
    {5, {"ps_yoko_calc", "ps_tate_calc"}},
    {6, {"wall_frame_build", "wt_elm_number", "kabe_tanbu_calc", "mow_make", "mow_end_select",
         "kabe_ng_check", "jinsei_check"}},
    {7, {"anka_2x4_calc", "tento_check", "tsunagi_yuka_check", "hari_dan_2x4", "hari_dan_rc",
         "magemodoshi", "wl_sqar_store"}},
    {8, {"nijizai_check", "overhang_design", "box_design", "truss_design", "tatewaku_check", "WCD_CALL",
         "wl_sqar_store"}},
    {9, {"hoyu_calc", "wall_frame_build", "hoyu_wall_force", "hari_dan_2x4_hoyu", "hari_dan_rc_hoyu",
         "wl_sqar_store", "tatewaku_check"}},
    {10, {"chkrsl_purge", "beta_kiso_calc", "nuno_kiso_calc", "kisomain", "hari_dan_kiso"}},
};

bool stage_done(int32_t bits, int s) { return s <= 9 && (bits & ccpm_stage_bits(s)) == ccpm_stage_bits(s); }

std::string text_of(const char* p, size_t n) {
  return plat_trim(plat_cp932_to_utf8(std::string(p, strnlen(p, n))));
}

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, f);
  std::vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

// The project folder of the results; a file is read only when it is there, since opening
// one that is not would create it. Whether it is there is looked up once per file: the summary
// only reads, so a file neither appears nor goes while it is made.
std::string g_dir;
std::array<int8_t, WFC_SLOTS> g_present{};  // 0 not looked up yet, 1 absent, 2 there
bool present(int n) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  if (!e || n < 0 || n >= WFC_SLOTS) return false;
  int8_t& p = g_present[static_cast<size_t>(n)];
  if (p == 0) p = plat_exists(g_dir + "\\" + e->name + ".DAT") ? 2 : 1;
  return p == 2;
}
int32_t rcnt(int n) { return present(n) ? wfc_rcnt(n) : 0; }
template <class T>
std::vector<T> read_all(int n) {
  return present(n) ? wfc_read_all<T>(n) : std::vector<T>{};
}

const char* dir_name(int d) { return d == 0 ? "X" : "Y"; }

void seismic(std::vector<std::string>& out) {
  const auto jis = read_all<kw_jis_rec>(WF_KW_JIS);
  out.push_back("  seismic forces     storey  dir      Wi kN      Ai      Ci      Qi kN");
  if (jis.empty()) out.push_back("      no storey records (KW_JIS)");
  for (size_t r = jis.size(); r-- > 0;) {
    const kw_jis_rec& j = jis[r];
    const std::string name = text_of(j.name, sizeof j.name);
    const char* dir = dir_name(static_cast<int>(r % 2));
    if (j.kind >= 1) {
      out.push_back(fmt("                     %-6s  %-3s  %9.2f  %6.3f  %6.3f  %9.2f", name.c_str(), dir, j.wi, j.ai, j.ci, j.qi));
    } else if (j.k > 0) {
      // Below the above-ground storeys the shear comes from the horizontal coefficient k.
      out.push_back(fmt("                     %-6s  %-3s  %9.2f  below ground: k %.3f, Pi %.2f kN, Qi %.2f kN", name.c_str(), dir,
                        j.wi, j.k, j.pi, j.qi));
    } else if (r % 2 == 0) {
      // The ground-level row of a building without basement storeys takes no shear.
      out.push_back(fmt("                     %-6s       %9.2f  ground-level row: no storey shear (no basement storeys)",
                        name.c_str(), j.wi));
    }
  }
}

// The storey shears of wind beside the engineer's values and the seismic storey shears: the
// larger governs the storey.
void wind(std::vector<std::string>& out, const std::vector<road_wind>& expected) {
  const auto w2 = read_all<kw_wind2_rec>(WF_KW_WIND2);
  const auto jis = read_all<kw_jis_rec>(WF_KW_JIS);
  out.push_back("  wind forces        storey  dir     Qw kN  by hand kN  ratio  seismic Qi kN  governs");
  if (w2.empty()) out.push_back("      no storey records (KW_WIND2)");
  for (const kw_wind2_rec& w : w2) {
    if (!w.computed) continue;
    const std::string name = text_of(w.name, sizeof w.name);
    const road_wind* hand = nullptr;
    for (const road_wind& e : expected)
      if (e.storey == name) hand = &e;
    for (int d = 0; d < 2; ++d) {
      double qi = -1;
      for (size_t r = d; r < jis.size(); r += 2)
        if (jis[r].kind >= 1 && text_of(jis[r].name, sizeof jis[r].name) == name) qi = jis[r].qi;
      const std::string by_hand = hand ? fmt("%10.1f  %5.3f", hand->shear[d], w.shear[d] / hand->shear[d])
                                       : fmt("%10s  %5s", "-", "-");
      out.push_back(fmt("                     %-6s  %-3s  %8.2f  %s  %13.2f  %s", name.c_str(), dir_name(d),
                        w.shear[d], by_hand.c_str(), qi, qi < 0 ? "-" : w.shear[d] > qi ? "wind" : "seismic"));
    }
  }
  if (!w2.empty() && expected.empty()) out.push_back("      the sample's comment states no wind an engineer expects");
}

// What failed, one line per member, check or warning, for the verdict at the end.
using ng_list = std::vector<std::string>;

// The storey rows of the storey table (WKAI, top row first) by storey name.
const wkai_rec* storey_row(const std::vector<wkai_rec>& kai, const std::string& name) {
  for (const wkai_rec& k : kai)
    if (text_of(k.storey, sizeof k.storey) == name) return &k;
  return nullptr;
}

// The records of the project folder as the wall quantity table reads them: a file that is
// not there has no records and is not opened (which would create it).
int read_present(int n, int32_t r, void* buf, size_t size) {
  if (!present(n)) {
    std::memset(buf, 0, size);
    return -1;
  }
  return wfc_get_raw(n, r, buf, size) == WFC_GET_OK ? 0 : -1;
}
constexpr wall_qty_files kPresentFiles{read_present, rcnt};

// The storey name of storey s (1 the lowest) of n storeys, from the storey table.
std::string storey_name(const std::vector<wkai_rec>& kai, int32_t n, int32_t s) {
  const size_t row = static_cast<size_t>(n - s + 1);
  return row < kai.size() ? text_of(kai[row].storey, sizeof kai[row].storey) : "?";
}

// Walls given by their faces: the capacity of each storey's piers against its seismic shear
// and its wind shear accumulated from the top, from the table the viewer's sums print.
void wall_capacity_quantity(std::vector<std::string>& out, ng_list& ng) {
  model_state m{};
  wkibo_rec kibo{};
  const char* no_memory = nullptr;
  const std::string fault = model_load(m, kibo, &no_memory);
  if (!fault.empty()) {
    out.push_back("  wall quantity      two-by-four storeys: not computed, the model cannot be loaded: " + fault);
    return;
  }
  const int32_t n = kibo.storeys + kibo.basements + kibo.penthouses;
  std::vector<wall_capacity_row> t;
  const int rc = wall_capacity_table(m, kPresentFiles, n, t, nullptr);
  model_release(m);
  if (rc < 0) {
    out.push_back("  wall quantity      two-by-four storeys: not computed, no storey table");
    return;
  }
  const auto kai = read_all<wkai_rec>(WF_WKAI);
  out.push_back("  wall quantity      two-by-four storeys  dir  capacity kN  seismic Qi kN  wind Qw kN  judgement "
                "(walls given by their faces)");
  for (int d = 0; d < 2; ++d)
    for (int32_t s = n; s >= 1; --s) {
      const wall_capacity_row& r = t[static_cast<size_t>(s)];
      if (r.piers[0] == 0 && r.piers[1] == 0) continue;
      const size_t k = static_cast<size_t>(d);
      const std::string name = storey_name(kai, n, s);
      const bool ok = wall_capacity_ok(r, d);
      out.push_back(fmt("                     %-6s  %-3s  %11.2f  %13.2f  %10.2f  %s", name.c_str(), dir_name(d),
                        r.capacity[k], r.seismic[k], r.wind_total[k], ok ? "OK" : "NG"));
      if (!ok) ng.push_back(fmt("wall quantity of the two-by-four storey %s %s", name.c_str(), dir_name(d)));
    }
}

// The wall quantity of the two-by-four storeys by the wall-ratio method, from the table the
// viewer's chapter prints: the existing quantity against the governing seismic and wind
// requirements (the larger of the shear's and the area rule's), with their ratios.
void wall_ratio_quantity(std::vector<std::string>& out, ng_list& ng) {
  wkhan2_rec han{};
  if (present(WF_WKHAN2)) wfc_get(WF_WKHAN2, 0, han);
  if (han.head.method != 0) {
    wall_capacity_quantity(out, ng);
    return;
  }
  wkibo_rec kibo{};
  if (present(WF_WKIBO)) wfc_get(WF_WKIBO, 0, kibo);
  const int32_t n = kibo.storeys + kibo.basements + kibo.penthouses;
  std::vector<wall_qty_row> t;
  const bool whole = wall_qty_table(kPresentFiles, n, t) == 0;
  const std::vector<int32_t> storeys = wall_qty_storeys(kPresentFiles, n, kibo);
  const bool area_only = wall_qty_area_rule(kPresentFiles);
  const auto kai = read_all<wkai_rec>(WF_WKAI);
  if (storeys.empty()) {
    out.push_back("  wall quantity      two-by-four storeys: none the wall-ratio method covers (it covers up to "
                  "three two-by-four storeys above ground)");
    return;
  }
  out.push_back("  wall quantity      two-by-four storeys  dir  existing m  seismic: needed m  ratio  wind: needed m  "
                "ratio  judgement");
  if (!whole) out.push_back("      a record of the table cannot be read: its values are left 0");
  for (int d = 0; d < 2; ++d)
    for (int32_t s : storeys) {
      const wall_qty_row& r = t[static_cast<size_t>(s)];
      const std::string name = storey_name(kai, n, s);
      auto need = [&](int by_shear, int by_rule) {
        const float rule = r[static_cast<size_t>(by_rule + d)];
        return area_only ? rule : std::max(r[static_cast<size_t>(by_shear + d)], rule);
      };
      const bool short_q = wall_qty_short(r, d, true, area_only), short_w = wall_qty_short(r, d, false, area_only);
      out.push_back(fmt("                     %-6s  %-3s  %10.3f  %17.3f  %5.3f  %14.3f  %5.3f  %s", name.c_str(),
                        dir_name(d), r[static_cast<size_t>(WQ_EXISTING + d)], need(WQ_BY_QI, WQ_BY_AREA),
                        r[static_cast<size_t>(WQ_SEISMIC + d)], need(WQ_BY_QW, WQ_BY_WIND),
                        r[static_cast<size_t>(WQ_WIND + d)], short_q || short_w ? "NG" : "OK"));
      if (short_q || short_w) ng.push_back(fmt("wall quantity of the two-by-four storey %s %s", name.c_str(), dir_name(d)));
    }
}

void wall_quantity(std::vector<std::string>& out, ng_list& ng) {
  wall_ratio_quantity(out, ng);
  const auto iaw = read_all<kw_2iaw_rec>(WF_KW_2IAW);
  std::vector<std::string> rows;
  for (const kw_2iaw_rec& q : iaw) {
    // A storey the check does not apply to keeps its row empty.
    if (q.floor_area <= 0.01f || (q.judgement == 0 && q.wall_total[0] == 0 && q.wall_total[1] == 0 && q.marked[0] == 0))
      continue;
    const std::string name = text_of(q.label, sizeof q.label);
    for (int d = 0; d < 2; ++d) {
      const bool ok = q.judgement & (d == 0 ? IAW_LX_OK : IAW_LY_OK);
      rows.push_back(fmt("                     %-6s  %-3s  %14.2f  %14.2f  %s", name.c_str(), dir_name(d),
                         q.wall_total[d] / q.floor_area, q.marked[d], ok ? "OK" : "NG"));
      if (!ok) ng.push_back(fmt("wall quantity of the concrete storey %s %s", name.c_str(), dir_name(d)));
    }
  }
  if (rows.empty()) return;
  out.push_back("  wall quantity      concrete storeys  dir  provided cm/m2  required cm/m2  judgement");
  out.insert(out.end(), rows.begin(), rows.end());
}

void stiffness(std::vector<std::string>& out, ng_list& ng) {
  const auto gou = read_all<kw_gou_rec>(WF_KW_GOU);
  const auto hen = read_all<kw_hen_rec>(WF_KW_HEN);
  const auto kai = read_all<wkai_rec>(WF_WKAI);
  wkhan2_rec han{};
  if (present(WF_WKHAN2)) wfc_get(WF_WKHAN2, 0, han);
  out.push_back("  stiffness ratio    storey  dir      Rs  (>= 0.6)     judgement");
  std::vector<std::string> concrete;
  for (const kw_gou_rec& g : gou) {
    const std::string name = text_of(g.label, sizeof g.label);
    for (int d = 0; d < 2; ++d) {
      out.push_back(fmt("                     %-6s  %-3s  %6.3f               %s", name.c_str(), dir_name(d), g.rs[d],
                        g.ng[d] ? "NG" : "OK"));
      if (g.ng[d]) ng.push_back(fmt("stiffness ratio %s %s: Rs %.3f", name.c_str(), dir_name(d), g.rs[d]));
    }
    const wkai_rec* k = storey_row(kai, name);
    if (k && k->kind == 1 && !han.wrc_drift) concrete.push_back(name);
  }
  for (const std::string& name : concrete)
    out.push_back("      " + name + " is a wall-type concrete storey, which the design conditions leave out of the "
                  "storeys' mean stiffness (RC壁の階を平均に含める: しない): its Rs is its stiffness against the mean of the "
                  "timber storeys, far above 1 and not a judgement of the storey");
  if (gou.empty()) out.push_back("      no storey records (KW_GOU)");
  out.push_back("  eccentricity ratio storey  dir      Re  (<= 0.15)    judgement");
  for (size_t r = hen.size(); r-- > 0;) {
    const kw_hen_rec& h = hen[r];
    if (h.label[0] == 0) continue;  // penthouse storey
    const std::string name = text_of(h.label, sizeof h.label);
    for (int d = 0; d < 2; ++d) {
      out.push_back(fmt("                     %-6s  %-3s  %6.3f               %s", name.c_str(), dir_name(d), h.re[d],
                        h.ng[d] ? "NG" : "OK"));
      if (h.ng[d]) ng.push_back(fmt("eccentricity ratio %s %s: Re %.3f", name.c_str(), dir_name(d), h.re[d]));
    }
  }
  if (hen.empty()) out.push_back("      no storey records (KW_HEN)");
}

// The storey drift under the seismic and under the wind storey shears, beside each other, each
// against the limit the stiffness stage judges it by (1/2000 for a wall-type concrete storey,
// else the design conditions' limit); the wind drift's judgement is the engine's own flag of
// KW_WIND, the seismic one the stage's rule (a two-by-four storey lower than 0.5 m is not
// judged).
void drift(std::vector<std::string>& out, ng_list& ng) {
  const auto gou = read_all<kw_gou_rec>(WF_KW_GOU);
  const auto wind = read_all<kw_wind_rec>(WF_KW_WIND);
  const auto kai = read_all<wkai_rec>(WF_WKAI);
  wkibo_rec kibo{};
  if (present(WF_WKIBO)) wfc_get(WF_WKIBO, 0, kibo);
  wkhan2_rec han = wkhan2_form_defaults();
  if (present(WF_WKHAN2)) wfc_get(WF_WKHAN2, 0, han);
  const int32_t timber = wkhan2_drift_limit(han);
  out.push_back("  storey drift       storey  dir  seismic δ cm  1/r     limit   judgement  wind δ cm  1/rw    limit   "
                "judgement");
  if (gou.empty()) out.push_back("      no storey records (KW_GOU)");
  for (int d = 0; d < 2; ++d)
    for (size_t q = 0; q < gou.size(); ++q) {
      const kw_gou_rec& g = gou[q];
      const size_t row = static_cast<size_t>(std::max<int>(0, kibo.penthouses)) + q + 1;
      const bool concrete = row < kai.size() && kai[row].kind == 1;
      const int32_t limit = concrete ? kConcreteDriftLimit : timber;
      const bool judged = concrete || std::fabs(g.height[d]) >= 0.5f;
      const bool seismic_ng = judged && g.r[d] < limit;
      const std::string name = text_of(g.label, sizeof g.label);
      const size_t w = static_cast<size_t>(std::max<int>(0, kibo.penthouses)) + q;
      std::string wind_part = "      -  no wind record (KW_WIND)";
      bool wind_ng = false;
      if (w < wind.size()) {
        wind_ng = wind[w].drift_ng[d] != 0;
        wind_part = fmt("%9.3f  1/%-5d 1/%-5d %s", wind[w].drift[d], wind[w].r[d], limit, wind_ng ? "NG" : "OK");
      }
      out.push_back(fmt("                     %-6s  %-3s  %12.3f  1/%-5d 1/%-5d %-9s  %s", name.c_str(), dir_name(d),
                        g.drift[d], g.r[d], limit, !judged ? "-" : seismic_ng ? "NG" : "OK", wind_part.c_str()));
      if (seismic_ng) ng.push_back(fmt("seismic drift %s %s: 1/%d < 1/%d", name.c_str(), dir_name(d), g.r[d], limit));
      if (wind_ng)
        ng.push_back(fmt("wind drift %s %s: 1/%d < 1/%d%s", name.c_str(), dir_name(d), wind[w].r[d], limit,
                         wind[w].force[d] == 0.0f ? " (the storey takes no wind force: its wind-receiving areas are 0)"
                                                  : ""));
    }
}

template <class T, class F>
int count_if_file(int file, F pred) {
  int n = 0;
  for (const T& r : read_all<T>(file)) n += pred(r) ? 1 : 0;
  return n;
}

bool any_ng(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i]) return true;
  return false;
}

// A record with any byte set.
template <class T>
bool filled(const T& r) {
  return any_ng(reinterpret_cast<const uint8_t*>(&r), sizeof r);
}

// The pier ends of the stud check and how their hardware and the storey's nails carry the
// ends' uplift, in the allowable-stress cases and at the capacity (the ends' forces at the
// walls' ultimate shear).
struct pier_ends {
  int ends = 0;                  // pier ends checked (two per pier)
  int uplift[2] = {0, 0};        // ends under uplift: allowable cases, capacity
  int failing[2] = {0, 0};       // ends whose uplift nothing entered carries
  std::vector<std::string> why[2];
};

pier_ends wall_ends(const std::vector<kw_cd2x4_rec>& set1, const std::vector<kw_cd2x4_rec>& set2) {
  pier_ends p;
  const auto mow1 = read_all<kw_mow_rec>(WF_KW_MOW), mow2 = read_all<kw_mow_rec>(WF_KW_MOW2);
  const auto kana = read_all<wk_kana_rec>(WF_WK_KANA);
  const auto snows = read_all<snows_rec>(WF_SNOWS);
  // The snow cases (2, 3 and the capacity's 5) count only where snow lies long.
  const bool heavy = !snows.empty() && snows[0].kind == SNOW_MULTI;
  for (size_t i = 0; i < set1.size(); ++i) {
    if (set1[i].name[0] == 0) continue;  // the all-zero record of a concrete pier
    p.ends += 2;
    const std::string name = text_of(set1[i].name, sizeof set1[i].name);
    for (int e = 0; e < 2; ++e) {
      bool up[2] = {false, false}, fail[2] = {false, false}, bare = false;
      double most[2] = {0, 0};
      for (int s = 0; s < 2; ++s) {
        const std::vector<kw_cd2x4_rec>& set = s == 0 ? set1 : set2;
        const std::vector<kw_mow_rec>& mow = s == 0 ? mow1 : mow2;
        if (i >= set.size() || set[i].name[0] == 0) continue;
        const kw_cd2x4_rec& r = set[i];
        const bool have_mow = r.force_rec >= 0 && static_cast<size_t>(r.force_rec) < mow.size();
        const kw_mow_rec* m = have_mow ? &mow[static_cast<size_t>(r.force_rec)] : nullptr;
        for (int k = 0; k < STUD_CASES; ++k) {
          if ((k == 2 || k == 3 || k == 5) && !heavy) continue;
          const int c = k >= 4 ? 1 : 0;
          if (!(r.nt[k][e] < 0)) continue;
          up[c] = true;
          most[c] = std::max(most[c], -r.nt[k][e] / 1000.0);
          if (m && wall_end_fails(r, *m, k, e, &bare)) fail[c] = true;
        }
      }
      for (int c = 0; c < 2; ++c) {
        p.uplift[c] += up[c] ? 1 : 0;
        if (!fail[c]) continue;
        ++p.failing[c];
        std::string what = bare ? "no hardware, the storey's nails fall short" : "its hardware falls short";
        const int16_t proposed = set1[i].hold_down[e];
        if (bare && proposed > 0 && static_cast<size_t>(proposed) <= kana.size())
          what += "; the engine proposes " + text_of(kana[static_cast<size_t>(proposed) - 1].name, 10);
        p.why[c].push_back(fmt("%s end %d (uplift %.1f kN: %s)", name.c_str(), e + 1, most[c], what.c_str()));
      }
    }
  }
  return p;
}

// The NG checks of a stud record, by name.
std::string stud_reasons(const kw_cd2x4_rec& r) {
  static const char* const kWhat[6] = {"compression", "end compression", "bearing", "end bearing",
                                       "out-of-plane shear", "out-of-plane combined"};
  std::string t;
  for (int i = 0; i < 6; ++i)
    if (r.ng[i]) t += (t.empty() ? "" : ", ") + std::string(kWhat[i]);
  return t;
}

// Up to six names, then how many more.
void name_some(std::vector<std::string>& out, const std::vector<std::string>& names) {
  std::string t;
  for (size_t i = 0; i < names.size() && i < 6; ++i) t += " " + names[i];
  if (names.size() > 6) t += fmt(" and %zu more", names.size() - 6);
  if (!t.empty()) out.push_back("                       NG:" + t);
}

// The top plates, the subfloor sheathing and the anchor bolts through the sills (the beam-check
// stage's first steps): what each checked and what failed, or what it lacked to check anything.
template <class Row, class Nothing>
void floor_checks(Row& row, Nothing& nothing) {
  // A top-plate region is judged in its own direction: each non-zero chord force against the
  // short-term allowable tension of that direction's plate. The reader skips a record without
  // region lengths (a region of a concrete storey).
  int regions = 0;
  std::vector<std::string> plates;
  for (const kw_sd2x4_rec& r : read_all<kw_sd2x4_rec>(WF_KW_SD2X4)) {
    if (r.len[0] == 0 || r.len[1] == 0) continue;
    ++regions;
    const int d = r.dir == 1 ? 1 : 0;
    const double ta = d == 0 ? r.x_ta : r.y_ta;
    const bool seismic = r.chord_seismic[d] != 0 && ta <= r.chord_seismic[d];
    const bool wind = r.chord_wind[d] != 0 && ta <= r.chord_wind[d];
    if (seismic || wind)
      plates.push_back(fmt("%s %s-%s/%s-%s %s (%s)", text_of(r.storey, sizeof r.storey).c_str(),
                           text_of(r.line_lo_x, sizeof r.line_lo_x).c_str(), text_of(r.line_hi_x, sizeof r.line_hi_x).c_str(),
                           text_of(r.line_lo_y, sizeof r.line_lo_y).c_str(), text_of(r.line_hi_y, sizeof r.line_hi_y).c_str(),
                           dir_name(d), seismic && wind ? "seismic, wind" : seismic ? "seismic" : "wind"));
  }
  row("top plates (regions)", regions, plates);
  nothing("top plates", regions, "no top-plate region (頭つなぎ) marked on a two-by-four storey");
  // A subfloor line fails where the shear per metre it passes reaches the nailed boards' qa.
  const auto lines = read_all<kw_spn2x4_rec>(WF_KW_SPN2X4);
  std::vector<std::string> sheathing;
  for (const kw_spn2x4_rec& r : lines) {
    const bool seismic = r.ng_seismic && r.seismic[3] > 0, wind = r.ng_wind && r.wind[3] > 0;
    if (seismic || wind)
      sheathing.push_back(fmt("%s %s (%s)", text_of(r.storey, sizeof r.storey).c_str(), text_of(r.line, sizeof r.line).c_str(),
                              seismic && wind ? "seismic, wind" : seismic ? "seismic" : "wind"));
  }
  row("subfloor sheathing (lines)", static_cast<int>(lines.size()), sheathing);
  nothing("subfloor sheathing", static_cast<int>(lines.size()),
          "no line of a sheathing region (床下張り) passes shear (none marked, or no sill under its edges on the ground floor)");
  // The anchor bolts: the bolts each line needs through its sill; nothing to judge.
  const int anchors = rcnt(WF_KW_ANKA2X4);
  row("anchor bolts (lines on a sill)", anchors, {});
  nothing("anchor bolts", anchors, "no sill entered (a beam-list entry with a sill-list entry under the walls)");
}

void ng_counts(std::vector<std::string>& out, int32_t bits, ng_list& ng, pier_ends& ends) {
  out.push_back("  failing members    check                              checked  NG");
  auto row = [&](const char* what, int checked, const std::vector<std::string>& names) {
    out.push_back(fmt("                     %-34s %7d  %zu", what, checked, names.size()));
    name_some(out, names);
    for (const std::string& n : names) ng.push_back(std::string(what) + ": " + n);
  };
  auto lintels = [](int file) {
    std::vector<std::string> names;
    for (const kw_gd2x4_rec& r : read_all<kw_gd2x4_rec>(file))
      if (r.ng_bend || r.ng_shear || r.ng_defl || r.depth_error)
        names.push_back(text_of(r.name, sizeof r.name) + " (" +
                        (r.ng_bend ? "bending" : r.ng_shear ? "shear" : r.ng_defl ? "deflection" : "depth") + ")");
    return names;
  };
  // The concrete checks give every beam and pier of a two-by-four storey an all-zero record
  // (other steps index the files by member): only filled records are concrete members.
  auto concrete_beams = [](int file) {
    std::vector<std::string> names;
    for (const kw_gdaw_rec& r : read_all<kw_gdaw_rec>(file))
      if (r.head.bend_ng || r.head.shear_ng)
        names.push_back(text_of(r.head.label, sizeof r.head.label) + " (" + (r.head.bend_ng ? "bending" : "shear") + ")");
    return names;
  };
  // A check that found nothing to check says what it lacked.
  auto nothing = [&](const char* what, int checked, const char* why) {
    if (checked == 0) out.push_back(fmt("                       %s: %s", what, why));
  };
  if (stage_done(bits, 7)) {
    row("two-by-four beams and lintels", rcnt(WF_KW_GD2X4), lintels(WF_KW_GD2X4N));
    row("concrete beams", count_if_file<kw_gdaw_rec>(WF_KW_GDAW, filled<kw_gdaw_rec>), concrete_beams(WF_KW_GDAWN));
    floor_checks(row, nothing);
  } else {
    out.push_back("      beams: not checked (stage 7 did not run)");
  }
  if (stage_done(bits, 9)) {
    row("beams and lintels at capacity", rcnt(WF_KW_GDHY), lintels(WF_KW_GDHY));
    row("concrete beams at capacity", count_if_file<kw_gdaw_rec>(WF_KW_GDAWY, filled<kw_gdaw_rec>),
        concrete_beams(WF_KW_GDAWY));
  }
  if (!stage_done(bits, 8)) {
    out.push_back("      studs, piers, trusses, overhangs, boxes: not checked (stage 8 did not run)");
    return;
  }
  // A pier has a record in each of the two force sets (the same record number): it fails
  // when either set's checks fail.
  const auto set1 = read_all<kw_cd2x4_rec>(WF_KW_CD2X4), set2 = read_all<kw_cd2x4_rec>(WF_KW_CD24K);
  std::vector<std::string> studs;
  int piers = 0;
  for (size_t i = 0; i < set1.size(); ++i) {
    if (set1[i].name[0] == 0) continue;
    ++piers;
    const kw_cd2x4_rec* second = i < set2.size() && set2[i].name[0] != 0 ? &set2[i] : nullptr;
    const std::string a = stud_reasons(set1[i]), b = second ? stud_reasons(*second) : "";
    if (a.empty() && b.empty()) continue;
    std::string why = !a.empty() && !b.empty() ? (a == b ? a + ", both force sets" : a + " in the first force set, " + b + " in the second")
                      : !a.empty()             ? a + ", first force set"
                                               : b + ", second force set";
    studs.push_back(text_of(set1[i].name, sizeof set1[i].name) + " (" + why + ")");
  }
  row("studs and wall columns (piers)", piers, studs);
  ends = wall_ends(set1, set2);
  row("wall ends under uplift, allowable", ends.uplift[0], ends.why[0]);
  row("wall ends under uplift, capacity", ends.uplift[1], ends.why[1]);
  auto piers_ng = [](int file) {
    std::vector<std::string> names;
    for (const kw_cdaw_rec& r : read_all<kw_cdaw_rec>(file))
      if (r.ng) names.push_back(text_of(r.label, sizeof r.label));
    return names;
  };
  row("concrete wall piers", count_if_file<kw_cdaw_rec>(WF_KW_CDAW, filled<kw_cdaw_rec>), piers_ng(WF_KW_CDAWN));
  auto flagged = [](auto&& recs, auto&& label, auto&& fails) {
    std::vector<std::string> names;
    for (const auto& r : recs)
      if (fails(r)) names.push_back(label(r));
    return names;
  };
  // The secondary members with a name (a member whose size was refused has an empty record).
  const int secondary = count_if_file<kw_2jizai_rec>(WF_KW_2JIZAI, [](const kw_2jizai_rec& r) { return r.name[0] != 0; });
  // Every judgement their sheets make: strength and deflection, long- and short-term.
  std::vector<std::string> members_ng;
  for (const kw_2jizai_rec& r : read_all<kw_2jizai_rec>(WF_KW_2JIZAI)) {
    if (r.name[0] == 0) continue;
    const secondary_verdict v = secondary_verdict_of(r);
    if (v.ok()) continue;
    std::string why;
    for (int c = 0; c < SC_COUNT; ++c)
      if (v.check[c].made && !v.check[c].ok)
        why += (why.empty() ? "" : ", ") + std::string(secondary_check_name(c, r.kind)) +
               (v.check[c].divisor > 0 ? fmt(" l/%d", v.check[c].divisor) : "");
    if (v.slender) why += fmt(", slenderness %.1f > %.0f", static_cast<double>(r.lambda), v.lambda_max);
    members_ng.push_back(text_of(r.name, sizeof r.name) + " (" + why + ")");
  }
  row("secondary members", secondary, members_ng);
  nothing("secondary members", secondary, "none entered (二次部材)");
  int truss_no = 0;
  row("trusses", rcnt(WF_KW_TRUSS),
      flagged(read_all<kw_truss_rec>(WF_KW_TRUSS), [&](const kw_truss_rec&) { return fmt("truss %d", ++truss_no); },
              [](const kw_truss_rec& t) {
        for (int c = 0; c < TRUSS_CASES; ++c) {
          if (t.defl_mark_bottom[c] == 2 || t.defl_mark_parallel[c] == 2) return true;
          for (const truss_member_rec& m : t.member[c])
            if (m.buckling_mark == 2 || m.compression_mark == 2 || m.combined_mark == 2 || m.shear_mark == 2)
              return true;
        }
        return false;
      }));
  auto ohan_ng = [](const ohan_res_rec& o) {
    for (const auto& comb : o.check)
      for (const ohan_check_rec& c : comb)
        if (c.bend == 2 || c.shear == 2 || c.defl == 2) return true;
    return false;
  };
  int member_no = 0, hardware_no = 0;
  std::vector<std::string> ohan =
      flagged(read_all<ohan_res_rec>(WF_OHAN_BSAN), [&](const ohan_res_rec&) { return fmt("member %d", ++member_no); }, ohan_ng);
  for (const std::string& h : flagged(read_all<ohan_res_rec>(WF_OHAN_KSAN),
                                      [&](const ohan_res_rec&) { return fmt("hardware %d", ++hardware_no); }, ohan_ng))
    ohan.push_back(h);
  row("overhangs (member, hardware)", rcnt(WF_OHAN_BSAN) + rcnt(WF_OHAN_KSAN), ohan);
  int box_no = 0;
  row("basement boxes", rcnt(WF_BOX_OUTPUT),
      flagged(read_all<box_output_rec>(WF_BOX_OUTPUT), [&](const box_output_rec&) { return fmt("box %d", ++box_no); },
              [](const box_output_rec& b) {
        for (const box_design_rec& d : b.design)
          if (d.mma_judge[0] == 2 || d.mma_judge[1] == 2 || d.bond_judge[0] == 2 || d.bond_judge[1] == 2 ||
              d.defl_judge == 2)
            return true;
        return false;
      }));
}

// The building's overturning on its foundation: the overturning moments of the earthquake and
// of the wind against the resisting moment, each direction.
void overturning(std::vector<std::string>& out, ng_list& ng) {
  const auto t = read_all<kw_tento_rec>(WF_KW_TENTO);
  if (t.empty()) return;
  const kw_tento_rec& r = t[0];
  // Off a mat the check takes the strips of the two-by-four design conditions (枠 判定),
  // whatever the foundation list designs: under a building on piles those strips are the
  // design conditions' assumption, and the pile check carries the overturning's axial forces.
  bool piles = false, direct = false;
  for (const kslist_rec& k : read_all<kslist_rec>(WF_KSLIST)) {
    if (k.name[0] == 0) continue;
    (k.found_kind == 0 ? piles : direct) = true;
  }
  std::string line;
  if (r.mat)
    line = "  overturning        on the mat, Mo / Mr kN m:";
  else if (piles)
    line = fmt("  overturning        on the design conditions' strips (枠 判定: %d of %.2f m for X, %d of %.2f m for Y; the "
               "building stands on piles%s, whose check takes the overturning's axial forces), Mo / Mr kN m:",
               r.strips[0], r.bx, r.strips[1], r.by, direct ? " and strip footings" : "");
  else
    line = "  overturning        on the strip footings, Mo / Mr kN m:";
  bool all_ok = true;
  for (int c = 0; c < 4; ++c) {
    const int d = c % 2;
    const double mo = c < 2 ? r.mo[d] : r.mw[d];
    // The wind case resists with its own moment where the engine wrote one.
    const double mr = c >= 2 && r.wind_own ? r.mr_wind[d] : r.mr[d];
    const char* load = c < 2 ? "seismic" : "wind";
    const char* verdict = r.judge[c] == 1 ? "OK" : r.judge[c] == 2 ? "NG" : "not judged";
    line += fmt("%s %s %s %.1f / %.1f %s", c ? "," : "", load, dir_name(d), mo, mr, verdict);
    if (r.judge[c] == 2) {
      all_ok = false;
      std::string why;
      if (!r.mat && (r.lx <= 0 || r.ly <= 0 || (d == 0 ? r.bx : r.by) <= 0 || r.strips[d] <= 0))
        why = ": the design conditions (枠 判定) give no building size, strip width or strip count for it";
      ng.push_back(fmt("overturning %s %s (Mo %.1f > Mr %.1f kN m)%s", load, dir_name(d), mo, mr, why.c_str()));
    }
  }
  // What the strips' resisting moments rest on: the weight, in the wind case without the
  // snow the seismic weights hold.
  if (!r.mat && r.wind_own)
    line += r.snow_out > 0 ? fmt("; resisting weight W %.1f kN (seismic), %.1f kN (wind: without the %.1f kN of snow the "
                                 "seismic weights hold)",
                                 r.w, r.w_wind, r.snow_out)
                           : fmt("; resisting weight W %.1f kN", r.w);
  out.push_back(line + (all_ok ? "" : " (see the verdict)"));
}

void capacity(std::vector<std::string>& out, ng_list& ng, const pier_ends& ends, const kw_warn_rec& warn) {
  const auto kai = read_all<ckw_kai_rec>(WF_CKW_KAI);
  // A storey record counts its storey from the lowest basement; it is named as the run log
  // and the other tables name it (1F the lowest storey above ground).
  const auto base = read_all<webase_rec>(WF_WEBASE);
  const int basements = base.empty() ? 0 : base[0].basements;
  auto storey = [&](const ckw_kai_rec& k) { return fmt("%dF", k.kai - basements + 1); };
  out.push_back("  capacity           storey  dir      Qu kN     Qun kN   Qu/Qun  judgement");
  if (kai.empty()) out.push_back("      no storey records (CKW_KAI): the route asks for no capacity check");
  double least = 1e30;
  for (size_t r = kai.size(); r-- > 0;)
    for (int d = 0; d < 2; ++d) {
      // The smaller ratio of the two loadings governs.
      double ratio = 1e30, qu = 0, qun = 0;
      for (int l = 0; l < 2; ++l) {
        if (kai[r].Qun[d][l] <= 0) continue;
        const double q = kai[r].Qu[d][l] / kai[r].Qun[d][l];
        if (q < ratio) ratio = q, qu = kai[r].Qu[d][l], qun = kai[r].Qun[d][l];
      }
      if (ratio > 1e29) continue;
      least = std::min(least, ratio);
      out.push_back(fmt("                     %-6s  %-3s  %9.1f  %9.1f  %7.3f  %s", storey(kai[r]).c_str(), dir_name(d), qu, qun,
                        ratio, ratio >= 1.0 ? "OK" : "NG"));
      if (ratio < 1.0)
        ng.push_back(fmt("horizontal capacity storey %s %s: Qu/Qun %.3f", storey(kai[r]).c_str(), dir_name(d), ratio));
    }
  if (least > 1e29) return;
  // The walls' capacity assumes that their ends hold: beside it, the ends that do not.
  std::string verdict = fmt("  capacity verdict   Qu/Qun %.3f %s; %d of %d pier ends fail at capacity", least,
                            least >= 1.0 ? "OK" : "NG", ends.failing[1], ends.ends);
  if (ends.failing[1] > 0 && least >= 1.0) verdict += ": the capacity holds only once they are strengthened";
  out.push_back(verdict);
  // The capacity stage's own warnings about its joints and members.
  for (int n : {38, 39, 51, 54, 60, 61, 75}) {
    if (!warn.flag[n]) continue;
    std::string v = fmt("%d", static_cast<int>(warn.value[n]));
    if (n == 51 || n == 54 || n == 75) {
      const float* second = warn.second;
      v = fmt("(X) %d  (Y) %d", static_cast<int>(warn.value[n]), static_cast<int>(second[n == 51 ? 0 : n == 54 ? 1 : 2]));
    }
    out.push_back(fmt("      warning %d %s: %s", n, plat_trim(plat_cp932_to_utf8(warn_text(n))).c_str(), v.c_str()));
  }
  for (int n : {52, 53})
    if (warn.flag[n])
      out.push_back(fmt("      warning %d %s: %s", n, plat_trim(plat_cp932_to_utf8(warn_text(n))).c_str(),
                        warn.flag[n] == 1 ? "断面検定まで行った" : "保有水平耐力まで行った"));
}

// The engine's warnings that count failures, which the verdict names beside the members: the
// numbered ones and the pairs of KW_WARN's second values (the wind drift's and the
// eccentricity's failing storeys, X and Y).
void warning_ng(const kw_warn_rec& warn, ng_list& ng) {
  const struct {
    int slot;
    const char* what;
  } pairs[] = {{8, "wind drift"}, {9, "eccentricity"}};
  for (const auto& p : pairs) {
    int16_t n[2] = {0, 0};
    kw_warn_second_get(warn, p.slot, n);
    if (n[0] > 0 || n[1] > 0) ng.push_back(fmt("engine count of %s NG: (X) %d (Y) %d", p.what, n[0], n[1]));
  }
  for (int n : {5, 22, 23, 24, 25, 26, 27, 35, 36, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 54, 56, 57, 60, 61,
                73, 74, 75}) {
    if (!warn.flag[n]) continue;
    int count = static_cast<int>(warn.value[n]);
    if (n == 51 || n == 54 || n == 75) count += static_cast<int>(warn.second[n == 51 ? 0 : n == 54 ? 1 : 2]);
    if (count <= 0 && n != 5) continue;
    ng.push_back(fmt("engine warning %d %s: %d", n, plat_trim(plat_cp932_to_utf8(warn_text(n))).c_str(), count));
  }
}

void ground(std::vector<std::string>& out, ng_list& ng) {
  ftkyopi_rec ky{};
  const bool have_allow = present(WF_FTKYOPI) && wfc_get(WF_FTKYOPI, 0, ky) == WFC_GET_OK && ky.fe > 0;
  const std::string allow = have_allow ? fmt("allowable %.1f kN/m2", ky.fe) : "no allowable value entered (FTKYOPI)";
  auto judge = [&](double s) { return have_allow ? (s <= ky.fe ? "OK" : "NG") : "-"; };
  auto check = [&](double s, const std::string& what) {
    if (have_allow && s > ky.fe) ng.push_back(fmt("ground pressure %s %.1f kN/m2 > %.1f", what.c_str(), s, ky.fe));
  };
  bool any = false;
  const auto zones = read_all<kw_bts_rec>(WF_KW_BTS);
  for (const kw_beta_rec& b : read_all<kw_beta_rec>(WF_KW_BETA)) {
    if (b.A <= 0) continue;
    // The mat's area as a designer reads it off the slab zones' sides: the engine keeps each
    // zone's area in hundredths of a m2 (and W/A is the engine's). A zone whose area is not
    // its rectangle's counts with the engine's area.
    double plan = 0;
    int n = 0;
    for (int i = 0; i < std::min<int>(b.npanels, KW_BETA_PANELS); ++i) {
      const int z = b.panel[i];
      if (z < 0 || z >= static_cast<int>(zones.size())) continue;
      const kw_bts_rec& p = zones[static_cast<size_t>(z)];
      const double rect = p.a / 1000.0 * (p.b / 1000.0);
      plan += std::fabs(rect - p.A) <= 0.005 ? rect : p.A;
      ++n;
    }
    out.push_back(fmt("  ground pressure    mat of level %d: W %.1f kN on %.3f m2 (%d slab zones, %.2f m2 in the engine's "
                      "hundredths), W/A %.1f kN/m2, %s: %s",
                      b.level, b.W, plan, n, b.A, b.W / b.A, allow.c_str(), judge(b.W / b.A)));
    check(b.W / b.A, fmt("under the mat of level %d", b.level));
    any = true;
  }
  // Under strip footings two values: each footing designed with its own loads, and the
  // footings of a level taken together as one rigid plate. The larger governs.
  double strip = -1, foot = -1;
  std::string foot_name;
  for (const kw_btsn_rec& s : read_all<kw_btsn_rec>(WF_KW_BTSN)) strip = std::max(strip, double(s.pressure));
  for (const t_dkiso_rec& t : read_all<t_dkiso_rec>(WF_T_DKISO))
    if (t.Bx > 0 || t.By > 0)
      for (int q = 0; q < 2; ++q)
        if (t.sig.long_term(q) > foot) foot = t.sig.long_term(q), foot_name = text_of(t.name, sizeof t.name);
  if (foot >= 0 || strip >= 0) {
    const bool per_footing = foot >= strip;
    const double governs = std::max(foot, strip);
    std::string line = per_footing ? fmt("  ground pressure    largest %.1f kN/m2 (long-term) under the footing %s, %s: %s",
                                         governs, foot_name.c_str(), allow.c_str(), judge(governs))
                                   : fmt("  ground pressure    largest %.1f kN/m2 under the strip footings as one rigid plate, "
                                         "%s: %s",
                                         governs, allow.c_str(), judge(governs));
    if (per_footing && strip >= 0) line += fmt("; the strip footings as one rigid plate: at most %.1f", strip);
    if (!per_footing && foot >= 0) line += fmt("; per footing (long-term): at most %.1f", foot);
    out.push_back(line);
    check(governs, per_footing ? "under the footing " + foot_name : std::string("under the strip footings"));
    any = true;
  }
  // The footings designed with their own loads in the two seismic loadings, against the
  // short-term allowable value, as the direct footing list judges them.
  double shortest = -1;
  std::string short_name;
  bool no_seismic = true;  // no footing's entry gives seismic axial forces
  const auto entries = read_all<kslist_rec>(WF_KSLIST);
  for (const t_dkiso_rec& t : read_all<t_dkiso_rec>(WF_T_DKISO))
    if (t.Bx > 0 || t.By > 0) {
      if (t.ksl >= 1 && t.ksl <= static_cast<int>(entries.size()))
        for (float f : entries[static_cast<size_t>(t.ksl - 1)].force) no_seismic = no_seismic && f == 0.0f;
      for (int q = 0; q < 2; ++q)
        for (int k = 0; k < 2; ++k)
          if (t.sig.seismic(q, k) > shortest) shortest = t.sig.seismic(q, k), short_name = text_of(t.name, sizeof t.name);
    }
  const auto sn = read_all<snows_rec>(WF_SNOWS);
  const bool multi = !sn.empty() && sn[0].kind == SNOW_MULTI;
  if (shortest >= 0) {
    // Without seismic axial forces the seismic cases carry the long-term loads, a multi-snow
    // area's snow at 0.35 S, as the Order's combination takes it.
    const char* why = !no_seismic ? ""
                       : multi    ? "; the foundation list's entries give no seismic axial forces, so the seismic cases "
                                    "carry the long-term loads alone, with 0.35 S of the snow in place of the long-term 0.7 S"
                                  : "; the foundation list's entries give no seismic axial forces, so the seismic cases "
                                    "carry the long-term loads alone";
    const bool entered = ky.fe_short > 0;
    const bool ok = shortest <= ky.fe_short;
    out.push_back(fmt("  ground pressure    largest %.1f kN/m2 (short-term, the seismic cases) under the footing %s, %s: %s%s",
                      shortest, short_name.c_str(),
                      entered ? fmt("allowable %.1f kN/m2", ky.fe_short).c_str()
                              : "no short-term allowable value entered (FTKYOPI), the direct footing list judges against 0",
                      ok ? "OK" : "NG",
                      why));
    if (!ok)
      ng.push_back(fmt("ground pressure under the footing %s %.1f kN/m2 (short-term) > %.1f%s", short_name.c_str(), shortest,
                       ky.fe_short, entered ? "" : " (no short-term allowable value entered)"));
  }
  const auto piles = read_all<s_kihon_rec>(WF_S_KIHON);
  if (!piles.empty()) {
    double rl = 0, rs = 0;
    for (const s_kihon_rec& p : piles)
      for (int i = 0; i < 3; ++i) rl = std::max(rl, double(p.ratio[i][0])), rs = std::max(rs, double(p.ratio[i][1]));
    int sect_ng = 0;
    const auto sect = read_all<k_psan_rec>(WF_K_PSAN);
    for (const k_psan_rec& k : sect) sect_ng += k.verdict < 0 ? 1 : 0;
    out.push_back(fmt("  piles              %zu footings: largest load / capacity long-term %.3f, short-term %.3f (%s); "
                      "pile sections NG %d of %zu",
                      piles.size(), rl, rs, rl <= 1.0 && rs <= 1.0 ? "OK" : "NG", sect_ng, sect.size()));
    if (rl > 1.0 || rs > 1.0) ng.push_back(fmt("piles: load / capacity long-term %.3f, short-term %.3f", rl, rs));
    if (sect_ng > 0) ng.push_back(fmt("pile sections: %d of %zu", sect_ng, sect.size()));
    any = true;
  }
  // The foundation beams designed as beams under the pile-head moments and the ground
  // reaction (those with foundation-beam data), in the allowable-stress cases and at the
  // capacity; bending and shear judge them, as the concrete beams.
  const auto beams = read_all<km_gdaw_rec>(WF_KM_GDAW), at_cap = read_all<km_gdaw_rec>(WF_KM_GDAW2);
  if (!beams.empty() || !at_cap.empty()) {
    auto failing = [&ng](const std::vector<km_gdaw_rec>& recs, const char* when) {
      int n = 0;
      for (const km_gdaw_rec& r : recs) {
        if (!r.head.bend_ng && !r.head.shear_ng) continue;
        ++n;
        ng.push_back(fmt("foundation beam %s%s: %s", text_of(r.head.label, sizeof r.head.label).c_str(), when,
                         r.head.bend_ng ? "bending" : "shear"));
      }
      return n;
    };
    const int ng_now = failing(beams, ""), ng_cap = failing(at_cap, " at capacity");
    out.push_back(fmt("  foundation beams   %zu designed under the pile-head moments and the ground reaction: NG %d of "
                      "%zu; at capacity NG %d of %zu",
                      beams.size(), ng_now, beams.size(), ng_cap, at_cap.size()));
  }
  const auto points = read_all<kw_btb_rec>(WF_KW_BTBN);
  if (!points.empty()) {
    double n = 0;
    for (const kw_btb_rec& b : points) n += b.N;
    out.push_back(fmt("  foundation loads   %zu load points under the walls carry %.2f kN", points.size(), n));
  }
  if (!any)
    out.push_back("  ground pressure    none computed: the project's foundation list holds no footing, strip or pile "
                  "entry and no mat");
}

}  // namespace

int road_routine_stage(const std::string& routine, int32_t done_bits) {
  for (const stage_routines& s : kStageRoutines) {
    if (stage_done(done_bits, s.stage)) continue;
    for (const char* n : s.names)
      if (routine == n) return s.stage;
  }
  return -1;
}

int road_pdf_pages(const std::string& host_path) {
  std::string pdf;
  if (!plat_file_read_all_host(host_path, pdf) || pdf.rfind("%PDF", 0) != 0) return -1;
  // The root of the page tree counts every page: the largest /Count of a /Pages node.
  int pages = -1;
  for (size_t p = pdf.find("/Type /Pages"); p != std::string::npos; p = pdf.find("/Type /Pages", p + 1)) {
    const size_t end = pdf.find(">>", p);
    const size_t c = pdf.find("/Count ", p);
    if (c == std::string::npos || (end != std::string::npos && c > end)) continue;
    pages = std::max(pages, std::atoi(pdf.c_str() + c + 7));
  }
  return pages;
}

std::vector<road_wind> road_wind_expected(const std::string& text) {
  std::vector<road_wind> out;
  const std::string mark = "The wind an engineer expects (storey shear, kN):";
  const size_t at = text.find(mark);
  if (at == std::string::npos) return out;
  // The statement ends at the first full stop that is not a decimal point; it may run on
  // over further comment lines.
  size_t end = at + mark.size();
  while (end < text.size() && !(text[end] == '.' && (end + 1 == text.size() || !std::isdigit(static_cast<unsigned char>(text[end + 1])))))
    ++end;
  std::string line;
  for (size_t p = at + mark.size(); p < end; ++p) {
    if (text[p] == '\r') continue;
    if (text[p] == '\n') {
      line += ' ';
      while (p + 1 < end && (text[p + 1] == '#' || text[p + 1] == ' ')) ++p;
      continue;
    }
    line += text[p];
  }
  // "2F X 18.2, Y 25.1; 1F X 38.6, Y 53.1."
  for (size_t a = 0; a < line.size();) {
    size_t b = line.find(';', a);
    if (b == std::string::npos) b = line.size();
    const std::string part = line.substr(a, b - a);
    a = b + 1;
    road_wind w;
    char name[16] = "";
    if (std::sscanf(part.c_str(), " %15s X %lf, Y %lf", name, &w.shear[0], &w.shear[1]) != 3) continue;
    w.storey = name;
    out.push_back(w);
  }
  return out;
}

std::vector<std::string> road_results(int16_t project, int32_t bits, bool foundation_done,
                                      const std::vector<road_wind>& wind_expected) {
  std::vector<std::string> out;
  char dir[160] = "";
  wfc_project_dir(project, dir, sizeof dir);
  g_dir = dir;
  g_present.fill(0);
  auto not_run = [&](const char* what, int stage) {
    out.push_back(fmt("  %-18s not computed: stage %d did not run", what, stage));
  };
  ng_list ng;
  kw_warn_rec warn{};
  if (present(WF_KW_WARN)) wfc_get(WF_KW_WARN, 0, warn);
  pier_ends ends;
  stage_done(bits, 2) ? seismic(out) : not_run("seismic forces", 2);
  stage_done(bits, 2) ? wind(out, wind_expected) : not_run("wind forces", 2);
  stage_done(bits, 3) ? wall_quantity(out, ng) : not_run("wall quantity", 3);
  stage_done(bits, 4) ? stiffness(out, ng) : not_run("Rs, Re", 4);
  stage_done(bits, 4) ? drift(out, ng) : not_run("storey drift", 4);
  ng_counts(out, bits, ng, ends);
  if (stage_done(bits, 7)) overturning(out, ng);
  stage_done(bits, 9) ? capacity(out, ng, ends, warn) : not_run("capacity Qu/Qun", 9);
  foundation_done ? ground(out, ng) : not_run("ground pressure", 10);
  warning_ng(warn, ng);
  // The verdict: every failure of the checks the engine made, or that there is none.
  if (ng.empty()) {
    out.push_back("  verdict            no NG in any check the engine made");
  } else {
    out.push_back(fmt("  verdict            %zu NG:", ng.size()));
    for (const std::string& n : ng) out.push_back("                       " + n);
  }
  return out;
}
