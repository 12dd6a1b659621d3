// Batch files as MORVIDE writes them and as DEF authors write them: echo, '@', empty
// lines, drives, CD, redirection to NUL, the '%' forms, IF, GOTO, CALL, EXIT.
#include "command_fixture.h"
#include "support/work_area.h"

namespace {

struct BatchCase {
  const char* title;
  std::vector<std::string> lines;
  std::vector<std::string> arguments;
  std::string out;
  int exit_code;
};

void PrintTo(const BatchCase& batch, std::ostream* out) {
  *out << batch.title;
}

class BatchTest : public CommandTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchTest, RunsAsExpected) {
  const BatchCase& batch = GetParam();
  make_file("c/work/there.txt");
  make_dir("c/work/Sub");
  ProcessResult result = run_batch(batch.lines, batch.arguments);
  EXPECT_EQ(result.out, batch.out) << result.err;
  EXPECT_EQ(result.exit_code, batch.exit_code) << result.err;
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
     "echo a\na\nb\nrem quiet\n",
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
    {"failed CD and drive change set ERRORLEVEL 1 and the batch goes on",
     {"@echo off", "cd \\nowhere", "if errorlevel 1 echo cd failed", "q:", "echo next"},
     {},
     "cd failed\nnext\n",
     1},
    {"percent forms",
     {"@echo off", "echo %1-%2-%3-%0", "echo 100%% %%1", "echo 50% off"},
     {"a", "b"},
     "a-b--MVTEST.BAT\n100% %1\n50% off\n",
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
    {"IF ERRORLEVEL after a bad command",
     {"@echo off", "if errorlevel 1 echo no", "nosuchcommand", "if errorlevel 1 echo level 1",
      "if errorlevel 2 echo no", "if not errorlevel 2 echo below 2"},
     {},
     "level 1\nbelow 2\n",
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
     1},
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
     1},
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
};

INSTANTIATE_TEST_SUITE_P(Batches, BatchTest, ::testing::ValuesIn(batch_cases));

TEST_F(CommandTest, BadCommandMessageOnStandardError) {
  ProcessResult result = run_batch({"@echo off", "nosuchprogram", "echo next"});
  EXPECT_EQ(result.err, "Bad command or file name\n");
  EXPECT_EQ(result.out, "next\n");
  EXPECT_NE(result.exit_code, 0);
}

TEST_F(CommandTest, CallRunsAnotherBatchFileAndComesBack) {
  write_file(work + "/SUB.BAT", "@echo sub %1 %0\r\n@goto end\r\n@echo no\r\n:end\r\n");
  ProcessResult result =
      run_batch({"@echo off", "call sub.bat first", "echo back", "sub second", "echo again"});
  EXPECT_EQ(result.out, "sub first sub.bat\nback\nsub second sub\nagain\n") << result.err;
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(CommandTest, EchoStateHoldsAcrossCall) {
  write_file(work + "/QUIET.BAT", "@echo off\r\n");
  ProcessResult result = run_batch({"call quiet", "echo shown once"});
  EXPECT_EQ(result.out, "call quiet\nshown once\n") << result.err;
}

TEST_F(CommandTest, ShiftJisSecondBytePipeIsNoPipe) {
  // 0x95 0x7C is one Shift-JIS character; its second byte is '|'. The line is not UTF-8.
  std::string name = "\x95\x7C.TXT";
  ProcessResult result =
      run_batch({"@echo off", "echo \x95\x7Cx", "echo z > " + name, "type " + name});
  EXPECT_EQ(result.out, "\x95\x7Cx\nz\n") << result.err;
  EXPECT_EQ(read_file(work + "/" + name), "z\n");
  // In a UTF-8 line the same byte is a pipe.
  result = run_batch({"@echo off", "echo a|nosuchfilter"});
  EXPECT_EQ(result.err, "Bad command or file name\n");
}

TEST_F(CommandTest, ShiftJisLineKeepsItsBytesThroughExpansion) {
  // 0x83 0x5C is one Shift-JIS character whose second byte is '\'.
  ProcessResult result = run_batch({"@echo off", "echo \x83\x5C%%%1"}, {"v"});
  EXPECT_EQ(result.out, "\x83\x5C%v\n");
}

TEST_F(CommandTest, CommandLineFromOneArgumentOrSeveralWords) {
  // The interpreter service hands over the whole line as one argument.
  ProcessResult result = run_command({"echo a  b > NUL"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.exit_code, 0);
  result = run_command({"@echo a"});
  EXPECT_EQ(result.out, "a\n");
  result = run_command({"echo", "a b", "c"});
  EXPECT_EQ(result.out, "\"a b\" c\n");
  result = run_command({"nosuchprogram"});
  EXPECT_EQ(result.exit_code, 1);
  // Words before the switch (the interpreter's directory) are passed over; "/c" works too.
  result = run_program({program_path("mvcommand"), "C:\\DOS", "/c", "echo", "x"}, env, work);
  EXPECT_EQ(result.out, "x\n");
}

TEST_F(CommandTest, BatchFileWhosePathHoldsABlankOrARedirection) {
  // The hand-over names the batch file as the one word after /C.
  for (std::string directory : {"my temp", "t>mp", "a|b", "in<out"}) {
    make_dir("c/" + directory);
    write_file(c_root + "/" + directory + "/RUN.BAT", "@echo ran\r\n");
    ProcessResult result = run_command({"c:\\" + directory + "\\run.bat"});
    EXPECT_EQ(result.out, "ran\n") << result.err;
    EXPECT_EQ(result.exit_code, 0) << directory;
    EXPECT_EQ(directory_names(c_root + "/" + directory), std::vector<std::string>{"RUN.BAT"});
  }
}

TEST_F(CommandTest, DriveAloneExitCodeTellsTheCaller) {
  EXPECT_EQ(run_command({"d:"}).exit_code, 0);
  ProcessResult result = run_command({"Q:"});
  EXPECT_EQ(result.err, "Invalid drive specification\n");
  EXPECT_EQ(result.exit_code, 1);
  result = run_command({"cd", "\\nowhere"});
  EXPECT_EQ(result.err, "Invalid directory\n");
  EXPECT_EQ(result.exit_code, 1);
}

TEST_F(CommandTest, CdToTheWorkDirectoryForms) {
  make_dir("c/temp/$mvtmp1$");
  ProcessResult result = run_batch({"@echo off", "cd \\temp\\$mvtmp1$", "cd",
                                    "cd " + c_root + "/temp\\$MVTMP1$", "cd", "cd ..", "cd"});
  EXPECT_EQ(result.out, "C:\\temp\\$mvtmp1$\nC:\\temp\\$mvtmp1$\nC:\\temp\n") << result.err;
}

TEST_F(CommandTest, StandardInputLinesRunWithoutAPrompt) {
  // mvcommand without /C reads its lines from standard input: here from a pipe.
  ProcessResult result = run_batch({"@echo off", "echo echo inner | mvcommand", "echo outer"});
  EXPECT_EQ(result.out, "inner\nouter\n") << result.err;
}

} // namespace
