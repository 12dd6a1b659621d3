#pragma once
// The listing file for the ZIP lister when the tool lists members: in a fresh directory of
// its own in place of the work directory, which the tool never creates.
#include <string>

#include "core/run_state.h"

struct TemporaryListing {
  std::string directory; // host path; empty when none was made
};

// Points `list_path` at "morvide.tmp" in a fresh directory, which the lister's output
// then creates, as it creates the listing file in a run. False when no directory can be
// made.
bool start_temporary_listing(TemporaryListing& listing, RunState& state);

// Removes the directory with the listing file.
void end_temporary_listing(TemporaryListing& listing);
