/*
 * Solves a plane frame by the direct stiffness method and can also hand out just the assembled
 * matrix. The order of steps is fixed: equation numbers come first, they give the column heights,
 * the heights give the diagonal addresses, and only then can stiffness terms be added. The matrix
 * is factored once and the factors are reused for the load cases. One work array holds heights,
 * addresses, matrix and right-hand side, and the loads put into that last part are replaced in
 * place by displacements, from which member forces and reactions follow. Indexing is one-based
 * throughout the solver, so slot 0 of its arrays is spare.
 */
#include "common/numerics/frame/frame_solve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_state.h"
#include "common/numerics/frame/frame_work.h"
#include "common/numerics/geom.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"

namespace {

// The array is allocated one element larger, because the offsets into it start at 1.
constexpr int32_t kWork = 1000000;  // usable doubles of the solver work array
constexpr double kSpringUnit = 10000.0;  // member-table end springs are in 1/10,000
// Applied to the output records alone; the solver keeps the full values, and rotations are not cut
// at all.
constexpr double kZeroShift = 1.0E-20;   // translations below this are written as 0

struct Member {
  int i = 0, j = 0, mat = 0, di = 0, dj = 0;
  // A negative a or b is a fraction of the member length rather than a length; element() converts
  // it. si and sj are already scaled by kSpringUnit.
  double a = 0, b = 0, si = 0, sj = 0;
  // Signed equation numbers: 1 to 3 for X, Y, rotation at end i, 4 to 6 for end j. Zero is fixed,
  // negative is linked.
  int lm[7] = {};
  bool usable = false;  // both ends and the material lie in their tables
};

// k[1] to k[3] act along the support's own axes, turned by angle in degrees, and about the
// rotation. bound12 normalises them before later steps read them.
struct Support {
  int node = 0;
  double k[4] = {};
  double angle = 0;
  bool usable = false;
};

// Local stiffness of one member and its transformation, as used by assembly and end forces.
struct Element {
  // Rows 1 to 3 are axial, transverse and rotation at end i, 4 to 6 the same at end j. t turns
  // global displacements into these member axes.
  double k[7][7];
  double t[7][7];
  double cx = 0, cy = 0;
};

class Solver {
 public:
  // Frees the work array on the many early returns of run as well as on success.
  ~Solver() { KK_FREE1(w_); }
  int32_t run(frame_skyline* assemble_only);

 private:
  double& H(int i) { return w_[n1_ + i - 1]; }
  // Addresses are kept as doubles so that they can live in the same array; values up to kWork are
  // exact in a double.
  int D(int i) const { return static_cast<int>(w_[n2_ + i - 1]); }
  void setD(int i, int v) { w_[n2_ + i - 1] = v; }
  // Shifted back by one so that sss()[1] is the first matrix term, w_[n3_]. vec() and diag() use
  // the same trick.
  double* sss() { return w_ + n3_ - 1; }
  double* vec() { return w_ + n4_ - 1; }
  const double* diag() const { return w_ + n2_ - 1; }

  bool tables_fit();
  void eq_numbers();
  void mat_numbers();
  void beam1();
  void diag_addresses();
  bool element(int m, bool assembly, Element& el);
  void beam2();
  void bound12();
  void fix_diagonal();
  void assemble_element(double s[7][7], const int lm[7]);
  void nodal_loads(int cp);
  void cmqp(int cm);
  void prescribed_disp(int cd);
  void node_load_sums();
  void node_displacements();
  void beam3();
  void reactions();
  void write_files();
  void write_tables();
  // Drops the link sign: a linked degree of freedom shares the equation it names, so loads and
  // displacements use the same slot. Zero still means fixed.
  int eq(int n, int j) const { return std::abs(id_[n][j]); }

