// The explanation of a generation run by morvide-check, on LZH archives built for the
// purpose and a real ZIP archive, run as a real process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "check_test_support.h"
#include "support/lzh_builder.h"

namespace fs = std::filesystem;

namespace {

bool has_line(const std::string& out, const std::string& line) {
  for (const std::string& l : lines_of(out)) {
    if (l == line)
      return true;
  }
  return false;
}

// A host path as a DOS directory of drive C (the host root): "C:\tmp\x".
std::string dos_of(const std::string& host_path) {
  std::string dos = "C:";
  for (char c : host_path)
    dos += c == '/' ? '\\' : c;
  return dos;
}

struct HeadCase {
  std::string head;
  std::string why;   // what the explanation says of the head on line 3
  std::string batch; // the batch line of the chosen section
};

// Members "A.COM" and "B.TXT", entries "exe", "com" and "txt".
const std::vector<HeadCase> head_cases = {
    {"exe+com=1", "exe+com have 1 member (exe 0, com 1), needs 1: chosen, $C = \"A.COM\"",
     "echo [A.COM]"},
    {"exe+com+txt>1", "exe+com+txt have 2 members (exe 0, com 1, txt 1), needs more than 1: chosen",
     "echo []"},
    {"exe=0", "exe has 0 members, needs 0: chosen", "echo []"},
    {"exe=0,com=1", "exe has 0 members, needs 0; com has 1 member, needs 1: chosen, $C = \"A.COM\"",
     "echo [A.COM]"},
    {"com=1,txt=0", "com has 1 member, needs 1; txt has 1 member, needs 0: not chosen",
     "echo none"},
    {"exe=1", "exe has 0 members, needs 1: not chosen", "echo none"},
    {"exe=2", "exe has 0 members, \"=2\" is no operator: not chosen", "echo none"},
};

class ExplainHead : public testing::TestWithParam<HeadCase> {};

TEST_P(ExplainHead, SaysWhyTheHeadHoldsOrNot) {
  const HeadCase& c = GetParam();
  CheckWorkspace w;
  write_file(w.dir / "game.lzh", lzh_archive({{"A.COM", "x", 0}, {"B.TXT", "y", 0}}));
  write_file(w.def, "*exe,com,txt\n\n#" + c.head + "\necho [$C]\n#***\necho none\n");
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_TRUE(has_line(result.out, "  line 3: #" + c.head + ": " + c.why)) << result.out;
  bool first_chosen = c.batch != "echo none";
  if (!first_chosen) {
    EXPECT_TRUE(has_line(result.out, "  line 5: #***: *** always holds: chosen")) << result.out;
  }
  EXPECT_TRUE(has_line(result.out, std::string("chosen: the section of the head on line ") +
                                       (first_chosen ? "3" : "5")))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "  " + c.batch)) << result.out;
  EXPECT_EQ(result.exit_code, c.head == "exe=2" ? 1 : 0) << result.out;
}

INSTANTIATE_TEST_SUITE_P(MemberSet, ExplainHead, testing::ValuesIn(head_cases),
                         [](const auto& info) { return case_name(info.param.head); });

