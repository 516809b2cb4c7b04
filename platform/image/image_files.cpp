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

PictureFile::PictureFile(const std::string& path) {
  handle_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat about {};
  if (handle_ >= 0 && (fstat(handle_, &about) != 0 || !S_ISREG(about.st_mode))) {
    close(handle_);
    handle_ = -1;
  }
  if (handle_ >= 0) size_ = static_cast<uint64_t>(about.st_size);
}

PictureFile::~PictureFile() {
  if (handle_ >= 0) close(handle_);
}

bool PictureFile::ReadAt(uint64_t offset, uint8_t* destination, size_t count) const {
  size_t done = 0;
  while (handle_ >= 0 && done < count) {
    const ssize_t n = pread(handle_, destination + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return done == count;
}

ImageStatus ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, uint64_t& fileSize,
                          uint64_t limit) {
  const PictureFile file(path);
  if (!file.IsOpen()) return ImageStatus::CannotOpen;
  fileSize = file.Size();
  const uint64_t wanted = fileSize < limit ? fileSize : limit;
  if (wanted > kMaxImageBytes * 2) return ImageStatus::OutOfMemory;
  bytes.resize(static_cast<size_t>(wanted));
  return file.ReadAt(0, bytes.data(), bytes.size()) ? ImageStatus::Ok : ImageStatus::CannotOpen;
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
