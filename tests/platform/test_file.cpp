// The file seam: whole-file replace and copy leave the old file on failure, streams over the
// seam see its faults, and each fault strikes where it is set.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "tests/support/temp_root.h"

using kobu_test::TempRoot;

namespace {
plat_fault fault(plat_fault_kind kind, int64_t at) {
  plat_fault f;
  f.kind = kind;
  f.at = at;
  return f;
}
std::string read(const char* win) {
  std::string s;
  return plat_file_read_all(win, s) ? s : "(missing)";
}
}  // namespace

TEST(FileSeam, WholeFileWritesLeaveTheOldFileWhenTheyFail) {
  TempRoot root;
  plat_mkdir("C:\\");
  ASSERT_TRUE(plat_file_replace_text("C:\\A.TXT", "old\n"));
  EXPECT_EQ(read("C:\\A.TXT"), "old\r\n");
  struct Case {
    plat_fault_kind kind;
    int64_t at;
    int err;
  };
  for (const Case& c : {Case{PLAT_FAULT_SHORT, 1, EIO}, Case{PLAT_FAULT_NOSPACE, 3, ENOSPC},
                        Case{PLAT_FAULT_OPEN, 1, EACCES}}) {
    SCOPED_TRACE(c.kind);
    plat_fault_set(fault(c.kind, c.at));
    EXPECT_FALSE(plat_file_replace("C:\\A.TXT", "a new text"));
    EXPECT_EQ(errno, c.err);
    EXPECT_TRUE(plat_fault_counters().fired);
    plat_fault_clear();
    EXPECT_EQ(read("C:\\A.TXT"), "old\r\n");
    EXPECT_EQ(plat_list_dir("C:\\").size(), 1u);  // no temporary file left
  }
  // A copy: a failed read of the source leaves the target as well.
  ASSERT_TRUE(plat_file_replace("C:\\B.TXT", std::string(3 << 20, 'b')));
  plat_fault_set(fault(PLAT_FAULT_READ, 2));
  EXPECT_EQ(plat_file_copy("C:\\B.TXT", "C:\\A.TXT"), -1);
  plat_fault_clear();
  EXPECT_EQ(read("C:\\A.TXT"), "old\r\n");
  EXPECT_EQ(plat_file_copy("C:\\B.TXT", "C:\\a.txt"), 0);  // the existing name, any case
  EXPECT_EQ(read("C:\\A.TXT"), std::string(3 << 20, 'b'));
  EXPECT_EQ(plat_file_copy("C:\\NONE.TXT", "C:\\A.TXT"), -1);
}

// A mirror writes only what differs, in the file already there: same bytes, no writes; other
// bytes (longer or shorter), the same file rewritten; a missing target, created.
TEST(FileSeam, MirrorsRewriteInPlaceAndOnlyWhatDiffers) {
  TempRoot root;
  plat_mkdir("C:\\");
  auto inode = [](const char* win) {
    struct stat st {};
    return ::stat(plat_host_path(win).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  ASSERT_TRUE(plat_file_replace("C:\\S.DAT", "0123456789"));
  EXPECT_EQ(plat_file_mirror("C:\\S.DAT", "C:\\D.DAT"), 0);  // created
  EXPECT_EQ(read("C:\\D.DAT"), "0123456789");
  const ino_t ino = inode("C:\\D.DAT");
  ASSERT_NE(ino, ino_t(0));
  plat_fault_clear();
  EXPECT_EQ(plat_file_mirror("C:\\S.DAT", "C:\\D.DAT"), 0);
  EXPECT_EQ(plat_fault_counters().bytes_written, 0);  // unchanged: nothing written
  for (const std::string text : {"0123456789abcdef", "xyz", "", "0123456788"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(plat_file_replace("C:\\S.DAT", text));
    plat_fault_clear();
    EXPECT_EQ(plat_file_mirror("C:\\S.DAT", "C:\\D.DAT"), 0);
    EXPECT_EQ(read("C:\\D.DAT"), text);
    EXPECT_EQ(plat_fault_counters().bytes_written, static_cast<int64_t>(text.size()));
    EXPECT_EQ(inode("C:\\D.DAT"), ino);  // the same file, no rename
    EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_RENAME], 0);
  }
  EXPECT_EQ(plat_list_dir("C:\\").size(), 2u);  // no temporary file
  // A source that cannot be read, or a write that fails: -1.
  EXPECT_EQ(plat_file_mirror("C:\\NONE.DAT", "C:\\D.DAT"), -1);
  ASSERT_TRUE(plat_file_replace("C:\\S.DAT", "abc"));
  plat_fault_set(fault(PLAT_FAULT_NOSPACE, 1));
  EXPECT_EQ(plat_file_mirror("C:\\S.DAT", "C:\\D.DAT"), -1);
  plat_fault_clear();
}

// A whole-file write that would leave the file's bytes as they are writes nothing: the same
// file stays, with no temporary file, rename or sync; other bytes replace it.
TEST(FileSeam, WholeFileWritesThatChangeNothingLeaveTheFile) {
  TempRoot root;
  plat_mkdir("C:\\");
  auto inode = [](const char* win) {
    struct stat st {};
    return ::stat(plat_host_path(win).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  ASSERT_TRUE(plat_file_replace("C:\\S.DAT", "0123456789"));
  const ino_t ino = inode("C:\\S.DAT");
  plat_fault_clear();
  EXPECT_TRUE(plat_file_replace("C:\\S.DAT", "0123456789"));
  plat_file* f = plat_file_begin("C:\\S.DAT");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(plat_file_pwrite(f, "0123456789", 10, 0), 10);
  EXPECT_TRUE(plat_file_commit(f));
  EXPECT_EQ(inode("C:\\S.DAT"), ino);
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_RENAME], 0);
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_SYNC], 0);
  EXPECT_EQ(plat_list_dir("C:\\").size(), 1u);  // no temporary file left
  // One byte other, or one more: replaced by a new file (compared with the file just before
  // it, as a freed inode number may come back for a later file).
  for (const std::string text : {"0123456788", "01234567890"}) {
    const ino_t before = inode("C:\\S.DAT");
    ASSERT_TRUE(plat_file_replace("C:\\S.DAT", text));
    EXPECT_EQ(read("C:\\S.DAT"), text);
    EXPECT_NE(inode("C:\\S.DAT"), before);
  }
}

