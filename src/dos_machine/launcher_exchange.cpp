#include "dos_machine/launcher_exchange.h"

#include "platform/drives.h"
#include "platform/host_files.h"

namespace {

void add_field(std::string& request, const std::string& field) {
  request += field;
  request += '\0';
}

} // namespace

std::string launcher_request(const LauncherRequest& request, int launcher_drive) {
  std::string drive = drive_letter(launcher_drive) + ":\\";
  std::string bytes;
  add_field(bytes, request.program);
  bytes += static_cast<char>(request.tail.size());
  bytes += request.tail;
  bytes += '\r';
  add_field(bytes, drive + result_name);
  add_field(bytes, request.output_file ? drive + output_name : "");
  add_field(bytes, request.input);
  add_field(bytes, request.screen_file ? drive + screen_name : "");
  add_field(bytes, request.environment_file ? drive + environment_name : "");
  return bytes;
}

LauncherResult read_launcher_result(const std::string& result_path) {
  LauncherResult result;
  std::string bytes = read_host_file_start(result_path, 4); // the program may have written it
  if (bytes.size() != 3)
    return result;
  int code = static_cast<unsigned char>(bytes[1]);
  if (bytes[0] == 'R')
    result = {LauncherOutcome::ended, code};
  else if (bytes[0] == 'F')
    result = {LauncherOutcome::not_loaded, code};
  else
    result.outcome = LauncherOutcome::interrupted;
  return result;
}

std::string dos_error_text(int code) {
  switch (code) {
  case 2:
    return "file not found";
  case 3:
    return "path not found";
  case 4:
    return "too many open files";
  case 5:
    return "access denied";
  case 8:
    return "not enough memory";
  case 10:
    return "bad environment";
  case 11:
    return "bad format";
  default:
    return "DOS error " + std::to_string(code);
  }
}
