#pragma once
// Shared pieces of the driver's whole-process tests.
#include <string>

#include "support/test_support.h"
#include "support/work_area.h"

// Bytes from a text of hexadecimal pairs ("45 52 ...").
std::string bytes_from_hex(const std::string& hex);

// The four messages as Shift-JIS bytes, with their line break.
extern const std::string def_not_openable_message;
extern const std::string def_format_message;
extern const std::string undeclared_extension_message;
extern const std::string temporary_file_message;

// Runs morvide with `arguments` in `cwd` under `env`.
ProcessResult run_morvide(const std::vector<std::string>& arguments, const EnvChanges& env,
                          const std::string& cwd);
