// The licence: LICENSE at the root of the source tree, and every program's --version, which
// names the program, the version and the licence with the file that holds it once installed.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "support/work_area.h"

namespace {

const std::string copyright_line = "Copyright (c) 2026 the MORVIDE authors";

} // namespace

TEST(Licence, TheLicenceFileIsMitWithTheProjectsCopyright) {
  std::string licence = read_file(source_path("LICENSE"));
  EXPECT_EQ(licence.rfind("MIT License\n\n" + copyright_line + "\n", 0), 0u) << licence;
  EXPECT_NE(licence.find("THE SOFTWARE IS PROVIDED \"AS IS\""), std::string::npos);
}

TEST(Licence, EveryProgramsVersionNamesTheLicence) {
  TestArea area;
  for (const char* program : {"morvide", "morvide-check", "mvcommand"}) {
    ProcessResult result = run_program({program_path(program), "--version"}, area.env());
    EXPECT_EQ(result.exit_code, 0) << program;
    EXPECT_EQ(result.err, "") << program;
    std::string expected_start = std::string(program) + " (MORVIDE) 1.01\n" + copyright_line +
                                 "\nLicensed under the MIT License: see /";
    EXPECT_EQ(result.out.rfind(expected_start, 0), 0u) << result.out;
    EXPECT_TRUE(result.out.ends_with("/" MORVIDE_INSTALL_DOC_DIR "/copyright\n")) << result.out;
  }
  // Only as the one argument: beside another it is a path, as any other word.
  ProcessResult generation =
      run_program({program_path("morvide"), "--version", "missing.def"}, area.env());
  EXPECT_EQ(generation.exit_code, 255);
  EXPECT_TRUE(area.work_area().empty());
}
