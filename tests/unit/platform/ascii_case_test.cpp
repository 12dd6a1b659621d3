// ASCII case folding: only the 26 letters of each case fold, every other byte stays.
#include <gtest/gtest.h>

#include <string>

#include "platform/ascii_case.h"

TEST(AsciiCase, OnlyAsciiLettersFold) {
  // The bytes next to each letter range, a Shift-JIS pair and UTF-8 bytes stay as they are.
  const std::string mixed = "@AZ[`az{09 \x82\xa0\xc3\xa9";
  EXPECT_EQ(upper_ascii(mixed), "@AZ[`AZ{09 \x82\xa0\xc3\xa9");
  EXPECT_EQ(lower_ascii(mixed), "@az[`az{09 \x82\xa0\xc3\xa9");
  EXPECT_EQ(ascii_upper('q'), 'Q');
  EXPECT_EQ(ascii_lower('Q'), 'q');
  EXPECT_EQ(ascii_upper('\xe1'), '\xe1');
  EXPECT_EQ(ascii_lower('\xc1'), '\xc1');
}

TEST(AsciiCase, EqualityIgnoresOnlyTheCaseOfLetters) {
  EXPECT_TRUE(equals_ignoring_case("ReadMe.TXT", "readme.txt"));
  EXPECT_TRUE(equals_ignoring_case("", ""));
  EXPECT_FALSE(equals_ignoring_case("readme", "readme.txt"));
  EXPECT_FALSE(equals_ignoring_case("@", "`")); // 0x40 and 0x60 differ by the case bit only
  EXPECT_FALSE(equals_ignoring_case("[", "{"));
  EXPECT_FALSE(equals_ignoring_case("\xc1", "\xe1"));
}
