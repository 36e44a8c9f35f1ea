// The member lists of the horizontal capacity stage for wall-type concrete storeys: the walls'
// ultimate and node moments (code 152, "壁の終局・節点ﾓｰﾒﾝﾄ"), the beams' (153, "梁の終局・
// 節点ﾓｰﾒﾝﾄ"), the internal work of the lowest storey's walls (306, "内力仕事表") and the bond
// check of the beams' bars (317, "付着の保証設計"). A capacity record is listed only when an
// element of the wall-frame model names it; the first such element gives the position text.
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallframe.h"
#include "platform/plat_text.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kWalls = 152, kBeams = 153, kWork = 306, kBond = 317;

// The first element of the model of a kind (wall pier or beam) that names each capacity
// record, by record number.
std::map<int32_t, wt_elm_rec> elements_by_record(result_list& rl, uint8_t kind) {
  std::map<int32_t, wt_elm_rec> out;
  result_frame_walk(rl, [&](const wt_elm_rec& e, int32_t) {
    if (e.kind == kind && e.capacity_rec >= 0) out.emplace(e.capacity_rec, e);
    return WALK_ON;
  });
  return out;
}

std::string position(const wt_elm_rec& e) {
  char pos[64];
  member_pos_name(pos, sizeof pos, e);
  return pos;
}

const char* spaced_ok(bool ok) { return ok ? sj("Ｏ Ｋ") : sj("Ｎ Ｇ"); }

// Reads the capacity records one after the other, giving those in use that an element
// names to fn(record, element). A read that fails gives no line (logged); with `tested` it
// fails the list.
template <class R, class Fn>
int each_record(result_list& rl, int file, uint8_t kind, bool tested, int32_t count, Fn fn) {
  const std::map<int32_t, wt_elm_rec> by = elements_by_record(rl, kind);
  for (int32_t r = 0; r < count; ++r) {
    R rec{};
    if (view_read(file, r, rec) < 0) {
      if (tested) return -1;
      rl.skip(file, r, "cannot be read");
      continue;
    }
    if (rec.name[0] == 0) continue;
    const auto it = by.find(r);
    if (it == by.end()) continue;
    if (!fn(rec, it->second)) break;
  }
  return 0;
}

// ---- 152: walls ------------------------------------------------------------------------
int case_walls(result_list& rl) {
  return each_record<ckw_pcw_rec>(rl, WF_CKW_PCW, WT_PIER, false, rl.rows, [&](const ckw_pcw_rec& w, const wt_elm_rec& e) {
    if (!rl.room()) return false;
    rl.text(0, "%s", result_line_name(w.hoko == 0 ? 0 : 1, w.tri).c_str());
    rl.text(1, "%s", result_column_storey(w.kai).c_str());
    rl.text(2, "%s", position(e).c_str());
    // Per loading sense: the end's moments, the shear strength against the mechanism's shear.
    for (int k = 0; k < 2; ++k) {
      const int b = 14 * k;
      rl.int16(3 + b, k == 0 ? w.tw[0] : w.lw[0]);
      rl.real(4 + b, k == 0 ? w.nlk[0] : w.nlk[1]);
      rl.real(5 + b, w.nlk[0] + w.nlk[1 + k]);
      rl.text(6 + b, "%2d-D%2d", w.ecount[k][0], w.esize[k][0]);
      rl.text(7 + b, "%2d-D%2d", w.layers[k], k == 0 ? w.vsize : w.hsize);
      const float v[8] = {w.muf[0][k], w.muf[1][k], w.mus[0][k], w.mus[1][k],
                          w.qsu[k][0], w.mcs[0][k], w.mcs[1][k], w.qw[k]};
      for (int i = 0; i < 8; ++i) rl.real(8 + b + i, v[i]);
      rl.text(16 + b, "%s", spaced_ok(!(w.qsu[k][0] < w.qw[k])));
    }
    rl.next();
    return true;
  });
}

// ---- 153: beams ------------------------------------------------------------------------
// The bars of one face: the first layer's count with the first size, and the second layer's
// with the second size where it has bars.
std::string beam_bars(const ckw_pcg_rec& g, const uint8_t (&layers)[2]) {
  std::string s = result_int("%d", layers[0]) + result_int("D%2d", g.csize[0]);
  if (layers[1] != 0) s += result_int(",%d", layers[1]) + result_int("D%2d", g.csize[1]);
  return s;
}

