// The lint of morvide-check on small DEF files, one a finding, run as a real process.
#include <gtest/gtest.h>

#include <algorithm>

#include "check_test_support.h"

namespace {

struct Expected {
  int line;
  std::string severity; // "error" or "warning"
  std::string text;     // a part of the finding's text
};

struct LintCase {
  std::string name;
  std::string def;
  std::vector<Expected> findings;
};

const std::string long_command = "echo " + std::string(120, 'x') + "\n";

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i)
    all += text;
  return all;
}

const std::vector<LintCase> lint_cases = {
    {"FormatErrorBeforeAnyExtensionLine",
     "tmp=c:\\work\n; only comments here\n",
     {{2, "error", "the file ends before its first extension line"}}},
    {"FormatErrorWithoutClosingLine",
     "; header\n*exe,com\n",
     {{2, "error", "without a closing line"}}},
    {"SectionHeadTakenAsClosingLine",
     "*exe\n#exe=1\necho x\n",
     {{2, "warning", "section head read as the closing line and dropped"}}},
    {"ExtensionLineTakenAsClosingLineWhenTheTableIsFull",
     "maxexps=1\n*exe\n*com\n\n#***\n",
     {{3, "warning",
       "extension line read as the closing line and dropped: the capacity of 1 entry "
       "is used up"}}},
    {"ExtensionLineAfterTheTableIsFull",
     "maxexps=2\n*exe,com\n\n*txt\n#***\n",
     {{4, "warning", "extension line after the extension table is full is passed over"}}},
    {"ExtensionLineAfterTheClosingLine",
     "*exe\n\n*com\n#***\n",
     {{3, "warning", "extension line after the closing line on line 2 is passed over"}}},
    {"ShortExtensionsOnTheFirstExtensionLine",
     "*c  ,exe\n\n#***\n",
     {{1, "warning",
       "extensions shorter than three characters (\"c\") lose their padding on "
       "the first extension line, whose spaces are removed: the line declares "
       "\"c,e\"; put them on a further extension line, padded with spaces "
       "(\"*c  \")"}}},
    {"UnpaddedExtensionOnAFurtherLine",
     "*exe\n*h,lzh\n\n#***\n",
     {{2, "warning",
       "extension \"h\" is not three characters long, and not padded with "
       "spaces (\"h  \"): the line declares \"h,l\""}}},
    {"CommaWithoutExtensionOnTheFirstExtensionLine",
     "*exe,com,\n\n#***\n",
     {{1, "warning",
       "a ',' with no extension behind it: the line declares \"exe\", \"com\", \"\""}}},
    {"CommaWithoutExtensionOnAFurtherLine",
     "*exe\n*com,\n\n#***\n",
     {{2, "warning", "a ',' with no extension behind it: the line declares \"com\", \"\\x0A\""}}},
    {"ExtensionDeclaredTwice",
     "*exe,com\n*c  ,EXE\n\n#***\n",
     {{2, "warning", "extension \"EXE\" is declared twice (also \"exe\" on line 1)"}}},
    {"TermThatNamesNoEntry",
     "*exe,com\n\n#com=1,xyz=0\necho x\n",
     {{3, "error", "term \"xyz\" names no declared extension"}}},
    {"UnpaddedTermOfAShortEntry",
     "*exe\n*c  \n\n#c=1\necho $C\n",
     {{4, "error",
       "\"c  \" is declared, and a condition names it with its padding: write "
       "\"#c  =1\""}}},
    {"ConditionCutInsideATerm",
     "*exe\n\n#ex\necho x\n",
     {{3, "error", "the condition ends inside the term \"ex\""}}},
    {"ConditionHeadWithoutCondition",
     "*exe\n\n#\necho x\n",
     {{3, "error", "condition head without a condition"}}},
    {"ControlByteInATermIsShownEscaped",
     "*exe\n\n#e\x01x=1\necho x\n",
     {{3, "error", "term \"e\\x01x\" names no declared extension"}}},
    {"OperatorThatIsNoneOfTheFour",
     "*exe\n\n#exe=2\necho x\n",
     {{3, "warning", "\"=2\" after \"exe\" is no operator: the condition never holds"}}},
    {"OperatorThatIsNoneOfTheFourWithADeclaredTerm",
     "*exe,txt\n\n#txt=2\necho a\n#exe<1\necho b\n#exe=1,txt=3\necho c\n",
     {{3, "warning", "\"=2\" after \"txt\" is no operator"},
      {5, "warning", "\"<1\" after \"exe\" is no operator"},
      {7, "warning", "\"=3\" after \"txt\" is no operator"}}},
    {"OperatorThatRunsOnIsReadAsItsFirstTwoCharacters",
     "*exe,com\n\n#exe>10\necho a\n#exe=1+com=1\necho b\n#exe=1 one\n#com=0;none\necho c\n",
     {{3, "warning",
       "\">1\" ends the condition, and \"0\" right behind it is not read: the head holds as "
       "\"#exe>1\" does"},
      {5, "warning", "\"=1\" ends the condition, and \"+com=1\" right behind it is not read"}}},
    {"ClauseBehindABlankIsNotRead",
     "*exe,com\n\n#exe=1 ,com=0\necho a\n#exe=0  +com=1\necho b\n#com>1 , see below\n",
     {{3, "warning",
       "the condition ends at the blank behind \"=1\", and \",com=0\" is not read: the head "
       "holds as \"#exe=1\" does"},
      {5, "warning", "and \"+com=1\" is not read"},
      {7, "warning", "and \", see below\" is not read"}}},
    {"TermWrittenTwiceIsOneFinding",
     "*exe\n\n#xyz+xyz=1\necho x\n",
     {{3, "error", "term \"xyz\" names no declared extension"}}},
    {"ArchiveNameHeadAfterTheFirstConditionHead",
     "*exe\n\n#exe=1\necho a\n!game.lzh\necho b\n",
     {{5, "warning",
       "archive-name head after the first condition head (line 3) is never "
       "tested"}}},
    {"CommentLineBetweenTwoHeads",
     "*exe\n\n#exe=1\n; run it\n#exe=0\necho x\n",
     {{4, "warning",
       "comment line between the heads on lines 3 and 5 ends the first head's "
       "section, whose command block then holds no command"}}},
    {"BlankOrEmptyLinesBetweenTwoHeads",
     "*exe\n\n#exe=1\n  \t\n#exe=0\necho x\n#exe>1\n\n/zipend\n#***\necho y\n",
     {{4, "warning", "line between the heads on lines 3 and 5 ends the first head's section"},
      {8, "warning", "lines between the heads on lines 7 and 10 end the first head's section"}}},
    {"StartMarkerWithoutEndMarker",
     "*exe\n\n#***\n/lzhstart\nlha x $F\n",
     {{4, "warning", "\"/lzhstart\" has no \"/lzhend\" in its section: for a ZIP archive"}}},
    {"MarkerWithTrailingBlanks",
     "*exe\n\n#***\n/zipstart\necho x\n/zipend \n/zipend\n",
     {{6, "warning", "\"/zipend \" with blanks after it is no block marker"}}},
    {"MacrosInLowerCase",
     "*exe\n\n#***\necho $f $t $c\n",
     {{4, "warning", "\"$f\" is no macro: macros are written in upper case (\"$F\")"},
      {4, "warning", "\"$t\" is no macro"},
      {4, "warning", "\"$c\" is no macro"}}},
    {"ArchiverCommandInUpperCase",
     "*exe\n\n#***\nLHA x $F\n",
     {{4, "warning", "\"LHA\" is not rewritten for the configured archiver"}}},
    {"ArchiverCommandWithoutABlank",
     "*exe\n\n#***\nlha.exe x $F\nunzip\n",
     {{4, "warning", "\"lha.exe\" is not rewritten for the configured archiver"},
      {5, "warning", "\"unzip\" is not rewritten for the configured archiver"}}},
    {"ArchiverReplacedElsewhereInTheLine",
     "*exe\n\n#***\nc:\\lhatool\\lha x $F\necho lhasa; lha x $F\n",
     {{4, "warning", "in place of the \"lha\" inside \"c:\\lhatool\\lha\""},
      {5, "warning",
       "in place of the first \"lha\" of the line, at column 6, not in place of "
       "this one"}}},
    {"ArchiverCommandInsideTheNameOfAnotherProgram",
     "*exe\n\n#***\npkunzip $F\ngunzip -d x.gz\nunzipper $F\n",
     {{4, "warning", "in place of the \"unzip\" inside \"pkunzip\", and keeps the rest"},
      {5, "warning", "in place of the \"unzip\" inside \"gunzip\""}}},
    {"DeleteOrDirectoryChangeInsideALine",
     "*exe\n\n#***\necho Model 2 ready\nif exist x del x\necho abcd x\n",
     {{4, "warning",
       "\"del \" at column 8 makes the writer turn the whole line into "
       "\"morvide /d \" and the text from its fifth character on: \"morvide /d  "
       "Model 2 ready\""},
      {5, "warning", "\"del \" at column 12"},
      {6, "warning",
       "\"cd \" at column 8 makes the writer turn the whole line into a drive "
       "line"}}},
    // The writer looks for the two commands in the DEF file's own text only: a macro's
    // letters, like the value that takes their place, never form them.
    {"DeleteOrDirectoryChangeBesideAMacro",
     "*exe\n\n#***\nview $C /s\necho $Cd x\necho x cd $T\n",
     {{6, "warning", "\"cd \" at column 8 makes the writer turn the whole line"}}},
    {"SectionAfterAlwaysHead",
     "*exe\n\n#***\necho a\n#exe=1\necho b\n",
     {{5, "warning",
       "this section can never be chosen: the head \"#***\" on line 3 always "
       "holds before it"}}},
    // A word a letter or two from a built-in or an adapter; the programs of PATH, a path
    // and a macro are left alone.
    {"MisspeltCommandWords",
     "*exe\n\n#***\ntpye $C\nunzpi $F\nls -l\nC:\\TOOLS\\TPYE.EXE\n$C\nechoo x\n",
     {{4, "warning",
       "\"tpye\" is neither a built-in nor a program of ours or on PATH: did you mean TYPE?"},
      {5, "warning",
       "\"unzpi\" is neither a built-in nor a program of ours or on PATH: did you "
       "mean unzip?"},
      {9, "warning", "did you mean ECHO?"}}},
    {"LineLongerThan99Bytes",
     "*exe\n\n#***\n" + long_command,
     {{4, "warning", "line is longer than 99 bytes"}}},
    // 50 Shift-JIS characters after six bytes: the cut after byte 99 splits the 47th.
    {"CutInsideAShiftJisCharacter",
     "*exe\n\n#***\necho  " + repeated("\x82\xa0", 50) + "\n",
     {{4, "warning", "line is longer than 99 bytes"},
      {4, "warning", "the cut after byte 99 falls inside a Shift-JIS character"}}},
    // Three bytes a character after five: the cut after byte 99 splits the 32nd.
    {"CutInsideAUtf8Character",
     "*exe\n\n#***\necho " + repeated("\xe3\x81\x82", 40) + "\n",
     {{4, "warning", "line is longer than 99 bytes"},
      {4, "warning", "the cut after byte 99 falls inside a UTF-8 character"}}},
    {"CutBetweenTwoCharacters",
     "*exe\n\n#***\necho " + repeated("\x82\xa0", 50) + "\n",
     {{4, "warning", "line is longer than 99 bytes"}}},
    {"SectionHeadInTheHeader",
     "#exe=1\n*exe\n\n#***\n",
     {{1, "warning", "section head in the header is ignored"}}},
    {"LastLineWithoutLineEnd",
     "*exe\n\n#***\ndir $T",
     {{4, "warning",
       "the last line has no line end: the run removes its last character "
       "(\"T\")"}}},
};

