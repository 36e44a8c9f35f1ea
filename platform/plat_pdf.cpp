#include "platform/plat_pdf.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/plat_file.h"

// The document is written through the file seam into a temporary file beside its name (a
// whole-file write: synced and renamed when whole, named as every temporary of the suite so
// that a later start sweeps it when its writer was killed).
struct plat_pdf {
  plat_file* file = nullptr;
  int64_t pos = 0;            // bytes written to the file
  std::string pending;        // cairo's output not yet written (it comes in small pieces)
  bool write_failed = false;
  plat_pdf_geometry g;
  cairo_surface_t* surf = nullptr;
  cairo_t* cr = nullptr;
  PangoLayout* layout = nullptr;
  // The fixed faces' fonts met so far (see plat_pdf_text).
  // A character of a fixed font: its glyph, advance and ink box from the glyph's origin
  // (width 0 for a glyph without ink), looked up once a document.
  struct fixed_glyph {
    unsigned long index = 0;
    double advance = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  struct fixed_font {
    ras_face face;
    double em;
    cairo_scaled_font_t* font;
    double baseline;  // below the text's top, as the layout places it
    std::unordered_map<uint32_t, fixed_glyph> glyphs;
  };
  std::vector<fixed_font> fixed;
  // Lines and polylines are black, as is upright text of the fixed faces; painted black over
  // black, their order among themselves does not show, nor does the order of two things that
  // do not overlap. So they wait, and go to the page as few objects: far fewer for the page
  // output to write, and the same page.
  // - The lines wait until a fill or image comes over a place that the lines or texts that
  //   wait with them cover (or the page ends), and then go to the page as one path stroked once
  //   for each pen. (Those lines make one path as they always have: a reader draws a thin line
  //   sharp or shaded by what else its path holds.)
  // - Texts and fills of a solid colour without an outline wait in layers: each on the lowest
  //   layer above every waiting fill or text of another colour that it overlaps, so that two
  //   of different colours that overlap keep their order. At the page's end, or before
  //   something drawn at once over them, the layers go to the page in turn, each as its fills
  //   and one text object for each font. A label's white ground and its text between the
  //   lines of a drawing no longer end the text object of the page each time.
  // - What cannot wait (an image, a hatched or outlined fill, rotated or laid-out text) is
  //   drawn at once, after the waiting drawing that it overlaps.
  struct text_run {
    int font = -1;  // in fixed
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
  };
  struct stroke_run {
    plat_pdf_dash dash = PDF_SOLID;
    double width = 0;
    std::vector<plat_pdf_point> points;
    // Each line is a subpath of its own (a dash pattern starts afresh at each, as it would
    // alone): its first point in points and whether it is closed.
    std::vector<std::pair<size_t, bool>> subpaths;
    // Solid lines along x or y: the line (0 along x at coordinate y, 1 along y at x) and its
    // span, joined with the others of their line where they meet or overlap when the run is
    // drawn. A solid pen's butt-ended lines on one line that meet cover what their union covers,
    // so the page looks the same with far fewer subpaths (a table's bars are drawn a row at a
    // time, each overlapping the next).
    struct rule {
      int axis;
      double at, from, to;
    };
    std::vector<rule> rules;
  };
  std::vector<stroke_run> strokes;
  // The boxes (x0, y0, x1, y1, device units) of the waiting lines, and of the lines and texts
  // since the lines last went to the page, each its own, with room for its pen, its glyphs' ink
  // and the edges' shading.
  std::vector<std::array<double, 4>> stroke_boxes, since_strokes;
  // A solid fill: a polygon through its points, or the ellipse in the box of its two points.
  struct fill_item {
    uint32_t rgb = 0;
    bool ellipse = false;
    std::vector<plat_pdf_point> points;
  };
  struct layer {
    std::vector<fill_item> fills;
    std::vector<text_run> runs;
  };
  std::vector<layer> layers;
  // The boxes of the texts and fills in layers, with the layer and colour of each: the black
  // ones apart from the others (texts are many and fills few, and each is compared with those
  // of other colours only).
  struct placed {
    std::array<double, 4> box;
    int layer;
    uint32_t rgb;
  };
  std::vector<placed> black_boxes, colour_boxes;
  int pages = 0;
  bool drawn = false;  // the current page has drawing
};

namespace {

constexpr double kHatchStep = 24;  // device units between hatch lines

const char* family(ras_face f) {
  switch (f) {
    case RAS_GOTHIC: return "IPAGothic";
    case RAS_PGOTHIC: return "IPAPGothic";
    case RAS_PMINCHO: return "IPAPMincho";
    default: return "IPAMincho";
  }
}

// Device units from the printable area's corner onto PDF points.
void to_device(plat_pdf* d) {
  cairo_identity_matrix(d->cr);
  cairo_scale(d->cr, 72.0 / d->g.dpi, 72.0 / d->g.dpi);
  cairo_translate(d->cr, d->g.margin, d->g.margin);
}

bool stroke_with(cairo_t* cr, const plat_pdf_pen& pen, double scale = 1);

// Device units onto the page's points, for drawing in the page's own space: there the page
// output writes a stroke without a transformation of its own (one for every stroked path in
// the device space), and the numbers of the path are the same.
struct page_points {
  double k, m;  // points a device unit, the margin in device units
  double operator()(double v) const { return (v + m) * k; }
};

// The rules of a solid pen as subpaths: those of one line sorted along it, and each set that
// meets or overlaps drawn as one line from its first end to its last.
void rules_path(cairo_t* cr, std::vector<plat_pdf::stroke_run::rule>& rules, const page_points& pt) {
  using rule = plat_pdf::stroke_run::rule;
  std::sort(rules.begin(), rules.end(), [](const rule& a, const rule& b) {
    return a.axis != b.axis ? a.axis < b.axis : a.at != b.at ? a.at < b.at : a.from < b.from;
  });
  for (size_t i = 0; i < rules.size();) {
    const rule& r = rules[i];
    double to = r.to;
    size_t j = i + 1;
    for (; j < rules.size() && rules[j].axis == r.axis && rules[j].at == r.at && rules[j].from <= to; ++j)
      to = std::max(to, rules[j].to);
    if (r.axis == 0) {
      cairo_move_to(cr, pt(r.from), pt(r.at));
      cairo_line_to(cr, pt(to), pt(r.at));
    } else {
      cairo_move_to(cr, pt(r.at), pt(r.from));
      cairo_line_to(cr, pt(r.at), pt(to));
    }
    i = j;
  }
}

void rgb(cairo_t* cr, uint32_t c);

// The ellipse in the box (x0, y0, x1, y1) of the current space as a subpath of its own.
void ellipse_path(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, (x0 + x1) / 2, (y0 + y1) / 2);
  cairo_scale(cr, std::fabs(x1 - x0) / 2, std::fabs(y1 - y0) / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void polygon_path(cairo_t* cr, const plat_pdf_point* p, size_t n) {
  cairo_move_to(cr, p[0].x, p[0].y);
  for (size_t i = 1; i < n; ++i) cairo_line_to(cr, p[i].x, p[i].y);
  cairo_close_path(cr);
}

bool overlap(const std::array<double, 4>& a, const std::array<double, 4>& b) {
  return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

bool overlaps_any(const std::vector<std::array<double, 4>>& boxes, const std::array<double, 4>& b) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const std::array<double, 4>& c) { return overlap(c, b); });
}

// The texts and fills that wait, drawn: layer after layer, its fills by colour, then each
// font's texts as one text object.
void layers_flush(plat_pdf* d) {
  for (plat_pdf::layer& l : d->layers) {
    to_device(d);
    std::stable_sort(l.fills.begin(), l.fills.end(),
                     [](const plat_pdf::fill_item& a, const plat_pdf::fill_item& b) { return a.rgb < b.rgb; });
    if (!l.fills.empty()) cairo_set_fill_rule(d->cr, CAIRO_FILL_RULE_WINDING);
    for (const plat_pdf::fill_item& f : l.fills) {
      rgb(d->cr, f.rgb);
      cairo_new_path(d->cr);
      if (f.ellipse)
        ellipse_path(d->cr, f.points[0].x, f.points[0].y, f.points[1].x, f.points[1].y);
      else
        polygon_path(d->cr, f.points.data(), f.points.size());
      cairo_fill(d->cr);
    }
    if (!l.runs.empty()) cairo_set_source_rgb(d->cr, 0, 0, 0);
    for (const plat_pdf::text_run& r : l.runs) {
      cairo_set_scaled_font(d->cr, d->fixed[static_cast<size_t>(r.font)].font);
      cairo_show_text_glyphs(d->cr, r.utf8.c_str(), static_cast<int>(r.utf8.size()), r.glyphs.data(),
                             static_cast<int>(r.glyphs.size()), r.clusters.data(),
                             static_cast<int>(r.clusters.size()), cairo_text_cluster_flags_t{});
    }
  }
  d->layers.clear();
  d->black_boxes.clear();
  d->colour_boxes.clear();
}

// The lines that wait, drawn: each pen's lines stroked once. A waiting fill that one of them
// overlaps came before it (a later one would have drawn the lines first), so the layers are
// drawn first then.
void strokes_flush(plat_pdf* d) {
  if (d->strokes.empty()) return;
  for (const plat_pdf::placed& q : d->colour_boxes)
    if (overlaps_any(d->stroke_boxes, q.box)) {
      layers_flush(d);
      break;
    }
  const page_points pt{72.0 / d->g.dpi, d->g.margin};
  cairo_identity_matrix(d->cr);
  for (plat_pdf::stroke_run& s : d->strokes) {
    plat_pdf_pen pen;
    pen.on = true;
    pen.dash = s.dash;
    pen.width = s.width;
    stroke_with(d->cr, pen, pt.k);
    cairo_new_path(d->cr);
    for (size_t k = 0; k < s.subpaths.size(); ++k) {
      const size_t from = s.subpaths[k].first;
      const size_t to = k + 1 < s.subpaths.size() ? s.subpaths[k + 1].first : s.points.size();
      cairo_move_to(d->cr, pt(s.points[from].x), pt(s.points[from].y));
      for (size_t i = from + 1; i < to; ++i) cairo_line_to(d->cr, pt(s.points[i].x), pt(s.points[i].y));
      if (s.subpaths[k].second) cairo_close_path(d->cr);
    }
    rules_path(d->cr, s.rules, pt);
    cairo_stroke(d->cr);
  }
  d->strokes.clear();
  d->stroke_boxes.clear();
}

// All that waits, drawn (the page ends).
void run_flush(plat_pdf* d) {
  layers_flush(d);
  strokes_flush(d);
  d->since_strokes.clear();
}

// Before a fill or image over the box b: the waiting lines are drawn when it comes over a
// place that they or the texts that wait with them cover.
void fill_comes(plat_pdf* d, const std::array<double, 4>& b) {
  if (!overlaps_any(d->since_strokes, b)) return;
  strokes_flush(d);
  d->since_strokes.clear();
}

// The layer of a text or fill of colour c covering box b: the lowest above every waiting
// one of another colour that it overlaps (made when new); the box is noted with it.
plat_pdf::layer& layer_for(plat_pdf* d, const std::array<double, 4>& b, uint32_t c) {
  int at = 0;
  for (const plat_pdf::placed& q : d->colour_boxes)
    if (q.rgb != c && q.layer >= at && overlap(q.box, b)) at = q.layer + 1;
  if (c != 0)
    for (const plat_pdf::placed& q : d->black_boxes)
      if (q.layer >= at && overlap(q.box, b)) at = q.layer + 1;
  if (static_cast<size_t>(at) >= d->layers.size()) d->layers.resize(static_cast<size_t>(at) + 1);
  (c == 0 ? d->black_boxes : d->colour_boxes).push_back({b, at, c});
  d->drawn = true;
  return d->layers[static_cast<size_t>(at)];
}

// The box (x0, y0, x1, y1) in either order of its corners, grown by m on each side.
std::array<double, 4> box_between(double x0, double y0, double x1, double y1, double m) {
  return {std::min(x0, x1) - m, std::min(y0, y1) - m, std::max(x0, x1) + m, std::max(y0, y1) + m};
}

// The box of n points grown by m; false for none.
bool box_of(const plat_pdf_point* p, int n, double m, std::array<double, 4>& b) {
  if (n <= 0) return false;
  b = {p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < n; ++i) {
    b[0] = std::min(b[0], p[i].x);
    b[1] = std::min(b[1], p[i].y);
    b[2] = std::max(b[2], p[i].x);
    b[3] = std::max(b[3], p[i].y);
  }
  b = {b[0] - m, b[1] - m, b[2] + m, b[3] + m};
  return true;
}

// The drawing space of an object that cannot wait, covering the box b: what waits is drawn
// first where the object comes over it, so that what overlaps keeps its order.
void device_space(plat_pdf* d, const std::array<double, 4>& b) {
  fill_comes(d, b);
  const auto over = [&](const plat_pdf::placed& q) { return overlap(q.box, b); };
  if (std::any_of(d->colour_boxes.begin(), d->colour_boxes.end(), over) ||
      std::any_of(d->black_boxes.begin(), d->black_boxes.end(), over))
    layers_flush(d);
  to_device(d);
  d->drawn = true;
}

// The drawing space of black text drawn at once (rotated, or laid out), whose box is not
// known here: the black drawing that waits may come before or after it alike, so only the
// waiting fills (which it may come over) are drawn first.
void black_space(plat_pdf* d) {
  if (!d->colour_boxes.empty()) layers_flush(d);
  to_device(d);
  d->drawn = true;
}

void rgb(cairo_t* cr, uint32_t c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

double width_of(const plat_pdf_pen& pen) { return pen.width > 0 ? pen.width : 1; }

// The pen's width and dashes in device units times scale.
bool stroke_with(cairo_t* cr, const plat_pdf_pen& pen, double scale) {
  if (!pen.on) return false;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, width_of(pen) * scale);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  static const double dot[] = {6, 6}, dash[] = {24, 12}, dash_dot[] = {24, 8, 6, 8},
                      dash_dot_dot[] = {24, 8, 6, 8, 6, 8};
  const double* pattern = nullptr;
  int n = 0;
  switch (pen.dash) {
    case PDF_DOT: pattern = dot, n = 2; break;
    case PDF_DASH: pattern = dash, n = 2; break;
    case PDF_DASH_DOT: pattern = dash_dot, n = 4; break;
    case PDF_DASH_DOT_DOT: pattern = dash_dot_dot, n = 6; break;
    default: break;
  }
  double scaled[6];
  for (int i = 0; i < n; ++i) scaled[i] = pattern[i] * scale;
  cairo_set_dash(cr, n ? scaled : nullptr, n, 0);
  return true;
}

// The fill as a cairo source: a colour, or a repeating tile of black hatch lines on white.
void fill_source(cairo_t* cr, const plat_pdf_fill& f) {
  if (f.kind == PDF_FILL_SOLID) return rgb(cr, f.rgb);
  const double s = kHatchStep;
  cairo_rectangle_t ext{0, 0, s, s};
  cairo_surface_t* tile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &ext);
  cairo_t* t = cairo_create(tile);
  cairo_set_source_rgb(t, 1, 1, 1);
  cairo_paint(t);
  cairo_set_source_rgb(t, 0, 0, 0);
  cairo_set_line_width(t, 2);
  const bool rising = f.kind == PDF_HATCH_BDIAGONAL || f.kind == PDF_HATCH_DIAGCROSS;
  const bool falling = f.kind == PDF_HATCH_FDIAGONAL || f.kind == PDF_HATCH_DIAGCROSS;
  const bool vertical = f.kind == PDF_HATCH_VERTICAL || f.kind == PDF_HATCH_CROSS;
  const bool horizontal = f.kind == PDF_HATCH_HORIZONTAL || f.kind == PDF_HATCH_CROSS;
  // Diagonals run corner to corner and past them, so neighbouring tiles join.
  if (rising)
    for (double o : {-s, 0.0, s}) {
      cairo_move_to(t, o, s);
      cairo_line_to(t, o + s, 0);
    }
  if (falling)
    for (double o : {-s, 0.0, s}) {
      cairo_move_to(t, o, 0);
      cairo_line_to(t, o + s, s);
    }
  if (vertical) {
    cairo_move_to(t, s / 2, 0);
    cairo_line_to(t, s / 2, s);
  }
  if (horizontal) {
    cairo_move_to(t, 0, s / 2);
    cairo_line_to(t, s, s / 2);
  }
  cairo_stroke(t);
  cairo_destroy(t);
  cairo_pattern_t* pat = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
  cairo_set_source(cr, pat);
  cairo_pattern_destroy(pat);
  cairo_surface_destroy(tile);
}

