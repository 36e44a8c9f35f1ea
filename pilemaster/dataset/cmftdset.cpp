#include "pilemaster/dataset/cmftdset.h"

#include <cstdlib>
#include <cstring>

#include "common/afile/afile.h"
#include "pilemaster/dataset/ds_read.h"
#include "pilemaster/dataset/pm_trace.h"

namespace {

using S = cmft_shape;

constexpr cmft_dim kZero{0, 0, 0, 0};
constexpr cmft_dim X(int add) { return {1, 0, 0, static_cast<int8_t>(add)}; }
constexpr cmft_dim Y(int add) { return {0, 1, 0, static_cast<int8_t>(add)}; }
constexpr cmft_dim X3(int add) { return {3, 0, 0, static_cast<int8_t>(add)}; }
constexpr cmft_dim Y3(int add) { return {0, 3, 0, static_cast<int8_t>(add)}; }
constexpr cmft_dim L(int add) { return {0, 0, 1, static_cast<int8_t>(add)}; }

constexpr cmft_set rec(int mno, int size, const char* label, int file = -1) {
  return {static_cast<int16_t>(mno), static_cast<int16_t>(file < 0 ? mno : file), size, S::records,
          {kZero, kZero, kZero}, {kZero, kZero, kZero}, label};
}
// A two-level grid of rows x columns records, read as rows' x columns'.
constexpr cmft_set g2(int mno, int size, cmft_dim rows, cmft_dim cols, cmft_dim rrows, cmft_dim rcols,
                      const char* label) {
  return {static_cast<int16_t>(mno), static_cast<int16_t>(mno), size, S::grid2, {rows, cols, kZero},
          {rrows, rcols, kZero}, label};
}
constexpr cmft_set g3(int mno, int size, cmft_dim a, cmft_dim b, cmft_dim c, cmft_dim r1, cmft_dim r2,
                      cmft_dim r3) {
  return {static_cast<int16_t>(mno), static_cast<int16_t>(mno), size, S::grid3, {a, b, c}, {r1, r2, r3},
          nullptr};
}

// Grids along X: ny + 2 rows of nx + 2; along Y: nx + 2 rows of ny + 2.
#define GX(mno, size, rr, rc, label) g2(mno, size, Y(2), X(2), rr, rc, label)
#define GY(mno, size, rr, rc, label) g2(mno, size, X(2), Y(2), rr, rc, label)

constexpr cmft_set kSets[CMFT_SETS] = {
    rec(260, 140, "FFTTMAX"), rec(261, 8496, "FFTHSG"), rec(262, 8, "FFTHGRP"),
    rec(263, 3780, "FFTPLST"), rec(264, 8, "FFTCGRP"), rec(265, 60, "FFTLBGRP"),
    rec(266, 24, "FFTDAN"), rec(267, 48, "FFTSLOAD"), rec(268, 84, "FFTADDAP"),
    rec(269, 516, "FFTADDST"), rec(270, 516, "FFTADDSG"), rec(271, 48, "FFTPLCH"),
    rec(272, 136, "FFTDIKS"), rec(273, 152, "FFTDIKK"), rec(274, 180, "FFTOUTF"),
    rec(275, 180, "FFTOUTP"), rec(276, 64, "FFTGLST"), rec(277, 96, "FFTGRST"),
    rec(278, 32, "FFTSRL"), rec(279, 32, "FFTGRSL"), rec(280, 72, "FFTKYOFT"),
    rec(281, 52, "FFTKYOPI"), rec(282, 28, "FFTGHAN"), rec(283, 80, "FFTGDAN"),
    rec(284, 72, "FFTGMBB"),
    GX(285, 104, Y(1), X(1), "fsb"), GX(286, 88, Y(1), X(1), "gden"),
    GX(287, 1860, Y(1), X(0), "focgx"), GY(288, 1860, X(1), Y(0), "focgy"),
    GX(289, 364, Y(1), X(1), "foccx"), GY(290, 364, X(1), Y(1), "foccy"),
    GX(291, 1860, Y(1), X(0), "fotgx"), GY(292, 1860, X(1), Y(0), "focty"),
    GX(293, 364, Y(1), X(1), "fotcx"), GY(294, 364, X(1), Y(1), "fotcy"),
    rec(295, 24, "FFTFSD"), rec(296, 206584, "FFTPMAS"), rec(297, 32, "FFTFRM0"),
    GX(298, 64, Y(1), X(1), "rm4"), GX(299, 96, Y(1), X(1), "rm5"), GX(300, 196, Y(1), X(1), "rm6"),
    GX(301, 188, Y(1), X(0), "rm7"), GY(302, 188, X(1), Y(0), "rm8"), GX(303, 68, Y(0), X(0), "rm9"),
    GX(304, 48, Y(1), X(1), "rm17"),
    rec(305, 40, "FFTPIND"), rec(306, 68, "FFTPSIJ"), rec(307, 2852, "FFTDKISO"),
    rec(308, 64, "FFTHMEN"), rec(309, 96, "FFTSTRESS"), rec(310, 164, "FFTSHON"),
    rec(311, 96, "FFTKHON"), rec(312, 8328, "FFTMALTX"), rec(313, 8328, "FFTMALTY"),
    rec(314, 224, "FFTMSUI"), rec(315, 1220, "FFTPSAN"), rec(316, 4688, "FFTSIGX"),
    rec(317, 4688, "FFTSIGY"), rec(318, 664, "FFTSSUI"),
    GX(319, 96, Y(1), X(1), "focrx"), GY(320, 96, X(1), Y(1), "focry"),
    rec(321, 784, "FFTPKEN"), rec(322, 60, "FFTBUN"), rec(323, 84, "FFTTDAP"),
    rec(324, 2312, "FFTVERP"), rec(325, 32, nullptr), rec(326, 32, nullptr),
    g3(327, 80, L(2), Y3(5), X3(5), X3(2), Y3(3), L(0)), g3(328, 80, L(2), X3(5), Y3(5), Y3(2), X3(3), L(0)),
    g3(329, 80, L(2), Y3(5), X3(5), X3(2), Y3(3), L(0)), g3(330, 80, L(2), X3(5), Y3(5), Y3(2), X3(3), L(0)),
    GX(331, 196, Y(1), X(1), nullptr), GX(332, 188, Y(1), X(0), nullptr), GY(333, 188, X(1), Y(0), nullptr),
    rec(334, 48, nullptr), rec(335, 48, nullptr), rec(336, 324, nullptr), rec(337, 168, nullptr),
    rec(338, 36, nullptr), rec(339, 44, nullptr), rec(340, 28, nullptr), rec(341, 52, nullptr),
    g3(342, 936, L(2), Y3(5), X3(5), X3(2), Y3(3), L(0)), g3(343, 936, L(2), X3(5), Y3(5), Y3(2), X3(3), L(0)),
    g3(344, 272, L(2), Y(2), X(2), X(1), Y(1), L(0)), g3(345, 272, L(2), X(2), Y(2), Y(1), X(1), L(0)),
    rec(346, 20, nullptr), rec(347, 80, nullptr), rec(348, 568, nullptr), rec(349, 32, nullptr),
    rec(350, 2852, nullptr), rec(351, 2800, nullptr), rec(352, 2800, nullptr), rec(353, 676, nullptr),
    rec(354, 676, nullptr), rec(355, 1300, nullptr), rec(356, 244, nullptr), rec(357, 2336, nullptr),
    rec(358, 2332, nullptr),
    rec(389, 100, "FFTOUT2P"), rec(390, 206584, "FFT2PMAS", 532), rec(391, 160, "FFTKYO2PI", 533),
};

#undef GX
#undef GY

// The sets' arrays and record counts, one owner for the run.
struct cmft_state {
  void* data[CMFT_SETS] = {};
  int32_t count[CMFT_SETS] = {};
};
cmft_state& st() {
  static cmft_state s;
  return s;
}

int index_of(int mno) {
  for (int i = 0; i < CMFT_SETS; ++i)
    if (kSets[i].mno == mno) return i;
  return -1;
}

void alloc_message(const cmft_set& s) {
  if (!s.label)
    pm_trace("== Malloc Eroor !! in cmtdset(mno=[%d]) ==\n", s.mno);
  else if (s.shape == S::records)
    pm_trace("== Malloc Eroor !! in cmtdset(%s) ==\n", s.label);
  else
    pm_trace("== Malloc Eroor !! in ftdset(%s) ==\n", s.label);
}

void* grid_alloc(const cmft_set& s, int nx, int ny, int nst) {
  const int a = s.alloc[0].of(nx, ny, nst), b = s.alloc[1].of(nx, ny, nst);
  if (s.shape == S::grid2) return ds_alloc2(a, b, s.recsize);
  return ds_alloc3(a, b, s.alloc[2].of(nx, ny, nst), 10, s.recsize);
}

void grid_free(const cmft_set& s, void* p) {
  if (s.shape == S::grid2)
    ds_free2(0, 0, static_cast<ds_grid2>(p));
  else
    ds_free3(0, 0, 0, 0, static_cast<ds_grid3>(p));
}

// Records of max(nst, count) zeroed records; null when the size overflows or memory runs out.
void* records_alloc(const cmft_set& s, int64_t n) {
  if (n <= 0 || n > INT32_MAX) return nullptr;
  const int64_t bytes = n * s.recsize;
  if (bytes / s.recsize != n || bytes > (int64_t{1} << 34)) return nullptr;
  return zalloc(static_cast<size_t>(bytes));
}

int set_up_from_file(const cmft_set& s, int i, int nx, int ny, int nst) {
  cmft_state& c = st();
  if (c.data[i]) return 0;
  if (s.shape != S::records) {
    void* g = grid_alloc(s, nx, ny, nst);
    if (!g) {
      alloc_message(s);
      return -1;
    }
    c.data[i] = g;
    const int r0 = s.read[0].of(nx, ny, nst), r1 = s.read[1].of(nx, ny, nst);
    if (s.shape == S::grid2)
      frmread2(r0, r1, static_cast<ds_grid2>(g), s.file);
    else
      af_frmread(r0, r1, s.read[2].of(nx, ny, nst), static_cast<ds_grid3>(g), s.file);
    return 0;
  }
  const int32_t count = af_rcnt(s.file);
  // A header claiming more records than the file holds is a damaged file: read nothing.
  const int64_t size = af_size(s.file, af_bget());
  const int64_t held = size >= AF_HEADER_SIZE ? (size - AF_HEADER_SIZE) / s.recsize : 0;
  if (count < 0 || count > held) {
    pm_trace("=====<< File size error MNO[%d] CNT[%d] RECORDS[%lld] >>=======\n", s.mno, count,
             static_cast<long long>(held));
    return -2;
  }
  const int64_t n = count > nst ? count : nst;
  if (n == 0) {
    pm_trace("=====<< File not find MNO[%d] >>=======\n", s.mno);
    return 0;
  }
  void* p = records_alloc(s, n);
  if (!p) {
    alloc_message(s);
    return -1;
  }
  c.data[i] = p;
  c.count[i] = static_cast<int32_t>(n);
  if (count >= 1)
    af_readn(s.file, 0, p, count);
  else
    pm_trace("=====<< File not find MNO[%d] >>=======\n", s.mno);
  return 0;
}

int set_up_empty(const cmft_set& s, int i, int nx, int ny, int nst) {
  cmft_state& c = st();
  if (c.data[i]) {
    pm_trace("WARNING:MF[%d] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n", s.mno);
    return 0;
  }
  if (s.shape == S::records) {
    if (nst < 1) return 0;
    void* p = records_alloc(s, nst);
    if (!p) {
      alloc_message(s);
      return -1;
    }
    c.data[i] = p;
    c.count[i] = nst;
    return 0;
  }
  void* g = grid_alloc(s, nx, ny, nst);
  if (!g) {
    alloc_message(s);
    return -1;
  }
  c.data[i] = g;
  return 0;
}

void release(int i) {
  cmft_state& c = st();
  if (!c.data[i]) return;
  if (kSets[i].shape == S::records)
    std::free(c.data[i]);
  else
    grid_free(kSets[i], c.data[i]);
  c.data[i] = nullptr;
  c.count[i] = 0;
}

}  // namespace

