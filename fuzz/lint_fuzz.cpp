// libFuzzer target: morvide-check's lint on any DEF file: the layout as the run reads it,
// every finding, and the report, whose lines never hold a raw control byte.
#include <cstdint>
#include <string>

#include "check/def_layout.h"
#include "check/def_lint.h"
#include "check/findings.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = write_fuzz_input(data, size, ".def");
  if (path.empty())
    return 0;
  DefReading reading;
  std::string report = format_findings(path, lint_def(reading, "morvide-check", path));
  for (char c : report) {
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F)
      __builtin_trap();
  }
  return 0;
}