// In a folder named for direct writes (a stage), whole-file writes go to their names: no
// temporary file and no rename; a file there that is another name of a file elsewhere is
// replaced by a file of its own, never written through.
TEST(FileSeam, WritesInAStageGoStraightToTheirNames) {
  TempRoot root;
  plat_mkdir("C:\\");
  plat_mkdir("C:\\STAGE");
  ASSERT_TRUE(plat_file_replace("C:\\KEEP.DAT", "kept"));
  ASSERT_EQ(::link(plat_host_path("C:\\KEEP.DAT").c_str(), (plat_host_path("C:\\STAGE") + "/B.DAT").c_str()), 0);
  plat_write_direct("C:\\STAGE");
  plat_fault_clear();
  EXPECT_TRUE(plat_file_replace("C:\\STAGE\\A.DAT", "new"));
  EXPECT_TRUE(plat_file_replace("C:\\STAGE\\B.DAT", "other"));
  EXPECT_EQ(plat_file_copy("C:\\KEEP.DAT", "C:\\STAGE\\C.DAT"), 0);
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_RENAME], 0);
  // A write that fails leaves no file behind.
  plat_fault_set(fault(PLAT_FAULT_SHORT, 1));
  EXPECT_FALSE(plat_file_replace("C:\\STAGE\\D.DAT", "cut"));
  plat_fault_clear();
  plat_write_direct("");
  EXPECT_EQ(read("C:\\STAGE\\A.DAT"), "new");
  EXPECT_EQ(read("C:\\STAGE\\B.DAT"), "other");
  EXPECT_EQ(read("C:\\STAGE\\C.DAT"), "kept");
  EXPECT_EQ(read("C:\\KEEP.DAT"), "kept");
  EXPECT_EQ(plat_list_dir("C:\\STAGE").size(), 3u);
  // Elsewhere, and once ended, through a temporary file as before.
  EXPECT_TRUE(plat_file_replace("C:\\STAGE\\A.DAT", "again"));
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_RENAME], 1);
}

