// The roof data set: empty and header-only files, a byte-exact round trip with the roof
// program's bytes carried through, the packing of registered points, and refused files.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <random>

#include "common/memload/yaned.h"
#include "platform/plat_file.h"
#include "tests/common/memload/ml_fixture.h"

namespace {

class Yaned : public MemLoad {
 protected:
  void SetUp() override {
    MemLoad::SetUp();
    yaned_set_pause(0);
    images.reset(new yane_image[YANE_FLOORS]);
    back.reset(new yane_image[YANE_FLOORS]);
    std::memset(static_cast<void*>(images.get()), 0, sizeof(yane_image) * YANE_FLOORS);
  }
  // The fields the file check reads made sound: coordinates of a few metres, counts, list
  // entries and marks within their ranges; the other bytes stay as they are.
  static void sound(yane_image& y) {
    double c = 0;
    auto coords = [&](double* v, size_t n) {
      for (size_t i = 0; i < n; ++i) v[i] = c += 125.5;
    };
    auto allocs = [](int16_t* a) {
      for (int k = 0; k < YANE_ALLOC; ++k) a[k] = static_cast<int16_t>(k % 3);
    };
    for (int i = 0; i < y.plane_count; ++i) {
      coords(&y.planes[i].v[0][0], 3 * YANE_PLANE_VERTICES);
      y.planes[i].n = 4, y.planes[i].slist = 1;
    }
    for (int i = 0; i < y.beam_count; ++i) {
      coords(y.beams[i].p1, 6);
      allocs(y.beams[i].alloc);
      y.beams[i].glist = 2;
    }
    for (int i = 0; i < y.strut_count; ++i) {
      coords(y.struts[i].pos, 3);
      allocs(y.struts[i].alloc);
      y.struts[i].total[0] = 1.5f, y.struts[i].total[1] = y.struts[i].total[2] = 0;
    }
    for (int i = 0; i < y.line_count; ++i) {
      coords(y.lines[i].p1, 6);
      allocs(y.lines[i].alloc);
    }
    for (int i = 0; i < y.poly_count; ++i) {
      coords(&y.polys[i].v[0][0], 3 * YANE_POLY_VERTICES);
      y.polys[i].free_mark = 0, y.polys[i].slist = 1, y.polys[i].n = 5, y.polys[i].target = 1;
    }
    for (int i = 0; i < y.point_count; ++i) coords(y.points[i].pos, 3);
    coords(reinterpret_cast<double*>(y.set1), 4);
  }
  // A building: floor 0 with one item of every kind and 64 points, floor 3 with two roof
  // beams and 65 points; every byte the file check does not read random (the roof program's
  // bytes among them).
  void fill() {
    std::mt19937 rng(7);
    auto noise = [&](void* p, size_t n) {
      auto* b = static_cast<uint8_t*>(p);
      for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(rng());
    };
    yane_image& a = images[0];
    a.plane_count = a.beam_count = a.strut_count = a.line_count = a.poly_count = 1;
    noise(&a.planes[0], sizeof a.planes[0]);
    noise(&a.beams[0], sizeof a.beams[0]);
    noise(&a.struts[0], sizeof a.struts[0]);
    noise(&a.lines[0], sizeof a.lines[0]);
    noise(&a.polys[0], sizeof a.polys[0]);
    a.point_count = 64;
    noise(a.points, sizeof(yane_point) * 64);
    a.plane_word = 11;
    a.beam_word = 12;
    noise(a.set1, 32);
    noise(a.set2, 32);
    noise(a.set3, 32);
    noise(a.set4, 32);
    noise(a.set5, 32);
    yane_image& d = images[3];
    d.beam_count = 2;
    noise(d.beams, sizeof(yane_beam) * 2);
    d.point_count = 65;
    noise(d.points, sizeof(yane_point) * 65);
    sound(a);
    sound(d);
  }
  std::unique_ptr<yane_image[]> images, back;
};

}  // namespace

