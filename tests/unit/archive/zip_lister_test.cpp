// The ZIP member list: the listing parser's layouts and edge lines, real Info-ZIP
// listings, and the lister's command line through the interpreter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/zip_lister.h"
#include "core/run_state.h"
#include "support/test_support.h"

namespace {

using Names = std::vector<std::string>;

Names parse_listing_file(const std::string& path) {
  TextReader listing;
  EXPECT_TRUE(open_text_reader(listing, path));
  Names names = {"left over"};
  int count = parse_zip_listing(listing, names);
  close_text_reader(listing);
  EXPECT_EQ(count, static_cast<int>(names.size()));
  return names;
}

Names parse_listing(const std::string& text) {
  TempDir dir;
  write_file(dir / "morvide.tmp", text);
  return parse_listing_file(dir / "morvide.tmp");
}

// A separator with '-' at index 29 (names from 27) and one with a blank there (from 62).
const std::string sep_27 = "------------------------------  -----\n";
const std::string sep_62 = std::string(29, '-') + " -----\n";

std::string member_at(size_t column, const std::string& name) {
  return std::string(column, '.') + name + "\n";
}

TEST(ZipListing, ParsesBothLayoutsAndEdgeLines) {
  const std::string long_name(150, 'n');
  struct Case {
    const char* what;
    std::string text;
    Names expected;
  };
  const std::vector<Case> cases = {
      {"column 27",
       "title\n heads\n" + sep_27 + member_at(27, "a.txt") + member_at(27, "b.exe") + sep_27 +
           "total\n",
       {"a.txt", "b.exe"}},
      {"column 62",
       "heads\n" + sep_62 + member_at(62, "a.txt") + member_at(62, "dir/b.exe") + sep_62,
       {"a.txt", "dir/b.exe"}},
      {"only the first separator chooses", sep_62 + member_at(62, "x") + sep_27, {"x"}},
      {"after the second separator ignored",
       sep_27 + member_at(27, "in") + sep_27 + member_at(27, "out") + sep_27 + member_at(27, "no"),
       {"in"}},
      {"two separators with nothing between", "head\n" + sep_27 + sep_27 + member_at(27, "x"), {}},
      {"no separator", "a\nb\n" + member_at(27, "x.txt"), {}},
      {"empty listing", "", {}},
      {"no second separator: to the end",
       sep_27 + member_at(27, "a") + member_at(27, "b"),
       {"a", "b"}},
      {"line as long as the column",
       sep_27 + std::string(27, '.') + "\n" + member_at(27, "z"),
       {"", "z"}},
      {"line shorter than the column",
       sep_62 + "short line\n\n" + member_at(62, "z"),
       {"", "", "z"}},
      {"last line without LF loses its last character",
       sep_27 + std::string(27, '.') + "last.txt",
       {"last.tx"}},
      {"long member line is one member", sep_27 + member_at(27, long_name) + sep_27, {long_name}},
      {"long line with '-' at index 99 and beyond",
       sep_27 + member_at(27, std::string(90, '-')),
       {std::string(90, '-')}},
      {"separator too short for index 29", "--\n" + member_at(62, "m") + "--\n", {"m"}},
      {"separator of 29 characters", std::string(29, '-') + "\n" + member_at(62, "m"), {"m"}},
      {"separator of 30 characters", std::string(30, '-') + "\n" + member_at(27, "m"), {"m"}},
      {"separator without LF at the end", "head\n" + std::string(29, '-'), {}},
      {"member line with '-' second ends the list",
       sep_27 + member_at(27, "a") + "x-y\n" + member_at(27, "b"),
       {"a"}},
      {"CR LF line ends",
       "head\r\n-------------------------------\r\n" + std::string(27, '.') + "crlf.txt\r\n",
       {"crlf.txt"}},
      {"zero byte ends the line, the character before it dropped",
       sep_27 + member_at(27, std::string("name.txt\0tail", 13)) + member_at(27, "b"),
       {"name.tx", "b"}},
      {"zero byte right after the column", sep_27 + member_at(27, std::string("x\0yz", 4)), {""}},
      {"zero byte before the column",
       sep_27 + std::string(10, '.') + std::string(1, '\0') + member_at(27, "hidden"),
       {""}},
      {"Ctrl-Z ends the file", sep_27 + member_at(27, "a") + "\x1a" + member_at(27, "b"), {"a"}},
      {"Shift-JIS name",
       sep_27 + member_at(27, "\x83\x51\x81\x5b\x83\x80.EXE"),
       {"\x83\x51\x81\x5b\x83\x80.EXE"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_listing(c.text), c.expected) << c.what;
}

// The real Info-ZIP listings as the parser reads them. "unzip -l" has a blank at index 29
// of its separator, so names come from 62 while the lines hold them from 30: a name gives
// its part after 32 characters. "unzip -v" has '-' there, so the text from 27 comes,
// which ends with two blanks and the name (written from index 58).
TEST(ZipListing, ReadsRealInfoZipListingsByTheColumnRule) {
  TempDir dir;
  const Names members = {"a.txt", "a_member_name_that_is_long_enough_to_reach_column_62.txt",
                         "sub/inner_name_long_enough_to_show_its_tail_here.dat"};
  std::filesystem::create_directory(dir / "sub");
  for (const std::string& name : members)
    write_file(dir / name, "content of " + name);
  std::vector<std::string> zip = {"/usr/bin/zip", "-q", "-D", "test.zip"};
  zip.insert(zip.end(), members.begin(), members.end());
  ASSERT_EQ(run_program(zip, {}, dir.path).exit_code, 0);

  ProcessResult list_l = run_program({"/usr/bin/unzip", "-l", "test.zip"}, {}, dir.path);
  ASSERT_EQ(list_l.exit_code, 0);
  write_file(dir / "l.tmp", list_l.out);
  Names expected_l;
  for (const std::string& name : members)
    expected_l.push_back(name.size() > 32 ? name.substr(32) : "");
  EXPECT_EQ(parse_listing_file(dir / "l.tmp"), expected_l);

  ProcessResult list_v = run_program({"/usr/bin/unzip", "-v", "test.zip"}, {}, dir.path);
  ASSERT_EQ(list_v.exit_code, 0);
  write_file(dir / "v.tmp", list_v.out);
  Names names_v = parse_listing_file(dir / "v.tmp");
  ASSERT_EQ(names_v.size(), members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(names_v[i].size(), 58 - 27 + members[i].size()) << names_v[i];
    EXPECT_TRUE(names_v[i].ends_with("  " + members[i])) << names_v[i];
  }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

// COMSPEC is a tool that records its arguments. A listing written at `list_path`
// beforehand is moved aside and written back by that tool as the lister's output (the
// run creates the listing file new before it runs the lister).
struct ListerRun {
  int count = 0;
  bool opened = false;
  FatalError error = FatalError::none;
  Names names;
  std::string command_line;
  std::vector<std::string> arguments;
};

ListerRun run_lister(const TempDir& dir, const std::string& archiver, const std::string& list_path,
                     const std::string& archive_path = "c:\\dl\\game.zip") {
  ScopedEnv comspec("COMSPEC", test_tool_path("record_args"));
  ScopedEnv record("RECORD_ARGS_FILE", dir / "args.txt");
  ScopedEnv exit_code("RECORD_ARGS_EXIT", "3");
  std::filesystem::remove(dir / "args.txt");
  const std::string prepared = dir / "prepared.listing";
  std::filesystem::remove(prepared);
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(list_path)))
    std::filesystem::rename(list_path, prepared);
  ScopedEnv output_from("RECORD_ARGS_OUTPUT_FROM", prepared);
  RunState state;
  state.archiver = archiver;
  state.archive_path = archive_path;
  state.members.names = {"left over"};
  ListerRun run;
  run.count = read_zip_members(state.archiver, state.archive_path, list_path, state.members.names,
                               run.error, &run.opened);
  if (path_exists(prepared))
    std::filesystem::rename(prepared, list_path);
  run.names = state.members.names;
  run.command_line = lister_command_line(state.archiver, state.archive_path, list_path);
  std::string recorded = path_exists(dir / "args.txt") ? read_file(dir / "args.txt") : "";
  size_t start = 0;
  for (size_t end; (end = recorded.find('\n', start)) != std::string::npos; start = end + 1)
    run.arguments.push_back(recorded.substr(start, end - start));
  return run;
}

TEST(ZipLister, RunsTheArchiverAsListerAndParsesItsListing) {
  TempDir dir;
  const std::string list_path = dir / "morvide.tmp";
  write_file(list_path,
             "head\n" + sep_27 + member_at(27, "one.txt") + member_at(27, "two.exe") + sep_27);
  struct Case {
    std::string archiver;
    std::string option;
  };
  const std::vector<Case> cases = {
      {"unzip.exe", " -l "},          {"UNZIP.EXE", " -l "},
      {"UnZip.eXe", " -l "},          {"/usr/bin/unzip", " -v "},
      {"c:\\bin\\unzip.exe", " -v "}, {"pkunzip.exe", " -v "},
      {"unzip.exe ", " -v "},         {"", " -v "},
  };
  for (const Case& c : cases) {
    ListerRun run = run_lister(dir, c.archiver, list_path);
    const std::string line = c.archiver + c.option + "c:\\dl\\game.zip>" + list_path;
    EXPECT_EQ(run.command_line, line) << c.archiver;
    ASSERT_GE(run.arguments.size(), 3u) << c.archiver;
    EXPECT_EQ(run.arguments[1], "/c");
    EXPECT_EQ(run.arguments[2], line);
    EXPECT_TRUE(run.opened);
    EXPECT_EQ(run.error, FatalError::none);
    EXPECT_EQ(run.count, 2);
    EXPECT_EQ(run.names, (Names{"one.txt", "two.exe"}));
  }
}

TEST(ZipLister, ListingThatCannotBeOpenedIsTheTemporaryFileError) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder.tmp");
  // A listing file that cannot be created new: the lister does not run.
  for (const std::string& list_path : {dir / "folder.tmp", dir / "no/such/morvide.tmp"}) {
    ListerRun run = run_lister(dir, "unzip.exe", list_path);
    EXPECT_TRUE(run.arguments.empty()) << list_path;
    EXPECT_FALSE(run.opened) << list_path;
    EXPECT_EQ(run.error, FatalError::temporary_file);
    EXPECT_EQ(run.count, 0);
    EXPECT_TRUE(run.names.empty());
  }
  // No interpreter to run the lister: its empty listing file does not count.
  ScopedEnv no_interpreter("COMSPEC", dir / "no-interpreter");
  RunState state;
  state.archiver = "unzip.exe";
  state.archive_path = "c:\\dl\\game.zip";
  FatalError error = FatalError::none;
  bool opened = true;
  EXPECT_EQ(read_zip_members(state.archiver, state.archive_path, dir / "morvide.tmp",
                             state.members.names, error, &opened),
            0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(error, FatalError::temporary_file);
}

// A file or link planted where the listing goes is never written through: the name is
// freed and the listing file created new, readable by its owner alone.
TEST(ZipLister, ListingFileIsCreatedNew) {
  TempDir dir;
  write_file(dir / "victim", "the victim's file\n");
  std::filesystem::create_symlink(dir / "victim", dir / "morvide.tmp");
  ListerRun run = run_lister(dir, "unzip.exe", dir / "morvide.tmp");
  EXPECT_TRUE(run.opened);
  EXPECT_EQ(read_file(dir / "victim"), "the victim's file\n");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "morvide.tmp"));
  EXPECT_EQ(std::filesystem::status(dir / "morvide.tmp").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Paths from outside (an archive's file name, a work area with a blank) stay one word on
// the lister's line, so that nothing in them can redirect or pipe the lister's output.
TEST(ZipLister, PathsStayOneWordOnTheListerLine) {
  TempDir dir;
  std::filesystem::create_directory(dir / "my dir");
  const std::string plain_list = dir / "morvide.tmp";
  const std::string blank_list = dir / "my dir/morvide.tmp";
  const std::string listing = sep_27 + member_at(27, "one.txt");
  write_file(plain_list, listing);
  write_file(blank_list, listing);
  struct Case {
    std::string archive_path;
    std::string list_path;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"c:\\my files\\game.zip", plain_list,
       "unzip.exe -l \"c:\\my files\\game.zip\">" + plain_list},
      {"c:\\a|del *.*|b.zip", plain_list, "unzip.exe -l \"c:\\a|del *.*|b.zip\">" + plain_list},
      {"c:\\a>c:\\b.zip", plain_list, "unzip.exe -l \"c:\\a>c:\\b.zip\">" + plain_list},
      {"c:\\x<y.zip", plain_list, "unzip.exe -l \"c:\\x<y.zip\">" + plain_list},
      {"c:\\dl\\game.zip", blank_list, "unzip.exe -l c:\\dl\\game.zip>\"" + blank_list + "\""},
  };
  for (const Case& c : cases) {
    ListerRun run = run_lister(dir, "unzip.exe", c.list_path, c.archive_path);
    ASSERT_GE(run.arguments.size(), 3u) << c.archive_path;
    EXPECT_EQ(run.arguments[2], c.line);
    EXPECT_EQ(run.names, Names{"one.txt"});
  }
  // A double quote or a control byte cannot be quoted: the lister does not run, and there
  // is no listing.
  for (const std::string& archive_path :
       {std::string("c:\\a\"|del *.*|\".zip"), std::string("c:\\a\nb.zip"),
        std::string("c:\\a\tb.zip")}) {
    ListerRun run = run_lister(dir, "unzip.exe", plain_list, archive_path);
    EXPECT_TRUE(run.arguments.empty()) << archive_path;
    EXPECT_FALSE(run.opened);
    EXPECT_EQ(run.error, FatalError::temporary_file);
    EXPECT_EQ(run.count, 0);
  }
}

} // namespace