  double* w_ = nullptr;
  int nc_ = 0, ms_ = 0, mc_ = 0, ns_ = 0, shear_ = 0, lc_ = 0;
  int neq_ = 0, nterm_ = 0, hmax_ = 0;
  // Start offsets in w_: heights at n1_, addresses at n2_, matrix at n3_, load and displacement
  // vector at n4_, first element after them at n5_.
  int64_t n1_ = 1, n2_ = 1, n3_ = 2, n4_ = 2, n5_ = 2;
  int cur_ = 0;
  std::vector<double> x_, y_;
  std::vector<std::array<int, 4>> id_;
  std::vector<std::array<double, 4>> disp_, tot_p_, tot_m_, tot_d_;
  std::vector<std::array<double, 6>> mat_;  // E, G, A, I, As at 1..5
  std::vector<Member> mem_;
  std::vector<std::array<double, 8>> fef_;
  std::vector<Support> sup_;
};

// Table capacity checks: a table allocated for other counts is not used.
bool fits_1d(int type, int n) { return frame_tables().table[type] && frame_rows_of(type) >= n + 1; }
// Rows and entries run from 0 to one past the count, hence the 2. For lc = 3 a result table needs
// 5 rows: the spare row 0, three cases and the closing row that write_tables also reads.
bool fits_2d(int type, int cases, int n) {
  const frame_common_block& b = frame_tables();
  return b.table[type] && b.rows[type] >= cases + 2 && b.width[type] >= n + 2;
}

// Must pass before a table row is touched, since the later steps index by the counts in the
// control row and check no capacity themselves.
bool Solver::tables_fit() {
  bool ok = fits_1d(FT_CTL, 0) && fits_1d(FT_NODE, nc_) && fits_1d(FT_MAT, ms_) &&
            fits_1d(FT_MEM, mc_) && fits_1d(FT_SUP, ns_) && fits_1d(FT_CASE, lc_) &&
            fits_2d(FT_NLOAD, lc_ - 1, nc_) && fits_2d(FT_MLOAD, lc_ - 1, mc_) &&
            fits_2d(FT_PDISP, lc_ - 1, nc_);
  ok = ok && fits_1d(FT_RES_A, 0) && fits_1d(FT_RES_B, nc_) && fits_1d(FT_RES_C, nc_) &&
       fits_1d(FT_RES_D, ms_) && fits_1d(FT_RES_E, mc_) && fits_1d(FT_RES_F, ns_) &&
       fits_1d(FT_RES_G, 0) && fits_1d(FT_RES_H, lc_);
  // Item counts in the order of tables FT_RES_I to FT_RES_O. The extra 1 in the loop leaves room
  // for the sum entry behind the last item.
  const int per[] = {nc_, mc_, nc_, nc_, nc_, mc_, ns_};
  for (int t = FT_RES_I; t <= FT_RES_O; ++t) ok = ok && fits_2d(t, lc_, per[t - FT_RES_I] + 1);
  return ok;
}

// Two passes are needed because a link may name a node with a higher number, whose equation is not
// known until the first pass has ended.
void Solver::eq_numbers() {
  frame_node_row* nodes = frame_rows<frame_node_row>(FT_NODE);
  fq7_node_rec* out = frame_rows<fq7_node_rec>(FT_RES_B);
  std::vector<std::array<int, 4>> first(nc_ + 1, std::array<int, 4>{});
  for (int n = 1; n <= nc_; ++n) {
    const frame_node_row& r = nodes[n];
    // A wrong number is reported but does not stop the run; the position in the table is what
    // counts as the node number.
    if (r.no != n) progress_linef(sj("ERROR : 節点番号が正しくない %8d:%8d\n"), n, r.no);
    x_[n] = r.x;
    y_[n] = r.y;
    out[n].no = r.no;
    out[n].x = r.x;
    out[n].y = r.y;
    for (int j = 0; j < 3; ++j) out[n].code[j] = r.code[j];
  }
  // First pass: free degrees of freedom get equations in node order, X, Y, rotation.
  for (int n = 1; n <= nc_; ++n)
    for (int j = 1; j <= 3; ++j) {
      // Code 0 is free, a negative code is fixed, a positive code names the node whose
      // displacement in the same direction is shared. A code beyond the node count is reported and
      // treated as free.
      int code = nodes[n].code[j - 1];
      if (code > nc_) {
        progress_linef(sj("ERROR : 従属節点番号が正しくない %8d:%8d\n"), n, code);
        code = 0;
      }
      first[n][j] = code == 0 ? ++neq_ : code < 0 ? 0 : -code;
    }
  // Second pass: a link takes the equation of the degree of freedom it names (followed
  // through further links; a closed ring of links is fixed).
  for (int n = 1; n <= nc_; ++n)
    for (int j = 1; j <= 3; ++j) {
      int v = first[n][j];
      if (v < 0) {
        // Example: X of node 3 names node 2, which names node 1, which has equation 5. t goes 2,
        // then 1, and the result is -5. The step limit ends a closed ring. A chain that ends at a
        // fixed node gives 0, so the follower is fixed too.
        int t = -v, steps = 0;
        while (first[t][j] < 0 && steps++ < nc_) t = -first[t][j];
        if (first[t][j] < 0) {
          progress_linef(sj("ERROR : 従属節点番号が正しくない %8d:%8d\n"), n, -v);
          v = 0;
        } else {
          v = -first[t][j];
        }
      }
      // Written to a separate table, so that links still to be followed see the first pass and not
      // finished values.
      id_[n][j] = v;
    }
  fq7_eq_rec* ids = frame_rows<fq7_eq_rec>(FT_RES_C);
  for (int n = 1; n <= nc_; ++n)
    for (int j = 1; j <= 3; ++j) ids[n].id[j - 1] = id_[n][j];
}

void Solver::mat_numbers() {
  frame_mat_row* mats = frame_rows<frame_mat_row>(FT_MAT);
  fq7_mat_rec* out = frame_rows<fq7_mat_rec>(FT_RES_D);
  for (int i = 1; i <= ms_; ++i) {
    const frame_mat_row& r = mats[i];
    if (r.no != i) progress_linef(sj("ERROR : 材料断面番号が正しくない%8d:%8d\n"), i, r.no);
    // Slot 0 is filler, so element() reads E, G, A, I, As at 1 to 5.
    mat_[i] = {0, r.e, r.g, r.a, r.i, r.as};
    out[i].no = r.no;
    out[i].e = r.e;
    out[i].g = r.g;
    out[i].a = r.a;
    out[i].i = r.i;
    out[i].as = r.as;
  }
}

// Raises the height of each column the member touches to reach the member's lowest equation. With
// equations 4, 5, 6, 0, 9, 10 the lowest is 4, so column 10 needs height 6 and column 4 none. A
// height never shrinks, so the tallest demand of the members wins.
void col_heights(double* h1, const int lm[7], int n) {
  int ls = 10000;
  for (int k = 1; k <= n; ++k) {
    int i = std::abs(lm[k]);
    if (i != 0 && i < ls) ls = i;
  }
  for (int k = 1; k <= n; ++k) {
    int i = std::abs(lm[k]);
    if (i == 0) continue;
    if (h1[i] < i - ls) h1[i] = i - ls;
  }
}

// Copies the member table, then collects column heights. A member with an end outside the node
// table is reported and gets no height and no result row; one with a bad material number still
// gets both, but is not usable for stiffness.
void Solver::beam1() {
  frame_mem_row* rows = frame_rows<frame_mem_row>(FT_MEM);
  fq7_mem_rec* out = frame_rows<fq7_mem_rec>(FT_RES_E);
  for (int m = 1; m <= mc_; ++m) {
    const frame_mem_row& r = rows[m];
    Member& e = mem_[m];
    e.i = r.i;
    e.j = r.j;
    e.mat = r.material;
    e.di = r.digit_i;
    e.dj = r.digit_j;
    e.a = r.rigid_i;
    e.b = r.rigid_j;
    e.si = r.spring_i * kSpringUnit;
    e.sj = r.spring_j * kSpringUnit;
    if (r.no != m) progress_linef(sj("ERROR : 梁要素番号が正しくない%8d:%8d\n"), m, r.no);
  }
  for (int m = 1; m <= mc_; ++m) {
    Member& e = mem_[m];
    if (e.i < 1 || e.j < 1 || e.i > nc_ || e.j > nc_) {
      progress_linef("<<< beam1 : Number Error >>> II=%3d: JJ=%3d\n", e.i, e.j);
      continue;
    }
    e.usable = e.mat >= 1 && e.mat <= ms_;
    for (int j = 1; j <= 3; ++j) {
      e.lm[j] = id_[e.i][j];
      e.lm[j + 3] = id_[e.j][j];
    }
    // Has to cover whatever beam2 will later add: a term above the recorded height would land in
    // the neighbouring column's storage.
    col_heights(w_ + n1_ - 1, e.lm, 6);
    const frame_mem_row& r = rows[m];
    fq7_mem_rec& o = out[m];
    o.no = r.no;
    o.i = e.i;
    o.j = e.j;
    o.material = e.mat;
    o.digit_i = static_cast<uint8_t>(r.digit_i);
    o.digit_j = static_cast<uint8_t>(r.digit_j);
    o.rigid_i = e.a;
    o.rigid_j = e.b;
    o.spring_i = r.spring_i * 0.1;
    o.spring_j = r.spring_j * 0.1;
  }
}

// Lays out the skyline: a column starts with its diagonal and goes on upwards. Heights 0, 1, 2
// give addresses 1, 2, 4 and the end mark 7, so nterm_ is 6.
void Solver::diag_addresses() {
  for (int i = 1; i <= neq_ + 1; ++i) setD(i, 0);
  // Column 1 has nothing above its diagonal, so the first two addresses are fixed and the loop can
  // start at equation 2.
  setD(1, 1);
  setD(2, 2);
  hmax_ = 0;
  for (int i = 2; i <= neq_; ++i) {
    int h = static_cast<int>(H(i));
    if (h > hmax_) hmax_ = h;
    setD(i + 1, D(i) + h + 1);
  }
  // From here on hmax_ counts the diagonal too, as the heights themselves do not.
  hmax_ += 1;
  nterm_ = D(neq_ + 1) - 1;
}

}  // namespace

