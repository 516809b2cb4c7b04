#include "platform/system/input_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/stop_signals.h"

namespace platform {
namespace {

std::string ReasonFor(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "Is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "Is a socket, not a file";
  return "Is a device, not a file";
}

// Waits until `fd` has something to read (or its writer has gone) or the program is stopping:
// false for the stop. A pipe that no writer has opened yet gives nothing until one does.
bool WaitToRead(int fd) {
  const int stop = StopSignalDescriptor();
  for (;;) {
    pollfd waiting[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    const int ready = poll(waiting, stop >= 0 ? 2 : 1, -1);
    if (ready < 0 && RetryInterruptedCall()) continue;
    if (ready < 0) return errno != EINTR;
    if (stop >= 0 && waiting[1].revents != 0) return false;
    if (waiting[0].revents != 0) return true;
  }
}

}  // namespace

std::string NotAFileReason(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};
  return ReasonFor(info.st_mode);
}

std::string OpenFailureReason(const std::string& path) {
  if (std::string reason = NotAFileReason(path); !reason.empty()) return reason;
  const int fd = OpenRegularFile(path);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  return {};
}

int OpenRegularFile(const std::string& path, int access) {
  // Without O_NONBLOCK the open of a pipe would wait for a writer before it could be refused.
  int fd;
  do fd = open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && RetryInterruptedCall());
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : ESPIPE;
    close(fd);
    errno = error;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int ReadWholeInput(const std::string& path, uint64_t limit, std::string& contents) {
  contents.clear();
  // Opened without waiting; a pipe's writer, and each block of it, is then waited for together
  // with a stop signal, which can come at any moment without being missed.
  int fd;
  do fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && RetryInterruptedCall());
  if (fd < 0) return errno;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    return EISDIR;
  }
  const bool regular = S_ISREG(info.st_mode);
  if (regular) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  int error = 0;
  char block[65536];
  for (;;) {
    if (!regular && !WaitToRead(fd)) {
      error = EINTR;
      break;
    }
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && (errno == EAGAIN || RetryInterruptedCall())) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    if (contents.size() + static_cast<uint64_t>(got) > limit) {
      error = EFBIG;
      break;
    }
    contents.append(block, static_cast<size_t>(got));
  }
  close(fd);
  if (error != 0) contents.clear();
  return error;
}

}  // namespace platform