class Lint : public testing::TestWithParam<LintCase> {};

TEST_P(Lint, ReportsTheFinding) {
  const LintCase& c = GetParam();
  CheckWorkspace w;
  write_file(w.def, c.def);
  ProcessResult result = w.run({"a.def"});
  std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), c.findings.size()) << result.out;
  int expected_code = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Expected& e = c.findings[i];
    std::string prefix = "a.def:" + std::to_string(e.line) + ": " + e.severity + ": ";
    EXPECT_TRUE(lines[i].starts_with(prefix)) << lines[i];
    EXPECT_NE(lines[i].find(e.text), std::string::npos) << lines[i];
    if (e.severity == "error")
      expected_code = 2;
  }
  EXPECT_EQ(result.exit_code, expected_code);
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Findings, Lint, testing::ValuesIn(lint_cases),
                         [](const testing::TestParamInfo<LintCase>& info) {
                           return info.param.name;
                         });

// A byte order mark before the first line, as some editors save UTF-8: the run reads the
// file without it, and the lint says so as a note only.
TEST(LintNote, AByteOrderMarkIsSkippedAndNoted) {
  CheckWorkspace w;
  write_file(w.def, "\xEF\xBB\xBF*txt\n\n#***\necho read\n");
  ProcessResult result = w.run({"a.def"});
  EXPECT_EQ(result.out, "a.def:1: note: the file begins with a UTF-8 byte order mark (EF BB BF), "
                        "which the run skips: those bytes are no text of the file\n");
  EXPECT_EQ(result.exit_code, 0);
  EnvChanges env = w.env();
  env["COMSPEC"] = test_tool_path("record_args");
  ProcessResult run = run_program({program_path("morvide"), "game.lzh", "a.def"}, env, w.dir.path);
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(read_file(w.tmp + "/$mvtmp1$.bat").find("\r\necho read\r\n"), std::string::npos);
}

