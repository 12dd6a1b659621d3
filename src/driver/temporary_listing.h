#pragma once
// The listing file for the ZIP lister when members are listed without a run's work
// directory (a dry run, a member listing): in a fresh directory of its own, which goes
// with the listing when it goes out of scope.
#include <string>

#include "core/run_state.h"

struct TemporaryListing {
  std::string directory; // host path; empty when none was made
  TemporaryListing() = default;
  TemporaryListing(const TemporaryListing&) = delete;
  TemporaryListing& operator=(const TemporaryListing&) = delete;
  ~TemporaryListing();
};

// Points `list_path` at "morvide.tmp" in a fresh directory, which the lister's output
// then creates, as it creates the listing file in a run. False when no directory can be
// made.
bool start_temporary_listing(TemporaryListing& listing, RunState& state);

// Removes the directory with the listing file.
void end_temporary_listing(TemporaryListing& listing);
