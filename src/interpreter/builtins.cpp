#include "interpreter/builtins.h"

#include "interpreter/builtin_directories.h"
#include "interpreter/builtin_files.h"
#include "interpreter/builtin_flow.h"
#include "interpreter/builtin_session.h"
#include "interpreter/builtin_system.h"
#include "platform/ascii_case.h"

namespace {

constexpr Builtin builtin_table[] = {
    {"ATTRIB", run_attrib, true},
    {"BREAK", run_break},
    {"CALL", run_call},
    {"CD", run_chdir},
    {"CHDIR", run_chdir},
    {"CLS", run_cls},
    {"COPY", run_copy},
    {"CTTY", run_ctty},
    {"DEL", run_delete},
    {"DIR", run_dir},
    {"ECHO", run_echo},
    {"ERASE", run_delete},
    {"EXIT", run_exit},
    {"FOR", run_for},
    {"GOTO", run_goto},
    {"IF", run_if},
    {"LH", run_loadhigh},
    {"LOADHIGH", run_loadhigh},
    {"MD", run_mkdir},
    {"MKDIR", run_mkdir},
    {"MOVE", run_move, true},
    {"PATH", run_path},
    {"PAUSE", run_pause},
    {"PROMPT", run_prompt},
    {"RD", run_rmdir},
    {"REM", run_rem},
    {"REN", run_rename},
    {"RENAME", run_rename},
    {"RMDIR", run_rmdir},
    {"SET", run_set},
    {"SHIFT", run_shift},
    {"TRUENAME", run_truename},
    {"TYPE", run_type},
    {"VER", run_ver},
    {"VERIFY", run_verify},
    {"VOL", run_vol},
    {"XCOPY", run_xcopy, true},
};

} // namespace

bool is_builtin_name(const std::string& name) {
  return find_builtin(name) != nullptr;
}

std::vector<std::string> builtin_names() {
  std::vector<std::string> names;
  for (const Builtin& builtin : builtin_table)
    names.push_back(builtin.name);
  return names;
}

const Builtin* find_builtin(const std::string& name) {
  std::string upper = upper_ascii(name);
  for (const Builtin& builtin : builtin_table) {
    if (upper == builtin.name)
      return &builtin;
  }
  return nullptr;
}
