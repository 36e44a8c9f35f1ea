/*
 * Tests the dialogs for a project's initial data (120) and for the equipment text (121), which
 * read and write the caller's character buffers. A script presses and types, the dialog call
 * consumes it, and the test then looks at the buffers and the messages shown. OK checks the values
 * and stores them cut to their fields, while leaving another way empties the first buffer as the
 * sign of cancelling. The last test covers the number reading on its own, without a dialog.
 */
#include "common/window/dlg_project.h"

#include <cstring>

#include "common/window/dlg_util.h"
#include "common/window/win_slot.h"
#include "platform/plat_text.h"
#include "tests/common/window/dlg_fixture.h"
#include "tests/common/window/win_double.h"

namespace {

class ProjectDialogs : public DialogTest {
 protected:
  // Sizes are the bytes a field keeps plus the terminator: 32 for the name, 2 for the storey
  // counts, 3 for the spans.
  char name[33] = "", above[3] = "", below[3] = "", pent[3] = "", xs[4] = "", ys[4] = "";
  // The dialog finds the fields by their position in this array, so the order must not change.
  char* const bufs[INIT_DATA_FIELDS] = {name, above, below, pent, xs, ys};
  // Copies without a length check: counts may have at most 2 characters, spans 3, and the name 32
  // bytes after conversion.
  void set(const char* n, const char* a, const char* b, const char* p, const char* x,
           const char* y) {
    std::strcpy(name, sj(n));
    std::strcpy(above, a), std::strcpy(below, b), std::strcpy(pent, p);
    std::strcpy(xs, x), std::strcpy(ys, y);
  }
};

TEST_F(ProjectDialogs, InitialDataRefusesBadCountsAndStaysOpen) {
  struct {
    const char* field;  // edit id
    const char* text;
    const char* message;
  } cases[] = {
      {"1086", "8", "地上階数不正"},
      {"1086", "0", "地上階数不正"},
      {"1086", "x", "地上階数不正"},   // no digits reads as 0
      {"1087", "-1", "地下階数不正"},
      {"1087", "2", "地下階数不正"},
      {"1088", "2", "ペント階数不正"},
      {"1089", "0", "スパン数不正"},
      {"1089", "101", "スパン数不正"},
      {"1090", "101", "スパン数不正"},
      // Checked on the whole text: the first 3 bytes of 1000 or 2 of 10 would pass.
      {"1089", "1000", "スパン数不正"},
      {"1086", "10", "地上階数不正"},
      {"1090", "65537", "スパン数不正"},  // no wrap to 16 bits
      // The buffer is what the caller reads: "0005" keeps "000", "005" keeps "00".
      {"1089", "0005", "スパン数不正"},
      {"1086", "005", "地上階数不正"},
      {"1087", "  1", "地下階数不正"},
      {"1090", "0050", "スパン数不正"},   // kept as "005", which is not the 50 typed
  };
  for (const auto& c : cases) {
    set("新築", "2", "0", "0", "5", "6");
    // Starts the case afresh, since exactly one message is expected further down.
    plat_script_reset();
    // The bad value, 決定, the message, then a good value and 決定 again.
    const std::string good = std::strcmp(c.field, "1089") == 0 || std::strcmp(c.field, "1090") == 0 ? "10" : "1";
    script(std::string("dlg_type 120 ") + c.field + " \"" + c.text + "\"\ndlg_press 120 1\nanswer ok\n" +
           "dlg_type 120 " + c.field + " \"" + good + "\"\ndlg_key 120 enter\n");
    EXPECT_EQ(init_data_dlg(0, bufs), 0);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u) << c.text;
    EXPECT_EQ(shown[0], std::string("！！！ | ") + c.message) << c.field << " " << c.text;
    EXPECT_FALSE(plat_script_peek());
    // Cancelling would have emptied the name, so its survival shows that the dialog ended through
    // OK.
    EXPECT_EQ(plat_cp932_to_utf8(name), "新築");
  }
}

