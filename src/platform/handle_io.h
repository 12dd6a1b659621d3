#pragma once
// Whole reads and writes on open handles, resumed when a signal interrupts them.
#include <string>

// Writes every byte. False when a write failed.
bool write_all(int handle, const std::string& bytes);

// Reads to the end of the file into `bytes` (replacing what it held). False when a read
// failed; `bytes` then holds what was read before.
bool read_all(int handle, std::string& bytes);
