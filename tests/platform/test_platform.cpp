#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/plat_clip.h"
#include "platform/plat_file.h"
#include "platform/plat_ini.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "tests/support/script_failure.h"
#include "tests/support/temp_root.h"

using kobu_test::TempRoot;

using kobu_test::ScriptFailure;

TEST(Paths, DrivesMapOntoTheRootAndExistingNamesMatchWithoutCase) {
  TempRoot root;
  EXPECT_EQ(plat_host_path("C:\\KOBU\\zd001\\WKIBO.DAT"), root.host() + "/c/KOBU/zd001/WKIBO.DAT");
  EXPECT_EQ(plat_host_path("a:/x\\y"), root.host() + "/a/x/y");
  EXPECT_EQ(plat_host_path("\\KOBU"), root.host() + "/c/KOBU");
  TempRoot::write_file(root.host() + "/c/KOBU/zmast/m1/Cdk.DAT", "x");
  EXPECT_EQ(plat_host_path("C:\\kobu\\ZMAST\\M1\\CDK.DAT"), root.host() + "/c/KOBU/zmast/m1/Cdk.DAT");
  EXPECT_TRUE(plat_exists("c:\\Kobu\\Zmast\\m1\\cdk.dat"));
  // A new name keeps its spelling.
  EXPECT_EQ(plat_host_path("C:\\KOBU\\New.DAT"), root.host() + "/c/KOBU/New.DAT");
  // A name taken as spelled: its folder matched, the name itself not (a caller that listed
  // the folder knows its spelling); only one plain component names an entry.
  EXPECT_EQ(plat_host_path_as("C:\\kobu\\zmast\\M1", "cdk.dat"), root.host() + "/c/KOBU/zmast/m1/cdk.dat");
  EXPECT_EQ(plat_host_path_as("C:\\KOBU", "\x94\x5c.DAT"), root.host() + "/c/KOBU/" + plat_cp932_to_utf8("\x94\x5c.DAT"));
  for (const char* bad : {"", ".", "..", "a\\b", "a/b", "a\nb"}) EXPECT_EQ(plat_host_path_as("C:\\KOBU", bad), "") << bad;
  EXPECT_EQ(plat_windows_dir(), "C:\\WINDOWS");
  EXPECT_EQ(plat_path_parent("A:\\KOBU.WBD"), "A:");
  EXPECT_EQ(plat_path_leaf("A:\\x/KOBU.WBD"), "KOBU.WBD");
}

// Folders' entries matched without case are remembered only while the folder is unchanged:
// a name added later, in another spelling, is found.
TEST(Paths, AFolderChangedAfterALookUpIsMatchedAnew) {
  TempRoot root;
  const std::string dir = root.host() + "/c/KOBU/D";
  TempRoot::write_file(dir + "/a.dat", "x");
  // The folder last changed well before the look-up, so that its listing is kept.
  const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), past, 0), 0);
  EXPECT_EQ(plat_host_path("C:\\KOBU\\d\\A.DAT"), dir + "/a.dat");
  EXPECT_EQ(plat_host_path("C:\\KOBU\\D\\B.DAT"), dir + "/B.DAT");
  TempRoot::write_file(dir + "/b.dat", "y");
  EXPECT_EQ(plat_host_path("C:\\KOBU\\D\\B.DAT"), dir + "/b.dat");
  EXPECT_TRUE(plat_is_regular("c:\\kobu\\d\\b.DAT"));
  // The same name in a folder that took the old one's place (another inode, the same time).
  std::filesystem::rename(dir, root.host() + "/c/KOBU/old");
  TempRoot::write_file(dir + "/A.DAT", "z");
  ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), past, 0), 0);
  EXPECT_EQ(plat_host_path("C:\\KOBU\\D\\a.dat"), dir + "/A.DAT");
  // Below a missing folder every name keeps its spelling.
  EXPECT_EQ(plat_host_path("C:\\KOBU\\Nope\\x\\Y.dat"), root.host() + "/c/KOBU/Nope/x/Y.dat");
}

