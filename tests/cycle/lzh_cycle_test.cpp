// Whole cycles on a POSIX host: morvide writes the batch file and hands over to mvcommand,
// which unpacks with the real lhasa through the lha adapter, runs the member commands and
// ends with the clean-up run.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/lzh_builder.h"
#include "support/test_support.h"
#include "support/work_area.h"

namespace fs = std::filesystem;

namespace {

struct Cycle : TestArea {
  std::string def = dir / "cycle.def";
  ProcessResult run(const std::string& archive, const std::string& def_text) const {
    write_file(def, def_text);
    return run_program({program_path("morvide"), archive, def}, env(), dir.path);
  }
};

const std::vector<std::string> only_the_batch_file = {"$mvtmp1$.bat"};

} // namespace

TEST(LzhCycle, UnpacksAndShowsTheSingleTextMember) {
  Cycle c;
  write_file(c.dir / "Readme.LZH", lzh_archive({{"README.TXT", "hello from the archive\n", 1}}));
  ProcessResult result = c.run(c.dir / "Readme.LZH", "*txt,exe\n\n#exe=1\necho wrong\n#txt=1\n"
                                                     "lha e $F $T\\\ncd $T\ntype $C\n#***\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("hello from the archive"), std::string::npos) << result.out;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(LzhCycle, RunsAMemberNamedInUpperCaseAndDeletesByPattern) {
  Cycle c;
  write_file(c.dir / "game.lzh",
             lzh_archive({{"RUN.BAT", "@echo off\r\necho ran from the archive\r\ndir\r\n", 1},
                          {"SLOT1.SAV", "saved", 1},
                          {"SLOT2.SAV", "saved", 1}}));
  ProcessResult result =
      c.run(c.dir / "game.lzh", "*bat,sav\n\n#bat=1\nlha e $F $T\\ > NUL\ncd $T\n"
                                "del *.sav\n$C\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("ran from the archive"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("run.bat"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("slot1.sav"), std::string::npos) << result.out;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(LzhCycle, UnpacksEveryCorpusArchiveAsLhasaDoes) {
  const std::vector<std::string> archives = {
      "lha213/lh0.lzh",           "lha213/lh5.lzh",        "lha213/subdir.lzh",
      "lha255e/lh5.lzh",          "lharc113/lh1.lzh",      "lh2_222/lh5.lzh",
      "explzh_723/h0_lh6.lzh",    "explzh_723/h1_lh7.lzh", "explzh_723/h2_lh5.lzh",
      "explzh_723/h2_subdir.lzh", "unlha32/h2_lhx.lzh"};
  for (const std::string& archive : archives) {
    Cycle c;
    fs::create_directory(c.dir / "reference");
    ProcessResult reference = run_program(
        {"/usr/bin/lhasa", "-eifw=" + c.dir / "reference", corpus_path("lzh/" + archive)});
    ASSERT_EQ(reference.exit_code, 0) << archive << reference.err;
    fs::create_directory(c.dir / "copied");
    ProcessResult result =
        c.run(corpus_path("lzh/" + archive),
              "*txt\n\n#***\nlha e $F $T\\ > NUL\ncopy $T\\*.* " + c.dir / "copied" + " > NUL\n");
    EXPECT_EQ(result.exit_code, 0) << archive << result.err;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(c.dir / "reference")) {
      if (!entry.is_regular_file())
        continue;
      ++files;
      std::string name = entry.path().filename().string();
      EXPECT_EQ(read_file(c.dir / "copied/" + name), read_file(entry.path().string()))
          << archive << ": " << name;
    }
    EXPECT_GT(files, 0u) << archive;
    EXPECT_EQ(c.work_area(), only_the_batch_file) << archive;
  }
}

TEST(LzhCycle, NestedRunsCleanUpLastInFirstOutAndLeaveOlderWorkDirectories) {
  Cycle c;
  fs::create_directory(c.tmp + "/$mvtmp1$");
  write_file(c.tmp + "/$mvtmp1$/left-over", "an older cycle's file");
  write_file(c.dir / "outer.lzh", lzh_archive({{"OUTER.TXT", "outer\n", 0}}));
  write_file(c.dir / "inner.lzh", lzh_archive({{"INNER.TXT", "inner\n", 2}}));
  write_file(c.dir / "inner.def",
             "*txt\n\n#txt=1\nlha e $F $T\\ > NUL\ndir " + c.tmp + "\ntype $T\\$C\n");
  ProcessResult result = c.run(c.dir / "outer.lzh",
                               "*txt\n\n#txt=1\nlha e $F $T\\ > NUL\nmorvide " +
                                   c.dir / "inner.lzh " + c.dir / "inner.def" + "\ntype $T\\$C\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // While the inner cycle ran, both work directories existed.
  EXPECT_NE(result.out.find("$mvtmp2$"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("$mvtmp3$"), std::string::npos) << result.out;
  size_t inner = result.out.find("inner\n");
  size_t outer = result.out.find("outer\n");
  ASSERT_NE(inner, std::string::npos) << result.out;
  ASSERT_NE(outer, std::string::npos) << result.out;
  EXPECT_LT(inner, outer);
  EXPECT_EQ(c.work_area(), (std::vector<std::string>{"$mvtmp1$", "$mvtmp2$.bat", "$mvtmp3$.bat"}));
  EXPECT_EQ(read_file(c.tmp + "/$mvtmp1$/left-over"), "an older cycle's file");
}

TEST(LzhCycle, TheBundledExample) {
  Cycle c;
  ProcessResult one = run_program({program_path("morvide"), "readme.lzh", "example.def"}, c.env(),
                                  source_path("examples"));
  EXPECT_EQ(one.exit_code, 0) << one.err;
  EXPECT_NE(one.out.find("Hello from inside an LZH archive."), std::string::npos) << one.out;
  ProcessResult many = run_program({program_path("morvide"), "game.lzh", "example.def"}, c.env(),
                                   source_path("examples"));
  EXPECT_EQ(many.exit_code, 0) << many.err;
  EXPECT_NE(many.out.find("This archive holds:"), std::string::npos) << many.out;
  EXPECT_NE(many.out.find("level1.dat"), std::string::npos) << many.out;
  ProcessResult zip = run_program({program_path("morvide"), "readme.zip", "example.def"}, c.env(),
                                  source_path("examples"));
  EXPECT_EQ(zip.exit_code, 0) << zip.err;
  EXPECT_NE(zip.out.find("Hello from inside a ZIP archive."), std::string::npos) << zip.out;
  // The MS-DOS program runs in the DOS machine (the real dosbox, headless).
  ProcessResult dos = run_program({program_path("morvide"), "hello.lzh", "example.def"}, c.env(),
                                  source_path("examples"));
  EXPECT_EQ(dos.exit_code, 0) << dos.err;
  EXPECT_NE(dos.out.find("ERRORLEVEL 7 and wrote HELLO.TXT: ----\n"
                         "Hello from HELLO.EXE, an MS-DOS program in the DOS machine.\r\n"
                         "My command line: /greet HELLO.TXT\r\nMy current directory: C:\\\r\n"),
            std::string::npos)
      << dos.out << dos.err;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
  // The archive's program is the one its source beside it makes.
  ProcessResult member = run_program({"/usr/bin/lhasa", "-pq", source_path("examples/hello.lzh")});
  EXPECT_EQ(member.out, read_file(test_tool_path("HELLO.EXE")));
}

TEST(LzhCycle, MemberPatternsInCapitalsAsMsDosUsersWroteThem) {
  // lhasa shows these level-1 names in lower case; the DEF file names them in capitals.
  Cycle c;
  write_file(c.dir / "game.lzh", lzh_archive({{"GAME.EXE", "MZ", 1},
                                              {"SLOT1.SAV", "one", 1},
                                              {"SAVES\\SLOT2.SAV", "two", 1},
                                              {"README", "read me\n", 1}}));
  fs::create_directory(c.dir / "save");
  ProcessResult result = c.run(c.dir / "game.lzh", "*exe,sav\n\n#exe=1\nlha e $F " + c.dir.path +
                                                       "/save\\ *.SAV > NUL\nlha x $F $T\\ "
                                                       "README.* > NUL\ncd $T\ntype readme\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("read me"), std::string::npos) << result.out;
  EXPECT_EQ(directory_names(c.dir / "save"), (std::vector<std::string>{"slot1.sav", "slot2.sav"}));
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(LzhCycle, WorkAreaAndArchiveWithRedirectionCharactersInTheirPaths) {
  Cycle c;
  std::string area = c.dir / "t>mp|b";
  fs::create_directory(area);
  write_file(c.dir / "a<b>.lzh", lzh_archive({{"README.TXT", "through odd paths\n", 1}}));
  write_file(c.def, "*txt\n\n#txt=1\nlha e $F $T\\ > NUL\ncd $T\ntype $C\n");
  EnvChanges env = c.env();
  env["TMP"] = area;
  ProcessResult result =
      run_program({program_path("morvide"), c.dir / "a<b>.lzh", c.def}, env, c.dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("through odd paths"), std::string::npos) << result.out << result.err;
  EXPECT_EQ(directory_names(area), only_the_batch_file);
  EXPECT_EQ(directory_names(c.dir.path),
            (std::vector<std::string>{"a<b>.lzh", "cycle.def", "t>mp|b", "tmp"}));
}

TEST(LzhCycle, TheSingleMemberRunsEvenWhenTheHostHasAProgramOfItsName) {
  // /usr/bin/install and /usr/bin/test are on every Debian PATH.
  for (std::string member : {"INSTALL.BAT", "TEST.BAT"}) {
    Cycle c;
    write_file(c.dir / "setup.lzh",
               lzh_archive({{member, "@echo off\r\necho the archive's " + member + "\r\n", 1},
                            {"README.TXT", "x", 1}}));
    ProcessResult result =
        c.run(c.dir / "setup.lzh", "*bat,txt\n\n#bat=1\nlha e $F $T\\ > NUL\ncd $T\n$C\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "the archive's " + member + "\n") << result.err;
    EXPECT_EQ(c.work_area(), only_the_batch_file);
  }
}