// Gets the bending coefficients by inverting the 2 by 2 flexibility of the end rotations. Shear
// adds phi to all four terms, an end spring adds its inverse to its own diagonal. With eil = 1, no
// shear and no springs, the terms are 1/3 and -1/6, the determinant is 1/12, and the result is the
// usual 4, 4, 2.
int32_t coff(double eil, double phi, double s_i, double s_j, double* c1, double* c2, double* c3) {
  // A spring of 0 stands for a rigid joint, not a free one, so a pin has to be passed as a spring
  // value of its own.
  double fi = std::fabs(s_i) > FRAME_TINY ? 1.0 / s_i : 0.0;
  double fj = std::fabs(s_j) > FRAME_TINY ? 1.0 / s_j : 0.0;
  double f11 = 1.0 / (3.0 * eil), f12 = -1.0 / (6.0 * eil);
  double a11 = f11 + phi + fi, a22 = f11 + phi + fj, a12 = f12 + phi;
  double det = a11 * a22 - a12 * a12;
  if (std::fabs(det) >= FRAME_TINY) {
    *c1 = (a22 / det) / eil;
    *c2 = (a11 / det) / eil;
    *c3 = (-a12 / det) / eil;
  } else {
    // A flexibility that cannot be inverted leaves the member without bending stiffness instead of
    // stopping the run.
    progress_linef("<<< coff : fabs Error >>> EI=%9G\n", eil);
    *c1 = *c2 = *c3 = 0.0;
  }
  return 0;
}

// Builds the member stiffness in its own axes. With coefficients 4, 4, 2 the transverse term is 12
// EI/L^3 when eil is EI/L and fl is L. A zero length keeps the axial and rotation terms and leaves
// the transverse ones at 0.
int32_t makes(double k[7][7], double eal, double eil, double fl, double c1, double c2, double c3) {
  std::memset(k, 0, sizeof(double) * 49);
  k[1][1] = k[4][4] = eal;
  k[1][4] = -eal;
  k[3][3] = c1 * eil;
  k[6][6] = c2 * eil;
  k[3][6] = c3 * eil;
  if (std::fabs(fl) < FRAME_TINY) {
    progress_linef("<<< makes : fabs Error >>> FLL=%9G\n", fl);
  } else {
    double s = (c1 + c2 + 2.0 * c3) * eil / (fl * fl);
    k[2][2] = k[5][5] = s;
    k[2][5] = -s;
    k[2][3] = (c1 + c3) * eil / fl;
    k[3][5] = -(c1 + c3) * eil / fl;
    k[2][6] = (c2 + c3) * eil / fl;
    k[5][6] = -(c2 + c3) * eil / fl;
  }
  // The terms above were set for the upper triangle; this mirrors them, since congruent_transform
  // and mat_vec read the full matrix.
  for (int i = 1; i <= 6; ++i)
    for (int j = i + 1; j <= 6; ++j) k[j][i] = k[i][j];
  return 0;
}

// Both ends get the same rotation block, and rotations pass unchanged. For a member along global Y
// (cx = 0, cy = 1) the Y displacement becomes the axial one.
int32_t member_transform(double t[7][7], double cx, double cy) {
  std::memset(t, 0, sizeof(double) * 49);
  for (int b = 0; b <= 3; b += 3) {
    t[b + 1][b + 1] = cx;
    t[b + 1][b + 2] = cy;
    t[b + 2][b + 1] = -cy;
    t[b + 2][b + 2] = cx;
    t[b + 3][b + 3] = 1.0;
  }
  return 0;
}

namespace {

// R = Bᵀ·A·B, each term computed once and stored at [i][j] and [j][i].
void congruent_transform(double a[7][7], double b[7][7], double r[7][7], int n) {
  double ab[7][7];
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0.0;
      for (int k = 1; k <= n; ++k) s += a[i][k] * b[k][j];
      ab[i][j] = s;
    }
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j) {
      // Starting at j = i is enough because A is symmetric, so the product is symmetric as well.
      double s = 0.0;
      for (int k = 1; k <= n; ++k) s += b[k][i] * ab[k][j];
      r[i][j] = r[j][i] = s;
    }
}

// c must not be the same array as b: it is filled while b is still being read.
void mat_vec(double m[7][7], const double* b, double* c, int n) {
  for (int i = 1; i <= n; ++i) {
    double s = 0.0;
    for (int j = 1; j <= n; ++j) s += m[i][j] * b[j];
    c[i] = s;
  }
}

// Digit 1 is a pin, 2 takes the spring of the member table, and other digits give 0, which coff
// reads as rigid.
double end_spring(int digit, double spring) {
  return digit == 1 ? FRAME_PIN_SPRING : digit == 2 ? spring : 0.0;
}

