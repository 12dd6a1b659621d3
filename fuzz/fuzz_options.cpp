// The fuzzing build's default options for every target, linked into each of them: inputs
// up to 128 KiB unless the command line gives -max_len, so that the fuzzer reaches the long
// lines, names and paths whose cost once grew with the square of their length (libFuzzer
// would otherwise stop at the size of the largest seed).
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-max_len=", 9) == 0)
      return 0;
  }
  // libFuzzer reads the arguments after this returns; they live as long as the process.
  static std::vector<char*> arguments(*argv, *argv + *argc);
  static std::string max_len = "-max_len=131072";
  arguments.insert(arguments.begin() + 1, max_len.data());
  arguments.push_back(nullptr);
  *argc = static_cast<int>(arguments.size()) - 1;
  *argv = arguments.data();
  return 0;
}