TEST(Explain, ShowsSettingsMembersCountsHeadsAndTheBatchFile) {
  CheckWorkspace w;
  fs::create_directory(w.tmp + "/$mvtmp1$");
  write_file(w.dir / "game.lzh",
             lzh_archive({{"A.COM", "x", 0}, {"B.TXT", "y", 1}, {"C.DAT", "z", 2}}));
  write_file(w.def, "silent=on\n*exe,com,txt\n\n!setup.lzh\necho s\n#exe=1\n#exe+com=1\n"
                    "lha e $F $T\\\ncd $T\n$C\n#***\n");
  ProcessResult result = w.run({"a.def", "GAME.LZH"}, {{"MORVIDE_DOS", "none"}});
  std::string work_dir = w.tmp + "\\$mvtmp2$";
  std::string cwd = dos_of(w.dir.path);
  EXPECT_EQ(result.out, "settings:\n"
                        "  archive: game.lzh (LZH: the members come from its headers)\n"
                        "  work area: " +
                            w.tmp + "\n  work directory: " + work_dir +
                            " (not created here)\n"
                            "  batch file: " +
                            w.tmp + "\\$mvtmp2$.bat\n" +
                            "  archiver: lha.exe\n"
                            "  silent mode: on\n"
                            "  starting directory: " +
                            cwd + "\n  interpreter (COMSPEC): " + program_path("mvcommand") +
                            "\n"
                            "  capacity: 50\n"
                            "  entries (3): \"exe\", \"com\", \"txt\"\n"
                            "members (3):\n"
                            "  A.COM: counts for \"com\"\n"
                            "  B.TXT: counts for \"txt\"\n"
                            "  C.DAT: no entry\n"
                            "counts:\n"
                            "  \"exe\": 0\n"
                            "  \"com\": 1\n"
                            "  \"txt\": 1\n"
                            "heads examined:\n"
                            "  line 4: !setup.lzh: the archive path does not end with "
                            "\"setup.lzh\": not chosen\n"
                            "  line 6: #exe=1: exe has 0 members, needs 1: not chosen\n"
                            "  line 7: #exe+com=1: exe+com have 1 member (exe 0, com 1), "
                            "needs 1: chosen, $C = \"A.COM\"\n"
                            "chosen: the section of the head on line 7\n"
                            "batch file " +
                            w.tmp + "\\$mvtmp2$.bat:\n" +
                            "  @echo off\n"
                            "  lha.exe e game.lzh " +
                            work_dir + "\\ > NUL\n  \n  cd " + work_dir + "\n  A.COM\n  C:\n  cd " +
                            cwd.substr(2) +
                            "\n  morvide /r a.def\n"
                            "\"$C\" runs on batch line 5: A.COM is an MS-DOS program; "
                            "MORVIDE_DOS=none turns the DOS machine off: it does not run\n");
  EXPECT_EQ(result.exit_code, 0);
}

// The batch file shown is the one the run then writes, byte for byte but for the line
// ends and the indentation.
TEST(Explain, BatchFileIsWhatTheRunWrites) {
  CheckWorkspace w;
  write_file(w.dir / "game.lzh", lzh_archive({{"GAME.EXE", "x", 0}, {"SAVE.DAT", "y", 2}}));
  write_file(w.def, "tmp=" + w.tmp +
                        "\n*exe,dat\n\n#exe=1\n/zipstart\nunzip $F\n/zipend\n"
                        "lha x $F $T\\\ncd $T\ndel *.bak\n$C\n");
  ProcessResult explained = w.run({"a.def", "game.lzh"});
  ASSERT_EQ(explained.exit_code, 0) << explained.out;
  std::string shown = explained.out.substr(explained.out.find("$mvtmp1$.bat:\n") + 14);
  std::string expected;
  for (const std::string& line : lines_of(shown)) {
    if (line.starts_with("  ")) // the batch lines; what "$C" is follows them
      expected += line.substr(2) + "\r\n";
  }
  EXPECT_NE(expected.find("\r\nlha.exe x game.lzh "), std::string::npos) << expected;

  EnvChanges env = w.env();
  env["COMSPEC"] = test_tool_path("record_args");
  ProcessResult run = run_program({program_path("morvide"), "game.lzh", "a.def"}, env, w.dir.path);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(read_file(w.tmp + "/$mvtmp1$.bat"), expected);
}

TEST(Explain, SingleMemberAndExtensionsThatCountOrNot) {
  CheckWorkspace w;
  write_file(w.dir / "game.lzh",
             lzh_archive({{"GAME.EXE", "x", 0}, {"PROG.TAR.GZ", "y", 0}, {"READ.ME", "z", 0}}));
  write_file(w.def, "*com,exe\n*me \n\n#me =1\n#exe=1\n$C\n");
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_TRUE(has_line(result.out, "  GAME.EXE: counts for \"exe\"")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  PROG.TAR.GZ: no entry")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  READ.ME: counts for \"me \"")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  line 4: #me =1: \"me \" has 1 member, needs 1: chosen, "
                                   "$C = \"READ.ME\""))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "  READ.ME")) << result.out;
}

