#include "tools/road_results.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "common/recfile/catalogue.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/box.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found.h"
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
// one that is not would create it.
std::string g_dir;
bool present(int n) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  return e && plat_exists(g_dir + "\\" + e->name + ".DAT");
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

void wall_quantity(std::vector<std::string>& out) {
  const auto iaw = read_all<kw_2iaw_rec>(WF_KW_2IAW);
  out.push_back("  wall quantity      storey  dir  provided cm/m2  required cm/m2  judgement");
  int rows = 0;
  for (const kw_2iaw_rec& q : iaw) {
    // A storey the check does not apply to keeps its row empty.
    if (q.floor_area <= 0.01f || (q.judgement == 0 && q.wall_total[0] == 0 && q.wall_total[1] == 0 && q.marked[0] == 0))
      continue;
    for (int d = 0; d < 2; ++d) {
      const bool ok = q.judgement & (d == 0 ? IAW_LX_OK : IAW_LY_OK);
      out.push_back(fmt("                     %-6s  %-3s  %14.2f  %14.2f  %s", text_of(q.label, sizeof q.label).c_str(),
                        dir_name(d), q.wall_total[d] / q.floor_area, q.marked[d], ok ? "OK" : "NG"));
      ++rows;
    }
  }
  if (rows == 0)
    out.push_back("      no storey row filled (KW_2IAW): the check covers the storeys whose walls have a concrete "
                  "strength");
}

