#include "viewer/page/calout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallframe.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "viewer/core/read.h"
#include "viewer/lists/input_list.h"
#include "viewer/core/template.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/listdata.h"
#include "viewer/print/prnjob.h"

namespace {

int32_t n_of(int file) {
  const int32_t n = wfc_rcnt(file);
  return n > 0 ? n : 0;
}

// Record r of work file n as the store holds it (its own record size); empty when it cannot
// be read.
std::vector<unsigned char> raw(int n, int32_t r) {
  const int32_t size = wfc_recsize(n);
  if (size <= 0 || r < 0 || r >= wfc_rcnt(n)) return {};
  std::vector<unsigned char> b(static_cast<size_t>(size));
  if (wfc_read(n, r, 1, b.data(), b.size()) < 0) return {};
  return b;
}

template <class T>
T at(const std::vector<unsigned char>& b, size_t off) {
  T v{};
  if (off + sizeof v <= b.size()) std::memcpy(&v, b.data() + off, sizeof v);
  return v;
}
template <class T, class R>
T at(const R* rec, size_t off) {
  T v{};
  if (rec && off + sizeof v <= sizeof(R)) std::memcpy(&v, reinterpret_cast<const char*>(rec) + off, sizeof v);
  return v;
}

// Sum over the records of file n of the int16 at off; positive values only when `floor` is
// set, counting `fallback` for a record that cannot be read.
int32_t sum_i16(int n, size_t off, int16_t above, int32_t fallback) {
  int32_t s = 0;
  for (int32_t r = 0; r < n_of(n); ++r) {
    const std::vector<unsigned char> b = raw(n, r);
    const int16_t v = at<int16_t>(b, off);
    s += b.empty() ? fallback : (v > above ? v : fallback);
  }
  return s;
}

// Sides k = 0, 1 of the wall edges of every floor level whose int16 at off + 28 k is
// positive, in W_SEG (or W_SEG2).
const wseg_rec* edge_record(const wseg_rec*, const model_state& m, int32_t x, int32_t y, int32_t z) {
  return model_edge(m, x, y, z);
}
const wseg2_rec* edge_record(const wseg2_rec*, const model_state& m, int32_t x, int32_t y, int32_t z) {
  return model_edge2(m, x, y, z);
}

template <class R>
int32_t wall_sides(const R* recs, size_t off) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  int32_t count = 0;
  for (int32_t z = 0; z < m.rcnt.nz; ++z)
    for (int32_t y = 1; y < m.rcnt.ny2; ++y)
      for (int32_t x = 1; x < m.rcnt.nx2; ++x) {
        if (grid_lattice::kind_at(x, y) != CELL_EDGE || !g.inner_edge(x, y)) continue;
        const R* r = recs ? edge_record(recs, m, x, y, z) : nullptr;
        if (!r) continue;
        for (int k = 0; k < 2; ++k)
          if (at<int16_t>(r, off + 28 * static_cast<size_t>(k)) > 0) ++count;
      }
  return count;
}

int32_t node_sides() {
  const model_state& m = view().job.model;
  int32_t count = 0;
  for (int32_t z = 0; z < m.rcnt.nz; ++z)
    for (int32_t y = 1; y < m.rcnt.ny2; y += 2)
      for (int32_t x = 1; x < m.rcnt.nx2; x += 2) {
        const pseg_rec* n = model_node(m, x, y, z);
        if (!n) continue;
        for (int k = 0; k < 2; ++k)
          if (at<int16_t>(n, 16 + 32 * static_cast<size_t>(k)) > 0) ++count;
      }
  return count;
}

// Cantilever and stepped members of the wall elements: over the shown wall edges, the members
// of each one's WL_ELM element that are wall beams, girders or bearing beams carrying a
// cantilever flag, and each item of the members (the count at byte 52 of their entry).
int32_t cantilever_members() {
  const model_state& m = view().job.model;
  int32_t count = 0;
  elm_rec e{};
  for (int32_t z = 0; z < m.rcnt.nz; ++z)
    for (int32_t y = 0; y < m.rcnt.ny2; ++y)
      for (int32_t x = 0; x < m.rcnt.nx2; ++x) {
        const idseg_rec* cell = model_cell(m, x, y, z);
        if (!cell) continue;
        const idseg_rec& c = *cell;
        if (c.kind != CELL_EDGE || (c.flags & CELL_HIDDEN)) continue;
        if (view_read(WF_WL_ELM, c.element, e) < 0) continue;
        const int n = std::min<int>(e.N, ELM_MEMBERS);
        for (int k = 0; k < n; ++k) {
          const elm_atm& a = e.atm[k];
          const uint32_t kind = a.P & 0x807;
          if ((kind == 2 || kind == 4 || kind == 0x800) && (a.P & 0xC0)) ++count;
          // The list writes a line for each of the member's items.
          count += std::clamp<int>(at<int16_t>(&a, 52), 0, ATM_CGA_ITEMS);
        }
      }
  return count;
}

