#pragma once
// Helpers for tests: real temporary directories, real files and real child processes.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A fresh directory under the system's temporary directory, removed with its tree when
// the object goes.
struct TempDir {
  std::string path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

void write_file(const std::string& path, const std::string& content);

// `depth` nested directories named `name` below the directory `top`, the deepest holding
// the file `file` with `content` (or, with a `link_target`, a symbolic link `file` to it).
// Made through handles, a directory at a time: their paths pass the length the host takes.
void make_nested_directories(const std::string& top, int depth, const std::string& name,
                             const std::string& file, const std::string& content,
                             const std::string& link_target = "");
// What the file `file` in the deepest of such directories holds; nothing when it is missing.
std::optional<std::string> read_nested_file(const std::string& top, int depth,
                                            const std::string& name, const std::string& file);
std::string read_file(const std::string& path);
bool path_exists(const std::string& path); // without following a final link

// A parameterised test's name made from its case's title: the title's ASCII letters and
// digits, each run of other bytes one '_'. Test names never come from printing a case's
// value, which holds addresses that differ from build to build.
std::string case_name(const std::string& title);

// The text with every LF as CR LF: what the interpreter's built-ins and the toolbox write
// into a file or a pipe for the lines a test writes with LF.
std::string dos_lines(const std::string& text);

struct ProcessResult {
  int exit_code = -1; // 128 + signal number when killed by a signal
  std::string out;
  std::string err;
  // run_program_measured only: the most memory it held at once, its children's included
  long peak_resident_kib = 0;
};

// Environment changes for a child: a value sets the variable, nothing unsets it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// Runs a program with an argument vector (never through a shell) in `cwd`, with the
// test's environment changed by `env`, standard input from /dev/null, and waits.
ProcessResult run_program(const std::vector<std::string>& argv, const EnvChanges& env = {},
                          const std::string& cwd = "");
// The same through a small process of its own (the test tool peak_memory), so that
// `peak_resident_kib` is the program's own figure: a program started straight from the
// test counts the test's memory too, as it begins in the test's address space.
ProcessResult run_program_measured(const std::vector<std::string>& argv, const EnvChanges& env = {},
                                   const std::string& cwd = "");
// What a test does while the program runs, given its process id (sends it a signal, say);
// the program's output is read meanwhile, and the run ends when both are done.
using WhileRunning = std::function<void(int pid)>;
ProcessResult run_program_while(const std::vector<std::string>& argv, const EnvChanges& env,
                                const std::string& cwd, const WhileRunning& action);
// The same with standard output and standard error on one terminal (a pseudo-terminal
// that passes bytes as they are): `out` holds what the terminal showed, `err` stays empty.
// With `typed`, standard input is that terminal too, and `typed` is typed into it at once.
ProcessResult run_program_on_terminal(const std::vector<std::string>& argv,
                                      const EnvChanges& env = {}, const std::string& cwd = "",
                                      const std::optional<std::string>& typed = std::nullopt,
                                      const WhileRunning& action = nullptr);

// Paths of the built programs.
std::string program_path(const std::string& name);    // bin/NAME
std::string test_tool_path(const std::string& name);  // test-tools/NAME
std::string corpus_path(const std::string& relative); // the LZH archives in tests/fixtures
std::string source_path(const std::string& relative); // the project's source tree

// The environment for a child that runs MORVIDE programs in isolation: TMP in `dir`,
// console forced to Shift-JIS, the other MORVIDE variables unset, and no display (the DOS
// machine runs headless).
EnvChanges isolated_env(const TempDir& dir);