// Member geometry and local stiffness shared by assembly (beam2) and end forces (beam3).
bool Solver::element(int m, bool assembly, Element& el) {
  // The caller must have checked both end nodes and the material number; they are used as indexes
  // here without a test.
  const Member& e = mem_[m];
  const char* who = assembly ? "beam2" : "beam3";
  double dx = x_[e.j] - x_[e.i], dy = y_[e.j] - y_[e.i];
  double fl = std::sqrt(dx * dx + dy * dy);
  if (std::fabs(fl) < FRAME_TINY) {
    if (assembly) {
      progress_linef("<<< beam2 : fabs Error >>> FL=%9G\n", fl);
      progress_linef("XX=X[%3d]-X[%3d]=%9G-%9G=%9G\n", e.j, e.i, x_[e.j], x_[e.i], dx);
      progress_linef("YY=Y[%3d]-Y[%3d]=%9G-%9G=%9G\n", e.j, e.i, y_[e.j], y_[e.i], dy);
      progress_linef("FL=sqrt(xx*xx + yy*yy)=sqrt(%9G+%9G)=%9G\n", dx * dx, dy * dy, fl);
    } else {
      progress_linef("<<< beam3 : fabs Error >>> XX=%9G: YY=%9G\n", dx, dy);
    }
    // Zero direction cosines make the translations drop out of the transformation, so a member
    // without length acts through its rotations alone.
    el.cx = el.cy = 0.0;
  } else {
    el.cx = dx / fl;
    el.cy = dy / fl;
  }
  // A rigid end of -0.1 on a length of 500 becomes 50. With the same at the other end, 400 remain
  // for the elastic part.
  double a = e.a < 0 ? -e.a * fl : e.a;
  double b = e.b < 0 ? -e.b * fl : e.b;
  double fll = fl - a - b;
  const auto& mt = mat_[e.mat];
  double eal = 0.0, eil = 0.0;
  if (std::fabs(fll) < FRAME_TINY) {
    progress_linef("<<< %s : fabs Error >>> FLL=%9G\n", who, fll);
  } else {
    eal = mt[1] * mt[3] / fll;
    eil = mt[1] * mt[4] / fll;
  }
  double s_i = end_spring(e.di, e.si), s_j = end_spring(e.dj, e.sj);
  double phi = 0.0;
  // phi is the shear flexibility 1/(G As L) over the elastic length. If it cannot be computed, it
  // stays 0 and shear is left out for this member.
  if (shear_ == 1) {
    double gaf = mt[2] * mt[5] * fll;
    if (std::fabs(gaf) < FRAME_TINY)
      progress_linef("<<< %s : fabs Error >>> G=%9G:ASM=%9G:FLL=%9G\n", who, mt[2], mt[5], fll);
    else
      phi = 1.0 / gaf;
  }
  // Starting values for a uniform member with rigid joints. They stay when eil is near 0, because
  // coff divides by eil.
  double c1 = 4.0, c2 = 4.0, c3 = 2.0;
  if (std::fabs(eil) > FRAME_TINY) coff(eil, phi, s_i, s_j, &c1, &c2, &c3);
  makes(el.k, eal, eil, fl, c1, c2, c3);
  member_transform(el.t, el.cx, el.cy);
  return true;
}

// Adds a member matrix to the skyline. Only pairs with row not above column number are stored, as
// the matrix is symmetric. With addresses 1, 2, 4 the term of equations 3 and 1 goes to 4 + 3 - 1
// = 6. Two degrees of freedom linked to one equation both add to its diagonal.
void Solver::assemble_element(double s[7][7], const int lm[7]) {
  double* a = sss();
  for (int i = 1; i <= 6; ++i) {
    int ei = std::abs(lm[i]);
    if (ei <= 0) continue;
    for (int j = 1; j <= 6; ++j) {
      int ej = std::abs(lm[j]);
      if (ej <= 0 || ei < ej) continue;
      a[D(ei) + ei - ej] += s[j][i];
    }
  }
}

void Solver::beam2() {
  Element el;
  double s[7][7];
  for (int m = 1; m <= mc_; ++m) {
    const Member& e = mem_[m];
    if (e.i < 1 || e.j < 1 || e.i > nc_ || e.j > nc_ || !e.usable) {
      progress_linef("<<< beam2 : Number Error >>> MTM=%3d: IMM=%3d: JMM=%3d\n", e.mat, e.i, e.j);
      continue;
    }
    if (!element(m, true, el)) continue;
    // Turns the member matrix into global axes as TᵀKT before it is added.
    congruent_transform(el.k, el.t, s, 6);
    assemble_element(s, e.lm);
  }
}

void Solver::bound12() {
  frame_sup_row* rows = frame_rows<frame_sup_row>(FT_SUP);
  fq7_sup_rec* out = frame_rows<fq7_sup_rec>(FT_RES_F);
  for (int s = 1; s <= ns_; ++s) {
    const frame_sup_row& r = rows[s];
    Support& p = sup_[s];
    p.node = r.node;
    p.k[1] = r.k1;
    p.k[2] = r.k2;
    p.k[3] = r.k3;
    p.angle = r.angle;
    if (r.no != s) progress_linef(sj("ERROR : 境界要素番号が正しくない%8d:%8d\n"), s, r.no);
  }
  // The springs touch diagonal terms alone, so supports never need extra column height.
  double* a = sss();
  for (int s = 1; s <= ns_; ++s) {
    Support& p = sup_[s];
    for (int j = 1; j <= 3; ++j) {
      double& v = p.k[j];
      // Exactly 1.0 is a mark for a rigid restraint, so it cannot be entered as a real stiffness.
      if (v == 1.0) {
        v = FRAME_RIGID;
      } else if (v < 0) {
        double times = std::trunc(-v);
        for (double t = 0; t < times && std::isfinite(v); t += 1) v *= 10.0;
      }
    }
    double al = deg_to_rad(p.angle);
    double kx = p.k[1] * std::cos(al) - p.k[2] * std::sin(al);
    double ky = p.k[2] * std::cos(al) + p.k[1] * std::sin(al);
    const double add[4] = {0, kx, ky, p.k[3]};
    // prescribed_disp and reactions rely on this flag before they index by the support's node.
    p.usable = p.node >= 1 && p.node <= nc_;
    if (!p.usable) {
      progress_linef("<<< bound12 : Number Error >>> NS=%3d: NODE=%3d\n", s, p.node);
    } else {
      for (int j = 1; j <= 3; ++j) {
        int e = id_[p.node][j];
        if (e > 0) a[D(e)] += add[j];
      }
    }
    fq7_sup_rec& o = out[s];
    o.no = rows[s].no;
    o.node = p.node;
    o.k1 = p.k[1];
    o.k2 = p.k[2];
    o.k3 = p.k[3];
    o.angle = p.angle;
    o.kx = kx;
    o.ky = ky;
  }
}

