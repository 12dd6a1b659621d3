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
    // The message stays the run's own line; the cause follows it on stderr.
    console_write_following_locale(fatal_error_message(error));
    if (!state.fatal_cause.empty())
      console_write_error("morvide: " + state.fatal_cause + "\n");
    return 255;
  }
  return 0;
}