int case_beams(result_list& rl) {
  return each_record<ckw_pcg_rec>(rl, WF_CKW_PCG, WT_BEAM, false, rl.rows, [&](const ckw_pcg_rec& g, const wt_elm_rec& e) {
    if (!rl.room()) return false;
    rl.text(0, "%s", result_line_name(g.hoko == 0 ? 0 : 1, g.tri).c_str());
    rl.text(1, "%s", result_beam_storey(g.kai).c_str());
    rl.int16(2, g.bw[1]);
    rl.real(3, g.de[1] / 10.0);
    rl.real(4, g.span / 100.0);
    rl.real(5, g.mek_l[0] / 100.0);
    rl.text(6, "%s", beam_bars(g, g.bars[0][0]).c_str());
    rl.text(7, "%s", beam_bars(g, g.bars[0][1]).c_str());
    rl.real(8, g.slab);
    rl.real(9, g.muf[0][0]);
    rl.real(10, g.muf[1][0]);
    rl.text(11, "%1dD%2d@%2d", g.legs[1], g.ssize, g.pitch[1]);
    const float left[9] = {g.q[0], g.ql[0], g.qu[0][0], g.qu[1][0], g.mus[0][0], g.mus[1][0], g.mcs[0][0], g.mcs[1][0], g.alpha[0]};
    for (int i = 0; i < 9; ++i) rl.real(12 + i, left[i]);
    rl.text(21, "%s", result_ok(g.han[0][0] == 0));
    rl.text(22, "%s", result_ok(g.han[0][1] == 0));
    rl.text(23, "%s", position(e).c_str());
    rl.int16(24, g.dd[1]);
    rl.real(25, g.mek_l[1] / 100.0);
    rl.text(26, "%s", beam_bars(g, g.bars[2][0]).c_str());
    rl.text(27, "%s", beam_bars(g, g.bars[2][1]).c_str());
    const float right[12] = {g.muf[0][1], g.muf[1][1], g.pw,        g.q[1],      g.ql[1],     g.qu[0][1],
                             g.qu[1][1],  g.mus[0][1], g.mus[1][1], g.mcs[0][1], g.mcs[1][1], g.alpha[1]};
    for (int i = 0; i < 12; ++i) rl.real(28 + i, right[i]);
    rl.text(40, "%s", result_ok(g.han[1][0] == 0));
    rl.text(41, "%s", result_ok(g.han[1][1] == 0));
    rl.next();
    return true;
  });
}

// ---- 306: internal work of the lowest above-ground storey's walls ----------------------
int case_work(result_list& rl) {
  const int16_t lowest = static_cast<int16_t>(view().job.webase.basements + 1);
  return each_record<ckw_pcw_rec>(rl, WF_CKW_PCW, WT_PIER, true, rl.rows, [&](const ckw_pcw_rec& w, const wt_elm_rec& e) {
    if (w.kai != lowest) return true;
    if (!rl.room()) return false;
    rl.text(0, "%s", result_line_name(w.hoko == 0 ? 0 : 1, w.tri).c_str());
    rl.int16(1, w.tri);
    rl.text(2, "%s", position(e).c_str());
    rl.real(3, w.inmu[0][0]);
    rl.real(4, w.inmu[1][0]);
    rl.real(5, w.inmu[0][1]);
    rl.real(6, w.inmu[1][1]);
    rl.next();
    return true;
  });
}

// ---- 317: bond of the beams' bars, a line per position, face and bar layer --------------
int case_bond(result_list& rl) {
  static const char* const kPos[3] = {"左端部", "中央部", "右端部"};
  static const char* const kLayer[2][2] = {{"上端１段目", "上端２段目"}, {"下端１段目", "下端２段目"}};
  const int32_t count = wfc_rcnt(WF_CKW_PCG);
  const int32_t checked = wfc_rcnt(WF_KW_GDAW);
  return each_record<ckw_pcg_rec>(rl, WF_CKW_PCG, WT_BEAM, false, count, [&](const ckw_pcg_rec& g, const wt_elm_rec& e) {
    // Which layers the beam has, from its section check; a record that cannot be read gives
    // first layers only.
    kw_gdaw_rec s{};
    if (e.check_rec < 0 || e.check_rec >= checked || view_read(WF_KW_GDAW, e.check_rec, s) < 0)
      rl.skip(WF_KW_GDAW, e.check_rec, "the beam's section check cannot be read: its second bar layers are left out");
    int n = 0;  // the beam's line
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 2; ++c) {
          if (c == 1 && s.second_row[a][b] == 0) continue;
          if (!rl.room()) return false;
          if (n == 1) {
            rl.text(1, "%s", position(e).c_str());
            rl.text(2, "%d", g.dd[1]);
            n = 2;
          }
          if (n == 0) {
            rl.text(0, "%s", result_line_name(g.hoko == 0 ? 0 : 1, g.tri).c_str());
            rl.text(1, "%s", result_beam_storey(g.kai).c_str());
            rl.text(2, "%d", g.bw[1]);
            rl.text(3, "%.2f", g.span / 100.0);
            n = 1;
          }
          rl.text(4, "%s", sj(kPos[a]));
          rl.text(5, "%s", sj(kLayer[b][c]));
          rl.text(6, "%2dD%2d", g.bars[a][b][c], g.csize[c]);
          rl.int16(7, result_trunc(static_cast<double>(result_trunc(g.bsy[a][b][c])) / 100.0));
          rl.real(8, g.bld[a][b][c]);
          rl.real(9, g.bl0[a][b][c]);
          rl.real(10, g.bc[a][b][c]);
          rl.real(11, g.bwt[a][b][c]);
          rl.real(12, g.bk[a][b][c]);
          rl.real(13, g.bfb[a][b][c]);
          rl.real(14, static_cast<double>(g.bk[a][b][c]) * g.bfb[a][b][c]);
          rl.real(15, g.btau[a][b][c]);
          rl.text(16, "%s", result_ok(g.bng[a][b][c] == 0));
          rl.next();
        }
    return true;
  });
}

}  // namespace

void result_ultimate_bind() {
  result_case_bind(kWalls, case_walls);
  result_case_bind(kBeams, case_beams);
  result_case_bind(kWork, case_work);
  result_case_bind(kBond, case_bond);
}
