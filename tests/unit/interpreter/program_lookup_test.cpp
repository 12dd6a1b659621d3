// Finding programs and what they get: trusted directories before the current one, the
// adapters never shadowed, host paths for host programs, words as written for ours.
#include <filesystem>

#include "support/command_fixture.h"

namespace {

class ProgramTest : public CommandTest {
protected:
  std::string record;
  std::string path_dir; // the first PATH directory
  std::string tool;     // a recording host program in it

  void SetUp() override {
    CommandTest::SetUp();
    record = root + "/record.txt";
    path_dir = make_dir("path1");
    tool = plant_program("path1/tool");
    env["RECORD_ARGS_FILE"] = record;
    env["PATH"] = path_dir + ":" + make_dir("path2") + ":/usr/bin:/bin";
  }
};

TEST_F(ProgramTest, PlantedFilesNeverShadowTheAdapters) {
  std::filesystem::copy_file(corpus_path("lzh/lha213/subdir.lzh"), work + "/game.lzh");
  for (const char* name : {"lha", "lha.exe", "LHA.EXE", "unzip", "unzip.exe"})
    plant_program("c/work/" + std::string(name));
  plant_program("path1/lha");
  for (const char* command : {"lha l game.lzh", "lha.exe l game.lzh", "LHA.EXE L GAME.LZH"}) {
    ProcessResult result = run_command({command});
    EXPECT_NE(result.out.find("SUBDIR/SUBDIR2/HELLO.TXT"), std::string::npos) << command;
    EXPECT_EQ(result.exit_code, 0) << result.err;
  }
  ProcessResult result = run_command({"unzip.exe -l game.lzh"}); // not a ZIP: unzip says so
  EXPECT_NE((result.out + result.err).find("game.lzh is not a ZIP archive"), std::string::npos)
      << result.out << result.err;
  EXPECT_FALSE(path_exists(record));
}

TEST_F(ProgramTest, RelativePathEntriesNeverPutTheCurrentDirectoryFirst) {
  // "." and "bin" in PATH name the current directory and one below it: an archive's
  // members there stand in neither for host programs nor for what the adapters run.
  std::filesystem::copy_file(corpus_path("lzh/lha213/subdir.lzh"), work + "/game.lzh");
  for (const char* name : {"sort", "lhasa", "unzip", "bin/sort", "bin/lhasa"})
    plant_program("c/work/" + std::string(name));
  env["PATH"] = ".:bin::" + path_dir + ":/usr/bin:/bin";
  ProcessResult result =
      run_batch({"@echo off", "echo b | sort", "lha l game.lzh", "unzip -v", "tool"});
  EXPECT_NE(result.out.find("b \r\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("SUBDIR/SUBDIR2/HELLO.TXT"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("over libzip"), std::string::npos) << result.out;
  EXPECT_EQ(result.err, "");
  // Only the PATH directory's tool ran.
  EXPECT_EQ(recorded_lines(record), (std::vector<std::string>{tool, "MORVIDE_DRIVE=C"}));
}

TEST_F(ProgramTest, LookupOrderAndExtensions) {
  plant_program("path2/tool");     // a later PATH directory
  plant_program("c/work/tool");    // the current directory comes last
  plant_program("c/work/cwdonly"); // found only there
  plant_program("c/work/Sub/prog.exe");
  make_file("c/work/GAME.EXE", "data"); // unpacked, neither executable nor an MS-DOS program
  write_file(work + "/LOCAL.BAT", "@echo local batch %1\r\n");
  ProcessResult result = run_batch({"@echo off", "tool", "TOOL", "cwdonly", "sub\\PROG",
                                    "c:\\work\\sub\\prog.EXE", "game.exe", "local x"});
  EXPECT_EQ(result.out, dos_lines("local batch x\n"));
  EXPECT_EQ(result.err, "Bad command or file name\nmvcommand: game.exe: not found\n");
  std::vector<std::string> lines = recorded_lines(record);
  std::vector<std::string> programs;
  for (size_t i = 0; i < lines.size(); i += 2)
    programs.push_back(lines[i]);
  EXPECT_EQ(programs, (std::vector<std::string>{tool, tool, work + "/cwdonly",
                                                work + "/Sub/prog.exe", work + "/Sub/prog.exe"}));
}

TEST_F(ProgramTest, UnpackedProgramWithADosExtensionIsNotAPathProgram) {
  // PATH holds "tool" and "install"; the archive held TOOL.EXE and INSTALL.BAT. A name
  // with its DOS extension is the member's; a PATH program is found by its own name.
  plant_program("path2/install");
  plant_program("c/work/TOOL.EXE");
  write_file(work + "/INSTALL.BAT", "@echo installing %1\r\n");
  ProcessResult result = run_batch({"@echo off", "TOOL.EXE", "call INSTALL.BAT now", "install"});
  EXPECT_EQ(result.out, dos_lines("installing now\n")) << result.err;
  std::vector<std::string> lines = recorded_lines(record);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], work + "/TOOL.EXE");
  EXPECT_EQ(lines[2], root + "/path2/install");
}

TEST_F(ProgramTest, HostProgramsGetHostPaths) {
  make_file("c/work/game.exe");
  make_file("c/work/Sub/File.txt");
  ProcessResult result = run_command({"tool", "GAME.EXE", "sub\\file.txt", "D:\\GAMES", "-x", "/W",
                                      "nothere", "a b", "c:new.txt", "Sub", "NUL"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(recorded_lines(record),
            (std::vector<std::string>{tool, work + "/game.exe", work + "/Sub/File.txt",
                                      d_root + "/Games", "-x", "/W", "nothere", "a b",
                                      work + "/new.txt", "Sub", "NUL", "MORVIDE_DRIVE=C"}));
}

TEST_F(ProgramTest, NoShellEverSeesAWord) {
  ProcessResult result =
      run_command({"tool", "a;touch pwned", "$(touch pwned2)", "`touch pwned3`", "*"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(recorded_lines(record),
            (std::vector<std::string>{tool, "a;touch pwned", "$(touch pwned2)", "`touch pwned3`",
                                      "*", "MORVIDE_DRIVE=C"}));
  EXPECT_FALSE(path_exists(work + "/pwned"));
  EXPECT_FALSE(path_exists(work + "/pwned2"));
  // An executable text file without "#!" is no program: nothing hands it to a shell.
  write_file(path_dir + "/script", "touch pwned4\n");
  chmod((path_dir + "/script").c_str(), 0755);
  result = run_command({"script"});
  EXPECT_EQ(result.err, "Bad command or file name\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_FALSE(path_exists(work + "/pwned4"));
}

TEST_F(ProgramTest, ChildrenRunOnTheCurrentDriveAndDirectory) {
  ProcessResult result = run_batch({"@echo off", "d:", "cd games", "tool", "pwd"});
  EXPECT_EQ(result.out, d_root + "/Games\n") << result.err;
  EXPECT_EQ(recorded_lines(record).back(), "MORVIDE_DRIVE=D");
}

TEST_F(ProgramTest, ExitCodeBecomesErrorlevel) {
  env["RECORD_ARGS_EXIT"] = "3";
  ProcessResult result = run_batch(
      {"@echo off", "tool", "if errorlevel 3 echo three", "if not errorlevel 4 echo below four"});
  EXPECT_EQ(result.out, dos_lines("three\nbelow four\n"));
  EXPECT_EQ(result.exit_code, 3);
}

// A copy of mvcommand with a private adapter directory of its own, so that a program of
// ours can be planted there.
TEST_F(ProgramTest, ProgramsOfOursGetTheirWordsAsWritten) {
  std::string libexec = MORVIDE_INSTALL_LIBEXEC_DIR;
  if (!libexec.empty() && libexec[0] == '/')
    GTEST_SKIP() << "an absolute libexec directory: a copy of mvcommand finds no planted one";
  std::string installed = make_dir("inst/" MORVIDE_INSTALL_BIN_DIR) + "/mvcommand";
  std::filesystem::copy_file(program_path("mvcommand"), installed);
  chmod(installed.c_str(), 0755);
  std::string ours = plant_program("inst/" + libexec + "/morvide/ourtool");
  make_file("c/work/game.exe");
  ProcessResult result =
      run_program({installed, "/C", "ourtool GAME.EXE sub\\file.txt c:\\x"}, env, work);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(recorded_lines(record), (std::vector<std::string>{ours, "GAME.EXE", "sub\\file.txt",
                                                              "c:\\x", "MORVIDE_DRIVE=C"}));
  write_file(work + "/MVSHOW.BAT", "@echo %COMSPEC%\r\n");
  result = run_program({installed, "/C", "mvshow.bat"}, env, work);
  EXPECT_EQ(result.out, dos_lines(installed + "\n"));
}

} // namespace
