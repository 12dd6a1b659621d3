#pragma once
// The DOS devices as the built-ins read and write them. The host has no printer and no
// serial port behind PRN and AUX: they give nothing and take what is written into nothing,
// each time with a note on standard error, so that nothing is lost without a word.
#include <string>

#include "platform/dos_path.h"

// What reading the device gives: CON the lines of standard input up to a Ctrl-Z or the end
// of the input, each ended with CR LF as DOS console input ends them; NUL, PRN and AUX
// nothing.
std::string device_input(DosDevice device);

// Writes `bytes` into the device: CON shows them on standard output, the others take them
// into nothing.
void write_to_device(DosDevice device, const std::string& bytes);

// For PRN and AUX, one line on standard error: nothing is behind them here.
void note_missing_device(DosDevice device, bool writing);
