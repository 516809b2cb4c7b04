#include "platform/system/stop_signals.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace {

bool Readable(int descriptor) {
  pollfd waiting{descriptor, POLLIN, 0};
  return poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN) != 0;
}

// The descriptor wakes an event loop from the first signal on, and stays readable after the
// request is taken: the program is stopping. Removing the handlers starts afresh.
TEST(StopSignals, EachSignalIsARequestThatWakesTheDescriptor) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    platform::InstallStopSignals();
    const int descriptor = platform::StopSignalDescriptor();
    ASSERT_GE(descriptor, 0);
    EXPECT_FALSE(Readable(descriptor));
    EXPECT_FALSE(platform::StopSignalPending());

    std::raise(signalNumber);
    EXPECT_TRUE(platform::StopSignalPending());
    EXPECT_TRUE(Readable(descriptor));
    EXPECT_TRUE(platform::TakeStopSignal());
    EXPECT_FALSE(platform::StopSignalPending());
    EXPECT_TRUE(Readable(descriptor));

    platform::RemoveStopSignals();
    EXPECT_FALSE(Readable(descriptor));
    EXPECT_EQ(platform::StopSignalDescriptor(), descriptor);  // one descriptor for the process
  }
}

// A signal that comes while held arrives when the hold ends; once the run has settled, a request
// no longer turns its exit code into a failure.
TEST(StopSignals, AHeldSignalArrivesAfterTheHoldAndASettledRunKeepsItsExitCode) {
  platform::InstallStopSignals();
  {
    const platform::StopSignalHold hold;
    std::raise(SIGTERM);
    EXPECT_FALSE(platform::StopSignalPending());
    platform::SettleStopSignals();
  }
  EXPECT_TRUE(platform::StopSignalPending());
  EXPECT_TRUE(platform::StopSignalsSettled());
  EXPECT_EQ(platform::ExitCodeAfterStopSignals(0), 0);
  platform::RemoveStopSignals();
  EXPECT_FALSE(platform::StopSignalsSettled());

  platform::InstallStopSignals();
  std::raise(SIGHUP);
  EXPECT_EQ(platform::ExitCodeAfterStopSignals(0), 1);
  platform::RemoveStopSignals();
}

// `timeout` and a terminal send the program one signal and its group another: the second is the
// same request, not a kill. A third ends the program at once, with exit code 1 and the reason.
TEST(StopSignalsDeathTest, TwoSignalsAreOneRequestAndTheThirdEndsTheProgram) {
  EXPECT_EXIT(
      {
        platform::InstallStopSignals();
        std::raise(SIGTERM);
        std::raise(SIGINT);
        if (!platform::TakeStopSignal()) std::_Exit(3);
        std::raise(SIGHUP);
        std::_Exit(4);
      },
      testing::ExitedWithCode(1), "Stopped by a signal.");
}

// Past the file size limit a write fails with EFBIG, and into a pipe nobody reads with EPIPE,
// which the writers report, instead of the program ending without a word.
void WritePastTheFileSizeLimit(const std::string& path) {
  platform::InstallStopSignals();
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  static char bytes[4096];
  const ssize_t first = write(fd, bytes, sizeof bytes);  // cut at the limit
  const ssize_t second = write(fd, bytes, sizeof bytes);
  if (first != 1024 || second >= 0 || errno != EFBIG) std::_Exit(2);
  // Likewise into a pipe whose reader has gone: EPIPE, not the end of the program.
  int ends[2];
  if (pipe(ends) != 0) std::_Exit(3);
  close(ends[0]);
  std::_Exit(write(ends[1], bytes, 1) < 0 && errno == EPIPE ? 0 : 4);
}

TEST(StopSignalsDeathTest, AWritePastTheFileSizeLimitFails) {
  const std::string path = testing::TempDir() + "/file_size_limit";
  EXPECT_EXIT(WritePastTheFileSizeLimit(path), testing::ExitedWithCode(0), "");
  std::filesystem::remove(path);
}

}  // namespace