TEST(Explain, MemberOfAnExtensionDeclaredTwiceCountsForBothEntries) {
  CheckWorkspace w;
  write_file(w.dir / "game.lzh", lzh_archive({{"GAME.EXE", "x", 0}}));
  write_file(w.def, "*exe,com\n*EXE\n\n#exe=1\necho [$C]\n");
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_TRUE(has_line(result.out, "  GAME.EXE: counts for \"exe\", \"EXE\"")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  \"exe\": 1")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  \"EXE\": 1")) << result.out;
}

TEST(Explain, ArchiveNameHeadsChooseBeforeAnyMemberList) {
  CheckWorkspace w;
  write_file(w.def, "*exe\n\n!other.lzh\necho o\n!GAME.LZH\necho g\n#***\n");
  // The archive does not exist: an archive-name head never needs it.
  ProcessResult result = w.run({"a.def", "c:\\dl\\game.lzh"});
  EXPECT_TRUE(has_line(result.out, "members: not listed, since the run reaches no condition head"))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "  line 3: !other.lzh: the archive path does not end with "
                                   "\"other.lzh\": not chosen"))
      << result.out;
  EXPECT_TRUE(
      has_line(result.out, "  line 5: !GAME.LZH: the archive path ends with \"GAME.LZH\": chosen"))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "  echo g")) << result.out;
  EXPECT_EQ(result.exit_code, 0);
}

TEST(Explain, ArchiveNameThatFirstOccursBeforeTheEnd) {
  CheckWorkspace w;
  write_file(w.def, "*exe\n\n!game.lzh\necho g\n");
  ProcessResult result = w.run({"a.def", "c:\\game.lzh\\game.lzh"});
  EXPECT_TRUE(has_line(result.out, "  line 3: !game.lzh: \"game.lzh\" first occurs in the "
                                   "archive path before its end: not chosen"))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "no section is chosen: the run writes no batch file, "
                                   "removes its work directory and ends with exit code 0"))
      << result.out;
  EXPECT_EQ(result.exit_code, 0);
}

TEST(Explain, LzhArchiveThatCannotBeOpenedHasNoMembers) {
  CheckWorkspace w;
  write_file(w.def, "*exe\n\n#exe=0\necho none\n");
  ProcessResult result = w.run({"a.def", "missing.lzh"});
  EXPECT_TRUE(has_line(result.out, "members (0):")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  none: the archive cannot be opened, and the run counts no "
                                   "members"))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "  line 3: #exe=0: exe has 0 members, needs 0: chosen"))
      << result.out;
  // The run's warning is a finding at the head where the members are counted.
  EXPECT_TRUE(has_line(result.out, "a.def:3: warning: the archive missing.lzh cannot be opened "
                                   "(No such file or directory): the run counts no members"))
      << result.out;
  EXPECT_EQ(result.exit_code, 1);
}

TEST(Explain, AMemberNameThatDollarCCannotCarryIsAWarning) {
  CheckWorkspace w;
  write_file(w.def, "*txt,exe\n\n#exe=1\necho no\n#txt=1\nsort $C\n");
  const std::pair<const char*, const char*> cases[] = {
      {"-o/x/OUT.TXT", "starts with '-', so a program would take it for an option"},
      {"C:OUT.TXT", "leads out of the work directory (a root, a drive or a \"..\" component)"},
      {"A|B.TXT", "holds a byte that would change the command line (a control byte, '<', '>', "
                  "'|' or '\"', or bytes that are neither UTF-8 nor Shift-JIS)"},
  };
  for (const auto& [name, reason] : cases) {
    write_file(w.dir / "game.lzh", lzh_archive({{name, "x", 1}}));
    ProcessResult result = w.run({"a.def", "game.lzh"});
    EXPECT_TRUE(has_line(result.out, "a.def:5: warning: $C is empty: the member name \"" +
                                         std::string(name) + "\" " + reason))
        << result.out;
    EXPECT_TRUE(has_line(result.out, "  sort ")) << result.out;
    EXPECT_EQ(result.exit_code, 1) << name;
  }
}

