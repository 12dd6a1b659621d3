#include "platform/files.h"

#include "platform_fixture.h"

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
