#include "check_test_support.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

const std::string undeclared_extension_sjis =
    "ERROR:\x90\xe9\x8c\xbe\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x8ag\x92\xa3"
    "\x8eq\x82\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\n";

CheckWorkspace::CheckWorkspace() {
  fs::create_directory(tmp);
  fs::create_directory(tmpdir);
}

EnvChanges CheckWorkspace::env() const {
  EnvChanges changes = isolated_env(dir);
  changes["TMP"] = tmp;
  changes["TMPDIR"] = tmpdir;
  return changes;
}

ProcessResult CheckWorkspace::run(const std::vector<std::string>& arguments,
                                  const EnvChanges& extra) const {
  std::vector<std::string> argv = {program_path("morvide-check")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  EnvChanges changes = env();
  for (const auto& [name, value] : extra)
    changes[name] = value;
  return run_program(argv, changes, dir.path);
}

std::vector<std::string> tree_of(const std::string& root) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string path = fs::relative(entry.path(), root).string();
    paths.push_back(entry.is_directory() ? path + "/" : path);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string escaped(const std::string& name) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      text += std::string("\\x") + digits[byte >> 4] + digits[byte & 0x0F];
    else
      text += c;
  }
  return text;
}
