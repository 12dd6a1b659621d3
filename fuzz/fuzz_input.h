#pragma once
// The fuzzer's bytes as a file, since the code under test reads files by path.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

// The input files of this process, removed when it ends.
inline std::set<std::string>& fuzz_input_files() {
  static std::set<std::string> files;
  return files;
}

// Writes the bytes to this process's input file for `extension` (the same file every
// time) and returns its path, or the empty text when it cannot be written.
inline std::string write_fuzz_input(const uint8_t* data, size_t size, const char* extension) {
  std::string path = "/tmp/morvide-fuzz-" + std::to_string(getpid()) + extension;
  if (fuzz_input_files().empty())
    std::atexit([] {
      for (const std::string& file : fuzz_input_files())
        unlink(file.c_str());
    });
  fuzz_input_files().insert(path);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out)
    return "";
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  return path;
}
