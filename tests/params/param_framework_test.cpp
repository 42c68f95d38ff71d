/*
 * Checks copy_text's bounds. With capacity c, it writes at most c - 1 characters plus a
 * terminator. It writes nothing for a capacity of zero or below, and it writes an empty string for
 * a null source.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "params/text_copy.h"

using plugcore::copy_text;

TEST(CopyText, BoundsAndTerminates) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof(buffer));
  copy_text(buffer, "abcdefghij", 5);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(buffer[5], 'x');  // nothing written past the capacity

  copy_text(buffer, "ab", 8);
  EXPECT_STREQ(buffer, "ab");

  std::memset(buffer, 'x', sizeof(buffer));
  copy_text(buffer, "abc", 0);
  copy_text(buffer, "abc", -3);
  EXPECT_EQ(buffer[0], 'x');

  copy_text(buffer, "abc", 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(buffer[1], 'x');

  copy_text(buffer, nullptr, 8);
  EXPECT_STREQ(buffer, "");
}
