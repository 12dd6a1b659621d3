#pragma once
// How a built-in ends when a parameter it needs was not given: one message and one exit
// code for all of them.
//
//   if (paths.empty())
//     return required_parameter_missing();

// Says "Required parameter missing"; the exit code the built-in then ends with (1).
int required_parameter_missing();
