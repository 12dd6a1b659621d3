#pragma once
// A confined work directory for the targets that run built-ins and toolbox programs in
// their own process. As for an archive's batch file, nothing outside the work directory
// and drive C: can be reached and no host program starts; the DOS machine is off, and
// PATH and the program directories are empty. Drive C: is the directory C of the scratch
// directory (fuzz_input.h); its WORK directory is made afresh for every input, with a few
// files and directories to act on, none of which a batch file could loop through. The
// scratch directory holds nothing else but the empty directory, which lies outside the
// reach.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_input.h"
#include "platform/drives.h"

// The working directory the fuzzer started in, where it keeps its corpus and artifacts.
inline const std::string& fuzz_starting_directory() {
  static const std::string directory = std::filesystem::current_path().string();
  return directory;
}

// An empty directory outside the reach, for PATH and the program directories.
inline std::string fuzz_empty_directory() {
  return fuzz_scratch_directory() + "/EMPTY";
}

// Leaves the work directory for the one the fuzzer started in. True when the scratch
// directory holds drive C: and the empty directory, as made, and nothing else: what the
// input ran stayed within its reach.
inline bool fuzz_sandbox_kept() {
  namespace fs = std::filesystem;
  // Back where the fuzzer keeps its files, whatever directory the input went to.
  if (chdir(fuzz_starting_directory().c_str()) != 0)
    std::abort();
  std::error_code error;
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(fuzz_scratch_directory(), error)) {
    (void)entry;
    ++entries;
  }
  return !error && entries == 2 && fs::is_directory(fuzz_scratch_directory() + "/C/WORK", error) &&
         fs::is_empty(fuzz_empty_directory(), error) && !error;
}

// Makes the work directory afresh and enters it, as drive C:'s current directory.
inline void enter_fuzz_sandbox() {
  namespace fs = std::filesystem;
  const std::string& scratch = fuzz_scratch_directory();
  const std::string work = scratch + "/C/WORK";
  static bool set_up = false;
  if (!set_up) {
    fuzz_starting_directory();
    setenv("MORVIDE_DRIVES", ("C=" + scratch + "/C").c_str(), 1);
    setenv("MORVIDE_WORK_DIR", work.c_str(), 1);
    setenv("MORVIDE_CONFINED", "1", 1);
    setenv("MORVIDE_DOS", "none", 1);
    fs::create_directories(fuzz_empty_directory());
    setenv("PATH", fuzz_empty_directory().c_str(), 1);
    // Nothing to read and no terminal to wait on; output goes nowhere (a sanitizer's
    // report goes to standard error, which stays).
    int nowhere = open("/dev/null", O_RDWR);
    dup2(nowhere, 0);
    dup2(nowhere, 1);
    close(nowhere);
    set_up = true;
  }
  if (chdir(scratch.c_str()) != 0)
    std::abort();
  std::error_code ignored;
  fs::remove_all(work, ignored);
  fs::create_directories(work + "/SUB/DEEP");
  std::ofstream(work + "/A.TXT") << "alpha\r\nBeta\r\ngamma\r\n";
  std::ofstream(work + "/B.DAT", std::ios::binary) << std::string("\x95\x5C\0\x1A"
                                                                  "end",
                                                                  7);
  std::ofstream(work + "/RUN.BAT") << "echo run\r\n";
  std::ofstream(work + "/SUB/C.TXT") << "sub\r\n";
  std::ofstream(work + "/SUB/DEEP/D.TXT") << "";
  chmod((work + "/SUB/C.TXT").c_str(), 0444);
  if (chdir(work.c_str()) != 0)
    std::abort();
  initialize_drives();
}
