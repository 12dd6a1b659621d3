#include "platform/files.h"

#include "platform_fixture.h"

namespace {

std::vector<std::string> find_all(const std::string& pattern, int attributes) {
  std::vector<std::string> names;
  FileSearch search;
  std::string found;
  for (bool more = find_first(search, pattern, attributes, found); more;
       more = find_next(search, found))
    names.push_back(found);
  return names;
}

TEST(Wildcards, DosMatchingRules) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "readme", true},       {"*.*", "a.txt", true},
      {"*", "a.txt", true},          {"*.TXT", "a.txt", true},
      {"*.txt", "a.tx", false},      {"?.txt", "A.TXT", true},
      {"?.txt", "ab.txt", false},    {"X*.*", "XYZ", true},
      {"x*.*", "Xyz.Q", true},       {"X*.*", "ab", false},
      {"a?c", "abc", true},          {"a?c", "ac", false},
      {"README", "readme", true},    {"readme", "readme.txt", false},
      {"*.bak", "x.bak.old", false}, {"*", "", true},
      {"*a*b", "xxaxxb", true},      {"\x95\x5C*", "\x95\x5C.txt", true},
  };
  for (const auto& item : cases)
    EXPECT_EQ(wildcard_matches(item.pattern, item.name), item.matches)
        << item.pattern << " vs " << item.name;
}

