/*
 * Runs the helpers that copy texts and lists into a caller's buffer across rooms just below, at
 * and above the size needed. In these cases the size argument goes in as the room and comes back
 * as the size required, whether or not the copy took place.
 */
#include "core/copy_out.h"

#include <gtest/gtest.h>

#include <vector>

namespace hx::test {
namespace {

// Every buffer is on the heap and of the exact size, so that the sanitizer sees a byte too many.

TEST(CopyOut, TextsStayInsideEveryRoom) {
  const std::string text = "door";
  for (uint32_t room = 1; room <= 6; ++room) {
    // "door" needs 5 bytes with its terminator. With room 3 the cutting copy gives "do", while the
    // whole copy leaves the dots alone and reports 5.
    std::vector<char> cut(room, '.');
    CopyTextCut(text, cut.data(), room);
    EXPECT_EQ(cut.data(), text.substr(0, room - 1));

    std::vector<char> whole(room, '.');
    uint32_t size = room;
    EXPECT_EQ(CopyTextWhole(text, whole.data(), size), room >= 5);
    EXPECT_EQ(whole[0], room >= 5 ? 'd' : '.');
    EXPECT_EQ(size, 5u);
  }
}

TEST(CopyOut, EachTextFieldWithoutRoomSetsItsBit) {
  std::vector<char> buffer(2);
  uint32_t sizes[] = {100, 2, 2};
  TextFields fields;
  fields.Copy("a", nullptr, sizes[0]).Copy("b", buffer.data(), sizes[1]).Copy("cc", buffer.data(), sizes[2]);
  // 5 is bits 0 and 2: the first field has no buffer and "cc" needs 3 bytes of 2. The buffer still
  // reads "b", so the refused third copy wrote nothing.
  EXPECT_EQ(fields.result(), 5);
  EXPECT_STREQ(buffer.data(), "b");
  EXPECT_EQ(std::vector(sizes, sizes + 3), (std::vector<uint32_t>{2, 2, 3}));
}

TEST(CopyOut, ListsArriveWholeOrNotAtAll) {
  const std::vector<int> list{7, 8};
  for (const int32_t room : {-1, 1, 2}) {
    std::vector<uint32_t> array(room == 2 ? 2 : 1);
    int32_t count = room;
    EXPECT_EQ(CopyListWhole(list, array.data(), count), room == 2);
    EXPECT_EQ(array.back(), room == 2 ? 8u : 0u);
    EXPECT_EQ(count, 2);
  }
  uint32_t* none = nullptr;
  uint32_t count = 9;
  // A null array fails only when there is something to copy.
  EXPECT_FALSE(CopyListWhole(list, none, count));
  EXPECT_TRUE(CopyListWhole(std::vector<int>(), none, count));
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace hx::test
