// A stand-in program for tests: appends its arguments, one a line, and then
// "MORVIDE_DRIVE=<value>", and "MORVIDE_WORK_DIR=<value>" when that is set, to the
// file named by RECORD_ARGS_FILE, and exits with the code in RECORD_ARGS_EXIT (0 when unset).
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* record = std::getenv("RECORD_ARGS_FILE");
  if (record) {
    std::FILE* out = std::fopen(record, "ab");
    if (!out)
      return 125;
    for (int i = 0; i < argc; ++i)
      std::fprintf(out, "%s\n", argv[i]);
    const char* drive = std::getenv("MORVIDE_DRIVE");
    std::fprintf(out, "MORVIDE_DRIVE=%s\n", drive ? drive : "");
    const char* work_dir = std::getenv("MORVIDE_WORK_DIR");
    if (work_dir)
      std::fprintf(out, "MORVIDE_WORK_DIR=%s\n", work_dir);
    std::fclose(out);
  }
  const char* code = std::getenv("RECORD_ARGS_EXIT");
  return code ? std::atoi(code) : 0;
}
