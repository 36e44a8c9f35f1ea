// The record numbers by which one work file names the records of another, on the sample
// buildings after the main job has run every stage: a member's load records, the foundation
// list's column codes, the wall frame's force, check and capacity records, the split chains,
// the ground-reaction and footing records. A number that points at the wrong record does not
// fail loudly: the later stage silently takes another member's forces. Each pair is checked
// for its base (0-based or stored + 1 with 0 for none, -1 none where the writer says so), for
// its range within the named file's record count, and, where the named record carries the
// position of its member, for the back reference: the named record describes the member that
// names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "tests/support/sample_job.h"
#include "tests/support/temp_root.h"

namespace {

// The files of one calculated project, as the stages left them.
struct project {
  model_state m{};
  std::vector<elm_rec> elm;
  std::vector<gl_elm_rec> gl;
  std::vector<kicnt_rec> kicnt;
  std::vector<kw_kjc_rec> kjc, kjc2;
  std::vector<kw_kjg_rec> kjg;
  std::vector<kslist_rec> kslist;
  std::vector<kmm_rec> kmm;
  std::vector<wt_ctl_rec> ctl;
  std::vector<wt_elm_rec> wte;
  std::vector<wtjt_rec> wtjt;
  std::vector<kw_gost_rec> gostc, gostg;
  std::vector<kw_gsepa_rec> gsepa;
  std::vector<kw_cdaw_rec> cdaw;
  std::vector<kw_gdaw_rec> gdaw;
  std::vector<kw_cd2x4_rec> cd2x4;
  std::vector<kw_gd2x4_rec> gd2x4;
  std::vector<kw_hstw_rec> hstw;
  std::vector<ckw_pcw_rec> ckw_pcw;
  std::vector<ckw_pcg_rec> ckw_pcg;
  std::vector<kw_fogkm_rec> fogkm;
  std::vector<kw_btb_rec> btb, btbn;
  std::vector<kw_bts_rec> bts;
  std::vector<kw_beta_rec> beta;
  std::vector<kw_btsn_rec> btsn;
  std::vector<kw_betan_rec> betan;
  std::vector<t_dkiso_rec> dkiso;
  std::vector<ftoutp_rec> ftoutp;
  int32_t fow = 0, fog = 0, ovh = 0, pcw = 0, pcg = 0, km_gdaw = 0, kjcw = 0, kjgw = 0;
};

// Failures of one pair, the first few of them shown.
struct findings {
  int checked = 0;
  std::vector<std::string> bad;
  std::ostringstream& add() {
    out.str("");
    return out;
  }
  void done() { bad.push_back(out.str()); }
  std::ostringstream out;
};

#define BAD(f, what)    \
  do {                  \
    (f).add() << what;  \
    (f).done();         \
  } while (0)

bool in_range(int64_t r, size_t n) { return r >= 0 && r < static_cast<int64_t>(n); }

// The element of a wall edge, nullptr for a cell that has none.
const elm_rec* element_at(const project& p, int x, int y, int z) {
  const idseg_rec* c = model_cell(p.m, x, y, z);
  if (!c || c->kind != CELL_EDGE || !in_range(c->element, p.elm.size())) return nullptr;
  const elm_rec& e = p.elm[static_cast<size_t>(c->element)];
  return e.P != 0 ? &e : nullptr;
}

// Every member of every element in use, with its cell.
void each_member(const project& p, const std::function<void(int, int, int, int, const elm_atm&)>& fn) {
  const grid_lattice g = model_grid(p.m);
  for (int z = 0; z < g.nz; ++z)
    for (int y = 0; y < g.ny2; ++y)
      for (int x = 0; x < g.nx2; ++x)
        if (const elm_rec* e = element_at(p, x, y, z))
          for (int d = 0; d < std::min<int>(e->N, ELM_MEMBERS); ++d) fn(x, y, z, d, e->atm[d]);
}

std::string cell_name(int x, int y, int z, int d) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ") member " +
         std::to_string(d);
}

// The member a wall-frame element's first joint names, nullptr when it names none.
const elm_atm* first_joint_member(const project& p, const wt_elm_rec& e) {
  if (e.joints <= 0 || !in_range(e.joint_first, p.wtjt.size())) return nullptr;
  const wtjt_rec& j = p.wtjt[static_cast<size_t>(e.joint_first)];
  const elm_rec* el = element_at(p, j.x, j.y, j.level);
  if (!el || j.sub < 0 || j.sub >= el->N) return nullptr;
  return &el->atm[j.sub];
}

// The label of the member-load record of a wall-frame element's first joint member.
std::string joint_label(const project& p, const wt_elm_rec& e) {
  const elm_atm* a = first_joint_member(p, e);
  if (!a) return "";
  const bool column = (a->P & ATM_KIND_MASK) == ATM_WALL_COLUMN;
  if (column && in_range(a->FRD, p.kjc.size())) return std::string(p.kjc[a->FRD].head.label, strnlen(p.kjc[a->FRD].head.label, 10));
  if (!column && in_range(a->FRD, p.kjg.size())) return std::string(p.kjg[a->FRD].head.label, strnlen(p.kjg[a->FRD].head.label, 10));
  return "";
}
std::string label_of(const char* text) { return std::string(text, strnlen(text, 10)); }

bool is_pier(const wt_elm_rec& e) { return e.kind == WT_PIER || e.kind == WT_NARROW_PIER; }

std::string elm_name(const project& p, size_t i) {
  const wt_elm_rec& e = p.wte[i];
  return "WT_ELM " + std::to_string(i) + " (dir " + std::to_string(e.dir) + " line " + std::to_string(e.line) +
         " storey " + std::to_string(e.level) + " number " + std::to_string(e.member) + " kind " +
         std::to_string(e.kind) + ")";
}

