#include "platform/system/file_replacement.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "platform/system/scratch_file.h"
#include "platform/system/stop_signals.h"

namespace platform {
namespace {

// Longest part of the target's name that goes into the temporary name, which adds 9 bytes.
constexpr size_t kLongestNamePart = 200;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name that a missing target's links lead to (a link to a missing file makes that file, as an
// open for writing through it would); empty with errno set for a loop or an unreadable link.
std::string FollowLinks(const std::string& given) {
  std::string path = given;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char text[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), text, sizeof text - 1);
    if (length < 0) return {};
    const std::string link(text, static_cast<size_t>(length));
    path = link[0] == '/' ? link : FolderOf(path) + "/" + link;
  }
  errno = ELOOP;
  return {};
}

// The process's umask, read without changing it (other threads may be creating files).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}

// Has the file's data written to the disk, so that a crash cannot leave an empty file in place
// of the old one.
int SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return error;
}

// Unnamed temporary files held open at once. Each holds a descriptor until its commit: a long
// series of pictures leaves the program three quarters of its descriptors, and further files
// get names.
std::atomic<int> unnamedHeld{0};

bool MayHoldAnotherUnnamed() {
  rlimit limit {};
  const rlim_t files = getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
  return static_cast<rlim_t>(unnamedHeld.load()) < files / 4;
}

// The name under which an unnamed file's descriptor reopens it, or empty when there is none
// (no /proc).
std::string ReopenName(int fd) {
  const std::string name = "/proc/self/fd/" + std::to_string(fd);
  struct stat byName {}, byDescriptor {};
  if (stat(name.c_str(), &byName) != 0 || fstat(fd, &byDescriptor) != 0) return {};
  if (byName.st_dev != byDescriptor.st_dev || byName.st_ino != byDescriptor.st_ino) return {};
  return name;
}

// A hidden name beside `target` that nothing has: ".name.XXXXXX".
std::string FreshNameBeside(const std::string& target) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (getrandom(random, sizeof random, 0) != sizeof random) {
    const uint64_t mixed = static_cast<uint64_t>(getpid()) * 2654435761u ^ reinterpret_cast<uintptr_t>(&target);
    for (size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(mixed >> (8 * i));
  }
  std::string name = FolderOf(target) + "/." + NameOf(target).substr(0, kLongestNamePart) + ".";
  for (unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

// Gives the unnamed file reached by `source` (a /proc name) the name `target`, replacing a file
// there only when `replace`: by a fresh hidden name, which is then renamed over the target.
int LinkUnnamed(const std::string& source, const std::string& target, bool replace) {
  if (!replace) return linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string fresh = FreshNameBeside(target);
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, fresh.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    if (rename(fresh.c_str(), target.c_str()) == 0) return 0;
    const int error = errno;
    unlink(fresh.c_str());
    return error;
  }
  return EEXIST;
}

// A no-replace rename refused with EINVAL: either a directory moved into itself, or a file
// system that cannot promise not to replace.
int NoReplaceRefused(const std::string& source, const std::string& target) {
  struct stat info {};
  if (lstat(source.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) {
    // A hard link never replaces an existing name either.
    if (link(source.c_str(), target.c_str()) != 0) return errno == EEXIST ? EEXIST : EOPNOTSUPP;
    if (unlink(source.c_str()) != 0) {
      const int error = errno;
      unlink(target.c_str());
      return error;
    }
    return 0;
  }
  const size_t slash = target.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  char* fullSource = realpath(source.c_str(), nullptr);
  char* fullParent = realpath(parent.c_str(), nullptr);
  int error = EOPNOTSUPP;
  if (fullSource && fullParent) {
    const std::string inner = std::string(fullParent) + "/";
    const std::string outer = std::string(fullSource) + "/";
    if (inner.compare(0, outer.size(), outer) == 0) error = EINVAL;
  }
  free(fullSource);
  free(fullParent);
  return error;
}

}  // namespace

int RenameNoReplace(const std::string& source, const std::string& target) {
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int error = errno;
  if (error == EINVAL || error == ENOSYS) return NoReplaceRefused(source, target);
  return error;
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept { *this = std::move(other); }

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    Abandon();
    given_ = std::move(other.given_);
    target_ = std::move(other.target_);
    path_ = std::move(other.path_);
    unnamed_ = std::exchange(other.unnamed_, -1);
    pending_ = std::exchange(other.pending_, false);
    replacing_ = other.replacing_;
    modeSet_ = other.modeSet_;
    mode_ = other.mode_;
    owner_ = other.owner_;
    group_ = other.group_;
  }
  return *this;
}

