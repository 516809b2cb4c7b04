#pragma once
// Giving a run's finished output its name as one step that a stop signal cannot cut in two: a
// signal that came before stops the run with the old file in place, one that comes during or
// after finds the output named, and the run has then succeeded.
#include "platform/system/file_replacement.h"

namespace platform {

// Commits `file` (replacing an existing target only when `replace`) with the stop signals held:
// ECANCELED, with nothing done, when a stop signal came first; else what Commit gives.
int CommitUnlessStopped(FileReplacement& file, bool replace);

}  // namespace platform