// ---- The pairs ---------------------------------------------------------------------------

// The element counts: every wall column takes the next column load-record number, so the
// wall columns and the column records correspond one to one; the girder load-record number
// of a wall beam, girder or small beam is its GL_ELM record number, stored in that record too.
// The label of each load record names the member (level, member letter) and its head the
// grid line of the member's edge.
void member_load_records(const project& p, findings& f) {
  std::vector<int> columns(p.kjc.size()), girders(p.kjg.size());
  each_member(p, [&](int x, int y, int z, int d, const elm_atm& a) {
    const uint32_t kind = a.P & ATM_KIND_MASK;
    const bool column = kind == ATM_WALL_COLUMN;
    if (!column && kind != ATM_WALL_BEAM && kind != ATM_GIRDER && kind != ATM_SMALL_BEAM) return;
    ++f.checked;
    const size_t n = column ? p.kjc.size() : p.kjg.size();
    if (!in_range(a.FRD, n)) {
      BAD(f, cell_name(x, y, z, d) << " FRD " << a.FRD << " of " << n);
      return;
    }
    const kj_label_head& h = column ? p.kjc[a.FRD].head : p.kjg[a.FRD].head;
    ++(column ? columns : girders)[static_cast<size_t>(a.FRD)];
    const bool along_x = edge_along_x(x, y);
    const int line = along_x ? (y - 1) / 2 : (x - 1) / 2;
    if (h.on_x_line != (along_x ? 0 : 1) || h.line != line)
      BAD(f, cell_name(x, y, z, d) << " FRD " << a.FRD << ": its record's head is on line " << h.line << " ("
                                   << h.on_x_line << ")");
    if (h.label[6] != 'A' + d || std::atoi(h.label + 7) != z + 1)
      BAD(f, cell_name(x, y, z, d) << " FRD " << a.FRD << ": its record is labelled " << label_of(h.label));
    if (!column) {
      if (a.FRD != a.GL_REC) BAD(f, cell_name(x, y, z, d) << " FRD " << a.FRD << " GL_REC " << a.GL_REC);
      if (!in_range(a.GL_REC, p.gl.size()) || p.gl[a.GL_REC].FRD != a.GL_REC)
        BAD(f, cell_name(x, y, z, d) << " GL_ELM " << a.GL_REC << " does not hold its own number");
    }
  });
  for (size_t r = 0; r < columns.size(); ++r)
    if (columns[r] != 1) BAD(f, "KW_KJC " << r << " is named by " << columns[r] << " wall columns");
  for (size_t r = 0; r < girders.size() && r < p.gl.size(); ++r)
    if (girders[r] > 1) BAD(f, "KW_KJG " << r << " is named by " << girders[r] << " beam members");
}

// The attached-beam items take the girder numbers after all GL_ELM numbers, one each; the
// counts record sizes every member-load file.
void item_load_records_and_counts(const project& p, findings& f) {
  if (p.kicnt.size() != 1) {
      BAD(f, "KICNT has " << p.kicnt.size() << " records");
      return;
    }
  const kicnt_rec& k = p.kicnt[0];
  ++f.checked;
  if (k.count[0] != static_cast<int32_t>(p.elm.size()) || k.count[1] != static_cast<int32_t>(p.gl.size()) ||
      k.count[2] != static_cast<int32_t>(p.kjc.size()) || k.count[3] != static_cast<int32_t>(p.kjg.size()) ||
      p.kjcw != k.count[2] || p.kjgw != k.count[3])
    BAD(f, "KICNT " << k.count[0] << " " << k.count[1] << " " << k.count[2] << " " << k.count[3] << " against WL_ELM "
                    << p.elm.size() << " GL_ELM " << p.gl.size() << " KW_KJC " << p.kjc.size() << " KW_KJG "
                    << p.kjg.size() << " KW_KJCW " << p.kjcw << " KW_KJGW " << p.kjgw);
  std::set<int32_t> items;
  each_member(p, [&](int x, int y, int z, int d, const elm_atm& a) {
    for (int j = 0; j < std::min<int>(a.cga_count, ATM_CGA_ITEMS); ++j) {
      ++f.checked;
      const int32_t r = a.CGA[j].FRD;
      if (r < k.count[1] || r >= k.count[3] || !items.insert(r).second)
        BAD(f, cell_name(x, y, z, d) << " item " << j << " FRD " << r);
    }
  });
  if (static_cast<int32_t>(items.size()) != k.count[3] - k.count[1])
    BAD(f, items.size() << " items for " << k.count[3] - k.count[1] << " item numbers");
}

// A member's foundation-list entry (stored + 1, 0 none) and the list's column codes (column
// load-record number + 1, 0 none); a listed column is one of the list's own member's level.
void foundation_list(const project& p, findings& f) {
  each_member(p, [&](int x, int y, int z, int d, const elm_atm& a) {
    if (a.ov_f78 == 0) return;
    ++f.checked;
    if (a.ov_f78 < 0 || a.ov_f78 > static_cast<int>(p.kslist.size()))
      BAD(f, cell_name(x, y, z, d) << " foundation list entry " << a.ov_f78 << " of " << p.kslist.size());
  });
  for (size_t i = 0; i < p.kslist.size(); ++i) {
    const kslist_rec& k = p.kslist[i];
    if (k.count < 0 || k.count > KSLIST_COLUMNS) {
      BAD(f, "KSLIST " << i << " count " << k.count);
      continue;
    }
    for (int c = 0; c < k.count; ++c) {
      if (k.column[c] == 0) continue;
      ++f.checked;
      if (k.column[c] < 0 || k.column[c] > static_cast<int>(p.kjc.size()))
        BAD(f, "KSLIST " << i << " column " << c << " code " << k.column[c] << " of " << p.kjc.size());
    }
  }
}

