// MS-DOS programs: which files are ones, how the DOS machine is configured and started,
// what the program sees and what comes back (arguments, standard input and output, its
// environment, its screen), and the failures. The runs of the real dosbox are few (each
// takes most of a second); a recording stand-in shows the configuration.
#include <csignal>

#include "dos_machine/program_kind.h"
#include "dos_machine_fixture.h"

namespace {

TEST(ProgramKind, FromNameContentAndBits) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string content;
    bool executable;
    ProgramKind kind;
  };
  const std::vector<Case> cases = {
      {"GAME.EXE", "MZ\x90\x00", false, ProgramKind::dos_program},
      {"OLD.EXE", "ZM\x90\x00", false, ProgramKind::dos_program},
      {"game.exe", "MZ", true, ProgramKind::dos_program},
      {"TINY.COM", "\xb4\x4c\xcd\x21", false, ProgramKind::dos_program},
      {"TEXT.COM", "plain text", true, ProgramKind::dos_program},
      {"TEXT.EXE", "plain text", false, ProgramKind::not_a_program},
      {"TOOL.EXE", "plain text", true, ProgramKind::host_program},
      {"ELF.COM",
       "\x7f"
       "ELF\x02\x01",
       false, ProgramKind::host_program},
      {"ELF.EXE",
       "\x7f"
       "ELF\x02\x01",
       true, ProgramKind::host_program},
      {"SETUP.COM", "#!/bin/sh\n", false, ProgramKind::host_program},
      {"tool", "#!/bin/sh\n", true, ProgramKind::host_program},
      {"data", "MZ", false, ProgramKind::not_a_program},
      {"RUN.BAT", "MZ", false, ProgramKind::batch_file},
      {"EMPTY.COM", "", false, ProgramKind::dos_program},
  };
  for (const Case& c : cases) {
    std::string path = dir / c.name;
    write_file(path, c.content);
    chmod(path.c_str(), c.executable ? 0755 : 0644);
    EXPECT_EQ(program_kind(path), c.kind) << c.name;
    std::filesystem::remove(path);
  }
  std::filesystem::create_directory(dir / "DIR.EXE");
  EXPECT_EQ(program_kind(dir / "DIR.EXE"), ProgramKind::not_a_program);
  EXPECT_EQ(program_kind(dir / "MISSING.COM"), ProgramKind::not_a_program);
}

