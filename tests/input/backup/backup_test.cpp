// Project backup and restore: the volume plan and labels by hand, backups to simulated floppy
// disks (drive A: whose disks the message boxes swap) and to a hard disk, restores that check
// the set before they touch the project, the size list reader, and the file copy hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/recfile/records/pile.h"
#include "input/app/app.h"
#include "input/backup/backup.h"
#include "platform/plat_file.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "tests/common/recfile/fixture.h"
#include "tests/support/building.h"

namespace fs = std::filesystem;

namespace {

// ---- The simulated drive A: --------------------------------------------------------------
// Inserting disk n puts the folder disks/<n> in place of <root>/a; the disk taken out goes to
// disks/<number of the disk that was in>. Boxes are answered Yes / OK unless `no_at` is in
// their text.
struct floppy_drive {
  fs::path root;
  int in_drive = 1;            // disk in the drive
  std::vector<int> to_insert;  // disks to insert at the next requests (restore); empty: new ones
  int next_new = 2;
  std::string no_at;
  int64_t floppy_free = 1457664, disk_free = int64_t{50} << 30;
  std::vector<std::string> boxes;  // UTF-8 texts

  fs::path drive() const { return root / "a"; }
  fs::path disk(int n) const { return root / "disks" / std::to_string(n); }
  void insert(int n) {
    fs::create_directories(root / "disks");
    if (fs::exists(drive())) fs::rename(drive(), disk(in_drive));
    if (fs::exists(disk(n)))
      fs::rename(disk(n), drive());
    else
      fs::create_directories(drive());
    in_drive = n;
  }
};
floppy_drive* g_drive = nullptr;

int box(const char* text, const char*, unsigned type) {
  const std::string t = plat_cp932_to_utf8(text);
  g_drive->boxes.push_back(t);
  if (!g_drive->no_at.empty() && t.find(g_drive->no_at) != std::string::npos)
    return PLAT_IDNO;
  if (t.find("枚目のフロッピーを入れてください") != std::string::npos) {
    int n = g_drive->next_new;
    if (!g_drive->to_insert.empty()) {
      n = g_drive->to_insert.front();
      g_drive->to_insert.erase(g_drive->to_insert.begin());
    } else {
      ++g_drive->next_new;
    }
    g_drive->insert(n);
  }
  return (type & 0xF) == PLAT_MB_OK ? PLAT_IDOK : PLAT_IDYES;
}

int64_t free_space(const char* path) {
  return (path[0] == 'A' || path[0] == 'a') ? g_drive->floppy_free : g_drive->disk_free;
}

std::string random_bytes(size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(g() & 0xFF);
  return s;
}

class Backup : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    ASSERT_EQ(kobu_test::install_layout(), "");
    drive.root = root.host();
    g_drive = &drive;
    fs::create_directories(drive.drive());
    plat_set_msgbox_backend(box);
    disk_free_set(free_space);
    plat_file_set_sync(false);
  }
  void TearDown() override {
    plat_fault_clear();
    plat_file_set_sync(true);
    disk_free_set(nullptr);
    plat_set_msgbox_backend(nullptr);
    g_drive = nullptr;
    Install::TearDown();
  }
  // Project `slot` holding a small building with master set m1, and `random_kb` kilobytes of
  // incompressible pile-list records (which the compression cannot shrink).
  void project(int16_t slot, size_t random_records = 0) {
    kobu_test::building b;
    b.above = 2;
    b.xspans = {910, 1820};
    b.yspans = {1820};
    b.masters = true;
    b.wall(kobu_test::x_edge(0, 0, 0), 1).beam(kobu_test::y_edge(1, 0, 1), 1);
    for (size_t i = 0; i < random_records; ++i) {
      ftpil_rec r;
      const std::string bytes = random_bytes(sizeof r, static_cast<unsigned>(slot * 1000 + i));
      std::memcpy(&r, bytes.data(), sizeof r);
      b.list(64, r);
    }
    ASSERT_EQ(kobu_test::make_project(b, slot), "");
    wfc_closeall();
  }
  std::map<std::string, std::string> files(const std::string& win_dir) {
    std::map<std::string, std::string> out;
    for (const std::string& leaf : plat_list_dir(win_dir))
      if (plat_is_regular(win_dir + "\\" + leaf)) out[leaf] = file(win_dir + "\\" + leaf);
    return out;
  }
  bool shown(const std::string& utf8) const {
    for (const std::string& b : drive.boxes)
      if (b.find(utf8) != std::string::npos) return true;
    return false;
  }
  int backup(const char* to) {
    return backup_restore(1, wfc_slot_table(), "C:\\DATA\\zd001", to);
  }
  int restore(const char* from, const char* to) {
    return backup_restore(0, wfc_slot_table(), from, to);
  }
  // The catalogued files of two project folders differ nowhere.
  void same_work_files(const std::string& a, const std::string& b) {
    int compared = 0;
    for (int i = 0; i < WFC_SLOTS; ++i) {
      const wfc_slot_rec& s = wfc_slot_table()[i];
      if (!(s.flags & WFC_CATALOGUED)) continue;
      const std::string f = "\\" + std::string(s.name, strnlen(s.name, 16)) + ".DAT";
      ASSERT_EQ(plat_exists(a + f), plat_exists(b + f)) << f;
      if (!plat_exists(a + f)) continue;
      ASSERT_EQ(file(a + f), file(b + f)) << f;
      ++compared;
    }
    EXPECT_GT(compared, 30);
  }
  wbd_set wbd(const std::string& path) {
    wbd_set s;
    EXPECT_EQ(wbd_parse(file(path), s), 0);
    return s;
  }
  static int64_t total(const wbd_set& s) {
    int64_t t = 0;
    for (int64_t v : s.size) t += v;
    return t;
  }

  floppy_drive drive;
};

