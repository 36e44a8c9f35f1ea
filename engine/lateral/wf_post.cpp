// The post step of a stress run. Where members do not meet at a simple joint it corrects the
// forces the wall frame wrote: a pier standing on a beam splits the beam into pieces of their
// own girder-force records, a pier standing on a lower pier with an offset hands its axial
// force over eccentrically, the piers' axial forces are rebuilt from the beam shears beside
// them and the piers above, and piers stacked without beams are treated as one member.
#include <cmath>
#include <vector>

#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "engine/control/calc_start.h"
#include "engine/lateral/wallframe.h"
#include "engine/lateral/wf_stress.h"

namespace {

// Works through one frame line at a time from its top level down, because each level needs the
// settled foot moments and axial forces of the piers above it. wallframe_post chooses the force
// files with the help of the shared wf() state and lets pair_find list the piers that stand on
// beams or offset piers. On each level girder_split comes first, since overhang looks up the beam
// piece next to a pier; pier_stack follows and passes foot moments to the beams below. Forces go
// straight to the files, so each step reads what the one before it wrote.
constexpr double kNearZero = 1e-6;  // m: lengths and offsets at or below this count as zero
constexpr double kFarFree = 0.75;

// State of one run across its lines. gsepa and ovh are the next record numbers to write, counted
// from 0; links to those records are stored plus 1, so that 0 means none.
struct post_run {
  int16_t b = 0, c = 0;
  int wall = 0, girder = 0;
  int32_t gsepa = 0, ovh = 0;
  int marked = 0;
  std::vector<wkai_rec> wkai;
};

struct pair {
  int upper, lower;  // element indexes within the line
};

// One frame line's elements and the pair lists of the line.
struct line_ctx {
  post_run& run;
  wt_elm_rec* e;
  int n;
  int32_t first;
  int levels;  // output levels of the line: WKAI row levels - z holds level z
  std::vector<pair> beams, offsets;
  // Set by pier_stack for a pier already reached from below, so that no second stack climbs into
  // it.
  std::vector<uint8_t> taken;
  const wt_line_index& line;  // the searches on the line (its records keep their places)

  int32_t start(int i) const { return e[i].cl_start[0]; }
  int32_t end(int i) const { return e[i].cl_end[0]; }
  double span(int i) const { return (e[i].length + static_cast<double>(e[i].end_left) + e[i].end_right) / 1000.0; }
  void save(int i) const { calc_write(WF_WT_ELM, first + i, 1, &e[i]); }

