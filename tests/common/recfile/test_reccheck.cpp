// The file check: damaged files of the calculation chain named by file, record and byte, the
// bounds of counts and record numbers just inside and just outside, the records a file must
// hold while its completion bit claims it, and the gate that keeps a damaged file from being
// read.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/recfile/reccheck.h"
#include "common/recfile/reccheck_layout.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/pile.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "tests/common/recfile/fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

template <class T>
void write_all(int n, const std::vector<T>& recs) {
  ASSERT_EQ(wfc_clear(n), 0);
  if (!recs.empty()) {
    ASSERT_GE(wfc_writ(n, 0, static_cast<int32_t>(recs.size()), recs.data()), 0);
  }
}

void claim(int32_t bits) {
  ccpm_rec c{};
  c.done = bits;
  write_all(WF_CCPM, std::vector<ccpm_rec>{c});
}

// Three piers (force records 0-2) and a beam (force record 0) of one frame line.
std::vector<wt_elm_rec> frame_elements() {
  std::vector<wt_elm_rec> e(4);
  for (int k = 0; k < 3; ++k) {
    e[k].kind = WT_PIER;
    e[k].force_rec = k;
    e[k].plan_angle = 0;
    e[k].lean_angle = 90;
  }
  e[3].kind = WT_BEAM;
  return e;
}

// The file's fault text, "" when it passes.
std::string fault_of(int n) {
  wfc_closeall();
  rc_fault f;
  return reccheck_file(n, f) == 0 ? "" : f.text();
}

}  // namespace

// Each layout has the record size the catalogue gives, and its numbers lie inside the record.
TEST_F(Install, EveryLayoutHasItsCataloguedRecordSize) {
  int layouts = 0;
  for (int n = 0; n < WFC_SLOTS; ++n) {
    const rc_layout* l = rc_layout_of(n);
    if (!l) continue;
    ++layouts;
    const wfc_cat_entry* e = wfc_cat_find(n);
    ASSERT_NE(e, nullptr) << n;
    EXPECT_EQ(static_cast<int32_t>(l->size), e->recsize) << e->name;
    for (const rc_span& s : l->spans())
      EXPECT_LE(s.offset + s.count * s.width, l->size) << e->name;
  }
  EXPECT_GT(layouts, 200);
  // The force files: their whole records are numbers.
  const rc_spans fow = rc_layout_of(WF_KW_FOW)->spans();
  ASSERT_EQ(fow.size(), 1u);
  EXPECT_EQ(fow[0].offset, 0u);
  EXPECT_EQ(fow[0].count, 26u);
}