void stiffness(std::vector<std::string>& out) {
  const auto gou = read_all<kw_gou_rec>(WF_KW_GOU);
  const auto hen = read_all<kw_hen_rec>(WF_KW_HEN);
  out.push_back("  stiffness ratio    storey  dir      Rs  (>= 0.6)     judgement");
  for (const kw_gou_rec& g : gou)
    for (int d = 0; d < 2; ++d)
      out.push_back(fmt("                     %-6s  %-3s  %6.3f               %s", text_of(g.label, sizeof g.label).c_str(),
                        dir_name(d), g.rs[d], g.ng[d] ? "NG" : "OK"));
  if (gou.empty()) out.push_back("      no storey records (KW_GOU)");
  out.push_back("  eccentricity ratio storey  dir      Re  (<= 0.15)    judgement");
  for (size_t r = hen.size(); r-- > 0;) {
    const kw_hen_rec& h = hen[r];
    if (h.label[0] == 0) continue;  // penthouse storey
    for (int d = 0; d < 2; ++d)
      out.push_back(fmt("                     %-6s  %-3s  %6.3f               %s", text_of(h.label, sizeof h.label).c_str(),
                        dir_name(d), h.re[d], h.ng[d] ? "NG" : "OK"));
  }
  if (hen.empty()) out.push_back("      no storey records (KW_HEN)");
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

void ng_counts(std::vector<std::string>& out, int32_t bits) {
  out.push_back("  failing members    check                          checked  NG");
  auto row = [&](const char* what, int checked, int ng) {
    out.push_back(fmt("                     %-30s %7d  %d", what, checked, ng));
  };
  // The failing members by their labels, a few at most.
  auto names = [&](auto&& recs, auto&& label, auto&& why) {
    std::string t;
    int n = 0;
    for (const auto& r : recs) {
      if (n++ == 6) {
        t += " ...";
        break;
      }
      t += " " + label(r) + why(r);
    }
    if (!t.empty()) out.push_back("                       NG:" + t);
  };
  if (stage_done(bits, 7)) {
    row("two-by-four beams and lintels", rcnt(WF_KW_GD2X4), rcnt(WF_KW_GD2X4N));
    names(read_all<kw_gd2x4_rec>(WF_KW_GD2X4N), [](const kw_gd2x4_rec& r) { return text_of(r.name, sizeof r.name); },
          [](const kw_gd2x4_rec& r) {
      return std::string(" (") + (r.ng_bend ? "bending" : r.ng_shear ? "shear" : r.ng_defl ? "deflection" : "depth") +
             ")";
    });
    // The concrete checks give every beam and pier of a two-by-four storey an all-zero record
    // (other steps index the files by member): only filled records are concrete members.
    row("concrete beams", count_if_file<kw_gdaw_rec>(WF_KW_GDAW, filled<kw_gdaw_rec>), rcnt(WF_KW_GDAWN));
    names(read_all<kw_gdaw_rec>(WF_KW_GDAWN), [](const kw_gdaw_rec& r) { return text_of(r.label, sizeof r.label); },
          [](const kw_gdaw_rec& r) {
      return std::string(" (") + (r.bend_ng ? "bending" : r.shear_ng ? "shear" : "bond") + ")";
    });
  } else {
    out.push_back("      beams: not checked (stage 7 did not run)");
  }
  if (!stage_done(bits, 8)) {
    out.push_back("      studs, piers, trusses, overhangs, boxes: not checked (stage 8 did not run)");
    return;
  }
  auto stud_ng = [](const kw_cd2x4_rec& r) { return any_ng(r.ng, sizeof r.ng); };
  row("studs and wall columns", rcnt(WF_KW_CD2X4) + rcnt(WF_KW_CD24K),
      count_if_file<kw_cd2x4_rec>(WF_KW_CD2X4N, stud_ng) + count_if_file<kw_cd2x4_rec>(WF_KW_CD24KN, stud_ng));
  // The hold-downs and anchor bolts of the wall ends that have a hardware entry: the walls
  // whose hardware falls short, by the stage's warnings (X and Y), in the allowable-stress
  // cases and in the capacity cases (the wall ends' forces at the walls' ultimate shear).
  const int with_hw = count_if_file<kw_cd2x4_rec>(WF_KW_CD2X4, [](const kw_cd2x4_rec& r) { return r.wklist > 0; });
  kw_warn_rec warn{};
  if (present(WF_KW_WARN)) wfc_get(WF_KW_WARN, 0, warn);
  auto warned = [&](int n) { return warn.flag[n] ? static_cast<int>(warn.value[n]) : 0; };
  row("wall-end hardware, allowable", with_hw, warned(44) + warned(45));
  row("wall-end hardware, capacity", with_hw, warned(38) + warned(39));
  row("concrete wall piers", count_if_file<kw_cdaw_rec>(WF_KW_CDAW, filled<kw_cdaw_rec>), rcnt(WF_KW_CDAWN));
  row("secondary members", rcnt(WF_KW_2JIZAI), count_if_file<kw_2jizai_rec>(WF_KW_2JIZAI, [](const kw_2jizai_rec& r) {
        return r.axial_mark == 2 || r.shear_mark == 2 || r.bending_mark == 2;
      }));
  row("trusses", rcnt(WF_KW_TRUSS), count_if_file<kw_truss_rec>(WF_KW_TRUSS, [](const kw_truss_rec& t) {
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
  row("overhangs (member, hardware)", rcnt(WF_OHAN_BSAN) + rcnt(WF_OHAN_KSAN),
      count_if_file<ohan_res_rec>(WF_OHAN_BSAN, ohan_ng) + count_if_file<ohan_res_rec>(WF_OHAN_KSAN, ohan_ng));
  row("basement boxes", rcnt(WF_BOX_OUTPUT), count_if_file<box_output_rec>(WF_BOX_OUTPUT, [](const box_output_rec& b) {
        for (const box_design_rec& d : b.design)
          if (d.mma_judge[0] == 2 || d.mma_judge[1] == 2 || d.bond_judge[0] == 2 || d.bond_judge[1] == 2 ||
              d.defl_judge == 2)
            return true;
        return false;
      }));
}

void capacity(std::vector<std::string>& out) {
  const auto kai = read_all<ckw_kai_rec>(WF_CKW_KAI);
  out.push_back("  capacity           storey  dir      Qu kN     Qun kN   Qu/Qun  judgement");
  if (kai.empty()) out.push_back("      no storey records (CKW_KAI): the route asks for no capacity check");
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
      out.push_back(fmt("                     %-6d  %-3s  %9.1f  %9.1f  %7.3f  %s", kai[r].kai, dir_name(d), qu, qun, ratio,
                        ratio >= 1.0 ? "OK" : "NG"));
    }
}

void ground(std::vector<std::string>& out) {
  ftkyopi_rec ky{};
  const bool have_allow = present(WF_FTKYOPI) && wfc_get(WF_FTKYOPI, 0, ky) == WFC_GET_OK && ky.fe > 0;
  const std::string allow = have_allow ? fmt("allowable %.1f kN/m2", ky.fe) : "no allowable value entered (FTKYOPI)";
  auto judge = [&](double s) { return have_allow ? (s <= ky.fe ? "OK" : "NG") : "-"; };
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
    any = true;
  }
  double strip = -1, foot = -1;
  for (const kw_btsn_rec& s : read_all<kw_btsn_rec>(WF_KW_BTSN)) strip = std::max(strip, double(s.pressure));
  for (const t_dkiso_rec& t : read_all<t_dkiso_rec>(WF_T_DKISO))
    if (t.Bx > 0 || t.By > 0)
      for (int q = 0; q < 2; ++q) foot = std::max(foot, double(t.sig.long_term(q)));
  if (strip >= 0) {
    out.push_back(fmt("  ground pressure    largest under the strip footings %.1f kN/m2, %s: %s", strip, allow.c_str(), judge(strip)));
    any = true;
  }
  if (foot >= 0) {
    out.push_back(fmt("  ground pressure    largest under the footings (long-term) %.1f kN/m2, %s: %s", foot, allow.c_str(),
                      judge(foot)));
    any = true;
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
    any = true;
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
  auto not_run = [&](const char* what, int stage) {
    out.push_back(fmt("  %-18s not computed: stage %d did not run", what, stage));
  };
  stage_done(bits, 2) ? seismic(out) : not_run("seismic forces", 2);
  stage_done(bits, 2) ? wind(out, wind_expected) : not_run("wind forces", 2);
  stage_done(bits, 3) ? wall_quantity(out) : not_run("wall quantity", 3);
  stage_done(bits, 4) ? stiffness(out) : not_run("Rs, Re", 4);
  ng_counts(out, bits);
  stage_done(bits, 9) ? capacity(out) : not_run("capacity Qu/Qun", 9);
  foundation_done ? ground(out) : not_run("ground pressure", 10);
  return out;
}
