#include "platform/interrupts.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/console.h"

namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t caught_from_process = 0;

void record(int signal, siginfo_t* info, void*) {
  caught = signal;
  caught_from_process = info && info->si_code <= 0 ? 1 : 0; // SI_USER, SI_QUEUE, SI_TKILL
}

} // namespace

void catch_interrupts() {
  struct sigaction action = {};
  action.sa_sigaction = record;
  action.sa_flags = SA_SIGINFO; // no SA_RESTART: a wait returns, and its caller looks
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal, &action, nullptr);
}

int caught_interrupt() {
  return caught;
}

bool caught_interrupt_was_sent() {
  return caught != 0 && caught_from_process != 0;
}

int take_interrupt() {
  int signal = caught;
  caught = 0;
  caught_from_process = 0;
  return signal;
}

PipeSignalHold::PipeSignalHold() {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &pipe_signal, &previous);
  was_held = sigismember(&previous, SIGPIPE) == 1;
}

PipeSignalHold::~PipeSignalHold() {
  if (was_held)
    return;
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe_signal, nullptr);
}

bool pipe_signal_held_back() {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

void end_by_signal(int signal) {
  console_flush();
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  std::_Exit(128 + signal);
}
