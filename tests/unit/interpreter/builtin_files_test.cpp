// The file built-ins, redirection and pipes, on real files.
#include <unistd.h>

#include "support/command_fixture.h"
#include "support/wildcard_cases.h"
#include "support/work_area.h"

namespace {

TEST_F(CommandTest, DelNeverFollowsLinksNorDeletesDirectories) {
  std::string keep = make_file("keep.txt", "precious");
  make_file("c/work/a.tmp");
  make_file("c/work/B.TMP");
  make_file("c/work/other.txt");
  ASSERT_EQ(symlink(keep.c_str(), (work + "/link.tmp").c_str()), 0);
  ASSERT_EQ(symlink(root.c_str(), (work + "/dirlink.tmp").c_str()), 0);
  make_file("c/work/dir.tmp/inside.tmp");
  std::string read_only = make_file("c/work/readonly.tmp");
  chmod(read_only.c_str(), 0444);

  ProcessResult result = run_batch({"@echo off", "del *.tmp", "echo done"});
  EXPECT_EQ(result.out, dos_lines("done\n"));
  EXPECT_EQ(result.err, "Access denied\n");
  EXPECT_FALSE(path_exists(work + "/a.tmp"));
  EXPECT_FALSE(path_exists(work + "/B.TMP"));
  EXPECT_FALSE(path_exists(work + "/link.tmp"));
  EXPECT_FALSE(path_exists(work + "/dirlink.tmp"));
  EXPECT_EQ(read_file(keep), "precious");
  EXPECT_TRUE(path_exists(work + "/dir.tmp/inside.tmp"));
  EXPECT_TRUE(path_exists(read_only));
  EXPECT_TRUE(path_exists(work + "/other.txt"));

  result = run_command({"erase", "*.tmp"}); // only the read-only file is left
  EXPECT_EQ(result.err, "Access denied\n");
  result = run_command({"del", "nothing.*"});
  EXPECT_EQ(result.err, "File not found\n");
  make_file("c/work/yes.ans", "y\r\n");
  result = run_command({"del dir.tmp < yes.ans"}); // a directory: the files in it, if so answered
  EXPECT_FALSE(path_exists(work + "/dir.tmp/inside.tmp"));
  EXPECT_TRUE(path_exists(work + "/dir.tmp"));
}

TEST_F(CommandTest, DelNeverDeletesThroughALinkToADirectory) {
  // As an archive can leave them in a work directory: links to directories elsewhere. The
  // current directory is the cycle's work directory here.
  env["MORVIDE_WORK_DIR"] = "C:\\WORK";
  std::string outside = make_dir("outside");
  make_file("outside/keep.txt", "precious");
  make_dir("c/work/real");
  ASSERT_EQ(symlink(outside.c_str(), (work + "/saves").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), (work + "/real/linked").c_str()), 0);
  for (const char* line : {"del saves\\*.*", "erase SAVES\\", "del real\\linked\\keep.txt",
                           "del c:\\work\\saves\\*.txt", "del real\\..\\saves\\*.*"}) {
    ProcessResult result = run_command({line});
    EXPECT_EQ(result.err, "Access denied\n") << line;
  }
  // A link named alone is deleted itself, as a file is, not the files it leads to.
  EXPECT_EQ(run_command({"del saves"}).exit_code, 0);
  EXPECT_EQ(run_command({"del real\\linked"}).exit_code, 0);
  EXPECT_FALSE(path_exists(work + "/saves"));
  EXPECT_FALSE(path_exists(work + "/real/linked"));
  EXPECT_EQ(read_file(outside + "/keep.txt"), "precious");
  // Links elsewhere are the host's own: one that "cd" went through, one beside the current
  // directory, outside the cycle's work directory.
  std::string parent = make_dir("c/work/real/inner");
  make_file("c/work/real/inner/old.txt");
  make_file("c/work/real/inner/inside.txt");
  ASSERT_EQ(symlink(parent.c_str(), (work + "/way").c_str()), 0);
  make_file("outside/host.txt");
  ASSERT_EQ(symlink(outside.c_str(), (c_root + "/linked").c_str()), 0);
  make_dir("c/temp/$mvtmp1$");
  ASSERT_EQ(symlink(outside.c_str(), (c_root + "/temp/$mvtmp1$/saves").c_str()), 0);
  env["MORVIDE_WORK_DIR"] = "C:\\TEMP\\$mvtmp1$";
  ProcessResult result =
      run_batch({"@echo off", "cd way", "del old.txt", "cd \\work", "del c:\\linked\\host.txt",
                 "copy real\\inner c:\\linked > nul", "del c:\\temp\\$mvtmp1$\\saves\\keep.txt"});
  EXPECT_EQ(result.err, "Access denied\n") << result.out;
  EXPECT_FALSE(path_exists(parent + "/old.txt"));
  EXPECT_FALSE(path_exists(outside + "/host.txt"));
  EXPECT_TRUE(path_exists(outside + "/inside.txt"));
  EXPECT_EQ(read_file(outside + "/keep.txt"), "precious");
}

