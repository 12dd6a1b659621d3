#include "driver_test_support.h"

#include <sstream>

std::string bytes_from_hex(const std::string& hex) {
  std::istringstream in(hex);
  std::string bytes;
  unsigned value;
  while (in >> std::hex >> value)
    bytes += static_cast<char>(value);
  return bytes;
}

const std::string def_not_openable_message = bytes_from_hex(
    "45 52 52 4f 52 3a 44 45 46 cc a7 b2 d9 82 f0 b5 b0 cc df dd 82 c5 82 ab 82 dc 82 b9 82 f1 0a");
const std::string def_format_message = bytes_from_hex(
    "45 52 52 4f 52 3a 44 45 46 cc a7 b2 d9 82 cc 8f 91 8e ae 82 aa 95 73 90 b3 82 c5 82 b7 0a");
const std::string undeclared_extension_message =
    bytes_from_hex("45 52 52 4f 52 3a 90 e9 8c be 82 b3 82 ea 82 c4 82 a2 82 c8 82 a2 8a 67 92 a3 "
                   "8e 71 82 aa 8e 77 92 e8 82 b3 82 ea 82 dc 82 b5 82 bd 0a");
const std::string temporary_file_message =
    bytes_from_hex("45 52 52 4f 52 3a c3 dd ce df d7 d8 cc a7 b2 d9 82 f0 8d ec 90 ac 82 c5 82 ab "
                   "82 dc 82 b9 82 f1 0a");

ProcessResult run_morvide(const std::vector<std::string>& arguments, const EnvChanges& env,
                          const std::string& cwd) {
  std::vector<std::string> argv = {program_path("morvide")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_program(argv, env, cwd);
}
