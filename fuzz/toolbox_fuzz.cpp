// libFuzzer target: the toolbox programs FIND, SORT, MORE and CHOICE in this process. The
// input's first byte chooses the program, its first line after that holds the words
// (split at blanks, as the interpreter hands them over), the rest is standard input. They
// run confined in a fresh work directory (fuzz_sandbox.h), so the files they name stay
// within reach; they must end, and touch nothing outside it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dos_command/command_line.h"
#include "fuzz_sandbox.h"
#include "toolbox/programs.h"

namespace {

// Standard input from a file in memory that holds the bytes.
void take_standard_input(const std::string& bytes) {
  static const int input = memfd_create("stdin", MFD_CLOEXEC);
  if (input < 0 || ftruncate(input, 0) != 0 ||
      pwrite(input, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
      dup2(input, 0) < 0 || lseek(0, 0, SEEK_SET) != 0)
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  enter_fuzz_sandbox();
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t line_end = input.find('\n');
  const std::vector<std::string> words = split_words(input.substr(0, line_end));
  take_standard_input(line_end == std::string::npos ? "" : input.substr(line_end + 1));
  int (*const programs[])(const std::vector<std::string>&) = {run_find, run_sort, run_more,
                                                              run_choice};
  programs[data[0] % 4](words);
  if (!fuzz_sandbox_kept())
    __builtin_trap();
  return 0;
}
