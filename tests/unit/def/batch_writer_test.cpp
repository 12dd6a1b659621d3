// The batch file writer: the worked sections byte for byte, block markers, macros,
// archiver rewriting, the delete and change-directory rules, and the batch sink.
#include <gtest/gtest.h>

#include "def/batch_sink.h"
#include "def/batch_writer.h"
#include "def_test_support.h"

namespace {

struct Settings {
  std::string archive_path = "c:\\dl\\game.lzh";
  bool lzh = true;
  bool zip = false;
  std::string archiver = "lha.exe";
  bool silent = false;
  std::string work_dir = "c:\\temp\\$mvtmp1$";
  std::string saved_cwd = "C:\\WORK";
};

void apply(RunState& state, const Settings& settings) {
  state.archive_path = settings.archive_path;
  state.archive_kinds.set(ArchiveKind::lzh, settings.lzh);
  state.archive_kinds.set(ArchiveKind::zip, settings.zip);
  state.archiver = settings.archiver;
  state.silent_mode = settings.silent;
  state.work_dir = settings.work_dir;
  state.saved_cwd = settings.saved_cwd;
}

// The batch text that the section written as `def_text` (the lines behind the chosen
// head) gives.
std::string emit(const Settings& settings, const std::string& def_text,
                 const std::string& member_name = "") {
  DefFixture fixture(def_text);
  apply(fixture.state, settings);
  EXPECT_EQ(emit_section(fixture.state, member_name), FatalError::none);
  EXPECT_TRUE(fixture.state.batch_file.is_open);
  return fixture.state.batch_file.memory;
}

const std::string example_section = "/lzhstart\n"
                                    "lha e $F $T\\\n"
                                    "/lzhend\n"
                                    "/zipstart\n"
                                    "unzip $F -d $T\n"
                                    "/zipend\n"
                                    "; start the program\n"
                                    "cd $T\n"
                                    "$C\n"
                                    "del *.sav\n"
                                    "#***\n"
                                    "dir $T\n";

const std::string example_1_batch =
    batch_lines({"@echo off", "lha.exe e c:\\dl\\game.lzh c:\\temp\\$mvtmp1$\\",
                 "c:", "cd \\temp\\$mvtmp1$", "GAME.EXE", "morvide /d *.sav", "C:", "cd \\WORK"});

TEST(WorkedSections, LzhArchive) {
  EXPECT_EQ(emit({}, example_section, "GAME.EXE"), example_1_batch);
}

TEST(WorkedSections, SameSectionForZipArchive) {
  Settings zip{.archive_path = "c:\\dl\\game.zip",
               .lzh = false,
               .zip = true,
               .archiver = "unzip.exe",
               .silent = true,
               .work_dir = "c:\\temp\\$mvtmp2$",
               .saved_cwd = "C:\\"};
  EXPECT_EQ(
      emit(zip, example_section, "GAME.EXE"),
      batch_lines({"@echo off", "unzip.exe c:\\dl\\game.zip -d c:\\temp\\$mvtmp2$ > NUL",
                   "c:", "cd \\temp\\$mvtmp2$", "GAME.EXE", "morvide /d *.sav", "C:", "cd \\"}));
}

TEST(WorkedSections, LhaCommandsForZipArchive) {
  Settings zip{.archive_path = "c:\\dl\\demo.zip",
               .lzh = false,
               .zip = true,
               .archiver = "c:\\bin\\unzip.exe",
               .saved_cwd = "D:\\GAMES\\DEMO"};
  EXPECT_EQ(
      emit(zip, "lha e $F $T\\\n"
                "lha e $F c:\\save\\ *.sav\n"
                "lha e $F readme.txt\n"
                "lha x $F\n"
                "cd c:\\save\n"),
      batch_lines({"@echo off", "c:\\bin\\unzip.exe c:\\dl\\demo.zip  -d c:\\temp\\$mvtmp1$\\",
                   "c:\\bin\\unzip.exe c:\\dl\\demo.zip  *.sav -d c:\\save\\",
                   "c:\\bin\\unzip.exe c:\\dl\\demo.zip readme.txt", "lha x c:\\dl\\demo.zip",
                   "c:", "cd \\save", "D:", "cd \\GAMES\\DEMO"}));
}

TEST(WorkedSections, FileSinkHoldsTheSameBytes) {
  DefFixture fixture(example_section);
  apply(fixture.state, {});
  fixture.state.batch_file.to_memory = false;
  fixture.state.batch_path = fixture.dir / "$MVTMP1$.BAT";
  ASSERT_EQ(emit_section(fixture.state, "GAME.EXE"), FatalError::none);
  write_batch_line(fixture.state.batch_file, "morvide /r c:\\tools\\game.def");
  ASSERT_TRUE(close_batch_sink(fixture.state.batch_file));
  EXPECT_EQ(read_file(fixture.dir / "$MVTMP1$.BAT"),
            example_1_batch + "morvide /r c:\\tools\\game.def\r\n");
}

TEST(BatchSink, AValueThatWouldBreakItsLineBreaksTheBatchFile) {
  // A host name may hold LF (a command line of its own), CR or Ctrl-Z (the end of the
  // file for the interpreter).
  for (std::string value :
       {"c:\\dl\\x\necho injected\n.lzh", "c:\\dl\\x\r.lzh", "c:\\dl\\x\x1a.lzh"}) {
    DefFixture fixture("echo $F\necho next\n");
    apply(fixture.state, {.archive_path = value});
    ASSERT_EQ(emit_section(fixture.state, ""), FatalError::none);
    EXPECT_EQ(fixture.state.batch_file.memory,
              batch_lines({"@echo off", "echo next", "C:", "cd \\WORK"}));
    EXPECT_FALSE(close_batch_sink(fixture.state.batch_file));
  }
}

struct WriterCase {
  const char* name;
  Settings settings;
  std::string def;
  std::vector<std::string> lines; // between "@echo off" and the return lines to C:\WORK
  std::string member_name = "";
};

const Settings zip{
    .archive_path = "c:\\dl\\a.zip", .lzh = false, .zip = true, .archiver = "unzip.exe"};
const Settings neither{.archive_path = "c:\\dl\\a.arc", .lzh = false, .archiver = ""};
const Settings both{.archive_path = "c:\\a.lzh.zip", .zip = true};
const std::string blocks = "/lzhstart\nl\n/lzhend\n/zipstart\nz\n/zipend\nafter\n";
const std::string long_line = "echo " + std::string(145, 'x') + "\n";

std::vector<WriterCase> writer_cases() {
  Settings silent_zip = zip;
  silent_zip.silent = true;
  Settings silent_lzh;
  silent_lzh.silent = true;
  Settings dollar_c_work_dir;
  dollar_c_work_dir.work_dir = "c:\\$C";
  Settings percent;
  percent.archive_path = "c:\\dl\\100%.lzh";
  Settings model_train;
  model_train.archive_path = "c:\\dl\\model train.lzh";
  Settings abcd_work_dir;
  abcd_work_dir.work_dir = "c:\\abcd efg\\$mvtmp1$";
  abcd_work_dir.archiver = "c:\\my del\\lha.exe";
  Settings blank_zip = zip;
  blank_zip.archive_path = "c:\\my dl\\a.zip";
  blank_zip.work_dir = "c:\\my tmp\\$mvtmp1$";
  return {
      {"EndsRightAfterTheHead", {}, "", {}},
      {"FurtherHeadsPassedOver", {}, "#exe=1\n!x\necho x\n", {"echo x"}},
      {"CommentLineEndsTheRun", {}, ";c\n#x\necho y\n", {}},
      {"LzhBlocks", {}, blocks, {"l", "after"}},
      {"ZipBlocks", zip, blocks, {"z", "after"}},
      {"NeitherKindWritesBoth", neither, blocks, {"l", "z", "after"}},
      {"BothKindsSkipBoth", both, blocks, {"after"}},
      {"MarkersIgnoreCase", {}, "/LZHSTART\nl\n/LzhEnd\n/ZIPSTART\nz\n/ZipEnd\n", {"l"}},
      {"MarkerWithBlankIsACommandLine", {}, "/lzhend \n", {"/lzhend "}},
      {"LoneEndMarkersDropped", zip, "/lzhend\n/zipend\nx\n", {"x"}},
      {"HeadBehindMarkerEndsSection", {}, "/lzhend\n#***\necho next\n", {}},
      {"HeadBehindSkippedBlockEndsSection", zip, "/lzhstart\nx\n/lzhend\n#***\necho next\n", {}},
      {"MarkersInAnyOrder",
       zip,
       "/zipend\n/lzhstart\necho skipped\n/lzhend\necho after\n",
       {"echo after"}},
      {"SkippedBlockRunsToEndOfFile", zip, "/lzhstart\necho a\n#***\necho b\n", {}},
      {"MarkerOnLastLine", {}, "echo a\n/lzhstart\n", {"echo a"}},
      {"EmptyAndCommentLinesWriteNothing", {}, "\n;x\n   \n ;x\n", {"   ", " ;x"}},
      {"LastLineWithoutLineEndLosesACharacter", {}, "echo ab", {"echo a"}},
      {"LongLineInPieces",
       neither,
       long_line,
       {"echo " + std::string(93, 'x'), std::string(51, 'x')}},
      {"MacrosUpperCaseOnly", {}, "echo $f $F$F\n", {"echo $f c:\\dl\\game.lzhc:\\dl\\game.lzh"}},
      {"WorkDirHoldingDollarC", dollar_c_work_dir, "echo $T\n", {"echo c:\\A.EXE"}, "A.EXE"},
      {"DollarTFollowedByT", {}, "echo $TT\n", {"echo c:\\temp\\$mvtmp1$T"}},
      {"MemberNameHoldingDollarC", {}, "echo $C$C\n", {"echo A$C.EXEA$C.EXE"}, "A$C.EXE"},
      {"EmptyMemberName", {}, "echo [$C]\n", {"echo []"}},
      {"PercentInMacroValuesDoubled",
       percent,
       "echo $F $C 50%\n",
       {"echo c:\\dl\\100%%.lzh 100%%.EXE 50%"},
       "100%.EXE"},
      {"BlankInMacroValueQuoted", {}, "echo $C\n", {"echo \"MY GAME.EXE\""}, "MY GAME.EXE"},
      {"LhaReplaced", {}, "lha x $F\n", {"lha.exe x c:\\dl\\game.lzh"}},
      {"UpperCaseLhaLeftAlone", {}, "LHA x $F\n", {"LHA x c:\\dl\\game.lzh"}},
      {"FirstLhaReplaced",
       {},
       "c:\\lhatool\\lha x $F\n",
       {"c:\\lha.exetool\\lha x c:\\dl\\game.lzh"}},
      {"SilentLha", silent_lzh, "lha x $F\n", {"lha.exe x c:\\dl\\game.lzh > NUL"}},
      {"LhaWithoutBlankNotReplaced", {}, "echo lha\n", {"echo lha"}},
      {"ZipLhaEWithoutBackslashDestination", zip, "lha e a.zip b\n", {"unzip.exe a.zip b"}},
      {"ZipLhaETwoBlanks", zip, "lha e a.zip  b\\\n", {"unzip.exe a.zip  b\\"}},
      {"ZipLhaENoDestination", zip, "lha e a.zip\n", {"unzip.exe a.zip"}},
      {"ZipDestinationInsideArchiveWord",
       zip,
       "lha e c:\\x\\a.zip c:\\x\\\n",
       {"unzip.exe a.zip c:\\x\\ -d c:\\x\\"}},
      {"ZipEachLineItsOwnDestination",
       zip,
       "lha e a.zip c:\\longer\\\nlha e a.zip c:\\s\\\n",
       {"unzip.exe a.zip  -d c:\\longer\\", "unzip.exe a.zip  -d c:\\s\\"}},
      {"ZipSilentOncePerRule",
       silent_zip,
       "lha e a.zip c:\\d\\ unzip x\n",
       {"unzip.exe a.zip  unzip.exe x > NUL -d c:\\d\\ > NUL"}},
      // A Shift-JIS character whose second byte is 0x5C does not end the word as a directory.
      {"ZipShiftJisSecondByteIsNoBackslash",
       zip,
       "lha e a.zip c:\\\x95\x5c\n",
       {"unzip.exe a.zip c:\\\x95\x5c"}},
      {"ZipShiftJisDirectory",
       zip,
       "lha e a.zip c:\\\x95\x5c\\\n",
       {"unzip.exe a.zip  -d c:\\\x95\x5c\\"}},
      {"ZipUnzipReplaced", zip, "unzip -o $F\n", {"unzip.exe -o c:\\dl\\a.zip"}},
      {"ZipQuotedWordsStayWhole",
       blank_zip,
       "lha e $F $T\\\n",
       {"unzip.exe \"c:\\my dl\\a.zip\"  -d \"c:\\my tmp\\$mvtmp1$\"\\"}},
      {"DeleteAnyCase", {}, "DEL *.BAK\n", {"morvide /d *.BAK"}},
      {"DeleteFoundAnywhere", {}, "echo Model 2 ready\n", {"morvide /d  Model 2 ready"}},
      {"DelWithoutBlank", {}, "del\n", {"del"}},
      {"DeleteBeforeChangeDirectory", {}, "del a & cd b\n", {"morvide /d a & cd b"}},
      {"ChdirUp", {}, "cd ..\n", {"", "cd .."}},
      {"ChdirLeadingBlanksSkipped", {}, "CD  c:\\x\n", {"c:", "cd \\x"}},
      {"ChdirKeepsFinalBackslash", {}, "cd c:\\games\\\n", {"c:", "cd \\games\\"}},
      {"ChdirAlone", {}, "cd \n", {"", "cd "}},
      {"ChdirQuotedWorkDir", blank_zip, "cd $T\n", {"c:", "cd \"\\my tmp\\$mvtmp1$\""}},
      // A double quote the DEF file wrote is its own text: no drive is read inside it.
      {"ChdirOwnQuotedPathAsWritten", {}, "cd \"c:\\games\"\n", {"", "cd \"c:\\games\""}},
      // "del " and "cd " count where the DEF file's text holds them, never inside a value
      // that MORVIDE puts in (no MS-DOS path or name holds a blank).
      {"DeleteNotFoundInsideAValue",
       model_train,
       "lha e $F $T\\\n",
       {"lha.exe e \"c:\\dl\\model train.lzh\" c:\\temp\\$mvtmp1$\\"}},
      {"ChangeDirectoryNotFoundInsideAValue",
       abcd_work_dir,
       "lha x $F $T\n",
       {"c:\\my del\\lha.exe x c:\\dl\\game.lzh \"c:\\abcd efg\\$mvtmp1$\""}},
      {"DeleteInTheDefTextBesideAValue",
       model_train,
       "del $F\n",
       {"morvide /d \"c:\\dl\\model train.lzh\""}},
      {"DeleteNotFoundInsideAMemberName",
       {},
       "$C\n",
       {"\"del c:\\dos\\*.exe\""},
       "del c:\\dos\\*.exe"},
      // Every byte of a value is hidden from the two tests, not only its blanks: a member
      // name ending in "cd" or "del" and the DEF file's own blank make no command.
      {"ValueWithoutBlankFormsNoCommand", {}, "echo $C x\n", {"echo A.CD x"}, "A.CD"},
      {"MemberNameBesideDefBlankFormsNoCommand",
       {},
       "view $C /s\n",
       {"view PHOTO.PCD /s"},
       "PHOTO.PCD"},
  };
}

class WriterTable : public testing::TestWithParam<WriterCase> {};

TEST_P(WriterTable, WritesTheseLines) {
  const WriterCase& c = GetParam();
  std::vector<std::string> expected = {"@echo off"};
  expected.insert(expected.end(), c.lines.begin(), c.lines.end());
  expected.insert(expected.end(), {"C:", "cd \\WORK"});
  EXPECT_EQ(emit(c.settings, c.def, c.member_name), batch_lines(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterTable, testing::ValuesIn(writer_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReturnLines, LeadBackToTheSavedDirectory) {
  struct Case {
    std::string saved_cwd;
    std::vector<std::string> lines;
  };
  for (const Case& c :
       {Case{"C:\\WORK", {"C:", "cd \\WORK"}}, Case{"C:\\", {"C:", "cd \\"}},
        Case{"D:\\A%B", {"D:", "cd \\A%%B"}}, Case{"C:\\MY DIR", {"C:", "cd \\MY DIR"}}}) {
    Settings settings;
    settings.saved_cwd = c.saved_cwd;
    std::vector<std::string> expected = {"@echo off"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(emit(settings, ""), batch_lines(expected)) << c.saved_cwd;
  }
}

TEST(EmitSection, BatchFileThatCannotBeCreated) {
  DefFixture fixture("echo x\n");
  apply(fixture.state, {});
  fixture.state.batch_file.to_memory = false;
  for (std::string path : {fixture.dir / "missing/x.bat", fixture.dir.path}) {
    fixture.state.batch_path = path;
    EXPECT_EQ(emit_section(fixture.state, ""), FatalError::temporary_file) << path;
    EXPECT_FALSE(fixture.state.batch_file.is_open);
  }
}

TEST(ReplaceFirst, ReplacesOnlyTheFirstOccurrence) {
  EXPECT_EQ(replace_first("a-b-c", "-", "+"), "a+b-c");
  EXPECT_EQ(replace_first("lha lha", "lha", "lha.exe"), "lha.exe lha");
  EXPECT_EQ(replace_first("abc", "x", "y"), "abc");
  EXPECT_EQ(replace_first("c:\\x\\a.zip c:\\x\\", "c:\\x\\", ""), "a.zip c:\\x\\");
}

TEST(BatchText, DoublesPercentAndQuotesWordsTheInterpreterWouldSplit) {
  EXPECT_EQ(batch_text("100%"), "100%%");
  EXPECT_EQ(batch_text("a b"), "a b");
  EXPECT_EQ(batch_word("c:\\dl\\game.lzh"), "c:\\dl\\game.lzh");
  EXPECT_EQ(batch_word("c:\\my dl\\50%.lzh"), "\"c:\\my dl\\50%%.lzh\"");
  EXPECT_EQ(batch_word("a\tb"), "\"a\tb\"");
  EXPECT_EQ(batch_word(""), "");
  EXPECT_EQ(batch_word("x|del *.lzh"), "\"x|del *.lzh\"");
  EXPECT_EQ(batch_word("a>b.lzh"), "\"a>b.lzh\"");
  EXPECT_EQ(batch_word("a<b.lzh"), "\"a<b.lzh\"");
  // ',', ';' and '=' separate a batch file's parameters: "$C" stays one word.
  for (const char* name : {"a,b.txt", "a;b.txt", "a=b.txt"})
    EXPECT_EQ(batch_word(name), std::string("\"") + name + "\"");
  // 0x95 0x7C is one Shift-JIS character: its second byte is no pipe.
  EXPECT_EQ(batch_word("c:\\\x95\x7c.lzh"), "c:\\\x95\x7c.lzh");
}

} // namespace
