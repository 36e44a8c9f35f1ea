// The shape sketches printed before the truss lists (728 shapes, 731 with node numbers, 732
// with member numbers) and the basement design list (737, member numbers): small line
// drawings of every designed truss (six a page, in two rows of three) and basement box (four
// a page, two by two), in millimetres on the printed page, each with its caption, so that the
// numbers the lists use can be found on the shapes.
#include <array>
#include <cmath>

#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/lists/calc_special.h"
#include "viewer/lists/legends.h"
#include "viewer/print/figure.h"
#include "viewer/print/prnjob.h"

namespace {

constexpr int kTrussSlots = 6, kBoxSlots = 4;
constexpr int kNumbered = 128;  // node numbers a truss numbers once
constexpr int kTitleCol = 22;

void title(int top, const char* text) {
  fig_rec_call("page text %d %d %s", kTitleCol, top + 3, fig_rec_text(text).c_str());
  page_text(kTitleCol, top + 3, text);
}

void line(fig_point a, fig_point b) {
  const fig_point p[2] = {a, b};
  prt_dev_style(1);
  prt_dev_lines(2, p);
}

// The sketch pages: slots filled one after another, a page ended when its slots are full or
// the last record is drawn, the next one begun with its heading and title when more follow.
struct sketch_pages {
  int slots;
  int top;
  const char* heading;
  int c = 0;
  bool open = true;
  // The slot of the next sketch.
  int next_slot() {
    if (!open) {
      fig_rec_call("page heading");
      page_heading();
      title(top, heading);
      open = true;
    }
    return c % slots;
  }
  void drawn(bool last) {
    ++c;
    if (c % slots == 0 || last) {
      fig_rec_call("page end");
      page_end();
      open = false;
    }
  }
  // Ends a page that the last record left open (a record after the last sketch drew nothing).
  void close() {
    if (open && c % slots != 0) {
      fig_rec_call("page end");
      page_end();
    }
  }
};

// The scale that fits extents (X, Y) into a box w x h mm; 0 for an extent of 0 both ways.
double fit(double X, double Y, double w, double h) {
  if (!(X > 0) && !(Y > 0)) return 0;
  return Y / h >= X / w ? h / Y : w / X;
}

}  // namespace

int truss_shape_sketch(int mode) {
  static const char* const kTitle[3] = {"屋根トラス形状  ", "屋根トラス形状 ： 節点番号 ",
                                        "屋根トラス形状 ： 部材番号 "};
  static const char* const kType[8] = {"",           "キングトラス",     "クイーントラス", "フィンクトラス",
                                       "ハウトラス", "アティックトラス", "シザーズトラス", "台形トラス"};
  const int top = prn().heading_row;
  const char* heading = sj(kTitle[mode >= 0 && mode <= 2 ? mode : 0]);
  legend_page_check(top);
  title(top, heading);
  sketch_pages pages{kTrussSlots, top, heading};
  const int32_t n = wfc_rcnt(WF_KW_TRUSS);
  const int rc = truss_each([&](int32_t r, const kw_truss_rec& rec) {
    const kw_truss_rec* t = &rec;
    if (t->shape == 0) return true;
    const truss_member_rec* m = t->member[0];
    double X = 0, Y = 0;
    for (int k = 0; k < t->members; ++k) {
      X = std::fmax(X, std::fmax(m[k].x_i, m[k].x_j));
      Y = std::fmax(Y, std::fmax(m[k].y_i, m[k].y_j));
    }
    const double s = fit(X, Y, 260.0 / 3, 70);
    if (s == 0 || !std::isfinite(s)) {
      comp_logf("KW_TRUSS record %d: the truss has no extent, no sketch is drawn\n", r);
      return true;
    }
    const int slot = pages.next_slot();
    const double dx = 5 + 90 * (slot % 3), dy = slot < 3 ? 100 : 20;
    std::array<bool, kNumbered> numbered{};
    for (int k = 0; k < t->members; ++k) {
      const fig_point a{m[k].x_i * s + dx, m[k].y_i * s + dy}, b{m[k].x_j * s + dx, m[k].y_j * s + dy};
      line(a, b);
      char text[96];
      if (k == 0) {
        const int shape = t->shape >= 1 && t->shape <= 7 ? t->shape : 0;
        plat_snprintf(text, sizeof text, "%s : %s  %s", sj(kType[shape]), result_name(t->name).c_str(),
                      result_name(t->title).c_str());
        static const double kCaption[3] = {20, 90, 180};
        fig_label(0, 0, kCaption[slot % 3], slot < 3 ? 176 : 90, text);
      }
      if (mode == 1) {
        const int16_t ends[2] = {m[k].node_i, m[k].node_j};
        const fig_point at[2] = {a, b};
        for (int e = 0; e < 2; ++e) {
          const int16_t node = ends[e];
          if (node < 0 || node >= kNumbered || numbered[static_cast<size_t>(node)]) continue;
          numbered[static_cast<size_t>(node)] = true;
          plat_snprintf(text, sizeof text, "%2d", node);
          fig_label(1, 0, at[e].x + 2, at[e].y - 1, text);
        }
      } else if (mode == 2) {
        plat_snprintf(text, sizeof text, "[%2d]", m[k].member);
        fig_label(1, 0, (a.x + b.x) / 2 + 2, (a.y + b.y) / 2 - 1, text);
      }
    }
    pages.drawn(r == n - 1);
    return true;
  });
  pages.close();
  return rc;
}

