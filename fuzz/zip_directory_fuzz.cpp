// libFuzzer target: the ZIP central-directory reader on arbitrary bytes must end, read
// only inside the bytes it was given and hand over names that its entries hold.
#include <cstdint>
#include <string>

#include "adapters/zip_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  auto read = [&file](uint64_t offset, size_t count, std::string& bytes) {
    if (offset > file.size() || count > file.size() - offset)
      __builtin_trap(); // the reader asked for bytes outside the file
    bytes = file.substr(static_cast<size_t>(offset), count);
    return true;
  };
  uint64_t entries = 0;
  uint64_t name_bytes = 0;
  ZipDirectoryStatus status = read_zip_directory(size, read, [&](const ZipEntry& entry) {
    ++entries;
    name_bytes += entry.name.size();
  });
  // Every entry takes 46 bytes of the file besides its name.
  if (status != ZipDirectoryStatus::read && entries != 0)
    __builtin_trap();
  if (entries * 46 + name_bytes > size)
    __builtin_trap();
  return 0;
}
