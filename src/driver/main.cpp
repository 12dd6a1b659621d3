// morvide: ties an archive to the actions of a DEF script.
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/run_state.h"
#include "driver/run_modes.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  static RunState state;
  std::vector<std::string> arguments(argv, argv + argc);
  FatalError error = run_morvide(state, arguments);
  if (error != FatalError::none) {
    console_write_following_locale(fatal_error_message(error));
    return 255;
  }
  return 0;
}
