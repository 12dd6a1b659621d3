# Writes the assembled launcher (INPUT) as the C++ source of dos_launcher_program (OUTPUT).
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT}
  "// Generated from mvlaunch.asm by the build.\n"
  "#include \"dos_machine/dos_launcher.h\"\n\n"
  "namespace {\nconst char launcher_bytes[] = {${bytes}};\n}\n\n"
  "std::string dos_launcher_program() {\n"
  "  return std::string(launcher_bytes, sizeof launcher_bytes);\n}\n")