TEST(Explain, UndeclaredTermEndsTheRunWithItsFatalError) {
  CheckWorkspace w;
  write_file(w.dir / "game.lzh", lzh_archive({{"A.COM", "x", 0}}));
  write_file(w.def, "*exe,com\n\n#exe=0,xyz=1\necho x\n");
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_TRUE(result.out.starts_with("a.def:3: error: term \"xyz\" names no declared extension"))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "  line 3: #exe=0,xyz=1: exe has 0 members, needs 0; "
                                   "\"xyz\" names no declared extension: the run ends with a "
                                   "fatal error"))
      << result.out;
  EXPECT_TRUE(result.out.ends_with("the run ends with a fatal error, exit code 255: a condition "
                                   "names an extension that is not declared. Its message:\n" +
                                   undeclared_extension_sjis))
      << result.out;
  EXPECT_EQ(result.exit_code, 2);
}

TEST(Explain, FormatErrorIsAFindingAndTheRunsFatalError) {
  CheckWorkspace w;
  write_file(w.def, "*exe\n");
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_TRUE(result.out.starts_with("a.def:1: error: ")) << result.out;
  EXPECT_NE(result.out.find("exit code 255: the DEF file's format is invalid."), std::string::npos)
      << result.out;
  EXPECT_EQ(result.exit_code, 2);
}

