#pragma once
// Files that nothing outlives: however the process ends (a kill, a power cut), they are gone
// with it, since no name in any folder leads to them.
#include <string>

namespace platform {

// A new empty file in `folder` that has no name, open for reading and writing: a descriptor, or
// -1 with errno (EOPNOTSUPP, EISDIR or EINVAL where the file system cannot make one).
int OpenUnnamedFile(const std::string& folder);

// A new empty file in `folder` for a run's scratch data: unnamed where the file system allows,
// else made under a fresh name that is removed again at once. A descriptor, or -1 with errno.
int OpenScratchFile(const std::string& folder);

}  // namespace platform
