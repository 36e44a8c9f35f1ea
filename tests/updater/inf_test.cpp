// The information file: the parse of its sections and [Files] lines, the limits of its lines,
// fields and tables, and the checks that keep its paths below their roots.
#include <gtest/gtest.h>

#include <string>

#include "platform/plat_text.h"
#include "updater/inf.h"

namespace {

// A sound file around the given lines of [Files] (and extra lines before [End]).
std::string inf_text(const std::string& files, const std::string& extra = "") {
  // Defines disk 1, source folders 1 and 2 and destination folders 1 and 2, so a [Files] line may
  // refer to these numbers and no others. The undefined-number rows in Cases rely on 9 and 7 being
  // absent here.
  std::string t = "[App]\r\nAppName=Update\r\nVersion=3.10\r\n[Disks]\r\n1=Disk 1\r\n"
                  "[SrcDirs]\r\n1=.\r\n2=wsr\r\n[DstDirs]\r\n1=.\r\n2=zmast\\m1\r\n[Files]\r\n";
  // The extra lines come while [Files] is still the open section, so anything in them but a
  // comment needs its own heading first. The closing line must stay exactly 7 characters with its
  // line end, because the "no [End]" case cuts that many off.
  t += files + extra + "[End]\r\n";
  return t;
}

TEST(InfParse, FileLinesAndNumbers) {
  inf_info info;
  const std::string line = sj("本体") + std::string(", 1 - 1 : NEW.EXE, 2 : NEW.EXE, N\r\n");
  // The second line has no blanks around its separators and a lower-case y, and must parse like
  // the spaced form. The checks are ASSERTs because the code below indexes into info.files.
  ASSERT_EQ(inf_parse(info, inf_text(line + "b, 1-2:A.WS,1:B.WS,y\r\n")), 1) << info.fault;
  ASSERT_EQ(info.files.size(), 2u);
  const inf_item& a = info.files[0];
  EXPECT_EQ(a.label, sj("本体"));
  // The fields read in order: disk - source folder : source name, destination folder : destination
  // name, shared flag. So "1 - 1 : NEW.EXE, 2 : NEW.EXE, N" gives disk 1, source folder 1,
  // destination folder 2 and shared 0.
  EXPECT_EQ(a.disk, 1);
  EXPECT_EQ(a.src_dir, 1);
  EXPECT_EQ(a.src_name, "NEW.EXE");
  EXPECT_EQ(a.dst_dir, 2);
  EXPECT_EQ(a.dst_name, "NEW.EXE");
  EXPECT_EQ(a.shared, 0);
  EXPECT_EQ(info.files[1].shared, 1);
  EXPECT_EQ(info.files[1].src_name, "A.WS");
  inf_item_texts t;
  // Turns the item's numbers into the texts of their tables: destination folder 2 becomes
  // zmast\m1. With two items, index 2 is one past the end and must return false.
  ASSERT_TRUE(inf_item_get(info, 0, t));
  EXPECT_EQ(t.disk_label, "Disk 1");
  EXPECT_EQ(t.src_folder, ".");
  EXPECT_EQ(t.dst_folder, "zmast\\m1");
  EXPECT_FALSE(inf_item_get(info, 2, t));

  // Reading stops at the first character that is not a digit, and no digits at all give 0. In the
  // last check 65537 - 65536 leaves 1.
  EXPECT_EQ(parse_u16("A="), 0);
  EXPECT_EQ(parse_u16("12x="), 12);
  EXPECT_EQ(parse_u16("65537"), 1);  // wraps at 16 bits
  EXPECT_EQ(trim_blanks(" \t a b \t"), "a b");
}

TEST(InfParse, Cases) {
  // Uses only entry 1 of each table, so it also fits the hand-written files below that define
  // nothing else.
  const std::string ok = "a, 1 - 1 : A.EXE, 1 : A.EXE, N\r\n";
  // The accepted row takes 98 of these after a semicolon, which makes 99 characters before the
  // line end.
  const std::string long_line(100, 'x');
  // app_name is compared only for rows that parse; in refused rows the empty text checks nothing.
  // Rows that repeat a heading through the extra lines show that a bad later entry refuses the
  // file even though inf_text already gave a good one, as with the second Version.
  const struct {
    const char* what;
    std::string text;
    int parsed;
    const char* app_name;
  } cases[] = {
      {"sound", inf_text(ok), 1, "Update"},
      {"headings in any case, sections again", "[app]\r\nappname=Update\r\nVERSION=3.10\r\n[DISKS]\r\n1=d\r\n[srcdirs]\r\n1=.\r\n"
                                               "[dstdirs]\r\n1=.\r\n[files]\r\n" + ok + "[Disks]\r\n2=e\r\n[end]", 1, "Update"},
      {"blank before = is no AppName", "[App]\r\nAppName = Update\r\nVersion=3.10\r\n[Disks]\r\n1=d\r\n[SrcDirs]\r\n1=.\r\n"
                                       "[DstDirs]\r\n1=.\r\n[End]\r\n", 1, ""},
      {"comments, blanks, lines before the first heading", "junk\r\n; c\r\n\r\n" + inf_text(ok), 1, "Update"},
      {"lines after [End] are never read", inf_text(ok) + "[Option]\r\n", 1, "Update"},
      {"unknown heading", inf_text(ok, "[Option]\r\n"), 0, ""},
      {"no [End]", inf_text(ok).substr(0, inf_text(ok).size() - 7), 0, ""},
      {"empty text", "", 0, ""},
      {"no Version", "[App]\r\nAppName=x\r\n[Disks]\r\n1=d\r\n[SrcDirs]\r\n1=.\r\n[DstDirs]\r\n1=.\r\n[End]\r\n", 0, ""},
      {"Version not a version text", inf_text(ok, "[App]\r\nVersion=3.1x\r\n"), 0, ""},
      {"line of 100 characters", inf_text(ok, "; " + long_line + "\r\n"), 0, ""},
      {"line of 99 characters", inf_text(ok, ";" + long_line.substr(0, 98) + "\r\n"), 1, "Update"},
      {"AppName of 40 characters", inf_text(ok, "[App]\r\nAppName=" + std::string(40, 'a') + "\r\n"), 0, ""},
      {"label of 32 characters", inf_text(std::string(32, 'l') + ", 1 - 1 : A, 1 : A, N\r\n"), 0, ""},
      {"name of 56 characters", inf_text("a, 1 - 1 : " + std::string(56, 'n') + ", 1 : A, N\r\n"), 0, ""},
      {"name of 55 characters", inf_text("a, 1 - 1 : " + std::string(55, 'n') + ", 1 : A, N\r\n"), 1, "Update"},
      {"disk line without =", inf_text(ok, "[Disks]\r\n3 d\r\n"), 0, ""},
      {"file line without its last comma", inf_text("a, 1 - 1 : A, 1 : A\r\n"), 0, ""},
      {"file line without -", inf_text("a, 1 1 : A, 1 : A, N\r\n"), 0, ""},
      {"undefined disk", inf_text("a, 9 - 1 : A, 1 : A, N\r\n"), 0, ""},
      {"undefined destination folder", inf_text("a, 1 - 1 : A, 7 : A, N\r\n"), 0, ""},
      {"control character", inf_text("a, 1 - 1 : A\x01, 1 : A, N\r\n"), 0, ""},
      {"destination ..\\..\\x", inf_text(ok, "[DstDirs]\r\n5=..\\..\\x\r\n"), 0, ""},
      {"absolute destination", inf_text(ok, "[DstDirs]\r\n5=\\WINDOWS\r\n"), 0, ""},
      {"name with a folder", inf_text("a, 1 - 1 : A, 1 : ..\\A, N\r\n"), 0, ""},
  };
  for (const auto& c : cases) {
    inf_info info;
    EXPECT_EQ(inf_parse(info, c.text), c.parsed) << c.what << ": " << info.fault;
    if (c.parsed) {
      EXPECT_EQ(info.app_name, c.app_name) << c.what;
    } else {
      // A refusal must also say why, since the fault text is what the other tests print when a
      // parse fails unexpectedly.
      EXPECT_FALSE(info.fault.empty()) << c.what;
    }
  }
}

TEST(InfParse, TablesFull) {
  // 30 disks fit, a 31st does not; likewise 50 folders and 1024 files.
  auto disks = [](int n) {
    // Sections that nothing refers to may be left out: this text has no folders and no [Files],
    // yet parses while its disks fit.
    std::string t = "[App]\r\nVersion=1\r\n[Disks]\r\n";
    for (int i = 1; i <= n; ++i) t += std::to_string(i) + "=d\r\n";
    return t + "[End]\r\n";
  };
  // One info serves all six parses, so a refusal must not carry over: dirs(50) has to succeed
  // right after disks(31) failed.
  inf_info info;
  EXPECT_EQ(inf_parse(info, disks(30)), 1) << info.fault;
  EXPECT_EQ(inf_parse(info, disks(31)), 0);
  auto dirs = [](int n) {
    std::string t = "[App]\r\nVersion=1\r\n[SrcDirs]\r\n";
    for (int i = 1; i <= n; ++i) t += std::to_string(i) + "=d" + std::to_string(i) + "\r\n";
    return t + "[End]\r\n";
  };
  EXPECT_EQ(inf_parse(info, dirs(50)), 1) << info.fault;
  EXPECT_EQ(inf_parse(info, dirs(51)), 0);
  // Goes through inf_text because each line needs disk 1 and folder 1 defined. The source names
  // differ, F0 to F1023 for the full table, while all share the destination F, so a repeated
  // destination is no reason to refuse.
  auto files = [](int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += "f, 1 - 1 : F" + std::to_string(i) + ", 1 : F, N\r\n";
    return t;
  };
  EXPECT_EQ(inf_parse(info, inf_text(files(1024))), 1) << info.fault;
  EXPECT_EQ(inf_parse(info, inf_text(files(1025))), 0);
}

TEST(InfPaths, OnlyPlainRelativePaths) {
  // The folder flag picks the rule: a folder may be "." or several parts joined by either slash, a
  // name must be a single part. Read byte by byte, the folder row that starts with a double-byte
  // character would seem to hold two separators in a row, like the refused a\\b. The last row is a
  // lead byte without its second byte.
  const struct {
    std::string path;
    bool folder, ok;
  } cases[] = {
      {".", true, true},          {"wsr", true, true},         {"zmast\\m1", true, true},
      {"zmast/m1", true, true},   {"..", true, false},         {"a\\..\\b", true, false},
      {"..\\..\\x", true, false}, {"\\WINDOWS", true, false},  {"/etc", true, false},
      {"C:\\KOBU", true, false},  {"C:x", true, false},        {"\\\\server\\s", true, false},
      {"a\\\\b", true, false},    {"a\\", true, false},        {"a\\.\\b", true, false},
      {"a\tb", true, false},      {"a\x7f", true, false},      {"", true, false},
      {"KOBU", false, true},      {".", false, false},         {"a\\b", false, false},
      {"a:b", false, false},      {"..", false, false},
      // A double-byte character whose second byte is a backslash is one character.
      {sj("ソフト"), false, true}, {std::string(sj("表")) + "\\x", true, true},
      {std::string(1, '\x83'), false, false},
  };
  // An empty result means the path is accepted; otherwise it is the reason. The path is converted
  // to UTF-8 only for the failure message.
  for (const auto& c : cases)
    EXPECT_EQ(inf_path_fault(c.path, c.folder).empty(), c.ok)
        << plat_cp932_to_utf8(c.path) << (c.folder ? " (folder)" : " (name)") << ": "
        << inf_path_fault(c.path, c.folder);
}

}  // namespace
