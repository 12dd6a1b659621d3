// libFuzzer target: what comes back from the DOS machine. The input's first byte says
// which file it is (bit 0: the screen file, else the result file) and, for the screen,
// whether the console takes UTF-8 (bit 1); the rest is the file. The result is one of its
// outcomes with a code of one byte; the screen's text is rows that end with a line end and
// hold no control byte, at most three bytes for each character of the file.
#include <cstdint>
#include <string>

#include "dos_machine/launcher_exchange.h"
#include "dos_machine/machine_screen.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!(data[0] & 1)) {
    std::string path = write_fuzz_input(data + 1, size - 1, "RESULT");
    if (path.empty())
      return 0;
    LauncherResult result = read_launcher_result(path);
    if (result.code < 0 || result.code > 255 ||
        (result.outcome == LauncherOutcome::never_started && file.size() == 3))
      __builtin_trap();
    dos_error_text(result.code);
    return 0;
  }
  MachineScreen screen = machine_screen(file, data[0] & 2);
  const std::string& text = screen.text;
  if (!text.empty() && text.back() != '\n')
    __builtin_trap();
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n')
      __builtin_trap();
  }
  // Two bytes of the file a character, each at most three bytes of UTF-8; a line end a row.
  if (text.size() > file.size() / 2 * 3 + 256)
    __builtin_trap();
  return 0;
}