// A member's ground-beam entry (KMM, stored + 1) and the entry's footings (KSLIST + 1).
void ground_beam_entries(const project& p, findings& f) {
  each_member(p, [&](int x, int y, int z, int d, const elm_atm& a) {
    if (a.ov_f86 == 0) return;
    ++f.checked;
    if (a.ov_f86 < 0 || a.ov_f86 > static_cast<int>(p.kmm.size()))
      BAD(f, cell_name(x, y, z, d) << " ground-beam entry " << a.ov_f86 << " of " << p.kmm.size());
  });
  for (size_t i = 0; i < p.kmm.size(); ++i)
    for (int e = 0; e < 2; ++e) {
      if (p.kmm[i].kslist[e] == 0) continue;
      ++f.checked;
      if (p.kmm[i].kslist[e] < 0 || p.kmm[i].kslist[e] > static_cast<int>(p.kslist.size()))
        BAD(f, "KMM " << i << " end " << e << " KSLIST " << p.kmm[i].kslist[e]);
    }
}

// The frame lines: each WT_CTL row's elements are the consecutive WT_ELM records from its
// first, of the row's direction and line, and the rows together take every element once.
void frame_lines(const project& p, findings& f) {
  std::vector<int> taken(p.wte.size());
  for (size_t r = 0; r < p.ctl.size(); ++r) {
    const wt_ctl_rec& c = p.ctl[r];
    const int n = c.piers + c.others;
    ++f.checked;
    if (n < 0 || c.first < 0 || c.first + n > static_cast<int64_t>(p.wte.size())) {
      BAD(f, "WT_CTL " << r << " first " << c.first << " count " << n << " of " << p.wte.size());
      continue;
    }
    int piers = 0;
    for (int i = c.first; i < c.first + n; ++i) {
      const wt_elm_rec& e = p.wte[static_cast<size_t>(i)];
      ++taken[static_cast<size_t>(i)];
      piers += is_pier(e);
      if ((e.dir != 0) != (c.dir != 0) || e.line != c.line)
        BAD(f, "WT_CTL " << r << " (dir " << int{c.dir} << " line " << int{c.line} << ") holds " << elm_name(p, i));
    }
    if (piers != c.piers) BAD(f, "WT_CTL " << r << " counts " << c.piers << " piers, holds " << piers);
  }
  for (size_t i = 0; i < taken.size(); ++i)
    if (taken[i] != 1) BAD(f, elm_name(p, i) << " is in " << taken[i] << " frame lines");
}

// The joints of an element name members of the analysis model on the element's own line.
void element_joints(const project& p, findings& f) {
  for (size_t i = 0; i < p.wte.size(); ++i) {
    const wt_elm_rec& e = p.wte[i];
    ++f.checked;
    if (e.joints <= 0 || e.joint_first < 0 || e.joint_first + e.joints > static_cast<int64_t>(p.wtjt.size())) {
      BAD(f, elm_name(p, i) << " joints " << e.joint_first << "+" << e.joints << " of " << p.wtjt.size());
      continue;
    }
    for (int j = e.joint_first; j < e.joint_first + e.joints; ++j) {
      const wtjt_rec& t = p.wtjt[static_cast<size_t>(j)];
      const elm_rec* el = element_at(p, t.x, t.y, t.level);
      const bool along_x = edge_along_x(t.x, t.y);
      const int line = along_x ? (t.y - 1) / 2 : (t.x - 1) / 2;
      if (!el || t.sub < 0 || t.sub >= el->N || along_x != (e.dir == 0) || line != e.line)
        BAD(f, elm_name(p, i) << " joint " << j << " names " << cell_name(t.x, t.y, t.level, t.sub));
    }
  }
}

// Force-record numbers: the piers number the pier series (KW_FOW), the beams the girder
// series (KW_FOG), each record taken by one element. The section record of the same number
// (KW_GOSTC, KW_GOSTG) describes the element: a pier's its line, direction and level, a
// beam's the head of its member's girder load record.
void force_records(const project& p, findings& f) {
  std::vector<int> fow(static_cast<size_t>(p.fow)), fog(static_cast<size_t>(p.fog));
  for (size_t i = 0; i < p.wte.size(); ++i) {
    const wt_elm_rec& e = p.wte[i];
    const bool pier = is_pier(e);
    std::vector<int>& series = pier ? fow : fog;
    const std::vector<kw_gost_rec>& sections = pier ? p.gostc : p.gostg;
    ++f.checked;
    if (!in_range(e.force_rec, series.size()) || !in_range(e.force_rec, sections.size())) {
      BAD(f, elm_name(p, i) << " force record " << e.force_rec << " of " << series.size() << " ("
                            << sections.size() << " sections)");
      continue;
    }
    ++series[static_cast<size_t>(e.force_rec)];
    const kw_gost_rec& g = sections[static_cast<size_t>(e.force_rec)];
    const elm_atm* a = first_joint_member(p, e);
    int line = e.line, dir = e.dir != 0 ? 1 : 0, level = e.level;
    if (!pier) {
      if (!a || !in_range(a->FRD, p.kjg.size())) {
        BAD(f, elm_name(p, i) << " has no girder load record");
        continue;
      }
      const kj_label_head& h = p.kjg[static_cast<size_t>(a->FRD)].head;
      line = h.line, dir = h.on_x_line, level = h.level;
      // A dimension-lumber wall beam has no depth in its load record: its section is not
      // built (the run log says so) and its record stays zero; a two-by-four storey's frame
      // takes its beams' stiffness from the span alone.
      if (g.label[0] == 0 && (a->P & ATM_TWO_BY_FOUR)) continue;
    }
    if (g.span != line || g.dir_flag != dir || g.value18 != level)
      BAD(f, elm_name(p, i) << " force record " << e.force_rec << ": its section is of line " << g.span << " dir "
                            << g.dir_flag << " level " << g.value18 << ", the element's " << line << " " << dir << " "
                            << level);
  }
  for (size_t r = 0; r < fow.size(); ++r)
    if (fow[r] != 1) BAD(f, "KW_FOW " << r << " is named by " << fow[r] << " piers");
  // The split pieces of beams have girder-force records of their own after the beams'.
  for (size_t r = 0; r < fog.size(); ++r)
    if (fog[r] > 1) BAD(f, "KW_FOG " << r << " is named by " << fog[r] << " beams");
}

