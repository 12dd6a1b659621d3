#pragma once
// Unsigned fields stored least significant byte first, as LZH and ZIP headers store them.
#include <cstddef>
#include <cstdint>

// The `width` bytes (at most 8) at `bytes`, which the caller has checked lie in its buffer.
inline uint64_t little_endian(const uint8_t* bytes, size_t width) {
  uint64_t value = 0;
  for (size_t i = width; i-- > 0;)
    value = value << 8 | bytes[i];
  return value;
}
