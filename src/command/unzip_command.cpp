#include "command/unzip_command.h"

#include "platform/dos_path.h"

namespace {

std::string host_path_of(const std::string& dos_path) {
  HostPath host = translate_path(dos_path);
  return host.valid ? host.path : dos_path;
}

} // namespace

UnzipCommand parse_unzip_command(const std::vector<std::string>& words) {
  UnzipCommand parsed;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "-d" && i + 1 < words.size()) {
      parsed.words.push_back(word);
      parsed.words.push_back(host_path_of(words[++i]));
    } else if (parsed.archive_word.empty() && !word.empty() && word[0] == '-') {
      parsed.listing = parsed.listing || word == "-l" || word == "-v";
      parsed.words.push_back(word);
    } else if (parsed.archive_word.empty()) {
      parsed.archive_word = word;
      parsed.archive = host_path_of(word);
      parsed.words.push_back(parsed.archive);
    } else {
      parsed.patterns.push_back(word);
      parsed.words.push_back(word);
    }
  }
  return parsed;
}