// The split chains: a beam's field names its first split (+ 1); a split names the girder-force
// records (+ 1) of the pieces before and after the pier, or, when a further split follows,
// the next split (+ 1). Every split belongs to one chain, and the pieces are new records
// beyond the beams' own.
void split_chains(const project& p, findings& f) {
  std::vector<int> visits(p.gsepa.size());
  std::set<int32_t> beam_recs;
  for (const wt_elm_rec& e : p.wte)
    if (!is_pier(e)) beam_recs.insert(e.force_rec);
  for (size_t i = 0; i < p.wte.size(); ++i) {
    const wt_elm_rec& e = p.wte[i];
    if (e.split_chain == 0) continue;
    if (is_pier(e)) {
      BAD(f, elm_name(p, i) << " is a pier with a split chain " << e.split_chain);
      continue;
    }
    int32_t at = e.split_chain - 1;
    for (int guard = 0; guard <= static_cast<int>(p.gsepa.size()); ++guard) {
      ++f.checked;
      if (!in_range(at, p.gsepa.size())) {
        BAD(f, elm_name(p, i) << " chain reaches KW_GSEPA " << at << " of " << p.gsepa.size());
        break;
      }
      const kw_gsepa_rec& s = p.gsepa[static_cast<size_t>(at)];
      if (++visits[static_cast<size_t>(at)] > 1) {
        BAD(f, "KW_GSEPA " << at << " is reached twice");
        break;
      }
      if (!in_range(s.before - 1, static_cast<size_t>(p.fog)))
        BAD(f, "KW_GSEPA " << at << " piece before " << s.before << " of " << p.fog);
      if (s.followed == 0) {
        if (!in_range(s.after - 1, static_cast<size_t>(p.fog)) || beam_recs.count(s.after - 1))
          BAD(f, "KW_GSEPA " << at << " piece after " << s.after << " of " << p.fog);
        break;
      }
      at = s.after - 1;
    }
  }
  for (size_t r = 0; r < visits.size(); ++r)
    if (visits[r] == 0) BAD(f, "KW_GSEPA " << r << " is in no chain");
}

// The offset piers (fields 196 and 220, + 1, 0 none): each KW_OVH record is named once.
void offset_piers(const project& p, findings& f) {
  std::vector<int> taken(static_cast<size_t>(p.ovh));
  for (size_t i = 0; i < p.wte.size(); ++i)
    for (const int32_t r : {p.wte[i].ovh_first, p.wte[i].ovh_more}) {
      if (r == 0) continue;
      ++f.checked;
      if (!in_range(r - 1, taken.size()))
        BAD(f, elm_name(p, i) << " KW_OVH " << r << " of " << taken.size());
      else
        ++taken[static_cast<size_t>(r - 1)];
    }
  for (size_t r = 0; r < taken.size(); ++r)
    if (taken[r] != 1) BAD(f, "KW_OVH " << r << " is named by " << taken[r] << " elements");
}

