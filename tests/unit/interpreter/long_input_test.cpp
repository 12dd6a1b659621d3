// Long inputs that an archive's batch file or member names can bring: each costs time in
// proportion to its length. Sized so that work that grew with the square of the length
// would take many minutes and pass the test time-out; linear, each takes a second or so.
#include "support/command_fixture.h"
#include "support/lzh_builder.h"
#include "support/zip_builder.h"

namespace {

// `count` bytes of Shift-JIS pairs, so that the text is not valid UTF-8.
std::string sjis_text(size_t count) {
  std::string text;
  while (text.size() < count)
    text += "\x95\x61";
  text.resize(count);
  return text;
}

std::string repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i)
    text += piece;
  return text;
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

using LongInputTest = CommandTest;

// '|' and '%' as second bytes are text; the special bytes around them still act.
TEST_F(LongInputTest, LineThatIsNotUtf8IsScannedOnce) {
  const std::string text = repeated("\x95|\x95%", 200000);
  ProcessResult result = run_batch({"@echo off", "echo " + text + "%%> OUT.TXT"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(read_file(work + "/OUT.TXT").substr(0, text.size() + 1), text + "%");
}

TEST_F(LongInputTest, IfChainEndsAtTheNestingLimit) {
  ProcessResult result = run_batch({"@echo off", repeated("if 1==1 ", 10000) + "echo too deep",
                                    repeated("IF 1==1 ", 127) + "echo fits", "echo after"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(holds(result.out + result.err, "nested too deeply in one line (more than 127"))
      << result.out << result.err;
  EXPECT_FALSE(holds(result.out, "too deep"));
  EXPECT_TRUE(holds(result.out, "fits"));
  EXPECT_TRUE(holds(result.out, "after"));
}

// A batch file that calls itself at the end of a chain of CALLs: the nesting of all the lines
// being run is bounded too, so the stack holds, and each caller goes on with its next line.
TEST_F(LongInputTest, NestedCallsOfARecursiveBatchFileStayBounded) {
  write_file(work + "/REC.BAT",
             "@echo off\r\n" + repeated("call ", 126) + "REC.BAT\r\necho back\r\n");
  ProcessResult result = run_command({"REC.BAT"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(holds(result.out + result.err, "nested too deeply in the lines being run"))
      << result.out << result.err;
  EXPECT_TRUE(holds(result.out, "back"));
}

TEST_F(LongInputTest, PathOfManyComponentsResolvesOnce) {
  make_file("c/work/A/B.TXT", "found");
  ProcessResult result = run_batch({"@echo off", "type " + repeated("a\\", 400000) + "b.txt",
                                    "type a\\" + repeated("none\\..\\", 100000) + "b.txt"});
  EXPECT_TRUE(holds(result.out + result.err, "File not found")) << result.out << result.err;
  EXPECT_TRUE(holds(result.out, "found"));
}

TEST_F(LongInputTest, RenameToALongNameFailsAtOnce) {
  make_file("c/work/A.TXT");
  ProcessResult result = run_batch({"@echo off", "ren A.TXT " + sjis_text(400000), "echo after"});
  EXPECT_TRUE(holds(result.out, "after")) << result.err;
  EXPECT_TRUE(path_exists(work + "/A.TXT"));
}

// Twenty members of 60 KB names, each pattern matched against each name.
TEST_F(LongInputTest, AdapterPatternsMatchLongMemberNames) {
  std::string lzh;
  std::vector<ZipMember> zip_members;
  std::string patterns;
  for (int i = 0; i < 20; ++i) {
    std::string name = sjis_text(60000) + "\\" + std::to_string(100 + i) + ".TXT";
    lzh += lzh_extended_member(2, "", {{0x01, name}}, "x");
    zip_members.push_back({name, "x"});
    patterns += " " + name;
  }
  write_file(work + "/LONG.LZH", lzh + std::string(1, '\0'));
  write_file(work + "/LONG.ZIP", zip_archive(zip_members));
  for (const std::string line : {"lha l LONG.LZH", "unzip -l LONG.ZIP"}) {
    ProcessResult result = run_batch({"@echo off", line + patterns});
    EXPECT_EQ(result.exit_code, 0) << line << result.err;
    EXPECT_TRUE(holds(result.out, "20 file")) << line;
  }
}

} // namespace
