#include "driver/temporary_listing.h"

#include "platform/host_files.h"

TemporaryListing::~TemporaryListing() {
  end_temporary_listing(*this);
}

bool start_temporary_listing(TemporaryListing& listing, RunState& state) {
  listing.directory = make_temporary_directory();
  if (listing.directory.empty())
    return false;
  state.list_path = host_path_inside(listing.directory, "morvide.tmp");
  return true;
}

void end_temporary_listing(TemporaryListing& listing) {
  if (!listing.directory.empty())
    remove_temporary_directory(listing.directory);
  listing.directory.clear();
}