// The design records named by an element and the element they describe: the concrete
// wall and beam checks (field 112, -1 none), the stud checks of piers and the timber beam
// checks (field 160). Each record is named by one element, and a record that is not all zero
// (a check that does not apply to the member leaves one so) carries the element's storey, line
// and number and the label of its first joint member's load record.
void check_records(const project& p, findings& f) {
  std::vector<int> cdaw(p.cdaw.size()), gdaw(p.gdaw.size()), cd2x4(p.cd2x4.size()), gd2x4(p.gd2x4.size());
  auto agree = [&](size_t i, const char* file, int32_t r, int storey, int line, int number, int dir,
                   const char* label) {
    const wt_elm_rec& e = p.wte[i];
    if (storey != e.level || line != e.line || number != e.member || dir != (e.dir != 0 ? 1 : 0) ||
        label_of(label) != joint_label(p, e))
      BAD(f, elm_name(p, i) << " names " << file << " " << r << " of storey " << storey << " line " << line
                            << " number " << number << " dir " << dir << " label " << label_of(label)
                            << " (the element's member is " << joint_label(p, e) << ")");
  };
  for (size_t i = 0; i < p.wte.size(); ++i) {
    const wt_elm_rec& e = p.wte[i];
    if (e.kind == WT_PIER && !p.cdaw.empty()) {
      ++f.checked;
      if (!in_range(e.check_rec, p.cdaw.size())) {
        BAD(f, elm_name(p, i) << " KW_CDAW " << e.check_rec << " of " << p.cdaw.size());
      } else if (++cdaw[e.check_rec], p.cdaw[e.check_rec].label[0] != 0) {
        const kw_cdaw_rec& c = p.cdaw[e.check_rec];
        agree(i, "KW_CDAW", e.check_rec, c.level, c.line, c.number, c.dir, c.label);
      }
    }
    if (e.kind == WT_BEAM && e.check_rec != -1) {
      ++f.checked;
      if (!in_range(e.check_rec, p.gdaw.size())) {
        BAD(f, elm_name(p, i) << " KW_GDAW " << e.check_rec << " of " << p.gdaw.size());
      } else if (++gdaw[e.check_rec], p.gdaw[e.check_rec].head.label[0] != 0) {
        const kw_gdaw_rec& c = p.gdaw[e.check_rec];
        agree(i, "KW_GDAW", e.check_rec, c.head.level, c.head.line, c.head.number, c.head.dir, c.head.label);
      }
    }
    // Every pier has a stud check record, all zero on a concrete storey.
    if (is_pier(e) && !p.cd2x4.empty()) {
      ++f.checked;
      if (!in_range(e.cd2x4_rec, p.cd2x4.size())) {
        BAD(f, elm_name(p, i) << " KW_CD2X4 " << e.cd2x4_rec << " of " << p.cd2x4.size());
      } else if (++cd2x4[e.cd2x4_rec], p.cd2x4[e.cd2x4_rec].name[0] != 0) {
        const kw_cd2x4_rec& c = p.cd2x4[e.cd2x4_rec];
        agree(i, "KW_CD2X4", e.cd2x4_rec, c.storey, c.line, c.number, c.dir, c.name);
        if (c.force_rec != e.force_rec) BAD(f, elm_name(p, i) << " KW_CD2X4 force record " << c.force_rec);
      }
    }
    if (e.kind == WT_BEAM && e.cd2x4_rec != -1 && !p.gd2x4.empty()) {
      ++f.checked;
      if (!in_range(e.cd2x4_rec, p.gd2x4.size())) {
        BAD(f, elm_name(p, i) << " KW_GD2X4 " << e.cd2x4_rec << " of " << p.gd2x4.size());
      } else {
        const kw_gd2x4_rec& c = p.gd2x4[e.cd2x4_rec];
        ++gd2x4[e.cd2x4_rec];
        agree(i, "KW_GD2X4", e.cd2x4_rec, c.storey, c.line, c.position, c.dir, c.name);
      }
    }
  }
  auto once = [&](const char* file, const std::vector<int>& v) {
    for (size_t r = 0; r < v.size(); ++r)
      if (v[r] != 1) BAD(f, file << " " << r << " is named by " << v[r] << " elements");
  };
  once("KW_CDAW", cdaw);
  once("KW_GDAW", gdaw);
  once("KW_CD2X4", cd2x4);
  once("KW_GD2X4", gd2x4);
}

// The capacity records (field 132: CKW_PCW of piers, CKW_PCG of beams, -1 none) and the
// two-by-four wall capacity records (field 184, + 1, 0 none; the record's level, direction
// and line those of the element). Each record is named by one element.
void capacity_records(const project& p, findings& f) {
  std::vector<int> pcw(static_cast<size_t>(p.pcw)), pcg(static_cast<size_t>(p.pcg)), hstw(p.hstw.size());
  for (size_t i = 0; i < p.wte.size(); ++i) {
    const wt_elm_rec& e = p.wte[i];
    if (p.pcw + p.pcg > 0 && e.capacity_rec != -1) {
      std::vector<int>& v = is_pier(e) ? pcw : pcg;
      ++f.checked;
      if (!in_range(e.capacity_rec, v.size())) {
        BAD(f, elm_name(p, i) << " capacity record " << e.capacity_rec << " of " << v.size());
      } else {
        ++v[static_cast<size_t>(e.capacity_rec)];
        // A filled record carries the element's storey, line, number and direction and the
        // name of its check record.
        const size_t r = static_cast<size_t>(e.capacity_rec);
        const char* name = is_pier(e) ? p.ckw_pcw[r].name : p.ckw_pcg[r].name;
        const int at[4] = {is_pier(e) ? p.ckw_pcw[r].kai : p.ckw_pcg[r].kai,
                           is_pier(e) ? p.ckw_pcw[r].tri : p.ckw_pcg[r].tri,
                           is_pier(e) ? p.ckw_pcw[r].iti : p.ckw_pcg[r].iti,
                           is_pier(e) ? p.ckw_pcw[r].hoko : p.ckw_pcg[r].hoko};
        if (name[0] != 0 && (at[0] != e.level || at[1] != e.line || at[2] != e.member ||
                             at[3] != (e.dir != 0 ? 1 : 0) || label_of(name) != joint_label(p, e)))
          BAD(f, elm_name(p, i) << " names capacity record " << r << " of storey " << at[0] << " line " << at[1]
                                << " number " << at[2] << " dir " << at[3] << " name " << label_of(name));
      }
    }
    if (e.hstw_rec != 0) {
      ++f.checked;
      if (!in_range(e.hstw_rec - 1, p.hstw.size())) {
        BAD(f, elm_name(p, i) << " KW_HSTW " << e.hstw_rec << " of " << p.hstw.size());
        continue;
      }
      const kw_hstw_rec& h = p.hstw[static_cast<size_t>(e.hstw_rec - 1)];
      ++hstw[static_cast<size_t>(e.hstw_rec - 1)];
      if (h.level != e.level || h.dir != (e.dir != 0 ? 1 : 0) || h.line != e.line)
        BAD(f, elm_name(p, i) << " names KW_HSTW " << e.hstw_rec - 1 << " of level " << h.level << " dir "
                              << h.dir << " line " << h.line);
    }
  }
  for (auto [file, v] : {std::pair{"CKW_PCW", &pcw}, std::pair{"CKW_PCG", &pcg}, std::pair{"KW_HSTW", &hstw}})
    for (size_t r = 0; r < v->size(); ++r)
      if ((*v)[r] != 1) BAD(f, file << " " << r << " is named by " << (*v)[r] << " elements");
}