// ---- Plan, labels, size list --------------------------------------------------------------

TEST(BackupPlan, LabelsAndVolumeChangesByHand) {
  EXPECT_EQ(bk_label_name(1), "flp_1st.fld");
  EXPECT_EQ(bk_label_name(2), "flp_2nd.fld");
  EXPECT_EQ(bk_label_name(3), "flp_3th.fld");
  EXPECT_EQ(bk_label_name(4), "flp_4th.fld");
  EXPECT_EQ(bk_label_name(12), "flp_12th.fld");

  auto per_volume = [](const std::vector<bk_segment>& plan) {
    std::vector<int64_t> v;
    for (const bk_segment& s : plan) {
      if (static_cast<int>(v.size()) < s.volume) v.resize(s.volume, 0);
      v[s.volume - 1] += s.length;
    }
    return v;
  };
  int64_t size[WFC_SLOTS] = {};
  size[5] = 900000;  // floppy capacity lowered to the total: one volume
  EXPECT_EQ(per_volume(bk_volume_plan(size, 900000)), std::vector<int64_t>{900000});
  // 2,500,000 bytes in three files at 1,024,000: a volume ends with the chunk of 65,535 that
  // reaches the capacity. Volume 1: 16 chunks of file 1 (1,048,560); volume 2: the 151,440
  // left of file 1, file 2 whole and two chunks of file 3 (1,082,510); volume 3: 368,930.
  size[5] = 1200000;
  size[7] = 800000;
  size[9] = 500000;
  const std::vector<bk_segment> plan = bk_volume_plan(size, BK_FLOPPY);
  EXPECT_EQ(per_volume(plan), (std::vector<int64_t>{1048560, 1082510, 368930}));
  ASSERT_EQ(plan.size(), 5u);
  EXPECT_EQ(plan[1].slot, 5);
  EXPECT_EQ(plan[1].offset, 1048560);
  EXPECT_EQ(plan[4].offset, 131070);
  // A file whose first chunk comes after a full volume is only begun on it.
  int64_t edge[WFC_SLOTS] = {};
  edge[1] = 16 * 65535;
  edge[2] = 10;
  const std::vector<bk_segment> p2 = bk_volume_plan(edge, BK_FLOPPY);
  ASSERT_EQ(p2.size(), 3u);
  EXPECT_EQ(p2[1].volume, 1);
  EXPECT_EQ(p2[1].length, 0);
  EXPECT_EQ(p2[2].volume, 2);
  EXPECT_EQ(p2[2].length, 10);
}

