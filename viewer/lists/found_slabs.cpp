// The mat slab design (604: the slabs on their edges, four sections each; 607: the
// cantilever slabs, their end section): the panels of each mat level in its own order, with
// the bar spacings the viewer works out from the panel's moments and shears and the bar
// settings of the representative data, and the ground pressure σ·α against fe.
#include <algorithm>
#include <string>

#include "platform/plat_text.h"
#include "viewer/lists/found_list.h"

namespace {

std::string slab_bar(const kw_bts_rec& s, int i) { return found_bar_text(s.bar_size[0], s.bar_size[1], s.bar_pitch[i]); }

// The grid position of a panel: its lattice cell halved; a cantilever on an odd coordinate
// takes the cell beyond it.
std::string grid_position(const kw_bts_rec& s) {
  int x = s.x0, y = s.y0;
  if (s.side_panel == 1) {
    if (x % 2 != 0) {
      x = x / 2 + 1;
      y = y / 2;
    } else if (y % 2 != 0) {
      x = x / 2;
      y = y / 2 + 1;
    }
  } else {
    x /= 2;
    y /= 2;
  }
  return result_int("%3d", x) + " " + result_int("%3d", y);
}

// The judgement of σ·α against fe (equal passes); α of the representative data, 1.2 when it
// gives none.
struct pressure_check {
  float sa = 0, fe = 0;
  bool ng = false;
};
pressure_check pressure_of(const kw_bts_rec& s, const ftkyopi_rec& rep) {
  const float alpha = rep.mat_alpha < 0.00001f ? 1.2f : rep.mat_alpha;
  pressure_check p;
  p.sa = s.ground * alpha;
  p.fe = rep.fe;
  p.ng = p.sa > p.fe;
  return p;
}

void pressure_fields(result_list& rl, const kw_bts_rec& s, const ftkyopi_rec& rep, int k0) {
  const pressure_check p = pressure_of(s, rep);
  rl.text(k0, "%s", sj("Ｄ="));
  rl.real(k0 + 1, s.thick / 1000.0);
  rl.text(k0 + 2, "%s", sj("σ×α="));
  rl.real(k0 + 3, p.sa);
  rl.text(k0 + 4, "%s", result_ok(!p.ng));
  rl.real(k0 + 5, p.fe);
  rl.text(k0 + 6, "%s", sj("=ｆｅ"));
}

// The span, effective depth D - cover and lever arm of a section.
void section_head(result_list& rl, const kw_bts_rec& s, int k0, bool longer) {
  const int32_t span = longer ? std::max(s.a, s.b) : std::min(s.a, s.b);
  rl.text(k0, "%s", result_num("%6.3f", span / 1000.0).c_str());
  rl.text(k0 + 1, "%s", result_num("%6.3f", s.thick / 1000.0 - s.cover).c_str());
  rl.text(k0 + 2, "%s", result_num("%6.3f", s.j).c_str());
}

const char* support_text(int b) {
  static const char* const kText[6] = {"4辺ピン", "3辺ピン", "2隣辺ﾋﾟﾝ", "1辺ピン", "4辺固定", "2対辺ﾋﾟﾝ"};
  return b >= 0 && b <= 5 ? sj(kText[b]) : nullptr;
}

void edge_slab(result_list& rl, const kw_bts_rec& s, const ftkyopi_rec& rep, int32_t c) {
  rl.text(2, "%s%-3d", sj("床"), c + 1);
  // Position r (0 short end, 1 short centre, 2 long end, 3 long centre) of the four sections;
  // the ends carry the shear and the F848-F860 values, the centres do not.
  const int k0[4] = {3, 23, 36, 54};
  const char* label[4] = {sj("短辺端部"), sj("    中央"), sj("長辺端部"), sj("    中央")};
  const float end_w[4][2] = {{s.wx[0], s.wx[1]}, {0, 0}, {s.w_again[0], s.w_again[1]}, {0, 0}};
  for (int r = 0; r < 4; ++r) {
    const bool end = r % 2 == 0;
    const int shear = r == 0 ? 0 : 1;
    const int phi = r == 0 ? 0 : 1;
    rl.text(k0[r], "%s", label[r]);
    // The ends have span, depth and lever arm in their next three fields.
    int k = k0[r] + 1;
    if (end) {
      section_head(rl, s, k, r == 2);
      k += 3;
    }
    // A row: w, the F848-F860 value, M, Q, at, ψ and the bars; a centre has no F848-F860
    // value and no shear, so its at and ψ move up one field.
    for (int q = 0; q < 2; ++q) {
      rl.real(k, s.w[q]);
      rl.real(k + 2, s.M[q][r]);
      const int a = end ? k + 4 : k + 3;
      if (end) {
        rl.real(k + 1, end_w[r][q]);
        rl.real(k + 3, s.Q[q][shear]);
      }
      rl.real(a, s.at[q][r]);
      rl.real(a + 1, s.phi[q][phi]);
      rl.text(a + 2, "%s", slab_bar(s, 4 * q + r).c_str());
      k = a + 3;
    }
    if (r == 0) {
      rl.text(21, "%s", grid_position(s).c_str());
      slist_rec l{};
      if (s.slist > 0 && view_read(WF_SLIST, s.slist - 1, l) == 0) rl.text(22, "%8s", found_name8(l.name).c_str());
    }
  }
  if (const char* t = support_text(s.support)) rl.text(67, "%s", t);
  pressure_fields(rl, s, rep, 68);
}

void cantilever_slab(result_list& rl, const kw_bts_rec& s, const ftkyopi_rec& rep, int32_t c) {
  const int e = s.cant != 0 ? 1 : 0;
  rl.text(2, "%s%-3d", s.side_panel == 1 ? sj("片") : sj("床"), c + 1);
  rl.text(3, "%s", sj("    端部"));
  section_head(rl, s, 4, e != 0);
  for (int q = 0; q < 2; ++q) {
    const int k = 7 + 7 * q;
    const int r = 2 * e;  // the end position of the side
    rl.real(k, s.w[q]);
    rl.real(k + 1, s.w_again[q]);
    rl.real(k + 2, s.M[q][r]);
    rl.real(k + 3, s.Q[q][e]);
    rl.real(k + 4, s.at[q][r]);
    rl.real(k + 5, s.phi[q][e]);
    rl.text(k + 6, "%s", slab_bar(s, 4 * q + r).c_str());
  }
  rl.text(21, "%s", grid_position(s).c_str());
  pressure_fields(rl, s, rep, 23);
}

int slabs(result_list& rl, bool cantilevers) {
  const ftkyopi_rec& rep = found_rep();
  int32_t c = 0;
  found_levels<kw_beta_rec, kw_bts_rec>(
      rl, WF_KW_BETA, WF_KW_BTS, true,
      [&](const kw_beta_rec&, const kw_bts_rec& slab, int32_t i) {
        // The cantilevers are numbered among all slabs of the level, the edge slabs among theirs.
        if ((slab.side_panel != 0) != cantilevers) {
          if (cantilevers) ++c;
          return true;
        }
        if (!rl.room()) return false;
        kw_bts_rec s = slab;
        slab_bar_pitch(s, rep);
        rl.text(0, "%s", found_storey(s.level).c_str());
        rl.int16(1, i);
        if (cantilevers)
          cantilever_slab(rl, s, rep, c);
        else
          edge_slab(rl, s, rep, c);
        rl.next();
        ++c;
        return true;
      },
      [&](const kw_beta_rec&, int32_t) {
        c = 0;
        return true;
      });
  return 0;
}

int edge_slabs(result_list& rl) { return slabs(rl, false); }
int cantilever_slabs(result_list& rl) { return slabs(rl, true); }

}  // namespace

void found_slabs_bind() {
  found_case_bind(604, edge_slabs);
  found_case_bind(607, cantilever_slabs);
}