const cmft_set* cmft_table() { return kSets; }

const cmft_set* cmft_find(int mno) {
  const int i = index_of(mno);
  return i < 0 ? nullptr : &kSets[i];
}

void* zalloc(size_t bytes) { return bytes ? std::calloc(1, bytes) : nullptr; }

int CMFTDSET(int nx, int ny, int nst, int mno, int mode) {
  if (mode < 0 || mode > 2) {
    pm_trace("=====<<<< Function PARA ERROR in CMTDSET[%d]\n", mno);
    return 0;
  }
  const int i = index_of(mno);
  if (i < 0) {
    static const char* const kWhat[3] = {"FREE", "READ", "ALLOC"};
    pm_trace("=====<<<< (%s)PARA ERROR in CMFTDSET[%d]\n", kWhat[mode], mno);
    return 0;
  }
  const cmft_set& s = kSets[i];
  if (mode == 1) return set_up_from_file(s, i, nx, ny, nst);
  if (mode == 2) return set_up_empty(s, i, nx, ny, nst);
  release(i);
  return 0;
}

void* cmft_data(int mno) {
  const int i = index_of(mno);
  return i < 0 ? nullptr : st().data[i];
}

int32_t cmft_count(int mno) {
  const int i = index_of(mno);
  return i < 0 ? 0 : st().count[i];
}

int cmft_clear() {
  st() = cmft_state{};
  return 0;
}

void cmft_reset() {
  for (int i = 0; i < CMFT_SETS; ++i) release(i);
}
