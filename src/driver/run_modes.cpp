#include "driver/run_modes.h"

#include "cycle/version_text.h"
#include "driver/cleanup_run.h"
#include "driver/directories.h"
#include "driver/generation_run.h"
#include "driver/preparation.h"
#include "platform/ascii_case.h"
#include "platform/console.h"

void print_usage() {
  console_write("Archive action dispatcher [MORVIDE.EXE] Ver.1.01\n"
                "                                         (C) The MORVIDE developers\n"
                "\n"
                "USAGE : MORVIDE [.(LZH/ZIP) FILE & PATH] [.DEF FILE & PATH]\n"
                "\n"
                "        .DEF FILE is only full pathes.\n");
}

FatalError run_morvide(RunState& state, const std::vector<std::string>& arguments) {
  if (arguments.size() <= 1) {
    print_usage();
    return FatalError::none;
  }
  if (equals_ignoring_case(arguments[1], "/d")) {
    if (arguments.size() > 2)
      delete_matching_files(arguments[2]);
    return FatalError::none;
  }
  // Every other mode needs a DEF file: one argument alone gets the usage text, unless it
  // asks for the version and the licence.
  if (arguments.size() == 2) {
    if (arguments[1] == "--version")
      console_write(version_text("morvide"));
    else
      print_usage();
    return FatalError::none;
  }
  if (equals_ignoring_case(arguments[1], "/r")) {
    FatalError error = prepare_run(state, arguments);
    return error == FatalError::none ? run_cleanup(state) : error;
  }
  GenerationRecord record;
  return run_generation(state, arguments, GenerationMode::real, record);
}