int basement_shape_sketch(int mode) {
  const int top = prn().heading_row;
  const char* heading = sj("地下室の形状 ： 部材番号 ");
  legend_page_check(top);
  title(top, heading);
  sketch_pages pages{kBoxSlots, top, heading};
  const int32_t n = wfc_rcnt(WF_BOX_OUTPUT);
  const int rc = box_each(true, [&](int32_t r, const box_output_rec& rec) {
    const box_output_rec* o = &rec;
    // The end nodes of member k of the member-number set (node numbers from 1).
    auto node = [&o](int16_t k) -> const float* { return k >= 1 && k <= BOX_NODES ? o->node[k - 1] : nullptr; };
    double X = 0, Y = 0;
    for (int k = 0; k < o->groups; ++k)
      for (int16_t e : {o->group[k].ni, o->group[k].nj})
        if (const float* p = node(e)) X = std::fmax(X, p[0]), Y = std::fmax(Y, p[1]);
    const double s = fit(X, Y, 125, 65);
    if (s == 0 || !std::isfinite(s)) {
      comp_logf("BOX_OUTPUT record %d: the box has no extent, no sketch is drawn\n", r);
      return true;
    }
    const int slot = pages.next_slot();
    const double dx = slot % 2 == 0 ? 15 : 155, dy = slot < 2 ? 100 : 20;
    for (int k = 0; k < o->groups; ++k) {
      const float* pi = node(o->group[k].ni);
      const float* pj = node(o->group[k].nj);
      if (!pi || !pj) continue;
      const fig_point a{pi[0] * s + dx, pi[1] * s + dy}, b{pj[0] * s + dx, pj[1] * s + dy};
      line(a, b);
      char text[96];
      if (k == 0) {
        plat_snprintf(text, sizeof text, "%s : %s", result_name(o->name).c_str(), result_name(o->title).c_str());
        fig_label(0, 0, slot % 2 == 0 ? 20 : 140, slot < 2 ? 180 : 90, text);
      }
      plat_snprintf(text, sizeof text, "%d", o->design[k].group2);
      // A wall's number stands beside it, a slab's just above its middle.
      fig_label(1, 0, (a.x + b.x) / 2 + (o->design[k].kind < 4 ? 4 : 2), (a.y + b.y) / 2 - 1, text);
    }
    pages.drawn(r == n - 1);
    return true;
  });
  pages.close();
  return rc;
}

// The truss sketches before 728 (shapes), 731 (node numbers) and 732 (member numbers), the
// box sketch before 737.
int calc_member_legend(int16_t code, int16_t item) {
  switch (code) {
    case 728:
      return truss_shape_sketch(0);
    case 731:
      return truss_shape_sketch(1);
    case 732:
      return truss_shape_sketch(2);
    case 737:
      return basement_shape_sketch(3);
    default:
      return 0;
  }
}

void calc_sketches_bind() { view().hooks.member_legend = calc_member_legend; }