// The ground-reaction records of the foundation beams (field 152, + 1, 0 none): the record
// names the ground-beam entry of the element's girder member; field 154 the beam's design
// record (-1 none).
void ground_reactions(const project& p, findings& f) {
  std::vector<int> taken(p.fogkm.size()), designs(static_cast<size_t>(p.km_gdaw));
  for (size_t i = 0; i < p.wte.size(); ++i) {
    const wt_elm_rec& e = p.wte[i];
    if (e.fogkm == 0) {
      if (e.found_rec != -1 && e.found_rec != 0) BAD(f, elm_name(p, i) << " design " << e.found_rec << " without ground reaction");
      continue;
    }
    ++f.checked;
    if (e.kind != WT_BEAM || !in_range(e.fogkm - 1, p.fogkm.size())) {
      BAD(f, elm_name(p, i) << " KW_FOGKM " << e.fogkm << " of " << p.fogkm.size());
      continue;
    }
    ++taken[static_cast<size_t>(e.fogkm - 1)];
    const elm_atm* a = first_joint_member(p, e);
    const kw_fogkm_rec& g = p.fogkm[static_cast<size_t>(e.fogkm - 1)];
    if (!a || g.kmm != a->ov_f86 || !in_range(g.kmm - 1, p.kmm.size()))
      BAD(f, elm_name(p, i) << " KW_FOGKM " << e.fogkm - 1 << " names KMM " << g.kmm << ", the member "
                            << (a ? a->ov_f86 : -1));
    if (e.found_rec != -1) {
      if (!in_range(e.found_rec, designs.size()))
        BAD(f, elm_name(p, i) << " KM_GDAW " << e.found_rec << " of " << designs.size());
      else
        ++designs[static_cast<size_t>(e.found_rec)];
    }
  }
  for (size_t r = 0; r < taken.size(); ++r)
    if (taken[r] != 1) BAD(f, "KW_FOGKM " << r << " is named by " << taken[r] << " elements");
  for (size_t r = 0; r < designs.size(); ++r)
    if (designs[r] != 1) BAD(f, "KM_GDAW " << r << " is named by " << designs[r] << " elements");
}

// The load points of the ground pressure (mat KW_BTB, strip footings KW_BTBN): the column
// load record (0-based) is the one of the member at the point's cell, and the point's axial
// force that record's: of the load set the mat calculation recomputes (KW_KJC2) for the mat,
// of the plain set for the strip footings.
void load_points(const project& p, findings& f) {
  for (auto [file, v, set] : {std::tuple{"KW_BTB", &p.btb, &p.kjc2}, std::tuple{"KW_BTBN", &p.btbn, &p.kjc}})
    for (size_t r = 0; r < v->size(); ++r) {
      const kw_btb_rec& b = (*v)[r];
      ++f.checked;
      const elm_rec* el = element_at(p, b.x, b.y, b.z);
      if (!el || b.member < 0 || b.member >= el->N || !in_range(b.load_rec, p.kjc.size())) {
        BAD(f, file << " " << r << " " << cell_name(b.x, b.y, b.z, b.member) << " load record " << b.load_rec);
        continue;
      }
      const elm_atm& a = el->atm[b.member];
      if ((a.P & ATM_KIND_MASK) != ATM_WALL_COLUMN || a.FRD != b.load_rec)
        BAD(f, file << " " << r << " " << cell_name(b.x, b.y, b.z, b.member) << " load record " << b.load_rec
                    << ", the member's " << a.FRD);
      if (!in_range(b.load_rec, set->size()) ||
          std::fabs(b.N - (*set)[b.load_rec].N_T) > 1e-4f * (1 + std::fabs(b.N)))
        BAD(f, file << " " << r << " N " << b.N << " against its column's "
                    << (in_range(b.load_rec, set->size()) ? (*set)[b.load_rec].N_T : 0.0f));
    }
}