  kw_fow_rec wall(int i) const {
    kw_fow_rec f{};
    calc_read(run.wall, e[i].force_rec, 1, &f);
    return f;
  }
  void wall_put(int i, const kw_fow_rec& f) const { calc_write(run.wall, e[i].force_rec, 1, &f); }
  kw_fog_rec girder(int32_t rec) const {
    kw_fog_rec g{};
    calc_read(run.girder, rec, 1, &g);
    return g;
  }
  kw_gsepa_rec split(int32_t rec) const {
    kw_gsepa_rec s{};
    calc_read(WF_KW_GSEPA, rec, 1, &s);
    return s;
  }
  // The split chain of beam i as this run's girder file holds it. Only the runs that split
  // beams append pieces to their own girder file; in the others (variants, the second set)
  // the chain left by an earlier run names pieces of another file, and every beam is whole.
  int32_t chain(int i) const {
    const bool splits = run.b == FRAME_CAPACITY || (run.b <= FRAME_WIND && run.c == 0);
    return splits ? e[i].split_chain : 0;
  }
  // The girder record of a beam's first and last piece (its own without splits).
  int32_t first_piece(int i) const {
    if (chain(i) <= 0) return e[i].force_rec;
    return split(chain(i) - 1).before - 1;
  }
  int32_t last_piece(int i) const {
    if (chain(i) <= 0) return e[i].force_rec;
    int32_t rec = chain(i) - 1;
    // The step limit ends the walk if the links form a ring; the beam's own record is then
    // returned.
    for (int guard = 0; guard < 10000; ++guard) {
      const kw_gsepa_rec s = split(rec);
      if (!s.followed) return s.after - 1;
      rec = s.after - 1;
    }
    return e[i].force_rec;
  }
  // MC and the shears of a girder record from its end moments over length L.
  static void recompute(kw_fog_rec& g, double L, int32_t rec) {
    // End moments ML 30 and MR 10 over 4 m give MC = -10 and a shear of 10 at both ends.
    g.MC[2] = wf_fin((g.MR[2] - static_cast<double>(g.ML[2])) / 2);
    if (L > kNearZero) {
      g.QL[2] = g.QR[2] = wf_fin((g.ML[2] + static_cast<double>(g.MR[2])) / L);
    } else {
      g.QL[2] = g.QR[2] = 0;
      comp_logf("wall frame post step: girder record %d of length 0 gets no shear\n", rec);
    }
  }
  void girder_put(int32_t rec, kw_fog_rec& g, double L) const {
    recompute(g, L, rec);
    calc_write(run.girder, rec, 1, &g);
  }
};

bool pier(const wt_elm_rec& e) { return e.kind == WT_PIER || e.kind == WT_NARROW_PIER; }

void pair_find(line_ctx& x) {
  x.beams.clear();
  x.offsets.clear();
  post_run& r = x.run;
  if (!(r.b == FRAME_CAPACITY || (r.b <= FRAME_WIND && r.c == 0))) return;
  // Marks stay in path_mark through the seismic run, and the wind run moves them to support2,
  // where the capacity run looks for them. The seismic run therefore has to come before the wind
  // run.
  const bool move = r.b == FRAME_WIND || r.c != 0;
  for (int i = 0; i < x.n; ++i) {
    wt_elm_rec& e = x.e[i];
    const uint8_t mark = r.b == FRAME_CAPACITY ? e.support2 : e.path_mark;
    if (!mark || (e.kind != WT_PIER && e.kind != WT_NARROW_PIER)) continue;
    if (e.kind == WT_PIER) {
      int beam = -1;
      for (int k = 0; k < x.n && beam < 0; ++k) {
        const wt_elm_rec& c = x.e[k];
        // Only the pier's start point is tested, and it must lie strictly inside the beam widened
        // by its end lengths. The first beam that fits is taken.
        if (c.kind == WT_BEAM && c.level + 1 == e.level && c.cl_start[0] - c.end_left < x.start(i) &&
            x.start(i) < c.cl_end[0] + c.end_right)
          beam = k;
      }
      if (beam >= 0) {
        x.beams.push_back({i, beam});
      } else {
        // Here the limits count as inside and the search does not stop at the first hit, so one
        // upper pier can be paired with two lower ones.
        for (int k = 0; k < x.n; ++k) {
          const wt_elm_rec& c = x.e[k];
          if (k != i && c.kind == WT_PIER && c.level + 1 == e.level && c.wza[WZ_LU][0] <= x.start(i) &&
              x.start(i) <= c.wza[WZ_RU][0])
            x.offsets.push_back({i, k});
        }
      }
    }
    if (move) {
      if (e.path_mark) e.support2 = 1;
      e.path_mark = 0;
    }
    ++r.marked;
  }
}

void girder_split(line_ctx& x, int level) {
  const int32_t entry = wfc_rcnt(x.run.girder);
  // Pieces are appended behind the existing records, so whole beams keep their record numbers.
  int32_t next = entry > 0 ? entry : 0;
  for (size_t p = 0; p < x.beams.size(); ++p) {
    const int P = x.beams[p].upper, B = x.beams[p].lower;
    wt_elm_rec& be = x.e[B];
    if (be.level != level) continue;
    double a = (x.start(P) - (be.cl_start[0] - static_cast<double>(be.end_left))) / 1000.0;
    const double b = (be.cl_end[0] + static_cast<double>(be.end_right) - x.start(P)) / 1000.0;
    int32_t base = be.force_rec;
    // For a further pier on the same beam the lengths already cut off are taken from a. A 9 m beam
    // with piers at 3 m and 5 m gives a = 3, b = 6 and then a = 5 - 3 = 2, b = 4. This needs the
    // beam's pairs listed from its start to its end.
    const bool chained = be.split_chain > 0;
    if (chained) {
      int32_t rec = be.split_chain - 1;
      double walked = 0;
      for (int guard = 0; guard < 10000; ++guard) {
        kw_gsepa_rec s = x.split(rec);
        walked += s.a;
        if (s.followed) {
          rec = s.after - 1;
          continue;
        }
        // In the last record of a chain, after names a girder record; once followed is set it
        // names the next split record. The piece to cut must be read before the field is
        // overwritten.
        base = s.after - 1;
        s.followed = 1;
        s.after = x.run.gsepa + 1;
        calc_write(WF_KW_GSEPA, rec, 1, &s);
        break;
      }
      a -= walked;
    }
    double c = b;
    for (size_t q = p + 1; q < x.beams.size(); ++q)
      if (x.beams[q].lower == B) {
        c = (x.start(x.beams[q].upper) - x.start(P)) / 1000.0;
        break;
      }
    const double M = x.wall(P).M_btm[2];
    const kw_fog_rec g = x.girder(base);
    kw_fog_rec before = g, after = g;
    const double ac = a + c;
    // The pier's foot moment is shared between the two cut ends, the nearer support side taking
    // more: M 60 with a = 2 and c = 4 gives -40 before the pier and -20 after it. c runs to the
    // next pier on the beam, or to the beam's end.
    before.MR[2] = wf_fin(std::fabs(ac) > kNearZero ? -M * c / ac : 0);
    after.ML[2] = wf_fin(std::fabs(ac) > kNearZero ? -M * a / ac : 0);
    const int32_t r1 = next++, r2 = next++;
    x.girder_put(r1, before, a);
    x.girder_put(r2, after, b);
    kw_gsepa_rec s{};
    s.a = wf_fin(a);
    s.b = wf_fin(b);
    s.ab = wf_fin(a + b);
    s.before = r1 + 1;
    s.after = r2 + 1;
    s.pier = P;
    calc_write(WF_KW_GSEPA, x.run.gsepa, 1, &s);
    if (!chained) {
      be.split_chain = x.run.gsepa + 1;
      x.save(B);
    }
    ++x.run.gsepa;
  }
}

// Forces the piers carried by the split beams beside element i bring to it.
double side_split_sum(const line_ctx& x, int i) {
  int beams[2] = {0, 0};
  const int found = x.line.side_beams(i, &beams[0], &beams[1]);
  double sum = 0;
  for (int side = 0; side < 2; ++side) {
    const int B = beams[side];
    if (!(found & (side == 0 ? WT_FOUND_LEFT : WT_FOUND_RIGHT)) || x.chain(B) <= 0) continue;
    int32_t rec = x.chain(B) - 1;
    double acc = 0, px = 0, py = 0;
    bool second = false;
    kw_gsepa_rec s{};
    for (int guard = 0; guard < 10000; ++guard) {
      s = x.split(rec);
      const double Q = x.girder(s.before - 1).QL[2];
      // Lever rule: a load goes to element i by its distance from the beam's other end. On a 6 m
      // beam cut at 2 m, a pier force of 90 sends 90 * 2 / 6 = 30 to the pier at the right end and
      // 60 to the one at the left end.
      const double xx = side == 0 ? s.a + acc : s.b, yy = s.a + s.b + acc;
      // The shear behind a cut is subtracted with that cut's ratio, so each cut counts the step in
      // shear across it. The last piece has no record of its own and is subtracted after the loop.
      if (second && std::fabs(py) > kNearZero) sum -= Q * px / py;
      if (std::fabs(yy) > kNearZero) {
        sum += Q * xx / yy;
        if (s.pier >= 0 && s.pier < x.n) sum += x.wall(s.pier).N[2] * xx / yy;
      }
      px = xx, py = yy;
      second = true;
      acc += s.a;
      if (!s.followed) break;
      rec = s.after - 1;
    }
    if (std::fabs(py) > kNearZero) sum -= x.girder(s.after - 1).QL[2] * px / py;
  }
  return sum;
}

void overhang(line_ctx& x, int level, int top) {
  post_run& r = x.run;
  const int blk = r.b >= 0 && r.b < OVH_CASES ? r.b : -1;
  for (size_t p = 0; level != top && blk >= 0 && p < x.offsets.size(); ++p) {
    const int U = x.offsets[p].upper, D = x.offsets[p].lower;
    wt_elm_rec& de = x.e[D];
    if (de.level != level) continue;
    bool repeat = false;
    for (size_t q = 0; q < p; ++q) repeat |= x.offsets[q].lower == D;
    kw_ovh_rec o{};
    const int32_t link = repeat ? de.ovh_more : de.ovh_first;
    // Runs other than the seismic one read the linked record first, so the blocks that other cases
    // put there survive the write.
    if (r.b != FRAME_SEISMIC && link > 0) calc_read(WF_KW_OVH, link - 1, 1, &o);
    const kw_fow_rec fu = x.wall(U);
    kw_fow_rec fd = x.wall(D);
    double s = -1;
    // If the upper pier also stands on another lower pier, s is its distance to that one and this
    // pair takes only the share s / (ae + s) of the foot moment.
    for (size_t q = 0; q < x.offsets.size(); ++q)
      if (q != p && x.offsets[q].upper == U) s = std::fabs(x.start(U) - x.end(x.offsets[q].lower)) / 1000.0;
    o.beyond = x.end(D) <= x.start(U) ? 1 : 0;
    const double e = (x.start(U) - x.end(D)) / 1000.0;
    o.e = wf_fin(e);
    const double ae = std::fabs(e);
    double M0 = -fu.M_btm[2];
    if (s >= 0) M0 = ae + s > kNearZero ? M0 * s / (ae + s) : 0;
    const double M1 = -fu.N[2] * e;
    float* bk = o.block[blk];
    bk[0] = wf_fin(M0);
    bk[1] = wf_fin(M1);
    bk[2] = wf_fin(M1 - M0);
    bk[3] = 0;
    // An upper pier starting exactly at the lower pier's end hands over no eccentric force.
    o.m1_e[blk] = wf_fin(ae > kNearZero ? M1 / ae : 0);
    calc_write(WF_KW_OVH, r.ovh, 1, &o);
    (repeat ? de.ovh_more : de.ovh_first) = r.ovh + 1;
    ++r.ovh;
    x.save(D);
    int lb = 0, rb = 0;
    const int found = x.line.side_beams(D, &lb, &rb);
    if (found != 0) {
      const bool left = found & WT_FOUND_LEFT;
      const int32_t rec = left ? x.last_piece(lb) : x.first_piece(rb);
      kw_fog_rec g = x.girder(rec);
      if (left) g.MR[2] = wf_fin(g.MR[2] - M1 - fu.M_btm[2]);
      else g.ML[2] = wf_fin(g.ML[2] - M1 - fu.M_btm[2]);
      x.girder_put(rec, g, x.span(left ? lb : rb));
    } else {
      const double T = M1 - M0;
      if (!repeat) {
        // The head moment is folded into the foot before T is applied, which keeps the sum of
        // both. Head 10, foot 30 and T 15 become head -15 and foot 55.
        fd.M_btm[2] = wf_fin(fd.M_btm[2] + static_cast<double>(fd.M_top[2]));
        fd.M_top[2] = wf_fin(-T);
      } else {
        fd.M_top[2] = wf_fin(fd.M_top[2] - T);
      }
      fd.M_btm[2] = wf_fin(fd.M_btm[2] + T);
      fd.M_mid[2] = wf_fin((fd.M_btm[2] - static_cast<double>(fd.M_top[2])) / 2);
      x.wall_put(D, fd);
    }
  }
  // Axial forces of the level's piers from the beams beside them and what stands on them.
  for (int i = x.n - 1; i >= 0; --i) {
    if (!pier(x.e[i]) || x.e[i].level != level) continue;
    int lb = 0, rb = 0;
    const int found = x.line.side_beams(i, &lb, &rb);
    if (found == 0) continue;
    double N = 0;
    // Shears count by size, the left beam adding and the right one relieving: 80 on the left, 50
    // on the right and 100 from the pier above give 130 before the shares of split beams and
    // offsets.
    if (found & WT_FOUND_LEFT) N += std::fabs(x.girder(x.last_piece(lb)).QL[2]);
    if (found & WT_FOUND_RIGHT) N -= std::fabs(x.girder(x.first_piece(rb)).QL[2]);
    if (const int up = x.line.upper_pier(i, 1, false)) N += x.wall(up).N[2];
    N += side_split_sum(x, i);
    if (x.e[i].ovh_first > 0 && blk >= 0) {
      kw_ovh_rec o{};
      calc_read(WF_KW_OVH, x.e[i].ovh_first - 1, 1, &o);
      // m1_e carries the sign of the offset, and beyond undoes it: an axial force of 200 is added
      // as 200 whether e is 0.5 or -0.5.
      N += o.beyond ? -o.m1_e[blk] : o.m1_e[blk];
    }
    kw_fow_rec f = x.wall(i);
    f.N[2] = wf_fin(N);
    x.wall_put(i, f);
  }
}

double stack_beam_k(const line_ctx& x, int B, bool far_left) {
  const post_run& r = x.run;
  const int row = x.levels - x.e[B].level;
  const bool rc = row >= 0 && row < static_cast<int>(r.wkai.size()) && r.wkai[static_cast<size_t>(row)].kind != 0;
  const double L = x.span(B);
  if (rc && x.e[B].level != 0) {
    kw_gost_rec g{};
    calc_read(WF_KW_GOSTG, x.e[B].force_rec, 1, &g);
    return g.span_m > kNearZero ? g.i / g.span_m : 0;
  }
  double k = L > kNearZero ? 1.0 / L : 0;
  // A negative neighbour number names an element one level up: 3 means index 2 on the beam's
  // level, -3 index 2 on the level above. Without an element there, or with a narrow pier, a 4 m
  // beam counts 0.25 * 0.75 = 0.1875.
  const int16_t nb = far_left ? x.e[B].nb_left : x.e[B].nb_right;
  const int level = x.e[B].level + (nb < 0 ? 1 : 0), idx = (nb < 0 ? -nb : nb) - 1;
  const wt_elm_rec* far = nullptr;
  for (int k2 = 0; nb != 0 && k2 < x.n; ++k2)
    if (x.e[k2].level == level && x.e[k2].index == idx) far = &x.e[k2];
  if (!far || far->kind == WT_NARROW_PIER) k *= kFarFree;
  return k;
}

void pier_stack(line_ctx& x, int level) {
  for (int i = 0; i < x.n; ++i) {
    if (x.e[i].kind != WT_PIER || x.e[i].level != level || x.taken[static_cast<size_t>(i)]) continue;
    std::vector<int> st = {i};
    int l = 0, r = 0;
    // The climb goes on only while the current pier has no beam at either side. upper_pier gives 0
    // for none, and a pier already taken ends the stack.
    for (int cur = i; x.line.side_beams(cur, &l, &r) == 0;) {
      const int up = x.line.upper_pier(cur, 1, false);
      if (up == 0 || x.taken[static_cast<size_t>(up)] || st.size() > 1000) break;
      x.taken[static_cast<size_t>(up)] = 1;
      st.push_back(up);
      cur = up;
    }
    const int T = st.back();
    // A head counts as held by a side beam, a pier above or an offset pier standing on it. A free
    // head can keep no moment, so its value moves to the foot.
    bool held = x.line.side_beams(T, &l, &r) != 0 || x.line.upper_pier(T, 1, true) != 0;
    for (const pair& p : x.offsets) held |= p.lower == T;
    double carried = 0;
    for (size_t k = st.size(); k-- > 0;) {
      const int P = st[k];
      kw_fow_rec f = x.wall(P);
      if (k + 1 == st.size()) {
        if (!held) {
          f.M_btm[2] = wf_fin(f.M_btm[2] + static_cast<double>(f.M_top[2]));
          f.M_top[2] = 0;
        }
      } else {
        // The foot moment of the pier above enters at the head with opposite sign and is added to
        // the foot: head 10, foot 30 and 20 carried become head -20 and foot 60.
        f.M_btm[2] = wf_fin(f.M_top[2] + carried + f.M_btm[2]);
        f.M_top[2] = wf_fin(-carried);
      }
      f.M_mid[2] = wf_fin((f.M_btm[2] - static_cast<double>(f.M_top[2])) / 2);
      carried = f.M_btm[2];
      if (x.e[P].level == level) {
        x.wall_put(P, f);
        // Tells mow_make to start from the stored foot moment instead of shear times height;
        // el.save at the end of the line writes the mark to the table.
        x.e[P].post_mark = 1;
      }
    }
    // The stack's foot moment into the beams of the storey below.
    const int foot = st.front();
    int lb = 0, rb = 0;
    const int found = x.line.lower_beams(foot, &lb, &rb, false);
    if (found == 0) continue;
    const bool left = found & WT_FOUND_LEFT, right = found & WT_FOUND_RIGHT;
    const int below = x.line.lower_pier(foot);
    const double M = -(x.wall(foot).M_btm[2] + (below ? x.wall(below).M_top[2] : 0.0));
    if (x.e[foot].level != level) continue;
    // Beams on both sides share the foot moment by their stiffness; one beam takes it whole.
    double k1 = 1, k2 = 1;
    if (left && right) {
      k1 = stack_beam_k(x, lb, true);
      k2 = stack_beam_k(x, rb, false);
    }
    const double sum = k1 + k2;
    if (left) {
      const int32_t rec = x.last_piece(lb);
      kw_fog_rec g = x.girder(rec);
      // The left beam meets the pier with its right end, the right beam with its left end. M = -60
      // with stiffnesses 0.25 and 0.5 gives -20 to the left and -40 to the right.
      g.MR[2] = wf_fin(right ? (sum != 0 ? M * k1 / sum : 0) : M);
      x.girder_put(rec, g, x.span(lb));
    }
    if (right) {
      const int32_t rec = x.first_piece(rb);
      kw_fog_rec g = x.girder(rec);
      g.ML[2] = wf_fin(left ? (sum != 0 ? M * k2 / sum : 0) : M);
      x.girder_put(rec, g, x.span(rb));
    }
  }
}

}  // namespace

