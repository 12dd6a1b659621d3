// An archive whose content contradicts its name: the run still reads it by its name, warns
// once on stderr naming the file and what it looks like, and morvide-check reports the same
// warning.
#include <gtest/gtest.h>

#include "check_test_support.h"
#include "support/lzh_builder.h"
#include "support/zip_builder.h"

namespace {

struct MismatchCase {
  std::string name;
  std::string archive;
  std::string content;
  std::string warning; // empty: none
};

const std::string zip_content = zip_archive({{"READ.TXT", "text"}});
const std::string lzh_content = lzh_archive({{"READ.TXT", "text", 1}});

const std::vector<MismatchCase> mismatch_cases = {
    {"ZipNamedLzh", "game.lzh", zip_content,
     "the archive 'game.lzh' looks like a ZIP archive (it shows a ZIP record), but its name "
     "makes the run read it as an LZH archive: rename it to end in '.zip'"},
    {"LzhNamedZip", "game.zip", lzh_content,
     "the archive 'game.zip' looks like an LZH archive (it shows an LZH member header), but its "
     "name makes the run read it as a ZIP archive: rename it to end in '.lzh'"},
    {"ZipWithAMistypedExtension", "game.zpi", zip_content,
     "the archive 'game.zpi' looks like a ZIP archive (it shows a ZIP record), but its name "
     "holds neither '.lzh' nor '.zip', so the run reads no members: rename it to end in '.zip'"},
    {"LzhWithAMistypedExtension", "game.lhz", lzh_content,
     "the archive 'game.lhz' looks like an LZH archive (it shows an LZH member header), but its "
     "name holds neither '.lzh' nor '.zip', so the run reads no members: rename it to end in "
     "'.lzh'"},
    {"NeitherNamedLzh", "game.lzh", "just some text\n",
     "the archive 'game.lzh' looks like no archive the run reads (it shows neither an LZH member "
     "header nor a ZIP record), though its name makes the run read it as an LZH archive"},
    {"ZipBehindAProgramNamedZip", "game.zip", zip_archive({{"READ.TXT", "text"}}, "MZ stub"), ""},
    {"LzhNamedLzh", "game.lzh", lzh_content, ""},
    {"EmptyLzh", "game.lzh", "", ""},
    {"TextNamedText", "game.txt", "just some text\n", ""},
};

class ArchiveMismatch : public testing::TestWithParam<MismatchCase> {};

TEST_P(ArchiveMismatch, TheRunWarnsAndTheCheckerReportsIt) {
  const MismatchCase& c = GetParam();
  CheckWorkspace w;
  write_file(w.dir / c.archive, c.content);
  write_file(w.def, "*txt\n\n#txt=0\necho none\n#***\necho some\n");

  ProcessResult checked = w.run({"a.def", c.archive});
  EnvChanges env = w.env();
  env["COMSPEC"] = test_tool_path("record_args");
  ProcessResult ran = run_program({program_path("morvide"), c.archive, "a.def"}, env, w.dir.path);
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  if (c.warning.empty()) {
    EXPECT_EQ(checked.out.find("warning"), std::string::npos) << checked.out;
    EXPECT_EQ(ran.err.find("morvide: warning"), std::string::npos) << ran.err;
    return;
  }
  EXPECT_NE(checked.out.find("a.def:3: warning: " + c.warning + "\n"), std::string::npos)
      << checked.out;
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_NE(ran.err.find("morvide: warning: " + c.warning + "\n"), std::string::npos) << ran.err;
}

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveMismatch, testing::ValuesIn(mismatch_cases),
                         [](const testing::TestParamInfo<MismatchCase>& info) {
                           return info.param.name;
                         });

} // namespace
