#pragma once
// The question a built-in asks before it does what cannot be undone (DEL *.*), answered by a
// line of standard input, as MS-DOS reads it.
#include <string>

// Shows `question` (its lines ending with LF, the last one without) on standard output and
// reads one line of standard input. True when the answer is Y or y, blanks around it
// allowed; anything else, and the end of the input, is no, so without a terminal and
// without input nothing is ever done. An answer that did not come from a terminal is shown
// after the question, as a terminal shows what is typed.
bool answered_yes(const std::string& question);