int32_t capacity_of(int16_t code) {
  const view_ctx& v = view();
  const int32_t S = v.job.storeys;
  const rcnt_rec& rc = v.job.model.rcnt;
  switch (code) {
    case 31: return n_of(31) - 1;
    case 64: return 30 * n_of(64);
    case 66: case 108: return 20 * n_of(code);
    case 123: case 127: return n_of(code) + 12;
    case 136: case 137: return (v.shared.snow_kind != SNOW_NONE ? 5 : 4) * n_of(code);
    case 154: case 155: case 175: case 234: return 2 * n_of(code);
    case 172: case 173: case 177: case 178: return n_of(code) + S;
    case 174: return n_of(174) + n_of(173) + S;
    case 218: case 237: return 10 * n_of(code);
    // The specification-rule checklist is one line, answered or not (a project whose
    // checklist was never opened holds no SIYO record).
    case 214: return 1;
    case 242: return 17 * n_of(242);  // snow, slab, finish, 10 materials, partitions, 3 sums
    case 185: case 742: case 743: case 747: case 750: return 2 * n_of(185);
    case 189: case 749: case 752: return n_of(189);
    case 195: case 748: case 751: return n_of(185);
    case 23: {
      const int32_t x = v.job.kibo.xspans + 1, y = v.job.kibo.yspans + 1;
      return x > y ? x : y;
    }
    case 50: case 745: return sum_i16(WF_WLIST, 34, 0, 1);
    case 51: return sum_i16(WF_SLIST, 148, 1, 2);
    case 141: return sum_i16(141, 16, -32768, 0) + sum_i16(141, 18, -32768, 0);
    case 158: {
      const std::vector<unsigned char> b = raw(WF_KW_WARN, 0);
      int32_t n = 0;
      for (size_t i = 0; i < 120 && i < b.size(); ++i) n += b[i] != 0;
      return n;
    }
    case 298: return 2 * (rc.nz + 1) * (rc.nz + 1);
    case 300: return n_of(101);
    case 301: {
      int32_t n = 0;
      for (int32_t r = 0; r < n_of(WF_MTETSU); ++r) n += at<uint8_t>(raw(WF_MTETSU, r), 32) != 0;
      return n;
    }
    case 305: case 705: return S;
    case 306: return n_of(152);
    case 311: case 312: return n_of(131);
    case 308: return cantilever_members();
    case 309: return n_of(135);
    case 310: return n_of(20);
    case 313: case 501: return n_of(134);
    case 317: return 12 * n_of(153);
    case 400: return wall_sides(v.job.model.wseg, 66);
    case 401: return node_sides();
    case 600: return wall_sides(v.job.model.wseg2, 2);
    case 500: return n_of(155);
    case 502: case 556: case 557: case 730: return 1;
    case 601: case 602: return 2 * n_of(168);
    case 603: return n_of(169);
    case 604: case 607: return n_of(173);
    // The strip footings, their load points (KW_BTBN) and a total line per level.
    case 605: return n_of(180) + n_of(178) + S;
    case 606: return n_of(179);
    case 608: return n_of(270);
    case 701: case 702: return n_of(115);
    case 703: case 726: return n_of(50);
    case 704: case 710: case 722: return sum_i16(WF_WT_CTL, 4, -32768, 0) + sum_i16(WF_WT_CTL, 6, -32768, 0);
    case 711: case 712: case 713: case 714: case 715: case 716: return 2 * n_of(146);
    case 717: return n_of(193);
    case 718: return n_of(194);
    case 719: return n_of(110);
    case 720: case 721: return n_of(190);
    case 723: return 16 * n_of(51);
    case 724: return 11 * n_of(53);
    case 725: return 11 * n_of(50);
    case 727: return 2 * S;
    case 728: return 5 * n_of(49);
    case 729: return 2 * (S + 1);
    case 731: case 732: return 700 * n_of(49);
    case 733: return n_of(240);
    // The edges that carry an entry of the list: a lattice count can be smaller.
    case 734: case 735: case 736: return input_place_count(code);
    case 737: case 740: return n_of(238);
    case 738: return 32 * n_of(238);
    case 739: return 5 * n_of(238);
    case 744: return n_of(116);
    case 746: return 10 * n_of(218);
    default: return code >= 0 && code < WFC_SLOTS ? n_of(code) : 0;
  }
}

// A capacity that the value buffers can hold (the line count of a page record is int16).
int32_t bounded(int32_t n) { return n > 32767 ? 32767 : n; }

// A template that fails to load is a fault of the run: the run log names it, and the error
// report and the program's end say so (its item's pages are missing from every print).
void log_refusal(const std::string& path, const tpl_error& e) {
  comp_logf("template %s refused (%d) at line %d: %s\n", path.c_str(), e.code, e.line, e.why.c_str());
  view_fault_add({OF_TEMPLATE, plat_path_leaf(path), e.line, e.why});
}

