// The file handle and the operations on an entry of an open directory: the entry acted on
// is the one in the directory the handle holds, whatever its path names meanwhile; and the
// cutting of host lists and paths at a separator byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "support/test_support.h"
namespace {

TEST(FileHandle, ClosesItselfAndMovesItsOwnership) {
  TempDir dir;
  write_file(dir / "a.txt", "abc");
  int descriptor = -1;
  {
    FileHandle file = open_host_file(dir / "a.txt", OpenMode::read);
    ASSERT_TRUE(file.is_open());
    descriptor = file.descriptor();
    FileHandle moved = std::move(file);
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(moved.descriptor(), descriptor);
    std::string bytes;
    EXPECT_TRUE(read_all(moved, bytes));
    EXPECT_EQ(bytes, "abc");
  }
  EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);                        // closed when its owner went
  EXPECT_FALSE(open_host_file(dir.path, OpenMode::read).is_open()); // a directory is no file
}

TEST(DirectoryEntries, ListTypeOpenAndRemoveThroughTheHandle) {
  TempDir dir;
  std::filesystem::create_directory(dir / "d");
  std::filesystem::create_directory(dir / "d/sub");
  std::filesystem::create_directory(dir / "outside");
  write_file(dir / "d/f.txt", "x");
  write_file(dir / "outside/keep.txt", "keep");
  ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "d/link").c_str()), 0);

  FileHandle d = open_host_directory(dir / "d");
  ASSERT_TRUE(d.is_open());
  std::vector<std::string> names = directory_entry_names(d);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"f.txt", "link", "sub"}));
  EXPECT_EQ(directory_entry_type(d, "f.txt"), EntryType::file);
  EXPECT_EQ(directory_entry_type(d, "sub"), EntryType::directory);
  EXPECT_EQ(directory_entry_type(d, "link"), EntryType::link);
  EXPECT_EQ(directory_entry_type(d, "none"), EntryType::none);

  // A link is never followed: neither opened as a directory or file nor removed as one.
  EXPECT_FALSE(open_directory_entry(d, "link").is_open());
  EXPECT_FALSE(open_file_entry(d, "link", OpenMode::write).is_open());
  EXPECT_FALSE(remove_directory_entry(d, "link"));
  EXPECT_TRUE(remove_file_entry(d, "link"));
  EXPECT_TRUE(path_exists(dir / "outside/keep.txt"));
  EXPECT_FALSE(remove_file_entry(d, "sub")); // a directory is no file
  EXPECT_TRUE(remove_directory_entry(d, "sub"));

  // The directory moved away (or swapped for a link): the handle still acts on the entry
  // it found, and nothing happens at the old path.
  std::filesystem::rename(dir / "d", dir / "moved");
  ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "d").c_str()), 0);
  FileHandle written = open_file_entry(d, "new.txt", OpenMode::write);
  EXPECT_TRUE(write_all(written, "n"));
  EXPECT_TRUE(path_exists(dir / "moved/new.txt"));
  EXPECT_FALSE(path_exists(dir / "outside/new.txt"));
  EXPECT_TRUE(remove_file_entry(d, "f.txt"));
  EXPECT_FALSE(path_exists(dir / "moved/f.txt"));
}

TEST(DirectoryEntries, RenameNeverReplacesATarget) {
  TempDir dir;
  write_file(dir / "a", "a");
  write_file(dir / "b", "b");
  std::filesystem::create_directory(dir / "other");
  FileHandle here = open_host_directory(dir.path);
  FileHandle other = open_host_directory(dir / "other");
  EXPECT_FALSE(rename_entry(here, "a", here, "b"));
  EXPECT_EQ(read_file(dir / "b"), "b");
  EXPECT_TRUE(rename_entry(here, "a", other, "c"));
  EXPECT_EQ(read_file(dir / "other/c"), "a");
}

TEST(DirectoryEntries, ReadOnlyDirectoryMadeWritableForItsOwner) {
  TempDir dir;
  std::filesystem::create_directory(dir / "ro");
  ASSERT_EQ(chmod((dir / "ro").c_str(), 0500), 0);
  FileHandle ro = open_host_directory(dir / "ro");
  make_directory_writable(ro);
  struct stat info;
  ASSERT_EQ(stat((dir / "ro").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0700, 0700u);
}

} // namespace

// Host lists and paths cut at a separator byte, empty pieces left out.
TEST(SplitText, PiecesBetweenSeparatorsWithoutEmptyOnes) {
  using Pieces = std::vector<std::string>;
  const struct {
    std::string text;
    char separator;
    Pieces pieces;
  } cases[] = {
      {"", ':', {}},
      {":::", ':', {}},
      {"/usr/bin", ':', {"/usr/bin"}},
      {"/bin::/usr/bin:", ':', {"/bin", "/usr/bin"}},
      {"//srv/./dos/", '/', {"srv", ".", "dos"}},
      {"C=/a;;D=/b", ';', {"C=/a", "D=/b"}},
  };
  for (const auto& item : cases)
    EXPECT_EQ(split_text(item.text, item.separator), item.pieces) << item.text;
}
