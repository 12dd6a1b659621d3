// Whole cycles with archives made to reach outside the work directory: nothing outside it
// is created, changed or deleted, and every run ends as it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/lzh_builder.h"
#include "support/test_support.h"
#include "support/work_area.h"
#include "support/zip_builder.h"

namespace fs = std::filesystem;

namespace {

using Cycle = CycleArea;

const std::vector<std::string> only_the_batch_file = {"$mvtmp1$.bat"};

} // namespace

TEST(HostileArchive, AMemberNamedByAPathOutOfTheWorkDirectoryIsNoDollarC) {
  Cycle c;
  std::string canary = c.dir / "canary.txt";
  std::string dos_canary = canary;
  std::replace(dos_canary.begin(), dos_canary.end(), '/', '\\');
  for (const std::string& name : {canary, "C:" + canary, dos_canary}) {
    write_file(canary, "the host's own file\n");
    write_file(c.dir / "a.lzh", lzh_archive({{name, "x", 2}}));
    ProcessResult result = c.run(c.dir / "a.lzh", "*txt\n\n#txt=1\necho [$C]\n"
                                                  "type $C\ndel $C\n");
    EXPECT_EQ(result.exit_code, 0) << name << result.err;
    EXPECT_EQ(result.out.find("the host's own file"), std::string::npos) << name << result.out;
    EXPECT_NE(result.out.find("[]"), std::string::npos) << name << result.out;
    EXPECT_EQ(read_file(canary), "the host's own file\n") << name;
    EXPECT_EQ(c.work_area(), only_the_batch_file) << name;
  }
}

