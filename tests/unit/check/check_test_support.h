#pragma once
// Shared pieces of the morvide-check tests: the tool run as a real process in a workspace
// of its own, with its work area and temporary directory inside it.
#include <string>
#include <vector>

#include "support/test_support.h"

struct CheckWorkspace {
  TempDir dir;
  std::string tmp = dir / "tmp";       // TMP, the run's work area
  std::string tmpdir = dir / "tmpdir"; // TMPDIR, where the tool keeps a listing file
  std::string def = dir / "a.def";
  CheckWorkspace();
  EnvChanges env() const;
  // Runs morvide-check with `arguments` in the workspace.
  ProcessResult run(const std::vector<std::string>& arguments, const EnvChanges& extra = {}) const;
};

// Every path below `root`, relative and sorted, directories marked with a final '/'.
std::vector<std::string> tree_of(const std::string& root);

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

// A member name as the tool prints it: bytes below 0x20 and 0x7F as "\xHH".
std::string escaped(const std::string& name);

// The Shift-JIS message of the run's undeclared-extension error, with its line break.
extern const std::string undeclared_extension_sjis;
