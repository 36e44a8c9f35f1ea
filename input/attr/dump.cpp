// The element record dumps: the analysis element of a picked wall edge with the load records
// of its members, one formatted line per field group, shown in a text window.
//
// The dumps read the records of the model generation program and the engine through their
// layouts; fields the layouts leave unnamed are read by their byte positions within the
// record (`at`), which are the dump's own format and bounded by the record's size.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "input/attr/attr_internal.h"
#include "input/place/place.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

using namespace attr_detail;

namespace {

// Lines beyond the first 128 are dropped and longer texts are cut, both in dump_line_add, so a
// damaged record cannot make the dump grow without limit.
constexpr size_t kMaxLines = 128, kMaxText = 255;
// The lines of the current dump: element_read empties them, line and dump_line_add append,
// dump_draw shows them and dump_show frees them when its window closes.
std::vector<dump_line> g_lines;
int g_kind = 1;  // 1 member loads, 2 geometry, 3 floor loads

// A field of a record by its byte position; 0 when it would lie beyond the record.
template <class V, class T>
V at(const T& rec, size_t off) {
  static_assert(std::is_trivially_copyable_v<T>);
  V v{};
  // The copy lets a field start at an unaligned position. The whole value must fit: a float at 420
  // is read only from a record of at least 424 bytes.
  if (off + sizeof(V) <= sizeof(T)) std::memcpy(&v, reinterpret_cast<const char*>(&rec) + off, sizeof v);
  return v;
}
// Widened to double, the type in which printf takes %f arguments; the other form does the same for
// a named float field.
template <class T> double F(const T& r, size_t off) { return static_cast<double>(at<float>(r, off)); }
double F(float v) { return static_cast<double>(v); }
template <class T> int I16(const T& r, size_t off) { return at<int16_t>(r, off); }

// Appends one formatted line in column 1, numbered by the count of lines so far, so the lines
// after the heading (0) run 1, 2, 3. The format attribute has the compiler check the arguments
// against each literal format. vsnprintf cuts at 1023 bytes, and dump_line_add then cuts further
// to kMaxText.
__attribute__((format(printf, 1, 2))) void line(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  dump_line_add(1, static_cast<int>(g_lines.size()), buf);
}

// The member label of a load record: at most its 10 bytes.
std::string label_of(const kj_label_head& h) { return std::string(h.label, strnlen(h.label, sizeof h.label)); }

const char* const kColumnHead = "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC_ELM[%d].FRD(%ld)";
const char* const kGirderHead = "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGG_ELM[%d].FRD(%ld)";
const char* const kSmallHead = "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBB_ELM[%d].FRD(%ld)";

uint32_t kind_of(const elm_atm& a) { return a.P & ATM_KIND_MASK; }
bool beam_kind(uint32_t k) { return k == ATM_WALL_BEAM || k == ATM_GIRDER || k == ATM_SMALL_BEAM; }
// The count comes from the file, so it is held to the size of the member array; a negative one
// makes the loops over it run zero times.
int members_of(const elm_rec& e) { return std::min<int>(e.N, ELM_MEMBERS); }
int cgas_of(const elm_atm& a) { return std::clamp<int>(a.cga_count, 0, ATM_CGA_ITEMS); }

// The element record of the code's edge; false (after its message line) when it cannot be read.
bool element_read(int32_t code, int z, const char* head, elm_rec& e) {
  g_lines.clear();
  // The code holds x in its low half and y in its high half. The second mask removes the sign bits
  // that the shift brings in when y is 0x8000 or more.
  const int x = code & 0xFFFF, y = (code >> 16) & 0xFFFF;
  const idseg_rec* id = cell_at(x, y, z);
  const long n = id ? id->element : -1;
  char buf[160];
  std::snprintf(buf, sizeof buf, head, x, y, z, n);
  dump_line_add(1, 0, buf);
  // The test for a missing cell must come first, since the read takes its record number from that
  // cell.
  if (!id || wfc_get(WF_WL_ELM, id->element, e) != WFC_GET_OK) {
    line("WL_ELM READ ERROR");
    return false;
  }
  return true;
}

const char* const kLoadHead = ">>>>>----(%d)(%d)(%d)-------ELM_REC(%ld)---------------->";

void girder_lines(const kw_kjg_rec& g, uint32_t flags) {
  // The mark tells a cantilever at the start only or at the end only; both bits together and
  // neither bit give the same plain "|----|".
  const uint32_t c = flags & (ATM_CANT_START | ATM_CANT_END);
  const char* mark = c == ATM_CANT_START ? "|-----" : c == ATM_CANT_END ? "-----|" : "|----|";
  line("NAME[%s]CON_W(%.2f)CON_S(%.2f)%s", label_of(g.head).c_str(), F(g, 316), F(g, 320), mark);
  line("BZ(%.3f,%.3f,%.3f)", F(g, 336), F(g, 340), F(g, 344));
  line("G_D(%.3f, %.3f)B_D(%.3f, %.3f)M_D(%.3f, %.3f)", F(g, 16), F(g, 20), F(g, 24), F(g, 28),
       F(g, 80), F(g, 84));
  line("S_K(%.3f, %.3f)S_J(%.3f, %.3f)S_S(%.3f, %.3f)", F(g, 32), F(g, 36), F(g, 40), F(g, 44),
       F(g, 48), F(g, 52));
  line("YS_K(%.3f, %.3f)YS_J(%.3f, %.3f)", F(g, 56), F(g, 60), F(g, 64), F(g, 68));
  line("T_K(%.3f, %.3f)E_K(%.3f,%.3f)W_DU(%.3f,%.3f)", F(g, 72), F(g, 76), F(g, 128), F(g, 132),
       F(g, 416), F(g, 420));
  line("N_K(%.3f, %.3f)N_T(%.3f, %.3f)N_S(%.3f, %.3f)", F(g, 96), F(g, 100), F(g, 88), F(g, 92),
       F(g, 120), F(g, 124));
  line("N_JK(%.3f, %.3f)N_JT(%.3f, %.3f)", F(g, 112), F(g, 116), F(g, 104), F(g, 108));
  line("WT(%.3f,%.3f)MV(%.3f,%.3f)B[0x%08x]", F(g, 348), F(g, 352), F(g, 356), F(g, 360),
       at<uint32_t>(g, 364));
  line("MTD(%d,%d)", I16(g, 368), I16(g, 370));
  // Six rows out of arrays that lie one after another: the C pairs fill bytes 136 to 183, the Q
  // pairs 184 to 231 and the M values 232 to 255, while the DFL values start apart at 372. For k =
  // 5 the C pair is at 176 and 180, just before the first Q pair.
  for (int k = 0; k < 6; ++k)
    line("(%d)C(%.3f,%.3f)Q(%.3f,%.3f)M(%.3f)DFL(%.3f)", k, F(g, 136 + 8 * k), F(g, 140 + 8 * k),
         F(g, 184 + 8 * k), F(g, 188 + 8 * k), F(g, 232 + 4 * k), F(g, 372 + 4 * k));
}

// The shorter form for a beam attached to a member: it reads the same byte positions as
// girder_lines, indented by four, without the cantilever mark and the six rows. A change of the
// record layout has to be made in both.
void cga_girder_lines(const kw_kjg_rec& g) {
  line("    NAME[%s]CON_W(%.2f)CON_S(%.2f)BZ(%.3f,%.3f,%.3f)", label_of(g.head).c_str(), F(g, 316),
       F(g, 320), F(g, 336), F(g, 340), F(g, 344));
  line("    G_D(%.3f, %.3f)M_D(%.3f, %.3f)N_S(%.3f, %.3f)", F(g, 16), F(g, 20), F(g, 80), F(g, 84),
       F(g, 120), F(g, 124));
  line("    S_K(%.3f, %.3f)S_J(%.3f, %.3f)S_S(%.3f, %.3f)", F(g, 32), F(g, 36), F(g, 40), F(g, 44),
       F(g, 48), F(g, 52));
  line("    T_K(%.3f, %.3f)E_K(%.3f,%.3f)W_DU(%.3f,%.3f)", F(g, 72), F(g, 76), F(g, 128), F(g, 132),
       F(g, 416), F(g, 420));
  line("    N_T(%.3f, %.3f)N_K(%.3f, %.3f)", F(g, 88), F(g, 92), F(g, 96), F(g, 100));
  line("    WT(%.3f,%.3f)MV(%.3f,%.3f)B[0x%08x]", F(g, 348), F(g, 352), F(g, 356), F(g, 360),
       at<uint32_t>(g, 364));
}

void column_lines(const kw_kjc_rec& c) {
  // Reads the label through the head layout, which holds only as long as the column record begins
  // with the same bytes as kj_label_head.
  const kj_label_head& h = *reinterpret_cast<const kj_label_head*>(&c);
  line("NAME[%s]CON_W(%.2f)CON_S(%.2f)", label_of(h).c_str(), F(c.gamma_wall), F(c.gamma_slab));
  line("BZ(%.3f,%.3f,%.10f)", F(c.L), F(c.H), F(c.f112));
  line("W_D(%.3f)G_D(%.3f)M_D(%.3f)B_D(%.3f)", F(c.own_weight), F(c.B_D2), F(c.wall_down), F(c.B_D));
  line("S_K(%.3f)S_J(%.3f)S_S(%.3f)YS_K(%.3f)YS_J(%.3f)", F(c.S_K), F(c.S_J), F(c.S_S), F(c.YS_K),
       F(c.YS_J));
  line("T_K(%.3f)E_K(%.3f)W_DU(%.3f)", F(c.T_K), F(c.E_K), F(c.above_own));
  line("MV(%.3f,%.3f)", F(c.ext[0]), F(c.ext[1]));
  line("N_S(%.3f)N_K(%.3f)N_T(%.3f)N_JK(%.3f)N_JT(%.3f)B(0x%08x)", F(c.N_S), F(c.N_K), F(c.N_T),
       F(c.N_JK), F(c.N_JT), static_cast<uint32_t>(c.B));
}

// The value lines, heading and six rows of a girder floor-load record.
void floor_girder_lines(const kjgw_rec& g) {
  line("S_K(%.3f,%.3f)S_J(%.3f,%.3f)S_S(%.3f,%.3f)B_D(%.3f,%.3f)", g.S_K[0], g.S_K[1], g.S_J[0],
       g.S_J[1], g.S_S[0], g.S_S[1], g.B_D[0], g.B_D[1]);
  line("CSK(%.3f,%.3f)CSJ(%.3f,%.3f)CSS(%.3f,%.3f)", g.CSK[0], g.CSK[1], g.CSJ[0], g.CSJ[1],
       g.CSS[0], g.CSS[1]);
  line("T_K(%.3f,%.3f)T_KE(%.3f,%.3f)", g.T_K[0], g.T_K[1], g.T_KE[0], g.T_KE[1]);
  line("WL---------- Q ------------ C -------- M");
  for (int k = 0; k < KJ_ROWS; ++k)
    line("  [%2d](%6.3f,%6.3f)(%6.3f,%6.3f)(%6.3f)", k, g.Q[k][0], g.Q[k][1], g.C[k][0], g.C[k][1],
         g.M[k]);
}

void ircg_lines(int rec) {
  // Written before the read, so a failed read shows as this line with no values after it; no error
  // text is added and the caller's dump goes on.
  line("    >>IRCG>>>IREC(%d)", rec);
  ircg_rec r;
  if (wfc_get(WF_IRCG, rec, r) != WFC_GET_OK) return;
  line("      P(%3d,%3d,%3d)N(%1d)EP(%3d,%3d,%3d)EN(%2d)ECN(%1d)F(%1d)", r.P[0], r.P[1], r.P[2], r.N,
       r.EP[0], r.EP[1], r.EP[2], r.EN, r.ECN, r.F);
}

std::string flag_text(uint32_t p) {
  std::string s;
  // Highest bit first, one letter for each of the 32 bits, then the names in table order. 0x41
  // gives 25 'o', an 'I' for bit 6, five 'o' and an 'I' for bit 0, followed by ",WCCCCC,|-----".
  for (int b = 31; b >= 0; --b) s += (p >> b) & 1 ? 'I' : 'o';
  static const struct {
    uint32_t bit;
    const char* text;
  } kNames[] = {{0x1, ",WCCCCC"}, {0x2, ",WGGGGG"}, {0x4, ",GGGGGG"}, {0x1000, ",FGGGGG"},
                {0x800, ",BBBBBB"}, {0x40, ",|-----"}, {0x80, ",-----|"}, {0x2000, ",S-LU"},
                {0x4000, ",S-RB"}};
  for (const auto& n : kNames)
    if (p & n.bit) s += n.text;
  return s;
}

// Draws the joints of the element as a text picture. The three masks share one bit layout: a bit
// stands for the same place around the left or right node in each, so 0x100 is the upper left
// place of the left node in every part. The first part shows the support and link masks, the
// second the number pairs, the last the joint mask.
void diagram(const elm_rec& e) {
  const uint16_t w6 = e.support_mask, w4 = e.link_mask, w10 = e.joint_mask;
  auto C = [&](uint16_t b) { return (w6 & b) ? 'C' : ' '; };
  auto E = [&](uint16_t b) { return (w10 & b) ? 'E' : 'S'; };
  auto bar = [&](uint16_t b) { return (w4 & b) ? '|' : ' '; };
  const std::string bs = sj("＼"), fs = sj("／"), dash = sj("―");
  // A missing mark becomes two blanks, the width of one double-byte character in CP932, so the
  // columns stay in line. The pointer returned refers to bs, fs or dash, which live until the
  // function ends; a temporary string must not be passed.
  auto S = [&](uint16_t b, const std::string& t) { return (w4 & b) ? t.c_str() : "  "; };
  auto P = [&](size_t off) { return at<int16_t>(e, off); };
  line("BTS %c  %c  %c     %c  %c  %c", C(0x100), C(2), C(0x400), C(0x4000), C(0x20), C(0x1000));
  line("BIT  %s%c%s       %s%c%s", S(0x100, bs), bar(2), S(0x400, fs), S(0x4000, bs), bar(0x20),
       S(0x1000, fs));
  line("    %c%s*===========*%s%c", C(4), S(4, dash), S(8, dash), C(8));
  line("     %s%c%s       %s%c%s", S(0x200, fs), bar(1), S(0x800, bs), S(0x8000, fs), bar(0x10),
       S(0x2000, bs));
  line("    %c  %c  %c     %c  %c  %c", C(0x200), C(1), C(0x800), C(0x8000), C(0x10), C(0x2000));
  // The pairs of the right node lie 28 bytes after those of the left one: 80 and 108 here, 76 and
  // 104 in the middle row. In the rows with four pairs the right side is mirrored, so 88, 96 on
  // the left go with 124, 116 on the right.
  line("TP    (%2d,%2d)        (%2d,%2d)", P(80), P(82), P(108), P(110));
  line("  (%2d,%2d)|(%2d,%2d)(%2d,%2d)|(%2d,%2d)", P(88), P(90), P(96), P(98), P(124), P(126), P(116),
       P(118));
  line("(%2d,%2d)--+==============+--(%2d,%2d)", P(76), P(78), P(104), P(106));
  line("  (%2d,%2d)|(%2d,%2d)(%2d,%2d)|(%2d,%2d)", P(92), P(94), P(100), P(102), P(128), P(130),
       P(120), P(122));
  line("      (%2d,%2d)        (%2d,%2d)", P(84), P(86), P(112), P(114));
  line(" %c%c%c        %c%c%c", E(0x100), E(2), E(0x400), E(0x4000), E(0x20), E(0x1000));
  line("%c-*----------*-%c", E(4), E(8));
  line(" %c%c%c        %c%c%c", E(0x200), E(1), E(0x800), E(0x8000), E(0x10), E(0x2000));
}

}  // namespace

