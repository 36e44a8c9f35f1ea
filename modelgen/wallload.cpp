// Wall loads on the beams of openings: for a unit wall load, the end moments, end shears,
// mid-span moment and deflection term of each beam member of a wall on its continuous beam,
// in the upper and the lower load case, less the openings within the member's stretch.
#include <cmath>

#include "common/numerics/beamform.h"
#include "common/recfile/recfile.h"
#include "modelgen/gen3.h"
#include "modelgen/modelgen.h"
#include "modelgen/wd_cells.h"
#include "modelgen/wd_geom.h"

namespace {

struct load_case {
  beam_case_rec in{};
  bool two = false;
  bool on = true;
  beam_end_rec out{};
};

void add(beam_end_rec& a, const beam_end_rec& b, double k) {
  a.m_far += k * b.m_far;
  a.m_start += k * b.m_start;
  a.v_far += k * b.v_far;
  a.v_start += k * b.v_start;
  a.m_mid += k * b.m_mid;
  a.defl_num += k * b.defl_num;
}

// The results of one case in the member: [0] the second end, [1] the first.
void store(const beam_end_rec& r, float M[2], float Q[2], float& M0, float& def) {
  M[0] = static_cast<float>(r.m_start);
  M[1] = static_cast<float>(r.m_far);
  Q[0] = static_cast<float>(r.v_start);
  Q[1] = static_cast<float>(r.v_far);
  M0 = static_cast<float>(r.m_mid);
  def = static_cast<float>(r.defl_num);
}

}  // namespace

int beam_two_piece_load(const beam_case_rec& in, beam_end_rec& out) {
  out = beam_end_rec{};
  beam_case_rec p = in;
  p.width1 = in.width1;
  p.width2 = in.width2;
  beam_end_rec r{};
  beam_trap_load(p, r);
  add(out, r, 1);
  p.load_start = in.load_start + in.load_len;
  p.load_len = in.load_len2;
  p.width1 = in.width2;
  p.width2 = in.width3;
  r = beam_end_rec{};
  beam_trap_load(p, r);
  add(out, r, 1);
  return 0;
}

int opening_wall_load(int x, int y, int z) {
  elm_rec* e = gen3::edge(x, y, z);
  if (!e) return 0;
  const bool level = (e->KJ & 3) == 0;
  for (int i = 0; i < wd_members(*e); ++i) {
    elm_atm& m = e->atm[i];
    if ((m.P & ATM_WALL_COLUMN) || m.MP == m.EP) continue;
    const double u0 = m.MP, u1 = m.EP, s = (u1 - u0) / 1000;
    load_case up, dn;
    for (load_case* c : {&up, &dn}) {
      c->in.load_q = 1;
      c->in.load_start = 0;
      c->in.load_len = s;
    }
    double Hx;
    if (level) {
      const double H = e->PT[3].v, H2 = e->PT[2].v, h = m.OT[1];
      // A member as deep as the wall ends the pass for the element.
      if (h >= H) break;
      if (H / 2 > h) {
        up.in.width1 = (H / 2 - h) / 1000;
        up.in.width2 = (H2 / 2 - h) / 1000;
        dn.in.width1 = H / 2 / 1000;
        dn.in.width2 = H2 / 2 / 1000;
      } else {
        up.on = false;
        dn.in.width1 = (H - h) / 1000;
        dn.in.width2 = (H2 - h) / 1000;
      }
      Hx = e->PT[3].v;
    } else {
      const double h = m.STLST;
      auto top = [&](double u) { return lin_interp(e->PT[3].u, e->PT[3].v, e->PT[2].u, e->PT[2].v, u); };
      const double Hs = top(u0) - h, He = top(u1) - h;
      if (e->KJ & 1) {
        if (He / 2 > Hs) {
          const double xs = lin_interp_x(u0, Hs, u1, He, He / 2);
          up.in.load_start = (xs - u0) / 1000;
          up.in.load_len = (u1 - xs) / 1000;
          up.in.width1 = 0;
          up.in.width2 = He / 2 / 1000;
          dn.two = true;
          dn.in.load_len = (xs - u0) / 1000;
          dn.in.load_len2 = (u1 - xs) / 1000;
          dn.in.width1 = Hs / 1000;
          dn.in.width2 = dn.in.width3 = He / 2 / 1000;
        } else {
          up.in.width1 = (Hs - He / 2) / 1000;
          up.in.width2 = He / 2 / 1000;
          dn.in.width1 = dn.in.width2 = dn.in.width3 = He / 2 / 1000;
        }
        Hx = He;
      } else {
        if (Hs / 2 > He) {
          const double xs = lin_interp_x(u0, Hs, u1, He, Hs / 2);
          up.in.load_len = (xs - u0) / 1000;
          up.in.width1 = Hs / 2 / 1000;
          up.in.width2 = 0;
          dn.two = true;
          dn.in.load_len = (xs - u0) / 1000;
          dn.in.load_len2 = s - dn.in.load_len;
          dn.in.width1 = dn.in.width2 = Hs / 2 / 1000;
          dn.in.width3 = He / 1000;
        } else {
          up.in.width1 = Hs / 2 / 1000;
          up.in.width2 = (He - Hs / 2) / 1000;
          dn.in.width1 = dn.in.width2 = Hs / 2 / 1000;
        }
        Hx = Hs;
      }
    }
    gl_elm_rec g{};
    if (m.GL_REC < 0 || wfc_get(WF_GL_ELM, m.GL_REC, g) != WFC_GET_OK || g.L[0] <= 0) {
      comp_logf("opening wall load (%d,%d,%d) member %d: no beam record %d\n", x, y, z, i,
                m.GL_REC);
      continue;
    }
    const double L = g.L[0] / 1000.0, off = m.GL_MP / 1000.0;
    for (load_case* c : {&up, &dn}) {
      c->in.span_len = L;
      c->in.load_start += off;
      if (!c->on) continue;
      if (c->two) beam_two_piece_load(c->in, c->out);
      else beam_trap_load(c->in, c->out);
    }
    const double D = m.OT[1];
    for (int o = 0; o < wd_openings(*e); ++o) {
      const elm_opn& op = e->opn[o];
      const double ou = static_cast<uint16_t>(op.ep[0].u);
      if (ou < u0 || ou >= u1) continue;
      const double sill = static_cast<uint16_t>(op.ep[0].v);
      const double head = static_cast<uint16_t>(op.ep[3].v);
      const double wo = static_cast<uint16_t>(op.ep[1].u) - ou, ho = head - sill;
      auto cut = [&](load_case& c, double w, double strip_top) {
        if (Hx - D < strip_top) w -= (strip_top - (Hx - D)) / 1000;
        if (w < 0) w = 0;
        beam_case_rec r{};
        r.load_q = 1;
        r.span_len = L;
        r.load_start = (ou - u0) / 1000 + off;
        r.load_len = wo / 1000;
        r.width1 = r.width2 = w;
        beam_end_rec res{};
        beam_part_udl(r, res);
        add(c.out, res, -1);
      };
      if (sill < Hx / 2 && head > Hx / 2) {
        cut(up, (head - Hx / 2) / 1000, head);
        cut(dn, (Hx / 2 - sill) / 1000, Hx / 2);
      } else if (sill < Hx / 2) {
        cut(dn, ho / 1000, head);
      } else {
        cut(up, ho / 1000, head);
      }
    }
    store(up.out, m.UP_M, m.UP_Q, m.UP_M0, m.UP_DEF);
    store(dn.out, m.DN_M, m.DN_Q, m.DN_M0, m.DN_DEF);
  }
  return 0;
}