TEST(BackupPlan, SizeListReader) {
  wbd_set s;
  std::string t;
  for (int i = 0; i < 300; ++i) t += std::to_string(i == 4 ? 1234 : 0) + "\r\n";
  ASSERT_EQ(wbd_parse(t, s), 0);
  EXPECT_EQ(s.size[4], 1234);
  EXPECT_EQ(s.capacity, 0);  // a set that does not record it
  ASSERT_EQ(wbd_parse(t + "1024000\r\n", s), 0);
  EXPECT_EQ(s.capacity, 1024000);
  ASSERT_EQ(wbd_parse("7\n8\n", s), 0);  // fewer lines: the rest are 0
  EXPECT_EQ(s.size[1], 8);
  EXPECT_EQ(s.size[2], 0);
  EXPECT_EQ(wbd_text(s).substr(0, 6), "7\n8\n0\n");
  for (const char* bad : {"-5\n", "12x\n", "\n3\n", "99999999999999\n", "3000000000\n", "1e6\n"})
    EXPECT_EQ(wbd_parse(bad, s), -1) << bad;
  EXPECT_EQ(wbd_parse(t + "0\n", s), -1);           // capacity 0
  EXPECT_EQ(wbd_parse(t + "4294967296\n", s), -1);  // over the largest capacity
}

// ---- Backups and restores -------------------------------------------------------------------

TEST_F(Backup, FloppyBackupOfAbout900000BytesIsOneVolume) {
  project(1, 236);
  ASSERT_EQ(backup("A:\\zd001"), 0);
  const wbd_set s = wbd("A:\\zd001\\KOBU.wbd");
  ASSERT_GT(total(s), 880000);
  ASSERT_LT(total(s), 1024000);
  EXPECT_EQ(s.capacity, total(s));  // the floppy capacity lowered to the total
  EXPECT_TRUE(plat_exists("A:\\zd001\\flp_1st.fld"));
  EXPECT_FALSE(plat_exists("A:\\zd001\\flp_2nd.fld"));
  EXPECT_FALSE(shown("枚目のフロッピー"));
  EXPECT_TRUE(shown("必要容量 " + std::to_string(total(s)) + " BYTEです(空き容量約 " +
                    std::string(5, ' ') + "1457664 BYTE)"));
  EXPECT_TRUE(shown("保存終了"));
  EXPECT_EQ(file("A:\\zd001\\flp_1st.fld"), "flp_1st.fld");
  // Everything there is the compressed work files, the list and the label.
  int64_t sum = 0;
  for (const auto& [name, bytes] : files("A:\\zd001"))
    if (name != "KOBU.wbd" && name != "flp_1st.fld") sum += static_cast<int64_t>(bytes.size());
  EXPECT_EQ(sum, total(s));
  EXPECT_TRUE(files("C:\\DATA\\TMP").empty());
}

