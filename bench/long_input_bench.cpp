// Times, in this process, the long inputs whose cost once grew with the square of their
// length, each at three sizes: the interpreter's special-byte scan of a batch line that is
// not UTF-8, the adapters' match of a long member name against itself as a pattern (its
// separators read twice), DOS path resolution of a path of many components that a missing
// name and ".." keep looking up, and a chain of IFs on one line, run by the interpreter.
// Linear work takes about twice as long at twice the size; the IF chain stops at its
// nesting limit, so what remains is reading the line.
//   long_input_bench
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "adapters/member_patterns.h"
#include "dos_command/command_line.h"
#include "interpreter/command_runner.h"
#include "interpreter/command_state.h"
#include "platform/dos_path.h"

namespace {

std::string repeated(const std::string& piece, size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i)
    text += piece;
  return text;
}

double seconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One input at three sizes: its length, the seconds and the ratio to the size before.
void measure(const char* what, size_t base, const std::function<void(size_t)>& run) {
  std::printf("%s\n", what);
  double before = 0;
  for (size_t size = base; size <= 4 * base; size *= 2) {
    double taken = seconds_of([&] { run(size); });
    if (before > 0)
      std::printf("  %9zu  %8.3f s  x%.1f\n", size, taken, taken / before);
    else
      std::printf("  %9zu  %8.3f s\n", size, taken);
    before = taken;
  }
}

} // namespace

int main() {
  measure("special-byte scan, bytes of a line that is not UTF-8", 1 << 20,
          [](size_t size) { special_byte_mask(repeated("\x95|", size / 2)); });
  measure("member pattern against a name, bytes of the name", 1 << 20, [](size_t size) {
    std::string name = repeated("\x95\\", size / 2);
    member_pattern_matches(name, name);
  });
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("long_input_bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory / "a");
  std::filesystem::current_path(directory);
  measure("DOS path resolution, components of the path", 100000,
          [](size_t size) { translate_path("a\\" + repeated("none\\..\\", size / 2) + "x.txt"); });
  CommandState state;
  initialize_command_state(state);
  measure("IF chain, IFs on the line", 100000,
          [&state](size_t size) { run_command_line(state, repeated("if 1==1 ", size) + "rem"); });
  std::filesystem::current_path("/");
  std::filesystem::remove_all(directory);
  return 0;
}
