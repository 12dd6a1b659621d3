// Runs many whole cycles at once in one work area and reports every cycle that ran
// another cycle's lines or lost its work directory.
//   overlap_stress [CYCLES [AT_A_TIME [BIN_DIR]]]
// (defaults: 300 cycles, 8 at a time, the programs of this build; BIN_DIR names another
// directory that holds morvide and mvcommand, an installed tree's for one)
// Each cycle has a DEF file of its own whose section writes a mark file into the cycle's
// work directory and shows it, between a first and a last line that name the cycle. A
// cycle whose output holds another cycle's number ran that cycle's lines; one whose mark
// is missing lost its work directory to another cycle's clean-up; one with lines after its
// last ran what another cycle wrote into its batch file. A run refused with the
// temporary-file message found no name it could take: with fewer than nine cycles at a
// time a name is always free, so that is a fault too.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Starts one generation run, its output into out/N.txt; the child's pid.
pid_t start_cycle(const fs::path& dir, const std::string& bin_dir, int cycle) {
  std::string archive = "cycle" + std::to_string(cycle) + ".arc";
  std::string def = (dir / ("cycle" + std::to_string(cycle) + ".def")).string();
  std::string out = (dir / "out" / (std::to_string(cycle) + ".txt")).string();
  std::vector<std::string> argv = {bin_dir + "/morvide", archive, def};
  std::vector<char*> pointers;
  for (std::string& word : argv)
    pointers.push_back(word.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t child = -1;
  if (posix_spawn(&child, pointers[0], &actions, nullptr, pointers.data(), environ) != 0)
    child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

struct Tally {
  int clean = 0;
  int refused = 0;
  int ran_other_lines = 0;
  int lost_work_directory = 0;
  int other_failure = 0;
};

// Judges one cycle's output against what its own lines print: into a file, the built-ins
// end their lines with CR LF, and ECHO keeps the blank before a redirection.
void judge(const std::string& out, int cycle, int exit_code, Tally& tally) {
  const std::string own = "cycle " + std::to_string(cycle) + " ";
  const std::string expected =
      own + "begin\r\nmark " + std::to_string(cycle) + " \r\n" + own + "end\r\n";
  if (exit_code == 0 && out == expected) {
    ++tally.clean;
    return;
  }
  const char* verdict = "failed otherwise";
  bool other = out.size() > expected.size() && out.compare(0, expected.size(), expected) == 0;
  for (size_t at = out.find("cycle "); at != std::string::npos; at = out.find("cycle ", at + 1))
    other = other || out.compare(at, own.size(), own) != 0;
  if (exit_code == 255 && out.rfind("ERROR:", 0) == 0) {
    ++tally.refused;
    verdict = "was refused with the temporary-file message";
  } else if (other) {
    ++tally.ran_other_lines;
    verdict = "ran lines that are not its own";
  } else if (out.find("mark " + std::to_string(cycle)) == std::string::npos) {
    ++tally.lost_work_directory;
    verdict = "lost its work directory";
  } else {
    ++tally.other_failure;
  }
  std::printf("cycle %d %s (exit code %d):\n%s\n", cycle, verdict, exit_code, out.c_str());
}

} // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 300;
  const int at_a_time = argc > 2 ? std::atoi(argv[2]) : 8;
  const std::string bin_dir = argc > 3 ? argv[3] : MORVIDE_BIN_DIR;
  if (cycles < 1 || at_a_time < 1) {
    std::fprintf(stderr, "usage: overlap_stress [CYCLES [AT_A_TIME [BIN_DIR]]]\n");
    return 2;
  }
  char pattern[] = "/tmp/morvide-stress-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path dir = pattern;
  const fs::path area = dir / "tmp";
  fs::create_directories(area);
  fs::create_directories(dir / "out");
  for (int cycle = 0; cycle < cycles; ++cycle) {
    std::string n = std::to_string(cycle);
    std::ofstream(dir / ("cycle" + n + ".def"))
        << "*txt\n\n#***\necho cycle " << n << " begin\necho mark " << n << " > $T\\mark.txt\n"
        << "type $T\\mark.txt\necho cycle " << n << " end\n";
  }
  setenv("TMP", area.c_str(), 1);
  setenv("MORVIDE_CONSOLE", "sjis", 1);
  for (const char* name : {"COMSPEC", "MORVIDE_WORK_DIR", "MORVIDE_DRIVE", "MORVIDE_DRIVES"})
    unsetenv(name);

  Tally tally;
  std::map<pid_t, int> running;
  int next = 0;
  const auto start = std::chrono::steady_clock::now();
  while (next < cycles || !running.empty()) {
    while (next < cycles && static_cast<int>(running.size()) < at_a_time) {
      pid_t child = start_cycle(dir, bin_dir, next);
      if (child < 0) {
        ++tally.other_failure;
        std::printf("cycle %d could not be started\n", next);
      } else {
        running[child] = next;
      }
      ++next;
    }
    int status = 0;
    pid_t done = wait(&status);
    if (done < 0)
      break;
    auto found = running.find(done);
    if (found == running.end())
      continue;
    int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    judge(read_all(dir / "out" / (std::to_string(found->second) + ".txt")), found->second,
          exit_code, tally);
    running.erase(found);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int work_dirs_left = 0;
  for (const auto& entry : fs::directory_iterator(area))
    work_dirs_left += entry.is_directory() ? 1 : 0;
  std::printf("cycles: %d, %d at a time, in %.2f s (%.1f cycles/s)\n", cycles, at_a_time, seconds,
              cycles / seconds);
  std::printf("ran only their own lines, work directory removed: %d\n", tally.clean);
  std::printf("refused with the temporary-file message: %d%s\n", tally.refused,
              at_a_time < 9 ? " (a name was free: fewer than nine at a time)" : "");
  std::printf("ran lines that are not their own: %d\n", tally.ran_other_lines);
  std::printf("lost their work directory: %d\n", tally.lost_work_directory);
  std::printf("failed otherwise: %d\n", tally.other_failure);
  std::printf("work directories left in the work area: %d\n", work_dirs_left);
  fs::remove_all(dir);
  return 0;
}