const std::vector<dump_line>& dump_lines() { return g_lines; }

int dump_line_add(int column, int number, const char* text) {
  // A full list or a null text is dropped without a sign to the caller, as the result is 0 either
  // way.
  if (g_lines.size() >= kMaxLines || !text) return 0;
  std::string t(text, strnlen(text, kMaxText));
  g_lines.push_back({static_cast<int16_t>(column), static_cast<int16_t>(number), std::move(t)});
  return 0;
}

int elm_dump_select(int kind) {
  // A kind outside 1 to 3 leaves the earlier choice in force. The choice takes effect at the next
  // pick or at the next step with the arrow keys.
  if (kind >= 1 && kind <= 3) g_kind = kind;
  return 0;
}

namespace {

struct member_files {
  int column, girder;  // record files of wall columns and of beams (also attached beams)
  const char *column_error, *girder_error, *cga_error;
};

// Per member entry: a wall column's head line and record, or a beam's, then the records of
// its attached beams; a failed read adds its message line and ends the walk.
template <class Col, class Gir, class ColFn, class GirFn, class CgaFn>
void each_member(const elm_rec& e, const member_files& f, ColFn column, GirFn girder, CgaFn cga) {
  // The caller names the record types for columns and beams and passes the functions that write
  // them, so the load dump and the floor-load dump share this walk. The types must match the files
  // in f, since the records are read straight into them.
  for (int i = 0; i < members_of(e); ++i) {
    const elm_atm& a = e.atm[i];
    const uint32_t k = kind_of(a);
    if (k == ATM_WALL_COLUMN) {
      line(kColumnHead, i, static_cast<long>(a.FRD));
      Col c;
      // Leaves the whole walk and not only this member, so later members are missing from the dump
      // once a read has failed. The lines written so far stay, with the message as the last one.
      if (wfc_get(f.column, a.FRD, c) != WFC_GET_OK) return line("%s", f.column_error);
      column(c);
    } else if (beam_kind(k)) {
      line(k == ATM_SMALL_BEAM ? kSmallHead : kGirderHead, i, static_cast<long>(a.FRD));
      Gir g;
      if (wfc_get(f.girder, a.FRD, g) != WFC_GET_OK) return line("%s", f.girder_error);
      // The flags go along because girder_lines takes the cantilever mark from them and not from
      // the load record.
      girder(g, a.P);
    }
    // Outside the kind test above, so attached beams are listed for an entry of any kind. They are
    // read from the same file as the beams, but with their own error text.
    for (int j = 0; j < cgas_of(a); ++j) {
      line("    CGA[%d]FRD(%ld)", j, static_cast<long>(a.CGA[j].FRD));
      Gir g;
      if (wfc_get(f.girder, a.CGA[j].FRD, g) != WFC_GET_OK) return line("%s", f.cga_error);
      cga(g);
    }
  }
}

}  // namespace

