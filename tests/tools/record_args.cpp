// A stand-in program for tests: appends its arguments, one a line, and then
// "MORVIDE_DRIVE=<value>", and "MORVIDE_WORK_DIR=<value>" when that is set, to the
// file named by RECORD_ARGS_FILE; when RECORD_ARGS_OUTPUT_FROM names a file, copies it to
// the file that its last argument redirects to (after the last '>', quotes removed), as
// the output of a lister run through an interpreter; and exits with the code in
// RECORD_ARGS_EXIT (0 when unset).
#include <cstdio>
#include <cstdlib>
#include <string>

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
  const char* from = std::getenv("RECORD_ARGS_OUTPUT_FROM");
  std::string to = argc > 1 ? argv[argc - 1] : "";
  to = to.substr(to.rfind('>') == std::string::npos ? to.size() : to.rfind('>') + 1);
  std::erase(to, '"');
  if (from && !to.empty()) {
    std::FILE* in = std::fopen(from, "rb");
    std::FILE* out = std::fopen(to.c_str(), "wb");
    for (int c; in && out && (c = std::fgetc(in)) != EOF;)
      std::fputc(c, out);
    if (in)
      std::fclose(in);
    if (out)
      std::fclose(out);
  }
  const char* code = std::getenv("RECORD_ARGS_EXIT");
  return code ? std::atoi(code) : 0;
}