TEST_F(ProjectDialogs, InitialDataReadsEachEditToItsBytes) {
  set("", "", "", "", "", "");
  script("dlg_type 120 1000 \"木造三階建て住宅新築工事（東棟）テスト\"\n"
         "dlg_type 120 1086 \"3\"\ndlg_type 120 1087 \"1\"\ndlg_type 120 1088 \"01\"\n"
         "dlg_type 120 1089 \"100\"\ndlg_type 120 1090 \" 12x\"\n" +
         snapshot_line("120") + "dlg_press 120 1\n");
  init_data_dlg(0, bufs);
  // 32 bytes of the name, no half character: 16 full-width characters.
  EXPECT_EQ(plat_cp932_to_utf8(name), "木造三階建て住宅新築工事（東棟）");
  // Texts are stored as typed and not rewritten as numbers: "01" keeps its zero, and " 12x" is cut
  // to the three bytes " 12".
  EXPECT_STREQ(above, "3");
  EXPECT_STREQ(pent, "01");
  EXPECT_STREQ(xs, "100");
  EXPECT_STREQ(ys, " 12");
  EXPECT_TRUE(boxes().empty());
  check_snapshot("120");
}

TEST_F(ProjectDialogs, InitialDataCancelEscAndTheCloseBoxEmptyTheName) {
  for (const char* way : {"dlg_press 120 1094\n", "dlg_key 120 esc\n", "dlg_close 120\n"}) {
    set("既存", "2", "0", "0", "5", "6");
    // OK would refuse 9 storeys; leaving this way shows no message, as the typed value is not
    // looked at.
    script(std::string("dlg_type 120 1086 \"9\"\n") + way);
    init_data_dlg(0, bufs);
    EXPECT_EQ(name[0], '\0') << way;
    EXPECT_STREQ(above, "2") << way;  // the edits are not read
    EXPECT_FALSE(plat_script_peek()) << way;
  }
}

TEST_F(ProjectDialogs, EquipmentTextOkStores32BytesCancelEmpties) {
  // The dialog may write 33 bytes here: of the 36 characters typed it keeps 32, up to the digit 5,
  // and adds the terminator.
  char text[40];
  std::strcpy(text, sj("ＰＣ－９８０１"));
  script(snapshot_line("121") + "dlg_type 121 1000 \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\"\ndlg_press 121 1\n");
  kishu_dlg(0, text);
  EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
  check_snapshot("121");
  for (const char* cancel : {"dlg_press 121 2\n", "dlg_key 121 esc\n", "dlg_close 121\n"}) {
    std::strcpy(text, "keep");
    script(std::string("dlg_type 121 1000 \"new\"\n") + cancel);
    kishu_dlg(0, text);
    EXPECT_EQ(text[0], '\0') << cancel;
  }
}

TEST_F(ProjectDialogs, FocusGoesBackToTheSlotsWindow) {
  win_double::open(3, 200, 100);
  // Takes the focus away first, so that finding it on the window of slot 3 afterwards is the
  // dialog's doing.
  plat_set_focus(0);
  char text[33] = "";
  script("dlg_press 121 2\n");
  kishu_dlg(3, text);
  EXPECT_EQ(plat_get_focus(), win_slots[3].window);
  plat_set_focus(0);
  set("x", "1", "0", "0", "1", "1");
  script("dlg_press 120 1\n");
  init_data_dlg(3, bufs);
  EXPECT_EQ(plat_get_focus(), win_slots[3].window);
  // Slot 3 was opened by this test and not by its SetUp, so it is given back here.
  win_double::reset();
}

// Leading blanks and one sign are accepted, and reading stops at the first character that is no
// digit. Values beyond 32 bits are held at the nearest limit: 2147483648 reads as 2147483647. The
// lowest value is written as a subtraction because 2147483648 does not fit an int literal.
TEST(EditNumbers, IntegersReadAsTheCLibraryReadsThemHeldAt32Bits) {
  struct {
    const char* text;
    int32_t want;
  } cases[] = {
      {"", 0}, {"abc", 0}, {"-", 0}, {" +12x", 12}, {"\t-7", -7}, {"0012", 12}, {"1 2", 1},
      {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1}, {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(dlg_read_int(c.text), c.want) << c.text;
}

}  // namespace
