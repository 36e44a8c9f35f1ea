// The foundation input lists: the foundation list with its load items (63), the pile list
// with the master's names and its size entries (64), the pile counts (65), the horizontal
// force groups (66), the representative data (68), the footing types (69), the grade beam
// data (77) and the access openings (216). A line per record in file order, numbered by its
// record; a record that cannot be read gives no line.
#include <cstring>
#include <memory>
#include <string>

#include "common/afile/pmas.h"
#include "common/recfile/records/pile.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "viewer/lists/found_list.h"
#include "viewer/lists/rawrec.h"

namespace {

// Item 77: the grade beam data.
int grade_beam_data(result_list& rl) {
  return found_each<kmm_rec>(rl, WF_KMM, [&](const kmm_rec& m, int32_t r) {
    rl.text(0, "%3d", r + 1);
    rl.text(1, "%s", found_name8(m.name).c_str());
    rl.int16(2, m.spans);
    rl.int16(3, m.kslist[0]);
    rl.int16(4, m.kslist[1]);
    rl.real(5, result_at<float>(m, 16));
    for (int i = 0; i < 3; ++i) rl.real(6 + i, m.m_long[i]);
    rl.real(9, m.m_seismic[0]);
    rl.real(10, m.m_seismic[1]);
    rl.real(11, m.arm);
    rl.text(12, "%s", m.res_40[0] != 0 ? sj(" する ") : sj("しない"));
  });
}

// Item 65: the pile counts.
int pile_counts(result_list& rl) {
  return found_each<ftpind_rec>(rl, WF_FTPIND, [&](const ftpind_rec& p, int32_t r) {
    rl.text(0, "%3d", r + 1);
    rl.text(1, "%4d", p.total);
    rl.text(2, "%4d", p.resisting[0]);
    rl.text(3, "%4d", p.resisting[1]);
  });
}

// Item 66: the named groups of KST, numbered within their record; unused entries ("Unused",
// or "UN", the unset text the input program's sheet writes) and entries that begin with two
// blanks are not listed.
int horizontal_groups(result_list& rl) {
  for (int32_t r = 0; r < wfc_rcnt(WF_KST); ++r) {
    kst_rec k{};
    if (view_read(WF_KST, r, k) < 0) {
      rl.skip(WF_KST, r, "cannot be read");
      continue;
    }
    for (int j = 0; j < KST_GROUPS; ++j) {
      const char* t = k.group[j].text;
      if (t[0] == 0 || (t[0] == 'U' && (t[1] == 'n' || t[1] == 'N')) || (t[0] == ' ' && t[1] == ' ')) continue;
      if (!rl.room()) return 0;
      rl.text(0, "%3d", j + 1);
      rl.text(1, "%s", result_name(k.group[j].text).c_str());
      rl.real(2, k.force[j][0]);
      rl.real(3, k.force[j][1]);
      rl.next();
    }
  }
  return 0;
}

// "%2d : name" of master record n of file `file`; nothing when it cannot be read.
void master_field(result_list& rl, int k, int file, int32_t n, size_t width) {
  std::string name;
  if (found_master_name(file, n, width, name)) rl.text(k, "%2d : %s", n, name.c_str());
}

// Item 68: the representative data, which it also loads as the copy the later lists read.
int representative(result_list& rl) {
  if (found_rep_load() < 0) return 0;
  const ftkyopi_rec& f = found_rep();
  if (!rl.room()) return 0;
  rl.real(0, f.load);
  rl.real(1, f.depth + 0.0001);
  rl.real(2, f.gamma);
  rl.real(3, f.fe);
  rl.real(4, f.fe_short);
  master_field(rl, 5, WF_MCONC, f.conc, sizeof(mconc_rec::name));
  master_field(rl, 6, WF_MTETSU, f.bar, sizeof(mtetsu_rec::name));
  rl.text(7, "D %2d", f.bar_size[0]);
  rl.text(8, "D %2d", f.bar_size[1]);
  rl.real(9, f.mat_cover);
  rl.real(10, f.value_24);
  rl.real(11, f.pile_alpha);
  rl.text(12, "D %2d", f.slab_dia);
  rl.text(13, "D %2d", f.slab_dia2);
  rl.text(14, " %3d", f.slab_pitch * 10);
  rl.text(15, "%s", f.drop_tension == 1 ? sj("する") : sj("しない"));
  rl.text(16, "   %4.2f", static_cast<double>(f.mat_alpha));
  const char* method = f.mat_method == 1   ? sj("べた基礎区画毎の接地圧(区画周りの部材重量／面積)")
                       : f.mat_method == 2 ? sj("べた基礎全体の平均接地圧(全体重量／全体面積)")
                                           : sj("べた基礎区画ごとに偏心を考慮した接地圧");
  rl.text(17, "%s", method);
  rl.text(18, "%s", f.slab_support != 0 ? sj("４辺固定") : sj("自動認識"));
  rl.next();
  return 0;
}

// Item 69: the footing types with their concrete and bar masters; a type whose master
// cannot be read is left out.
int footing_types(result_list& rl) {
  for (int32_t r = 0; r < wfc_rcnt(WF_FTFTIN); ++r) {
    ftftin_rec f{};
    if (view_read(WF_FTFTIN, r, f) < 0) {
      rl.skip(WF_FTFTIN, r, "cannot be read");
      continue;
    }
    std::string conc, bar;
    if (!found_master_name(WF_MCONC, f.conc, sizeof(mconc_rec::name), conc) ||
        !found_master_name(WF_MTETSU, f.steel, sizeof(mtetsu_rec::name), bar)) {
      rl.skip(WF_FTFTIN, r, "its concrete or bar master cannot be read");
      continue;
    }
    if (!rl.room()) break;
    rl.text(0, "%3d", r + 1);
    rl.text(1, "%s", found_name8(f.name).c_str());
    rl.real(2, f.surcharge);
    rl.real(3, f.df + 0.0001);
    rl.real(4, f.gamma);
    rl.real(5, f.alpha);
    rl.text(6, "%s", conc.c_str());
    rl.text(7, "%s", bar.c_str());
    rl.text(8, "D%2d", f.bar_size);
    rl.text(9, "D%2d", f.bar_code2);
    rl.real(10, f.cover);
    rl.real(11, f.arm);
    rl.text(12, "%3d", f.divisions);
    rl.real(13, f.size_x);
    rl.real(14, f.size_y);
    rl.real(15, f.thick);
    rl.real(16, f.cantilever);
    rl.next();
  }
  return 0;
}

// ---- Item 64: the pile list ------------------------------------------------------------

// The remark of a pile list entry: its text at byte 16, cut to 36 bytes on a whole character.
std::string pile_remark(const ftpil_rec& p) {
  constexpr size_t kAt = 16, kField = 128, kShown = 36;
  const char* t = reinterpret_cast<const char*>(&p) + kAt;
  const size_t n = strnlen(t, kField);
  return std::string(t, plat_cp932_cut(t, n, kShown));
}

std::string bounded(const char* t, size_t n) { return std::string(t, strnlen(t, n)); }

// The blank widths of a size entry's fields 29-41 when the entry holds no size.
constexpr int kSizeBlank[13] = {8, 6, 9, 9, 8, 8, 8, 10, 12, 9, 7, 2, 2};

void size_entry(result_list& rl, const ftpil_rec& p, int j, bool whole) {
  const int k0 = 28 + 14 * j;
  rl.int16(k0, j + 1);
  const ftpil_size_rec& z = p.size[0][j];
  if (!(z.dia >= 0.00001f)) {
    for (int i = 0; i < 13; ++i) rl.text(k0 + 1 + i, "%*s", kSizeBlank[i], "");
    return;
  }
  const char* mark = p.fixed_size[0] == j + 1 ? "*" : " ";
  rl.text(k0 + 1, whole ? "%1s %6.0f" : "%1s %6.1f", mark, static_cast<double>(z.dia));
  rl.text(k0 + 2, "%s", result_num(whole ? "%6.0f" : "%6.1f", z.dia2).c_str());
  rl.text(k0 + 3, "%s", found_given("%9.1f", z.ra_long).c_str());
  rl.text(k0 + 4, "%s", found_given("%9.1f", z.ra_short).c_str());
  rl.text(k0 + 5, "%s", result_num("%8.3f", z.spacing).c_str());
  rl.text(k0 + 6, "%s", result_num("%8.3f", z.edge).c_str());
  rl.text(k0 + 7, "%s", result_num("%8.1f", z.e_conc).c_str());
  rl.text(k0 + 8, "%s", result_num("%10.1f", z.area).c_str());
  rl.text(k0 + 9, "%s", result_num("%12.1f", z.inertia).c_str());
  rl.text(k0 + 10, "%s", result_num("%9.2f", z.e0).c_str());
  rl.text(k0 + 11, "%s", result_num("%7.2f", z.kh).c_str());
  rl.text(k0 + 12, "%2d", z.bar_mid);
  rl.text(k0 + 13, "%2d", z.bar_head);
}

int pile_list(result_list& rl) {
  // The guideline record of the pile master the entries name, read once per master number.
  std::unique_ptr<pmas_rec> master;
  int32_t master_no = -1;
  if (view_alloc_probe(sizeof(pmas_rec))) master = std::make_unique<pmas_rec>();
  if (!master) {
    comp_logf("list of code %d: no memory for the pile master record\n", rl.code);
    return -1;
  }
  for (int32_t r = 0; r < wfc_rcnt(WF_FTPIL); ++r) {
    ftpil_rec p{};
    if (view_read(WF_FTPIL, r, p) < 0) {
      rl.skip(WF_FTPIL, r, "cannot be read");
      continue;
    }
    if (p.name[0] == 0) continue;
    if (!rl.room()) break;
    const int32_t m = p.master;
    const int t = p.group[0];
    if (m != master_no) {
      // A master that cannot be read leaves the guideline's texts empty.
      if (m < 1 || view_read(WF_SISIN_MAST, m - 1, *master) < 0) std::memset(master.get(), 0, sizeof(pmas_rec));
      master_no = m;
    }
    rl.text(0, "%s%3d          %s : %s", sj("リストNo="), r + 1, sj("リスト名称"), found_name8(p.name).c_str());
    rl.text(1, "%s", bounded(master->gl_name, sizeof master->gl_name).c_str());
    if (t >= 1 && t <= PMAS_GROUPS) {
      const pmas_kind& g = master->groups[t - 1];
      rl.text(2, "%s", bounded(g.kind_name, sizeof g.kind_name).c_str());
      rl.text(3, "%8s  %2d", bounded(g.kind_subname, sizeof g.kind_subname).c_str(), p.entry[0]);
    } else {
      rl.text(2, "%s", "");
      rl.text(3, "%8s  %2d", "", p.entry[0]);
    }
    rl.text(4, "%s", pile_remark(p).c_str());
    rl.real(5, p.ls);
    rl.real(6, p.length);
    const uint8_t cast = p.conc_reduced;
    if (cast <= 1) rl.text(7, "%s", cast == 0 ? sj("打設なし") : sj("打設あり"));
    rl.real(8, p.spacing);
    rl.real(9, p.qu);
    rl.real(10, p.head_fixity);
    rl.text(11, "%2d", p.res_197);
    rl.text(12, "%2d", p.bar_steel);
    rl.real(13, p.edge);
    rl.real(14, p.lc);
    if (p.tip >= 0 && p.tip <= 2) rl.text(15, "%s", p.tip == 0 ? sj("自由") : p.tip == 1 ? sj("ピン") : sj("固定"));
    rl.real(16, p.cover);
    rl.real(17, p.adjacent_reduce);
    rl.real(18, p.nh10);
    rl.real(19, result_at<float>(p, 204));
    rl.real(20, p.bar_ratio_min);
    rl.real(21, p.single_reduce);
    rl.real(22, p.lh);
    rl.text(23, "%s", p.conc_kgf == 0 ? sj(" ｾﾝﾀｰ式 ") : sj("認定工法"));
    rl.real(24, p.tip_n);
    rl.text(25, "%3d", p.res_199);
    rl.text(26, "%s", p.route == 0 ? sj("ルートＡ") : sj("ルートＢ"));
    rl.real(27, p.ns);
    // Whole numbers for the pile types of whole-millimetre sizes (1, 2 and 8).
    const bool whole = t == 1 || t == 2 || t == 8;
    for (int j = 0; j < FTPIL_SIZES; ++j) size_entry(rl, p, j, whole);
    rl.next();
  }
  return 0;
}

// ---- Item 63: the foundation list --------------------------------------------------------

// The template field of load-item slot i (0-39) with the pile columns shifted out by s.
int load_slot_field(int i, int s) {
  if (i < 4) return 3 + i;
  if (i < 8) return 15 + (i - 4) - s;
  return 21 + (i - 8) - s;
}

// The field count that lays out the load items up to slot m: 21, then four more per four
// slots, 53 at most.
int16_t load_field_count(int m) {
  if (m <= 8) return 21;
  const int extra = (m - 8 + 3) / 4;
  return static_cast<int16_t>(std::min(21 + 4 * extra, 53));
}

int foundation_list(result_list& rl) {
  // The pile columns are laid out when a named entry is a pile foundation.
  int s = 2;
  for (int32_t r = 0; r < wfc_rcnt(WF_KSLIST); ++r) {
    kslist_rec e{};
    if (view_read(WF_KSLIST, r, e) == 0 && e.name[0] != 0 && e.found_kind == 0) {
      s = 0;
      break;
    }
  }
  int m = 0;
  for (int32_t r = 0; r < wfc_rcnt(WF_KSLIST); ++r) {
    kslist_rec e{};
    if (view_read(WF_KSLIST, r, e) < 0) {
      rl.skip(WF_KSLIST, r, "cannot be read");
      continue;
    }
    if (e.name[0] == 0) continue;
    if (!rl.room()) break;
    rl.text(0, "%3d", r + 1);
    rl.text(1, "%s", found_name8(e.name).c_str());
    // A direct foundation has no pile; the middle of the element is a mark, not a distance.
    if (e.found_kind != 0)
      rl.text(2, "%5s", "");
    else if (e.pile_pos == KSLIST_MIDDLE)
      rl.text(2, "%5s", sj("中央"));
    else
      rl.text(2, "%5d", e.pile_pos);
    for (int i = 0; i < 40; ++i) {
      if (e.column[i] == 0) continue;
      rl.text(load_slot_field(i, s), "%4d %5.1f", e.column[i], static_cast<double>(e.percent[i]));
      m = std::max(m, i + 1);
    }
    if (s == 0 && e.found_kind == 0) {
      std::string pile;
      if (found_master_name(WF_FTPIL, e.grp, 8, pile)) rl.text(7, "%s", pile.c_str());
      ftpind_rec c{};
      if (e.s_ahon > 0 && view_read(WF_FTPIND, e.s_ahon - 1, c) == 0 && static_cast<uint8_t>(c.total) != 0)
        rl.text(8, "%3d", e.s_ahon);
    }
    std::string footing;
    if (found_master_name(WF_FTFTIN, e.ftftin, 8, footing)) rl.text(9 - s, "%s", footing.c_str());
    rl.real(10 - s, e.force[0]);
    rl.real(11 - s, e.force[1]);
    rl.real(12 - s, e.base_load);
    rl.text(13 - s, "%s", e.found_kind != 0 ? sj("直接基礎") : sj(" 杭基礎 "));
    rl.text(14 - s, "%s", e.teigen != 0 ? sj("あり") : sj("なし"));
    rl.real(19 - s, e.force[2]);
    rl.real(20 - s, e.force[3]);
    rl.next();
  }
  // The page lays out the fields up to the highest load item in use.
  rl.page->nfld = std::min<int16_t>(load_field_count(m), static_cast<int16_t>(rl.page->fld.size()));
  return 0;
}

// ---- Item 216: the access openings --------------------------------------------------------

int access_openings(result_list& rl) {
  found_grades g = found_grades_read();
  for (int32_t r = 0; r < wfc_rcnt(WF_JINTSU); ++r) {
    jintsu_rec j{};
    if (view_read(WF_JINTSU, r, j) < 0) {
      comp_logf("list of code %d: record %d of JINTSU cannot be read: the list ends\n", rl.code, r);
      return -1;
    }
    if (j.name[0] == 0) continue;
    if (!rl.room()) break;
    rl.int16(0, r + 1);
    rl.text(1, "%s", result_name(j.name).c_str());
    rl.text(2, "%d", j.pos);
    rl.text(3, "%d", j.width);
    rl.text(4, "%d", j.height);
    for (int face = 0; face < 2; ++face)
      for (int grp = 0; grp < 2; ++grp) {
        if (grp == 1 && j.bar_count[face][1] == 0) continue;
        rl.text(5 + 2 * face + grp, "%d-D%d(%s)", j.bar_count[face][grp], j.bar_size[face][grp],
                g.of(rl, j.bar_mat[face][grp]).c_str());
      }
    rl.text(9, "%d", j.deduct2);
    rl.text(10, "%d", j.width_o);
    rl.next();
  }
  return 0;
}

}  // namespace

void found_inputs_bind() {
  found_case_bind(63, foundation_list);
  found_case_bind(64, pile_list);
  found_case_bind(65, pile_counts);
  found_case_bind(66, horizontal_groups);
  found_case_bind(68, representative);
  found_case_bind(69, footing_types);
  found_case_bind(77, grade_beam_data);
  found_case_bind(216, access_openings);
}
