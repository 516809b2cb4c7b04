#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/image/image_codec.h"

namespace platform::image_codec {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

ImageStatus ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, uint64_t& fileSize,
                          uint64_t limit) {
  // Opened without waiting on a pipe, and taken only as a regular file: its size is known.
  const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (handle < 0) return ImageStatus::CannotOpen;
  struct stat about {};
  if (fstat(handle, &about) != 0 || !S_ISREG(about.st_mode)) {
    close(handle);
    return ImageStatus::CannotOpen;
  }
  fileSize = static_cast<uint64_t>(about.st_size);
  const uint64_t wanted = fileSize < limit ? fileSize : limit;
  if (wanted > kMaxImageBytes * 2) {
    close(handle);
    return ImageStatus::OutOfMemory;
  }
  bytes.resize(static_cast<size_t>(wanted));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pread(handle, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(handle);
  return done == bytes.size() ? ImageStatus::Ok : ImageStatus::CannotOpen;
}

ImageStatus WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return ImageStatus::CannotWrite;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  ok = (std::fclose(file.release()) == 0) && ok;
  if (!ok) {
    RemoveFailedFile(path);
    return ImageStatus::CannotWrite;
  }
  return ImageStatus::Ok;
}

void RemoveFailedFile(const std::string& path) {
  const int reason = errno;
  std::remove(path.c_str());
  errno = reason;
}

}  // namespace platform::image_codec
