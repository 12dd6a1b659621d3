#include "cycle/version_text.h"

#include "cycle/private_programs.h"
#include "morvide_config.h"
#include "platform/host_files.h"

std::string version_text(const std::string& program) {
  std::string licence = path_from_own_directory(MORVIDE_LICENCE_FILE_FROM_BIN);
  if (!real_host_path(licence))
    licence = MORVIDE_LICENCE_FILE;
  return program +
         " (MORVIDE) " MORVIDE_VERSION "\n"
         "Copyright (c) 2026 the MORVIDE authors\n"
         "Licensed under the MIT License: see " +
         licence + "\n";
}