// An equation without stiffness would make colsol stop on its pivot. Setting 1.0 lets the
// factorisation pass it. It must run after the members and springs are in, since it replaces the
// diagonal.
void Solver::fix_diagonal() {
  double* a = sss();
  for (int i = 1; i <= neq_; ++i)
    if (a[D(i)] <= 0.0) a[D(i)] = 1.0;
}

// Turns loads from their own axes into global ones: px = 10 at 90 degrees becomes fx = 0, fy = 10.
void Solver::nodal_loads(int cp) {
  frame_nload_row* in = frame_cases<frame_nload_row>(FT_NLOAD)[cur_];
  fq7_nload_rec* out = frame_cases<fq7_nload_rec>(FT_RES_I)[cur_];
  double* v = vec();
  for (int k = 1; k <= cp; ++k) {
    const frame_nload_row& r = in[k];
    int n = r.node;
    if (n < 1 || n > nc_) continue;
    double al = deg_to_rad(r.angle);
    double fx = r.px * std::cos(al) - r.py * std::sin(al);
    double fy = r.py * std::cos(al) + r.px * std::sin(al);
    const double f[4] = {0, fx, fy, r.m};
    for (int j = 1; j <= 3; ++j) {
      // The node totals also take loads on fixed directions, which have no equation and therefore
      // never reach the vector.
      tot_p_[n][j] += f[j];
      if (eq(n, j) > 0) v[eq(n, j)] += f[j];
    }
    fq7_nload_rec& o = out[k];
    o.node = n;
    o.px = r.px;
    o.py = r.py;
    o.m = r.m;
    o.angle = r.angle;
    o.fx = fx;
    o.fy = fy;
  }
}

// Turns member loads into node loads for the right-hand side and keeps the member's own part in
// fef_, which beam3 combines with the forces from the displacements.
void Solver::cmqp(int cm) {
  frame_mload_row* in = frame_cases<frame_mload_row>(FT_MLOAD)[cur_];
  fq7_mload_rec* out = frame_cases<fq7_mload_rec>(FT_RES_J)[cur_];
  double* v = vec();
  double t[7][7];
  for (int k = 1; k <= cm; ++k) {
    const frame_mload_row& r = in[k];
    int m = r.member;
    if (m < 1 || m > mc_) continue;
    const Member& e = mem_[m];
    if (e.i < 1 || e.j < 1 || e.i > nc_ || e.j > nc_) {
      progress_linef("<<< cmqp : Number Error >>> IMM=%3d: JMM=%3d\n", e.i, e.j);
      continue;
    }
    double dx = x_[e.j] - x_[e.i], dy = y_[e.j] - y_[e.i];
    double fl = std::sqrt(dx * dx + dy * dy), cx = 0.0, cy = 0.0;
    if (std::fabs(fl) < FRAME_TINY) {
      progress_linef("<<< cmqp : fabs Error >>> FL=%9G\n", fl);
      progress_linef("XX=X[%3d]-X[%3d]=%9G-%9G=%9G\n", e.j, e.i, x_[e.j], x_[e.i], dx);
      progress_linef("YY=Y[%3d]-Y[%3d]=%9G-%9G=%9G\n", e.j, e.i, y_[e.j], y_[e.i], dy);
      progress_linef("FL=sqrt(xx*xx + yy*yy)=sqrt(%9G+%9G)=%9G\n", dx * dx, dy * dy, fl);
    } else {
      cx = dx / fl;
      cy = dy / fl;
    }
    double p[8];
    for (int j = 1; j <= 7; ++j) p[j] = r.e[j - 1];
    if (cy != 0.0) p[1] = -r.e[0];
    // Adds instead of assigning, because a member may have several entries in one case. Slot 7 is
    // the load's share of the mid-span moment.
    fef_[m][1] += p[1];
    fef_[m][3] += p[3];
    fef_[m][4] += p[4];
    fef_[m][6] += p[6];
    fef_[m][7] += p[7];
    member_transform(t, cx, cy);
    double g[7];
    mat_vec(t, p, g, 6);
    g[1] = -g[1];
    g[4] = -g[4];
    for (int j = 1; j <= 3; ++j) {
      tot_m_[e.i][j] += g[j];
      if (eq(e.i, j) > 0) v[eq(e.i, j)] += g[j];
      tot_m_[e.j][j] += g[j + 3];
      if (eq(e.j, j) > 0) v[eq(e.j, j)] += g[j + 3];
    }
    fq7_mload_rec& o = out[k];
    o.member = m;
    o.i = e.i;
    o.j = e.j;
    o.p1 = p[1];
    o.mp2 = -p[2];
    o.p3 = p[3];
    o.p4 = p[4];
    o.p5 = p[5];
    o.p6 = p[6];
    o.p7 = p[7];
  }
}

// Imposes a displacement through the support spring: the load is displacement times stiffness.
// With d1 = 0.5 on a spring of 1.0E30 the load is 5.0E29, against which the frame's own stiffness
// hardly counts, so the solution comes out at about 0.5.
void Solver::prescribed_disp(int cd) {
  frame_pdisp_row* in = frame_cases<frame_pdisp_row>(FT_PDISP)[cur_];
  fq7_pdisp_rec* out = frame_cases<fq7_pdisp_rec>(FT_RES_K)[cur_];
  double* v = vec();
  for (int k = 1; k <= cd; ++k) {
    const frame_pdisp_row& r = in[k];
    int s = r.support;
    if (s < 1 || s > ns_ || !sup_[s].usable) continue;
    const Support& p = sup_[s];
    int n = p.node;
    double al = deg_to_rad(p.angle);
    double f1 = r.d1 * p.k[1], f2 = r.d2 * p.k[2], f3 = r.d3 * p.k[3];
    // The forces arise in the support's axes and are turned into global ones, while the record
    // keeps the unturned values.
    const double f[4] = {0, f1 * std::cos(al) - f2 * std::sin(al),
                         f2 * std::cos(al) + f1 * std::sin(al), f3};
    for (int j = 1; j <= 3; ++j) {
      tot_d_[n][j] += f[j];
      if (eq(n, j) > 0) v[eq(n, j)] += f[j];
    }
    fq7_pdisp_rec& o = out[k];
    o.support = s;
    o.node = n;
    o.d1 = r.d1;
    o.d2 = r.d2;
    o.d3 = r.d3;
    o.f1 = f1;
    o.f2 = f2;
    o.f3 = f3;
  }
}

