// libFuzzer target: the adapters' command words and member patterns. The input's first
// line is a stored member name, each further line a word of an "lha" and then of an
// "unzip" command line. The commands parse into what they say, and their patterns are
// matched against the name: "*" takes every name, and a pattern never selects a name its
// own command excludes.
#include <cstdint>
#include <string>
#include <vector>

#include "adapters/lha_command.h"
#include "adapters/member_patterns.h"
#include "adapters/unzip_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  for (size_t start = 0; start <= input.size();) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos)
      end = input.size();
    lines.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  const std::string name = lines[0];
  const std::vector<std::string> words(lines.begin() + 1, lines.end());

  LhaCommand lha = parse_lha_command(words);
  if (lha.valid && std::string("exlvtp").find(lha.command) == std::string::npos)
    __builtin_trap();
  if (!lha.valid && lha.error.empty())
    __builtin_trap();
  if (lha.valid && lha.patterns.empty() && !lha_command_selects(lha, name))
    __builtin_trap();

  UnzipCommand unzip = parse_unzip_command(words);
  bool excluded = any_member_pattern_matches(unzip.exclusions, name);
  if (command_selects(unzip, name) && excluded)
    __builtin_trap();
  if (!member_pattern_matches("*", name))
    __builtin_trap();
  return 0;
}
