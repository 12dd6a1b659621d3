#include "platform/binary_reader.h"
#include "platform/dos_entries.h"
#include "platform/dos_wildcards.h"
#include "platform/file_search.h"
#include "platform/text_files.h"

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

// The names each pattern matches, as MS-DOS's find-first matches them.
TEST(Wildcards, DosMatchingRules) {
  const std::string sjis = "\x83\x51\x81\x5b"; // two Shift-JIS characters
  const std::string sjis_a = "\x83\x41";       // second byte 'A'
  const std::string sjis_lower = "\x83\x61";   // second byte 'a': another character
  const struct {
    std::string pattern;
    std::vector<std::string> matched;
    std::vector<std::string> not_matched;
  } cases[] = {
      {"*", {"readme", "A", "readme."}, {"a.txt", ".profile", "x.bak.old"}},
      {"*.", {"readme", "readme."}, {"a.txt"}},
      {"*.*", {"readme", "a.txt", "x.bak.old", ".profile", "readme."}, {}},
      {"q?.dat", {"q.dat", "q1.dat", "Q1.DAT"}, {"q12.dat", "q1.da", "q1"}},
      {"a*b.txt", {"a.txt", "ab.txt", "axyz.txt", "A_Q.TXT"}, {"b.txt", "a.txt.old"}},
      {"*.t?", {"a.t", "a.tx", "B.TX"}, {"a.txt", "a"}},
      {"?.txt", {"A.TXT", ".txt"}, {"ab.txt"}},
      {"*.TXT", {"a.txt", "x.bak.txt"}, {"a.tx", "a.txt.bak"}},
      {"x*.*", {"XYZ", "Xyz.Q"}, {"ab"}},
      {"a?c", {"abc", "AbC"}, {"ac.x", "abcd"}},
      {"README", {"readme"}, {"readme.txt"}},
      {"*.bak", {"x.bak", "x.y.bak"}, {"x.bak.old"}},
      {"x.b*", {"x.bak"}, {"x.y.bak", "y.bak"}},
      {".*", {".profile"}, {".x.y", "a.txt", "readme"}},
      {"*.profile", {".profile"}, {"profile"}},
      {sjis + "*", {sjis, sjis + "\x95\x5c"}, {sjis + ".txt"}},
      {"?" + sjis.substr(2) + ".*", {sjis, sjis_a + sjis.substr(2)}, {"a" + sjis}},
      {sjis_a + ".txt", {sjis_a + ".TXT"}, {sjis_lower + ".txt"}},
      {"\x95\x5c*.*", {"\x95\x5c.txt"}, {"\x95\x5d.txt"}},
  };
  for (const auto& c : cases) {
    for (const std::string& name : c.matched)
      EXPECT_TRUE(wildcard_matches(c.pattern, name)) << c.pattern << " vs " << name;
    for (const std::string& name : c.not_matched)
      EXPECT_FALSE(wildcard_matches(c.pattern, name)) << c.pattern << " vs " << name;
  }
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
  // A pattern without '.' finds only the names without an extension.
  EXPECT_EQ(find_all("*", search_attribute_files),
            (std::vector<std::string>{"dangling", "dirlink", "link", "readme"}));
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

namespace {

class TextFileTest : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    make_dir("c");
    start_drives("C=" + root + "/c", root + "/c");
  }
};

TEST_F(TextFileTest, ReadsPiecesWithLineNumbers) {
  const std::string long_line(150, 'x');
  make_file("c/TEST.DEF", "ab\r\ncd\r\r\n" + long_line + "\n\nlast\x1A" + "after\n");
  TextReader reader;
  ASSERT_TRUE(open_text_reader(reader, "test.def"));
  const struct {
    std::string text;
    int line;
  } expected[] = {
      {"ab\n", 1}, {"cd\n", 2}, {std::string(99, 'x'), 3}, {std::string(51, 'x') + "\n", 3},
      {"\n", 4},   {"last", 5},
  };
  for (int pass = 0; pass < 2; ++pass) {
    std::string text;
    for (const auto& item : expected) {
      ASSERT_TRUE(read_text_piece(reader, text));
      EXPECT_EQ(text, item.text);
      EXPECT_EQ(reader.line_number, item.line) << item.text;
    }
    EXPECT_FALSE(read_text_piece(reader, text)); // Ctrl-Z ends the file
    EXPECT_EQ(text, "last");
    rewind_text_reader(reader);
  }
  close_text_reader(reader);
  EXPECT_FALSE(reader.file.is_open());
}

TEST_F(TextFileTest, PieceOfExactlyTheLimitLeavesTheLineEndForTheNextRead) {
  make_file("c/exact.txt", std::string(99, 'y') + "\r\nz");
  TextReader reader;
  ASSERT_TRUE(open_text_reader(reader, "EXACT.TXT"));
  std::string text;
  ASSERT_TRUE(read_text_piece(reader, text));
  EXPECT_EQ(text, std::string(99, 'y'));
  ASSERT_TRUE(read_text_piece(reader, text));
  EXPECT_EQ(text, "\n");
  EXPECT_EQ(reader.line_number, 1);
  ASSERT_TRUE(read_text_piece(reader, text));
  EXPECT_EQ(text, "z");
  EXPECT_EQ(reader.line_number, 2);
  EXPECT_FALSE(read_text_piece(reader, text));
  close_text_reader(reader);
}

