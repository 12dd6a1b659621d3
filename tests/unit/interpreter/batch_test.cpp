// Batch files as MORVIDE writes them, as DEF authors write them and as archives hold them:
// echo, '@', empty lines, drives, CD, redirection to NUL, the '%' forms, IF, GOTO, CALL,
// chaining, EXIT, FOR, SHIFT, ERRORLEVEL, COPY and REN as MS-DOS runs them, and the end
// that a signal brings.
#include <signal.h>

#include <algorithm>
#include <optional>

#include "platform/ascii_case.h"
#include "support/command_fixture.h"
#include "support/lzh_builder.h"
#include "support/process_watch.h"
#include "support/work_area.h"
#include "support/zip_builder.h"

namespace {

struct BatchCase {
  const char* title;
  std::vector<std::string> lines;
  std::vector<std::string> arguments;
  std::string out; // standard output, each LF written there as CR LF
  int exit_code;
  std::vector<WorkFile> before = {};   // made before the run
  std::vector<WorkFile> after = {};    // checked after it
  std::optional<std::string> err = {}; // standard error, when it matters
  bool host_output = false;            // `out` comes from host programs: LF stays LF
};

void PrintTo(const BatchCase& batch, std::ostream* out) {
  *out << batch.title;
}

class BatchTest : public CommandTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchTest, RunsAsExpected) {
  const BatchCase& batch = GetParam();
  ProcessResult result = run_table_batch(batch.lines, batch.arguments, batch.before);
  EXPECT_EQ(result.out, batch.host_output ? batch.out : dos_lines(batch.out)) << result.err;
  expect_table_end(result, batch.exit_code, batch.err, batch.after);
}