TEST(FileSeam, StreamsSeeTheFaultsAndReportThemAtClose) {
  TempRoot root;
  plat_mkdir("C:\\");
  FILE* f = plat_fopen("C:\\LOG.TXT", "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fputs("line 1\n", f), 1);
  EXPECT_EQ(std::fclose(f), 0);
  f = plat_fopen("C:\\LOG.TXT", "ab");
  plat_fault_set(fault(PLAT_FAULT_SHORT, 1));
  std::fputs("line 2\n", f);
  EXPECT_NE(std::fclose(f), 0);  // the buffered write failed half-way
  plat_fault_clear();
  EXPECT_EQ(read("C:\\LOG.TXT"), "line 1\nlin");
  // Reading and seeking through a stream.
  f = plat_fopen("C:\\LOG.TXT", "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fseek(f, 5, SEEK_SET), 0);
  char buf[8] = {};
  EXPECT_EQ(std::fread(buf, 1, 4, f), 4u);
  EXPECT_STREQ(buf, "1\nli");
  EXPECT_EQ(std::fseek(f, 0, SEEK_END), 0);
  EXPECT_EQ(std::ftell(f), 10);
  std::fclose(f);
  plat_fault_set(fault(PLAT_FAULT_OPEN, 1));
  EXPECT_EQ(plat_fopen("C:\\LOG.TXT", "rb"), nullptr);
  plat_fault_clear();
}

// The first failure of a file is its cause to the end: a full disk stays "no space" for the
// writes after it and at close, where a later write's own failure would say only EIO.
TEST(FileSeam, AFullDiskIsTheCauseOfEveryLaterFailureOfTheFile) {
  TempRoot root;
  plat_mkdir("C:\\");
  plat_file* f = plat_file_open("C:\\BIG.DAT", PLAT_CREATE);
  ASSERT_NE(f, nullptr);
  plat_fault_set(fault(PLAT_FAULT_NOSPACE, 4));
  EXPECT_EQ(plat_file_pwrite(f, "12345678", 8, 0), 4);
  EXPECT_EQ(errno, ENOSPC);
  errno = 0;
  EXPECT_EQ(plat_file_pwrite(f, "9", 1, 8), -1);
  EXPECT_EQ(errno, ENOSPC);
  errno = 0;
  EXPECT_FALSE(plat_file_close(f));
  EXPECT_EQ(errno, ENOSPC);
  // A whole-file write that meets the full disk fails with it as well.
  errno = 0;
  EXPECT_FALSE(plat_file_replace("C:\\BIG.DAT", "more than four bytes"));
  EXPECT_EQ(errno, ENOSPC);
  plat_fault_clear();
}

// A folder held once refuses a second hold until the first ends (the stage of a running
// operation is never taken by another).
TEST(FileSeam, AFolderIsHeldOnceAtATime) {
  TempRoot root;
  plat_mkdir("C:\\");
  plat_mkdir("C:\\S");
  plat_file* a = plat_dir_hold("C:\\S");
  ASSERT_NE(a, nullptr);
  errno = 0;
  EXPECT_EQ(plat_dir_hold("C:\\S"), nullptr);
  EXPECT_EQ(errno, EWOULDBLOCK);
  EXPECT_TRUE(plat_folder_sync("C:\\S"));
  ASSERT_TRUE(plat_file_close(a));
  plat_file* b = plat_dir_hold("C:\\S");
  EXPECT_NE(b, nullptr);
  plat_file_close(b);
  EXPECT_EQ(plat_dir_hold("C:\\NONE"), nullptr);
  EXPECT_GT(plat_free_space("C:\\S"), 0);
}

TEST(FileSeam, KeptFilesAreReadOnceAndAgainOnlyWhenChanged) {
  TempRoot root;
  plat_mkdir("C:\\");
  const std::string host = plat_host_path("C:\\K.INI");
  auto settle = [&] {
    // File times older than a tick of the file clock, as a file written before the run.
    const timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), old, 0), 0);
    ::usleep(60'000);  // the change time the call made is settled too
  };
  ASSERT_TRUE(plat_file_replace("C:\\K.INI", "first"));
  settle();
  plat_fault_clear();
  std::string got;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(plat_file_read_kept("C:\\K.INI", got));
    EXPECT_EQ(got, "first");
  }
  EXPECT_EQ(plat_fault_counters().opens, 1);
  EXPECT_EQ(plat_fault_counters().reads, 1);
  // Shared, the kept bytes are the same object while the file stands, and stay as they were
  // taken after it changed.
  const auto first = plat_file_read_kept_shared("C:\\K.INI");
  ASSERT_TRUE(first);
  EXPECT_EQ(plat_file_read_kept_shared("C:\\K.INI"), first);
  // This process's whole-file write keeps what it wrote; changed just now, it is read once
  // more when it has settled, then kept.
  ASSERT_TRUE(plat_file_replace("C:\\K.INI", "second"));
  ::usleep(60'000);
  plat_fault_counts before = plat_fault_counters();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(plat_file_read_kept("C:\\K.INI", got));
    EXPECT_EQ(got, "second");
  }
  EXPECT_EQ(plat_fault_counters().reads, before.reads + 1);
  // Another program rewrites it in place with as many bytes: read again.
  {
    FILE* f = std::fopen(host.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fputs("THIRD!", f);
    std::fclose(f);
  }
  ASSERT_TRUE(plat_file_read_kept("C:\\K.INI", got));
  EXPECT_EQ(got, "THIRD!");
  EXPECT_EQ(*first, "first");
  EXPECT_EQ(*plat_file_read_kept_shared("C:\\K.INI"), "THIRD!");
  // A child program's end drops every kept file; a removed file is missing.
  settle();
  ASSERT_TRUE(plat_file_read_kept("C:\\K.INI", got));
  before = plat_fault_counters();
  plat_file_kept_forget();
  ASSERT_TRUE(plat_file_read_kept("C:\\K.INI", got));
  EXPECT_EQ(plat_fault_counters().opens, before.opens + 1);
  ASSERT_EQ(::unlink(host.c_str()), 0);
  bool opened = true;
  EXPECT_FALSE(plat_file_read_kept("C:\\K.INI", got, &opened));
  EXPECT_FALSE(opened);
}