// A line or polyline of pen (n points) joined to the lines that wait, as a subpath of its
// pen's path.
void stroke_join(plat_pdf* d, const plat_pdf_pen& pen, const plat_pdf_point* p, int n, bool closed) {
  if (!pen.on) return;
  plat_pdf::stroke_run* s = nullptr;
  for (plat_pdf::stroke_run& r : d->strokes)
    if (r.dash == pen.dash && r.width == width_of(pen)) s = &r;
  if (!s) {
    d->strokes.push_back({pen.dash, width_of(pen), {}, {}, {}});
    s = &d->strokes.back();
  }
  if (pen.dash == PDF_SOLID && n == 2 && !closed && (p[0].x == p[1].x || p[0].y == p[1].y)) {
    const bool along_x = p[0].y == p[1].y;
    const double a = along_x ? p[0].x : p[0].y, b = along_x ? p[1].x : p[1].y;
    s->rules.push_back({along_x ? 0 : 1, along_x ? p[0].y : p[0].x, std::min(a, b), std::max(a, b)});
  } else {
    s->subpaths.emplace_back(s->points.size(), closed);
    s->points.insert(s->points.end(), p, p + n);
  }
  // A miter join reaches at most 5 widths beyond its point (the limit is 10).
  std::array<double, 4> b;
  if (box_of(p, n, 5 * width_of(pen) + 2, b)) {
    d->stroke_boxes.push_back(b);
    d->since_strokes.push_back(b);
  }
  d->drawn = true;
}

