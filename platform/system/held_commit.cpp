#include "platform/system/held_commit.h"

#include <cerrno>

#include "platform/system/stop_signals.h"

namespace platform {

int CommitUnlessStopped(FileReplacement& file, bool replace) {
  StopSignalHold hold;
  if (StopSignalPending()) return ECANCELED;
  return file.Commit(replace);
}

}  // namespace platform
