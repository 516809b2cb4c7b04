#pragma once
// Opening what a user names as an input. The readers of pictures, videos and sound seek and
// measure their files, so a named pipe, a device or a folder is refused at once with a reason
// (and a pipe that nobody writes never blocks the open); text read from start to end, such as a
// list of inputs, may come from a pipe.
#include <fcntl.h>

#include <cstdint>
#include <string>

namespace platform {

// Why `path` cannot be read as a file, in the words of a system error text ("Is a directory",
// "Is a named pipe, not a file", ...); empty for a regular file and for a name that cannot be
// looked at, whose open then says why. Links are followed.
std::string NotAFileReason(const std::string& path);

// Why `path` cannot be opened and read as a file: NotAFileReason, or the system's error text of
// the open ("No such file or directory", "Permission denied"); empty when it opens.
std::string OpenFailureReason(const std::string& path);

// open(2) of a regular file that never waits, for reading (`access` O_RDONLY) or reading and
// writing (O_RDWR): a descriptor (close-on-exec), or -1 with errno (EISDIR for a folder, ESPIPE
// for a pipe, a device or a socket).
int OpenRegularFile(const std::string& path, int access = O_RDONLY);

// Reads the whole of `path` from start to end, also from a pipe (waiting for its writer) or a
// device: 0, or the errno (EISDIR for a folder, EFBIG past `limit` bytes).
int ReadWholeInput(const std::string& path, uint64_t limit, std::string& contents);

}  // namespace platform