class FindTest : public PlatformTest {
protected:
  std::string dir;
  void SetUp() override {
    PlatformTest::SetUp();
    dir = make_dir("c/Work");
    make_dir("c/Work/Sub");
    make_dir("c/Work/.hiddendir");
    make_file("c/Work/A.TXT");
    make_file("c/Work/readme");
    make_file("c/Work/b.bak");
    make_file("c/Work/.hidden");
    make_dir("outside");
    ASSERT_EQ(symlink("A.TXT", (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (dir + "/dangling").c_str()), 0);
    ASSERT_EQ(symlink((root + "/outside").c_str(), (dir + "/dirlink").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    start_drives("C=" + root + "/c", dir);
  }
};

TEST_F(FindTest, FindsFilesAndLinksWithAttributeZero) {
  const std::vector<std::string> files = {"A.TXT",   "b.bak", "dangling",
                                          "dirlink", "link",  "readme"};
  EXPECT_EQ(find_all("*.*", search_attribute_files), files);
  EXPECT_EQ(find_all("*", search_attribute_files), files);
  EXPECT_EQ(find_all("C:\\WORK\\*.*", search_attribute_files), files);
  EXPECT_EQ(find_all("\\work/*.*", search_attribute_files), files);
  EXPECT_EQ(find_all("c:*.BAK", search_attribute_files), std::vector<std::string>{"b.bak"});
  EXPECT_EQ(find_all("?.txt", search_attribute_files), std::vector<std::string>{"A.TXT"});
  EXPECT_EQ(find_all("R*.*", search_attribute_files), std::vector<std::string>{"readme"});
  EXPECT_EQ(find_all("a.txt", search_attribute_files), std::vector<std::string>{"A.TXT"});
  EXPECT_TRUE(find_all("sub", search_attribute_files).empty());
  EXPECT_TRUE(find_all(".hidden", search_attribute_files).empty());
  EXPECT_TRUE(find_all("nothing*", search_attribute_files).empty());
  EXPECT_TRUE(find_all("missing\\*.*", search_attribute_files).empty());
  EXPECT_TRUE(find_all("Q:\\*.*", search_attribute_files).empty());
}

TEST_F(FindTest, ShiftJisDirectoryEndingInBackslashByte) {
  const std::string sjis = "\x95\x5C";
  make_dir("c/Work/" + sjis);
  make_file("c/Work/" + sjis + "/inner.txt");
  EXPECT_EQ(find_all(sjis + "\\*.*", search_attribute_files),
            std::vector<std::string>{"inner.txt"});
  EXPECT_EQ(find_all(sjis + "*", search_attribute_directories), std::vector<std::string>{sjis});
}

TEST_F(FindTest, AttributeSixteenAddsRealDirectories) {
  EXPECT_EQ(
      find_all("*.*", search_attribute_directories),
      (std::vector<std::string>{"A.TXT", "Sub", "b.bak", "dangling", "dirlink", "link", "readme"}));
  EXPECT_EQ(find_all("SUB", search_attribute_directories), std::vector<std::string>{"Sub"});
  EXPECT_EQ(find_all("..\\W*", search_attribute_directories), std::vector<std::string>{"Work"});
}

TEST_F(FindTest, DeletingDuringASearchDoesNotDisturbIt) {
  FileSearch search;
  std::string found;
  std::vector<std::string> names;
  for (bool more = find_first(search, "*.*", 0, found); more; more = find_next(search, found)) {
    names.push_back(found);
    delete_file(found);
  }
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(find_all("*.*", 0), std::vector<std::string>{});
  EXPECT_TRUE(path_exists(root + "/outside")); // the link went, not its target
}

TEST_F(FindTest, DeleteFileRules) {
  std::string read_only = make_file("c/Work/locked.txt");
  ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);
  std::string owner_only = make_file("c/Work/mine.txt");
  ASSERT_EQ(chmod(owner_only.c_str(), 0200), 0);

  EXPECT_FALSE(delete_file("LOCKED.TXT"));
  EXPECT_TRUE(path_exists(read_only));
  EXPECT_TRUE(delete_file("mine.txt")); // one write bit is enough
  EXPECT_FALSE(path_exists(owner_only));
  EXPECT_TRUE(delete_file("LINK"));
  EXPECT_FALSE(path_exists(dir + "/link"));
  EXPECT_TRUE(path_exists(dir + "/A.TXT"));
  EXPECT_TRUE(delete_file("dangling"));
  EXPECT_FALSE(delete_file("Sub"));
  EXPECT_TRUE(path_exists(dir + "/Sub"));
  EXPECT_FALSE(delete_file("missing"));
  EXPECT_FALSE(delete_file("NUL"));
  EXPECT_FALSE(delete_file("Q:\\a.txt"));
  EXPECT_TRUE(path_exists("/dev/null"));
  EXPECT_TRUE(delete_file("C:\\WORK\\a.txt"));
  EXPECT_FALSE(path_exists(dir + "/A.TXT"));
}

TEST_F(FindTest, MakeAndRemoveDirectory) {
  EXPECT_EQ(make_directory("NEW"), Creation::created);
  EXPECT_TRUE(path_exists(dir + "/NEW"));
  EXPECT_EQ(make_directory("new"), Creation::name_taken);   // found as "NEW", which exists
  EXPECT_EQ(make_directory("a.txt"), Creation::name_taken); // a file of that name
  EXPECT_EQ(make_directory("missing\\child"), Creation::failed);
  EXPECT_FALSE(remove_directory("\\"));
  EXPECT_FALSE(remove_directory("c:\\work")); // not empty
  EXPECT_TRUE(remove_directory("new"));
  EXPECT_FALSE(path_exists(dir + "/NEW"));
}

TEST_F(FindTest, FreeNameRemovesTheEntryItselfNeverADirectory) {
  std::string read_only = make_file("c/Work/locked.txt");
  ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);
  EXPECT_TRUE(free_name("missing"));
  EXPECT_TRUE(free_name("LINK"));
  EXPECT_FALSE(path_exists(dir + "/link"));
  EXPECT_TRUE(path_exists(dir + "/A.TXT")); // the link went, not its target
  EXPECT_TRUE(free_name("DIRLINK"));
  EXPECT_TRUE(path_exists(root + "/outside"));
  EXPECT_TRUE(free_name("locked.txt"));
  EXPECT_FALSE(path_exists(read_only));
  EXPECT_FALSE(free_name("Sub"));
  EXPECT_TRUE(path_exists(dir + "/Sub"));
  EXPECT_FALSE(free_name("NUL"));
}

TEST_F(FindTest, NewFilesAreCreatedExclusivelyNeverThroughALink) {
  TextWriter writer;
  EXPECT_FALSE(create_new_text_writer(writer, "A.TXT"));    // an existing file
  EXPECT_FALSE(create_new_text_writer(writer, "link"));     // a link to one
  EXPECT_FALSE(create_new_text_writer(writer, "dangling")); // a link to nothing
  EXPECT_FALSE(path_exists(dir + "/nowhere"));
  EXPECT_FALSE(create_new_text_writer(writer, "Sub"));
  ASSERT_TRUE(create_new_text_writer(writer, "NEW.BAT"));
  EXPECT_TRUE(write_text(writer, "@echo off\n"));
  EXPECT_TRUE(close_text_writer(writer));
  EXPECT_EQ(read_file(dir + "/NEW.BAT"), "@echo off\r\n");
  struct stat info;
  ASSERT_EQ(stat((dir + "/NEW.BAT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(FindTest, RemoveDirectoryTreeNeverLeavesTheTree) {
  std::string keep = make_file("outside/keep.txt");
  std::string tree = make_dir("c/Work/Tree/deep/deeper");
  make_file("c/Work/Tree/.hidden");
  std::string locked = make_file("c/Work/Tree/deep/locked.txt");
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  ASSERT_EQ(symlink((root + "/outside").c_str(), (tree + "/../planted").c_str()), 0);
  ASSERT_EQ(symlink((root + "/outside/keep.txt").c_str(), (tree + "/file_link").c_str()), 0);
  ASSERT_EQ(mkfifo((root + "/c/Work/Tree/fifo").c_str(), 0600), 0);
  ASSERT_EQ(chmod((root + "/c/Work/Tree/deep").c_str(), 0555), 0);

  EXPECT_TRUE(remove_directory_tree("TREE"));
  EXPECT_FALSE(path_exists(root + "/c/Work/Tree"));
  EXPECT_EQ(read_file(keep), "x");
  EXPECT_TRUE(path_exists(root + "/outside"));

  // A link in the tree's place is not followed.
  ASSERT_EQ(symlink((root + "/outside").c_str(), (dir + "/TreeLink").c_str()), 0);
  EXPECT_FALSE(remove_directory_tree("TreeLink"));
  EXPECT_EQ(read_file(keep), "x");
  EXPECT_FALSE(remove_directory_tree("missing"));
  EXPECT_FALSE(remove_directory_tree("Q:\\x"));
}

} // namespace