int build(int16_t item) {
  view_ctx& v = view();
  item_page& p = v.pages[static_cast<size_t>(item)];
  const int16_t code = outlst(item).code;
  if (item_capacity(item) <= 0) return BUILD_NOTHING;
  if (code == 556 || code == 557) p.dnt = p.dnt_max;
  if (code == 500 || code == 501 || code == 502) {
    p.dnt = p.dnt_max;
    return 1;
  }
  const std::string path = item_template_path(item);
  tpl_error e;
  const int rc = template_load(p, path, &e);
  if (rc != TPL_OK) {
    log_refusal(path, e);
    return rc;
  }
  const int32_t lines = doubled_buffers(code) ? 2 * p.dnt_max : p.dnt_max;
  if (item_buffers_alloc(p, lines) != TPL_OK) return TPL_NO_BUFFERS;
  if (code == 128 || code == 123) out_item_patch(code, item);
  if (out_list_dispatch(code, item) == -1) return BUILD_LIST_FAILED;
  if (p.ddef_kind == DDEF_LIVE_ROWS) {
    p.height = p.dnt;
    return 1;
  }
  if (p.ddef_kind == DDEF_LIVE_COLS) {
    p.width = p.dnt;
    p.height = p.last_line + 2;
    return 1;
  }
  return 0;
}

int hook_build(int16_t item) { return Call_calout(CALOUT_BUILD, item); }

void layout_with_companions(int16_t item, item_picture& pic) {
  item_page& lead = *view_page(item);
  if (lead.ddef_kind != DDEF_PICTURE) return;
  pic.clear();
  item_layout(item, pic);
  for (const companion_row& c : companions()) {
    if (c.lead != item) continue;
    for (int16_t k : c.companion) {
      item_page* cp = view_page(k);
      if (k < 0 || !cp || cp->dnt <= 0) continue;
      item_picture below;
      item_layout(k, below);
      for (pic_op op : below.ops) {
        op.row += lead.height;
        pic.ops.push_back(op);
      }
      lead.height += cp->height;
      lead.width = cp->width;
    }
  }
}

void print_with_companions(int16_t item) {
  const view_ctx& v = view();
  const int16_t code = outlst(item).code;
  const item_page& p = v.pages[static_cast<size_t>(item)];
  if (code == 500 || code == 501) {
    if (v.hooks.graph_draw) v.hooks.graph_draw(item, CALOUT_PRINT, nullptr);
    return;
  }
  if (code == 502) {
    // A submission print keeps its chapter's title over the drawings, so that the contents
    // page finds them under it; a print by tab titles them 標準図.
    const bool submission = v.sel.destination == SEL_SUBMISSION;
    if (!submission) page_title_set(sj("＊＊＊     標 準 図       ＊＊＊"));
    if (v.hooks.drawings_print) v.hooks.drawings_print(item);
    if (!submission) page_title_set(sj("＊＊＊    データリスト    ＊＊＊"));
    return;
  }
  if (item == 90) {
    cover_page();
    page_text(0, page_rows() - 2, " ");
    return;
  }
  if (code == 158 || code == 159 || code == 83) out_item_patch(code, item);
  if (v.hooks.check_legend) v.hooks.check_legend(code);
  if (v.hooks.found_legend) v.hooks.found_legend(code, item);
  if (p.dnt > 0 && v.hooks.member_legend && v.hooks.member_legend(code, item) < 0)
    comp_logf("print: the legend of item %d (code %d) could not be drawn\n", item, code);
  if (p.dnt > 0) item_print(item);
  for (const companion_row& c : companions()) {
    if (c.lead != item) continue;
    for (int16_t k : c.companion) {
      const item_page* cp = view_page(k);
      if (k >= 0 && cp && cp->dnt > 0) item_print(k);
    }
  }
}

}  // namespace

int32_t item_capacity(int16_t item) {
  item_page* p = view_page(item);
  if (!p) return 0;
  p->width = p->height = 0;
  p->dnt = 0;
  const int16_t code = outlst(item).code;
  p->code = code;
  if (code == 59) {
    const std::vector<unsigned char> b = raw(WF_HOSF, 0);
    if (b.empty() || b[0] == 0) return p->dnt_max = 0;
  }
  const int32_t n = bounded(capacity_of(code));
  p->dnt_max = static_cast<int16_t>(n > 0 ? n : 0);
  return n;
}

std::string item_template_path(int16_t item) {
  return template_file_path(view().job.wsdir, template_name(item, template_options_read()));
}

int32_t item_first_page(int item) {
  return item >= 0 && item < VIEW_PAGE_TABLE ? view().job.page_table[static_cast<size_t>(item)] : 0;
}

int Call_calout(int mode, int16_t item, item_picture* pic) {
  if (!view_item_valid(item)) return -1;
  view().shared.item_code = outlst(item).code;
  switch (mode) {
    case CALOUT_BUILD: return build(item);
    case CALOUT_LAYOUT:
      if (pic) layout_with_companions(item, *pic);
      return 0;
    case CALOUT_PRINT: print_with_companions(item); return 0;
    default: return 0;
  }
}

void page_bind() {
  view().hooks.item_build = hook_build;
  view().hooks.cover_page = cover_page;
}