int wallframe_post(int16_t b, int16_t c, int16_t n) {
  post_run r;
  r.b = b;
  r.c = c;
  const wf_files f = wf_case_files(b, c, n, {wf().out_w, wf().out_g, wf().load_g, wf().load_c});
  r.wall = f.wall;
  r.girder = f.girder;
  r.wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  if (b <= FRAME_WIND && c == 0) wfc_clear(WF_KW_GSEPA);
  // Cleared for the seismic run alone, because the later cases add their own blocks to the same
  // records. The links in the elements are reset under the same condition.
  if (b == FRAME_SEISMIC && c == 0) wfc_clear(WF_KW_OVH);
  const wt_rows rows;
  if (!rows.ok) {
    err_regist(24000, -1, -1, -1);
    comp_log("WCT malloc error\n");
    return -1;
  }
  for (int k = 0; k < rows.n; ++k) {
    const wt_ctl_rec& row = rows.p[k];
    if (row.piers + row.others == 0) continue;
    const wt_row_elms el(row, wte_log::count);
    if (!el.ok) {
      err_regist(24000, -1, -1, -1);
      continue;
    }
    const wt_line_index line(el.p, el.n);
    line_ctx x{r, el.p, el.n, el.first, row.levels, {}, {}, std::vector<uint8_t>(static_cast<size_t>(el.n), 0), line};
    if (c == 0)
      for (int i = 0; i < el.n; ++i) {
        // Old chains must go before any split, or girder_split would take a link from an earlier
        // run for a piece of this one.
        if (b <= FRAME_CAPACITY) el.p[i].split_chain = 0;
        if (b == FRAME_SEISMIC) el.p[i].ovh_first = el.p[i].ovh_more = 0;
      }
    pair_find(x);
    int top = 0;
    for (int i = 0; i < el.n; ++i) top = el.p[i].level > top ? el.p[i].level : top;
    for (int level = top; level >= 0; --level) {
      // Nothing stands on the top level, so its beams are never cut.
      if (level != top) girder_split(x, level);
      overhang(x, level, top);
      pier_stack(x, level);
    }
    el.save();
  }
  return r.marked;
}
