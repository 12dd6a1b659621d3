#include "support/test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/host_files.h"

extern char** environ;

static std::string read_all(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0)
    text.append(chunk, static_cast<size_t>(got));
  return text;
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/morvide-test-XXXXXX";
  std::vector<char> buffer(templ.begin(), templ.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data()))
    throw std::runtime_error("mkdtemp failed");
  path = buffer.data();
}

TempDir::~TempDir() {
  // The host DOS layer's own removal: tests make read-only directories, and trees deeper
  // than a path can name.
  remove_temporary_directory(path);
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out)
    throw std::runtime_error("cannot write " + path);
  out << content;
}

std::string dos_lines(const std::string& text) {
  std::string lines;
  for (char c : text) {
    if (c == '\n')
      lines += '\r';
    lines += c;
  }
  return lines;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string case_name(const std::string& title) {
  std::string name;
  for (char c : title) {
    bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (kept)
      name += c;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  if (!name.empty() && name.back() == '_')
    name.pop_back();
  return name;
}

namespace {

// The deepest of `depth` nested directories `name` below `top`, made when `make` is set.
int open_nested(const std::string& top, int depth, const std::string& name, bool make) {
  int directory = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; level < depth && directory >= 0; ++level) {
    if (make)
      mkdirat(directory, name.c_str(), 0777);
    int below = openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(directory);
    directory = below;
  }
  if (directory < 0)
    throw std::runtime_error("cannot reach the nested directories below " + top);
  return directory;
}

} // namespace

void make_nested_directories(const std::string& top, int depth, const std::string& name,
                             const std::string& file, const std::string& content,
                             const std::string& link_target) {
  int directory = open_nested(top, depth, name, true);
  if (!link_target.empty()) {
    bool linked = symlinkat(link_target.c_str(), directory, file.c_str()) == 0;
    close(directory);
    if (!linked)
      throw std::runtime_error("cannot link " + file + " below " + top);
    return;
  }
  int out = openat(directory, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  close(directory);
  bool written = out >= 0 &&
                 write(out, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  if (out >= 0)
    close(out);
  if (!written)
    throw std::runtime_error("cannot write " + file + " below " + top);
}

std::optional<std::string> read_nested_file(const std::string& top, int depth,
                                            const std::string& name, const std::string& file) {
  int directory = open_nested(top, depth, name, false);
  int in = openat(directory, file.c_str(), O_RDONLY | O_CLOEXEC);
  close(directory);
  if (in < 0)
    return std::nullopt;
  std::string content = read_all(in);
  close(in);
  return content;
}

bool path_exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

namespace {

// The environment of this process changed by `env`, as "NAME=value" texts.
std::vector<std::string> child_environment(const EnvChanges& env) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    size_t eq = text.find('=');
    if (eq != std::string::npos)
      merged[text.substr(0, eq)] = text.substr(eq + 1);
  }
  for (const auto& [name, value] : env) {
    if (value)
      merged[name] = *value;
    else
      merged.erase(name);
  }
  std::vector<std::string> env_texts;
  for (const auto& [name, value] : merged)
    env_texts.push_back(name + "=" + value);
  return env_texts;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts)
    result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Spawns the program with standard input on `in` (/dev/null when it is -1), standard output
// on `out` and standard error on `err` (the descriptors `close_in_child` closed there), then
// closes `out` and `err` here.
pid_t spawn_child(const std::vector<std::string>& argv, const EnvChanges& env,
                  const std::string& cwd, int in, int out, int err,
                  const std::vector<int>& close_in_child, std::string& error) {
  std::vector<std::string> env_texts = child_environment(env);
  std::vector<char*> envp = pointers(env_texts);
  std::vector<std::string> args = argv;
  std::vector<char*> argp = pointers(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in < 0)
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  else
    posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  for (int fd : close_in_child)
    posix_spawn_file_actions_addclose(&actions, fd);
  if (!cwd.empty())
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid;
  int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out);
  if (err != out)
    close(err);
  if (spawned != 0) {
    error = std::string("spawn failed: ") + std::strerror(spawned);
    return -1;
  }
  return pid;
}

// Waits for the child: its exit code.
int wait_for_exit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

ProcessResult run_program(const std::vector<std::string>& argv, const EnvChanges& env,
                          const std::string& cwd) {
  return run_program_while(argv, env, cwd, nullptr);
}

ProcessResult run_program_while(const std::vector<std::string>& argv, const EnvChanges& env,
                                const std::string& cwd, const WhileRunning& action) {
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
    throw std::runtime_error("pipe failed");
  ProcessResult result;
  pid_t pid = spawn_child(argv, env, cwd, -1, out_pipe[1], err_pipe[1], {out_pipe[0], err_pipe[0]},
                          result.err);
  if (pid < 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    return result;
  }
  std::string err_text;
  std::thread err_reader([&] { err_text = read_all(err_pipe[0]); });
  std::thread acting([&] {
    if (action)
      action(pid);
  });
  result.out = read_all(out_pipe[0]);
  err_reader.join();
  acting.join();
  close(out_pipe[0]);
  close(err_pipe[0]);
  result.err = err_text;
  result.exit_code = wait_for_exit(pid);
  return result;
}

ProcessResult run_program_measured(const std::vector<std::string>& argv, const EnvChanges& env,
                                   const std::string& cwd) {
  TempDir dir;
  const std::string peak_file = dir / "peak";
  std::vector<std::string> measured = {test_tool_path("peak_memory"), peak_file};
  measured.insert(measured.end(), argv.begin(), argv.end());
  ProcessResult result = run_program(measured, env, cwd);
  result.peak_resident_kib = std::stol("0" + read_file(peak_file));
  return result;
}

ProcessResult run_program_on_terminal(const std::vector<std::string>& argv, const EnvChanges& env,
                                      const std::string& cwd,
                                      const std::optional<std::string>& typed,
                                      const WhileRunning& action) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
    throw std::runtime_error("no pseudo-terminal");
  int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (terminal < 0)
    throw std::runtime_error("no pseudo-terminal");
  termios settings;
  tcgetattr(terminal, &settings);
  cfmakeraw(&settings); // bytes as they are: no CR added before LF
  tcsetattr(terminal, TCSANOW, &settings);
  ProcessResult result;
  pid_t pid =
      spawn_child(argv, env, cwd, typed ? terminal : -1, terminal, terminal, {master}, result.err);
  if (pid >= 0) {
    if (typed && write(master, typed->data(), typed->size()) != static_cast<ssize_t>(typed->size()))
      throw std::runtime_error("cannot type on the pseudo-terminal");
    std::thread acting([&] {
      if (action)
        action(pid);
    });
    // Read until the last holder of the terminal has closed it (EIO on Linux).
    char chunk[4096];
    ssize_t got;
    while ((got = read(master, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
      if (got > 0)
        result.out.append(chunk, static_cast<size_t>(got));
    }
    acting.join();
    result.exit_code = wait_for_exit(pid);
  }
  close(master);
  return result;
}

std::string program_path(const std::string& name) {
  return std::string(MORVIDE_BIN_DIR) + "/" + name;
}
std::string test_tool_path(const std::string& name) {
  return std::string(MORVIDE_TEST_TOOL_DIR) + "/" + name;
}
std::string corpus_path(const std::string& relative) {
  return std::string(MORVIDE_CORPUS_DIR) + "/" + relative;
}
std::string source_path(const std::string& relative) {
  return std::string(MORVIDE_SOURCE_DIR) + "/" + relative;
}

EnvChanges isolated_env(const TempDir& dir) {
  return {{"TMP", dir.path},
          {"MORVIDE_CONSOLE", "sjis"},
          {"MORVIDE_DRIVES", std::nullopt},
          {"MORVIDE_DRIVE", std::nullopt},
          {"MORVIDE_WORK_DIR", std::nullopt},
          {"MORVIDE_DOS", std::nullopt},
          {"MORVIDE_DOS_TIMEOUT", std::nullopt},
          {"MORVIDE_UNPACK_LIMIT", std::nullopt},
          {"DISPLAY", std::nullopt},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"LZHARC", std::nullopt},
          {"ZIPARC", std::nullopt},
          {"COMSPEC", std::nullopt}};
}
