// Text output: each character is shaped by pango into a one-bit mask (its cells in a fixed
// face, its own advance in a proportional one) and combined with the surface through the
// raster operation here, so text follows the same copy/XOR and clip rules as lines and fills.
// Text only measured takes a fixed face's cells and a proportional face's advances from the
// face's file (plat_face_advance), pango only for a character that file cannot tell.
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/plat_sanitize.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"

namespace {

struct glyph_mask {
  int w = 0, h = 0;
  bool inked = false;       // on is drawn (a glyph only measured has its width alone)
  std::vector<uint8_t> on;  // w * h, 1 where the character is inked
};

// The glyphs of this process, by face, cell and character: each is laid out (and drawn)
// once.
struct text_state {
  std::unordered_map<std::string, glyph_mask> cache;
};

text_state& text_st() {
  static text_state s;
  return s;
}

const char* family(ras_face f) {
  switch (f) {
    case RAS_MINCHO: return "IPAMincho";
    case RAS_PGOTHIC: return "IPAPGothic";
    case RAS_PMINCHO: return "IPAPMincho";
    default: return "IPAGothic";
  }
}

// Render one character (UTF-8) into a mask h pixels high. A fixed face fills a box w pixels
// wide: the advance is scaled to it. A proportional face (w < 0) keeps the character's own
// advance, at an em of h pixels. The line height is scaled to h when the font's is larger.
// Without draw only the width is found: the character is laid out but not drawn.
glyph_mask render(const std::string& utf8, ras_face face, int w, int h, bool draw) {
  glyph_mask g;
  g.h = h;
  g.inked = draw;
  if (h <= 0) return g;
  // A scratch surface to lay the text out on before its size is known.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* pcr = cairo_create(probe);
  PangoLayout* lay = pango_cairo_create_layout(pcr);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(pango_layout_get_context(lay), fo);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, family(face));
  pango_font_description_set_absolute_size(desc, static_cast<double>(h) * PANGO_SCALE);
  pango_layout_set_font_description(lay, desc);
  // Characters without a glyph of their own (control bytes) advance as a space.
  const std::string shown = utf8.empty() ? std::string(" ") : utf8;
  pango_layout_set_text(lay, shown.c_str(), static_cast<int>(shown.size()));
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(lay, &ink, &logical);
  if (w < 0) w = std::max(0, logical.width);
  g.w = w;
  if (draw) g.on.assign(static_cast<size_t>(w) * h, 0);
  if (!draw || w == 0 || utf8.empty()) {
    pango_font_description_free(desc);
    cairo_font_options_destroy(fo);
    g_object_unref(lay);
    cairo_destroy(pcr);
    cairo_surface_destroy(probe);
    return g;
  }
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, w);
  std::vector<unsigned char> buf(static_cast<size_t>(stride) * h, 0);
  cairo_surface_t* cs =
      cairo_image_surface_create_for_data(buf.data(), CAIRO_FORMAT_A8, w, h, stride);
  cairo_t* cr = cairo_create(cs);
  double sx = logical.width > 0 ? static_cast<double>(w) / logical.width : 1.0;
  double sy = logical.height > h ? static_cast<double>(h) / logical.height : 1.0;
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_scale(cr, sx, sy);
  cairo_move_to(cr, -logical.x, -logical.y);
  pango_cairo_show_layout(cr, lay);
  cairo_surface_flush(cs);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      g.on[static_cast<size_t>(y) * w + x] = buf[static_cast<size_t>(y) * stride + x] >= 128;
  pango_font_description_free(desc);
  cairo_font_options_destroy(fo);
  g_object_unref(lay);
  cairo_destroy(cr);
  cairo_surface_destroy(cs);
  cairo_destroy(pcr);
  cairo_surface_destroy(probe);
  return g;
}

// The glyph of one character; ink asks for its mask, not only its width.
const glyph_mask& mask_for(std::string_view cp932_char, ras_face face, int w, int h, bool ink) {
  auto& cache = text_st().cache;
  std::string key;
  key += static_cast<char>('0' + face);
  key += std::to_string(w) + "x" + std::to_string(h) + ":";
  key += cp932_char;
  auto it = cache.find(key);
  if (it != cache.end() && (it->second.inked || !ink)) return it->second;
  std::string utf8;
  unsigned char c0 = static_cast<unsigned char>(cp932_char[0]);
  if (c0 >= 0x20 && c0 != 0x7F) utf8 = plat_cp932_to_utf8(cp932_char);
  glyph_mask g;
  // A proportional face's width alone comes from the face's file where it can: the same as
  // the layout's, without starting the font configuration and the layout for it.
  const int advance = ink || w >= 0 ? -1 : plat_face_advance(face, utf8.empty() ? " " : utf8, h);
  if (advance >= 0) {
    g.w = advance;
    g.h = h;
  } else {
    g = render(utf8, face, w, h, ink);
  }
  if (it != cache.end()) return it->second = std::move(g);
  return cache.emplace(key, std::move(g)).first->second;
}

}  // namespace

int ras_text_cells(std::string_view s) {
  // One cell per single-byte character and two per double-byte one: one per byte.
  return static_cast<int>(s.size());
}

namespace {

size_t char_len(std::string_view s, size_t i) {
  return plat_is_lead_byte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// The mask of the character at s[i] (len bytes) in the font.
const glyph_mask& glyph(const ras_font& f, std::string_view s, size_t i, size_t len, bool ink) {
  int w = ras_face_proportional(f.face) ? -1 : f.width * static_cast<int>(len);
  return mask_for(s.substr(i, len), f.face, w, f.height, ink);
}

}  // namespace

int ras_text_width(const ras_font& f, std::string_view s) {
  if (f.height <= 0) return 0;
  if (!ras_face_proportional(f.face)) return ras_text_cells(s) * f.width;
  int w = 0;
  for (size_t i = 0; i < s.size();) {
    size_t len = char_len(s, i);
    w += glyph(f, s, i, len, false).w;
    i += len;
  }
  return w;
}

int ras_text(const ras_dc& dc, int x, int y, std::string_view s) {
  const int cw = dc.font.width, ch = dc.font.height;
  if (!dc.surf || ch <= 0 || (cw <= 0 && !ras_face_proportional(dc.font.face))) return 0;
  if (!ras_ink()) return ras_text_width(dc.font, s);
  int pen_x = x;
  for (size_t i = 0; i < s.size();) {
    size_t len = char_len(s, i);
    const glyph_mask& g = glyph(dc.font, s, i, len, true);
    const int w = g.w;
    for (int j = 0; j < ch; ++j) {
      for (int k = 0; k < w; ++k) {
        bool ink = g.on[static_cast<size_t>(j) * w + k] != 0;
        if (ink)
          ras_pixel(dc, pen_x + k, y + j, dc.text);
        else if (dc.opaque)
          ras_pixel(dc, pen_x + k, y + j, dc.bk);
      }
    }
    pen_x += w;
    i += len;
  }
  return pen_x - x;
}

void ras_reset() {
  ras_set_ink(true);
  text_st() = text_state{};
}

#if defined(PLAT_ASAN)
// The font libraries keep their caches for the life of the process, and an input method whose
// server ended is left to Xlib (closing it would talk to the dead server); sanitizer builds
// should not report them as leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libpango\nleak:libharfbuzz\nleak:libglib\nleak:libgobject\n"
         "leak:libX11\n";
}
// A program's last line is its reason; the list of suppressions used would follow it.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