void path_of(cairo_t* cr, const plat_pdf_point* p, int n, bool closed) {
  cairo_new_path(cr);
  cairo_move_to(cr, p[0].x, p[0].y);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, p[i].x, p[i].y);
  if (closed) cairo_close_path(cr);
}

// Font options of unhinted metrics and outlines, so that the advances scale exactly with the
// em; the caller destroys them.
cairo_font_options_t* unhinted_options() {
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  return fo;
}

void fill_and_outline(plat_pdf* d, const plat_pdf_fill& fill, const plat_pdf_pen& pen) {
  cairo_set_fill_rule(d->cr, CAIRO_FILL_RULE_WINDING);
  fill_source(d->cr, fill);
  cairo_fill_preserve(d->cr);
  if (stroke_with(d->cr, pen))
    cairo_stroke(d->cr);
  else
    cairo_new_path(d->cr);
}

constexpr size_t kWriteChunk = 1 << 18;

// Writes what cairo's output holds so far to the document's file. false once a write failed.
bool write_pending(plat_pdf* d) {
  if (!d->write_failed && !d->pending.empty()) {
    const int64_t n = static_cast<int64_t>(d->pending.size());
    if (plat_file_pwrite(d->file, d->pending.data(), d->pending.size(), d->pos) != n)
      d->write_failed = true;
    else
      d->pos += n;
  }
  d->pending.clear();
  return !d->write_failed;
}

