// Host lists and paths cut at a separator byte, empty pieces left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host_files.h"

TEST(SplitText, PiecesBetweenSeparatorsWithoutEmptyOnes) {
  using Pieces = std::vector<std::string>;
  const struct {
    std::string text;
    char separator;
    Pieces pieces;
  } cases[] = {
      {"", ':', {}},
      {":::", ':', {}},
      {"/usr/bin", ':', {"/usr/bin"}},
      {"/bin::/usr/bin:", ':', {"/bin", "/usr/bin"}},
      {"//srv/./dos/", '/', {"srv", ".", "dos"}},
      {"C=/a;;D=/b", ';', {"C=/a", "D=/b"}},
  };
  for (const auto& item : cases)
    EXPECT_EQ(split_text(item.text, item.separator), item.pieces) << item.text;
}
