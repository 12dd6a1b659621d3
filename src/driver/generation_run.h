#pragma once
// The generation run: from the archive and the DEF file to a batch file in a new work
// directory, then on to the interpreter, which the run becomes. A dry run goes through the
// same steps creating nothing, and what each step came to is kept in a record, so that a
// tool can tell what the run would do from the run's own doing.
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/run_state.h"
#include "def/section_selection.h"
#include "driver/work_directory.h"

enum class GenerationMode {
  real, // creates the work directory and the batch file, then hands over
  dry,  // the batch file in memory, the work directory only named, the listing file in a
        // temporary directory that goes afterwards; no hand-over
};

// What the steps of one generation run came to, in their order. A step is recorded only
// when the steps before it went through.
struct GenerationRecord {
  bool prepared = false;                  // the DEF header read, the settings complete
  EarlyStop early_stop = EarlyStop::none; // why no work directory could be taken
  bool work_directory_taken = false;      // the digit taken (in a dry run: named)
  std::string list_path;                  // the run's listing file; a dry run lists elsewhere
  bool no_dry_listing_place = false;      // a dry run could make no directory to list into
  bool sections_processed = false;        // `choice` tells what choosing a section came to
  SectionChoice choice;
  bool batch_file_written = false;   // the clean-up line written, the batch file closed whole
  std::vector<std::string> warnings; // a real run says each on stderr as it comes
};

// Runs the generation run with `arguments` (the program's path, the archive path and the
// DEF argument as the command line gave it). A real run that hands over does not return.
// A fatal error leaves its cause in `fatal_cause`.
FatalError run_generation(RunState& state, const std::vector<std::string>& arguments,
                          GenerationMode mode, GenerationRecord& record);