TEST_F(Yaned, EmptyAndHeaderOnlyFiles) {
  std::memset(static_cast<void*>(back.get()), 0x5a, sizeof(yane_image) * YANE_FLOORS);
  EXPECT_EQ(yaned_read(-1, back.get()), 0);
  EXPECT_EQ(back[9].point_count, 0);
  EXPECT_EQ(back[0].planes[0].n, 0);
  yaned_rec0 h{};
  h.floor[2].planes = 0;
  h.floor[2].plane_word = 77;
  h.floor[2].set1[1] = 2.5;
  h.floor[2].set5[31] = 9;
  put_records(WF_YANED, std::vector<yaned_rec0>{h});
  EXPECT_EQ(yaned_read(2, back.get()), 1);
  EXPECT_EQ(back[0].plane_word, 77);
  double d;
  std::memcpy(&d, &back[0].set1[2], 8);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(back[0].set5[31], 9);
}

TEST_F(Yaned, WriteThenReadIsByteExact) {
  fill();
  // 1 header + floor 0: five items and one point record; floor 3: two beams, two point
  // records.
  ASSERT_EQ(yaned_write(images.get()), 1 + 6 + 4);
  ASSERT_EQ(yaned_read(-1, back.get()), 11);
  for (int f = 0; f < YANE_FLOORS; ++f)
    EXPECT_EQ(std::memcmp(&images[f], &back[f], sizeof(yane_image)), 0) << "floor " << f;
  // The file order: floor by floor, kinds 1 to 6; 65 points give a full record and one
  // holding a single point and zeros.
  std::vector<yaned_rec> recs(11);
  ASSERT_GE(wfc_read(WF_YANED, 0, 11, recs.data(), recs.size() * sizeof(yaned_rec)), 0);
  const int kinds[11][2] = {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
                            {4, 2}, {4, 2}, {4, 6}, {4, 6}};
  for (int r = 0; r < 11; ++r) {
    EXPECT_EQ(recs[r].head.floor, kinds[r][0]) << r;
    EXPECT_EQ(recs[r].head.kind, kinds[r][1]) << r;
  }
  EXPECT_EQ(std::memcmp(recs[10].payload, &images[3].points[64], sizeof(yane_point)), 0);
  for (size_t i = sizeof(yane_point); i < YANED_PAYLOAD; ++i) ASSERT_EQ(recs[10].payload[i], 0) << i;
  // Writing what was read gives the same file, byte for byte.
  const std::string first = file("C:\\DATA\\zd001\\YANED.DAT");
  ASSERT_EQ(yaned_write(back.get()), 11);
  EXPECT_EQ(file("C:\\DATA\\zd001\\YANED.DAT"), first);
  // One floor alone.
  ASSERT_EQ(yaned_read(3, back.get()), 11);
  EXPECT_EQ(back[0].beam_count, 2);
  EXPECT_EQ(std::memcmp(back[0].beams, images[3].beams, sizeof(yane_beam) * 2), 0);
}

TEST_F(Yaned, SixtyFourPointsAreOneRecord) {
  images[5].point_count = 64;
  EXPECT_EQ(yaned_write(images.get()), 2);
  images[5].point_count = 65;
  EXPECT_EQ(yaned_write(images.get()), 3);
}

TEST_F(Yaned, TruncatedFilesAndCountsBeyondCapacityAreRefused) {
  fill();
  ASSERT_EQ(yaned_write(images.get()), 11);
  wfc_closeall();
  const std::string whole = file("C:\\DATA\\zd001\\YANED.DAT");
  put("C:\\DATA\\zd001\\YANED.DAT", whole.substr(0, whole.size() - 100));
  wfc_setfile(WF_YANED);
  std::memset(static_cast<void*>(back.get()), 0x5a, sizeof(yane_image));
  EXPECT_EQ(yaned_read(0, back.get()), -1);
  EXPECT_EQ(back[0].beam_count, 0);
  // Header counts past the arrays' capacity.
  yaned_rec0 h{};
  h.floor[0].beams = YANE_MAX_BEAMS + 1;
  put("C:\\DATA\\zd001\\YANED.DAT", whole);
  wfc_setfile(WF_YANED);
  ASSERT_GE(wfc_writ(WF_YANED, 0, 1, &h), 0);
  EXPECT_EQ(yaned_read(-1, back.get()), -1);
  EXPECT_EQ(back[0].plane_count, 0);
  EXPECT_NE(log_lf().find("YANED record 0 byte 12: floor 1 counts 501 roof beams, outside 0-500"), std::string::npos)
      << log_lf();
  // A model whose counts are out of range is not written.
  images[2].poly_count = -1;
  EXPECT_EQ(yaned_write(images.get()), -1);
}

