#pragma once
// The base of the fixtures that work in a real temporary directory: the directory's real
// path, and directories and files made below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

class TempRootTest : public ::testing::Test {
protected:
  TempDir temp;
  std::string root = std::filesystem::canonical(temp.path).string(); // links resolved

  // The path of `relative` below the root, made as a directory with its parents.
  std::string make_dir(const std::string& relative) const;
  // The path of `relative` below the root, made as a file that holds `content`.
  std::string make_file(const std::string& relative, const std::string& content = "x") const;
  // The path of `relative` below the root, its parent directories made.
  std::string path_with_parents(const std::string& relative) const;
};