// Adds up the three load sources per node. The totals include the forces of prescribed
// displacements, which are very large at rigid supports. The sums go behind the last node, in the
// entry for which tables_fit asks extra room.
void Solver::node_load_sums() {
  fq7_total_rec* out = frame_cases<fq7_total_rec>(FT_RES_L)[cur_];
  double sx = 0.0, sy = 0.0;
  for (int n = 1; n <= nc_; ++n) {
    double t[4];
    for (int j = 1; j <= 3; ++j) t[j] = tot_p_[n][j] + tot_m_[n][j] + tot_d_[n][j];
    out[n].node = n;
    out[n].fx = t[1];
    out[n].fy = t[2];
    out[n].m = t[3];
    sx += t[1];
    sy += t[2];
  }
  out[nc_ + 1].sum_fx = sx;
  out[nc_ + 1].sum_fy = sy;
}

// Valid only after the mode 2 call of colsol, when the vector holds displacements instead of
// loads.
void Solver::node_displacements() {
  fq7_disp_rec* out = frame_cases<fq7_disp_rec>(FT_RES_M)[cur_];
  const double* v = vec();
  for (int n = 1; n <= nc_; ++n) {
    for (int j = 1; j <= 3; ++j) disp_[n][j] = eq(n, j) != 0 ? v[eq(n, j)] : 0.0;
    out[n].node = n;
    // disp_ itself must keep tiny values: a rigid spring of 1.0E30 that carries a force of 2 moves
    // by 2.0E-30, and reactions would lose that force if it were cut to 0.
    out[n].dx = std::fabs(disp_[n][1]) < kZeroShift ? 0.0 : disp_[n][1];
    out[n].dy = std::fabs(disp_[n][2]) < kZeroShift ? 0.0 : disp_[n][2];
    out[n].rot = disp_[n][3];
  }
}

void Solver::beam3() {
  fq7_force_rec* out = frame_cases<fq7_force_rec>(FT_RES_N)[cur_];
  const fq7_mload_rec* applied = frame_cases<fq7_mload_rec>(FT_RES_J)[cur_];
  Element el;
  for (int m = 1; m <= mc_; ++m) {
    const Member& e = mem_[m];
    if (e.i < 1 || e.j < 1 || e.i > nc_ || e.j > nc_ || !e.usable) {
      progress_linef("<<< beam3 : Number Error >>> MTM=%3d: IMM=%3d: JMM=%3d\n", e.mat, e.i, e.j);
      continue;
    }
    if (!element(m, false, el)) continue;
    double u[7], ul[7], f[7];
    for (int j = 1; j <= 3; ++j) {
      u[j] = disp_[e.i][j];
      u[j + 3] = disp_[e.j][j];
    }
    // The displacements are turned into member axes first, because the stiffness in el.k is local.
    mat_vec(el.t, u, ul, 6);
    mat_vec(el.k, ul, f, 6);
    for (int j = 1; j <= 6; ++j) {
      if ((j == 1 || j == 4) && f[j] != 0.0)
        f[j] += fef_[m][j];
      else
        f[j] -= fef_[m][j];
    }
    fq7_force_rec& o = out[m];
    o.member = m;
    o.i = e.i;
    o.j = e.j;
    o.ni = f[1];
    o.qi = f[2];
    o.mi = f[3];
    o.nj = f[4];
    o.qj = f[5];
    o.mj = f[6];
    // End moments of equal sense have equal sign, so half their difference is the mean along the
    // span. With 10 and -10 at the ends and 15 from the load, the result is -(10 - 15) = 5.
    o.mmid = -((f[3] - f[6]) / 2.0 - fef_[m][7]);
    o.qi += applied[m].mp2;
    o.qj -= applied[m].p5;
  }
}

// Turns the node displacement into the support's axes, multiplies by the springs, then turns back
// with reversed sign, because the support pushes against the movement: dy = -2.0E-30 on a spring
// of 1.0E30 at angle 0 gives ry = 2.
void Solver::reactions() {
  fq7_react_rec* out = frame_cases<fq7_react_rec>(FT_RES_O)[cur_];
  double sx = 0.0, sy = 0.0;
  for (int s = 1; s <= ns_; ++s) {
    const Support& p = sup_[s];
    if (!p.usable) continue;
    int n = p.node;
    double al = deg_to_rad(p.angle), c = std::cos(al), sn = std::sin(al);
    double dx = disp_[n][1], dy = disp_[n][2], th = disp_[n][3];
    double r1 = (dx * c + dy * sn) * p.k[1];
    double r2 = (dy * c - dx * sn) * p.k[2];
    double r3 = th * p.k[3];
    double rx = -(r1 * c - r2 * sn), ry = -(r2 * c + r1 * sn);
    fq7_react_rec& o = out[s];
    o.support = s;
    o.node = n;
    o.r1 = r1;
    o.r2 = r2;
    o.r3 = r3;
    o.angle = p.angle;
    o.rx = rx;
    o.ry = ry;
    sx += rx;
    sy += ry;
  }
  // The sum entry sits behind the last support. Supports that were skipped do not count in it.
  out[ns_ + 1].sum_rx = sx;
  out[ns_ + 1].sum_ry = sy;
}

// Every solve rewrites the result files from its tables: they are written without syncs
// (closed while deferred), as any result of the run that a new run remakes.
void Solver::write_files() {
  // The flag is set by frame_result_files. The tables in memory are filled either way.
  if (!frame_solver().write_files) return;
  plat_sync_defer(true);
  write_tables();
  for (int f = WF_FQ7FOA; f <= WF_FQ7FOO; ++f) wfc_setfile(f);
  plat_sync_defer(false);
}

