// The interpreter's line parsing on its own: pipes, redirections, quotes, the command name
// and the word splitting, each a table of lines and what the interpreter takes from them.
#include <gtest/gtest.h>

#include "dos_command/blanks.h"
#include "dos_command/command_line.h"
#include "interpreter/builtins.h"

namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandName, NameArgumentAndWhatEndedTheName) {
  struct Case {
    std::string text, name, argument;
    bool quoted;
    char delimiter;
  };
  const std::vector<Case> cases = {
      {"echo hello", "echo", "hello", false, ' '},
      {"echo  two blanks", "echo", " two blanks", false, ' '},
      {"echo\tx", "echo", "x", false, '\t'},
      {"exit", "exit", "", false, 0},
      {"", "", "", false, 0},
      // A built-in's name ends before '.', '\' or '/', which then opens the argument.
      {"ECHO.", "ECHO", ".", false, '.'},
      {"cd..", "cd", "..", false, '.'},
      {"cd\\games", "cd", "\\games", false, '\\'},
      {"dir/w", "dir", "/w", false, '/'},
      // Any other name keeps them: a program with its extension or directory.
      {"game.exe /s", "game.exe", "/s", false, ' '},
      {"c:\\bin\\lha.exe x a.lzh", "c:\\bin\\lha.exe", "x a.lzh", false, ' '},
      {".\\run", ".\\run", "", false, 0},
      {"\"my prog\" a b", "my prog", "a b", true, ' '},
      {"\"my prog\"", "my prog", "", true, 0},
      {"\"unclosed name", "unclosed name", "", true, 0},
  };
  for (const Case& c : cases) {
    CommandName command = split_command_name(c.text, is_builtin_name);
    EXPECT_EQ(command.name, c.name) << c.text;
    EXPECT_EQ(command.argument, c.argument) << c.text;
    EXPECT_EQ(command.quoted, c.quoted) << c.text;
    EXPECT_EQ(command.delimiter, c.delimiter) << c.text;
  }
}

TEST(SplitPipeline, PartsBetweenSpecialBars) {
  struct Case {
    std::string line;
    Words parts;
  };
  const std::vector<Case> cases = {
      {"dir", {"dir"}},
      {"type a.txt | sort | more", {"type a.txt ", " sort ", " more"}},
      {"a||b", {"a", "", "b"}},
      {"echo \"a|b\" | more", {"echo \"a|b\" ", " more"}},
      {"echo \"open | more", {"echo \"open | more"}},
      // 0x7C after a Shift-JIS first byte is that character's second byte, no pipe.
      {"echo \x95| x", {"echo \x95| x"}},
      // In valid UTF-8 every '|' is special.
      {"echo \xc3\xa9| x", {"echo \xc3\xa9", " x"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(split_pipeline(c.line), c.parts) << c.line;
}

TEST(ParseRedirections, TargetsTakenOutOfTheSegment) {
  struct Case {
    std::string segment, text;
    std::optional<std::string> input, output;
    bool append, valid;
  };
  const std::vector<Case> cases = {
      {"dir", "dir", {}, {}, false, true},
      {"type a.txt > out.txt", "type a.txt ", {}, "out.txt", false, true},
      {"echo x>>log.txt", "echo x", {}, "log.txt", true, true},
      {"sort < in.txt > out.txt", "sort  ", "in.txt", "out.txt", false, true},
      {"echo x >a<b", "echo x ", "b", "a", false, true},
      {"echo x > a > b", "echo x  ", {}, "b", false, true},
      {"echo x > \"my file.txt\" y", "echo x  y", {}, "my file.txt", false, true},
      {"echo \"a>b\"", "echo \"a>b\"", {}, {}, false, true},
      {"echo x >", "echo x ", {}, "", false, false},
      {"echo x < > out", "echo x ", "", "out", false, false},
      // 0x3E after a Shift-JIS first byte is no redirection.
      {"echo \x95> x", "echo \x95> x", {}, {}, false, true},
  };
  for (const Case& c : cases) {
    ParsedSegment parsed = parse_redirections(c.segment);
    EXPECT_EQ(parsed.text, c.text) << c.segment;
    EXPECT_EQ(parsed.input, c.input) << c.segment;
    EXPECT_EQ(parsed.output, c.output) << c.segment;
    EXPECT_EQ(parsed.append, c.append) << c.segment;
    EXPECT_EQ(parsed.valid, c.valid) << c.segment;
  }
}

TEST(SplitWords, BlanksSeparateAndQuotesGroup) {
  struct Case {
    std::string text;
    Words words, parameters;
  };
  const std::vector<Case> cases = {
      {"", {}, {}},
      {"  a  b\tc ", {"a", "b", "c"}, {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}, {"a b", "c"}},
      {"x\"y z\"w", {"xy zw"}, {"xy zw"}},
      {"\"\"", {""}, {""}},
      {"a,b;c=d", {"a,b;c=d"}, {"a", "b", "c", "d"}},
      {"\"a,b\" ,, c", {"a,b", ",,", "c"}, {"a,b", "c"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split_words(c.text), c.words) << c.text;
    EXPECT_EQ(split_parameters(c.text), c.parameters) << c.text;
  }
}

TEST(TrimBlanks, BlanksAndTabsAtBothEnds) {
  EXPECT_EQ(trim_blanks(" \t a b \t"), "a b");
  EXPECT_EQ(trim_blanks(" \t "), "");
}

} // namespace
