// The LZH header walk: levels, placement, each header skipped by its own sizes, every
// size bounded by its header and the file, hostile and truncated headers, many members,
// and the real archives of the corpus.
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

// `bytes` with the little-endian field of `width` bytes at `offset` set to `value`.
std::string with_field(std::string bytes, size_t offset, uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[offset + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

uint32_t field(const std::string& bytes, size_t offset, int width) {
  uint32_t value = 0;
  for (int i = width; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
  return value;
}

// A level-0 member whose header holds `extra` bytes after the CRC, counted in its
// header-size byte, as the Unix extension of level 0 is.
std::string level_0_with_extra(const LzhMember& member, const std::string& extra) {
  std::string header = lzh_header(member) + extra;
  header[0] = static_cast<char>(static_cast<unsigned char>(header[0]) + extra.size());
  return header + member.data;
}

// A level-2 member whose header size counts `padding` zero bytes after its extended headers.
std::string padded_level_2(const std::string& name, size_t padding) {
  std::string member = lzh_extended_member(2, "", {{0x01, name}}, "data");
  const uint32_t header_size = field(member, 0, 2);
  member.insert(header_size, padding, '\0');
  return with_field(member, 0, header_size + static_cast<uint32_t>(padding), 2);
}

// A level-2 member whose header size field is 2 short of its header, as OS-9/68K's
// archiver writes it; `os` is its OS byte.
std::string two_short_level_2(const std::string& name, char os) {
  std::string member = lzh_extended_member(2, "", {{0x01, name}}, "data", os);
  return with_field(member, 0, field(member, 0, 2) - 2, 2);
}

// The data of a header-CRC extended header; the walk does not check it.
const std::string header_crc(2, '\0');

// `member` between a first member and a last one: the names the walk gives.
Names between(const std::string& member) {
  return walk_names(lzh_member({"first", "1234", 0}) + member +
                    lzh_archive({{"after.txt", "a", 1}}));
}

const std::vector<LzhMember> three_levels = {
    {"readme.txt", std::string(40, 'r'), 0},
    {"GAME.EXE", std::string(64, 'g'), 1},
    {"data\\level.dat", std::string(48, 'd'), 2},
};
const std::string level_3 = lzh_level_3_member("SUB\xff", "LEVEL3.TXT", "3333");
const std::string every_level = lzh_archive(three_levels, 0, false) + level_3 + '\0';
const Names every_level_name = {"readme.txt", "GAME.EXE", "data\\level.dat", "LEVEL3.TXT"};
const Names three_names = {"readme.txt", "GAME.EXE", "data\\level.dat"};

TEST(LzhWalker, ListsMembersOfEveryLevelInArchiveOrder) {
  Walk walk = walk_bytes(every_level);
  EXPECT_TRUE(walk.opened);
  EXPECT_EQ(walk.count, 4);
  EXPECT_EQ(walk.names, every_level_name);
  // Without the closing zero byte the end of the file ends the walk.
  EXPECT_EQ(walk_names(every_level.substr(0, every_level.size() - 1)), every_level_name);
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

TEST(LzhWalker, FirstMethodOfAnotherArchiverMakesTheWalkStartAt128) {
  // The first member is 128 bytes long (24 + 4 + 100), so a header follows at 128.
  for (const char* method : {"-pm0-", "-lh5x", "x-lh5"}) {
    std::string bytes = lzh_member({"skip", std::string(100, 'x'), 0, method});
    ASSERT_EQ(bytes.size(), 128u);
    bytes += lzh_archive({{"found.txt", "abc", 0}, {"next.txt", "de", 1}});
    EXPECT_EQ(walk_names(bytes), (Names{"found.txt", "next.txt"})) << method;
    // An "-lz?-" method at offset 0 is an LZH member: the walk starts there.
    bytes.replace(2, 5, "-lz5-");
    EXPECT_EQ(walk_names(bytes), (Names{"skip", "found.txt", "next.txt"})) << method;
  }
}

TEST(LzhWalker, MethodsLhAndLzCountAnyOtherEndsTheWalk) {
  for (const char* method : {"-lh0-", "-lh5-", "-lhd-", "-lz5-", "-lzs-", "-lz4-"}) {
    std::string bytes = lzh_archive(
        {{"first.txt", "1111", 0}, {"odd.txt", "2222", 1, method}, {"last.txt", "3333", 2}});
    EXPECT_EQ(walk_names(bytes), (Names{"first.txt", "odd.txt", "last.txt"})) << method;
  }
  for (const char* method : {"-LH5-", "-lZ5-", "x-lh0", "-l_h0", "--lh0", "-lh5x", "-pm0-"}) {
    std::string bytes = lzh_archive(
        {{"first.txt", "1111", 0}, {"odd.txt", "2222", 1, method}, {"last.txt", "3333", 2}});
    EXPECT_EQ(walk_names(bytes), Names{"first.txt"}) << method;
  }
}

TEST(LzhWalker, NamesOfAnyLengthAreKeptWhole) {
  // The longest names that a header of each level built here holds.
  for (auto [level, longest] : {std::pair{0, 233}, {1, 230}, {2, 252}}) {
    for (int length : {0, 1, 22, 23, 100, longest}) {
      std::string name(static_cast<size_t>(length), 'n');
      if (length > 2)
        name.back() = 'z';
      Names names = walk_names(lzh_archive({{name, "data", level}, {"after", "x", level}}));
      EXPECT_EQ(names, (Names{name, "after"})) << "level " << level << " length " << length;
    }
  }
  const std::string long_name(3000, 'L');
  EXPECT_EQ(walk_names(lzh_level_3_member("", long_name, "data") + lzh_member({"after", "x", 0})),
            (Names{long_name, "after"}));
}

TEST(LzhWalker, NameBytesAreTheArchivesOwnUpToAZeroByteOrAfterALineFeed) {
  const std::string sjis = "\x83\x51\x81\x5b\x83\x80.EXE"; // Shift-JIS, '\' as second byte
  const std::string sjis_backslash = "\x95\x5c\\x.TXT";
  const std::string zero("ab\0cd", 5);
  for (int level : {0, 1, 2}) {
    EXPECT_EQ(walk_names(lzh_archive({{sjis, "data", level}, {sjis_backslash, "else", level}})),
              (Names{sjis, sjis_backslash}));
    EXPECT_EQ(walk_names(lzh_archive({{zero, "data", level}, {"x", "y", 0}})), (Names{"ab", "x"}));
    // The name read stops right after the LF; the header is skipped by its size all the same.
    EXPECT_EQ(walk_names(lzh_archive({{"ab\ncd", "data", level}, {"x", "y", 0}})),
              (Names{"ab\n", "x"}));
  }
  EXPECT_EQ(walk_names(lzh_level_3_member("", sjis, "d") + lzh_level_3_member("", zero, "d") +
                       lzh_level_3_member("", "ab\ncd", "d")),
            (Names{sjis, "ab", "ab\n"}));
}

// Each layout that real archivers write: the next header is found wherever the sizes put
// it, and the name is the level-0/1 name field or the level-2/3 file-name header.
TEST(LzhWalker, SkipsEachHeaderByItsOwnSizes) {
  std::string mode;
  append_le16(mode, 0100644);
  const std::string owner(4, '\0');
  std::vector<LzhExtension> many_empty(1000, {0x7E, ""});
  many_empty.push_back({0x01, "many.txt"});
  struct Case {
    const char* layout;
    std::string member;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"level 0, bytes after the CRC", level_0_with_extra({"unix0.txt", "data", 0}, "U12345678ab"),
       "unix0.txt"},
      {"level 0, data bytes 2 and 7 after the name",
       lzh_member({"moved.bin", std::string("\x02\x07rest", 6), 0}), "moved.bin"},
      {"level 1, extended headers in the compressed size",
       lzh_extended_member(1, "LEVEL1.TXT", {{0x02, "DIR\xff"}, {0x01, "other.txt"}}, "data"),
       "LEVEL1.TXT"},
      {"level 1, the name only in an extended header",
       lzh_extended_member(1, "", {{0x01, "named.txt"}}, "data"), ""},
      {"level 2, the header CRC first",
       lzh_extended_member(2, "", {{0x00, header_crc}, {0x01, "second.txt"}}, "data"),
       "second.txt"},
      {"level 2, Unix headers first",
       lzh_extended_member(2, "", {{0x50, mode}, {0x51, owner}, {0x01, "unix.txt"}}, "data", 'U'),
       "unix.txt"},
      {"level 2, the directory header first",
       lzh_extended_member(2, "", {{0x02, "DIR\xff"}, {0x01, "F.TXT"}}, "data"), "F.TXT"},
      {"level 2, no file-name header", lzh_extended_member(2, "", {{0x00, header_crc}}, "data"),
       ""},
      {"level 2, two file-name headers",
       lzh_extended_member(2, "", {{0x01, "one.txt"}, {0x01, "two.txt"}}, "data"), "two.txt"},
      {"level 2, a thousand empty headers first", lzh_extended_member(2, "", many_empty, "data"),
       "many.txt"},
      {"level 2, padding inside the header size", padded_level_2("padded.txt", 1), "padded.txt"},
      {"level 2 from OS-9/68K, its header size 2 short", two_short_level_2("os9.txt", 'K'),
       "os9.txt"},
      {"level 3, directory and CRC headers first",
       lzh_extended_member(3, "", {{0x02, "SUB\xff"}, {0x00, header_crc}, {0x01, "deep.txt"}},
                           "data"),
       "deep.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(between(c.member), (Names{"first", c.name, "after.txt"})) << c.layout;
}

// A size that does not fit its header or the file ends the walk at that header: the members
// before it stay, it and those after it are not read. Each bound's last good value passes.
TEST(LzhWalker, EverySizeIsBoundedByItsHeaderAndTheFile) {
  const std::string level_0 = lzh_member({"middle.txt", "data", 0}); // header 34
  const std::string level_1 = lzh_extended_member(1, "mid.txt", {{0x01, "x"}}, "data");
  const std::string level_2 = lzh_extended_member(2, "", {{0x01, "mid.txt"}}, "data");
  const std::string level_3 = lzh_extended_member(3, "", {{0x01, "mid.txt"}}, "data");
  // Its first extended header begins with zero bytes: read as a size, they would end the
  // chain, so a size below the minimum is refused by the minimum alone.
  const std::vector<LzhExtension> zeros_first = {{0x00, std::string(4, '\0')}, {0x01, "z.txt"}};
  const std::string level_1_zeros = lzh_extended_member(1, "mid.txt", zeros_first, "data");
  const std::string level_2_zeros = lzh_extended_member(2, "", zeros_first, "data");
  const std::string level_3_zeros = lzh_extended_member(3, "", zeros_first, "data");
  // No extended headers: only the base header's size bounds the header.
  const std::string level_2_bare = lzh_extended_member(2, "", {}, "data");
  const std::string level_3_bare = lzh_extended_member(3, "", {}, "data");
  std::string level_0_without_crc = lzh_header({"middle.txt", "data", 0});
  level_0_without_crc.erase(32, 2);
  level_0_without_crc[0] = 30;
  struct Case {
    const char* fault;
    std::string member;
  };
  const std::vector<Case> faults = {
      {"level 0: header-size byte below the name's end", with_field(level_0, 0, 29, 1)},
      {"level 0: name length past the header", with_field(level_0, 21, 13, 1)},
      {"level 0: a 234-byte name wraps the header-size byte",
       lzh_member({std::string(234, 'w'), "data", 0})},
      {"level 1: name over the first extended-header size", with_field(level_1, 0, 27, 1)},
      {"level 1: extended-header size 1", with_field(level_1_zeros, 32, 1, 2)},
      {"level 1: extended-header size 2", with_field(level_1_zeros, 32, 2, 2)},
      {"level 1: extended headers past the compressed size", with_field(level_1, 7, 3, 4)},
      {"level 2: header size 25", with_field(level_2_bare, 0, 25, 2)},
      {"level 2: header size past the file", with_field(level_2, 0, 0xFFFF, 2)},
      {"level 2: extended-header size 2", with_field(level_2_zeros, 24, 2, 2)},
      {"level 2: extended header past the header size", with_field(level_2, 24, 11, 2)},
      {"level 2: header size 2 short, not from OS-9/68K", two_short_level_2("os9.txt", 'M')},
      {"level 3: header size 31", with_field(level_3_bare, 24, 31, 4)},
      {"level 3: header size past the file", with_field(level_3, 24, 0x10000, 4)},
      {"level 3: extended-header size 4", with_field(level_3_zeros, 28, 4, 4)},
      {"level 3: extended header past the header size", with_field(level_3, 28, 13, 4)},
  };
  for (const Case& c : faults)
    EXPECT_EQ(between(c.member), Names{"first"}) << c.fault;

  const std::vector<Case> last_good = {
      {"level 0: the name ends the header", level_0_without_crc + "data"},
      {"level 0: name length up to the header's end", with_field(level_0, 21, 12, 1)},
      {"level 1: extended headers end with the member",
       lzh_extended_member(1, "mid.txt", {{0x01, "x"}}, "")},
      {"level 2: extended headers end the header", level_2},
      {"level 2: the base header alone", level_2_bare},
      {"level 3: extended headers end the header", level_3},
      {"level 3: the base header alone", level_3_bare},
  };
  for (const Case& c : last_good)
    EXPECT_EQ(between(c.member).size(), 3u) << c.fault;
}

TEST(LzhWalker, LevelAboveThreeEndsTheWalk) {
  for (int level : {4, 7, 22, 255}) {
    std::string odd = lzh_member({"odd.txt", "data", 0});
    odd[20] = static_cast<char>(level);
    EXPECT_EQ(between(odd), Names{"first"}) << "level " << level;
  }
}

TEST(LzhWalker, HeaderThatDoesNotAdvanceEndsTheWalk) {
  // A level-0 member with a 1-byte name is a 25-byte header.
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
    std::string second = with_field(lzh_member({"w", "data", 0}), 7, c.compressed, 4);
    std::string bytes = lzh_member({"first", "1234", 0}) + second + lzh_archive({{"x", "y", 0}});
    EXPECT_EQ(walk_names(bytes), (Names{"first", "w"})) << c.what;
  }
  // A size that moves far beyond the end of the file ends the walk at the next header.
  std::string far = with_field(lzh_member({"far", "data", 0}), 7, 0x10000000u, 4);
  EXPECT_EQ(walk_names(far + lzh_archive({{"x", "y", 0}})), Names{"far"});
}

// Every prefix of a small archive: the walk ends, and counts the members whose whole
// header lies inside the prefix, each with its whole name.
TEST(LzhWalker, EveryTruncationWalksToAnEnd) {
  std::vector<size_t> header_ends;
  size_t offset = 0;
  for (const LzhMember& member : three_levels) {
    header_ends.push_back(offset + lzh_header(member).size());
    offset += lzh_member(member).size();
  }
  header_ends.push_back(offset + level_3.size() - 4);
  TempDir dir;
  for (size_t length = 0; length <= every_level.size(); ++length) {
    write_file(dir / "cut.lzh", every_level.substr(0, length));
    Walk walk = walk_path(dir / "cut.lzh");
    size_t expected = 0;
    while (expected < header_ends.size() && header_ends[expected] <= length)
      ++expected;
    EXPECT_EQ(walk.names, Names(every_level_name.begin(), every_level_name.begin() + expected))
        << "length " << length;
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
// header of its own inside the file, each starting past the one before.
TEST(LzhWalker, HostileBytesEndWithinBounds) {
  std::mt19937 random(20240601);
  const std::string valid = every_level;
  TempDir dir;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    if (round % 2 == 0) {
      bytes.resize(random() % 400);
      for (char& c : bytes)
        c = static_cast<char>(random() % 8 == 0 ? "-lhz\x00\x01\x02\x03"[random() % 8] : random());
      if (bytes.size() > 7 && random() % 2 == 0)
        bytes.replace(2, 5, random() % 2 ? "-lh0-" : "-lz5-");
    } else {
      bytes = valid;
      for (int flips = 1 + static_cast<int>(random() % 6); flips > 0; --flips)
        bytes[random() % bytes.size()] = static_cast<char>(random());
      bytes.resize(random() % (bytes.size() + 1));
    }
    write_file(dir / "fuzz.lzh", bytes);
    Walk walk = walk_path(dir / "fuzz.lzh");
    ASSERT_TRUE(walk.opened);
    ASSERT_LE(walk.names.size(), bytes.size() < 22 ? 0 : bytes.size() - 21) << "round " << round;
    for (const std::string& name : walk.names)
      ASSERT_LE(name.size(), bytes.size());
  }
}

// The real archives: the names the archivers stored, for the file-name header wherever it
// stands. Directory entries are members; a level-1 or level-2 directory's name is in a
// directory header, which is not put in front, so its name is empty.
TEST(LzhWalker, RealArchivesWalkAsTheirHeadersSay) {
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
      {"explzh_723/h2_subdir.lzh", {"", "", "hello.txt"}},
      {"explzh_723/declha_sfx_ansi.exe", {}},
      {"explzh_723/declha_sfx_unicode.exe", {}},
      {"jlha/docs.lzh", {"README.TXT", "NOTES.TXT"}},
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
      // The header CRC comes before the file name.
      {"unlha32/h2_lhx.lzh", {"GPL-2"}},
      {"unlha32/lh2.lzh", {"LICENSE.MIT"}},
      {"unlha32/lh3.lzh", {"LICENSE.MIT"}},
      {"unlha32/lhx_long.lzh", {"long.txt"}},
  };
  for (const Case& c : cases) {
    Walk walk = walk_path(corpus_path(std::string("lzh/") + c.path));
    EXPECT_TRUE(walk.opened) << c.path;
    EXPECT_EQ(walk.names, c.expected) << c.path;
  }
}

} // namespace
