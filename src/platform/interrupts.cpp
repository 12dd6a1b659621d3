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