TEST_F(DosMachineTest, ArgumentsExitCodeAndCurrentDirectoryInTheRealMachine) {
  plant_dos_program("c/work/GAME.EXE", "PROBE.EXE");
  plant_dos_program("elsewhere/PROBE.COM", "PROBE.COM");
  make_file("c/work/DATA.TXT");
  make_file("d/Games/SAVE.DAT");
  // C: and D: are mapped, so the current directory gets the next letter, E:. Words that name
  // files by a drive or a host path become the machine's paths; the rest stays as written.
  ProcessResult result =
      run_batch({"@echo off",
                 "GAME.EXE /level C:\\SAVE\\A.DAT C:\\WORK\\DATA.TXT D:\\Games\\SAVE.DAT " + root +
                     "/d/Games DATA.TXT \"x & y|z > w\" > OUT.TXT",
                 "if errorlevel 42 echo errorlevel 42"});
  EXPECT_EQ(result.out, "errorlevel 42\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 42);
  EXPECT_EQ(read_file(work + "/OUT.TXT"), "probe ran\r\n"); // its standard output
  EXPECT_EQ(read_file(work + "/PROBE.TXT"),
            "[ /level C:\\SAVE\\A.DAT E:\\DATA.TXT D:\\Games\\SAVE.DAT D:\\Games "
            "DATA.TXT \"x & y|z > w\"]E:\\");
  // A program outside every drive gets its own directory as one; it still starts in E:\.
  std::filesystem::remove(work + "/PROBE.TXT");
  result = run_command({root + "/elsewhere/PROBE.COM", "x"});
  EXPECT_EQ(result.exit_code, 42) << result.err;
  EXPECT_EQ(result.out, "probe ran\r\n");
  EXPECT_EQ(read_file(work + "/PROBE.TXT"), "[ x]E:\\");
  EXPECT_EQ(directory_names(host_tmp), std::vector<std::string>{});
}

TEST_F(DosMachineTest, StartUpCommandsHoldOnlyOurOwnNames) {
  use_recording_machine();
  plant_dos_program("c/work/GAME.EXE", "PROBE.EXE");
  ProcessResult result = run_command({"GAME.EXE", "a & b | c > d < e\r\nmount q /", "%x%"});
  EXPECT_EQ(read_file(seen + "/conf"),
            "[sdl]\nfullscreen=false\nautolock=false\n[dosbox]\ncaptures=capture\n"
            "[cpu]\ncore=dynamic\ncycles=max\n"
            "[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n"
            "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
            "[ipx]\nipx=false\n[autoexec]\n"
            "mount E e\nmount C c\nmount D d\nmount Y y\nconfig -securemode\nE:\n"
            "Y:\\MVLAUNCH.COM Y:\\REQUEST\nexit\n");
  std::string tail = " \"a & b | c > d < e\r\nmount q /\" %x%";
  EXPECT_EQ(read_file(seen + "/request"),
            std::string("E:\\GAME.EXE\0", 12) + static_cast<char>(tail.size()) + tail + "\r" +
                std::string("Y:\\RESULT\0Y:\\OUTPUT\0Y:\\INPUT\0Y:\\SCREEN\0Y:\\ENVIRON\0", 50));
  EXPECT_EQ(read_file(seen + "/links"), "c " + c_root + "\nd " + d_root + "\ne " + work + "\n");
  // HOME is the machine's private directory, named by mvcommand's process.
  std::string machine_env = read_file(seen + "/env");
  EXPECT_TRUE(machine_env.starts_with("-conf dummy dummy " + host_tmp + "/mvdos-")) << machine_env;
  // The stand-in ran nothing: the machine's log is shown.
  EXPECT_EQ(result.err, "GAME.EXE: not run: the DOS machine ended without taking its "
                        "configuration; its messages:\n"
                        "machine banner\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(directory_names(host_tmp), std::vector<std::string>{});
}

TEST_F(DosMachineTest, NoMachineOrABadSetting) {
  plant_dos_program("c/work/GAME.EXE", "PROBE.EXE");
  // The tail is the blank after the name and the word: 126 bytes at the most.
  std::string longest_word(125, 'x');
  struct Case {
    std::optional<std::string> machine;
    std::optional<std::string> time_out;
    std::string line;
    std::string message;
    std::optional<std::string> cycles = std::nullopt;
  };
  const std::string cycles_message =
      "GAME.EXE: MORVIDE_DOS_CYCLES must be max, auto or a number from 100 to 1000000";
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, "GAME.EXE",
       "GAME.EXE: an MS-DOS program, and no DOS machine is installed: install dosbox"},
      {"none", std::nullopt, "game",
       "game: an MS-DOS program, and MORVIDE_DOS=none turns the DOS machine off"},
      {root + "/missing", std::nullopt, "GAME.EXE",
       "GAME.EXE: an MS-DOS program, and the DOS machine MORVIDE_DOS names (" + root +
           "/missing) is not found: install dosbox"},
      {"/bin/true", "soon", "GAME.EXE",
       "GAME.EXE: MORVIDE_DOS_TIMEOUT must be a number of seconds"},
      {"/bin/true", std::nullopt, "GAME.EXE " + longest_word + "x",
       "GAME.EXE: its command line is longer than 126 bytes, the most an MS-DOS program takes"},
      {"/bin/true", std::nullopt, "GAME.EXE " + longest_word,
       "GAME.EXE: not run: the DOS machine ended without taking its configuration; its "
       "messages:"},
      {"/bin/true", std::nullopt, "GAME.EXE", cycles_message, "fast"},
      {"/bin/true", std::nullopt, "GAME.EXE", cycles_message, "99"},
      {"/bin/true", std::nullopt, "GAME.EXE", cycles_message, "1000001"},
      {"/bin/true", std::nullopt, "GAME.EXE", cycles_message, "max\ncore=normal"},
  };
  env["PATH"] = make_dir("empty-path");
  for (const Case& c : cases) {
    env["MORVIDE_DOS"] = c.machine;
    env["MORVIDE_DOS_TIMEOUT"] = c.time_out;
    env["MORVIDE_DOS_CYCLES"] = c.cycles;
    ProcessResult result = run_batch({"@echo off", c.line, "if errorlevel 1 echo failed"});
    EXPECT_EQ(result.err, c.message + "\n") << c.line;
    EXPECT_EQ(result.out, "failed\r\n") << c.line;
  }
  EXPECT_EQ(directory_names(host_tmp), std::vector<std::string>{});
}