// cairo's output: appended to the document's file in pieces of at least kWriteChunk (a failed
// write fails the document).
cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
  auto* d = static_cast<plat_pdf*>(closure);
  d->pending.append(reinterpret_cast<const char*>(data), length);
  if (d->pending.size() >= kWriteChunk && !write_pending(d)) return CAIRO_STATUS_WRITE_ERROR;
  return d->write_failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

}  // namespace

plat_pdf* plat_pdf_open(const std::string& win_path, const plat_pdf_geometry& g) {
  if (g.page_w <= 0 || g.page_h <= 0 || g.dpi <= 0) return nullptr;
  plat_file* file = plat_file_begin(win_path);
  if (!file) return nullptr;
  auto* d = new plat_pdf;
  d->file = file;
  d->g = g;
  d->surf = cairo_pdf_surface_create_for_stream(write_out, d, g.page_w * 72.0 / g.dpi, g.page_h * 72.0 / g.dpi);
  if (cairo_surface_status(d->surf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(d->surf);
    plat_file_discard(d->file);
    delete d;
    return nullptr;
  }
  cairo_pdf_surface_set_metadata(d->surf, CAIRO_PDF_METADATA_CREATOR, "kobuview");
  d->cr = cairo_create(d->surf);
  return d;
}

namespace {

void release(plat_pdf* d) {
  d->strokes.clear();
  d->layers.clear();
  d->black_boxes.clear();
  d->colour_boxes.clear();
  for (const plat_pdf::fixed_font& f : d->fixed) cairo_scaled_font_destroy(f.font);
  d->fixed.clear();
  if (d->layout) g_object_unref(d->layout);
  if (d->cr) cairo_destroy(d->cr);
  if (d->surf) {
    cairo_surface_finish(d->surf);
    cairo_surface_destroy(d->surf);
  }
  d->layout = nullptr;
  d->cr = nullptr;
  d->surf = nullptr;
}

}  // namespace

bool plat_pdf_close(plat_pdf* d) {
  if (!d) return false;
  if (d->drawn) plat_pdf_page_end(d);
  bool ok = cairo_status(d->cr) == CAIRO_STATUS_SUCCESS;
  cairo_surface_finish(d->surf);
  ok = ok && cairo_surface_status(d->surf) == CAIRO_STATUS_SUCCESS;
  release(d);
  ok = write_pending(d) && ok;
  if (ok)
    ok = plat_file_commit(d->file);
  else
    plat_file_discard(d->file);
  delete d;
  return ok;
}

void plat_pdf_abort(plat_pdf* d) {
  if (!d) return;
  release(d);
  plat_file_discard(d->file);
  delete d;
}

void plat_pdf_page_end(plat_pdf* d) {
  if (!d) return;
  run_flush(d);
  cairo_show_page(d->cr);
  ++d->pages;
  d->drawn = false;
}

int plat_pdf_pages(const plat_pdf* d) { return d ? d->pages : 0; }

void plat_pdf_line(plat_pdf* d, double x0, double y0, double x1, double y1, const plat_pdf_pen& pen) {
  if (!d) return;
  const plat_pdf_point p[2] = {{x0, y0}, {x1, y1}};
  stroke_join(d, pen, p, 2, false);
}

void plat_pdf_polyline(plat_pdf* d, const plat_pdf_point* p, int n, bool closed,
                       const plat_pdf_pen& pen) {
  if (!d || n < 2) return;
  stroke_join(d, pen, p, n, closed);
}

// The margin round a filled shape's box for its outline and the shading of its edges.
double outline_margin(const plat_pdf_pen& pen) { return (pen.on ? 5 * width_of(pen) : 0) + 2; }

namespace {

// A fill of a solid colour without an outline, of a polygon (n points) or of the ellipse in the
// box of its two points, joined to the layers.
void fill_join(plat_pdf* d, uint32_t c, bool ellipse, const plat_pdf_point* p, int n) {
  std::array<double, 4> b{};
  box_of(p, n, 2, b);
  fill_comes(d, b);
  layer_for(d, b, c).fills.push_back({c, ellipse, std::vector<plat_pdf_point>(p, p + n)});
}

}  // namespace

void plat_pdf_polygon(plat_pdf* d, const plat_pdf_point* p, int n, const plat_pdf_fill& fill,
                      const plat_pdf_pen& pen) {
  if (!d || n < 2) return;
  if (fill.kind == PDF_FILL_SOLID && !pen.on) return fill_join(d, fill.rgb, false, p, n);
  std::array<double, 4> b;
  box_of(p, n, outline_margin(pen), b);
  device_space(d, b);
  path_of(d->cr, p, n, true);
  fill_and_outline(d, fill, pen);
}

void plat_pdf_ellipse(plat_pdf* d, double x0, double y0, double x1, double y1,
                      const plat_pdf_fill& fill, const plat_pdf_pen& pen) {
  if (!d) return;
  const double rx = std::fabs(x1 - x0) / 2, ry = std::fabs(y1 - y0) / 2;
  const plat_pdf_point corners[2] = {{x0, y0}, {x1, y1}};
  if (rx > 0 && ry > 0 && fill.kind == PDF_FILL_SOLID && !pen.on) return fill_join(d, fill.rgb, true, corners, 2);
  device_space(d, box_between(x0, y0, x1, y1, outline_margin(pen)));
  if (rx <= 0 || ry <= 0) return;
  cairo_new_path(d->cr);
  ellipse_path(d->cr, x0, y0, x1, y1);
  fill_and_outline(d, fill, pen);
}

namespace {

// The text layout in the font f, made at the document's first text that needs one (styled
// text, the proportional faces, characters the fixed fonts lack): most documents need none,
// and the layout's font machinery costs more to start than their text does to draw.
void layout_font(plat_pdf* d, const plat_pdf_font& f) {
  if (!d->layout) {
    d->layout = pango_cairo_create_layout(d->cr);
    cairo_font_options_t* fo = unhinted_options();
    pango_cairo_context_set_font_options(pango_layout_get_context(d->layout), fo);
    cairo_font_options_destroy(fo);
  }
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, family(f.face));
  pango_font_description_set_absolute_size(desc, f.em * PANGO_SCALE);
  pango_font_description_set_weight(desc, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(d->layout, desc);
  pango_font_description_free(desc);
}

// The font of a fixed face in upright normal weight, made once per document and size, with the
// baseline the layout gives it; its place in d->fixed, -1 for the other faces and styles.
int fixed_font_of(plat_pdf* d, const plat_pdf_font& f) {
  if ((f.face != RAS_GOTHIC && f.face != RAS_MINCHO) || f.bold || f.italic) return -1;
  for (size_t i = 0; i < d->fixed.size(); ++i)
    if (d->fixed[i].face == f.face && d->fixed[i].em == f.em) return static_cast<int>(i);
  cairo_font_face_t* face = cairo_toy_font_face_create(family(f.face), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_matrix_t size, ctm;
  cairo_matrix_init_scale(&size, f.em, f.em);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* fo = unhinted_options();
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &ctm, fo);
  cairo_font_options_destroy(fo);
  cairo_font_face_destroy(face);
  if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(font);
    return -1;
  }
  // The layout puts a line's baseline its font's ascent below its top, the size and the ascent
  // each in whole layout units (the size cut, the ascent rounded): taken from the font itself,
  // so that no layout (and no font matching) is made for it.
  cairo_font_extents_t e;
  cairo_scaled_font_extents(font, &e);
  const double baseline = std::round(e.ascent / f.em * std::floor(f.em * PANGO_SCALE)) / PANGO_SCALE;
  d->fixed.push_back({f.face, f.em, font, baseline, {}});
  return static_cast<int>(d->fixed.size()) - 1;
}

// The next character of UTF-8 text at p (p moved past it); false at a sequence that is not
// UTF-8 (a byte that cannot start one, a short or overlong one, a surrogate, past U+10FFFF).
bool next_char(const std::string& s, size_t& p, uint32_t& c) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(p);
  const int n = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (n < 0 || p + static_cast<size_t>(n) >= s.size()) return false;
  c = n == 0 ? lead : lead & (0x3F >> n);
  for (int i = 1; i <= n; ++i) {
    if ((b(p + static_cast<size_t>(i)) & 0xC0) != 0x80) return false;
    c = (c << 6) | (b(p + static_cast<size_t>(i)) & 0x3F);
  }
  static const uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
  if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  p += static_cast<size_t>(n) + 1;
  return true;
}

