// A whole cycle that runs an MS-DOS program from the archive in the DOS machine (the real
// dosbox, headless): unpacked into the work directory, started there, its exit code in
// ERRORLEVEL, and the work directory removed by the clean-up line afterwards.
#include <gtest/gtest.h>

#include "support/lzh_builder.h"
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
