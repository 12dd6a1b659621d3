#pragma once
// The interpreter's two environments. The DOS environment is what batch files see and
// change: %NAME%, SET's listing, PATH and PROMPT, and the block MS-DOS programs get in the
// DOS machine. The host environment is this process's own: every host program started here
// inherits it (a child mvcommand too), and the interpreter's own decisions and its program
// lookup read it. It is mvcommand's start-up environment plus what trusted lines set or
// cleared: what a confined batch file (reach.h) sets or clears changes the DOS environment
// only, after that batch file has ended too, so that an archive's batch file steers no host
// program (LD_PRELOAD, PATH, HOME, TMPDIR, COMSPEC, DISPLAY, SDL_*) and nothing of the rest
// of the cycle. A trusted line that copies a value ("SET X=%Y%") makes it its own.
#include <optional>
#include <string>
#include <vector>

struct DosEnvironment {
  std::vector<std::string> entries; // "NAME=value", the one set last at the end
};

// A DOS environment that starts as a copy of this process's environment.
DosEnvironment dos_environment_from_host();

// The value of `name` in the DOS environment (names compare exactly), or nothing when it
// is unset.
std::optional<std::string> dos_variable(const DosEnvironment& environment, const std::string& name);

// Sets `name` to `value` in the DOS environment, or removes it for an empty value; a
// trusted line changes the host environment too.
void change_variable(DosEnvironment& environment, const std::string& name,
                     const std::string& value);
