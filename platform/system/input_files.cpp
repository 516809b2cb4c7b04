#include "platform/system/input_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string ReasonFor(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "Is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "Is a socket, not a file";
  return "Is a device, not a file";
}

}  // namespace

std::string NotAFileReason(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};
  return ReasonFor(info.st_mode);
}

int OpenRegularFile(const std::string& path, int access) {
  // Without O_NONBLOCK the open of a pipe would wait for a writer before it could be refused.
  int fd;
  do fd = open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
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
  int fd;
  do fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    return EISDIR;
  }
  int error = 0;
  char block[65536];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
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