// The mat's levels name their panel regions (KW_BTS, 0-based), the regions the load points on
// their boundary (KW_BTB, 0-based); the strip footings' levels their footings (KW_BTSN,
// 0-based), a strip footing its foundation-list entry (+ 1) and that entry's columns
// (0-based, the list's codes less one).
void foundation_regions(const project& p, findings& f) {
  for (size_t l = 0; l < p.beta.size(); ++l) {
    const kw_beta_rec& b = p.beta[l];
    if (b.npanels < 0 || b.npanels > KW_BETA_PANELS) {
      BAD(f, "KW_BETA " << l << " panels " << b.npanels);
      continue;
    }
    for (int i = 0; i < b.npanels; ++i) {
      ++f.checked;
      if (!in_range(b.panel[i], p.bts.size())) {
        BAD(f, "KW_BETA " << l << " panel " << i << " names KW_BTS " << b.panel[i] << " of " << p.bts.size());
        continue;
      }
      const kw_bts_rec& s = p.bts[static_cast<size_t>(b.panel[i])];
      if (s.level != b.level) BAD(f, "KW_BETA " << l << " level " << b.level << " names a panel of level " << s.level);
    }
  }
  // A listing record's 0-based references into `to`, each to a record of the lister's level.
  auto listed = [&](const char* file, size_t r, const auto* refs, int n, int level, const auto& to, const char* to_file) {
    for (int i = 0; i < n; ++i) {
      ++f.checked;
      if (!in_range(refs[i], to.size()) || to[static_cast<size_t>(refs[i])].z != level)
        BAD(f, file << " " << r << " entry " << i << " names " << to_file << " " << refs[i] << " of " << to.size());
    }
  };
  for (size_t r = 0; r < p.bts.size(); ++r)
    listed("KW_BTS", r, p.bts[r].col, std::min<int>(p.bts[r].ncol, KW_BTS_COLUMNS), p.bts[r].level, p.btb, "KW_BTB");
  for (size_t l = 0; l < p.betan.size(); ++l)
    listed("KW_BETAN", l, p.betan[l].foot, std::min<int>(p.betan[l].nfoot, KW_BETAN_FOOTINGS), p.betan[l].level, p.btsn,
           "KW_BTSN");
  for (size_t r = 0; r < p.btsn.size(); ++r) {
    const kw_btsn_rec& s = p.btsn[r];
    ++f.checked;
    if (!in_range(s.ksl - 1, p.kslist.size())) {
      BAD(f, "KW_BTSN " << r << " KSLIST " << s.ksl << " of " << p.kslist.size());
      continue;
    }
    const kslist_rec& k = p.kslist[static_cast<size_t>(s.ksl - 1)];
    if (s.nref != k.count) BAD(f, "KW_BTSN " << r << " refs " << s.nref << " for KSLIST count " << k.count);
    for (int i = 0; i < std::min<int>({s.nref, k.count, KW_BTSN_LOADS}); ++i)
      if (s.ref[i] != k.column[i] - 1 || (s.ref[i] != -1 && !in_range(s.ref[i], p.kjc.size())))
        BAD(f, "KW_BTSN " << r << " ref " << i << " " << s.ref[i] << " for KSLIST code " << k.column[i]);
  }
}

// The footings of the foundation list: a direct footing (T_DKISO) and a pile footing (FTOUTP)
// name their entry (+ 1) and carry its name; the entry keeps its footing's number (+ 1).
void footings(const project& p, findings& f) {
  auto entry = [&](const char* file, size_t r, int ksl, const char* name) -> const kslist_rec* {
    ++f.checked;
    if (!in_range(ksl - 1, p.kslist.size())) {
      BAD(f, file << " " << r << " KSLIST " << ksl << " of " << p.kslist.size());
      return nullptr;
    }
    const kslist_rec& k = p.kslist[static_cast<size_t>(ksl - 1)];
    if (std::strncmp(name, k.name, 8) != 0)
      BAD(f, file << " " << r << " is named " << std::string(name, strnlen(name, 8)) << ", its entry "
                  << std::string(k.name, strnlen(k.name, 10)));
    return &k;
  };
  for (size_t r = 0; r < p.dkiso.size(); ++r) {
    const kslist_rec* k = entry("T_DKISO", r, p.dkiso[r].ksl, p.dkiso[r].name);
    if (k && k->dkiso != static_cast<int>(r) + 1) BAD(f, "T_DKISO " << r << ": its entry names " << k->dkiso);
  }
  for (size_t r = 0; r < p.ftoutp.size(); ++r) entry("FTOUTP", r, p.ftoutp[r].ksl, p.ftoutp[r].name);
  for (size_t i = 0; i < p.kslist.size(); ++i) {
    const kslist_rec& k = p.kslist[i];
    if (k.dkiso != 0 && (!in_range(k.dkiso - 1, p.dkiso.size()) || p.dkiso[k.dkiso - 1].ksl != static_cast<int>(i) + 1))
      BAD(f, "KSLIST " << i << " names T_DKISO " << k.dkiso << " of " << p.dkiso.size());
    if (k.footing != 0 && (!in_range(k.footing - 1, p.ftoutp.size()) ||
                           p.ftoutp[k.footing - 1].ksl != static_cast<int>(i) + 1))
      BAD(f, "KSLIST " << i << " names FTOUTP " << k.footing << " of " << p.ftoutp.size());
  }
}

struct pair_check {
  const char* name;
  void (*check)(const project&, findings&);
};
const pair_check kPairs[] = {
    {"member load records", member_load_records},
    {"attached-beam load records and counts", item_load_records_and_counts},
    {"foundation list", foundation_list},
    {"ground-beam entries", ground_beam_entries},
    {"frame lines", frame_lines},
    {"element joints", element_joints},
    {"force records", force_records},
    {"split chains", split_chains},
    {"offset piers", offset_piers},
    {"check records", check_records},
    {"capacity records", capacity_records},
    {"ground reactions", ground_reactions},
    {"load points", load_points},
    {"foundation regions", foundation_regions},
    {"footings", footings},
};

// A sample and the pairs that have nothing to check on it (each with its reason in the
// table below); every other pair must find references to check.
struct sample_pairs {
  int sample;
  std::set<std::string> empty;
};

