#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "tests/common/afile/af_fixture.h"
#include "common/afile/pmas.h"
#include "common/recfile/recfile.h"
#include "platform/plat_path.h"

namespace {

constexpr int kConc = 0;     // Q5CONC.DAT, 104-byte records, no layout
constexpr int kCsl = 40;     // Q5CSL.DAT, record size 0
constexpr int kOutf = 274;   // FTOUTF.DAT, header value 2
constexpr int kRoom = 19;    // Q5ROOM.DAT, 52-byte records

std::vector<unsigned char> rec_of(int no, unsigned char fill) {
  return std::vector<unsigned char>(static_cast<size_t>(af_recsize(no)), fill);
}

TEST_F(AfTest, FirstOperationCreatesFileWithFreshHeader) {
  struct { int no; const char* name; uint32_t hv; } cases[] = {
      {kConc, "Q5CONC.DAT", 1}, {kOutf, "FTOUTF.DAT", 2}, {AF_PMAS, "FTPMAS.DAT", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(af_rcnt(c.no), 0) << c.name;
    EXPECT_EQ(af_hedval(c.no), static_cast<int32_t>(c.hv));
    EXPECT_EQ(read(c.name), be_header(0, static_cast<int32_t>(c.hv))) << c.name;
  }
}

TEST_F(AfTest, PositionRulesOfReadAndWrite) {
  auto r = rec_of(kConc, 0x11);
  EXPECT_EQ(af_read(kConc, 0, r.data()), -2);  // count 0: the position test, not a read error
  EXPECT_EQ(af_writ(kConc, 0, r.data()), 0);   // append returns the old count
  EXPECT_EQ(af_writ(kConc, 1, r.data()), 1);
  EXPECT_EQ(af_writ(kConc, 3, r.data()), -2);  // past the count
  EXPECT_EQ(af_writ(kConc, -5, r.data()), 2);  // below -1 appends as well
  r.assign(r.size(), 0x22);
  EXPECT_EQ(af_writ(kConc, 1, r.data()), 1);   // overwrite returns rec
  EXPECT_EQ(af_rcnt(kConc), 3);
  std::vector<unsigned char> in(r.size());
  EXPECT_EQ(af_read(kConc, 1, in.data()), 1);
  EXPECT_EQ(in, r);
  EXPECT_EQ(af_read(kConc, 3, in.data()), -2);
  EXPECT_EQ(af_read(kConc, -2, in.data()), -2);
  EXPECT_EQ(af_read(kConc, 0, nullptr), -6);
  EXPECT_EQ(af_readn(kConc, 0, nullptr, 0), -4);  // n tested first
  EXPECT_EQ(af_readn(kConc, 0, in.data(), 1), 1);

  // The count reaches the file only at close; records of a file without layout lie as given.
  EXPECT_EQ(get_be32(read("Q5CONC.DAT"), 0), 0u);
  EXPECT_EQ(af_close(kConc, 0), 0);
  const std::string disk = read("Q5CONC.DAT");
  ASSERT_EQ(disk.size(), 32u + 3 * 104);
  EXPECT_EQ(get_be32(disk, 0), 3u);
  EXPECT_EQ(disk.substr(32 + 104, 104), std::string(104, '\x22'));
}

// A header claiming the largest count: appends are refused, the count stays as it was.
TEST_F(AfTest, CountAtTheInt32LimitRefusesAppends) {
  write("Q5CONC.DAT", be_header(INT32_MAX, 1));
  auto r = rec_of(kConc, 0x33);
  EXPECT_EQ(af_rcnt(kConc), INT32_MAX);
  EXPECT_LT(af_writ(kConc, INT32_MAX, r.data()), 0);
  EXPECT_LT(af_writ(kConc, -5, r.data()), 0);
  EXPECT_EQ(af_writn(kConc, -5, r.data(), 1), -2);
  EXPECT_EQ(af_writn(kConc, INT32_MAX - 1, r.data(), 2), -2);
  EXPECT_EQ(af_rcnt(kConc), INT32_MAX);
}

TEST_F(AfTest, NRecordWritesRaiseTheCount) {
  std::vector<unsigned char> recs(6 * 52, 0);
  EXPECT_EQ(af_writn(kRoom, 0, recs.data(), 6), 6);
  EXPECT_EQ(af_writn(kRoom, 5, recs.data(), 3), 3);
  EXPECT_EQ(af_rcnt(kRoom), 8);
  EXPECT_EQ(af_writn(kRoom, 9, recs.data(), 1), -2);
  EXPECT_EQ(af_writn(kRoom, -3, recs.data(), 2), 2);
  EXPECT_EQ(af_rcnt(kRoom), 10);
  EXPECT_EQ(af_writn(kRoom, 0, recs.data(), 0), -4);
  EXPECT_EQ(af_writnb(kRoom, 0, 0, nullptr, 1), -6);
}

TEST_F(AfTest, ShortReadsAndWritesGiveTheVariantCodes) {
  // Q5CSL.DAT holds no record: a header claiming two makes every transfer come up short.
  write("Q5CSL.DAT", be_header(2, 1));
  unsigned char buf[32] = {};
  EXPECT_EQ(af_read(kCsl, 0, buf), -3);
  EXPECT_EQ(af_readb(kCsl, 0, 0, buf), -4);
  EXPECT_EQ(af_writ(kCsl, 0, buf), -3);
  EXPECT_EQ(af_writb(kCsl, 0, 0, buf), -5);
  EXPECT_EQ(af_writ(kCsl, 2, buf), -5);
  EXPECT_EQ(af_writb(kCsl, 0, 2, buf), -3);
  EXPECT_EQ(af_rcnt(kCsl), 2);  // failed appends leave the count

  // A header count beyond what the file holds: short reads, never past the end.
  write("Q5CONC.DAT", be_header(5, 1) + std::string(104, 'a') + std::string(50, 'b'));
  std::vector<unsigned char> six(6 * 104, 0xee);
  EXPECT_EQ(af_readn(kConc, 0, six.data(), 6), 1);
  EXPECT_EQ(six[104 + 49], 'b');
  EXPECT_EQ(six[104 + 50], 0xee);
  EXPECT_EQ(af_read(kConc, 1, six.data()), -3);
  EXPECT_EQ(af_read(kConc, 4, six.data()), -3);
  EXPECT_EQ(af_readb(kConc, 0, 1, six.data()), -4);

  // Header read short once the file is cut under an open stream.
  ASSERT_EQ(truncate(host("Q5CONC.DAT").c_str(), 10), 0);
  EXPECT_EQ(af_read(kConc, -1, buf), -4);
  EXPECT_EQ(af_readb(kConc, 0, -1, buf), -3);
  EXPECT_EQ(af_hedread(kConc, buf), 1);
}

TEST_F(AfTest, OutOfRangeNumbersAreRefusedBeforeIndexing) {
  unsigned char buf[256] = {};
  EXPECT_EQ(af_read(AF_FILES, 0, buf), -3);
  EXPECT_EQ(af_read(-1, 0, buf), -3);
  EXPECT_EQ(af_readb(0, AF_FOLDERS, 0, buf), -3);
  EXPECT_EQ(af_writnb(0, 100000, 0, buf, 1), -3);
  EXPECT_EQ(af_open(0, AF_FOLDERS, 1), 1);
  EXPECT_EQ(af_rcntb(0, 9999), 0);
  EXPECT_EQ(af_close(AF_FILES, 0), 0);
  EXPECT_EQ(af_recsize(AF_FILES), 0);
  EXPECT_EQ(Wks_rcnt(AF_FILES), 0);
  EXPECT_FALSE(plat_exists("ad500"));
}

TEST_F(AfTest, FoldersAndTheCurrentFolder) {
  ASSERT_TRUE(plat_mkdir("ad007"));
  unsigned char rec[104] = {1};
  EXPECT_EQ(af_writb(kConc, 7, 0, rec), 0);
  EXPECT_EQ(af_bget(), 0);  // "b" operations restore the current folder
  EXPECT_TRUE(plat_exists("ad007/Q5CONC.DAT"));
  EXPECT_FALSE(plat_exists("Q5CONC.DAT"));
  af_bset(7);
  af_bset(-4);  // ignored
  EXPECT_EQ(af_bget(), 7);
  EXPECT_EQ(af_rcnt(kConc), 1);
  // Negative folders in "b" operations address the bare name, like folder 0.
  EXPECT_EQ(af_writb(kConc, -1, 0, rec), 0);
  EXPECT_EQ(af_rcntb(kConc, 0), 1);
  EXPECT_TRUE(plat_exists("Q5CONC.DAT"));
  EXPECT_EQ(af_bget(), 7);
  // A missing folder cannot be created into.
  EXPECT_EQ(af_readb(kConc, 8, 0, rec), -3);
}

TEST_F(AfTest, ThirteenthOpenSweepsAndHeadersSurviveRewrites) {
  const std::string rest = "trailing-24-bytes-kept!!";
  ASSERT_EQ(rest.size(), 24u);
  write("Q5RAIN.DAT", be_header(1, 7, rest) + std::string(72, 'r'));
  for (int no = 2; no < 40; ++no) write(af_name(no), be_header(0, 1));
  // Bring the counter to a known state: the open after the twelfth sweeps, leaving one.
  int no = 20;
  while (af_open_count() < 12) af_rcnt(no++);
  af_rcnt(no++);
  ASSERT_EQ(af_open_count(), 1);
  unsigned char rec[72] = {};
  EXPECT_EQ(af_writ(1, 1, rec), 1);  // file 1 opened and appended to
  for (int k = 2; af_open_count() < 12; ++k) af_rcnt(k);
  EXPECT_EQ(af_open_count(), 12);
  EXPECT_TRUE(af_is_open(1, 0));
  EXPECT_EQ(get_be32(read("Q5RAIN.DAT"), 0), 1u);
  af_rcnt(39);  // the 13th open closes every other file first
  EXPECT_EQ(af_open_count(), 1);
  EXPECT_FALSE(af_is_open(1, 0));
  EXPECT_TRUE(af_is_open(39, 0));
  std::string disk = read("Q5RAIN.DAT");
  EXPECT_EQ(disk.substr(0, 32), be_header(2, 7, rest));
  // Reopened on demand; further opens and closes keep the trailing bytes.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(af_rcnt(1), 2);
    EXPECT_EQ(af_close(1, 0), 0);
  }
  EXPECT_EQ(read("Q5RAIN.DAT").substr(0, 32), be_header(2, 7, rest));
}

TEST_F(AfTest, PlaceholderNumbersShareOneFile) {
  unsigned char a[4] = {1, 2, 3, 4}, b[4] = {};
  EXPECT_EQ(af_writ(199, 0, a), 0);
  EXPECT_EQ(af_close(199, 0), 0);
  EXPECT_EQ(af_rcnt(229), 1);
  EXPECT_EQ(af_read(229, 0, b), 0);
  EXPECT_EQ(std::memcmp(a, b, 4), 0);
}

TEST_F(AfTest, NewFilesAreNotWorldWritableAndTheUmaskStays) {
  const mode_t old = umask(0);
  af_init();
  const mode_t during = umask(0);
  EXPECT_EQ(during, 0u);
  af_rcnt(kConc);
  af_closeall();
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(host("Q5CONC.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  umask(027);
  af_init();
  EXPECT_EQ(umask(old), 027u);
}

TEST_F(AfTest, InitrecWritesZeroRecords) {
  af_initrec();
  EXPECT_EQ(af_inited(), 0);
  struct { const char* name; int n; int size; } cases[] = {
      {"Q5CONC.DAT", 15, 104}, {"Q5BOLT.DAT", 5, 192}, {"Q5SENH.DAT", 20, 128},
      {"Q5KAJU.DAT", 100, 1328}, {"Q5ROOM.DAT", 40, 52}};
  for (const auto& c : cases) {
    const std::string d = read(c.name);
    EXPECT_EQ(d.size(), 32u + static_cast<size_t>(c.n) * c.size) << c.name;
    EXPECT_EQ(get_be32(d, 0), static_cast<uint32_t>(c.n)) << c.name;
    // Every byte of every record is zero (a zero value of any field, in either byte order).
    ASSERT_GE(d.size(), 32u) << c.name;
    EXPECT_EQ(d.find_first_not_of('\0', 32), std::string::npos) << c.name;
  }
  EXPECT_FALSE(plat_exists("Q5SUMI.DAT"));  // file 8 lies outside the files it writes
}

// ---- Pile master fixture -----------------------------------------------------------------

// Value of float n of item i of group g of record r in the fixture.
float fixture_float(int r, int g, int i, int n) {
  return static_cast<float>(r * 1000 + g * 100 + i) + static_cast<float>(n) / 512.0f;
}

// The file written field by field in big-endian order after the item layout of the masters.
std::string pmas_fixture() {
  std::string f = be_header(6, 1);
  for (int r = 0; r < 6; ++r) {
    std::string rec(56, '\0');
    rec[0] = static_cast<char>(r == 5 ? 0 : r + 1);
    std::string name = "GUIDE-" + std::to_string(r);
    rec.replace(12, name.size(), name);
    rec.replace(44, 8, "SUBNAME!");  // fills its field: no NUL
    rec.replace(52, 4, be32(1));
    for (int g = 0; g < 8; ++g) {
      std::string grp(56, '\0');
      grp[0] = static_cast<char>(g + 1);
      grp.replace(12, 32, std::string(32, '-'));
      for (int i = 0; i < 20; ++i) {
        std::string item(140, '\0');
        std::string iname = "item " + std::to_string(r) + "." + std::to_string(g) + "." +
                            std::to_string(i);
        item.replace(0, iname.size(), iname);
        item[125] = static_cast<char>(g + 1);
        for (int n = 0; n < PMAS_ITEM_FLOATS; ++n) item += be_float(fixture_float(r, g, i, n));
        grp += item;
      }
      rec += grp;
    }
    EXPECT_EQ(rec.size(), 206584u);
    f += rec;
  }
  return f;
}

TEST_F(AfTest, BigEndianPileMasterReadsBackThroughTheWorkFolder) {
  const std::string file = pmas_fixture();
  ASSERT_EQ(file.size(), 1239536u);
  std::snprintf(wfc_env.dataroot, sizeof wfc_env.dataroot, "C:\\KDATA\\");
  kobu_test::TempRoot::write_file(root_.host("C:\\KDATA\\zd003\\FTPMAS.DAT"), file);

  af_init();
  af_bset(3);
  EXPECT_EQ(Wks_rcnt2(AF_PMAS, "form"), 6);
  std::vector<pmas_rec> img(PMAS_RECORDS);
  ASSERT_EQ(af_readn(AF_PMAS, 0, img.data(), 6), 6);
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(img[r].gl_no, r == 5 ? 0 : r + 1);
    EXPECT_EQ(std::string(img[r].gl_name), "GUIDE-" + std::to_string(r));
    EXPECT_EQ(std::string(img[r].gl_subname, 8), "SUBNAME!");
    EXPECT_EQ(img[r].reserved2, 1);
    for (int g = 0; g < 8; g += 7) {
      const pmas_kind& k = img[r].groups[g];
      EXPECT_EQ(k.kind_no, g + 1);
      EXPECT_EQ(std::string(k.kind_name, 32), std::string(32, '-'));
      for (int i = 0; i < 20; i += 19) {
        const pmas_item& it = k.items[i];
        EXPECT_EQ(it.kind, g + 1);
        EXPECT_EQ(std::string(it.name), "item " + std::to_string(r) + "." +
                                            std::to_string(g) + "." + std::to_string(i));
        EXPECT_EQ(it.f[0], fixture_float(r, g, i, 0));
        EXPECT_EQ(it.size(9, 19), fixture_float(r, g, i, 246));
        EXPECT_EQ(it.f[286], fixture_float(r, g, i, 286));
      }
    }
  }
  // The second master of a project without one is created empty.
  EXPECT_EQ(Wks_rcnt2(AF_PMAS2, "form"), 0);
  EXPECT_EQ(kobu_test::TempRoot::read_file(root_.host("C:\\KDATA\\zd003\\FTPMAS2.DAT")),
            be_header(0, 1));

  // Written back unedited, the image stays native and the file is identical byte for byte.
  EXPECT_EQ(af_writn(AF_PMAS, 0, img.data(), 6), 6);
  EXPECT_EQ(img[2].groups[3].items[4].f[10], fixture_float(2, 3, 4, 10));
  af_closeall();
  EXPECT_EQ(kobu_test::TempRoot::read_file(root_.host("C:\\KDATA\\zd003\\FTPMAS.DAT")), file);
}

TEST_F(AfTest, NRecordReadConvertsOnlyTheRecordsRead) {
  // Four pile master records on disk: a read of six returns four and leaves the rest alone.
  const std::string file = pmas_fixture();
  write("FTPMAS.DAT", be_header(4, 1) + file.substr(32, 4 * 206584));
  std::vector<pmas_rec> img(PMAS_RECORDS);
  std::memset(&img[4], 0x5a, 2 * sizeof(pmas_rec));
  EXPECT_EQ(af_readn(AF_PMAS, 0, img.data(), 6), 4);
  EXPECT_EQ(img[3].groups[7].items[19].f[286], fixture_float(3, 7, 19, 286));
  const auto* tail = reinterpret_cast<const unsigned char*>(&img[4]);
  for (size_t k = 0; k < 2 * sizeof(pmas_rec); k += 997) ASSERT_EQ(tail[k], 0x5a) << k;
}

}  // namespace
