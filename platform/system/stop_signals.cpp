#include "platform/system/stop_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {

constexpr int kStopSignals[3] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t pending = 0;
// Set by the first signal and kept until RemoveStopSignals: the program is stopping.
volatile sig_atomic_t stopping = 0;
// Signals caught since the handlers were installed. `timeout` and a terminal send one signal to
// the program and one to its group, so two mean one request; a third is someone insisting.
volatile sig_atomic_t caught = 0;
constexpr int kInsistingSignals = 3;
// The pipe behind StopSignalDescriptor; both ends are set before a handler can run.
int wakeRead = -1;
volatile sig_atomic_t wakeWrite = -1;
bool installed = false;
bool settled = false;
struct sigaction previous[3];

extern "C" void OnStopSignal(int) {
  pending = 1;
  stopping = 1;
  if (caught < kInsistingSignals) caught = caught + 1;
  if (caught == kInsistingSignals) {
    // The program did not stop in time: end it now, with what _exit can still do.
    constexpr char kText[] = "Stopped by a signal.\n";
    if (write(STDERR_FILENO, kText, sizeof kText - 1) < 0) {
      // Nothing more can be said.
    }
    _exit(1);
  }
  const int savedErrno = errno;
  if (wakeWrite >= 0) {
    const char byte = 1;
    if (write(wakeWrite, &byte, 1) < 0) {
      // A full pipe is readable already.
    }
  }
  errno = savedErrno;
}

void DrainWakePipe() {
  char bytes[64];
  if (wakeRead < 0) return;
  while (read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

int StopSignalDescriptor() {
  if (wakeRead < 0) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    wakeRead = ends[0];
    wakeWrite = ends[1];
  }
  return wakeRead;
}

void InstallStopSignals() {
  if (installed) return;
  StopSignalDescriptor();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : kStopSignals) sigaddset(&action.sa_mask, signalNumber);
  // No SA_RESTART: a wait in open or read ends with EINTR.
  action.sa_flags = 0;
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &action, &previous[i]);
  // A write past the file size limit (ulimit -f) then fails with EFBIG, and one into a pipe
  // whose reader went away with EPIPE: both are reported as failed writes, instead of ending the
  // program without a word.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  installed = true;
}

void RemoveStopSignals() {
  if (!installed) return;
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &previous[i], nullptr);
  installed = false;
  pending = 0;
  stopping = 0;
  caught = 0;
  settled = false;
  DrainWakePipe();
}

bool StopSignalPending() { return pending != 0; }

bool TakeStopSignal() {
  if (!pending) return false;
  pending = 0;
  return true;
}

bool RetryInterruptedCall() { return errno == EINTR && !stopping; }

StopSignalHold::StopSignalHold() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signalNumber : kStopSignals) sigaddset(&held, signalNumber);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

StopSignalHold::~StopSignalHold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void SettleStopSignals() {
  settled = true;
  pending = 0;
}

bool StopSignalsSettled() { return settled; }

int ExitCodeAfterStopSignals(int exitCode) {
  if (settled || !StopSignalPending()) return exitCode;
  std::fputs("Stopped by a signal.\n", stderr);
  return 1;
}

}  // namespace platform
