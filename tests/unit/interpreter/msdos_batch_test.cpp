// Batch files where MS-DOS's own reading of a line matters to an installer: the bytes of
// the files they make, their output byte for byte (into a pipe, so with CR LF line ends)
// and the ERRORLEVEL they end with (mvcommand's exit code).
#include "support/command_fixture.h"

namespace {

// Lines that show ERRORLEVEL, as a batch file finds it out: the last of the levels it is at
// least.
std::vector<std::string> shown_level() {
  return {"for %%e in (0 1 4 5) do if errorlevel %%e set L=%%e", "echo %L%"};
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& part : parts)
    lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

struct MsDosCase {
  const char* title;
  std::vector<std::string> lines;
  std::string out;
  int errorlevel;
  std::vector<WorkFile> before = {};
  std::vector<WorkFile> after = {};
  std::optional<std::string> err = {};
};

void PrintTo(const MsDosCase& batch, std::ostream* out) {
  *out << batch.title;
}

class MsDosBatchTest : public CommandTest, public ::testing::WithParamInterface<MsDosCase> {};

TEST_P(MsDosBatchTest, RunsAsMsDosRunsIt) {
  const MsDosCase& batch = GetParam();
  ProcessResult result = run_table_batch(batch.lines, {}, batch.before);
  EXPECT_EQ(result.out, batch.out) << result.err;
  expect_table_end(result, batch.errorlevel, batch.err, batch.after);
}

const MsDosCase msdos_cases[] = {
    {"built-ins and the toolbox end their lines with CR LF in files and pipes",
     {"@echo off", "echo x> F.TXT", "echo y>>F.TXT", "dir /b *.txt > L.LST",
      "find \"x\" F.TXT > G.LST", "sort /r < F.TXT > H.LST", "echo one | find \"one\""},
     "one \r\n",
     0,
     {},
     {{"F.TXT", "x\r\ny\r\n"},
      {"L.LST", "F.TXT\r\nthere.txt\r\n"},
      {"G.LST", "\r\n---------- F.TXT\r\nx\r\n"},
      {"H.LST", "y\r\nx\r\n"}}},
    {"TYPE and COPY pass a file's own bytes",
     {"@echo off", "type LF.TXT > T.LST", "copy LF.TXT C.LST > nul"},
     "",
     0,
     {{"LF.TXT", "a\nb\n"}},
     {{"T.LST", "a\nb\n"}, {"C.LST", "a\nb\n"}}},
    {"SET and ECHO keep trailing blanks; commands that take a path ignore them",
     {"@echo off", "set V=abc   ", "echo [%V%]", "echo x > F.TXT", "echo y  ", "cd sub  ", "cd",
      "cd ..  ", "type there.txt  ", "md new  ", "if exist new\\nul echo made"},
     "[abc   ]\r\ny  \r\nC:\\work\\Sub\r\nxmade\r\n",
     0,
     {},
     {{"F.TXT", "x \r\n"}}},
    {"a program or batch file not found leaves ERRORLEVEL as it was and is named on stderr",
     {"@echo off", "find \"zz\" there.txt > nul", "NOSUCH.EXE", "TPYE there.txt", "missing.bat",
      "if errorlevel 1 echo still 1"},
     "still 1\r\n",
     1,
     {},
     {},
     "Bad command or file name\nmvcommand: NOSUCH.EXE: not found\n"
     "Bad command or file name\nmvcommand: TPYE: not found\n"
     "Bad command or file name\nmvcommand: missing.bat: not found\n"},
    {"a command not found after success leaves ERRORLEVEL 0",
     {"@echo off", "TPYE there.txt"},
     "",
     0,
     {},
     {},
     "Bad command or file name\nmvcommand: TPYE: not found\n"},
    {"IF ERRORLEVEL compares in a byte: 256 is 0, 257 is 1",
     {"@echo off", "find \"zz\" there.txt > nul", "if errorlevel 256 echo 256",
      "if errorlevel 257 echo 257", "if errorlevel 258 echo 258"},
     "256\r\n257\r\n",
     1},
    {"IF with an empty left side is a syntax error",
     {"@echo off", "if %1==x echo no", "if not %1==x echo no", "if \"%1\"==\"\" echo empty"},
     "empty\r\n",
     0,
     {},
     {},
     "Syntax error\nSyntax error\n"},
    {"with ECHO ON each command is shown after a blank line and the prompt",
     {"echo on", "echo hi", "cd sub", "echo there > nul", "prompt $n$g", "ver > nul", "@echo off",
      "echo quiet"},
     "\r\nC:\\work>echo on\r\n\r\nC:\\work>echo hi\r\nhi\r\n\r\nC:\\work>cd sub\r\n"
     "\r\nC:\\work\\Sub>echo there > nul\r\n\r\nC:\\work\\Sub>prompt $n$g\r\n\r\nC>ver > nul\r\n"
     "quiet\r\n",
     0},
    {"DEL *.* and DEL DIRNAME ask; only Y deletes, end of input keeps",
     {"@echo off", "del *.*", "del sub\\*.* < NO.ANS", "if exist sub\\a.txt echo kept",
      "del sub < NOTHING.ANS", "if exist sub\\a.txt echo kept", "del sub < YES.ANS",
      "if not exist sub\\a.txt echo deleted", "del *.dat", "if exist there.txt echo kept"},
     "All files in directory will be deleted!\r\nAre you sure (Y/N)?\r\n"
     "All files in directory will be deleted!\r\nAre you sure (Y/N)?n\r\nkept\r\n"
     "All files in directory will be deleted!\r\nAre you sure (Y/N)?\r\nkept\r\n"
     "All files in directory will be deleted!\r\nAre you sure (Y/N)? y \r\ndeleted\r\nkept\r\n",
     0,
     {{"Sub/A.TXT", "a"},
      {"Sub/B.DAT", "b"},
      {"X.DAT", "x"},
      {"NO.ANS", "n\r\n"},
      {"NOTHING.ANS", ""},
      {"YES.ANS", " y \r\n"}},
     {{"Sub/B.DAT", std::nullopt}, {"X.DAT", std::nullopt}, {"there.txt", "x"}}},
    {"morvide /d deletes without a question",
     {"@echo off", "morvide /d sub\\*.*"},
     "",
     0,
     {{"Sub/A.TXT", "a"}},
     {{"Sub/A.TXT", std::nullopt}}},
    {"XCOPY sets ERRORLEVEL 0, 1, 4 (a file onto itself too) or 5 and says what it read",
     joined({{"@echo off", "xcopy sub\\*.dat out"},
             shown_level(),
             {"xcopy sub\\*.txt out > nul"},
             shown_level(),
             {"xcopy sub out /Q"},
             shown_level(),
             {"xcopy there.txt"},
             shown_level(),
             {"xcopy"},
             shown_level(),
             {"xcopy sub\\*.dat there.txt\\ > nul"},
             shown_level()}),
     "Reading source file(s)...\r\nsub\\A.DAT\r\n        1 File(s) copied\r\n0\r\n1\r\n4\r\n4\r\n"
     "4\r\n5\r\n",
     5,
     {{"Sub/A.DAT", "a"}},
     {{"out/A.DAT", "a"}},
     "File not found - sub\\*.txt\nInvalid switch - /Q\nFile cannot be copied onto itself\n"
     "Required parameter missing\n"
     "Unable to create directory - there.txt\\\n"},
    {"MOVE and ATTRIB set ERRORLEVEL 0 or 1",
     joined({{"@echo off", "move none.txt sub"},
             shown_level(),
             {"move x.dat sub"},
             shown_level(),
             {"attrib none.txt"},
             shown_level(),
             {"attrib +r sub\\x.dat"},
             shown_level()}),
     "1\r\n0\r\n1\r\n0\r\n",
     0,
     {{"X.DAT", "x"}},
     {{"Sub/X.DAT", "x"}},
     "File not found - none.txt\nFile not found - none.txt\n"},
    {"COPY to and from CON, NUL, PRN and AUX; PRN and AUX go nowhere with a note",
     {"@echo off", "copy there.txt con", "copy there.txt nul", "copy there.txt prn",
      "copy there.txt aux", "echo x > prn", "copy nul empty.txt > nul",
      "copy con typed.txt < IN.ANS > nul", "copy prn p.txt > nul", "type con < IN.ANS"},
     "x        1 file(s) copied\r\n        1 file(s) copied\r\n        1 file(s) copied\r\n"
     "        1 file(s) copied\r\nline one\r\nline two\r\n",
     0,
     {{"IN.ANS", "line one\r\nline two\n\x1A"
                 "after\r\n"}},
     {{"empty.txt", ""}, {"typed.txt", "line one\r\nline two\r\n"}, {"p.txt", ""}, {"prn", {}}},
     "mvcommand: PRN: no printer on this host, what goes to it is dropped\n"
     "mvcommand: AUX: no serial port on this host, what goes to it is dropped\n"
     "mvcommand: PRN: no printer on this host, what goes to it is dropped\n"
     "mvcommand: PRN: no printer on this host, nothing comes from it\n"},
    {"messages in MS-DOS's form: COPY lists what it joins or finds, File not found - NAME, RD, "
     "ATTRIB",
     {"@echo off", "copy *.dat out", "copy a.dat+b.dat ab.txt", "copy none.txt x.txt",
      "type none.txt", "rd sub", "attrib a.dat"},
     "A.DAT\r\nB.DAT\r\n        2 file(s) copied\r\na.dat\r\nb.dat\r\n        1 file(s) copied\r\n"
     "        0 file(s) copied\r\nA          C:\\work\\A.DAT\r\n",
     0,
     {{"A.DAT", "a"}, {"B.DAT", "b"}, {"Sub/C.TXT", "c"}, {"out/K.TXT", "k"}},
     {{"out/A.DAT", "a"}, {"out/B.DAT", "b"}, {"ab.txt", "ab\x1A"}},
     "File not found - none.txt\nFile not found - none.txt\nInvalid path, not directory,\n"
     "or directory not empty\n"},
    {"a switch glued to a word is a switch: DIR/B, DIR /W/B SUB, COPY A.TXT/B C.TXT, COPY A B/V",
     {"@echo off", "dir/b sub", "dir /w/b sub", "copy A.TXT/B C.TXT > nul",
      "copy A.TXT+A.TXT/B J.TXT > nul", "copy A.TXT V.TXT/V > nul", "del V.TXT/P < YES.ANS"},
     "ONE.DAT\r\nONE.DAT\r\nC:\\work\\V.TXT,    Delete (Y/N)?y\r\n",
     0,
     {{"Sub/ONE.DAT", "1"},
      {"A.TXT", "a\x1A"
                "b"},
      {"YES.ANS", "y\r\n"}},
     {{"C.TXT", "a\x1A"
                "b"},
      {"J.TXT", "a\x1A"
                "ba\x1A"
                "b"},
      {"V.TXT", {}},
      {"V.TXT/V", {}}},
     ""},
    {"DIR takes /S, /O and /A, titles each block with its full path, and says Invalid switch "
     "for what it does not take",
     {"@echo off", "dir /s /b sub", "dir /b /on sub", "dir /b /a:-d /on", "dir /s sub\\deep",
      "dir d:\\", "dir /x"},
     "C:\\work\\Sub\\ONE.DAT\r\nC:\\work\\Sub\\deep\r\nC:\\work\\Sub\\deep\\TWO.DAT\r\n"
     "deep\r\nONE.DAT\r\n.HIDDEN\r\nMVTEST.BAT\r\nthere.txt\r\n"
     " Directory of C:\\work\\Sub\\deep\r\n\r\n             2  TWO.DAT\r\n        1 file(s)       "
     "       2 bytes\r\n"
     "\r\nTotal files listed:\r\n        1 file(s)              2 bytes\r\n"
     " Directory of D:\\\r\n\r\n         <DIR>  Games\r\n        1 file(s)              0 "
     "bytes\r\n",
     0,
     {{"Sub/deep/TWO.DAT", "22"}, {"Sub/ONE.DAT", "1"}, {".HIDDEN", "h"}},
     {},
     "Invalid switch - /x\n"},
};

INSTANTIATE_TEST_SUITE_P(MsDos, MsDosBatchTest, ::testing::ValuesIn(msdos_cases),
                         [](const auto& info) { return case_name(info.param.title); });

} // namespace
