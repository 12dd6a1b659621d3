#include "support/work_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

TestArea::TestArea() {
  std::filesystem::create_directory(tmp);
}

EnvChanges TestArea::env() const {
  EnvChanges changes = isolated_env(dir);
  changes["TMP"] = tmp;
  return changes;
}

std::vector<std::string> TestArea::work_area() const {
  EXPECT_TRUE(std::filesystem::is_directory(tmp)) << tmp << " is gone";
  return directory_names(tmp);
}

ProcessResult CycleArea::run(const std::string& archive, const std::string& def_text) const {
  write_file(def, def_text);
  return run_program({program_path("morvide"), archive, def}, env(), dir.path);
}

std::vector<std::string> directory_names(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path, ignored))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