TEST_F(CommandTest, NothingIsChangedThroughALink) {
  // An archive can leave links where a DEF file writes: a configuration file, a directory.
  env["MORVIDE_WORK_DIR"] = "C:\\WORK";
  std::string outside = make_dir("outside");
  std::string keep = make_file("outside/keep.txt", "precious");
  make_dir("outside/empty");
  make_file("c/work/a.txt", "alpha");
  ASSERT_EQ(symlink(keep.c_str(), (work + "/game.cfg").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), (work + "/saves").c_str()), 0);
  ProcessResult result =
      run_batch({"@echo off", "echo x > game.cfg", "echo x >> GAME.CFG", "echo x > saves\\new.txt",
                 "copy a.txt game.cfg > nul", "copy a.txt saves > nul", "copy a.txt saves\\ > nul",
                 "copy a.txt saves\\b.txt > nul", "ren saves\\keep.txt gone.txt", "md saves\\new",
                 "rd saves\\empty", "echo written > real.txt"});
  EXPECT_EQ(result.err, "File creation error\nFile creation error\nFile creation error\n"
                        "File creation error\nAccess denied\nAccess denied\nAccess denied\n"
                        "Access denied\nUnable to create directory\n"
                        "Invalid path, not directory,\nor directory not empty\n");
  EXPECT_EQ(read_file(keep), "precious");
  EXPECT_EQ(directory_names(outside), (std::vector<std::string>{"empty", "keep.txt"}));
  EXPECT_EQ(read_file(work + "/real.txt"), "written \r\n");
  // The links themselves can be renamed and deleted.
  result = run_batch({"@echo off", "ren game.cfg old.cfg", "del old.cfg", "del saves"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(directory_names(work), (std::vector<std::string>{"MVTEST.BAT", "a.txt", "real.txt"}));
}

TEST_F(CommandTest, RedirectionToFilesAndDevices) {
  make_file("c/work/in.txt", "pear\napple\n");
  ProcessResult result =
      run_batch({"@echo off", "echo one > out.txt", "echo two>>OUT.TXT", "echo gone > nul",
                 "echo gone >NUL.TXT", "echo shown > con", "type out.txt", "sort < IN.TXT",
                 "type nul", "echo x > nodir\\f.txt", "sort < missing.txt"});
  EXPECT_EQ(result.out, dos_lines("shown \none \ntwo\napple\npear\n"));
  EXPECT_EQ(result.err, "File creation error\nFile not found\n");
  EXPECT_EQ(read_file(work + "/out.txt"), "one \r\ntwo\r\n");
  EXPECT_FALSE(path_exists(work + "/nul"));
  EXPECT_FALSE(path_exists(work + "/NUL.TXT"));
}

TEST_F(CommandTest, PipesJoinBuiltinsAndPrograms) {
  make_file("c/work/in.txt", "pear\napple\nfig\n");
  ProcessResult result = run_batch({"@echo off", "type in.txt | sort", "type in.txt|sort|sort -r",
                                    "type in.txt | sort > sorted.txt", "echo last"});
  EXPECT_EQ(result.out, dos_lines("apple\nfig\npear\npear\nfig\napple\nlast\n")) << result.err;
  EXPECT_EQ(read_file(work + "/sorted.txt"), "apple\r\nfig\r\npear\r\n");
}

TEST_F(CommandTest, CopyRenameDirectoriesAndType) {
  make_file("c/work/a.txt", "alpha");
  make_file("c/work/b.txt", "beta\x1Ahidden");
  ProcessResult result =
      run_batch({"@echo off", "md new", "copy /y a.txt new > nul", "COPY A.TXT c.txt /B > nul",
                 "copy *.txt new\\ > nul", "ren c.txt d.txt", "ren nothere.txt e.txt", "rd new",
                 "mkdir empty", "rmdir empty", "type b.txt", "echo."});
  EXPECT_EQ(result.out, dos_lines("beta\n")) << result.err;
  EXPECT_EQ(result.err, "Duplicate file name or file not found\n"
                        "Invalid path, not directory,\nor directory not empty\n");
  EXPECT_EQ(read_file(work + "/new/a.txt"), "alpha");
  EXPECT_EQ(read_file(work + "/new/b.txt"), "beta\x1Ahidden");
  EXPECT_EQ(read_file(work + "/new/c.txt"), "alpha");
  EXPECT_EQ(read_file(work + "/d.txt"), "alpha");
  EXPECT_FALSE(path_exists(work + "/c.txt"));
  EXPECT_FALSE(path_exists(work + "/empty"));

  result = run_command({"copy", "a.txt"}); // onto itself, in the current directory
  EXPECT_EQ(result.err, "File cannot be copied onto itself\n");
  result = run_command({"copy", "*.txt", "all.txt"});            // several files to one are joined
  EXPECT_EQ(read_file(work + "/all.txt"), "alphabetaalpha\x1A"); // text mode
}

TEST_F(CommandTest, DelMatchesWildcardsAsFindFirstDoes) {
  for (const WildcardCase& c : wildcard_cases()) {
    std::filesystem::remove_all(work + "/w");
    for (const std::string& name : wildcard_file_names())
      make_file("c/work/w/" + name);
    make_file("c/work/yes.ans", "y\r\n"); // the answer when DEL asks about "*.*"
    ProcessResult result = run_batch({"@echo off", "del w\\" + c.pattern + " < yes.ans"});
    EXPECT_EQ(result.exit_code, 0) << c.pattern << result.err;
    EXPECT_EQ(directory_names(work + "/w"), names_left(c.deleted)) << c.pattern;
  }
}

TEST_F(CommandTest, DirListsNamesWithAndWithoutSwitches) {
  make_file("c/work/game.exe", "12345");
  make_dir("c/work/Saves");
  make_file("c/work/.hidden");
  ProcessResult result = run_command({"dir"});
  EXPECT_EQ(result.out, dos_lines(" Directory of C:\\work\n\n"
                                  "         <DIR>  Saves\n"
                                  "             5  game.exe\n"
                                  "        2 file(s)              5 bytes\n"));
  result = run_command({"DIR", "/W", "/P", "*.EXE"});
  EXPECT_EQ(
      result.out,
      dos_lines(" Directory of C:\\work\n\ngame.exe\n        1 file(s)              5 bytes\n"));
  result = run_command({"dir", "d:\\games"});
  EXPECT_EQ(result.err, "File not found\n");
  // DIR alone takes a name without '.' as "NAME.*"; "*." still means no extension.
  make_file("c/work/readme");
  EXPECT_EQ(run_command({"dir", "/b", "*"}).out, "Saves\r\ngame.exe\r\nreadme\r\n");
  EXPECT_EQ(run_command({"dir", "/b", "*."}).out, "Saves\r\nreadme\r\n");
  EXPECT_EQ(run_command({"dir", "/b", "GAME"}).out, "game.exe\r\n");
}

// A name found on the host may hold '\' and "..": DEL, COPY, MOVE and REN act on that entry
// in the directory it was found in, never on the path the name would spell.
TEST_F(CommandTest, FoundNamesAreNamesNeverPaths) {
  make_dir("c/work/sub");
  make_file("c/canary.txt", "canary");
  make_file("c/work/sub/x\\..\\..\\canary.txt", "planted");
  make_file("c/work/sub/y\\..\\canary.dat", "moved");
  ProcessResult result =
      run_batch({"@echo off", "cd sub", "copy *.txt \\work > NUL", "move *.dat \\work",
                 "ren *.txt *.bak", "dir /w", "del *.bak", "dir /w"});
  EXPECT_EQ(read_file(work + "/y\\..\\canary.dat"), "moved");
  EXPECT_EQ(read_file(root + "/c/canary.txt"), "canary");
  // A copy never takes a name that holds a separator from a found name.
  EXPECT_FALSE(path_exists(work + "/x\\..\\..\\canary.txt"));
  EXPECT_NE(result.out.find("x\\..\\..\\canary.bak\r\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.err,
            "Not copied, its name holds a path separator - x\\..\\..\\canary.txt\nFile not found\n")
      << result.out;
  EXPECT_TRUE(directory_names(work + "/sub").empty());
}

TEST_F(CommandTest, XcopyReadsNoFoundLinkAndWritesThroughNone) {
  // Links as an archive can leave them, to a file and to a directory outside, in the source
  // and where the target's subdirectory goes.
  std::string outside = make_dir("outside");
  std::string secret = make_file("outside/secret.txt", "secret");
  make_file("c/work/src/a.txt", "a");
  make_file("c/work/src/sub/b.txt", "b");
  ASSERT_EQ(symlink(secret.c_str(), (work + "/src/link.txt").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), (work + "/src/dirlink").c_str()), 0);
  make_dir("c/work/out");
  ASSERT_EQ(symlink(outside.c_str(), (work + "/out/sub").c_str()), 0);
  ProcessResult result = run_command({"xcopy src out /s"});
  EXPECT_EQ(result.out,
            dos_lines("Reading source file(s)...\nsrc\\a.txt\n        1 File(s) copied\n"));
  EXPECT_EQ(result.err, "File creation error - out\\dirlink\nFile creation error - out\\link.txt\n"
                        "Unable to create directory - out\\sub\\\n");
  EXPECT_EQ(read_file(work + "/out/a.txt"), "a");
  EXPECT_FALSE(path_exists(work + "/out/link.txt"));
  EXPECT_EQ(directory_names(outside), std::vector<std::string>{"secret.txt"});
}

TEST_F(CommandTest, XcopyCopiesATreeOfAnyDepthWithAFewHandles) {
  // 3000 nested directories, deeper than a path can name, copied by a run that may hold 32
  // files open.
  make_dir("c/work/src");
  make_nested_directories(work + "/src", 3000, "d", "deep.txt", "deep");
  ProcessResult result = run_program({test_tool_path("with_file_limit"), "32",
                                      program_path("mvcommand"), "/C", "xcopy src out /s"},
                                     env, work);
  std::string shown = "src\\";
  for (int level = 0; level < 3000; ++level)
    shown += "d\\";
  EXPECT_EQ(result.out,
            "Reading source file(s)...\r\n" + shown + "deep.txt\r\n        1 File(s) copied\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_nested_file(work + "/out", 3000, "d", "deep.txt"), "deep");
}

TEST_F(CommandTest, NamesShownWithTheirControlBytesEscaped) {
  // An archive can name a member with a terminal's escape sequences.
  make_file("c/work/\x1b]0;owned\x07.txt", "x");
  make_dir("c/work/\x1b[2J");
  ProcessResult result = run_command({"dir"});
  EXPECT_EQ(result.out, dos_lines(" Directory of C:\\work\n\n"
                                  "         <DIR>  \\x1B[2J\n"
                                  "             1  \\x1B]0;owned\\x07.txt\n"
                                  "        2 file(s)              1 bytes\n"));
  result = run_batch({"@echo off", "cd \x1b[2J", "cd"});
  EXPECT_EQ(result.out, dos_lines("C:\\work\\\\x1B[2J\n")) << result.err;
  // A name a batch file gives that finds nothing is shown so too.
  result = run_batch({"@echo off", "move \x1b[2Jnone.txt x", "attrib \x1b[2Jnone.txt"});
  EXPECT_EQ(result.err, "File not found - \\x1B[2Jnone.txt\nFile not found - \\x1B[2Jnone.txt\n");
}

} // namespace

namespace {

TEST_F(CommandTest, HostPathsKeepTheirSlashesBesideGluedSwitches) {
  // Directories of one letter that DIR and COPY also take as switches: a '/' before them
  // stays a separator, since the path up to the letter exists.
  make_file("c/work/s/b/x.txt", "x");
  make_dir("c/work/a");
  ProcessResult result = run_command({"dir /b " + work + "/s/b"});
  EXPECT_EQ(result.out, "x.txt\r\n") << result.err;
  result = run_command({"copy " + work + "/s/b/x.txt " + work + "/a"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_file(work + "/a/x.txt"), "x");
  // Where the path does not exist, the letter is the switch, as MS-DOS reads it.
  result = run_command({"dir " + work + "/s/w"});
  EXPECT_EQ(result.out, dos_lines(" Directory of " + work +
                                  "/s\n\n[b]\n        1 file(s)              0 bytes\n"));
}

} // namespace
