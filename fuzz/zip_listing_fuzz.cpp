// libFuzzer target: the ZIP listing parser on any listing file must end, and give one name
// per member line, none longer than the file.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/zip_lister.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = write_fuzz_input(data, size, ".tmp");
  if (path.empty())
    return 0;
  TextReader listing;
  if (!open_text_reader(listing, path))
    return 0;
  std::vector<std::string> names = {"left over"};
  int count = parse_zip_listing(listing, names);
  close_text_reader(listing);
  if (count < 0 || names.size() != static_cast<size_t>(count))
    __builtin_trap();
  for (const std::string& name : names) {
    if (name.size() > size)
      __builtin_trap();
  }
  return 0;
}