// ---- Member loads (60) ------------------------------------------------------------------------
int elm_load_dump(int32_t code, int z) {
  elm_rec e;
  // The heading and the error line are already in the list, so returning 0 lets the window show
  // why there is no dump.
  if (!element_read(code, z, kLoadHead, e)) return 0;
  const member_files f{WF_KW_KJC, WF_KW_KJG, "KW_KJC READ ERROR", "KW_KJG READ ERROR",
                       "CAN KW_KJG READ ERROR"};
  each_member<kw_kjc_rec, kw_kjg_rec>(e, f, column_lines, girder_lines, cga_girder_lines);
  return 0;
}

// ---- Element geometry (61) --------------------------------------------------------------------
int elm_geometry_dump(int32_t code, int z) {
  elm_rec e;
  if (!element_read(code, z, ">>>>>----(%d)(%d)(%d)------REC(%ld)------------>", e)) return 0;
  line("P(%d)N(%d)WSID(%3d,%3d)CGB(%d)MP(%ld)FCNT(%3ld)R(%ld)FLG(%d)KJ(%d)", e.P, e.N, e.WSID[0],
       e.WSID[1], e.CGB, static_cast<long>(e.MP), static_cast<long>(e.FCNT), static_cast<long>(e.R),
       e.FLG, e.KJ);
  line("O_PT(%5ld,%5ld,%5ld)", static_cast<long>(e.O_PT[0]), static_cast<long>(e.O_PT[1]),
       static_cast<long>(e.O_PT[2]));
  line("PT[0](%4ld,%4ld)[1](%4ld,%4ld)[2](%4ld,%4ld)[3](%4ld,%4ld)[4](%4ld,%4ld)",
       static_cast<long>(e.PT[0].u), static_cast<long>(e.PT[0].v), static_cast<long>(e.PT[1].u),
       static_cast<long>(e.PT[1].v), static_cast<long>(e.PT[2].u), static_cast<long>(e.PT[2].v),
       static_cast<long>(e.PT[3].u), static_cast<long>(e.PT[3].v), static_cast<long>(e.PT[4].u),
       static_cast<long>(e.PT[4].v));
  line("KX(%ld)", static_cast<long>(e.KX));
  diagram(e);
  // FLG serves as the number of openings here and is capped at the size of the opening array.
  for (int j = 0; j < std::min<int>(e.FLG, ELM_OPENINGS); ++j) {
    const elm_opn& o = e.opn[j];
    line("OLST[%1d]->EP(%4d,%4d)(%4d,%4d)(%4d,%4d)(%4d,%4d)HMN(%d)K_WT(%d)", j, o.ep[0].u, o.ep[0].v,
         o.ep[1].u, o.ep[1].v, o.ep[2].u, o.ep[2].v, o.ep[3].u, o.ep[3].v, o.group, o.weight);
    line("           klst_no(%d)k_no(%d)t_hon(%d)", o.klist, o.klist_item, static_cast<int>(o.item_value));
  }
  bool cantilever = false;
  for (int i = 0; i < members_of(e); ++i) {
    const elm_atm& a = e.atm[i];
    // A ruler for the next line: its digits start at column 6, just as the bits do after "    P(",
    // so each letter stands under its weight within a group of four.
    line("<-----84218421842184218421842184218421<-----");
    line("    P(%s)", flag_text(a.P).c_str());
    line("    MP(%5ld)EP(%5ld)FRD(%3ld)GL_REC(%3ld)LST(%d)STLST(%d)", static_cast<long>(a.MP),
         static_cast<long>(a.EP), static_cast<long>(a.FRD), static_cast<long>(a.GL_REC), a.LST, a.STLST);
    line("    OT(%.3f,%.3f,%.10f)ST(%4d,%4d,%4d)", a.OT[0], a.OT[1], a.OT[2], a.ST[0], a.ST[1], a.ST[2]);
    line("    ZA[0](%4d,%4d,%4d)ZA[1](%4d,%4d,%4d)", a.ZA[0][0], a.ZA[0][1], a.ZA[0][2], a.ZA[1][0],
         a.ZA[1][1], a.ZA[1][2]);
    line("    UP_Q(%.3f,%.3f)DN_Q(%.3f,%.3f)GL_MP(%4ld)", a.UP_Q[0], a.UP_Q[1], a.DN_Q[0], a.DN_Q[1],
         static_cast<long>(a.GL_MP));
    line("    SLB_REC(%3ld,%3ld)GL_MP(%5ld)B_REC(%3ld)CNO(%ld)MD_L(%4d,%4d)",
         static_cast<long>(a.SLB_REC[0]), static_cast<long>(a.SLB_REC[1]), static_cast<long>(a.GL_MP),
         static_cast<long>(a.B_REC), static_cast<long>(a.CNO), a.MD_L[0], a.MD_L[1]);
    line("    kyodo_no(%d)kdkei_no(%d)kgtai_no(%d)mensen_no(%d)wklist_no(%d)gotei(%f)", a.kyodo_no,
         a.kdkei_no, a.kgtai_no, a.mensen_no, a.wklist_no, static_cast<double>(a.gotei));
    if (a.P & (ATM_CANT_START | ATM_CANT_END)) cantilever = true;
    if (cantilever) ircg_lines(a.IREC);
    for (int k = 0; k < cgas_of(a); ++k) {
      const elm_cga& c = a.CGA[k];
      line("    CGA[%d]->OT(%4d,%4d,%4d)LST(%2d)OFF(%4d)NS(%d)R(%4ld)P(%x)FRD(%3ld)", k, c.OT[0], c.OT[1],
           c.OT[2], c.LST, c.OFF, c.NS, static_cast<long>(c.R), c.P, static_cast<long>(c.FRD));
      ircg_lines(c.IREC);
    }
    // Tests the bits one by one, unlike beam_kind, which compares the whole masked kind.
    if (a.P & (ATM_WALL_BEAM | ATM_GIRDER | ATM_SMALL_BEAM)) {
      gl_elm_rec g;
      // The comma writes the message and then returns 0, so the remaining members are not dumped.
      if (wfc_get(WF_GL_ELM, a.GL_REC, g) != WFC_GET_OK) return line("GL_ELM READ ERROR"), 0;
      line("  GL_ELM----L(%4ld,%4ld,%4ld)MD_L(%3d,%3d)FRD(%ld)", static_cast<long>(g.L[0]),
           static_cast<long>(g.L[1]), static_cast<long>(g.L[2]), g.MD_L[0], g.MD_L[1],
           static_cast<long>(g.FRD));
    }
  }
  return 0;
}