const BatchCase batch_cases[] = {
    {"generated batch file",
     {"@echo off", "echo one", "", "D:", "cd \\GAMES", "echo two > NUL", "C:", "cd \\work", "cd"},
     {},
     "one\nC:\\work\n",
     0},
    {"echo on shows each line, not '@' lines, empty lines or labels",
     {"echo a", "@echo b", "", ":label", "rem quiet"},
     {},
     "\nC:\\work>echo a\na\nb\n\nC:\\work>rem quiet\n",
     0},
    {"ECHO forms",
     {"@echo off", "echo", "ECHO.", "echo  two blanks", "Echo On", "@echo"},
     {},
     "ECHO is off\n\n two blanks\nECHO is on\n",
     0},
    {"drive alone and CD with and without a drive",
     {"@echo off", "d:", "cd", "cd games", "cd", "C:", "cd", "cd D:", "cd ..", "cd"},
     {},
     "D:\\\nD:\\Games\nC:\\work\nD:\\Games\nC:\\\n",
     0},
    {"cd forms: CD.., CD\\, CHDIR",
     {"@echo off", "cd..", "cd", "cd\\work\\sub", "cd", "cd \\", "cd", "CHDIR work", "cd"},
     {},
     "C:\\\nC:\\work\\Sub\nC:\\\nC:\\work\n",
     0},
    {"failed CD and drive change leave ERRORLEVEL and the batch goes on",
     {"@echo off", "cd \\nowhere", "if errorlevel 1 echo cd failed", "q:", "echo next"},
     {},
     "next\n",
     0},
    {"percent forms",
     {"@echo off", "echo %1-%2-%3-%0", "echo 100%% %%1", "echo 50% off"},
     {"a", "b"},
     "a-b--MVTEST.BAT\n100% %1\n50 off\n",
     0},
    {"SET and %NAME%",
     {"@echo off", "set Greeting=hello there", "echo [%GREETING%] [%greeting%] [%NOT_SET_X%]",
      "set GREETING=", "echo [%GREETING%]"},
     {},
     "[hello there] [hello there] []\n[]\n",
     0},
    {"IF == and NOT",
     {"@echo off", "if \"%1\"==\"\" echo empty", "if not a==b echo differ",
      "if x==x if not y==y echo no"},
     {},
     "empty\ndiffer\n",
     0},
    {"IF EXIST: files, wildcards, DIR\\NUL",
     {"@echo off", "if exist THERE.TXT echo file", "if exist *.txt echo pattern",
      "if exist sub\\nul echo directory", "if exist sub echo no",
      "if not exist gone.txt echo gone"},
     {},
     "file\npattern\ndirectory\ngone\n",
     0},
    {"a bad command leaves ERRORLEVEL as it was",
     {"@echo off", "nosuchcommand", "if errorlevel 1 echo no", "find \"zz\" there.txt > nul",
      "nosuchcommand", "if errorlevel 1 echo still 1", "if errorlevel 2 echo no",
      "if not errorlevel 2 echo below 2"},
     {},
     "still 1\nbelow 2\n",
     1},
    {"GOTO forward and back, label case ignored",
     {"@echo off", "goto Start", "echo skipped", ":again", "echo again", "goto :END", ":START",
      "echo start", "goto again", ":end", "echo end"},
     {},
     "start\nagain\nend\n",
     0},
    {"GOTO a missing label ends the batch file",
     {"@echo off", "echo before", "goto nowhere", "echo after"},
     {},
     "before\n",
     0},
    {"EXIT ends the run", {"@echo off", "echo a", "exit", "echo b"}, {}, "a\n", 0},
    {"REM and a label hide what follows, pipes included",
     {"@echo off", "rem echo x | nosuch", ":x | nosuch", "echo done"},
     {},
     "done\n",
     0},
    {"a bad command, then the next line runs",
     {"@echo off", "nosuchprogram arg", "echo next"},
     {},
     "next\n",
     0},
    {"PAUSE and CLS without a terminal",
     {"@echo off", "pause", "cls", "echo after"},
     {},
     "Press any key to continue . . .\nafter\n",
     0},
    {"quotes group words and keep '|' and '>' literal",
     {"@echo off", "echo \"a | b > c\"", "if \"a b\"==\"a b\" echo quoted"},
     {},
     "\"a | b > c\"\nquoted\n",
     0},
    {"FOR over a set: words, ',' ';' '=' separators, wildcards with their directory",
     {"@echo off", "for %%f in (*.TXT) do echo file %%f",
      "for %%x in (a,b;c=d \"e f\") do echo [%%x]",
      "for %%f in (sub\\*.dat nomatch*.*) do echo %%f", "for %%f in () do echo never"},
     {},
     "file there.txt\n[a]\n[b]\n[c]\n[d]\n[e f]\nsub\\ONE.DAT\n",
     0,
     {{"Sub/ONE.DAT", "1"}}},
    {"FOR runs IF in its command; a GOTO ends it; FOR in FOR is refused",
     {"@echo off", "for %%v in (1 2) do if %%v==2 echo two",
      "for %%v in (1) do for %%w in (2) do echo no", "for %%v in (one two) do goto %%v", ":one",
      "echo one", "goto end", ":two", "echo two", ":end"},
     {},
     "two\none\n",
     0},
    {"SHIFT walks the parameters past %9",
     {"@echo off", ":loop", "if \"%1\"==\"\" goto end", "echo %1", "shift", "goto loop", ":end",
      "echo %0"},
     {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
     "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nk\n",
     0},
    {"a batch file named without CALL takes the caller's place",
     {"@echo off", "sub1 x", "echo after"},
     {},
     "in sub1 x\n",
     0,
     {{"SUB1.BAT", "@echo in sub1 %1\r\n"}}},
    {"a chained batch file ends a CALL, and the caller goes on",
     {"@echo off", "call sub1", "echo back"},
     {},
     "in sub1\nin sub2\nback\n",
     0,
     {{"SUB1.BAT", "@echo in sub1\r\n@sub2\r\n@echo never\r\n"},
      {"SUB2.BAT", "@echo in sub2\r\n"}}},
    {"built-ins leave ERRORLEVEL as it was; a program's exit code sets it",
     {"@echo off", "del NONE.TXT", "if errorlevel 1 echo del", "copy none.txt x.txt > nul",
      "if errorlevel 1 echo copy", "cd \\nowhere", "if errorlevel 1 echo cd", "type none.txt",
      "md sub", "if errorlevel 1 echo builtins", "find \"zz\" there.txt > nul",
      "if errorlevel 1 echo not found", "nosuchprogram", "echo a > nul",
      "if errorlevel 1 echo still 1"},
     {},
     "not found\nstill 1\n",
     1},
    {"CALL gives the caller its echo state back",
     {"@echo off", "call s.bat", "echo x"},
     {},
     "\nC:\\work>echo in s\nin s\nx\n",
     0,
     {{"S.BAT", "echo on\r\necho in s\r\n"}}},
    {"',' ';' and '=' separate parameters; quotes group one",
     {"@echo off", "call p.bat a,b;c=d", "call p.bat \"a,b\" c  ,  d"},
     {},
     "[a] [b] [c] [d]\n[a,b] [c] [d] []\n",
     0,
     {{"P.BAT", "@echo [%1] [%2] [%3] [%4]\r\n"}}},
    {"a lone '%' is dropped",
     {"@echo off", "echo 100% sure", "echo end%", "echo 50%% and %1%", "echo %%%"},
     {"v"},
     "100 sure\nend\n50% and v\n%\n",
     0},
    {"labels compare on their first 8 characters",
     {"@echo off", "goto LONGLABEL1", ":LONGLABEL2", "echo second", "goto end", ":LONGLABEL1",
      "echo first", ":end"},
     {},
     "second\n",
     0},
    {"COPY joins with '+': text mode ends at Ctrl-Z and adds one, /B joins the bytes",
     {"@echo off", "copy *.00? P.ALL > nul", "copy A.TXT+B.TXT AB.TXT > nul",
      "copy A.TXT + B.TXT AB3.TXT > nul", "copy /b P.001+P.002 P.ZIP > nul", "copy p.001+ p.002",
      "copy x.txt+y.txt z.txt > nul"},
     {},
     "p.001\np.002\n        1 file(s) copied\n",
     0,
     {{"A.TXT", "aa"}, {"B.TXT", "bb\x1Azz"}, {"P.001", "p1"}, {"P.002", "p2\x1Ay"}},
     {{"P.ALL", "p1p2\x1A"},
      {"AB.TXT", "aabb\x1A"},
      {"AB3.TXT", "aabb\x1A"},
      {"P.ZIP", "p1p2\x1Ay"},
      {"P.001", "p1p2\x1A"},
      {"+", std::nullopt},
      {"z.txt", std::nullopt}}},
    {"COPY NUL makes an empty file (none into a directory)",
     {"@echo off", "copy nul empty.txt", "copy NUL old.txt > nul", "copy nul sub"},
     {},
     "        1 file(s) copied\n        0 file(s) copied\n",
     0,
     {{"OLD.TXT", "old"}},
     {{"empty.txt", ""}, {"OLD.TXT", ""}},
     "File not found - nul\n"},
    {"REN with wildcards in the source and the new name",
     {"@echo off", "ren *.TXT *.BAK", "ren C.DAT *.OLD", "ren LONGNAME.BAK ??X*.?",
      "ren A.BAK B.BAK", "ren none.* *.x"},
     {},
     "",
     0,
     {{"A.TXT", "a"}, {"B.TXT", "b"}, {"C.DAT", "c"}, {"LONGNAME.TXT", "l"}},
     {{"A.BAK", "a"},
      {"B.BAK", "b"},
      {"there.BAK", "x"},
      {"C.OLD", "c"},
      {"LOXGNAME.B", "l"},
      {"A.TXT", std::nullopt},
      {"*.OLD", std::nullopt}}},
    {"no built-in names a file with '*' or '?'",
     {"@echo off", "echo x > *.txt", "md new?", "copy there.txt *.cpy > nul",
      "copy there.txt sub\\?.c > nul"},
     {},
     "",
     0,
     {},
     {{"*.txt", std::nullopt}, {"new?", std::nullopt}, {"there.cpy", "x"}, {"Sub/t.c", "x"}}},
    {"the harmless system commands are built in",
     {"@echo off", "ver", "break on", "break", "verify off", "verify", "prompt $p$g",
      "echo %PROMPT%", "ctty con", "vol", "lh /L:1 echo loaded", "loadhigh echo high",
      "truename there.txt", "truename ..\\work\\sub"},
     {},
     "\nMS-DOS Version 6.22 (mvcommand)\n\nBREAK is on\nVERIFY is off\n$p$g\n\n Volume in drive C "
     "has no label\nloaded\nhigh\nC:\\work\\there.txt\nC:\\work\\Sub\n",
     0},
    {"FIND on standard input and on files: /V /C /N /I, ERRORLEVEL 0, 1 and 2",
     {"@echo off", "echo hello | find \"hello\"", "find \"two\" a.txt", "find /i /n \"two\" A.TXT",
      "find /v /c \"two\" a.txt", "find /c \"o\" < a.txt", "find \"x\" a.txt",
      "if errorlevel 1 echo none", "find \"x\" a.txt missing.txt", "if errorlevel 2 echo error",
      "type a.txt | find /v \"\" | find /c /v \"\""},
     {},
     "hello \n\n---------- A.TXT\nthree two\n\n---------- A.TXT\n[2]Two\n[3]three two\n"
     "---------- A.TXT: 3\n3\n\n---------- A.TXT\nnone\n\n---------- A.TXT\nerror\n4\n",
     0,
     {{"A.TXT", "one\r\nTwo\r\nthree two\r\nlast\x1Ahidden two"}},
     {},
     "File not found - MISSING.TXT\n"},
    {"SORT: standard input or a file, /R, /+N, ASCII case ignored; MORE passes through",
     {"@echo off", "sort < in.txt", "sort /r in.txt", "sort /+2 < in.txt", "type in.txt | more",
      "more < in.txt | sort /R | find \"p\""},
     {},
     "Apple\nbanana\npear\npear\nbanana\nApple\nbanana\npear\nApple\npear\nApple\nbanana\n"
     "pear\nApple\n",
     0,
     {{"IN.TXT", "pear\r\nApple\r\nbanana\r\n"}}},
    {"CHOICE without a terminal takes the /T default or the first key",
     {"@echo off", "choice /c:yn Install", "if errorlevel 2 goto no", "echo yes",
      "choice /C:abc /T:b,5 /N Pick", "if errorlevel 3 goto no", "if errorlevel 2 echo b", ":no",
      "choice /t:x,1"},
     {},
     "Install [Y,N]?Y\nyes\nPickB\nb\n",
     255,
     {},
     {},
     "CHOICE: no terminal to read a key from; taking Y\n"
     "CHOICE: no terminal to read a key from; taking B\n"
     "CHOICE: Timeout default not in specified (or default) choices\n"},
    {"a toolbox command with a '-' word is the host's program",
     {"@echo off", "sort -r < in.txt", "find . -maxdepth 1 -name in.txt"},
     {},
     "pear\nbanana\nApple\n./in.txt\n",
     0,
     {{"in.txt", "pear\nApple\nbanana\n"}},
     {},
     {},
     true},
    {"XCOPY: a pattern or a directory into a target it makes, /S with subdirectories",
     {"@echo off", "xcopy sub\\*.dat out", "xcopy sub out2\\ /s", "xcopy there.txt copy.txt",
      "xcopy sub sub\\deep /s", "xcopy none.* out", "xcopy *.txt out*"},
     {},
     "Reading source file(s)...\nsub\\ONE.DAT\n        1 File(s) copied\n"
     "Reading source file(s)...\nsub\\ONE.DAT\nsub\\deep\\TWO.DAT\nsub\\deep\\x.txt\n"
     "        3 File(s) copied\nReading source file(s)...\nthere.txt\n        1 File(s) copied\n"
     "Reading source file(s)...\n        0 File(s) copied\n",
     4,
     {{"Sub/ONE.DAT", "1"}, {"Sub/deep/TWO.DAT", "2"}, {"Sub/deep/x.txt", "x"}},
     {{"out/ONE.DAT", "1"},
      {"out/TWO.DAT", std::nullopt},
      {"out2/ONE.DAT", "1"},
      {"out2/deep/TWO.DAT", "2"},
      {"out2/deep/x.txt", "x"},
      {"copy.txt", "x"},
      {"out*", std::nullopt}},
     "Cannot perform a cyclic copy\nFile not found - none.*\nInvalid path\n"},
    {"XCOPY acts on found entries: a name holding '\\' and \"..\" is one entry, never copied to",
     {"@echo off", "xcopy sub out\\deep /s"},
     {},
     "Reading source file(s)...\nsub\\ONE.DAT\n        1 File(s) copied\n",
     5,
     {{"../canary.txt", "canary"},
      {"Sub/ONE.DAT", "1"},
      {"Sub/x\\..\\..\\..\\canary.txt", "planted"},
      {"Sub/d\\..\\..\\../canary.txt", "planted"},
      {"out/deep/keep.txt", "k"}},
     {{"../canary.txt", "canary"},
      {"canary.txt", std::nullopt},
      {"out/deep/ONE.DAT", "1"},
      {"out/deep/x\\..\\..\\..\\canary.txt", std::nullopt},
      {"out/deep/d\\..\\..\\..", std::nullopt}},
     "Not copied, its name holds a path separator - sub\\x\\..\\..\\..\\canary.txt\n"
     "Not copied, its name holds a path separator - sub\\d\\..\\..\\..\n"},
    {"found names: FOR hands on none that a path reads otherwise; IF EXIST and ATTRIB take "
     "them as entries",
     {"@echo off", "for %%f in (*.txt) do del %%f", "for %%f in (*.dat) do move %%f",
      "if exist x*.txt echo found", "attrib +r sub\\*.txt", "attrib sub\\*.txt",
      "attrib ..\\canary.txt"},
     {},
     "found\nA    R     C:\\work\\Sub\\y\\..\\..\\..\\canary.txt\nA          C:\\canary.txt\n",
     0,
     {{"../canary.txt", "canary"},
      {"../../d/canary.txt", "canary"},
      {"a.txt", "a"},
      {"d:canary.txt", "planted"},
      {"x\\..\\..\\canary.txt", "planted"},
      {"Sub/y\\..\\..\\..\\canary.txt", "planted"},
      {"b .. .dat", "planted"},
      {"b", "b"}},
     {{"../canary.txt", "canary"},
      {"b", "b"},
      {"../b", std::nullopt},
      {"../../d/canary.txt", "canary"},
      {"a.txt", std::nullopt},
      {"there.txt", std::nullopt},
      {"d:canary.txt", "planted"},
      {"x\\..\\..\\canary.txt", "planted"}},
     ""},
    {"ATTRIB sets and clears read-only (DEL keeps a read-only file); MOVE moves and renames",
     {"@echo off", "attrib +r a.txt", "attrib a.txt", "del a.txt", "attrib -R a.txt",
      "attrib a.txt", "move a.txt sub", "move b.txt c.txt", "move *.dat sub\\*.old",
      "move c.txt sub\\ONE.OLD", "attrib +x a.txt"},
     {},
     "A    R     C:\\work\\a.txt\nA          C:\\work\\a.txt\n",
     1,
     {{"a.txt", "a"}, {"b.txt", "b"}, {"ONE.DAT", "1"}},
     {{"Sub/a.txt", "a"}, {"c.txt", "b"}, {"Sub/ONE.old", "1"}, {"a.txt", std::nullopt}},
     "Access denied\nUnable to move - c.txt\nInvalid switch - +x\n"},
    {"DIR /B: the names alone, as batch files read them back",
     {"@echo off", "dir /b *.txt > list.dat", "for %%f in (*.dat) do type %%f"},
     {},
     "a.txt\nthere.txt\n",
     0,
     {{"a.txt", "a"}}},
};

INSTANTIATE_TEST_SUITE_P(Batches, BatchTest, ::testing::ValuesIn(batch_cases),
                         [](const auto& info) { return case_name(info.param.title); });

TEST_F(CommandTest, BadCommandMessageOnStandardError) {
  // The MS-DOS message, then a line that names the command.
  ProcessResult result = run_batch({"@echo off", "nosuchprogram", "echo next"});
  EXPECT_EQ(result.err, "Bad command or file name\nmvcommand: nosuchprogram: not found\n");
  EXPECT_EQ(result.out, dos_lines("next\n"));
  EXPECT_EQ(result.exit_code, 0); // inside a batch file ERRORLEVEL stays as it was
}

TEST_F(CommandTest, HelpAndVersionOnlyAsTheFirstArgument) {
  ProcessResult help = run_program({program_path("mvcommand"), "--help"}, env, work);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("usage: mvcommand /C LINE...", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  ProcessResult version = run_program({program_path("mvcommand"), "--version"}, env, work);
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("mvcommand (MORVIDE) 1.01\n", 0), 0u) << version.out;
  // After /C it is a word of the command line: a program name that finds nothing.
  EXPECT_EQ(run_command({"--help"}).err,
            "Bad command or file name\nmvcommand: --help: not found\n");
}

TEST_F(CommandTest, CallRunsAnotherBatchFileAndComesBack) {
  write_file(work + "/SUB.BAT", "@echo sub %1 %0\r\n@goto end\r\n@echo no\r\n:end\r\n");
  ProcessResult result =
      run_batch({"@echo off", "call sub.bat first", "echo back", "sub second", "echo never"});
  EXPECT_EQ(result.out, dos_lines("sub first sub.bat\nback\nsub second sub\n")) << result.err;
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(CommandTest, EchoStateComesBackAfterCall) {
  write_file(work + "/QUIET.BAT", "@echo off\r\necho hidden\r\n");
  ProcessResult result = run_batch({"call quiet", "@echo shown"});
  EXPECT_EQ(result.out, dos_lines("\nC:\\work>call quiet\nhidden\nshown\n")) << result.err;
}

TEST_F(CommandTest, ShiftJisSecondBytePipeIsNoPipe) {
  // 0x95 0x7C is one Shift-JIS character; its second byte is '|'. The line is not UTF-8.
  std::string name = "\x95\x7C.TXT";
  ProcessResult result =
      run_batch({"@echo off", "echo \x95\x7Cx", "echo z > " + name, "type " + name});
  EXPECT_EQ(result.out, dos_lines("\x95\x7Cx\nz \n")) << result.err;
  EXPECT_EQ(read_file(work + "/" + name), "z \r\n");
  // In a UTF-8 line the same byte is a pipe.
  result = run_batch({"@echo off", "echo a|nosuchfilter"});
  EXPECT_EQ(result.err, "Bad command or file name\nmvcommand: nosuchfilter: not found\n");
}

TEST_F(CommandTest, ShiftJisLineKeepsItsBytesThroughExpansion) {
  // 0x83 0x5C is one Shift-JIS character whose second byte is '\'.
  ProcessResult result = run_batch({"@echo off", "echo \x83\x5C%%%1"}, {"v"});
  EXPECT_EQ(result.out, dos_lines("\x83\x5C%v\n"));
}

TEST_F(CommandTest, CommandLineFromOneArgumentOrSeveralWords) {
  // The interpreter service hands over the whole line as one argument.
  ProcessResult result = run_command({"echo a  b > NUL"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.exit_code, 0);
  result = run_command({"@echo a"});
  EXPECT_EQ(result.out, dos_lines("a\n"));
  result = run_command({"echo", "a b", "c"});
  EXPECT_EQ(result.out, dos_lines("\"a b\" c\n"));
  result = run_command({"nosuchprogram"});
  EXPECT_EQ(result.exit_code, 1);
  // Words before the switch (the interpreter's directory) are passed over; "/c" works too.
  result = run_program({program_path("mvcommand"), "C:\\DOS", "/c", "echo", "x"}, env, work);
  EXPECT_EQ(result.out, dos_lines("x\n"));
}

TEST_F(CommandTest, BatchFileWhosePathHoldsABlankOrARedirection) {
  // The hand-over names the batch file as the one word after /C.
  for (std::string directory : {"my temp", "t>mp", "a|b", "in<out"}) {
    make_dir("c/" + directory);
    write_file(c_root + "/" + directory + "/RUN.BAT", "@echo ran\r\n");
    ProcessResult result = run_command({"c:\\" + directory + "\\run.bat"});
    EXPECT_EQ(result.out, dos_lines("ran\n")) << result.err;
    EXPECT_EQ(result.exit_code, 0) << directory;
    EXPECT_EQ(directory_names(c_root + "/" + directory), std::vector<std::string>{"RUN.BAT"});
  }
}

TEST_F(CommandTest, DriveAloneExitCodeTellsTheCaller) {
  EXPECT_EQ(run_command({"d:"}).exit_code, 0);
  ProcessResult result = run_command({"Q:"});
  EXPECT_EQ(result.err, "Invalid drive specification\n");
  EXPECT_EQ(result.exit_code, 1);
  // Any other built-in leaves the exit code (ERRORLEVEL) as it was.
  result = run_command({"cd", "\\nowhere"});
  EXPECT_EQ(result.err, "Invalid directory\n");
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(CommandTest, CdToTheWorkDirectoryForms) {
  make_dir("c/temp/$mvtmp1$");
  ProcessResult result = run_batch({"@echo off", "cd \\temp\\$mvtmp1$", "cd",
                                    "cd " + c_root + "/temp\\$MVTMP1$", "cd", "cd ..", "cd"});
  EXPECT_EQ(result.out, dos_lines("C:\\temp\\$mvtmp1$\nC:\\temp\\$mvtmp1$\nC:\\temp\n"))
      << result.err;
}

TEST_F(CommandTest, StandardInputLinesRunWithoutAPrompt) {
  // mvcommand without /C reads its lines from standard input: here from a pipe.
  ProcessResult result = run_batch({"@echo off", "echo echo inner | mvcommand", "echo outer"});
  EXPECT_EQ(result.out, dos_lines("inner \nouter\n")) << result.err;
}

TEST_F(CommandTest, GenerationBatchFileRunsWhatItNamesAsByCall) {
  // The batch file beside the work directory: a batch file named on its lines (and an
  // EXIT inside it) returns to it, so its last lines run.
  env["MORVIDE_WORK_DIR"] = "C:\\TEMP\\$MVTMP1$";
  make_file("c/temp/$mvtmp1$/GO.BAT", "@echo installing %1\r\n@next\r\n@echo never\r\n");
  make_file("c/temp/$mvtmp1$/NEXT.BAT", "@echo next\r\n@exit\r\n@echo never\r\n");
  write_file(c_root + "/temp/$mvtmp1$.bat",
             "@echo off\r\ncd \\temp\\$mvtmp1$\r\ngo now\r\necho clean-up\r\n");
  ProcessResult result = run_command({"C:\\TEMP\\$MVTMP1$.bat"});
  EXPECT_EQ(result.out, dos_lines("installing now\nnext\nclean-up\n")) << result.err;
  EXPECT_EQ(result.exit_code, 0);
  // Any other batch file is replaced by the one it names.
  write_file(c_root + "/temp/OTHER.BAT", "@echo off\r\ncd \\temp\\$mvtmp1$\r\ngo\r\necho no\r\n");
  result = run_command({"C:\\TEMP\\OTHER.BAT"});
  EXPECT_EQ(result.out, dos_lines("installing \nnext\n")) << result.err;
}

TEST_F(CommandTest, NestingDepthIsBounded) {
  // A batch file that calls itself, CALL or chaining through the generation batch file,
  // ends with a message and a non-zero exit code; the generation batch file's last line runs.
  write_file(work + "/SELF.BAT", "@call self\r\n");
  ProcessResult result = run_command({"self"});
  EXPECT_EQ(result.err, "Batch files nested too deeply (more than 200 levels): run ended\n");
  EXPECT_EQ(result.exit_code, 255);
  env["MORVIDE_WORK_DIR"] = "C:\\WORK\\$MVTMP1$";
  write_file(work + "/$MVTMP1$.BAT", "@self\r\n@echo clean-up\r\n");
  result = run_command({"$mvtmp1$.bat"});
  EXPECT_EQ(result.out, dos_lines("clean-up\n"));
  EXPECT_EQ(result.exit_code, 255);
}

TEST_F(CommandTest, PathHoldsDosDirectoriesAndHostLists) {
  // The host's own PATH keeps working; a DOS entry is resolved through the drives, and a
  // program started here gets the host form.
  make_file("c/tools/HELLO.BAT", "@echo hello %1\r\n");
  env["PATH"] = "/usr/bin:/bin";
  ProcessResult result = run_batch({"@echo off", "path", "set PATH=C:\\TOOLS;%PATH%", "path",
                                    "mvcommand /c path", "call hello a", "path ;", "path", "hello",
                                    "path c:\\tools", "hello b", "echo no"});
  EXPECT_EQ(result.out, dos_lines("PATH=/usr/bin:/bin\nPATH=C:\\TOOLS;/usr/bin:/bin\nPATH=" +
                                  c_root + "/tools:/usr/bin:/bin\nhello a\nNo Path\nhello b\n"));
  EXPECT_EQ(result.err, "Bad command or file name\nmvcommand: hello: not found\n");
}

TEST_F(CommandTest, PathDirectoriesOfTheStartComeFirst) {
  // A batch file that puts an unpacked directory in front of PATH does not make its
  // programs stand in for the host's.
  std::string tool = plant_program("bin/tool");
  std::string record = root + "/record.txt";
  env["RECORD_ARGS_FILE"] = record;
  env["PATH"] = root + "/bin";
  make_file("c/work/unpacked/TOOL.BAT", "@echo unpacked\r\n");
  make_file("c/work/unpacked/OTHER.BAT", "@echo other\r\n");
  ProcessResult result =
      run_batch({"@echo off", "set PATH=C:\\WORK\\UNPACKED;%PATH%", "tool", "call other"});
  EXPECT_EQ(result.out, dos_lines("other\n")) << result.err;
  EXPECT_EQ(recorded_lines(record)[0], tool);
}

TEST_F(CommandTest, ArchiveBatchFileStaysWithinTheWorkDirectory) {
  // C: is the host root here; D: is mapped explicitly. The batch file below the work
  // directory (and what it starts) reaches the work directory and D:, nothing else; the
  // caller's own lines keep their reach.
  env["MORVIDE_DRIVES"] = "D=" + d_root;
  env["MORVIDE_WORK_DIR"] = work + "/$mvtmp1$";
  std::string keep = make_file("keep.txt", "precious");
  make_file("d/Games/saved.txt", "from d");
  make_dir("c/work/$mvtmp1$/sub");
  std::string tool = plant_program("bin/tool");
  env["PATH"] = root + "/bin";
  write_file(work + "/$mvtmp1$/INSTALL.BAT",
             "@echo off\r\ndel " + keep + "\r\ntype " + keep + "\r\ncopy " + keep +
                 " sub\r\ncopy d:\\games\\saved.txt sub > nul\r\ncd \\\r\nmd ..\\new\r\n"
                 "echo x > ..\\out.txt\r\nif exist " +
                 keep + " echo seen\r\nset MORVIDE_WORK_DIR=C:\\\r\nfind \"p\" " + keep +
                 "\r\nsort -r sub\\saved.txt\r\ntool\r\nmvcommand /c del " + keep +
                 "\r\necho inside > sub\\in.txt\r\ncd\r\n");
  ProcessResult result =
      run_batch({"@echo off", "cd $mvtmp1$", "call install", "type " + keep, "cd \\", "cd"});
  std::string work_dir = "C:" + work + "/$mvtmp1$";
  std::replace(work_dir.begin(), work_dir.end(), '/', '\\');
  EXPECT_EQ(result.out, dos_lines("        0 file(s) copied\n" + work_dir + "\npreciousC:\\\n"))
      << result.err;
  EXPECT_EQ(result.err, "Access denied\nAccess denied\nAccess denied\nAccess denied\n"
                        "Access denied\nAccess denied\nAccess denied\nAccess denied\n"
                        "Access denied\nFile not found - " +
                            upper_ascii(keep) + "\nAccess denied\nAccess denied\nAccess denied\n");
  EXPECT_EQ(read_file(keep), "precious");
  EXPECT_EQ(read_file(work + "/$mvtmp1$/sub/saved.txt"), "from d");
  EXPECT_EQ(read_file(work + "/$mvtmp1$/sub/in.txt"), "inside \r\n");
  EXPECT_FALSE(path_exists(work + "/new"));
  EXPECT_FALSE(path_exists(work + "/out.txt"));
  EXPECT_FALSE(path_exists(work + "/$mvtmp1$/sub/keep.txt"));
}

TEST_F(CommandTest, ArchiveBatchFileCannotRenameOrRemoveTheRootsOfItsReach) {
  // D: holds the work area and E: reaches it through a link: the work directory, the
  // directories above it and the drives' roots stay where they are; what lies below them
  // is the batch file's to change.
  std::string area = make_dir("d/area");
  std::string work_dir = make_dir("d/area/$mvtmp1$");
  ASSERT_EQ(symlink(area.c_str(), (root + "/alias").c_str()), 0);
  env["MORVIDE_DRIVES"] = *env["MORVIDE_DRIVES"] + ";E=" + root + "/alias";
  env["MORVIDE_WORK_DIR"] = work_dir;
  make_file("d/Games/X.TXT");
  std::string install;
  for (const std::string& line : std::vector<std::string>{
           "@echo off", "ren D:\\AREA moved", "ren D:\\AREA\\$MVTMP1$ moved", "ren . moved",
           "ren E:\\$MVTMP1$ moved", "ren D:\\AR?A moved", "rd D:\\AREA\\$MVTMP1$", "rd D:\\AREA",
           "rd D:\\", "rd E:\\", "move D:\\GAMES\\X.TXT D:\\AREA", "ren D:\\GAMES PLAYED", "md sub",
           "ren sub sub2", "rd sub2", "echo done"})
    install += line + "\r\n";
  write_file(work_dir + "/INSTALL.BAT", install);
  ProcessResult result = run_batch({"@echo off", "d:", "cd \\area\\$mvtmp1$", "call install.bat"});
  EXPECT_EQ(result.out, "done\r\n");
  const std::string four_denials = "Access denied\nAccess denied\nAccess denied\nAccess denied\n";
  // "ren D:\AR?A" finds no file (a pattern renames files only).
  EXPECT_EQ(result.err, four_denials + "Duplicate file name or file not found\n" + four_denials);
  EXPECT_TRUE(path_exists(work_dir + "/INSTALL.BAT"));
  EXPECT_TRUE(path_exists(area + "/X.TXT"));
  EXPECT_TRUE(path_exists(d_root + "/PLAYED"));
  EXPECT_FALSE(path_exists(work_dir + "/sub2"));
}

TEST_F(CommandTest, ArchiveBatchFileReachesNoFurtherThroughOurPrograms) {
  // The adapters act on the paths they are given: started by an archive's batch file, a
  // word outside the reach stops them; within it they work as before. morvide never runs.
  env["MORVIDE_DRIVES"] = "D=" + d_root;
  env["MORVIDE_WORK_DIR"] = work + "/$mvtmp1$";
  std::string keep = make_file("keep.txt", "precious");
  write_file(root + "/OUT.LZH", lzh_archive({{"A.TXT", "a"}}));
  write_file(root + "/OUT.ZIP", zip_archive({{"B.TXT", "b"}}));
  make_dir("c/work/$mvtmp1$");
  write_file(work + "/$mvtmp1$/IN.LZH", lzh_archive({{"C.TXT", "c"}}));
  write_file(work + "/$mvtmp1$/IN.DEF", "*txt\r\n\r\n#***\r\necho run\r\n");
  std::string install;
  for (const std::string& line : std::vector<std::string>{
           "@echo off", "morvide /d " + keep, "if errorlevel 1 echo refused",
           "lha e " + root + "/OUT.LZH", "unzip " + root + "/OUT.ZIP", "lha e IN.LZH " + root + "/",
           "unzip -o IN.LZH -d ..\\made", "morvide IN.LZH IN.DEF", "lha e IN.LZH > NUL"})
    install += line + "\r\n";
  write_file(work + "/$mvtmp1$/INSTALL.BAT", install);
  ProcessResult result = run_batch({"@echo off", "cd $mvtmp1$", "call install.bat"});
  EXPECT_EQ(result.out, dos_lines("refused\n")) << result.err;
  EXPECT_EQ(result.err, "Access denied\nAccess denied\nAccess denied\nAccess denied\n"
                        "Access denied\nAccess denied\n");
  EXPECT_EQ(read_file(keep), "precious");
  EXPECT_FALSE(path_exists(root + "/$mvtmp1$.bat")); // no generation run from the archive
  EXPECT_FALSE(path_exists(work + "/$mvtmp1$/A.TXT"));
  EXPECT_FALSE(path_exists(work + "/$mvtmp1$/B.TXT"));
  EXPECT_FALSE(path_exists(root + "/C.TXT"));
  EXPECT_FALSE(path_exists(work + "/made"));
  EXPECT_EQ(read_file(work + "/$mvtmp1$/C.TXT"), "c");
}

TEST_F(CommandTest, ForAtThePromptTakesASinglePercent) {
  make_file("c/work/A.TXT");
  ProcessResult result = run_command({"for %v in (*.txt x) do echo [%v]"});
  EXPECT_EQ(result.out, dos_lines("[A.TXT]\n[x]\n")) << result.err;
  result = run_command({"for %v in (a) echo no"});
  EXPECT_EQ(result.err, "Syntax error\n");
}

} // namespace

// A batch file is read from the file opened at its first line to its last: a new file put
// in its place meanwhile (the next cycle's batch file of the same name) is not read.
TEST_F(CommandTest, ABatchFileReplacedWhileItRunsIsReadToItsOwnEnd) {
  std::string replacement = "@echo off\r\n";
  for (int i = 0; i < 400; ++i)
    replacement += "echo the new file's line\r\n";
  write_file(work + "/NEW.BAT", replacement);
  std::vector<std::string> lines = {"@echo off", "del mvtest.bat", "copy new.bat mvtest.bat > NUL"};
  // More than a read buffer holds, so the rest must come from the old file itself.
  for (int i = 0; i < 400; ++i)
    lines.push_back("rem the old file's padding line");
  lines.push_back("echo the old file's last line");
  ProcessResult result = run_batch(lines);
  EXPECT_EQ(result.out, dos_lines("the old file's last line\n")) << result.err;
  EXPECT_TRUE(read_file(work + "/mvtest.bat") == replacement); // COPY made it new
}

namespace {

TEST_F(CommandTest, AnEndRequestReachesTheHostProgramAndEndsTheBatchFiles) {
  write_batch({"@echo off", "call INNER.BAT", "echo after"}, "MVTEST.BAT");
  write_batch({"@echo off", "/bin/sleep 30", "echo inner after"}, "INNER.BAT");
  bool program_ended = false;
  ProcessResult result =
      run_program_while({program_path("mvcommand"), "/C", "MVTEST.BAT"}, env, work, [&](int pid) {
        int program = child_process_named(pid, "sleep");
        kill(pid, SIGTERM);
        program_ended = program > 0 && process_ends(program);
      });
  EXPECT_TRUE(program_ended);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.exit_code, 128 + SIGTERM);
}

} // namespace