class Pairs : public ::testing::TestWithParam<sample_pairs> {
 protected:
  void load(project& p) {
    wkibo_rec kibo{};
    const char* no_memory = nullptr;
    ASSERT_EQ(model_load(p.m, kibo, &no_memory), "");
    p.elm = wfc_read_all<elm_rec>(WF_WL_ELM);
    p.gl = wfc_read_all<gl_elm_rec>(WF_GL_ELM);
    p.kicnt = wfc_read_all<kicnt_rec>(WF_KICNT);
    p.kjc = wfc_read_all<kw_kjc_rec>(WF_KW_KJC);
    p.kjc2 = wfc_read_all<kw_kjc_rec>(WF_KW_KJC2);
    p.kjg = wfc_read_all<kw_kjg_rec>(WF_KW_KJG);
    p.kslist = wfc_read_all<kslist_rec>(WF_KSLIST);
    p.kmm = wfc_read_all<kmm_rec>(WF_KMM);
    p.ctl = wfc_read_all<wt_ctl_rec>(WF_WT_CTL);
    p.wte = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
    p.wtjt = wfc_read_all<wtjt_rec>(WF_WTJT);
    p.gostc = wfc_read_all<kw_gost_rec>(WF_KW_GOSTC);
    p.gostg = wfc_read_all<kw_gost_rec>(WF_KW_GOSTG);
    p.gsepa = wfc_read_all<kw_gsepa_rec>(WF_KW_GSEPA);
    p.cdaw = wfc_read_all<kw_cdaw_rec>(WF_KW_CDAW);
    p.gdaw = wfc_read_all<kw_gdaw_rec>(WF_KW_GDAW);
    p.cd2x4 = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4);
    p.gd2x4 = wfc_read_all<kw_gd2x4_rec>(WF_KW_GD2X4);
    p.hstw = wfc_read_all<kw_hstw_rec>(WF_KW_HSTW);
    p.ckw_pcw = wfc_read_all<ckw_pcw_rec>(WF_CKW_PCW);
    p.ckw_pcg = wfc_read_all<ckw_pcg_rec>(WF_CKW_PCG);
    p.fogkm = wfc_read_all<kw_fogkm_rec>(WF_KW_FOGKM);
    p.btb = wfc_read_all<kw_btb_rec>(WF_KW_BTB);
    p.btbn = wfc_read_all<kw_btb_rec>(WF_KW_BTBN);
    p.bts = wfc_read_all<kw_bts_rec>(WF_KW_BTS);
    p.beta = wfc_read_all<kw_beta_rec>(WF_KW_BETA);
    p.btsn = wfc_read_all<kw_btsn_rec>(WF_KW_BTSN);
    p.betan = wfc_read_all<kw_betan_rec>(WF_KW_BETAN);
    p.dkiso = wfc_read_all<t_dkiso_rec>(WF_T_DKISO);
    p.ftoutp = wfc_read_all<ftoutp_rec>(WF_FTOUTP);
    p.fow = wfc_rcnt(WF_KW_FOW);
    p.fog = wfc_rcnt(WF_KW_FOG);
    p.ovh = wfc_rcnt(WF_KW_OVH);
    p.pcw = static_cast<int32_t>(p.ckw_pcw.size());
    p.pcg = static_cast<int32_t>(p.ckw_pcg.size());
    p.km_gdaw = wfc_rcnt(WF_KM_GDAW);
    p.kjcw = wfc_rcnt(WF_KW_KJCW);
    p.kjgw = wfc_rcnt(WF_KW_KJGW);
  }
  kobu_test::TempRoot root;
};

TEST_P(Pairs, RecordNumbersNameTheRightRecords) {
  const sample_pairs& s = GetParam();
  std::string job;
  ASSERT_NO_FATAL_FAILURE(kobu_test::run_sample_job(root, s.sample, &job));
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  ASSERT_EQ(ccpm.size(), 1u);
  ASSERT_EQ(ccpm[0].done & CCPM_ALL, CCPM_ALL) << "every stage ran\n" << job;
  project p;
  ASSERT_NO_FATAL_FAILURE(load(p));
  for (const pair_check& c : kPairs) {
    findings f;
    c.check(p, f);
    std::string shown;
    for (size_t i = 0; i < f.bad.size() && i < 8; ++i) shown += "  " + f.bad[i] + "\n";
    EXPECT_TRUE(f.bad.empty()) << c.name << ": " << f.bad.size() << " wrong of " << f.checked << "\n" << shown;
    EXPECT_EQ(f.checked > 0, s.empty.count(c.name) == 0) << c.name << ": " << f.checked << " references";
  }
  model_release(p.m);
  wfc_closeall();
}

// What the samples leave without references: samples 1-4 enter a foundation list (the
// footings of samples 1-3, whose direct-footing records and strip levels the footing and
// region pairs check, and sample 4's pile footings), only sample 4 ground-beam data (on the
// foundation beams between its piles, so only it has ground-reaction records), and no
// pier stands offset on a lower pier except on sample 4, whose second-storey sill walls stand on
// concrete piers beside the windows below. Sample 1 has no beam that a pier splits; the
// foundation regions come from sample 5's mat (its panels) and the footings of samples 1-3
// (their level's footings; sample 4's piles make none), and no pier of sample 5 splits a beam.
const std::set<std::string> kNoFoundationList{"foundation list", "ground-beam entries", "ground reactions",
                                              "footings", "offset piers"};
std::set<std::string> with(std::set<std::string> s, std::initializer_list<const char*> more) {
  for (const char* m : more) s.insert(m);
  return s;
}
std::set<std::string> without(std::set<std::string> s, const char* name) {
  s.erase(name);
  return s;
}

void PrintTo(const sample_pairs& s, std::ostream* os) { *os << "sample " << s.sample; }

INSTANTIATE_TEST_SUITE_P(Samples, Pairs,
                         ::testing::Values(sample_pairs{1, with(without(without(kNoFoundationList, "foundation list"), "footings"), {"split chains"})},
                                           sample_pairs{2, without(without(kNoFoundationList, "foundation list"), "footings")},
                                           sample_pairs{3, without(without(kNoFoundationList, "foundation list"), "footings")},
                                           sample_pairs{4, {"foundation regions"}},
                                           sample_pairs{5, with(kNoFoundationList, {"split chains"})}),
                         [](const auto& info) { return "Sample" + std::to_string(info.param.sample); });

}  // namespace
