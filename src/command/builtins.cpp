#include "command/builtins.h"

#include "command/builtin_directories.h"
#include "command/builtin_files.h"
#include "command/builtin_flow.h"
#include "command/builtin_session.h"
#include "platform/ascii_case.h"

namespace {

struct Builtin {
  const char* name;
  BuiltinFunction function;
};

constexpr Builtin builtin_table[] = {
    {"CALL", run_call},    {"CD", run_chdir},   {"CHDIR", run_chdir}, {"CLS", run_cls},
    {"COPY", run_copy},    {"DEL", run_delete}, {"DIR", run_dir},     {"ECHO", run_echo},
    {"ERASE", run_delete}, {"EXIT", run_exit},  {"FOR", run_for},     {"GOTO", run_goto},
    {"IF", run_if},        {"MD", run_mkdir},   {"MKDIR", run_mkdir}, {"PAUSE", run_pause},
    {"RD", run_rmdir},     {"REM", run_rem},    {"REN", run_rename},  {"RENAME", run_rename},
    {"RMDIR", run_rmdir},  {"SET", run_set},    {"SHIFT", run_shift}, {"TYPE", run_type},
};

} // namespace

bool is_builtin_name(const std::string& name) {
  return find_builtin(name) != nullptr;
}

BuiltinFunction find_builtin(const std::string& name) {
  std::string upper = upper_ascii(name);
  for (const Builtin& builtin : builtin_table) {
    if (upper == builtin.name)
      return builtin.function;
  }
  return nullptr;
}