TEST_F(Backup, ThreeFloppiesBackUpAndRestoreWithAWrongDiskRefused) {
  project(1, 400);  // 1.5 MB of pile list
  // And 1.2 MB more: a pile master image of random bytes.
  {
    std::string img = random_bytes(6 * 206584, 77);
    wfc_project_set(1);
    ASSERT_GE(wfc_writ(108, 0, 6, img.data()), 0);
    wfc_closeall();
  }
  ASSERT_EQ(backup("A:\\zd001"), 0);
  EXPECT_TRUE(shown("2 枚目のフロッピーを入れてください"));
  EXPECT_TRUE(shown("3 枚目のフロッピーを入れてください"));
  EXPECT_FALSE(shown("4 枚目"));
  // Disk 1 holds the list and the first label, disk 2 the second, the one in the drive the third.
  EXPECT_TRUE(fs::exists(drive.disk(1) / "zd001" / "KOBU.wbd"));
  EXPECT_TRUE(fs::exists(drive.disk(1) / "zd001" / "flp_1st.fld"));
  EXPECT_TRUE(fs::exists(drive.disk(2) / "zd001" / "flp_2nd.fld"));
  EXPECT_TRUE(plat_exists("A:\\zd001\\flp_3th.fld"));
  for (int d = 1; d <= 3; ++d) {
    int64_t on = 0;
    const fs::path dir = d == 3 ? drive.drive() / "zd001" : drive.disk(d) / "zd001";
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "KOBU.wbd" && e.path().extension() != ".fld")
        on += static_cast<int64_t>(fs::file_size(e.path()));
    EXPECT_LE(on, BK_FLOPPY + BK_CHUNK - 1) << d;
    if (d < 3) {
      EXPECT_GE(on, BK_FLOPPY) << d;
    }
  }

  // Restore into the empty slot 2 from disk 1; disk 1 offered again for volume 2 is refused.
  drive.boxes.clear();
  drive.insert(1);
  drive.to_insert = {1, 2, 3};
  ASSERT_EQ(restore("A:\\zd001", "C:\\DATA\\zd002"), 0);
  EXPECT_TRUE(shown("2 枚目ではありません"));
  EXPECT_FALSE(shown("3 枚目ではありません"));
  same_work_files("C:\\DATA\\zd001", "C:\\DATA\\zd002");
  EXPECT_TRUE(files("C:\\DATA\\TMP").empty());
}

TEST_F(Backup, HardDiskSetRestoresInOneVolumeWhateverTheSpaceLeft) {
  project(1, 400);
  plat_mkdir("C:\\BK");
  ASSERT_EQ(backup("C:\\BK\\zd001"), 0);
  EXPECT_FALSE(shown("枚目"));
  EXPECT_GT(total(wbd("C:\\BK\\zd001\\KOBU.wbd")), BK_FLOPPY);
  // The drive has filled up since: the set's own capacity still says one volume.
  drive.disk_free = 1000000;
  ASSERT_EQ(restore("C:\\BK\\zd001", "C:\\DATA\\zd003"), 0);
  EXPECT_FALSE(shown("枚目"));
  same_work_files("C:\\DATA\\zd001", "C:\\DATA\\zd003");
}

TEST_F(Backup, RestoreIntoAUsedSlotReplacesOnlyWhatTheSetHolds) {
  project(1);
  project(2);
  plat_mkdir("C:\\BK");
  ASSERT_EQ(backup("C:\\BK\\zd001"), 0);
  put("C:\\DATA\\zd002\\MEMO.TXT", "mine");
  // A catalogued file that project 1 lacks stays as project 2 has it.
  plat_remove("C:\\DATA\\zd001\\FTPIL.DAT");
  ASSERT_EQ(backup("C:\\BK\\zd001"), 0);
  const std::string ftpil2 = file("C:\\DATA\\zd002\\FTPIL.DAT");
  ASSERT_EQ(restore("C:\\BK\\zd001", "C:\\DATA\\zd002"), 0);
  EXPECT_EQ(file("C:\\DATA\\zd002\\MEMO.TXT"), "mine");
  EXPECT_EQ(file("C:\\DATA\\zd002\\FTPIL.DAT"), ftpil2);
  EXPECT_EQ(file("C:\\DATA\\zd002\\RCNT.DAT"), file("C:\\DATA\\zd001\\RCNT.DAT"));
  EXPECT_EQ(file("C:\\DATA\\zd002\\IDSEG.DAT"), file("C:\\DATA\\zd001\\IDSEG.DAT"));
}

