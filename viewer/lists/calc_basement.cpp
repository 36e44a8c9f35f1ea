// The basement box chapters from BOX_OUTPUT and the box input BOX_INP: the design of each box
// with its totals and a column per wall and slab (737), the simplified slab calculation (738),
// the support reactions against the allowable bearing (739) and the sliding check (740).
#include <cmath>
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_special.h"

namespace {

// Number of cells, not of valid entries: basement_list always writes this many, filling unused
// ones with blanks, so the three entry lines keep their width. Entries beyond it are cut off and
// logged.
constexpr int kEntryCells = 10;  // entries of the box input shown by 737

// The star or the single blank takes the column after the seven characters of f72. The rows that
// append a mark therefore have eight blanks as filler and an empty separator.
const char* mark_text(int8_t m) {
  switch (m) {
    case 2:
      return "*";
    case 3:
      return "    ";
    default:
      return " ";
  }
}

// Slot 0 is a valid index that gives blanks. A kind outside 0 to 6 gives an empty string instead
// of reading past the table.
const char* member_name(int16_t k) {
  static const char* const kText[7] = {"    ", "左壁", "中壁", "右壁", "頂版", "中版", "底版"};
  return k >= 0 && k <= 6 ? sj(kText[k]) : "";
}

std::string num(const char* fmt, double v) { return result_num(fmt, v); }

// The member columns of a box kind: group 0 holds members 0 to c - 1, group 1 members c to
// e - 1; c 0 for a kind without a layout.
struct layout {
  int c = 0, e = 0;
};
// Kind 3, for example, gives {7, 10}: members 0 to 6 in group 0 and 7 to 9 in group 1. An e of 0
// means there is no second group, and an unknown kind gives zeros for both.
layout layout_of(int16_t kind) {
  switch (kind) {
    case 1:
      return {4, 0};
    case 2:
      return {7, 0};
    case 3:
      return {7, 10};
    case 4:
      return {7, 13};
    default:
      return {};
  }
}

// The box input record that a result names; false (and zeroed) when it cannot be read.
bool box_input(const box_output_rec& o, box_inp_rec& in) {
  in = box_inp_rec{};
  // list_no counts from 1 while the read takes an index from 0, hence the - 1. The range test runs
  // first, so a 0 or a number past the record count never reaches the read.
  return o.list_no >= 1 && o.list_no <= wfc_rcnt(WF_BOX_INP) && view_read(WF_BOX_INP, o.list_no - 1, in) >= 0;
}

// ---- 737 ---------------------------------------------------------------------------------

int32_t truncated(double v) { return result_trunc(v); }

// The 0.1 keeps the truncation from losing a unit to float rounding: a d1 of 1.3 held as
// 1.29999995 gives 12.9999995, which would be cut to 12, but with the 0.1 it becomes D13.
std::string bar(const box_design_rec& m, int16_t pitch) {
  char buf[32];
  plat_snprintf(buf, sizeof buf, "D%2d@%s", truncated(m.d1 * 10.0 + 0.1), result_pitch(pitch, 3, true).c_str());
  return buf;
}

// One row of the member columns: the cell of a member (blanks when the slot holds no member),
// a separator after every cell but the last.
struct member_row {
  // Must be as wide as the text that cell returns, since it takes its place when the slot is
  // empty. Filler and separator add up to eight columns in each row of kRows, which keeps the
  // members below one another.
  const char* blank;
  const char* sep;
  // A plain function pointer, so the lambdas in kRows cannot capture anything; whatever a cell
  // needs has to come from the member record.
  std::string (*cell)(const box_design_rec&);
};

std::string f72(double v) { return num("%7.2f", v); }
std::string d5(double v) {
  char buf[16];
  plat_snprintf(buf, sizeof buf, "%5d", truncated(v));
  return buf;
}
// Takes the larger size of the two end values and drops the sign: -12.5 and 8 give 12.50.
std::string max_abs(float a, float b) { return f72(std::max(std::fabs(a), std::fabs(b))); }

// The position in this table decides the output field, so moving or inserting a row shifts all
// later fields. Rows 0 to 11 hold dimensions and forces, 12 to 16 and 17 to 21 the _req and _sug
// values for index 0 and 1, 22 to 28 and 29 to 35 the _given values with their judgements for
// index 0 and 1. The loop in basement_member_rows calls all 36, so a missing initialiser would
// leave a null function pointer.
const member_row kRows[36] = {
    {"    ", "    ",
     [](const box_design_rec& m) {
       char b[16];
       plat_snprintf(b, sizeof b, "  %-2d", m.group2);
       return std::string(b);
     }},
    {"     ", "   ", [](const box_design_rec& m) { return std::string(" ") + member_name(m.kind); }},
    {"     ", "   ", [](const box_design_rec& m) { return d5(m.len * 1000.0); }},
    {"     ", "   ", [](const box_design_rec& m) { return d5(m.d_total * 1000.0 + 0.1); }},
    {"     ", "   ", [](const box_design_rec& m) { return d5(m.dt * 1000.0 + 0.1); }},
    {"     ", "   ", [](const box_design_rec& m) { return d5(m.d * 1000.0 + 0.1); }},
    {"     ", "   ", [](const box_design_rec& m) { return d5(m.j * 1000.0 + 0.1); }},
    {"       ", " ", [](const box_design_rec& m) { return max_abs(m.m_i, m.m_j); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.m_mid); }},
    {"       ", " ", [](const box_design_rec& m) { return max_abs(m.q_i, m.q_j); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.q_mid); }},
    {"        ", "", [](const box_design_rec& m) { return f72(m.delta * 10.0) + mark_text(m.defl_judge); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.phi_req[0] * 10.0); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.at_req[0]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.pt_req[0] * 100.0); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.x_req[0]); }},
    {"       ", " ", [](const box_design_rec& m) { return bar(m, m.pitch_sug[0]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.phi_req[1] * 10.0); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.at_req[1]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.pt_req[1] * 100.0); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.x_req[1]); }},
    {"       ", " ", [](const box_design_rec& m) { return bar(m, m.pitch_sug[1]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.phi_given[0] * 10.0); }},
    {"        ", "", [](const box_design_rec& m) { return f72(m.tau_a[0] * 1000.0) + mark_text(m.bond_judge[0]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.at_given[0]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.pt_given[0] * 100.0); }},
    {"       ", " ", [](const box_design_rec& m) { return bar(m, m.pitch_given[0]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.ma[0]); }},
    {"        ", "", [](const box_design_rec& m) { return f72(m.m_ma[0]) + mark_text(m.mma_judge[0]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.phi_given[1] * 10.0); }},
    {"        ", "", [](const box_design_rec& m) { return f72(m.tau_a[1] * 1000.0) + mark_text(m.bond_judge[1]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.at_given[1]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.pt_given[1] * 100.0); }},
    {"       ", " ", [](const box_design_rec& m) { return bar(m, m.pitch_given[1]); }},
    {"       ", " ", [](const box_design_rec& m) { return f72(m.ma[1]); }},
    {"        ", "", [](const box_design_rec& m) { return f72(m.m_ma[1]) + mark_text(m.mma_judge[1]); }},
};

