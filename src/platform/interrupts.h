#pragma once
// Ctrl-C (SIGINT) and the requests to end (SIGTERM, SIGHUP), caught and kept, so that an
// interpreter can end what runs, clean up and then decide: ask, go on, or end as the signal
// would have ended it. Calls that wait return early when one comes. And SIGPIPE, held back
// while something must be cleaned up first.

// From now on the three signals are caught, not fatal.
void catch_interrupts();

// The signal caught last and not yet taken; 0 for none.
int caught_interrupt();
// True when it came from another process (kill), not from the terminal or the kernel: a
// child of ours in the same process group got the terminal's own already.
bool caught_interrupt_was_sent();
// The signal caught last (0 for none), forgotten from now on.
int take_interrupt();

// While one lives, SIGPIPE is held back: a write into a pipe whose reader has gone fails
// instead of ending this process there and then, so that it can first end what it started
// and remove what it made. A signal held back ends the process as the hold goes, as it
// would have ended it at the write.
struct PipeSignalHold {
  bool was_held = false; // an outer hold (or the caller) held it already
  PipeSignalHold();
  PipeSignalHold(const PipeSignalHold&) = delete;
  PipeSignalHold& operator=(const PipeSignalHold&) = delete;
  ~PipeSignalHold();
};
// True when a SIGPIPE waits behind a hold: our output's reader has gone.
bool pipe_signal_held_back();

// Ends this process as the signal would have: its default action, raised.
[[noreturn]] void end_by_signal(int signal);