TEST_F(Backup, DamagedSetsAreRefusedAndTheProjectStaysAsItWas) {
  project(1);
  project(2, 3);
  plat_mkdir("C:\\BK");
  ASSERT_EQ(backup("C:\\BK\\zd001"), 0);
  const auto good = files("C:\\BK\\zd001");
  const std::string list = good.at("KOBU.wbd");
  const int rcnt_slot = wfc_ftn("RCNT");
  ASSERT_GE(rcnt_slot, 0);
  auto with_line = [&](int line, const std::string& v) {
    wbd_set s;
    wbd_parse(list, s);
    std::string t;
    for (int i = 0; i < 300; ++i) t += (i == line ? v : std::to_string(s.size[i])) + "\r\n";
    return t + std::to_string(s.capacity) + "\r\n";
  };
  const int64_t rcnt_size = static_cast<int64_t>(good.at("RCNT.DAT").size());
  struct {
    const char* what;
    std::function<void()> damage;
    const char* box;
  } cases[] = {
      {"negative size", [&] { put("C:\\BK\\zd001\\KOBU.wbd", with_line(rcnt_slot, "-40")); },
       "復元データが正しくありません"},
      {"size over the file",
       [&] { put("C:\\BK\\zd001\\KOBU.wbd", with_line(rcnt_slot, std::to_string(rcnt_size + 1))); },
       "復元データが正しくありません"},
      {"short file",
       [&] { put("C:\\BK\\zd001\\RCNT.DAT", good.at("RCNT.DAT").substr(0, rcnt_size - 1)); },
       "復元データが正しくありません"},
      {"damaged packed data",
       [&] {
         std::string b = good.at("RCNT.DAT");
         b.replace(0, 3, "\xff\x80\xff");  // literals to 128, one entry, literals past 255
         put("C:\\BK\\zd001\\RCNT.DAT", b);
       },
       "復元データが正しくありません"},
      {"no size list", [&] { plat_remove("C:\\BK\\zd001\\KOBU.wbd"); }, "復元元データがありません"},
      {"capacity below the total",
       [&] {
         wbd_set s;
         wbd_parse(list, s);
         s.capacity = 1;  // a volume for every chunk
         put("C:\\BK\\zd001\\KOBU.wbd", wbd_text(s));
       },
       "復元データが正しくありません"},
  };
  const auto before = files("C:\\DATA\\zd002");
  for (const auto& c : cases) {
    for (const auto& [name, bytes] : good) put("C:\\BK\\zd001\\" + name, bytes);
    c.damage();
    drive.boxes.clear();
    EXPECT_EQ(restore("C:\\BK\\zd001", "C:\\DATA\\zd002"), -1) << c.what;
    EXPECT_TRUE(shown(c.box)) << c.what;
    EXPECT_EQ(files("C:\\DATA\\zd002"), before) << c.what;
  }
}

TEST_F(Backup, NoAtAQuestionEndsWithNothingChanged) {
  project(1, 400);
  project(2);
  drive.no_at = "2 枚目のフロッピー";
  EXPECT_EQ(backup("A:\\zd001"), -1);
  EXPECT_FALSE(shown("保存終了"));
  drive.no_at = "復元実行";
  plat_mkdir("C:\\BK");
  drive.no_at.clear();
  ASSERT_EQ(backup("C:\\BK\\zd001"), 0);
  drive.no_at = "復元実行";
  const auto before = files("C:\\DATA\\zd002");
  EXPECT_EQ(restore("C:\\BK\\zd001", "C:\\DATA\\zd002"), -1);
  EXPECT_EQ(files("C:\\DATA\\zd002"), before);
}

TEST_F(Backup, TooLittleSpaceAndAFailedWriteEndTheBackup) {
  project(1, 100);
  drive.floppy_free = 100000;  // less than the floppy capacity
  EXPECT_EQ(backup("A:\\zd001"), -1);
  EXPECT_TRUE(shown("容量不足です"));
  EXPECT_FALSE(plat_exists("A:\\zd001"));
  drive.floppy_free = 1457664;
  ASSERT_EQ(backup("A:\\zd001"), 0);
  const auto before = files("A:\\zd001");
  const int64_t packed = total(wbd("A:\\zd001\\KOBU.wbd"));
  // The disk fills up while the volume is written (after the compressed copies in TMP): the
  // volume is left as it was.
  plat_fault f;
  f.kind = PLAT_FAULT_NOSPACE;
  f.at = packed + packed / 2;
  plat_fault_set(f);
  drive.boxes.clear();
  EXPECT_EQ(backup("A:\\zd001"), -1);
  plat_fault_clear();
  EXPECT_TRUE(shown("書き込みできません"));
  EXPECT_FALSE(shown("保存終了"));
  EXPECT_EQ(files("A:\\zd001"), before);
}