// "ソ" is 0x83 0x5C and "表" 0x95 0x5C in CP932: their trail byte is the backslash's, and it
// belongs to the name.
TEST(Paths, ATrailByteOfBackslashIsPartOfTheName) {
  TempRoot root;
  plat_set_root(root.host());
  const std::string so = "\x83\x5C", hyo = "\x95\x5C";  // ソ, 表
  EXPECT_EQ(plat_host_path("C:\\" + hyo + "\\" + so + ".DAT"), root.host() + "/c/表/ソ.DAT");
  EXPECT_EQ(plat_path_leaf("C:\\DATA\\" + hyo), hyo);
  EXPECT_EQ(plat_path_parent("C:\\" + hyo + "\\x" + so), "C:\\" + hyo);
  EXPECT_EQ(plat_path_leaf("C:\\" + so + "\\"), "");
  ASSERT_TRUE(plat_mkdir("C:\\"));
  ASSERT_TRUE(plat_mkdir("C:\\" + hyo));
  EXPECT_TRUE(std::filesystem::is_directory(root.host() + "/c/表"));
  EXPECT_EQ(plat_list_dir("C:\\"), std::vector<std::string>{hyo});
}

TEST(Paths, DotDotNeverLeavesTheDriveAndControlCharactersNameNoFile) {
  TempRoot root;
  const std::string r = root.host() + "/r1/r2";  // the root two levels below the test folder
  std::filesystem::create_directories(r);
  plat_set_root(r);
  const struct {
    std::string_view win;
    std::string host;
  } cases[] = {
      {"C:\\..\\..\\..\\outside\\x.DAT", r + "/c/outside/x.DAT"},
      {"C:\\a\\..\\b", r + "/c/b"},
      {"C:\\a\\.\\b\\..", r + "/c/a"},
      {"C:..", r + "/c"},
      {"\\..\\..\\x", r + "/c/x"},
      {"d:/a/../../../b", r + "/d/b"},
      {"a\\..\\..\\b", "../b"},  // relative: the current directory's parent, as given
      {"1:\\KOBU\\WCOMP.LOG", ""},  // no drive of that name
      {std::string_view("C:\\a\0b", 6), ""},
      {"C:\\a\tb", ""},
      {"C:\\a\rb", ""},
      {"C:\\a\x7F", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(plat_host_path(c.win), c.host) << c.win;
  // Opening or creating through such paths stays inside the root or fails.
  ASSERT_TRUE(plat_mkdir("C:\\"));
  FILE* f = plat_fopen("C:\\..\\..\\..\\x.txt", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::exists(r + "/c/x.txt"));
  EXPECT_FALSE(std::filesystem::exists(root.host() + "/x.txt"));
  EXPECT_EQ(plat_fopen("1:\\x.txt", "wb"), nullptr);
  EXPECT_FALSE(std::filesystem::exists("1:"));
  EXPECT_FALSE(plat_mkdir("C:\\a\tb"));
}

// A symbolic link anywhere on the way from a drive's folder to a file leads nowhere: every
// operation through it fails with ELOOP, the link is named, and nothing outside the root is
// written. A link as the last component is refused where a write would go through it.
TEST(Paths, ALinkOnTheWayToAFileIsRefusedAndNamed) {
  namespace fs = std::filesystem;
  TempRoot root;
  const std::string outside = root.host() + "/outside";
  const std::string c = root.host() + "/c";
  fs::create_directories(outside);
  fs::create_directories(c + "/DATA/zd001");
  TempRoot::write_file(outside + "/f.DAT", "outside");
  fs::create_directory_symlink(outside, c + "/LINKED");
  fs::create_directory_symlink(outside, c + "/DATA/zd002");
  fs::create_symlink(outside + "/f.DAT", c + "/DATA/zd001/F.DAT");
  const struct {
    const char* what;
    std::function<bool()> op;  // true when it did what it was asked
  } cases[] = {
      {"host path", [] { return !plat_host_path("C:\\LINKED\\x.DAT").empty(); }},
      {"create below", [] {
         FILE* f = plat_fopen("C:\\LINKED\\x.DAT", "wb");
         return f && std::fclose(f) == 0;
       }},
      {"whole-file write", [] { return plat_file_replace("C:\\DATA\\zd002\\WKIBO.DAT", "x"); }},
      {"folder below", [] { return plat_mkdir("C:\\LINKED\\sub"); }},
      {"the folder itself", [] { return plat_mkdir("C:\\DATA\\zd002"); }},
      {"name in it", [] { return !plat_host_path_as("C:\\DATA\\zd002", "A.DAT").empty(); }},
      {"its listing", [] { return !plat_list_dir("C:\\LINKED").empty(); }},
      {"read below", [] {
         std::string t;
         return plat_file_read_all("C:\\LINKED\\f.DAT", t);
       }},
      {"write through a file link", [] {
         FILE* f = plat_fopen("C:\\DATA\\zd001\\F.DAT", "ab");
         return f && std::fclose(f) == 0;
       }},
      {"mirror onto a file link", [] {
         plat_file_replace("C:\\DATA\\SRC.DAT", "new");
         return plat_file_mirror("C:\\DATA\\SRC.DAT", "C:\\DATA\\zd001\\F.DAT") == 0;
       }},
      {"tree below", [] { return plat_remove_tree("C:\\LINKED\\sub"); }},
  };
  for (const auto& k : cases) {
    errno = 0;
    EXPECT_FALSE(k.op()) << k.what;
    EXPECT_EQ(errno, ELOOP) << k.what;
    EXPECT_NE(plat_error_text(ELOOP).find("is a symbolic link"), std::string::npos) << k.what;
  }
  EXPECT_EQ(plat_fopen("C:\\DATA\\zd001\\F.DAT", "r+b"), nullptr);
  EXPECT_EQ(plat_path_refused(), "C:\\DATA\\zd001\\F.DAT");
  EXPECT_EQ(plat_host_path("C:\\LINKED\\x"), "");
  EXPECT_EQ(plat_path_refused(), "C:\\LINKED");
  EXPECT_EQ(TempRoot::read_file(outside + "/f.DAT"), "outside");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
  // The link itself may be looked at, and removed.
  EXPECT_TRUE(plat_is_symlink("C:\\DATA\\zd002"));
  EXPECT_TRUE(plat_remove_tree("C:\\DATA\\zd002"));
  EXPECT_TRUE(fs::exists(outside + "/f.DAT"));
  // A folder the platform removed is looked at again: a link in its place is refused.
  ASSERT_TRUE(plat_mkdir("C:\\DATA\\zd003"));
  ASSERT_TRUE(plat_file_replace("C:\\DATA\\zd003\\A.DAT", "a"));
  ASSERT_TRUE(plat_remove_tree("C:\\DATA\\zd003"));
  fs::create_directory_symlink(outside, c + "/DATA/zd003");
  EXPECT_FALSE(plat_file_replace("C:\\DATA\\zd003\\A.DAT", "a"));
  EXPECT_FALSE(fs::exists(outside + "/A.DAT"));
  // The drive's folder itself.
  const std::string r2 = root.host() + "/r2";
  fs::create_directories(r2);
  fs::create_directory_symlink(outside, r2 + "/c");
  plat_set_root(r2);
  EXPECT_FALSE(plat_file_replace("C:\\x.DAT", "x"));
  EXPECT_EQ(plat_path_refused(), "C:\\");
  plat_set_root(root.host());
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

TEST(Text, Cp932IsWindows31J) {
  EXPECT_EQ(plat_utf8_to_cp932("～㎡"), "\x81\x60\x87\x75");
  EXPECT_EQ(plat_cp932_to_utf8("\x81\x60\x87\x75"), "～㎡");
  // ASCII is the same bytes both ways, the backslash and tilde too; a trail byte in the ASCII
  // range stays the second byte of its character.
  EXPECT_EQ(plat_cp932_to_utf8("A\\~ 1.50"), "A\\~ 1.50");
  EXPECT_EQ(plat_utf8_to_cp932("A\\~ 1.50"), "A\\~ 1.50");
  EXPECT_EQ(plat_cp932_to_utf8("\x94\x5c\\"), "能\\");
  EXPECT_STREQ(sj("！！！"), "\x81\x49\x81\x49\x81\x49");
  const char* s = sj("あい");  // two double-byte characters
  EXPECT_EQ(plat_cp932_cut(s, 4, 3), 2u);
  EXPECT_EQ(plat_cp932_cut("a\x82\xa0", 3, 2), 1u);
}

// The text check names the first byte that begins no CP932 character, with its line and column;
// each text is checked twice, so that a character's answer kept from the first check gives the
// same second one.
TEST(Text, TheCp932CheckNamesTheFirstByteThatBeginsNoCharacter) {
  const struct {
    std::string text;
    bool fault;
    int line;
    const char* why;
  } cases[] = {
      {"\x94\x5c\\ \xb1 ~\r\n\x81\x60\x87\x75\xf0\x40\n", false, 0, ""},
      {"ab\n\x80x", true, 2, "byte 0x80 at column 1 is no CP932 text"},
      {"\x82\xa0\xa0", true, 1, "byte 0xA0 at column 3 is no CP932 text"},
      {"ab\x82", true, 1, "byte 0x82 at column 3 is no CP932 text"},  // a lead byte without its trail
      {"x\n\n  \x81\x0a", true, 3, "byte 0x81 at column 3 is no CP932 text"},
      {"\x82\xa0\x85\x40", true, 1, "byte 0x85 at column 3 is no CP932 text"},  // a pair that names nothing
      {"\x82\xa0\x85\x40", true, 1, "byte 0x85 at column 3 is no CP932 text"},
  };
  for (const auto& c : cases)
    for (int pass = 0; pass < 2; ++pass) {
      int line = 0;
      std::string why;
      EXPECT_EQ(plat_cp932_fault(c.text, line, why), c.fault) << c.text;
      EXPECT_EQ(line, c.line) << c.text;
      EXPECT_EQ(why, c.why) << c.text;
    }
}

TEST(Text, TextModeWritesCrLfAndReadsBoth) {
  TempRoot root;
  ASSERT_TRUE(plat_mkdir("C:\\"));
  FILE* f = plat_fopen("C:\\t.txt", "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(plat_text_write(f, "a\nb"));
  plat_text_printf(f, "%d\n", 7);
  std::fclose(f);
  EXPECT_EQ(TempRoot::read_file(root.host("C:\\t.txt")), "a\r\nb7\r\n");
  f = plat_fopen("C:\\t.txt", "rb");
  char buf[16];
  ASSERT_NE(plat_text_gets(buf, sizeof buf, f), nullptr);
  EXPECT_STREQ(buf, "a\n");
  std::fclose(f);
  // A CR LF split by the end of the buffer is still one line end.
  TempRoot::write_file(root.host("C:\\t.txt"), "ab\r\ncd\r");
  f = plat_fopen("C:\\t.txt", "rb");
  ASSERT_NE(plat_text_gets(buf, 4, f), nullptr);
  EXPECT_STREQ(buf, "ab\n");
  ASSERT_NE(plat_text_gets(buf, 4, f), nullptr);
  EXPECT_STREQ(buf, "cd\r");  // a lone CR at the end stays
  EXPECT_EQ(plat_text_gets(buf, 4, f), nullptr);
  std::fclose(f);
}

TEST(Profile, KeysLiveBesideAForeignFirstLine) {
  TempRoot root;
  const std::string ini = "C:\\WINDOWS\\KOBU_3.INI";
  EXPECT_EQ(plat_profile_get_int("WINDOW", "w_zoom_x", 5, ini), 5);  // no file
  TempRoot::write_file(root.host(ini), "C:\\KOBU\r\n[WINDOW]\r\nw_zoom_x=12\r\nw_zoom_y = -3\r\n");
  EXPECT_EQ(plat_profile_get_int("window", "W_ZOOM_X", 0, ini), 12);
  EXPECT_EQ(plat_profile_get_int("WINDOW", "w_zoom_y", 0, ini), -3);
  EXPECT_EQ(plat_profile_get_string("WINDOW", "none", "d", ini), "d");
  ASSERT_TRUE(plat_profile_write_string("WINDOW", "w_list_x", "40", ini));
  ASSERT_TRUE(plat_profile_write_string("WINDOW", "w_zoom_x", "7", ini));
  EXPECT_EQ(TempRoot::read_file(root.host(ini)),
            "C:\\KOBU\r\n[WINDOW]\r\nw_zoom_x=7\r\nw_zoom_y = -3\r\nw_list_x=40\r\n");
  // A value the file holds already (as written or spelled otherwise) leaves the file as it
  // is, the very file; a new value replaces it.
  struct stat before {}, after {};
  ASSERT_EQ(stat(root.host(ini).c_str(), &before), 0);
  ASSERT_TRUE(plat_profile_write_string("WINDOW", "w_zoom_x", "7", ini));
  ASSERT_TRUE(plat_profile_write_string("window", "W_ZOOM_Y", "-3", ini));
  ASSERT_EQ(stat(root.host(ini).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(TempRoot::read_file(root.host(ini)),
            "C:\\KOBU\r\n[WINDOW]\r\nw_zoom_x=7\r\nw_zoom_y = -3\r\nw_list_x=40\r\n");
  ASSERT_TRUE(plat_profile_write_string("WINDOW", "w_zoom_y", "4", ini));
  EXPECT_EQ(plat_profile_get_int("WINDOW", "w_zoom_y", 0, ini), 4);
  // Several keys: one rewrite for them all, none when the file holds every value.
  plat_fault_clear();
  ASSERT_TRUE(plat_profile_write_strings("WINDOW", {{"w_zoom_x", "8"}, {"w_new", "1"}, {"w_list_x", "40"}}, ini));
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_RENAME], 1);
  EXPECT_EQ(TempRoot::read_file(root.host(ini)),
            "C:\\KOBU\r\n[WINDOW]\r\nw_zoom_x=8\r\nw_zoom_y=4\r\nw_list_x=40\r\nw_new=1\r\n");
  ASSERT_TRUE(plat_profile_write_strings("WINDOW", {{"w_new", "1"}, {"W_ZOOM_X", "8"}}, ini));
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_RENAME], 1);
  // A garbled value reads as 0, as the profile reader of the original platform does.
  TempRoot::write_file(root.host(ini), "[WINDOW]\nw_zoom_x=abc\n");
  EXPECT_EQ(plat_profile_get_int("WINDOW", "w_zoom_x", 9, ini), 0);
}

TEST(Profile, LargeFilesAreReadAndRewrittenWhole) {
  TempRoot root;
  const std::string ini = "C:\\WINDOWS\\KOBU_3.INI";
  std::string big = "C:\\KOBU\r\n[LIST]\r\n";
  for (int i = 0; big.size() < (3u << 19); ++i)
    big += "k" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
  big += "[WINDOW]\r\nw_tail=1\r\n";  // beyond the first 1.5 MB
  TempRoot::write_file(root.host(ini), big);
  EXPECT_EQ(plat_profile_get_int("WINDOW", "w_tail", 0, ini), 1);
  ASSERT_TRUE(plat_profile_write_string("WINDOW", "w_zoom_x", "7", ini));
  EXPECT_EQ(plat_profile_get_int("WINDOW", "w_zoom_x", 0, ini), 7);
  EXPECT_EQ(TempRoot::read_file(root.host(ini)), big + "w_zoom_x=7\r\n");
  // A file too large to take whole is refused and left alone.
  std::filesystem::resize_file(root.host(ini), (size_t{64} << 20) + 1);
  EXPECT_FALSE(plat_profile_write_string("WINDOW", "w_zoom_x", "8", ini));
  EXPECT_EQ(plat_profile_get_int("WINDOW", "w_tail", 5, ini), 5);
  EXPECT_EQ(std::filesystem::file_size(root.host(ini)), (size_t{64} << 20) + 1);
}

TEST(Clipboard, TextIsSharedWithItsWriter) {
  TempRoot root;
  uint64_t seq = plat_clip_sequence();
  ASSERT_TRUE(plat_clip_open());
  plat_clip_empty();
  std::string t;
  EXPECT_FALSE(plat_clip_get_text(t));
  plat_clip_set_text("START");
  plat_clip_close();
  EXPECT_GT(plat_clip_sequence(), seq);
  ASSERT_TRUE(plat_clip_get_text(t));
  EXPECT_EQ(t, "START");
  EXPECT_EQ(plat_clip_text_owner(), static_cast<long>(getpid()));
  uint32_t px[2] = {1, 2};
  plat_clip_set_bitmap(2, 1, px);
  int w, h;
  std::string bits;
  ASSERT_TRUE(plat_clip_get_bitmap(w, h, bits));
  EXPECT_EQ(w * 10 + h, 21);
}

// An empty under the open is written with the use's set or at its close: the formats the use
// does not set are emptied, and the counter changes once for the use.
TEST(Clipboard, AnEmptyUnderTheOpenTakesEffectWithItsUse) {
  TempRoot root;
  uint32_t px[2] = {1, 2};
  ASSERT_TRUE(plat_clip_open());
  plat_clip_set_text("OLD");
  plat_clip_set_bitmap(2, 1, px);
  plat_clip_close();
  uint64_t seq = plat_clip_sequence();
  ASSERT_TRUE(plat_clip_open());
  plat_clip_empty();
  plat_clip_set_text("NEW");
  plat_clip_close();
  EXPECT_EQ(plat_clip_sequence(), seq + 1);
  std::string t, bits;
  int w = 0, h = 0;
  ASSERT_TRUE(plat_clip_get_text(t));
  EXPECT_EQ(t, "NEW");
  EXPECT_FALSE(plat_clip_get_bitmap(w, h, bits));
  seq = plat_clip_sequence();
  ASSERT_TRUE(plat_clip_open());
  plat_clip_empty();
  plat_clip_close();
  EXPECT_EQ(plat_clip_sequence(), seq + 1);
  EXPECT_FALSE(plat_clip_get_text(t));
}

// One use of the clipboard as a program's text copy makes it: open, empty, set, close.
namespace {
void clip_use(const std::string& text) {
  ASSERT_TRUE(plat_clip_open());
  plat_clip_empty();
  plat_clip_set_text(text);
  plat_clip_close();
}
}  // namespace

// A use that would leave the clipboard as this process's last use left it writes nothing
// and leaves the counter: the same finish signal at every window a program closes. Once
// another writer changed it, or a bitmap was set beside the text, the same use writes again.
TEST(Clipboard, TheSameUseAgainWritesNothingUntilTheClipboardChanged) {
  TempRoot root;
  clip_use("ENDSIM");
  const uint64_t seq = plat_clip_sequence();
  const std::string text = plat_clip_dir() + "/text";
  struct stat before {};
  ASSERT_EQ(stat(text.c_str(), &before), 0);
  clip_use("ENDSIM");
  clip_use("ENDSIM");
  EXPECT_EQ(plat_clip_sequence(), seq);
  EXPECT_TRUE(plat_clip_holds_own_text("ENDSIM", true));
  EXPECT_FALSE(plat_clip_holds_own_text("START", false));
  struct stat after {};
  ASSERT_EQ(stat(text.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  // A bitmap set beside it: the use empties it again.
  uint32_t px[2] = {1, 2};
  ASSERT_TRUE(plat_clip_open());
  plat_clip_set_bitmap(2, 1, px);
  plat_clip_close();
  EXPECT_FALSE(plat_clip_holds_own_text("ENDSIM", true));
  clip_use("ENDSIM");
  EXPECT_EQ(plat_clip_sequence(), seq + 2);
  int w = 0, h = 0;
  std::string bits, t;
  EXPECT_FALSE(plat_clip_get_bitmap(w, h, bits));
  // Another writer's text and counter: the use puts its own text back.
  TempRoot::write_file(text, "");
  TempRoot::write_file(plat_clip_dir() + "/seq", "00000000000000000100");
  EXPECT_FALSE(plat_clip_holds_own_text("ENDSIM", false));
  clip_use("ENDSIM");
  EXPECT_EQ(plat_clip_sequence(), 101u);
  ASSERT_TRUE(plat_clip_get_text(t));
  EXPECT_EQ(t, "ENDSIM");
}

// Every use rewrites the same files: after the first, a use makes no new file. A text that a
// writer ended part-way (cut short or changed) reads as none.
TEST(Clipboard, AUseMakesNoNewFileAndATornTextReadsAsNone) {
  TempRoot root;
  auto entries = [] {
    std::map<std::string, ino_t> out;
    for (const auto& e : std::filesystem::directory_iterator(plat_clip_dir())) {
      struct stat st {};
      stat(e.path().c_str(), &st);
      out[e.path().filename().string()] = st.st_ino;
    }
    return out;
  };
  clip_use("ENDSIM");
  const auto first = entries();
  const uint64_t seq = plat_clip_sequence();
  for (const char* t : {"START ", "a longer text than before", "x"}) clip_use(t);
  EXPECT_EQ(entries(), first);
  EXPECT_EQ(plat_clip_sequence(), seq + 3);  // one change for each use's empty and set
  std::string t;
  ASSERT_TRUE(plat_clip_get_text(t));
  EXPECT_EQ(t, "x");
  const std::string path = plat_clip_dir() + "/text";
  const std::string whole = TempRoot::read_file(path);
  TempRoot::write_file(path, whole.substr(0, whole.size() - 1));
  EXPECT_FALSE(plat_clip_get_text(t));
  TempRoot::write_file(path, whole.substr(0, whole.size() - 1) + "y");
  EXPECT_FALSE(plat_clip_get_text(t));
  EXPECT_EQ(plat_clip_text_owner(), 0);
  TempRoot::write_file(path, whole);
  EXPECT_TRUE(plat_clip_get_text(t));
}