// The process killed inside the write of the set, at each of its writes in turn: the file is
// then the old set or the new one, whole, and passes the file check.
TEST_F(Yaned, AKillInsideTheWriteLeavesTheOldSetOrTheNew) {
  fill();
  ASSERT_EQ(yaned_write(images.get()), 11);
  const std::string path = "C:\\DATA\\zd001\\YANED.DAT";
  const std::string old_set = file(path);
  images[3].beam_count = 1;
  images[0].point_count = 3;
  ASSERT_GT(yaned_write(images.get()), 0);
  const std::string new_set = file(path);
  ASSERT_NE(new_set, old_set);
  int cut = 0;
  for (int at = 1; at < 100; ++at) {
    SCOPED_TRACE("killed at write " + std::to_string(at));
    wfc_closeall();
    put(path, old_set);
    const pid_t pid = fork();
    if (pid == 0) {
      plat_fault f;
      f.kind = PLAT_FAULT_EXIT;
      f.at = at;
      f.exit_code = 86;
      plat_fault_set(f);
      yaned_write(images.get());
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const std::string now = file(path);
    EXPECT_TRUE(now == old_set || now == new_set);
    wfc_closeall();
    std::string why;
    EXPECT_EQ(yaned_check(&why), 0) << why;
    if (WEXITSTATUS(status) == 0) break;  // the write went through without reaching write `at`
    EXPECT_EQ(WEXITSTATUS(status), 86);
    ++cut;
  }
  EXPECT_GE(cut, 2);
}

// A write that cannot be made reports failure and keeps the previous set.
TEST_F(Yaned, FailedWriteKeepsTheOldSet) {
  fill();
  ASSERT_EQ(yaned_write(images.get()), 11);
  const std::string before = file("C:\\DATA\\zd001\\YANED.DAT");
  plat_mkdir("C:\\DATA\\zd001\\YANED.TMP");  // the temporary file cannot be made
  images[0].beam_count = 0;
  EXPECT_EQ(yaned_write(images.get()), -1);
  EXPECT_EQ(file("C:\\DATA\\zd001\\YANED.DAT"), before);
  EXPECT_NE(log_lf().find("the previous set is kept"), std::string::npos);
  ASSERT_EQ(yaned_read(-1, back.get()), 11);
  EXPECT_EQ(back[0].beam_count, 1);
}

// A full disk ends the attempts at once (a pause does not free it): one temporary file is
// written, where a write that fails otherwise is tried ten times. The old set is kept.
TEST_F(Yaned, AFullDiskIsNotTriedAgain) {
  fill();
  ASSERT_EQ(yaned_write(images.get()), 11);
  const std::string before = file("C:\\DATA\\zd001\\YANED.DAT");
  images[0].beam_count = 0;
  plat_fault f;
  f.kind = PLAT_FAULT_NOSPACE;
  f.at = 100;
  plat_fault_set(f);
  EXPECT_EQ(yaned_write(images.get()), -1);
  const plat_fault_counts c = plat_fault_counters();
  plat_fault_clear();
  EXPECT_TRUE(c.fired);
  EXPECT_EQ(c.files_written, 1);
  EXPECT_EQ(file("C:\\DATA\\zd001\\YANED.DAT"), before);
  // A temporary file that cannot be made is tried again (the folder's name taken).
  plat_mkdir("C:\\DATA\\zd001\\YANED.TMP");
  plat_fault_set(plat_fault{});
  EXPECT_EQ(yaned_write(images.get()), -1);
  EXPECT_GE(plat_fault_counters().opens, 10);
  plat_fault_clear();
}