// ---- Floor loads of the members (63) ---------------------------------------------------------
int elm_floor_load_dump(int32_t code, int z) {
  elm_rec e;
  if (!element_read(code, z, kLoadHead, e)) return 0;
  const member_files f{WF_KW_KJCW, WF_KW_KJGW, "KW_KJCW READ ERROR", "KW_KJGW READ ERROR",
                       "KW_KJGW CG READ ERROR"};
  each_member<kjcw_rec, kjgw_rec>(
      e, f,
      [](const kjcw_rec& c) {
        line("S_K(%.3f)S_J(%.3f)S_S(%.3f)B_D(%.3f)", c.S_K, c.S_J, c.S_S, c.B_D);
        line("CSK(%.3f)CSJ(%.3f)CSS(%.3f)", c.CSK, c.CSJ, c.CSS);
        line("T_K(%.3f)T_KE(%.3f)", c.T_K, c.T_KE);
      },
      [](const kjgw_rec& g, uint32_t) { floor_girder_lines(g); }, floor_girder_lines);
  return 0;
}

// ---- Picking and the window ------------------------------------------------------------------
namespace {

int run_dump(int32_t code, int z) {
  switch (g_kind) {
    case 2: return elm_geometry_dump(code, z);
    case 3: return elm_floor_load_dump(code, z);
    default: return elm_load_dump(code, z);
  }
}

void dump_draw(int first) {
  win_select(8);
  gr_color(0);
  gr_fill_rect(0, 0, win_slots[8].width, win_slots[8].height);
  gr_color(1);
  gr_bkcolor(0);
  const std::string blank(99, ' ');
  int r = 0;
  // Rows are counted from the top of the window, so the line number stored with a text plays no
  // part here. With first = 3 the line at index 3 lands on row 0. When first is at or past the
  // end, only the blank row below is written.
  for (size_t i = static_cast<size_t>(std::max(first, 0)); i < g_lines.size(); ++i, ++r) {
    cell_text_bk(0, r, blank.c_str());
    cell_text(g_lines[i].column, r, g_lines[i].text.c_str());
  }
  cell_text_bk(0, r, blank.c_str());
}

}  // namespace

