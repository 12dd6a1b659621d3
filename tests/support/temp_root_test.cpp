#include "support/temp_root_test.h"

std::string TempRootTest::make_dir(const std::string& relative) const {
  std::string path = root + "/" + relative;
  std::filesystem::create_directories(path);
  return path;
}

std::string TempRootTest::make_file(const std::string& relative, const std::string& content) const {
  std::string path = path_with_parents(relative);
  write_file(path, content);
  return path;
}

std::string TempRootTest::path_with_parents(const std::string& relative) const {
  std::string path = root + "/" + relative;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  return path;
}