// The 36 member rows of group g into fields 11 + 2 row + g of the line.
void basement_member_rows(result_list& rl, const box_output_rec& o, int g, layout lo) {
  // Half-open range s to t. For kind 4, group 0 runs over members 0 to 6 and group 1 over 7 to 12.
  const int s = g == 0 ? 0 : lo.c, t = g == 0 ? lo.c : lo.e;
  for (int r = 0; r < 36; ++r) {
    std::string row;
    for (int k = s; k < t; ++k) {
      const box_design_rec& m = o.design[k];
      // A group2 of 0 marks an empty slot. It still gets its blanks, or the members after it would
      // slide into the wrong column.
      row += m.group2 == 0 ? std::string(kRows[r].blank) : kRows[r].cell(m);
      if (k < t - 1) row += kRows[r].sep;
    }
    // The two groups interleave: row 0 goes to fields 11 and 12, row 35 to fields 81 and 82.
    // Without a second group the even fields are not written.
    rl.text(11 + 2 * r + g, "%s", row.c_str());
  }
}

int basement_list(result_list& rl) {
  return box_each(true, [&rl](int32_t i, const box_output_rec& box) {
    const box_output_rec* o = &box;
    if (!rl.room()) return false;
    const layout lo = layout_of(o->spans);
    if (lo.c == 0)
      comp_logf("list of code %d: box %d is of kind %d, which has no member columns\n", rl.code, i, o->spans);
    // A master that cannot be read gives an empty name, never the name of the box before.
    const std::string conc = master_name<mconc_rec>(WF_MCONC, o->mconc);
    const std::string steel = master_name<mtetsu_rec>(WF_MTETSU, o->mtetsu);
    box_inp_rec in{};
    // The result is ignored on purpose of the layout: a box without readable input is still
    // listed, with its input values as zeros, whereas 738, 739 and 740 pass over such a box.
    box_input(*o, in);
    rl.text(0, "     %s", result_name(o->name).c_str());
    // Only a stress_set of 2 selects the short-term heading; any other value, including the 0 of a
    // zeroed input record, gives the long-term one.
    rl.text(1, in.stress_set == 2 ? sj("     %s　［ 短 期 ］") : sj("     %s　［ 長 期 ］"),
            result_name(o->title).c_str());
    // ft and fa are taken from member 0 alone and printed once for the whole box.
    rl.text(2, "     %s    %s    %s %s", conc.c_str(), steel.c_str(), num("%8.2f", o->design[0].ft).c_str(),
            num("%8.2f", o->design[0].fa).c_str());
    rl.text(3, " %s%s%s%s ", num("%9.0f", in.dead_top).c_str(), num("%9.0f", in.dead_bottom).c_str(),
            num("%9.0f", in.live_top).c_str(), num("%9.0f", in.live_bottom).c_str());
    rl.text(4, " %s%s%s%s%s%s", num("%9.0f", in.gamma_s * 1000.0).c_str(), num("%9.0f", in.gamma_w * 1000.0).c_str(),
            num("%9.0f", in.gamma_c * 1000.0).c_str(), num("%9.2f", in.k0).c_str(), num("%9.2f", in.hs_left).c_str(),
            num("%9.2f", in.hw_left).c_str());
    // The count comes from the record and is limited before it controls the loop: 12 becomes 10
    // and -1 becomes 0, each with a log line.
    int entries = in.points;
    if (entries < 0 || entries > kEntryCells) {
      comp_logf("list of code %d: box %d has %d entries, %d are shown\n", rl.code, i, entries,
                entries < 0 ? 0 : kEntryCells);
      entries = entries < 0 ? 0 : kEntryCells;
    }
    std::string cells = " ", first = " ", second = " ";
    for (int k = 0; k < kEntryCells; ++k) {
      if (k < entries) {
        const box_point_rec& p = in.point[k];
        // Two columns for the place, preceded by a space and followed by a colon, then five for x
        // make nine, the same width as the %9.0f cells of the two lines below.
        cells += std::string(" ") + (p.on_bottom == 0 ? sj("頂") : p.on_bottom == 1 ? sj("底") : "  ") + ":";
        cells += num("%5.2f", p.x);
        first += num("%9.0f", p.vertical * 1000.0);
        second += num("%9.0f", p.horizontal * 1000.0);
      } else {
        cells += std::string(4, ' ') + std::string(5, ' ');
        first += std::string(9, ' ');
        second += std::string(9, ' ');
      }
    }
    rl.text(5, "%s", cells.c_str());
    rl.text(6, "%s", first.c_str());
    rl.text(7, "%s", second.c_str());
    const box_envelope_row* env = o->envelope;
    auto four = [](double a, double b, double c, double d) {
      return " " + num("%9.0f", a * 1000.0) + num("%9.0f", b * 1000.0) + num("%9.0f", c * 1000.0) +
             num("%9.0f", d * 1000.0);
    };
    // The envelope rows are not printed in index order: 0 and 1 go to this field, 4 and 5 to the
    // next, and of row 3 only the maximum is used, next to the sigma and snow values.
    rl.text(8, "%s", four(env[0].max, env[0].min, env[1].max, env[1].min).c_str());
    rl.text(9, "%s", four(env[4].max, env[4].min, env[5].max, env[5].min).c_str());
    rl.text(10, "%s ", four(env[3].max, o->sigma_max, o->sigma_min, o->snow).c_str());
    // A kind without a layout has both bounds 0, so it skips the member rows but still produces a
    // line with the general fields.
    if (lo.c > 0) basement_member_rows(rl, *o, 0, lo);
    if (lo.e > 0) basement_member_rows(rl, *o, 1, lo);
    rl.next();
    return true;
  });
}

