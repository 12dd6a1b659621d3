// libFuzzer target: reading a member's name and attributes from an LZH header's own bytes
// must stay inside those bytes, whatever the levels, sizes and extended headers say.
#include <cstdint>
#include <vector>

#include "adapters/lzh_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so that the sanitizer sees any read past its end.
  std::vector<uint8_t> header(data, data + size);
  LzhHeaderFields fields = read_lzh_header_fields(header.data(), header.size());
  if (fields.name.size() > size)
    __builtin_trap();
  return 0;
}