// File and table numbers run in step, so one offset serves both. Tables without cases are written
// from row 0, tables with cases from entry 1.
void Solver::write_tables() {
  wfc_writ(WF_FQ7FOA, 0, 1, frame_rows<void>(FT_RES_A));
  // The 0 belongs to FT_RES_G, which is a single record and does not use it.
  const int one_d[] = {nc_, nc_, ms_, mc_, ns_, 0, lc_};
  for (int t = FT_RES_B; t <= FT_RES_H; ++t) {
    int n = one_d[t - FT_RES_B];
    wfc_writ(WF_FQ7FOA + (t - FT_RES_A), 0, t == FT_RES_G ? 1 : n + 1, frame_rows<void>(t));
  }
  const int per[] = {nc_, mc_, nc_, nc_, nc_, mc_, ns_};
  for (int t = FT_RES_I; t <= FT_RES_O; ++t) {
    int n = per[t - FT_RES_I];
    // Addressed as bytes because the record size differs from table to table; adding one size
    // skips entry 0.
    char** rows = frame_cases<char>(t);
    size_t size = frame_row_size(t);
    // A case takes n + 1 records, the items and the sum entry: with n = 3, case 2 starts at record
    // 4. The loop also writes one closing block after the last case.
    for (int c = 1; c <= lc_ + 1; ++c)
      wfc_writ(WF_FQ7FOA + (t - FT_RES_A), (c - 1) * (n + 1), n + 1, rows[c] + size);
  }
}

int32_t Solver::run(frame_skyline* assemble_only) {
  const frame_ctl_row* ctl = frame_rows<frame_ctl_row>(FT_CTL);
  const frame_header* head = frame_head();
  if (!ctl || !head) return -1;
  nc_ = ctl->nc;
  ms_ = ctl->ms;
  mc_ = ctl->mc;
  ns_ = ctl->ns;
  shear_ = ctl->shear;
  lc_ = head->lc;
  // Checked before the counts size or index anything.
  if (nc_ < 0 || ms_ < 0 || mc_ < 0 || ns_ < 0 || lc_ < 0 || nc_ >= FRAME_MODEL_ROWS ||
      ms_ >= FRAME_MODEL_ROWS || mc_ >= FRAME_MODEL_ROWS || ns_ >= FRAME_MODEL_ROWS ||
      lc_ >= KK_MAX_ROWS) {
    progress_linef("ERROR : MODEL COUNT ( NC=%d:NS=%d:MS=%d:MC=%d:LC=%d )\n", nc_, ns_, ms_,
                   mc_, lc_);
    return -1;
  }
  // Happens even when writing is switched off; an assembly-only call leaves the files alone.
  if (!assemble_only)
    for (int f = WF_FQ7FOA; f <= WF_FQ7FOO; ++f) wfc_clear(f);
  if (frame_result_alloc(1) != 0) return -1;
  if (!tables_fit()) {
    progress_line("ERROR : TABLE SIZE\n");
    return -1;
  }
  if (!assemble_only) {
    fq7_counts_rec* a = frame_rows<fq7_counts_rec>(FT_RES_A);
    a->nodes = nc_;
    a->materials = ms_;
    a->members = mc_;
    a->supports = ns_;
    a->cases = lc_;
    a->shear = shear_;
  }
  w_ = static_cast<double*>(KK_MALLOC1(kWork + 1, sizeof(double)));
  if (!w_) return -1;
  x_.assign(nc_ + 1, 0.0);
  y_.assign(nc_ + 1, 0.0);
  id_.assign(nc_ + 1, {});
  disp_.assign(nc_ + 1, {});
  tot_p_.assign(nc_ + 1, {});
  tot_m_.assign(nc_ + 1, {});
  tot_d_.assign(nc_ + 1, {});
  mat_.assign(ms_ + 1, {});
  mem_.assign(mc_ + 1, {});
  fef_.assign(mc_ + 1, {});
  sup_.assign(ns_ + 1, {});

  eq_numbers();
  mat_numbers();
  n1_ = 1;
  n2_ = neq_ + 1;
  // With 3 equations the heights take 1 to 3, the addresses 4 to 7 including the end mark, and the
  // matrix starts at 8.
  n3_ = 2 * (static_cast<int64_t>(neq_) + 1);
  // This part must fit before beam1 writes heights; the matrix size is not known until
  // diag_addresses has run, so a second check follows.
  if (n3_ > kWork) {
    progress_linef("ERROR : WORK ARRAY OVER ( N3=%8d:%8d )\n", static_cast<int>(n3_), kWork);
    progress_line("**** PROGRAM END.\n");
    return -1;
  }
  if (mc_ > 0) beam1();
  diag_addresses();
  // Also protects the division by neq_ for the mean height below.
  if (neq_ == 0) {
    progress_line("Error ! : NEQ = 0 \n");
    return -1;
  }
  n4_ = n3_ + nterm_;
  n5_ = n4_ + neq_;
  if (n5_ > kWork) {
    progress_linef("ERROR : WORK ARRAY OVER ( N5=%8d:%8d )\n", static_cast<int>(n5_), kWork);
    progress_line("**** PROGRAM END.\n");
    return -1;
  }
  // Assembly adds to the terms, so they have to start from 0.
  std::memset(sss() + 1, 0, sizeof(double) * static_cast<size_t>(nterm_));
  if (mc_ > 0) beam2();
  if (ns_ > 0) bound12();
  if (!assemble_only) {
    fq7_profile_rec* g = frame_rows<fq7_profile_rec>(FT_RES_G);
    g->neq = neq_;
    g->nterm = nterm_;
    g->hmax = hmax_;
    // Integer division, so the mean is rounded down.
    g->mean_height = nterm_ / neq_;
  }
  fix_diagonal();
  if (assemble_only) {
    assemble_only->neq = neq_;
    assemble_only->nterm = nterm_;
    assemble_only->hmax = hmax_;
    // The copies keep the spare slot 0, so the caller can use the same one-based addresses. The
    // diagonal list includes the end mark after the last equation.
    assemble_only->sss.assign(sss(), sss() + nterm_ + 1);
    assemble_only->diag.assign(diag(), diag() + neq_ + 2);
    return 0;
  }

  // Factors the matrix in place, once for the whole run. If it fails, no case is solved and no
  // result file is written.
  if (colsol(sss(), vec(), diag(), neq_, 1) == -1) return -1;
  bool stopped = false;
  const frame_case_row* cases = frame_rows<frame_case_row>(FT_CASE);
  fq7_case_rec* counts = frame_rows<fq7_case_rec>(FT_RES_H);
  for (int c = 1; c <= lc_; ++c) {
    const frame_case_row& r = cases[c];
    int cp = r.np, cm = r.nm, cd = r.nd;
    // Recorded before the number check, so a skipped case still shows its counts.
    counts[c].np = cp;
    counts[c].nm = cm;
    counts[c].nd = cd;
    if (r.no != c) {
      trace_msgf(sj("エラー：荷重ケースが正しくないLL=%3d:L=%3d\n"), r.no, c);
      continue;
    }
    cur_ = c;
    // The load entries stay in their own tables; this is a limit on their number. Ten nodal and
    // twenty member entries count as 50 + 160 = 210. Cases solved before the limit is hit are
    // still written, but the run returns -1.
    int64_t n12 = n5_ + 5LL * cp + 8LL * cm + 4LL * cd;
    if (n12 > kWork) {
      progress_linef("Error : WORK ARRAY OVER (N12=%8d:%8d)\n", static_cast<int>(n12), kWork);
      progress_line("**** PROGRAM END.\n");
      stopped = true;
      break;
    }
    // The vector still holds the displacements of the case before.
    std::memset(vec() + 1, 0, sizeof(double) * static_cast<size_t>(neq_));
    for (int m = 1; m <= mc_; ++m) fef_[m] = {};
    for (int n = 1; n <= nc_; ++n) tot_p_[n] = tot_m_[n] = tot_d_[n] = {};
    // Entries beyond the tables' items are not there to read.
    if (cp > 0) nodal_loads(std::min(cp, nc_));
    if (cm > 0) cmqp(std::min(cm, mc_));
    if (cd > 0) prescribed_disp(std::min(cd, nc_));
    node_load_sums();
    // Replaces the loads by displacements using the stored factors. The totals were taken from
    // their own arrays, so they are not affected.
    colsol(sss(), vec(), diag(), neq_, 2);
    node_displacements();
    if (mc_ > 0) beam3();
    if (ns_ > 0) reactions();
  }
  write_files();
  return stopped ? -1 : 0;
}

}  // namespace