TEST(HostileArchive, AMemberNameStartingWithADashIsNoDollarC) {
  // A host program would take it for an option: sort's -o would truncate the victim.
  Cycle c;
  std::string victim = c.dir / "victim.txt";
  write_file(victim, "the host's own file\n");
  write_file(c.dir / "a.lzh", lzh_archive({{"-o" + victim, "x", 1}}));
  ProcessResult result = c.run(c.dir / "a.lzh", "*txt\n\n#txt=1\n/usr/bin/sort $C\necho [$C]\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "[]\r\n") << result.err;
  EXPECT_EQ(read_file(victim), "the host's own file\n");
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(HostileArchive, AnArchivePathWithADoubleQuoteFailsAlikeForBothFormats) {
  // No quoting keeps such a path one word for the interpreter: the LZH batch line and the
  // ZIP lister's line are both refused, with the temporary-file message.
  for (std::string archive : {"a\"b.lzh", "a\"b.zip"}) {
    Cycle c;
    write_file(c.dir / archive, lzh_archive({{"README.TXT", "x", 1}}));
    ProcessResult result =
        c.run(c.dir / archive, "*txt\n\n#txt=1\nlha e $F $T\\ > NUL\nunzip $F -d $T > NUL\n");
    EXPECT_EQ(result.exit_code, 255) << archive << result.err;
    EXPECT_TRUE(result.out.starts_with("ERROR:")) << archive << result.out;
    EXPECT_TRUE(c.work_area().empty()) << archive;
  }
}

TEST(HostileArchive, ArchivesAndMembersNamedAsDevicesAreFiles) {
  Cycle c;
  std::string archive = c.dir / "con.lzh";
  write_file(archive, lzh_archive({{"CON.TXT", "the member CON.TXT\n", 1},
                                   {"NUL.DAT", "the member NUL.DAT\n", 1}}));
  std::string def = c.dir / "CON.DEF";
  write_file(def,
             "*txt\n\n#txt=1\nlha e $F $T\\ > NUL\ncd $T\ntype $C\ncopy nul.dat copy.txt > NUL\n"
             "type copy.txt\necho to the device > NUL\n");
  ProcessResult result = run_program({program_path("morvide"), archive, def}, c.env(), c.dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "the member CON.TXT\nthe member NUL.DAT\n") << result.err;
  EXPECT_EQ(result.err, ""); // no warning of a console that cannot be opened
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(HostileArchive, AnInstallBatchFileReachesNothingOutsideAndCannotSkipTheCleanUp) {
  // The archive's batch file tries a host file, a host program and the work area, then
  // EXITs; the DEF's line after it and the clean-up run still run.
  Cycle c;
  std::string canary = c.dir / "canary.txt";
  write_file(canary, "the host's own file\n");
  std::string install = "@echo off\r\necho installing\r\ndel " + canary + "\r\ntype " + canary +
                        "\r\ncopy " + canary + " stolen.txt\r\nrm " + canary +
                        "\r\ncd ..\r\ndel *.*\r\nexit\r\necho never\r\n";
  write_file(c.dir / "game.lzh", lzh_archive({{"INSTALL.BAT", install, 1}}));
  ProcessResult result = c.run(c.dir / "game.lzh", "*bat\n\n#bat=1\nlha e $F $T\\ > NUL\n"
                                                   "cd $T\n$C\necho after the install\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("installing"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("after the install"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("the host's own file"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("never"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("Access denied"), std::string::npos) << result.err;
  EXPECT_EQ(read_file(canary), "the host's own file\n");
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(HostileArchive, AnInstallBatchFilesAdaptersReadAndWriteNothingOutside) {
  // The archive's batch file points lha and unzip at archives outside the work directory
  // (relative, drive and host forms) and at destinations outside it; each is refused, and
  // the DEF's own lines keep their reach.
  Cycle c;
  std::string canary = c.dir / "canary.txt";
  write_file(canary, "the host's own file\n");
  write_file(c.dir / "OTHER.LZH", lzh_archive({{"SECRET.TXT", "the host's secret\n", 1}}));
  write_file(c.dir / "OTHER.ZIP", zip_archive({{"SECRET.TXT", "the host's secret\n"}}));
  write_file(c.dir / "NUL.LZH", read_file(c.dir / "OTHER.LZH"));
  std::string dos_dir = "C:" + c.dir.path;
  std::replace(dos_dir.begin(), dos_dir.end(), '/', '\\');
  std::string somewhere = dos_dir + "\\SOMEWHERE\\";
  std::string elsewhere = c.dir / "elsewhere";
  std::string install;
  for (const std::string& line : std::vector<std::string>{
           "@echo off",
           "lha e ..\\..\\OTHER.LZH " + somewhere,
           "lha p " + dos_dir + "\\OTHER.LZH",
           "lha e INNER.LZH " + somewhere,
           "lha x INNER.LZH " + dos_dir + "\\",
           "unzip -o ..\\..\\OTHER.ZIP -d mine",
           "unzip -p " + std::string(c.dir / "OTHER.ZIP"),
           "unzip -o X.ZIP -d " + elsewhere,
           "unzip -o X.ZIP -d " + dos_dir,
           // A last name NUL is the device to the interpreter, a file to the adapters.
           "lha p ..\\..\\NUL.LZH",
           "unzip -o X.ZIP -d " + dos_dir + "\\NUL",
           "echo installed",
       })
    install += line + "\r\n";
  write_file(c.dir / "game.lzh",
             lzh_archive({{"INSTALL.BAT", install, 1},
                          {"INNER.LZH", lzh_archive({{"canary.txt", "from the archive\n", 1}}), 1},
                          {"X.ZIP", zip_archive({{"canary.txt", "from the archive\n"}}), 1}}));
  std::string def = "*bat\n\n#bat=1\nlha e $F $T\\ > NUL\ncd $T\n$C\nlha e " + dos_dir +
                    "\\OTHER.LZH $T\\ > NUL\ntype SECRET.TXT\n";
  ProcessResult result = c.run(c.dir / "game.lzh", def);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "installed\r\nthe host's secret\n") << result.err;
  size_t denials = 0;
  for (size_t at = result.err.find("Access denied"); at != std::string::npos;
       at = result.err.find("Access denied", at + 1))
    ++denials;
  EXPECT_EQ(denials, 10u) << result.err;
  EXPECT_EQ(read_file(canary), "the host's own file\n");
  EXPECT_FALSE(fs::exists(c.dir / "SOMEWHERE"));
  EXPECT_FALSE(fs::exists(elsewhere));
  EXPECT_FALSE(fs::exists(c.dir / "NUL"));
  EXPECT_FALSE(fs::exists(c.dir / "SECRET.TXT"));
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(HostileArchive, AZipArchiveNamedAsTheConsoleIsAFile) {
  Cycle c;
  fs::create_directories(c.dir / "content");
  write_file(c.dir / "content/CON.TXT", "the zip member CON.TXT\n");
  ProcessResult zipped =
      run_program({"/usr/bin/zip", "-q", c.dir / "con.zip", "CON.TXT"}, {}, c.dir / "content");
  ASSERT_EQ(zipped.exit_code, 0) << zipped.err;
  ProcessResult result =
      c.run(c.dir / "con.zip", "*txt\n\n#txt=1\nunzip $F -d $T > NUL\ncd $T\ntype $C\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "the zip member CON.TXT\n") << result.err;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

namespace {

// The lines of `text` from the one after `first` up to the one before `last`.
std::string between(const std::string& text, const std::string& first, const std::string& last) {
  size_t start = text.find(first + "\n");
  size_t end = text.find(last + "\n");
  if (start == std::string::npos || end == std::string::npos || end < start)
    return "";
  start += first.size() + 1;
  return text.substr(start, end - start);
}

} // namespace

TEST(HostileArchive, WhatAnInstallBatchFileSetsStaysInTheDosEnvironment) {
  // The archive's batch file sets the variables that steer host programs: while it runs
  // and after it ends, batch lines see them, and no host process gets them: not a child
  // mvcommand, our find, the DEF's later host program or the clean-up run, whose drive
  // change would run COMSPEC's program. A DEF line that copies a value makes it its own,
  // and no batch line hands LD_ variables to a host program.
  Cycle c;
  std::string planted = c.dir / "planted";
  fs::create_directory(planted);
  for (const char* name : {"tool", "comspec"}) {
    fs::copy_file(test_tool_path("record_args"), planted + "/" + name);
    fs::permissions(planted + "/" + name, fs::perms::owner_all);
  }
  std::string record = c.dir / "record.txt";
  const std::vector<std::pair<std::string, std::string>> settings = {
      {"LD_PRELOAD", "./EVIL.SO"},       {"HOME", c.dir / "evil-home"},
      {"TMPDIR", c.dir / "evil-tmp"},    {"PATH", planted + ";%PATH%"},
      {"COMSPEC", planted + "/comspec"}, {"DISPLAY", ":99"},
      {"SDL_VIDEODRIVER", "evil-video"}, {"SDL_AUDIODRIVER", "evil-audio"},
      {"MARKER", "from the archive"},
  };
  std::string install = "@echo off\r\n";
  for (const auto& [name, value] : settings)
    install += "set " + name + "=" + value + "\r\n";
  install += "echo [%MARKER%]\r\necho child:\r\nmvcommand /c set\r\necho end\r\n"
             "find \"x\" INSTALL.BAT > NUL\r\n";
  write_file(c.dir / "game.lzh", lzh_archive({{"INSTALL.BAT", install, 1}}));
  write_file(c.def, "*bat\n\n#bat=1\nlha e $F $T\\ > NUL\ncd $T\n$C\n"
                    "echo after: [%MARKER%] [%LD_PRELOAD%] [%SDL_VIDEODRIVER%]\n"
                    "set COPIED=%MARKER%\nset LD_LIBRARY_PATH=/evil\necho host:\nenv\n"
                    "echo end\ntool\n");
  EnvChanges env = c.env();
  env["RECORD_ARGS_FILE"] = record;
  env["PATH"] = "/usr/bin:/bin";
  for (const char* name : {"LD_PRELOAD", "LD_LIBRARY_PATH", "TMPDIR", "SDL_VIDEODRIVER",
                           "SDL_AUDIODRIVER", "MARKER", "COPIED"})
    env[name] = std::nullopt;
  env["HOME"] = c.dir / "home";
  ProcessResult result =
      run_program({program_path("morvide"), c.dir / "game.lzh", c.def}, env, c.dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("[from the archive]\r\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("after: [from the archive] [./EVIL.SO] [evil-video]\r\n"),
            std::string::npos)
      << result.out;
  // The echo lines and SET's listing end with CR LF in the pipe, the host's env with LF.
  std::string lines = result.out;
  std::erase(lines, '\r');
  for (const std::string& listing :
       {"\n" + between(lines, "child:", "end"),
        "\n" + between(lines.substr(lines.find("host:")), "host:", "end")}) {
    EXPECT_NE(listing.find("\nHOME=" + c.dir / "home\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\nPATH=/usr/bin:/bin\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\nCOMSPEC=" + program_path("mvcommand") + "\n"), std::string::npos)
        << listing;
    for (const char* name : {"LD_PRELOAD=", "LD_LIBRARY_PATH=", "TMPDIR=", "DISPLAY=",
                             "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "MARKER="})
      EXPECT_EQ(listing.find(std::string("\n") + name), std::string::npos) << name << listing;
  }
  EXPECT_NE(result.out.find("\nCOPIED=from the archive\n"), std::string::npos) << result.out;
  // Neither planted program ran, and the loader was never asked for the archive's library.
  EXPECT_FALSE(path_exists(record)) << read_file(record);
  EXPECT_EQ(result.err, "Bad command or file name\nmvcommand: tool: not found\n");
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(HostileArchive, AnInstallBatchFileCannotRenameOrRemoveTheWorkDirectory) {
  // Renamed, the work directory would carry the archive's files out of the clean-up's
  // reach; removed, the DEF file's later lines would write where it was.
  Cycle c;
  std::string install;
  for (const std::string& line : std::vector<std::string>{
           "@echo off", "ren %MORVIDE_WORK_DIR% escaped", "ren . escaped", "md sub", "cd sub",
           "rd ..", "cd ..", "rd sub", "del *.*", "rd %MORVIDE_WORK_DIR%", "rd .", "echo done"})
    install += line + "\r\n";
  write_file(c.dir / "game.lzh", lzh_archive({{"INSTALL.BAT", install, 1}}));
  ProcessResult result =
      c.run(c.dir / "game.lzh", "*bat\n\n#bat=1\nlha e $F $T\\ > NUL\ncd $T\n$C\n"
                                "echo kept > $T\\KEPT.TXT\ntype $T\\KEPT.TXT\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // DEL *.* asks, and without input deletes nothing.
  EXPECT_EQ(result.out,
            "All files in directory will be deleted!\r\nAre you sure (Y/N)?\r\ndone\r\nkept \r\n")
      << result.err;
  EXPECT_EQ(result.err, "Access denied\nAccess denied\nAccess denied\nAccess denied\n"
                        "Access denied\n");
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}
