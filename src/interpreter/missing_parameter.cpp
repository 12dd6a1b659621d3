#include "interpreter/missing_parameter.h"

#include "dos_command/interpreter_output.h"

int required_parameter_missing() {
  print_message("Required parameter missing");
  return 1;
}