TEST(Explain, AllWorkDirectoryNamesTakenStopsTheRun) {
  CheckWorkspace w;
  for (char digit = '1'; digit <= '9'; ++digit)
    fs::create_directory(w.tmp + "/$mvtmp" + digit + "$");
  write_file(w.def, "*exe\n\n#***\n");
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_NE(result.out.find("the run stops before it chooses a section: the work directory "
                            "names \"$mvtmp1$\" to \"$mvtmp9$\" are all taken"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("the temporary file cannot be created"), std::string::npos);
  EXPECT_EQ(result.exit_code, 2);
}

// The run makes the batch file only once it has chosen a section, and a directory of its
// name makes that fail.
TEST(Explain, BatchFileThatCannotBeCreatedStopsTheRun) {
  // A directory in the way of a batch file passes its digit on, as the run does; when no
  // digit is left, the run stops.
  CheckWorkspace w;
  fs::create_directory(w.tmp + "/$mvtmp1$.bat");
  write_file(w.dir / "game.lzh", "");
  write_file(w.def, "*exe\n\n#***\necho x\n");
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_TRUE(has_line(result.out, "  batch file: " + w.tmp + "\\$mvtmp2$.bat")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  @echo off")) << result.out;
  EXPECT_EQ(result.exit_code, 0);

  for (char digit = '2'; digit <= '9'; ++digit)
    fs::create_directory(w.tmp + "/$mvtmp" + digit + "$.bat");
  result = w.run({"a.def", "game.lzh"});
  EXPECT_NE(result.out.find("the run stops before it chooses a section: no digit from 1 to 9 "
                            "has both a free work directory name and a batch file name that "
                            "is no directory"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("exit code 255: the temporary file cannot be created."),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.exit_code, 2);

  EnvChanges env = w.env();
  env["COMSPEC"] = test_tool_path("record_args");
  ProcessResult run = run_program({program_path("morvide"), "game.lzh", "a.def"}, env, w.dir.path);
  EXPECT_EQ(run.exit_code, 255);
}

TEST(Explain, ValueThatWouldBreakItsBatchLineStopsTheRun) {
  CheckWorkspace w;
  write_file(w.def, "*exe\n\n#***\necho $F\n");
  std::string archive = "x\necho injected\n.lzh";
  ProcessResult result = w.run({"a.def", archive});
  EXPECT_NE(result.out.find("the batch file cannot be written"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("exit code 255: the temporary file cannot be created."),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("  @echo off"), std::string::npos) << result.out;
  EXPECT_EQ(result.exit_code, 2);

  EnvChanges env = w.env();
  env["COMSPEC"] = test_tool_path("record_args");
  ProcessResult run = run_program({program_path("morvide"), archive, "a.def"}, env, w.dir.path);
  EXPECT_EQ(run.exit_code, 255);
}

TEST(Explain, AQuoteInTheDefPathStopsTheRun) {
  CheckWorkspace w;
  write_file(w.dir / "a\"b.def", "*exe\n\n#***\n");
  ProcessResult result = w.run({"a\"b.def", "game.lzh"});
  EXPECT_NE(result.out.find("the run stops before it chooses a section: the DEF file's path "
                            "'a\"b.def' holds a double quote"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("exit code 255: the temporary file cannot be created."),
            std::string::npos);
  EXPECT_EQ(result.exit_code, 2);
}

// The private default work area counts only as a real directory: the run refuses a link.
TEST(Explain, DefaultWorkAreaThatIsALinkStopsTheRun) {
  CheckWorkspace w;
  fs::create_directory(w.dir / "elsewhere");
  fs::create_directory_symlink(w.dir / "elsewhere",
                               w.tmpdir + "/morvide-" + std::to_string(geteuid()));
  write_file(w.def, "*exe\n\n#***\necho x\n");
  ProcessResult result = w.run({"a.def", "game.lzh"}, {{"TMP", std::nullopt}});
  EXPECT_NE(result.out.find("the run stops before it chooses a section: the work area"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.exit_code, 2);

  EnvChanges env = w.env();
  env["TMP"] = std::nullopt;
  env["COMSPEC"] = test_tool_path("record_args");
  ProcessResult run = run_program({program_path("morvide"), "game.lzh", "a.def"}, env, w.dir.path);
  EXPECT_EQ(run.exit_code, 255);
}

TEST(Explain, ControlBytesInAMemberNameNeverReachTheOutput) {
  CheckWorkspace w;
  write_file(w.dir / "game.lzh", lzh_archive({{"A\x01\x1b.COM", "x", 0}}));
  write_file(w.def, "*com\n\n#com=1\necho [$C]\n");
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_TRUE(has_line(result.out, "  A\\x01\\x1B.COM: counts for \"com\"")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  line 3: #com=1: com has 1 member, needs 1: chosen, $C is "
                                   "empty: the member name \"A\\x01\\x1B.COM\" is not put into "
                                   "a command line"))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "  echo []")) << result.out;
  EXPECT_EQ(result.out.find('\x01'), std::string::npos);
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
}

// Given an archive, a command word of the chosen section that the interpreter would not
// find: no built-in, program of ours or of PATH, and no member of the archive.
TEST(Explain, CommandThatIsNoMemberOfTheArchive) {
  CheckWorkspace w;
  write_file(w.dir / "game.lzh", lzh_archive({{"GAME.EXE", "MZ", 0}, {"SETUP.BAT", "x", 1}}));
  write_file(w.def, "*exe\n\n#exe=1\nlha e $F $T\\ > NUL\ncd $T\ngame /x\nsetup\ninstal\n"
                    "ls\n$C\n#***\nnosuch\n");
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_EQ(result.out.find("a.def:5"), std::string::npos) << result.out;
  EXPECT_TRUE(result.out.starts_with(
      "a.def:8: warning: \"instal\" is neither a built-in, a program of ours, a program on PATH "
      "nor a member of the archive: the interpreter says \"Bad command or file name\"\n"))
      << result.out;
  // Another section's lines are for other archives.
  EXPECT_EQ(result.out.find("nosuch"), std::string::npos) << result.out;
  EXPECT_EQ(result.exit_code, 1);
}

TEST(Explain, LzhRunCreatesNothing) {
  CheckWorkspace w;
  write_file(w.dir / "game.lzh", lzh_archive({{"A.COM", "x", 0}}));
  write_file(w.def, "*com\n\n#com=1\nlha e $F $T\\\n");
  std::vector<std::string> before = tree_of(w.dir.path);
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(tree_of(w.dir.path), before);
}

bool zip_tools_built() {
  return fs::exists(program_path("mvcommand")) &&
         fs::exists(std::string(MORVIDE_ADAPTER_DIR) + "/unzip");
}

// A ZIP archive made by zip, listed through the interpreter and the unzip adapter into a
// temporary listing file that goes afterwards.
TEST(Explain, ZipRunListsThroughTheListerAndLeavesNothingBehind) {
  if (!zip_tools_built())
    GTEST_SKIP() << "mvcommand or the unzip adapter is not built";
  CheckWorkspace w;
  fs::create_directory(w.dir / "files");
  write_file(w.dir / "files/A.COM", "x");
  write_file(w.dir / "files/a long member name.txt", "y");
  ProcessResult zipped =
      run_program({"/usr/bin/zip", "-q", w.dir / "game.zip", "A.COM", "a long member name.txt"}, {},
                  w.dir / "files");
  ASSERT_EQ(zipped.exit_code, 0) << zipped.err;
  write_file(w.def, "*com,txt\n\n#com=0\necho no\n#txt=1\nunzip $F -d $T\necho [$C]\n");
  std::vector<std::string> before = tree_of(w.dir.path);
  ProcessResult result = w.run({"a.def", "game.zip"});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_TRUE(has_line(result.out, "  listing file: " + w.tmp +
                                       "\\$mvtmp1$\\morvide.tmp (here a temporary file, removed "
                                       "afterwards)"))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "  a long member name.txt: counts for \"txt\"")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  line 5: #txt=1: txt has 1 member, needs 1: chosen, $C = "
                                   "\"a long member name.txt\""))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "  unzip.exe game.zip -d " + w.tmp + "\\$mvtmp1$"))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "  echo [\"a long member name.txt\"]")) << result.out;
  EXPECT_EQ(tree_of(w.dir.path), before);
}