int dump_pick(int mode, const pick_points* pts) {
  // Other modes and a missing model are accepted and ignored, with the same 0 as a finished dump.
  if (mode != 1 || !pts || !g_model.idseg) return 0;
  cell_range r{};
  if (cell_pick(2, pts, &r) != 1) return 0;
  // Both halves are masked before they are joined, so the sign bits of x cannot spill into y. Cell
  // (5, 4) becomes 0x00040005.
  const int32_t code = (r.lo[0] & 0xFFFF) | (static_cast<int32_t>(r.lo[1] & 0xFFFF) << 16);
  run_dump(code, r.lo[2]);
  // Shown whatever the dump found, as a failed read has left its message among the lines.
  return dump_show(code, r.lo[2]);
}

// Shows the lines already collected and runs its own event loop until the window is closed. It
// expects a dump to have been run before; the code and z are needed only to step on to
// neighbouring edges. The window selected before is selected again at the end.
int dump_show(int32_t code, int z) {
  const int16_t saved = win_current();
  win_open(8, 383, 0, 640, 718, 1, sj("すしくい"));
  int first = 0;
  int x = code & 0xFFFF, y = (code >> 16) & 0xFFFF;
  const rcnt_rec& rc = g_model.rcnt;
  win_event_rec ev{};
  for (;;) {
    dump_draw(first);
    // Tested after the drawing, so with no lines the window is opened, cleared and closed without
    // waiting for an event.
    if (g_lines.empty()) break;
    const intptr_t e = win_wait_event(&ev);
    bool close = false, rerun = false;
    if (e == WIN_EV_KEY) {
      const bool along_y = !edge_along_x(x, y);
      // Two cells at a time, because the kind of a cell follows from whether its coordinates are
      // odd or even: a step of 2 stays on edges of the same direction, while a step of 1 would
      // land on a node or a panel.
      int step = ev.key == WIN_KEY_LEFT ? -2 : ev.key == WIN_KEY_RIGHT ? 2 : 0;
      if (ev.key == WIN_KEY_ESC) close = true;
      else if (step) {
        const int nx = along_y ? x : x + step, ny = along_y ? y + step : y;
        // Keeps the step inside the lattice with room to spare. With ny2 = 11, a step from y = 6
        // to 8 is taken, since 10 < 11, but one from 8 to 10 is refused, since 12 is not.
        const bool ok = along_y ? (2 <= ny && ny + 2 < rc.ny2) : (1 < nx && nx + 2 < rc.nx2);
        if (ok) x = nx, y = ny;
        // Set for a refused step too, which simply reads the same element again. The scroll
        // position is kept, so the same lines of neighbouring elements can be compared.
        rerun = true;
      } else if (ev.key == WIN_KEY_UP) {
        if (first > 0) --first;
      } else if (ev.key == WIN_KEY_DOWN) {
        ++first;
      }
    } else if (e == WIN_EV_LDOWN) {
      // The press that closes the window is kept for the application's loop, with replay set, so
      // it is not lost here.
      g_app.loop_event = ev;
      g_app.replay = true;
      close = true;
    } else if (e == WIN_EV_RDOWN) {
      close = true;
    } else if (e == WIN_EV_PAINT && ev.slot != 8) {
      // Only other windows need this, since the dump window is drawn afresh at the top of the loop
      // after every event.
      win_repaint(ev.slot);
    } else if (e == 0 && win_slots[8].state == 0) {
      close = true;  // the window was closed
    }
    if (close) break;
    if (rerun) {
      // Packed again from the moved x and y. The dump empties the list itself, so nothing of the
      // previous element remains.
      code = (x & 0xFFFF) | (static_cast<int32_t>(y & 0xFFFF) << 16);
      run_dump(code, z);
    }
  }
  win_close(8);
  // From here on dump_lines() is empty, so the lines can be read only before this function is
  // called or while its window is open.
  g_lines.clear();
  g_lines.shrink_to_fit();
  win_select(saved);
  return 0;
}

void attr_dump_reset() {
  g_lines.clear();
  g_kind = 1;
}
