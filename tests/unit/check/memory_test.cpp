// morvide-check reads a DEF file one line at a time: its memory follows the longest line,
// never the size of the file, for the lint and the explanation alike.
#include <gtest/gtest.h>

#include "check_test_support.h"
#include "support/lzh_builder.h"

namespace {

// About `size` bytes of DEF file: the header, then `line` over and over, the line number
// put in where the line holds "%d".
std::string big_def(const std::string& head, const std::string& line, size_t size) {
  std::string text = "*exe,txt\n\n" + head;
  for (int n = 0; text.size() < size; ++n) {
    std::string numbered = line;
    size_t at = numbered.find("%d");
    if (at != std::string::npos)
      numbered.replace(at, 2, std::to_string(n));
    text += numbered;
  }
  return text;
}

struct MemoryCase {
  std::string title;
  std::string head; // after the header
  std::string line; // repeated up to 8 MB
  std::string said; // a line of the explanation's end
};

const std::vector<MemoryCase> memory_cases = {
    // Every head examined, none chosen.
    {"HeadsNeverChosen", "", "#exe=1\n", "no section is chosen"},
    // One section of command lines, all of them in the batch file.
    {"ChosenBlockOfCommands", "#***\n", "echo line %d\n", "  echo line 100000"},
};

class CheckMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(CheckMemory, StaysBoundedByTheLongestLine) {
  const MemoryCase& item = GetParam();
  CheckWorkspace workspace;
  write_file(workspace.def, big_def(item.head, item.line, 8 << 20));
  const std::string archive = workspace.dir / "a.lzh";
  write_file(archive, lzh_archive({{"README.TXT", "text"}}));
  const std::string tool = program_path("morvide-check");
  ProcessResult lint =
      run_program_measured({tool, workspace.def}, workspace.env(), workspace.dir.path);
  ProcessResult explained =
      run_program_measured({tool, workspace.def, archive}, workspace.env(), workspace.dir.path);
  EXPECT_LT(lint.exit_code, 2) << lint.err;
  EXPECT_EQ(explained.exit_code, 0) << explained.err;
  EXPECT_NE(explained.out.find(item.said), std::string::npos);
#ifndef __SANITIZE_ADDRESS__ // the sanitizer's own shadow and quarantine are not the program's
  // The file is 8 MB; the tool holds about 5 MB whatever its size.
  for (const ProcessResult& run : {lint, explained}) {
    EXPECT_GT(run.peak_resident_kib, 0);
    EXPECT_LT(run.peak_resident_kib, 16 * 1024);
  }
#endif
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckMemory, ::testing::ValuesIn(memory_cases),
                         [](const auto& info) { return case_name(info.param.title); });

} // namespace