// The listing file is the tool's own: failing to make it is no fatal error of the run.
TEST(Explain, NoTemporaryDirectoryForTheListingIsTheToolsOwnFailure) {
  CheckWorkspace w;
  write_file(w.dir / "game.zip", "not looked at");
  write_file(w.def, "*com\n\n#com=1\necho x\n");
  ProcessResult result = w.run({"a.def", "game.zip"}, {{"TMPDIR", w.dir / "missing"}});
  EXPECT_EQ(result.err, "morvide-check: no temporary directory can be made for the listing "
                        "file, so the run cannot be explained\n");
  EXPECT_TRUE(result.out.starts_with("settings:\n")) << result.out;
  EXPECT_EQ(result.out.find("fatal error"), std::string::npos) << result.out;
  EXPECT_EQ(result.exit_code, 2);
}

TEST(Explain, ZipListerThatWritesNoListingIsTheRunsFatalError) {
  CheckWorkspace w;
  write_file(w.dir / "game.zip", "not looked at");
  write_file(w.def, "*com\n\n#com=1\necho x\n");
  std::vector<std::string> before = tree_of(w.dir.path);
  // No interpreter can be started to run the lister.
  ProcessResult result = w.run({"a.def", "game.zip"}, {{"COMSPEC", w.dir / "no-interpreter"}});
  EXPECT_NE(result.out.find("the listing file cannot be read: the lister \"unzip.exe\" did not "
                            "write it"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("exit code 255: the temporary file cannot be created."),
            std::string::npos);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(tree_of(w.dir.path), before);
}

// A chosen section that runs "$C": what the member is to the interpreter, read from the
// archive without unpacking it, and whether a DOS machine would run an MS-DOS program.
TEST(Explain, SaysWhatTheMemberThatRunsIs) {
  struct Case {
    std::string name;
    std::string content;
    std::optional<std::string> machine; // MORVIDE_DOS
    std::string says;                   // after "$C" runs on batch line 4: NAME
  };
  const std::vector<Case> cases = {
      {"GAME.EXE", "MZ\x90", "/bin/true",
       "is an MS-DOS program; it runs in the DOS machine /bin/true"},
      {"GAME.EXE", "MZ\x90", "none",
       "is an MS-DOS program; MORVIDE_DOS=none turns the DOS machine off: it does not run"},
      {"TINY.COM", "\xb4\x4c\xcd\x21", "/missing/dosbox",
       "is an MS-DOS program; no DOS machine is installed (/missing/dosbox is not found): it "
       "does not run; install dosbox"},
      {"TOOL.EXE",
       "\x7f"
       "ELF\x02",
       "none", "is a host program: unpacked from the archive, it is never started"},
      {"SETUP.BAT", "@echo off\r\n", "none", "is a batch file: it runs in the interpreter"},
      {"DATA.EXE", "plain", "none", "is not a program: \"Bad command or file name\""},
  };
  for (const Case& c : cases) {
    CheckWorkspace w;
    write_file(w.dir / "game.lzh", lzh_archive({{c.name, c.content, 1}}));
    write_file(w.def, "*exe,com,bat\n\n#exe+com+bat=1\nlha e $F $T\\\ncd $T\n$C /x\n");
    ProcessResult result = w.run({"a.def", "game.lzh"}, {{"MORVIDE_DOS", c.machine}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(has_line(result.out, "\"$C\" runs on batch line 5: " + c.name + " " + c.says))
        << result.out;
  }
  // A section that only shows the member says nothing of it.
  CheckWorkspace w;
  write_file(w.dir / "game.lzh", lzh_archive({{"GAME.EXE", "MZ", 1}}));
  write_file(w.def, "*exe\n\n#exe=1\ntype $C\n");
  ProcessResult result = w.run({"a.def", "game.lzh"});
  EXPECT_EQ(result.out.find("\"$C\" runs"), std::string::npos) << result.out;
}

// "lha e" drops an LZH member's stored directory, so a batch line that names "$C" with its
// directory does not find it; the explanation says so, and only then.
TEST(Explain, SaysWhenLhaELosesTheDirectoryOfTheMember) {
  struct Case {
    std::string member;
    std::string unpacking; // the DEF's unpacking line
    std::string use;       // the line that names the member
    bool noted;
  };
  const std::vector<Case> cases = {
      {"DATA\\LIST.DAT", "lha e $F $T\\", "type $C", true},
      {"DATA\\LIST.DAT", "lha E $F $T\\ > NUL", "type $T\\$C", true},
      {"DATA\\LIST.DAT", "LHA.EXE e $F $T\\", "type $C", true},
      {"DATA\\LIST.DAT", "lha x $F $T\\", "type $C", false},
      {"LIST.DAT", "lha e $F $T\\", "type $C", false},
      {"DATA\\LIST.DAT", "lha e $F $T\\", "dir", false},
  };
  for (const Case& c : cases) {
    CheckWorkspace w;
    write_file(w.dir / "game.lzh", lzh_archive({{c.member, "x", 1}}));
    write_file(w.def, "*dat\n\n#dat=1\n" + c.unpacking + "\ncd $T\n" + c.use + "\n");
    ProcessResult result = w.run({"a.def", "game.lzh"});
    EXPECT_NE(result.exit_code, 2) << result.err; // an upper-case LHA is a warning
    EXPECT_EQ(has_line(result.out, "\"$C\" is DATA\\LIST.DAT, but batch line 2 unpacks it "
                                   "without its directory, as LIST.DAT, so batch line 5 does not "
                                   "find it; \"lha x\" keeps the directories"),
              c.noted)
        << c.unpacking << " / " << c.use << "\n"
        << result.out;
  }
}

TEST(Explain, LevelTwoArchiveWithItsNameAfterTheHeaderCrc) {
  CheckWorkspace w;
  write_file(w.def, "*txt\n\n#txt=1\necho one\n#txt>1\necho two\n");
  ProcessResult result = w.run({"a.def", corpus_path("lzh/jlha/docs.lzh")});
  EXPECT_TRUE(has_line(result.out, "members (2):")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  README.TXT: counts for \"txt\"")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  NOTES.TXT: counts for \"txt\"")) << result.out;
  EXPECT_TRUE(has_line(result.out, "chosen: the section of the head on line 5")) << result.out;
  EXPECT_EQ(result.exit_code, 0);
}

} // namespace
