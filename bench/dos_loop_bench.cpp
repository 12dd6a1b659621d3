// Times a CPU-bound MS-DOS program (LOOP.COM: 500 x 65535 turns of LOOP) run through
// mvcommand in the headless DOS machine, side by side with the same dosbox started by hand
// with core=dynamic and cycles=max, start-up included in both.
//   dos_loop_bench [RUNS]        (default 5; the median and the fastest of each are shown)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs the program in `dir` with output to the null device and `added` in its environment;
// its wall-clock seconds, or a negative number when it failed.
double timed_run(std::vector<std::string> argv, const fs::path& dir,
                 const std::vector<std::string>& added) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY="))
      environment.push_back(text);
  }
  environment.insert(environment.end(), added.begin(), added.end());
  std::vector<char*> args;
  for (std::string& word : argv)
    args.push_back(word.data());
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  auto start = std::chrono::steady_clock::now();
  pid_t child = -1;
  int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
  double median = 0;
  double fastest = 0;
};

Figures figures(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return {seconds[seconds.size() / 2], seconds.front()};
}

} // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  fs::path dir = fs::temp_directory_path() / ("dos_loop_bench-" + std::to_string(getpid()));
  fs::create_directories(dir / "c");
  fs::copy_file(MORVIDE_LOOP_PROGRAM, dir / "c" / "LOOP.COM");
  std::ofstream(dir / "plain.conf") << "[cpu]\ncore=dynamic\ncycles=max\n"
                                       "[mixer]\nnosound=true\n[autoexec]\nmount c c\nc:\n"
                                       "LOOP.COM\nexit\n";
  std::vector<double> ours;
  std::vector<double> plain;
  for (int run = 0; run < runs; ++run) {
    // One after the other, so that both see the same machine load.
    ours.push_back(timed_run({MORVIDE_BIN_DIR "/mvcommand", "/C", "LOOP.COM"}, dir / "c",
                             {"TMPDIR=" + dir.string()}));
    plain.push_back(
        timed_run({"/usr/bin/dosbox", "-conf", (dir / "plain.conf").string()}, dir,
                  {"HOME=" + dir.string(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}));
    if (ours.back() < 0 || plain.back() < 0) {
      std::fprintf(stderr, "dos_loop_bench: a run failed (is dosbox installed?)\n");
      fs::remove_all(dir);
      return 1;
    }
  }
  fs::remove_all(dir);
  Figures a = figures(ours);
  Figures b = figures(plain);
  std::printf("LOOP.COM, 500 x 65535 LOOP turns, %d runs each, start-up included\n", runs);
  std::printf("  mvcommand, headless machine   median %6.2f s   fastest %6.2f s\n", a.median,
              a.fastest);
  std::printf("  dosbox, dynamic core, max     median %6.2f s   fastest %6.2f s\n", b.median,
              b.fastest);
  std::printf("  ratio (median)                %6.2f\n", a.median / b.median);
  return 0;
}