TEST_F(DosMachineTest, AMachineRunningPastItsTimeOutIsEnded) {
  make_file("c/work/WAIT.COM", "\xeb\xfe"); // jumps to itself for ever
  env["MORVIDE_DOS_TIMEOUT"] = "1";
  ProcessResult result = run_command({"WAIT.COM"});
  EXPECT_EQ(result.err, "WAIT.COM: still running after 1 seconds, the DOS machine was ended "
                        "(MORVIDE_DOS_TIMEOUT sets the time-out)\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(directory_names(host_tmp), std::vector<std::string>{});
}

TEST_F(DosMachineTest, HostProgramsAdaptersAndBatchFilesNeverGoToTheMachine) {
  use_recording_machine();
  std::string record = root + "/record.txt";
  env["RECORD_ARGS_FILE"] = record;
  plant_program("c/work/HOST.EXE");
  write_file(work + "/RUN.BAT", "@echo batch ran\r\n");
  std::filesystem::copy_file(corpus_path("lzh/lha213/subdir.lzh"), work + "/game.lzh");
  ProcessResult result = run_batch({"@echo off", "HOST.EXE", "RUN", "lha l game.lzh > NUL"});
  EXPECT_EQ(result.out, "batch ran\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(recorded_lines(record)[0], work + "/HOST.EXE");
  EXPECT_FALSE(path_exists(seen + "/conf"));
}

TEST_F(DosMachineTest, AnUnpackedHostProgramIsNeverStarted) {
  use_recording_machine();
  std::string record = root + "/record.txt";
  env["RECORD_ARGS_FILE"] = record;
  env["MORVIDE_WORK_DIR"] = "C:\\WORK";
  plant_program("c/work/sub/TOOL.EXE");
  make_file("c/work/SETUP.COM", "#!/bin/sh\necho started\n"); // no execute bit
  plant_program("c/work/mytool");
  ProcessResult result = run_batch(
      {"@echo off", "sub\\TOOL.EXE", "SETUP", "mytool x", "if errorlevel 1 echo refused"});
  EXPECT_EQ(result.err, "sub\\TOOL.EXE: a host program unpacked from the archive is not started\n"
                        "SETUP: a host program unpacked from the archive is not started\n"
                        "mytool: a host program unpacked from the archive is not started\n");
  EXPECT_EQ(result.out, "refused\r\n");
  EXPECT_FALSE(path_exists(record));
  EXPECT_FALSE(path_exists(seen + "/conf"));
}

TEST_F(DosMachineTest, ALinkTheArchiveLeftKeepsTheMachineFromStarting) {
  use_recording_machine();
  plant_dos_program("c/work/GAME.EXE", "PROBE.EXE");
  std::filesystem::create_directories(work + "/sub");
  std::filesystem::create_directory_symlink("/etc", work + "/sub/etc");
  std::filesystem::create_directory_symlink("/etc", d_root + "/etc"); // the user's own
  env["MORVIDE_WORK_DIR"] = "C:\\WORK";
  ProcessResult result = run_command({"GAME.EXE"});
  EXPECT_EQ(result.err, "GAME.EXE: not started: the DOS machine would follow the symbolic link " +
                            work + "/sub/etc, which the archive left in the work directory\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_FALSE(path_exists(seen + "/conf"));
  // Outside a cycle the current directory is the user's own, links and all.
  env["MORVIDE_WORK_DIR"] = std::nullopt;
  run_command({"GAME.EXE"});
  EXPECT_TRUE(path_exists(seen + "/conf"));
}

TEST_F(DosMachineTest, ALinkAnyDepthBelowKeepsTheMachineFromStarting) {
  // At the bottom of 3000 nested directories, searched by a run that may hold 32 files open.
  use_recording_machine();
  plant_dos_program("c/work/GAME.EXE", "PROBE.EXE");
  make_dir("c/work/sub");
  make_nested_directories(work + "/sub", 3000, "d", "etc", "", "/etc");
  env["MORVIDE_WORK_DIR"] = "C:\\WORK";
  ProcessResult result = run_program(
      {test_tool_path("with_file_limit"), "32", program_path("mvcommand"), "/C", "GAME.EXE"}, env,
      work);
  EXPECT_TRUE(result.err.starts_with("GAME.EXE: not started: the DOS machine would follow the "
                                     "symbolic link " +
                                     work + "/sub/d/d/d/"))
      << result.err;
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_FALSE(path_exists(seen + "/conf"));
}

TEST_F(DosMachineTest, StandardInputComesFromRedirectionsAndPipes) {
  plant_dos_program("c/work/UPPER.COM", "UPPER.COM");
  write_file(work + "/IN.TXT", "hello\r\n");
  std::string outside = make_file("outside/FAR.TXT", "far away\r\n"); // no drive of the machine
  ProcessResult result =
      run_batch({"@echo off", "UPPER < IN.TXT > OUT.TXT", "if errorlevel 5 echo five",
                 "type IN.TXT | UPPER > PIPED.TXT", "echo y| UPPER", "UPPER < " + outside,
                 // Without a redirection the input is empty: no waiting.
                 "UPPER", "if errorlevel 5 echo five again"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "five\r\nY\r\nFAR AWAY\r\nfive again\r\n");
  EXPECT_EQ(read_file(work + "/OUT.TXT"), "HELLO\r\n");
  EXPECT_EQ(read_file(work + "/PIPED.TXT"), "HELLO\r\n");
  EXPECT_EQ(directory_names(host_tmp), std::vector<std::string>{});
}

TEST_F(DosMachineTest, TheProgramGetsTheDosEnvironment) {
  plant_dos_program("c/work/ENVIRON.COM", "ENVIRON.COM");
  make_dir("c/BIN");
  // The machine is still found on the start-up PATH after the batch file's DOS-only PATH.
  ProcessResult result =
      run_batch({"@echo off", "path C:\\BIN;" + root + "/outside;/usr/bin", "set GAME=fast",
                 "ENVIRON > ENV.TXT", "set BLASTER=A220 I5 D1 T4", "ENVIRON > ENV2.TXT"});
  EXPECT_EQ(result.err, "");
  std::string block = read_file(work + "/ENV.TXT");
  EXPECT_TRUE(block.starts_with("COMSPEC=Z:\\COMMAND.COM\r\n")) << block;
  for (const char* line :
       {"\r\nPATH=C:\\BIN\r\n", "\r\nGAME=fast\r\n", "\r\nBLASTER=A220 I7 D1 H5 T6\r\n"})
    EXPECT_NE(block.find(line), std::string::npos) << line << " in " << block;
  std::string changed = read_file(work + "/ENV2.TXT");
  EXPECT_NE(changed.find("\r\nBLASTER=A220 I5 D1 T4\r\n"), std::string::npos) << changed;
  EXPECT_EQ(changed.find("I7"), std::string::npos) << changed;
}

TEST_F(DosMachineTest, TheTextScreenIsShownOnTheConsoleAfterAHeadlessProgram) {
  plant_dos_program("c/work/SCREEN.COM", "SCREEN.COM");
  plant_dos_program("c/work/GRAPHICS.COM", "GRAPHICS.COM");
  // On a UTF-8 terminal, code page 437 becomes UTF-8; a redirection takes standard output
  // only: the screen still goes to the console.
  env["MORVIDE_CONSOLE"] = "utf-8";
  ProcessResult shown =
      run_program_on_terminal({program_path("mvcommand"), "/C", "SCREEN.COM > OUT.TXT"}, env, work);
  EXPECT_EQ(shown.out, "through the BIOS\n          into video memory ╔═╗\n");
  EXPECT_EQ(read_file(work + "/OUT.TXT"), "to standard output\r\n");
  // Elsewhere the bytes, after the program's standard output.
  ProcessResult piped = run_batch({"@echo off", "SCREEN.COM", "GRAPHICS.COM"});
  EXPECT_EQ(piped.out, "to standard output\r\nthrough the BIOS\n"
                       "          into video memory \xC9\xCD\xBB\n"
                       "GRAPHICS.COM: the program left the screen in video mode 13h, which is no "
                       "text mode: it is not shown\n");
  EXPECT_EQ(piped.err, "");
}

// The most the directory takes on disk while the process runs.
uintmax_t most_space_used_while_running(int pid, const std::string& directory) {
  uintmax_t most_used = 0;
  while (process_running(pid)) {
    uintmax_t used = 0;
    // The machine makes and removes files as this looks: a step that finds its entry gone
    // ends this look, never the test.
    std::error_code gone;
    for (std::filesystem::recursive_directory_iterator entry(directory, gone), end;
         !gone && entry != end; entry.increment(gone)) {
      struct stat info;
      if (lstat(entry->path().c_str(), &info) == 0)
        used += static_cast<uintmax_t>(info.st_blocks) * 512;
    }
    most_used = std::max(most_used, used);
  }
  return most_used;
}

TEST_F(DosMachineTest, StandardOutputStreamsInBoundedSpace) {
  plant_dos_program("c/work/FLOOD.COM", "FLOOD.COM");
  // What the private directory takes on disk while the program writes 64 MiB.
  uintmax_t most_used = 0;
  ProcessResult result = run_batch_while({"FLOOD.COM > OUT.TXT"}, [&](int pid) {
    most_used = most_space_used_while_running(pid, host_tmp);
  });
  // (A loaded host may make it run long enough to be told that it still runs.)
  EXPECT_EQ(result.err.find("was ended"), std::string::npos) << result.err;
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(std::filesystem::file_size(work + "/OUT.TXT"), 64u << 20);
  // A few MiB on an idle host; what a starved reader lets the machine write between two
  // looks comes on top, but never the whole output.
  EXPECT_LT(most_used, 32u << 20);
}

TEST_F(DosMachineTest, AReaderThatWaitsOrGoesLeavesNothingBehind) {
  plant_dos_program("c/work/FLOOD.COM", "FLOOD.COM");
  std::string mvcommand = program_path("mvcommand");
  // A reader that takes nothing for a while: the machine waits for it, its output does
  // not pile up in the private directory.
  uintmax_t most_used = 0;
  ProcessResult waited = run_program_while(
      {"/bin/bash", "-c", mvcommand + " /C FLOOD.COM | { sleep 4; wc -c; }"}, env, work,
      [&](int pid) { most_used = most_space_used_while_running(pid, host_tmp); });
  EXPECT_EQ(waited.out, std::to_string(64u << 20) + "\n");
  EXPECT_LT(most_used, 32u << 20);
  // A reader that goes: mvcommand ends by SIGPIPE, as a program does, after the machine
  // and its private directory.
  ProcessResult gone = run_program({"/bin/bash", "-c",
                                    mvcommand + " /C FLOOD.COM | head -c 1000 > /dev/null; "
                                                "echo ${PIPESTATUS[0]}"},
                                   env, work);
  EXPECT_EQ(gone.out, std::to_string(128 + SIGPIPE) + "\n");
  EXPECT_EQ(gone.err, "");
  EXPECT_EQ(directory_names(host_tmp), std::vector<std::string>{});
  // A reader that neither reads nor goes: a request to end still ends the run at once.
  ProcessResult held = run_program(
      {"/bin/bash", "-c",
       "exec 3> >(exec sleep 60 > /dev/null 2>&1); reader=$!; " + mvcommand +
           " /C FLOOD.COM >&3 2> /dev/null & run=$!; sleep 2; kill -TERM $run; "
           "for i in $(seq 50); do kill -0 $run 2> /dev/null || break; sleep 0.1; done; "
           "kill -0 $run 2> /dev/null && { echo stuck; kill -KILL $run; }; wait $run; "
           "echo $?; kill $reader"},
      env, work);
  EXPECT_EQ(held.out, std::to_string(128 + SIGTERM) + "\n");
  EXPECT_EQ(directory_names(host_tmp), std::vector<std::string>{});
}

} // namespace