// The glyph of character c in font k, looked up the first time it is asked for; nullptr when the
// font lacks it.
const plat_pdf::fixed_glyph* glyph_of(plat_pdf::fixed_font& k, uint32_t c, const std::string& utf8, size_t from,
                                      size_t to) {
  const auto at = k.glyphs.find(c);
  if (at != k.glyphs.end()) return at->second.index != 0 ? &at->second : nullptr;
  plat_pdf::fixed_glyph g;
  cairo_glyph_t* one = nullptr;
  int n = 0;
  if (cairo_scaled_font_text_to_glyphs(k.font, 0, 0, utf8.data() + from, static_cast<int>(to - from), &one, &n, nullptr,
                                       nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      n == 1 && one[0].index != 0) {
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(k.font, one, 1, &e);
    g.index = one[0].index;
    g.advance = e.x_advance;
    if (e.width > 0 && e.height > 0) g = {g.index, g.advance, e.x_bearing, e.y_bearing, e.x_bearing + e.width, e.y_bearing + e.height};
  }
  cairo_glyph_free(one);
  const plat_pdf::fixed_glyph& kept = k.glyphs.emplace(c, g).first->second;
  return kept.index != 0 ? &kept : nullptr;
}

// The glyphs of text of a fixed font placed one after another at their advances from (x, y +
// baseline), as the font's own text-to-glyphs places them, with one cluster a character, and
// their ink box (none: the first glyph's origin); the text's advance, or -1 when the text is
// not UTF-8 or the font lacks a character.
struct placed_text {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  double ink[4] = {0, 0, 0, 0};
};
double place_glyphs(plat_pdf::fixed_font& k, double x, double y, const std::string& utf8, placed_text& t) {
  t.glyphs.clear();
  t.clusters.clear();
  double gx = x;
  const double gy = y + k.baseline;
  bool inked = false;
  for (size_t p = 0; p < utf8.size();) {
    const size_t from = p;
    uint32_t c = 0;
    if (!next_char(utf8, p, c)) return -1;
    const plat_pdf::fixed_glyph* g = glyph_of(k, c, utf8, from, p);
    if (!g) return -1;
    t.glyphs.push_back({g->index, gx, gy});
    t.clusters.push_back({static_cast<int>(p - from), 1});
    if (g->x1 > g->x0) {
      const double box[4] = {gx + g->x0, gy + g->y0, gx + g->x1, gy + g->y1};
      if (!inked) std::copy(box, box + 4, t.ink);
      t.ink[0] = std::min(t.ink[0], box[0]), t.ink[1] = std::min(t.ink[1], box[1]);
      t.ink[2] = std::max(t.ink[2], box[2]), t.ink[3] = std::max(t.ink[3], box[3]);
      inked = true;
    }
    gx += g->advance;
  }
  if (t.glyphs.empty()) return -1;
  if (!inked) t.ink[0] = t.ink[2] = x, t.ink[1] = t.ink[3] = gy;
  return gx - x;
}

// Text of a fixed face at (x, y) as its glyphs at the font's own advances (a half-width
// character half an em, a full-width one an em), without a layout: most of the document's
// text, and laying each out costs more than drawing it. Upright text joins the pending run of
// its font; rotated text is drawn at once in the space set by the caller (x, y at its origin).
// Its advance; -1 when the font lacks a character (the layout then finds one that has it).
double fixed_text(plat_pdf* d, int font, double x, double y, const std::string& utf8, bool upright) {
  plat_pdf::fixed_font& k = d->fixed[static_cast<size_t>(font)];
  thread_local placed_text t;
  const double advance = place_glyphs(k, x, y, utf8, t);
  if (advance < 0) return advance;
  if (!upright) {
    cairo_set_scaled_font(d->cr, k.font);
    cairo_set_source_rgb(d->cr, 0, 0, 0);
    cairo_show_text_glyphs(d->cr, utf8.c_str(), static_cast<int>(utf8.size()), t.glyphs.data(),
                           static_cast<int>(t.glyphs.size()), t.clusters.data(), static_cast<int>(t.clusters.size()),
                           cairo_text_cluster_flags_t{});
    return advance;
  }
  const std::array<double, 4> b = box_between(t.ink[0], t.ink[1], t.ink[2], t.ink[3], 2);
  d->since_strokes.push_back(b);
  plat_pdf::layer& l = layer_for(d, b, 0);
  plat_pdf::text_run* run = nullptr;
  for (plat_pdf::text_run& r : l.runs)
    if (r.font == font) run = &r;
  if (!run) {
    l.runs.emplace_back();
    run = &l.runs.back();
    run->font = font;
  }
  run->utf8 += utf8;
  run->glyphs.insert(run->glyphs.end(), t.glyphs.begin(), t.glyphs.end());
  run->clusters.insert(run->clusters.end(), t.clusters.begin(), t.clusters.end());
  d->drawn = true;
  return advance;
}

}  // namespace

