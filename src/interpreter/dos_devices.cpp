#include "interpreter/dos_devices.h"

#include "dos_command/interpreter_output.h"
#include "platform/standard_streams.h"

namespace {

constexpr char ctrl_z = 0x1A;

// Lines of standard input up to a Ctrl-Z, which ends the input as it ends DOS console input.
std::string console_lines() {
  std::string text;
  std::string line;
  while (read_standard_input_line(line)) {
    size_t end = line.find(ctrl_z);
    if (end != std::string::npos) {
      text += line.substr(0, end);
      break;
    }
    text += line + "\r\n";
  }
  return text;
}

} // namespace

void note_missing_device(DosDevice device, bool writing) {
  if (device != DosDevice::printer && device != DosDevice::auxiliary)
    return;
  std::string what = device == DosDevice::printer ? "PRN: no printer" : "AUX: no serial port";
  print_message("mvcommand: " + what + " on this host, " +
                (writing ? "what goes to it is dropped" : "nothing comes from it"));
}

std::string device_input(DosDevice device) {
  note_missing_device(device, false);
  return device == DosDevice::console ? console_lines() : "";
}

void write_to_device(DosDevice device, const std::string& bytes) {
  note_missing_device(device, true);
  if (device == DosDevice::console)
    print_text(bytes);
}
