#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to stop that a program polls between steps of its
// work, so that it can stop cleanly (partial output removed, exit code 1). The program is
// stopping from the first signal on; a second one (as `timeout` and terminals send) changes
// nothing, and a third ends the process at once with exit code 1.
#include <signal.h>

namespace platform {

// Catches the three signals until RemoveStopSignals, and ignores SIGXFSZ and SIGPIPE for good (a
// write past the file size limit fails with EFBIG, one into a pipe nobody reads any more with
// EPIPE); installing twice changes nothing. A call
// that waits (an open of a pipe, a read) is not made again after the handler: it fails with
// EINTR, so that the program can stop while it waits.
void InstallStopSignals();
// Puts the handlers back that were there before and forgets a pending request.
void RemoveStopSignals();

// True once a signal arrived; the request stays until it is taken.
bool StopSignalPending();
// Returns whether a signal arrived and clears the request.
bool TakeStopSignal();

// For a call that failed: true when it failed only because a signal interrupted it (EINTR) and
// the program is not stopping, so that it is made again; false otherwise (the call gives up).
bool RetryInterruptedCall();

// Holds the three signals back in the calling thread while it lives: one that comes meanwhile
// arrives when the hold ends. For a step that a signal must not cut in two, such as giving a
// finished file its name. Holds nest.
class StopSignalHold {
 public:
  StopSignalHold();
  ~StopSignalHold();
  StopSignalHold(const StopSignalHold&) = delete;
  StopSignalHold& operator=(const StopSignalHold&) = delete;

 private:
  sigset_t previous_;
};

// Says that the run has succeeded: its outputs have their names. A request that came while they
// were given them is forgotten, and a signal from now on still ends what waits (a window waiting
// for "Done") but no longer makes the run a failure. Until RemoveStopSignals.
void SettleStopSignals();
bool StopSignalsSettled();

// The exit code of a program whose work ended with `exitCode`: after a stop signal 1, and
// "Stopped by a signal." on standard error, so that whoever started it learns why; `exitCode`
// itself once the run has settled.
int ExitCodeAfterStopSignals(int exitCode);

// A descriptor that becomes readable when the first signal arrives and stays so until
// RemoveStopSignals (taking the request leaves it readable: the program is stopping), so that an
// event loop can wake up for it. Made on the first call; -1 when no descriptor can be had.
int StopSignalDescriptor();

}  // namespace platform
