// What a user sees: Shift-JIS shown as UTF-8 on a terminal whose locale takes it, bytes as
// they are in a pipe or a file (the listing file included), the run's fatal messages by the
// locale on a pipe too, and the order of output and messages kept through buffering.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"
#include "support/work_area.h"

namespace fs = std::filesystem;

namespace {

const std::string sjis_nihongo = "\x93\xFA\x96\x7B\x8C\xEA";             // 日本語
const std::string utf8_nihongo = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"; // 日本語
const std::string sjis_test = "\x83\x65\x83\x58\x83\x67";                // テスト

struct ConsoleArea : TestArea {
  EnvChanges env_with(const char* lc_all, const char* morvide_console) const {
    EnvChanges changes = env();
    changes["LC_ALL"] = lc_all;
    changes["MORVIDE_CONSOLE"] =
        morvide_console ? std::optional<std::string>(morvide_console) : std::nullopt;
    return changes;
  }
};

} // namespace

TEST(Console, TypeAndEchoShowShiftJisAsUtf8OnlyOnAUtf8Terminal) {
  ConsoleArea a;
  write_file(a.dir / "README.TXT", sjis_nihongo + "\r\n");
  write_file(a.dir / "SHOW.BAT", "@echo off\r\necho " + sjis_test + "\r\ntype readme.txt\r\n");
  std::vector<std::string> argv = {program_path("mvcommand"), "/C", "show.bat"};
  // On a terminal ECHO ends its line with LF; into a pipe with CR LF. TYPE shows the file's
  // own bytes.
  const std::string raw = sjis_test + "\n" + sjis_nihongo + "\r\n";
  const std::string piped = sjis_test + "\r\n" + sjis_nihongo + "\r\n";
  const std::string converted = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\n" + utf8_nihongo + "\r\n";
  EXPECT_EQ(run_program_on_terminal(argv, a.env_with("C.UTF-8", nullptr), a.dir.path).out,
            converted);
  EXPECT_EQ(run_program_on_terminal(argv, a.env_with("C", nullptr), a.dir.path).out, raw);
  EXPECT_EQ(run_program_on_terminal(argv, a.env_with("C", "utf-8"), a.dir.path).out, converted);
  EXPECT_EQ(run_program(argv, a.env_with("C.UTF-8", nullptr), a.dir.path).out, piped);
  EXPECT_EQ(run_program(argv, a.env_with("C.UTF-8", "utf-8"), a.dir.path).out, piped);
}

TEST(Console, TheListingFileKeepsAShiftJisMemberNameWhateverTheConsoleTakes) {
  ConsoleArea a;
  std::string content = a.dir / "content";
  fs::create_directory(content);
  write_file(content + "/" + sjis_test + ".TXT", "member shown\n");
  ProcessResult made =
      run_program({"/usr/bin/zip", "-q", a.dir / "names.zip", sjis_test + ".TXT"}, {}, content);
  ASSERT_EQ(made.exit_code, 0) << made.err;
  write_file(a.dir / "names.def", "*txt\n\n#txt=1\nunzip $F -d $T > NUL\ncd $T\ntype $C\n");
  ProcessResult result =
      run_program({program_path("morvide"), a.dir / "names.zip", a.dir / "names.def"},
                  a.env_with("C.UTF-8", "utf-8"), a.dir.path);
  EXPECT_EQ(result.out, "member shown\n") << result.err;
  EXPECT_EQ(result.exit_code, 0);
}

TEST(Console, FatalMessagesFollowTheLocaleOnAPipeToo) {
  ConsoleArea a;
  std::vector<std::string> argv = {program_path("morvide"), "x.lzh", a.dir / "missing.def"};
  const std::string sjis_message = "ERROR:DEF\xCC\xA7\xB2\xD9\x82\xF0\xB5\xB0\xCC\xDF\xDD\x82\xC5"
                                   "\x82\xAB\x82\xDC\x82\xB9\x82\xF1\n";
  const std::string utf8_message = "ERROR:DEFﾌｧｲﾙをｵｰﾌﾟﾝできません\n";
  EXPECT_EQ(run_program(argv, a.env_with("C", nullptr)).out, sjis_message);
  EXPECT_EQ(run_program(argv, a.env_with("C.UTF-8", nullptr)).out, utf8_message);
  EXPECT_EQ(run_program(argv, a.env_with("C.UTF-8", "sjis")).out, sjis_message);
  // On a terminal the cause on stderr follows the message.
  std::string shown = run_program_on_terminal(argv, a.env_with("C.UTF-8", nullptr)).out;
  EXPECT_TRUE(shown.starts_with(utf8_message + "morvide: cannot open the DEF file '" +
                                a.dir / "missing.def" + "'"))
      << shown;
  EXPECT_EQ(run_program(argv, a.env_with("C.UTF-8", nullptr)).exit_code, 255);
}

// morvide-check shows the run's message as the run writes it: by the locale on a pipe too.
TEST(Console, TheCheckerShowsTheRunsMessageAsTheRunWritesIt) {
  ConsoleArea a;
  write_file(a.dir / "a.def", "*exe\n\n#zzz=1\necho\n");
  write_file(a.dir / "game.lzh", "");
  for (const char* locale : {"C.UTF-8", "C"}) {
    ProcessResult ran = run_program({program_path("morvide"), "game.lzh", "a.def"},
                                    a.env_with(locale, nullptr), a.dir.path);
    ProcessResult checked = run_program({program_path("morvide-check"), "a.def", "game.lzh"},
                                        a.env_with(locale, nullptr), a.dir.path);
    EXPECT_EQ(ran.exit_code, 255);
    EXPECT_TRUE(checked.out.ends_with("Its message:\n" + ran.out)) << locale << checked.out;
  }
}

TEST(Console, BufferedOutputKeepsItsOrderAroundMessagesAndPrograms) {
  ConsoleArea a;
  write_file(a.dir / "ORDER.BAT",
             "@echo off\r\necho one\r\nnosuchprogram\r\n/bin/echo two\r\necho three\r\n");
  std::vector<std::string> argv = {program_path("mvcommand"), "/C", "order.bat"};
  EXPECT_EQ(run_program_on_terminal(argv, a.env_with("C.UTF-8", nullptr), a.dir.path).out,
            "one\nBad command or file name\nmvcommand: nosuchprogram: not found\ntwo\nthree\n");
  EXPECT_EQ(run_program(argv, a.env_with("C", nullptr), a.dir.path).out, "one\r\ntwo\nthree\r\n");
}
