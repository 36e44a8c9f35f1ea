#include "tests/common/numerics/frame/frame_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string trace_path() {
  static std::string path = [] {
    std::string p = "/tmp/kobu_frame_trace_" + std::to_string(getpid()) + ".txt";
    setenv("KOBU_TRACE", p.c_str(), 1);
    std::remove(p.c_str());
    return p;
  }();
  return path;
}
// Bound before any test traces anything.
const std::string g_trace = trace_path();

std::string g_progress;
int capture(const char* text) {
  g_progress += text;
  return 0;
}

}  // namespace

std::string take_trace() {
  std::string s;
  if (FILE* f = std::fopen(trace_path().c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  }
  std::remove(trace_path().c_str());
  return s;
}

void Frame::SetUp() {
  Install::SetUp();
  progress_line_bind(capture);
  g_progress.clear();
  take_trace();
  frame_solver_reset();
  ASSERT_EQ(frame_model_alloc(1), 0);
}

void Frame::TearDown() {
  frame_solver_reset();
  progress_line_bind(nullptr);
  Install::TearDown();
}

std::string Frame::take_progress() {
  std::string s;
  s.swap(g_progress);
  return s;
}

void Frame::node(int n, double x, double y, int cx, int cy, int ct) {
  frame_ci_row& r = frame_rows<frame_ci_row>(FT_CI)[n];
  r.x = x;
  r.y = y;
  r.code[0] = static_cast<int16_t>(cx);
  r.code[1] = static_cast<int16_t>(cy);
  r.code[2] = static_cast<int16_t>(ct);
  if (head().nc < n) head().nc = n;
}

void Frame::support(int i, int node, double ix, double iy, double iz, double angle) {
  frame_si_row& r = frame_rows<frame_si_row>(FT_SI)[i];
  r.node = node;
  r.ix = ix;
  r.iy = iy;
  r.iz = iz;
  r.angle = angle;
  if (head().ns < i) head().ns = i;
}

void Frame::material(int i, double e, double a, double in, double g, double as) {
  frame_mt_row& r = frame_rows<frame_mt_row>(FT_MT)[i];
  r.e = e;
  r.g = g;
  r.a = a;
  r.i = in;
  r.as = as;
  if (head().ms < i) head().ms = i;
}

void Frame::member(int m, int i, int j, int code, int mat) {
  frame_mi_row& r = frame_rows<frame_mi_row>(FT_MI)[m];
  r.i = i;
  r.j = j;
  r.code = code;
  r.material = mat;
  r.member = m;
  if (head().mc < m) head().mc = m;
}

void Frame::nodal(int k, int lcase, int node, double px, double py, double pm, double angle) {
  frame_pl_row& r = frame_rows<frame_pl_row>(FT_PL)[k];
  r.lcase = lcase;
  r.node = node;
  r.px = px;
  r.py = py;
  r.pm = pm;
  r.angle = angle;
  if (head().llp < k) head().llp = k;
  if (head().lc < lcase) head().lc = lcase;
}

void Frame::mload(int k, int lcase, int kind, int way, int member,
                  std::initializer_list<double> v) {
  frame_li_row& r = frame_rows<frame_li_row>(FT_LI)[k];
  r.lcase = lcase;
  r.kind = kind;
  r.way = way;
  r.member = member;
  int i = 0;
  for (double x : v) r.v[i++] = x;
  if (head().ln < k) head().ln = k;
  if (head().lc < lcase) head().lc = lcase;
}
