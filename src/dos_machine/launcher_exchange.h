#pragma once
// The files that mvcommand and the launcher exchange in the launcher's drive: the request
// (what to run, and how) and what comes back (the result, the program's standard output,
// its screen).
#include <string>

inline constexpr const char* result_name = "RESULT";
inline constexpr const char* output_name = "OUTPUT";
inline constexpr const char* input_name = "INPUT";
inline constexpr const char* screen_name = "SCREEN";
inline constexpr const char* environment_name = "ENVIRON";

struct LauncherRequest {
  std::string program;           // the program's machine path
  std::string tail;              // its command tail, 126 bytes at most
  bool output_file = false;      // standard output into OUTPUT (else the machine's screen)
  std::string input;             // the machine path of handle 0's file; empty: the machine's own
  bool screen_file = false;      // the text screen it leaves into SCREEN
  bool environment_file = false; // its environment block from ENVIRON (else the machine's)
};

// The request file's bytes (dos_launcher.h tells its layout), the files named in the
// launcher's drive.
std::string launcher_request(const LauncherRequest& request, int launcher_drive);

// What the result file says.
enum class LauncherOutcome {
  never_started, // no result file: the machine did not run its configuration's launcher
  interrupted,   // the launcher started the program, which never returned to it
  not_loaded,    // the program could not be loaded (`code` the DOS error)
  ended,         // the program ended (`code` its exit code)
};
struct LauncherResult {
  LauncherOutcome outcome = LauncherOutcome::never_started;
  int code = 0;
};
LauncherResult read_launcher_result(const std::string& result_path);

// A DOS error code in words ("file not found").
std::string dos_error_text(int code);