TEST_F(Backup, WholeProjectRoundTripsThroughTheCompression) {
  project(1);
  int files_seen = 0;
  for (const auto& [name, bytes] : files("C:\\DATA\\zd001")) {
    std::string packed, back;
    bpe_compress(bytes, packed);
    ASSERT_EQ(bpe_expand(packed, back), 0) << name;
    EXPECT_EQ(back, bytes) << name;
    ++files_seen;
  }
  EXPECT_GT(files_seen, 30);
}

// ---- File copy hook --------------------------------------------------------------------------

TEST_F(Backup, FileCopyHook) {
  put("C:\\DATA\\a.DAT", random_bytes(200000, 5));
  // A missing source: failure, no target, nothing shown.
  EXPECT_EQ(lz_file_copy("C:\\DATA\\none.DAT", "C:\\DATA\\b.DAT"), -1);
  EXPECT_FALSE(plat_exists("C:\\DATA\\b.DAT"));
  EXPECT_TRUE(drive.boxes.empty());
  EXPECT_EQ(lz_file_copy("C:\\DATA\\a.DAT", "C:\\DATA\\b.DAT"), 0);
  EXPECT_EQ(file("C:\\DATA\\b.DAT"), file("C:\\DATA\\a.DAT"));
  // A write failure and a read failure: the box with both paths, the target as it was.
  put("C:\\DATA\\c.DAT", "old");
  struct {
    plat_fault_kind kind;
    int64_t at;
    const char* box;
  } faults[] = {{PLAT_FAULT_NOSPACE, 100000, "容量オーバー[C:\\DATA\\a.DAT]->[C:\\DATA\\c.DAT]"},
                {PLAT_FAULT_READ, 2, "認識できない[C:\\DATA\\a.DAT]->[C:\\DATA\\c.DAT]"}};
  for (const auto& f : faults) {
    plat_fault pf;
    pf.kind = f.kind;
    pf.at = f.at;
    plat_fault_set(pf);
    drive.boxes.clear();
    EXPECT_EQ(lz_file_copy("C:\\DATA\\a.DAT", "C:\\DATA\\c.DAT"), -1) << f.box;
    plat_fault_clear();
    EXPECT_TRUE(shown(f.box)) << f.box;
    EXPECT_EQ(file("C:\\DATA\\c.DAT"), "old");
  }
}

TEST_F(Backup, BindingMakesThemTheProgramsHooks) {
  project(1);  // (the builder binds hooks of its own while it works)
  backup_bind();
  app_bind_hooks();
  put("C:\\DATA\\a.DAT", "abc");
  EXPECT_EQ(hook_lz_file_copy("C:\\DATA\\none.DAT", "C:\\DATA\\b.DAT"), -1);
  EXPECT_EQ(hook_lz_file_copy("C:\\DATA\\a.DAT", "C:\\DATA\\b.DAT"), 0);
  EXPECT_EQ(file("C:\\DATA\\b.DAT"), "abc");
  drive.no_at = "復元実行";
  EXPECT_EQ(hook_backup_restore(0, wfc_slot_table(), "C:\\BK\\zd001", "C:\\DATA\\zd002"), -1);
  EXPECT_TRUE(shown("復元実行"));
  drive.no_at.clear();
  // The project list's backup and restore: the chosen KOBU.WBD names the place.
  ASSERT_TRUE(plat_script_load_text("file A:\\KOBU.WBD\nfile A:\\zd001\\KOBU.wbd\n"));
  EXPECT_EQ(wfc_backup(0, 1), 0);
  EXPECT_TRUE(plat_exists("A:\\zd001\\KOBU.wbd"));
  EXPECT_EQ(wfc_backup(1, 4), 0);
  same_work_files("C:\\DATA\\zd001", "C:\\DATA\\zd004");
  app_hooks_extend(nullptr);
}

}  // namespace
