// Bash completion of the programs' arguments: the switches, archives and DEF files in any
// case, directories to go on into, through the function each program is registered with.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct CompletionCase {
  std::vector<std::string> words; // the command line, the word being completed last
  std::vector<std::string> replies;
};

// What bash would offer for the last of `words`, sorted, in `dir`.
std::vector<std::string> completions(const std::string& dir,
                                     const std::vector<std::string>& words) {
  std::string script =
      "source \"$1\"; shift\n"
      "function=$(complete -p \"$1\" | sed 's/.* -F \\([^ ]*\\) .*/\\1/')\n"
      "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1))\n"
      "\"$function\" \"$1\" \"${COMP_WORDS[COMP_CWORD]}\"\n"
      "for reply in \"${COMPREPLY[@]}\"; do echo \"$reply\"; done | LC_ALL=C sort\n";
  std::vector<std::string> argv{"/bin/bash", "-c", script, "bash",
                                source_path("completion/morvide.bash")};
  argv.insert(argv.end(), words.begin(), words.end());
  ProcessResult result = run_program(argv, {}, dir);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(result.out.substr(start, end - start));
  return lines;
}

} // namespace

TEST(Completion, OffersTheSwitchesAndTheFilesEachArgumentTakes) {
  TempDir dir;
  for (const char* name : {"game.lzh", "GAME2.LZH", "docs.zip", "mine.def", "OTHER.DEF",
                           "notes.txt", "run.bat", "my file.lzh"})
    write_file(dir / name, "");
  fs::create_directory(dir / "sub");
  const CompletionCase cases[] = {
      {{"morvide", ""},
       {"--version", "/d", "/r", "GAME2.LZH", "docs.zip", "game.lzh", "my file.lzh", "sub"}},
      {{"morvide", "g"}, {"game.lzh"}},
      {{"morvide", "--"}, {"--version"}},
      {{"morvide", "game.lzh", ""}, {"OTHER.DEF", "mine.def", "sub"}},
      {{"morvide", "/R", ""}, {"OTHER.DEF", "mine.def", "sub"}},
      {{"morvide", "/d", "n"}, {"notes.txt"}},
      {{"morvide", "game.lzh", "mine.def", ""}, {}},
      {{"morvide-check", "--"}, {"--help", "--members", "--version"}},
      {{"morvide-check", ""}, {"--help", "--members", "--version", "OTHER.DEF", "mine.def", "sub"}},
      {{"morvide-check", "mine.def", ""},
       {"GAME2.LZH", "docs.zip", "game.lzh", "my file.lzh", "sub"}},
      {{"morvide-check", "--members", "d"}, {"docs.zip"}},
      {{"morvide-check", "--members", "docs.zip", ""}, {"OTHER.DEF", "mine.def", "sub"}},
      {{"mvcommand", ""}, {"--help", "--version", "/C"}},
      {{"mvcommand", "/c", ""}, {"run.bat", "sub"}},
      {{"mvcommand", "/C", "run.bat", "n"}, {"notes.txt"}},
      {{"morvide-open", "G"}, {"GAME2.LZH"}},
  };
  for (const CompletionCase& c : cases) {
    std::string line;
    for (const std::string& word : c.words)
      line += "[" + word + "]";
    EXPECT_EQ(completions(dir.path, c.words), c.replies) << line;
  }
}