// ---- 738 ---------------------------------------------------------------------------------

int slab_list(result_list& rl) {
  static const char* const kPlace[4] = {"短辺 端部", "短辺 中央", "長辺 端部", "長辺 中央"};
  return box_each(false, [&rl](int32_t i, const box_output_rec& box) {
    const box_output_rec* o = &box;
    box_inp_rec in{};
    // Returning true passes over this box and lets the run go on with the next one; a box whose
    // depth is practically zero is treated like one without input.
    if (!box_input(*o, in) || in.depth < 0.0001f) return true;
    for (int w = 0; w < o->slabs; ++w) {
      const box_slab_rec& s = o->slab[w];
      for (int v = 0; v < 4; ++v) {
        // Room is asked for per line, not per slab, so the list can end between the four lines of
        // a slab.
        if (!rl.room()) return false;
        // Splits the line number into two indices in the order of kPlace: v = 2 gives p = 1 and q
        // = 0, the edge of the long side.
        const int p = v / 2, q = v % 2;  // side (short, long), position (edge, centre)
        rl.text(0, "   %s", result_name(o->name).c_str());
        rl.int16(1, i);
        if (s.kind == 6) rl.text(2, "%3d  %s", s.group, sj("底版"));
        if (s.kind == 4) rl.text(2, "%3d  %s", s.group, sj("頂版"));
        rl.int16(3, s.group);
        rl.text(4, "%s", sj(kPlace[v]));
        rl.real(5, s.ft);
        rl.real(6, s.fa);
        rl.real(7, s.d_print * 100.0);
        rl.real(8, s.dt * 100.0);
        rl.real(9, s.j * 100.0);
        rl.real(10, p == 0 ? s.lx : s.lyl);
        rl.real(11, s.w);
        rl.real(12, s.wx);
        // Moment, steel area and pitch differ by side and position, while q, phi and tau are held
        // per side only, so the edge and centre lines of a side repeat them.
        rl.real(13, s.m[p][q]);
        rl.real(14, s.q[p]);
        // Lengths here are scaled by 100, so the area takes the square of that factor.
        rl.real(15, s.at[p][q] * 10000.0);
        rl.real(16, s.phi[p] * 100.0);
        rl.real(17, s.tau[p]);
        // Without a second diameter the text names one bar, as in D13@; otherwise it names both,
        // as in D10D13@, followed by the pitch.
        if (s.d2 <= 0)
          rl.text(18, " D%2d@%s", s.d1, result_pitch(s.pitch[p][q], 3, true).c_str());
        else
          rl.text(18, "D%2dD%2d@%s", s.d1, s.d2, result_pitch(s.pitch[p][q], 3, true).c_str());
        rl.next();
      }
    }
    return true;
  });
}