// A sound file passes; each damage is named by file, record and byte.
TEST_F(Install, DamagedRecordsAreNamedByFileRecordAndByte) {
  struct row {
    const char* what;
    std::function<void()> make;
    int file;
    std::string fault;  // "" when the file passes
  };
  const std::vector<kw_fow_rec> forces(3);
  auto fow_with = [&](auto change) {
    return [=] {
      std::vector<kw_fow_rec> f = forces;
      change(f);
      write_all(WF_KW_FOW, f);
    };
  };
  auto elm_with = [](auto change) {
    return [=] {
      std::vector<wt_elm_rec> e = frame_elements();
      change(e);
      write_all(WF_WT_ELM, e);
    };
  };
  auto kslist_with = [](auto change) {
    return [=] {
      std::vector<ftpil_rec> piles(2);
      write_all(WF_FTPIL, piles);
      kicnt_rec k{};
      k.count[KICNT_COLUMNS] = 10;
      write_all(WF_KICNT, std::vector<kicnt_rec>{k});
      std::vector<kslist_rec> s(2);
      s[1].count = 2;
      s[1].column[0] = 10;
      s[1].column[1] = 1;
      s[1].grp = 2;
      change(s[1]);
      write_all(WF_KSLIST, s);
    };
  };
  // The designer's lists: one sound record changed at one field.
  auto one = [](int file, auto rec, auto change) {
    return [=]() mutable {
      change(rec);
      write_all(file, std::vector<decltype(rec)>{rec});
    };
  };
  auto snows = [&](auto change) { return one(WF_SNOWS, snows_rec{}, change); };
  auto seino = [&](auto change) { return one(WF_WK_SEINO, wk_seino_rec{}, change); };
  auto opening = [&](auto change) {
    klist2x4_rec k{};
    k.count = 1;
    return one(WF_KLIST2X4, k, change);
  };
  float pattern;  // the bytes of two int16 -32768
  const uint8_t p[4] = {0x00, 0x80, 0x00, 0x80};
  std::memcpy(&pattern, p, sizeof pattern);
  const std::string fow1 = "KW_FOW record 1 byte ";
  const std::vector<row> rows = {
      {"sound forces", fow_with([](auto&) {}), WF_KW_FOW, ""},
      {"a NaN moment", fow_with([](auto& f) { f[1].M_mid[2] = kNaN; }), WF_KW_FOW,
       fow1 + std::to_string(offsetof(kw_fow_rec, M_mid) + 8) + ": is not a finite number"},
      {"an infinite axial force", fow_with([](auto& f) { f[2].n_seismic = INFINITY; }), WF_KW_FOW,
       "KW_FOW record 2 byte 100: is not a finite number"},
      {"an infinite angle (double)", elm_with([](auto& e) { e[0].lean_angle = -INFINITY; }), WF_WT_ELM,
       "WT_ELM record 0 byte 96: is not a finite number"},
      {"128 joints", elm_with([](auto& e) { e[1].joints = WT_JOINTS; }), WF_WT_ELM, ""},
      {"129 joints", elm_with([](auto& e) { e[1].joints = WT_JOINTS + 1; }), WF_WT_ELM,
       "WT_ELM record 1 byte 118: 129 is outside 0-128"},
      {"a narrow pier", elm_with([](auto& e) { e[2].kind = WT_NARROW_PIER; }), WF_WT_ELM, ""},
      {"an element of kind 3", elm_with([](auto& e) { e[2].kind = 3; }), WF_WT_ELM,
       "WT_ELM record 2 byte 69: 3 is outside 0-2"},
      {"a negative force record", elm_with([](auto& e) { e[3].force_rec = -1; }), WF_WT_ELM,
       "WT_ELM record 3 byte 104: -1 is outside 0-2147483647"},
      {"a sound foundation entry", kslist_with([](kslist_rec&) {}), WF_KSLIST, ""},
      {"100 columns", kslist_with([](kslist_rec& k) { k.count = KSLIST_COLUMNS; }), WF_KSLIST, ""},
      {"101 columns", kslist_with([](kslist_rec& k) { k.count = KSLIST_COLUMNS + 1; }), WF_KSLIST,
       "KSLIST record 1 byte 10: 101 is outside 0-100"},
      {"a column beyond KICNT", kslist_with([](kslist_rec& k) { k.column[1] = 11; }), WF_KSLIST,
       "KSLIST record 1 byte 18: 11 names no column load record (KICNT counts 10)"},
      {"a pile group beyond FTPIL", kslist_with([](kslist_rec& k) { k.grp = 3; }), WF_KSLIST,
       "KSLIST record 1 byte 616: 3 is beyond the 2 records of FTPIL"},
      {"a negative pile group", kslist_with([](kslist_rec& k) { k.grp = -1; }), WF_KSLIST,
       "KSLIST record 1 byte 616: -1 names no record"},
      {"a moment of 1e18", fow_with([](auto& f) { f[0].M_top[0] = -1e18f; }), WF_KW_FOW, ""},
      {"a moment of 1e30", fow_with([](auto& f) { f[0].M_top[0] = -1e30f; }), WF_KW_FOW,
       "KW_FOW record 0 byte 16: -1e+30 is no value a program writes"},
      {"the bytes of -32768 twice", fow_with([=](auto& f) { f[1].Q_btm[1] = pattern; }), WF_KW_FOW,
       fow1 + "84: -4.59177e-41 is no value a program writes"},
      {"the smallest normal float", fow_with([](auto& f) { f[1].Q_btm[1] = FLT_MIN; }), WF_KW_FOW, ""},
      {"snow factor 1", snows([](snows_rec& r) { r.f_long = 1.0f; }), WF_SNOWS, ""},
      {"snow factor 1.01", snows([](snows_rec& r) { r.f_long = 1.01f; }), WF_SNOWS,
       "SNOWS record 0 byte 12: 1.01 is outside 0-1"},
      {"snow kind 3", snows([](snows_rec& r) { r.kind = 3; }), WF_SNOWS, "SNOWS record 0 byte 8: 3 is outside 0-2"},
      {"a negative snow depth", snows([](snows_rec& r) { r.depth = -32768; }), WF_SNOWS,
       "SNOWS record 0 byte 0: -32768 is outside 0-999"},
      {"wall multiplier 10", seino([](wk_seino_rec& r) { r.multiplier = 10; }), WF_WK_SEINO, ""},
      {"wall multiplier 1e30", seino([](wk_seino_rec& r) { r.multiplier = 1e30f; }), WF_WK_SEINO,
       "WK_SEINO record 0 byte 76: 1e+30 is no value a program writes"},
      {"a nail beyond WK_KGTAI", seino([](wk_seino_rec& r) { r.nail = 1; }), WF_WK_SEINO,
       "WK_SEINO record 0 byte 36: 1 is beyond the 0 records of WK_KGTAI"},
      {"five openings", opening([](klist2x4_rec& r) { r.count = 5; }), WF_KLIST2X4, ""},
      {"six openings", opening([](klist2x4_rec& r) { r.count = 6; }), WF_KLIST2X4,
       "KLIST2X4 record 0 byte 10: 6 is outside 0-5"},
      {"the fifth opening's side studs", opening([](klist2x4_rec& r) { r.opening[4].sum_n = 20.5f; }),
       WF_KLIST2X4, "KLIST2X4 record 0 byte 212: 20.5 is outside 0-20"},
      {"a NaN share", kslist_with([](kslist_rec& k) { k.percent[99] = kNaN; }), WF_KSLIST,
       "KSLIST record 1 byte " + std::to_string(offsetof(kslist_rec, percent) + 99 * 4) +
           ": is not a finite number"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    r.make();
    EXPECT_EQ(fault_of(r.file), r.fault);
  }
}

// A file whose completion bit claims it holds what its counterparts number; before its stage
// ran it may hold anything. A cut file and one of an older record size fail as a whole.
TEST_F(Install, AClaimedFileHoldsTheRecordsItsCounterpartsNumber) {
  write_all(WF_WT_ELM, frame_elements());
  write_all(WF_KW_FOW, std::vector<kw_fow_rec>(2));
  claim(0);
  EXPECT_EQ(fault_of(WF_KW_FOW), "");
  claim(ccpm_stage_bits(6));
  EXPECT_EQ(fault_of(WF_KW_FOW), "KW_FOW: holds 2 records of the 3 pier forces WT_ELM numbers");
  write_all(WF_KW_FOW, std::vector<kw_fow_rec>(3));
  EXPECT_EQ(fault_of(WF_KW_FOW), "");
  ASSERT_EQ(wfc_clear(WF_KW_FOW), 0);
  EXPECT_EQ(fault_of(WF_KW_FOW), "KW_FOW: holds 0 records of the 3 pier forces WT_ELM numbers");
  // The seismic forces: both directions of every level of the lattice.
  rcnt_rec r{};
  r.nz = 3;
  write_all(WF_RCNT, std::vector<rcnt_rec>{r});
  write_all(WF_KW_JIS, std::vector<kw_jis_rec>(5));
  EXPECT_EQ(fault_of(WF_KW_JIS), "");
  claim(ccpm_stage_bits(2));
  EXPECT_EQ(fault_of(WF_KW_JIS), "KW_JIS: holds 5 records of the 6 records of the levels in both directions");
  // Cut: the header counts a record the file does not hold.
  wfc_closeall();
  const std::string jis = root.host("C:\\DATA\\zd001\\KW_JIS.DAT");
  std::string bytes = kobu_test::TempRoot::read_file(jis);
  kobu_test::TempRoot::write_file(jis, bytes.substr(0, bytes.size() - 10));
  EXPECT_EQ(fault_of(WF_KW_JIS), "KW_JIS: cannot be read (KW_JIS.DAT: record count 5 is beyond the file's 4 records)");
  // A wall list of the older 120-byte records.
  put("C:\\DATA\\zd001\\WLIST.DAT", header("WLIST", 120, 1) + std::string(120, '\0'));
  EXPECT_EQ(fault_of(WF_WLIST), "WLIST: record size 120 is not the catalogued 188");
}

// The gate: a damaged file is not read (the read fails, the fault is logged once and pending
// once); a file the program writes is its own; with the gate off nothing is checked.
TEST_F(Install, TheGateKeepsADamagedFileFromBeingRead) {
  std::vector<kw_fog_rec> fog(2);
  fog[1].QR[3] = kNaN;
  write_all(WF_KW_FOG, fog);
  wfc_closeall();
  kw_fog_rec r{};
  EXPECT_GE(wfc_read(WF_KW_FOG, 0, 1, &r), 0);  // the gate is off
  reccheck_gate_on(true);
  EXPECT_EQ(wfc_read(WF_KW_FOG, 0, 1, &r), -1);
  EXPECT_EQ(wfc_read(WF_KW_FOG, 0, 1, &r), -1);
  ASSERT_TRUE(reccheck_gate_fault_pending());
  EXPECT_EQ(reccheck_gate_fault_take().text(), "KW_FOG record 1 byte 76: is not a finite number");
  EXPECT_FALSE(reccheck_gate_fault_pending());
  ASSERT_NE(reccheck_gate_fault_of(WF_KW_FOG), nullptr);
  const std::string log = runlog();
  const size_t at = log.find("KW_FOG record 1 byte 76: is not a finite number");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find("KW_FOG record 1 byte 76", at + 1), std::string::npos) << log;
  // Records written into it leave the rest damaged; emptied and written afresh it is the
  // program's own.
  ASSERT_GE(wfc_writ(WF_KW_FOG, 0, 1, &r), 0);
  EXPECT_EQ(wfc_read(WF_KW_FOG, 0, 1, &r), -1);
  write_all(WF_KW_FOG, fog);
  EXPECT_GE(wfc_read(WF_KW_FOG, 1, 1, &r), 0);
  EXPECT_TRUE(std::isnan(r.QR[3]));
  EXPECT_FALSE(reccheck_gate_fault_pending());
  reccheck_gate_on(false);
}
