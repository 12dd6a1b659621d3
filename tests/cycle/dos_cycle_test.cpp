// Whole cycles that run an MS-DOS program from the archive in the DOS machine (the real
// dosbox, headless): unpacked into the work directory, started there, its exit code in
// ERRORLEVEL, and the work directory removed by the clean-up line afterwards, also when a
// signal ended the machine.
#include <gtest/gtest.h>

#include <csignal>

#include "support/lzh_builder.h"
#include "support/process_watch.h"
#include "support/test_support.h"
#include "support/work_area.h"

TEST(DosCycle, RunsTheUnpackedProgramInTheMachineThenCleansUp) {
  TestArea area;
  write_file(area.dir / "GAME.LZH",
             lzh_archive({{"GAME.EXE", read_file(test_tool_path("PROBE.EXE")), 1}}));
  write_file(area.dir / "game.def", "*exe\n\n#exe=1\nlha e $F $T\\ > NUL\ncd $T\n$C\n"
                                    "if errorlevel 42 echo errorlevel 42\ntype PROBE.TXT\n"
                                    "#***\n");
  EnvChanges env = area.env();
  env["TMPDIR"] = area.dir.path; // the machine's private directory
  ProcessResult result = run_program(
      {program_path("morvide"), area.dir / "GAME.LZH", area.dir / "game.def"}, env, area.dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // The program ran with the work directory as the root of its current drive, C:, and wrote
  // its file there before the clean-up line removed the work directory.
  EXPECT_NE(result.out.find("probe ran\r\nerrorlevel 42\r\n[]C:\\"), std::string::npos)
      << result.out;
  EXPECT_EQ(area.work_area(), std::vector<std::string>{"$mvtmp1$.bat"});
  EXPECT_EQ(directory_names(area.dir.path),
            (std::vector<std::string>{"GAME.LZH", "game.def", "tmp"}));
}

TEST(DosCycle, AnEndedMachineStillLeavesTheCleanUpLineToRun) {
  TestArea area;
  write_file(area.dir / "GAME.LZH",
             lzh_archive({{"GAME.COM", read_file(test_tool_path("KEYWAIT.COM")), 1}}));
  write_file(area.dir / "game.def",
             "*com\n\n#com=1\nlha e $F $T\\ > NUL\ncd $T\n$C\necho after\n#***\n");
  EnvChanges env = area.env();
  env["TMPDIR"] = area.dir.path;
  env["MORVIDE_DOS_TIMEOUT"] = "0";
  ProcessResult result =
      run_program_while({program_path("morvide"), area.dir / "GAME.LZH", area.dir / "game.def"},
                        env, area.dir.path, [](int pid) {
                          // morvide became mvcommand, which started the machine.
                          child_process_named(pid, "dosbox");
                          kill(pid, SIGTERM);
                        });
  EXPECT_EQ(result.err, "GAME.COM: interrupted, the DOS machine was ended\n");
  EXPECT_EQ(result.out.find("after"), std::string::npos) << result.out;
  EXPECT_EQ(result.exit_code, 128 + SIGTERM);
  EXPECT_EQ(area.work_area(), std::vector<std::string>{"$mvtmp1$.bat"});
  EXPECT_EQ(directory_names(area.dir.path),
            (std::vector<std::string>{"GAME.LZH", "game.def", "tmp"}));
}