int OpenForWriting(const std::string& path) {
  struct stat info {};
  const bool pipe = stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  int fd;
  do fd = pipe ? open(path.c_str(), O_WRONLY | O_CLOEXEC) : open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && RetryInterruptedCall());
  return fd;
}

int FileReplacement::Begin(const std::string& target, Writing writing) {
  Abandon();
  given_ = target;
  path_.clear();
  replacing_ = false;
  if (target.empty()) return ENOENT;
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return EISDIR;
    if (!S_ISREG(old.st_mode)) {
      if (!S_ISCHR(old.st_mode) && !S_ISBLK(old.st_mode) && writing != Writing::kStreamed) return ESPIPE;
      path_ = target;
      return 0;
    }
    char* resolved = realpath(target.c_str(), nullptr);
    if (resolved == nullptr) return errno;
    target_ = resolved;
    free(resolved);
    if (access(target_.c_str(), W_OK) != 0) return errno;
    replacing_ = true;
    if (!modeSet_) mode_ = old.st_mode & 07777;
    owner_ = old.st_uid;
    group_ = old.st_gid;
  } else if (errno == ENOENT) {
    target_ = FollowLinks(target);
    if (target_.empty()) return errno;
    // Absolute, so that the names still hold when the program changes its directory meanwhile.
    if (target_[0] != '/') {
      char* here = getcwd(nullptr, 0);
      if (here == nullptr) return errno;
      target_ = std::string(here) + "/" + target_;
      free(here);
    }
  } else {
    return errno;
  }
  if (MayHoldAnotherUnnamed()) {
    const int fd = OpenUnnamedFile(FolderOf(target_));
    if (fd >= 0) {
      path_ = ReopenName(fd);
      if (!path_.empty()) {
        unnamed_ = fd;
        ++unnamedHeld;
        pending_ = true;
        return 0;
      }
      close(fd);
    }
  }
  // Refused by the file system (or for the folder's reasons, which this says again).
  std::string name = FolderOf(target_) + "/." + NameOf(target_).substr(0, kLongestNamePart) + ".XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  close(fd);
  path_ = name;
  pending_ = true;
  return 0;
}

int FileReplacement::Commit(bool replace) {
  if (!pending_) return path_.empty() ? ENOENT : 0;
  const StopSignalHold hold;  // a signal's handler never runs between the steps below
  const mode_t mode = modeSet_ || replacing_ ? mode_ : 0666 & ~CurrentUmask();
  int error = chmod(path_.c_str(), mode) == 0 ? 0 : errno;
  if (error == 0 && replacing_) {
    struct stat made {};
    // The old file's owner and group where we may give them (a group of ours, or as root).
    if (stat(path_.c_str(), &made) == 0 && (made.st_uid != owner_ || made.st_gid != group_) &&
        chown(path_.c_str(), owner_, group_) != 0 && chown(path_.c_str(), -1, group_) != 0) {
      // The file stays ours; its mode was set above.
    }
    error = SyncFile(path_);
  }
  if (error == 0) {
    if (unnamed_ >= 0) {
      error = LinkUnnamed(path_, target_, replace);
    } else if (replace) {
      error = rename(path_.c_str(), target_.c_str()) == 0 ? 0 : errno;
    } else {
      error = RenameNoReplace(path_, target_);
    }
  }
  if (error != 0) {
    if (error != EEXIST || replace) Abandon();
    return error;
  }
  Release();
  path_ = target_;
  return 0;
}

void FileReplacement::Abandon() {
  if (pending_ && unnamed_ < 0) unlink(path_.c_str());
  Release();
}

void FileReplacement::Release() {
  if (unnamed_ >= 0) {
    close(unnamed_);  // an unnamed file not linked goes with it
    unnamed_ = -1;
    --unnamedHeld;
  }
  pending_ = false;
}

}  // namespace platform
