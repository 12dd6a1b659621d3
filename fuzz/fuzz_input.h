#pragma once
// The fuzzer's bytes as a file, since the code under test reads files by path.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Writes the bytes to this process's input file (the same file every time) and returns its
// path, or the empty text when it cannot be written.
inline std::string write_fuzz_input(const uint8_t* data, size_t size, const char* extension) {
  std::string path = "/tmp/morvide-fuzz-" + std::to_string(getpid()) + extension;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out)
    return "";
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  return path;
}
