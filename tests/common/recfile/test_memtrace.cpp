/*
 * Checks clipboard text passed both ways through clip_text, message-box results driven by scripted
 * answers, and the zeroed last byte of newly allocated memory blocks.
 */
#include <cstring>

#include "platform/plat_clip.h"
#include "tests/common/recfile/fixture.h"

TEST_F(Install, ClipboardTextModes) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  ASSERT_TRUE(plat_clip_open());
  plat_clip_empty();
  plat_clip_close();
  EXPECT_EQ(clip_text(0, 6, buf), 0);  // no text
  EXPECT_EQ(buf[0], 'x');
  char start[] = "START ";
  EXPECT_EQ(clip_text(1, 5, start), 1);
  std::string t;
  ASSERT_TRUE(plat_clip_get_text(t));
  EXPECT_EQ(t, "START");
  char abc[] = "abc";
  clip_text(1, 3, abc);
  EXPECT_EQ(clip_text(0, 6, buf), 1);
  // The x at index 4 survives from the memset, so nothing was written past the terminator although
  // 6 was passed.
  EXPECT_EQ(std::string(buf, 5), std::string("abc\0x", 5));  // three bytes and the terminator
}

TEST_F(Install, BoxesAnswerFromTheScript) {
  // Each box takes the next answer in order; five boxes use up all five, so the sixth throws.
  ASSERT_TRUE(plat_script_load_text("answer cancel\nanswer no\nanswer yes\nanswer ok\nanswer cancel\n"));
  EXPECT_EQ(mbox_ync("q"), 2);
  EXPECT_EQ(mbox_ync("q"), 0);
  EXPECT_EQ(mbox_yesno("q"), 1);
  EXPECT_EQ(mbox_warn("w"), 1);
  EXPECT_EQ(mbox_fatal("f"), 0);  // Cancel goes on
  EXPECT_THROW(mbox_warn("none left"), ScriptFailure);
}

TEST(Memory, BlocksAreZeroedAndGiveBack) {
  // One block is live at a time, though the rounds request 40,960,000 bytes in total.
  for (int i = 0; i < 10000; ++i) {
    auto* p = static_cast<unsigned char*>(lmem_alloc(4096));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p[4095], 0);
    p[0] = 1;
    lmem_free(p);
  }
  auto* g = static_cast<int*>(mem_alloc(64 * sizeof(int)));
  EXPECT_EQ(g[63], 0);
  mem_free(g);
}