// Mode 1 factors the skyline matrix into LDLᵀ in place, mode 2 solves with those factors and
// overwrites v. Example: terms 4, 3, 2 with addresses 1, 2, 4 become 4, 2, 0.5; loads 8 and 6 then
// give 1.5 and 1. Mode 2 on a matrix that was not factored gives wrong values.
int32_t colsol(double* a, double* v, const double* d, int32_t neq, int32_t mode) {
  auto D = [d](int i) { return static_cast<int>(d[i]); };
  if (mode == 1) {
    for (int n = 1; n <= neq; ++n) {
      int kn = D(n), kl = kn + 1, ku = D(n + 1) - 1, kh = ku - kl;
      const double stiffness = a[kn];  // before the column's elimination
      // The topmost term of a column has nothing above it to subtract, so this step is needed from
      // two off-diagonal terms on.
      if (kh > 0) {
        int k = n - kh, ic = 0, klt = ku;
        for (int j = 1; j <= kh; ++j) {
          ++ic;
          --klt;
          int ki = D(k);
          int nd = D(k + 1) - ki - 1;
          if (nd > 0) {
            // Only the overlap of the two columns counts; terms outside either height are zero and
            // not stored.
            int kk = ic < nd ? ic : nd;
            double s = 0.0;
            for (int l = 1; l <= kk; ++l) s += a[ki + l] * a[klt + l];
            a[klt] -= s;
          }
          ++k;
        }
      }
      if (kh >= 0) {
        int k = n;
        double b = 0.0;
        for (int kk = kl; kk <= ku; ++kk) {
          --k;
          int ki = D(k);
          double q;
          if (std::fabs(a[ki]) >= FRAME_TINY) {
            q = a[kk] / a[ki];
          } else {
            progress_linef("<<< 1:colsol : fabs Error >>> SSS[%3d]=%9G:SSS[%3d]=%9G\n", kk, a[kk],
                           ki, a[ki]);
            q = 0.0;
          }
          // a[kk] is still the undivided term here, so q times it is what the diagonal loses.
          // Storing q first would spoil the sum.
          b += q * a[kk];
          a[kk] = q;
        }
        a[kn] -= b;
      }
      // The second test compares the pivot with the diagonal before elimination: a tiny positive
      // rest after near-total cancellation also means the frame can move freely.
      if (a[kn] <= 0.0 || a[kn] <= FRAME_PIVOT_REL * stiffness) {
        progress_line("STOP - STIFFNESS MATRIX NOT POSITIVE DEFINITE\n");
        progress_linef("       NONPOSITIVE PIVOT FOR EQUATION  N=%8d:SSS[%d]=%9G\n", n, kn, a[kn]);
        return -1;
      }
    }
    return 0;
  }
  if (mode == 2) {
    // Forward step: v[n] takes off the contributions of earlier equations, which are final by
    // then.
    for (int n = 1; n <= neq; ++n) {
      int kl = D(n) + 1, ku = D(n + 1) - 1;
      if (ku >= kl) {
        int k = n;
        double s = 0.0;
        for (int kk = kl; kk <= ku; ++kk) {
          --k;
          s += a[kk] * v[k];
        }
        v[n] -= s;
      }
    }
    for (int n = 1; n <= neq; ++n) {
      int k = D(n);
      if (std::fabs(a[k]) >= FRAME_TINY) {
        v[n] /= a[k];
      } else {
        progress_linef("<<< 2:colsol : fabs Error >>> SSS[%3d]=%9G:DISP[%3d]=%9G\n", k, a[k], n,
                       v[n]);
        v[n] = 0.0;
      }
    }
    if (neq > 1) {
      int n = neq;
      // Backward step by columns: v[n] is final when its column is reached and is then taken off
      // the equations above it.
      for (int l = 2; l <= neq; ++l) {
        int kl = D(n) + 1, ku = D(n + 1) - 1;
        if (ku >= kl) {
          int k = n;
          for (int kk = kl; kk <= ku; ++kk) {
            --k;
            v[k] -= a[kk] * v[n];
          }
        }
        --n;
      }
    }
  }
  return 0;
}

// A new Solver per call keeps no state between runs; the results stay in the shared tables.
int32_t frame_solve() {
  Solver s;
  return s.run(nullptr);
}

// out is filled only on success. The result tables are still allocated, and those for nodes,
// equations, materials, members and supports are filled along the way.
int32_t frame_assemble(frame_skyline& out) {
  Solver s;
  return s.run(&out);
}

void frame_result_files(bool on) { frame_solver().write_files = on; }
