#include "platform/temporary_file.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

std::string make_temporary_directory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/morvide-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data()))
    return "";
  return buffer.data();
}

void remove_temporary_directory(const std::string& host_path) {
  std::error_code ignored;
  std::filesystem::remove_all(host_path, ignored);
}
