// MORE: see toolbox/programs.h.
#include "toolbox/programs.h"

int main(int argc, char** argv) {
  return run_more({argv + 1, argv + argc});
}