TEST_F(TextFileTest, ReadsWholeLines) {
  const std::string long_line(300, 'q');
  make_file("c/list.txt", long_line + "\r\nend");
  TextReader reader;
  ASSERT_TRUE(open_text_reader(reader, "list.txt"));
  std::string text;
  ASSERT_TRUE(read_text_line(reader, text));
  EXPECT_EQ(text, long_line + "\n");
  ASSERT_TRUE(read_text_line(reader, text));
  EXPECT_EQ(text, "end");
  EXPECT_EQ(reader.line_number, 2);
  EXPECT_FALSE(read_text_line(reader, text));
  close_text_reader(reader);
}

TEST_F(TextFileTest, OpenFailures) {
  make_dir("c/adir");
  make_file("c/empty.txt", "");
  TextReader reader;
  EXPECT_FALSE(open_text_reader(reader, "adir"));
  EXPECT_FALSE(open_text_reader(reader, "missing.txt"));
  EXPECT_FALSE(open_text_reader(reader, "Q:\\x.txt"));
  ASSERT_TRUE(open_text_reader(reader, "empty.txt"));
  std::string text = "kept";
  EXPECT_FALSE(read_text_piece(reader, text));
  EXPECT_EQ(text, "kept");
  close_text_reader(reader);
}

TEST_F(TextFileTest, WriterTurnsLineFeedsIntoCrLf) {
  TextWriter writer;
  ASSERT_TRUE(create_text_writer(writer, "OUT.BAT"));
  EXPECT_TRUE(write_text(writer, "@echo off\n"));
  EXPECT_TRUE(write_text(writer, "a\n\nb"));
  EXPECT_TRUE(close_text_writer(writer));
  EXPECT_EQ(read_file(root + "/c/OUT.BAT"), "@echo off\r\na\r\n\r\nb");

  ASSERT_TRUE(create_text_writer(writer, "out.bat")); // an existing file is emptied
  EXPECT_TRUE(close_text_writer(writer));
  EXPECT_EQ(read_file(root + "/c/OUT.BAT"), "");
}

TEST_F(TextFileTest, WriterFailures) {
  make_dir("c/adir");
  TextWriter writer;
  EXPECT_FALSE(create_text_writer(writer, "adir"));
  EXPECT_FALSE(create_text_writer(writer, "missing\\out.txt"));
  EXPECT_FALSE(write_text(writer, "x"));
  if (path_exists("/dev/full")) {
    ASSERT_TRUE(create_text_writer(writer, "/dev/full"));
    write_text(writer, "lost\n");
    EXPECT_FALSE(close_text_writer(writer));
  }
}

} // namespace

namespace {

class BinaryFileTest : public PlatformTest {
protected:
  std::string content;
  void SetUp() override {
    PlatformTest::SetUp();
    make_dir("c");
    for (int i = 0; i < 10000; ++i)
      content += static_cast<char>((i * 7 + i / 256) & 0xFF);
    make_file("c/GAME.LZH", content);
    start_drives("C=" + root + "/c", root + "/c");
  }
  int byte_at(size_t offset) const { return static_cast<unsigned char>(content[offset]); }
};

TEST_F(BinaryFileTest, ReadsEveryByteInOrder) {
  BinaryReader reader;
  ASSERT_TRUE(open_binary_reader(reader, "game.lzh"));
  for (size_t i = 0; i < content.size(); ++i)
    ASSERT_EQ(read_byte(reader), byte_at(i)) << i;
  EXPECT_EQ(read_byte(reader), -1);
  EXPECT_EQ(read_byte(reader), -1);
  close_binary_reader(reader);
}

TEST_F(BinaryFileTest, SeeksToAbsoluteOffsets) {
  BinaryReader reader;
  ASSERT_TRUE(open_binary_reader(reader, "GAME.LZH"));
  const uint64_t offsets[] = {5000, 5001, 3, 4095, 4096, 9999, 0, 8191};
  for (uint64_t offset : offsets) {
    seek_binary_reader(reader, offset);
    EXPECT_EQ(read_byte(reader), byte_at(offset)) << offset;
  }
  seek_binary_reader(reader, 9999);
  EXPECT_EQ(read_byte(reader), byte_at(9999));
  EXPECT_EQ(read_byte(reader), -1);
  for (uint64_t beyond : {uint64_t{10000}, uint64_t{1} << 40, UINT64_MAX}) {
    seek_binary_reader(reader, beyond);
    EXPECT_EQ(read_byte(reader), -1) << beyond;
  }
  seek_binary_reader(reader, 10);
  EXPECT_EQ(read_byte(reader), byte_at(10));
  close_binary_reader(reader);
}

TEST_F(BinaryFileTest, OpenFailures) {
  make_dir("c/adir");
  BinaryReader reader;
  EXPECT_FALSE(open_binary_reader(reader, "adir"));
  EXPECT_FALSE(open_binary_reader(reader, "missing.lzh"));
  EXPECT_FALSE(open_binary_reader(reader, "Q:\\x.lzh"));
  EXPECT_EQ(read_byte(reader), -1);
}

} // namespace
