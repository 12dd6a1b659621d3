// The test archive builder against a full LZH reader: lhasa lists, tests and extracts
// what it writes, and the walk lists the same names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/lzh_walker.h"
#include "core/run_state.h"
#include "support/bomb_builder.h"
#include "support/lzh_builder.h"
#include "support/test_support.h"
#include "support/zip_builder.h"

namespace {

// lhasa shows an all-capital MS-DOS name in lower case, so the names here are not.
const std::vector<LzhMember> members = {
    {"readme.txt", "plain text\n", 0},
    {"Game.exe", std::string("MZ\0\x01\x02\xff binary", 13), 1},
    {"level2.dat", std::string(3000, 'x') + "end", 2},
    {"empty.txt", "", 0},
    {"abcdefghijklmnopqrstuvwxyz.txt", "long name", 2},
};

TEST(LzhBuilder, HeadersHaveTheSizesTheWalkCounts) {
  for (size_t length : {size_t{0}, size_t{5}, size_t{40}}) {
    const std::string name(length, 'n');
    EXPECT_EQ(lzh_header({name, "data", 0}).size(), length + 24);
    EXPECT_EQ(lzh_header({name, "data", 1}).size(), length + 27);
    EXPECT_EQ(lzh_header({name, "data", 2}).size(), length + 34);
  }
  EXPECT_EQ(lzh_crc16("123456789"), 0xBB3D);
}

TEST(LzhBuilder, FullReaderListsTestsAndExtractsTheArchive) {
  TempDir dir;
  write_file(dir / "test.lzh", lzh_archive(members));

  ProcessResult list = run_program({"/usr/bin/lhasa", "l", "test.lzh"}, {}, dir.path);
  ASSERT_EQ(list.exit_code, 0) << list.err;
  for (const LzhMember& member : members)
    EXPECT_NE(list.out.find(member.name), std::string::npos) << member.name << "\n" << list.out;
  EXPECT_NE(list.out.find("5 files"), std::string::npos) << list.out;

  ProcessResult test = run_program({"/usr/bin/lhasa", "t", "test.lzh"}, {}, dir.path);
  EXPECT_EQ(test.exit_code, 0) << test.out << test.err;

  std::filesystem::create_directory(dir / "out");
  ProcessResult extract = run_program({"/usr/bin/lhasa", "xf", "../test.lzh"}, {}, dir / "out");
  ASSERT_EQ(extract.exit_code, 0) << extract.out << extract.err;
  for (const LzhMember& member : members)
    EXPECT_EQ(read_file(dir / ("out/" + member.name)), member.data) << member.name;

  RunState state;
  state.archive_path = dir / "test.lzh";
  EXPECT_EQ(read_lzh_members(state.archive_path, state.members.names),
            static_cast<int>(members.size()));
  for (size_t i = 0; i < members.size(); ++i)
    EXPECT_EQ(state.members.names[i], members[i].name);
}

TEST(LzhBuilder, FullReaderFindsAnArchiveBehind128Bytes) {
  TempDir dir;
  write_file(dir / "behind.lzh", lzh_archive(members, 128));
  ProcessResult list = run_program({"/usr/bin/lhasa", "l", "behind.lzh"}, {}, dir.path);
  ASSERT_EQ(list.exit_code, 0) << list.err;
  EXPECT_NE(list.out.find("5 files"), std::string::npos) << list.out;
}

} // namespace

namespace {

TEST(BombBuilder, DebiansReadersUnpackTheWholeCount) {
  // Sizes about the block and match boundaries: one literal, then matches of 256 (LZH) and
  // 257 bytes (deflate), and what is left over.
  TempDir dir;
  for (uint64_t count : {1, 2, 3, 258, 259, 260, 16777000}) {
    const std::string unpacked(count, 'A');
    write_file(dir / "bomb.lzh",
               lzh_archive({{"bomb.txt", lh5_repeated_byte('A', count), 2, "-lh5-", unpacked}}));
    ProcessResult lzh = run_program({"/usr/bin/lhasa", "p", "bomb.lzh"}, {}, dir.path);
    EXPECT_EQ(lzh.exit_code, 0) << count << lzh.err;
    EXPECT_EQ(lzh.out.size() - lzh.out.find(unpacked), unpacked.size()) << count;
    for (uint16_t method : {8, 9}) {
      ZipMember member{"bomb.txt", deflate_repeated_byte('A', count), 0, method};
      member.unpacked = unpacked;
      write_file(dir / "bomb.zip", zip_archive({member}));
      ProcessResult zip = run_program({"/usr/bin/unzip", "-p", "bomb.zip"}, {}, dir.path);
      EXPECT_EQ(zip.exit_code, 0) << count << " " << method << zip.err;
      EXPECT_TRUE(zip.out == unpacked) << count << " " << method;
    }
  }
}

} // namespace