// ---- 739 ---------------------------------------------------------------------------------

int support_list(result_list& rl) {
  return box_each(false, [&rl](int32_t i, const box_output_rec& box) {
    const box_output_rec* o = &box;
    box_inp_rec in{};
    if (!box_input(*o, in)) return true;
    const int n = o->ns;
    // Span k lies between supports k - 1 and k (spans 1 to n - 1).
    auto span = [&in](int k) -> double { return k >= 1 && k <= 4 ? in.span_len[k - 1] : 0.0; };
    for (int w = 0; w < n; ++w) {
      if (!rl.room()) return false;
      const box_reaction_rec& s = box_reaction(*o, w + 1);
      // Tributary length: half the adjoining span at an end support, half of both neighbours in
      // between. Spans of 4 and 6 with three supports give 2, 5 and 3.
      double a = 0;
      if (w == 0)
        a = span(1) / 2;
      else if (w == n - 1)
        a = span(w) / 2;
      else
        a = (span(w) + span(w + 1)) / 2;
      rl.text(0, "   %s", result_name(o->name).c_str());
      rl.int16(1, i);
      rl.int16(2, s.support);
      rl.real(3, s.vertical);
      rl.real(4, a);
      // Guards the division. Field 5 stays unwritten when the length is 0.
      if (a > 0) {
        const double q = s.vertical / a;
        rl.real(5, q);
        // A pressure exactly equal to the bearing value still passes.
        rl.text(7, "%s", q > in.bearing ? sj("ＮＧ") : sj("ＯＫ"));
      } else {
        // A support without a tributary length has no pressure to judge.
        rl.text(7, "%s", sj("―"));
      }
      rl.real(6, in.bearing);
      rl.next();
    }
    return true;
  });
}

