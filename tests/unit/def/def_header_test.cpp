// The DEF reader's pieces and the header reader: key lines, extension lines, the closing
// line and the format error.
#include <gtest/gtest.h>

#include "def/def_header.h"
#include "def/def_reader.h"
#include "def_test_support.h"

namespace {

struct HeaderResult {
  FatalError error = FatalError::none;
  int entry_count = 0;
  RunState* state = nullptr;
  std::string next_line; // the first body line, or "<end>"
};

struct HeaderRun {
  DefFixture fixture;
  HeaderResult result;
  HeaderRun(const std::string& def_text, bool lzh, bool zip) : fixture(def_text) {
    fixture.state.archive_kinds.set(ArchiveKind::lzh, lzh);
    fixture.state.archive_kinds.set(ArchiveKind::zip, zip);
    result.entry_count = parse_def_header(fixture.state, result.error);
    if (!read_def_line(fixture.state.def_file, result.next_line))
      result.next_line = "<end>";
  }
  const RunState& state() const { return fixture.state; }
};

struct HeaderCase {
  const char* name = "";
  std::string def = "";
  bool lzh = true;
  bool zip = false;
  std::string work_dir = "";
  std::string archiver = "";
  bool silent = false;
  int capacity = 50;
  std::vector<std::string> entries = {"exe"};
  std::string next_line = "<end>"; // the first body line
};

const std::string ext = "*exe\n\n"; // a first extension line and a closing line

std::vector<HeaderCase> header_cases() {
  std::string long_key = "tmp=" + std::string(95, 'a') + "silent=on\n";
  std::string long_value = "c:\\programs\\archivers\\lha\\lha.exe";
  return {
      {.name = "ExampleFile",
       .def = "; archive actions\nTMP = C:\\WORK\nmaxexps=20\nsilent on\n*lzh,exe,com,txt\n"
              "*c  ,h  ,doc\n\n!setup.lzh\n",
       .work_dir = "c:\\work",
       .silent = true,
       .capacity = 20,
       .entries = {"lzh", "exe", "com", "txt", "c  ", "h  ", "doc"},
       .next_line = "!setup.lzh\n"},
      {.name = "LzharcLineAlsoSetsTmp",
       .def = "lzharc=c:\\tmp\\lha.exe\n" + ext,
       .work_dir = "c:\\tmp\\lha.exe",
       .archiver = "c:\\tmp\\lha.exe"},
      {.name = "LzharcIgnoredForZip", .def = "lzharc=x.exe\n" + ext, .lzh = false, .zip = true},
      {.name = "ZiparcForZip",
       .def = "ZIPARC = C:\\BIN\\UNZIP.EXE\n" + ext,
       .lzh = false,
       .zip = true,
       .archiver = "c:\\bin\\unzip.exe"},
      {.name = "LaterArchiverLineStays",
       .def = "lzharc=a.exe\nziparc=b.exe\n" + ext,
       .zip = true,
       .archiver = "b.exe"},
      {.name = "SilentOn", .def = "silent=on\n" + ext, .silent = true},
      {.name = "SilentBlankOn", .def = "silent on\n" + ext, .silent = true},
      {.name = "SilentYesIsOff", .def = "silent=yes\n" + ext},
      {.name = "SilentNoneHoldsOn", .def = "silent=none\n" + ext, .silent = true},
      {.name = "SpaceBeforeSemicolonIsNoComment",
       .def = " ;tmp=c:\\a\n" + ext,
       .work_dir = "c:\\a"},
      {.name = "IndentedFirstExtensionLine", .def = "   *exe,com\n\n", .entries = {"exe", "com"}},
      {.name = "MaxexpsWithSpaces", .def = "maxexps = 1 0\n" + ext, .capacity = 10},
      {.name = "MaxexpsZero", .def = "maxexps=0\n" + ext},
      {.name = "MaxexpsNotANumber", .def = "maxexps=abc\n" + ext},
      {.name = "MaxexpsNegative", .def = "maxexps=-5\n" + ext},
      {.name = "MaxexpsLow16Bits", .def = "maxexps=65546\n" + ext, .capacity = 10},
      {.name = "MaxexpsNegativeAs16Bits", .def = "maxexps=32770\n" + ext},
      {.name = "MaxexpsTabSkipped", .def = "maxexps=\t7\n" + ext, .capacity = 7},
      {.name = "LaterMaxexpsOverwrites", .def = "maxexps=20\nmaxexps=0\n" + ext},
      // "maxexps" shortens the line, and the later tests see the shortened line.
      {.name = "MaxexpsShortensLineForLaterKeys",
       .def = "maxexps=5lzharc=abc\n" + ext,
       .archiver = "5lzharc=ab",
       .capacity = 5},
      {.name = "KeyWithoutEqualsSetsNothing", .def = "tmp\nlzharc\nmaxexps 20\n" + ext},
      {.name = "FirstExtensionLineNamingAKey", .def = "*tmp,exe\n\n", .entries = {"tmp", "exe"}},
      {.name = "ValueKeptWhole",
       .def = "lzharc=" + long_value + "\n" + ext,
       .archiver = long_value},
      {.name = "LongKeyLineArrivesInPieces",
       .def = long_key + ext,
       .work_dir = std::string(94, 'a'),
       .silent = true},
      {.name = "FirstLineLosesSpaces",
       .def = "* EXE, COM, BAT\n\n",
       .entries = {"exe", "com", "bat"}},
      {.name = "FirstLinePaddingShiftsEntries", .def = "*c  ,exe\n\n", .entries = {"c,e"}},
      {.name = "FurtherLineKeptAsRead",
       .def = "*exe\n*C  ,h  ,Lzh\n\n",
       .entries = {"exe", "C  ", "h  ", "Lzh"}},
      {.name = "FurtherLineEndAtSeparator",
       .def = "*exe\n*lzh,zip\n\n",
       .entries = {"exe", "lzh", "zip"}},
      {.name = "EntryCutShortByLineEnd", .def = "*exe,co\n\n", .entries = {"exe", "co"}},
      {.name = "CapacityUsedUpMakesClosingLine",
       .def = "maxexps=2\n*lzh,zip\n*exe\n\nnext\n",
       .capacity = 2,
       .entries = {"lzh", "zip"},
       .next_line = "\n"},
      {.name = "LineBeyondCapacityKeepsAllItsEntries",
       .def = "maxexps=1\n*lzh,zip,exe\n*com\nnext\n",
       .capacity = 1,
       .entries = {"lzh", "zip", "exe"},
       .next_line = "next\n"},
      {.name = "ConditionHeadAsClosingLineIsLost",
       .def = "*exe\n#exe=1\ncd $T\n",
       .next_line = "cd $T\n"},
      {.name = "CommentsAmongExtensionLines",
       .def = "*exe\n;c\n*com\n; c\n\nbody\n",
       .entries = {"exe", "com"},
       .next_line = "body\n"},
      {.name = "HeadsInHeaderIgnored", .def = "!game.lzh\n#***\n" + ext},
      // The line ends at the zero byte, with no line end, so the value loses its 'b'.
      {.name = "ZeroByteEndsTheLine",
       .def = std::string("tmp=c:\\sub\0x\n", 13) + ext,
       .work_dir = "c:\\su"},
  };
}

class HeaderTable : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTable, SetsOptionsAndEntries) {
  const HeaderCase& c = GetParam();
  HeaderRun run(c.def, c.lzh, c.zip);
  const RunState& state = run.state();
  ASSERT_EQ(run.result.error, FatalError::none);
  EXPECT_EQ(state.work_dir, c.work_dir);
  EXPECT_EQ(state.archiver, c.archiver);
  EXPECT_EQ(state.silent_mode, c.silent);
  EXPECT_EQ(state.extensions.capacity, c.capacity);
  EXPECT_EQ(state.extensions.entries, c.entries);
  EXPECT_EQ(run.result.entry_count, static_cast<int>(c.entries.size()));
  EXPECT_EQ(state.extensions.counts, std::vector<int>(c.entries.size(), 0));
  EXPECT_EQ(run.result.next_line, c.next_line);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderTable, testing::ValuesIn(header_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderFormatError, EndOfFileBeforeAClosingLine) {
  for (std::string def :
       {"", "; only a comment\n", "tmp=x\nmaxexps=3\n", "*exe\n", "*exe\n; no closing line\n",
        "*exe\n*com\n", "!a\n#exe=1\necho\n", "tmp=x\n\x1a*exe\n\n"}) {
    HeaderRun run(def, true, false);
    EXPECT_EQ(run.result.error, FatalError::def_format) << def;
  }
}

TEST(RemoveSpaces, DeletesEverySpaceOnly) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"a b  c", "abc"}, Case{"   ", ""}, Case{"", ""},
                        Case{"\t a\n", "\ta\n"}, Case{"x  ", "x"}}) {
    std::string text = c.in;
    remove_spaces(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(DefReader, ReadsPiecesOfAtMost99CharactersWithTheirLineNumbers) {
  std::string line_150(150, 'x');
  std::string line_99(99, 'y');
  DefFixture fixture("short\r\n" + line_150 + "\n" + line_99 + "\n" + std::string("z\0z\n", 4) +
                     "last");
  struct Piece {
    std::string text;
    int line;
  };
  std::vector<Piece> expected = {{"short\n", 1},
                                 {std::string(99, 'x'), 2},
                                 {std::string(51, 'x') + "\n", 2},
                                 {line_99, 3},
                                 {"\n", 3},
                                 {"z", 4},
                                 {"last", 5}};
  for (const Piece& piece : expected) {
    std::string text;
    ASSERT_TRUE(read_def_line(fixture.state.def_file, text));
    EXPECT_EQ(text, piece.text);
    EXPECT_EQ(def_line_number(fixture.state.def_file), piece.line);
  }
  std::string text = "kept";
  EXPECT_FALSE(read_def_line(fixture.state.def_file, text));
  EXPECT_EQ(text, "kept");
}

TEST(DefReader, OpensOnlyAnExistingFile) {
  TempDir dir;
  DefReader reader;
  EXPECT_FALSE(open_def_file(reader, dir / "missing.def"));
  EXPECT_FALSE(open_def_file(reader, dir.path)); // a directory in its place
  write_file(dir / "a.def", "x\n");
  ASSERT_TRUE(open_def_file(reader, dir / "a.def"));
  close_def_file(reader);
}

} // namespace
