#pragma once
// What the extraction targets check after unpacking an archive into a destination of the
// scratch directory (fuzz_input.h): that nothing landed beside it, and that below it there
// are only directories and plain files without an execute bit.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "fuzz_input.h"

// The destination, made empty for the next input.
inline std::string fresh_fuzz_destination() {
  const std::string destination = fuzz_scratch_directory() + "/out";
  std::error_code ignored;
  std::filesystem::remove_all(destination, ignored);
  std::filesystem::create_directory(destination, ignored);
  return destination;
}

// True when the scratch directory holds the destination alone, and the destination only
// directories and plain files that no one may execute.
inline bool fuzz_destination_kept(const std::string& destination) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fuzz_scratch_directory(), error)) {
    if (entry.path() != destination)
      return false;
  }
  for (auto entry = fs::recursive_directory_iterator(destination, error);
       !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    struct stat info;
    if (lstat(entry->path().c_str(), &info) != 0)
      return false;
    if (S_ISDIR(info.st_mode))
      continue;
    if (!S_ISREG(info.st_mode) || (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH | S_ISUID)))
      return false;
  }
  return !error;
}
