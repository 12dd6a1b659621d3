#include "platform/files.h"

#include "platform_fixture.h"

namespace {

class BinaryFileTest : public PlatformTest {
protected:
  std::string content;
  void SetUp() override {
    PlatformTest::SetUp();
    make_dir("c");
    for (int i = 0; i < 10000; ++i)
      content += static_cast<char>((i * 7 + i / 256) & 0xFF);
    make_file("c/GAME.LZH", content);
    start_drives("C=" + root + "/c", root + "/c");
  }
  int byte_at(size_t offset) const { return static_cast<unsigned char>(content[offset]); }
};

TEST_F(BinaryFileTest, ReadsEveryByteInOrder) {
  BinaryReader reader;
  ASSERT_TRUE(open_binary_reader(reader, "game.lzh"));
  for (size_t i = 0; i < content.size(); ++i)
    ASSERT_EQ(read_byte(reader), byte_at(i)) << i;
  EXPECT_EQ(read_byte(reader), -1);
  EXPECT_EQ(read_byte(reader), -1);
  close_binary_reader(reader);
}

TEST_F(BinaryFileTest, SeeksToAbsoluteOffsets) {
  BinaryReader reader;
  ASSERT_TRUE(open_binary_reader(reader, "GAME.LZH"));
  const uint64_t offsets[] = {5000, 5001, 3, 4095, 4096, 9999, 0, 8191};
  for (uint64_t offset : offsets) {
    seek_binary_reader(reader, offset);
    EXPECT_EQ(read_byte(reader), byte_at(offset)) << offset;
  }
  seek_binary_reader(reader, 9999);
  EXPECT_EQ(read_byte(reader), byte_at(9999));
  EXPECT_EQ(read_byte(reader), -1);
  for (uint64_t beyond : {uint64_t{10000}, uint64_t{1} << 40, UINT64_MAX}) {
    seek_binary_reader(reader, beyond);
    EXPECT_EQ(read_byte(reader), -1) << beyond;
  }
  seek_binary_reader(reader, 10);
  EXPECT_EQ(read_byte(reader), byte_at(10));
  close_binary_reader(reader);
}

TEST_F(BinaryFileTest, OpenFailures) {
  make_dir("c/adir");
  BinaryReader reader;
  EXPECT_FALSE(open_binary_reader(reader, "adir"));
  EXPECT_FALSE(open_binary_reader(reader, "missing.lzh"));
  EXPECT_FALSE(open_binary_reader(reader, "Q:\\x.lzh"));
  EXPECT_EQ(read_byte(reader), -1);
}

} // namespace
