#pragma once
// The directory of a whole-process test with the work area that TMP names in it.
#include <string>
#include <vector>

#include "support/test_support.h"

struct TestArea {
  TempDir dir;
  std::string tmp = dir / "tmp"; // the work area, created with the test's directory
  TestArea();
  // isolated_env with TMP naming the work area.
  EnvChanges env() const;
  // The names in the work area, sorted; a work area that is gone fails the test.
  std::vector<std::string> work_area() const;
};

// A test area for whole cycles: `run` writes the DEF file and runs morvide on the archive
// in the test's directory.
struct CycleArea : TestArea {
  std::string def = dir / "cycle.def";
  ProcessResult run(const std::string& archive, const std::string& def_text) const;
};

// Names in a directory, sorted, "." and ".." left out; none when it cannot be read.
std::vector<std::string> directory_names(const std::string& path);
