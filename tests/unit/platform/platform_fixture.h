#pragma once
// A fixture for host DOS layer tests: a real temporary directory, with the working
// directory and the layer's environment variables restored after each test.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/drives.h"
#include "support/temp_root_test.h"
#include "support/test_support.h"

class PlatformTest : public TempRootTest {
protected:
  std::string saved_cwd;
  std::map<std::string, std::optional<std::string>> saved_env;

  void SetUp() override {
    saved_cwd = std::filesystem::current_path().string();
    for (const char* name :
         {"MORVIDE_DRIVES", "MORVIDE_DRIVE", "MORVIDE_CONSOLE", "COMSPEC", "TMP", "TMPDIR",
          "RECORD_ARGS_FILE", "RECORD_ARGS_EXIT", "LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = getenv(name);
      saved_env[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }

  void TearDown() override {
    ASSERT_EQ(chdir(saved_cwd.c_str()), 0);
    for (const auto& [name, value] : saved_env) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    initialize_drives();
  }

  static void set_env(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
  }

  // Maps the drives, moves to `cwd` and starts the drive state afresh there.
  static void start_drives(const std::string& mapping, const std::string& cwd) {
    setenv("MORVIDE_DRIVES", mapping.c_str(), 1);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    initialize_drives();
  }

  static std::string cwd() { return std::filesystem::current_path().string(); }
};
