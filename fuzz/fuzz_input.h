#pragma once
// The fuzzer's bytes as a file, since the code under test reads files by path: a file in
// memory (memfd), rewritten for every input, never a file on disk. And a scratch directory
// on a memory file system for what a target writes (unpacked members, a listing).
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

// Puts the bytes into this process's memory file for `name` (the same file every time)
// and returns a path that opens it, or the empty text when it cannot be written.
inline std::string write_fuzz_input(const uint8_t* data, size_t size, const char* name) {
  static std::map<std::string, int> files;
  auto found = files.find(name);
  if (found == files.end())
    found = files.emplace(name, memfd_create(name, MFD_CLOEXEC)).first;
  const int file = found->second;
  if (file < 0 || ftruncate(file, 0) != 0)
    return "";
  for (size_t done = 0; done < size;) {
    ssize_t written = pwrite(file, data + done, size - done, static_cast<off_t>(done));
    if (written <= 0)
      return "";
    done += static_cast<size_t>(written);
  }
  return "/proc/self/fd/" + std::to_string(file);
}

// A directory of this process's own on a memory file system (/dev/shm, else TMPDIR or
// /tmp), made once and removed with its contents when the process ends.
inline const std::string& fuzz_scratch_directory() {
  static const std::string* directory = nullptr; // kept for the life of the process
  if (!directory) {
    std::string base = "/dev/shm";
    if (!std::filesystem::is_directory(base))
      base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    directory = new std::string(base + "/morvide-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(*directory);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*directory, ignored);
    });
  }
  return *directory;
}