// ---- 740 ---------------------------------------------------------------------------------

int sliding_list(result_list& rl) {
  return box_each(false, [&rl](int32_t i, const box_output_rec& box) {
    const box_output_rec* o = &box;
    box_inp_rec in{};
    // Tested before room is asked for, so a box that gives no line does not use up the check.
    if (!box_input(*o, in)) return true;
    if (!rl.room()) return false;
    const box_envelope_row* env = o->envelope;
    auto three = [](double a, double b, double c) {
      return num("%10.2f", a) + " " + num("%10.2f", b) + " " + num("%10.2f", c);
    };
    // Stands in for the first two numbers of three() and their separators, which puts a single
    // total below the third column.
    const char* pad = "                      ";
    rl.text(0, "         %s", result_name(o->name).c_str());
    rl.text(2, "%s", three(env[0].max, env[0].min, o->wl1).c_str());
    rl.text(3, "%s", three(env[1].max, env[1].min, o->wl2).c_str());
    rl.text(4, "%s%s", pad, num("%10.2f", static_cast<double>(o->wl1) + o->wl2).c_str());
    rl.text(6, "%s", three(env[4].max, env[4].min, o->wr1).c_str());
    rl.text(7, "%s", three(env[5].max, env[5].min, o->wr2).c_str());
    rl.text(8, "%s%s", pad, num("%10.2f", static_cast<double>(o->wr1) + o->wr2).c_str());
    int entries = in.points;
    // Limited by the size of the array itself, not by the number of cells that 737 prints, since
    // the sum needs each stored entry.
    entries = entries < 0 ? 0 : std::min<int>(entries, static_cast<int>(std::size(in.point)));
    double S = 0;
    // Entries with applied_h 0 are left out of the sum; the others keep their sign, so opposing
    // loads cancel.
    for (int k = 0; k < entries; ++k)
      if (in.point[k].applied_h != 0) S += in.point[k].horizontal;
    rl.text(9, "%s%s", pad, num("%10.2f", S).c_str());
    // S counts on the side of the left walls. With 50 on the left, 40 on the right and S = -4 the
    // result is 6; the absolute value makes the direction of sliding irrelevant.
    const double D = std::fabs((static_cast<double>(o->wl1) + o->wl2) - (static_cast<double>(o->wr1) + o->wr2) + S);
    const double R = static_cast<double>(o->wv) * in.friction;
    rl.text(10, "           %s", num("%10.2f", D).c_str());
    rl.text(11, "%s", three(o->wv, in.friction, R).c_str());
    // The comparison is strict, so equal force and resistance give ＮＧ, unlike the bearing check of
    // 739. A box with both at 0 also fails.
    rl.text(12, "%s", D < R ? sj("              ＯＫ") : sj("              ＮＧ"));
    rl.next();
    return true;
  });
}

}  // namespace

// Separates a record that cannot be read (SPECIAL_FAILED) from one whose counts exceed its arrays
// (SPECIAL_BAD). In the second case b is already filled, so callers must go by the return value
// before using its counts as loop limits.
special_read box_read(int32_t r, box_output_rec& b) {
  if (view_read(WF_BOX_OUTPUT, r, b) < 0) return SPECIAL_FAILED;
  const char* why = nullptr;
  // The three tests run one after another without stopping, so when several counts are out of
  // range the log names the last one. Negative counts are rejected in the same way.
  if (b.ns < 0 || b.ns > BOX_SUPPORTS) why = "supports";
  if (b.slabs < 0 || b.slabs > BOX_SLABS) why = "slab records";
  if (b.groups < 0 || b.groups > BOX_GROUPS) why = "members";
  if (!why) return SPECIAL_OK;
  comp_logf("BOX_OUTPUT record %d: more %s than the record holds; the box is left out\n", r, why);
  return SPECIAL_BAD;
}

// The list functions have internal linkage, so these bindings are the only way to reach them from
// outside; a new list here needs its own line.
void calc_basement_bind() {
  calc_case_bind(737, basement_list);
  calc_case_bind(738, slab_list);
  calc_case_bind(739, support_list);
  calc_case_bind(740, sliding_list);
}
