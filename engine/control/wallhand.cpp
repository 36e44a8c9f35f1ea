// Wall weight hand-over: the weight of the wall parts around openings onto the member's own
// beam or down to the members of the element one level below.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numerics/beamform.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/control/vload.h"
#include "platform/plat_text.h"

namespace {

constexpr uint32_t kBeamKinds = ATM_WALL_BEAM | ATM_GIRDER | ATM_SMALL_BEAM;
constexpr double kTiny = 1e-7;

// y on the line through (x1, y1) and (x2, y2) at x; -1 when x1 equals x2.
double line_at(double x1, double y1, double x2, double y2, double x) {
  if (x2 == x1) return -1;
  return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

}  // namespace

// The slot holds a 1-based list number, so slot 5 gives entry 4; an empty slot (0) and a missing
// edge both give -1.
int wall_entry(int x, int y, int z) {
  const wseg_rec* w = model_edge(g_model, x, y, z);
  return w ? w->slot[WS_WALL] - 1 : -1;
}

namespace {

// Case values of a wall part carried with bending.
struct bend {
  // QL and QR are the end loads, positive as weight; Q1 and Q2 are the same loads as signed shears
  // (Q1 = -QL, Q2 = QR).
  double QL, QR, C1, C2, Q1, Q2, M0, d;
};

void add_end(kw_kjg_rec& r, int e, float v) {
  r.wall[e] += v;
  r.N_T[e] += v;
  r.N_K[e] += v;
  r.N_JT[e] += v;
  r.N_JK[e] += v;
}

// A cantilever takes the whole part on one end. With QL 3 and QR 5 (Q1 -3, Q2 5), ATM_CANT_START
// adds 8 to end 0 and -8 to its shear; ATM_CANT_END adds 8 to end 1 and +8 to its shear. It gets
// no end moments in C, while M and DFL are raised in every case.
void bend_update(kw_kjg_rec& r, uint32_t flags, const bend& b) {
  if (flags & ATM_CANT_START) {
    add_end(r, 0, static_cast<float>(b.QL + b.QR));
    r.Q[4][0] += static_cast<float>(b.Q1 - b.Q2);
  } else if (flags & ATM_CANT_END) {
    add_end(r, 1, static_cast<float>(b.QL + b.QR));
    r.Q[4][1] += static_cast<float>(b.Q2 - b.Q1);
  } else {
    add_end(r, 0, static_cast<float>(b.QL));
    add_end(r, 1, static_cast<float>(b.QR));
    r.C[4][0] += static_cast<float>(b.C1);
    r.C[4][1] += static_cast<float>(b.C2);
    r.Q[4][0] += static_cast<float>(b.Q1);
    r.Q[4][1] += static_cast<float>(b.Q2);
  }
  r.M[4] += static_cast<float>(b.M0);
  r.DFL[3] += static_cast<float>(b.d);
}

}  // namespace

// The results are for unit intensity, and the caller multiplies them by *wo. Upper and lower part
// alternate in pairs: a[0..1] and a[2..3] shears, a[4..5] and a[6..7] end moments, then a[8] and
// a[9] mid moments, a[10] and a[11] deflections.
int opening_part_coef(int x, int y, int z, int mi, float a[12], float* wo) {
  // Zeroed before the checks, since wall_part_handover uses the values without looking at the
  // return value.
  std::fill(a, a + 12, 0.0f);
  *wo = 0.0f;
  const elm_rec* e = ELMS(x, y, z);
  if (!e || mi < 0 || mi >= std::min<int>(e->N, ELM_MEMBERS)) return 0;
  const elm_atm& m = e->atm[mi];
  double h_start = e->PT[3].v, h_end = e->PT[3].v;
  if (e->KJ & 0x3) {
    h_start = line_at(e->PT[3].u, e->PT[3].v, e->PT[2].u, e->PT[2].v, m.MP) - m.STLST;
    h_end = line_at(e->PT[3].u, e->PT[3].v, e->PT[2].u, e->PT[2].v, m.EP) - m.STLST;
  }
  const calc_tables_state& t = calc_tables();
  // A record number outside the beam table gives span 0, and then every opening is skipped.
  const double span =
      t.gl && m.GL_REC >= 0 && m.GL_REC < t.beams ? t.gl[m.GL_REC].L[0] / 1000.0 : 0.0;
  const int n = std::min<int>(e->FLG, ELM_OPENINGS);
  for (int k = 0; k < n; ++k) {
    const elm_opn& o = e->opn[k];
    const double su = static_cast<uint16_t>(o.ep[0].u), eu = static_cast<uint16_t>(o.ep[1].u);
    // An opening belongs to the member its start lies in; MP counts and EP does not, so one
    // starting on the joint of two members is taken once.
    if (su < m.MP || su >= m.EP || span <= 0) continue;
    const double H = (e->KJ & 0x1) ? h_end : (e->KJ & 0x2) ? h_start : e->PT[3].v;
    const double bottom = o.ep[0].v, top = o.ep[3].v, half = H / 2;
    // Metres along the girder span: MP 500, GL_MP 2000 and an opening from 1500 to 2400 give start
    // 3.0 and len 0.9.
    const double start = (su - m.MP) / 1000.0 + m.GL_MP / 1000.0, len = (eu - su) / 1000.0;
    auto upper = [&](double w) {
      const beam_end_rec r = vload_part_load(1.0, w, span, start, len);
      a[0] = static_cast<float>(r.v_start), a[1] = static_cast<float>(r.v_far);
      a[4] = static_cast<float>(r.m_start), a[5] = static_cast<float>(r.m_far);
      a[8] = static_cast<float>(r.m_mid), a[10] = static_cast<float>(r.defl_num);
    };
    auto lower = [&](double w) {
      const beam_end_rec r = vload_part_load(1.0, w, span, start, len);
      a[2] = static_cast<float>(r.v_start), a[3] = static_cast<float>(r.v_far);
      a[6] = static_cast<float>(r.m_start), a[7] = static_cast<float>(r.m_far);
      a[9] = static_cast<float>(r.m_mid), a[11] = static_cast<float>(r.defl_num);
    };
    // The wall is split at half height. With H 3000 and an opening from 1000 to 2100, the upper
    // part gets 0.6 m and the lower 0.5 m.
    if (bottom < half && half < top) {
      upper((top - half) / 1000.0);
      lower((half - bottom) / 1000.0);
    } else if (top <= half) {
      lower((top - bottom) / 1000.0);
    } else {
      upper((top - bottom) / 1000.0);
    }
    *wo = static_cast<float>(o.weight / 1000.0);
  }
  return 0;
}

int wall_weight_down(double w, int x, int y, int z, int mi, double ww) {
  if (w <= kTiny) {
    comp_logf("SEND WEIGHT Zero Error(%d)(%d)(%d)\n", x, y, z);
    return 0;
  }
  if (z == 0) {
    err_regist(8005, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    comp_log("ZZZ Zero Error\n");
    return 0;
  }
  const elm_rec* e = ELMS(x, y, z);
  if (!e || mi < 0 || mi >= std::min<int>(e->N, ELM_MEMBERS)) return 0;
  const elm_atm& m = e->atm[mi];
  const int64_t s = static_cast<int64_t>(m.MP) + e->MP;
  // A non-zero ZA[0][0] replaces the member's own length.
  const int64_t en = s + (m.ZA[0][0] != 0 ? m.ZA[0][0] : m.EP - m.MP);
  if (en <= s) {
    // A wall part without length has no share to give.
    comp_logf("SEND WEIGHT Zero Length(%d)(%d)(%d)\n", x, y, z);
    return 0;
  }
  const double len = static_cast<double>(en - s);
  double sum = 0.0;
  const idseg_rec* below = model_cell(g_model, x, y, z - 1);
  const elm_rec* le = below && below->kind == CELL_EDGE ? ELMS(x, y, z - 1) : nullptr;
  const int n = le ? std::min<int>(le->N, ELM_MEMBERS) : 0;
  for (int k = 0; k < n && sum < 1.0; ++k) {
    const elm_atm& b = le->atm[k];
    const int64_t sk = static_cast<int64_t>(b.MP) + le->MP;
    // The member's length, truncated; a length that is no number gives the member nothing.
    const int64_t ek = sk + (std::isfinite(b.OT[0]) && std::fabs(b.OT[0]) < 1e9f ? static_cast<int64_t>(b.OT[0]) : 0);
    double a = 0, start = 0, load = 0;
    // With the sender at 1000 to 4000, a member below at 0 to 2500 meets the last case: a = 1500 /
    // 3000 = 0.5, start = 1.0 m, load = 1.5 m. Equal ranges take the first case, and ranges that
    // do not overlap leave a at 0.
    if (sk <= s && ek >= en) {
      a = 1, start = (s - sk) / 1000.0, load = (en - s) / 1000.0;
    } else if (s <= sk && ek <= en) {
      a = (ek - sk) / len, start = 0, load = (ek - sk) / 1000.0;
    } else if (s <= sk && sk < en && en <= ek) {
      a = (en - sk) / len, start = 0, load = (en - sk) / 1000.0;
    } else if (sk <= s && s < ek && ek <= en) {
      a = (ek - s) / len, start = (s - sk) / 1000.0, load = (ek - s) / 1000.0;
    }
    if (a <= 0) continue;
    const uint32_t kind = b.P & ATM_KIND_MASK;
    if (kind == ATM_WALL_COLUMN) {
      kw_kjc_rec r;
      // A record that cannot be read or written leaves its share out of sum, so that weight goes
      // back to the sender after the loop.
      if (!kjc_get(b.FRD, r)) continue;
      const float v = static_cast<float>(w * a);
      r.wall_down += v;
      kjc_add_load(r, v);
      if (!kjc_put(b.FRD, r)) continue;
      sum += a;
    } else if (kind == ATM_WALL_BEAM || kind == ATM_GIRDER || kind == ATM_SMALL_BEAM) {
      kw_kjg_rec r;
      if (!kjg_get(b.FRD, r) || r.span <= 0 || load <= 0) continue;
      start += b.GL_MP / 1000.0;
      // The width is chosen so that intensity x width x length gives back w * a: w 12, a 0.5, ww 4
      // and load 1.5 give a width of 6 / 4 / 1.5 = 1.0 m and a total of 6. A ww near zero is
      // replaced by 1 to keep the division finite.
      const double q = ww < 0.0001 ? 1.0 : ww;
      const beam_end_rec f = vload_part_load(q, (w * a / q) / load, r.span, start, load);
      // v_start is negative for a downward load, so the difference is the sum of both ends.
      const float total = static_cast<float>(f.v_far - f.v_start);
      if (b.P & (ATM_CANT_START | ATM_CANT_END)) {
        beam_case_rec in{};
        in.cant_p = w * a;
        in.cant_dist = start;
        cant_end_rec c{};
        cant_point_load(in, c);
        const int end = (b.P & ATM_CANT_START) ? 0 : 1;
        add_end(r, end, total);
        r.Q[4][end] += static_cast<float>(end == 0 ? -c.v_root : c.v_root);
        r.M[4] += static_cast<float>(c.m_root);
      } else {
        add_end(r, 0, static_cast<float>(-f.v_start));
        add_end(r, 1, static_cast<float>(f.v_far));
        r.C[4][0] += static_cast<float>(f.m_start);
        r.C[4][1] += static_cast<float>(f.m_far);
        r.Q[4][0] += static_cast<float>(f.v_start);
        r.Q[4][1] += static_cast<float>(f.v_far);
        r.M[4] += static_cast<float>(f.m_mid);
        r.DFL[3] += static_cast<float>(f.defl_num);
      }
      if (!kjg_put(b.FRD, r)) continue;
      sum += a;
    }
  }
  const double rest = 1.0 - sum;
  // The tolerance absorbs rounding in the summed shares. With w 12 and sum 0.5, 6 returns to the
  // sender; a beam gets 3 in each end of hand, whatever the position of the uncovered stretch.
  if (rest > 1e-9) {
    // The part that found no member below stays with the sender.
    const double v = rest * w;
    const uint32_t kind = m.P & ATM_KIND_MASK;
    if (m.P & kBeamKinds) {
      kw_kjg_rec r;
      if (kjg_get(m.FRD, r)) {
        r.hand[0] += static_cast<float>(v / 2);
        r.hand[1] += static_cast<float>(v / 2);
        kjg_put(m.FRD, r);
      }
    } else if (kind == ATM_WALL_COLUMN) {
      kw_kjc_rec r;
      if (kjc_get(m.FRD, r)) {
        r.wall_down += static_cast<float>(v);
        kjc_add_load(r, static_cast<float>(v));
        kjc_put(m.FRD, r);
      }
    } else {
      comp_logf("SEND WEIGHT Lost (%d)(%d)(%d) %f\n", x, y, z, v);
    }
  }
  return 1;
}

// For a beam the wall entry's position chooses the route: 1 puts the upper part on the beam with
// bending and sends the lower down, 2 puts both in hand without bending, 3 sends both down, 4 puts
// both on the beam with bending. A member that is no beam sends both down.
int wall_part_handover(int x, int y, int z, int mi) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  if (!c || !(c->flags & EDGE_WALL)) {
    err_regist(8002, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    comp_logf("KABE LIST NASI (%d)(%d)(%d)!!!!!!!!!!!\n", x, y, z);
    return 0;
  }
  const elm_rec* e = ELMS(x, y, z);
  if (!e || mi < 0 || mi >= std::min<int>(e->N, ELM_MEMBERS)) return 0;
  const elm_atm& m = e->atm[mi];
  const int entry = wall_entry(x, y, z);
  wlist_rec wl;
  wlist_get(entry, wl);
  const vload_state& vs = vload();
  // A level without a unit weight from CONS gives 0, which drops the concrete from WW but keeps
  // finish and items, so CONS has to run first.
  const double gamma = vs.wall_gamma && z < vs.levels ? vs.wall_gamma[z] : 0.0;
  const double WW = wl.conc_thick / 1000.0 * gamma + wlist_area_weight(entry, nullptr) +
                    wlist_item_weight(entry);
  float A[12], wo;
  opening_part_coef(x, y, z, mi, A, &wo);
  const double UP0 = m.UP_Q[0], UP1 = m.UP_Q[1], DN0 = m.DN_Q[0], DN1 = m.DN_Q[1];
  // Start values are negative and end values positive, so the difference is the part's total
  // weight: UP0 -2, UP1 3 and WW 4 give Tu 20 without openings.
  const double Td = (DN1 - DN0) * WW + (A[3] - A[2]) * wo;
  const double Tu = (UP1 - UP0) * WW + (A[1] - A[0]) * wo;
  const bool beam = (m.P & kBeamKinds) != 0;
  const int mode = wl.position;
  // Reads the record only when called. In mode 1 wall_weight_down may already have put a remainder
  // into this same record, and a copy read earlier would overwrite it.
  auto with_record = [&](auto&& change) {
    kw_kjg_rec r;
    if (!kjg_get(m.FRD, r)) return;
    change(r);
    kjg_put(m.FRD, r);
  };
  // An entry the list does not hold comes back zeroed, so it ends here as position 0.
  if (mode < 1 || mode > 4) {
    err_regist(8003, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    return 0;
  }
  // Runs for every member kind; the mode != 1 test at the end keeps the lower part from being sent
  // twice.
  if (mode == 1 && Td > kTiny) wall_weight_down(Td, x, y, z, mi, WW);
  if (beam && mode == 1) {
    const bend b{-UP0 * WW - A[0] * wo,           UP1 * WW + A[1] * wo,
                 WW * m.UP_M[0] + A[4] * wo,      WW * m.UP_M[1] + A[5] * wo,
                 WW * UP0 + A[0] * wo,            WW * UP1 + A[1] * wo,
                 WW * m.UP_M0 + A[8] * wo,        WW * m.UP_DEF + A[10] * wo};
    with_record([&](kw_kjg_rec& r) { bend_update(r, m.P, b); });
    return 1;
  }
  const double QL = -(UP0 + DN0) * WW - (A[2] + A[0]) * wo;
  const double QR = (UP1 + DN1) * WW + (A[3] + A[1]) * wo;
  if (beam && mode == 2) {
    with_record([&](kw_kjg_rec& r) {
      if (m.P & ATM_CANT_START)
        r.hand[0] += static_cast<float>(QL + QR);
      else if (m.P & ATM_CANT_END)
        r.hand[1] += static_cast<float>(QL + QR);
      else
        r.hand[0] += static_cast<float>(QL), r.hand[1] += static_cast<float>(QR);
    });
    return 1;
  }
  if (beam && mode == 4) {
    const bend b{QL,
                 QR,
                 WW * (m.DN_M[0] + m.UP_M[0]) + (A[6] + A[4]) * wo,
                 WW * (m.DN_M[1] + m.UP_M[1]) + (A[7] + A[5]) * wo,
                 WW * (DN0 + UP0) + (A[2] + A[0]) * wo,
                 WW * (DN1 + UP1) + (A[3] + A[1]) * wo,
                 WW * (m.DN_M0 + m.UP_M0) + (A[9] + A[8]) * wo,
                 WW * (m.DN_DEF + m.UP_DEF) + (A[11] + A[10]) * wo};
    with_record([&](kw_kjg_rec& r) { bend_update(r, m.P, b); });
    return 1;
  }
  // Beams with mode 1, 2 or 4 have returned above, so the message concerns members that are no
  // beam; mode 3 sends the weight down by choice.
  if (mode != 3) comp_log(sj("上側に梁が無いので下に伝達した\n"));
  if (Tu > kTiny) wall_weight_down(Tu, x, y, z, mi, WW);
  if (mode != 1 && Td > kTiny) wall_weight_down(Td, x, y, z, mi, WW);
  return 1;
}
