// The ground pressures of the mat foundation (172-174) and the strip footings (177, 178,
// 605), and the direct footings with their bar spacings (175). A pressure level (KW_BETA,
// KW_BETAN) lists its zones in its own order, the column or load points of its lattice level
// and its total line. The mat lists follow the ground-pressure method of the representative
// data: the eccentricity columns only for the method by zone with eccentricity (0).
#include <string>
#include <vector>

#include "platform/plat_text.h"
#include "viewer/lists/found_list.h"

namespace {

// The method of the mat ground pressures: 0 per zone with eccentricity.
int mat_method() { return found_rep().mat_method; }

// A length in mm printed in m.
std::string metres(const char* fmt, int32_t mm) { return result_num(fmt, mm / 1000.0); }

// ---- 172, 177: the eccentricity of each level ---------------------------------------------

template <class Level>
void eccentricity_line(result_list& rl, const Level& lv) {
  // The values are read by byte offset so that one routine serves the mat and the strip level
  // records; both layouts must keep them at these places. Each Y value lies 4 bytes behind its X
  // value: 36 and 40, 28 and 32, 52 and 56.
  rl.text(0, "%s", found_storey(lv.level).c_str());
  rl.text(1, "%s", sj("Ｘ"));
  rl.text(2, "%s", result_num("%8.3f", result_at<float>(lv, 36)).c_str());
  rl.text(3, "%s", result_num("%8.4f", result_at<float>(lv, 28)).c_str());
  rl.text(4, "%s", result_num("%10.5f", result_at<float>(lv, 52)).c_str());
  rl.text(5, "%s", sj("Ｙ"));
  rl.text(6, "%s", result_num("%8.3f", result_at<float>(lv, 40)).c_str());
  rl.text(7, "%s", result_num("%8.4f", result_at<float>(lv, 32)).c_str());
  rl.text(8, "%s", result_num("%10.5f", result_at<float>(lv, 56)).c_str());
}

template <class Level>
int eccentricities(result_list& rl, int file) {
  return found_each<Level>(rl, file, [&](const Level& lv, int32_t) { eccentricity_line(rl, lv); });
}

// With a method other than 0 the item is built without lines and returns 0, so it does not count
// as a failure. The strip footings have no such condition.
int mat_eccentricity(result_list& rl) {
  if (mat_method() != 0) return 0;
  return eccentricities<kw_beta_rec>(rl, WF_KW_BETA);
}
int strip_eccentricity(result_list& rl) { return eccentricities<kw_betan_rec>(rl, WF_KW_BETAN); }

// ---- 173, 178: the zones of each level ------------------------------------------------------

// Zone fields 0-10 of item 173 (mat: "片" or "床" labels) and 178 (strip: numbers only) of
// a zone record of either layout on lattice level `level`.
template <class Zone>
void zone_line(result_list& rl, const Zone& z, int16_t level, int32_t c, bool mat, bool detail) {
  // The storey comes from the level number the caller passes. The count c starts at 0 and is
  // printed from 1.
  rl.text(0, "%s", found_storey(level).c_str());
  if (mat)
    rl.text(1, "%s%-3d", result_at<uint8_t>(z, 580) == 1 ? sj("片") : sj("床"), c + 1);
  else
    rl.text(1, " %3d", c + 1);
  // Lengths are stored as whole millimetres and printed in metres: 1250 gives 1.250.
  rl.text(2, "%s", metres("%6.3f", result_at<int32_t>(z, 552)).c_str());
  rl.text(3, "%s", metres("%6.3f", result_at<int32_t>(z, 556)).c_str());
  rl.real(4, result_at<float>(z, 524));
  // Without detail the line ends at field 4, and fields 5-10, the centre and the moment and
  // pressure values, are not written.
  if (!detail) return;
  rl.text(5, "%s ", metres("%8.3f", result_at<int32_t>(z, 528)).c_str());
  rl.text(6, "%s ", metres("%8.3f", result_at<int32_t>(z, 532)).c_str());
  for (int i = 0; i < 4; ++i) rl.real(7 + i, result_at<float>(z, 536 + 4 * static_cast<size_t>(i)));
}

// Prints the zones of each level followed by its total line. found_levels drives the walk and the
// two callbacks write the lines; a false from either one, given when the list is full, ends the
// whole walk.
template <class Level, class ZoneRec>
int zone_lists(result_list& rl, int level_file, int zone_file, bool mat) {
  // The strip list has the detail columns whatever the method; as mat is tested first, it does not
  // load the representative data for this choice.
  const bool detail = !mat || mat_method() == 0;
  // The count lives outside the callbacks and goes back to 0 in the end callback, so the numbering
  // starts again at each level. It counts printed lines, not list entries: if the second of three
  // zones cannot be read, the others are numbered 1 and 2.
  int32_t c = 0;
  // The false asks for every readable zone, including those whose first byte is 0. The lists of
  // items 174 and 605 pass true and leave these out.
  found_levels<Level, ZoneRec>(
      rl, level_file, zone_file, false,
      [&](const Level&, const ZoneRec& z, int32_t) {
        if (!rl.room()) return false;
        zone_line(rl, z, result_at<int16_t>(z, 4), c++, mat, detail);
        rl.next();
        return true;
      },
      [&](const Level& lv, int32_t) {
        c = 0;
        if (!rl.room()) return false;
        rl.text(0, "%s", sj("合 計 "));
        for (int k = 1; k <= 3; ++k) rl.text(k, "      ");
        rl.real(4, result_at<float>(lv, 16));
        if (detail) {
          rl.text(5, "%9s", "");
          rl.text(6, "%9s", "");
          // The level's totals for fields 7-10 lie in two separate pairs of floats, at 20 and 24
          // and at 44 and 48, so they cannot be read in one run as the zone's values are.
          const size_t at[4] = {20, 24, 44, 48};
          for (int i = 0; i < 4; ++i) rl.real(7 + i, result_at<float>(lv, at[i]));
        }
        rl.next();
        return true;
      });
  return 0;
}

int mat_zones(result_list& rl) { return zone_lists<kw_beta_rec, kw_bts_rec>(rl, WF_KW_BETA, WF_KW_BTS, true); }
int strip_zones(result_list& rl) { return zone_lists<kw_betan_rec, kw_btsn_rec>(rl, WF_KW_BETAN, WF_KW_BTSN, false); }

// ---- 174, 605: zones, column points and totals ----------------------------------------------

// The column or load points of a lattice level: the records of `file` whose level is `level`.
template <class Fn>
void level_points(result_list& rl, int file, int16_t level, Fn fn) {
  // The file is searched from its start for every level, so the points need not be sorted by
  // level; within a level they keep the file order. A false from fn stops the search, but the
  // caller is not told, which is why the callers keep a flag of their own.
  for (int32_t t = 0; t < wfc_rcnt(file); ++t) {
    kw_btb_rec b{};
    if (view_read(file, t, b) < 0) {
      rl.skip(file, t, "cannot be read");
      continue;
    }
    if (b.z == level && !fn(b)) return;
  }
}

// Prints for each level its used zones, then its column points, then the total. The zones come
// first because the points and the total are written in the end callback, which runs after the
// last zone of the level.
int mat_points(result_list& rl) {
  const bool detail = mat_method() == 0;
  int32_t c = 0;
  found_levels<kw_beta_rec, kw_bts_rec>(
      rl, WF_KW_BETA, WF_KW_BTS, true,
      [&](const kw_beta_rec&, const kw_bts_rec& z, int32_t) {
        if (!rl.room()) return false;
        rl.text(0, "%s", found_storey(z.level).c_str());
        rl.text(1, "%s%-3d", z.side_panel == 1 ? sj("片") : sj("床"), ++c);
        rl.text(2, "%s", result_num("%7.2f", z.A).c_str());
        rl.text(3, "%s", metres("%7.3f", z.unit_load).c_str());
        rl.real(4, z.W);
        // The variable q is the field of the ground pressure: 5 right after the load without the
        // eccentricity columns, 10 with them. In the detailed form field 9 belongs to the pressure
        // of the column points, so a zone leaves it blank and a point leaves field 10 blank.
        int q = 5;
        if (detail) {
          rl.text(5, "%s", metres("%8.3f", z.cx).c_str());
          rl.text(6, "%s", metres("%8.3f", z.cy).c_str());
          rl.real(7, z.Wx);
          rl.real(8, z.Wy);
          rl.text(9, "      ");
          q = 10;
        }
        rl.text(q, "%s", result_num("%9.3f", z.ground).c_str());
        rl.next();
        return true;
      },
      [&](const kw_beta_rec& lv, int32_t) {
        c = 0;
        bool full = false;
        level_points(rl, WF_KW_BTB, lv.level, [&](const kw_btb_rec& b) {
          // The assignment sets the flag and its negation returns false, which stops level_points.
          // Without the flag the code after the search could not tell a full list from the end of
          // the points.
          if (!rl.room()) return !(full = true);
          rl.text(0, "%s", found_storey(b.z).c_str());
          rl.text(1, "%-4d", b.load_rec + 1);
          rl.text(2, "     ");
          rl.text(3, "     ");
          rl.real(4, b.N);
          if (detail) {
            rl.text(5, "%s", metres("%8.3f", b.X).c_str());
            rl.text(6, "%s", metres("%8.3f", b.Y).c_str());
            rl.real(7, b.NX);
            rl.real(8, b.NY);
            rl.text(9, "%s", result_num("%9.3f", b.pressure).c_str());
            rl.text(10, "      ");
          }
          rl.next();
          return true;
        });
        if (full || !rl.room()) return false;
        rl.text(0, "%s", sj("合 計"));
        for (int k = 1; k <= 3; ++k) rl.text(k, "     ");
        rl.real(4, lv.W);
        int q = 5;
        if (detail) {
          rl.text(5, "       ");
          rl.text(6, "       ");
          rl.real(7, lv.WX);
          rl.real(8, lv.WY);
          rl.text(9, "      ");
          q = 10;
        }
        rl.text(q, "      ");
        rl.next();
        return true;
      });
  return 0;
}

// The same sequence as mat_points, with the footing's ksl number in field 2 moving the later
// fields on by one. There is no short form: the eccentricity columns are written for every method.
int strip_points(result_list& rl) {
  int32_t c = 0;
  found_levels<kw_betan_rec, kw_btsn_rec>(
      rl, WF_KW_BETAN, WF_KW_BTSN, true,
      [&](const kw_betan_rec&, const kw_btsn_rec& f, int32_t) {
        if (!rl.room()) return false;
        rl.text(0, "%s", found_storey(f.z).c_str());
        rl.text(1, "%s%-3d", sj("ﾌｰﾁﾝｸﾞ"), ++c);
        rl.text(2, "%4d", f.ksl);
        rl.text(3, "%s", result_num("%7.2f", f.A).c_str());
        rl.text(4, "%s", metres("%7.3f", f.w).c_str());
        rl.real(5, f.Wf);
        rl.text(6, "%s", metres("%8.3f", f.Xc).c_str());
        rl.text(7, "%s", metres("%8.3f", f.Yc).c_str());
        rl.real(8, f.WX);
        rl.real(9, f.WY);
        rl.text(10, "      ");
        rl.text(11, "%s", result_num("%9.3f", f.pressure).c_str());
        rl.next();
        return true;
      },
      [&](const kw_betan_rec& lv, int32_t) {
        c = 0;
        bool full = false;
        // The points come from a separate file for the strip footings but have the same record
        // type as those of the mat, so level_points serves both.
        level_points(rl, WF_KW_BTBN, lv.level, [&](const kw_btb_rec& b) {
          if (!rl.room()) return !(full = true);
          rl.text(0, "%s", found_storey(b.z).c_str());
          rl.text(1, "%-4d", b.load_rec + 1);
          rl.text(2, "    ");
          rl.text(3, "     ");
          rl.text(4, "     ");
          rl.real(5, b.N);
          rl.text(6, "%s", metres("%8.3f", b.X).c_str());
          rl.text(7, "%s", metres("%8.3f", b.Y).c_str());
          rl.real(8, b.NX);
          rl.real(9, b.NY);
          rl.text(10, "%s", result_num("%9.3f", b.pressure).c_str());
          rl.text(11, "      ");
          rl.next();
          return true;
        });
        // The total line is written even when no footing of the level could be read.
        if (full || !rl.room()) return false;
        rl.text(0, "%s", sj("合 計"));
        rl.text(1, "     ");
        rl.text(2, "    ");
        rl.text(3, "     ");
        rl.text(4, "     ");
        rl.real(5, lv.W);
        rl.text(6, "       ");
        rl.text(7, "       ");
        rl.real(8, lv.WX);
        rl.real(9, lv.WY);
        rl.text(10, "      ");
        rl.text(11, "      ");
        rl.next();
        return true;
      });
  return 0;
}

// ---- 175: the direct footings ------------------------------------------------------------

// The bar text of a spacing: one size, or the two sizes of the representative data.
std::string bar_text(int8_t d1, int8_t d2, int32_t pitch) {
  // Examples: sizes 13 and 0 at 200 give "  D13@200", sizes 13 and 16 give "D13D16@200". The two
  // leading blanks of the short form keep the text from starting at the edge of the field.
  char buf[32];
  if (d2 < 1 || d2 == d1)
    std::snprintf(buf, sizeof buf, "  D%2d@%3d", d1, pitch);
  else
    std::snprintf(buf, sizeof buf, "D%2dD%2d@%3d", d1, d2, pitch);
  return buf;
}

int direct_footings(result_list& rl) {
  // The footings are read into memory once, because the list runs through them again for every
  // zone record. A footing that cannot be read is left out, so a position in this vector is not a
  // record number.
  std::vector<t_dkiso_rec> footings;
  const int32_t nd = std::max(wfc_rcnt(WF_T_DKISO), 0);
  if (!view_alloc_probe(static_cast<size_t>(nd) * sizeof(t_dkiso_rec) + 1)) {
    comp_logf("list of code %d: no memory for its %d footings\n", rl.code, nd);
    return 0;
  }
  for (int32_t r = 0; r < nd; ++r) {
    t_dkiso_rec d{};
    if (view_read(WF_T_DKISO, r, d) < 0) {
      rl.skip(WF_T_DKISO, r, "cannot be read");
      continue;
    }
    footings.push_back(d);
  }
  const ftkyopi_rec& rep = found_rep();
  // The zone records set the order of the lines, and footings are matched to them by ksl. A
  // footing without a zone record gets no line; several footings with the same ksl get one line
  // each, with the same number k + 1.
  for (int32_t k = 0; k < wfc_rcnt(WF_KW_BTSN); ++k) {
    kw_btsn_rec z{};
    if (view_read(WF_KW_BTSN, k, z) < 0) {
      rl.skip(WF_KW_BTSN, k, "cannot be read");
      continue;
    }
    for (const t_dkiso_rec& d : footings) {
      if (d.ksl != z.ksl) continue;
      if (!rl.room()) return 0;
      // Four places are needed although three are printed, because dkiso_bar_pitch also sets
      // pitch[3].
      int16_t s[4];
      dkiso_bar_pitch(rl, d, s);
      rl.text(1, "%3d", k + 1);
      rl.text(2, "%8s", found_name8(d.name).c_str());
      // This and the following arrays run in parallel: index 0 is the long-term case, 1 and 2 are
      // the short-term cases. Both short-term cases are checked against the same limit, kyopi[1].
      const char* label[3] = {sj("長期  "), sj("短期１"), sj("短期２")};
      const float block[3] = {d.NL[0], d.Ns[0][0], d.Ns[0][1]};
      const float sig[3] = {d.sig.long_term(0), d.sig.seismic(0, 0), d.sig.seismic(0, 1)};
      const float limit[3] = {d.kyopi[0], d.kyopi[1], d.kyopi[1]};
      const float net[3] = {d.sig_net.long_term(0), d.sig_net.seismic(0, 0), d.sig_net.seismic(0, 1)};
      const float M[3] = {d.M_long[0], d.M_seis[0][0], d.M_seis[0][1]};
      const float Q[3] = {d.Q_long[0], d.Q_seis[0][0], d.Q_seis[0][1]};
      const float bar[3] = {d.bar.long_term(0), d.bar.seismic(0, 0), d.bar.seismic(0, 1)};
      const float phi[3] = {d.phi.long_term(0), d.phi.seismic(0, 0), d.phi.seismic(0, 1)};
      // Case c takes the fields from 3 + 11 c (the long-term case has four more after 3).
      for (int c = 0; c < 3; ++c) {
        // The first field is 3, 18 or 29. The long-term case puts the footing's dimensions in 5-8
        // and goes on at 9, up to 17; the short-term cases go on two fields after their label and
        // end at 28 and 39. An added field in the long-term block would therefore need the
        // constant 7 raised as well.
        const int k0 = c == 0 ? 3 : 7 + 11 * c;
        rl.text(k0, "%s", label[c]);
        rl.real(k0 + 1, block[c]);
        int k1 = k0 + 2;
        if (c == 0) {
          rl.text(5, "%s", result_num("%6.3f", d.Bx).c_str());
          rl.text(6, "%s", result_num("%6.3f", d.By).c_str());
          rl.text(7, "%s", result_num("%6.3f", d.D[0]).c_str());
          rl.text(8, "%s", result_num("%6.3f", d.j[0]).c_str());
          k1 = 9;
        }
        rl.real(k1, sig[c]);
        // A pressure equal to the limit is still OK; NG needs a value strictly above it.
        rl.text(k1 + 1, "%s", sig[c] > limit[c] ? " NG" : " OK");
        rl.real(k1 + 2, limit[c]);
        rl.real(k1 + 3, net[c]);
        rl.real(k1 + 4, M[c]);
        rl.real(k1 + 5, Q[c]);
        rl.real(k1 + 6, bar[c]);
        rl.real(k1 + 7, phi[c]);
        rl.text(k1 + 8, "%s", bar_text(rep.slab_dia, rep.slab_dia2, s[c]).c_str());
      }
      rl.next();
    }
  }
  return 0;
}

}  // namespace

// Gives other list sources access to bar_text, which is local to this one, so that spacings read
// the same in every list that uses it.
std::string found_bar_text(int8_t d1, int8_t d2, int32_t pitch) { return bar_text(d1, d2, pitch); }

// Items 172 and 177, 173 and 178, and 174 and 605 are the mat and strip forms of the same list;
// the first two pairs share their line routines, so a change there affects both.
void found_pressure_bind() {
  found_case_bind(172, mat_eccentricity);
  found_case_bind(173, mat_zones);
  found_case_bind(174, mat_points);
  found_case_bind(175, direct_footings);
  found_case_bind(177, strip_eccentricity);
  found_case_bind(178, strip_zones);
  found_case_bind(605, strip_points);
}