double plat_pdf_text(plat_pdf* d, double x, double y, const std::string& utf8,
                     const plat_pdf_font& f) {
  if (!d || utf8.empty() || f.em <= 0) return 0;
  const int k = fixed_font_of(d, f);
  if (k >= 0 && f.angle == 0) {
    const double advance = fixed_text(d, k, x, y, utf8, true);
    if (advance >= 0) return advance;
  }
  black_space(d);
  cairo_translate(d->cr, x, y);
  if (f.angle != 0) cairo_rotate(d->cr, f.angle * M_PI / 180.0);
  if (k >= 0 && f.angle != 0) {
    const double advance = fixed_text(d, k, 0, 0, utf8, false);
    if (advance >= 0) return advance;
  }
  layout_font(d, f);
  pango_layout_set_text(d->layout, utf8.c_str(), static_cast<int>(utf8.size()));
  pango_cairo_update_layout(d->cr, d->layout);
  cairo_set_source_rgb(d->cr, 0, 0, 0);
  cairo_move_to(d->cr, 0, 0);
  pango_cairo_show_layout(d->cr, d->layout);
  PangoRectangle logical;
  pango_layout_get_extents(d->layout, nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

void plat_pdf_bilevel(plat_pdf* d, double x, double y, double w, double h, int width, int height,
                      const unsigned char* rows, size_t stride, uint32_t c0, uint32_t c1) {
  if (!d || !rows || width <= 0 || height <= 0 || w <= 0 || h <= 0 || stride < (static_cast<size_t>(width) + 7) / 8)
    return;
  cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
  if (cairo_surface_status(m) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(m);
    return;
  }
  // A1 packs the pixels into 32-bit words in the machine's bit order: on a little-endian
  // machine the first pixel is the lowest bit of the first byte, the bits of each byte reversed.
  static const auto reversed = [] {
    std::array<unsigned char, 256> t{};
    for (int v = 0; v < 256; ++v)
      for (int k = 0; k < 8; ++k)
        if (v & (1 << k)) t[static_cast<size_t>(v)] = static_cast<unsigned char>(t[static_cast<size_t>(v)] | (0x80 >> k));
    return t;
  }();
  cairo_surface_flush(m);
  unsigned char* data = cairo_image_surface_get_data(m);
  const auto mstride = static_cast<size_t>(cairo_image_surface_get_stride(m));
  const size_t bytes = (static_cast<size_t>(width) + 7) / 8;
  for (int r = 0; r < height; ++r) {
    const unsigned char* src = rows + static_cast<size_t>(height - 1 - r) * stride;
    unsigned char* dst = data + static_cast<size_t>(r) * mstride;
    std::memset(dst, 0, mstride);
    for (size_t i = 0; i < bytes; ++i) dst[i] = std::endian::native == std::endian::little ? reversed[src[i]] : src[i];
  }
  cairo_surface_mark_dirty(m);
  device_space(d, {x - 2, y - 2, x + w + 2, y + h + 2});
  cairo_translate(d->cr, x, y);
  cairo_scale(d->cr, w / width, h / height);
  rgb(d->cr, c0);
  cairo_rectangle(d->cr, 0, 0, width, height);
  cairo_fill(d->cr);
  cairo_pattern_t* mask = cairo_pattern_create_for_surface(m);
  cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
  rgb(d->cr, c1);
  cairo_mask(d->cr, mask);
  cairo_pattern_destroy(mask);
  cairo_surface_destroy(m);
}

void plat_pdf_image(plat_pdf* d, double x, double y, double w, double h, const plat_surface& img) {
  if (!d || img.width <= 0 || img.height <= 0 || w <= 0 || h <= 0) return;
  device_space(d, {x - 2, y - 2, x + w + 2, y + h + 2});
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, img.width, img.height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return;
  }
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int r = 0; r < img.height; ++r)
    std::memcpy(data + static_cast<size_t>(r) * stride,
                img.px.data() + static_cast<size_t>(r) * img.width, static_cast<size_t>(img.width) * 4);
  cairo_surface_mark_dirty(s);
  cairo_translate(d->cr, x, y);
  cairo_scale(d->cr, w / img.width, h / img.height);
  cairo_set_source_surface(d->cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(d->cr), CAIRO_FILTER_NEAREST);
  cairo_paint(d->cr);
  cairo_surface_destroy(s);
}
