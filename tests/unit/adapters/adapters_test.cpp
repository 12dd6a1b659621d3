// The lha and unzip adapters over liblhasa and libzip, reached through mvcommand as a batch
// file reaches them.
#include <sys/stat.h>

#include <filesystem>

#include "adapters/member_path.h"
#include "adapters/unpack_limit.h"
#include "archive/zip_lister.h"
#include "platform/text_files.h"
#include "support/bomb_builder.h"
#include "support/command_fixture.h"
#include "support/lzh_builder.h"
#include "support/work_area.h"
#include "support/zip_builder.h"

namespace {

// The regular files below `root`, as paths relative to it, sorted.
std::vector<std::string> files_below(const std::string& root) {
  std::vector<std::string> files;
  std::error_code missing;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, missing)) {
    if (entry.is_regular_file())
      files.push_back(entry.path().lexically_relative(root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class AdapterTest : public CommandTest {
protected:
  void copy_corpus(const std::string& relative, const std::string& name) {
    std::filesystem::copy_file(corpus_path(relative), work + "/" + name);
  }

  // A ZIP archive made by Info-ZIP zip in C:\WORK from files of the given names.
  void make_zip(const std::string& archive, const std::vector<std::string>& names) {
    std::vector<std::string> argv = {"/usr/bin/zip", "-q", archive};
    for (const std::string& name : names) {
      make_file("c/work/" + name, "data of " + name);
      argv.push_back("./" + name); // "./" keeps a name that starts with '-' a name
    }
    ProcessResult made = run_program(argv, {}, work);
    ASSERT_EQ(made.exit_code, 0) << made.err;
    for (const std::string& name : names)
      std::filesystem::remove(work + "/" + name);
  }

  // Lists `archive` into list.txt as the core's lister does and parses it as the core does.
  std::vector<std::string> listed_members(const std::string& archive, ProcessResult& result) {
    result = run_command({"unzip.exe -l " + archive + ">list.txt"});
    TextReader listing;
    std::vector<std::string> parsed;
    EXPECT_TRUE(open_text_reader(listing, work + "/list.txt"));
    parse_zip_listing(listing, parsed);
    close_text_reader(listing);
    return parsed;
  }

  // The permission bits of a file in C:\WORK.
  unsigned permission_bits(const std::string& name) const {
    struct stat info;
    EXPECT_EQ(stat((work + "/" + name).c_str(), &info), 0) << name;
    return info.st_mode & 07777;
  }

  static uint64_t size_of(const std::string& path) {
    std::error_code error;
    return std::filesystem::file_size(path, error);
  }
};

TEST_F(AdapterTest, LhaExtractsWithoutAndWithPaths) {
  copy_corpus("lzh/lha213/subdir.lzh", "Game.LZH");
  ProcessResult result =
      run_batch({"@echo off", "lha e game.lzh flat\\ > nul", "lha x GAME.LZH c:\\work\\tree/ > nul",
                 "lha E /m -c game.lzh d:\\Games\\ > nul"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(size_of(work + "/flat/HELLO.TXT"), 12u);
  EXPECT_EQ(size_of(work + "/tree/SUBDIR/SUBDIR2/HELLO.TXT"), 12u);
  EXPECT_EQ(size_of(d_root + "/Games/HELLO.TXT"), 12u);
  EXPECT_FALSE(path_exists(work + "/flat/SUBDIR"));
}

TEST_F(AdapterTest, LhaExtractsIntoTheCurrentDirectoryAndByPattern) {
  copy_corpus("lzh/lha213/lh5.lzh", "LH5.LZH");
  copy_corpus("lzh/lha213/subdir.lzh", "subdir.lzh");
  ProcessResult result =
      run_batch({"@echo off", "lha e lh5.lzh > nul", "lha x subdir.lzh only\\ *.none > nul",
                 "lha x subdir.lzh some\\ subdir/subdir2/hello.txt > nul"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(size_of(work + "/GPL-2"), 18092u);
  EXPECT_FALSE(path_exists(work + "/only/SUBDIR"));
  EXPECT_EQ(size_of(work + "/some/SUBDIR/SUBDIR2/HELLO.TXT"), 12u);
}

TEST_F(AdapterTest, LhaListsAndTests) {
  copy_corpus("lzh/lha213/lh5.lzh", "lh5.lzh");
  for (const char* command : {"lha l lh5.lzh", "lha v LH5.LZH", "lha t lh5.lzh"}) {
    ProcessResult result = run_command({command});
    EXPECT_NE(result.out.find("GPL-2"), std::string::npos) << command;
    EXPECT_EQ(result.exit_code, 0) << command << result.err;
  }
  ProcessResult result = run_command({"lha t missing.lzh"});
  EXPECT_NE(result.exit_code, 0);
}

TEST_F(AdapterTest, LhaRefusesWhatItCannotDo) {
  ProcessResult result = run_command({"lha a new.lzh file.txt"});
  EXPECT_EQ(result.err, "lha: command 'a' is not supported (e, x, l, v, t and p are)\n");
  EXPECT_EQ(result.exit_code, 1);
  result = run_command({"lha e"});
  EXPECT_EQ(result.err, "lha: no archive named\n");
  EXPECT_EQ(result.exit_code, 1);
}

TEST_F(AdapterTest, LhaMemberPatternsMatchTheStoredNamesAsOnMsDos) {
  // Names as stored, in any case; MS-DOS ignores case, and its "*.*" also takes a name
  // without '.'. Level 0 keeps a '\' path; a Shift-JIS name whose second byte is '\'
  // (0x83 0x5C) is one name at every level.
  const std::string sjis = "\x83\x5c\x83\x74\x83\x67.TXT";
  write_file(work + "/GAME.LZH", lzh_archive({{"SAVE1.SAV", "1", 1},
                                              {"Save2.Sav", "2", 0},
                                              {"README", "r", 1},
                                              {"GAME.EXE", "g", 2},
                                              {"DATA\\LEVEL.SAV", "l", 0},
                                              {sjis, "t", 0}}));
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"*.SAV", {"DATA/LEVEL.SAV", "SAVE1.SAV", "Save2.Sav"}},
      {"*.*", {"DATA/LEVEL.SAV", "GAME.EXE", "README", "SAVE1.SAV", "Save2.Sav", sjis}},
      {"readme", {"README"}},
      {"README.*", {"README"}},
      {"Data\\Level.Sav", {"DATA/LEVEL.SAV"}},
      {"*.txt", {sjis}},
      {sjis, {sjis}},
      {"\x83\x5c*", {sjis}},
      {"GAME.EXE save1.SAV", {"GAME.EXE", "SAVE1.SAV"}},
      {"nothing.*", {}},
  };
  for (const auto& [patterns, expected] : cases) {
    std::filesystem::remove_all(work + "/out");
    ProcessResult result = run_command({"lha x game.lzh out\\ " + patterns + " > nul"});
    EXPECT_EQ(result.exit_code, 0) << patterns << result.err;
    EXPECT_EQ(files_below(work + "/out"), expected) << patterns;
  }
  ProcessResult listed = run_command({"lha l GAME.LZH *.EXE"});
  EXPECT_NE(listed.out.find("GAME.EXE"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("README"), std::string::npos) << listed.out;
  ProcessResult printed = run_command({"lha p game.lzh " + sjis});
  EXPECT_EQ(printed.out, "t");
  EXPECT_EQ(printed.exit_code, 0) << printed.err;
}

TEST_F(AdapterTest, LhaReadsLevelThreeHeaders) {
  const std::string sjis = "\x83\x5c\x83\x74\x83\x67.TXT";
  write_file(work + "/level3.lzh", lzh_level_3_member("", "TOP.TXT", "top") +
                                       lzh_level_3_member("SUB\xff"
                                                          "DEEP\xff",
                                                          sjis, "deep") +
                                       '\0');
  ProcessResult result = run_command({"lha x level3.lzh out\\"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(files_below(work + "/out"), (std::vector<std::string>{"SUB/DEEP/" + sjis, "TOP.TXT"}));
  EXPECT_EQ(read_file(work + "/out/SUB/DEEP/" + sjis), "deep");
}

TEST_F(AdapterTest, LhaListsAndExtractsMembersMadeOnUnix) {
  write_file(work + "/unix.lzh", lzh_unix_member("SAVE1.SAV", "one", 0100644, 0) +
                                     lzh_unix_member("Slot Two.Sav", "two", 0100644, 65534) +
                                     lzh_unix_member("notes.txt", "three", 0100644, 1000) + '\0');
  ProcessResult listed = run_command({"lha l unix.lzh"});
  EXPECT_NE(listed.out.find("Slot Two.Sav"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("3 files"), std::string::npos) << listed.out;
  ProcessResult result = run_command({"lha e unix.lzh out\\ *.SAV > nul"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(directory_names(work + "/out"),
            (std::vector<std::string>{"SAVE1.SAV", "Slot Two.Sav"}));
}

TEST_F(AdapterTest, LhaWordEndingInAShiftJisSecondByteBackslashIsAPattern) {
  // 0x95 0x5C is one Shift-JIS character: the word names a member, not a directory.
  const std::string name = "\x95\x5C";
  write_file(work + "/kanji.lzh", lzh_archive({{"A.TXT", "a", 2}, {name, "kanji", 2}}));
  ProcessResult result = run_batch({"@echo off", "lha e kanji.lzh " + name + " > nul"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(read_file(work + "/" + name), "kanji");
  EXPECT_FALSE(path_exists(work + "/a.txt"));
}

// A member name of `levels` levels (directories D and the name DEEP.TXT), with `separator`.
std::string deep_name(size_t levels, const std::string& separator) {
  std::string name;
  for (size_t level = 1; level < levels; ++level)
    name += "D" + separator;
  return name + "DEEP.TXT";
}

TEST_F(AdapterTest, LhaRefusesWhatAnArchiveMayNotWrite) {
  make_file("outside/keep.txt", "outside");
  const std::string too_deep = deep_name(max_member_depth + 1, "\\");
  make_file("c/work/out/EXISTS.TXT", "old");
  write_file(work + "/hostile.lzh",
             lzh_archive({{"\\ABS.TXT", "a", 0},
                          {"C:DRIVE.TXT", "d", 0},
                          {"..\\UP.TXT", "u", 0},
                          {"SUB/../../UP2.TXT", "u", 2},
                          {too_deep, "deep", 0},
                          {"EXISTS.TXT", "new", 1},
                          {"GOOD.TXT", "good", 1}},
                         0, false) +
                 lzh_unix_member("lnk|" + root + "/outside", "", 0120777, 0, "-lhd-") +
                 lzh_unix_member("fifo", "", 0010644) + lzh_unix_member("device", "", 0020644) +
                 '\0');
  for (const char* form : {"x", "e"}) {
    ProcessResult result = run_command({std::string("lha ") + form + " hostile.lzh out\\"});
    EXPECT_NE(result.exit_code, 0) << form;
    for (const std::string& name : std::vector<std::string>{
             "\\ABS.TXT", "C:DRIVE.TXT", "..\\UP.TXT", "SUB/../../UP2.TXT", "lnk", "fifo", "device",
             "EXISTS.TXT: exists; kept", too_deep + ": skipped: deeper than 32 levels"})
      EXPECT_NE(result.err.find("lha: " + name), std::string::npos) << form << " " << name << "\n"
                                                                    << result.err;
    EXPECT_EQ(files_below(work + "/out"), (std::vector<std::string>{"EXISTS.TXT", "GOOD.TXT"}));
    EXPECT_EQ(read_file(work + "/out/EXISTS.TXT"), "old");
    EXPECT_EQ(directory_names(root + "/outside"), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(directory_names(work), (std::vector<std::string>{"hostile.lzh", "out"}));
  }
}

TEST_F(AdapterTest, LhaPermissionsNeverComeFromTheArchive) {
  std::string read_only = lzh_member({"RDONLY.TXT", "r", 0});
  read_only[19] = 0x21; // the MS-DOS attribute byte: archive and read-only
  read_only[1] = static_cast<char>(read_only[1] + 1); // the header checksum follows it
  write_file(work + "/modes.lzh", read_only + lzh_unix_member("setuid.sh", "s", 0104755) +
                                      lzh_unix_member("locked.txt", "l", 0100444) + '\0');
  ProcessResult result = run_command({"lha x modes.lzh"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(permission_bits("RDONLY.TXT") & 0222, 0u);
  EXPECT_EQ(permission_bits("locked.txt") & 0222, 0u);
  EXPECT_EQ(permission_bits("setuid.sh") & 07111, 0u);
  EXPECT_NE(permission_bits("setuid.sh") & 0200, 0u);
}

TEST_F(AdapterTest, LhaDamagedMembersFailAloneWithAReason) {
  std::string archive = lzh_archive({{"BROKEN.TXT", "broken data", 1}, {"FINE.TXT", "ok", 1}});
  archive[archive.find("broken data")] = 'B'; // the stored CRC no longer fits
  write_file(work + "/bad.lzh", archive);
  std::string cut = lzh_archive({{"FINE.TXT", "ok", 1}, {"CUT.TXT", "cut short", 1}}, 0, false);
  write_file(work + "/cut.lzh", cut.substr(0, cut.size() - 4));
  for (const char* line : {"lha x bad.lzh out\\", "lha t bad.lzh"}) {
    ProcessResult result = run_command({line});
    EXPECT_NE(result.exit_code, 0) << line;
    EXPECT_NE(result.err.find("lha: BROKEN.TXT: damaged: CRC error"), std::string::npos)
        << result.err;
  }
  EXPECT_EQ(files_below(work + "/out"), std::vector<std::string>{"FINE.TXT"});
  ProcessResult result = run_command({"lha x cut.lzh short\\"});
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.err.find("CUT.TXT: damaged"), std::string::npos) << result.err;
  EXPECT_EQ(files_below(work + "/short"), std::vector<std::string>{"FINE.TXT"});
  // A header cut short by the end of the file, or garbage where a header should be: the
  // members before it still come out, and the run says the archive is damaged.
  for (const std::string& tail :
       {lzh_header({"NEXT.TXT", "next", 1}).substr(0, 12), std::string("garbage")}) {
    write_file(work + "/header.lzh", lzh_archive({{"FIRST.TXT", "1", 1}}, 0, false) + tail);
    std::filesystem::remove_all(work + "/first");
    ProcessResult listed = run_command({"lha x header.lzh first\\"});
    EXPECT_NE(listed.exit_code, 0);
    EXPECT_EQ(listed.err, "lha: header.lzh: a member header is damaged\n");
    EXPECT_EQ(files_below(work + "/first"), std::vector<std::string>{"FIRST.TXT"});
  }
  // The first header damaged (its checksum no longer fits): no member is read, and the
  // run still says so rather than succeed with nothing.
  std::string first = lzh_archive({{"FIRST.TXT", "1", 1}, {"NEXT.TXT", "2", 1}});
  first[1] = static_cast<char>(first[1] + 1);
  write_file(work + "/first.lzh", first);
  for (const char* line : {"lha x first.lzh none\\", "lha l first.lzh"}) {
    ProcessResult damaged = run_command({line});
    EXPECT_NE(damaged.exit_code, 0) << line;
    EXPECT_NE(damaged.err.find("lha: first.lzh: a member header is damaged"), std::string::npos)
        << line << damaged.err;
  }
  EXPECT_TRUE(files_below(work + "/none").empty());
  ProcessResult missing = run_command({"lha x missing.lzh"});
  EXPECT_EQ(missing.err, "lha: cannot open missing.lzh\n");
  EXPECT_NE(missing.exit_code, 0);
}

TEST_F(AdapterTest, LhaNeedsNoOtherProgram) {
  copy_corpus("lzh/lha213/lh5.lzh", "lh5.lzh");
  env["PATH"] = make_dir("emptypath");
  ProcessResult result = run_batch({"@echo off", "lha e lh5 > nul", "lha t lh5.lzh"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "GPL-2  - Tested\n");
  EXPECT_EQ(size_of(work + "/GPL-2"), 18092u);
}

TEST_F(AdapterTest, UnzipListingIsReadByTheCoreParser) {
  const std::vector<std::string> names = {"a file.txt", "a_member_name_longer_than_27_chars.dat",
                                          "-dash.txt", "GAME.EXE"};
  make_zip("Demo.ZIP", names);
  for (const char* option : {"-l", "-v"}) {
    // The line the core's lister writes: no blanks around '>'.
    ProcessResult result = run_command({std::string("unzip.exe ") + option + " demo.zip>list.txt"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    TextReader listing;
    ASSERT_TRUE(open_text_reader(listing, work + "/list.txt"));
    std::vector<std::string> parsed;
    EXPECT_EQ(parse_zip_listing(listing, parsed), 4);
    close_text_reader(listing);
    EXPECT_EQ(parsed, names) << option;

    std::string text = read_file(work + "/list.txt");
    size_t first = text.find("\n-");
    ASSERT_NE(first, std::string::npos);
    std::string separator = text.substr(first + 1, text.find('\n', first + 1) - first - 1);
    EXPECT_EQ(separator[29], '-');
    for (const std::string& name : names) {
      size_t at = text.find(name + "\n");
      ASSERT_NE(at, std::string::npos);
      size_t line_start = text.rfind('\n', at) + 1;
      EXPECT_EQ(at - line_start, 27u) << name;
      EXPECT_NE(text[line_start + 1], '-') << name;
    }
  }
}

TEST_F(AdapterTest, UnzipListingOfAnEmptyOrMissingArchiveHasNoMembers) {
  write_file(work + "/empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  for (const char* line : {"unzip -l empty.zip>list.txt", "unzip -l missing.zip>list.txt"}) {
    run_command({line});
    TextReader listing;
    ASSERT_TRUE(open_text_reader(listing, work + "/list.txt"));
    std::vector<std::string> parsed;
    EXPECT_EQ(parse_zip_listing(listing, parsed), 0) << line;
    close_text_reader(listing);
  }
}

// A file of the other format, of none, or no file at all: one line on stderr, the exit code
// the manual names (Info-ZIP's 9 for unzip) and no empty listing around it, whether the
// adapter lists, unpacks, prints or tests.
TEST_F(AdapterTest, AFileNotOfTheirFormatGetsOneLineAndNoListing) {
  write_file(work + "/zipped.zip", zip_archive({{"ONE.TXT", "1"}}));
  write_file(work + "/packed.lzh", lzh_archive({{"ONE.TXT", "1", 1}}));
  write_file(work + "/plain.txt", "some text\n");
  const struct {
    const char* line;
    const char* err;
    int exit_code;
  } cases[] = {
      {"lha l zipped.zip", "lha: zipped.zip is not an LZH archive\n", 1},
      {"lha x zipped.zip out\\", "lha: zipped.zip is not an LZH archive\n", 1},
      {"lha v plain.txt", "lha: plain.txt is not an LZH archive\n", 1},
      {"lha l missing.lzh", "lha: cannot open missing.lzh\n", 1},
      {"unzip -l packed.lzh", "unzip: packed.lzh is not a ZIP archive\n", 9},
      {"unzip -v plain.txt", "unzip: plain.txt is not a ZIP archive\n", 9},
      {"unzip -l missing.zip", "unzip: cannot find or open missing.zip\n", 9},
      {"unzip packed.lzh -d out", "unzip: packed.lzh is not a ZIP archive\n", 9},
      {"unzip -p plain.txt", "unzip: plain.txt is not a ZIP archive\n", 9},
      {"unzip -t packed.lzh", "unzip: packed.lzh is not a ZIP archive\n", 9},
      {"unzip missing.zip", "unzip: cannot find or open missing.zip\n", 9},
  };
  for (const auto& c : cases) {
    ProcessResult result = run_command({c.line});
    EXPECT_EQ(result.out, "") << c.line;
    EXPECT_EQ(result.err, c.err) << c.line;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.line;
  }
}

TEST_F(AdapterTest, UnzipListingShowsTheStoredBytes) {
  // A name made on MS-DOS in Shift-JIS, one flagged UTF-8, and names holding the bytes
  // that end or cut a line for the listing's reader: those become 0x7F, every member
  // still counts and none is hidden.
  const std::string sjis = "\x90\xe0\x96\xbe\x8f\x91.TXT";
  const std::string utf8 = "\xe8\xaa\xac\xe6\x98\x8e.txt";
  write_file(work + "/names.zip",
             zip_archive({{sjis, "sjis"},
                          {utf8, "utf8", 0x0800},
                          {"a\nb.txt", "lf"},
                          {"c\rd.txt", "cr"},
                          {std::string("e\x1a\0f.txt", 8), "ctrl-z and zero"},
                          {"\n--------- ---------- ----- ----", "forged separator"},
                          {"last.txt", "last"}}));
  ProcessResult result;
  std::vector<std::string> parsed = listed_members("names.zip", result);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(parsed, (std::vector<std::string>{sjis, utf8,
                                              "a\x7f"
                                              "b.txt",
                                              "c\x7f"
                                              "d.txt",
                                              "e\x7f\x7f"
                                              "f.txt",
                                              "\x7f--------- ---------- ----- ----", "last.txt"}));
}

TEST_F(AdapterTest, ListingsOnATerminalEscapeControlBytes) {
  // An escape sequence in a stored name never reaches the terminal raw; into a file the
  // ZIP listing keeps it, as data for the lister.
  const std::string name = "\x1b[2Jred.txt";
  write_file(work + "/esc.zip", zip_archive({{name, "z"}}));
  write_file(work + "/esc.lzh", lzh_archive({{name, "l", 2}}));
  for (const char* line : {"unzip -l esc.zip", "lha l esc.lzh"}) {
    ProcessResult shown =
        run_program_on_terminal({program_path("mvcommand"), "/C", line}, env, work);
    EXPECT_EQ(shown.out.find('\x1b'), std::string::npos) << line << shown.out;
    EXPECT_NE(shown.out.find("[2Jred.txt"), std::string::npos) << line << shown.out;
  }
  ProcessResult result;
  EXPECT_EQ(listed_members("esc.zip", result), std::vector<std::string>{name});
}

TEST_F(AdapterTest, UnzipListingOfADamagedDirectoryIsEmpty) {
  std::string archive = zip_archive({{"ONE.TXT", "1"}, {"TWO.TXT", "2"}});
  const size_t directory = zip_directory_offset(archive);
  const size_t second_entry = directory + 46 + 7;
  std::string bad_signature = archive;
  bad_signature[second_entry] = 'X';
  std::string long_name = archive; // the second name runs past the directory's end
  long_name[second_entry + 28] = '\x7f';
  std::string wrong_count = archive;
  wrong_count[archive.size() - 12] = 3;
  std::string cut = archive.substr(0, second_entry + 20);
  std::string huge_directory = archive; // the directory is said to start before the file
  huge_directory[archive.size() - 9] = '\x7f';
  for (const std::string& damaged : {bad_signature, long_name, wrong_count, cut, huge_directory}) {
    write_file(work + "/damaged.zip", damaged);
    ProcessResult result;
    EXPECT_EQ(listed_members("damaged.zip", result), std::vector<std::string>());
    EXPECT_NE(result.exit_code, 0);
    EXPECT_NE(result.err.find("damaged.zip"), std::string::npos) << result.err;
  }
}

TEST_F(AdapterTest, UnzipArchiveWordThatBeginsWithADashIsTheArchive) {
  write_file(work + "/-x.zip", zip_archive({{"GAME.EXE", "MZ"}}));
  ProcessResult result;
  EXPECT_EQ(listed_members("-x.zip", result), std::vector<std::string>{"GAME.EXE"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST_F(AdapterTest, UnzipReadsAnArchiveBehindOtherData) {
  // A self-extractor: a program in front, the archive's offsets counting it (as zip -A
  // leaves them) or not (as old tools did).
  const std::string program(3000, 'P');
  const std::vector<ZipMember> members = {{"README.TXT", "read me"}, {"GAME.EXE", "MZ"}};
  write_file(work + "/counted.exe", zip_archive(members, program));
  write_file(work + "/uncounted.exe", program + zip_archive(members));
  for (const char* archive : {"counted.exe", "uncounted.exe"}) {
    ProcessResult result;
    EXPECT_EQ(listed_members(archive, result), (std::vector<std::string>{"README.TXT", "GAME.EXE"}))
        << archive;
    std::filesystem::remove_all(work + "/out");
    result = run_command({std::string("unzip -q ") + archive + " -d out"});
    EXPECT_EQ(result.exit_code, 0) << archive << result.err;
    EXPECT_EQ(read_file(work + "/out/README.TXT"), "read me") << archive;
  }
}

TEST_F(AdapterTest, UnzipResolvesTheArchiveAndDirectoryWords) {
  make_zip("Demo.ZIP", {"GAME.EXE", "readme.txt"});
  ProcessResult result =
      run_batch({"@echo off", "unzip -q demo.zip -d c:\\work\\out\\",
                 "unzip.exe -q C:DEMO.ZIP readme.txt -d d:\\games", "unzip -q demo -d noext"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(read_file(work + "/out/GAME.EXE"), "data of GAME.EXE");
  EXPECT_EQ(read_file(work + "/noext/GAME.EXE"), "data of GAME.EXE"); // as DEMO.ZIP
  EXPECT_EQ(read_file(d_root + "/Games/readme.txt"), "data of readme.txt");
  EXPECT_FALSE(path_exists(d_root + "/Games/GAME.EXE"));
}

TEST_F(AdapterTest, UnzipMemberPatternsMatchAsOnMsDos) {
  // Info-ZIP matches names exactly and reads '[', '\\' as pattern characters; MS-DOS
  // ignores case.
  make_zip("Game.zip", {"SAVE1.SAV", "save2.sav", "README", "Data/Level.sav", "[1] a.txt",
                        "1 a.txt", "notes.txt"});
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"*.SAV", {"Data/Level.sav", "SAVE1.SAV", "save2.sav"}},
      {"readme", {"README"}},
      {"README.*", {"README"}},
      {"data\\level.sav", {"Data/Level.sav"}},
      {"\"[1] A.TXT\"", {"[1] a.txt"}},
      {"NOTES.TXT SAVE1.sav", {"SAVE1.SAV", "notes.txt"}},
      {"*.* -x *.TXT", {"Data/Level.sav", "README", "SAVE1.SAV", "save2.sav"}},
  };
  for (const auto& [patterns, expected] : cases) {
    std::filesystem::remove_all(work + "/out");
    ProcessResult result = run_command({"unzip -q game.zip " + patterns + " -d out"});
    EXPECT_EQ(result.exit_code, 0) << patterns << result.err;
    EXPECT_EQ(files_below(work + "/out"), expected) << patterns;
  }
  ProcessResult listed = run_command({"unzip -l GAME.ZIP *.sav"});
  EXPECT_NE(listed.out.find(" SAVE1.SAV\n"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("README"), std::string::npos) << listed.out;
  ProcessResult unmatched = run_command({"unzip -q game.zip nothing.* -d out"});
  EXPECT_NE(unmatched.err.find("nothing.*"), std::string::npos) << unmatched.err;
}

// A member made on Unix with the given mode bits.
ZipMember unix_zip_member(const std::string& name, const std::string& data, uint32_t mode) {
  ZipMember member{name, data};
  member.made_by = 0x0314;
  member.external_attributes = mode << 16;
  return member;
}

TEST_F(AdapterTest, UnzipRefusesWhatAnArchiveMayNotWrite) {
  make_file("outside/keep.txt", "outside");
  const std::string too_deep = deep_name(max_member_depth + 1, "/");
  make_file("c/work/out/EXISTS.TXT", "old");
  write_file(work + "/hostile.zip", zip_archive({{"/abs.txt", "a"},
                                                 {"C:drive.txt", "d"},
                                                 {"../up.txt", "u"},
                                                 {"sub\\..\\..\\up2.txt", "u"},
                                                 unix_zip_member("lnk", root + "/outside", 0120777),
                                                 unix_zip_member("fifo", "", 0010644),
                                                 unix_zip_member("device", "", 0020644),
                                                 {too_deep, "deep"},
                                                 {deep_name(max_member_depth, "/"), "deep"},
                                                 {"EXISTS.TXT", "new"},
                                                 {"GOOD.TXT", "good"}}));
  ProcessResult result = run_command({"unzip -q hostile.zip -d out"});
  EXPECT_NE(result.exit_code, 0);
  for (const std::string& name : std::vector<std::string>{
           "/abs.txt", "C:drive.txt", "../up.txt", "sub\\..\\..\\up2.txt", "lnk", "fifo", "device",
           "EXISTS.TXT", too_deep + ": skipped: deeper than 32"})
    EXPECT_NE(result.err.find("unzip: " + name), std::string::npos) << name;
  EXPECT_EQ(files_below(work + "/out"),
            (std::vector<std::string>{deep_name(max_member_depth, "/"), "EXISTS.TXT", "GOOD.TXT"}));
  EXPECT_EQ(read_file(work + "/out/EXISTS.TXT"), "old");
  EXPECT_EQ(directory_names(root + "/outside"), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(directory_names(work), (std::vector<std::string>{"hostile.zip", "out"}));

  // -n keeps the file without a word, -o replaces it.
  write_file(work + "/plain.zip", zip_archive({{"EXISTS.TXT", "new"}}));
  result = run_command({"unzip -q -n plain.zip -d out"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_file(work + "/out/EXISTS.TXT"), "old");
  result = run_command({"unzip -qo plain.zip -d out"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(read_file(work + "/out/EXISTS.TXT"), "new");
}

TEST_F(AdapterTest, UnzipNeverWritesThroughALinkAlreadyThere) {
  make_dir("outside");
  make_dir("c/work/out");
  std::filesystem::create_directory_symlink(root + "/outside", work + "/out/lnk");
  std::filesystem::create_symlink(root + "/outside/file.txt", work + "/out/file.txt");
  // A link with a UTF-8 name whose last byte reads as a Shift-JIS first byte: the '/'
  // after it still separates, so "..": refused, not opened through the link.
  std::filesystem::create_directory_symlink(root + "/outside", work + "/out/\xe3\x81\x82");
  write_file(work + "/through.zip", zip_archive({{"lnk/EVIL.TXT", "evil"},
                                                 {"file.txt", "evil"},
                                                 {"\xe3\x81\x82/../EVIL\xff.TXT", "evil"}}));
  ProcessResult result = run_command({"unzip -qo through.zip -d out"});
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.err.find("lnk/EVIL.TXT"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("EVIL\xff.TXT: skipped"), std::string::npos) << result.err;
  EXPECT_TRUE(directory_names(root + "/outside").empty());
  // -o replaced the link itself by a file; its target was never written.
  EXPECT_EQ(read_file(work + "/out/file.txt"), "evil");
  EXPECT_FALSE(std::filesystem::is_symlink(work + "/out/file.txt"));
}

TEST_F(AdapterTest, LhaNeverWritesThroughALinkAlreadyThere) {
  make_dir("outside");
  make_dir("c/work/out");
  std::filesystem::create_directory_symlink(root + "/outside", work + "/out/lnk");
  std::filesystem::create_directory_symlink(root + "/outside", work + "/out/\xe3\x81\x82");
  write_file(work + "/through.lzh", lzh_archive({{"lnk\\EVIL.TXT", "evil", 0},
                                                 {"\xe3\x81\x82/../EVIL\x80.TXT", "evil", 1},
                                                 {"\xe3\x81\x82\\..\\EVIL\x81.TXT", "evil", 2}}));
  ProcessResult result = run_command({"lha x through.lzh out\\"});
  EXPECT_NE(result.exit_code, 0);
  for (const char* name : {"EVIL.TXT: ", "EVIL\x80.TXT: skipped"})
    EXPECT_NE(result.err.find(name), std::string::npos) << name << "\n" << result.err;
  EXPECT_TRUE(directory_names(root + "/outside").empty());
  // 0x82 0x5C is one Shift-JIS character: "\xe3\x81\x82\\.." is a name of its own, made
  // below the destination.
  EXPECT_EQ(read_file(work + "/out/\xe3\x81\x82\\../EVIL\x81.TXT"), "evil");
}

TEST_F(AdapterTest, UnzipPermissionsNeverComeFromTheArchive) {
  ZipMember read_only{"RDONLY.TXT", "r"};
  read_only.external_attributes = 0x01;
  write_file(work + "/modes.zip",
             zip_archive({read_only, unix_zip_member("setuid.sh", "s", 0104755),
                          unix_zip_member("locked.txt", "l", 0100444)}));
  ProcessResult result = run_command({"unzip -q modes.zip"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(permission_bits("RDONLY.TXT") & 0222, 0u);
  EXPECT_EQ(permission_bits("locked.txt") & 0222, 0u);
  EXPECT_EQ(permission_bits("setuid.sh") & 07111, 0u);
  EXPECT_NE(permission_bits("setuid.sh") & 0200, 0u);
}

TEST_F(AdapterTest, UnzipEncryptedAndDamagedMembersFailAloneWithAReason) {
  ZipMember encrypted{"SECRET.TXT", "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c"
                                    "data"};
  encrypted.flags = 0x0001;
  std::string archive = zip_archive({encrypted, {"BROKEN.TXT", "broken data"}, {"FINE.TXT", "ok"}});
  archive[archive.find("broken data")] = 'B'; // the stored CRC no longer fits
  write_file(work + "/bad.zip", archive);
  ProcessResult result = run_command({"unzip -q bad.zip -d out"});
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.err.find("unzip: SECRET.TXT: skipped: encrypted"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("unzip: BROKEN.TXT: damaged"), std::string::npos) << result.err;
  EXPECT_EQ(files_below(work + "/out"), std::vector<std::string>{"FINE.TXT"});
  ProcessResult tested = run_command({"unzip -t bad.zip"});
  EXPECT_NE(tested.exit_code, 0);
  EXPECT_NE(tested.err.find("unzip: BROKEN.TXT: damaged"), std::string::npos) << tested.err;
  EXPECT_NE(tested.out.find("testing: FINE.TXT   OK"), std::string::npos) << tested.out;
  ProcessResult piped = run_command({"unzip -p bad.zip fine.txt"});
  EXPECT_EQ(piped.out, "ok");
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  ProcessResult missing = run_command({"unzip -q missing.zip"});
  EXPECT_EQ(missing.exit_code, 9);
  EXPECT_NE(missing.err.find("missing.zip"), std::string::npos) << missing.err;
}

TEST_F(AdapterTest, UnzipPatternsMatchTheRawStoredNames) {
  // Shift-JIS names, one whose second byte is '\' (0x95 0x5C), and one flagged UTF-8.
  const std::string hyou = "\x95\x5c.TXT";
  const std::string setsumei = "\x90\xe0\x96\xbe\x8f\x91.DOC";
  const std::string utf8 = "\xe8\xaa\xac\xe6\x98\x8e.txt";
  ZipMember utf8_member{utf8, "u", 0x0800};
  write_file(work + "/names.zip",
             zip_archive({{hyou, "h"}, {setsumei, "s"}, utf8_member, {"DIR\\" + hyou, "d"}}));
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"*.txt", {"DIR/" + hyou, hyou, utf8}}, {hyou, {hyou}},
      {"dir\\*.*", {"DIR/" + hyou}},          {"\x90\xe0*.doc", {setsumei}},
      {"*.* -x *.TXT", {setsumei}},
  };
  for (const auto& [patterns, expected] : cases) {
    std::filesystem::remove_all(work + "/out");
    ProcessResult result = run_command({"unzip -q names.zip " + patterns + " -d out"});
    EXPECT_EQ(result.exit_code, 0) << patterns << result.err;
    EXPECT_EQ(files_below(work + "/out"), expected) << patterns;
  }
}

TEST_F(AdapterTest, UnzipHandsAMethodLibzipCannotReadToInfoZip) {
  // Deflate64 (method 9), which libzip does not read: this raw deflate stream means the
  // same in it, since it holds no length-258 match.
  const std::string text = "Data packed by an archiver of long ago.\r\n";
  const std::string packed =
      "\x73\x49\x2c\x49\x54\x28\x48\x4c\xce\x4e\x4d\x51\x48\xaa\x54\x48\xcc\x53\x48\x2c\x4a\xce"
      "\xc8\x2c\x4b\x2d\x52\xc8\x4f\x53\xc8\xc9\xcf\x4b\x57\x48\x4c\xcf\xd7\xe3\xe5\x02\x00";
  const std::string sjis = "\x8c\xc3\x82\xa2.TXT"; // a Shift-JIS name Info-ZIP would convert
  ZipMember old{sjis, std::string(packed.data(), 43)};
  old.method = 9;
  old.unpacked = text;
  write_file(work + "/old.zip", zip_archive({old, {"NEW.TXT", "new"}}));
  ProcessResult result = run_command({"unzip -q old.zip -d out"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(read_file(work + "/out/" + sjis), text);
  EXPECT_EQ(read_file(work + "/out/NEW.TXT"), "new");

  // Without Info-ZIP only that member fails, with one line and a non-zero exit code.
  env["PATH"] = make_dir("emptypath");
  result = run_command({"unzip -q old.zip -d again"});
  EXPECT_EQ(result.err, "unzip: " + sjis +
                            ": its method needs Info-ZIP unzip; install Debian's unzip package\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_EQ(files_below(work + "/again"), std::vector<std::string>{"NEW.TXT"});
}

TEST_F(AdapterTest, MembersStreamInBoundedMemory) {
  // Members of 100 MiB, from a 99-byte LZH and a ZIP of 900 KB, printed and unpacked (the
  // Deflate64 one through Info-ZIP): each run holds far less than the member.
  constexpr uint64_t size = 100 << 20;
  for (const char* form : {"lzh", "zip", "zip64"})
    ASSERT_EQ(run_program(
                  {test_tool_path("make_bomb"), form, std::to_string(size), work + "/big." + form})
                  .exit_code,
              0);
  const std::vector<std::pair<std::string, std::string>> runs = {
      {"lha p big.lzh > big.out", "big.out"},      {"lha x big.lzh out\\", "out/BIG.TXT"},
      {"unzip -p big.zip > big.out", "big.out"},   {"unzip -q big.zip -d out", "out/BIG.TXT"},
      {"unzip -p big.zip64 > big.out", "big.out"}, {"unzip -q big.zip64 -d out", "out/BIG.TXT"}};
  for (const auto& [command, written] : runs) {
    // Measured apart from this test process, whose own peak a child started from it counts.
    ProcessResult result =
        run_program_measured({program_path("mvcommand"), "/C", command}, env, work);
    EXPECT_EQ(result.exit_code, 0) << command << "\n" << result.err;
    EXPECT_EQ(size_of(work + "/" + written), size) << command;
    EXPECT_GT(result.peak_resident_kib, 0) << command;
#ifndef __SANITIZE_ADDRESS__ // the sanitizer's own shadow and quarantine are not the program's
    EXPECT_LT(result.peak_resident_kib, 64 * 1024) << command;
#endif
    std::filesystem::remove_all(work + "/out");
    std::filesystem::remove(work + "/big.out");
  }
}

TEST_F(AdapterTest, AnUnpackLimitStopsTheRunAtTheMemberThatWouldPassIt) {
  // A member before the bomb and one after it, in each format (Deflate64 through Info-ZIP);
  // each run may write 1 MiB, and the bomb unpacks to 2 MiB.
  constexpr uint64_t bomb_size = 2 << 20;
  const std::string bomb_data(bomb_size, 'A');
  write_file(work + "/bomb.lzh",
             lzh_archive({{"FIRST.TXT", "first", 0},
                          {"BOMB.TXT", lh5_repeated_byte('A', bomb_size), 0, "-lh5-", bomb_data},
                          {"AFTER.TXT", "after", 0}}));
  for (uint16_t method : {8, 9}) {
    ZipMember bomb{"BOMB.TXT", deflate_repeated_byte('A', bomb_size), 0, method};
    bomb.unpacked = bomb_data;
    write_file(work + "/bomb" + std::to_string(method) + ".zip",
               zip_archive({{"FIRST.TXT", "first"}, bomb, {"AFTER.TXT", "after"}}));
  }
  env["MORVIDE_UNPACK_LIMIT"] = "1048576";
  const std::string stopped =
      "BOMB.TXT: not written: the run would pass its unpack limit of 1048576 bytes "
      "(MORVIDE_UNPACK_LIMIT)\n";
  for (const char* command :
       {"lha x bomb.lzh out\\", "unzip -q bomb8.zip -d out", "unzip -q bomb9.zip -d out"}) {
    ProcessResult result = run_command({command});
    EXPECT_EQ(result.exit_code, 1) << command;
    EXPECT_EQ(result.err,
              std::string(command).substr(0, command[0] == 'l' ? 3 : 5) + ": " + stopped)
        << command;
    EXPECT_EQ(files_below(work + "/out"), std::vector<std::string>{"FIRST.TXT"}) << command;
    std::filesystem::remove_all(work + "/out");
  }
  // Printed data counts too: what fits is printed, then the run stops.
  for (const char* command : {"lha p bomb.lzh", "unzip -p bomb8.zip", "unzip -p bomb9.zip"}) {
    ProcessResult result = run_command({command});
    EXPECT_EQ(result.exit_code, 1) << command;
    EXPECT_TRUE(result.err.ends_with(stopped)) << command << "\n" << result.err;
    EXPECT_LE(result.out.size(), 1048576u) << command;
    EXPECT_EQ(result.out.find("after"), std::string::npos) << command;
  }
  // 0: no limit.
  env["MORVIDE_UNPACK_LIMIT"] = "0";
  ProcessResult result = run_command({"unzip -q bomb8.zip -d out"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(size_of(work + "/out/BOMB.TXT"), bomb_size);
  // A limit that is no number writes nothing.
  env["MORVIDE_UNPACK_LIMIT"] = "1 GiB";
  for (const auto& [command, exit_code] : std::vector<std::pair<std::string, int>>{
           {"lha x bomb.lzh none\\", 1}, {"unzip bomb8.zip -d none", 10}}) {
    result = run_command({command});
    EXPECT_EQ(result.exit_code, exit_code) << command;
    EXPECT_TRUE(result.err.ends_with(": MORVIDE_UNPACK_LIMIT must be a number of bytes\n"))
        << result.err;
    EXPECT_FALSE(path_exists(work + "/none")) << command;
  }
}

TEST(UnpackLimit, UnsetItIsTheLargerOfAGibibyteAndAHundredTimesTheArchive) {
  TempDir dir;
  write_file(dir / "small.zip", "x");
  write_file(dir / "large.zip", "");
  std::filesystem::resize_file(dir / "large.zip", 20'000'000); // sparse: nothing written
  struct Case {
    std::optional<std::string> variable;
    std::string archive;
    uint64_t limit;
  };
  for (const Case& c : std::vector<Case>{{std::nullopt, "small.zip", uint64_t{1} << 30},
                                         {std::nullopt, "large.zip", 2'000'000'000},
                                         {"", "large.zip", 2'000'000'000},
                                         {"0", "large.zip", 0},
                                         {"4096", "small.zip", 4096},
                                         {"18446744073709551615", "small.zip", UINT64_MAX}}) {
    if (c.variable)
      setenv(unpack_limit_variable, c.variable->c_str(), 1);
    else
      unsetenv(unpack_limit_variable);
    UnpackBudget budget;
    std::string error;
    EXPECT_TRUE(unpack_budget(dir / c.archive, budget, error)) << error;
    EXPECT_EQ(budget.limit, c.limit) << c.variable.value_or("unset") << " " << c.archive;
  }
  for (const char* wrong : {"1 GiB", "-1", "0x100", "18446744073709551616"}) {
    setenv(unpack_limit_variable, wrong, 1);
    UnpackBudget budget;
    std::string error;
    EXPECT_FALSE(unpack_budget(dir / "small.zip", budget, error)) << wrong;
    EXPECT_EQ(error, "MORVIDE_UNPACK_LIMIT must be a number of bytes");
  }
  unsetenv(unpack_limit_variable);
}

} // namespace