// The example DEF file of the format's description, which uses every kind of line well.
TEST(LintClean, WellFormedFileHasNoFindings) {
  CheckWorkspace w;
  write_file(w.def, "; archive actions\nTMP = C:\\WORK\nmaxexps=20\nsilent on\n"
                    "*lzh,exe,com,txt\n*c  ,h  ,doc\n\n!setup.lzh\ncd $T\n#exe=1\n#com=1\n"
                    "cd $T\n$C\n#txt>1\n/lzhstart\nlha v $F\n/lzhend\n#***\ndir $T\n");
  ProcessResult result = w.run({w.def});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.exit_code, 0);
}

TEST(LintClean, FindingsNameTheDefArgumentAsGiven) {
  CheckWorkspace w;
  write_file(w.def, "*exe\n\n#***\nLHA x $F\n");
  ProcessResult result = w.run({"./a.def"});
  EXPECT_TRUE(result.out.starts_with("./a.def:4: warning: ")) << result.out;
}

TEST(LintClean, ARepeatedFindingIsReportedOnceWithItsCount) {
  CheckWorkspace w;
  std::string def = "*exe\n\n#***\n";
  for (int i = 0; i < 10000; ++i)
    def += "LHA x $F\n";
  write_file(w.def, def);
  ProcessResult result = w.run({"a.def"});
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
  EXPECT_TRUE(result.out.starts_with("a.def:4: warning: ")) << result.out;
  EXPECT_TRUE(result.out.ends_with(" (found on 9999 more lines, the last on line 10003)\n"))
      << result.out;
  EXPECT_EQ(result.exit_code, 1);
}

TEST(LintClean, DefFileThatCannotBeOpenedIsTheRunsFatalError) {
  CheckWorkspace w;
  ProcessResult result = w.run({"missing.def"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.out.find("the DEF file cannot be opened"), std::string::npos) << result.out;
  // The run's own message, in Shift-JIS: "ERROR:DEF" and its katakana.
  EXPECT_NE(result.out.find("ERROR:DEF\xcc\xa7\xb2\xd9"), std::string::npos) << result.out;
}

} // namespace

TEST(CheckOptions, HelpAndVersionAreNoDefFiles) {
  CheckWorkspace w;
  ProcessResult help = w.run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("usage: morvide-check DEF [ARCHIVE]\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("morvide-def(5)"), std::string::npos);
  EXPECT_EQ(help.err, "");
  ProcessResult version = w.run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("morvide-check (MORVIDE) 1.01\n", 0), 0u) << version.out;
  // Anywhere else it is an argument as any other: a DEF file that cannot be opened.
  EXPECT_EQ(w.run({"--help", "x.lzh"}).exit_code, 2);
}
