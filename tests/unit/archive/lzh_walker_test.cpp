// The LZH header walk: levels, placement, the post-name adjustment, hostile and
// truncated headers, many members, and the real archives of the corpus.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive/lzh_walker.h"
#include "core/run_state.h"
#include "platform/ascii_case.h"
#include "support/lzh_builder.h"
#include "support/test_support.h"

// A level-0 member's data of fewer than 3 bytes would put the byte that the post-name
// adjustment tests into the next header, so level-0 members here hold at least 3 bytes
// unless a test is about that byte.
namespace {

using Names = std::vector<std::string>;

struct Walk {
  int count = 0;
  bool opened = false;
  Names names;
};

Walk walk_path(const std::string& path) {
  RunState state;
  state.archive_path = path;
  state.members.names = {"left over"};
  Walk walk;
  walk.count = read_lzh_members(state.archive_path, state.members.names, &walk.opened);
  walk.names = state.members.names;
  EXPECT_EQ(walk.count, static_cast<int>(walk.names.size()));
  return walk;
}

Walk walk_bytes(const std::string& bytes) {
  TempDir dir;
  write_file(dir / "test.lzh", bytes);
  return walk_path(dir / "test.lzh");
}

Names walk_names(const std::string& bytes) {
  return walk_bytes(bytes).names;
}

// A header of a level other than 0, 1 and 2, `size` bytes long with the compressed size
// field set to `compressed`: the walk takes `level` bytes from offset 21 as the name.
std::string other_level_header(int level, uint32_t compressed, const std::string& name,
                               size_t size) {
  std::string header = std::string(2, '\0') + "-lh0-";
  append_le32(header, compressed);
  header += std::string(9, '\0');
  header.push_back(static_cast<char>(level));
  header += name;
  header.resize(size, '\0');
  return header;
}

const std::vector<LzhMember> three_levels = {
    {"readme.txt", std::string(40, 'r'), 0},
    {"GAME.EXE", std::string(64, 'g'), 1},
    {"data\\level.dat", std::string(48, 'd'), 2},
};
const Names three_names = {"readme.txt", "GAME.EXE", "data\\level.dat"};

TEST(LzhWalker, ListsMembersOfEveryLevelInArchiveOrder) {
  Walk walk = walk_bytes(lzh_archive(three_levels));
  EXPECT_TRUE(walk.opened);
  EXPECT_EQ(walk.count, 3);
  EXPECT_EQ(walk.names, three_names);
  // Without the closing zero byte the end of the file ends the walk.
  EXPECT_EQ(walk_names(lzh_archive(three_levels, 0, false)), three_names);
}

TEST(LzhWalker, FindsTheArchiveOnlyAtOffsetZeroOr128) {
  struct Case {
    size_t leading;
    Names expected;
  };
  const std::vector<Case> cases = {
      {0, three_names}, {128, three_names}, {1, {}}, {2, {}}, {127, {}}, {129, {}}, {256, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(walk_names(lzh_archive(three_levels, c.leading)), c.expected)
        << "leading " << c.leading;
}

TEST(LzhWalker, FirstMethodNotLhMakesTheWalkStartAt128) {
  // The first member is 128 bytes long (24 + 4 + 100), so a header follows at 128.
  LzhMember other{"skip", std::string(100, 'x'), 0, "-lz5-"};
  std::string bytes = lzh_member(other);
  ASSERT_EQ(bytes.size(), 128u);
  bytes += lzh_archive({{"found.txt", "abc", 0}, {"next.txt", "de", 1}});
  EXPECT_EQ(walk_names(bytes), (Names{"found.txt", "next.txt"}));
}

TEST(LzhWalker, MethodNotLhEndsTheWalkMidArchive) {
  for (const char* method : {"-lz5-", "-LH5-", "x-lh0", "-l_h0", "--lh0"}) {
    std::string bytes = lzh_archive(
        {{"first.txt", "1111", 0}, {"odd.txt", "2222", 1, method}, {"last.txt", "3333", 2}});
    EXPECT_EQ(walk_names(bytes), Names{"first.txt"}) << method;
  }
  // A directory entry ("-lhd-") counts like any other member.
  EXPECT_EQ(walk_names(lzh_archive({{"dir", "", 1, "-lhd-"}, {"f", "x", 0, "-lh5-"}})),
            (Names{"dir", "f"}));
}

TEST(LzhWalker, NamesOfAnyLengthAreKeptWhole) {
  for (int level : {0, 1, 2}) {
    for (size_t length : {size_t{0}, size_t{1}, size_t{22}, size_t{23}, size_t{100}, size_t{252}}) {
      std::string name(length, 'n');
      if (length > 2)
        name[length - 1] = 'z';
      Names names = walk_names(lzh_archive({{name, "data", level}, {"after", "x", level}}));
      EXPECT_EQ(names, (Names{name, "after"})) << "level " << level << " length " << length;
    }
  }
  // Levels 0 and 1 take a name length up to 255.
  std::string longest(255, 'L');
  EXPECT_EQ(walk_names(lzh_archive({{longest, "data", 1}, {"after", "x", 0}})),
            (Names{longest, "after"}));
}

TEST(LzhWalker, NameBytesAreTheArchivesOwnUpToAZeroByte) {
  const std::string sjis = "\x83\x51\x81\x5b\x83\x80.EXE"; // Shift-JIS, '\' as second byte
  const std::string sjis_backslash = "\x95\x5c\\x.TXT";
  for (int level : {0, 1, 2}) {
    EXPECT_EQ(walk_names(lzh_archive({{sjis, "data", level}, {sjis_backslash, "else", level}})),
              (Names{sjis, sjis_backslash}));
    EXPECT_EQ(walk_names(lzh_archive({{std::string("ab\0cd", 5), "data", level}, {"x", "y", 0}})),
              (Names{"ab", "x"}));
  }
}

TEST(LzhWalker, PostNameAdjustmentMovesTheNextHeader) {
  // For level 0 the tested byte is data byte 2; `filler` bytes follow the data, and the
  // next member is found only where the adjustment puts it.
  struct Case {
    std::string data;
    size_t filler;
  };
  const std::vector<Case> cases = {
      {std::string("ab\x02\x07rest", 8), 8},
      {std::string("ab\x02\x05\x05\x00rest", 10), 10},
      {std::string("ab\x02\x05\x05\x05\x05\x09", 8), 12},
      {std::string("ab\x05\x02\x07xx", 7), 0},
      {std::string("ab\x07\x02\x07xx", 7), 0},
  };
  for (const Case& c : cases) {
    std::string bytes = lzh_member({"moved.bin", c.data, 0}) + std::string(c.filler, 'Z') +
                        lzh_archive({{"next.txt", "n", 1}});
    EXPECT_EQ(walk_names(bytes), (Names{"moved.bin", "next.txt"})) << "filler " << c.filler;
    // Without the filler the walk looks past the next header.
    if (c.filler > 0) {
      std::string unmoved =
          lzh_member({"moved.bin", c.data, 0}) + lzh_archive({{"next.txt", "n", 1}});
      EXPECT_EQ(walk_names(unmoved), Names{"moved.bin"});
    }
  }
}

TEST(LzhWalker, LineFeedEndsTheNameReadButNotTheHeader) {
  // The name read stops after the LF; the four skipped bytes are "cd" and the CRC, so
  // data byte 0 is tested: 2 then 7 adds 8. The position still counts all 5 name bytes.
  std::string bytes = lzh_member({"ab\ncd", std::string("\x02\x07xyz", 5), 0}) +
                      std::string(8, 'Z') + lzh_archive({{"next.txt", "n", 0}});
  EXPECT_EQ(walk_names(bytes), (Names{"ab\n", "next.txt"}));
  // With data byte 0 not 2, nothing is added.
  EXPECT_EQ(walk_names(lzh_member({"ab\ncd", "xyz", 0}) + lzh_archive({{"n2", "n", 0}})),
            (Names{"ab\n", "n2"}));
}

TEST(LzhWalker, OtherLevelTakesTheLevelValueAsNameLength) {
  // After a first member, a header of `size` bytes whose compressed size field holds
  // `compressed`; the next header is looked for at its start plus that size.
  struct Case {
    int level;
    uint32_t compressed;
    std::string name_bytes;
    size_t size;
    Names expected;
  };
  const std::vector<Case> cases = {
      {7, 40, "abcdefgTAIL", 40, {"first", "abcdefg", "after.txt"}},
      {22, 60, std::string(22, 'q') + "TAIL", 60, {"first", std::string(22, 'q'), "after.txt"}},
      {40, 90, std::string(40, 'w') + "TAIL", 90, {"first", std::string(40, 'w'), "after.txt"}},
      {255, 300, std::string(255, 'e'), 300, {"first", std::string(255, 'e'), "after.txt"}},
      {3, 30, "ab\ncdTAIL", 30, {"first", "ab\n", "after.txt"}},
      // No compressed size: the header would be read again; it is the last member.
      {7, 0, "abcdefg", 40, {"first", "abcdefg"}},
  };
  for (const Case& c : cases) {
    std::string bytes = lzh_member({"first", "1234", 0}) +
                        other_level_header(c.level, c.compressed, c.name_bytes, c.size) +
                        lzh_archive({{"after.txt", "a", 0}});
    EXPECT_EQ(walk_names(bytes), c.expected) << "level " << c.level;
  }
}

TEST(LzhWalker, HeaderThatDoesNotAdvanceEndsTheWalk) {
  // A level-0 member with a 1-byte name adds 25 after the compressed size.
  struct Case {
    uint32_t compressed;
    const char* what;
  };
  const std::vector<Case> cases = {
      {0xFFFFFFFFu - 24, "sum wraps to the header's own start"},
      {0xFFFFFF00u, "sum wraps before the header's start"},
      {0x7FFFFFFFu, "sum passes the largest signed position"},
  };
  for (const Case& c : cases) {
    std::string second = lzh_member({"w", "data", 0});
    std::string size;
    append_le32(size, c.compressed);
    second.replace(7, 4, size);
    std::string bytes = lzh_member({"first", "1234", 0}) + second + lzh_archive({{"x", "y", 0}});
    EXPECT_EQ(walk_names(bytes), (Names{"first", "w"})) << c.what;
  }
  // A size that moves far beyond the end of the file ends the walk at the header test.
  std::string far = lzh_member({"far", "data", 0});
  std::string size;
  append_le32(size, 0x10000000u);
  far.replace(7, 4, size);
  EXPECT_EQ(walk_names(far + lzh_archive({{"x", "y", 0}})), Names{"far"});
}

TEST(LzhWalker, NegativeNameLengthGivesAnEmptyName) {
  for (int size_byte : {0, 1, 2, 3}) {
    std::string bytes = lzh_member({"first", "1", 1});
    std::string odd = lzh_member({"abcdefgh", "data", 2});
    odd[24] = static_cast<char>(size_byte);
    Names names = walk_names(bytes + odd);
    ASSERT_GE(names.size(), 2u) << size_byte;
    EXPECT_EQ(names[0], "first");
    EXPECT_EQ(names[1], "") << size_byte;
  }
}

// Every prefix of a small archive: the walk ends, counts the members whose method bytes
// are inside the prefix, and gives each a prefix of its name.
TEST(LzhWalker, EveryTruncationWalksToAnEnd) {
  const std::string whole = lzh_archive(three_levels);
  std::vector<size_t> starts;
  size_t offset = 0;
  for (const LzhMember& member : three_levels) {
    starts.push_back(offset);
    offset += lzh_member(member).size();
  }
  TempDir dir;
  for (size_t length = 0; length <= whole.size(); ++length) {
    write_file(dir / "cut.lzh", whole.substr(0, length));
    Walk walk = walk_path(dir / "cut.lzh");
    size_t expected = 0;
    while (expected < starts.size() && starts[expected] + 5 <= length)
      ++expected;
    ASSERT_EQ(walk.names.size(), expected) << "length " << length;
    for (size_t i = 0; i < expected; ++i) {
      EXPECT_EQ(three_names[i].compare(0, walk.names[i].size(), walk.names[i]), 0)
          << "length " << length << " member " << i;
      if (length >= starts[i] + lzh_header(three_levels[i]).size()) {
        EXPECT_EQ(walk.names[i], three_names[i]) << "length " << length;
      }
    }
  }
}

TEST(LzhWalker, HasNoLimitOnTheNumberOfMembers) {
  std::vector<LzhMember> members;
  Names expected;
  for (int i = 0; i < 3000; ++i) {
    std::string name = "member" + std::to_string(i) + ".txt";
    members.push_back({name, std::string(static_cast<size_t>(3 + i % 7), 'd'), i % 3});
    expected.push_back(name);
  }
  Walk walk = walk_bytes(lzh_archive(members, 128));
  EXPECT_EQ(walk.count, 3000);
  EXPECT_EQ(walk.names, expected);
}

TEST(LzhWalker, ArchiveThatCannotBeOpenedHasNoMembers) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder.lzh");
  for (const std::string& path : {dir / "missing.lzh", dir / "folder.lzh", dir / "no/such.lzh"}) {
    Walk walk = walk_path(path);
    EXPECT_FALSE(walk.opened) << path;
    EXPECT_EQ(walk.count, 0);
    EXPECT_TRUE(walk.names.empty());
  }
  // An empty file opens and has no members.
  Walk empty = walk_bytes("");
  EXPECT_TRUE(empty.opened);
  EXPECT_EQ(empty.count, 0);
}

TEST(LzhWalker, FindsTheArchiveWhateverTheCaseOfItsPath) {
  TempDir dir;
  std::filesystem::create_directory(dir / "DL");
  write_file(dir / "DL/GAME.LZH", lzh_archive(three_levels));
  std::string lowered = lower_ascii(dir / "dl/game.lzh");
  EXPECT_EQ(walk_path(lowered).names, three_names);
}

// Random and mutated input: the walk always ends, and every member it counts needs a
// header start of its own inside the file, each past the one before.
TEST(LzhWalker, HostileBytesEndWithinBounds) {
  std::mt19937 random(20240601);
  const std::string valid = lzh_archive(three_levels);
  TempDir dir;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    if (round % 2 == 0) {
      bytes.resize(random() % 400);
      for (char& c : bytes)
        c = static_cast<char>(random() % 8 == 0 ? "-lh\x02\x05"[random() % 5] : random());
      if (bytes.size() > 5 && random() % 2 == 0)
        bytes.replace(2, 3, "-lh");
    } else {
      bytes = valid;
      for (int flips = 1 + static_cast<int>(random() % 6); flips > 0; --flips)
        bytes[random() % bytes.size()] = static_cast<char>(random());
      bytes.resize(random() % (bytes.size() + 1));
    }
    write_file(dir / "fuzz.lzh", bytes);
    Walk walk = walk_path(dir / "fuzz.lzh");
    ASSERT_TRUE(walk.opened);
    ASSERT_LE(walk.names.size(), bytes.size() < 5 ? 0 : bytes.size() - 4) << "round " << round;
    for (const std::string& name : walk.names)
      ASSERT_LE(name.size(), 255u);
  }
}

// The real archives, with the names the walk rules give. Level-2 headers whose first
// extended header is not the file name, and level-1 directory entries (the name in an
// extended header), give other names than a full LZH reader shows.
TEST(LzhWalker, RealArchivesWalkAsTheirBytesSay) {
  struct Case {
    const char* path;
    Names expected;
  };
  const std::vector<Case> cases = {
      {"explzh_723/h0_lh0.lzh", {"gpl-2.gz"}},
      {"explzh_723/h0_lh5.lzh", {"gpl-2"}},
      {"explzh_723/h0_lh6.lzh", {"gpl-2"}},
      {"explzh_723/h0_lh7.lzh", {"gpl-2"}},
      {"explzh_723/h0_subdir.lzh", {"subdir\\", "subdir\\subdir2\\", "subdir\\subdir2\\hello.txt"}},
      {"explzh_723/h1_lh0.lzh", {"gpl-2.gz"}},
      {"explzh_723/h1_lh5.lzh", {"gpl-2"}},
      {"explzh_723/h1_lh6.lzh", {"gpl-2"}},
      {"explzh_723/h1_lh7.lzh", {"gpl-2"}},
      {"explzh_723/h1_subdir.lzh", {"", "", "hello.txt"}},
      {"explzh_723/h2_lh0.lzh", {"gpl-2.gz"}},
      {"explzh_723/h2_lh5.lzh", {"gpl-2"}},
      {"explzh_723/h2_lh6.lzh", {"gpl-2"}},
      {"explzh_723/h2_lh7.lzh", {"gpl-2"}},
      // A directory: an empty file-name header; the walk then lands among its extended headers.
      {"explzh_723/h2_subdir.lzh", {""}},
      {"explzh_723/declha_sfx_ansi.exe", {}},
      {"explzh_723/declha_sfx_unicode.exe", {}},
      {"lh2_222/eas.lzh", {"EAS\\hello.txt", "hello.txt", "Apply-Ea.Cmd"}},
      {"lh2_222/easubdir.lzh", {"subdir", "subdir\\subdir2\\hello.txt", "Apply-Ea.Cmd"}},
      {"lh2_222/lh0.lzh", {"gpl-2.gz"}},
      {"lh2_222/lh5.lzh", {"gpl-2"}},
      {"lh2_222/readonly.lzh", {"readonly.txt"}},
      {"lh2_222/subdir.lzh", {"subdir\\SUBDIR2\\HELLO.TXT"}},
      {"lh2_222/sfx.exe", {}},
      {"lha213/lh0.lzh", {"GPL-2.GZ"}},
      {"lha213/lh5.lzh", {"GPL-2"}},
      {"lha213/lh5_long.lzh", {"LONG.TXT"}},
      {"lha213/subdir.lzh", {"HELLO.TXT"}},
      {"lha213/sfx.exe", {}},
      {"lha255e/lh0.lzh", {"GPL-2.GZ"}},
      {"lha255e/lh5.lzh", {"GPL-2"}},
      {"lha255e/subdir.lzh", {"HELLO.TXT"}},
      {"lha255e/sfx.exe", {}},
      {"lharc113/lh0.lzh", {"GPL-2.GZ"}},
      {"lharc113/lh1.lzh", {"GPL-2"}},
      {"lharc113/long.lzh", {"LONG.TXT"}},
      {"lharc113/subdir.lzh", {"SUBDIR\\SUBDIR2\\HELLO.TXT"}},
      {"lharc113/sfx.com", {}},
      // The first extended header is not the file name: its bytes up to a zero byte.
      {"unlha32/h2_lhx.lzh", {"\xe4\x04"}},
      {"unlha32/lh2.lzh", {"\xb6\x03"}},
      {"unlha32/lh3.lzh", {"\xb6\x03"}},
      {"unlha32/lhx_long.lzh", {"\xe4\x04"}},
  };
  for (const Case& c : cases) {
    Walk walk = walk_path(corpus_path(std::string("lzh/") + c.path));
    EXPECT_TRUE(walk.opened) << c.path;
    EXPECT_EQ(walk.names, c.expected) << c.path;
  }
}

} // namespace
