// Whole cycles on a POSIX host: morvide writes the batch file and hands over to mvcommand,
// which unpacks through the lha adapter, runs the member commands and ends with the
// clean-up run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/ascii_case.h"

#include "support/lzh_builder.h"
#include "support/test_support.h"
#include "support/work_area.h"

namespace fs = std::filesystem;

namespace {

using Cycle = CycleArea;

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

// jlha writes level-2 headers with the header CRC before the file name: both text members
// count, and the section for more than one text member runs.
TEST(LzhCycle, ChoosesTheSectionForTwoTextMembersOfAJlhaArchive) {
  Cycle c;
  ProcessResult result =
      c.run(corpus_path("lzh/jlha/docs.lzh"), "*txt\n\n#txt=0\necho none\n#txt=1\necho one\n"
                                              "#txt>1\nlha e $F $T\\ > NUL\ncd $T\n"
                                              "type README.TXT\ntype NOTES.TXT\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("Read me first: line 19 of the readme."), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Notes for the game, page 19."), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("none"), std::string::npos) << result.out;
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
  EXPECT_NE(result.out.find("RUN.BAT"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("SLOT1.SAV"), std::string::npos) << result.out;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

// The regular files below `root` by their relative paths without case, with their data.
std::map<std::string, std::string> files_by_lower_path(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file())
      files[lower_ascii(entry.path().lexically_relative(root).string())] =
          read_file(entry.path().string());
  }
  return files;
}

TEST(LzhCycle, UnpacksEveryCorpusArchiveAsLhasaDoes) {
  // Every archive of the corpus, unpacked with its paths, compared with what the lhasa
  // program unpacks. Paths are compared without case: lhasa lower-cases some names, the
  // adapter keeps the stored bytes.
  size_t compared = 0;
  for (const auto& corpus_entry : fs::recursive_directory_iterator(corpus_path("lzh"))) {
    const std::string archive = corpus_entry.path().string();
    if (!corpus_entry.is_regular_file() || archive.ends_with("README"))
      continue;
    Cycle c;
    fs::create_directory(c.dir / "reference");
    ProcessResult reference =
        run_program({"/usr/bin/lhasa", "-xfw=" + c.dir / "reference", archive});
    ProcessResult result =
        c.run(archive, "*txt\n\n#***\nlha x $F " + c.dir / "unpacked" + "\\ > NUL\n");
    EXPECT_EQ(result.exit_code, 0) << archive << result.err;
    EXPECT_EQ(c.work_area(), only_the_batch_file) << archive;
    std::map<std::string, std::string> expected = files_by_lower_path(c.dir / "reference");
    // lhasa stops at a member it cannot write (easubdir.lzh holds a file "subdir" and then
    // "subdir\subdir2\hello.txt"); the adapter goes on with the others.
    if (reference.exit_code != 0 || expected.empty())
      continue;
    EXPECT_EQ(files_by_lower_path(c.dir / "unpacked"), expected) << archive;
    ++compared;
  }
  // Two self-extractors of the corpus hold nothing lhasa finds; one it cannot unpack whole.
  EXPECT_GE(compared, 37u);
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

TEST(LzhCycle, EmptyComspecAndTmpCountAsUnset) {
  // The interpreter beside morvide runs the batch file, in the private work area below
  // TMPDIR (never the host root an empty TMP would name).
  Cycle c;
  write_file(c.dir / "readme.lzh", lzh_archive({{"README.TXT", "hello\n", 1}}));
  write_file(c.def, "*txt\n\n#txt=1\nlha e $F $T\\ > NUL\ncd $T\ntype $C\n");
  EnvChanges env = c.env();
  env["COMSPEC"] = "";
  env["TMP"] = "";
  env["TMPDIR"] = c.dir.path;
  ProcessResult result = run_program({program_path("morvide"), c.dir / "readme.lzh", c.def}, env);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "hello\n") << result.err;
  EXPECT_EQ(directory_names(c.dir / ("morvide-" + std::to_string(geteuid()))), only_the_batch_file);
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
  EXPECT_NE(many.out.find("LEVEL1.DAT"), std::string::npos) << many.out;
  ProcessResult zip = run_program({program_path("morvide"), "readme.zip", "example.def"}, c.env(),
                                  source_path("examples"));
  EXPECT_EQ(zip.exit_code, 0) << zip.err;
  EXPECT_NE(zip.out.find("Hello from inside a ZIP archive."), std::string::npos) << zip.out;
  // The MS-DOS program runs in the DOS machine (the real dosbox, headless).
  ProcessResult dos = run_program({program_path("morvide"), "hello.lzh", "example.def"}, c.env(),
                                  source_path("examples"));
  EXPECT_EQ(dos.exit_code, 0) << dos.err;
  EXPECT_NE(dos.out.find("ERRORLEVEL 7 and wrote HELLO.TXT: ----\r\n"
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
  // The DEF file names members in capitals, whatever case the archive stores.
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
  EXPECT_EQ(directory_names(c.dir / "save"), (std::vector<std::string>{"SLOT1.SAV", "SLOT2.SAV"}));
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
    EXPECT_EQ(result.out, "the archive's " + member + "\r\n") << result.err;
    EXPECT_EQ(c.work_area(), only_the_batch_file);
  }
}

TEST(LzhCycle, ShiftJisNamesAreTheSameBytesFromListToHostFile) {
  // "ソフト.TXT" (0x83 0x5C first) and "表.DOC" (0x95 0x5C): second bytes that are '\'.
  const std::string soft = "\x83\x5c\x83\x74\x83\x67.TXT";
  const std::string hyou = "\x95\x5c.TXT";
  for (int level : {0, 1, 2}) {
    for (const std::string& name : {soft, hyou}) {
      Cycle c;
      write_file(c.dir / "kanji.lzh",
                 lzh_archive({{name, "shift-jis member\r\n", level}, {"GAME.EXE", "MZ", level}}));
      ProcessResult result = c.run(c.dir / "kanji.lzh", "*txt,exe\n\n#txt=1\nlha x $F $T\\ > NUL\n"
                                                        "echo member $C\ncd $T\ntype $C\n");
      EXPECT_EQ(result.exit_code, 0) << level << result.err;
      EXPECT_NE(result.out.find("member " + name + "\r\n"), std::string::npos)
          << level << result.out;
      EXPECT_NE(result.out.find("shift-jis member"), std::string::npos)
          << level << result.out << result.err;
      EXPECT_EQ(c.work_area(), only_the_batch_file) << level;
    }
  }
}

TEST(LzhCycle, ALinkInOneArchiveCannotCarryAnotherOutside) {
  // The archive holds a link "lnk" to a directory outside (a "-lhd-" member made on Unix)
  // and an inner archive holding lnk\EVIL.TXT; the DEF unpacks both.
  Cycle c;
  std::string outside = c.dir / "outside";
  fs::create_directories(outside);
  std::string inner = lzh_archive({{"lnk\\EVIL.TXT", "evil", 0}});
  std::string outer = lzh_archive({{"INNER.LZH", inner, 1}, {"README.TXT", "r", 1}}, 0, false) +
                      lzh_unix_member("lnk|" + outside, "", 0120777, 0, "-lhd-") + '\0';
  write_file(c.dir / "outer.lzh", outer);
  ProcessResult result = c.run(c.dir / "outer.lzh", "*txt,lzh\n\n#lzh=1\nlha x $F $T\\ > NUL\n"
                                                    "cd $T\nlha x INNER.LZH > NUL\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("lnk"), std::string::npos) << result.err;
  EXPECT_TRUE(directory_names(outside).empty());
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}
